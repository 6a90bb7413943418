// The list box control: items one under the other, one of them selected (or,
// with kListMultipleSelection, any of them), scrolled with the layer's
// scroll bars, the wheel and the keyboard. A person's change of the
// selection sends kSelectionChange and a double click kDoubleClick (with
// kListNotify). Its scroll bars show while there is something to scroll,
// or always, greyed when not needed, with kListDisableNoScroll. It also
// serves as the list a combo box drops: then the pointer highlights items
// and a release on one chooses it.

#include <algorithm>
#include <vector>

#include "screen/controls/controls_internal.h"

namespace kavrix::controls::detail {
namespace {

namespace ws = windowing;

// Pixels between an item's left edge and its text, before sideways scrolling.
constexpr int kItemMargin = 2; // left of an item's text
// Items moved for each notch of the mouse wheel.
constexpr int kWheelStep = 3;

// Per-window state of one list box. items holds UTF-8 text, and selected always has the same
// length as items: every insert, delete and reset changes both.
struct ListRecord {
    FontHandle font;
    std::vector<std::string> items;
    std::vector<char> selected; // multiple selection: 1 for each selected item
    int current = -1;           // the selected item, or with multiple selection the caret item
    // Index of the first item shown at the top of the client area.
    int top = 0;
    int extent = 0; // the width the list scrolls sideways over
    int scrollX = 0;
    std::uint32_t bars = 0;   // the scroll bars its style asked for
    // Set while fit_bars changes the style. The style change resizes the client area, and the
    // resulting Size message calls back into fit_bars; this flag stops that second call.
    bool fittingBars = false; // showing or hiding them (its size changes meanwhile)
    bool focused = false;
    bool tracking = false;
    WindowHandle combo = 0; // the combo box whose dropped list this is
    DoubleClick doubleClick;
};

// As with edits, each thread has its own table of list records.
thread_local RecordTable<ListRecord> list_records;

bool is_multiple(WindowHandle window)
{
    return (class_style(window) & kListMultipleSelection) != 0;
}

int count_of(const ListRecord &record)
{
    return static_cast<int>(record.items.size());
}

int item_height(const ListRecord &record)
{
    return std::max(1, metrics_of(record.font).height);
}

// At least 1. A partly shown bottom item is not counted, so a page only covers whole items.
int visible_items(WindowHandle window, const ListRecord &record)
{
    return std::max(1, ws::client_rect(window).height() / item_height(record));
}

// The greatest top that still fills the view. With 20 items and 8 visible it is 12; with fewer
// items than the view holds it is 0.
int last_top(WindowHandle window, const ListRecord &record)
{
    return std::max(0, count_of(record) - visible_items(window, record));
}

bool is_selected(WindowHandle window, const ListRecord &record, int index)
{
    if (index < 0 || index >= count_of(record)) return false;
    return is_multiple(window) ? record.selected[static_cast<std::size_t>(index)] != 0
                               : index == record.current;
}

// Shows the bars the list asked for that its items need and hides the
// others. Each bar takes room from the other direction, so the need of the
// vertical one is weighed again once the horizontal one is known.
void fit_bars(WindowHandle window, ListRecord &record)
{
    constexpr std::uint32_t kBothBars = ws::kStyleVerticalScroll | ws::kStyleHorizontalScroll;
    // kListDisableNoScroll skips fitting, so the bars the list was created with stay as they are.
    if (record.fittingBars || record.bars == 0 || (class_style(window) & kListDisableNoScroll))
        return;
    const std::uint32_t style = ws::window_style(window);
    const int barWidth = ws::screen_metric(ws::Metric::VerticalScrollWidth);
    const int barHeight = ws::screen_metric(ws::Metric::HorizontalScrollHeight);
    const Rect client = ws::client_rect(window);
    // Adding back any bar shown now gives the size of the area without bars, which both passes
    // start from.
    const int width = client.width() + ((style & ws::kStyleVerticalScroll) ? barWidth : 0);
    const int height = client.height() + ((style & ws::kStyleHorizontalScroll) ? barHeight : 0);
    bool vertical = false, horizontal = false;
    // The second pass rechecks the vertical bar once the horizontal one is known. With 10 items of
    // 16 pixels, an area 160 high and a wide extent, the first pass finds no vertical bar but
    // needs a horizontal one. A 16-pixel horizontal bar then leaves 144 / 16 = 9 lines, so the
    // second pass turns the vertical bar on.
    for (int pass = 0; pass < 2; ++pass) {
        const int lines =
            std::max(1, (height - (horizontal ? barHeight : 0)) / item_height(record));
        vertical = (record.bars & ws::kStyleVerticalScroll) && count_of(record) > lines;
        horizontal = (record.bars & ws::kStyleHorizontalScroll) &&
                     record.extent > width - (vertical ? barWidth : 0);
    }
    const std::uint32_t shown =
        (vertical ? ws::kStyleVerticalScroll : 0u) | (horizontal ? ws::kStyleHorizontalScroll : 0u);
    // Leaving early when nothing changes avoids a style change and the Size message it would
    // cause.
    if ((style & kBothBars) == shown) return;
    record.fittingBars = true;
    ws::set_window_style(window, (style & ~kBothBars) | shown);
    // The size message of the change may have found the record gone.
    if (ListRecord *again = list_records.find(window)) again->fittingBars = false;
}

void update_bars(WindowHandle window, ListRecord &record)
{
    fit_bars(window, record);
    // Clamping top after fitting matters because the bars just changed how many items fit.
    record.top = std::clamp(record.top, 0, last_top(window, record));
    const std::uint32_t style = ws::window_style(window);
    if (style & ws::kStyleVerticalScroll) {
        ws::set_scroll_range(window, ws::ScrollBar::Vertical, 0, last_top(window, record));
        ws::set_scroll_position(window, ws::ScrollBar::Vertical, record.top);
    }
    // The sideways range is the extent beyond the client width. An extent of 300 in a client 200
    // wide scrolls from 0 to 100.
    const int room = std::max(0, record.extent - ws::client_rect(window).width());
    record.scrollX = std::clamp(record.scrollX, 0, room);
    if (style & ws::kStyleHorizontalScroll) {
        ws::set_scroll_range(window, ws::ScrollBar::Horizontal, 0, room);
        ws::set_scroll_position(window, ws::ScrollBar::Horizontal, record.scrollX);
    }
}

void changed_look(WindowHandle window, ListRecord &record)
{
    update_bars(window, record);
    ws::invalidate(window, nullptr);
}

void show_item(WindowHandle window, ListRecord &record, int index)
{
    // A negative index does not scroll or repaint.
    if (index < 0) return;
    const int shown = visible_items(window, record);
    if (index < record.top) record.top = index;
    if (index >= record.top + shown) record.top = index - shown + 1;
    changed_look(window, record);
}

void notify_if_asked(WindowHandle window, int code)
{
    // Without kListNotify, the parent hears nothing from a list box, not even focus changes.
    if (class_style(window) & kListNotify) notify_parent(window, code);
}

// A person made `index` the selected (or caret) item.
void person_selects(WindowHandle window, ListRecord &record, int index, bool toggle)
{
    if (index < 0 || index >= count_of(record)) return;
    bool changed = false;
    if (is_multiple(window)) {
        char &mark = record.selected[static_cast<std::size_t>(index)];
        // A toggle flips the item's mark; otherwise the item is marked. Either way the item
        // becomes the caret item.
        const char wanted = toggle ? static_cast<char>(!mark) : 1;
        changed = mark != wanted;
        mark = wanted;
    } else {
        changed = record.current != index;
    }
    record.current = index;
    show_item(window, record, index);
    // A dropped list never notifies, because its choice reaches the combo box through
    // kDropListChosen.
    if (changed && !record.combo) notify_if_asked(window, notify::kSelectionChange);
}

int item_at(const ListRecord &record, ws::Point p)
{
    if (p.y < 0) return -1;
    // Points below the last item give -1. Points below the client area but over an existing item
    // still give that item.
    const int index = record.top + p.y / item_height(record);
    return index < count_of(record) ? index : -1;
}

void choose_for_combo(const ListRecord &record, int index)
{
    // Posted rather than sent, so the combo box takes the choice after this message is done. The
    // index is -1 when the list was left.
    ws::post_message(ws::Message{record.combo, kDropListChosen, index});
}

// A dropped list has the capture: presses outside it close it, its own
// scroll bar scrolls it, a release on an item chooses that item.
void take_drop_list_mouse(WindowHandle window, ListRecord &record, const Message &message)
{
    const bool inside = ws::client_rect(window).contains(message.point);
    // Positions outside the client area count as no item.
    const int index = inside ? item_at(record, message.point) : -1;
    if (message.kind == MessageKind::MouseMove) {
        // Moving only moves the highlight. Nothing is chosen until a release.
        if (index >= 0 && index != record.current) {
            record.current = index;
            ws::invalidate(window, nullptr);
        }
    } else if (message.kind == MessageKind::ButtonDown) {
        const ws::FrameParts parts = ws::frame_parts(window);
        // A press on the list's own vertical bar is handed to the bar tracking, so the list can be
        // scrolled while it keeps the capture.
        if (parts.verticalBar.contains(message.point))
            ws::track_scroll_bar(window, ws::ScrollBar::Vertical, true, parts.verticalBar,
                                 message.point);
        else if (!inside)
            choose_for_combo(record, -1);
    } else if (message.kind == MessageKind::ButtonUp && index >= 0) {
        // A release outside every item chooses nothing and leaves the list dropped.
        choose_for_combo(record, index);
    }
}

void take_mouse(WindowHandle window, ListRecord &record, const Message &message)
{
    if (record.combo) {
        take_drop_list_mouse(window, record, message);
        return;
    }
    const bool left = message.first == static_cast<int>(ws::MouseButton::Left);
    if (message.kind == MessageKind::ButtonDown && left) {
        // Setting the focus can run the parent's code through kSetFocus, so the record is looked
        // up again afterwards.
        if (ws::focus_window() != window) ws::set_focus(window);
        ListRecord *again = list_records.find(window);
        if (!again) return;
        const int index = item_at(*again, message.point);
        const bool isDouble = again->doubleClick.press(message.point);
        again->tracking = true;
        ws::set_capture(window);
        // Toggle is passed as true, so in a multiple-selection list a click flips the item. In a
        // single-selection list the toggle has no effect.
        person_selects(window, *again, index, true);
        // The double click is reported only on an item, and only if the selection's notice did not
        // destroy the list.
        if (isDouble && index >= 0 && list_records.find(window))
            notify_if_asked(window, notify::kDoubleClick);
        return;
    }
    if (!record.tracking) return;
    // Dragging in a single-selection list follows the pointer, clamped to the first or last item
    // when the pointer leaves above or below. A multiple-selection list ignores the drag.
    if (message.kind == MessageKind::MouseMove && !is_multiple(window)) {
        const int index =
            std::clamp(record.top + message.point.y / item_height(record), 0, count_of(record) - 1);
        person_selects(window, record, index, false);
    } else if (message.kind == MessageKind::ButtonUp && left) {
        record.tracking = false;
        ws::release_capture();
    }
}

void take_key(WindowHandle window, ListRecord &record, int code)
{
    namespace key = ws::key;
    const int page = visible_items(window, record);
    // With nothing current, keys start from item 0, and Down goes to item 0 instead of item 1.
    int index = record.current < 0 ? 0 : record.current;
    switch (code) {
    case key::kUp:
        index -= 1;
        break;
    case key::kDown:
        index = record.current < 0 ? 0 : index + 1;
        break;
    case key::kPageUp:
        // Pages move by one less than a page, so the item at the edge stays in view.
        index -= page - 1;
        break;
    case key::kPageDown:
        index += page - 1;
        break;
    case key::kHome:
        index = 0;
        break;
    case key::kEnd:
        index = count_of(record) - 1;
        break;
    case key::kSpace:
        // Space toggles the caret item in a multiple-selection list and does nothing in a
        // single-selection one.
        if (is_multiple(window)) person_selects(window, record, record.current, true);
        return;
    default:
        return;
    }
    if (count_of(record) == 0) return;
    index = std::clamp(index, 0, count_of(record) - 1);
    // In a multiple-selection list, the keys move only the caret item. They select nothing and
    // send no notice.
    if (is_multiple(window)) {
        record.current = index;
        show_item(window, record, index);
        return;
    }
    person_selects(window, record, index, false);
}

void take_scroll(WindowHandle window, ListRecord &record, const Message &message)
{
    const bool vertical = message.kind == MessageKind::VerticalScroll;
    // Vertical scrolling counts items, while horizontal scrolling counts pixels, in lines of 8 and
    // pages of the client width.
    const int page = vertical ? visible_items(window, record) : ws::client_rect(window).width();
    const int line = vertical ? 1 : 8;
    // A reference to top or scrollX, so one switch serves both bars.
    int &value = vertical ? record.top : record.scrollX;
    const int last = vertical ? last_top(window, record)
                              : std::max(0, record.extent - ws::client_rect(window).width());
    switch (static_cast<ws::ScrollRequest>(message.first)) {
    case ws::ScrollRequest::LineBack:
        value -= line;
        break;
    case ws::ScrollRequest::LineForward:
        value += line;
        break;
    case ws::ScrollRequest::PageBack:
        value -= page;
        break;
    case ws::ScrollRequest::PageForward:
        value += page;
        break;
    case ws::ScrollRequest::ThumbPosition:
    case ws::ScrollRequest::ThumbTrack:
        // Thumb requests carry the new position in the second field.
        value = static_cast<int>(message.second);
        break;
    case ws::ScrollRequest::ToStart:
        value = 0;
        break;
    case ws::ScrollRequest::ToEnd:
        value = last;
        break;
    default:
        return;
    }
    value = std::clamp(value, 0, last);
    changed_look(window, record);
}

void paint_list(WindowHandle window, ListRecord &record)
{
    paint_control(window, record.font, [&](drawing::DeviceContext &dc, const Rect &area) {
        using drawing::SystemColour;
        const ControlColours colours = ask_colours(window, ControlKind::ListBox,
                                                   drawing::system_colour(SystemColour::WindowText),
                                                   drawing::system_colour(SystemColour::Window));
        drawing::fill_rect(dc, area, colours.background);
        const drawing::Colour text =
            colours.enabled ? colours.text : drawing::system_colour(SystemColour::GreyText);
        const int height = item_height(record);
        const int last = std::min(count_of(record), record.top + visible_items(window, record) + 1);
        for (int i = record.top; i < last; ++i) {
            const Rect row{0, (i - record.top) * height, area.right, (i - record.top + 1) * height};
            // In a dropped list, the item under the pointer is lit as well as the selected one.
            const bool lit =
                is_selected(window, record, i) || (record.combo && i == record.current);
            drawing::fill_box(dc, row,
                              lit ? drawing::system_colour(SystemColour::Selection)
                                  : colours.textBackground);
            // Selected items use the system selection colours whatever the parent asked for.
            dc.state.textColour = lit ? drawing::system_colour(SystemColour::SelectionText) : text;
            drawing::draw_label(
                dc, kItemMargin - record.scrollX, row.top,
                drawing::parse_label(record.items[static_cast<std::size_t>(i)], false));
            // The focus rectangle marks the caret item only while the list has the focus.
            if (record.focused && i == record.current) drawing::draw_focus_rect(dc, row);
        }
    });
}

int insert_at(WindowHandle window, ListRecord &record, int index, const char *text)
{
    // An index out of range appends the item; kAddString passes -1 for this. A null text adds an
    // empty item.
    if (index < 0 || index > count_of(record)) index = count_of(record);
    record.items.insert(record.items.begin() + index, text ? text : "");
    record.selected.insert(record.selected.begin() + index, 0);
    // In a single-selection list, the current item keeps pointing at the same item. With 3 items,
    // current 1 and an insert at 1, current becomes 2. A multiple-selection list's caret item is
    // left unchanged.
    if (!is_multiple(window) && record.current >= index) ++record.current;
    changed_look(window, record);
    return index;
}

int delete_at(WindowHandle window, ListRecord &record, int index)
{
    if (index < 0 || index >= count_of(record)) return -1;
    record.items.erase(record.items.begin() + index);
    record.selected.erase(record.selected.begin() + index);
    if (record.current == index)
        record.current = is_multiple(window) ? std::min(index, count_of(record) - 1) : -1;
    else if (record.current > index)
        --record.current;
    changed_look(window, record);
    // Returns the count after the deletion, or -1 for an index out of range.
    return count_of(record);
}

int set_current(WindowHandle window, ListRecord &record, int index)
{
    const bool valid = index >= 0 && index < count_of(record);
    if (is_multiple(window)) {
        // In a multiple-selection list, every mark is cleared first, so only the given item
        // remains selected.
        std::fill(record.selected.begin(), record.selected.end(), 0);
        if (valid) record.selected[static_cast<std::size_t>(index)] = 1;
    }
    // An invalid index clears the selection and returns -1. This call sends no notice.
    record.current = valid ? index : -1;
    if (valid) show_item(window, record, index);
    ws::invalidate(window, nullptr);
    return record.current;
}

void set_selected(WindowHandle window, ListRecord &record, bool on, int index)
{
    if (!is_multiple(window)) return;
    // A negative index marks or clears every item. A single-selection list ignores this message.
    if (index < 0)
        std::fill(record.selected.begin(), record.selected.end(), on ? 1 : 0);
    else if (index < count_of(record))
        record.selected[static_cast<std::size_t>(index)] = on ? 1 : 0;
    ws::invalidate(window, nullptr);
}

drawing::TextSize ideal_list_size(WindowHandle window, const ListRecord &record)
{
    int width = 0;
    for (const std::string &item : record.items)
        width = std::max(width, text_width(record.font, drawing::utf8_text(item)));
    const int bar = (ws::window_style(window) & ws::kStyleVerticalScroll)
                        ? ws::screen_metric(ws::Metric::VerticalScrollWidth)
                        : 0;
    // The widest item plus both margins and the vertical bar when it is shown. The height is at
    // least one item, even for an empty list.
    return drawing::TextSize{width + 2 * kItemMargin + bar,
                             std::max(1, count_of(record)) * item_height(record)};
}

bool take_list_message(WindowHandle window, ListRecord &record, const Message &message,
                       std::intptr_t &result)
{
    // Most list messages carry an index in the first field; kAddString carries its text there
    // instead.
    const int index = static_cast<int>(message.first);
    result = 0;
    if (message.kind == message::kAddString) {
        result = insert_at(window, record, -1, reinterpret_cast<const char *>(message.first));
    } else if (message.kind == message::kInsertString) {
        result = insert_at(window, record, index, reinterpret_cast<const char *>(message.second));
    } else if (message.kind == message::kDeleteString) {
        result = delete_at(window, record, index);
    } else if (message.kind == message::kResetContent) {
        record.items.clear();
        record.selected.clear();
        record.current = -1;
        record.top = 0;
        changed_look(window, record);
    } else if (message.kind == message::kGetCount) {
        result = count_of(record);
    } else if (message.kind == message::kSetCurrentSelection) {
        result = set_current(window, record, index);
    } else if (message.kind == message::kGetCurrentSelection) {
        result = record.current;
    } else if (message.kind == message::kGetItemText) {
        auto *out = reinterpret_cast<std::string *>(message.second);
        // Returns -1 for an index out of range or no output string. Otherwise the result is the
        // item's length in UTF-8 bytes.
        if (index < 0 || index >= count_of(record) || !out) {
            result = -1;
        } else {
            *out = record.items[static_cast<std::size_t>(index)];
            result = static_cast<std::intptr_t>(out->size());
        }
    } else if (message.kind == message::kGetSelected) {
        // Returns -1 for an index out of range, otherwise 1 or 0.
        result = index < 0 || index >= count_of(record) ? -1
                 : is_selected(window, record, index)   ? 1
                                                        : 0;
    } else if (message.kind == message::kSetSelected) {
        set_selected(window, record, message.first != 0, static_cast<int>(message.second));
    } else if (message.kind == message::kSetTopIndex) {
        // Stored as given. changed_look then clamps it to 0..last_top.
        record.top = index;
        changed_look(window, record);
    } else if (message.kind == message::kGetTopIndex) {
        result = record.top;
    } else if (message.kind == message::kSetHorizontalExtent) {
        record.extent = std::max(0, index);
        changed_look(window, record);
    } else if (message.kind == message::kGetItemHeight) {
        result = item_height(record);
    } else if (message.kind == message::kGetIdealSize) {
        if (auto *out = reinterpret_cast<drawing::TextSize *>(message.first))
            *out = ideal_list_size(window, record);
    } else {
        return false;
    }
    return true;
}

bool take_window_message(WindowHandle window, ListRecord &record, const Message &message)
{
    switch (message.kind) {
    case MessageKind::Destroy:
        // The record is destroyed here, so the reference passed in must not be touched after this
        // case.
        list_records.remove(window);
        return true;
    case MessageKind::Paint:
        paint_list(window, record);
        return true;
    case MessageKind::Size:
        // A new size changes how many items fit, so the bars are fitted again and top is clamped
        // again.
        changed_look(window, record);
        return true;
    case MessageKind::Enable:
        ws::invalidate(window, nullptr);
        return true;
    case MessageKind::GainedFocus:
    case MessageKind::LostFocus:
        record.focused = message.kind == MessageKind::GainedFocus;
        ws::invalidate(window, nullptr);
        notify_if_asked(window, record.focused ? notify::kSetFocus : notify::kKillFocus);
        return true;
    case MessageKind::ButtonDown:
    case MessageKind::ButtonUp:
    case MessageKind::MouseMove:
        take_mouse(window, record, message);
        return true;
    case MessageKind::CaptureLost:
        record.tracking = false;
        return true;
    case MessageKind::KeyDown:
        take_key(window, record, static_cast<int>(message.first));
        return true;
    case MessageKind::SelectItem:
        // Selects as a person would, so the parent is notified as for a click.
        person_selects(window, record, static_cast<int>(message.first), false);
        return true;
    case MessageKind::VerticalScroll:
    case MessageKind::HorizontalScroll:
        take_scroll(window, record, message);
        return true;
    case MessageKind::MouseWheel: {
        // A positive wheel value scrolls up by kWheelStep items, clamped like the bar.
        const ws::ScrollRequest step =
            message.first > 0 ? ws::ScrollRequest::LineBack : ws::ScrollRequest::LineForward;
        for (int i = 0; i < kWheelStep; ++i)
            take_scroll(window, record,
                        ws::Message{window, MessageKind::VerticalScroll, static_cast<int>(step)});
        return true;
    }
    default:
        return false;
    }
}

std::intptr_t list_procedure(const Message &message)
{
    const WindowHandle window = message.window;
    if (message.kind == MessageKind::Create) {
        // The scroll bars the creator's style asked for are recorded once, here. fit_bars only
        // ever shows those and hides them again.
        list_records.add(window).bars =
            ws::window_style(window) & (ws::kStyleVerticalScroll | ws::kStyleHorizontalScroll);
        return 0;
    }
    ListRecord *record = list_records.find(window);
    if (!record) return ws::default_procedure(message);
    std::intptr_t result = 0;
    if (take_font_message(message, record->font, result)) {
        // A new font changes the item height, so the bars and top are fitted again.
        changed_look(window, *record);
        return result;
    }
    if (take_list_message(window, *record, message, result)) return result;
    // Every window message this list box handles returns 0.
    if (take_window_message(window, *record, message)) return 0;
    return ws::default_procedure(message);
}

} // namespace

void make_drop_list(WindowHandle list, WindowHandle combo)
{
    // Nothing happens when list has no list record on this thread. From then on, the list's mouse
    // input and painting follow the dropped-list rules.
    if (ListRecord *record = list_records.find(list)) record->combo = combo;
}

void register_list_box_class()
{
    ws::WindowClass windowClass{kListBoxClass, list_procedure};
    // The class background is the system window colour, which paint_list also asks for by default.
    windowClass.background = drawing::system_colour_rgb(drawing::SystemColour::Window);
    ws::register_window_class(windowClass);
}

} // namespace kavrix::controls::detail
