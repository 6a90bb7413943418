// The values of table cells: read as integers, numbers or texts (gwgtbi,
// gwgtbf, gwgtbs), written as texts, numbers, colours, editability,
// alignment and verify masks into a cell, a row, a column or the whole
// table (swgtbs, swgtbf, swgtbi), and moved between arrays and rows,
// columns or the whole table by the transfer modes ROW, COLU, RTAB and CTAB
// (gwgtbl, swgtbl). A text the cell's mask refuses leaves the cell as it was.

#include <cstdlib>
#include <string>

#include "axes/axes.h"
#include "kavrix.h"
#include "kernel/kernel.h"
#include "screen/controls/controls.h"
#include "screen/widgets/table_widget.h"
#include "screen/widgets/text_fields.h"
#include "screen/widgets/text_coding.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

namespace ws = windowing;

// Characters read from a cell's control: as many as a field holds, and for
// gwgtbs as many as its buffer takes.
constexpr std::size_t kCellReadUnits = 255;
// gwgtbs reads at most this many units from a cell, then copies the converted text into the
// caller's buffer bounded by kCellTextUnits.
constexpr std::size_t kCellStringUnits = 79;

// Four four-character keywords joined by '+'; the 1-based index qqGetOptionIndex returns for them
// is used directly as a TransferMode, and 0 ends the call.
constexpr const char *kTransferModes = "ROW +COLU+RTAB+CTAB";
// Fourteen mask keywords; the index found minus one is the verify mode stored in cellVerifyMode,
// so NONE becomes mode 0 and OCT mode 13.
constexpr const char *kMaskKeywords =
    "NONE+INTE+FLOA+DLOA+EFLO+DIGI+ALPH+NALP+EMAI+TIME+DATE+PHON+HEXA+OCT ";

// The values follow the order of kTransferModes, so an option index needs no mapping to become a
// mode.
enum TransferMode { kTransferRow = 1, kTransferColumn, kTransferRowsTable, kTransferColumnsTable };

// The table of widget id for the getters: after wgini; else -1 after the box.
int table_for_reading(WidgetState *s, int id)
{
    if (qqCheckInit(s) != 0) return -1;
    const int index = widget_index(id);
    if (index < 0 || index >= s->widgetCount) {
        show_widget_error(s, "Not allowed ID");
        return -1;
    }
    // Both the type and a present record are checked, because table_of dereferences the record
    // without any check.
    const WidgetEntry &e = s->widgetTable[static_cast<std::size_t>(index)];
    if (e.widgetType != kWidgetTable || e.table == nullptr) {
        show_widget_error(s, "Widget is not a Table Widget");
        return -1;
    }
    return index;
}

// The table of widget id for the setters: inside an open main widget; else
// -1 after the box.
int table_for_writing(WidgetState *s, int id)
{
    // Setters need an open main widget rather than just initialisation; every kind of bad id gets
    // the same message here, unlike the reading path.
    if (qqCheckLevel(s) != 0) return -1;
    const int index = widget_index(id);
    if (index < 0 || index >= s->widgetCount ||
        s->widgetTable[static_cast<std::size_t>(index)].widgetType != kWidgetTable ||
        s->widgetTable[static_cast<std::size_t>(index)].table == nullptr) {
        show_widget_error(s, "Not allowed ID");
        return -1;
    }
    return index;
}

// No checks: the index must come from table_for_reading or table_for_writing.
TableRecord &table_of(WidgetState *s, int index)
{
    return *s->widgetTable[static_cast<std::size_t>(index)].table;
}

// Only data cells pass (1 to rowCount, 1 to columnCount), so the getters can never read a header
// cell.
bool data_cell_in_range(WidgetState *s, const TableRecord &t, int row, int column)
{
    if (row >= 1 && row <= t.rowCount && column >= 1 && column <= t.columnCount) return true;
    show_widget_error(s, "Parameter is out of range");
    return false;
}

