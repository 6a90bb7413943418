// The values of lists, radio boxes and text and file fields as a program
// reads and sets them: the selections (gwglis, gwgbox, swglis, swgbox), the
// texts read as text or numbers (gwgtxt, gwgint, gwgflt, gwgfil) and put in
// (swgtxt, also for labels, buttons and the lines of a scrolled text,
// swgint, swgflt, swgfil), each kept in step with what the window shows.

#include <cstdlib>
#include <cstring>

#include "axes/axes.h"
#include "kavrix.h"
#include "kernel/kernel.h"
#include "screen/controls/controls.h"
#include "screen/widgets/text_coding.h"
#include "screen/widgets/text_fields.h"
#include "screen/widgets/widget_controls.h"
#include "screen/widgets/widget_procedures.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

namespace ws = windowing;

// Room for a formatted number of at most 80 characters and its end.
constexpr int kNumberTextLimit = 80;
// Bytes gwgtxt and gwgfil copy: the caller's buffer holds at least 257.
constexpr std::size_t kCallerTextBytes = 256;

WidgetEntry &value_entry(WidgetState &s, int index)
{
    return s.widgetTable[static_cast<std::size_t>(index)];
}

ws::WindowHandle window_of_index(const WidgetState &s, int index)
{
    return s.widgetWindows[static_cast<std::size_t>(index)];
}

bool type_among(const WidgetState &s, int index, std::initializer_list<int> types)
{
    if (index < 0 || index >= s.widgetCount) return false;
    const int type = s.widgetTable[static_cast<std::size_t>(index)].widgetType;
    for (const int t : types)
        if (t == type) return true;
    return false;
}

// The widget at id when it is of one of the types; -1 after "Not allowed ID".
int widget_of_types(WidgetState *s, int id, std::initializer_list<int> types)
{
    const int index = widget_index(id);
    if (type_among(*s, index, types)) return index;
    show_widget_error(s, "Not allowed ID");
    return -1;
}

// The getters' start: the record after wgini, and a widget of the types.
int readable_widget(const char *routine, int id, std::initializer_list<int> types)
{
    WidgetState *s = qqInitWidgets(routine);
    if (s == nullptr || qqCheckInit(s) != 0) return -1;
    return widget_of_types(s, id, types);
}

// The setters' start: an open main widget and an active widget of the types.
int settable_widget(const char *routine, int id, std::initializer_list<int> types)
{
    WidgetState *s = qqInitWidgets(routine);
    if (s == nullptr || qqCheckLevel(s) != 0) return -1;
    const int index = widget_of_types(s, id, types);
    if (index < 0 || value_entry(*s, index).status == kWidgetInactive) return -1;
    return index;
}

// The record the routine's start has found.
WidgetState &value_record()
{
    return *current_widget_state();
}

bool has_edit_field(const WidgetState &s, int index)
{
    if (value_entry(const_cast<WidgetState &>(s), index).widgetType != kWidgetFileField)
        return true;
    return index > 0 && s.widgetTable[static_cast<std::size_t>(index - 1)].extra == 1;
}

// The text of a field as the program gets it: read from its window first
// when it belongs to the innermost open main widget (a callback asks), in
// the widget's coding, a file field's name as its bytes; none after the
// coding's box.
std::optional<std::string> field_text(WidgetState *s, int index)
{
    WidgetEntry &e = value_entry(*s, index);
    const ws::WindowHandle window = window_of_index(*s, index);
    const bool file = e.widgetType == kWidgetFileField;
    const bool live = s->widgetsOpen == 1 && s->widgetsClosed == 0 &&
                      e.nestLevel == s->widgetLevel && has_edit_field(*s, index) &&
                      ws::is_window(window);
    if (live && file) {
        if (std::optional<std::u16string> name = file_field_name(window, e.valueText))
            e.valueText = std::move(*name);
    } else if (live) {
        std::u16string text;
        if (decode_widget_text(ws::window_text(window), kCodingUtf8, text) == DecodeStatus::Done)
            e.valueText = std::u16string(cut_units(text, kFieldTextUnits));
    }
    if (file) return file_name_bytes(e.valueText);
    return qqGetString(s, e.valueText, e.coding);
}

