// The edit control: one line (scrolling sideways, read-only, password,
// aligned) or many lines (with the layer's vertical bar), with a caret, a
// selection, typing, the editing keys and the mouse. Each change is told
// twice: kEditUpdate before it shows, kEditChange after. The parent may set
// the text again inside kEditUpdate (refusing a character); the edit then
// goes on from that text.

#include <algorithm>
#include <vector>

#include "screen/controls/controls_internal.h"

namespace kavrix::controls::detail {
namespace {

namespace ws = windowing;

// The character limit a new edit starts with, and the one kLimitText restores when it is given
// zero or less.
constexpr int kDefaultLimit = 30000;
constexpr int kTextMargin = 2; // between the client edge and the text
constexpr int kWheelLines = 3;

// Per-window state of one edit. caret and anchor are indices into text counted in UTF-32
// characters, from 0 to text.size(); the selection is the range between them and is empty when
// they are equal.
struct EditRecord {
    FontHandle font;
    std::u32string text;
    int caret = 0;
    int anchor = 0;  // the other end of the selection
    int scrollX = 0; // pixels the text is moved to the left
    int topLine = 0; // the first line shown of many
    int limit = kDefaultLimit;
    bool focused = false;
    bool dragging = false;
    DoubleClick doubleClick;
};

// Each thread keeps its own table, so an edit's record is only found on the thread that created
// its window.
thread_local RecordTable<EditRecord> edit_records;

// One line of the text: its first character and the one after its last.
struct LineSpan {
    int start = 0;
    int end = 0;
};

bool is_multi_line(WindowHandle window)
{
    return (class_style(window) & kEditMultiLine) != 0;
}
bool is_read_only(WindowHandle window)
{
    return (class_style(window) & kEditReadOnly) != 0;
}

// Splits the text into lines at each '\n', leaving the newline out of both spans. "ab\ncd" gives
// {0,2} and {3,5}, and a trailing newline adds an empty last line. There is always at least one
// span, {0,0} for empty text. A single-line edit gets one span over the whole text.
std::vector<LineSpan> lines_of(WindowHandle window, const std::u32string &text)
{
    std::vector<LineSpan> lines;
    if (!is_multi_line(window)) return {LineSpan{0, static_cast<int>(text.size())}};
    int start = 0;
    for (int i = 0; i < static_cast<int>(text.size()); ++i)
        if (text[static_cast<std::size_t>(i)] == U'\n') {
            lines.push_back(LineSpan{start, i});
            start = i + 1;
        }
    lines.push_back(LineSpan{start, static_cast<int>(text.size())});
    return lines;
}

// Returns the first line whose end is at or after index, so an index sitting on a newline belongs
// to the line before it. An index past every end falls on the last line.
int line_of(const std::vector<LineSpan> &lines, int index)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (index <= lines[i].end) return static_cast<int>(i);
    return static_cast<int>(lines.size()) - 1;
}

// What a line shows: its characters, or stars in a password field.
std::u32string shown_line(WindowHandle window, const EditRecord &record, const LineSpan &line)
{
    // Only single-line password fields show stars; a multi-line edit with kEditPassword shows its
    // characters.
    const std::size_t length = static_cast<std::size_t>(line.end - line.start);
    if ((class_style(window) & kEditPassword) && !is_multi_line(window))
        return std::u32string(length, U'*');
    return record.text.substr(static_cast<std::size_t>(line.start), length);
}

// The x of each character boundary of a line, from its start.
std::vector<int> boundaries(const FontHandle &font, std::u32string_view line)
{
    // Measures each character on its own and adds the widths up. The vector has one more entry
    // than the line has characters, and back() is the line's width; widths 5 and 6 for "ab" give
    // {0,5,11}.
    std::vector<int> xs{0};
    for (std::size_t i = 0; i < line.size(); ++i)
        xs.push_back(xs.back() + text_width(font, line.substr(i, 1)));
    return xs;
}

int line_height(const EditRecord &record)
{
    // Kept at least 1 so the divisions by the line height in visible_lines and index_at never
    // divide by zero.
    return std::max(1, metrics_of(record.font).height);
}

int visible_lines(WindowHandle window, const EditRecord &record)
{
    // At least 1, so paging and scrolling always move by at least one line even in a very short
    // window.
    return std::max(1, (ws::client_rect(window).height() - 2 * kTextMargin) / line_height(record));
}

// The top of a line's text in the client area.
int line_top(WindowHandle window, const EditRecord &record, int line)
{
    // A single line is centred vertically, and its top is kept at 0 or below when the window is
    // shorter than the line.
    if (!is_multi_line(window))
        return std::max(0, (ws::client_rect(window).height() - line_height(record)) / 2);
    // Lines above topLine get negative tops. index_at relies on this when index_rows_away aims at
    // a line that is scrolled out of view.
    return kTextMargin + (line - record.topLine) * line_height(record);
}

// The x where a line's text starts: scrolled, or aligned while it fits.
int line_left(WindowHandle window, const EditRecord &record, int lineWidth)
{
    const int width = ws::client_rect(window).width();
    const std::uint32_t align = class_style(window) & kEditAlignMask;
    // Alignment applies only to a single line that fits. With a client width of 100 and a line of
    // 40, centring gives 30 and right alignment gives 100 - 2 - 40 = 58. Any other case is
    // left-aligned and shifted by scrollX.
    if (!is_multi_line(window) && lineWidth <= width - 2 * kTextMargin) {
        if (align == kEditCenter) return (width - lineWidth) / 2;
        if (align == kEditRight) return width - kTextMargin - lineWidth;
    }
    return kTextMargin - record.scrollX;
}

// The client x of the caret: the start of its line plus the boundary offset of the caret within
// that line.
int caret_x(WindowHandle window, const EditRecord &record)
{
    const std::vector<LineSpan> lines = lines_of(window, record.text);
    const LineSpan &line = lines[static_cast<std::size_t>(line_of(lines, record.caret))];
    const std::vector<int> xs = boundaries(record.font, shown_line(window, record, line));
    return line_left(window, record, xs.back()) +
           xs[static_cast<std::size_t>(record.caret - line.start)];
}

// The character boundary nearest a point.
int index_at(WindowHandle window, const EditRecord &record, ws::Point p)
{
    const std::vector<LineSpan> lines = lines_of(window, record.text);
    int row = 0;
    if (is_multi_line(window)) {
        // Rows above the first shown one count down from it (a floored division).
        const int below = p.y - kTextMargin, height = line_height(record);
        // A plain division would truncate toward zero and map y just above the margin to the first
        // shown row. With a height of 16, below = -1 gives -(16/16) = -1 and below = -17 gives
        // -(32/16) = -2.
        const int rows = below >= 0 ? below / height : -((height - 1 - below) / height);
        row = std::clamp(record.topLine + rows, 0, static_cast<int>(lines.size()) - 1);
    }
    const LineSpan &line = lines[static_cast<std::size_t>(row)];
    const std::vector<int> xs = boundaries(record.font, shown_line(window, record, line));
    const int x = p.x - line_left(window, record, xs.back());
    // Picks the boundary nearest x. Ties keep the earlier boundary because the comparison is
    // strict, and a point left of the text gives 0.
    int best = 0;
    for (std::size_t i = 1; i < xs.size(); ++i)
        if (std::abs(xs[i] - x) < std::abs(xs[static_cast<std::size_t>(best)] - x))
            best = static_cast<int>(i);
    return line.start + best;
}

void update_bar(WindowHandle window, const EditRecord &record)
{
    // Only a multi-line edit created with a vertical scroll bar keeps one up to date.
    if (!is_multi_line(window) || !(ws::window_style(window) & ws::kStyleVerticalScroll)) return;
    const int lines = static_cast<int>(lines_of(window, record.text).size());
    // The range ends where the last line reaches the bottom. With 50 lines and 10 visible, it runs
    // from 0 to 40.
    ws::set_scroll_range(window, ws::ScrollBar::Vertical, 0,
                         std::max(0, lines - visible_lines(window, record)));
    ws::set_scroll_position(window, ws::ScrollBar::Vertical, record.topLine);
}

// Scrolls so that the caret shows.
void show_caret(WindowHandle window, EditRecord &record)
{
    // The caret's row is kept inside [topLine, topLine + shown).
    if (is_multi_line(window)) {
        const int row = line_of(lines_of(window, record.text), record.caret);
        const int shown = visible_lines(window, record);
        if (row < record.topLine) record.topLine = row;
        if (row >= record.topLine + shown) record.topLine = row - shown + 1;
    }
    // Sideways in steps of a quarter of the width, never past the line's end.
    const int width = ws::client_rect(window).width();
    const int x = caret_x(window, record);
    // With a client width of 100 and the caret at x = 120, scrollX grows by 120 - 98 + 1 + 25 =
    // 48. This leaves a quarter width of slack so typing does not scroll on every character.
    if (x < kTextMargin) record.scrollX -= (kTextMargin - x) + width / 4;
    if (x >= width - kTextMargin) record.scrollX += x - (width - kTextMargin) + 1 + width / 4;
    const std::vector<LineSpan> lines = lines_of(window, record.text);
    const LineSpan &line = lines[static_cast<std::size_t>(line_of(lines, record.caret))];
    const int lineWidth = text_width(record.font, shown_line(window, record, line));
    // The upper bound lets the end of the shown line, plus one pixel for the caret, reach the
    // right margin. A line narrower than the text area cannot scroll at all.
    record.scrollX =
        std::clamp(record.scrollX, 0, std::max(0, lineWidth + 1 - (width - 2 * kTextMargin)));
    update_bar(window, record);
}

// The layer keeps the window text too (find_window looks at it).
void store_layer_text(WindowHandle window, const EditRecord &record)
{
    const std::string text = utf8_of(record.text);
    // Sent to the default procedure, not to this edit's own procedure, so that set_text does not
    // reset the caret. The UTF-8 copy lives until the call returns.
    ws::default_procedure(
        ws::Message{window, MessageKind::SetText, reinterpret_cast<std::intptr_t>(text.c_str())});
}

// After a change of the text: kEditUpdate, the picture, kEditChange. The
// parent may change the text or even destroy the edit meanwhile.
void announce_change(WindowHandle window)
{
    // The record is looked up here, not passed in, because the same function runs again after the
    // parent's code. The parent's code may have removed the record.
    if (EditRecord *record = edit_records.find(window)) {
        show_caret(window, *record);
        store_layer_text(window, *record);
    }
    // kEditUpdate goes out before the repaint is requested and kEditChange after it. A parent that
    // resets the text inside kEditUpdate re-enters set_text, and the edit continues from that
    // text.
    notify_parent(window, notify::kEditUpdate);
    ws::invalidate(window, nullptr);
    notify_parent(window, notify::kEditChange);
}

void moved_caret(WindowHandle window, EditRecord &record, bool extend)
{
    // Clamping here is what stops Left at index 0, or Right at the end, from leaving the caret out
    // of range.
    record.caret = std::clamp(record.caret, 0, static_cast<int>(record.text.size()));
    // Without extend, the anchor follows the caret, which collapses any selection.
    if (!extend) record.anchor = record.caret;
    show_caret(window, record);
    ws::invalidate(window, nullptr);
}

bool fits_without_scrolling(WindowHandle window, const EditRecord &record,
                            const std::u32string &text)
{
    // Multi-line edits and those that scroll sideways take any width. The check measures the whole
    // candidate text, as stars when it is a password.
    if (is_multi_line(window) || (class_style(window) & kEditAutoHScroll)) return true;
    const bool stars = (class_style(window) & kEditPassword) != 0;
    const int width = text_width(record.font, stars ? std::u32string(text.size(), U'*') : text);
    return width <= ws::client_rect(window).width() - 2 * kTextMargin;
}

// Puts text in place of the selection; false when nothing changed. A
// person's typing is refused in a read-only field; the limit (and, without
// sideways scrolling, the width) cuts what is put in.
bool replace_selection(WindowHandle window, EditRecord &record, std::u32string insert,
                       bool byPerson)
{
    if (byPerson && is_read_only(window)) return false;
    if (!is_multi_line(window))
        std::erase_if(insert, [](char32_t c) { return c == U'\n' || c == U'\r'; });
    const int start = std::min(record.caret, record.anchor),
              end = std::max(record.caret, record.anchor);
    // Room counts the characters the selection frees. With a limit of 10, 8 characters and 2
    // selected, room is 4, so an insert of 6 is cut to 4 and kEditMaxText is sent. room can be
    // negative after kLimitText lowers the limit below the current length, and then nothing is
    // inserted.
    const int room = record.limit - (static_cast<int>(record.text.size()) - (end - start));
    bool cut = false;
    if (static_cast<int>(insert.size()) > std::max(0, room)) {
        insert.resize(static_cast<std::size_t>(std::max(0, room)));
        cut = true;
    }
    std::u32string changed = record.text;
    changed.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), insert);
    // A change that would be too wide is refused outright, not cut. Nothing changes, and the
    // parent still gets kEditMaxText.
    if (!fits_without_scrolling(window, record, changed)) {
        notify_parent(window, notify::kEditMaxText);
        return false;
    }
    if (cut) notify_parent(window, notify::kEditMaxText);
    // Returns without notifying when the insert was cut to nothing and nothing was selected.
    if (insert.empty() && start == end) return false;
    // The notice may have run the parent's code: look the record up again.
    EditRecord *again = edit_records.find(window);
    if (!again) return false;
    again->text = std::move(changed);
    // The new selection is empty and sits at the end of the inserted text.
    again->caret = again->anchor = start + static_cast<int>(insert.size());
    announce_change(window);
    return true;
}

