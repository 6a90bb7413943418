// List boxes: selection by clicks, keys and scripts with its notices, double
// clicks, multiple selection, the items a program manages, scrolling with
// the layer's bar, the wheel and a scrolled-to selection, and the bars shown
// while the items need them.

#include "controls_fixture.h"

namespace kavrix::controls::test {
namespace {

namespace key = windowing::key;
using windowing::ScrollBar;
using windowing::ScrollRequest;

// `SetUp` installs the manual clock, so two clicks make a double click only when no wait separates
// them.
class ListBoxTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        windowing::set_clock(clock_.clock());
    }

    // The list is 140 pixels wide and 86 high, with a border and the items "Item 0", "Item 1" and
    // so on.
    WindowHandle open_list(int items, std::uint32_t style = kListNotify)
    {
        dialog_ = open_dialog();
        const WindowHandle list = create_control(kListBoxClass, "", style | windowing::kStyleBorder,
                                                 Rect{10, 10, 150, 10 + 6 * 14 + 2}, dialog_, 3);
        for (int i = 0; i < items; ++i) add_item(list, "Item " + std::to_string(i));
        return list;
    }

    // The middle of an item, while the list is scrolled to the top.
    static Point item_point(WindowHandle list, int item)
    {
        const int height = static_cast<int>(
            windowing::send_message(windowing::Message{list, message::kGetItemHeight}));
        // The x of 20 lies inside the items' text, and the y is the middle of the item's row. This
        // holds only while item 0 is at the top.
        return Point{20, item * height + height / 2};
    }

    windowing::test::ManualClock clock_;
    WindowHandle dialog_ = 0;
};

TEST_F(ListBoxTest, ClicksKeysAndScriptsSelectAndTellTheParent)
{
    const WindowHandle list = open_list(4);
    // A worked count of `selchange` notices: clicking item 2 makes one, and clicking it again
    // after a wait changes nothing. The first Down goes to item 3 and makes one, while the second
    // Down is already at the last of four items. `select` to 0 makes one, and Home on item 0
    // changes nothing, for three in all.
    run_script({script::click(list, item_point(list, 2)), script::wait(1000),
                script::click(list, item_point(list, 2)), script::wait(1000),
                script::key(key::kDown, 0, list), script::key(key::kDown, 0, list),
                script::select(list, 0), script::key(key::kHome, 0, list)});
    EXPECT_EQ(notices_of("selchange"),
              (std::vector<std::string>{"3:selchange", "3:selchange", "3:selchange"}))
        << "a click and a key that change the selection and the script's selection; the rest "
           "change nothing";
    EXPECT_EQ(selected_item(list), 0);
    EXPECT_EQ(windowing::focus_window(), list);
    notices().clear();
    // Without a wait between them, the second click is a double click: it sends `dblclk` and no
    // second `selchange`.
    run_script({script::wait(1000), script::click(list, item_point(list, 1)),
                script::click(list, item_point(list, 1))});
    EXPECT_EQ(notices(), (std::vector<std::string>{"3:selchange", "3:dblclk"}));
    EXPECT_EQ(item_text(list, 1), "Item 1");
}

TEST_F(ListBoxTest, AListWithoutNotifyTellsNothing)
{
    const WindowHandle list = open_list(3, 0);
    run_script({script::click(list, item_point(list, 1)), script::select(list, 2)});
    EXPECT_EQ(selected_item(list), 2);
    EXPECT_EQ(notices(), (std::vector<std::string>{})) << "no notices, not even of the focus";
}

TEST_F(ListBoxTest, MultipleSelectionTogglesItemsByClickAndSpace)
{
    const WindowHandle list = open_list(5, kListNotify | kListMultipleSelection);
    // Worked through: clicks on 1, 3 and 1 leave only 3 selected. Down moves from item 1 to item 2
    // without selecting it, and Space toggles item 2 on. That leaves items 2 and 3 selected and
    // four `selchange` notices, one from each click and one from Space.
    run_script({script::click(list, item_point(list, 1)), script::wait(1000),
                script::click(list, item_point(list, 3)), script::wait(1000),
                script::click(list, item_point(list, 1)), script::key(key::kDown, 0, list),
                script::key(key::kSpace, 0, list)});
    std::vector<bool> selected;
    for (int i = 0; i < 5; ++i) selected.push_back(item_selected(list, i));
    EXPECT_EQ(selected, (std::vector<bool>{false, false, true, true, false}));
    EXPECT_EQ(notices_of("selchange").size(), 4u);
    // Index -1 selects every item, as the check on item 4 shows.
    set_item_selected(list, -1, true);
    EXPECT_TRUE(item_selected(list, 4));
    // Asking about item 9, which does not exist, answers -1.
    EXPECT_EQ(windowing::send_message(windowing::Message{list, message::kGetSelected, 9}), -1);
}

