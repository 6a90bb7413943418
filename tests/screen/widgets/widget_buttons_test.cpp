// Buttons as a person uses them: check buttons and their values, push
// buttons clicked and pressed with Return (released afterwards), OK buttons
// that take the values, the callbacks of a button in their order and by
// address, the drawing of owner-drawn buttons, icon and image buttons with
// their tool tips, Tab between buttons, and command buttons that start a
// program without a shell.

#include <filesystem>

#include "widget_fixture.h"

#include "screen/controls/controls.h"
#include "screen/controls/controls_fixture.h"
#include "screen/widgets/command_line.h"
#include "screen/widgets/widget_procedures.h"
#include "screen/widgets/widgets.h"
#include "support/waiting.h"

namespace kavrix::widget_test {
namespace {

// Shared record of every callback these tests run, in the order they ran. SetUp empties it, so
// each test starts with none.
std::vector<std::string> &button_calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// Value callback: records the widget id it is given as "value <id>".
void value_routine(int id)
{
    button_calls().push_back("value " + std::to_string(id));
}

// Data callback: the data pointer must point to a NUL-terminated string, which is appended after
// the id.
void data_routine(int id, void *data)
{
    button_calls().push_back("data " + std::to_string(id) + " " + static_cast<const char *>(data));
}

// Reads the id through the pointer, so this routine only gives a sensible result where the
// procedure passes the id's address.
void value_by_address(int *id)
{
    button_calls().push_back("address " + std::to_string(*id));
}

class WidgetButtonsTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        button_calls().clear();
    }
    // Widget ids start at 1 and the table starts at 0, so id 3 reads entry 2.
    static int value_of(int id)
    {
        return widgets().widgetTable[static_cast<std::size_t>(id - 1)].value;
    }
    // A click at point (5, 5) of the widget's window, which lies inside any button these tests
    // make.
    static ws::ScriptAction click(int id)
    {
        return ws::script::click(window_of_widget(id), ws::Point{5, 5});
    }
};

TEST_F(WidgetButtonsTest, CheckButtonsHoldTheirStateAndCallBackValueThenData)
{
    // wgini gives the main widget id 1, so off, on and two get the ids 2, 3 and 4.
    const int main = wgini("VERT");
    const int off = wgbut(main, "off", 0);
    const int on = wgbut(main, "on", 1);
    const int two = wgbut(main, "two", 2);
    EXPECT_EQ(value_of(off), 0);
    EXPECT_EQ(controls::button_check(window_of_widget(off)), 0);
    // The value 2 given to wgbut is kept as 1, and the check mark follows it.
    EXPECT_EQ(value_of(two), 1);
    EXPECT_EQ(controls::button_check(window_of_widget(two)), 1) << "the mark shows the value";
    static char data[] = "payload";
    // swgcb is set before swgcbk, yet the expected calls put the value callback first. The order
    // therefore comes from the procedure, not from the order in which the callbacks were set.
    swgcb(off, data_routine, data);
    swgcbk(off, value_routine);
    // Clicking off turns it on and clicking on turns it off. Only off has callbacks, so widget 2
    // is the only one recorded.
    run_dialog({click(off), click(on), ws::script::menu(kMenuOkId)});
    EXPECT_EQ(value_of(off), 1);
    EXPECT_EQ(value_of(on), 0);
    EXPECT_EQ(button_calls(), (std::vector<std::string>{"value 2", "data 2 payload"}));
}

TEST_F(WidgetButtonsTest, CallbacksTakeAddressesForBindingsThatAskForThem)
{
    const int main = wgini("VERT");
    const int push = wgpbut(main, "push");
    // value_by_address takes an int pointer. It is cast through a function type without parameters
    // to the int routine type that swgcbk takes.
    swgcbk(push, reinterpret_cast<void (*)(int)>(reinterpret_cast<void (*)()>(value_by_address)));
    const unsigned char addresses = 0;
    // With this setting passed to qqdlang, the click on widget 2 reaches value_by_address with an
    // address that holds 2, as the expected "address 2" shows.
    qqdlang(test::record(), &addresses);
    run_dialog({click(push), ws::script::menu(kMenuOkId)});
    EXPECT_EQ(button_calls(), std::vector<std::string>{"address 2"});
    EXPECT_EQ(value_of(push), 1);
}

