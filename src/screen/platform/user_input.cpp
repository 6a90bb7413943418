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

bool deliver_mouse(WindowHandle target, MessageKind kind, Point client, MouseButton button,
                   int modifiers)
{
    if (!is_window_of_this_thread(target)) return false;
    Point screen = client_to_screen(target, client);
    report_pointer(screen);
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
    if (underPointer && !client_rect(receiver).contains(at))
        return post_message(Message{receiver, MessageKind::FrameMouse, static_cast<int>(kind),
                                    static_cast<int>(button), at});
    return post_message(Message{receiver, kind, static_cast<int>(button), modifiers, at});
}

bool deliver_key(WindowHandle target, MessageKind kind, int code, int modifiers)
{
    if (!is_window_of_this_thread(target) || !is_window_enabled(target)) return false;
    return post_message(Message{target, kind, code, modifiers});
}

bool request_close(WindowHandle window)
{
    if (!close_enabled(window)) return false;
    return post_message(Message{window, MessageKind::Close});
}

} // namespace kavrix::windowing
