// The table of windows: classes, handles with their generation check,
// creating and destroying windows and walking the tree.

#include <algorithm>

#include "screen/platform/window_system_internal.h"

namespace kavrix::windowing {

// Returns one table instance that lives for the whole process and is built on first use. Every
// function here takes its `lock` before touching windows, classes or menus.
WindowTables &tables()
{
    // Process-wide; every field is guarded by its `lock`.
    static WindowTables instance;
    return instance;
}

// The low 32 bits hold the slot plus one and the high 32 bits hold the generation. For example,
// slot 0 with generation 1 gives 0x0000000100000001. Because of the plus one, no live window's
// handle is 0, which the lookups treat as "no window".
WindowHandle make_handle(std::size_t slot, std::uint32_t generation)
{
    return (static_cast<std::uint64_t>(generation) << 32) | static_cast<std::uint64_t>(slot + 1);
}

namespace {

std::size_t slot_of(std::uint64_t handle)
{
    // If the low half is 0, the subtraction wraps to the largest size_t, so the size check in
    // find_window_locked rejects it.
    return static_cast<std::size_t>(handle & 0xFFFFFFFFu) - 1;
}

std::uint32_t generation_of(std::uint64_t handle)
{
    return static_cast<std::uint32_t>(handle >> 32);
}

// Reuses the lowest unused slot, or else appends one. Appending can reallocate `windows`, which
// invalidates every WindowRecord pointer taken before the call.
std::size_t free_window_slot(WindowTables &t)
{
    for (std::size_t i = 0; i < t.windows.size(); ++i)
        if (!t.windows[i].used) return i;
    t.windows.emplace_back();
    return t.windows.size() - 1;
}

// Top-level windows placed by the layer cascade from the top left corner.
void place_top_level(WindowTables &t, WindowParams &params)
{
    // If either size is defaulted, both are replaced by two thirds of the screen. For example, a
    // 1920x1080 screen gives 1280x720.
    if (params.width == kDefaultPlace || params.height == kDefaultPlace) {
        params.width = t.screenWidth * 2 / 3;
        params.height = t.screenHeight * 2 / 3;
    }
    if (params.x == kDefaultPlace || params.y == kDefaultPlace) {
        // Each placement shifts the corner 26 pixels further, and the cascade repeats after eight
        // windows. For example, with placedWindows at 9 the step is 26 * (9 % 8) = 26, giving x =
        // y = 46.
        int step = 26 * (t.placedWindows++ % 8);
        params.x = 20 + step;
        params.y = 20 + step;
    }
}

// Checks the parameters and fills a free slot; 0 when they are refused.
WindowHandle add_window_locked(WindowTables &t, WindowParams params, WindowProcedure &procedure)
{
    // An unregistered class name refuses the creation. The class procedure is copied out through
    // `procedure` so that create_window can send Create after releasing the lock.
    auto found = t.classes.find(params.className);
    if (found == t.classes.end()) return 0;
    const bool child = (params.style & kStyleChild) != 0;
    WindowRecord *parent = child ? find_window_locked(t, params.parent) : nullptr;
    // A child goes on its parent's thread, and not below a window going away.
    if (child && (!parent || parent->thread != std::this_thread::get_id() || parent->destroying))
        return 0;
    // Only child windows keep a parent. A top-level window's parent field is cleared whatever the
    // caller passed.
    if (!child) params.parent = 0;
    if (child) {
        // Defaulted child geometry becomes a zero rectangle at the parent's client origin. It is
        // not cascaded.
        if (params.x == kDefaultPlace || params.y == kDefaultPlace) params.x = params.y = 0;
        if (params.width == kDefaultPlace || params.height == kDefaultPlace)
            params.width = params.height = 0;
    } else {
        place_top_level(t, params);
    }
    // An owner handle that is not live is dropped rather than refused.
    if (params.owner && !find_window_locked(t, params.owner)) params.owner = 0;
    std::size_t slot = free_window_slot(t);
    WindowRecord &w = t.windows[slot];
    // The generation survives the reset below, so handles issued for earlier occupants of this
    // slot stay stale.
    std::uint32_t generation = w.generation;
    w = WindowRecord{};
    w.generation = generation;
    w.used = true;
    w.className = params.className;
    w.procedure = procedure = found->second.windowClass.procedure;
    w.classStyle = found->second.windowClass.classStyle;
    w.queue = this_queue_shared();
    w.thread = std::this_thread::get_id();
    w.parent = params.parent;
    w.owner = params.owner;
    w.style = params.style;
    w.frame = bounded_frame(params.x, params.y, params.width, params.height);
    w.restoreFrame = w.frame;
    w.text = params.title;
    // Only top-level windows get a menu, and only if the menu handle is live.
    w.menu = child ? 0 : (find_menu_locked(t, params.menu) ? params.menu : 0);
    w.controlId = params.controlId;
    w.userData = params.userData;
    // Each new window gets the next z-order value, which puts it in front of all earlier ones.
    w.zOrder = t.nextZOrder++;
    WindowHandle handle = make_handle(slot, generation);
    // Found again: making room for the slot may have moved the records.
    if (child) find_window_locked(t, params.parent)->children.push_back(handle);
    return handle;
}

// Collects the window and then its subtree depth first, so every parent comes before its children.
// Handles that are not live are skipped along with everything below them.
void collect_tree_locked(WindowTables &t, WindowHandle window, std::vector<WindowHandle> &out)
{
    WindowRecord *w = find_window_locked(t, window);
    if (!w) return;
    out.push_back(window);
    for (WindowHandle child : w->children) collect_tree_locked(t, child, out);
}

// Frees the slots of destroyed windows, children before their parents.
void release_windows_locked(WindowTables &t, const std::vector<WindowHandle> &tree)
{
    // Walks the pre-order list backwards, so each record is freed only after all of its
    // descendants. A parent is therefore still live when its child is erased from its `children`.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        WindowRecord *w = find_window_locked(t, *it);
        if (!w) continue;
        // For the root of the tree, this removes it from the child list of its surviving parent.
        if (WindowRecord *parent = find_window_locked(t, w->parent)) {
            auto &siblings = parent->children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), *it), siblings.end());
        }
        if (w->menu) destroy_menu_locked(t, w->menu);
        // Bumping the generation invalidates every outstanding handle to this slot. A wrap to 0 is
        // turned into 1.
        std::uint32_t generation = w->generation + 1;
        *w = WindowRecord{};
        w->generation = generation == 0 ? 1 : generation;
    }
}

