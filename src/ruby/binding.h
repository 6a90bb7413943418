// The call frame of one module function of the Ruby module Kavrix: conversion of its
// Ruby arguments into the C values of a library routine, the temporary arrays and
// buffers the routine gets, write-back into Ruby Arrays and the Ruby results.
//
// A module function runs its body inside rb_protect (run_module_function). Ruby
// conversions raise by longjmp, so a body and the conversions it calls keep no
// object with a destructor on their stack: everything that needs releasing lives in
// the Call, which belongs to the frame outside the protected region and is destroyed
// before the exception continues.
//
// Only extension-interface calls that Ruby 1.9, 2.7 and 3.x all offer are used here
// and in the rest of src/ruby (tests/ruby/check_ruby_api.sh holds the list).
#pragma once

#ifndef KAVRIX_BUILDING
#error "ruby/binding.h is internal to the Kavrix Ruby extension"
#endif

#include <ruby.h>

#include <climits>
#include <cstdint>
#include <list>
#include <string>
#include <tuple>
#include <vector>

namespace kavrix::ruby {

// ---- Counts ------------------------------------------------------------------------------

// Element counts are computed in 64 bits from the int arguments, so that products
// of counts cannot wrap. kInvalidCount stands for a count that cannot be allocated:
// one made from a negative argument, or one beyond what a C int can index.
using Count = std::int64_t;
inline constexpr Count kInvalidCount = -1;
inline constexpr Count kCountLimit = INT_MAX;

inline Count count_of(long value)
{
    return value < 0 || value > kCountLimit ? kInvalidCount : static_cast<Count>(value);
}
inline Count count_mul(Count a, Count b)
{
    if (a < 0 || b < 0) return kInvalidCount;
    if (a != 0 && b > kCountLimit / a) return kCountLimit + 1;
    return a * b;
}
inline Count count_add(Count a, Count b)
{
    if (a < 0 || b < 0) return kInvalidCount;
    return a + b > kCountLimit ? kCountLimit + 1 : a + b;
}

// Buffers that the binding provides itself (outputs, work arrays, texts) hold at most
// this many elements: larger requests come from counts that no plot needs, and would
// exhaust memory before the routine could refuse them.
inline constexpr Count kBufferLimit = Count{1} << 26;

// Strings handed to routines are at most this long. The routines count characters in
// ints and some scale a length by up to 4 (UTF-8 and UTF-16 conversion), which must
// stay within an int.
inline constexpr long kStringLimit = 1L << 24;

// The binding's own messages, reported as Ruby warnings.
inline constexpr const char *kShortArray = "not enough elements in array!";
inline constexpr const char *kNoMemory = "not enough memory!";
inline constexpr const char *kTooManyCallbacks = "too many callback routines!";
inline constexpr const char *kWrongCount = "wrong number of elements in array!";
inline constexpr const char *kReadLimit = "readfl reads at most 64 MiB (67108864 bytes) at a time!";
static_assert(kBufferLimit == Count{64} << 20, "kReadLimit names the buffer limit");

void warn(const char *message);

// Whether the String's bytes make characters of its encoding (valid_encoding?).
bool valid_encoding(VALUE string);

// ---- One call ----------------------------------------------------------------------------

// What the bytes of a routine's text results are, which the encoding of their Strings
// follows: the code set of chacod (plot texts, numbers), a widget's coding (typed
// texts, chosen files: the coding of the widget whose ID is the argument given, or
// without one the coding swgopt CODI set for new widgets and the dialogs), UTF-8, a
// file name (the file system's encoding), or the encoding of a String argument (the
// caller's text, changed or cut). The library keeps the code sets per thread. Bytes
// that make no characters of the encoding come back binary.
enum class TextCoding { plot, widget, utf8, file, argument };

class Call {
public:
    Call(const VALUE *argv, int argc) : argv_(argv), argc_(argc) {}
    Call(const Call &) = delete;
    Call &operator=(const Call &) = delete;

    // Ruby argument k, counted from 1.
    VALUE arg(int k) const { return k >= 1 && k <= argc_ ? argv_[k - 1] : Qnil; }

    // Scalars: Ruby's own conversions, which raise TypeError or RangeError.
    int int_arg(int k);
    short short_arg(int k); // low 16 bits, sign-extended
    double double_arg(int k);

    // A String without NUL bytes, copied so that the routine may write into it and a
    // callback cannot change it under the routine.
    char *string_arg(int k);
    std::size_t string_length(int k) const;

    // A byte String of at least n bytes, copied into a buffer of at least capacity
    // bytes (zero beyond n). A shorter String warns "not enough elements in array!",
    // an impossible n "not enough memory!".
    unsigned char *bytes_arg(int k, Count n, Count capacity = -1);

    // An Array converted to n numbers, in a buffer of at least capacity elements
    // (zero beyond n). Null after a warning; elements that do not convert raise.
    template <class T> T *array_arg(int k, Count n, Count capacity = -1);

    // Zero-filled output and work arrays, and text buffers of n bytes.
    template <class T> T *zeroed(Count n);
    char *text_buffer(Count n) { return zeroed<char>(n); }

    // An int for a count parameter; an impossible count fails the call.
    int int_count(Count n);

    bool failed() const { return failed_; }
    void fail(const char *message);

    // Call right after the routine: raises the exception of a Ruby callback that the
    // routine ran, now that no library frame is left on the stack.
    void routine_returned();

    // Writes the first n values back into Ruby argument k, at most capacity of them.
    template <class T> void write_back(int k, const T *values, Count n, Count capacity);

    // Text results are made in this coding; argument k is the String of
    // TextCoding::argument or the widget ID of TextCoding::widget (0: none).
    void set_text_coding(TextCoding coding, int k = 0)
    {
        text_coding_ = coding;
        text_argument_ = k;
    }

