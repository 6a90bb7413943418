// The table widget (wgtbl): a window of the class "TableWidget" holding one
// edit control per cell, with header row and column, column widths from
// swgray, a vertical scroll bar when not every row fits and a horizontal one
// when the columns overflow. The grid lines are drawn between the cells on
// every paint; scrolling moves the cells. The cells report edits checked by
// their verify masks, and Return and clicks in read-only cells, to the
// table's cell callback with the row and column.

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "kavrix.h"
#include "screen/controls/controls.h"
#include "screen/drawing/standard_look.h"
#include "screen/widgets/table_widget.h"
#include "screen/widgets/text_coding.h"
#include "screen/widgets/text_fields.h"
#include "screen/widgets/widget_creation.h"
#include "screen/widgets/widget_layout.h"
#include "screen/widgets/widget_procedures.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

namespace ws = windowing;

// Each cell is a window: a table of more cells could not be shown usefully,
// and a wrong count must not make millions of windows.
constexpr long long kMostTableCells = 65536;
// The notice a cell sends its table for Return and clicks in a read-only cell.
constexpr int kCellPressed = 0x202;
// Scroll positions of a table's bars.
constexpr int kTableScrollRange = 100;

TableRecord *table_at(WidgetState &s, int index)
{
    // Any index, even one out of range or of another widget type, gives null instead of a record,
    // so callers only have to check for null.
    if (index < 0 || index >= s.widgetCount) return nullptr;
    WidgetEntry &e = s.widgetTable[static_cast<std::size_t>(index)];
    return e.widgetType == kWidgetTable ? e.table.get() : nullptr;
}

ws::WindowHandle table_window(const WidgetState &s, int index)
{
    // No range check: index must already be a valid widget index.
    return s.widgetWindows[static_cast<std::size_t>(index)];
}

int row_height(const TableRecord &t, int row)
{
    // rowFactors multiplies the height of a row counted from the first shown row (the header row,
    // if there is one); e.g. rowHeight 20 with factor 2 gives 40. Rows beyond the vector use
    // rowHeight itself.
    if (row < static_cast<int>(t.rowFactors.size()))
        return t.rowFactors[static_cast<std::size_t>(row)] * t.rowHeight;
    return t.rowHeight;
}

// The offsets of the cells at the table's scroll positions.
ws::Point scroll_offsets(const TableRecord &t)
{
    // clientWidth is stored one pixel larger than the client area, so this span is the hidden
    // width. Example: cellsWidth 500, clientWidth 301, position 50 gives 200*50/100 = 100; at 100
    // the last column reaches the right edge.
    const long long ox = static_cast<long long>(t.cellsWidth - t.clientWidth + 1) *
                         t.horizontalScroll / kTableScrollRange;
    const long long oy = static_cast<long long>(t.cellsHeight - t.clientHeight + 1) *
                         t.verticalScroll / kTableScrollRange;
    // When the cells fit, the span is negative and the offset stays 0.
    return ws::Point{static_cast<int>(std::max(ox, 0LL)), static_cast<int>(std::max(oy, 0LL))};
}

// ---- Creation ---------------------------------------------------------------

std::uint32_t cell_style(const TableCell &cell)
{
    // Auto horizontal scroll is always on so long texts can be typed; cellAlign 0 leaves the
    // default left alignment.
    std::uint32_t style = controls::kEditAutoHScroll;
    if (cell.cellEditable == 0) style |= controls::kEditReadOnly;
    if (cell.cellAlign == 1) style |= controls::kEditCenter;
    if (cell.cellAlign == 2) style |= controls::kEditRight;
    return style;
}

