// Turns of the Ruby threads in the library. Without thread mode (thrini) every
// thread works on the one record of the process, and the library's windows
// belong to the thread that made them: another thread's routine may have to wait
// until that thread reads its messages. A module function therefore runs whole
// before one of another Ruby thread starts, also while it waits for the person
// and lets Ruby run other threads (the interrupt check): a thread that would
// enter meanwhile sleeps in Ruby, without Ruby's lock, and can be interrupted.
// In thread mode each thread has its own record, and the threads go in at once.
//
// Every module function passes here, so the way in asks the system nothing.

#include "ruby/binding.h"

#include <pthread.h>

#include "kernel/kernel.h"

namespace kavrix::ruby {

namespace {

// Guarded by Ruby's global lock, which every thread that runs the binding holds.
bool library_taken = false;

// Module functions of this thread that hold the library (those that callbacks run
// inside the first one count as well).
thread_local int library_holds = 0;

// How often a waiting thread looks whether the library is free again.
constexpr long kTurnPollMicroseconds = 10000;

// Whether the library keeps one record per thread: only then slot 0 exists.
bool records_per_thread()
{
    int slot = 0;
    qqsglb(4, slot);
    return slot == 0;
}

// A forked child has only the thread that forked: the library is that thread's
// when it held it (a fork from a callback), else free, whichever thread of the
// parent held it.
void take_turns_over_in_child()
{
    library_taken = library_holds > 0;
}

} // namespace

void prepare_library_turns()
{
    pthread_atfork(nullptr, nullptr, take_turns_over_in_child);
}

bool enter_library()
{
    if (library_holds > 0) {
        ++library_holds;
        return true;
    }
    if (records_per_thread()) return false;
    while (library_taken) {
        struct timeval pause = {0, kTurnPollMicroseconds};
        rb_thread_wait_for(pause); // Ctrl+C, Thread#raise, Timeout raise here
    }
    library_taken = true;
    library_holds = 1;
    return true;
}

void leave_library(bool entered)
{
    if (!entered) return;
    if (--library_holds == 0) library_taken = false;
}

} // namespace kavrix::ruby
