// The layer's clock: milliseconds of the machine's steady clock, or of a
// clock a test installs, whose wait moves its time on at once.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "screen/platform/window_system_internal.h"

namespace kavrix::windowing {
namespace {

std::int64_t steady_now(void *)
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void steady_wait_until(void *, std::int64_t deadline)
{
    std::int64_t left = deadline - steady_now(nullptr);
    if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(left));
}

const Clock steady_clock_record{steady_now, steady_wait_until, nullptr};

// The clock of the process; the record it points to must outlive its use.
std::atomic<const Clock *> installed_clock{&steady_clock_record};

} // namespace

void set_clock(const Clock *clock)
{
    installed_clock.store(clock && clock->now && clock->wait_until ? clock : &steady_clock_record);
}

std::int64_t clock_now()
{
    const Clock *clock = installed_clock.load();
    return clock->now(clock->context);
}

bool steady_clock_in_use()
{
    return installed_clock.load() == &steady_clock_record;
}

void clock_wait_until(std::int64_t deadline)
{
    const Clock *clock = installed_clock.load();
    clock->wait_until(clock->context, deadline);
}

void pause_for(int milliseconds)
{
    if (milliseconds <= 0) return;
    const std::int64_t deadline = clock_now() + milliseconds;
    // In slices when the host may interrupt it, so that it is asked between them.
    const std::int64_t slice = interrupt_check_installed() ? kInterruptPollMs : milliseconds;
    for (std::int64_t now = clock_now(); now < deadline && !interrupt_requested();
         now = clock_now())
        clock_wait_until(std::min(deadline, now + slice));
}

} // namespace kavrix::windowing