// Widths of the columns (step 8 of wgtbl): characters above 0.001,
// percentages of the table's width below -0.001, else the default width;
// the sum of the percentages given.
int column_widths(const WidgetState &s, TableRecord &t, int columns, int inner)
{
    // Example: charWidth 8 and f = 10 give 80.5, stored as 80; f = -25 with inner 400 gives 100.5,
    // stored as 100, and adds 25 to the percentage sum.
    int percentSum = 0;
    t.columnWidths.assign(static_cast<std::size_t>(columns), t.defaultColumnWidth);
    // Columns beyond the given widths, and values between -0.001 and 0.001, keep the default
    // width.
    const int given = std::min(static_cast<int>(s.tableColumnWidths.size()), columns);
    for (int c = 0; c < given; ++c) {
        const double f = s.tableColumnWidths[static_cast<std::size_t>(c)];
        double width = t.defaultColumnWidth;
        if (f > 0.001) {
            width = f * s.charWidth + 0.5;
        } else if (f < -0.001) {
            width = -f * inner / 100 + 0.5;
            percentSum =
                layout_pixels(percentSum + static_cast<long long>(std::clamp(
                                               0.5 - f, 0.0, static_cast<double>(kLayoutLimit))));
        }
        // Each width is held between 0 and kLayoutLimit before the cast.
        t.columnWidths[static_cast<std::size_t>(c)] =
            static_cast<int>(std::clamp(width, 0.0, static_cast<double>(kLayoutLimit)));
    }
    return percentSum;
}

long long sum_of(const std::vector<int> &values)
{
    // Summed in long long so layout_pixels can bound a total that would overflow int.
    long long sum = 0;
    for (int v : values) sum += v;
    return sum;
}

// The scroll bars of a new table (steps 5 and 10 of wgtbl).
int table_scroll_bars(const WidgetState &s, const TableRecord &t, int visibleRows, int inner,
                      int percentSum)
{
    // Bit 1 is the horizontal bar and bit 2 the vertical one (see make_table_window); tableScroll
    // 1 asks for both.
    int bars = s.tableScroll == 1 ? 3 : 0;
    // Hidden rows need the vertical bar; with tableScroll 2 every row is shown, so this never
    // fires.
    if (visibleRows < table_rows(t) && bars == 0) bars = 2;
    const bool ownWidths = static_cast<int>(s.tableColumnWidths.size()) == table_columns(t);
    // Overflowing columns get the horizontal bar unless their percentages sum to exactly 100 or
    // every column was given its own width.
    if (percentSum != 100 && !ownWidths && t.cellsWidth > inner) bars = 3;
    // The vertical bar takes width from the client area; if the cells then no longer fit, the
    // horizontal bar is added too.
    if (bars == 2 && inner - ws::screen_metric(ws::Metric::VerticalScrollWidth) < t.cellsWidth)
        bars = 3;
    return bars;
}

ws::WindowHandle make_table_window(WidgetState *s, int index, const ws::Rect &frame, int bars,
                                   bool framed)
{
    ws::WindowParams params;
    params.className = kTableWidgetClass;
    params.style = ws::kStyleChild | ws::kStyleVisible | (framed ? ws::kStyleBorder : 0) |
                   ((bars & 1) ? ws::kStyleHorizontalScroll : 0) |
                   ((bars & 2) ? ws::kStyleVerticalScroll : 0);
    params.x = frame.left;
    params.y = frame.top;
    params.width = frame.width();
    params.height = frame.height();
    params.parent = s->mainClientWindow;
    // Using the widget index as the control id lets MyTableProc and table_cell_colours find the
    // table from a cell, since cells carry the same id.
    params.controlId = index;
    const ws::WindowHandle window = ws::create_window(params);
    // Both bars get the 0 to 100 range even when the window has none, matching kTableScrollRange
    // in scroll_offsets.
    ws::set_scroll_range(window, ws::ScrollBar::Horizontal, 0, kTableScrollRange);
    ws::set_scroll_range(window, ws::ScrollBar::Vertical, 0, kTableScrollRange);
    return window;
}

