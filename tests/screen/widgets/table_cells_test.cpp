// The values of table cells: transfers by row, column and the whole table
// in either order with counts and indexes that do not match, numbers and
// texts written and read back, the header row, editability, alignment,
// masks that refuse a value or a new mask, colours, inactive tables, and
// the stored values read after the dialog.

#include <functional>

#include "widget_fixture.h"

#include "screen/controls/controls.h"
#include "screen/widgets/table_widget.h"
#include "screen/widgets/widget_procedures.h"

namespace kavrix::widget_test {
namespace {

const TableCell &cell_at(int id, int row, int column)
{
    // IDs start at 1, so the table record is at index id - 1; qqGetCellIndex turns a row and
    // column into the index into cells, with header rows and columns counted.
    const TableRecord &t =
        *test::record()->screen.widgetState->widgetTable[static_cast<std::size_t>(id - 1)].table;
    return t.cells[static_cast<std::size_t>(qqGetCellIndex(t, row, column))];
}

std::string shown_in(int id, int row, int column)
{
    // The text the cell's own window shows, as opposed to the value read through gwgtbs.
    return ws::window_text(cell_at(id, row, column).cellWindow);
}

std::string cell_text(int id, int row, int column)
{
    // Filled with a sentinel, so a call that writes nothing leaves "unchanged" visible; 81 bytes
    // leave room for 80 characters and the terminator.
    char text[81] = "unchanged";
    gwgtbs(id, row, column, text);
    return text;
}

using TableCellsTest = WidgetTest;

TEST_F(TableCellsTest, TransfersFollowTheirModesAndToleratePartialCounts)
{
    const int main = wgini("VERT");
    const int table = wgtbl(main, 5, 2);
    const double values[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // RTAB fills the 5x2 table row by row, so 1..10 puts 3 at row 2, column 1; CTAB reads column
    // by column, giving the odd values first.
    swgtbl(table, values, 10, -1, 0, "RTAB");
    EXPECT_EQ(shown_in(table, 2, 1), "3") << "row by row";
    double columns[10] = {};
    gwgtbl(table, columns, 10, 0, "CTAB");
    EXPECT_EQ(std::vector<double>(columns, columns + 10),
              (std::vector<double>{1, 3, 5, 7, 9, 2, 4, 6, 8, 10}));
    const double row[] = {71, 72};
    // With the ROW mode the index selects the row: 4 is inside the 5 rows, but 6 is outside them
    // and raises the box.
    swgtbl(table, row, 2, -1, 4, "ROW");
    EXPECT_EQ(shown_in(table, 4, 2), "72");
    EXPECT_EQ(boxes_of([&] { swgtbl(table, row, 2, -1, 6, "ROW"); }),
              std::vector<std::string>{error_box("swgtbl", "Index does not match")});
    double read[3] = {-1, -1, -1};
    // Three elements for a two-column row raise the box, yet the two cells are still copied and
    // the third slot keeps -1.
    EXPECT_EQ(boxes_of([&] { gwgtbl(table, read, 3, 4, "ROW"); }),
              std::vector<std::string>{error_box("gwgtbl", "Number of elements does not match")});
    EXPECT_EQ(std::vector<double>(read, read + 3), (std::vector<double>{71, 72, -1}))
        << "the cells of the row are read all the same";
    const double one[] = {42};
    // One element for a five-row column raises the box but still writes row 1; row 2 keeps its 4
    // from the RTAB fill.
    EXPECT_EQ(boxes_of([&] { swgtbl(table, one, 1, -1, 2, "COLU"); }),
              std::vector<std::string>{error_box("swgtbl", "Number of elements does not match")});
    EXPECT_EQ(shown_in(table, 1, 2), "42");
    EXPECT_EQ(shown_in(table, 2, 2), "4") << "only what the array holds";
    // With a null array the box is raised and row 1 keeps its earlier value.
    EXPECT_EQ(boxes_of([&] { swgtbl(table, nullptr, 2, -1, 1, "ROW"); }),
              std::vector<std::string>{error_box("swgtbl", "Number of elements does not match")});
    EXPECT_EQ(shown_in(table, 1, 1), "1");
    run_dialog({ws::script::menu(kMenuOkId)});
}

TEST_F(TableCellsTest, NumbersAndTextsAreWrittenAndReadBackThroughTheirMasks)
{
    // COLU gives the table a header row 0, which the header write below needs.
    swgopt("COLU", "HEAD");
    const int main = wgini("VERT");
    const int table = wgtbl(main, 3, 2);
    // Two digits show 3.14159 as "3.14"; with -1 digits it shows as "3".
    swgtbf(table, 3.14159, 2, 1, 1, "VALU");
    EXPECT_EQ(cell_text(table, 1, 1), "3.14");
    swgtbf(table, 3.14159, -1, 3, 1, "VALU");
    EXPECT_EQ(cell_text(table, 3, 1), "3");
    // A D exponent is accepted as written, so "1.5D3" reads back as 1500.
    swgtbs(table, "1.5D3", 1, 2, "VALU");
    EXPECT_EQ(gwgtbf(table, 1, 2), 1500.0);
    swgtbs(table, "Head", 0, 2, "VALU");
    EXPECT_EQ(shown_in(table, 0, 2), "Head");
    swgtbs(table, "ALPH", 2, 1, "VERI");
    EXPECT_EQ(cell_at(table, 2, 1).cellVerifyMode, 6);
    // Changing the alignment puts in a new edit control, and the check below confirms it keeps the
    // cell's text.
    swgtbs(table, "RIGH", 1, 1, "ALIG");
    const TableCell &aligned = cell_at(table, 1, 1);
    EXPECT_EQ(ws::window_style(aligned.cellWindow) & controls::kEditAlignMask,
              controls::kEditRight);
    EXPECT_EQ(shown_in(table, 1, 1), "3.14") << "the text goes with the new control";
    // Rows and columns of -1 address every cell, but header cells still stay read-only.
    swgtbs(table, "ON", -1, -1, "EDIT");
    EXPECT_EQ(cell_at(table, 3, 2).cellEditable, 1);
    EXPECT_EQ(cell_at(table, 0, 1).cellEditable, 0) << "headers stay read-only";

    struct Case {
        const char *name;
        std::function<void()> call;
        std::string box;
    };
    const std::vector<Case> refusals = {
        {"a number into a letters cell", [&] { swgtbi(table, 12, 2, 1, "VALU"); },
         error_box("swgtbi", "Value does not match verify mask")},
        {"a mask the text breaks", [&] { swgtbs(table, "DIGI", 1, 1, "VERI"); },
         error_box("swgtbs", "Verify mask does not match current cell value")},
        {"the header row of the getters", [&] { EXPECT_EQ(gwgtbi(table, 0, 1), 0); },
         error_box("gwgtbi", "Parameter is out of range")},
        {"a row beyond the table", [&] { swgtbs(table, "x", 4, 1, "VALU"); },
         error_box("swgtbs", "Parameter out of range")},
        {"digits below -2", [&] { swgtbf(table, 1.0, -3, 1, 1, "VALU"); },
         error_box("swgtbf", "Bad number of digits")},
        {"an unknown option", [&] { swgtbs(table, "x", 1, 1, "FOO"); },
         error_box("SWGTBS", "Not allowed parameter FOO")},
        {"a widget that is no table", [&] { EXPECT_EQ(gwgtbf(main, 1, 1), 0.0); },
         error_box("gwgtbf", "Widget is not a Table Widget")},
        {"no widget", [&] { swgtbi(table + 5, 1, 1, 1, "VALU"); },
         error_box("swgtbi", "Not allowed ID")},
    };
    // Each refusal must raise exactly one box with the expected function name and text.
    for (const Case &c : refusals) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(boxes_of(c.call), std::vector<std::string>{c.box});
    }
    EXPECT_EQ(cell_text(table, 2, 1), "") << "the refused number left the cell empty";
    EXPECT_EQ(cell_at(table, 1, 1).cellVerifyMode, 0) << "the refused mask was not taken";

    // While the table is inactive the setter is ignored without a box, so cell (3, 2) stays empty.
    swgatt(table, "INAC", "STAT");
    swgtbs(table, "later", 3, 2, "VALU");
    EXPECT_EQ(cell_text(table, 3, 2), "") << "an inactive table ignores the setters";
    swgatt(table, "ACTI", "STAT");
    run_dialog({ws::script::menu(kMenuOkId)});
    // After OK the stored values can still be read, but a setter raises the box about wgini and
    // wgfin.
    EXPECT_EQ(gwgtbf(table, 1, 1), 3.14) << "the values taken by OK";
    EXPECT_EQ(boxes_of([&] { swgtbs(table, "x", 1, 1, "VALU"); }),
              std::vector<std::string>{error_box("swgtbs", "No call between wgini and wgfin")});
}

TEST_F(TableCellsTest, AHeaderRowIsWrittenOnlyWhenTheTableHasOne)
{
    const int main = wgini("VERT");
    const int table = wgtbl(main, 2, 2);
    // This table has no header row, so writing row 0 changes none of the data cells.
    swgtbs(table, "Head", 0, -1, "VALU");
    for (int row = 1; row <= 2; ++row)
        for (int column = 1; column <= 2; ++column) EXPECT_EQ(shown_in(table, row, column), "");
    run_dialog({ws::script::menu(kMenuOkId)});
}

TEST_F(TableCellsTest, CellsShowTheirOwnColoursUntilTheSystemsAgain)
{
    swgopt("ON", "EDIT");
    const int main = wgini("VERT");
    const int table = wgtbl(main, 1, 2);
    reawgt();
    const auto inside = [&] {
        settle_widgets();
        const ws::WindowPicture p = ws::window_picture(cell_at(table, 1, 1).cellWindow);
        // Samples a pixel three pixels in from the cell's right edge at half height, inside the
        // cell but clear of its text.
        return p.pixels[static_cast<std::size_t>(p.height / 2) * p.width + p.width - 3];
    };
    swgtbi(table, 0x0000FF, 1, 1, "BACK"); // red in the low byte
    // The colour is given with red in the low byte and shows as 0xFF0000 in the picture.
    EXPECT_EQ(inside(), 0xFF0000u);
    EXPECT_EQ(cell_at(table, 1, 2).cellColourFlags, 0) << "only the addressed cell";
    // SYST on every cell sets the colours back, and the cell shows white again.
    swgtbi(table, 0, -1, -1, "SYST");
    EXPECT_EQ(inside(), 0xFFFFFFu);
    run_dialog({ws::script::menu(kMenuOkId)});
}

} // namespace
} // namespace kavrix::widget_test
