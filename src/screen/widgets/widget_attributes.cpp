// swgatt and what it does to the widgets of the open main widget: their
// status (with the radio items, labels and menu items that belong to them),
// the entries of lists and drop-down lists, the system menu, minimise and
// maximise boxes of main widgets, the icon of a widget's window class, and
// the reset of a scrolled text.

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "kavrix.h"
#include "screen/widgets/item_lists.h"
#include "screen/widgets/text_coding.h"
#include "screen/widgets/widget_controls.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

namespace ws = windowing;

windowing::WindowHandle window_of(const WidgetState &s, int index)
{
    return s.widgetWindows[static_cast<std::size_t>(index)];
}

bool in_use(const WidgetState &s, int index)
{
    return index >= 0 && index < s.widgetCount;
}

// The window that carries a main widget's frame: the outer window of a
// scrolled main widget, else its own.
ws::WindowHandle main_frame_window(const WidgetState &s, int index)
{
    const ws::WindowHandle outer = s.widgetTable[static_cast<std::size_t>(index)].outerWindow;
    return outer != 0 ? outer : window_of(s, index);
}

void replace_list_entries(WidgetState &s, int index, const char *list)
{
    WidgetEntry &e = s.widgetTable[static_cast<std::size_t>(index)];
    const std::optional<std::u16string> units = qqGetUnicode(&s, list, e.coding);
    if (!units) return;
    std::vector<std::u16string> items;
    for (std::u16string_view item : split_items(*units, separator_unit(s, e.coding)))
        items.emplace_back(item);
    const auto n = static_cast<int>(items.size());
    if (e.value > n) e.value = 1;
    if (e.widgetType == kWidgetDropDownList) {
        // The control is resized where it stands: its list shows every entry.
        const ws::WindowHandle window = window_of(s, index);
        const ws::Rect frame = ws::window_rect(window);
        const long long height = static_cast<long long>(n + 3) * s.lineHeight;
        ws::move_window(window, frame.left, frame.top, e.extra,
                        static_cast<int>(std::min<long long>(height, 1 << 30)));
    }
    fill_list_control(&s, index, items);
}

// The system menu's close command: ACTI enables it, INAC and INVI grey it.
void set_close_command(WidgetState &s, int index, const char *value)
{
    const int k = qqGetOptionIndex("ACTI+INAC+INVI", 3, value, "swgatt");
    if (k != 0) ws::set_close_enabled(main_frame_window(s, index), k == kStatusActivate);
}

void set_frame_style_bit(WidgetState &s, int index, const char *value, std::uint32_t bit)
{
    const int k = qqGetOptionIndex("ON  +OFF ", 2, value, "swgatt");
    if (k == 0) return;
    const ws::WindowHandle window = main_frame_window(s, index);
    const std::uint32_t style = ws::window_style(window);
    ws::set_window_style(window, k == 1 ? (style | bit) : (style & ~bit));
}

// The icons given to window classes live as long as the process: a class is
// shared by every thread and every later window of it shows the icon.
// iconLock guards icons.
std::mutex iconLock;
std::vector<std::unique_ptr<drawing::Icon>> icons;

void set_class_icon_of(WidgetState &s, int index, const char *file)
{
    const std::optional<std::u16string> name = qqGetUnicode(&s, file, s.widgetCoding);
    if (!name) return;
    auto icon = std::make_unique<drawing::Icon>();
    if (!drawing::load_icon_file(utf8_of(*name), 0, 0, *icon)) {
        show_widget_error(&s, "Icon could not be loaded");
        return;
    }
    std::lock_guard guard(iconLock);
    if (ws::set_class_icon(ws::class_name_of(window_of(s, index)),
                           reinterpret_cast<std::intptr_t>(icon.get())))
        icons.push_back(std::move(icon));
}

void reset_scrolled_text(WidgetState &s, int index, const char *value)
{
    if (qqGetOptionIndex("RESE", 1, value, "swgatt") == 0) return;
    ws::send_message(ws::Message{window_of(s, index), kListResetContent});
    s.widgetTable[static_cast<std::size_t>(index)].value = 0;
}

} // namespace