TEST_F(ListBoxTest, TheProgramManagesTheItemsAndTheSelectionFollows)
{
    const WindowHandle list = open_list(0);
    // Traced: b, then a inserted at 0, then d appended by index -1 at 2, then c inserted at 2,
    // giving a, b, c, d. `delete_item` returns the count that remains, so deleting a returns 3 and
    // moves the selected c to index 1.
    EXPECT_EQ(add_item(list, "b"), 0);
    EXPECT_EQ(insert_item(list, 0, "a"), 0);
    EXPECT_EQ(insert_item(list, -1, "d"), 2);
    EXPECT_EQ(insert_item(list, 2, "c"), 2);
    EXPECT_EQ(select_item(list, 2), 2);
    EXPECT_EQ(delete_item(list, 0), 3);
    EXPECT_EQ(selected_item(list), 1) << "the selection moves with its item";
    EXPECT_EQ(item_text(list, 1), "c");
    EXPECT_EQ(delete_item(list, 1), 2);
    EXPECT_EQ(selected_item(list), -1) << "deleting the selected item clears the selection";
    EXPECT_EQ(delete_item(list, 7), -1);
    EXPECT_EQ(select_item(list, 5), -1);
    EXPECT_EQ(item_text(list, 5), "");
    clear_items(list);
    EXPECT_EQ(item_count(list), 0);
    EXPECT_TRUE(notices().empty()) << "the program's changes are not the person's";
}

TEST_F(ListBoxTest, TheBarTheWheelAndTheSelectionScrollTheList)
{
    const WindowHandle list = open_list(0, kListNotify | windowing::kStyleVerticalScroll);
    for (int i = 0; i < 20; ++i) add_item(list, "Item " + std::to_string(i));
    // `shown` is the number of whole rows the client area holds, so the bar's range is the 20 -
    // `shown` items left over.
    const int shown = windowing::client_rect(list).height() /
                      static_cast<int>(windowing::send_message(
                          windowing::Message{list, message::kGetItemHeight}));
    const windowing::ScrollState bar = windowing::scroll_state(list, ScrollBar::Vertical);
    EXPECT_EQ(bar.maximum, 20 - shown);
    run_script({script::scroll(list, ScrollBar::Vertical, ScrollRequest::LineForward),
                script::scroll(list, ScrollBar::Vertical, ScrollRequest::PageForward)});
    // One line plus one page of `shown` rows scroll the top item to 1 + `shown`.
    EXPECT_EQ(top_item(list), 1 + shown);
    EXPECT_EQ(windowing::scroll_state(list, ScrollBar::Vertical).position, 1 + shown);
    run_script({script::scroll(list, ScrollBar::Vertical, ScrollRequest::ToEnd)});
    EXPECT_EQ(top_item(list), 20 - shown);
    // A wheel message with 1 moves the top item back toward the start by three.
    windowing::post_message(windowing::Message{list, MessageKind::MouseWheel, 1});
    settle();
    EXPECT_EQ(top_item(list), 20 - shown - 3);
    select_item(list, 0);
    EXPECT_EQ(top_item(list), 0) << "a selection is scrolled into sight";
    run_script({script::key(key::kEnd, 0, list)});
    EXPECT_EQ(selected_item(list), 19);
    EXPECT_EQ(top_item(list), 20 - shown);
    // The arrow at the bottom of the bar, pressed by the mouse.
    set_top_item(list, 0);
    const windowing::FrameParts parts = windowing::frame_parts(list);
    run_script(
        {script::click(list, Point{parts.verticalBar.left + 4, parts.verticalBar.bottom - 4})});
    EXPECT_EQ(top_item(list), 1);
}

