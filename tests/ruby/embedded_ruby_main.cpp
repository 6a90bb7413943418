// The main program of the tests that drive the binding from C++: starts an embedded
// Ruby, defines the module Kavrix in it and runs the tests.

#include <gtest/gtest.h>

#include "embedded_ruby.h"

// Ruby keeps its heap until the process ends; only leaks of our own code count.
extern "C" __attribute__((visibility("default"), used)) const char *__lsan_default_suppressions()
{
    return "leak:libruby\n";
}

int main(int argc, char **argv)
{
    return kavrix::ruby::run_inside_ruby(argc, argv, [](int count, char **arguments) {
        testing::InitGoogleTest(&count, arguments);
        return RUN_ALL_TESTS();
    });
}