// Only space, newline and tab separate words, so punctuation counts as part of a word.
bool is_word_character(char32_t c)
{
    return c != U' ' && c != U'\n' && c != U'\t';
}

// Skips separators, then the word before them. In "ab cd", both 5 and 3 lead back to 3 and 0
// respectively: from 5 to 3, and from 3 past the space to 0.
int word_left(const std::u32string &text, int from)
{
    int i = from;
    while (i > 0 && !is_word_character(text[static_cast<std::size_t>(i - 1)])) --i;
    while (i > 0 && is_word_character(text[static_cast<std::size_t>(i - 1)])) --i;
    return i;
}

// Skips the rest of the current word, then the separators after it, landing at the start of the
// next word. In "ab cd", 0 gives 3.
int word_right(const std::u32string &text, int from)
{
    const int size = static_cast<int>(text.size());
    int i = from;
    while (i < size && is_word_character(text[static_cast<std::size_t>(i)])) ++i;
    while (i < size && !is_word_character(text[static_cast<std::size_t>(i)])) ++i;
    return i;
}

// The caret one line up or down (by `rows`), at the nearest x.
int index_rows_away(WindowHandle window, const EditRecord &record, int rows)
{
    const std::vector<LineSpan> lines = lines_of(window, record.text);
    const int row = line_of(lines, record.caret);
    // The target row is clamped, so Up on the first line or Down on the last keeps the row and
    // moves to the nearest x on it.
    const int target = std::clamp(row + rows, 0, static_cast<int>(lines.size()) - 1);
    const int x = caret_x(window, record);
    // Aims at the middle of the target line's row and reuses the hit test, so the caret keeps its
    // x as closely as the characters allow.
    return index_at(window, record,
                    ws::Point{x, line_top(window, record, target) + line_height(record) / 2});
}

