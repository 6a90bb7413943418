// Lists, drop-down lists and radio boxes as a person sees and uses them:
// the height and scroll bars of lists by their kind and the visible lines,
// the selection given, chosen and set, the dropped list's width, and the
// layouts of radio boxes with the value every item keeps.

#include "widget_fixture.h"

#include "screen/controls/controls.h"
#include "screen/widgets/widget_procedures.h"

namespace kavrix::widget_test {
namespace {

// Adds to the shared widget fixture one helper that reads the value stored for a widget.
class WidgetListsTest : public WidgetTest {
protected:
    static int value_of(int id)
    {
        // Widget IDs count from 1 and the table from 0, so ID 4 is read from entry 3.
        return widgets().widgetTable[static_cast<std::size_t>(id - 1)].value;
    }
};

// 12 items A|B|...|L.
std::string twelve_items()
{
    // The list starts with its first item, so the loop only has to put a bar before each later
    // one.
    std::string list = "A";
    // Letters B to L add eleven items, each behind a "|", which makes twelve items in all.
    for (char c = 'B'; c <= 'L'; ++c) list += std::string("|") + c;
    return list;
}

TEST_F(WidgetListsTest, ListsAreSizedAndScrolledByTheirKind)
{
    const LayoutUnits u = standard_layout_units();
    // Masking the window style with both bars lets one comparison check which bars are present and
    // which are absent.
    const std::uint32_t bars = ws::kStyleVerticalScroll | ws::kStyleHorizontalScroll;
    struct Case {
        const char *kind;
        const char *items;
        int lines;           // height in lines
        std::uint32_t style; // scroll bars of the window
    };
    // The twelve items are kept in a named string, so the pointers that cases takes from c_str()
    // stay valid through the whole loop.
    const std::string twelve = twelve_items();
    // AUTO shows a bar only while the items need it: twelve short items
    // need no horizontal one, which would hide half of the eighth line.
    const Case cases[] = {
        {"AUTO", "A|B|C", 4, 0},
        {"AUTO", twelve.c_str(), 9, ws::kStyleVerticalScroll},
        {"SCRO", "A|B|C", 9, bars},
        {"NOSC", twelve.c_str(), 13, 0},
        {"VSCR", "A|B|C", 9, ws::kStyleVerticalScroll},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.items);
        // swgtyp sets the kind of the lists made after it, so each case creates its list only
        // after setting the kind.
        swgtyp(c.kind, "LIST");
        const int main = wgini("VERT");
        const int list = wglis(main, c.items, 1);
        ASSERT_GT(list, 0);
        const ws::WindowHandle window = window_of_widget(list);
        // The frame is a whole number of lines high: three AUTO items give 4 lines, and twelve
        // NOSC items give 13.
        EXPECT_EQ(frame_of_widget(list).height(), c.lines * u.lineHeight);
        EXPECT_EQ(ws::window_style(window) & bars, c.style);
        EXPECT_EQ(controls::item_count(window), itmcnt(c.items));
        const int itemHeight = static_cast<int>(
            ws::send_message(ws::Message{window, controls::message::kGetItemHeight}));
        // At least as many whole items as there are, up to eight, fit in the client area; a
        // horizontal bar under the twelve AUTO items would break this.
        EXPECT_GE(ws::client_rect(window).height() / itemHeight, std::min(itmcnt(c.items), 8))
            << "whole lines";
        // Each case ends its dialog with OK, so the next wgini starts a new main widget.
        run_dialog({ws::script::menu(kMenuOkId)});
    }
    // Sets the AUTO kind again so that later tests make their lists with it.
    swgtyp("AUTO", "LIST");
}

TEST_F(WidgetListsTest, TheSelectionIsGivenChosenAndSet)
{
    const int main = wgini("VERT");
    // A selection of 0 creates the list with no item chosen.
    const int none = wglis(main, "A|B|C", 0);
    std::vector<std::string> boxes;
    int tooFar = 0;
    // Asking for item 4 of three items gives an error box, but the list is still created.
    boxes = boxes_of([&] { tooFar = wglis(main, "A|B|C", 4); });
    EXPECT_EQ(boxes,
              (std::vector<std::string>{error_box("wglis", "Selected list element out of range")}));
    // The control counts items from 0 and uses -1 for none, while gwglis counts from 1 and uses 0
    // for none.
    EXPECT_EQ(controls::selected_item(window_of_widget(none)), -1);
    EXPECT_EQ(gwglis(none), 0);
    EXPECT_EQ(controls::selected_item(window_of_widget(tooFar)), 0) << "item 1 instead";
    EXPECT_EQ(gwglis(tooFar), 1);

    // Item 3, counted from 1, is the control's item 2.
    swglis(tooFar, 3);
    EXPECT_EQ(controls::selected_item(window_of_widget(tooFar)), 2);
    EXPECT_EQ(gwglis(tooFar), 3);
    // A 0 clears the selection, just as it does when the list is created.
    swglis(tooFar, 0);
    EXPECT_EQ(controls::selected_item(window_of_widget(tooFar)), -1);
    EXPECT_EQ(gwglis(tooFar), 0);
    // A value past the last item is refused, and the selection keeps its earlier value 0.
    EXPECT_EQ(boxes_of([&] { swglis(tooFar, 4); }),
              (std::vector<std::string>{error_box("swglis", "Not allowed value")}));
    EXPECT_EQ(gwglis(tooFar), 0);

    // The script chooses control item 1, which gwglis then reports as item 2.
    run_dialog({ws::script::select(window_of_widget(none), 1), ws::script::menu(kMenuOkId)});
    EXPECT_EQ(gwglis(none), 2) << "the person's choice, read after the dialog";
    // The main widget is not a list, so gwglis refuses its ID.
    EXPECT_EQ(boxes_of([&] { gwglis(main); }),
              (std::vector<std::string>{error_box("gwglis", "Not allowed ID")}));
}

TEST_F(WidgetListsTest, DropDownListsOpenAsWideAsAskedAndKeepTheirLineHeight)
{
    const LayoutUnits u = standard_layout_units();
    // The dropped-list width is set to -300 for the lists made after it; the list is expected to
    // drop 300 pixels wide.
    swgiop(-300, "DLIS");
    const int main = wgini("VERT");
    const int drop = wgdlis(main, "one|two|three", 2);
    const WidgetEntry &e = widgets().widgetTable[static_cast<std::size_t>(drop - 1)];
    // A drop-down list is one and a half lines high; a line height of 16 would give 24.
    EXPECT_EQ(e.pixelHeight, u.lineHeight * 3 / 2);
    EXPECT_EQ(e.extra, frame_of_widget(drop).width());
    EXPECT_EQ(gwglis(drop), 2);
    int droppedWidth = 0;
    // The dropped list is measured while the dialog runs, between showing and hiding it.
    run_dialog({ws::script::run([&] {
                    controls::show_drop_down(window_of_widget(drop), true);
                    droppedWidth =
                        ws::window_rect(controls::dropped_list(window_of_widget(drop))).width();
                    controls::show_drop_down(window_of_widget(drop), false);
                }),
                ws::script::select(window_of_widget(drop), 2), ws::script::menu(kMenuOkId)});
    EXPECT_EQ(droppedWidth, 300);
    EXPECT_EQ(gwglis(drop), 3);
    // Sets the dropped-list width back to 0 for later tests.
    swgiop(0, "DLIS");
}

TEST_F(WidgetListsTest, RadioBoxesLayTheirItemsOutInAColumnARowOrAGrid)
{
    const LayoutUnits u = standard_layout_units();
    // Every radio box here is 20 characters wide, and the item buttons share that width.
    const int width = 20 * u.charWidth;
    struct Case {
        const char *layout;
        const char *items;
        int columns;
        int rows;
    };
    // GRID: 20 characters of width over items of 5 bytes give two columns;
    // over items of 1 byte as many as it holds, more than there are items.
    const Case cases[] = {{"VERT", "a|b|c", 1, 3},
                          {"HORI", "a|b|c", 3, 1},
                          {"GRID", "aaaaa|bbbbb|ccccc", 2, 2},
                          {"GRID", "a|b|c", width / (u.charWidth + 5), 1}};
    // The last case holds one row only if more than three columns fit into the width.
    ASSERT_GT(cases[3].columns, 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.items);
        swgtyp(c.layout, "BOX");
        const int main = wgini("VERT");
        const int box = wgbox(main, c.items, 1);
        // The box's own ID is the ID of its first item, and the other items follow at the next
        // IDs.
        ASSERT_EQ(box, main + 1) << "the ID of the first item";
        // Columns split the width evenly: two columns make each button 10 characters wide.
        const int buttonWidth = width / c.columns;
        const ws::Rect first = frame_of_widget(box);
        for (int k = 0; k < 3; ++k) {
            const ws::Rect r = frame_of_widget(box + k);
            EXPECT_EQ(r.width(), buttonWidth);
            // Item k goes to column k % columns and row k / columns; with 2 columns, item 2 starts
            // row 1 at the left edge, one line and one vertical spacing down.
            EXPECT_EQ(r.left - first.left, (k % c.columns) * buttonWidth);
            EXPECT_EQ(r.top - first.top, (k / c.columns) * (u.lineHeight + u.vSpacing));
        }
        const WidgetEntry &e = widgets().widgetTable[static_cast<std::size_t>(box - 1)];
        EXPECT_EQ(e.pixelWidth, width);
        // Rows are a line high with a vertical spacing between them, so two rows take 2 lines plus
        // 1 spacing.
        EXPECT_EQ(e.pixelHeight, c.rows * u.lineHeight + (c.rows - 1) * u.vSpacing);
        run_dialog({ws::script::menu(kMenuOkId)});
    }
    // Sets the VERT layout again for the boxes of later tests.
    swgtyp("VERT", "BOX");
}