// The cells, row by row (step 14 of wgtbl).
void make_cells(WidgetState *s, int index, TableRecord &t)
{
    const int rows = table_rows(t), columns = table_columns(t);
    const bool rowLines = t.borders == kBordersBoth || t.borders == kBordersRows;
    const bool columnLines = t.borders == kBordersBoth || t.borders == kBordersColumns;
    int y = 0;
    // Cells are filled row-major, headers included, which is the order qqGetCellIndex assumes.
    for (int r = 0; r < rows; ++r) {
        int x = 0;
        const int height = row_height(t, r);
        for (int c = 0; c < columns; ++c) {
            const int width = t.columnWidths[static_cast<std::size_t>(c)];
            TableCell &cell = t.cells[static_cast<std::size_t>(r) * columns + c];
            cell.cellX = x;
            cell.cellY = y;
            // A cell leaves its last pixel free where a grid line follows; draw_grid draws at
            // bottom - 1 and right - 1.
            cell.cellHeight = height - ((rowLines || (r == rows - 1 && t.tableFrame)) ? 1 : 0);
            cell.cellWidth = width - ((columnLines || (c == columns - 1 && t.tableFrame)) ? 1 : 0);
            // Header cells get row or column 0, so data cells are numbered from 1 whether or not
            // there are headers.
            cell.cellRow = has_header_row(t) ? r : r + 1;
            cell.cellColumn = has_header_column(t) ? c : c + 1;
            const bool header = cell.cellRow == 0 || cell.cellColumn == 0;
            // Header cells are never editable and have verify mode 0 (NONE).
            cell.cellEditable = header ? 0 : s->tableEditable;
            cell.cellVerifyMode = header ? 0 : s->verifyMode;
            cell.cellAlign = s->tableAlign;
            make_cell_control(s, index, cell);
            x = layout_pixels(static_cast<long long>(x) + width);
        }
        y = layout_pixels(static_cast<long long>(y) + height);
    }
}

int add_table(WidgetState *s, int parent, int nrows, int ncols)
{
    qqSetWidget(s, parent, kWidgetTable);
    // The entry is taken by counting up first; give_back_entry returns it if the record cannot be
    // made.
    const int d = s->widgetCount++;
    WidgetEntry &e = s->widgetTable[static_cast<std::size_t>(d)];
    e.table.reset(new (std::nothrow) TableRecord());
    // Example: 3 rows and 4 columns with both headers make 4*5 = 20 cells.
    const long long cellCount = (static_cast<long long>(nrows) + (s->tableHeaders & 1 ? 1 : 0)) *
                                (static_cast<long long>(ncols) + (s->tableHeaders & 2 ? 1 : 0));
    // More than kMostTableCells cells are reported like a failed allocation.
    if (e.table == nullptr || cellCount > kMostTableCells) {
        show_widget_error(s, "Not enough memory");
        give_back_entry(s, d);
        return -1;
    }
    TableRecord &t = *e.table;
    t.rowCount = nrows;
    t.columnCount = ncols;
    t.borders = s->tableBorders;
    t.headers = s->tableHeaders;
    t.tableFrame = s->widgetFrame;
    t.cells.resize(static_cast<std::size_t>(cellCount));
    // Example: a lineHeight of 15 gives rows 20 pixels high.
    t.rowHeight = s->lineHeight * 4 / 3;
    int visible = s->tableVisibleRows;
    // A negative or too large visible count, or tableScroll 2, shows every row.
    if (visible >= table_rows(t) || s->tableScroll == 2 || visible < 0) visible = table_rows(t);
    int height = 0;
    for (int r = 0; r < visible; ++r)
        height = layout_pixels(static_cast<long long>(height) + row_height(t, r));
    const bool form = s->widgetTable[static_cast<std::size_t>(parent)].layout == kLayoutForm;
    ws::Rect frame = place_widget(s, d, form ? 0 : height);
    // Two pixels come off the placed width, held at 0 or more; the window is made that narrower
    // width.
    const int inner = std::max(frame.width() - 2, 0);
    frame.right = frame.left + inner;
    // The default width divides the width among all columns including the header column; e.g. 400
    // pixels over 4 columns gives 100.
    t.defaultColumnWidth = inner / table_columns(t);
    const int percentSum = column_widths(*s, t, table_columns(t), inner);
    t.cellsWidth = layout_pixels(sum_of(t.columnWidths));
    for (int r = 0; r < table_rows(t); ++r)
        t.cellsHeight = layout_pixels(static_cast<long long>(t.cellsHeight) + row_height(t, r));
    t.scrollBars = static_cast<std::uint8_t>(table_scroll_bars(*s, t, visible, inner, percentSum));
    const ws::WindowHandle window = make_table_window(s, d, frame, t.scrollBars, t.tableFrame);
    s->widgetWindows[static_cast<std::size_t>(d)] = window;
    e.pixelWidth = inner;
    e.pixelHeight = frame.height();
    const ws::Rect client = ws::client_rect(window);
    t.tableX = frame.left;
    t.tableY = frame.top;
    // The stored client sizes are one pixel larger; scroll_offsets and scroll_to_cell take that
    // pixel back.
    t.clientWidth = client.width() + 1;
    t.clientHeight = client.height() + 1;
    // Cells come last: make_cell_control needs the table window as parent and the client sizes for
    // scroll_offsets.
    make_cells(s, d, t);
    // The public id is the entry index plus one.
    return d + 1;
}