void delete_one(WindowHandle window, EditRecord &record, int direction)
{
    // With nothing selected, the one character beside the caret becomes the selection. At either
    // end of the text, nothing happens.
    if (record.caret == record.anchor) {
        const int other = record.caret + direction;
        if (other < 0 || other > static_cast<int>(record.text.size())) return;
        record.anchor = other;
    }
    if (!replace_selection(window, record, U"", true)) {
        // When the deletion is refused (read-only or too wide), the one-character selection made
        // above is collapsed again, so it does not stay visible.
        if (EditRecord *again = edit_records.find(window)) again->anchor = again->caret;
    }
}

void take_key(WindowHandle window, EditRecord &record, int code, int modifiers)
{
    namespace key = ws::key;
    const bool shift = (modifiers & ws::kModifierShift) != 0;
    const bool control = (modifiers & ws::kModifierControl) != 0;
    const std::vector<LineSpan> lines = lines_of(window, record.text);
    const LineSpan line = lines[static_cast<std::size_t>(line_of(lines, record.caret))];
    const int start = std::min(record.caret, record.anchor),
              end = std::max(record.caret, record.anchor);
    switch (code) {
    case key::kLeft:
        // Control moves by words. Without Shift, an existing selection collapses to its near end
        // instead of moving one more character. Otherwise the caret moves one step, and
        // moved_caret clamps it.
        record.caret = control                    ? word_left(record.text, record.caret)
                       : (start != end && !shift) ? start
                                                  : record.caret - 1;
        break;
    case key::kRight:
        record.caret = control                    ? word_right(record.text, record.caret)
                       : (start != end && !shift) ? end
                                                  : record.caret + 1;
        break;
    case key::kHome:
        // In a single-line edit, Home and End always go to the ends of the whole text.
        record.caret = control || !is_multi_line(window) ? 0 : line.start;
        break;
    case key::kEnd:
        record.caret =
            control || !is_multi_line(window) ? static_cast<int>(record.text.size()) : line.end;
        break;
    case key::kUp:
    case key::kDown:
        if (!is_multi_line(window)) return;
        record.caret = index_rows_away(window, record, code == key::kUp ? -1 : 1);
        break;
    case key::kPageUp:
    case key::kPageDown:
        if (!is_multi_line(window)) return;
        // Moves by a whole visible page of lines, keeping the caret's x.
        record.caret = index_rows_away(
            window, record, (code == key::kPageUp ? -1 : 1) * visible_lines(window, record));
        break;
    case key::kBackspace:
        delete_one(window, record, -1);
        return;
    case key::kDelete:
        delete_one(window, record, 1);
        return;
    case 'A':
        if (!control) return;
        // Ctrl+A selects everything. extend is passed as true so that moved_caret keeps the anchor
        // at 0.
        record.anchor = 0;
        record.caret = static_cast<int>(record.text.size());
        moved_caret(window, record, true);
        return;
    default:
        return;
    }
    // Shift keeps the anchor, so the caret's move extends the selection.
    moved_caret(window, record, shift);
}