// Only the calling thread's queue is cleared. destroy_window only runs on the window's own thread.
void forget_in_thread_state(const std::vector<WindowHandle> &tree)
{
    ThreadQueue &q = this_queue();
    for (WindowHandle window : tree) {
        if (q.focus == window) q.focus = 0;
        if (q.capture == window) q.capture = 0;
        drop_window_timers(window);
    }
}

} // namespace

WindowRecord *find_window_locked(WindowTables &t, WindowHandle window)
{
    // Rejects 0, slots beyond the table, unused slots, and handles whose generation no longer
    // matches the slot.
    if (window == 0) return nullptr;
    std::size_t slot = slot_of(window);
    if (slot >= t.windows.size()) return nullptr;
    WindowRecord &w = t.windows[slot];
    if (!w.used || w.generation != generation_of(window)) return nullptr;
    return &w;
}

MenuRecord *find_menu_locked(WindowTables &t, MenuHandle menu)
{
    if (menu == 0) return nullptr;
    std::size_t slot = slot_of(menu);
    if (slot >= t.menus.size()) return nullptr;
    MenuRecord &m = t.menus[slot];
    if (!m.used || m.generation != generation_of(menu)) return nullptr;
    return &m;
}

bool register_window_class(const WindowClass &windowClass)
{
    // Refuses an empty name or a null procedure. A duplicate name also returns false, because
    // emplace leaves the existing class in place.
    if (windowClass.name.empty() || !windowClass.procedure) return false;
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    return t.classes.emplace(windowClass.name, ClassRecord{windowClass}).second;
}

