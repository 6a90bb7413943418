// Callbacks into Ruby: the trampolines that the library calls in place of user
// routines, and the module functions that register them with a Ruby method name.
//
// A trampoline runs inside a library routine. It calls the Ruby method under
// rb_protect, so that a Ruby exception never unwinds through library code: the jump
// state is kept in the binding state, further callbacks of the same routine call no
// Ruby code, and the module function raises the exception again when the routine
// has returned (Call::routine_returned). A widget's method that raises also ends
// its dialog at once (as sendok does), so that wgfin returns and raises then,
// rather than leaving the person a dialog whose methods no longer run.
//
// The method is called as a function, with nil as receiver: like a call without a
// receiver in the program, it reaches private methods too, such as the methods
// defined at the top level or those of a module included there.

#include "ruby/binding.h"
#include "ruby/module_function_list.h"

#include "kavrix.h"

namespace kavrix::ruby {

namespace {

// The method named by the text, read as UTF-8 like the program's source; a text that
// is not valid UTF-8 names no method.
ID method_id(const char *name)
{
    VALUE text = rb_str_new2(name);
    text = rb_funcall(text, rb_intern("force_encoding"), 1, rb_str_new2("UTF-8"));
    if (!valid_encoding(text)) {
        rb_raise(rb_eNoMethodError, "undefined method `%s' for a callback (not UTF-8)", name);
    }
    return rb_to_id(text);
}

// Looks the name up anew on every call, as a program may define or redefine the
// method between two callbacks. A name without a method raises NoMethodError.
VALUE call_method(const char *name, int argc, const VALUE *argv)
{
    return rb_funcall2(Qnil, method_id(name), argc, argv);
}

// Runs fn, which calls Ruby, under rb_protect; after a Ruby exception, and while an
// earlier one waits, nothing more of Ruby runs until the library routine returns.
template <class F> void run_callback(F &fn)
{
    BindingState &state = binding_state();
    if (state.callback_error() != 0) return;
    int jump = 0;
    rb_protect(
        [](VALUE data) -> VALUE {
            (*reinterpret_cast<F *>(data))();
            return Qnil;
        },
        reinterpret_cast<VALUE>(&fn), &jump);
    if (jump != 0) state.set_callback_error(jump);
}

void call_widget_methods(int id, int argc, const VALUE *args)
{
    BindingState &state = binding_state();
    // Newest registration first; every method registered for the widget runs, by
    // whichever of the three registering functions it came. Those of an ended
    // dialog's widget that had the same ID stay out.
    for (int entry = state.widget_callback_count() - 1; entry >= 0; --entry) {
        if (!state.widget_entry_for(entry, id)) continue;
        const char *name = state.widget_method(entry);
        auto fn = [&] { call_method(name, argc, args); };
        run_callback(fn);
    }
}

// Runs the methods of a widget; the first exception ends the running dialog.
template <class F> void run_widget_callback(F &fn)
{
    const bool failedBefore = binding_state().callback_error() != 0;
    run_callback(fn);
    if (!failedBefore && binding_state().callback_error() != 0) ::sendok();
}

} // namespace

} // namespace kavrix::ruby

using namespace kavrix::ruby;

