// The state of one window: geometry with its decorations and the parts of
// its frame, the desktop's room for the windows placed on it, text, showing
// and enabling, the front order, the close command, styles, user data, the
// procedure with its subclass chain, the default procedure and scroll bars.

#include <algorithm>

#include "screen/platform/window_system_internal.h"

namespace kavrix::windowing {
namespace {

// The width of the edges around a frame.
int edge_width(std::uint32_t style)
{
    // A sizing border takes precedence over a plain border or a caption.
    if (style & kStyleSizingBorder) return kSizingFrame;
    if (style & (kStyleBorder | kStyleCaption)) return kBorderWidth;
    return 0;
}

// How far the client area lies inside the frame.
Rect decoration_insets(std::uint32_t style, bool hasMenu)
{
    // For example, a window with a caption and a menu has a top inset of edge + kCaptionHeight +
    // kMenuHeight. Scroll bars add only to the right and bottom insets.
    const int edge = edge_width(style);
    Rect insets{edge, edge, edge, edge};
    if (style & kStyleCaption) insets.top += kCaptionHeight;
    if (hasMenu) insets.top += kMenuHeight;
    if (style & kStyleVerticalScroll) insets.right += kScrollBarWidth;
    if (style & kStyleHorizontalScroll) insets.bottom += kScrollBarWidth;
    return insets;
}

struct Geometry {
    Rect frame;
    Rect client;
};

// Takes both values under one lock, so the frame and client area agree. The frame is in the
// parent's coordinates and the client area starts at 0,0.
bool read_geometry(WindowHandle window, Geometry &out)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    WindowRecord *w = find_window_locked(t, window);
    if (!w) return false;
    out.frame = w->frame;
    out.client = client_area_locked(*w);
    return true;
}

// A class that redraws on resize repaints everything; others only the
// strips a larger client area uncovers.
void invalidate_after_resize(WindowHandle window, const Rect &before, const Rect &after)
{
    // An invalid window reads as class style 0 and takes the strip path.
    int classStyle = read_window(window, 0, [](WindowRecord &w) { return w.classStyle; });
    if (classStyle & kClassRedrawOnResize) {
        invalidate(window, nullptr);
        return;
    }
    // For example, growing from 100x80 to 120x80 gives the right strip {100,0,120,80}. The bottom
    // strip {0,80,120,80} is then empty, so only the new column is invalidated.
    Rect right{before.right, 0, after.right, after.bottom};
    Rect bottom{0, before.bottom, after.right, after.bottom};
    if (!right.empty()) invalidate(window, &right);
    if (!bottom.empty()) invalidate(window, &bottom);
}

// Sends Size and Move after a geometry change and invalidates the window;
// without `redraw` a moved child is left to its parent's next paint.
void announce_geometry(WindowHandle window, const Geometry &before, SizeType type,
                       bool redraw = true)
{
    // If the window died during the change, nothing is announced.
    Geometry after;
    if (!read_geometry(window, after)) return;
    bool sized = after.client.width() != before.client.width() ||
                 after.client.height() != before.client.height();
    // Minimise and maximise are reported even when the client size is unchanged. The size type
    // travels in the message's first field.
    if (sized || type != SizeType::Restored)
        send_message(Message{window,
                             MessageKind::Size,
                             static_cast<int>(type),
                             0,
                             {after.client.width(), after.client.height()}});
    // Move is sent only when the frame's top-left corner changed.
    if (after.frame.left != before.frame.left || after.frame.top != before.frame.top)
        send_message(Message{window, MessageKind::Move, 0, 0, {after.frame.left, after.frame.top}});
    if (sized) invalidate_after_resize(window, before.client, after.client);
    notify_presenter(window);
    // A moved child changes its parent's picture; a resized window shows
    // its frame parts and children at once, before it paints again.
    if (redraw && (sized || parent_window(window))) refresh_picture(window);
}

// A child is seen, and so hit, only inside its parent's client area: the
// part of it that reaches under the parent's scroll bars or edges is hidden
// there, and a press on a bar is the bar's.
WindowHandle window_at_locked(WindowTables &t, WindowHandle window, Point p)
{
    // Expects a live window. The point is screen-based and is made relative to this window's
    // client origin.
    WindowRecord *w = find_window_locked(t, window);
    const Point origin = client_origin_on_screen_locked(t, *w);
    // In 64 bits: a point of the caller's may lie anywhere.
    const long long x = static_cast<long long>(p.x) - origin.x;
    const long long y = static_cast<long long>(p.y) - origin.y;
    const auto holds = [x, y](const Rect &r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    // A point on the caption, edges, menu or scroll bars belongs to this window, not to any child.
    if (!holds(client_area_locked(*w))) return window;
    // Searches newest children first, since later children draw over earlier ones. Hidden children
    // are skipped, and a hit descends recursively.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        WindowRecord *c = find_window_locked(t, *it);
        if (c && (c->style & kStyleVisible) && holds(c->frame)) return window_at_locked(t, *it, p);
    }
    return window;
}

int clamp_to_bar(const ScrollState &bar, int position)
{
    // An inverted range pins the position to the minimum. std::clamp requires its low bound not to
    // exceed its high bound.
    if (bar.maximum < bar.minimum) return bar.minimum;
    return std::clamp(position, bar.minimum, bar.maximum);
}

} // namespace

