// Ruby's interrupts while a library routine waits for the user: Ctrl+C's
// Interrupt, a signal's trap, Thread#raise. The library's loops ask the binding,
// which lets Ruby run what is pending for the thread. An exception that comes of
// it waits in the binding state like a callback's, ends the loops (a dialog as
// when nobody answers it) and is raised once the routine has returned.
//
// Ruby may hand its lock to another thread meanwhile (the Timeout thread among
// them); without thread mode such a thread waits for its turn before it enters
// the library (library_turns.cpp), so the waiting routine stays whole.

#include "screen/screen.h"

#include "ruby/binding.h"

namespace kavrix::ruby {

namespace {

VALUE take_pending_interrupts(VALUE)
{
    rb_thread_check_ints();
    return Qnil;
}

bool interrupted_by_ruby()
{
    // Only a thread inside a module function holds Ruby's lock and may run Ruby;
    // the library's loops on other threads go on.
    if (module_functions_running() == 0) return false;
    BindingState &state = binding_state();
    if (state.callback_error() != 0) return true;
    int jump = 0;
    rb_protect(take_pending_interrupts, Qnil, &jump);
    if (jump != 0) state.set_callback_error(jump);
    return jump != 0;
}

} // namespace

void install_interrupt_check()
{
    set_interrupt_check(interrupted_by_ruby);
}

} // namespace kavrix::ruby
