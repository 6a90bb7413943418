// Whether a loop has taken all the input a person sent: a timer of the
// loop's thread (kIdleTimer, calling look_whether_idle) counts the looks that
// found the queue empty. A look pumps the X input first, so one that starts
// after a gesture reached the library's connection counts only once a loop
// has taken the gesture: the next gesture then meets what the last one left,
// as it does for a person who sees what happened.
#pragma once

#include <atomic>

#include "screen/platform/window_system.h"
#include "support/waiting.h"

namespace kavrix::x11::test {

inline std::atomic<int> idleLooks{0};
inline constexpr int kIdleTimer = 4244;

inline void look_whether_idle(windowing::WindowHandle, int)
{
    windowing::Message message;
    if (!windowing::peek_message(message, false) && windowing::queue_status() == 0) ++idleLooks;
}

// Waits for the loop to have taken all that was sent before (or for done):
// of the looks counted from now, the first may have started earlier, the
// second did not.
inline void wait_for_idle_loop(const std::atomic<bool> &done)
{
    const int now = idleLooks;
    kavrix::test::wait_until([&] { return idleLooks >= now + 2 || done; });
}

} // namespace kavrix::x11::test