void copy_to_caller(const std::optional<std::string> &text, char *buffer)
{
    if (!text || buffer == nullptr) return;
    copy_whole_characters(buffer, *text, kCallerTextBytes);
}

// Puts a number's text into a text field when its verify mask takes it.
void set_number_text(WidgetState *s, int index, const char *number)
{
    WidgetEntry &e = value_entry(*s, index);
    const std::optional<std::u16string> units = qqGetUnicode(s, number, e.coding);
    if (!units) return;
    if (qqVerifyText(*units, e.extra) != 0) {
        show_widget_error(s, "String does not match verify mask");
        return;
    }
    e.valueText = std::u16string(cut_units(*units, kNumberTextLimit));
    const ws::WindowHandle window = window_of_index(*s, index);
    s->textSetting = 1;
    ws::set_window_text(window, utf8_of(e.valueText));
    s->textSetting = 0;
    ws::update_window(window);
}

// A new last line of a scrolled text; the first goes when it holds its
// maximum, and the new one is selected so that the list shows it.
void add_scrolled_line(WidgetState *s, int index, const std::u16string &line)
{
    WidgetEntry &e = value_entry(*s, index);
    const ws::WindowHandle window = window_of_index(*s, index);
    if (e.value >= e.extra && e.value > 0) {
        controls::delete_item(window, 0);
        e.value -= 1;
    }
    ws::send_message(ws::Message{window, kListAddEntry, reinterpret_cast<std::intptr_t>(&line)});
    ws::send_message(ws::Message{window, kListSelectEntry, e.value});
    e.value += 1;
}

} // namespace
} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int gwglis(int id)
{
    const int index = readable_widget("gwglis", id, {kWidgetList, kWidgetDropDownList});
    return index < 0 ? -1 : value_entry(value_record(), index).value;
}

KAVRIX_API int gwgbox(int id)
{
    const int index = readable_widget("gwgbox", id, {kWidgetRadioBox});
    return index < 0 ? -1 : value_entry(value_record(), index).value;
}

KAVRIX_API int gwgint(int id)
{
    const int index = readable_widget("gwgint", id, {kWidgetTextField, kWidgetLabelledTextField});
    if (index < 0) return 0;
    const std::optional<std::string> text = field_text(&value_record(), index);
    return text ? std::atoi(text->c_str()) : 0;
}

KAVRIX_API double gwgflt(int id)
{
    const int index = readable_widget("gwgflt", id, {kWidgetTextField, kWidgetLabelledTextField});
    if (index < 0) return 0.0;
    std::optional<std::string> text = field_text(&value_record(), index);
    if (!text) return 0.0;
    qqFixExponent(text->data());
    return std::atof(text->c_str());
}

KAVRIX_API void gwgtxt(int id, char *buffer)
{
    const int index = readable_widget("gwgtxt", id, {kWidgetTextField, kWidgetLabelledTextField});
    if (index >= 0) copy_to_caller(field_text(&value_record(), index), buffer);
}

KAVRIX_API void gwgfil(int id, char *buffer)
{
    const int index = readable_widget("gwgfil", id, {kWidgetFileField});
    if (index >= 0) copy_to_caller(field_text(&value_record(), index), buffer);
}

KAVRIX_API void swglis(int id, int entry)
{
    const int index = settable_widget("swglis", id, {kWidgetList, kWidgetDropDownList});
    if (index < 0) return;
    WidgetState &s = value_record();
    const ws::WindowHandle window = window_of_index(s, index);
    if (entry < 0 || entry > controls::item_count(window)) {
        show_widget_error(&s, "Not allowed value");
        return;
    }
    ws::send_message(ws::Message{window, kListSelectEntry, entry - 1});
    value_entry(s, index).value = entry;
    ws::update_window(window);
}

