// The widgets that let a person pick one item of an item list: list boxes
// (wglis, scrolling by swgtyp LIST and the visible lines of swgiop), drop-
// down lists (wgdlis, the dropped list as wide as swgiop DLIS says) and
// boxes of radio buttons (wgbox, in a column, a row or a grid), and the
// list controls that take their entries from the widget messages.

#include <algorithm>
#include <atomic>

#include "kavrix.h"
#include "screen/controls/controls.h"
#include "screen/widgets/item_lists.h"
#include "screen/widgets/text_coding.h"
#include "screen/widgets/text_fields.h"
#include "screen/widgets/widget_controls.h"
#include "screen/widgets/widget_creation.h"
#include "screen/widgets/widget_layout.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

namespace ws = windowing;

// The class procedures of the list controls under the entry messages; the
// same for every window of a class, written once, read on any thread.
std::atomic<ws::WindowProcedure> listBoxProcedure{nullptr};
std::atomic<ws::WindowProcedure> comboBoxProcedure{nullptr};

std::intptr_t list_entries_procedure(const ws::Message &m)
{
    const bool combo = ws::class_name_of(m.window) == controls::kComboBoxClass;
    const ws::WindowProcedure previous = combo ? comboBoxProcedure.load() : listBoxProcedure.load();
    if (previous == nullptr) return ws::default_procedure(m);
    if (m.kind == kListResetContent)
        return ws::call_procedure(previous,
                                  ws::Message{m.window, controls::message::kResetContent});
    if (m.kind == kListAddEntry) {
        const auto *entry = reinterpret_cast<const std::u16string *>(m.first);
        if (entry == nullptr) return -1;
        const std::string text = utf8_of(*entry);
        return ws::call_procedure(previous,
                                  ws::Message{m.window, controls::message::kAddString,
                                              reinterpret_cast<std::intptr_t>(text.c_str())});
    }
    if (m.kind == kListSelectEntry)
        return ws::call_procedure(
            previous, ws::Message{m.window, controls::message::kSetCurrentSelection, m.first});
    return ws::call_procedure(previous, m);
}

// The selection argument: 0 to n (0 none); anything else selects item 1
// after the box.
int checked_selection(WidgetState *s, int sel, int n)
{
    if (sel >= 0 && sel <= n) return sel;
    show_widget_error(s, "Selected list element out of range");
    return 1;
}

// Whether a list scrolls, and its window style, by swgtyp LIST: AUTO
// scrolls when the items exceed the visible lines, with each bar shown
// while it is needed, SCRO always (bars greyed while not needed), NOSC
// never, VSCR always with a vertical bar.
bool list_scrolls(const WidgetState &s, int n)
{
    return (s.listScroll == 0 && n > s.listVisibleLines) || s.listScroll == 1 || s.listScroll == 3;
}

std::uint32_t list_style(const WidgetState &s, bool scrolls)
{
    std::uint32_t style = ws::kStyleBorder | controls::kListNotify;
    if (!scrolls) return style;
    if (s.listScroll == 0 || s.listScroll == 1)
        style |= ws::kStyleVerticalScroll | ws::kStyleHorizontalScroll;
    if (s.listScroll == 3) style |= ws::kStyleVerticalScroll;
    if (s.listScroll == 1 || s.listScroll == 3) style |= controls::kListDisableNoScroll;
    return style;
}

std::size_t longest_item(const std::vector<std::u16string> &items)
{
    std::size_t longest = 0;
    for (const std::u16string &item : items) longest = std::max(longest, item.size());
    return longest;
}

// The longest item in bytes of the widget coding (the unit of GRID columns).
std::size_t longest_item_bytes(const WidgetState &s, const std::vector<std::u16string> &items)
{
    std::size_t longest = 0;
    for (const std::u16string &item : items) {
        std::string bytes;
        encode_widget_text(item, s.widgetCoding, bytes);
        longest = std::max(longest, bytes.size());
    }
    return longest;
}

