// The callbacks and values the main widget's procedure gives widgets of
// every kind it serves: the boxes of the callback setters, radio items that
// check one and give all the same value, lists and drop-down lists (whose
// callback may end the dialog with sendok), the wheel over draw widgets,
// and the colours the controls are given.

#include "widget_fixture.h"

#include "screen/controls/controls.h"
#include "screen/widgets/widget_creation.h"
#include "screen/widgets/widget_procedures.h"

namespace kavrix::widget_test {
namespace {

// Records made by the routines below. SetUp clears it for each test.
std::vector<std::string> &noted()
{
    static std::vector<std::string> calls;
    return calls;
}

void note_widget(int id)
{
    // Reads the value through the fixture's record of the widget state. " in selection" is added
    // when that state's inListSelection is 1 at the time of the call.
    const WidgetState &s = *test::record()->screen.widgetState;
    noted().push_back(std::to_string(id) + " value " +
                      std::to_string(s.widgetTable[static_cast<std::size_t>(id - 1)].value) +
                      (s.inListSelection == 1 ? " in selection" : ""));
}

void note_wheel(int id, int direction)
{
    noted().push_back("wheel " + std::to_string(id) + " " + std::to_string(direction));
}

// Does nothing. Only its address is compared after swgcb2.
void note_cell(int, int, int) {}

class WidgetCallbacksTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        noted().clear();
    }

    // A widget of the type made through the creators' shared steps, with a
    // control of the class and style.
    static int add_control(int parent, int type, const char *className, std::uint32_t style,
                           int extra = 0)
    {
        WidgetState &s = widgets();
        // add_widget_entry returns the 0-based index of the new entry. extra is set before the
        // control is made, and the id returned is that index plus 1.
        const int d = add_widget_entry(&s, parent, type);
        s.widgetTable[static_cast<std::size_t>(d)].extra = extra;
        make_widget_control(&s, d, className, u"item", style, place_widget(&s, d, s.lineHeight));
        return d + 1;
    }
};

TEST_F(WidgetCallbacksTest, CallbackSettersRefuseWidgetsThatTakeNone)
{
    // Before wgini, no setter is allowed at all.
    EXPECT_EQ(boxes_of([] { swgcbk(1, note_widget); }),
              std::vector<std::string>{error_box("swgcbk", "No call between wgini and wgfin")});
    // The ids are main 1, box 2, label 3 and push 4. push + 1 is 5, which no widget has.
    const int main = wgini("VERT");
    const int box = wgbas(main, "VERT");
    const int label = wglab(main, "label");
    const int push = wgpbut(main, "push");
    struct Case {
        std::function<void()> call;
        std::string box;
    };
    const Case cases[] = {
        {[main] { swgcbk(main, note_widget); },
         error_box("swgcbk", "Callbacks cannot be defined for parent widgets")},
        {[box] { swgcb(box, nullptr, nullptr); },
         error_box("swgcb", "Callbacks cannot be defined for parent widgets")},
        {[label] { swgcbk(label, note_widget); },
         error_box("swgcbk", "Callbacks cannot be defined for label widgets")},
        {[push] { swgcb2(push, note_cell); },
         error_box("swgcb2", "Widget is not a Table or Parent widget")},
        {[main] { swgcb3(main, note_wheel); }, error_box("swgcb3", "Widget is not a DRAW widget")},
        {[] { swgcbk(0, note_widget); }, error_box("swgcbk", "Not allowed widget ID")},
        {[push] { swgcb3(push + 1, note_wheel); }, error_box("swgcb3", "Not allowed widget ID")},
    };
    for (const Case &c : cases) EXPECT_EQ(boxes_of(c.call), std::vector<std::string>{c.box});
    // swgcb2 is accepted for a parent widget, and main is table entry 0.
    swgcb2(main, note_cell);
    EXPECT_EQ(widgets().widgetTable[0].cellCallback, note_cell);
    wgfin();
}

TEST_F(WidgetCallbacksTest, ARadioItemChecksItselfClearsTheOthersAndGivesAllItsPosition)
{
    const int main = wgini("VERT");
    const int first =
        add_control(main, kWidgetRadioBox, controls::kButtonClass, controls::kButtonRadio, 1);
    // The first control made after main gets id 2. The later ids and the expected "4 value 3" rest
    // on this.
    ASSERT_EQ(first, 2);
    add_control(main, kWidgetRadioBox, controls::kButtonClass, controls::kButtonRadio, 1);
    const int third =
        add_control(main, kWidgetRadioBox, controls::kButtonClass, controls::kButtonRadio, 1);
    // The callback is set on the first item only, yet it reaches every item of the box.
    swgcbk(first, note_widget);
    EXPECT_EQ(widgets().widgetTable[static_cast<std::size_t>(third - 1)].valueCallback, note_widget)
        << "the box's callback goes to its items";
    std::vector<int> checks;
    // The click at (3, 5) on third (id 4) checks it. "4 value 3" shows that the value is its
    // 1-based place among the three items, and the loop below shows that every item holds 3.
    run_dialog({ws::script::click(window_of_widget(third), ws::Point{3, 5}), ws::script::run([&] {
                    for (int id = first; id <= third; ++id)
                        checks.push_back(controls::button_check(window_of_widget(id)));
                }),
                ws::script::menu(kMenuOkId)});
    EXPECT_EQ(noted(), std::vector<std::string>{"4 value 3"});
    EXPECT_EQ(checks, (std::vector<int>{0, 0, 1}));
    for (int id = first; id <= third; ++id)
        EXPECT_EQ(widgets().widgetTable[static_cast<std::size_t>(id - 1)].value, 3);
}

