// The values of buttons, scales, draw widgets and progress bars read and
// set by a program during the loop and after it: states, statuses, sizes,
// focus, scale values with their bar and label, draw widgets' scroll
// positions, a press posted to the loop, a progress bar that dispatches
// what waits only when it moves, and the refusals of each routine.

#include <climits>
#include <cmath>
#include <functional>

#include "widget_fixture.h"

#include "screen/controls/controls.h"
#include "screen/widgets/scales_and_bars.h"
#include "screen/widgets/widget_procedures.h"

namespace kavrix::widget_test {
namespace {

int scale_bar_position(int scale)
{
    return ws::scroll_state(window_of_widget(scale), ws::ScrollBar::Control).position;
}

// The counter lives in a function-local static because count_press is handed to swgcbk as a plain
// function, which can capture nothing; the static outlives each test, so SetUp sets it back to
// zero.
int &presses()
{
    static int count = 0;
    return count;
}

// Callback for push buttons: counts each press that reaches it and ignores the int it is given.
void count_press(int)
{
    ++presses();
}

class ButtonAndScaleValuesTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Without this reset, presses from an earlier test would still be counted here.
        presses() = 0;
    }
};

TEST_F(ButtonAndScaleValuesTest, SwgsclMovesTheBarByTruncationAndShowsTheValue)
{
    const int main = wgini("VERT");
    // The last argument matches the digits the value label shows: 2 gives "2.55" here, and 1 gives
    // "7.0" in the next test.
    const int scale = wgscl(main, "level", 0.0, 10.0, 0.0, 2);
    // Makes the next scale upright; its bar then runs the other way, with the maximum at position
    // 0.
    swgtyp("VERT", "SCALE");
    const int upright = wgscl(main, "", 0.0, 10.0, 0.0, 1);
    swgscl(scale, 2.55);
    EXPECT_EQ(scale_bar_position(scale), 25);
    EXPECT_FLOAT_EQ(gwgscl(scale), 2.55f);
    // The scale's value label is the widget one after the scale, so its window is found through
    // scale + 1.
    EXPECT_EQ(ws::window_text(window_of_widget(scale + 1)), "2.55");
    swgscl(upright, 10.0);
    EXPECT_EQ(scale_bar_position(upright), 0) << "the maximum is at the top";
    // A value only just past the maximum is still refused, and the scale keeps 2.55.
    EXPECT_EQ(boxes_of([&] { swgscl(scale, 10.000001); }),
              std::vector<std::string>{error_box("swgscl", "Value is out of range")});
    EXPECT_FLOAT_EQ(gwgscl(scale), 2.55f);
    swgscl(scale, 10.0);
    EXPECT_EQ(scale_bar_position(scale), 100);
    // Once the scale is inactive, swgscl leaves its value at 10, both before and after the loop.
    swgatt(scale, "INAC", "STAT");
    swgscl(scale, 1.0);
    EXPECT_EQ(gwgscl(scale), 10.0) << "an inactive scale stays";
    run_dialog({ws::script::menu(kMenuOkId)});
    EXPECT_EQ(gwgscl(scale), 10.0);
}

TEST_F(ButtonAndScaleValuesTest, AScaleMovedWhileHiddenShowsItsValueAgainUnlessMadeWithoutOne)
{
    const int main = wgini("VERT");
    const int hidden = wgscl(main, "hidden", 0.0, 10.0, 5.0, 1);
    // NOVA makes the next scale without a value label; VALU brings the default back for any later
    // scale.
    swgopt("NOVA", "SLID");
    const int silent = wgscl(main, "silent", 0.0, 10.0, 5.0, 1);
    swgopt("VALU", "SLID");
    reawgt();
    // Each scale is hidden, moved to 7 and shown again. The bar must already be at 70 and the
    // label window visible, but only the scale made with a value gets text in its label.
    for (const int id : {hidden, silent}) {
        swgatt(id, "INVI", "STAT");
        swgscl(id, 7.0);
        swgatt(id, "ACTI", "STAT");
        EXPECT_EQ(scale_bar_position(id), 70);
        EXPECT_EQ(gwgscl(id), 7.0);
        EXPECT_TRUE(ws::is_window_visible(window_of_widget(id + 1)));
    }
    EXPECT_EQ(ws::window_text(window_of_widget(hidden + 1)), "7.0");
    EXPECT_EQ(ws::window_text(window_of_widget(silent + 1)), "") << "made without its value";
    // The script drags the silent scale to the end of its bar inside the loop; the value reads as
    // the maximum there, yet the label stays empty.
    run_dialog({ws::script::scroll(window_of_widget(silent), ws::ScrollBar::Horizontal,
                                   ws::ScrollRequest::ToEnd),
                ws::script::run([silent] {
                    EXPECT_EQ(gwgscl(silent), 10.0);
                    EXPECT_EQ(ws::window_text(window_of_widget(silent + 1)), "");
                }),
                ws::script::menu(kMenuOkId)});
}

