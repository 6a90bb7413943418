// Buttons: clicks by the mouse, Space and Return in the order a person
// makes them, check boxes and radio groups, owner-drawn buttons drawn by
// their parent, and the look of checked, default, focused and disabled
// buttons.

#include "controls_fixture.h"

namespace kavrix::controls::test {
namespace {

namespace key = windowing::key;

// Each test opens its own dialog through the fixture, drives the controls with run_script,
// deliver_mouse or settle, and then reads back the notices, the focus, the capture and the
// dialog's picture.
class ButtonTest : public ControlsTest {};

TEST_F(ButtonTest, APushButtonClicksByMouseSpaceAndReturn)
{
    const WindowHandle dialog = open_dialog();
    const WindowHandle ok =
        create_control(kButtonClass, "&OK", kButtonPush, Rect{10, 10, 90, 34}, dialog, 7);
    ASSERT_NE(ok, 0u);
    // Four steps give three clicks: the plain click, Space and Return. The press that is let go at
    // Point{200, 150} gives none.
    run_script({script::click(ok, middle_of(ok)),
                // Pressed inside and let go outside: no click.
                script::press(ok, middle_of(ok)), script::release(ok, Point{200, 150}),
                script::key(key::kSpace, 0, ok), script::key(key::kReturn, 0, ok)});
    // All three notices carry the id 7 given to create_control, so no other window sent them.
    EXPECT_EQ(notices_of("clicked"),
              (std::vector<std::string>{"7:clicked", "7:clicked", "7:clicked"}));
    EXPECT_EQ(windowing::focus_window(), ok) << "a click gives the button the focus";
    // No window still holds the mouse, so the release outside the button also ended the capture
    // its press took.
    EXPECT_EQ(windowing::capture_window(), 0u);
}

// A person's clicks read from the display in one go, after a press has
// captured the mouse: the release ends that capture before the next press
// is given its window, so the second button gets its click.
TEST_F(ButtonTest, InputQueuedBehindAPressFindsItsWindowWhenItsTurnComes)
{
    const WindowHandle dialog = open_dialog();
    const WindowHandle first =
        create_control(kButtonClass, "One", kButtonPush, Rect{10, 10, 90, 34}, dialog, 7);
    const WindowHandle second =
        create_control(kButtonClass, "Two", kButtonPush, Rect{10, 50, 90, 74}, dialog, 8);
    ASSERT_NE(second, 0u);
    // Sends one left-button event of the given kind at the middle of target; EXPECT_TRUE records a
    // refused delivery without ending the test.
    const auto deliver = [](WindowHandle target, MessageKind kind) {
        EXPECT_TRUE(windowing::deliver_mouse(target, kind, middle_of(target),
                                             windowing::MouseButton::Left, 0));
    };
    deliver(first, MessageKind::ButtonDown);
    // Settling here lets the first press take the capture before it is checked. The three events
    // after it are delivered with no settle between them, which is the queued case the test names.
    settle();
    ASSERT_EQ(windowing::capture_window(), first);
    deliver(first, MessageKind::ButtonUp);
    // This press is given its window only after the release before it has ended the first button's
    // capture; otherwise it would reach the first button and id 8 would get no click.
    deliver(second, MessageKind::ButtonDown);
    deliver(second, MessageKind::ButtonUp);
    settle();
    EXPECT_EQ(notices_of("clicked"), (std::vector<std::string>{"7:clicked", "8:clicked"}));
}

TEST_F(ButtonTest, ABoxButtonClicksBySpaceButNotByReturn)
{
    const WindowHandle dialog = open_dialog();
    const WindowHandle box =
        create_control(kButtonClass, "Box", kButtonCheckBox, Rect{10, 10, 120, 30}, dialog, 3);
    // Return comes first and gives nothing; only Space clicks, hence the single "3:clicked".
    run_script({script::key(key::kReturn, 0, box), script::key(key::kSpace, 0, box)});
    EXPECT_EQ(notices_of("clicked"), (std::vector<std::string>{"3:clicked"}));
    // A kButtonCheckBox only notifies. Its check stays 0 until the program calls set_button_check.
    EXPECT_EQ(button_check(box), 0) << "a plain check box waits for its parent";
    set_button_check(box, true);
    EXPECT_EQ(button_check(box), 1);
}

TEST_F(ButtonTest, AnAutomaticCheckBoxTogglesAndShowsItsMark)
{
    const WindowHandle dialog = open_dialog();
    const WindowHandle box = create_control(kButtonClass, "Check", kButtonAutoCheckBox,
                                            Rect{10, 10, 120, 30}, dialog, 4);
    settle();
    // A 10 by 10 area starting 2 pixels right of and 5 below the control's top-left corner in the
    // dialog's picture, where the tick appears.
    const Rect mark{box_of(box).left + 2, box_of(box).top + 5, box_of(box).left + 12,
                    box_of(box).top + 15};
    // Ink of the unchecked mark, the baseline for both clicks below.
    const int empty = ink(windowing::window_picture(dialog), mark);
    run_script({script::click(box, Point{5, 10})});
    EXPECT_EQ(button_check(box), 1);
    EXPECT_GT(ink(windowing::window_picture(dialog), mark), empty + 10) << "the tick shows";
    // x = 60 lies on the label side of the 110-pixel-wide control, so a click anywhere on it
    // toggles the box.
    run_script({script::click(box, Point{60, 10})});
    EXPECT_EQ(button_check(box), 0) << "a click on the text toggles it back";
    // Unchecking brings the mark back to exactly its first ink, not just below the checked one.
    EXPECT_EQ(ink(windowing::window_picture(dialog), mark), empty);
    // Each of the two clicks, whether on the box or on the text, sends one clicked notice.
    EXPECT_EQ(notices_of("clicked").size(), 2u);
}

TEST_F(ButtonTest, AutomaticRadioButtonsCheckWithinTheirGroup)
{
    const WindowHandle dialog = open_dialog();
    std::vector<WindowHandle> radios;
    // Ids run from 20 to 24, and the rows are 22 pixels apart.
    for (int i = 0; i < 5; ++i) {
        // Two groups: the first three, then the last two.
        const std::uint32_t group = (i == 0 || i == 3) ? windowing::kStyleGroup : 0;
        radios.push_back(create_control(kButtonClass, "Radio " + std::to_string(i),
                                        kButtonAutoRadio | group,
                                        Rect{10, 10 + 22 * i, 150, 30 + 22 * i}, dialog, 20 + i));
    }
    // One button is checked in each group: the first and the last.
    set_button_check(radios[0], true);
    set_button_check(radios[4], true);
    // Clicking radios[2] clears radios[0] in its own group and leaves radios[4] in the other group
    // checked, giving {0, 0, 1, 0, 1}.
    run_script({script::click(radios[2], Point{5, 10})});
    std::vector<int> checks;
    for (WindowHandle radio : radios) checks.push_back(button_check(radio));
    EXPECT_EQ(checks, (std::vector<int>{0, 0, 1, 0, 1}));
    // The first click on radios[3] checks it and clears radios[4]. The second click finds it
    // already checked and must not uncheck it.
    run_script({script::click(radios[3], Point{5, 10}), script::click(radios[3], Point{5, 10})});
    checks.clear();
    for (WindowHandle radio : radios) checks.push_back(button_check(radio));
    EXPECT_EQ(checks, (std::vector<int>{0, 0, 1, 1, 0})) << "a second click leaves it checked";
    // A plain radio button leaves the checking to its parent.
    const WindowHandle plain =
        create_control(kButtonClass, "Plain", kButtonRadio, Rect{10, 130, 150, 150}, dialog, 30);
    // The plain radio sends its clicked notice but its check stays 0.
    run_script({script::click(plain, Point{5, 10})});
    EXPECT_EQ(button_check(plain), 0);
    EXPECT_EQ(notices_of("clicked").back(), "30:clicked");
}

// What the owner-drawn button asked its parent to draw, and the parent's
// drawing: red while pushed, blue otherwise, over the whole item.
std::vector<std::string> draw_requests;
// Handles only kDrawItem and returns false for any other message; message.second carries the
// DrawItem. Each request is logged as id:action:state before any drawing, and the result argument
// is never set.
bool draw_in_colour(const windowing::Message &message, std::intptr_t &)
{
    if (message.kind != message::kDrawItem) return false;
    const auto *item = reinterpret_cast<const DrawItem *>(message.second);
    draw_requests.push_back(std::to_string(item->controlId) + ":" + std::to_string(item->action) +
                            ":" + std::to_string(item->state));
    // Requests with neither kDrawEntire nor kDrawSelect, such as the focus request, are logged but
    // fill nothing, so the button keeps the colour of its last fill.
    if (item->action & (kDrawEntire | kDrawSelect))
        drawing::fill_box(*item->dc, item->item,
                          (item->state & kItemSelected) ? drawing::rgb(255, 0, 0)
                                                        : drawing::rgb(0, 0, 255));
    return true;
}

TEST_F(ButtonTest, AnOwnerDrawnButtonIsDrawnByItsParentAtEachChange)
{
    draw_requests.clear();
    // The hook is in place before the dialog and its button exist, so the very first paint request
    // already reaches draw_in_colour.
    dialog_hook() = draw_in_colour;
    const WindowHandle dialog = open_dialog();
    const WindowHandle button =
        create_control(kButtonClass, "Mine", kButtonOwnerDraw, Rect{10, 10, 90, 40}, dialog, 5);
    settle();
    const Rect box = box_of(button);
    // Every pixel of the button's box is blue, so the parent's fill covers the whole item and the
    // button draws nothing over it.
    EXPECT_EQ(pixels_of(windowing::window_picture(dialog), box, 0x0000FF),
              box.width() * box.height());
    std::uint32_t whilePushed = 0;
    // The run step falls between press and release, so it samples the picture while the button is
    // pushed.
    run_script({script::press(button, Point{10, 10}), script::run([&] {
                    whilePushed =
                        pixel_at(windowing::window_picture(dialog), box.left + 5, box.top + 5);
                }),
                script::release(button, Point{10, 10})});
    EXPECT_EQ(whilePushed, 0xFF0000u);
    EXPECT_EQ(pixel_at(windowing::window_picture(dialog), box.left + 5, box.top + 5), 0x0000FFu);
    // Paint, the focus the press gave, pushed, released; then the click.
    EXPECT_EQ(draw_requests, (std::vector<std::string>{"5:1:0", "5:4:2", "5:2:3", "5:2:2"}));
    EXPECT_EQ(notices_of("clicked"), (std::vector<std::string>{"5:clicked"}));
    set_button_pushed(button, true);
    // A pushed state set directly with set_button_pushed asks the parent to draw again, with the
    // same "5:2:3" as a push by the mouse.
    EXPECT_EQ(draw_requests.back(), "5:2:3") << "a pushed state set by the program is drawn too";
}

TEST_F(ButtonTest, TheLookShowsTheDefaultTheFocusAndADisabledButton)
{
    const WindowHandle dialog = open_dialog();
    const WindowHandle plain =
        create_control(kButtonClass, "Plain", kButtonPush, Rect{10, 10, 90, 34}, dialog, 1);
    const WindowHandle main =
        create_control(kButtonClass, "Main", kButtonDefaultPush, Rect{100, 10, 180, 34}, dialog, 2);
    const WindowHandle off =
        create_control(kButtonClass, "Off", kButtonPush, Rect{190, 10, 270, 34}, dialog, 3);
    windowing::enable_window(off, false);
    settle();
    WindowPicture picture = windowing::window_picture(dialog);
    const std::uint32_t black = 0;
    // A pixel on the top edge, 20 pixels in, is black for the default button and not black for the
    // plain one.
    EXPECT_EQ(pixel_at(picture, box_of(main).left + 20, box_of(main).top), black)
        << "a dark outer frame";
    EXPECT_NE(pixel_at(picture, box_of(plain).left + 20, box_of(plain).top), black);
    const Rect offInside{box_of(off).left + 4, box_of(off).top + 4, box_of(off).right - 4,
                         box_of(off).bottom - 4};
    // Inside the disabled button ink finds nothing, yet more than 20 pixels there have a low byte
    // under 200: the label is drawn, but not in a colour ink counts.
    EXPECT_EQ(ink(picture, offInside), 0) << "a disabled button's text is grey";
    EXPECT_GT(count_pixels(picture, offInside, [](std::uint32_t p) { return (p & 255) < 200; }), 20)
        << "but there";
    const Rect plainInside{box_of(plain).left + 3, box_of(plain).top + 3, box_of(plain).right - 3,
                           box_of(plain).bottom - 3};
    // Ink inside the plain button before it has the focus, the baseline for the focus rectangle.
    const int withoutFocus = ink(picture, plainInside);
    // The click on the disabled button must give no notice. The focus is then moved to plain by
    // the program, not by a click.
    run_script(
        {script::click(off, middle_of(off)), script::run([&] { windowing::set_focus(plain); })});
    EXPECT_TRUE(notices().empty()) << "a disabled button takes no clicks";
    EXPECT_GT(ink(windowing::window_picture(dialog), plainInside), withoutFocus + 20)
        << "the focus rectangle";
}

TEST_F(ButtonTest, AnIconButtonShowsItsIconAndIdealSizesFollowTheContent)
{
    const WindowHandle dialog = open_dialog();
    const WindowHandle button = create_control(kButtonClass, "Text", kButtonPush | kButtonIcon,
                                               Rect{10, 10, 60, 60}, dialog, 1);
    drawing::Icon icon;
    ASSERT_TRUE(drawing::system_icon(drawing::kFirstSystemIcon + 1, 32, icon));
    EXPECT_TRUE(set_control_icon(button, &icon));
    // The ideal width is exactly the 32-pixel icon plus 16, so the label "Text" adds nothing once
    // the button shows an icon.
    EXPECT_EQ(ideal_size(button).width, 32 + 16);
    settle();
    const Rect box = box_of(button);
    const std::uint32_t face = look(drawing::SystemColour::Face);
    // The box is inset by 9 pixels on each side of the 50 by 50 button; more than 300 pixels there
    // differ from the face colour.
    EXPECT_GT(count_pixels(windowing::window_picture(dialog),
                           Rect{box.left + 9, box.top + 9, box.right - 9, box.bottom - 9},
                           [face](std::uint32_t p) { return p != face; }),
              300)
        << "the icon covers the middle";
    // These are created with an empty Rect{}, so only their labels can decide their ideal sizes: a
    // longer label is wider, and both are the same height.
    const WindowHandle text =
        create_control(kButtonClass, "A longer label", kButtonPush, Rect{}, dialog, 2);
    const WindowHandle shorter =
        create_control(kButtonClass, "Short", kButtonPush, Rect{}, dialog, 3);
    EXPECT_GT(ideal_size(text).width, ideal_size(shorter).width);
    EXPECT_EQ(ideal_size(text).height, ideal_size(shorter).height);
}

} // namespace
} // namespace kavrix::controls::test
