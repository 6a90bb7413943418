// The callback trampolines driven the way the library drives them, inside an
// embedded Ruby: argument and answer conversion, the widget table, the methods a
// callback name may reach, and Ruby exceptions that wait until the routine returns.
// Also the array conversions whose counts the Ruby tests cannot reach yet.
//
// CTest runs every test in its own process, so the binding's process-wide state
// starts fresh in each.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "ruby/binding.h"
#include "screen/platform/scripted_input.h"
#include "screen/widgets/widget_record.h"

namespace kavrix::ruby {
namespace {

VALUE eval(const std::string &code)
{
    int state = 0;
    const VALUE v = rb_eval_string_protect(code.c_str(), &state);
    EXPECT_EQ(state, 0) << code;
    if (state != 0) rb_set_errinfo(Qnil);
    return v;
}

std::string inspect(VALUE v)
{
    VALUE text = rb_inspect(v);
    return std::string(RSTRING_PTR(text), static_cast<std::size_t>(RSTRING_LEN(text)));
}

// The exception a trampoline left for its module function, as "Class: message".
std::string take_callback_error()
{
    BindingState &state = binding_state();
    const int jump = state.callback_error();
    state.set_callback_error(0);
    if (jump == 0) return "";
    const VALUE error = rb_errinfo();
    rb_set_errinfo(Qnil);
    VALUE message = rb_funcall(error, rb_intern("message"), 0);
    return std::string(rb_obj_classname(error)) + ": " + StringValueCStr(message);
}

class CallbackTest : public ::testing::Test {
protected:
    // The binding's callback table is the process's: each case starts with
    // an empty one, whichever cases ran before it in this process.
    void SetUp() override
    {
        const VALUE module = binding_state().module;
        binding_state() = BindingState();
        binding_state().module = module;
        eval("$VERBOSE = false; $warnings = []; $calls = []\n"
             "def Warning.warn(text, **) $warnings << text.sub(/\\A.*warning: /, '').chomp end");
    }
    static std::string warnings() { return inspect(eval("w = $warnings.dup; $warnings.clear; w")); }
    static std::string calls() { return inspect(eval("c = $calls.dup; $calls.clear; c")); }
};

TEST_F(CallbackTest, ProjectionAnswerReplacesThePointOnlyWhenItHasTwoNumbers)
{
    eval("def project(x, y) [x + 1, y * 2] end\n"
         "def three(x, y) [x, y, 0] end\n"
         "def scalar(x, y) x end");
    struct Case {
        const char *method;
        double x, y;
        const char *warning;
        const char *error;
    } cases[] = {
        {"project", 2.5, 6.0, "[]", ""},
        {"three", 1.5, 3.0, "[\"wrong number of elements in array!\"]", ""},
        {"scalar", 1.5, 3.0, "[]", "TypeError: wrong argument type Float (expected Array)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        ASSERT_TRUE(binding_state().set_callback(CallbackSlot::projection, c.method));
        double x = 1.5, y = 3.0;
        kav_prjcbk(&x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(warnings(), c.warning);
        EXPECT_EQ(take_callback_error(), c.error);
    }
}

TEST_F(CallbackTest, PieAnswerOfSevenNumbersAdjustsTheSegment)
{
    eval("def seg(*a) $calls << a; [a[3] + 1, a[4], 30.5, a[6], a[7], a[8], 1] end\n"
         "def six(*a) [1, 2, 3, 4, 5, 6] end");
    ASSERT_TRUE(binding_state().set_callback(CallbackSlot::pie, "seg"));
    int radius = 100, offset = 5, lx = 1, ly = 2, draw = 1, annotate = 0;
    double angle = 0.0;
    kav_piecbk(3, 12.5, 25.0, &radius, &offset, &angle, &lx, &ly, &draw, &annotate);
    EXPECT_EQ(calls(), "[[3, 12.5, 25.0, 100, 5, 0.0, 1, 2, 1, 0]]");
    EXPECT_EQ(radius, 101);
    EXPECT_EQ(angle, 30.5);
    EXPECT_EQ(annotate, 1);

    ASSERT_TRUE(binding_state().set_callback(CallbackSlot::pie, "six"));
    kav_piecbk(4, 1.0, 1.0, &radius, &offset, &angle, &lx, &ly, &draw, &annotate);
    EXPECT_EQ(warnings(), "[\"wrong number of elements in array!\"]");
    EXPECT_EQ(radius, 101);
    EXPECT_EQ(take_callback_error(), "");
}

TEST_F(CallbackTest, SurfaceMethodsReturnTheirValue)
{
    eval("def param(a, b, i) $calls << [a, b, i]; a * 10 + b + i end\n"
         "def height(x, y) x * y end\n"
         "def word(x, y) 'high' end");
    ASSERT_TRUE(binding_state().set_callback(CallbackSlot::surface, "param"));
    EXPECT_EQ(kav_funcbck(1.0, 2.0, 3), 15.0);
    EXPECT_EQ(calls(), "[[1.0, 2.0, 3]]");
    ASSERT_TRUE(binding_state().set_callback(CallbackSlot::surface, "height"));
    EXPECT_EQ(kav_funcbck2(3.0, 4.0), 12.0);
    ASSERT_TRUE(binding_state().set_callback(CallbackSlot::surface, "word"));
    EXPECT_EQ(kav_funcbck2(3.0, 4.0), 0.0);
    EXPECT_EQ(take_callback_error().rfind("TypeError", 0), 0u);
}

TEST_F(CallbackTest, WidgetMethodsRunNewestFirstForTheirWidgetOnly)
{
    eval("def a(*v) $calls << [:a, *v] end\n"
         "def b(*v) $calls << [:b, *v] end\n"
         "def c(*v) $calls << [:c, *v] end");
    BindingState &state = binding_state();
    ASSERT_TRUE(state.add_widget_callback(3, "a"));
    ASSERT_TRUE(state.add_widget_callback(4, "c"));
    ASSERT_TRUE(state.add_widget_callback(3, "b"));
    kav_callbck2(3);
    EXPECT_EQ(calls(), "[[:b, 3], [:a, 3]]");
    kav_callbck3(4, 7, 8);
    kav_callbck4(4, 9);
    EXPECT_EQ(calls(), "[[:c, 4, 7, 8], [:c, 4, 9]]");
    kav_callbck2(5);
    kav_wincbk(1, 2, 3, 4, 5); // no window method registered
    EXPECT_EQ(calls(), "[]");
}

TEST_F(CallbackTest, WidgetTableHoldsTwoHundredEntries)
{
    eval("def a(*v) $calls << v end");
    BindingState &state = binding_state();
    for (int i = 0; i < kWidgetCallbackLimit; ++i) ASSERT_TRUE(state.add_widget_callback(1, "a"));
    EXPECT_FALSE(state.add_widget_callback(2, "a"));
    EXPECT_EQ(warnings(), "[\"too many callback routines!\"]");
    EXPECT_EQ(state.widget_callback_count(), kWidgetCallbackLimit);
    kav_callbck2(2);
    EXPECT_EQ(calls(), "[]");
}

// A callback name is called as a function on nil, as the program would call it
// without a receiver: its top-level methods, the private helpers of a module it
// includes at the top level and Kernel's private methods are all reached.
TEST_F(CallbackTest, NameReachesWhatAFunctionCallReaches)
{
    eval("# encoding: utf-8\n"
         "module Helpers; def helper(id) $calls << id * 100 end; private :helper; end\n"
         "include Helpers\n"
         "def mine(id) $calls << id end\n"
         "def gr\u00f6\u00dfe(id) $calls << id * 10 end\n"
         "class Object; def open_door(id) $calls << -id end; public :open_door; end");
    struct Case {
        const char *method;
        const char *error;
        const char *calls;
    } cases[] = {
        {"helper", "", "[100]"},
        {"mine", "", "[2]"},
        {"open_door", "", "[-3]"},
        {"gr\u00f6\u00dfe", "", "[40]"},
        {"srand", "", "[]"}, // Kernel#srand(5): seen in the seed below
        {"missing", "NoMethodError", "[]"},
        {"gr\xf6" "\xdf" "e", "NoMethodError", "[]"}, // not UTF-8
    };
    int id = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        ++id;
        ASSERT_TRUE(binding_state().add_widget_callback(id, c.method));
        kav_callbck2(id);
        const std::string error = take_callback_error();
        EXPECT_EQ(error.substr(0, error.find(':')), c.error) << error;
        EXPECT_EQ(calls(), c.calls);
    }
    EXPECT_EQ(inspect(eval("Random.seed")), "5");
}

TEST_F(CallbackTest, ErrorStopsFurtherCallbacksUntilTheRoutineReturns)
{
    eval("def boom(*) raise 'boom' end\n"
         "def count(*) $calls << 1 end");
    // A stand-in for a library routine: it calls the trampoline twice and then runs to
    // its end, which the exception must not skip.
    static bool routine_finished;
    routine_finished = false;
    const Body body = [](Call &c) -> VALUE {
        struct Routine {
            ~Routine() { routine_finished = true; }
        };
        {
            Routine routine;
            (void)binding_state().set_callback(CallbackSlot::projection, "boom");
            double x = 1.0, y = 2.0;
            kav_prjcbk(&x, &y);
            (void)binding_state().set_callback(CallbackSlot::projection, "count");
            kav_prjcbk(&x, &y);
        }
        c.routine_returned();
        return rb_str_new2("not reached");
    };
    struct Data {
        Body body;
    } data{body};
    int state = 0;
    rb_protect(
        [](VALUE p) -> VALUE {
            return run_module_function(reinterpret_cast<Data *>(p)->body, nullptr, 0);
        },
        reinterpret_cast<VALUE>(&data), &state);
    EXPECT_NE(state, 0);
    EXPECT_TRUE(routine_finished);
    EXPECT_EQ(calls(), "[]");
    EXPECT_EQ(inspect(rb_errinfo()), "#<RuntimeError: boom>");
    rb_set_errinfo(Qnil);
    EXPECT_EQ(binding_state().callback_error(), 0);
}

// A dialog built from Ruby whose widgets call Ruby methods as a person uses it
// (a script stands for the person): the push button's method with its ID, the
// main widget's with its new size, and an exception of a method, which ends the
// dialog at once: wgfin raises it without the person's further clicks.
TEST_F(CallbackTest, RubyMethodsAnswerADialogThatAPersonUses)
{
    delglb();
    eval("def pressed(id) $calls << [:pressed, id] end\n"
         "def resized(id, w, h) $calls << [:resized, id, w, h] end\n"
         "def broken(id) raise 'broken ' + id.to_s end\n"
         "$main = Kavrix.wgini('VERT')\n"
         "$push = Kavrix.wgpbut($main, 'Push')\n"
         "$fail = Kavrix.wgpbut($main, 'Fail')\n"
         "Kavrix.swgcbk($push, 'pressed')\n"
         "Kavrix.swgcb2($main, 'resized')\n"
         "Kavrix.swgcbk($fail, 'broken')\n"
         "Kavrix.reawgt");
    const WidgetState &s = *qqgglb()->screen.widgetState;
    namespace ws = windowing;
    const ws::WindowHandle push = s.widgetWindows[1], fail = s.widgetWindows[2];
    const ws::WindowHandle main = s.mainClientWindow;
    ws::install_script({ws::script::click(push, ws::Point{5, 5}),
                        ws::script::resize(main, 320, 200),
                        ws::script::click(fail, ws::Point{5, 5}),
                        ws::script::click(push, ws::Point{5, 5}), ws::script::menu(901)});
    int state = 0;
    rb_eval_string_protect("Kavrix.wgfin", &state);
    const ws::ScriptReport report = ws::script_report();
    ws::remove_script();
    EXPECT_EQ(report.actionsTaken, 3) << "the dialog ended at the exception";
    EXPECT_FALSE(report.ranOut);
    EXPECT_FALSE(ws::is_window(main));
    EXPECT_NE(state, 0);
    EXPECT_EQ(inspect(rb_errinfo()), "#<RuntimeError: broken 3>");
    rb_set_errinfo(Qnil);
    EXPECT_EQ(calls(), "[[:pressed, 2], [:resized, 1, 320, 200]]");
    delglb();
}

// Nothing of a dialog whose method raised reaches the next dialog: its quit
// does not end it, and the method of its widget does not answer the widget that
// has the same ID in the next one.
TEST_F(CallbackTest, NothingOfADialogWhoseMethodRaisedReachesTheNext)
{
    delglb();
    eval("def pressed(id) $calls << [:pressed, id] end\n"
         "def broken(id) raise 'broken ' + id.to_s end\n"
         "def dialog_with_button(method)\n"
         "  button = Kavrix.wgpbut(Kavrix.wgini('VERT'), 'Button')\n"
         "  Kavrix.swgcbk(button, method)\n"
         "  Kavrix.reawgt\n"
         "end");
    namespace ws = windowing;
    // The button is pressed, then what follows happens; gives the actions taken.
    auto run_dialog = [](const char *method, std::vector<ws::ScriptAction> after) {
        eval(std::string("dialog_with_button('") + method + "')");
        const ws::WindowHandle button = qqgglb()->screen.widgetState->widgetWindows[1];
        after.insert(after.begin(), ws::script::click(button, ws::Point{5, 5}));
        ws::install_script(after);
        eval("begin; Kavrix.wgfin; rescue => e; $calls << e.message; end");
        const ws::ScriptReport report = ws::script_report();
        ws::remove_script();
        EXPECT_FALSE(report.ranOut);
        return report.actionsTaken;
    };
    EXPECT_EQ(run_dialog("broken", {}), 1);
    EXPECT_EQ(calls(), "[\"broken 2\"]");
    EXPECT_EQ(ws::queue_status() & ws::kQueueQuit, 0) << "no quit waits for the next loop";
    EXPECT_EQ(run_dialog("pressed", {ws::script::menu(901)}), 2) << "the person ended it";
    EXPECT_EQ(calls(), "[[:pressed, 2]]");
    delglb();
}

} // namespace
} // namespace kavrix::ruby