TEST_F(ButtonAndScaleValuesTest, DrawWidgetsReadAndSetTheirScrollBarsBySign)
{
    const int main = wgini("VERT");
    const int plain = wgdraw(main);
    swgtyp("SCRO", "DRAW");
    const int scrolled = wgdraw(main);
    // A positive and a negative ID address the draw widget's two scroll bars. Out-of-range values
    // are kept within the bar: 1e300 gives 100 and NaN gives 0. 40.6 reads back as 41, so it is
    // rounded, not cut down as a scale's bar is.
    swgscl(scrolled, 40.6);
    swgscl(-scrolled, 7.0);
    swgscl(scrolled + 0, 1e300);
    swgscl(-scrolled, std::nan(""));
    EXPECT_EQ(gwgscl(scrolled), 100.0) << "kept within the bar's range";
    EXPECT_EQ(gwgscl(-scrolled), 0.0);
    swgscl(scrolled, 40.6);
    EXPECT_EQ(gwgscl(scrolled), 41.0);
    // A draw widget made without scroll bars ignores the setting and reads 0 for both signs.
    swgscl(plain, 30.0);
    EXPECT_EQ(gwgscl(plain), 0.0);
    EXPECT_EQ(gwgscl(-plain), 0.0);
    run_dialog({ws::script::menu(kMenuOkId)});
}

TEST_F(ButtonAndScaleValuesTest, ButtonStatesFocusStatusAndSizeDuringAndAfterTheLoop)
{
    const int main = wgini("VERT");
    const int check = wgbut(main, "check", 0);
    const int push = wgpbut(main, "push");
    const int label = wglab(main, "label");
    const int scale = wgscl(main, "scale", 0.0, 1.0, 0.0, 1);
    swgcbk(push, count_press);
    run_dialog({ws::script::run([&] {
                    // Only the value 1 checks the box, so 2 leaves it unchecked.
                    swgbut(check, 2);
                    EXPECT_EQ(gwgbut(check), 0) << "only 1 checks";
                    swgbut(check, 1);
                    EXPECT_EQ(controls::button_check(window_of_widget(check)), 1);
                    // Pressing a push button by program only posts the press; count_press runs
                    // when the loop dispatches it, which the next script step sees as presses() ==
                    // 1.
                    swgbut(push, 1);
                    EXPECT_EQ(gwgbut(push), 0) << "the press waits for the loop";
                    EXPECT_EQ(presses(), 0);
                    swgfoc(check);
                    EXPECT_EQ(ws::focus_window(), window_of_widget(check));
                    // An inactive button reads status 1 and refuses the focus, so the focus stays
                    // on the check box.
                    swgatt(push, "INAC", "STAT");
                    EXPECT_EQ(gwgatt(push, "STAT"), 1);
                    swgfoc(push);
                    EXPECT_EQ(ws::focus_window(), window_of_widget(check)) << "inactive: no focus";
                    EXPECT_EQ(gwgatt(label, "STAT"), 0);
                }),
                ws::script::run([&] { EXPECT_EQ(presses(), 1) << "the loop took the press"; }),
                ws::script::menu(kMenuOkId)});
    // The states set during the loop can still be read after it ends.
    EXPECT_EQ(gwgbut(check), 1);
    EXPECT_EQ(gwgbut(push), 1);
    EXPECT_EQ(gwggui(), 3);
    int width = -7, height = -7;
    gwgsiz(scale, &width, &height);
    const int lineHeight = widgets().lineHeight;
    // A scale with a label and a value is three lines and a half high; with a line height of 20
    // that is 70.
    EXPECT_EQ(height, 3 * lineHeight + lineHeight / 2) << "label, bar and value together";
    EXPECT_GT(width, 0);
    // The 3 tells boxes_of to expect three error boxes. After the loop gwgatt is refused as a call
    // outside the dialog, gwgsiz refuses the main widget's ID, and gwgbut refuses a label's ID.
    const std::vector<std::string> refused = boxes_of(
        [&] {
            width = height = -7;
            gwgsiz(main, &width, &height);
            EXPECT_EQ(gwgatt(check, "STAT"), -1);
            EXPECT_EQ(gwgbut(label), -1);
        },
        3);
    EXPECT_EQ(width, -7) << "outputs stay after an error";
    EXPECT_EQ(refused,
              (std::vector<std::string>{error_box("gwgsiz", "Not allowed ID"),
                                        error_box("gwgatt", "No call between wgini and wgfin"),
                                        error_box("gwgbut", "Not allowed ID")}));
}