void take_character(WindowHandle window, EditRecord &record, char32_t c)
{
    // A carriage return is treated as a newline and then dropped in a single-line edit. Other
    // control characters, tab and DEL are dropped too, so they only arrive through set or replaced
    // text.
    if (c == U'\r') c = U'\n';
    if (c == U'\n' && !is_multi_line(window)) return;
    if ((c < 32 && c != U'\n') || c == 127) return;
    replace_selection(window, record, std::u32string(1, c), true);
}

void select_word_at(WindowHandle window, EditRecord &record, int index)
{
    // Starting one past the click makes a click just before a word's first character select that
    // word. In "ab cd", index 3 gives anchor 3 and end 5, while index 2 selects "ab".
    record.anchor =
        word_left(record.text, std::min(index + 1, static_cast<int>(record.text.size())));
    if (record.anchor > index) record.anchor = index;
    int end = index;
    while (end < static_cast<int>(record.text.size()) &&
           is_word_character(record.text[static_cast<std::size_t>(end)]))
        ++end;
    record.caret = end;
    moved_caret(window, record, true);
}

void take_mouse(WindowHandle window, EditRecord &record, const Message &message)
{
    // For mouse messages, the second field carries the modifier keys.
    const bool shift = (message.second & ws::kModifierShift) != 0;
    if (message.kind == MessageKind::ButtonDown) {
        if (message.first != static_cast<int>(ws::MouseButton::Left)) return;
        // Taking the focus runs GainedFocus, which notifies the parent. The record passed in may
        // be gone afterwards, so it is looked up again.
        if (ws::focus_window() != window) ws::set_focus(window);
        EditRecord *again = edit_records.find(window);
        if (!again) return;
        const int index = index_at(window, *again, message.point);
        // A second press selects the word and starts no drag.
        if (again->doubleClick.press(message.point)) {
            select_word_at(window, *again, index);
            return;
        }
        // A Shift-press keeps the anchor and extends the selection to the click. The capture keeps
        // mouse moves coming while the pointer is outside.
        again->caret = index;
        again->dragging = true;
        ws::set_capture(window);
        moved_caret(window, *again, shift);
        return;
    }
    // Moves and releases only matter while a drag started here is under way.
    if (!record.dragging) return;
    if (message.kind == MessageKind::MouseMove) {
        record.caret = index_at(window, record, message.point);
        moved_caret(window, record, true);
    } else if (message.kind == MessageKind::ButtonUp &&
               message.first == static_cast<int>(ws::MouseButton::Left)) {
        record.dragging = false;
        ws::release_capture();
    }
}