TEST_F(WidgetButtonsTest, ReturnClicksThePushButtonAndReleasesItAfterwards)
{
    const int main = wgini("VERT");
    const int check = wgbut(main, "check", 0);
    // check is 2 and push is 3, so pressing Return on push records "value 3".
    const int push = wgpbut(main, "push");
    wgok(main);
    swgcbk(push, value_routine);
    const ws::WindowHandle button = window_of_widget(push);
    EXPECT_EQ(ws::focus_window(), button) << "the first push button takes the focus";
    int stateAfter = -1;
    run_dialog({ws::script::key(ws::key::kReturn), ws::script::run([&] {
                    // The state is read right after Return, while the dialog still runs, so the
                    // pushed flag must already be cleared by then.
                    stateAfter = static_cast<int>(
                        ws::send_message(ws::Message{button, controls::message::kGetState}));
                }),
                ws::script::key(ws::key::kTab),
                ws::script::run([&] { button_calls().push_back("tab"); }),
                ws::script::key(ws::key::kTab, ws::kModifierShift),
                ws::script::key(ws::key::kTab, ws::kModifierShift), ws::script::run([&, check] {
                    // Two Shift+Tab steps from the widget after the push button lead back past it
                    // to check. The note is made only if check really has the focus.
                    if (ws::focus_window() == window_of_widget(check))
                        button_calls().push_back("back to check");
                }),
                ws::script::menu(kMenuOkId)});
    // The callback's note comes before "tab", so Return ran the callback at once, before the next
    // script step.
    EXPECT_EQ(button_calls(), (std::vector<std::string>{"value 3", "tab", "back to check"}));
    EXPECT_EQ(stateAfter & controls::kStatePushed, 0) << "released after the click";
    EXPECT_EQ(value_of(push), 1);
}

TEST_F(WidgetButtonsTest, TheOkButtonTakesTheValuesAndEndsTheDialog)
{
    const int main = wgini("VERT");
    const int ok = wgok(main);
    WidgetState &s = widgets();
    EXPECT_EQ(s.widgetTable[static_cast<std::size_t>(ok - 1)].widgetType, kWidgetOkButton);
    // Return alone ends this dialog. Afterwards dialogAccepted and widgetsClosed are both 1.
    run_dialog({ws::script::key(ws::key::kReturn)});
    EXPECT_EQ(s.dialogAccepted, 1);
    EXPECT_EQ(s.widgetsClosed, 1);
}

// Ink in the left and right thirds of a button's picture.
std::pair<int, int> ink_sides(ws::WindowHandle button)
{
    const ws::WindowPicture picture = ws::window_picture(button);
    // Inside the frame and the focus rectangle.
    const int third = picture.width / 3, inset = 5;
    // For a picture 90 wide and 30 high, third is 30. Ink is then counted in x from 5 to 30 and
    // from 60 to 85, with y from 5 to 25.
    return {controls::test::ink(picture, ws::Rect{inset, inset, third, picture.height - inset}),
            controls::test::ink(picture, ws::Rect{2 * third, inset, picture.width - inset,
                                                  picture.height - inset})};
}

TEST_F(WidgetButtonsTest, OwnerDrawnButtonsShowTheirTextByAlignmentAndARaisedOrPressedFrame)
{
    const int main = wgini("VERT");
    // swgjus with "BUTT" sets the alignment for the push buttons made after it, so each call
    // applies to the wgpbut calls that follow it.
    swgjus("LEFT", "BUTT");
    const int left = wgpbut(main, "Left");
    swgcbk(left, value_routine); // a callback keeps the alignment
    swgjus("RIGH", "BUTT");
    const int right = wgpbut(main, "Right");
    swgjus("CENT", "BUTT");
    // The ids are left 2, right 3, centredLeft 4 and centredRight 5. The centred buttons carry the
    // same texts as the aligned ones, so their ink can be compared.
    const int centredLeft = wgpbut(main, "Left");
    const int centredRight = wgpbut(main, "Right");
    // The pictures are taken only after reawgt and settle_widgets have run.
    reawgt();
    settle_widgets();
    const auto [leftInk, leftEmpty] = ink_sides(window_of_widget(left));
    // Left-aligned text puts ink in the left third and none in the right third. The right-aligned
    // button is the mirror case.
    EXPECT_GT(leftInk, 10);
    EXPECT_EQ(leftEmpty, 0);
    const auto [rightEmpty, rightInk] = ink_sides(window_of_widget(right));
    EXPECT_EQ(rightEmpty, 0);
    EXPECT_GT(rightInk, 10);
    // A text at the edge keeps clear of the frame and of the focus rectangle (the
    // left button has the focus): inside that rectangle it shows all the ink it
    // shows when centred.
    const auto text_pixels = [](int id) {
        // The inset of 4 is smaller than the 5 used by ink_sides. Equal counts here show that
        // aligned text loses nothing against the same text centred.
        const ws::WindowPicture picture = ws::window_picture(window_of_widget(id));
        return controls::test::ink(picture, ws::Rect{4, 4, picture.width - 4, picture.height - 4});
    };
    // focusWidget holds a 0-based index, so left (id 2) gives 1.
    EXPECT_EQ(widgets().focusWidget, left - 1);
    EXPECT_GT(text_pixels(centredLeft), 10);
    EXPECT_EQ(text_pixels(left), text_pixels(centredLeft));
    EXPECT_EQ(text_pixels(right), text_pixels(centredRight));

    const ws::WindowHandle button = window_of_widget(left);
    const auto corner = [button] {
        return controls::test::pixel_at(ws::window_picture(button), 0, 0);
    };
    // The top-left pixel shows the frame: the light colour while raised, the shadow colour while
    // set_button_pushed holds the button down, and light again once released.
    EXPECT_EQ(corner(), controls::test::look(drawing::SystemColour::Light));
    controls::set_button_pushed(button, true);
    EXPECT_EQ(corner(), controls::test::look(drawing::SystemColour::Shadow));
    controls::set_button_pushed(button, false);
    EXPECT_EQ(corner(), controls::test::look(drawing::SystemColour::Light));
    wgfin();
}