TEST_F(ButtonAndScaleValuesTest, AProgressBarDispatchesWhatWaitsOnlyWhenItMoves)
{
    const int main = wgini("VERT");
    const int bar = wgpbar(main, 0.0, 10.0, 1.0);
    const int push = wgpbut(main, "push");
    swgcbk(push, count_press);
    reawgt();
    settle_widgets();
    // Posts a click as a Command message to the main client window; the control's ID is the push
    // button's widget ID minus one.
    ws::post_message(ws::Message{widgets().mainClientWindow, ws::MessageKind::Command, push - 1,
                                 controls::notify::kClicked});
    // Setting the value the bar already has neither paints nor dispatches the waiting click; a new
    // value dispatches it.
    swgval(bar, 0.0);
    EXPECT_EQ(presses(), 0) << "the same value neither paints nor dispatches";
    swgval(bar, 4.0);
    EXPECT_EQ(presses(), 1);
    // 10.5 is past the bar's maximum of 10, so it is refused and the table entry keeps 4.
    EXPECT_EQ(boxes_of([&] { swgval(bar, 10.5); }),
              std::vector<std::string>{error_box("swgval", "Value is out of range")});
    EXPECT_EQ(widgets().widgetTable[static_cast<std::size_t>(bar - 1)].progressBar->value, 4.0f);
    run_dialog({ws::script::menu(kMenuOkId)});
}

TEST_F(ButtonAndScaleValuesTest, SettersRefuseWrongWidgetsAndTheClosedDialog)
{
    const int main = wgini("VERT");
    const int label = wglab(main, "label");
    struct Case {
        const char *name;
        std::function<void()> call;
        std::string box;
    };
    // Each case must produce exactly one error box. -99 lies past the end of the widget table even
    // when its sign is taken as a scroll bar choice, and INT_MIN has no positive counterpart in an
    // int.
    const std::vector<Case> open = {
        {"swgbut on a label", [&] { swgbut(label, 1); }, error_box("swgbut", "Not allowed ID")},
        {"swgfoc on a label", [&] { swgfoc(label); }, error_box("swgfoc", "Not allowed ID")},
        {"swgscl beyond the table", [&] { swgscl(-99, 1.0); },
         error_box("swgscl", "Not allowed ID")},
        {"swgscl at the lowest ID", [&] { swgscl(INT_MIN, 1.0); },
         error_box("swgscl", "Not allowed ID")},
        {"swgval on a label", [&] { swgval(label, 1.0); }, error_box("swgval", "Not allowed ID")},
        {"swgray without widths", [&] { swgray(nullptr, 3, "TABL"); },
         error_box("swgray", "Bad value")},
        {"swgray of another option",
         [] {
             const double w[] = {1.0};
             swgray(w, 1, "LIST");
         },
         error_box("swgray", "Not allowed parameter LIST")},
    };
    for (const Case &c : open) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(boxes_of(c.call), std::vector<std::string>{c.box});
    }
    run_dialog({ws::script::menu(kMenuOkId)});
    // After the dialog ends, a setter is refused as a call outside wgini and wgfin, and not for
    // its ID.
    EXPECT_EQ(boxes_of([&] { swgbut(label, 1); }),
              std::vector<std::string>{error_box("swgbut", "No call between wgini and wgfin")});
}

} // namespace
} // namespace kavrix::widget_test
