// The table widget as the rest of the widget folder sees it: its record and
// cells, where a cell sits in the record, the verify masks of the cells,
// the scrolling and grid of a table, and what the window procedure of the
// main widget hands to it (the cells' notices, scroll requests and colour
// questions, and the texts taken when the dialog is accepted).
#pragma once
#ifndef KAVRIX_BUILDING
#error "table_widget.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/drawing/drawing_layer.h"
#include "screen/platform/window_system.h"

namespace kavrix {

struct WidgetState;

// Characters a cell keeps.
inline constexpr std::size_t kCellTextUnits = 80;

// Values of TableRecord::headers (swgopt HEAD) and borders (swgopt BORD).
inline constexpr int kHeadersNone = 0, kHeaderRow = 1, kHeaderColumn = 2, kHeadersBoth = 3;
inline constexpr int kBordersNone = 0, kBordersBoth = 1, kBordersRows = 2, kBordersColumns = 3;

// One cell: an edit control in the table window.
struct TableCell {
    int cellX = 0, cellY = 0; // in the unscrolled table window
    int cellWidth = 0, cellHeight = 0;
    int cellRow = 0, cellColumn = 0;  // as the user counts them; 0 the headers
    std::u16string cellText;          // the stored text, at most kCellTextUnits
    std::uint8_t cellEditable = 0;    // 1 the user may edit it
    std::uint8_t cellAlign = 0;       // 0 left, 1 centre, 2 right
    std::uint8_t cellColourFlags = 0; // bit 0 own background, bit 1 own text colour
    std::uint8_t cellVerifyMode = 0;  // the verify mask 0 to 13
    windowing::WindowHandle cellWindow = 0;
    drawing::Brush cellBrush;         // with bit 0
    std::uint32_t cellTextColour = 0; // 0x00BBGGRR, with bit 1
    std::uint32_t cellBackColour = 0; // 0x00BBGGRR, with bit 0
    windowing::WindowProcedure cellOldProc = nullptr;
};

// A table of rowCount x columnCount data cells with optional header row and
// column; its cells row by row, headers included.
struct TableRecord {
    int rowCount = 0, columnCount = 0;
    int tableX = 0, tableY = 0;            // the table window in the main widget's client
    int clientWidth = 0, clientHeight = 0; // of the table window, each plus 1
    int cellsWidth = 0, cellsHeight = 0;   // sums of the column widths and row heights
    std::uint8_t borders = kBordersBoth;
    std::uint8_t headers = kHeadersNone;
    std::uint8_t tableFrame = 1;
    std::uint8_t scrollBars = 0; // 0 none, 1 horizontal, 2 vertical, 3 both
    int defaultColumnWidth = 0;
    int rowHeight = 0;                            // lineHeight x 4 / 3
    std::vector<int> columnWidths;                // pixels of every column, header column first
    std::vector<int> rowFactors;                  // lines of the first rows (nothing sets them)
    int horizontalScroll = 0, verticalScroll = 0; // 0 to 100
    std::vector<TableCell> cells;
    int editedCell[2] = {}; // row and column handed to the cell callback
};

// Rows and columns with the headers.
int table_rows(const TableRecord &t);
int table_columns(const TableRecord &t);
bool has_header_row(const TableRecord &t);
bool has_header_column(const TableRecord &t);

// Position in cells of a cell the caller has checked (qqGetCellIndex).
int qqGetCellIndex(const TableRecord &t, int row, int column);

// Puts text into a cell's control without its being taken for an edit.
void set_cell_control_text(WidgetState *s, const TableCell &cell, std::u16string_view text);
// The text a cell's control shows, at most `units` characters.
std::u16string cell_control_text(const TableCell &cell, std::size_t units);

// Makes the edit control of a cell of the table at index (shown at the
// table's scroll offsets), with the widget font, subclassed for Tab and
// Return; its style follows the cell's editability and alignment.
void make_cell_control(WidgetState *s, int index, TableCell &cell);

// Moves the cells of the table at index to its scroll positions.
void qqScrollTable(WidgetState *s, int index);
// Draws the grid lines of the table at index, or of every table for -1.
void qqPlotTables(WidgetState *s, int index);
// Draws the grid of the table whose window is `window`, if it is one, with
// the context of its paint: the cells and their grid show in one picture.
void paint_table_grid(WidgetState *s, windowing::WindowHandle window, drawing::DeviceContext &dc);

// What KavWidget hands on: a person's scroll request on the table window,
// the notices of a cell (edits checked by the cell's mask, Return and
// clicks in read-only cells, the cell callbacks), the colours a cell asks
// for (false when the window is no cell with colours of its own), and the
// cell texts taken when the dialog's values are.
void scroll_table(WidgetState *s, int index, const windowing::Message &m);
void table_cell_command(WidgetState *s, int index, const windowing::Message &m);
bool table_cell_colours(WidgetState *s, const windowing::Message &m);
void save_table_texts(WidgetState *s, int index);

} // namespace kavrix