TEST_F(WidgetButtonsTest, ImageAndIconButtonsShowTheirPictureWithATip)
{
    const int main = wgini("VERT");
    // Four pixels of three bytes each, two per row, matching the width and height of 2 given to
    // wgpimg.
    const unsigned char rgb[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const int image = wgpimg(main, "an image", rgb, 2, 2);
    // After swgiop with "ICON", the next wgpicon takes its picture from this number rather than
    // from the file named "not read". The frame height of 32 checked below comes from that icon,
    // not from the sizes of 0 that are passed.
    swgiop(32514, "ICON");
    const int icon = wgpicon(main, "", 0, 0, "not read");
    ASSERT_GT(image, 0);
    ASSERT_GT(icon, 0);
    // The frame height follows the 2 rows of the image.
    EXPECT_EQ(frame_of_widget(image).height(), 2);
    EXPECT_EQ(frame_of_widget(icon).height(), 32) << "a system icon keeps its size";
    EXPECT_NE(controls::tool_tip_of(window_of_widget(image)), 0u);
    EXPECT_EQ(controls::tool_tip_of(window_of_widget(icon)), 0u) << "no tip for an empty text";
    // Passing -1 undoes the icon option, so wgpicon tries the named file, returns -1 and raises an
    // error box.
    swgiop(-1, "ICON");
    EXPECT_EQ(boxes_of([main] { EXPECT_EQ(wgpicon(main, "x", 16, 16, "missing.ico"), -1); }),
              std::vector<std::string>{error_box("wgpicon", "Icon could not be loaded")});
    EXPECT_EQ(boxes_of([main, &rgb] { EXPECT_EQ(wgpimg(main, "x", rgb, 0, 2), -1); }),
              std::vector<std::string>{error_box("wgpimg", "Cannot create bitmap")});
    // icon was the last entry made. A count still equal to its id shows that neither failed call
    // kept an entry.
    EXPECT_EQ(widgets().widgetCount, icon) << "failed buttons gave their entries back";
    wgfin();
    // wgfin releases the bitmaps of the image buttons.
    EXPECT_EQ(widgets().widgetTable[static_cast<std::size_t>(image - 1)].bitmap, nullptr)
        << "the pictures go when the dialog ends";
}

TEST_F(WidgetButtonsTest, CommandLinesSplitAtBlanksAndKeepQuotedBlanks)
{
    using Words = std::vector<std::string>;
    struct Case {
        const char *line;
        // Holds nullopt when the line cannot be split.
        std::optional<Words> words;
    };
    // Quotes join with the text next to them, so "a\"b c\"d" gives the single word "ab cd", and
    // two single-quoted parts side by side give "its". A single quote inside double quotes is
    // kept, and shell characters stay as they are. An empty line gives no words, and an unclosed
    // quote gives nullopt.
    const Case cases[] = {
        {"touch made", Words{"touch", "made"}},
        {"  a\tb  ", Words{"a", "b"}},
        {"say \"two words\" 'it''s' \"a'b\"", Words{"say", "two words", "its", "a'b"}},
        {"x;rm -rf $HOME `id` |&>", Words{"x;rm", "-rf", "$HOME", "`id`", "|&>"}},
        {"a\"b c\"d", Words{"ab cd"}},
        {"", Words{}},
        {"open \"quote", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(split_command_line(c.line), c.words);
    }
}

// The started program makes the file in its own time.
bool appears(const std::filesystem::path &file)
{
    // The program may still be running when the dialog returns, so the check waits until the file
    // exists or wait_until gives up.
    return test::wait_until([&] { return std::filesystem::exists(file); });
}

TEST_F(WidgetButtonsTest, CommandButtonsStartTheirProgramWithoutAShell)
{
    const int main = wgini("VERT");
    // run is 2 and broken is 3. The line splits into touch, made, two words and $HOME;id, so three
    // files with those names are expected.
    const int run = wgcmd(main, "Run", "touch made \"two words\" $HOME;id");
    const int broken = wgcmd(main, "Broken", "no-such-program-kavrix --flag");
    swgcbk(broken, value_routine);
    // The answer_box step answers the error box raised when broken's program fails to start.
    const ws::ScriptReport report =
        run_dialog({click(run), click(broken), ws::script::answer_box(ws::BoxAnswer::Ok),
                    ws::script::menu(kMenuOkId)});
    EXPECT_TRUE(appears("made"));
    EXPECT_TRUE(appears("two words"));
    EXPECT_TRUE(appears("$HOME;id")) << "the shell's characters are plain characters";
    EXPECT_EQ(report.boxes, std::vector<std::string>{error_box(
                                "wgcmd", "Command no-such-program-kavrix --flag failed")});
    // Only broken has a callback, and it runs even though its program could not start.
    EXPECT_EQ(button_calls(), std::vector<std::string>{"value 3"}) << "the callback still runs";
}

} // namespace
} // namespace kavrix::widget_test
