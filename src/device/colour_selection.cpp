// Colour selection: qqsclr makes a colour current after stroking what was
// drawn in the old one, and tells the device either a table index or red,
// green and blue, as the device works (bitsPerPixel 8 or less: indices).
//
// A colour value is an index into the table or an explicit colour with 1 in
// bits 24..31 and red, green, blue in bits 0..7, 8..15, 16..23. Any other
// value, negative ones included, is taken as an index modulo 256, so it
// always lies inside the table.

#include "device/devices.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

bool is_explicit(int colour) { return (static_cast<unsigned>(colour) >> 24) == 1u; }

int table_index(int colour) { return ((colour % 256) + 256) % 256; }

void explicit_components(int colour, int &r, int &g, int &b)
{
    r = colour & 0xFF;
    g = (colour >> 8) & 0xFF;
    b = (colour >> 16) & 0xFF;
}

int explicit_colour(int r, int g, int b) { return 0x1000000 + b * 65536 + g * 256 + r; }

int component_of(double v) { return trunc_to_int(v * 255.0); }

} // namespace

void colour_components(const GlobalRecord *ctx, int colour, int &r, int &g, int &b)
{
    if (is_explicit(colour)) explicit_components(colour, r, g, b);
    else gbyt03(ctx->raster.colourTable[table_index(colour)], r, g, b);
}

void gbyt03(int entry, int &r, int &g, int &b)
{
    r = (entry >> 16) & 0xFF;
    g = (entry >> 8) & 0xFF;
    b = entry & 0xFF;
}

int qqgidx(GlobalRecord *ctx, int r, int g, int b)
{
    const int kind = ctx->raster.colourTableKind;
    const int entries = kind == 0 ? 9 : (kind == 7 ? 16 : 256);
    int best = 0, best_distance = 0;
    for (int i = 0; i < entries; ++i) {
        int er = 0, eg = 0, eb = 0;
        gbyt03(ctx->raster.colourTable[i], er, eg, eb);
        const int distance = std::abs(r - er) + std::abs(g - eg) + std::abs(b - eb);
        if (i == 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
        if (distance == 0) break;
    }
    return best;
}

void qqsclr(GlobalRecord *ctx, int colour)
{
    DeviceFields &d = ctx->device;
    // The line goes on from its last point in the new colour.
    if (d.inStroke != 1) stroke_carrying_last_point(ctx);
    d.currentColour = colour;
    const int code = d.deviceCode;
    if (is_raster_device(code)) qqvclr(ctx, colour);
    if (is_screen_device(code)) qqwclr(ctx, colour);
    if (code <= 200 || is_raster_device(code)) return;
    const VectorWriter *writer = active_writer(ctx);
    if (writer == nullptr) return;

    int n = 0, r = 0, g = 0, b = 0;
    if (is_explicit(colour)) {
        explicit_components(colour, r, g, b);
        if (d.bitsPerPixel <= 8) n = qqgidx(ctx, r, g, b);
    } else {
        n = table_index(colour);
        if (d.bitsPerPixel > 8) gbyt03(ctx->raster.colourTable[n], r, g, b);
    }
    writer->colour(ctx, n, r, g, b);
}

// Screens and the memory raster keep their own copy of the table; the vector
// formats read the table when a colour is selected. (The temporary raster of
// image mode on PostScript and PDF pages will take its copy with image mode.)
void shwvlt(GlobalRecord *ctx)
{
    const int code = ctx->device.deviceCode;
    if (is_raster_device(code)) qqvvlt(ctx, ctx->raster.colourTableKind, ctx->raster.colourTable);
    if (is_screen_device(code) && ctx->kernel.level > 0)
        qqwvlt(ctx, ctx->raster.colourTableKind, ctx->raster.colourTable);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void color(const char *name)
{
    GlobalRecord *ctx = jqqlev(1, 3, "color");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, "WHIT+RED +GREE+YELL+BLUE+ORAN+CYAN+MAGE+BLAC+FORE+BACK+GRAY+HALF",
                         13, name);
    if (k == 0) return;
    const RasterFields &t = ctx->raster;
    int colour = 0;
    if (k <= 9) {
        colour = t.namedColours[k - 1];
    } else if (k == 10) {
        colour = t.foregroundColour;
    } else if (k == 11) {
        colour = t.backgroundIndex;
    } else if (k == 12) {
        colour = explicit_colour(128, 128, 128);
    } else {
        int r1, g1, b1, r2, g2, b2;
        colour_components(ctx, ctx->device.currentColour, r1, g1, b1);
        colour_components(ctx, t.backgroundIndex, r2, g2, b2);
        colour = explicit_colour(component_of((r1 + r2) / 510.0), component_of((g1 + g2) / 510.0),
                                 component_of((b1 + b2) / 510.0));
    }
    qqsclr(ctx, colour);
}

} // extern "C"
