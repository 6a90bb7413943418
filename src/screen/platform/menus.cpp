// Menu bars and pop-up menus as state: items with IDs, separators,
// submenus, the enabled and checked marks, and the menu bar of a window,
// whose picture follows every change. A chosen item reaches the window as a
// Command message with the item's ID (menu_tracking.cpp opens and runs them).

#include "screen/platform/window_system_internal.h"

namespace kavrix::windowing {
namespace {

// Reuses the first unused slot and grows the table only when every slot is taken. The slot keeps
// its generation, which destroy_menu_locked raises, so a menu made in a freed slot gets a handle
// unlike its predecessor's: a slot freed at generation 5 hands out generation 6.
MenuHandle new_menu(bool bar)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    std::size_t slot = 0;
    while (slot < t.menus.size() && t.menus[slot].used) ++slot;
    if (slot == t.menus.size()) t.menus.emplace_back();
    MenuRecord &m = t.menus[slot];
    m.used = true;
    m.bar = bar;
    m.items.clear();
    return make_handle(slot, m.generation);
}

// The item with the ID in the menu or its submenus (depth limited, since a
// caller may hang a menu below itself).
MenuItem *find_item_locked(WindowTables &t, MenuHandle menu, int id, int depth = 0)
{
    MenuRecord *m = find_menu_locked(t, menu);
    // Depth 0 is the menu asked for, so at most 17 levels are searched; a deeper level or a cycle
    // returns nullptr there.
    if (!m || depth > 16) return nullptr;
    for (MenuItem &item : m->items) {
        // The search is depth first in item order, so with a duplicate ID the first item reached
        // wins. A popup item's own ID never matches; only items inside its submenu do.
        if (item.flags & kMenuSeparator) continue;
        if (item.flags & kMenuPopup) {
            if (MenuItem *inner = find_item_locked(t, item.submenu, id, depth + 1)) return inner;
            continue;
        }
        if (item.id == id) return &item;
    }
    return nullptr;
}

bool set_item_flag(MenuHandle menu, int id, int flag, bool on)
{
    {
        WindowTables &t = tables();
        std::lock_guard lock(t.lock);
        MenuItem *item = find_item_locked(t, menu, id);
        if (!item) return false;
        // A flag that is already set or already clear still returns true and still refreshes the
        // bar.
        item->flags = on ? (item->flags | flag) : (item->flags & ~flag);
    }
    refresh_menu_bar(menu);
    return true;
}

bool add_item(MenuHandle menu, int position, const MenuItem &item)
{
    {
        WindowTables &t = tables();
        std::lock_guard lock(t.lock);
        MenuRecord *m = find_menu_locked(t, menu);
        if (!m) return false;
        // A popup item needs a live submenu other than this menu. Only this direct self-hang is
        // refused; deeper loops are left to the depth limit of the search.
        if ((item.flags & kMenuPopup) &&
            (!find_menu_locked(t, item.submenu) || item.submenu == menu))
            return false;
        // A negative or too large position appends, which is how append_menu_item works with -1.
        if (position < 0 || position > static_cast<int>(m->items.size()))
            position = static_cast<int>(m->items.size());
        m->items.insert(m->items.begin() + position, item);
    }
    refresh_menu_bar(menu);
    return true;
}

} // namespace

void destroy_menu_locked(WindowTables &t, MenuHandle menu)
{
    MenuRecord *m = find_menu_locked(t, menu);
    if (!m) return;
    // The items are taken out and the record freed before any submenu is destroyed.
    std::vector<MenuItem> items = std::move(m->items);
    m->items.clear();
    m->used = false;
    // The generation wraps past 0 to 1, so no handle made before matches the record's generation
    // again.
    m->generation = m->generation + 1 == 0 ? 1 : m->generation + 1;
    for (const MenuItem &item : items)
        if (item.flags & kMenuPopup) destroy_menu_locked(t, item.submenu);
}

MenuHandle create_menu_bar()
{
    return new_menu(true);
}

MenuHandle create_popup_menu()
{
    return new_menu(false);
}

bool destroy_menu(MenuHandle menu)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    if (!find_menu_locked(t, menu)) return false;
    // Only windows that show this menu as their bar are detached; popup items in other menus that
    // name it keep the handle.
    for (WindowRecord &w : t.windows)
        if (w.used && w.menu == menu) w.menu = 0;
    destroy_menu_locked(t, menu);
    return true;
}

bool append_menu_item(MenuHandle menu, const MenuItem &item)
{
    return add_item(menu, -1, item);
}

bool insert_menu_item(MenuHandle menu, int position, const MenuItem &item)
{
    return add_item(menu, position, item);
}

int menu_item_count(MenuHandle menu)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    MenuRecord *m = find_menu_locked(t, menu);
    // -1 tells an unknown menu apart from an empty one.
    return m ? static_cast<int>(m->items.size()) : -1;
}

std::vector<MenuItem> menu_items(MenuHandle menu)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    MenuRecord *m = find_menu_locked(t, menu);
    return m ? m->items : std::vector<MenuItem>{};
}

bool menu_item_at(MenuHandle menu, int position, MenuItem &out)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    MenuRecord *m = find_menu_locked(t, menu);
    // Positions count top-level items only, separators and popups included, unlike the ID lookups,
    // which search submenus.
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return false;
    out = m->items[position];
    return true;
}

bool enable_menu_item(MenuHandle menu, int id, bool enable)
{
    // The item stores a disabled mark, so enabling clears kMenuDisabled.
    return set_item_flag(menu, id, kMenuDisabled, !enable);
}

bool check_menu_item(MenuHandle menu, int id, bool checked)
{
    return set_item_flag(menu, id, kMenuChecked, checked);
}

bool set_window_menu(WindowHandle window, MenuHandle menu)
{
    // Adding or removing a bar changes the client height, so the client rect is compared before
    // and after. A Size message is sent only when the height differs.
    Rect before = client_rect(window);
    {
        WindowTables &t = tables();
        std::lock_guard lock(t.lock);
        WindowRecord *w = find_window_locked(t, window);
        // Child windows (those with a parent) take no menu. A zero menu removes the bar.
        if (!w || w->parent || (menu && !find_menu_locked(t, menu))) return false;
        w->menu = menu;
    }
    Rect after = client_rect(window);
    if (after.height() != before.height())
        send_message(Message{window, MessageKind::Size, 0, 0, {after.width(), after.height()}});
    notify_presenter(window);
    refresh_picture(window);
    return true;
}

MenuHandle window_menu(WindowHandle window)
{
    return read_window(window, MenuHandle{0}, [](WindowRecord &w) { return w.menu; });
}

bool menu_offers(MenuHandle menu, int id)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    MenuItem *item = find_item_locked(t, menu, id);
    // False for an unknown ID, a separator or popup item's ID, or a disabled item.
    return item && !(item->flags & kMenuDisabled);
}

} // namespace kavrix::windowing
