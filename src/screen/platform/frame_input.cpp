// Input on the parts of windows the layer draws: presses on the menu bar
// and on scroll bars (a window's own and scroll-bar controls), followed
// until the button is released, the loop that takes a person's input away
// from the windows meanwhile, and the notice parents get of a press in a
// child.

#include "screen/drawing/standard_look.h"
#include "screen/platform/window_system_internal.h"

namespace kavrix::windowing {
namespace {

bool is_input(MessageKind kind)
{
    switch (kind) {
    case MessageKind::MouseMove:
    case MessageKind::ButtonDown:
    case MessageKind::ButtonUp:
    case MessageKind::FrameMouse:
    case MessageKind::MouseWheel:
    case MessageKind::KeyDown:
    case MessageKind::KeyUp:
    case MessageKind::Character:
        return true;
    default:
        return false;
    }
}

// The mouse message a frame message stands for.
MessageKind mouse_kind(const Message &message)
{
    return message.kind == MessageKind::FrameMouse ? static_cast<MessageKind>(message.first)
                                                   : message.kind;
}

bool is_left(const Message &message)
{
    const std::intptr_t button =
        message.kind == MessageKind::FrameMouse ? message.second : message.first;
    return button == static_cast<std::intptr_t>(MouseButton::Left);
}

// Sends the requests of one press on a bar to the window that scrolls.
struct BarRequests {
    WindowHandle target;
    WindowHandle source;
    MessageKind kind;
    void send(ScrollRequest request, int position) const
    {
        send_message(Message{target, kind, static_cast<int>(request), position, {}, source});
    }
};

// The request a press asks for; false on the thumb (or outside the bar).
bool request_of_press(const drawing::ScrollBarParts &parts, bool vertical, Point press,
                      ScrollRequest &request)
{
    if (parts.back.contains(press)) {
        request = ScrollRequest::LineBack;
        return true;
    }
    if (parts.forward.contains(press)) {
        request = ScrollRequest::LineForward;
        return true;
    }
    if (!parts.track.contains(press) || parts.thumb.contains(press)) return false;
    const int along = vertical ? press.y : press.x;
    const int thumbStart = vertical ? parts.thumb.top : parts.thumb.left;
    request = along < thumbStart ? ScrollRequest::PageBack : ScrollRequest::PageForward;
    return true;
}

int bar_item_at(WindowHandle window, Point p)
{
    const int count = menu_item_count(window_menu(window));
    for (int i = 0; i < count; ++i)
        if (menu_bar_item_rect(window, i).contains(p)) return i;
    return -1;
}

} // namespace

void run_modal_input(const std::function<bool(const Message &)> &take,
                     const std::function<bool()> &still)
{
    Message message;
    for (;;) {
        if (still && !still()) return;
        if (!get_message(message)) {
            pass_quit_on(message);
            return;
        }
        if (message.window && is_input(message.kind)) {
            // What ended the run may have been taken with this message (a
            // release no window takes is dropped on the way to the input
            // after it): the input is the enclosing loop's, as the person's
            // next click would be.
            if (still && !still()) {
                put_back_message(message);
                return;
            }
            if (!take(message)) return;
            continue;
        }
        translate_message(message);
        dispatch_message(message);
    }
}

void track_scroll_bar(WindowHandle window, ScrollBar bar, bool vertical, const Rect &area,
                      Point press)
{
    if (!is_window_of_this_thread(window) || !is_window_enabled(window)) return;
    const ScrollState state = scroll_state(window, bar);
    const drawing::ScrollBarParts parts = drawing::scroll_bar_parts(area, vertical, state);
    const bool control = bar == ScrollBar::Control;
    const BarRequests requests{control ? parent_window(window) : window, control ? window : 0,
                               vertical ? MessageKind::VerticalScroll
                                        : MessageKind::HorizontalScroll};
    if (!parts.active || !requests.target || !area.contains(press)) return;
    ScrollRequest request = ScrollRequest::EndScroll;
    const bool onThumb = !request_of_press(parts, vertical, press, request);
    if (onThumb && !parts.thumb.contains(press)) return;
    // The press ends with the release of the button, whoever takes it: the
    // routine a request runs may take what waits (a scale's routine that
    // moves a progress bar), the release among it, and what the person does
    // next is then no part of this press.
    const std::uint64_t releasesBefore = left_releases_taken();
    const auto pressed = [&] { return left_releases_taken() == releasesBefore; };
    if (!onThumb) requests.send(request, state.position);
    // Where on the thumb it was taken, so that it keeps that point under the pointer.
    const int grab = vertical ? press.y - parts.thumb.top : press.x - parts.thumb.left;
    int shown = state.position;
    bool placed = !onThumb; // the thumb's last position was sent
    run_modal_input(
        [&](const Message &message) {
            if (!is_window(window)) return false;
            const MessageKind kind = mouse_kind(message);
            if (kind != MessageKind::MouseMove && kind != MessageKind::ButtonUp) return true;
            const bool released = kind == MessageKind::ButtonUp && is_left(message);
            if (kind == MessageKind::ButtonUp && !released) return true;
            if (onThumb) {
                const Point at =
                    screen_to_client(window, client_to_screen(message.window, message.point));
                const int position = drawing::scroll_position_for_thumb(
                    parts, vertical, state, (vertical ? at.y : at.x) - grab);
                if (released) {
                    requests.send(ScrollRequest::ThumbPosition, position);
                    placed = true;
                } else if (position != shown) {
                    requests.send(ScrollRequest::ThumbTrack, position);
                }
                shown = position;
            }
            return !released && pressed();
        },
        pressed);
    // The thumb stays where the button was released, wherever that was
    // taken: at the first release after the press, not at those of the
    // clicks a routine's loop took after it.
    if (!placed && !pressed() && is_window(window) && is_window(requests.target)) {
        int position = shown;
        if (Point released; left_release_point(releasesBefore + 1, released)) {
            const Point at = screen_to_client(window, released);
            position = drawing::scroll_position_for_thumb(parts, vertical, state,
                                                          (vertical ? at.y : at.x) - grab);
        }
        requests.send(ScrollRequest::ThumbPosition, position);
    }
    if (is_window(requests.target)) requests.send(ScrollRequest::EndScroll, 0);
}

std::intptr_t frame_mouse(const Message &message)
{
    if (mouse_kind(message) != MessageKind::ButtonDown || !is_left(message)) return 0;
    const WindowHandle window = message.window;
    if (!is_window_enabled(window)) return 0;
    const FrameParts parts = frame_parts(window);
    const Point p = message.point;
    if (parts.menuBar.contains(p)) {
        const int item = bar_item_at(window, p);
        if (item >= 0) track_menu_bar(window, item);
    } else if (parts.verticalBar.contains(p)) {
        track_scroll_bar(window, ScrollBar::Vertical, true, parts.verticalBar, p);
    } else if (parts.horizontalBar.contains(p)) {
        track_scroll_bar(window, ScrollBar::Horizontal, false, parts.horizontalBar, p);
    }
    return 0;
}

void notify_parents(const Message &buttonDown)
{
    const Point screen = client_to_screen(buttonDown.window, buttonDown.point);
    for (WindowHandle p = parent_window(buttonDown.window); p; p = parent_window(p))
        send_message(Message{p, MessageKind::ParentNotify, buttonDown.first, 0,
                             screen_to_client(p, screen), buttonDown.window});
}

} // namespace kavrix::windowing