bool unregister_window_class(const std::string &name)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    // A class cannot be removed while any live window still uses it.
    for (const WindowRecord &w : t.windows)
        if (w.used && w.className == name) return false;
    return t.classes.erase(name) == 1;
}

bool window_class_exists(const std::string &name)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    return t.classes.count(name) == 1;
}

bool set_class_background(const std::string &name, std::uint32_t background)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    auto found = t.classes.find(name);
    if (found == t.classes.end()) return false;
    found->second.windowClass.background = background;
    return true;
}

bool set_class_icon(const std::string &name, std::intptr_t icon)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    auto found = t.classes.find(name);
    if (found == t.classes.end()) return false;
    found->second.windowClass.icon = icon;
    return true;
}

namespace {

// The returned pointer points into `classes`, so the caller must still hold the lock while using
// it.
const WindowClass *class_of_locked(WindowTables &t, WindowHandle window)
{
    WindowRecord *w = find_window_locked(t, window);
    if (!w) return nullptr;
    auto found = t.classes.find(w->className);
    return found == t.classes.end() ? nullptr : &found->second.windowClass;
}

} // namespace

std::intptr_t window_icon(WindowHandle window)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    const WindowClass *c = class_of_locked(t, window);
    return c ? c->icon : 0;
}

std::uint32_t window_background(WindowHandle window)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    const WindowClass *c = class_of_locked(t, window);
    return c ? c->background : 0;
}

WindowHandle create_window(const WindowParams &params)
{
    WindowTables &t = tables();
    WindowProcedure procedure = nullptr;
    WindowHandle handle;
    {
        std::lock_guard lock(t.lock);
        // The procedure runs outside the lock. This lets it call back into these functions for its
        // own window.
        handle = add_window_locked(t, params, procedure);
    }
    if (!handle) return 0;
    // A Create handler that returns -1 cancels the creation. The half-made window is destroyed,
    // and 0 is returned.
    if (call_procedure(procedure, Message{handle, MessageKind::Create, params.userData}) == -1) {
        destroy_window(handle);
        return 0;
    }
    Rect client = client_rect(handle);
    Rect frame = window_rect(handle);
    send_message(Message{handle, MessageKind::Size, 0, 0, {client.right, client.bottom}});
    send_message(Message{handle, MessageKind::Move, 0, 0, {frame.left, frame.top}});
    if (is_window_visible(handle)) invalidate(handle, nullptr);
    notify_presenter(handle);
    // Any of the messages above may have destroyed the window, in which case 0 is returned instead
    // of a stale handle.
    return is_window(handle) ? handle : 0;
}

