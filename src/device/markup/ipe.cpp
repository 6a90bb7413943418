// IPE documents (device 802, extension "ipe"): the XML file format of the
// IPE drawing editor, format version 70010, written directly to the plot
// file in points (1/72 inch) with Y up.
//
// Layout: the XML declaration (UTF-8), the document type, <ipe> with an
// <info> time stamp, a LaTeX preamble, an inline style sheet "basic" that
// gives the page layout, then one <page> per plot page with the layer
// "alpha". Lines are <path stroke="r g b" pen="w"> elements with "m" (move)
// and "l" (line) operators; filled areas are paths with a fill colour.
// Colours are written as three numbers between 0 and 1.

#include <string>

#include "device/devices.h"
#include "device/out_stream.h"
#include "device/markup/vector_text.h"
#include "device/writer.h"
#include "device/writer_polyline.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr int kPlainFontScale = 683; // Times-Roman's: the only fonts of IPE labels are the Times

bool ipe_active(const GlobalRecord *ctx)
{
    return ctx->device.deviceCode == kIpeDevice && ctx->device.outputFile.file != nullptr;
}


std::string point(double x, double y)
{
    return format_fixed(x, 1) + " " + format_fixed(y, 1);
}

std::string two_digits(int v)
{
    return (v < 10 ? "0" : "") + format_int(v);
}

// "D:" and the local date and time as yyyymmddhhmmss.
std::string time_stamp()
{
    const platform::DateTime now = platform::local_date_time();
    char year[8];
    qqicha(now.year, year, sizeof year, 4, 1);
    return std::string("D:") + year + two_digits(now.month) + two_digits(now.day) +
           two_digits(now.hour) + two_digits(now.minute) + two_digits(now.second);
}

std::string current_colour_text(const GlobalRecord *ctx)
{
    const int *rgb = ctx->device.vectorRgb;
    return qqipec(rgb[0], rgb[1], rgb[2]);
}

void write_path(GlobalRecord *ctx, const WriterPolyline &p)
{
    if (p.count < 2) return; // a lone move draws nothing
    std::string text = "<path layer=\"alpha\" stroke=" + quoted(current_colour_text(ctx)) +
                       " pen=" + quoted(format_fixed(ctx->kernel.vectorStrokeWidth, 3)) + ">\n";
    text += point(p.x[0], p.y[0]) + " m\n";
    for (int i = 1; i < p.count; ++i) text += point(p.x[i], p.y[i]) + " l\n";
    write_plot_file(ctx, text + "</path>\n");
}

void write_header(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    const KernelFields &k = ctx->kernel;
    const std::string stamp = quoted(time_stamp());
    write_plot_file(ctx, "<?xml version=\"1.0\"?>\n");
    write_plot_file(ctx, "<!DOCTYPE ipe SYSTEM \"ipe.dtd\">\n");
    write_plot_file(ctx, "<ipe version=\"70010\" creator=\"Kavrix " + format_fixed(getver(), 1, 4) + "\">\n");
    write_plot_file(ctx, "<info created=" + stamp + " modified=" + stamp + "/>\n");
    write_plot_file(ctx, "<preamble>\\usepackage{times,graphicx}</preamble>\n");
    write_plot_file(ctx, "<ipestyle name=\"basic\">\n");
    // The paper of a turned page is as high as the page is wide.
    const bool turned = k.pageOrientation == 1;
    const int width = turned ? k.pageHeight : k.pageWidth;
    const int height = turned ? k.pageWidth : k.pageHeight;
    const std::string size = quoted(format_int(trunc_to_int(width * d.deviceScale)) + " " +
                                    format_int(trunc_to_int(height * d.deviceScale)));
    write_plot_file(ctx, "<layout paper=" + size + " frame=" + size + " origin=\"0 0\"/>\n");
    write_plot_file(ctx, "</ipestyle>\n<page>\n<layer name=\"alpha\"/>\n");
    write_plot_file(ctx, "<view layers=\"alpha\" active=\"alpha\"/>\n");
    d.vectorGroupState = 0;
    d.vectorRgb[0] = d.vectorRgb[1] = d.vectorRgb[2] = 0;
    reset_writer_polyline(d.vectorPath);
}

bool open_ipe(GlobalRecord *ctx)
{
    qqipe2(ctx, 0, 0, 1);
    return true;
}

void draw_ipe(GlobalRecord *ctx, double x, double y, int mode)
{
    qqipe2(ctx, x, y, mode);
}

void colour_ipe(GlobalRecord *ctx, int, int red, int green, int blue)
{
    qqipe3(ctx, red, green, blue);
}

void new_page_ipe(GlobalRecord *ctx)
{
    qqipe2(ctx, 0, 0, kPenFlush);
    write_plot_file(ctx, "</page>\n<page>\n");
}

void close_ipe(GlobalRecord *ctx)
{
    qqipe2(ctx, 0, 0, kPenEnd);
}

// The points of a plot point (with the origin shift), Y up, as xjdraw gives them.
std::string ipe_point(const GlobalRecord *ctx, double x, double y)
{
    double px = 0, py = 0;
    (void)convert_to_device(ctx, x, y, px, py);
    return point(px, py);
}