// The text of a cell in the table's coding: the control's while the table's
// dialog runs, else the stored one. None when it cannot be converted.
std::optional<std::string> cell_string(WidgetState *s, int index, int row, int column,
                                       std::size_t units)
{
    const WidgetEntry &e = s->widgetTable[static_cast<std::size_t>(index)];
    const TableCell &cell =
        e.table->cells[static_cast<std::size_t>(qqGetCellIndex(*e.table, row, column))];
    // While the table's own dialog level is open, the control holds what the person may have just
    // typed; otherwise cellText holds the last saved or set text.
    const bool live = s->widgetsOpen == 1 && s->widgetsClosed == 0 && e.nestLevel == s->widgetLevel;
    const std::u16string text =
        live ? cell_control_text(cell, units) : std::u16string(cut_units(cell.cellText, units));
    // Converts to the table's coding; an empty optional means the text cannot be shown in it, and
    // the callers then leave their result at 0 or unchanged.
    return qqGetString(s, text, e.coding);
}

// Takes a copy because qqFixExponent gets a writable buffer; atof then yields 0.0 for text that is
// not a number.
double number_of(std::string text)
{
    qqFixExponent(text.data());
    return std::atof(text.c_str());
}

// The row and column of element q of a transfer.
void transfer_cell(int mode, const TableRecord &t, int q, int idx, int &row, int &column)
{
    // Maps element q to a 1-based data cell. Example: RTAB on 3 columns, q = 4 gives row 4/3+1 =
    // 2, column 4%3+1 = 2; CTAB on 2 rows, q = 3 gives row 2, column 2; ROW with idx 2, q = 0
    // gives row 2, column 1.
    switch (mode) {
    case kTransferRow:
        row = idx;
        column = q + 1;
        break;
    case kTransferColumn:
        row = q + 1;
        column = idx;
        break;
    case kTransferRowsTable:
        row = q / t.columnCount + 1;
        column = q % t.columnCount + 1;
        break;
    default:
        row = q % t.rowCount + 1;
        column = q / t.rowCount + 1;
        break;
    }
}

// The elements a transfer moves, after its boxes; -1 when nothing moves.
long long transfer_count(WidgetState *s, const TableRecord &t, int mode, int n, int idx, bool array)
{
    // One row holds columnCount values, one column rowCount; the whole-table modes take every data
    // cell, multiplied in long long.
    const long long wanted = mode == kTransferRow ? t.columnCount
                             : mode == kTransferColumn
                                 ? t.rowCount
                                 : static_cast<long long>(t.rowCount) * t.columnCount;
    // A wrong count only shows the box; the transfer still goes on with the smaller of n and the
    // expected count, e.g. n = 5 against 3 columns moves 3 values.
    if (n <= 0 || !array || n != wanted) show_widget_error(s, "Number of elements does not match");
    const int limit = mode == kTransferRow ? t.rowCount : t.columnCount;
    // The index is checked only for ROW and COLU; the table modes ignore it. A bad index is the
    // only case that returns -1.
    if ((mode == kTransferRow || mode == kTransferColumn) && (idx < 1 || idx > limit)) {
        show_widget_error(s, "Index does not match");
        return -1;
    }
    // A null array or n <= 0 yields 0, so the caller's loop never touches the array.
    return n <= 0 || !array ? 0 : std::min<long long>(n, wanted);
}

// The cells a single-cell setter addresses: rows and columns of -1 (all),
// 0 (the header, when the table has one) or a number; never the headers
// for editability.
template <class Action>
void for_each_addressed_cell(TableRecord &t, int row, int column, bool headers, Action action)
{
    // Row and column loops start at 0 only when the table has that header and headers are wanted;
    // so 0 matches nothing on a table without a header, or for editability.
    for (int i = has_header_row(t) && headers ? 0 : 1; i <= t.rowCount; ++i) {
        if (row != -1 && row != i) continue;
        for (int j = has_header_column(t) && headers ? 0 : 1; j <= t.columnCount; ++j)
            if (column == -1 || column == j)
                action(t.cells[static_cast<std::size_t>(qqGetCellIndex(t, i, j))]);
    }
}