// The width a GRID box is divided into columns by: the FORM width in a
// FORM parent, the area of a vertical parent, else the widget width.
int grid_width(const WidgetState &s, int parent)
{
    const WidgetEntry &p = s.widgetTable[static_cast<std::size_t>(parent)];
    if (p.layout == kLayoutForm) return s.mainWidth;
    if (p.layout == kLayoutVertical && p.frame != nullptr) return p.frame->areaWidth;
    return width_of_setting(s, s.defaultWidgetWidth);
}

// Rows and columns of a radio box of n items by swgtyp BOX.
struct BoxShape {
    int columns = 1;
    int rows = 1;
};

BoxShape box_shape(const WidgetState &s, int parent, const std::vector<std::u16string> &items)
{
    const int n = static_cast<int>(items.size());
    switch (s.boxLayout) {
    case 1:
        return BoxShape{n, 1};
    case 2: {
        // Items all empty have no width to divide by: they share one row.
        const long long longest = static_cast<long long>(longest_item_bytes(s, items));
        const long long cell = (s.charWidth + 5LL) * longest;
        // More columns than items leave the last ones empty: the buttons
        // keep the width of a column.
        const int columns =
            cell > 0 ? static_cast<int>(std::max(grid_width(s, parent) / cell, 1LL)) : n;
        return BoxShape{columns, (n + columns - 1) / columns};
    }
    default:
        return BoxShape{1, n};
    }
}

// One radio button of a box at index, checked when it is the selection.
void add_radio_button(WidgetState *s, int index, const std::u16string &text, const ws::Rect &frame,
                      bool checked)
{
    const ws::WindowHandle window =
        make_widget_control(s, index, controls::kButtonClass, text, controls::kButtonRadio, frame);
    controls::set_button_check(window, checked);
    // Not a stop of Tab, but a click gives it the focus: Tab goes on from it.
    subclass_widget(s, index);
    qqSetFont(s);
}

// The entry of a new list widget of kind with its items and checked
// selection; index -1 (nothing made) after a box.
struct NewList {
    int index = -1;
    std::vector<std::u16string> items;
};

NewList add_list_widget(WidgetState *s, int parent, int kind, const char *items, int sel)
{
    NewList made;
    const int d = add_widget_entry(s, parent, kind);
    if (d < 0) return made;
    std::optional<std::vector<std::u16string>> list = widget_items(s, items);
    if (!list) {
        give_back_entry(s, d);
        return made;
    }
    made.index = d;
    made.items = std::move(*list);
    const int n = static_cast<int>(made.items.size());
    s->widgetTable[static_cast<std::size_t>(d)].value = checked_selection(s, sel, n);
    return made;
}

} // namespace

std::optional<std::vector<std::u16string>> widget_items(WidgetState *s, const char *list)
{
    const std::optional<std::u16string> units = qqGetUnicode(s, list, s->widgetCoding);
    if (!units) return std::nullopt;
    std::vector<std::u16string> items;
    for (std::u16string_view item : split_items(*units, separator_unit(*s, s->widgetCoding)))
        items.emplace_back(item);
    return items;
}

