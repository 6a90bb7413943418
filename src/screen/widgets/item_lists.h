// Item lists of the widget routines: items separated by the separator byte
// of swgmix, which also splits multi-line labels, help texts and boxes.
#pragma once
#ifndef KAVRIX_BUILDING
#error "item_lists.h is internal to the Kavrix library"
#endif

#include <string>
#include <string_view>
#include <vector>

namespace kavrix {

struct WidgetState;

// itmcat's list buffer as its callers must size it: itmcat does not know
// the buffer, so it never writes more than this many bytes, terminator
// included (itmncat takes the size).
inline constexpr int kItemListLimit = 4096;

// The separator as a unit of a text decoded in coding; 0 when the separator
// byte is no character of the coding (a byte above 127 in UTF-8).
char16_t separator_unit(const WidgetState &s, int coding);

// The items of a decoded list: the separators + 1 of them (one empty item
// for an empty list).
std::vector<std::u16string_view> split_items(std::u16string_view list, char16_t separator);

// Every separator of text becomes a line feed (boxes and help texts).
void separators_to_line_feeds(std::u16string &text, char16_t separator);

} // namespace kavrix
