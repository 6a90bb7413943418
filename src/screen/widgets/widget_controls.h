// What the setters do to widgets that exist: their status, the entries of
// their list controls, and the messages by which the list controls (lists,
// drop-down lists, the list box of a scrolled text) take their entries.
// The creators of those widgets fill their controls through the same
// routine.
#pragma once
#ifndef KAVRIX_BUILDING
#error "widget_controls.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <string>
#include <vector>

#include "screen/platform/window_system.h"

namespace kavrix {

struct WidgetState;

// Sent to a list control's window; its procedure keeps the entries.
inline constexpr windowing::MessageKind kListResetContent = static_cast<windowing::MessageKind>(
    static_cast<std::uint32_t>(windowing::MessageKind::User) + 0x100);
// first: const std::u16string * of the entry to append.
inline constexpr windowing::MessageKind kListAddEntry = static_cast<windowing::MessageKind>(
    static_cast<std::uint32_t>(windowing::MessageKind::User) + 0x101);
// first: the 0-based entry to select, -1 for none.
inline constexpr windowing::MessageKind kListSelectEntry = static_cast<windowing::MessageKind>(
    static_cast<std::uint32_t>(windowing::MessageKind::User) + 0x102);

// Status keywords of swgatt "STAT" (the positions in "ACTI+INAC+INVI").
inline constexpr int kStatusActivate = 1;
inline constexpr int kStatusDeactivate = 2;
inline constexpr int kStatusHide = 3;

// Gives the entry at index a status: ACTI enables and shows its window,
// INAC disables and shows it, INVI hides it (keeping its enabled state).
void qqSetStatus(WidgetState *s, int index, int statusKeyword);

// The status of swgatt: all items of a radio box; the menu item of a menu
// entry (whose own status stays); a widget with the labels that belong to
// it (a labelled text's label, a scale's title and value labels) or with
// its "File" menu item (a file field).
void apply_widget_status(WidgetState *s, int index, int statusKeyword);

// Replaces the entries of the list control of the widget at index by
// items and selects the widget's value (1-based; 0 selects none). Nothing
// for a widget without a window.
void fill_list_control(WidgetState *s, int index, const std::vector<std::u16string> &items);

} // namespace kavrix