// ---- Cells at work -------------------------------------------------------------

TableCell *cell_of_window(TableRecord &t, ws::WindowHandle window)
{
    // A linear search; null for a window that is not a cell of this table.
    for (TableCell &cell : t.cells)
        if (cell.cellWindow == window) return &cell;
    return nullptr;
}

bool takes_focus_from_table(const WidgetState &s, int index)
{
    switch (s.widgetTable[static_cast<std::size_t>(index)].widgetType) {
    case kWidgetTextField:
    case kWidgetLabelledTextField:
    case kWidgetDialogTextField:
    case kWidgetList:
    case kWidgetPushButton:
    case kWidgetOkButton:
    case kWidgetDialogOkButton:
    case kWidgetQuitButton:
    case kWidgetDialogCancelButton:
        return true;
    case kWidgetFileField:
        // A file field takes the focus only when it has a window.
        return s.widgetWindows[static_cast<std::size_t>(index)] != 0;
    default:
        return false;
    }
}

// Tab from the last cell (or Shift+Tab from the first): the nearest widget
// after (before) the table that takes the focus, going round the table.
void leave_table(WidgetState *s, int table, bool backwards)
{
    const int n = s->widgetCount;
    // Example: 5 widgets, table 3, backwards visits 2, 1, 0, 4; the table itself is never chosen,
    // and if nothing qualifies the focus stays.
    for (int step = 1; step < n; ++step) {
        const int i = backwards ? (table - step + n) % n : (table + step) % n;
        if (!takes_focus_from_table(*s, i)) continue;
        focus_widget_by_key(s, i);
        return;
    }
}

void tab_from_cell(WidgetState *s, int table, TableRecord &t, const TableCell &cell, bool backwards)
{
    // The position counts header cells too, so Tab walks through headers, and from a row's last
    // cell on to the next row's first.
    const auto at = static_cast<std::size_t>(&cell - t.cells.data());
    const bool inside = backwards ? at > 0 : at + 1 < t.cells.size();
    if (!inside) {
        leave_table(s, table, backwards);
        return;
    }
    // The cell shows its text selected: what the person types replaces it.
    const ws::WindowHandle next = t.cells[backwards ? at - 1 : at + 1].cellWindow;
    ws::set_focus(next);
    controls::set_edit_selection(next, 0, -1);
}

// Moves the cells to the table's scroll positions and paints the table at
// once: each step of a person's scrolling shows with its grid.
void scroll_cells_now(WidgetState *s, int index)
{
    // qqScrollTable only invalidates; update_window paints now so the grid follows each scroll
    // step.
    qqScrollTable(s, index);
    ws::update_window(table_window(*s, index));
}

