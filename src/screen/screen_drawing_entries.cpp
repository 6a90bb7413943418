// The drawing entries of screen windows until the screen drawing routines
// serve them: nothing is drawn, so windows show their empty back buffers.

#include "kernel/global_record.h"
#include "screen/screen_windows.h"

namespace kavrix {

void flush_screen_polyline(ScreenState *) {}

void qqwers(GlobalRecord *) {}

void qqwclr(GlobalRecord *, int) {}

void qqwdrw(GlobalRecord *, int, int, int) {}

void qqwfll(GlobalRecord *, int, int, int, int, int) {}

void qqwpix(GlobalRecord *, int, int, int) {}

int qqwpol(GlobalRecord *, const double *, const double *, int) { return 0; }

void qqwsym(GlobalRecord *, int, int, int, int) {}

} // namespace kavrix