bool fill_polygon_ipe(GlobalRecord *ctx, const double *xs, const double *ys, int n)
{
    if (!polygon_within_clip(ctx, xs, ys, n)) return false;
    qqipe2(ctx, 0, 0, kPenFlush);
    const std::string colour = quoted(current_colour_text(ctx));
    // Even-odd, as every other fill of the library.
    std::string text =
        "<path layer=\"alpha\" fill=" + colour + " stroke=" + colour + " fillrule=\"eofill\">\n";
    for (int i = 0; i < n; ++i) text += ipe_point(ctx, xs[i], ys[i]) + (i == 0 ? " m\n" : " l\n");
    text += ipe_point(ctx, xs[0], ys[0]) + " l\n</path>\n";
    write_plot_file(ctx, text);
    return true;
}

void colour_box_ipe(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int red,
                    int green, int blue)
{
    const KernelFields &k = ctx->kernel;
    const double s = ctx->device.deviceScale;
    if (k.pageOrientation == 1)
        qqipe4(ctx, y1 * s, x1 * s, y2 * s, x2 * s, red, green, blue);
    else
        qqipe4(ctx, x1 * s, (k.pageHeight - y2) * s, x2 * s, (k.pageHeight - y1) * s, red, green,
               blue);
}

} // namespace

std::string qqipec(int r, int g, int b)
{
    std::string text;
    for (int c : {r, g, b}) {
        if (!text.empty()) text += " ";
        c &= 0xFF;
        if (c == 255)
            text += "1";
        else if (c == 0)
            text += "0";
        else
            text += format_fixed(c / 255.0, 3);
    }
    return text;
}

void qqipe2(GlobalRecord *ctx, double x, double y, int mode)
{
    if (!ipe_active(ctx)) return;
    DeviceFields &d = ctx->device;
    auto emit = [ctx](const WriterPolyline &p) { write_path(ctx, p); };
    switch (mode) {
    case 1:
        write_header(ctx);
        break;
    case kPenWidth:
        step_writer_polyline(d.vectorPath, x, y, kPenFlush, emit);
        break;
    case kPenEnd:
        step_writer_polyline(d.vectorPath, 0, 0, kPenFlush, emit);
        write_plot_file(ctx, "</page>\n</ipe>\n");
        reset_writer_polyline(d.vectorPath);
        break;
    default:
        step_writer_polyline(d.vectorPath, x, y, mode, emit);
        break;
    }
}

void qqipe3(GlobalRecord *ctx, int r, int g, int b)
{
    if (!ipe_active(ctx)) return;
    qqipe2(ctx, 0, 0, kPenFlush);
    int *rgb = ctx->device.vectorRgb;
    rgb[0] = r & 0xFF;
    rgb[1] = g & 0xFF;
    rgb[2] = b & 0xFF;
}

void qqipe4(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int r, int g, int b)
{
    if (!ipe_active(ctx)) return;
    qqipe2(ctx, 0, 0, kPenFlush);
    std::string text = "<path layer=\"alpha\" fill=" + quoted(qqipec(r, g, b)) + ">\n";
    text += point(x1, y1) + " m\n" + point(x1, y2) + " l\n" + point(x2, y2) + " l\n";
    text += point(x2, y1) + " l\n" + point(x1, y1) + " l\n</path>\n";
    write_plot_file(ctx, text);
}

void qqipe5(GlobalRecord *ctx, int code, double x, double y, double width, int fontScale)
{
    if (!ipe_active(ctx)) return;
    const DeviceFields &d = ctx->device;
    const TextFields &t = ctx->text;
    qqstrk(ctx); // lines drawn before the character come first in the file
    qqipe2(ctx, 0, 0, kPenFlush);
    double u = 0, v = 0;
    place_vector_character(ctx, x, y, width, u, v);
    std::string text =
        "<text pos=" + quoted(ipe_point(ctx, u, v)) + " type=\"label\" valign=\"baseline\" ";
    const int *rgb = d.vectorRgb;
    if (rgb[0] != 0 || rgb[1] != 0 || rgb[2] != 0)
        text += "stroke=" + quoted(current_colour_text(ctx)) + " ";
    // The font size at which the characters are charHeight high; a scale
    // outside the font table's range would give no sensible size.
    const int scale = fontScale > 0 ? fontScale : kPlainFontScale;
    text += "size=" + quoted(format_fixed(t.charHeight * d.deviceScale * 1000.0 / scale, 1));
    const std::string character = ipe_character_text(code);
    const int angle = vector_text_angle(ctx);
    if (angle != 0) {
        text += "\n";
        // Turned by a quarter or a half turn, the box lies left of its origin.
        const int turn = ((angle % 360) + 360) % 360;
        if (turn == 90 || turn == 180) text += "halign=\"right\" ";
        // The character in braces: escapes and UTF-8 letters are more than
        // the one token that rotatebox would take otherwise.
        text += ">\\rotatebox{" + format_int(angle) + "}{" + character + "}";
    } else {
        text += ">" + character;
    }
    write_plot_file(ctx, text + "</text>\n");
}

const VectorWriter ipe_writer = {
    .name = "IPE",
    .open = open_ipe,
    .draw = draw_ipe,
    .polyline = nullptr,
    .colour = colour_ipe,
    .filled_box = nullptr,
    .erase = nullptr,
    .new_page = new_page_ipe,
    .close = close_ipe,
    .fill_polygon = fill_polygon_ipe,
    .colour_box = colour_box_ipe,
    .line_attribute = nullptr,
};

} // namespace kavrix