// The scroll position (0 to 100) nearest to `position` at which the cells
// from `from` to `to` (unscrolled) show in the `shown` pixels of the window,
// when the cells are `cellsSize` long; a cell longer than that shows its
// start. The offset at a position is that of scroll_offsets.
int position_showing(int from, int to, int shown, int cellsSize, int position)
{
    // Nothing to scroll when the cells fit. Example: cellsSize 500, shown 300, span 200; a cell
    // from 350 to 400 at position 0 gives end 100, p = 50, offset 100, and the view 100 to 400
    // shows it.
    const long long span = static_cast<long long>(cellsSize) - shown;
    if (span <= 0) return position;
    const auto offset = [span](long long p) { return span * p / kTableScrollRange; };
    const auto showing_start = [&] {
        return static_cast<int>(std::max<long long>(from, 0) * kTableScrollRange / span);
    };
    // The cell starts left of or above the view: the position whose offset is at or before its
    // start, e.g. from 20 gives 10, offset 20.
    if (offset(position) > from) return showing_start();
    const long long end = static_cast<long long>(to) - shown;
    if (offset(position) >= end) return position;
    const long long p =
        std::min<long long>((end * kTableScrollRange + span - 1) / span, kTableScrollRange);
    return offset(p) > from ? showing_start() : static_cast<int>(p);
}

// A cell that takes the focus is scrolled into view along each bar the
// table has, so that what the person types shows.
void scroll_to_cell(WidgetState *s, int table, TableRecord &t, const TableCell &cell)
{
    const ws::WindowHandle window = table_window(*s, table);
    const auto follow = [&](ws::ScrollBar bar, int &position, int from, int size, int cellsSize,
                            int shown) {
        const int wanted = position_showing(from, from + size, shown, cellsSize, position);
        // follow reports whether the bar moved, so the cells are moved only once for both bars.
        if (wanted == position) return false;
        ws::set_scroll_position(window, bar, wanted);
        position = wanted;
        return true;
    };
    bool moved = false;
    // The shown size passed is the real client width, one less than clientWidth.
    if (t.scrollBars & 1)
        moved = follow(ws::ScrollBar::Horizontal, t.horizontalScroll, cell.cellX, cell.cellWidth,
                       t.cellsWidth, t.clientWidth - 1);
    if (t.scrollBars & 2)
        moved = follow(ws::ScrollBar::Vertical, t.verticalScroll, cell.cellY, cell.cellHeight,
                       t.cellsHeight, t.clientHeight - 1) ||
                moved;
    if (moved) scroll_cells_now(s, table);
}

std::intptr_t MyTableProc(const ws::Message &m)
{
    // Every cell edit control runs through this procedure; the table comes from the cell's control
    // id.
    WidgetState *s = current_widget_state();
    const int table = ws::control_id_of(m.window);
    TableRecord *t = s != nullptr ? table_at(*s, table) : nullptr;
    TableCell *cell = t != nullptr ? cell_of_window(*t, m.window) : nullptr;
    // A window that is not a known cell gets 0 and reaches no other procedure.
    if (cell == nullptr) return 0;
    const ws::WindowProcedure previous = cell->cellOldProc;
    if (m.kind == ws::MessageKind::GainedFocus) scroll_to_cell(s, table, *t, *cell);
    const bool key = m.kind == ws::MessageKind::KeyDown;
    // Tab is still passed on to the edit control after the focus moves.
    if (key && m.first == ws::key::kTab)
        tab_from_cell(s, table, *t, *cell, (m.second & ws::kModifierShift) != 0);
    const bool pressed = (key && m.first == ws::key::kReturn) ||
                         (m.kind == ws::MessageKind::ButtonUp &&
                          m.first == static_cast<std::intptr_t>(ws::MouseButton::Left));
    // Only read-only cells post kCellPressed, with the cell as source; editable cells report
    // through their edit notices. Posting lets table_cell_command run after this message is done.
    if (pressed && cell->cellEditable == 0)
        ws::post_message(ws::Message{
            table_window(*s, table), ws::MessageKind::Command, table, kCellPressed, {}, m.window});
    return ws::call_procedure(previous, m);
}

