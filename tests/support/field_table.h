// Record fields named in tables of tests: each entry reads and writes one
// field (or element) of the record as a double, so that a table can list
// expected values and a test can disturb them.
#pragma once

#include <cstring>
#include <string>
#include <type_traits>

#include "kernel/global_record.h"

namespace kavrix::test {

struct Field {
    const char *name;
    void (*set)(GlobalRecord &r, double v);
    double (*get)(const GlobalRecord &r);
    double expected;
};

} // namespace kavrix::test

// A number field: NUM(text.lineSpacing, 1.5).
#define KAVRIX_NUM(path, value)                                                                    \
    ::kavrix::test::Field                                                                          \
    {                                                                                              \
        #path,                                                                                     \
            [](::kavrix::GlobalRecord &r, double v) {                                              \
                r.path = static_cast<std::remove_reference_t<decltype(r.path)>>(v);                \
            },                                                                                     \
            [](const ::kavrix::GlobalRecord &r) { return static_cast<double>(r.path); }, (value)   \
    }

// The same value in the X, Y and Z element of a per-axis array.
#define KAVRIX_NUM3(path, value)                                                                   \
    KAVRIX_NUM(path[0], value), KAVRIX_NUM(path[1], value), KAVRIX_NUM(path[2], value)

// A text field expected empty; disturbing it writes "xx", restoring clears it.
#define KAVRIX_EMPTY(path)                                                                         \
    ::kavrix::test::Field                                                                          \
    {                                                                                              \
        #path,                                                                                     \
            [](::kavrix::GlobalRecord &r, double v) {                                              \
                std::memset(r.path, 0, sizeof r.path);                                             \
                if (v != 0) std::memcpy(r.path, "xx", 2);                                          \
            },                                                                                     \
            [](const ::kavrix::GlobalRecord &r) {                                                  \
                return static_cast<double>(std::strlen(r.path));                                   \
            },                                                                                     \
            0                                                                                      \
    }

namespace kavrix::test {

// Names the first block in which two records differ, or "".
inline std::string first_difference(const GlobalRecord &a, const GlobalRecord &b)
{
#define KAVRIX_BLOCK(block)                                                                        \
    if (std::memcmp(&a.block, &b.block, sizeof a.block) != 0) return #block;
    KAVRIX_BLOCK(kernel)
    KAVRIX_BLOCK(device)
    KAVRIX_BLOCK(text)
    KAVRIX_BLOCK(axes)
    KAVRIX_BLOCK(raster)
    KAVRIX_BLOCK(contour)
    KAVRIX_BLOCK(graf3d)
    KAVRIX_BLOCK(maps)
    KAVRIX_BLOCK(screen)
#undef KAVRIX_BLOCK
    return "";
}

} // namespace kavrix::test
