// Conversion of Ruby arguments to the C values of the library routines and of the
// routines' results back to Ruby, and the protected run of one module function.
//
// Every function here that calls into Ruby may leave by longjmp; none keeps an object
// with a destructor alive across such a call (see binding.h).

#include "ruby/binding.h"

#include <ruby/encoding.h>

#include "screen/widgets/widgets.h"
#include "text/text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace kavrix::ruby {

namespace {

// Module functions running on this thread (see module_functions_running).
thread_local int running_module_functions = 0;

struct ProtectedBody {
    Body body;
    Call *call;
};

VALUE invoke_body(VALUE data)
{
    auto *p = reinterpret_cast<ProtectedBody *>(data);
    return p->body(*p->call);
}

template <class T> VALUE number_value(T v)
{
    if constexpr (std::is_floating_point_v<T>) {
        return rb_float_new(v);
    } else if constexpr (sizeof(T) <= sizeof(int)) {
        return INT2NUM(static_cast<int>(v));
    } else {
        return LONG2NUM(static_cast<long>(v));
    }
}

// Ruby's names of the code sets of chacod: STAN, ISO1, ISO2, ISO3, ISO5, KOI8, UTF8,
// ISO7. The library's own codes (STAN) are ASCII up to 126 and its own letters above,
// which no Ruby encoding holds: a text with those is binary (see encoded).
constexpr const char *kCodeSetEncodings[] = {"US-ASCII",   "ISO-8859-1", "ISO-8859-2",
                                             "ISO-8859-3", "ISO-8859-5", "KOI8-R",
                                             "UTF-8",      "ISO-8859-7"};

// ... and of the widget codings of swgopt CODI: ANSI, UTF8, RUSS, GREE.
constexpr const char *kWidgetEncodings[] = {"ISO-8859-1", "UTF-8", "Windows-1251", "ISO-8859-7"};

template <std::size_t N> const char *encoding_name(const char *const (&names)[N], int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < N ? names[index] : names[0];
}

// Integer elements are the library's 32-bit values, also in arrays declared long.
template <class T> T number_of(VALUE v)
{
    if constexpr (std::is_floating_point_v<T>) {
        return NUM2DBL(v);
    } else {
        return static_cast<T>(NUM2INT(v));
    }
}

} // namespace

void warn(const char *message)
{
    rb_warn("%s", message);
}

bool valid_encoding(VALUE string)
{
    return rb_enc_str_coderange(string) != ENC_CODERANGE_BROKEN;
}

// ---- Scalars and Strings -------------------------------------------------------------------

int Call::int_arg(int k)
{
    return NUM2INT(arg(k));
}

short Call::short_arg(int k)
{
    const auto bits = static_cast<std::uint16_t>(static_cast<unsigned>(NUM2INT(arg(k))) & 0xFFFFu);
    return static_cast<short>(bits);
}

double Call::double_arg(int k)
{
    return NUM2DBL(arg(k));
}

char *Call::string_arg(int k)
{
    VALUE v = arg(k);
    Check_Type(v, T_STRING);
    const char *text = StringValueCStr(v); // raises ArgumentError for a NUL byte
    const long length = RSTRING_LEN(v);
    if (length > kStringLimit) {
        rb_raise(rb_eArgError, "string too long (%ld bytes, at most %ld)", length, kStringLimit);
    }
    char *copy = text_buffer(length + 1);
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text, static_cast<std::size_t>(length));
    try {
        string_lengths_.emplace_back(k, static_cast<std::size_t>(length));
    } catch (const std::bad_alloc &) {
        fail(kNoMemory);
    }
    return copy;
}

std::size_t Call::string_length(int k) const
{
    for (const auto &[index, length] : string_lengths_) {
        if (index == k) return length;
    }
    return 0;
}

