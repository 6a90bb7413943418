// GKSLIN text metafile (device 201, extension "met").
//
// Layout: a first line with the page size in centimetres ("%10.1f%10.1f"),
// then fields of exactly ten characters, eight to a line of the line buffer.
// A point is two fields, X and Y between 0 and 1 with seven decimals; a mode
// field " 3.0000000" (move) or " 2.0000000" (draw) follows a point whose mode
// differs from the previous one. A colour is written as its table index n
// (256 standing for 0): n / 89 fields "99.0000000" and one field n mod 89 + 9,
// where a remainder of 0 counts as 89. The file ends with " 9.0000000".

#include "device/out_stream.h"
#include "device/writer.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr int kFieldWidth = 10;
constexpr int kFieldDecimals = 7;

void write_field(GlobalRecord *ctx, double value)
{
    char field[kFieldWidth + 1];
    qqfcha(value, kFieldDecimals, field, sizeof field, kFieldWidth);
    qqsbuf(ctx, field, kFieldWidth);
}

bool open_gkslin(GlobalRecord *ctx)
{
    const KernelFields &k = ctx->kernel;
    const double f = k.scalingFactor * k.unitFactor;
    double width = k.pageWidth * f / 100.0;
    double height = k.pageHeight * f / 100.0;
    if (k.pageOrientation == 1) std::swap(width, height);
    out_write(ctx->device.outputFile, format_fixed(width, 1, 10) + format_fixed(height, 1, 10) + "\n");
    ctx->device.lastGksMode = 0;
    return true;
}

void draw_gkslin(GlobalRecord *ctx, double x, double y, int mode)
{
    if (mode != 2 && mode != 3) return;
    write_field(ctx, x);
    write_field(ctx, y);
    if (mode != ctx->device.lastGksMode) {
        write_field(ctx, mode);
        ctx->device.lastGksMode = mode;
    }
}

void colour_gkslin(GlobalRecord *ctx, int index, int, int, int)
{
    const int n = index == 0 ? 256 : index;
    int q = n / 89;
    int m = n % 89;
    if (m == 0) {
        m = 89;
        --q;
    }
    for (int i = 0; i < q; ++i) write_field(ctx, 99.0);
    write_field(ctx, m + 9);
}

void close_gkslin(GlobalRecord *ctx)
{
    write_field(ctx, 9.0);
    ctx->device.lastGksMode = 0;
}

} // namespace

const VectorWriter gkslin_writer = {
    .name = "GKSLIN",
    .open = open_gkslin,
    .draw = draw_gkslin,
    .polyline = nullptr,
    .colour = colour_gkslin,
    .filled_box = nullptr,
    .erase = nullptr,
    .new_page = nullptr,
    .close = close_gkslin,
    .fill_polygon = nullptr,
    .colour_box = nullptr,
    .line_attribute = nullptr,
};

} // namespace kavrix