TEST_F(WidgetListsTest, ClickedAndSetRadioItemsCheckOneAndShareTheValue)
{
    const int main = wgini("VERT");
    const int box = wgbox(main, "a|b|c", 1);
    // Reads the check state of the three item buttons, which sit at IDs box, box + 1 and box + 2.
    const auto checks = [box] {
        std::vector<int> marks;
        for (int k = 0; k < 3; ++k)
            marks.push_back(controls::button_check(window_of_widget(box + k)));
        return marks;
    };
    // The value 1 given at creation checks the first item.
    EXPECT_EQ(checks(), (std::vector<int>{1, 0, 0}));
    swgbox(box, 3);
    EXPECT_EQ(checks(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(gwgbox(box), 3);
    // The value 5 is stored even though no item has that number.
    swgbox(box, 5);
    EXPECT_EQ(checks(), (std::vector<int>{0, 0, 0})) << "an item past the last unchecks all";
    EXPECT_EQ(gwgbox(box), 5);
    std::vector<int> clicked;
    // The click at 3,3 falls inside the second item's button and checks only that item.
    run_dialog({ws::script::click(window_of_widget(box + 1), ws::Point{3, 3}),
                ws::script::run([&] { clicked = checks(); }), ws::script::menu(kMenuOkId)});
    EXPECT_EQ(clicked, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(gwgbox(box), 2);
    // The third item's entry holds the box's value as well, here 2 after the click.
    EXPECT_EQ(value_of(box + 2), 2) << "every item keeps the box's value";
}

} // namespace
} // namespace kavrix::widget_test