    // Results.
    VALUE text(const char *s); // a library text; none raises ArgumentError
    VALUE owned_text(char *s); // the same, then released with free()
    VALUE buffer_text(const char *buffer, Count size);
    template <class T> VALUE array_value(const T *values, Count n);
    VALUE bytes_value(const unsigned char *buffer, Count size, long length);

private:
    template <class T> std::vector<T> *allocate(Count n);
    VALUE encoded(VALUE string) const;

    const VALUE *argv_;
    int argc_;
    bool failed_ = false;
    TextCoding text_coding_ = TextCoding::plot;
    int text_argument_ = 0;
    std::tuple<std::list<std::vector<int>>, std::list<std::vector<long>>,
               std::list<std::vector<double>>, std::list<std::vector<char>>,
               std::list<std::vector<unsigned char>>>
        buffers_;
    std::vector<std::pair<int, std::size_t>> string_lengths_;
};

using Body = VALUE (*)(Call &);

// Runs one module function: converts, calls and builds the result in body under
// rb_protect, releases the Call, then lets a Ruby exception continue.
VALUE run_module_function(Body body, const VALUE *argv, int argc);

// The module functions running on the calling thread, callbacks' calls included.
int module_functions_running();

// A module function's turn in the library (library_turns.cpp): without thread mode
// the calling Ruby thread waits until no other one is inside a module function.
// Raises, having taken nothing, when the thread is interrupted while it waits.
// Returns whether the call took a turn, which leave_library gives back.
bool enter_library();
void leave_library(bool entered);
// Once, when the extension is loaded: a child forked while another thread
// held the library finds it free.
void prepare_library_turns();

// Lets the library's loops that wait for the user take Ruby's interrupts (Ctrl+C):
// the loop ends and the module function raises the Interrupt.
void install_interrupt_check();

// ---- Process-wide state ------------------------------------------------------------------

// The callbacks whose Ruby method names the binding keeps (one name each).
enum class CallbackSlot { pie, projection, surface, window };

inline constexpr int kWidgetCallbackLimit = 200;

// The binding's own state beside the library's per-thread records. It is process-wide
// and unlocked: Ruby's global lock keeps one thread at a time in the binding, and the
// library runs the callbacks on the thread that called it. Another thread may run
// while a module function waits for the person or runs Ruby code in a callback.
class BindingState {
public:
    VALUE module = Qnil; // the module Kavrix

    int pixel_bytes() const { return rgb_pixels_ ? 3 : 1; }
    void set_rgb_pixels(bool rgb) { rgb_pixels_ = rgb; }
    bool rgb_pixels() const { return rgb_pixels_; }

    // The legend buffer handed to the legend routines; null before the first legini.
    char *legend_buffer() { return legend_.empty() ? nullptr : legend_.data(); }
    // Makes the buffer at least n bytes without ever shrinking it; false after
    // "not enough memory!".
    [[nodiscard]] bool grow_legend_buffer(Count n);

    // Method names; false when the copy cannot be made (the slot is then empty).
    [[nodiscard]] bool set_callback(CallbackSlot slot, const char *name);
    const char *callback(CallbackSlot slot) const;
    int widget_callback_count() const { return widget_count_; }
    [[nodiscard]] bool add_widget_callback(int id, const char *name);
    const char *widget_method(int entry) const { return widget_methods_[entry].c_str(); }
    // Whether the entry was registered for the calling thread's widget with that
    // ID, not for a widget of another dialog that had the ID before it.
    bool widget_entry_for(int entry, int id) const;

    // The exception of a Ruby callback that failed inside the library, kept as Ruby's
    // jump state until the routine has returned. Each thread keeps its own, as the
    // routines of several threads may be running.
    int callback_error() const;
    void set_callback_error(int state);

private:
    bool rgb_pixels_ = false;
    std::vector<char> legend_;
    std::string names_[4];
    bool named_[4] = {false, false, false, false};
    int widget_count_ = 0;
    int widget_ids_[kWidgetCallbackLimit] = {};
    std::uint64_t widget_serials_[kWidgetCallbackLimit] = {}; // the library's widget_serial
    std::string widget_methods_[kWidgetCallbackLimit];
};

BindingState &binding_state();

// The points the spline routine delivers on the calling thread: one more than the
// library's segment count (splmod; kavini and reset set it back). Its output buffers
// always have room for the library's largest count.
Count spline_points();
Count spline_buffer_points();

} // namespace kavrix::ruby

// ---- Callback trampolines ----------------------------------------------------------------

// The C functions that the registering module functions hand to the library in place
// of a Ruby method. They run the method named in their slot (or, for widgets, every
// method registered for the widget). A Ruby exception stops at the trampoline and is
// raised again by the module function once the library routine has returned.
#define KAVRIX_RUBY_EXPORT __attribute__((visibility("default")))

extern "C" {
KAVRIX_RUBY_EXPORT void kav_piecbk(int segment, double value, double percentage, int *radius,
                                   int *offset, double *angle, int *label_x, int *label_y,
                                   int *draw, int *annotate);
KAVRIX_RUBY_EXPORT void kav_prjcbk(double *x, double *y);
KAVRIX_RUBY_EXPORT double kav_funcbck(double a, double b, int component);
KAVRIX_RUBY_EXPORT double kav_funcbck2(double x, double y);
KAVRIX_RUBY_EXPORT void kav_wincbk(int id, int x, int y, int width, int height);
KAVRIX_RUBY_EXPORT void kav_callbck2(int id);
KAVRIX_RUBY_EXPORT void kav_callbck3(int id, int value1, int value2);
KAVRIX_RUBY_EXPORT void kav_callbck4(int id, int value);
}
