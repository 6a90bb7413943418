// Menus at work: a press on a bar item opens its pop-up menu (a floating
// window, submenus beside it), which then takes the thread's input until an
// item is chosen or the menu is left: the pointer highlights and chooses,
// a press outside leaves, the arrows, Return, Escape and mnemonics work. The
// chosen ID reaches the owner as a posted Command once the menus are gone.
// The keyboard reaches the bar too: Alt with a bar item's underlined letter
// opens its menu (or chooses a command item), and F10 selects the first
// item, from which the arrows move along the bar and open its menus.

#include <algorithm>
#include <cwctype>
#include <mutex>

#include "screen/drawing/standard_look.h"
#include "screen/platform/window_system_internal.h"

namespace kavrix::windowing {
namespace {

constexpr int kF10Key = key::kF1 + 9;

// One pop-up menu on the screen.
struct OpenMenu {
    MenuHandle menu = 0;
    std::vector<MenuItem> items;
    WindowHandle window = 0;
    int highlighted = -1;
};

struct MenuRun {
    WindowHandle owner = 0;
    bool fromBar = false;
    // Started from the keyboard: Escape in a menu goes back to the bar item,
    // which stays selected without a menu until the person goes on or leaves.
    bool keyboard = false;
    int barItem = -1; // the bar item whose menu is open, or the armed command item
    std::vector<std::unique_ptr<OpenMenu>> open; // outermost first
    int chosen = 0;
    bool done = false;
};

// The run of the thread's menu loop, for the painting of the bar.
thread_local MenuRun *running_menu = nullptr;

bool is_choosable(const MenuItem &item)
{
    return !(item.flags & (kMenuSeparator | kMenuDisabled | kMenuPopup));
}

bool opens_submenu(const MenuItem &item)
{
    return (item.flags & kMenuPopup) && !(item.flags & kMenuDisabled);
}

void paint_menu_window(WindowHandle window, const OpenMenu &open)
{
    begin_paint(window);
    const Rect client = client_rect(window);
    drawing::Surface surface;
    if (drawing::make_surface(surface, client.width(), client.height(), 32)) {
        drawing::DeviceContext dc = drawing::window_context(window, &surface);
        drawing::paint_popup_menu(dc, open.items, open.highlighted);
        drawing::present_surface(window, surface);
    }
    end_paint(window);
}

std::intptr_t menu_window_procedure(const Message &message)
{
    auto *open = reinterpret_cast<const OpenMenu *>(window_user_data(message.window));
    if (message.kind == MessageKind::Paint && open) {
        paint_menu_window(message.window, *open);
        return 0;
    }
    return default_procedure(message);
}

void register_menu_class()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WindowClass menuClass{kMenuWindowClass, menu_window_procedure};
        menuClass.classStyle = 0;
        menuClass.background = drawing::system_colour_rgb(drawing::SystemColour::Face);
        register_window_class(menuClass);
    });
}

// Opens the menu with its top left at a screen point, kept on the screen.
void open_menu(MenuRun &run, MenuHandle menu, Point at)
{
    auto open = std::make_unique<OpenMenu>();
    open->menu = menu;
    open->items = menu_items(menu);
    const drawing::TextSize size = drawing::popup_menu_size(open->items);
    const int screenWidth = screen_metric(Metric::ScreenWidth);
    const int screenHeight = screen_metric(Metric::ScreenHeight);
    WindowParams params;
    params.className = kMenuWindowClass;
    params.style = kStylePopup | kStyleFloating | kStyleTopmost | kStyleVisible;
    params.x = std::max(0, std::min(at.x, screenWidth - size.width));
    params.y = std::max(0, std::min(at.y, screenHeight - size.height));
    params.width = size.width;
    params.height = size.height;
    params.owner = top_level_window(run.owner);
    params.userData = reinterpret_cast<std::intptr_t>(open.get());
    open->window = create_window(params);
    if (open->window) run.open.push_back(std::move(open));
}

