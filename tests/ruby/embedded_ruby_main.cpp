// The main program of the tests that drive the binding from C++: starts an embedded
// Ruby, defines the module Kavrix in it and runs the tests.

#include <gtest/gtest.h>

#include "ruby/binding.h"

extern "C" void Init_kavrix(void);

// Ruby keeps its heap until the process ends; only leaks of our own code count.
extern "C" __attribute__((visibility("default"), used)) const char *__lsan_default_suppressions()
{
    return "leak:libruby\n";
}

int main(int argc, char **argv)
{
    ruby_sysinit(&argc, &argv);
    RUBY_INIT_STACK;
    ruby_init();
    ruby_init_loadpath();
    Init_kavrix();
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    ruby_cleanup(0);
    return result;
}