// An edit of a cell checked against its mask: a rejected text beeps and
// the stored one comes back with the caret where it was.
void check_cell_edit(WidgetState *s, TableCell &cell)
{
    // One unit fewer than the stored limit is read back.
    const std::u16string text = cell_control_text(cell, kCellTextUnits - 1);
    if (qqVerifyText(text, cell.cellVerifyMode) == 0) {
        cell.cellText = text;
        return;
    }
    ws::beep();
    const controls::TextSelection selection = controls::edit_selection(cell.cellWindow);
    // The text put back raises a change notice; this flag makes table_cell_command swallow that
    // notice so no callback runs for the rejected edit.
    s->verifyRejected = 1;
    set_cell_control_text(s, cell, cell.cellText);
    controls::set_edit_selection(cell.cellWindow, selection.start, selection.end);
}

// The grid lines between the cells at the table's scroll offsets: below each
// row and right of each column, the last ones only inside the frame.
void draw_grid(const TableRecord &t, drawing::DeviceContext &dc)
{
    // Nothing is drawn without border lines or a frame.
    if (t.borders == kBordersNone && !t.tableFrame) return;
    drawing::select_pen(dc, drawing::Pen{drawing::PenStyle::Solid, 1, drawing::rgb(0, 0, 0)});
    const ws::Point o = scroll_offsets(t);
    const int rows = table_rows(t), columns = table_columns(t);
    // With a frame the last row and column lines are drawn as well, inside the frame.
    const int lastRow = t.tableFrame ? rows : rows - 1;
    const int lastColumn = t.tableFrame ? columns : columns - 1;
    const bool rowLines = t.borders == kBordersBoth || t.borders == kBordersRows;
    const bool columnLines = t.borders == kBordersBoth || t.borders == kBordersColumns;
    int top = 0;
    for (int r = 0; r < rows; ++r) {
        const int bottom = layout_pixels(static_cast<long long>(top) + row_height(t, r));
        int left = 0;
        for (int c = 0; c < columns; ++c) {
            const int right = layout_pixels(static_cast<long long>(left) +
                                            t.columnWidths[static_cast<std::size_t>(c)]);
            if (rowLines && r < lastRow) {
                // The scroll offsets are subtracted so the lines move with the cells.
                drawing::move_to(dc, left - o.x, bottom - 1 - o.y);
                drawing::line_to(dc, right - o.x, bottom - 1 - o.y);
            }
            if (columnLines && c < lastColumn) {
                drawing::move_to(dc, right - 1 - o.x, top - o.y);
                drawing::line_to(dc, right - 1 - o.x, bottom - o.y);
            }
            left = right;
        }
        top = bottom;
    }
}

} // namespace

int table_rows(const TableRecord &t)
{
    return t.rowCount + (has_header_row(t) ? 1 : 0);
}

int table_columns(const TableRecord &t)
{
    return t.columnCount + (has_header_column(t) ? 1 : 0);
}

bool has_header_row(const TableRecord &t)
{
    return (t.headers & kHeaderRow) != 0;
}

bool has_header_column(const TableRecord &t)
{
    return (t.headers & kHeaderColumn) != 0;
}

// Data rows and columns count from 1, headers are 0. Example: both headers and 4 data columns, row
// 2 column 3 gives 2*5+3 = 13; without headers row 1 column 1 gives 0.
int qqGetCellIndex(const TableRecord &t, int row, int column)
{
    switch (t.headers) {
    case kHeaderRow:
        return row * t.columnCount + (column - 1);
    case kHeaderColumn:
        return (row - 1) * (t.columnCount + 1) + column;
    case kHeadersBoth:
        return row * (t.columnCount + 1) + column;
    default:
        return (row - 1) * t.columnCount + (column - 1);
    }
}

void set_cell_control_text(WidgetState *s, const TableCell &cell, std::u16string_view text)
{
    const std::uint8_t setting = s->textSetting;
    // While textSetting is 1, table_cell_command ignores the cell's notices, so setting text by
    // code does not fire the callback; the old value is put back afterwards.
    s->textSetting = 1;
    ws::set_window_text(cell.cellWindow, utf8_of(text));
    s->textSetting = setting;
    ws::update_window(cell.cellWindow);
}

