// SVG 1.0 files (device 801, extension "svg"), written directly to the plot
// file in pixels with Y down, one page per document.
//
// Layout: the XML declaration (ISO-8859-1), the SVG 1.0 document type of the
// W3C Recommendation of 4 September 2001, a creator comment, the <svg>
// element of the picture size, then groups: stroke groups
// <g fill="none" stroke="#rrggbb" stroke-width="w"> holding <line>,
// <polyline>, <rect> and <polygon> elements, and text groups holding one
// <text> element per character. A colour, a width or text closes the open
// group, so that every group carries the attributes its elements were drawn
// with. Attribute values are always in double quotes and written by us from
// numbers and fixed tables; character data is escaped (svg_character_data).

#include <string>

#include "device/devices.h"
#include "device/out_stream.h"
#include "device/writer.h"
#include "device/writer_polyline.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr int kNoGroup = 0;
constexpr int kStrokeGroup = 1;
constexpr int kPointsPerLine = 5;
constexpr int kReverseScreenMode = 2;

bool svg_active(const GlobalRecord *ctx)
{
    return ctx->device.deviceCode == kSvgDevice && ctx->device.outputFile.file != nullptr;
}

void write(GlobalRecord *ctx, const std::string &text)
{
    out_write(ctx->device.outputFile, text);
}

std::string quoted(const std::string &value)
{
    return "\"" + value + "\"";
}

std::string pixels(double v)
{
    return quoted(format_fixed(v, 2));
}

std::string hex_colour(int r, int g, int b)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "#";
    for (int c : {r, g, b}) {
        c &= 0xFF;
        text += kDigits[c >> 4];
        text += kDigits[c & 15];
    }
    return text;
}

std::string current_hex_colour(const GlobalRecord *ctx)
{
    const int *rgb = ctx->device.vectorRgb;
    return hex_colour(rgb[0], rgb[1], rgb[2]);
}

void write_points(GlobalRecord *ctx, const double *xs, const double *ys, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += " " + format_fixed(xs[i], 2) + ", " + format_fixed(ys[i], 2);
        if ((i + 1) % kPointsPerLine == 0 && i + 1 < n) text += "\n";
    }
    write(ctx, text);
}

void write_polyline(GlobalRecord *ctx, const WriterPolyline &p)
{
    if (p.count < 2) return; // a lone move draws nothing
    qqsvg1(ctx, kStrokeGroup);
    if (p.count == 2) {
        write(ctx, "<line x1=" + pixels(p.x[0]) + " y1=" + pixels(p.y[0]) +
                       " x2=" + pixels(p.x[1]) + " y2=" + pixels(p.y[1]) + "/>\n");
        return;
    }
    write(ctx, "<polyline points=\"\n");
    write_points(ctx, p.x, p.y, p.count);
    write(ctx, "\"/>\n");
}

void write_header(GlobalRecord *ctx, double width, double height)
{
    DeviceFields &d = ctx->device;
    write(ctx, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"no\"?>\n");
    write(ctx, "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 20010904//EN\"\n"
               "  \"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd\">\n");
    write(ctx, "<!-- Created by KAVRIX (https://kavrix.example.org)\n");
    write(ctx, "Version: " + format_fixed(getver(), 1, 4) + "\n");
    write(ctx, "Date   : " + dddate() + " " + ddtime() + "\n-->\n");
    write(ctx, "<svg width=" + quoted(format_int(trunc_to_int(width + 1.0))) +
                   " height=" + quoted(format_int(trunc_to_int(height + 1.0))) + "\n");
    write(ctx, "  xmlns=\"http://www.w3.org/2000/svg\"\n");
    write(ctx, "  xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n\n");
    d.vectorGroupState = kNoGroup;
    d.vectorGroupFont = 0;
    d.svgStrokeWidth = 1.0;
    d.vectorRgb[0] = d.vectorRgb[1] = d.vectorRgb[2] = 0;
    reset_writer_polyline(d.vectorPath);
}

bool open_svg(GlobalRecord *ctx)
{
    const DeviceFields &d = ctx->device;
    const double width = d.windowWidth - 1;
    const double height = d.windowHeight - 1;
    qqsvg2(ctx, width, height, 1);
    if (d.screenMode != kReverseScreenMode) qqsvg4(ctx, 0, 0, width, height, 0, 0, 0);
    return true;
}

void draw_svg(GlobalRecord *ctx, double x, double y, int mode)
{
    qqsvg2(ctx, x, y, mode);
}

void colour_svg(GlobalRecord *ctx, int, int red, int green, int blue)
{
    qqsvg3(ctx, red, green, blue);
}

void close_svg(GlobalRecord *ctx)
{
    qqsvg2(ctx, 0, 0, kPenEnd);
}

} // namespace

void qqsvg1(GlobalRecord *ctx, int kind)
{
    if (!svg_active(ctx)) return;
    DeviceFields &d = ctx->device;
    if (kind == d.vectorGroupState && kind != kNoGroup) return;
    if (d.vectorGroupState != kNoGroup) write(ctx, "</g>\n");
    d.vectorGroupState = kNoGroup;
    if (kind == kStrokeGroup) {
        write(ctx, "<g fill=\"none\" stroke=" + quoted(current_hex_colour(ctx)) +
                       " stroke-width=" + quoted(format_fixed(d.svgStrokeWidth, 3)) + ">\n");
        d.vectorGroupState = kStrokeGroup;
    }
}

void qqsvg2(GlobalRecord *ctx, double x, double y, int mode)
{
    if (!svg_active(ctx)) return;
    DeviceFields &d = ctx->device;
    auto emit = [ctx](const WriterPolyline &p) { write_polyline(ctx, p); };
    switch (mode) {
    case 1:
        write_header(ctx, x, y);
        break;
    case kPenWidth:
        step_writer_polyline(d.vectorPath, 0, 0, kPenFlush, emit);
        qqsvg1(ctx, kNoGroup);
        d.svgStrokeWidth = x;
        break;
    case kPenEnd:
        step_writer_polyline(d.vectorPath, 0, 0, kPenFlush, emit);
        qqsvg1(ctx, kNoGroup);
        write(ctx, "</svg>\n");
        reset_writer_polyline(d.vectorPath);
        break;
    default:
        step_writer_polyline(d.vectorPath, x, y, mode, emit);
        break;
    }
}

void qqsvg3(GlobalRecord *ctx, int r, int g, int b)
{
    if (!svg_active(ctx)) return;
    qqsvg2(ctx, 0, 0, kPenFlush);
    qqsvg1(ctx, kNoGroup);
    int *rgb = ctx->device.vectorRgb;
    rgb[0] = r & 0xFF;
    rgb[1] = g & 0xFF;
    rgb[2] = b & 0xFF;
}

void qqsvg4(GlobalRecord *ctx, double x, double y, double width, double height, int r, int g, int b)
{
    if (!svg_active(ctx)) return;
    qqsvg1(ctx, kStrokeGroup);
    write(ctx, "<rect x=" + pixels(x) + " y=" + pixels(y) + " width=" + pixels(width) +
                   " height=" + pixels(height) + "\n fill=" + quoted(hex_colour(r, g, b)) +
                   " stroke=\"none\"/>\n");
}

const VectorWriter svg_writer = {
    .name = "SVG",
    .open = open_svg,
    .draw = draw_svg,
    .colour = colour_svg,
    .filled_box = nullptr,
    .erase = nullptr,
    .new_page = nullptr,
    .close = close_svg,
    .fill_polygon = nullptr,
    .colour_box = nullptr,
    .line_attribute = nullptr,
};

} // namespace kavrix
