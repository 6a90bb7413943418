// Item lists: one text whose items are separated by the separator byte of
// swgmix (the vertical bar by default). itmcnt counts the items, itmstr
// picks one, itmcat and itmncat append one in the caller's buffer, writing
// no further than the buffer's size (itmncat) or the documented size of
// itmcat's list (kItemListLimit), and never into a list that already fills
// it.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "kavrix.h"
#include "kernel/kernel.h"
#include "screen/widgets/item_lists.h"
#include "screen/widgets/text_coding.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

std::size_t trimmed_length(const char *text, std::size_t length)
{
    while (length > 0 && text[length - 1] == ' ') --length;
    return length;
}

// Appends item to the list in a buffer of size bytes (at least 1): the list
// is cut at its last non-blank character, the separator follows unless the
// list is empty, then the item without its trailing blanks; what does not
// fit is cut, between two characters in UTF-8, after the box "Not enough
// space in first parameter". A list
// that fills the buffer already (no terminator within size bytes) leaves no
// room for anything and stays as it is: ending it inside the buffer would
// cut the caller's own items.
void append_item(const WidgetState &s, char *list, std::size_t size, const char *item)
{
    const std::size_t length = strnlen(list, size);
    if (length == size) {
        show_widget_error(&s, "Not enough space in first parameter");
        return;
    }
    const std::size_t i = trimmed_length(list, length);
    const std::size_t m = trimmed_length(item, std::strlen(item));
    const std::size_t needed = i + (i > 0 ? 1 : 0) + m + 1;
    if (size < needed) show_widget_error(&s, "Not enough space in first parameter");
    std::size_t position = i;
    if (i > 0 && i < size - 1) list[position++] = static_cast<char>(s.itemSeparator & 0xFF);
    std::size_t taken = std::min(m, size - 1 - std::min(position, size - 1));
    if (s.widgetCoding == kCodingUtf8)
        taken = whole_character_length(std::string_view(item, m), taken);
    std::memcpy(list + position, item, taken);
    list[std::min(position + taken, size - 1)] = '\0';
}

// The routine's record with its texts present; null after the box.
WidgetState *item_list_routine(const char *name, const char *list, const char *item)
{
    WidgetState *s = qqInitWidgets(name);
    if (s == nullptr) return nullptr;
    if (list == nullptr || item == nullptr) {
        show_widget_error(s, "Not allowed parameter");
        return nullptr;
    }
    return s;
}

} // namespace

char16_t separator_unit(const WidgetState &s, int coding)
{
    const char byte[1] = {static_cast<char>(s.itemSeparator & 0xFF)};
    std::u16string unit;
    if (decode_widget_text(std::string_view(byte, 1), coding, unit) != DecodeStatus::Done) return 0;
    return unit.size() == 1 ? unit[0] : 0;
}

std::vector<std::u16string_view> split_items(std::u16string_view list, char16_t separator)
{
    std::vector<std::u16string_view> items;
    std::size_t start = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (separator == 0 || list[i] != separator) continue;
        items.push_back(list.substr(start, i - start));
        start = i + 1;
    }
    items.push_back(list.substr(start));
    return items;
}

void separators_to_line_feeds(std::u16string &text, char16_t separator)
{
    if (separator == 0) return;
    std::replace(text.begin(), text.end(), separator, u'\n');
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int itmcnt(const char *list)
{
    WidgetState *s = qqInitWidgets("itmcnt");
    if (s == nullptr) return -1;
    const std::optional<std::u16string> units = qqGetUnicode(s, list, s->widgetCoding);
    if (!units) return -1;
    const char16_t separator = separator_unit(*s, s->widgetCoding);
    return static_cast<int>(std::count(units->begin(), units->end(), separator) + 1);
}

KAVRIX_API char *itmstr(const char *list, int n)
{
    WidgetState *s = qqInitWidgets("itmstr");
    if (s == nullptr) return nullptr;
    const std::optional<std::u16string> units = qqGetUnicode(s, list, s->widgetCoding);
    if (!units) return nullptr;
    const auto items = split_items(*units, separator_unit(*s, s->widgetCoding));
    if (n < 1 || static_cast<std::size_t>(n) > items.size()) {
        show_widget_error(s, "Not allowed index");
        return nullptr;
    }
    return caller_owned_text(s, items[static_cast<std::size_t>(n - 1)]);
}

KAVRIX_API void itmcat(char *list, const char *item)
{
    const WidgetState *s = item_list_routine("itmcat", list, item);
    if (s == nullptr) return;
    append_item(*s, list, kItemListLimit, item);
}

KAVRIX_API void itmncat(char *list, int size, const char *item)
{
    const WidgetState *s = item_list_routine("itmncat", list, item);
    if (s == nullptr) return;
    if (size < 1) {
        show_widget_error(s, "Not enough space in first parameter");
        return;
    }
    append_item(*s, list, static_cast<std::size_t>(size), item);
}

} // extern "C"