int bounded_coordinate(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, -kCoordinateLimit, kCoordinateLimit));
}

// Negative sizes become 0. Each of the four inputs is bounded to ±kCoordinateLimit before the
// right and bottom edges are formed.
Rect bounded_frame(long long x, long long y, long long width, long long height)
{
    const int left = bounded_coordinate(x), top = bounded_coordinate(y);
    return Rect{left, top, left + bounded_coordinate(std::max(0LL, width)),
                top + bounded_coordinate(std::max(0LL, height))};
}

Rect client_area_locked(const WindowRecord &w)
{
    // A minimised window has an empty client area.
    if (w.minimised) return Rect{};
    Rect insets = decoration_insets(w.style, w.menu != 0);
    // For example, a 200x150 frame with insets 4, 28, 4, 4 gives a client area of {0,0,192,118}.
    // Sizes smaller than the insets clamp to 0.
    return Rect{0, 0, std::max(0, w.frame.width() - insets.left - insets.right),
                std::max(0, w.frame.height() - insets.top - insets.bottom)};
}

FrameParts frame_parts_locked(const WindowRecord &w)
{
    FrameParts parts;
    if (w.minimised) return parts;
    const bool hasMenu = w.menu != 0;
    const Rect insets = decoration_insets(w.style, hasMenu);
    const int edge = edge_width(w.style);
    parts.client = client_area_locked(w);
    const int width = parts.client.right, height = parts.client.bottom;
    // Every part is in client coordinates, so the outer frame starts at the negative insets.
    const Rect frame{-insets.left, -insets.top, width + insets.right, height + insets.bottom};
    const int menuTop = hasMenu ? -kMenuHeight : 0;
    const int barWidth = (w.style & kStyleVerticalScroll) ? kScrollBarWidth : 0;
    const int barHeight = (w.style & kStyleHorizontalScroll) ? kScrollBarWidth : 0;
    if (w.style & kStyleCaption)
        parts.caption = Rect{frame.left + edge, frame.top + edge, frame.right - edge,
                             frame.top + edge + kCaptionHeight};
    // The menu bar sits just above the client area and also spans the vertical scroll bar's
    // column.
    if (hasMenu) parts.menuBar = Rect{0, menuTop, width + barWidth, 0};
    if (barWidth) parts.verticalBar = Rect{width, 0, width + barWidth, height};
    if (barHeight) parts.horizontalBar = Rect{0, height, width, height + barHeight};
    // The window manager draws the caption and edges of top-level windows,
    // except of floating ones.
    const bool ownEdges = w.parent || (w.style & kStyleFloating);
    // For a top-level window that is not floating, only the menu, client area and bars are shown,
    // and the caption and edges are left to the window manager.
    parts.shown = ownEdges ? frame : Rect{0, menuTop, width + barWidth, height + barHeight};
    return parts;
}