void take_scroll(WindowHandle window, EditRecord &record, const Message &message)
{
    if (!is_multi_line(window)) return;
    // The last top line is the one that puts the final line at the bottom of the view.
    const int last = std::max(0, static_cast<int>(lines_of(window, record.text).size()) -
                                     visible_lines(window, record));
    int top = record.topLine;
    switch (static_cast<ws::ScrollRequest>(message.first)) {
    case ws::ScrollRequest::LineBack:
        top -= 1;
        break;
    case ws::ScrollRequest::LineForward:
        top += 1;
        break;
    case ws::ScrollRequest::PageBack:
        top -= visible_lines(window, record);
        break;
    case ws::ScrollRequest::PageForward:
        top += visible_lines(window, record);
        break;
    case ws::ScrollRequest::ThumbPosition:
    case ws::ScrollRequest::ThumbTrack:
        // Thumb requests carry the new top line in the second field.
        top = static_cast<int>(message.second);
        break;
    case ws::ScrollRequest::ToStart:
        top = 0;
        break;
    case ws::ScrollRequest::ToEnd:
        top = last;
        break;
    default:
        return;
    }
    // Every request ends clamped to 0..last, so paging past either end stops there.
    record.topLine = std::clamp(top, 0, last);
    update_bar(window, record);
    ws::invalidate(window, nullptr);
}

