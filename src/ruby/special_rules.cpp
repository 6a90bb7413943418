// Module functions whose conversions the table cannot state: binding state that
// kavini, imgmod and the legend functions keep, stream and text routines
// that need buffers sized from their arguments, byte results fetched in two calls,
// the refusal of readfl, the message stream, and yaxgit, which draws with ycross.
//
// Each is compiled only when its routine is declared in kavrix.h with the expected
// parameters (KAVRIX_RUBY_HAVE_<NAME>, from the generator).

#include "ruby/binding.h"
#include "ruby/module_function_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kavrix.h"

namespace kavrix::ruby {

namespace {

// Length without trailing blanks, as the item-list routines count it.
[[maybe_unused]] std::size_t trimmed_length(const char *s)
{
    std::size_t n = std::strlen(s);
    while (n > 0 && s[n - 1] == ' ') --n;
    return n;
}

// Byte results delivered in two calls: the first, without a buffer, gives the size.
// The routine's buffer parameter may be declared with any byte type.
template <class R, class P> [[maybe_unused]] VALUE two_call_bytes(Call &c, R (*routine)(P *, int))
{
    const Count size = routine(nullptr, 0);
    c.routine_returned();
    unsigned char *buffer = c.zeroed<unsigned char>(size);
    if (buffer == nullptr) return Qnil;
    const int length = routine(reinterpret_cast<P *>(buffer), static_cast<int>(size));
    c.routine_returned();
    return c.bytes_value(buffer, size, std::max(length, 0));
}

} // namespace

#ifdef KAVRIX_RUBY_HAVE_KAVINI
VALUE body_kavini(Call &c)
{
    ::kavini();
    binding_state().set_rgb_pixels(false);
    c.routine_returned();
    return Qnil;
}
#endif

#ifdef KAVRIX_RUBY_HAVE_IMGMOD
VALUE body_imgmod(Call &c)
{
    char *mode = c.string_arg(1);
    if (mode == nullptr) return Qnil;
    const bool rgb = std::strlen(mode) >= 3 && (mode[0] == 'R' || mode[0] == 'r') &&
                     (mode[1] == 'G' || mode[1] == 'g') && (mode[2] == 'B' || mode[2] == 'b');
    binding_state().set_rgb_pixels(rgb);
    ::imgmod(mode);
    c.routine_returned();
    return Qnil;
}
#endif

#ifdef KAVRIX_RUBY_HAVE_LEGINI
VALUE body_legini(Call &c)
{
    const int lines = c.int_arg(2);
    const int length = c.int_arg(3);
    BindingState &state = binding_state();
    if (!state.grow_legend_buffer(count_add(count_mul(count_of(lines), count_of(length)), 1))) {
        return Qnil;
    }
    ::legini(state.legend_buffer(), lines, length);
    c.routine_returned();
    return Qnil;
}
#endif

#ifdef KAVRIX_RUBY_HAVE_PIEGRF
VALUE body_piegrf(Call &c)
{
    const int with_legend = c.int_arg(2);
    const int n = c.int_arg(4);
    double *values = c.array_arg<double>(3, count_of(n));
    if (c.failed()) return Qnil;
    char blank[2] = " ";
    char *text = with_legend != 0 ? binding_state().legend_buffer() : blank;
    ::piegrf(text, with_legend, values, n);
    c.routine_returned();
    return Qnil;
}
#endif

#ifdef KAVRIX_RUBY_HAVE_LEGSEL
VALUE body_legsel(Call &c)
{
    const int n = c.int_arg(2);
    int *lines = n >= 1 ? c.array_arg<int>(1, count_of(n)) : nullptr;
    if (c.failed()) return Qnil;
    ::legsel(lines, n);
    c.routine_returned();
    return Qnil;
}
#endif

#ifdef KAVRIX_RUBY_HAVE_ITMCAT
VALUE body_itmcat(Call &c)
{
    c.set_text_coding(TextCoding::argument, 1);
    char *list = c.string_arg(1);
    char *item = c.string_arg(2);
    if (c.failed()) return Qnil;
    const std::size_t length = std::strlen(list);
    const Count size =
        std::max<Count>(static_cast<Count>(length) + 1,
                        static_cast<Count>(trimmed_length(list) + trimmed_length(item) + 2));
    char *buffer = c.text_buffer(size);
    if (buffer == nullptr) return Qnil;
    std::memcpy(buffer, list, length + 1);
    ::itmcat(buffer, item);
    c.routine_returned();
    return c.buffer_text(buffer, size);
}
#endif

#ifdef KAVRIX_RUBY_HAVE_ITMNCAT
VALUE body_itmncat(Call &c)
{
    c.set_text_coding(TextCoding::argument, 1);
    char *list = c.string_arg(1);
    const int capacity = c.int_arg(2);
    char *item = c.string_arg(3);
    if (c.failed()) return Qnil;
    const std::size_t length = std::strlen(list);
    const auto joined = static_cast<Count>(trimmed_length(list) + trimmed_length(item) + 2);
    const Count size =
        std::max<Count>(static_cast<Count>(length) + 1, std::min<Count>(capacity, joined));
    char *buffer = c.text_buffer(size);
    if (buffer == nullptr) return Qnil;
    std::memcpy(buffer, list, length + 1);
    // The routine fills at most the capacity it is told, terminator included, and
    // nothing for a capacity below 1: never tell it more than the buffer holds.
    const Count room = std::min<Count>(capacity, size);
    ::itmncat(buffer, static_cast<int>(room), item);
    c.routine_returned();
    return c.buffer_text(buffer, size);
}
#endif

#ifdef KAVRIX_RUBY_HAVE_UTFINT
VALUE body_utfint(Call &c)
{
    char *text = c.string_arg(1);
    if (text == nullptr) return Qnil;
    const auto bytes = static_cast<Count>(std::strlen(text));
    int *codes = c.zeroed<int>(bytes);
    if (codes == nullptr) return Qnil;
    const int n = ::utfint(text, codes, static_cast<int>(bytes));
    c.routine_returned();
    return c.array_value(codes, std::min<Count>(std::max(n, 0), bytes));
}
#endif

#ifdef KAVRIX_RUBY_HAVE_READFL
VALUE body_readfl(Call &c)
{
    const int unit = c.int_arg(1);
    const int n = c.int_arg(2);
    // The routine's own answer to a negative count, -1, with no buffer to fill.
    if (n < 0) {
        unsigned char none[1] = {0};
        const int refused = ::readfl(unit, none, n);
        c.routine_returned();
        return INT2NUM(refused);
    }
    if (n > kBufferLimit) {
        warn(kReadLimit);
        return Qnil;
    }
    unsigned char *buffer = c.zeroed<unsigned char>(n);
    if (buffer == nullptr) return Qnil;
    const int length = ::readfl(unit, buffer, n);
    c.routine_returned();
    // The routine's -1 (a unit that is not open) has no String to stand for it.
    if (length < 0) rb_raise(rb_eArgError, "readfl: unit %d is not open", unit);
    return c.bytes_value(buffer, n, length);
}
#endif

#ifdef KAVRIX_RUBY_HAVE_UNIT
VALUE body_unit(Call &c)
{
    const int stream = c.int_arg(1);
    ::unit(stream == 0 ? nullptr : stdout);
    c.routine_returned();
    return Qnil;
}
#endif

#ifdef KAVRIX_RUBY_HAVE_GETUNI
VALUE body_getuni(Call &c)
{
    const bool stream = ::getuni() != nullptr;
    c.routine_returned();
    return INT2FIX(stream ? 6 : 0);
}
#endif

#ifdef KAVRIX_RUBY_HAVE_PDFBUF
VALUE body_pdfbuf(Call &c)
{
    return two_call_bytes(c, ::pdfbuf);
}
#endif

#ifdef KAVRIX_RUBY_HAVE_RBFPNG
VALUE body_rbfpng(Call &c)
{
    return two_call_bytes(c, ::rbfpng);
}
#endif

#ifdef KAVRIX_RUBY_HAVE_FITSIMG
VALUE body_fitsimg(Call &c)
{
    return two_call_bytes(c, ::fitsimg);
}
#endif

#ifdef KAVRIX_RUBY_HAVE_YAXGIT
VALUE body_yaxgit(Call &c)
{
    ::ycross();
    c.routine_returned();
    return Qnil;
}
#endif

} // namespace kavrix::ruby
