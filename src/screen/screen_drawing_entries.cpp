// The drawing entries of screen windows until the screen drawing routines
// serve them: nothing is drawn, so windows show their empty back buffers.

#include "kernel/global_record.h"
#include "screen/screen_windows.h"

namespace kavrix {

void flush_screen_polyline(ScreenState *) {}

void qqwfll(GlobalRecord *, int, int, int, int, int) {}

void qqwers(GlobalRecord *) {}

} // namespace kavrix
