// The window procedures of the widgets and what they share with the loops:
// KavWidget (main widgets and table windows), MyEditProc (the subclass of
// fields, buttons and lists for Return, Escape and Tab), the callbacks of
// an entry, the values taken from the fields, the scrolled main widget, the
// ways a dialog ends (taking the values, or ending the process for a
// person's Quit), and the guards that tell the record's release that a loop
// is running.
#pragma once
#ifndef KAVRIX_BUILDING
#error "widget_procedures.h is internal to the Kavrix library"
#endif

#include <cstdint>

#include "screen/platform/window_system.h"

namespace kavrix {

struct GlobalRecord;
struct WidgetState;

// Command identifiers of the main widget's own menu entries.
inline constexpr int kMenuQuitId = 900;
inline constexpr int kMenuOkId = 901;
inline constexpr int kMenuNothingId = 902;
inline constexpr int kMenuHelpId = 999;

// The window procedure of the classes "MainWidget" and "TableWidget".
std::intptr_t KavWidget(const windowing::Message &message);
// The procedure of subclassed fields, buttons and lists: the focus widget,
// Return, Escape and Tab; everything else goes to the previous procedure.
std::intptr_t MyEditProc(const windowing::Message &message);

// Calls the callbacks of the entry at index: its value, data and cell
// routines, in that order.
void qqExecCB(WidgetState *s, int index);
// Copies the texts of the edit fields into their values.
void qqSaveValues(WidgetState *s);
// Moves the inner window of the scrolled main widget at index to the
// positions of its frame's scroll bars.
void qqScrollMain(WidgetState *s, int index);

// Tab and Shift+Tab give the focus to the widget at index (recorded as the
// focus widget); a text field shows its text selected, so that what the
// person types replaces it.
void focus_widget_by_key(WidgetState *s, int index);
// The field that has the focus as its dialog (the top-level window of
// `dialog`) opens shows its text selected, as after Tab.
void select_opening_focus_text(WidgetState *s, windowing::WindowHandle dialog);

// The main widget an entry belongs to: the nearest main widget before it; -1.
int main_widget_before(const WidgetState &s, int index);
// The position a scroll request asks of a bar: a line or page back or
// forward, the thumb's position, either end; kept within 0 and the bar's
// maximum. stop is set for requests that move nothing (the end of scroll).
int scrolled_position(const windowing::Message &m, const windowing::ScrollState &bar, bool &stop);

// The thread's widget record without making one (window procedures never
// make records); null when there is none.
WidgetState *current_widget_state();

// Counts a running loop or procedure of the record, so that the record is
// not released under it (delglb and thrfin refuse meanwhile).
class WidgetRecordInUse {
public:
    WidgetRecordInUse(WidgetState *s, int WidgetState::*counter);
    ~WidgetRecordInUse();
    WidgetRecordInUse(const WidgetRecordInUse &) = delete;
    WidgetRecordInUse &operator=(const WidgetRecordInUse &) = delete;

private:
    WidgetState *s_;
    int WidgetState::*counter_;
};

// The top-level window of the main widget at index: the outer frame of a
// scrolled one, else its own window.
windowing::WindowHandle main_frame_of(const WidgetState &s, int index);
// Index of the main widget whose own or outer window is the window; -1.
int main_widget_of_window(const WidgetState &s, windowing::WindowHandle window);

// A person chose Quit (menu entry, Quit button, the close box of a main
// widget whose values were not taken): the thread's open plot is finished
// so that its file is complete, and the process ends with exit code 0.
// Without a person (the unattended mode) nobody can have chosen it and
// nothing happens.
void end_process_for_quit();

} // namespace kavrix