// The bars a list asks for show while its items need them, each taking
// room from the other direction; with kListDisableNoScroll they stay,
// greyed while there is nothing to scroll.
TEST_F(ListBoxTest, ItsBarsShowWhileTheItemsNeedThem)
{
    constexpr std::uint32_t kBars =
        windowing::kStyleVerticalScroll | windowing::kStyleHorizontalScroll;
    const WindowHandle list = open_list(3, kListNotify | kBars);
    // The list shows and hides its bars through its own style bits, so reading those bits tells
    // which bars are showing.
    const auto shown = [list] { return windowing::window_style(list) & kBars; };
    const int itemHeight = static_cast<int>(
        windowing::send_message(windowing::Message{list, message::kGetItemHeight}));
    const int lines = windowing::client_rect(list).height() / itemHeight;
    EXPECT_EQ(shown(), 0u) << "three items fit";
    // 138 is the 140-pixel width less a one-pixel border on each side, with no bar taking room.
    EXPECT_EQ(windowing::client_rect(list).width(), 140 - 2);
    for (int i = 3; i < lines; ++i) add_item(list, "Item " + std::to_string(i));
    EXPECT_EQ(shown(), 0u) << "as many items as lines fit";
    add_item(list, "one more");
    EXPECT_EQ(shown(), windowing::kStyleVerticalScroll);
    // Wider than the list without the vertical bar, not wider than with it.
    set_horizontal_extent(list, 140 - 2 - 5);
    EXPECT_EQ(shown(), kBars) << "the vertical bar takes room from the items' width";
    delete_item(list, 0);
    // `lines` + 1 items less two leaves `lines` - 1, which fit without the vertical bar, and then
    // 133 fits the full width again.
    delete_item(list, 0);
    EXPECT_EQ(shown(), 0u) << "without the vertical bar the items are wide enough";
    while (item_count(list) > 2) delete_item(list, 0);
    set_horizontal_extent(list, 400);
    EXPECT_EQ(shown(), windowing::kStyleHorizontalScroll);
    EXPECT_EQ(windowing::scroll_state(list, ScrollBar::Horizontal).maximum,
              400 - windowing::client_rect(list).width());

    // A second dialog is opened and `dialog_` now names it; the first one stays open.
    const WindowHandle kept = open_list(3, kListNotify | kListDisableNoScroll | kBars);
    EXPECT_EQ(windowing::window_style(kept) & kBars, kBars);
    EXPECT_EQ(windowing::scroll_state(kept, ScrollBar::Vertical).maximum, 0) << "greyed";
}

TEST_F(ListBoxTest, TheSelectedItemAndTheBarShowInThePicture)
{
    const WindowHandle list = open_list(0, kListNotify | windowing::kStyleVerticalScroll);
    for (int i = 0; i < 10; ++i) add_item(list, "Item " + std::to_string(i));
    select_item(list, 1);
    settle();
    const WindowPicture picture = windowing::window_picture(dialog_);
    const Rect box = box_of(list);
    const int height = static_cast<int>(
        windowing::send_message(windowing::Message{list, message::kGetItemHeight}));
    const windowing::FrameParts parts = windowing::frame_parts(list);
    // The second row starts one pixel inside the border, one item height down, and is as wide as
    // the client area. More than half of it must show the selection colour.
    const Rect secondRow{box.left + 1, box.top + 1 + height, box.left + 1 + parts.client.width(),
                         box.top + 1 + 2 * height};
    EXPECT_GT(pixels_of(picture, secondRow, look(drawing::SystemColour::Selection)),
              secondRow.width() * height / 2);
    // The bar's strip runs along the right edge, inside the border, as wide as `frame_parts`
    // reports for the vertical bar.
    const Rect barBox{box.right - 1 - parts.verticalBar.width(), box.top + 1, box.right - 1,
                      box.bottom - 1};
    EXPECT_GT(pixels_of(picture, barBox, look(drawing::SystemColour::ScrollTrack)), 50)
        << "the bar's track";
}

} // namespace
} // namespace kavrix::controls::test
