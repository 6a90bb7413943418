// Helpers shared by the getter files of the kernel: writing results into the
// caller's output arguments. A null output argument is skipped, so that a
// caller may ask for only some of the values.
#pragma once
#ifndef KAVRIX_BUILDING
#error "getters.h is internal to the Kavrix library"
#endif

namespace kavrix {

template <class T> void put(T *out, T value)
{
    if (out != nullptr) *out = value;
}

inline void put_xyz(int *x, int *y, int *z, const int (&values)[3])
{
    put(x, values[0]);
    put(y, values[1]);
    put(z, values[2]);
}

} // namespace kavrix