Point client_origin_on_screen_locked(WindowTables &t, const WindowRecord &w)
{
    Rect insets = decoration_insets(w.style, w.menu != 0);
    // Adds each frame's insets up the parent chain in 64 bits, and bounds the total only once at
    // the end.
    long long x = static_cast<long long>(w.frame.left) + insets.left;
    long long y = static_cast<long long>(w.frame.top) + insets.top;
    if (WindowRecord *parent = find_window_locked(t, w.parent)) {
        Point origin = client_origin_on_screen_locked(t, *parent);
        x += origin.x;
        y += origin.y;
    }
    return Point{bounded_coordinate(x), bounded_coordinate(y)};
}

bool visible_locked(WindowTables &t, const WindowRecord &w)
{
    // A window is visible only if it and every live ancestor carry the visible style.
    if (!(w.style & kStyleVisible)) return false;
    WindowRecord *parent = find_window_locked(t, w.parent);
    return !parent || visible_locked(t, *parent);
}

bool enabled_locked(WindowTables &t, const WindowRecord &w)
{
    // Disabling an ancestor disables the whole subtree. The `kStyleDisabled` bit of each
    // descendant is left as it was.
    if (w.style & kStyleDisabled) return false;
    WindowRecord *parent = find_window_locked(t, w.parent);
    return !parent || enabled_locked(t, *parent);
}

Rect window_rect(WindowHandle window)
{
    return read_window(window, Rect{}, [](WindowRecord &w) { return w.frame; });
}

Rect screen_rect(WindowHandle window)
{
    // Top-level frames are already in screen coordinates. A child's frame is offset by its
    // parent's client origin on the screen.
    return read_window(window, Rect{}, [](WindowRecord &w) {
        WindowTables &t = tables();
        WindowRecord *parent = find_window_locked(t, w.parent);
        Point origin = parent ? client_origin_on_screen_locked(t, *parent) : Point{};
        return Rect{w.frame.left + origin.x, w.frame.top + origin.y, w.frame.right + origin.x,
                    w.frame.bottom + origin.y};
    });
}

Rect client_rect(WindowHandle window)
{
    return read_window(window, Rect{}, [](WindowRecord &w) { return client_area_locked(w); });
}

namespace {

// A window that comes into sight is painted with the children that were
// made while it was hidden (they were not in sight to be painted then).
void invalidate_with_children(WindowHandle window)
{
    invalidate(window, nullptr);
    // Hidden children are skipped, along with their subtrees.
    for (WindowHandle child = first_child(window); child; child = next_sibling(child))
        if (window_style(child) & kStyleVisible) invalidate_with_children(child);
}

// Controls draw themselves greyed while an ancestor is disabled, as the
// owner of a modal box is; when it is enabled again the window and its
// children paint anew, but for those disabled on their own.
void invalidate_enabled_tree(WindowHandle window)
{
    invalidate(window, nullptr);
    for (WindowHandle child = first_child(window); child; child = next_sibling(child)) {
        const std::uint32_t style = window_style(child);
        // A child disabled on its own stays greyed, so neither it nor its subtree is repainted.
        if ((style & kStyleVisible) && !(style & kStyleDisabled)) invalidate_enabled_tree(child);
    }
}

// The point moved by the window's client origin on the screen, times sign.
Point shifted_by_client_origin(WindowHandle window, Point p, int sign)
{
    // A sign of 1 maps client to screen and -1 maps screen to client. For an invalid window the
    // point comes back unchanged.
    return read_window(window, p, [&](WindowRecord &w) {
        Point origin = client_origin_on_screen_locked(tables(), w);
        return Point{bounded_coordinate(p.x + static_cast<long long>(sign) * origin.x),
                     bounded_coordinate(p.y + static_cast<long long>(sign) * origin.y)};
    });
}

} // namespace

