// How a person's input enters the queues: pointer moves, mouse buttons with
// the capture (on a window's frame they go to the frame), keys and close
// requests. The presenter calls these for real input, and scripts for the
// input of tests.

#include "screen/platform/window_system_internal.h"

namespace kavrix::windowing {

void report_pointer(Point screenPoint)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    t.cursor = screenPoint;
}

// Queued input keeps its kind, button and modifiers in the message's
// numbers and the pointer's screen position in its point; a queued key keeps
// its kind, and its code (a code point at most) with the modifiers above it.
constexpr int kQueuedModifiersAt = 8;
constexpr int kQueuedKeyModifiersAt = 24;
constexpr std::intptr_t kQueuedKeyCodeMask = (std::intptr_t{1} << kQueuedKeyModifiersAt) - 1;

bool deliver_mouse(WindowHandle target, MessageKind kind, Point client, MouseButton button,
                   int modifiers)
{
    if (!is_window_of_this_thread(target)) return false;
    const Point screen = client_to_screen(target, client);
    report_pointer(screen);
    return post_message(Message{target, MessageKind::QueuedMouse, static_cast<int>(kind),
                                static_cast<int>(button) | (modifiers << kQueuedModifiersAt), screen});
}

bool choose_mouse_receiver(const Message &queued, Message &out)
{
    const WindowHandle target = queued.window;
    if (!is_window(target)) return false;
    const auto kind = static_cast<MessageKind>(queued.first);
    const int button = static_cast<int>(queued.second & 0xFF);
    const int modifiers = static_cast<int>(queued.second >> kQueuedModifiersAt);
    const Point screen = queued.point;
    WindowHandle receiver = capture_window();
    bool underPointer = false;
    if (!receiver) {
        receiver = window_at(screen);
        underPointer = receiver && top_level_window(receiver) == top_level_window(target);
        if (!underPointer) receiver = target;
    }
    if (!is_window_enabled(receiver)) return false;
    const Point at = screen_to_client(receiver, screen);
    // On the frame of the window under the pointer the frame takes it.
    if (underPointer && !client_rect(receiver).contains(at)) {
        out = Message{receiver, MessageKind::FrameMouse, static_cast<int>(kind), button, at};
        return true;
    }
    out = Message{receiver, kind, button, modifiers, at};
    return true;
}

bool deliver_key(WindowHandle target, MessageKind kind, int code, int modifiers)
{
    if (!is_window_of_this_thread(target) || !is_window_enabled(target)) return false;
    return post_message(Message{target, kind, code, modifiers});
}

bool deliver_key_to_focus(WindowHandle top, MessageKind kind, int code, int modifiers)
{
    if (!is_window_of_this_thread(top)) return false;
    const std::intptr_t packed = (static_cast<std::intptr_t>(code) & kQueuedKeyCodeMask) |
                                 (static_cast<std::intptr_t>(modifiers) << kQueuedKeyModifiersAt);
    return post_message(Message{top, MessageKind::QueuedKey, static_cast<int>(kind), packed});
}

bool choose_key_receiver(const Message &queued, Message &out)
{
    const WindowHandle top = queued.window;
    if (!is_window(top)) return false;
    WindowHandle receiver = focus_window();
    if (!receiver || top_level_window(receiver) != top) receiver = top;
    if (!is_window_enabled(receiver)) return false;
    out = Message{receiver, static_cast<MessageKind>(queued.first),
                  queued.second & kQueuedKeyCodeMask, queued.second >> kQueuedKeyModifiersAt};
    return true;
}

bool request_close(WindowHandle window)
{
    if (!close_enabled(window)) return false;
    return post_message(Message{window, MessageKind::Close});
}

} // namespace kavrix::windowing
