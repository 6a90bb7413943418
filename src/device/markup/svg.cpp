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
#include <vector>

#include "device/devices.h"
#include "device/out_stream.h"
#include "device/markup/vector_text.h"
#include "device/writer.h"
#include "device/writer_polyline.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr int kNoGroup = 0;
constexpr int kStrokeGroup = 1;
constexpr int kTextGroup = 2;
constexpr int kFontCount = 35; // the standard PostScript fonts
constexpr int kPointsPerLine = 5;

bool svg_active(const GlobalRecord *ctx)
{
    return ctx->device.deviceCode == kSvgDevice && ctx->device.outputFile.file != nullptr;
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
    write_plot_file(ctx, text);
}

void write_polyline(GlobalRecord *ctx, const WriterPolyline &p)
{
    if (p.count < 2) return; // a lone move draws nothing
    qqsvg1(ctx, kStrokeGroup);
    if (p.count == 2) {
        write_plot_file(ctx, "<line x1=" + pixels(p.x[0]) + " y1=" + pixels(p.y[0]) +
                       " x2=" + pixels(p.x[1]) + " y2=" + pixels(p.y[1]) + "/>\n");
        return;
    }
    write_plot_file(ctx, "<polyline points=\"\n");
    write_points(ctx, p.x, p.y, p.count);
    write_plot_file(ctx, "\"/>\n");
}

struct FontAttributes {
    const char *family, *weight, *style;
};

// The SVG font of a standard PostScript font: Times, Helvetica (also for
// Helvetica-Narrow), Courier and Symbol in their weights and styles; the
// faces that SVG viewers rarely have become Times.
FontAttributes font_attributes(int font)
{
    // Each family lists plain, bold, slanted and bold slanted in this order.
    const auto variant = [font](const char *family, int first, const char *slant) {
        const int v = (font - first) & 3;
        return FontAttributes{family, (v & 1) != 0 ? "bold" : "normal", v >= 2 ? slant : "normal"};
    };
    if (font >= 0 && font <= 3) return variant("Times", 0, "italic");
    if (font >= 4 && font <= 11) return variant("Helvetica", 4, "oblique");
    if (font >= 18 && font <= 21) return variant("Courier", 18, "oblique");
    if (font == kFontCount - 1) return {"Symbol", "normal", "normal"};
    return {"Times", "normal", "normal"};
}

// The size of text groups: the font size in pixels at which the character
// height is that of the characters.
int text_group_size(const GlobalRecord *ctx)
{
    return trunc_to_int(ctx->text.charHeight * 22.0 * ctx->device.deviceScale / 15.0);
}

void open_text_group(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    const FontAttributes f = font_attributes(d.vectorGroupFont);
    d.vectorGroupSize = text_group_size(ctx);
    write_plot_file(ctx, "<g font-family=" + quoted(f.family) + " font-weight=" + quoted(f.weight) +
                   " font-style=" + quoted(f.style) +
                   "\nfont-size=" + quoted(format_int(d.vectorGroupSize)) +
                   " stroke=\"none\" fill=" + quoted(current_hex_colour(ctx)) + ">\n");
    d.vectorGroupState = kTextGroup;
}

void write_header(GlobalRecord *ctx, double width, double height)
{
    DeviceFields &d = ctx->device;
    write_plot_file(ctx, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"no\"?>\n");
    write_plot_file(ctx, "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 20010904//EN\"\n"
               "  \"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd\">\n");
    write_plot_file(ctx, "<!-- Created by KAVRIX (https://kavrix.example.org)\n");
    write_plot_file(ctx, "Version: " + format_fixed(getver(), 1, 4) + "\n");
    write_plot_file(ctx, "Date   : " + dddate() + " " + ddtime() + "\n-->\n");
    write_plot_file(ctx, "<svg width=" + quoted(format_int(trunc_to_int(width + 1.0))) +
                   " height=" + quoted(format_int(trunc_to_int(height + 1.0))) + "\n");
    write_plot_file(ctx, "  xmlns=\"http://www.w3.org/2000/svg\"\n");
    write_plot_file(ctx, "  xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n\n");
    d.vectorGroupState = kNoGroup;
    d.vectorGroupFont = 0;
    d.vectorGroupSize = 0;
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
    // The background covers every pixel of the picture, whose last column
    // and row lie at the width and height given to the header.
    if (d.screenMode != kReverseScreenMode)
        qqsvg4(ctx, 0, 0, d.windowWidth, d.windowHeight, 0, 0, 0);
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

bool fill_polygon_svg(GlobalRecord *ctx, const double *xs, const double *ys, int n)
{
    if (!polygon_within_clip(ctx, xs, ys, n)) return false;
    qqsvg2(ctx, 0, 0, kPenFlush); // lines drawn before stay below the area
    qqsvg1(ctx, kStrokeGroup);
    std::vector<double> px(static_cast<std::size_t>(n)), py(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < px.size(); ++i) (void)convert_to_device(ctx, xs[i], ys[i], px[i], py[i]);
    // Even-odd, as every other fill of the library: a polygon that crosses
    // itself has the same holes whether it is filled here or hatched.
    write_plot_file(ctx, "<polygon fill=" + quoted(current_hex_colour(ctx)) +
                   " fill-rule=\"evenodd\" points=\"\n");
    write_points(ctx, px.data(), py.data(), n);
    write_plot_file(ctx, "\"/>\n");
    return true;
}

void colour_box_svg(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int red,
                    int green, int blue)
{
    qqsvg2(ctx, 0, 0, kPenFlush);
    const KernelFields &k = ctx->kernel;
    const double s = ctx->device.deviceScale;
    // One pixel more than the difference of the corners, so that a box of
    // one plot unit is not lost; on a turned page its sides are exchanged.
    if (k.pageOrientation == 1)
        qqsvg4(ctx, y1 * s, (k.pageWidth - x2) * s, (y2 - y1) * s + 1, (x2 - x1) * s + 1, red,
               green, blue);
    else
        qqsvg4(ctx, x1 * s, y1 * s, (x2 - x1) * s + 1, (y2 - y1) * s + 1, red, green, blue);
}

} // namespace