FrameParts frame_parts(WindowHandle window)
{
    return read_window(window, FrameParts{}, [](WindowRecord &w) { return frame_parts_locked(w); });
}

Point client_to_screen(WindowHandle window, Point p)
{
    return shifted_by_client_origin(window, p, 1);
}

Point screen_to_client(WindowHandle window, Point p)
{
    return shifted_by_client_origin(window, p, -1);
}

// For example, a 192x118 client area with insets 4, 28, 4, 4 needs a 200x150 frame at 0,0.
Rect frame_for_client(std::uint32_t style, bool hasMenu, int clientWidth, int clientHeight)
{
    Rect insets = decoration_insets(style, hasMenu);
    return Rect{
        0, 0, bounded_coordinate(static_cast<long long>(clientWidth) + insets.left + insets.right),
        bounded_coordinate(static_cast<long long>(clientHeight) + insets.top + insets.bottom)};
}

Rect work_area()
{
    Rect screen;
    {
        WindowTables &t = tables();
        std::lock_guard lock(t.lock);
        screen = Rect{0, 0, t.screenWidth, t.screenHeight};
    }
    const Presenter &presenter = current_presenter();
    Rect area;
    // If there is no presenter hook, the hook fails, or the clipped area is empty, the whole
    // screen is used.
    if (!presenter.workArea || !presenter.workArea(area)) return screen;
    area = clipped(area, screen);
    return area.empty() ? screen : area;
}

Rect placement_area(std::uint32_t style)
{
    const Rect area = work_area();
    if (style & (kStyleChild | kStyleFloating)) return area;
    // The menu bar and scroll bars are inside what the presenter shows; the
    // window manager's decorations stand where the layer's caption and edges are.
    const int edge = edge_width(style);
    // The layer's own top-edge decoration is the edge plus the caption. The menu and scroll bars
    // are left out.
    const Rect own{edge, edge + ((style & kStyleCaption) ? kCaptionHeight : 0), edge, edge};
    const Presenter &presenter = current_presenter();
    Rect theirs;
    // Without extents from the presenter, the two sets of decorations are taken as equal, so the
    // area is unchanged.
    if (!presenter.frameExtents || !presenter.frameExtents(style, theirs)) theirs = own;
    // Shifts the area by how much wider the window manager's decorations are than the layer's. For
    // example, a 30-pixel top extent against an own top of 28 moves the top down by 2.
    const int left = area.left + theirs.left - own.left;
    const int top = area.top + theirs.top - own.top;
    // The max keeps the result from turning inverted when the decorations exceed the area.
    return Rect{left, top, std::max(left, area.right - (theirs.right - own.right)),
                std::max(top, area.bottom - (theirs.bottom - own.bottom))};
}

Rect frame_in_placement_area(std::uint32_t style, const Rect &frame)
{
    const Rect area = placement_area(style);
    // The size is first reduced to fit the area, and the corner is then clamped so the whole frame
    // fits. For example, with an area of 0..1000 and a 300-wide frame at 900, the left edge
    // becomes 700.
    const int width = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(frame.right) - frame.left, 0, area.width()));
    const int height = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(frame.bottom) - frame.top, 0, area.height()));
    const int left = std::clamp(frame.left, area.left, area.right - width);
    const int top = std::clamp(frame.top, area.top, area.bottom - height);
    return Rect{left, top, left + width, top + height};
}

void keep_in_placement_area(WindowHandle window)
{
    const Rect frame = window_rect(window);
    const Rect fitted = frame_in_placement_area(window_style(window), frame);
    // The window is moved only if fitting changed it, so no Size or Move messages go out
    // otherwise.
    if (fitted.left != frame.left || fitted.top != frame.top || fitted.right != frame.right ||
        fitted.bottom != frame.bottom)
        move_window(window, fitted.left, fitted.top, fitted.width(), fitted.height());
}