void take_list_entry_messages(ws::WindowHandle control)
{
    if (control == 0) return;
    const ws::WindowProcedure previous = ws::set_window_procedure(control, list_entries_procedure);
    if (previous == list_entries_procedure) return;
    if (ws::class_name_of(control) == controls::kComboBoxClass)
        comboBoxProcedure.store(previous);
    else
        listBoxProcedure.store(previous);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int wglis(int parent, const char *items, int sel)
{
    WidgetState *s = qqInitWidgets("wglis");
    if (s == nullptr) return -1;
    const NewList made = add_list_widget(s, parent, kWidgetList, items, sel);
    const int d = made.index;
    if (d < 0) return -1;
    const std::vector<std::u16string> &list = made.items;
    const int n = static_cast<int>(list.size());
    const bool scrolls = list_scrolls(*s, n);
    const long long lines = scrolls ? s->listVisibleLines : n;
    const int height = layout_pixels((lines + 1) * s->lineHeight);
    const ws::WindowHandle window = make_widget_control(
        s, d, controls::kListBoxClass, u"", list_style(*s, scrolls), place_widget(s, d, height));
    take_list_entry_messages(window);
    subclass_widget(s, d);
    fill_list_control(s, d, list);
    if (s->listScroll == 0 || s->listScroll == 1)
        controls::set_horizontal_extent(
            window, layout_pixels(static_cast<long long>(longest_item(list)) * s->charWidth));
    qqSetFont(s);
    return d + 1;
}

KAVRIX_API int wgdlis(int parent, const char *items, int sel)
{
    WidgetState *s = qqInitWidgets("wgdlis");
    if (s == nullptr) return -1;
    const NewList made = add_list_widget(s, parent, kWidgetDropDownList, items, sel);
    const int d = made.index;
    if (d < 0) return -1;
    const std::vector<std::u16string> &list = made.items;
    const int n = static_cast<int>(list.size());
    WidgetEntry &e = s->widgetTable[static_cast<std::size_t>(d)];
    const ws::Rect frame = place_widget(s, d, s->lineHeight * 3 / 2);
    e.extra = frame.width();
    // The control's height is the room of its dropped list.
    const ws::Rect room{frame.left, frame.top, frame.right,
                        layout_pixels(frame.top + (n + 3LL) * s->lineHeight)};
    const ws::WindowHandle window =
        make_widget_control(s, d, controls::kComboBoxClass, u"", ws::kStyleBorder, room);
    e.pixelHeight = frame.height();
    take_list_entry_messages(window);
    // Not a stop of Tab, but a click gives it the focus: Tab goes on from it.
    subclass_widget(s, d);
    const long long dropped = s->dropListWidth < 0
                                  ? -static_cast<long long>(s->dropListWidth)
                                  : static_cast<long long>(s->dropListWidth) * s->charWidth;
    controls::set_dropped_width(window, layout_pixels(dropped));
    fill_list_control(s, d, list);
    qqSetFont(s);
    return d + 1;
}

KAVRIX_API int wgbox(int parent, const char *items, int sel)
{
    WidgetState *s = qqInitWidgets("wgbox");
    if (s == nullptr) return -1;
    const int p = widget_index(parent);
    if (qqCheckParent(s, p) != 0) return -1;
    const std::optional<std::vector<std::u16string>> list = widget_items(s, items);
    if (!list) return -1;
    const int n = static_cast<int>(list->size());
    sel = checked_selection(s, sel, n);
    if (qqCheckSpace(s, n) != 0) return -1;
    const int first = s->widgetCount;
    const long long h = s->lineHeight;
    const long long gap =
        static_cast<long long>(s->vSpacingPixels) + s->widgetMargins[1] + s->widgetMargins[3];
    const BoxShape shape = box_shape(*s, p, *list);
    int height = layout_pixels(shape.rows * h + (shape.rows - 1) * gap);
    // A FORM parent gives the box at least its own height.
    const int formHeight = s->mainHeight;
    const bool inForm = s->widgetTable[static_cast<std::size_t>(p)].layout == kLayoutForm;
    if (inForm && s->mainHeight < height) s->mainHeight = height;
    qqSetWidget(s, p, kWidgetRadioBox);
    s->widgetCount++;
    int x = 0, y = 0, width = 0;
    qqGetWidgetFrame(s, p, x, y, width, height);
    s->mainHeight = formHeight;
    const int buttonWidth = width / shape.columns;
    long long bx = x, by = y;
    for (int k = 0; k < n; ++k) {
        if (k > 0) {
            qqSetWidget(s, p, kWidgetRadioBox);
            s->widgetCount++;
            const bool newRow = shape.columns == 1 || k % shape.columns == 0;
            if (newRow) {
                bx = x;
                by += h + gap;
            } else {
                bx += buttonWidth;
            }
        }
        const int index = first + k;
        WidgetEntry &item = s->widgetTable[static_cast<std::size_t>(index)];
        item.value = sel;
        item.extra = first;
        const ws::Rect frame{layout_pixels(bx), layout_pixels(by), layout_pixels(bx + buttonWidth),
                             layout_pixels(by + h)};
        add_radio_button(s, index, (*list)[static_cast<std::size_t>(k)], frame, k + 1 == sel);
    }
    WidgetEntry &box = s->widgetTable[static_cast<std::size_t>(first)];
    box.pixelWidth = width;
    box.pixelHeight = height;
    return first + 1;
}

} // extern "C"