bool addressable(WidgetState *s, const TableRecord &t, int row, int column)
{
    // 0 passes here even without headers; for_each_addressed_cell then simply finds no cell.
    if (row >= -1 && row <= t.rowCount && column >= -1 && column <= t.columnCount) return true;
    show_widget_error(s, "Parameter out of range");
    return false;
}

bool digits_allowed(WidgetState *s, int digits)
{
    // -2 asks number_text for the digits x needs; values from -1 up go to qqfcha unchanged.
    if (digits >= -2) return true;
    show_widget_error(s, "Bad number of digits");
    return false;
}

// Setters return quietly on an inactive table, without a box.
bool table_inactive(const WidgetState *s, int index)
{
    return s->widgetTable[static_cast<std::size_t>(index)].status == kWidgetInactive;
}

// Writes a text in the table's coding into a cell unless its mask refuses
// it; false for a refused text (the cell stays as it was).
bool write_cell(WidgetState *s, int index, TableCell &cell, const char *text)
{
    const std::optional<std::u16string> units =
        qqGetUnicode(s, text, s->widgetTable[static_cast<std::size_t>(index)].coding);
    // A text that cannot be converted to Unicode counts as accepted, so no mask message is shown,
    // yet the cell is not changed.
    if (!units) return true;
    // A nonzero result from the cell's own mask refuses the text before anything is stored.
    if (qqVerifyText(*units, cell.cellVerifyMode) != 0) return false;
    // Stored text and shown text are both cut to kCellTextUnits, so cellText and the control
    // agree.
    cell.cellText = std::u16string(cut_units(*units, kCellTextUnits));
    set_cell_control_text(s, cell, cell.cellText);
    return true;
}

// x with digits decimals (-2: the decimals x needs).
std::string number_text(double x, int digits)
{
    char text[kCellTextUnits + 1];
    // The buffer is sized one past kCellTextUnits for the terminator; -2 lets jqqdig choose the
    // digits for x.
    qqfcha(x, digits == -2 ? jqqdig(x) : digits, text, static_cast<int>(sizeof text), 0);
    return text;
}

std::string integer_text(int value)
{
    char text[kCellTextUnits + 1];
    qqicha(value, text, static_cast<int>(sizeof text), 0, 0);
    return text;
}

void set_alignment(WidgetState *s, int index, TableCell &cell, int align)
{
    // Returning early on an unchanged alignment avoids destroying and rebuilding the control for
    // nothing.
    if (cell.cellAlign == align) return;
    cell.cellAlign = static_cast<std::uint8_t>(align);
    // Alignment is a creation style of the edit control (cell_style), so the control is rebuilt
    // with its current text kept and put back.
    const std::u16string kept = cell_control_text(cell, kCellReadUnits);
    ws::destroy_window(cell.cellWindow);
    make_cell_control(s, index, cell);
    set_cell_control_text(s, cell, kept);
}

// kind is swgtbi's option: 2 sets the background, 3 sets the text colour, anything else (SYST)
// resets the cell to default colours.
void set_colour(TableCell &cell, int kind, int value)
{
    // The top byte of value is dropped before use.
    const std::uint32_t colour = static_cast<std::uint32_t>(value) & 0xFFFFFF;
    if (kind == 2) {
        // Bit 1 marks an own background and bit 2 an own text colour; table_cell_colours chooses
        // its case from these bits.
        cell.cellColourFlags |= 1;
        cell.cellBackColour = colour;
        cell.cellBrush = drawing::Brush{drawing::BrushStyle::Solid, colour, nullptr};
    } else if (kind == 3) {
        cell.cellColourFlags |= 2;
        cell.cellTextColour = colour;
    } else {
        // Clearing the flags makes table_cell_colours return false, so the cell falls back to the
        // default colours.
        cell.cellBrush = drawing::Brush{};
        cell.cellColourFlags = 0;
    }
    // Repaints the cell so the new colours show at once.
    ws::invalidate(cell.cellWindow, nullptr);
}

} // namespace
} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int gwgtbi(int id, int row, int col)
{
    WidgetState *s = qqInitWidgets("gwgtbi");
    // A failed initialisation gives index -1, and the short-circuit keeps table_of from being
    // reached.
    const int index = s != nullptr ? table_for_reading(s, id) : -1;
    if (index < 0 || !data_cell_in_range(s, table_of(s, index), row, col)) return 0;
    const std::optional<std::string> text = cell_string(s, index, row, col, kCellReadUnits);
    // atoi gives 0 for text that is not an integer, which cannot be told apart from a stored 0 or
    // from an error.
    return text ? std::atoi(text->c_str()) : 0;
}

