// The combo box control, of the drop-down list kind: a closed box showing
// the selected item and a floating list box that drops below it on a click,
// Alt+Down or F4. Choosing in the list, the arrows on the closed box and a
// scripted selection send kSelectionChange; dropping and closing send
// kDropDown and kCloseUp. The height the box is given is its list's room.

#include <algorithm>
#include <vector>

#include "screen/controls/controls_internal.h"

namespace kavrix::controls::detail {
namespace {

namespace ws = windowing;

// Keeps one ComboRecord per window in a thread-local table, holding the items, the selected index
// and the handle of the dropped list, which exists only while it is open. combo_procedure passes a
// message to the font handler (then fixes the height again), then to the class messages, then to
// the window messages. open_list creates a popup list box below or above the box, fills it from
// the items and gives it the capture. close_list destroys that list, takes on the chosen index and
// notifies the parent. Where parent notifications can run any code, the record is looked up again
// before it is used.
constexpr int kBoxPadding = 4; // above and below the text inside the box

struct ComboRecord {
    FontHandle font;
    // The dropped list is filled from these each time it opens.
    std::vector<std::string> items;
    // -1 means none. On every shown path it is -1 or a valid index, adjusted on insert, delete and
    // reset.
    int current = -1;
    // 0 means the list takes the box's client width.
    int droppedWidth = 0;
    int dropHeight = 0; // the height it was given: room for the dropped list
    // Non-zero exactly while the list is dropped; painting and keys branch on it.
    WindowHandle list = 0;
    bool focused = false;
};

// One table per thread; dropped_list reads it as well.
thread_local RecordTable<ComboRecord> combo_records;

int count_of(const ComboRecord &record)
{
    return static_cast<int>(record.items.size());
}
int row_height(const ComboRecord &record)
{
    // At least 1, so row counts never divide by zero.
    return std::max(1, metrics_of(record.font).height);
}
int closed_height(const ComboRecord &record)
{
    // Rows of 16 give a closed height of 24.
    return row_height(record) + 2 * kBoxPadding;
}

// Keeps the window one line high, remembering larger heights as the room of
// the dropped list.
void keep_closed_height(WindowHandle window, ComboRecord &record)
{
    const Rect frame = ws::window_rect(window);
    const int wanted = closed_height(record);
    if (frame.height() == wanted) return;
    // Example: a box created 200 high with rows of 16 keeps 200 as dropHeight and is set to 24. A
    // smaller height is raised to 24 without touching dropHeight.
    if (frame.height() > wanted) record.dropHeight = frame.height();
    ws::move_window(window, frame.left, frame.top, frame.width(), wanted);
}

Rect button_box(const Rect &area)
{
    // A square as high as the area less 4: an area 24 high gives a 20-pixel button, 2 pixels from
    // the right, top and bottom.
    const int side = std::max(0, area.height() - 4);
    return Rect{area.right - 2 - side, 2, area.right - 2, area.bottom - 2};
}

void paint_combo(WindowHandle window, ComboRecord &record)
{
    paint_control(window, record.font, [&](drawing::DeviceContext &dc, const Rect &area) {
        using drawing::SystemColour;
        const bool enabled = ws::is_window_enabled(window);
        const ControlColours colours = ask_colours(
            window, ControlKind::ComboBox, drawing::system_colour(SystemColour::WindowText),
            drawing::system_colour(enabled ? SystemColour::Window : SystemColour::Face));
        drawing::fill_rect(dc, area, colours.background);
        drawing::draw_edge(dc, area, drawing::Edge::Sunken);
        const Rect button = button_box(area);
        drawing::fill_box(dc, button, drawing::system_colour(SystemColour::Face));
        drawing::draw_edge(dc, button,
                           record.list ? drawing::Edge::Pressed : drawing::Edge::Raised);
        drawing::draw_arrow(
            dc, button, drawing::Arrow::Down,
            drawing::system_colour(enabled ? SystemColour::WindowText : SystemColour::GreyText));
        const Rect field{3, 3, button.left - 1, area.bottom - 3};
        drawing::Colour text =
            enabled ? colours.text : drawing::system_colour(SystemColour::GreyText);
        // Focused and closed, the field is filled with the selection colour and the text uses the
        // selection text colour; while the list is down it is drawn plainly.
        if (record.focused && !record.list) {
            drawing::fill_box(dc, field, drawing::system_colour(SystemColour::Selection));
            text = drawing::system_colour(SystemColour::SelectionText);
        }
        if (record.current >= 0) {
            const drawing::Colour saved = dc.state.textColour;
            dc.state.textColour = text;
            // The state is copied before intersect_clip and copied back after the label, then the
            // earlier text colour is put back.
            const drawing::ContextState state = dc.state;
            drawing::intersect_clip(dc, field);
            // Centred vertically: an area 24 high and rows of 16 give y 4.
            drawing::draw_label(dc, field.left + 1, (area.height() - row_height(record)) / 2,
                                drawing::parse_label(
                                    record.items[static_cast<std::size_t>(record.current)], false));
            dc.state = state;
            dc.state.textColour = saved;
        }
        if (record.focused && !record.list) drawing::draw_focus_rect(dc, field);
    });
}

// The box of the dropped list on the screen: below the box, or above it
// when the screen ends first.
Rect drop_rect(WindowHandle window, const ComboRecord &record, int &rows)
{
    const Rect client = ws::client_rect(window);
    // Example: rows 16, closed 24, dropHeight 200 gives room 176 and 11 rows, clamped to the item
    // count, so 5 items give 5 rows and a height of 82. With dropHeight never raised, room is one
    // row.
    const int room = std::max(row_height(record), record.dropHeight - closed_height(record));
    rows = std::clamp(room / row_height(record), 1, std::max(1, count_of(record)));
    const int width = record.droppedWidth > 0 ? record.droppedWidth : client.width();
    const int height = rows * row_height(record) + 2;
    ws::Point at = ws::client_to_screen(window, ws::Point{0, client.bottom});
    // If the list would run past the bottom of the screen, its bottom is put at the box's top
    // instead.
    if (at.y + height > ws::screen_metric(ws::Metric::ScreenHeight))
        at = ws::client_to_screen(window, ws::Point{0, -height});
    return Rect{at.x, at.y, at.x + width, at.y + height};
}

void open_list(WindowHandle window)
{
    // kDropDown goes out before anything else, even when no list then opens; the record is looked
    // up again after it.
    notify_parent(window, notify::kDropDown);
    ComboRecord *record = combo_records.find(window);
    // No list opens for a box that is gone, already dropped or hidden.
    if (!record || record->list || !ws::is_window_visible(window)) return;
    int rows = 1;
    const Rect box = drop_rect(window, *record, rows);
    ws::WindowParams params;
    params.className = kListBoxClass;
    params.style = ws::kStylePopup | ws::kStyleFloating | ws::kStyleTopmost | ws::kStyleBorder;
    // The list scrolls only when there are more items than rows.
    if (count_of(*record) > rows) params.style |= ws::kStyleVerticalScroll;
    params.x = box.left;
    params.y = box.top;
    params.width = box.width();
    params.height = box.height();
    // The list is a floating, topmost popup owned by the box's top-level window.
    params.owner = ws::top_level_window(window);
    const WindowHandle list = ws::create_window(params);
    if (!list) return;
    make_drop_list(list, window);
    set_control_font(list, record->font, false);
    for (const std::string &item : record->items) add_item(list, item);
    // The current item is highlighted in the list; -1 is passed as it is.
    select_item(list, record->current);
    record->list = list;
    ws::show_window(list, ws::ShowCommand::Show);
    // The list takes the mouse capture, and the box repaints to show its pressed button.
    ws::set_capture(list);
    ws::invalidate(window, nullptr);
}

// Closes the list; `chosen` is the item chosen in it, -1 for none.
void close_list(WindowHandle window, int chosen)
{
    ComboRecord *record = combo_records.find(window);
    if (!record || !record->list) return;
    const WindowHandle list = record->list;
    // list is cleared before the list is destroyed, so a call that reaches close_list during the
    // destruction returns at once.
    record->list = 0;
    ws::destroy_window(list);
    ws::invalidate(window, nullptr);
    // Only a valid index that differs from current counts as a change; -1, as from Escape or a
    // focus loss, never does.
    const bool changed = chosen >= 0 && chosen < count_of(*record) && chosen != record->current;
    if (changed) record->current = chosen;
    notify_parent(window, notify::kCloseUp);
    // The kCloseUp handler may destroy the box, so kSelectionChange is sent only if its record
    // still exists.
    if (changed && combo_records.find(window)) notify_parent(window, notify::kSelectionChange);
}

// A person's choice on the closed box (arrows, a scripted selection).
void person_chooses(WindowHandle window, ComboRecord &record, int index)
{
    // Out-of-range and unchanged indexes do nothing and send no notification.
    if (index < 0 || index >= count_of(record) || index == record.current) return;
    record.current = index;
    ws::invalidate(window, nullptr);
    notify_parent(window, notify::kSelectionChange);
}

void take_key(WindowHandle window, ComboRecord &record, int code, int modifiers)
{
    namespace key = ws::key;
    // kF1 + 3, or Alt with Up or Down, toggles the list.
    const bool toggle = code == key::kF1 + 3 || ((modifiers & ws::kModifierAlt) &&
                                                 (code == key::kDown || code == key::kUp));
    if (toggle) {
        if (record.list)
            close_list(window, -1);
        else
            open_list(window);
        return;
    }
    if (record.list) {
        // The dropped list follows the arrows; Return chooses, Escape leaves.
        const int highlighted = selected_item(record.list);
        if (code == key::kReturn)
            close_list(window, highlighted);
        else if (code == key::kEscape)
            close_list(window, -1);
        else if (code == key::kUp || code == key::kDown)
            select_item(record.list, std::clamp(highlighted + (code == key::kUp ? -1 : 1), 0,
                                                count_of(record) - 1));
        return;
    }
    // On the closed box, from no selection (-1) Up and Down both pick 0. With no items, Down and
    // End give -1, which person_chooses rejects.
    int index = record.current;
    switch (code) {
    case key::kUp:
        index = std::max(0, index - 1);
        break;
    case key::kDown:
        index = std::min(count_of(record) - 1, index + 1);
        break;
    case key::kHome:
        index = 0;
        break;
    case key::kEnd:
        index = count_of(record) - 1;
        break;
    default:
        return;
    }
    person_chooses(window, record, index);
}

int insert_item_at(WindowHandle window, ComboRecord &record, int index, const char *text)
{
    // An out-of-range index appends. Example: with current 2, inserting at 2 makes current 3, and
    // inserting at 3 leaves it at 2.
    if (index < 0 || index > count_of(record)) index = count_of(record);
    // A null text inserts an empty item.
    record.items.insert(record.items.begin() + index, text ? text : "");
    if (record.current >= index) ++record.current;
    ws::invalidate(window, nullptr);
    return index;
}

int delete_item_at(WindowHandle window, ComboRecord &record, int index)
{
    // A bad index returns -1; otherwise the count left is returned. Deleting the current item
    // clears the selection, and deleting one before it moves it down by one.
    if (index < 0 || index >= count_of(record)) return -1;
    record.items.erase(record.items.begin() + index);
    if (record.current == index)
        record.current = -1;
    else if (record.current > index)
        --record.current;
    ws::invalidate(window, nullptr);
    return count_of(record);
}

drawing::TextSize ideal_combo_size(const ComboRecord &record)
{
    int width = 0;
    for (const std::string &item : record.items)
        width = std::max(width, text_width(record.font, drawing::utf8_text(item)));
    // Example: a widest item of 60 and a closed height of 24 give 60 + 24 + 8 = 92 by 24, room for
    // the square button.
    return drawing::TextSize{width + closed_height(record) + 8, closed_height(record)};
}

bool take_combo_message(WindowHandle window, ComboRecord &record, const Message &message,
                        std::intptr_t &result)
{
    // first is read as an index, and for kAddString as a text pointer.
    const int index = static_cast<int>(message.first);
    result = 0;
    if (message.kind == message::kAddString) {
        result = insert_item_at(window, record, -1, reinterpret_cast<const char *>(message.first));
    } else if (message.kind == message::kInsertString) {
        result =
            insert_item_at(window, record, index, reinterpret_cast<const char *>(message.second));
    } else if (message.kind == message::kDeleteString) {
        result = delete_item_at(window, record, index);
    } else if (message.kind == message::kResetContent) {
        record.items.clear();
        record.current = -1;
        ws::invalidate(window, nullptr);
    } else if (message.kind == message::kGetCount) {
        result = count_of(record);
    } else if (message.kind == message::kSetCurrentSelection) {
        // A scripted selection checks the index and repaints but sends no notification. An
        // out-of-range index clears the selection and returns -1.
        record.current = index >= 0 && index < count_of(record) ? index : -1;
        ws::invalidate(window, nullptr);
        result = record.current;
    } else if (message.kind == message::kGetCurrentSelection) {
        result = record.current;
    } else if (message.kind == message::kGetItemText) {
        // Copies the item into the string that second points to and returns its length; a bad
        // index or a null pointer returns -1.
        auto *out = reinterpret_cast<std::string *>(message.second);
        if (index < 0 || index >= count_of(record) || !out) {
            result = -1;
        } else {
            *out = record.items[static_cast<std::size_t>(index)];
            result = static_cast<std::intptr_t>(out->size());
        }
    } else if (message.kind == message::kSetDroppedWidth) {
        // Negative widths become 0, the client width.
        record.droppedWidth = std::max(0, index);
    } else if (message.kind == message::kShowDropDown) {
        if (message.first)
            open_list(window);
        else
            close_list(window, -1);
    } else if (message.kind == message::kGetDroppedState) {
        // 1 while the list is dropped, else 0.
        result = record.list ? 1 : 0;
    } else if (message.kind == message::kGetIdealSize) {
        if (auto *out = reinterpret_cast<drawing::TextSize *>(message.first))
            *out = ideal_combo_size(record);
    } else if (message.kind == kDropListChosen) {
        // Carries the chosen index in first and closes the list with it.
        close_list(window, index);
    } else {
        return false;
    }
    return true;
}

bool take_window_message(WindowHandle window, ComboRecord &record, const Message &message)
{
    switch (message.kind) {
    case MessageKind::Destroy:
        // The list is destroyed together with the box.
        if (record.list) ws::destroy_window(record.list);
        combo_records.remove(window);
        return true;
    case MessageKind::Paint:
        paint_combo(window, record);
        return true;
    case MessageKind::Size:
        // Every resize is forced back to one line.
        keep_closed_height(window, record);
        ws::invalidate(window, nullptr);
        return true;
    case MessageKind::Enable:
    case MessageKind::Show:
        // A box greyed or hidden while its list is down closes the list.
        ws::invalidate(window, nullptr);
        // Only the disabling or hiding form, with first zero, closes the list.
        if (!message.first) close_list(window, -1);
        return true;
    case MessageKind::GainedFocus:
        record.focused = true;
        ws::invalidate(window, nullptr);
        notify_parent(window, notify::kSetFocus);
        return true;
    case MessageKind::LostFocus:
        record.focused = false;
        ws::invalidate(window, nullptr);
        close_list(window, -1);
        // close_list notifies the parent, so the record is checked again before kKillFocus.
        if (combo_records.find(window)) notify_parent(window, notify::kKillFocus);
        return true;
    case MessageKind::ButtonDown:
        if (message.first != static_cast<int>(ws::MouseButton::Left)) return true;
        if (ws::focus_window() != window) ws::set_focus(window);
        // Setting the focus can reach the parent's code, so the record is looked up again; a click
        // while the list is down opens nothing more.
        if (ComboRecord *again = combo_records.find(window); again && !again->list)
            open_list(window);
        return true;
    case MessageKind::KeyDown:
        // second carries the modifier flags that take_key tests for Alt.
        take_key(window, record, static_cast<int>(message.first), static_cast<int>(message.second));
        return true;
    case MessageKind::SelectItem:
        // Goes through person_chooses, so it notifies like the arrow keys.
        person_chooses(window, record, static_cast<int>(message.first));
        return true;
    default:
        return false;
    }
}

std::intptr_t combo_procedure(const Message &message)
{
    const WindowHandle window = message.window;
    if (message.kind == MessageKind::Create) {
        combo_records.add(window);
        return 0;
    }
    ComboRecord *record = combo_records.find(window);
    if (!record) return ws::default_procedure(message);
    std::intptr_t result = 0;
    if (take_font_message(message, record->font, result)) {
        // A font change alters the row height, so the closed height is worked out again.
        keep_closed_height(window, *record);
        return result;
    }
    if (take_combo_message(window, *record, message, result)) return result;
    // Window messages handled here return 0.
    if (take_window_message(window, *record, message)) return 0;
    return ws::default_procedure(message);
}

} // namespace

void register_combo_box_class()
{
    ws::WindowClass windowClass{kComboBoxClass, combo_procedure};
    // The class background is Window, the colour of an enabled field.
    windowClass.background = drawing::system_colour_rgb(drawing::SystemColour::Window);
    ws::register_window_class(windowClass);
}

} // namespace kavrix::controls::detail

namespace kavrix::controls {

WindowHandle dropped_list(WindowHandle combo)
{
    // The dropped list of the box, or 0 when it is closed or the window has no combo record on
    // this thread.
    const detail::ComboRecord *record = detail::combo_records.find(combo);
    return record ? record->list : 0;
}

} // namespace kavrix::controls
