// Drop-down lists: the closed box keeps one line, a click drops its list
// (a floating window showing the items), choosing in the list or with the
// keys changes the selection with its notices, and leaving the list changes
// nothing.

#include "controls_fixture.h"

namespace kavrix::controls::test {
namespace {

namespace key = windowing::key;
using windowing::ScriptTarget;

// Adds open_combo, which builds the dialog and a combo box with three items, and a helper that
// finds a point on an item of the dropped list.
class ComboBoxTest : public ControlsTest {
protected:
    // The given height sets the bottom of the creation rect at 10 + height. Items 0, 1 and 2 are
    // "Red", "Green" and "Blue", and dialog_ keeps the dialog for tests that click or picture it.
    WindowHandle open_combo(int height = 120)
    {
        dialog_ = open_dialog();
        const WindowHandle combo =
            create_control(kComboBoxClass, "", 0, Rect{10, 10, 160, 10 + height}, dialog_, 4);
        for (const char *item : {"Red", "Green", "Blue"}) add_item(combo, item);
        return combo;
    }

    // An item of the dropped list (which does not exist yet when the script is made).
    static Point list_item_point(int item)
    {
        // Middle of the item's line: with a line height of 16, item 2 gives y = 32 + 8 = 40.
        const int height = standard_line_height();
        return Point{20, item * height + height / 2};
    }