Rect centred_frame(std::uint32_t style, int width, int height)
{
    const Rect area = placement_area(style);
    // For example, a 400-wide frame in a 0..1920 area gets a left edge of (1920 - 400) / 2 = 760.
    // Frames larger than the area are then fitted.
    const int left =
        bounded_coordinate(area.left + (static_cast<long long>(area.width()) - width) / 2);
    const int top =
        bounded_coordinate(area.top + (static_cast<long long>(area.height()) - height) / 2);
    return frame_in_placement_area(
        style, Rect{left, top, bounded_coordinate(static_cast<long long>(left) + width),
                    bounded_coordinate(static_cast<long long>(top) + height)});
}

bool move_window(WindowHandle window, int x, int y, int width, int height, bool redraw)
{
    Geometry before;
    if (!read_geometry(window, before)) return false;
    // Moving always clears the minimised and maximised states. Negative sizes become 0.
    change_window(window, [&](WindowRecord &w) {
        w.frame = bounded_frame(x, y, width, height);
        w.minimised = w.maximised = false;
    });
    announce_geometry(window, before, SizeType::Restored, redraw);
    return true;
}

WindowHandle window_at(Point screenPoint)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    // Only visible, unminimised top-level windows whose frames contain the point are candidates.
    // The hit then descends into their children.
    WindowHandle top = front_window_locked(t, [&](const WindowRecord &w) {
        const Rect &r = w.frame;
        return !w.parent && (w.style & kStyleVisible) && !w.minimised && screenPoint.x >= r.left &&
               screenPoint.x < r.right && screenPoint.y >= r.top && screenPoint.y < r.bottom;
    });
    return top ? window_at_locked(t, top, screenPoint) : 0;
}

bool set_window_text(WindowHandle window, const std::string &text)
{
    if (!is_window(window)) return false;
    // The text goes through SetText, so the window's procedure can intercept it. The pointer is
    // only valid during this call.
    send_message(
        Message{window, MessageKind::SetText, reinterpret_cast<std::intptr_t>(text.c_str())});
    return true;
}

std::string window_text(WindowHandle window)
{
    std::string text;
    // The procedure writes into the local string. default_procedure copies the stored text.
    send_message(Message{window, MessageKind::GetText, reinterpret_cast<std::intptr_t>(&text)});
    return text;
}

bool show_window(WindowHandle window, ShowCommand command)
{
    Geometry before;
    if (!read_geometry(window, before)) return false;
    bool wasVisible = true;
    SizeType type = SizeType::Restored;
    int screenWidth = screen_metric(Metric::ScreenWidth);
    int screenHeight = screen_metric(Metric::ScreenHeight);
    change_window(window, [&](WindowRecord &w) {
        // Hide clears only the visible bit. It leaves the minimised and maximised states and the
        // saved frame as they are.
        wasVisible = (w.style & kStyleVisible) != 0;
        if (command == ShowCommand::Hide) {
            w.style &= ~kStyleVisible;
            return;
        }
        w.style |= kStyleVisible;
        // The normal frame is saved only when leaving the normal state, so repeated minimise or
        // maximise commands do not overwrite it with a changed frame.
        if (command != ShowCommand::Show && !w.minimised && !w.maximised) w.restoreFrame = w.frame;
        if (command == ShowCommand::Minimise) {
            w.minimised = true;
            type = SizeType::Minimised;
        } else if (command == ShowCommand::Maximise) {
            w.minimised = false;
            w.maximised = true;
            // A maximised top-level window fills the screen, while a maximised child keeps its
            // frame.
            if (!w.parent) w.frame = Rect{0, 0, screenWidth, screenHeight};
            type = SizeType::Maximised;
        } else if (command == ShowCommand::Restore && (w.minimised || w.maximised)) {
            w.frame = w.restoreFrame;
            w.minimised = w.maximised = false;
        }
    });
    bool nowVisible = command != ShowCommand::Hide;
    // Show is sent only when visibility actually changes.
    if (wasVisible != nowVisible)
        send_message(Message{window, MessageKind::Show, nowVisible ? 1 : 0});
    // Geometry is announced only for commands other than Hide and Show, which leave the frame
    // alone.
    if (command != ShowCommand::Hide && command != ShowCommand::Show)
        announce_geometry(window, before, type);
    if (nowVisible && !wasVisible) invalidate_with_children(window);
    notify_presenter(window);
    if (wasVisible != nowVisible && parent_window(window)) refresh_picture(window);
    return true;
}