// The window text is decoded as UTF-8; a failed decode yields an empty text.
std::u16string cell_control_text(const TableCell &cell, std::size_t units)
{
    std::u16string text;
    if (decode_widget_text(ws::window_text(cell.cellWindow), kCodingUtf8, text) !=
        DecodeStatus::Done)
        return {};
    return std::u16string(cut_units(text, units));
}

void make_cell_control(WidgetState *s, int index, TableCell &cell)
{
    const TableRecord &t = *s->widgetTable[static_cast<std::size_t>(index)].table;
    const ws::Point o = scroll_offsets(t);
    // The control is placed at the current scroll offsets, so a rebuilt cell appears where its
    // neighbours are.
    const ws::Rect frame{cell.cellX - o.x, cell.cellY - o.y, cell.cellX - o.x + cell.cellWidth,
                         cell.cellY - o.y + cell.cellHeight};
    cell.cellWindow = controls::create_control(controls::kEditClass, "", cell_style(cell), frame,
                                               table_window(*s, index), index);
    // If creation fails the cell keeps window 0 and gets no font or procedure.
    if (cell.cellWindow == 0) return;
    if (s->fontState == 1 && s->currentFont != nullptr)
        controls::set_control_font(cell.cellWindow, s->currentFont, true);
    // The old procedure is kept so MyTableProc can pass every message on to it.
    cell.cellOldProc = ws::set_window_procedure(cell.cellWindow, MyTableProc);
}

void qqScrollTable(WidgetState *s, int index)
{
    TableRecord *t = table_at(*s, index);
    if (t == nullptr) return;
    const ws::Point o = scroll_offsets(*t);
    // The cells show at their new places with the grid the table's repaint
    // draws: a picture of each moved cell would cost the whole dialog's
    // picture per cell and show cells over the grid of the old places.
    for (const TableCell &cell : t->cells)
        ws::move_window(cell.cellWindow, cell.cellX - o.x, cell.cellY - o.y, cell.cellWidth,
                        cell.cellHeight, false);
    ws::invalidate(table_window(*s, index), nullptr);
}

void qqPlotTables(WidgetState *s, int index)
{
    for (int i = 0; i < s->widgetCount; ++i) {
        // -1 paints every table; invisible tables are skipped.
        const TableRecord *t = (index == -1 || index == i) ? table_at(*s, i) : nullptr;
        if (t == nullptr || s->widgetTable[static_cast<std::size_t>(i)].status == kWidgetInvisible)
            continue;
        const ws::WindowHandle window = table_window(*s, i);
        // The pending paint of the window is done first so the grid is drawn over it rather than
        // under it.
        ws::update_window(window);
        if (t->borders == kBordersNone && !t->tableFrame) continue;
        controls::WindowCanvas canvas(window);
        if (canvas.ready()) draw_grid(*t, canvas.dc());
    }
}

void paint_table_grid(WidgetState *s, ws::WindowHandle window, drawing::DeviceContext &dc)
{
    const int index = qqGetWidgetID(s, window);
    const TableRecord *t = table_at(*s, index);
    // Draws only when the window is the table's own window.
    if (t != nullptr && table_window(*s, index) == window) draw_grid(*t, dc);
}

void scroll_table(WidgetState *s, int index, const ws::Message &m)
{
    TableRecord *t = table_at(*s, index);
    if (t == nullptr) return;
    const bool horizontal = m.kind == ws::MessageKind::HorizontalScroll;
    const ws::ScrollBar bar = horizontal ? ws::ScrollBar::Horizontal : ws::ScrollBar::Vertical;
    const ws::WindowHandle window = table_window(*s, index);
    bool stop = false;
    // scrolled_position works out the new position from the message and the bar's state; when it
    // sets stop, nothing changes.
    const int position = scrolled_position(m, ws::scroll_state(window, bar), stop);
    if (stop) return;
    ws::set_scroll_position(window, bar, position);
    (horizontal ? t->horizontalScroll : t->verticalScroll) = position;
    scroll_cells_now(s, index);
}