void qqSetStatus(WidgetState *s, int index, int statusKeyword)
{
    if (!in_use(*s, index)) return;
    WidgetEntry &e = s->widgetTable[static_cast<std::size_t>(index)];
    const ws::WindowHandle window = window_of(*s, index);
    switch (statusKeyword) {
    case kStatusActivate:
        e.status = kWidgetActive;
        ws::enable_window(window, true);
        ws::show_window(window, ws::ShowCommand::Show);
        break;
    case kStatusDeactivate:
        e.status = kWidgetInactive;
        ws::enable_window(window, false);
        ws::show_window(window, ws::ShowCommand::Show);
        break;
    case kStatusHide:
        e.status = kWidgetInvisible;
        ws::show_window(window, ws::ShowCommand::Hide);
        break;
    default:
        break;
    }
}

void apply_widget_status(WidgetState *s, int index, int statusKeyword)
{
    const WidgetEntry &e = s->widgetTable[static_cast<std::size_t>(index)];
    const bool enable = statusKeyword == kStatusActivate;
    switch (e.widgetType) {
    case kWidgetRadioBox:
        for (int i = 0; i < s->widgetCount; ++i) {
            const WidgetEntry &item = s->widgetTable[static_cast<std::size_t>(i)];
            if (item.widgetType == kWidgetRadioBox && item.extra == e.extra)
                qqSetStatus(s, i, statusKeyword);
        }
        return;
    case kWidgetMenuEntry:
        // The entry's menu holds an item whose command is the entry's index.
        ws::enable_menu_item(window_of(*s, index), index, enable);
        return;
    case kWidgetLabelledTextField:
        qqSetStatus(s, index - 1, statusKeyword);
        break;
    case kWidgetHorizontalScale:
    case kWidgetVerticalScale:
        qqSetStatus(s, index - 1, statusKeyword);
        qqSetStatus(s, index + 1, statusKeyword);
        break;
    case kWidgetFileField:
        // The file button before the field is an item of the level's "File" menu.
        if (s->widgetLevel >= 1 && s->widgetLevel <= kWidgetLevels)
            ws::enable_menu_item(s->fileMenus[s->widgetLevel - 1], index - 1, enable);
        break;
    default:
        break;
    }
    qqSetStatus(s, index, statusKeyword);
}

void fill_list_control(WidgetState *s, int index, const std::vector<std::u16string> &items)
{
    const ws::WindowHandle window = window_of(*s, index);
    if (window == 0) return;
    ws::send_message(ws::Message{window, kListResetContent});
    for (const std::u16string &item : items)
        ws::send_message(
            ws::Message{window, kListAddEntry, reinterpret_cast<std::intptr_t>(&item)});
    const int value = s->widgetTable[static_cast<std::size_t>(index)].value;
    ws::send_message(ws::Message{window, kListSelectEntry, value - 1});
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void swgatt(int id, const char *value, const char *attribute)
{
    WidgetState *s = qqInitWidgets("swgatt");
    if (s == nullptr || qqCheckLevel(s) != 0) return;
    const int index = widget_index(id);
    if (qqCheckID(s, index) != 0) return;
    static const std::vector<const char *> names = {"STAT", "LIST", "CLOS", "MENU",
                                                    "MINI", "MAXI", "ICON", "WGST"};
    const int k = match_widget_name(attribute, 4, names, "swgatt");
    if (k < 0) return;
    const std::uint8_t type = s->widgetTable[static_cast<std::size_t>(index)].widgetType;
    // Attributes of other widget kinds leave the widget as it is, without a box.
    switch (k) {
    case 0:
        if (const int status = qqGetOptionIndex("ACTI+INAC+INVI", 3, value, "swgatt"); status != 0)
            apply_widget_status(s, index, status);
        break;
    case 1:
        if (type == kWidgetList || type == kWidgetDropDownList)
            replace_list_entries(*s, index, value);
        break;
    case 2:
        if (type == kWidgetMain) set_close_command(*s, index, value);
        break;
    case 3:
        if (type == kWidgetMain) set_frame_style_bit(*s, index, value, windowing::kStyleSystemMenu);
        break;
    case 4:
        if (type == kWidgetMain)
            set_frame_style_bit(*s, index, value, windowing::kStyleMinimiseBox);
        break;
    case 5:
        if (type == kWidgetMain)
            set_frame_style_bit(*s, index, value, windowing::kStyleMaximiseBox);
        break;
    case 6:
        set_class_icon_of(*s, index, value);
        break;
    case 7:
        if (type == kWidgetScrolledText) reset_scrolled_text(*s, index, value);
        break;
    default:
        break;
    }
}

} // extern "C"