bool is_window_visible(WindowHandle window)
{
    return read_window(window, false, [](WindowRecord &w) { return visible_locked(tables(), w); });
}

bool is_minimised(WindowHandle window)
{
    return read_window(window, false, [](WindowRecord &w) { return w.minimised; });
}

bool is_maximised(WindowHandle window)
{
    return read_window(window, false, [](WindowRecord &w) { return w.maximised; });
}

bool enable_window(WindowHandle window, bool enable)
{
    bool changed = false;
    if (!change_window(window, [&](WindowRecord &w) {
            // True when the requested state differs from the window's own disabled bit. Ancestors
            // are not considered.
            changed = ((w.style & kStyleDisabled) == 0) != enable;
            w.style = enable ? (w.style & ~kStyleDisabled) : (w.style | kStyleDisabled);
        }))
        return false;
    // Nothing is sent or repainted when the state is already the requested one.
    if (changed) send_message(Message{window, MessageKind::Enable, enable ? 1 : 0});
    if (changed && enable) invalidate_enabled_tree(window);
    if (changed) refresh_picture(window);
    return true;
}

bool is_window_enabled(WindowHandle window)
{
    return read_window(window, false, [](WindowRecord &w) { return enabled_locked(tables(), w); });
}

bool set_topmost(WindowHandle window, bool topmost)
{
    bool done = change_window(window, [&](WindowRecord &w) {
        w.style = topmost ? (w.style | kStyleTopmost) : (w.style & ~kStyleTopmost);
    });
    if (done) notify_presenter(window);
    return done;
}

bool bring_to_front(WindowHandle window)
{
    WindowHandle top = top_level_window(window);
    // The window must belong to the calling thread. The top-level ancestor is what gets raised,
    // but the focus goes to the window itself.
    if (!top || !is_window_of_this_thread(window)) return false;
    // Each raise takes a fresh counter value above all others, which moves the window in front.
    change_window(top, [](WindowRecord &w) { w.zOrder = tables().nextZOrder++; });
    set_focus(window);
    notify_presenter(top);
    return true;
}

WindowHandle front_window()
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    return front_window_locked(
        t, [](const WindowRecord &w) { return !w.parent && (w.style & kStyleVisible); });
}

bool set_close_enabled(WindowHandle window, bool enabled)
{
    return change_window(window, [&](WindowRecord &w) { w.closeEnabled = enabled; });
}

bool close_enabled(WindowHandle window)
{
    return read_window(window, false, [](WindowRecord &w) { return w.closeEnabled; });
}

std::uint32_t window_style(WindowHandle window)
{
    return read_window(window, 0u, [](WindowRecord &w) { return w.style; });
}

bool set_window_style(WindowHandle window, std::uint32_t style)
{
    Geometry before;
    if (!read_geometry(window, before)) return false;
    // The style is replaced as a whole. Geometry is announced because changed decorations can
    // resize the client area.
    change_window(window, [&](WindowRecord &w) { w.style = style; });
    announce_geometry(window, before, SizeType::Restored);
    return true;
}

std::intptr_t window_user_data(WindowHandle window)
{
    return read_window(window, std::intptr_t{0}, [](WindowRecord &w) { return w.userData; });
}

bool set_window_user_data(WindowHandle window, std::intptr_t value)
{
    return change_window(window, [&](WindowRecord &w) { w.userData = value; });
}

WindowProcedure window_procedure(WindowHandle window)
{
    return read_window(window, WindowProcedure{nullptr},
                       [](WindowRecord &w) { return w.procedure; });
}

