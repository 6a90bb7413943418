// Waits of the tests for what another thread, a child process or a server
// does: a wait ends as soon as the awaited thing happens and gives up only
// at a deadline on the steady clock, never after a count of tries, whose
// length depends on how busy the machine is.
#pragma once

#include <chrono>
#include <thread>

namespace kavrix::test {

// A sanitized program on two busy cores has taken seconds to open an
// OpenGL window; a minute leaves room for that, and a wait that fails still
// reports well inside the timeouts of the test programs.
inline constexpr std::chrono::seconds kWaitDeadline{60};

// Asks `done` (which may pump messages or ask a server) every `pause` until
// it answers true or the deadline has passed. Its last call comes after the
// deadline, so that a thread that was not scheduled for the whole wait
// still gets one look.
template <class Condition>
bool wait_until(Condition &&done, std::chrono::steady_clock::duration limit = kWaitDeadline,
                std::chrono::steady_clock::duration pause = std::chrono::milliseconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const bool late = std::chrono::steady_clock::now() >= deadline;
        if (done()) return true;
        if (late) return false;
        std::this_thread::sleep_for(pause);
    }
}

} // namespace kavrix::test