void table_cell_command(WidgetState *s, int index, const ws::Message &m)
{
    TableRecord *t = table_at(*s, index);
    TableCell *cell = t != nullptr ? cell_of_window(*t, m.source) : nullptr;
    // Notices are ignored while the text is being set by code.
    if (cell == nullptr || s->textSetting == 1) return;
    const int notice = static_cast<int>(m.second);
    // Each update is checked against the mask before the change notice can reach the callback.
    if (notice == controls::notify::kEditUpdate) {
        check_cell_edit(s, *cell);
        return;
    }
    if (notice == controls::notify::kEditChange && s->verifyRejected == 1) {
        s->verifyRejected = 0;
        return;
    }
    // Only changes and presses of read-only cells go on, and header cells never reach the
    // callback.
    if (notice != controls::notify::kEditChange && notice != kCellPressed) return;
    if (cell->cellRow == 0 || cell->cellColumn == 0) return;
    WidgetEntry &e = s->widgetTable[static_cast<std::size_t>(index)];
    if (e.cellCallback != nullptr) {
        // editedCell holds the data row and column handed to the callback; qqExecCB runs even when
        // there is no cell callback.
        t->editedCell[0] = cell->cellRow;
        t->editedCell[1] = cell->cellColumn;
        e.callbackData = t->editedCell;
    }
    qqExecCB(s, index);
}

bool table_cell_colours(WidgetState *s, const ws::Message &m)
{
    // m.first carries a pointer to the colours the cell control is about to use.
    auto *colours = reinterpret_cast<controls::ControlColours *>(m.first);
    const int table = ws::control_id_of(m.source);
    TableRecord *t = table_at(*s, table);
    const TableCell *cell = t != nullptr ? cell_of_window(*t, m.source) : nullptr;
    // false leaves the default colours for cells without their own.
    if (colours == nullptr || cell == nullptr || cell->cellColourFlags == 0) return false;
    switch (cell->cellColourFlags & 3) {
    case 3:
        colours->text = cell->cellTextColour;
        colours->textBackground = cell->cellBackColour;
        colours->background = cell->cellBrush;
        break;
    // Text colour only: the background is the system face colour for a control reported as static,
    // else white.
    case 2: {
        colours->text = cell->cellTextColour;
        const drawing::Colour back = colours->kind == controls::ControlKind::Static
                                         ? drawing::system_colour(drawing::SystemColour::Face)
                                         : drawing::rgb(255, 255, 255);
        colours->textBackground = back;
        colours->background = drawing::Brush{drawing::BrushStyle::Solid, back, nullptr};
        break;
    }
    // Own background only: the text keeps the system window text colour.
    default:
        colours->text = drawing::system_colour(drawing::SystemColour::WindowText);
        colours->textBackground = cell->cellBackColour;
        colours->background = cell->cellBrush;
        break;
    }
    return true;
}

void save_table_texts(WidgetState *s, int index)
{
    if (TableRecord *t = table_at(*s, index))
        for (TableCell &cell : t->cells)
            if (ws::is_window(cell.cellWindow))
                cell.cellText = cell_control_text(cell, kCellTextUnits);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int wgtbl(int parent, int nrows, int ncols)
{
    WidgetState *s = qqInitWidgets("wgtbl");
    if (s == nullptr) return -1;
    const int p = widget_index(parent);
    // Checks the parent and the room for one more widget before the size check.
    if (qqCheckParent(s, p) != 0 || qqCheckSpace(s, 1) != 0) return -1;
    // Rows and columns must both be at least 1; -1 is returned on every error.
    if (nrows <= 0 || ncols <= 0) {
        show_widget_error(s, "Bad parameter");
        return -1;
    }
    return add_table(s, p, nrows, ncols);
}

} // extern "C"
