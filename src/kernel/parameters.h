// Internal routines shared by the kernel's parameter setters.
#pragma once
#ifndef KAVRIX_BUILDING
#error "parameters.h is internal to the Kavrix library"
#endif

#include <string>

namespace kavrix {

struct GlobalRecord;

// Sets the line width n (1..32000, checked by the caller) and what the
// current device makes of it: a negative lineWidth where the device draws
// wide lines itself, and the pen widths of the metafile, SVG and IPE output.
void set_line_width(GlobalRecord *ctx, int n);

// While the user clips to the axis system (clipBorder 2), switches the
// axis clipping off and on again so that a new clipping mode applies.
void renew_axis_clipping(GlobalRecord *ctx);

// Clipping back to the whole page, also for the devices that clip by
// themselves; lines drawn so far keep the clip they were drawn with.
void restore_page_clipping(GlobalRecord *ctx);

// The header line of paghdr: text1, the date part, text2, at most 132
// characters. A negative corner writes the date month first.
std::string page_header_text(const char *text1, const char *text2, int corner);

// Where paghdr puts a header of width w and height h at a corner (1 lower
// left, 2 lower right, 3 upper right, 4 upper left) in a direction (0
// horizontal, 1 vertical), and the text angle it uses.
struct PageHeaderPlace {
    int x;
    int y;
    int angle;
};
PageHeaderPlace page_header_place(const GlobalRecord *ctx, int corner, int direction, int h,
                                  int w);

} // namespace kavrix
