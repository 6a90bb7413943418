// HPGL plotter files (devices 401 to 405, extension "hpg").
//
// The file starts with "IN;SP1;LT;PU;" on ARISTO plotters (hpgmod) and always
// with " SP1;". Every point is one record "PU<x>,<y>;" (move) or
// "PD<x>,<y>;" (draw) in integer plotter units, kept whole on the lines of
// the 80-column buffer; a colour is the pen record "SP<index>;". The file
// ends with "PU0,0;".

#include <string>

#include "device/out_stream.h"
#include "device/writer.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

void write_record(GlobalRecord *ctx, const std::string &record)
{
    qqsbuf(ctx, record.data(), static_cast<int>(record.size()));
}

bool open_hpgl(GlobalRecord *ctx)
{
    if (ctx->kernel.hpglMode == 1) out_write(ctx->device.outputFile, "IN;SP1;LT;PU;\n");
    out_write(ctx->device.outputFile, " SP1;\n");
    return true;
}

void draw_hpgl(GlobalRecord *ctx, double x, double y, int mode)
{
    if (mode != 2 && mode != 3) return;
    write_record(ctx, (mode == 3 ? "PU" : "PD") + format_integral(x) + "," +
                          format_integral(y) + ";");
}

void colour_hpgl(GlobalRecord *ctx, int index, int, int, int)
{
    write_record(ctx, "SP" + format_int(index) + ";");
}

void close_hpgl(GlobalRecord *ctx) { write_record(ctx, "PU0,0;"); }

} // namespace

const VectorWriter hpgl_writer = {
    .name = "HPGL",
    .open = open_hpgl,
    .draw = draw_hpgl,
    .polyline = nullptr,
    .colour = colour_hpgl,
    .filled_box = nullptr,
    .erase = nullptr,
    .new_page = nullptr,
    .close = close_hpgl,
    .fill_polygon = nullptr,
    .colour_box = nullptr,
    .line_attribute = nullptr,
};

} // namespace kavrix