    WindowHandle dialog_ = 0;
};

TEST_F(ComboBoxTest, TheBoxKeepsOneLineAndItsHeightBecomesTheListsRoom)
{
    const WindowHandle combo = open_combo(200);
    // Although the box was created 200 high, it shows a single line of its ideal height, under 40
    // pixels.
    const int closed = windowing::window_rect(combo).height();
    EXPECT_LT(closed, 40);
    EXPECT_EQ(closed, ideal_size(combo).height);
    for (int i = 0; i < 20; ++i) add_item(combo, "More " + std::to_string(i));
    show_drop_down(combo, true);
    const WindowHandle list = dropped_list(combo);
    ASSERT_NE(list, 0u);
    EXPECT_TRUE(windowing::is_window_visible(list));
    // The list fits in what is left of the 200 pixels, with 2 pixels of slack, and is at most 30
    // shorter than that room.
    EXPECT_LE(windowing::window_rect(list).height(), 200 - closed + 2)
        << "the room the box was given";
    EXPECT_GT(windowing::window_rect(list).height(), 200 - closed - 30);
    EXPECT_EQ(windowing::screen_rect(list).top, windowing::screen_rect(combo).bottom)
        << "right below the box";
    EXPECT_TRUE(windowing::window_style(list) & windowing::kStyleVerticalScroll)
        << "more items than room";
    show_drop_down(combo, false);
    // The new width only shows on the next drop, so the list is closed and dropped again.
    set_dropped_width(combo, 300);
    show_drop_down(combo, true);
    EXPECT_EQ(windowing::window_rect(dropped_list(combo)).width(), 300);
    // set_dropped_width adds no notice; there are just the two drops and the close between them.
    EXPECT_EQ(notices(), (std::vector<std::string>{"4:dropdown", "4:closeup", "4:dropdown"}));
}

TEST_F(ComboBoxTest, AClickDropsTheListAndAClickOnAnItemChoosesIt)
{
    const WindowHandle combo = open_combo();
    select_item(combo, 0);
    WindowPicture droppedPicture;
    // The picture is taken while the list is open. The list's target is named by class and empty
    // text, since the list window only exists once the click has dropped it.
    run_script({script::click(combo, middle_of(combo)), script::run([&] {
                    droppedPicture = windowing::window_picture(dropped_list(combo));
                }),
                script::click(ScriptTarget{kListBoxClass, ""}, list_item_point(2))});
    EXPECT_EQ(selected_item(combo), 2);
    EXPECT_EQ(dropped_list(combo), 0u);
    EXPECT_EQ(windowing::find_window(kListBoxClass, ""), 0u) << "the list is gone";
    // The click first gives the box the focus; the close-up notice comes before the selection
    // change.
    EXPECT_EQ(notices(),
              (std::vector<std::string>{"4:setfocus", "4:dropdown", "4:closeup", "4:selchange"}));
    // The open list showed its three items, the selected one lit.
    ASSERT_GT(droppedPicture.height, 0);
    EXPECT_GT(ink(droppedPicture, Rect{0, 0, droppedPicture.width, droppedPicture.height}), 30);
    // The top third of the picture is the first of the three lines, item 0, selected before the
    // list dropped.
    EXPECT_GT(pixels_of(droppedPicture, Rect{0, 0, droppedPicture.width, droppedPicture.height / 3},
                        look(drawing::SystemColour::Selection)),
              100);
    EXPECT_EQ(item_text(combo, selected_item(combo)), "Blue");
}

TEST_F(ComboBoxTest, LeavingTheListChangesNothing)
{
    const WindowHandle combo = open_combo();
    select_item(combo, 1);
    // A press at (250, 200) in the dialog closes the list without choosing; after a second drop,
    // Escape closes it as well. That gives two close-ups and no selection change.
    run_script({script::click(combo, middle_of(combo)),
                // A press outside the list closes it, as does Escape.
                script::click(dialog_, Point{250, 200}), script::click(combo, middle_of(combo)),
                script::key(key::kEscape, 0, combo)});
    EXPECT_EQ(selected_item(combo), 1);
    EXPECT_EQ(dropped_list(combo), 0u);
    EXPECT_EQ(notices_of("selchange").size(), 0u);
    EXPECT_EQ(notices_of("closeup").size(), 2u);
    show_drop_down(combo, true);
    // Disabling the box while its list is down closes the list and leaves no capture.
    windowing::enable_window(combo, false);
    EXPECT_EQ(dropped_list(combo), 0u) << "a greyed box closes its list";
    EXPECT_EQ(windowing::capture_window(), 0u);
}

TEST_F(ComboBoxTest, KeysAndScriptsChooseWithTheBoxClosedOrOpen)
{
    const WindowHandle combo = open_combo();
    // The three key moves and the first select each change the selection; the second select of
    // item 2 gives no notice, so there are four.
    run_script({script::key(key::kDown, 0, combo), script::key(key::kDown, 0, combo),
                script::key(key::kUp, 0, combo), script::select(combo, 2),
                script::select(combo, 2)});
    EXPECT_EQ(selected_item(combo), 2);
    EXPECT_EQ(notices_of("selchange").size(), 4u)
        << "the second selection of the same item changes nothing";
    notices().clear();
    // Alt+Down drops the list, Up moves from item 2 to 1, and Return chooses it and closes the
    // list.
    run_script({script::key(key::kDown, windowing::kModifierAlt, combo),
                script::key(key::kUp, 0, combo), script::key(key::kReturn, 0, combo)});
    EXPECT_EQ(selected_item(combo), 1);
    EXPECT_EQ(notices(), (std::vector<std::string>{"4:dropdown", "4:closeup", "4:selchange"}));
}

TEST_F(ComboBoxTest, TheClosedBoxShowsTheSelectedItem)
{
    const WindowHandle combo = open_combo();
    settle();
    const Rect box = box_of(combo);
    // The text field is inset by 3 pixels and leaves out a square at the right as wide as the box
    // is high.
    const Rect field{box.left + 3, box.top + 3, box.right - box.height(), box.bottom - 3};
    // No item is selected yet, so the field is blank.
    EXPECT_EQ(ink(windowing::window_picture(dialog_), field), 0);
    select_item(combo, 1);
    settle();
    EXPECT_GT(ink(windowing::window_picture(dialog_), field), 20);
    windowing::destroy_window(combo);
    // Once the box is destroyed, asking its stale handle for the selection gives -1.
    EXPECT_EQ(selected_item(combo), -1);
}

} // namespace
} // namespace kavrix::controls::test
