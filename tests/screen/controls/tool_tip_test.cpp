// Tool tips: the tip shows its text by the pointer once the pointer has
// rested on the control, goes when the pointer leaves or a button is
// pressed, and goes with its control; the control works as before.

#include "controls_fixture.h"

namespace kavrix::controls::test {
namespace {

class ToolTipTest : public ControlsTest {
protected:
    // Installs a ManualClock as the windowing clock after the base set-up. The tip's delays then
    // follow the clock this fixture owns.
    void SetUp() override
    {
        ControlsTest::SetUp();
        windowing::set_clock(clock_.clock());
    }
    windowing::test::ManualClock clock_;
};

TEST_F(ToolTipTest, ATipShowsAfterThePointerRestsAndGoesWhenItLeaves)
{
    const WindowHandle dialog = open_dialog();
    const WindowHandle button =
        create_control(kButtonClass, "Icon", kButtonPush, Rect{10, 10, 90, 34}, dialog, 2);
    ASSERT_TRUE(add_tool_tip(button, "Opens the file"));
    const WindowHandle tip = tool_tip_of(button);
    ASSERT_NE(tip, 0u);
    bool shownTooEarly = true, shown = false;
    WindowPicture picture;
    // Looks at the tip twice: 200 ms after the pointer arrives, when it must still be hidden, and
    // 400 ms later, 600 ms in all, when it must show.
    run_script({script::move(button, Point{20, 10}), script::wait(200),
                script::run([&] { shownTooEarly = windowing::is_window_visible(tip); }),
                script::wait(400), script::run([&] {
                    shown = windowing::is_window_visible(tip);
                    picture = windowing::window_picture(tip);
                })});
    EXPECT_FALSE(shownTooEarly);
    ASSERT_TRUE(shown);
    EXPECT_GT(ink(picture, Rect{0, 0, picture.width, picture.height}), 30) << "the text";
    EXPECT_GT(picture.width, 60);
    const Rect at = windowing::screen_rect(tip);
    // The pointer rested at y 10 in the button, so a tip below the pointer starts more than 10
    // pixels under the button's top.
    EXPECT_GT(at.top, windowing::screen_rect(button).top + 10) << "below the pointer";
    // A point in the dialog outside the button, so the pointer has left the control.
    run_script({script::move(dialog, Point{250, 200}), script::wait(300)});
    EXPECT_FALSE(windowing::is_window_visible(tip)) << "the pointer left";
    // After the tip shows again, a click on the button hides it, and the click still reaches the
    // button.
    run_script({script::move(button, Point{20, 10}), script::wait(600),
                script::click(button, Point{20, 10})});
    EXPECT_FALSE(windowing::is_window_visible(tip)) << "a press hides it";
    EXPECT_EQ(notices_of("clicked"), (std::vector<std::string>{"2:clicked"}))
        << "the button still works";
    windowing::destroy_window(button);
    EXPECT_FALSE(windowing::is_window(tip)) << "the tip goes with its control";
}

TEST_F(ToolTipTest, AnEmptyTextRemovesTheTipAndASecondCallReplacesIt)
{
    const WindowHandle dialog = open_dialog();
    const WindowHandle label =
        create_control(kStaticClass, "Label", kStaticLeft, Rect{10, 10, 90, 30}, dialog, 2);
    // Handle 0 is refused.
    EXPECT_FALSE(add_tool_tip(0, "nothing"));
    ASSERT_TRUE(add_tool_tip(label, "first"));
    const WindowHandle tip = tool_tip_of(label);
    // A second call keeps the same tip window and changes only its text.
    ASSERT_TRUE(add_tool_tip(label, "second, longer"));
    EXPECT_EQ(tool_tip_of(label), tip);
    // Empty text counts as success: the control loses its tip, and the tip window is destroyed.
    EXPECT_TRUE(add_tool_tip(label, ""));
    EXPECT_EQ(tool_tip_of(label), 0u);
    EXPECT_FALSE(windowing::is_window(tip));
    // Resting on the label afterwards brings up no window of the tool-tip class.
    run_script({script::move(label, Point{10, 10}), script::wait(600)});
    EXPECT_EQ(windowing::find_window(kToolTipClass, ""), 0u);
}

} // namespace
} // namespace kavrix::controls::test