void close_menus_from(MenuRun &run, std::size_t level)
{
    while (run.open.size() > level) {
        destroy_window(run.open.back()->window);
        run.open.pop_back();
    }
}

void highlight(OpenMenu &open, int item)
{
    if (open.highlighted == item) return;
    open.highlighted = item;
    invalidate(open.window, nullptr);
}

// Opens the submenu of the highlighted item of a level beside it.
void open_submenu(MenuRun &run, std::size_t level)
{
    OpenMenu &open = *run.open[level];
    const int item = open.highlighted;
    if (item < 0 || !opens_submenu(open.items[static_cast<std::size_t>(item)])) return;
    close_menus_from(run, level + 1);
    const Rect box = drawing::popup_menu_item_boxes(open.items)[static_cast<std::size_t>(item)];
    const Rect client = client_rect(open.window);
    open_menu(run, open.items[static_cast<std::size_t>(item)].submenu,
              client_to_screen(open.window, Point{client.right, box.top - 2}));
}

// Makes a bar item the open one: its menu opens, a command item is armed.
void switch_bar_item(MenuRun &run, int item)
{
    close_menus_from(run, 0);
    run.barItem = item;
    const std::vector<MenuItem> bar = menu_items(window_menu(run.owner));
    if (item >= 0 && item < static_cast<int>(bar.size()) &&
        opens_submenu(bar[static_cast<std::size_t>(item)])) {
        const Rect box = menu_bar_item_rect(run.owner, item);
        open_menu(run, bar[static_cast<std::size_t>(item)].submenu,
                  client_to_screen(run.owner, Point{box.left, box.bottom}));
    }
    refresh_picture(run.owner);
}

// Selects a bar item without opening its menu.
void select_bar_item(MenuRun &run, int item)
{
    close_menus_from(run, 0);
    run.barItem = item;
    refresh_picture(run.owner);
}

void choose(MenuRun &run, const MenuItem &item)
{
    run.chosen = item.id;
    run.done = true;
}

// Acts on an item as Return does: opens its submenu or chooses it.
void activate(MenuRun &run, std::size_t level, int item)
{
    OpenMenu &open = *run.open[level];
    if (item < 0 || item >= static_cast<int>(open.items.size())) return;
    highlight(open, item);
    const MenuItem &chosen = open.items[static_cast<std::size_t>(item)];
    if (opens_submenu(chosen)) {
        open_submenu(run, level);
        if (run.open.size() > level + 1 && !run.open.back()->items.empty())
            highlight(*run.open.back(), 0);
    } else if (is_choosable(chosen)) {
        choose(run, chosen);
    }
}

// The next item that is not a separator, stepping by +1 or -1 round the menu.
int next_item(const OpenMenu &open, int step)
{
    const int count = static_cast<int>(open.items.size());
    int item = open.highlighted;
    for (int tries = 0; tries < count; ++tries) {
        item = item < 0 ? (step > 0 ? 0 : count - 1) : (item + step + count) % count;
        if (!(open.items[static_cast<std::size_t>(item)].flags & kMenuSeparator)) return item;
    }
    return -1;
}

// The next bar item that is not a separator, stepping by +1 or -1.
int next_bar_item(const MenuRun &run, int step)
{
    const std::vector<MenuItem> bar = menu_items(window_menu(run.owner));
    const int count = static_cast<int>(bar.size());
    int item = run.barItem;
    for (int tries = 0; tries < count; ++tries) {
        item = (item + step + count) % count;
        if (!(bar[static_cast<std::size_t>(item)].flags & kMenuSeparator)) return item;
    }
    return run.barItem;
}