void paint_line(drawing::DeviceContext &dc, WindowHandle window, const EditRecord &record,
                const LineSpan &line, int row, const ControlColours &colours,
                drawing::Colour textColour)
{
    // Paints the line's text background only as wide as the text. The selection is then painted
    // over it only while the edit has the focus, so an unfocused edit shows no selection.
    const std::u32string shown = shown_line(window, record, line);
    const std::vector<int> xs = boundaries(record.font, shown);
    const int x = line_left(window, record, xs.back()), y = line_top(window, record, row);
    const int height = line_height(record);
    drawing::fill_box(dc, Rect{x, y, x + xs.back(), y + height}, colours.textBackground);
    dc.state.textColour = textColour;
    drawing::draw_label(dc, x, y, drawing::Label{shown, -1});
    // Clamps the selection into this line. A selection from 2 to 10 over a line spanning 5 to 8
    // gives 0 to 3, which is the whole line.
    const int start = std::clamp(std::min(record.caret, record.anchor) - line.start, 0,
                                 static_cast<int>(shown.size()));
    const int end = std::clamp(std::max(record.caret, record.anchor) - line.start, 0,
                               static_cast<int>(shown.size()));
    if (record.focused && start < end) {
        const std::size_t from = static_cast<std::size_t>(start),
                          to = static_cast<std::size_t>(end);
        drawing::fill_box(dc, Rect{x + xs[from], y, x + xs[to], y + height},
                          drawing::system_colour(drawing::SystemColour::Selection));
        dc.state.textColour = drawing::system_colour(drawing::SystemColour::SelectionText);
        drawing::draw_label(dc, x + xs[from], y, drawing::Label{shown.substr(from, to - from), -1});
    }
}

