// The entry that Ruby runs when it loads the extension: defines the module Kavrix and
// registers on it the module function of every routine that the library declares.

#include "ruby/binding.h"
#include "ruby/module_function_list.h"

extern "C" KAVRIX_RUBY_EXPORT void Init_kavrix(void)
{
    using namespace kavrix::ruby;
    BindingState &state = binding_state();
    state.module = rb_define_module("Kavrix");
    rb_global_variable(&state.module);
    define_module_functions(state.module);
    install_interrupt_check();
    prepare_library_turns();
}