extern "C" {

KAVRIX_RUBY_EXPORT void kav_piecbk(int segment, double value, double percentage, int *radius,
                                   int *offset, double *angle, int *label_x, int *label_y,
                                   int *draw, int *annotate)
{
    const char *name = binding_state().callback(CallbackSlot::pie);
    if (name == nullptr || radius == nullptr || offset == nullptr || angle == nullptr ||
        label_x == nullptr || label_y == nullptr || draw == nullptr || annotate == nullptr) {
        return;
    }
    auto fn = [&] {
        const VALUE args[10] = {INT2NUM(segment),  rb_float_new(value), rb_float_new(percentage),
                                INT2NUM(*radius),  INT2NUM(*offset),    rb_float_new(*angle),
                                INT2NUM(*label_x), INT2NUM(*label_y),   INT2NUM(*draw),
                                INT2NUM(*annotate)};
        const VALUE answer = call_method(name, 10, args);
        Check_Type(answer, T_ARRAY);
        if (RARRAY_LEN(answer) != 7) {
            warn(kWrongCount);
            return;
        }
        *radius = NUM2INT(rb_ary_entry(answer, 0));
        *offset = NUM2INT(rb_ary_entry(answer, 1));
        *angle = NUM2DBL(rb_ary_entry(answer, 2));
        *label_x = NUM2INT(rb_ary_entry(answer, 3));
        *label_y = NUM2INT(rb_ary_entry(answer, 4));
        *draw = NUM2INT(rb_ary_entry(answer, 5));
        *annotate = NUM2INT(rb_ary_entry(answer, 6));
    };
    run_callback(fn);
}

KAVRIX_RUBY_EXPORT void kav_prjcbk(double *x, double *y)
{
    const char *name = binding_state().callback(CallbackSlot::projection);
    if (name == nullptr || x == nullptr || y == nullptr) return;
    auto fn = [&] {
        const VALUE args[2] = {rb_float_new(*x), rb_float_new(*y)};
        const VALUE answer = call_method(name, 2, args);
        Check_Type(answer, T_ARRAY);
        if (RARRAY_LEN(answer) != 2) {
            warn(kWrongCount);
            return;
        }
        *x = NUM2DBL(rb_ary_entry(answer, 0));
        *y = NUM2DBL(rb_ary_entry(answer, 1));
    };
    run_callback(fn);
}

KAVRIX_RUBY_EXPORT double kav_funcbck(double a, double b, int component)
{
    const char *name = binding_state().callback(CallbackSlot::surface);
    double value = 0.0;
    if (name == nullptr) return value;
    auto fn = [&] {
        const VALUE args[3] = {rb_float_new(a), rb_float_new(b), INT2NUM(component)};
        value = NUM2DBL(call_method(name, 3, args));
    };
    run_callback(fn);
    return value;
}

KAVRIX_RUBY_EXPORT double kav_funcbck2(double x, double y)
{
    const char *name = binding_state().callback(CallbackSlot::surface);
    double value = 0.0;
    if (name == nullptr) return value;
    auto fn = [&] {
        const VALUE args[2] = {rb_float_new(x), rb_float_new(y)};
        value = NUM2DBL(call_method(name, 2, args));
    };
    run_callback(fn);
    return value;
}

KAVRIX_RUBY_EXPORT void kav_wincbk(int id, int x, int y, int width, int height)
{
    const char *name = binding_state().callback(CallbackSlot::window);
    if (name == nullptr) return;
    auto fn = [&] {
        const VALUE args[5] = {INT2NUM(id), INT2NUM(x), INT2NUM(y), INT2NUM(width),
                               INT2NUM(height)};
        call_method(name, 5, args);
    };
    run_callback(fn);
}

KAVRIX_RUBY_EXPORT void kav_callbck2(int id)
{
    auto fn = [&] {
        const VALUE args[1] = {INT2NUM(id)};
        call_widget_methods(id, 1, args);
    };
    run_widget_callback(fn);
}

KAVRIX_RUBY_EXPORT void kav_callbck3(int id, int value1, int value2)
{
    auto fn = [&] {
        const VALUE args[3] = {INT2NUM(id), INT2NUM(value1), INT2NUM(value2)};
        call_widget_methods(id, 3, args);
    };
    run_widget_callback(fn);
}

KAVRIX_RUBY_EXPORT void kav_callbck4(int id, int value)
{
    auto fn = [&] {
        const VALUE args[2] = {INT2NUM(id), INT2NUM(value)};
        call_widget_methods(id, 2, args);
    };
    run_widget_callback(fn);
}

} // extern "C"

// ---- Registering module functions ---------------------------------------------------------