// The first item whose underlined letter is the key's; -1 for none.
int mnemonic_in(const std::vector<MenuItem> &items, int code)
{
    const auto wanted = std::towlower(static_cast<wint_t>(code));
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].flags & kMenuSeparator) continue;
        const drawing::Label label = drawing::parse_label(items[i].text, true);
        if (label.mnemonic >= 0 &&
            std::towlower(static_cast<wint_t>(
                label.text[static_cast<std::size_t>(label.mnemonic)])) == wanted)
            return static_cast<int>(i);
    }
    return -1;
}

bool is_mnemonic_key(int code)
{
    return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
}

// A bar item opened from the keyboard: its menu opens with its first item
// (its last for Up) highlighted, a command item is chosen, a greyed item
// only stays selected.
void open_bar_item_by_key(MenuRun &run, int item, int step)
{
    MenuItem entry;
    if (!menu_item_at(window_menu(run.owner), item, entry) ||
        (entry.flags & (kMenuSeparator | kMenuDisabled))) {
        select_bar_item(run, item);
        return;
    }
    if (is_choosable(entry)) {
        run.barItem = item;
        choose(run, entry);
        return;
    }
    switch_bar_item(run, item);
    if (!run.open.empty()) highlight(*run.open.back(), next_item(*run.open.back(), step));
}

// Left or Right in an open menu of the bar: the next item's menu opens, with
// its first item highlighted when the keyboard opened the menus.
void move_along_bar(MenuRun &run, int step)
{
    const int item = next_bar_item(run, step);
    if (run.keyboard)
        open_bar_item_by_key(run, item, 1);
    else
        switch_bar_item(run, item);
}

// Keys while a bar item is selected with no menu open (after F10, or Escape
// in a menu opened from the keyboard).
void take_bar_key(MenuRun &run, const Message &message)
{
    const auto code = static_cast<int>(message.first);
    if (message.kind == MessageKind::Character ||
        (message.kind == MessageKind::KeyDown && is_mnemonic_key(code))) {
        const int item = mnemonic_in(menu_items(window_menu(run.owner)), code);
        if (item >= 0) open_bar_item_by_key(run, item, 1);
        return;
    }
    if (message.kind != MessageKind::KeyDown) return;
    switch (code) {
    case key::kEscape:
    case kF10Key: // F10 again
        run.done = true;
        return;
    case key::kLeft:
    case key::kRight:
        select_bar_item(run, next_bar_item(run, code == key::kRight ? 1 : -1));
        return;
    case key::kDown:
    case key::kReturn:
        open_bar_item_by_key(run, run.barItem, 1);
        return;
    case key::kUp:
        open_bar_item_by_key(run, run.barItem, -1);
        return;
    default:
        return;
    }
}

void take_key(MenuRun &run, const Message &message)
{
    if (run.open.empty()) {
        if (run.keyboard)
            take_bar_key(run, message);
        else if (message.kind == MessageKind::KeyDown && message.first == key::kEscape)
            run.done = true;
        return;
    }
    const std::size_t level = run.open.size() - 1;
    OpenMenu &open = *run.open[level];
    if (message.kind == MessageKind::Character) {
        activate(run, level, mnemonic_in(open.items, static_cast<int>(message.first)));
        return;
    }
    if (message.kind != MessageKind::KeyDown) return;
    // Keys are not translated while a menu runs: a letter or digit key is
    // the mnemonic itself.
    const auto code = static_cast<int>(message.first);
    if (is_mnemonic_key(code)) {
        activate(run, level, mnemonic_in(open.items, code));
        return;
    }
    switch (message.first) {
    case kF10Key:
        run.done = true;
        return;
    case key::kEscape:
        if (level > 0) {
            close_menus_from(run, level);
        } else if (run.keyboard && run.fromBar) {
            close_menus_from(run, 0);
            refresh_picture(run.owner);
        } else {
            run.done = true;
        }
        return;
    case key::kUp:
    case key::kDown:
        highlight(open, next_item(open, message.first == key::kDown ? 1 : -1));
        return;
    case key::kReturn:
        activate(run, level, open.highlighted);
        return;
    case key::kRight:
        if (open.highlighted >= 0 &&
            opens_submenu(open.items[static_cast<std::size_t>(open.highlighted)]))
            activate(run, level, open.highlighted);
        else if (run.fromBar)
            move_along_bar(run, 1);
        return;
    case key::kLeft:
        if (level > 0)
            close_menus_from(run, level);
        else if (run.fromBar)
            move_along_bar(run, -1);
        return;
    default:
        return;
    }
}