KAVRIX_API double gwgtbf(int id, int row, int col)
{
    WidgetState *s = qqInitWidgets("gwgtbf");
    const int index = s != nullptr ? table_for_reading(s, id) : -1;
    if (index < 0 || !data_cell_in_range(s, table_of(s, index), row, col)) return 0.0;
    const std::optional<std::string> text = cell_string(s, index, row, col, kCellReadUnits);
    return text ? number_of(*text) : 0.0;
}

KAVRIX_API void gwgtbs(int id, int row, int col, char *text)
{
    WidgetState *s = qqInitWidgets("gwgtbs");
    const int index = s != nullptr ? table_for_reading(s, id) : -1;
    // On any error or a null buffer the caller's text is left untouched.
    if (index < 0 || !data_cell_in_range(s, table_of(s, index), row, col) || text == nullptr)
        return;
    // Reads at most kCellStringUnits units, and the copy into text is bounded by kCellTextUnits.
    if (const std::optional<std::string> value = cell_string(s, index, row, col, kCellStringUnits))
        copy_whole_characters(text, *value, kCellTextUnits);
}

KAVRIX_API void gwgtbl(int id, double *xray, int n, int idx, const char *opt)
{
    WidgetState *s = qqInitWidgets("gwgtbl");
    const int index = s != nullptr ? table_for_reading(s, id) : -1;
    if (index < 0) return;
    const int mode = qqGetOptionIndex(kTransferModes, 4, opt, "gwgtbl");
    // An unknown mode ends the call with no further box from this function.
    if (mode == 0) return;
    const TableRecord &t = table_of(s, index);
    // count is -1 after a bad index, so the loop does not run.
    const long long count = transfer_count(s, t, mode, n, idx, xray != nullptr);
    for (int q = 0; q < count; ++q) {
        int row = 0, column = 0;
        transfer_cell(mode, t, q, idx, row, column);
        // An element whose cell text cannot be converted keeps the value the caller's array
        // already had.
        if (const std::optional<std::string> text =
                cell_string(s, index, row, column, kCellReadUnits))
            xray[q] = number_of(*text);
    }
}

KAVRIX_API void swgtbs(int id, const char *text, int row, int col, const char *opt)
{
    WidgetState *s = qqInitWidgets("swgtbs");
    const int index = s != nullptr ? table_for_writing(s, id) : -1;
    if (index < 0) return;
    // VALU writes text itself; for EDIT, ALIG and VERI, text holds a keyword that is parsed next.
    const int option = qqGetOptionIndex("VALU+EDIT+ALIG+VERI", 4, opt, "SWGTBS");
    if (option == 0) return;
    int keyword = 0;
    if (option == 2) keyword = qqGetOptionIndex("OFF +ON  ", 2, text, "SWGTBS");
    if (option == 3) keyword = qqGetOptionIndex("LEFT+CENT+RIGH", 3, text, "SWGTBS");
    if (option == 4) keyword = qqGetOptionIndex(kMaskKeywords, 14, text, "SWGTBS");
    TableRecord &t = table_of(s, index);
    // A keyword that is not found ends the call before any cell is touched.
    if ((option != 1 && keyword == 0) || !addressable(s, t, row, col) || table_inactive(s, index))
        return;
    bool refused = false;
    // Headers are addressed for every option except EDIT, so header cells stay read-only as
    // make_cells created them.
    for_each_addressed_cell(t, row, col, option != 2, [&](TableCell &cell) {
        switch (option) {
        case 1:
            if (!write_cell(s, index, cell, text)) refused = true;
            break;
        case 2:
            // Keyword 2 is ON; the control gets read-only set exactly when the cell is not
            // editable.
            cell.cellEditable = keyword == 2 ? 1 : 0;
            ws::send_message(ws::Message{cell.cellWindow, controls::message::kSetReadOnly,
                                         cell.cellEditable == 0 ? 1 : 0});
            break;
        case 3:
            // keyword - 1 gives 0 left, 1 centred, 2 right, the values cell_style reads.
            set_alignment(s, index, cell, keyword - 1);
            break;
        default:
            // A new mask is checked against the cell's current text; a cell whose text fails keeps
            // its old mask while the other cells still take the new one.
            if (qqVerifyText(cell_control_text(cell, kCellReadUnits), keyword - 1) != 0)
                refused = true;
            else
                cell.cellVerifyMode = static_cast<std::uint8_t>(keyword - 1);
            break;
        }
    });
    // One box per call, however many cells refused.
    if (refused)
        show_widget_error(s, option == 1 ? "String does not match verify mask"
                                         : "Verify mask does not match current cell value");
}

