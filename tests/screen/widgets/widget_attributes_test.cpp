// The setters that act on widgets at once, on a main widget opened by hand
// with entries and windows as the creators leave them: recolouring,
// statuses with the widgets that belong together, list entries handed to
// the list controls, the frame of main widgets, class icons, and their
// refusals outside an open main widget.

#include <fstream>

#include "widget_fixture.h"

namespace kavrix::widget_test {
namespace {

// Adds nothing to WidgetTest; each test takes the shared state from widgets() and opens its own
// main widget with OpenMainWidget.
class WidgetAttributeTest : public WidgetTest {};

// What a list control was told: its entries and the selected one.
struct ListControlState {
    // Cleared at each reset message, so it holds only the entries added since the last reset the
    // window received.
    std::vector<std::u16string> entries;
    // Stays -2 when no select message reached the window, so a test can tell "never told" apart
    // from any index the code sends.
    int selected = -2; // never told
    int resets = 0;
};

// Replays the whole control journal in order, keeping only messages to this window, so the result
// is the state after the latest message. For example, add One, reset, add A gives entries {A} and
// resets 1.
ListControlState list_control_state(ws::WindowHandle window)
{
    ListControlState state;
    for (const ControlMessage &c : control_journal()) {
        const ws::Message &m = c.message;
        if (m.window != window) continue;
        if (m.kind == kListResetContent) {
            state.entries.clear();
            ++state.resets;
        } else if (m.kind == kListAddEntry) {
            state.entries.push_back(c.entry);
        } else if (m.kind == kListSelectEntry) {
            // The select message carries the zero-based entry index in its first parameter.
            state.selected = static_cast<int>(m.first);
        }
    }
    return state;
}

TEST_F(WidgetAttributeTest, SettersOfExistingWidgetsNeedAnOpenMainWidget)
{
    // The same box is expected before any main widget is opened and again after the outermost
    // close, so it is built once.
    const auto refused =
        std::vector<std::string>{error_box("swgatt", "No call between wgini and wgfin")};
    EXPECT_EQ(boxes_of([] { swgatt(1, "INAC", "STAT"); }), refused);
    EXPECT_EQ(boxes_of([] { swgbgd(1, 0.5, 0.5, 0.5); }),
              std::vector<std::string>{error_box("swgbgd", "No call between wgini and wgfin")});
    EXPECT_EQ(boxes_of([] { swgfgd(1, 0.5, 0.5, 0.5); }),
              std::vector<std::string>{error_box("swgfgd", "No call between wgini and wgfin")});
    WidgetState &s = widgets();
    OpenMainWidget open(s);
    // Only the main widget exists here, at index 0 with ID 1, so 2 is past the table and 0,
    // negatives and the extremes are all outside it.
    for (int id : {0, 2, -1, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(boxes_of([&] { swgatt(id, "INAC", "STAT"); }),
                  std::vector<std::string>{error_box("swgatt", "Not allowed widget ID")});
        EXPECT_EQ(boxes_of([&] { swgbgd(id, 0.5, 0.5, 0.5); }),
                  std::vector<std::string>{error_box("swgbgd", "Not allowed ID")});
    }
    // STAT and STATUS are accepted but STA is not, so fewer than four letters of a keyword are
    // refused.
    EXPECT_EQ(boxes_of([] { swgatt(1, "INAC", "STA"); }),
              std::vector<std::string>{error_box("swgatt", "Not allowed parameter STA")});
    EXPECT_EQ(boxes_of([] { swgatt(1, "GONE", "STATUS"); }),
              std::vector<std::string>{error_box("swgatt", "Not allowed parameter GONE")});
    // Marking the widgets closed is enough to refuse the call even though OpenMainWidget is still
    // in scope.
    s.widgetsClosed = 1;
    EXPECT_EQ(boxes_of([] { swgatt(1, "INAC", "STAT"); }), refused) << "after the outermost wgfin";
}

TEST_F(WidgetAttributeTest, WidgetsAreRecolouredAtOnceUnlessInactive)
{
    WidgetState &s = widgets();
    OpenMainWidget open(s);
    const int label = open.add(kWidgetLabel);
    // Widget IDs are table index plus one.
    const int id = label + 1;
    // Validating first leaves the window with no pending update of its own before the recolouring.
    ws::validate(open.window(label), nullptr);
    swgbgd(id, 1.0, 0.5, 0.0);
    // Red 1.0 gives 0xFF in the low byte, green 0.5 gives 0x80 (127.5 rounded up) in the middle
    // byte and blue 0 gives the high byte, so the result is 0x0080FF.
    EXPECT_EQ(s.widgetBackColours[label], 0x0080FFu);
    EXPECT_EQ(s.widgetBrushes[label].colour, 0x0080FFu);
    EXPECT_EQ(s.widgetTable[label].colourFlags, kOwnBackground);
    bool painted = false;
    for (const ControlMessage &c : control_journal())
        painted = painted || (c.message.window == open.window(label) &&
                              c.message.kind == ws::MessageKind::Paint);
    EXPECT_TRUE(painted) << "updated at once";
    swgfgd(id, 0.0, 0.0, 1.0);
    // Blue 1.0 lands in the high byte, giving 0xFF0000; the background flag set earlier is kept
    // beside the new text-colour flag.
    EXPECT_EQ(s.widgetForeColours[label], 0xFF0000u);
    EXPECT_EQ(s.widgetTable[label].colourFlags, kOwnBackground | kOwnTextColour);
    // A component of 1.5 is out of range; the box appears and the stored colour stays as it was.
    EXPECT_EQ(boxes_of([&] { swgfgd(id, 0.0, 1.5, 0.0); }),
              std::vector<std::string>{error_box("swgfgd", "Not allowed parameter")});
    EXPECT_EQ(s.widgetForeColours[label], 0xFF0000u);

    // Once the widget is inactive even the out-of-range 9.0 raises no box, so the inactive status
    // is checked before the values are.
    s.widgetTable[label].status = kWidgetInactive;
    EXPECT_EQ(boxes_of(
                  [&] {
                      swgbgd(id, 0.0, 0.0, 0.0);
                      swgbgd(id, 9.0, 0.0, 0.0);
                  },
                  0),
              std::vector<std::string>{})
        << "an inactive widget is left alone without a box";
    EXPECT_EQ(s.widgetBackColours[label], 0x0080FFu);
}

TEST_F(WidgetAttributeTest, StatusesReachTheWidgetsThatBelongTogether)
{
    WidgetState &s = widgets();
    OpenMainWidget open(s);
    const int title = open.add(kWidgetLabel);
    const int scale = open.add(kWidgetHorizontalScale);
    const int value = open.add(kWidgetLabel);
    const int other = open.add(kWidgetPushButton);
    // The scale's status also reaches the label before it and the label after it, but not the push
    // button added next.
    swgatt(scale + 1, "INVI", "STAT");
    for (int index : {title, scale, value}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(ws::is_window_visible(open.window(index)));
        EXPECT_EQ(s.widgetTable[static_cast<std::size_t>(index)].status, kWidgetInvisible);
        EXPECT_TRUE(ws::is_window_enabled(open.window(index))) << "hiding keeps the enabled state";
    }
    EXPECT_TRUE(ws::is_window_visible(open.window(other)));
    // Lower-case values and the full keyword STATUS are accepted.
    swgatt(scale + 1, "inac", "STATUS");
    EXPECT_TRUE(ws::is_window_visible(open.window(scale)));
    EXPECT_FALSE(ws::is_window_enabled(open.window(value)));
    EXPECT_EQ(s.widgetTable[static_cast<std::size_t>(title)].status, kWidgetInactive);
    swgatt(scale + 1, "ACTI", "STAT");
    EXPECT_TRUE(ws::is_window_enabled(open.window(title)));
    EXPECT_EQ(s.widgetTable[static_cast<std::size_t>(value)].status, kWidgetActive);

    const int label = open.add(kWidgetLabel);
    const int field = open.add(kWidgetLabelledTextField);
    // A labelled text field carries the label added just before it, and both are disabled
    // together.
    swgatt(field + 1, "INAC", "STAT");
    EXPECT_FALSE(ws::is_window_enabled(open.window(label)));
    EXPECT_FALSE(ws::is_window_enabled(open.window(field)));
}

TEST_F(WidgetAttributeTest, RadioItemsShareTheirStatusAndMenuItemsAreGreyed)
{
    WidgetState &s = widgets();
    OpenMainWidget open(s);
    const int before = s.widgetCount; // a box of one item
    // The last argument names the index of the radio group's first item; passing the new item's
    // own index starts a group of one.
    open.add(kWidgetRadioBox, ws::kStyleChild | ws::kStyleVisible, before);
    const int box = s.widgetCount;
    for (int i = 0; i < 3; ++i) open.add(kWidgetRadioBox, ws::kStyleChild | ws::kStyleVisible, box);
    // ID box + 2 is the second item of the three-item group, and all three items follow its
    // status.
    swgatt(box + 2, "INAC", "STAT"); // the box's second item
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(ws::is_window_enabled(open.window(box + i)));
    EXPECT_TRUE(ws::is_window_enabled(open.window(before))) << "another box";

    const ws::MenuHandle menu = ws::create_popup_menu();
    const int entry = open.add(kWidgetMenuEntry);
    // A menu entry's window slot holds the menu it lives in, and the item is appended under the
    // entry's index.
    s.widgetWindows[static_cast<std::size_t>(entry)] = menu;
    ws::append_menu_item(menu, ws::MenuItem{entry, "Entry"});
    swgatt(entry + 1, "INVI", "STAT");
    EXPECT_FALSE(ws::menu_offers(menu, entry));
    EXPECT_EQ(s.widgetTable[static_cast<std::size_t>(entry)].status, kWidgetActive)
        << "its own status stays";
    swgatt(entry + 1, "ACTI", "STAT");
    EXPECT_TRUE(ws::menu_offers(menu, entry));

    const ws::MenuHandle fileMenu = ws::create_popup_menu();
    // The file button's item lives in the first file menu, and the file field's status greys that
    // item.
    s.fileMenus[0] = fileMenu;
    const int button = open.add(kWidgetFileButton);
    const int fileField = open.add(kWidgetFileField);
    ws::append_menu_item(fileMenu, ws::MenuItem{button, "Open"});
    swgatt(fileField + 1, "INAC", "STAT");
    EXPECT_FALSE(ws::menu_offers(fileMenu, button));
    EXPECT_FALSE(ws::is_window_enabled(open.window(fileField)));
    ws::destroy_menu(menu);
    ws::destroy_menu(fileMenu);
}

TEST_F(WidgetAttributeTest, NewListEntriesGoToTheListControls)
{
    WidgetState &s = widgets();
    OpenMainWidget open(s);
    const int list = open.add(kWidgetList);
    // Value 5 is past the three new entries; after the call the selection is index 0 and the
    // stored value 1, so the value counts from one.
    s.widgetTable[static_cast<std::size_t>(list)].value = 5;
    swgatt(list + 1, "One|Two|Three", "LIST");
    ListControlState state = list_control_state(open.window(list));
    EXPECT_EQ(state.entries, (std::vector<std::u16string>{u"One", u"Two", u"Three"}));
    EXPECT_EQ(state.selected, 0) << "a selection past the new entries becomes the first";
    EXPECT_EQ(s.widgetTable[static_cast<std::size_t>(list)].value, 1);
    // Value 2 still fits the two entries A and B and is shown as index 1.
    s.widgetTable[static_cast<std::size_t>(list)].value = 2;
    swgatt(list + 1, "A|B", "LIST");
    EXPECT_EQ(list_control_state(open.window(list)).selected, 1);

    s.lineHeight = 16;
    // The third argument here is the width, 120; after new entries the control keeps its position
    // and width and gets a height of 5 line heights, 5 * 16 = 80.
    const int drop = open.add(kWidgetDropDownList, ws::kStyleChild | ws::kStyleVisible, 120);
    // The entry bytes are read in the widget's own coding, not a global one.
    s.widgetTable[static_cast<std::size_t>(drop)].coding = kCodingRussian;
    const ws::Rect before = ws::window_rect(open.window(drop));
    swgatt(drop + 1, "\xC4\xE0|\xCD\xE5\xF2", "LIST");
    EXPECT_EQ(list_control_state(open.window(drop)).entries,
              (std::vector<std::u16string>{u"Да", u"Нет"}))
        << "in the widget's own coding";
    const ws::Rect after = ws::window_rect(open.window(drop));
    EXPECT_EQ((std::vector<int>{after.left, after.top, after.width(), after.height()}),
              (std::vector<int>{before.left, before.top, 120, 5 * 16}));

    const int label = open.add(kWidgetLabel);
    // Clearing the journal means any message found afterwards came from the swgatt call on the
    // label.
    control_journal().clear();
    EXPECT_EQ(boxes_of([&] { swgatt(label + 1, "A|B", "LIST"); }, 0), std::vector<std::string>{});
    EXPECT_TRUE(control_journal().empty()) << "other kinds are left as they are";

    const int scrolled = open.add(kWidgetScrolledText);
    s.widgetTable[static_cast<std::size_t>(scrolled)].value = 7;
    // RESET under WGST empties the scrolled text with one reset message and sets its value back to
    // 0.
    swgatt(scrolled + 1, "RESET", "WGST");
    EXPECT_EQ(list_control_state(open.window(scrolled)).resets, 1);
    EXPECT_EQ(s.widgetTable[static_cast<std::size_t>(scrolled)].value, 0);
}

TEST_F(WidgetAttributeTest, TheFrameOfAMainWidgetLosesAndRegainsItsParts)
{
    WidgetState &s = widgets();
    OpenMainWidget open(s);
    const ws::WindowHandle main = open.window(open.main());
    // MINI and MAXIMISE act on the minimise and maximise boxes; the lower-case off is accepted
    // too.
    swgatt(1, "OFF", "MINI");
    swgatt(1, "off", "MAXIMISE");
    EXPECT_EQ(ws::window_style(main) & (ws::kStyleMinimiseBox | ws::kStyleMaximiseBox), 0u);
    swgatt(1, "OFF", "MENU");
    EXPECT_EQ(ws::window_style(main) & ws::kStyleSystemMenu, 0u);
    swgatt(1, "ON", "MENU");
    swgatt(1, "ON", "MINI");
    EXPECT_EQ(ws::window_style(main) & (ws::kStyleSystemMenu | ws::kStyleMinimiseBox),
              ws::kStyleSystemMenu | ws::kStyleMinimiseBox);
    // CLOS and CLOSE both act on the close command of the main window.
    swgatt(1, "INAC", "CLOS");
    EXPECT_FALSE(ws::close_enabled(main));
    swgatt(1, "ACTI", "CLOSE");
    EXPECT_TRUE(ws::close_enabled(main));

    const int button = open.add(kWidgetPushButton);
    const std::uint32_t style = ws::window_style(open.window(button));
    // Frame keywords on a push button are ignored without a box and leave its style untouched.
    EXPECT_EQ(boxes_of(
                  [&] {
                      swgatt(button + 1, "OFF", "MENU");
                      swgatt(button + 1, "INAC", "CLOS");
                  },
                  0),
              std::vector<std::string>{});
    EXPECT_EQ(ws::window_style(open.window(button)), style) << "only main widgets have a frame";
}

TEST_F(WidgetAttributeTest, IconsOfWidgetWindowClasses)
{
    WidgetState &s = widgets();
    OpenMainWidget open(s);
    // An icon file with one 1 x 1 entry of 32 bits.
    const unsigned char icon[] = {0,  0, 1, 0, 1,  0, 1, 1, 0,  0,  1,  0,   32, 0, 48, 0, 0, 0,
                                  22, 0, 0, 0, 40, 0, 0, 0, 1,  0,  0,  0,   2,  0, 0,  0, 1, 0,
                                  32, 0, 0, 0, 0,  0, 8, 0, 0,  0,  0,  0,   0,  0, 0,  0, 0, 0,
                                  0,  0, 0, 0, 0,  0, 0, 0, 10, 20, 30, 255, 0,  0, 0,  0};
    // The icon is written to the current directory and loaded from there by its file name.
    std::ofstream("widget.ico", std::ios::binary)
        .write(reinterpret_cast<const char *>(icon), sizeof icon);
    swgatt(1, "widget.ico", "ICON");
    EXPECT_NE(ws::window_icon(open.window(open.main())), 0);
    // An empty file is not a loadable icon and gives a box instead.
    touch("empty.ico");
    EXPECT_EQ(boxes_of([] { swgatt(1, "empty.ico", "ICON"); }),
              std::vector<std::string>{error_box("swgatt", "Icon could not be loaded")});
}

} // namespace
} // namespace kavrix::widget_test
