// The hostile-argument sweep: every public routine, called with the values a
// careless caller passes. The routine table is generated from the header and
// the Ruby module function table (gen_hostile_sweep.py); this file holds what
// a call needs: the kinds of parameters, their hostile values, and the Call
// that hands each parameter its base or its hostile value and owns the buffers.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace kavrix::sweep {

enum class Kind {
    integer,       // a plain int
    count,         // an int that counts the elements of arrays (honest arrays)
    derived_count, // an int the arrays' size is computed from; never larger
    short_integer,
    real,
    text,          // const char *
    writable_text, // char * the routine may change in place
    array,         // input or in-out array, sized by its counts
    output,        // output value, array or text buffer
    legend,        // the caller's legend buffer
    callback,
    file,
};

struct Param {
    const char *name;
    Kind kind;
    double base;      // integer, count, short_integer and real parameters
    const char *text; // text parameters
};

class Call;

// What a routine sets of the windows a program opens: its calls are followed
// by what takes the setting, and every argument list is tried at every
// level, also in a sampled run.
enum class Shapes {
    nothing,
    plot_windows, // position or size of screen plot windows: plotted on a screen
    main_widgets, // position, size or layout of main widgets: a dialog follows
};

struct Routine {
    const char *name;
    std::vector<Param> params;
    void (*call)(Call &);
    bool waits;  // waits for a person: skipped until an unattended mode exists
    bool raster; // works on raster pictures only
    Shapes shapes;
};

// Every public routine of kavrix.h, sorted by name (generated).
const std::vector<Routine> &swept_routines();

// One argument list: every parameter at its base value except `param`, which
// takes hostile value number `value` of its kind; param -1 is the base list.
struct Variant {
    int param = -1;
    int value = 0;
};

// The base list, then every hostile value of every parameter in turn.
std::vector<Variant> variants_of(const Routine &routine);

// The argument list as C would write it, for failure messages.
std::string describe(const Routine &routine, const Variant &variant);

inline constexpr int kBaseCount = 16;     // elements of an array whose count is not positive
inline constexpr int kLargeCount = 70000; // beyond 16-bit sizes and every internal buffer
inline constexpr long long kSplinePoints = 30001;        // the most points spline delivers
inline constexpr long long kTextBuffer = 4096;           // item lists of hand-written rules
inline constexpr long long kLegendBuffer = 80 * 256 + 1; // the largest legini buffer

long long product(std::initializer_list<long long> factors);
long long sum(std::initializer_list<long long> terms);

// The hostile fills of arrays: every element NaN, infinite or huge for reals,
// the extremes and -1 for integers, odd bytes for byte buffers.
inline constexpr int kHostileFills = 3;

template <class T> T hostile_element(int value)
{
    if constexpr (std::is_floating_point_v<T>) {
        const T fills[kHostileFills] = {std::numeric_limits<T>::quiet_NaN(),
                                        std::numeric_limits<T>::infinity(), T(-1e308)};
        return fills[value];
    } else if constexpr (sizeof(T) == 1) {
        const T fills[kHostileFills] = {T(0xff), T(0x80), T(0)};
        return fills[value];
    } else {
        const T fills[kHostileFills] = {std::numeric_limits<T>::min(),
                                        std::numeric_limits<T>::max(), T(-1)};
        return fills[value];
    }
}

class Call {
public:
    Call(const Routine &routine, Variant variant);

    int integer(int i) const;
    int count(int i) const;
    // The elements behind count i: the count, or kBaseCount when it is not
    // positive, so that a wrong count still comes with a real array (or
    // INT_MAX, which comes with null arrays).
    long long counted(int i) const;
    int derived_count(int i, long long honest) const;
    short short_integer(int i) const;
    double real(int i) const;
    const char *text(int i) const;
    char *writable_text(int i);
    char *legend(int i);
    std::FILE *file(int i) const;

    template <class T> T *array(int i, long long n)
    {
        if (null_arrays_ || (hostile(i) && variant_.value == 0)) return nullptr;
        T *p = allocate<T>(n);
        for (long long k = 0; k < n; ++k)
            p[k] = hostile(i) ? hostile_element<T>(variant_.value - 1) : base_element<T>(k, n);
        return p;
    }

    template <class T> T *output(int i, long long n, T initial = T())
    {
        if (null_arrays_ || hostile(i)) return nullptr;
        T *p = allocate<T>(n);
        for (long long k = 0; k < n; ++k) p[k] = initial;
        return p;
    }

    template <class F> F callback(int i) const { return hostile(i) ? nullptr : &NoOp<F>::call; }

private:
    template <class F> struct NoOp;
    template <class R, class... A> struct NoOp<R (*)(A...)> {
        static R call(A...) { return R(); }
    };

    bool hostile(int i) const { return variant_.param == i; }
    double number(int i) const;

    // Exactly n elements, so that AddressSanitizer sees every access beyond them.
    template <class T> T *allocate(long long n)
    {
        buffers_.emplace_back(new unsigned char[static_cast<std::size_t>(n) * sizeof(T)]);
        return reinterpret_cast<T *>(buffers_.back().get());
    }

    // Reals rise from 0 to 10 (sorted X values inside the base scaling),
    // integers cycle through 1..7, bytes through 0..250.
    template <class T> static T base_element(long long k, long long n)
    {
        if constexpr (std::is_floating_point_v<T>)
            return static_cast<T>(10.0 * static_cast<double>(k) / static_cast<double>(n));
        else if constexpr (sizeof(T) == 1)
            return static_cast<T>(k % 251);
        else
            return static_cast<T>(1 + k % 7);
    }

    const Routine &routine_;
    Variant variant_;
    bool null_arrays_; // a count of INT_MAX: every array and output is null
    std::vector<std::unique_ptr<unsigned char[]>> buffers_;
};

} // namespace kavrix::sweep
