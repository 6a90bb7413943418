// The widget toolkit as the other folders see it. Its record (WidgetState)
// hangs off the screen block of the GlobalRecord; the screen block's header
// declares qqdfree, which releases it with the thread's record.
#pragma once
#ifndef KAVRIX_BUILDING
#error "widgets.h is internal to the Kavrix library"
#endif

#include <cstdint>

namespace kavrix {

struct GlobalRecord;

// The callback convention of bindings that pass arguments by address:
// language points to one byte, 1 when the widget callbacks are to receive
// values, 0 when they are to receive addresses. Nothing without a widget
// record.
void qqdlang(GlobalRecord *ctx, const unsigned char *language);

// The coding (0 ANSI, 1 UTF-8, 2 Windows-1251, 3 ISO 8859-7) of the texts of
// the calling thread's widget with that ID, which keeps the coding it was
// made with; for any other ID the coding of new widgets and the stand-alone
// dialogs. 0 without a widget record.
int widget_text_coding(int id);

// What tells the calling thread's widget with that ID from every other
// widget the process has had or will have, also one made later with that ID;
// 0 when the thread has no widget with that ID.
std::uint64_t widget_serial(int id);

} // namespace kavrix