TEST_F(WidgetCallbacksTest, ListsTakeTheSelectionAndADropDownCallbackMayEndTheDialog)
{
    const int main = wgini("VERT");
    // list is 2 and drop is 3.
    const int list = add_control(main, kWidgetList, controls::kListBoxClass, controls::kListNotify);
    const int drop = add_control(main, kWidgetDropDownList, controls::kComboBoxClass, 0);
    for (const char *item : {"a", "b", "c"}) {
        controls::add_item(window_of_widget(list), item);
        controls::add_item(window_of_widget(drop), item);
    }
    swgcbk(list, note_widget);
    swgcbk(drop, note_widget);
    // The data callback ends the dialog with sendok. The script has no OK step, so the dialog can
    // end only this way.
    swgcb(
        drop, [](int, void *) { sendok(); }, nullptr);
    // Selecting item 2 of the list gives the value 3. Item 1 of the drop-down gives the value 2,
    // and its value callback runs while inListSelection is 1.
    run_dialog({ws::script::select(window_of_widget(list), 2),
                ws::script::select(window_of_widget(drop), 1)});
    EXPECT_EQ(noted(), (std::vector<std::string>{"2 value 3", "3 value 2 in selection"}));
    const WidgetState &s = widgets();
    EXPECT_EQ(s.widgetsClosed, 1) << "sendok from the selection ended the loop";
    // After the loop ends, inListSelection is back to 0 and no quit is left posted or queued.
    EXPECT_EQ(s.inListSelection, 0);
    EXPECT_EQ(s.quitPosted, 0);
    EXPECT_EQ(ws::queue_status() & ws::kQueueQuit, 0);
}

TEST_F(WidgetCallbacksTest, TheWheelOverADrawWidgetCallsItsRoutine)
{
    const int main = wgini("VERT");
    // draw is 2.
    const int draw = add_control(main, kWidgetDraw, controls::kStaticClass, 0);
    swgcb3(draw, note_wheel);
    reawgt();
    const ws::Rect inside = ws::screen_rect(window_of_widget(draw));
    const auto wheel = [](int direction, ws::Point at) {
        // The wheel message goes to the main client window with a screen point, and the call is
        // made for the draw widget under that point.
        ws::send_message(
            ws::Message{widgets().mainClientWindow, ws::MessageKind::MouseWheel, direction, 0, at});
    };
    wheel(-1, ws::Point{inside.left + 2, inside.top + 2});
    wheel(1, ws::Point{inside.left + 2, inside.top + 2});
    // A point 50 pixels beyond the draw widget's lower right corner gives no call.
    wheel(1, ws::Point{inside.right + 50, inside.bottom + 50});
    EXPECT_EQ(noted(), (std::vector<std::string>{"wheel 2 -1", "wheel 2 1"}));
    wgfin();
}

TEST_F(WidgetCallbacksTest, ControlsGetTheWidgetsColours)
{
    const int main = wgini("VERT");
    const int plain = wgbut(main, "plain", 0);
    // swgclr colours apply to the widgets made after them until "RESE". red (3) gets red text,
    // both (4) a blue background, and back (5) gets a green background only through swgbgd.
    swgclr(1.0, 0.0, 0.0, "FORE");
    const int red = wglab(main, "red");
    swgclr(0.0, 0.0, 1.0, "BACK");
    const int both = wgbut(main, "both", 0);
    swgclr(0.0, 0.0, 0.0, "RESE");
    const int back = wglab(main, "back only");
    swgbgd(back, 0.0, 1.0, 0.0);
    // INAC makes both inactive, and its text then comes back grey.
    swgatt(both, "INAC", "STAT");
    const auto asked = [](int id, controls::ControlKind kind) {
        controls::ControlColours c;
        c.kind = kind;
        c.text = drawing::rgb(1, 2, 3);
        c.textBackground = drawing::rgb(4, 5, 6);
        // Sends the control-colours message for the widget's window and returns the structure as
        // the procedure left it.
        ws::send_message(ws::Message{widgets().mainClientWindow,
                                     controls::message::kControlColours,
                                     reinterpret_cast<std::intptr_t>(&c),
                                     0,
                                     {},
                                     window_of_widget(id)});
        return c;
    };
    using drawing::SystemColour;
    const auto system = [](SystemColour c) { return drawing::system_colour(c); };
    controls::ControlColours c = asked(plain, controls::ControlKind::Button);
    EXPECT_EQ(c.text, system(SystemColour::WindowText));
    EXPECT_EQ(c.textBackground, system(SystemColour::Face));
    c = asked(red, controls::ControlKind::Static);
    EXPECT_EQ(c.text, drawing::rgb(255, 0, 0));
    EXPECT_EQ(c.textBackground, system(SystemColour::Face));
    c = asked(both, controls::ControlKind::Button);
    EXPECT_EQ(c.text, system(SystemColour::GreyText)) << "an inactive button's text is grey";
    EXPECT_EQ(c.textBackground, drawing::rgb(0, 0, 255));
    // Besides the text background, the brush for the whole control gets the widget's background
    // colour.
    EXPECT_EQ(c.background.colour, drawing::rgb(0, 0, 255));
    c = asked(back, controls::ControlKind::Static);
    EXPECT_EQ(c.text, system(SystemColour::WindowText));
    EXPECT_EQ(c.background.colour, drawing::rgb(0, 255, 0));
    wgfin();
}

} // namespace
} // namespace kavrix::widget_test
