// What the files of the raster folder share: clip rectangles, the pens that
// write a colour into the two pixel layouts, and the colour resolution of
// colour values against the raster's table.
#pragma once
#ifndef KAVRIX_BUILDING
#error "raster_internal.h is internal to the Kavrix library"
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kernel/global_record.h"
#include "raster/limits.h"

namespace kavrix {

// An inclusive pixel rectangle; empty when xmin > xmax or ymin > ymax.
struct PixelRect {
    int xmin, ymin, xmax, ymax;
    bool empty() const { return xmin > xmax || ymin > ymax; }
    bool contains(int x, int y) const { return x >= xmin && x <= xmax && y >= ymin && y <= ymax; }
    bool contains_x(int x) const { return x >= xmin && x <= xmax; }
    bool contains_y(int y) const { return y >= ymin && y <= ymax; }
};

inline PixelRect raster_rect(const ScreenState &s)
{
    return {0, 0, s.pictureWidth - 1, s.pictureHeight - 1};
}

// pixelClip as the drawing routines use it: never reaching outside the
// raster, whatever the clip options gave.
inline PixelRect clip_rect(const ScreenState &s)
{
    return {std::max(s.pixelClip[0], 0), std::max(s.pixelClip[1], 0),
            std::min(s.pixelClip[2], s.pictureWidth - 1),
            std::min(s.pixelClip[3], s.pictureHeight - 1)};
}

// The rectangle of routines that clip only while clipActive is 1: the raster
// itself otherwise.
inline PixelRect active_clip_rect(const ScreenState &s)
{
    return s.clipActive == 1 ? clip_rect(s) : raster_rect(s);
}

// The thread's raster, or null when it has none (no record or no block).
inline ScreenState *memory_raster(GlobalRecord *ctx)
{
    ScreenState *s = ctx->screen.screenState;
    return s != nullptr && s->pixelRows != nullptr ? s : nullptr;
}

inline int pen_width(const ScreenState &s)
{
    return std::clamp(s.penWidth, 1, raster_limits::kMaxPenWidth);
}

inline bool is_explicit_colour(int colour)
{
    return ((colour >> 24) & 0xFF) == 1;
}

// The four bytes of an RGBA pixel, in memory order, as one word.
inline std::uint32_t rgba_word(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    const std::uint8_t bytes[4] = {r, g, b, a};
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

inline std::uint8_t alpha_byte(const ScreenState &s)
{
    return static_cast<std::uint8_t>(std::clamp(s.rasterAlpha, 0, 255));
}

// What one colour writes: an index byte or an RGBA word.
struct Paint {
    std::uint8_t index;
    std::uint32_t word;
};

// The current colour of the raster.
inline Paint current_paint(const ScreenState &s)
{
    return {static_cast<std::uint8_t>(s.rasterColourIndex & 0xFF),
            rgba_word(s.currentColourRgb[0], s.currentColourRgb[1], s.currentColourRgb[2],
                      alpha_byte(s))};
}

// A colour value as a pixel writes it: an explicit colour is its own bytes
// on an RGBA raster and its nearest index on an index raster; an index is
// its table colour or its low byte.
Paint paint_of_colour(ScreenState &s, int colour);

// Pens write one paint into one pixel layout. Callers keep every pixel
// inside the raster.
struct IndexPen {
    std::uint8_t *rows;
    std::size_t rowBytes;
    std::uint8_t index;

    void set(int x, int y) const { rows[static_cast<std::size_t>(y) * rowBytes + x] = index; }
    void run(int x1, int x2, int y) const // x1 <= x2
    {
        std::memset(rows + static_cast<std::size_t>(y) * rowBytes + x1, index,
                    static_cast<std::size_t>(x2 - x1 + 1));
    }
};

struct RgbaPen {
    std::uint8_t *rows;
    std::size_t rowBytes;
    std::uint32_t word;

    void set(int x, int y) const
    {
        std::memcpy(rows + static_cast<std::size_t>(y) * rowBytes + 4 * static_cast<std::size_t>(x),
                    &word, 4);
    }
    void run(int x1, int x2, int y) const // x1 <= x2
    {
        std::uint8_t *p =
            rows + static_cast<std::size_t>(y) * rowBytes + 4 * static_cast<std::size_t>(x1);
        for (int x = x1; x <= x2; ++x, p += 4) std::memcpy(p, &word, 4);
    }
};

// Calls draw with the pen of the raster's layout, so that each drawing loop
// is compiled once per layout and decides nothing per pixel.
template <class Draw> void with_pen(ScreenState &s, const Paint &paint, Draw &&draw)
{
    const auto row_bytes = static_cast<std::size_t>(s.rowBytes);
    if (s.rgbaRaster == 1)
        draw(RgbaPen{s.pixelRows, row_bytes, paint.word});
    else
        draw(IndexPen{s.pixelRows, row_bytes, paint.index});
}

// Sets the pixels of a row from x1 to x2, cut to the rectangle.
template <class Pen>
void clipped_run(const Pen &pen, const PixelRect &r, long long x1, long long x2, long long y)
{
    if (y < r.ymin || y > r.ymax) return;
    const long long a = std::max<long long>(x1, r.xmin), b = std::min<long long>(x2, r.xmax);
    if (a <= b) pen.run(static_cast<int>(a), static_cast<int>(b), static_cast<int>(y));
}

// Sets the pixels of a column from y1 to y2, cut to the rectangle.
template <class Pen>
void clipped_column(const Pen &pen, const PixelRect &r, long long x, long long y1, long long y2)
{
    if (x < r.xmin || x > r.xmax) return;
    const long long a = std::max<long long>(y1, r.ymin), b = std::min<long long>(y2, r.ymax);
    for (long long y = a; y <= b; ++y) pen.set(static_cast<int>(x), static_cast<int>(y));
}

// The polygon fillers: the scan over an active-edge list that drawing uses,
// and the plain scan that tests every edge on every row, which gives the
// same crossings and is kept as the reference for it. Both fill with the
// given pen inside the clip rectangle and return 1 when a row had more
// crossings than are kept.
int fill_polygon(ScreenState &s, const Paint &paint, const double *x, const double *y, int n);
int fill_polygon_reference(ScreenState &s, const Paint &paint, const double *x, const double *y,
                           int n);

// qqvdraw with the plain paths only: every segment walked pixel by pixel
// from its start and every pixel tested, polygons filled by the reference
// filler. Tests compare it with qqvdraw, whose walks start where the
// segment enters the clip and skip the tests inside the raster.
void qqvdraw_reference(ScreenState *s, const int *x, const int *y, int n);

// A horizontal line from x1 to x2 on row y in the current colour and pen
// width, drawn as a run (further runs above and below for wider pens).
void draw_horizontal_line(ScreenState &s, int x1, int y, int x2);

// Lines wider than 3 pixels: quadrangles per segment with joins and caps,
// filled by the fast or the reference polygon filler.
void draw_thick_polyline(ScreenState &s, const int *x, const int *y, int n, bool reference);

// The intersection of the line through (x1, y1), (x2, y2) with the line
// through (x3, y3), (x4, y4): 1 and the point, or 0 for lines whose slopes
// differ by less than 0.001 and for two vertical lines.
int qqvcutlin(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
              double y4, double &ix, double &iy);

} // namespace kavrix
