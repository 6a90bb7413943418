// The entry under the deliverable's own file name (kav_275.so, kav_193.so), so that
// it loads both as itself and when copied to the default extension file kavrix.so.

#include "ruby/binding.h"

#ifndef KAVRIX_RUBY_DELIVERABLE
#error "build with KAVRIX_RUBY_DELIVERABLE set to the deliverable's name"
#endif

#define KAVRIX_RUBY_JOIN(a, b) a##b
#define KAVRIX_RUBY_ENTRY(name) KAVRIX_RUBY_JOIN(Init_, name)

extern "C" void Init_kavrix(void);

extern "C" KAVRIX_RUBY_EXPORT void KAVRIX_RUBY_ENTRY(KAVRIX_RUBY_DELIVERABLE)(void)
{
    Init_kavrix();
}