void paint_edit(WindowHandle window, EditRecord &record)
{
    paint_control(window, record.font, [&](drawing::DeviceContext &dc, const Rect &area) {
        const bool enabled = ws::is_window_enabled(window);
        // A read-only or disabled edit asks for static-control colours on the face background, so
        // it looks like a label.
        const bool faceLook = is_read_only(window) || !enabled;
        using drawing::SystemColour;
        const ControlColours colours = ask_colours(
            window, faceLook ? ControlKind::Static : ControlKind::Edit,
            drawing::system_colour(SystemColour::WindowText),
            drawing::system_colour(faceLook ? SystemColour::Face : SystemColour::Window));
        drawing::fill_rect(dc, area, colours.background);
        const drawing::Colour textColour =
            enabled ? colours.text : drawing::system_colour(SystemColour::GreyText);
        const std::vector<LineSpan> lines = lines_of(window, record.text);
        // One extra row is painted for a line only partly visible at the bottom. A single-line
        // edit paints just row 0.
        const int last = std::min(static_cast<int>(lines.size()),
                                  record.topLine + visible_lines(window, record) + 1);
        for (int row = is_multi_line(window) ? record.topLine : 0; row < last; ++row)
            paint_line(dc, window, record, lines[static_cast<std::size_t>(row)], row, colours,
                       textColour);
        if (!record.focused) return;
        const int row = line_of(lines, record.caret);
        const int x = caret_x(window, record), y = line_top(window, record, row);
        // The caret is a one-pixel bar in the text colour, drawn only while focused.
        drawing::fill_box(dc, Rect{x, y, x + 1, y + line_height(record)}, textColour);
    });
}

void set_text(WindowHandle window, EditRecord &record, const char *text)
{
    // A null text empties the edit. The caret, selection and both scrolls go back to the start
    // before the change is announced.
    record.text = drawing::utf8_text(text ? text : "");
    record.caret = record.anchor = 0;
    record.scrollX = 0;
    record.topLine = 0;
    announce_change(window);
}

void set_selection(WindowHandle window, EditRecord &record, int start, int end)
{
    const int size = static_cast<int>(record.text.size());
    // A negative start collapses the selection onto the caret. A negative end puts the caret at
    // the end of the text, and larger values are cut to the text length. The anchor takes start
    // and the caret takes end, so start may lie after end.
    if (start < 0) {
        record.anchor = record.caret;
    } else {
        record.anchor = std::min(start, size);
        record.caret = end < 0 ? size : std::min(end, size);
    }
    show_caret(window, record);
    ws::invalidate(window, nullptr);
}

drawing::TextSize ideal_edit_size(WindowHandle window, const EditRecord &record)
{
    int width = 0;
    const std::vector<LineSpan> lines = lines_of(window, record.text);
    for (const LineSpan &line : lines)
        width = std::max(width, text_width(record.font, shown_line(window, record, line)));
    // The widest line plus both margins and one more pixel, the same pixel show_caret allows for
    // the caret past a line's end.
    return drawing::TextSize{width + 2 * kTextMargin + 1,
                             line_height(record) * static_cast<int>(lines.size()) +
                                 2 * kTextMargin};
}

bool take_edit_message(WindowHandle window, EditRecord &record, const Message &message,
                       std::intptr_t &result)
{
    result = 0;
    if (message.kind == message::kGetSelection) {
        // Either output pointer may be null. The result is the selection's start.
        if (auto *start = reinterpret_cast<int *>(message.first))
            *start = std::min(record.caret, record.anchor);
        if (auto *end = reinterpret_cast<int *>(message.second))
            *end = std::max(record.caret, record.anchor);
        result = std::min(record.caret, record.anchor);
    } else if (message.kind == message::kSetSelection) {
        set_selection(window, record, static_cast<int>(message.first),
                      static_cast<int>(message.second));
    } else if (message.kind == message::kReplaceSelection) {
        const char *text = reinterpret_cast<const char *>(message.first);
        // Passed with byPerson false, so a program can replace text even in a read-only edit. The
        // limit and the width still apply.
        replace_selection(window, record, drawing::utf8_text(text ? text : ""), false);
    } else if (message.kind == message::kLimitText) {
        // Capped at 2^30 so the value fits in an int.
        record.limit = message.first > 0
                           ? static_cast<int>(std::min<std::intptr_t>(message.first, 1 << 30))
                           : kDefaultLimit;
    } else if (message.kind == message::kGetLineCount) {
        result = static_cast<std::intptr_t>(lines_of(window, record.text).size());
    } else if (message.kind == message::kSetReadOnly) {
        const std::uint32_t style = ws::window_style(window);
        ws::set_window_style(window,
                             message.first ? (style | kEditReadOnly) : (style & ~kEditReadOnly));
        ws::invalidate(window, nullptr);
        result = 1;
    } else if (message.kind == message::kGetIdealSize) {
        if (auto *out = reinterpret_cast<drawing::TextSize *>(message.first))
            *out = ideal_edit_size(window, record);
    } else {
        return false;
    }
    return true;
}