WindowProcedure set_window_procedure(WindowHandle window, WindowProcedure procedure)
{
    // Stays null for an invalid window. Otherwise the caller gets the previous procedure to
    // forward unhandled messages to, for example through call_procedure.
    WindowProcedure previous = nullptr;
    change_window(window, [&](WindowRecord &w) {
        previous = w.procedure;
        w.procedure = procedure;
    });
    return previous;
}

std::intptr_t call_procedure(WindowProcedure procedure, const Message &message)
{
    // A null procedure falls back to the default handling.
    return procedure ? procedure(message) : default_procedure(message);
}

std::intptr_t default_procedure(const Message &message)
{
    switch (message.kind) {
    case MessageKind::Close:
        // Closing destroys the window unless a procedure handles Close itself.
        destroy_window(message.window);
        return 0;
    case MessageKind::Paint:
        // Marking the whole window valid stops Paint from repeating for an area nobody drew.
        validate(message.window, nullptr);
        return 0;
    case MessageKind::SetText: {
        const char *text = reinterpret_cast<const char *>(message.first);
        // A null text pointer stores an empty string. The presenter is told, so a caption can
        // follow.
        change_window(message.window, [&](WindowRecord &w) { w.text = text ? text : ""; });
        notify_presenter(message.window);
        return 1;
    }
    case MessageKind::GetText: {
        auto *out = reinterpret_cast<std::string *>(message.first);
        if (!out) return 0;
        *out = read_window(message.window, std::string(), [](WindowRecord &w) { return w.text; });
        // Returns the length of the copied text, or 0 if there is no output string.
        return static_cast<std::intptr_t>(out->size());
    }
    case MessageKind::MouseWheel: {
        // An unhandled wheel message bubbles up to the parent, and top-level windows drop it.
        WindowHandle parent = parent_window(message.window);
        if (!parent) return 0;
        Message up = message;
        up.window = parent;
        return send_message(up);
    }
    case MessageKind::FrameMouse:
        return frame_mouse(message);
    default:
        return 0;
    }
}

namespace {

// A scroll-bar control paints its bar itself; a window's own bars are part
// of its frame.
void show_scroll_change(WindowHandle window, ScrollBar bar)
{
    // Bars inside a window's frame are refreshed with the frame picture rather than invalidated.
    if (bar == ScrollBar::Control)
        invalidate(window, nullptr);
    else
        refresh_picture(window);
}

} // namespace

bool set_scroll_range(WindowHandle window, ScrollBar bar, int minimum, int maximum)
{
    bool changed = false;
    const bool done = change_window(window, [&](WindowRecord &w) {
        ScrollState &s = w.bars[static_cast<int>(bar)];
        const ScrollState before = s;
        s.minimum = minimum;
        s.maximum = maximum;
        // The current position is re-clamped to the new range. For example, a position of 50 with
        // a new range of 0..20 becomes 20.
        s.position = clamp_to_bar(s, s.position);
        changed = before.minimum != s.minimum || before.maximum != s.maximum ||
                  before.position != s.position;
    });
    // Only an actual change of range or position triggers a repaint. The return value reports
    // whether the window exists.
    if (changed) show_scroll_change(window, bar);
    return done;
}

int set_scroll_position(WindowHandle window, ScrollBar bar, int position)
{
    int previous = 0;
    bool changed = false;
    change_window(window, [&](WindowRecord &w) {
        ScrollState &s = w.bars[static_cast<int>(bar)];
        previous = s.position;
        // For an invalid window the previous position reads as 0, and nothing is repainted.
        s.position = clamp_to_bar(s, position);
        changed = s.position != previous;
    });
    if (changed) show_scroll_change(window, bar);
    return previous;
}

ScrollState scroll_state(WindowHandle window, ScrollBar bar)
{
    // An invalid window yields a default ScrollState.
    return read_window(window, ScrollState{},
                       [&](WindowRecord &w) { return w.bars[static_cast<int>(bar)]; });
}

} // namespace kavrix::windowing