// The item of an open menu under a screen point: its level and index.
bool menu_item_under(const MenuRun &run, Point screen, std::size_t &level, int &item)
{
    for (std::size_t k = run.open.size(); k-- > 0;) {
        const OpenMenu &open = *run.open[k];
        const Point at = screen_to_client(open.window, screen);
        if (!client_rect(open.window).contains(at)) continue;
        level = k;
        item = -1;
        const std::vector<Rect> boxes = drawing::popup_menu_item_boxes(open.items);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].contains(at) && !(open.items[i].flags & kMenuSeparator))
                item = static_cast<int>(i);
        return true;
    }
    return false;
}

int bar_item_under(const MenuRun &run, Point screen)
{
    if (!run.fromBar) return -1;
    const Point at = screen_to_client(run.owner, screen);
    const int count = menu_item_count(window_menu(run.owner));
    for (int i = 0; i < count; ++i)
        if (menu_bar_item_rect(run.owner, i).contains(at)) return i;
    return -1;
}

void take_mouse_in_menu(MenuRun &run, MessageKind kind, std::size_t level, int item)
{
    OpenMenu &open = *run.open[level];
    if (kind == MessageKind::ButtonUp) {
        if (item >= 0 && is_choosable(open.items[static_cast<std::size_t>(item)]))
            choose(run, open.items[static_cast<std::size_t>(item)]);
        return;
    }
    // The pointer over an item highlights it and opens its submenu.
    if (item < 0 || open.highlighted == item) return;
    close_menus_from(run, level + 1);
    highlight(open, item);
    open_submenu(run, level);
}

void take_mouse_on_bar(MenuRun &run, MessageKind kind, int item)
{
    const bool armedCommand = run.open.empty();
    if (kind == MessageKind::ButtonDown) {
        if (item == run.barItem && !armedCommand)
            run.done = true; // a second press on the open menu's title closes it
        else
            switch_bar_item(run, item);
    } else if (kind == MessageKind::MouseMove) {
        if (item != run.barItem && !armedCommand) switch_bar_item(run, item);
    } else if (kind == MessageKind::ButtonUp && armedCommand && item == run.barItem) {
        MenuItem command;
        if (menu_item_at(window_menu(run.owner), item, command) && is_choosable(command))
            choose(run, command);
        else
            run.done = true;
    }
}

void take_mouse(MenuRun &run, const Message &message)
{
    const MessageKind kind = message.kind == MessageKind::FrameMouse
                                 ? static_cast<MessageKind>(message.first)
                                 : message.kind;
    if (kind != MessageKind::MouseMove && kind != MessageKind::ButtonDown &&
        kind != MessageKind::ButtonUp)
        return;
    const Point screen = client_to_screen(message.window, message.point);
    std::size_t level = 0;
    int item = -1;
    if (menu_item_under(run, screen, level, item)) {
        take_mouse_in_menu(run, kind, level, item);
        return;
    }
    const int barItem = bar_item_under(run, screen);
    if (barItem >= 0) {
        take_mouse_on_bar(run, kind, barItem);
        return;
    }
    if (kind == MessageKind::ButtonDown) run.done = true;
    // Letting go of an armed command item elsewhere leaves it unchosen.
    if (kind == MessageKind::ButtonUp && run.open.empty()) run.done = true;
}