// The layer's messages; false for those the default procedure serves.
bool take_window_message(WindowHandle window, EditRecord &record, const Message &message,
                         std::intptr_t &result)
{
    result = 0;
    switch (message.kind) {
    case MessageKind::Destroy:
        // The record is destroyed here, so the reference passed in must not be touched after this
        // case.
        edit_records.remove(window);
        return true;
    case MessageKind::Paint:
        paint_edit(window, record);
        return true;
    case MessageKind::SetText:
        set_text(window, record, reinterpret_cast<const char *>(message.first));
        result = 1;
        return true;
    case MessageKind::GetText:
        if (auto *out = reinterpret_cast<std::string *>(message.first)) {
            *out = utf8_of(record.text);
            // The result is the length in UTF-8 bytes, not in characters.
            result = static_cast<std::intptr_t>(out->size());
        }
        return true;
    case MessageKind::Size:
    case MessageKind::Enable:
        ws::invalidate(window, nullptr);
        return true;
    case MessageKind::GainedFocus:
    case MessageKind::LostFocus:
        record.focused = message.kind == MessageKind::GainedFocus;
        ws::invalidate(window, nullptr);
        // The parent is told only after the record has been updated and the repaint requested.
        notify_parent(window, record.focused ? notify::kSetFocus : notify::kKillFocus);
        return true;
    case MessageKind::KeyDown:
        take_key(window, record, static_cast<int>(message.first), static_cast<int>(message.second));
        return true;
    case MessageKind::Character:
        take_character(window, record, static_cast<char32_t>(message.first));
        return true;
    case MessageKind::ButtonDown:
    case MessageKind::ButtonUp:
    case MessageKind::MouseMove:
        take_mouse(window, record, message);
        return true;
    case MessageKind::CaptureLost:
        record.dragging = false;
        return true;
    case MessageKind::VerticalScroll:
        take_scroll(window, record, message);
        return true;
    case MessageKind::MouseWheel: {
        // A single-line edit leaves the wheel to the default procedure.
        if (!is_multi_line(window)) return false;
        // A positive wheel value scrolls up. Each notch moves kWheelLines lines through the same
        // clamped path the scroll bar uses.
        const ws::ScrollRequest step =
            message.first > 0 ? ws::ScrollRequest::LineBack : ws::ScrollRequest::LineForward;
        for (int i = 0; i < kWheelLines; ++i)
            take_scroll(window, record,
                        ws::Message{window, MessageKind::VerticalScroll, static_cast<int>(step)});
        return true;
    }
    default:
        return false;
    }
}

std::intptr_t edit_procedure(const Message &message)
{
    const WindowHandle window = message.window;
    if (message.kind == MessageKind::Create) {
        // The title of the window is its first text.
        std::u32string text = drawing::utf8_text(ws::window_text(window));
        // The window's title is decoded from UTF-8 and becomes the starting text. The caret starts
        // at 0.
        edit_records.add(window).text = std::move(text);
        return 0;
    }
    EditRecord *record = edit_records.find(window);
    // Messages before Create or after Destroy have no record and go to the default procedure.
    if (!record) return ws::default_procedure(message);
    std::intptr_t result = 0;
    // The order matters: font messages first, then the edit's own messages, then the window
    // messages, and anything left to the default procedure.
    if (take_font_message(message, record->font, result)) return result;
    if (take_edit_message(window, *record, message, result)) return result;
    if (take_window_message(window, *record, message, result)) return result;
    return ws::default_procedure(message);
}

} // namespace

void register_edit_class()
{
    ws::WindowClass windowClass{kEditClass, edit_procedure};
    // The class background is the system window colour, the same one paint_edit fills an editable
    // edit with.
    windowClass.background = drawing::system_colour_rgb(drawing::SystemColour::Window);
    ws::register_window_class(windowClass);
}

} // namespace kavrix::controls::detail
