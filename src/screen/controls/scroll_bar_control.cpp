// The scroll-bar control: a bar over the layer's scroll state of the window
// (ScrollBar::Control). The layer works presses on it (track_scroll_bar) and
// sends the requests to the parent, which moves the position; the keys do
// the same while it has the focus, and a scroll message sent to the bar
// itself (a script's) goes on to the parent. The parent may colour the track.

#include "screen/controls/controls_internal.h"

namespace kavrix::controls::detail {
namespace {

namespace ws = windowing;

// BarRecord holds nothing that is read. Its entry in bar_records only marks a window whose Create
// went through this procedure, so messages sent before Create or after Destroy fall through to the
// default procedure.
struct BarRecord {
    bool unused = false;
};

// The table is per thread, so a bar is only found by code on the thread that created it.
thread_local RecordTable<BarRecord> bar_records;

bool is_vertical_bar(WindowHandle window)
{
    // This one style bit decides four things: the message kind sent to the parent, how the bar is
    // painted, the axis it is tracked on and its ideal size.
    return (class_style(window) & kScrollBarVertical) != 0;
}

void request_of_parent(WindowHandle window, ws::ScrollRequest request, std::intptr_t position)
{
    const WindowHandle parent = ws::parent_window(window);
    // A bar with no parent drops the request silently.
    if (!parent) return;
    const MessageKind kind =
        is_vertical_bar(window) ? MessageKind::VerticalScroll : MessageKind::HorizontalScroll;
    // The request travels as first and the position as second. The bar itself is the source, so a
    // parent with several bars can tell which one asked.
    ws::send_message(ws::Message{parent, kind, static_cast<int>(request), position, {}, window});
}

// Maps arrow, page, Home and End keys to a request and returns true. For any other key it returns
// false and leaves request as it was.
bool key_request(int code, ws::ScrollRequest &request)
{
    namespace key = ws::key;
    switch (code) {
    case key::kLeft:
    case key::kUp:
        request = ws::ScrollRequest::LineBack;
        return true;
    case key::kRight:
    case key::kDown:
        request = ws::ScrollRequest::LineForward;
        return true;
    case key::kPageUp:
        request = ws::ScrollRequest::PageBack;
        return true;
    case key::kPageDown:
        request = ws::ScrollRequest::PageForward;
        return true;
    case key::kHome:
        request = ws::ScrollRequest::ToStart;
        return true;
    case key::kEnd:
        request = ws::ScrollRequest::ToEnd;
        return true;
    default:
        return false;
    }
}

// The parent may give the track a colour of its own.
void paint_bar(WindowHandle window)
{
    paint_control(window, nullptr, [&](drawing::DeviceContext &dc, const Rect &area) {
        // Only the background is used here; the parent's answer to ask_colours can replace the
        // scroll-track default.
        const ControlColours colours =
            ask_colours(window, ControlKind::ScrollBar,
                        drawing::system_colour(drawing::SystemColour::WindowText),
                        drawing::system_colour(drawing::SystemColour::ScrollTrack));
        drawing::paint_scroll_bar(dc, area, is_vertical_bar(window),
                                  ws::scroll_state(window, ws::ScrollBar::Control),
                                  ws::is_window_enabled(window), &colours.background);
    });
}

std::intptr_t scroll_bar_procedure(const Message &message)
{
    const WindowHandle window = message.window;
    if (message.kind == MessageKind::Create) {
        bar_records.add(window);
        return 0;
    }
    if (!bar_records.find(window)) return ws::default_procedure(message);
    // EndScroll is only a starting value; key_request sets request before it is ever sent.
    ws::ScrollRequest request = ws::ScrollRequest::EndScroll;
    switch (message.kind) {
    case MessageKind::Destroy:
        bar_records.remove(window);
        return 0;
    case MessageKind::Paint:
        paint_bar(window);
        return 0;
    case MessageKind::Size:
    case MessageKind::Enable:
        ws::invalidate(window, nullptr);
        return 0;
    case MessageKind::ButtonDown:
        // Only the left button starts tracking. The layer's tracking then produces the requests
        // that reach the parent.
        if (message.first == static_cast<int>(ws::MouseButton::Left))
            ws::track_scroll_bar(window, ws::ScrollBar::Control, is_vertical_bar(window),
                                 ws::client_rect(window), message.point);
        return 0;
    case MessageKind::HorizontalScroll:
    case MessageKind::VerticalScroll:
        // Only scroll messages with no source, such as a script's, are passed on, with their
        // request and position unchanged. Those carrying a source are swallowed.
        if (message.source == 0)
            request_of_parent(window, static_cast<ws::ScrollRequest>(message.first),
                              message.second);
        return 0;
    case MessageKind::KeyDown:
        // A key press sends the bar's current position; the parent decides the new one.
        if (key_request(static_cast<int>(message.first), request))
            request_of_parent(window, request,
                              ws::scroll_state(window, ws::ScrollBar::Control).position);
        return 0;
    case MessageKind::KeyUp:
        // Releasing any mapped key ends the scroll, always with position 0.
        if (key_request(static_cast<int>(message.first), request))
            request_of_parent(window, ws::ScrollRequest::EndScroll, 0);
        return 0;
    default:
        break;
    }
    // A vertical bar is one scroll-bar width wide and three high, and a horizontal one the
    // reverse: side 17 gives 17x51 or 51x17. A null pointer in first skips the write but still
    // returns 0.
    if (message.kind == message::kGetIdealSize) {
        const int side = ws::screen_metric(ws::Metric::VerticalScrollWidth);
        if (auto *out = reinterpret_cast<drawing::TextSize *>(message.first))
            *out = is_vertical_bar(window) ? drawing::TextSize{side, 3 * side}
                                           : drawing::TextSize{3 * side, side};
        return 0;
    }
    return ws::default_procedure(message);
}

} // namespace

void register_scroll_bar_class()
{
    ws::WindowClass windowClass{kScrollBarClass, scroll_bar_procedure};
    // The class background is the scroll-track colour, the same default the paint code offers the
    // parent.
    windowClass.background = drawing::system_colour_rgb(drawing::SystemColour::ScrollTrack);
    ws::register_window_class(windowClass);
}

} // namespace kavrix::controls::detail