// Runs the menus of the run until they are left, then posts the choice.
int run_menus(MenuRun &run)
{
    MenuRun *outer = running_menu;
    running_menu = &run;
    if (run.fromBar) refresh_picture(run.owner);
    // A command item chosen by its letter is done before any input.
    if (!run.done)
        run_modal_input([&](const Message &message) {
            if (message.kind == MessageKind::KeyDown || message.kind == MessageKind::KeyUp ||
                message.kind == MessageKind::Character)
                take_key(run, message);
            else
                take_mouse(run, message);
            return !run.done && is_window(run.owner);
        });
    close_menus_from(run, 0);
    running_menu = outer;
    if (run.fromBar) refresh_picture(run.owner);
    if (run.chosen && is_window(run.owner))
        post_message(Message{run.owner, MessageKind::Command, run.chosen, 0});
    return run.chosen;
}

} // namespace

Rect menu_bar_item_rect(WindowHandle window, int position)
{
    const std::vector<MenuItem> items = menu_items(window_menu(window));
    if (position < 0 || position >= static_cast<int>(items.size())) return Rect{};
    return drawing::menu_bar_item_boxes(
        items, frame_parts(window).menuBar)[static_cast<std::size_t>(position)];
}

Rect menu_item_rect(WindowHandle popup, int position)
{
    if (class_name_of(popup) != kMenuWindowClass) return Rect{};
    auto *open = reinterpret_cast<const OpenMenu *>(window_user_data(popup));
    if (!open || position < 0 || position >= static_cast<int>(open->items.size())) return Rect{};
    return drawing::popup_menu_item_boxes(open->items)[static_cast<std::size_t>(position)];
}

int pressed_bar_item(WindowHandle window)
{
    const MenuRun *run = running_menu;
    return run && run->fromBar && run->owner == window ? run->barItem : -1;
}

void track_menu_bar(WindowHandle window, int position)
{
    if (running_menu || !is_window_of_this_thread(window)) return;
    MenuItem item;
    if (!menu_item_at(window_menu(window), position, item) ||
        (item.flags & (kMenuSeparator | kMenuDisabled)))
        return;
    register_menu_class();
    MenuRun run;
    run.owner = window;
    run.fromBar = true;
    switch_bar_item(run, position);
    run_menus(run);
}

bool take_menu_bar_key(const Message &keyDown)
{
    const auto code = static_cast<int>(keyDown.first);
    const auto modifiers = static_cast<int>(keyDown.second);
    const bool f10 =
        code == kF10Key && (modifiers & (kModifierShift | kModifierControl | kModifierAlt)) == 0;
    const bool altLetter = (modifiers & kModifierAlt) != 0 && (modifiers & kModifierControl) == 0 &&
                           is_mnemonic_key(code);
    if (running_menu || (!f10 && !altLetter)) return false;
    const WindowHandle top = top_level_window(keyDown.window);
    if (!is_window_of_this_thread(top) || !is_window_enabled(top)) return false;
    const std::vector<MenuItem> bar = menu_items(window_menu(top));
    int item = -1;
    if (f10) {
        for (std::size_t i = 0; i < bar.size() && item < 0; ++i)
            if (!(bar[i].flags & kMenuSeparator)) item = static_cast<int>(i);
    } else {
        item = mnemonic_in(bar, code);
    }
    if (item < 0) return false;
    register_menu_class();
    MenuRun run;
    run.owner = top;
    run.fromBar = true;
    run.keyboard = true;
    if (f10) {
        select_bar_item(run, item);
    } else {
        open_bar_item_by_key(run, item, 1);
    }
    run_menus(run);
    return true;
}

int track_popup_menu(MenuHandle menu, WindowHandle owner, Point screenPoint)
{
    if (running_menu || !is_window_of_this_thread(owner) || menu_item_count(menu) < 0) return 0;
    register_menu_class();
    MenuRun run;
    run.owner = owner;
    open_menu(run, menu, screenPoint);
    if (run.open.empty()) return 0;
    return run_menus(run);
}

} // namespace kavrix::windowing
