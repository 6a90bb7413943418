// Controls of a window that a modal box disables: painted meanwhile they
// look disabled, and once the box has gone they look as controls that were
// never disabled, but for one disabled on its own.

#include "controls_fixture.h"

namespace kavrix::controls::test {
namespace {

class ModalOwnerTest : public ControlsTest {};

TEST_F(ModalOwnerTest, ControlsLookEnabledAgainWhenTheBoxHasGone)
{
    const WindowHandle dialog = open_dialog();
    const WindowHandle edit =
        create_control(kEditClass, "Name", kEditAutoHScroll, Rect{10, 10, 150, 34}, dialog, 1);
    const WindowHandle button = create_control(kButtonClass, "Check", kButtonAutoCheckBox,
                                               Rect{10, 50, 150, 74}, dialog, 2);
    const WindowHandle off =
        create_control(kButtonClass, "Off", kButtonAutoCheckBox, Rect{10, 90, 150, 114}, dialog, 3);
    windowing::enable_window(off, false);
    settle();
    const WindowHandle controls[] = {edit, button, off};
    std::vector<WindowPicture> before, during;
    for (WindowHandle control : controls) before.push_back(windowing::client_picture(control));

    // Whatever makes them paint while the box is up (a lost focus, a change
    // of text) paints them disabled.
    windowing::install_script({script::run([&] {
                                   for (WindowHandle control : controls) {
                                       windowing::invalidate(control, nullptr);
                                       windowing::update_window(control);
                                       during.push_back(windowing::client_picture(control));
                                   }
                               }),
                               script::answer_box(windowing::BoxAnswer::Ok)});
    windowing::BoxRequest box;
    box.caption = "Box";
    box.text = "The owner is disabled.";
    box.owner = dialog;
    EXPECT_EQ(windowing::message_box(box), windowing::BoxAnswer::Ok);
    EXPECT_FALSE(windowing::script_report().ranOut);
    windowing::remove_script();
    ASSERT_EQ(during.size(), 3u);
    EXPECT_NE(during[0].pixels, before[0].pixels) << "the field looked disabled";
    EXPECT_NE(during[1].pixels, before[1].pixels) << "the button looked disabled";

    settle();
    EXPECT_EQ(windowing::client_picture(edit).pixels, before[0].pixels);
    EXPECT_EQ(windowing::client_picture(button).pixels, before[1].pixels);
    EXPECT_EQ(windowing::client_picture(off).pixels, before[2].pixels) << "still disabled";
    EXPECT_FALSE(windowing::is_window_enabled(off));
}

} // namespace
} // namespace kavrix::controls::test
