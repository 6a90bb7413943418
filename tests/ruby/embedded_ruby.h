// Ruby started inside a C++ program, with the module Kavrix defined, for the
// programs that drive the binding from C++: its tests and its benchmark.
#pragma once

#include <ruby.h>

extern "C" void Init_kavrix(void);

namespace kavrix::ruby {

// Starts Ruby, defines the module, gives run the arguments Ruby left and ends
// Ruby again; returns run's result. Ruby's stack begins in this frame, so run
// and what it calls may hold Ruby values.
inline int run_inside_ruby(int argc, char **argv, int (*run)(int, char **))
{
    ruby_sysinit(&argc, &argv);
    RUBY_INIT_STACK;
    ruby_init();
    ruby_init_loadpath();
    Init_kavrix();
    const int result = run(argc, argv);
    ruby_cleanup(0);
    return result;
}

} // namespace kavrix::ruby