unsigned char *Call::bytes_arg(int k, Count n, Count capacity)
{
    VALUE v = arg(k);
    Check_Type(v, T_STRING);
    if (n >= 0 && RSTRING_LEN(v) < n) {
        fail(kShortArray);
        return nullptr;
    }
    if (n < 0) {
        fail(kNoMemory);
        return nullptr;
    }
    const Count size = std::max(n, capacity);
    unsigned char *copy = zeroed<unsigned char>(size);
    if (copy == nullptr) return nullptr;
    const Count bytes = std::min<Count>(RSTRING_LEN(v), size);
    std::memcpy(copy, RSTRING_PTR(v), static_cast<std::size_t>(bytes));
    return copy;
}

// ---- Arrays and buffers --------------------------------------------------------------------

template <class T> std::vector<T> *Call::allocate(Count n)
{
    // At least one element, so that a count of 0 still hands the routine a real array.
    try {
        auto &list = std::get<std::list<std::vector<T>>>(buffers_);
        list.emplace_back(static_cast<std::size_t>(std::max<Count>(n, 1)), T{});
        return &list.back();
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

template <class T> T *Call::zeroed(Count n)
{
    if (n < 0 || n > kBufferLimit) {
        fail(kNoMemory);
        return nullptr;
    }
    std::vector<T> *buffer = allocate<T>(n);
    if (buffer == nullptr) {
        fail(kNoMemory);
        return nullptr;
    }
    return buffer->data();
}

template <class T> T *Call::array_arg(int k, Count n, Count capacity)
{
    VALUE v = arg(k);
    Check_Type(v, T_ARRAY);
    if (n >= 0 && RARRAY_LEN(v) < n) {
        fail(kShortArray);
        return nullptr;
    }
    // A valid count is never above the Array's own length, so only a count made from a
    // negative argument or beyond an int fails here.
    if (n < 0 || n > kCountLimit) {
        fail(kNoMemory);
        return nullptr;
    }
    std::vector<T> *buffer = allocate<T>(std::max(n, capacity));
    if (buffer == nullptr) {
        fail(kNoMemory);
        return nullptr;
    }
    T *values = buffer->data();
    for (long i = 0; i < n; ++i) values[i] = number_of<T>(rb_ary_entry(v, i));
    return values;
}

int Call::int_count(Count n)
{
    if (n < 0 || n > kCountLimit) {
        fail(kNoMemory);
        return 0;
    }
    return static_cast<int>(n);
}

void Call::fail(const char *message)
{
    failed_ = true;
    warn(message);
}

void Call::routine_returned()
{
    BindingState &state = binding_state();
    const int error = state.callback_error();
    if (error != 0) {
        state.set_callback_error(0);
        rb_jump_tag(error);
    }
}

template <class T> void Call::write_back(int k, const T *values, Count n, Count capacity)
{
    VALUE v = arg(k);
    Check_Type(v, T_ARRAY);
    // A routine delivers no more than its array holds: a count beyond that (isopts
    // counting for nmax 0) is a count of results, not of values to write.
    const Count count = std::min(n, capacity);
    if (count <= 0 || values == nullptr) return;
    if (RARRAY_LEN(v) < count) {
        warn(kShortArray);
        return;
    }
    for (long i = 0; i < count; ++i) rb_ary_store(v, i, number_value(values[i]));
}

// ---- Results --------------------------------------------------------------------------------

VALUE Call::encoded(VALUE string) const
{
    int index = -1;
    switch (text_coding_) {
    case TextCoding::plot:
        index = rb_enc_find_index(encoding_name(kCodeSetEncodings, current_code_set()));
        break;
    case TextCoding::widget: {
        const int id = text_argument_ > 0 ? number_of<int>(arg(text_argument_)) : 0;
        index = rb_enc_find_index(encoding_name(kWidgetEncodings, widget_text_coding(id)));
        break;
    }
    case TextCoding::utf8:
        index = rb_enc_find_index("UTF-8");
        break;
    case TextCoding::file:
        index = rb_enc_find_index("filesystem");
        break;
    case TextCoding::argument:
        index = rb_enc_get_index(arg(text_argument_));
        break;
    }
    if (index >= 0) rb_enc_associate_index(string, index);
    // Bytes that make no characters of that encoding are binary, so that the String
    // stays valid_encoding? and Ruby does not mistake its bytes: the library's own
    // codes above 126 under STAN, bytes a routine keeps as they were given (the shift
    // characters of a mixed alphabet under UTF8), a code point that UTF-8 has no
    // character for (a surrogate, one beyond 10FFFF) from intutf, a file name of
    // another coding.
    if (!valid_encoding(string)) rb_enc_associate_index(string, rb_enc_find_index("ASCII-8BIT"));
    return string;
}

VALUE Call::text(const char *s)
{
    if (s == nullptr) rb_raise(rb_eArgError, "NULL pointer given");
    return encoded(rb_str_new2(s));
}

VALUE Call::owned_text(char *s)
{
    if (s == nullptr) rb_raise(rb_eArgError, "NULL pointer given");
    // Copy first: the String's creation may raise, and the text must be released
    // either way, so it goes through a buffer of this call.
    const auto length = static_cast<Count>(std::strlen(s));
    char *copy = text_buffer(length + 1);
    if (copy != nullptr) std::memcpy(copy, s, static_cast<std::size_t>(length));
    std::free(s);
    if (copy == nullptr) return Qnil;
    return encoded(rb_str_new(copy, static_cast<long>(length)));
}

VALUE Call::buffer_text(const char *buffer, Count size)
{
    if (buffer == nullptr || size <= 0) return encoded(rb_str_new2(""));
    // The routine may have filled the buffer to its end without a terminator.
    const void *end = std::memchr(buffer, 0, static_cast<std::size_t>(size));
    const long length = end == nullptr ? static_cast<long>(size)
                                       : static_cast<long>(static_cast<const char *>(end) - buffer);
    return encoded(rb_str_new(buffer, length));
}

template <class T> VALUE Call::array_value(const T *values, Count n)
{
    VALUE list = rb_ary_new();
    if (values == nullptr) return list;
    for (long i = 0; i < n; ++i) rb_ary_push(list, number_value(values[i]));
    return list;
}

VALUE Call::bytes_value(const unsigned char *buffer, Count size, long length)
{
    if (length < 0) rb_raise(rb_eArgError, "negative string size (or size too big)");
    if (buffer == nullptr) return rb_str_new("", 0);
    const long n = static_cast<long>(std::min<Count>(length, size));
    return rb_str_new(reinterpret_cast<const char *>(buffer), n);
}

template int *Call::array_arg<int>(int, Count, Count);
template long *Call::array_arg<long>(int, Count, Count);
template double *Call::array_arg<double>(int, Count, Count);
template int *Call::zeroed<int>(Count);
template double *Call::zeroed<double>(Count);
template char *Call::zeroed<char>(Count);
template unsigned char *Call::zeroed<unsigned char>(Count);
template void Call::write_back<int>(int, const int *, Count, Count);
template void Call::write_back<long>(int, const long *, Count, Count);
template void Call::write_back<double>(int, const double *, Count, Count);
template VALUE Call::array_value<int>(const int *, Count);
template VALUE Call::array_value<double>(const double *, Count);

// ---- The protected run ----------------------------------------------------------------------

int module_functions_running()
{
    return running_module_functions;
}

VALUE run_module_function(Body body, const VALUE *argv, int argc)
{
    // Before anything is held: a wait for the turn may raise.
    const bool entered = enter_library();
    BindingState &state = binding_state();
    // A module function may run inside a callback of another one; each keeps the
    // callback error of its own routine.
    const int outer_error = state.callback_error();
    state.set_callback_error(0);
    int jump = 0;
    VALUE result = Qnil;
    ++running_module_functions;
    {
        Call call(argv, argc);
        ProtectedBody data{body, &call};
        result = rb_protect(invoke_body, reinterpret_cast<VALUE>(&data), &jump);
    }
    --running_module_functions;
    leave_library(entered);
    if (jump == 0) jump = state.callback_error();
    state.set_callback_error(outer_error);
    if (jump != 0) rb_jump_tag(jump);
    return result;
}

} // namespace kavrix::ruby