void qqsvg1(GlobalRecord *ctx, int kind)
{
    if (!svg_active(ctx)) return;
    DeviceFields &d = ctx->device;
    if (kind == d.vectorGroupState && kind != kNoGroup) return;
    if (d.vectorGroupState != kNoGroup) write_plot_file(ctx, "</g>\n");
    d.vectorGroupState = kNoGroup;
    if (kind == kStrokeGroup) {
        write_plot_file(ctx, "<g fill=\"none\" stroke=" + quoted(current_hex_colour(ctx)) +
                       " stroke-width=" + quoted(format_fixed(d.svgStrokeWidth, 3)) + ">\n");
        d.vectorGroupState = kStrokeGroup;
    } else if (kind == kTextGroup) {
        open_text_group(ctx);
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
        write_plot_file(ctx, "</svg>\n");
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
    write_plot_file(ctx, "<rect x=" + pixels(x) + " y=" + pixels(y) + " width=" + pixels(width) +
                   " height=" + pixels(height) + "\n fill=" + quoted(hex_colour(r, g, b)) +
                   " stroke=\"none\"/>\n");
}

void qqsvg5(GlobalRecord *ctx, int code, double x, double y, double width, int font)
{
    if (!svg_active(ctx)) return;
    DeviceFields &d = ctx->device;
    if (font < 0 || font >= kFontCount) font = 0;
    // Lines drawn before the character come first in the file.
    qqstrk(ctx);
    qqsvg2(ctx, 0, 0, kPenFlush);
    if (d.vectorGroupState == kStrokeGroup) qqsvg1(ctx, kNoGroup);
    // A group carries one font and one size: a new height opens a new group
    // too, so that characters never take the size of the text before them.
    if (d.vectorGroupState == kTextGroup &&
        (d.vectorGroupFont != font || d.vectorGroupSize != text_group_size(ctx)))
        qqsvg1(ctx, kNoGroup);
    if (d.vectorGroupState != kTextGroup) {
        d.vectorGroupFont = font;
        qqsvg1(ctx, kTextGroup);
    }
    double u = 0, v = 0;
    place_vector_character(ctx, x, y, width, u, v);
    double px = 0, py = 0;
    (void)convert_to_device(ctx, u, v, px, py);
    std::string text = "<text x=" + pixels(px) + " y=" + pixels(py);
    // A turned character is turned about its origin by a transform, which
    // every reader honours (librsvg ignores the rotate attribute of text).
    // SVG turns clockwise: Y runs down the picture.
    const int angle = vector_text_angle(ctx);
    if (angle != 0)
        text += " transform=\"rotate(" + format_int(negate_saturating(angle)) + " " +
                format_fixed(px, 2) + " " + format_fixed(py, 2) + ")\"";
    write_plot_file(ctx, text + ">" + svg_character_data(code) + "</text>\n");
}

const VectorWriter svg_writer = {
    .name = "SVG",
    .open = open_svg,
    .draw = draw_svg,
    .polyline = nullptr,
    .colour = colour_svg,
    .filled_box = nullptr,
    .erase = nullptr,
    .new_page = nullptr,
    .close = close_svg,
    .fill_polygon = fill_polygon_svg,
    .colour_box = colour_box_svg,
    .line_attribute = nullptr,
};

} // namespace kavrix
