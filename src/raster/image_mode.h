// What the image-mode and raster setting files share: which devices get a
// temporary page raster, the keyword key of the option routines and the
// store of their rectangles.
#pragma once
#ifndef KAVRIX_BUILDING
#error "image_mode.h is internal to the Kavrix library"
#endif

#include "kernel/global_record.h"

namespace kavrix {

// PostScript and PDF pages (501..600) draw image mode into a temporary raster.
inline bool is_page_image_device(int code)
{
    return code >= 501 && code <= 600;
}

// Opens image mode as imgini does, for the routines that paint through it:
// false after warning 54, 40 or 53. close_image_mode (raster.h) ends it.
[[nodiscard]] bool open_image_mode(GlobalRecord *ctx);

// Writes n pixels of imgmod's format at (x, y) in image mode, cut at the
// picture's edges as wpxrow does.
void write_pixel_row(GlobalRecord *ctx, const unsigned char *bytes, int x, int y, int n);

// Writes one pixel of a colour value in image mode as wpixel does; pixels
// outside the picture are dropped.
void write_pixel(GlobalRecord *ctx, int x, int y, int colour);

// Screens, PostScript and PDF pages and raster devices: the devices image
// mode, and so every painted picture, works on.
inline bool takes_images(int code)
{
    return !((code > 100 && code <= 500) || code > 700);
}

// An option named by its first three characters, padded to a keyword of
// four ("RGBA" is RGB).
struct OptionKey {
    char text[5];
};
OptionKey first_three_letters(const char *option);

// Stores a rectangle setting (x, y, width, height) and marks it set.
inline void store_rectangle(int (&rectangle)[4], int &isSet, int x, int y, int width, int height)
{
    rectangle[0] = x;
    rectangle[1] = y;
    rectangle[2] = width;
    rectangle[3] = height;
    isSet = 1;
}

} // namespace kavrix