KAVRIX_API void swgbox(int id, int item)
{
    const int box = settable_widget("swgbox", id, {kWidgetRadioBox});
    if (box < 0) return;
    WidgetState &s = value_record();
    // The items of the box are the radio entries that name it, in table order.
    int count = 0;
    for (int i = 0; i < s.widgetCount; ++i) {
        WidgetEntry &e = value_entry(s, i);
        if (e.widgetType != kWidgetRadioBox || e.extra != box) continue;
        ++count;
        controls::set_button_check(window_of_index(s, i), count == item);
        ws::update_window(window_of_index(s, i));
        e.value = item;
    }
    value_entry(s, box).value = item;
}

KAVRIX_API void swgint(int id, int value)
{
    const int index = settable_widget("swgint", id, {kWidgetTextField, kWidgetLabelledTextField});
    if (index < 0) return;
    char number[kNumberTextLimit + 2] = {};
    qqicha(value, number, kNumberTextLimit, 0, 0);
    set_number_text(&value_record(), index, number);
}

KAVRIX_API void swgflt(int id, double value, int ndig)
{
    WidgetState *s = qqInitWidgets("swgflt");
    if (s == nullptr || qqCheckLevel(s) != 0) return;
    const int index = widget_of_types(s, id, {kWidgetTextField, kWidgetLabelledTextField});
    if (index < 0) return;
    if (ndig < -2) {
        show_widget_error(s, "Bad number of digits");
        return;
    }
    if (value_entry(*s, index).status == kWidgetInactive) return;
    char number[kNumberTextLimit + 2] = {};
    qqfcha(value, ndig == -2 ? jqqdig(value) : ndig, number, kNumberTextLimit, 0);
    set_number_text(s, index, number);
}

KAVRIX_API void swgtxt(int id, const char *text)
{
    const int index = settable_widget(
        "swgtxt", id,
        {kWidgetLabel, kWidgetCheckButton, kWidgetPushButton, kWidgetTextField, kWidgetScrolledText,
         kWidgetLabelledTextField, kWidgetOkButton, kWidgetQuitButton});
    if (index < 0) return;
    WidgetState &s = value_record();
    WidgetEntry &e = value_entry(s, index);
    // Labels and push buttons that show a picture keep it.
    if (e.icon != nullptr || e.bitmap != nullptr) return;
    const std::optional<std::u16string> units = qqGetUnicode(&s, text, e.coding);
    if (!units) return;
    const ws::WindowHandle window = window_of_index(s, index);
    if (e.widgetType == kWidgetScrolledText) {
        add_scrolled_line(&s, index, *units);
    } else if (e.widgetType == kWidgetTextField || e.widgetType == kWidgetLabelledTextField) {
        if (qqVerifyText(*units, e.extra) != 0) {
            show_widget_error(&s, "String does not match verify mask");
            return;
        }
        e.valueText = std::u16string(cut_units(*units, kFieldTextUnits));
        s.textSetting = 1;
        ws::set_window_text(window, utf8_of(e.valueText));
        s.textSetting = 0;
    } else {
        ws::set_window_text(window, utf8_of(*units));
    }
    ws::update_window(window);
}

KAVRIX_API void swgfil(int id, const char *file)
{
    const int index = settable_widget("swgfil", id, {kWidgetFileField});
    if (index < 0) return;
    WidgetState &s = value_record();
    WidgetEntry &e = value_entry(s, index);
    const std::optional<std::u16string> units = given_file_name(&s, file);
    if (!units || file_name_refused(&s, *units)) return;
    e.valueText = *units;
    if (!has_edit_field(s, index)) return;
    const ws::WindowHandle window = window_of_index(s, index);
    s.textSetting = 1;
    ws::set_window_text(window, utf8_of(e.valueText));
    s.textSetting = 0;
    ws::update_window(window);
}

} // extern "C"