bool destroy_window(WindowHandle window)
{
    WindowTables &t = tables();
    std::vector<WindowHandle> owned;
    {
        std::lock_guard lock(t.lock);
        WindowRecord *w = find_window_locked(t, window);
        // Destruction runs only on the window's thread. The `destroying` flag makes a nested call
        // for the same window, for example from a Destroy handler, return false.
        if (!w || w->destroying || w->thread != std::this_thread::get_id()) return false;
        w->destroying = true;
        for (std::size_t i = 0; i < t.windows.size(); ++i)
            if (t.windows[i].used && t.windows[i].owner == window)
                owned.push_back(make_handle(i, t.windows[i].generation));
    }
    // Owned windows are destroyed first, each through its own full destroy_window pass, with the
    // lock released.
    for (WindowHandle other : owned) destroy_window(other);

    std::vector<WindowHandle> tree;
    WindowHandle parent;
    {
        std::lock_guard lock(t.lock);
        collect_tree_locked(t, window, tree);
        for (WindowHandle each : tree) {
            WindowRecord *w = find_window_locked(t, each);
            // The whole tree is marked at once. This stops new children being attached under it
            // and keeps it out of sight while the Destroy messages run.
            w->destroying = true;
            w->style &= ~kStyleVisible;
        }
        // The parent is read now, because release_windows_locked resets the record.
        parent = find_window_locked(t, window)->parent;
    }
    const bool topLevel = parent == 0;
    // Destroy messages go out in pre-order, so each parent hears it before its children. All
    // records are still live while they do.
    for (WindowHandle each : tree) call_window(Message{each, MessageKind::Destroy});
    forget_in_thread_state(tree);
    {
        std::lock_guard lock(t.lock);
        release_windows_locked(t, tree);
    }
    if (topLevel && current_presenter().windowDestroyed)
        current_presenter().windowDestroyed(window);
    // A child's removal changes its parent's picture, while a top-level window's removal is
    // reported to the presenter.
    if (!topLevel) refresh_picture(parent);
    return true;
}

bool is_window(WindowHandle window)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    return find_window_locked(t, window) != nullptr;
}

bool is_window_of_this_thread(WindowHandle window)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    WindowRecord *w = find_window_locked(t, window);
    return w && w->thread == std::this_thread::get_id();
}

bool thread_owns_windows()
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    // Scans every slot, so the cost grows with the size of the table.
    for (const WindowRecord &w : t.windows)
        if (w.used && w.thread == std::this_thread::get_id()) return true;
    return false;
}

WindowHandle parent_window(WindowHandle window)
{
    return read_window(window, WindowHandle{0}, [](WindowRecord &w) { return w.parent; });
}

WindowHandle owner_window(WindowHandle window)
{
    return read_window(window, WindowHandle{0}, [](WindowRecord &w) { return w.owner; });
}

WindowHandle first_child(WindowHandle window)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    WindowRecord *w = find_window_locked(t, window);
    // Children are kept in creation order, so the first child is the oldest live one.
    return w && !w->children.empty() ? w->children.front() : 0;
}

WindowHandle next_sibling(WindowHandle window)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    WindowRecord *w = find_window_locked(t, window);
    WindowRecord *parent = w ? find_window_locked(t, w->parent) : nullptr;
    // Top-level windows have no parent, so they have no siblings here and yield 0.
    if (!parent) return 0;
    auto &siblings = parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), window);
    // Returns 0 both for the last child and for a window missing from its parent's list.
    return at == siblings.end() || at + 1 == siblings.end() ? 0 : *(at + 1);
}

WindowHandle child_with_id(WindowHandle parent, int controlId)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    WindowRecord *w = find_window_locked(t, parent);
    if (!w) return 0;
    // Returns the first match in creation order when several children share an id.
    for (WindowHandle child : w->children) {
        WindowRecord *c = find_window_locked(t, child);
        if (c && c->controlId == controlId) return child;
    }
    return 0;
}

WindowHandle top_level_window(WindowHandle window)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    WindowRecord *w = find_window_locked(t, window);
    // If a link in the parent chain is no longer live, the result is 0 rather than the last live
    // ancestor.
    while (w && w->parent) {
        window = w->parent;
        w = find_window_locked(t, window);
    }
    return w ? window : 0;
}

WindowHandle find_window(const std::string &className, const std::string &title)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    return front_window_locked(t, [&](const WindowRecord &w) {
        // An empty class name or title acts as a wildcard for that field.
        return (className.empty() || w.className == className) &&
               (title.empty() || w.text == title);
    });
}

std::string class_name_of(WindowHandle window)
{
    return read_window(window, std::string(), [](WindowRecord &w) { return w.className; });
}

int control_id_of(WindowHandle window)
{
    return read_window(window, 0, [](WindowRecord &w) { return w.controlId; });
}

} // namespace kavrix::windowing
