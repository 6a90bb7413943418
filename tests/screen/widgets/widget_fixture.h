// Helpers of the widget tests: a fixture with a fresh record per test that
// leaves no window or script behind, the boxes a step shows (answered by a
// script, which fails the test when an unexpected box waits), and an open
// main widget made by hand, with entries and windows of a recording class,
// for the setters that act on existing widgets.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "screen/drawing/standard_look.h"
#include "screen/platform/scripted_input.h"
#include "screen/platform/window_system.h"
#include "screen/widgets/widget_controls.h"
#include "screen/widgets/widget_record.h"
#include "support/kavrix_test.h"

namespace kavrix::widget_test {

namespace ws = windowing;

inline void fail_when_widget_script_runs_out(const char *what)
{
    ADD_FAILURE() << what;
}

class WidgetTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        test::TempDirTest::SetUp();
        ws::set_script_ran_out_handler(fail_when_widget_script_runs_out);
    }

    void TearDown() override
    {
        ws::remove_script();
        while (ws::WindowHandle window = ws::find_window("", ""))
            ws::destroy_window(ws::top_level_window(window));
        ws::Message message;
        while (ws::peek_message(message, true)) {
        }
        ws::set_script_ran_out_handler(nullptr);
        // A main widget opened by hand ends as its loop would, so that the
        // record goes with the thread's record.
        if (GlobalRecord *ctx = qqgglb(); ctx != nullptr && ctx->screen.widgetState != nullptr)
            ctx->screen.widgetState->widgetLevel = 0;
        test::TempDirTest::TearDown();
    }

    // The thread's widget record, made by a setter as a program would.
    static WidgetState &widgets()
    {
        swgmod("AUTO");
        return *test::record()->screen.widgetState;
    }
};

// The boxes that step shows, as "caption: text"; a script answers up to
// `answers` of them with OK (a further box fails the test).
inline std::vector<std::string> boxes_of(const std::function<void()> &step, int answers = 1)
{
    ws::install_script(std::vector<ws::ScriptAction>(static_cast<std::size_t>(answers),
                                                     ws::script::answer_box(ws::BoxAnswer::Ok)));
    step();
    const ws::ScriptReport report = ws::script_report();
    ws::remove_script();
    EXPECT_FALSE(report.ranOut) << "a box more than expected";
    return report.boxes;
}

// The error box of a widget routine as the script reports it.
inline std::string error_box(const std::string &routine, const std::string &message)
{
    return routine + ": >>>> " + message + "!";
}

// The window of widget id of the thread's record.
inline ws::WindowHandle window_of_widget(int id)
{
    return test::record()->screen.widgetState->widgetWindows[static_cast<std::size_t>(id - 1)];
}

// The window's frame in its parent's client area.
inline ws::Rect frame_of_widget(int id)
{
    return ws::window_rect(window_of_widget(id));
}

// Runs the current main widget with wgfin while a script acts as the
// person; the script's report. The script must end the dialog.
inline ws::ScriptReport run_dialog(std::vector<ws::ScriptAction> actions)
{
    ws::install_script(std::move(actions));
    wgfin();
    const ws::ScriptReport report = ws::script_report();
    ws::remove_script();
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();
    return report;
}

// Dispatches what is waiting (paint above all), leaving a quit message.
inline void settle_widgets()
{
    ws::Message message;
    while (ws::peek_message(message, true)) {
        if (message.kind == ws::MessageKind::Quit) {
            ws::post_quit_message(static_cast<int>(message.first));
            return;
        }
        ws::dispatch_message(message);
    }
}

// The units of the layout: the standard font's character width and line
// height, and the default spacings of 4 characters and half a line.
struct LayoutUnits {
    int charWidth = 0;
    int lineHeight = 0;
    int hSpacing = 0;
    int vSpacing = 0;
};

inline LayoutUnits standard_layout_units()
{
    drawing::DeviceContext dc = drawing::memory_context(nullptr);
    drawing::select_font(dc, drawing::standard_font());
    const drawing::TextMetrics m = drawing::text_metrics(dc);
    LayoutUnits u;
    u.charWidth = m.averageCharWidth;
    u.lineHeight = m.height + m.externalLeading;
    u.hSpacing = 4 * u.charWidth;
    u.vSpacing = u.lineHeight / 2;
    return u;
}

// What a recording control received, with the text of an entry it was
// given (which lives only while the message is sent).
struct ControlMessage {
    ws::Message message;
    std::u16string entry;
};

inline std::vector<ControlMessage> &control_journal()
{
    static std::vector<ControlMessage> messages;
    return messages;
}

inline std::intptr_t recording_control(const ws::Message &message)
{
    std::u16string entry;
    if (message.kind == kListAddEntry)
        entry = *reinterpret_cast<const std::u16string *>(message.first);
    control_journal().push_back(ControlMessage{message, entry});
    return ws::default_procedure(message);
}

// A main widget opened by hand (level 1) whose entries get windows of a
// recording class: the state the widget creators leave behind.
class OpenMainWidget {
public:
    explicit OpenMainWidget(WidgetState &s) : s_(s)
    {
        if (!ws::window_class_exists("WidgetTestControl"))
            ws::register_window_class(ws::WindowClass{"WidgetTestControl", recording_control});
        control_journal().clear();
        s_.widgetsOpen = 1;
        s_.widgetLevel = 1;
        main_ = add(kWidgetMain, ws::kStyleOverlapped | ws::kStyleVisible, 0);
        s_.mainClientWindow = window(main_);
    }

    // A new entry of the type with a window (a child of the main widget's
    // unless it is a main widget); its 0-based index.
    int add(int type, std::uint32_t style = ws::kStyleChild | ws::kStyleVisible, int extra = 0)
    {
        const int index = s_.widgetCount++;
        WidgetEntry &e = s_.widgetTable[static_cast<std::size_t>(index)];
        e.widgetType = static_cast<std::uint8_t>(type);
        e.extra = extra;
        ws::WindowParams params;
        params.className = "WidgetTestControl";
        params.title = "widget " + std::to_string(index + 1);
        params.style = style;
        params.parent = (style & ws::kStyleChild) != 0 ? s_.mainClientWindow : 0;
        params.x = 10;
        params.y = 10 + 20 * index;
        params.width = 100;
        params.height = 20;
        params.controlId = index;
        s_.widgetWindows[static_cast<std::size_t>(index)] = ws::create_window(params);
        return index;
    }

    ws::WindowHandle window(int index) const
    {
        return s_.widgetWindows[static_cast<std::size_t>(index)];
    }
    int main() const { return main_; }

private:
    WidgetState &s_;
    int main_ = 0;
};

} // namespace kavrix::widget_test
