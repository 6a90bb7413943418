// Bit-block transfers and icons drawn with their alpha.

#include "screen/drawing/drawing_internal.h"

namespace kavrix::drawing {

namespace {

// The destination rectangle of a transfer clipped to the drawable box and,
// when there is a source, to the source's bounds.
Rect transfer_box(const DeviceContext &dst, int x, int y, int width, int height, const Surface *source, int sx,
                  int sy)
{
    // Clips to the drawable box first, then to where the source lands: with x = 10, sx = 5 and a
    // source 20 wide, source column 0 falls at x = 5, so the right edge is at most 5 + 20 = 25 and
    // no pixel past the source is read.
    const Rect box = drawable_box(dst);
    Rect r{std::max(x, box.left), std::max(y, box.top), std::min(x + width, box.right),
           std::min(y + height, box.bottom)};
    if (source != nullptr) {
        r.left = std::max(r.left, x - sx);
        r.top = std::max(r.top, y - sy);
        r.right = std::min(r.right, x - sx + source->width);
        r.bottom = std::min(r.bottom, y - sy + source->height);
    }
    return r;
}

bool sane_extent(int x, int y, int width, int height)
{
    // The limit is 4 * 32768 = 131072, so sums such as x + width or x - sx + width stay far inside
    // int range.
    const long long limit = 4LL * kMaxSurfaceSide;
    return width > 0 && height > 0 && width <= limit && height <= limit && std::llabs(x) <= limit &&
           std::llabs(y) <= limit;
}

}  // namespace

void bit_blt(DeviceContext &dst, int x, int y, int width, int height, const Surface *source, int sx, int sy,
             BlitOp op)
{
    // The source origin is checked as a 1 x 1 extent, so the offsets px - x + sx below cannot
    // overflow.
    if (dst.surface == nullptr || !sane_extent(x, y, width, height) || !sane_extent(sx, sy, 1, 1)) return;
    const bool needsSource = op == BlitOp::SourceCopy || op == BlitOp::SourceInvert;
    // Only these two operations read the source; the others run with a null source.
    if (needsSource && source == nullptr) return;
    // The source is passed only when it is read, so inverting or pattern-filling is not limited by
    // the bounds of an unused source.
    const Rect r = transfer_box(dst, x, y, width, height, needsSource ? source : nullptr, sx, sy);
    const Rect box = drawable_box(dst);
    for (int py = r.top; py < r.bottom; ++py) {
        if (op == BlitOp::PatternCopy) {
            // A whole row goes to fill_span at once, always with CopyPen whatever the context's
            // raster operation.
            detail::fill_span(dst, box, py, r.left, r.right, dst.state.brush, RasterOp::CopyPen);
            continue;
        }
        for (int px = r.left; px < r.right; ++px) {
            if (op == BlitOp::DestinationInvert) {
                detail::put_pixel(dst, box, px, py, 0, RasterOp::Invert);
                continue;
            }
            // The source is read as a colour, so a source of another depth is converted here;
            // store_pixel writes unclipped because the box is already inside the drawable box.
            const Colour c = surface_pixel(*source, px - x + sx, py - y + sy);
            if (op == BlitOp::SourceCopy)
                detail::store_pixel(*dst.surface, px, py, c);
            else
                detail::store_pixel(*dst.surface, px, py, surface_pixel(*dst.surface, px, py) ^ c);
        }
    }
}

void draw_icon(DeviceContext &dc, int x, int y, const Icon &icon)
{
    const Surface &im = icon.image;
    // Only 32-bit images have the alpha byte read below.
    if (dc.surface == nullptr || im.bitsPerPixel != 32 || !sane_extent(x, y, im.width, im.height)) return;
    // Clipping to the image at origin 0, 0 keeps py - y and px - x inside the image, so the row
    // and pixel pointers stay within bits.
    const Rect r = transfer_box(dc, x, y, im.width, im.height, &im, 0, 0);
    for (int py = r.top; py < r.bottom; ++py) {
        const std::uint8_t *row = im.bits.data() + static_cast<std::size_t>(py - y) * im.rowBytes;
        for (int px = r.left; px < r.right; ++px) {
            // The bytes are blue, green, red, alpha, so p[2] is red and p[0] blue.
            const std::uint8_t *p = row + static_cast<std::size_t>(px - x) * 4;
            const int a = p[3];
            // Fully transparent pixels leave the destination untouched.
            if (a == 0) continue;
            const Colour under = surface_pixel(*dc.surface, px, py);
            // Rounded blend: with a = 128, top 255 and bottom 0, (32640 + 127) / 255 = 128; with a
            // = 255 the result is exactly top.
            auto mix = [a](int top, int bottom) { return (top * a + bottom * (255 - a) + 127) / 255; };
            detail::store_pixel(*dc.surface, px, py,
                                rgb(mix(p[2], red_of(under)), mix(p[1], green_of(under)), mix(p[0], blue_of(under))));
        }
    }
}

}  // namespace kavrix::drawing