KAVRIX_API void swgtbf(int id, double x, int digits, int row, int col, const char *opt)
{
    WidgetState *s = qqInitWidgets("swgtbf");
    const int index = s != nullptr ? table_for_writing(s, id) : -1;
    if (index < 0 || qqGetOptionIndex("VALU", 1, opt, "swgtbf") == 0) return;
    TableRecord &t = table_of(s, index);
    if (!addressable(s, t, row, col) || !digits_allowed(s, digits) || table_inactive(s, index))
        return;
    // The number is formatted once and the same text is written to every addressed cell.
    const std::string text = number_text(x, digits);
    bool refused = false;
    for_each_addressed_cell(t, row, col, true, [&](TableCell &cell) {
        if (!write_cell(s, index, cell, text.c_str())) refused = true;
    });
    if (refused) show_widget_error(s, "Value does not match verify mask");
}

KAVRIX_API void swgtbi(int id, int value, int row, int col, const char *opt)
{
    WidgetState *s = qqInitWidgets("swgtbi");
    const int index = s != nullptr ? table_for_writing(s, id) : -1;
    if (index < 0) return;
    const int option = qqGetOptionIndex("VALU+BACK+FORE+SYST", 4, opt, "swgtbi");
    if (option == 0) return;
    TableRecord &t = table_of(s, index);
    if (!addressable(s, t, row, col) || table_inactive(s, index)) return;
    // Only VALU uses this text; the colour options pass value itself to set_colour.
    const std::string text = integer_text(value);
    bool refused = false;
    for_each_addressed_cell(t, row, col, true, [&](TableCell &cell) {
        if (option != 1)
            set_colour(cell, option, value);
        else if (!write_cell(s, index, cell, text.c_str()))
            refused = true;
    });
    if (refused) show_widget_error(s, "Value does not match verify mask");
}

KAVRIX_API void swgtbl(int id, const double *xray, int n, int digits, int idx, const char *opt)
{
    WidgetState *s = qqInitWidgets("swgtbl");
    const int index = s != nullptr ? table_for_writing(s, id) : -1;
    if (index < 0) return;
    const int mode = qqGetOptionIndex(kTransferModes, 4, opt, "swgtbl");
    if (mode == 0) return;
    TableRecord &t = table_of(s, index);
    const long long count = transfer_count(s, t, mode, n, idx, xray != nullptr);
    // The digits check comes after transfer_count, so a count or index box can show first; a count
    // of 0 writes nothing.
    if (count < 0 || !digits_allowed(s, digits) || table_inactive(s, index)) return;
    bool refused = false;
    for (int q = 0; q < count; ++q) {
        int row = 0, column = 0;
        transfer_cell(mode, t, q, idx, row, column);
        TableCell &cell = t.cells[static_cast<std::size_t>(qqGetCellIndex(t, row, column))];
        // Each element is formatted on its own; a refused cell keeps its text while the others are
        // still written.
        if (!write_cell(s, index, cell, number_text(xray[q], digits).c_str())) refused = true;
    }
    if (refused) show_widget_error(s, "Value does not match verify mask");
}

} // extern "C"