namespace kavrix::ruby {

namespace {

// Converts the method name first; a slot whose copy fails stays empty and the
// routine is not called.
[[maybe_unused]] bool take_method_name(Call &c, int k, CallbackSlot slot)
{
    const char *name = c.string_arg(k);
    return name != nullptr && binding_state().set_callback(slot, name);
}

// Widget callbacks: the name is checked, then the table takes the entry (whether or
// not the library accepts the widget), then the routine gets the trampoline.
template <class R, class T>
[[maybe_unused]] VALUE register_widget_callback(Call &c, R (*routine)(int, T), T trampoline)
{
    Check_Type(c.arg(2), T_STRING);
    if (binding_state().widget_callback_count() >= kWidgetCallbackLimit) {
        warn(kTooManyCallbacks);
        return Qnil;
    }
    const int id = c.int_arg(1);
    const char *name = c.string_arg(2);
    if (name == nullptr || !binding_state().add_widget_callback(id, name)) return Qnil;
    routine(id, trampoline);
    c.routine_returned();
    return Qnil;
}

} // namespace

#ifdef KAVRIX_RUBY_HAVE_PIECBK
VALUE body_piecbk(Call &c)
{
    if (!take_method_name(c, 1, CallbackSlot::pie)) return Qnil;
    ::piecbk(kav_piecbk);
    c.routine_returned();
    return Qnil;
}
#endif

#ifdef KAVRIX_RUBY_HAVE_SETCBK
VALUE body_setcbk(Call &c)
{
    Check_Type(c.arg(2), T_STRING);
    if (!take_method_name(c, 1, CallbackSlot::projection)) return Qnil;
    char *keyword = c.string_arg(2);
    if (keyword == nullptr) return Qnil;
    ::setcbk(kav_prjcbk, keyword);
    c.routine_returned();
    return Qnil;
}
#endif

#ifdef KAVRIX_RUBY_HAVE_WINCBK
VALUE body_wincbk(Call &c)
{
    Check_Type(c.arg(2), T_STRING);
    if (!take_method_name(c, 1, CallbackSlot::window)) return Qnil;
    char *keyword = c.string_arg(2);
    if (keyword == nullptr) return Qnil;
    ::wincbk(kav_wincbk, keyword);
    c.routine_returned();
    return Qnil;
}
#endif

#ifdef KAVRIX_RUBY_HAVE_SURFCP
VALUE body_surfcp(Call &c)
{
    if (!take_method_name(c, 1, CallbackSlot::surface)) return Qnil;
    const double a2 = c.double_arg(2), a3 = c.double_arg(3), a4 = c.double_arg(4);
    const double a5 = c.double_arg(5), a6 = c.double_arg(6), a7 = c.double_arg(7);
    ::surfcp(kav_funcbck, a2, a3, a4, a5, a6, a7);
    c.routine_returned();
    return Qnil;
}
#endif

#ifdef KAVRIX_RUBY_HAVE_SURFUN
VALUE body_surfun(Call &c)
{
    if (!take_method_name(c, 1, CallbackSlot::surface)) return Qnil;
    const int a2 = c.int_arg(2);
    const double a3 = c.double_arg(3);
    const int a4 = c.int_arg(4);
    const double a5 = c.double_arg(5);
    ::surfun(kav_funcbck2, a2, a3, a4, a5);
    c.routine_returned();
    return Qnil;
}
#endif

#ifdef KAVRIX_RUBY_HAVE_SWGCBK
VALUE body_swgcbk(Call &c)
{
    return register_widget_callback(c, ::swgcbk, kav_callbck2);
}
#endif

#ifdef KAVRIX_RUBY_HAVE_SWGCB2
VALUE body_swgcb2(Call &c)
{
    return register_widget_callback(c, ::swgcb2, kav_callbck3);
}
#endif

#ifdef KAVRIX_RUBY_HAVE_SWGCB3
VALUE body_swgcb3(Call &c)
{
    return register_widget_callback(c, ::swgcb3, kav_callbck4);
}
#endif

} // namespace kavrix::ruby
