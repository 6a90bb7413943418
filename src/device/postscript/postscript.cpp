// PostScript and EPS files (devices 501 POST, 502 PSCL, 503 EPS, 504 PS).
//
// The header (DSC comments, the procedure prolog of postscript_prolog.cpp and
// the placement on the paper) is written straight to the file; everything
// after it goes through the 80-column word-wrapping line buffer (qpsbuf) as
// blank-terminated tokens: paths "x y u", "x y d" ... "p", colours "r g b f",
// filled areas "... eofill", boxes "x y w v r g b e" and line attributes.
// Coordinates are integer device units of 0.05 mm (72 / 508 points), Y up
// from the bottom of the paper; a landscape page is turned onto portrait
// paper by the device dispatch. Follows the Adobe Document Structuring
// Conventions 3.0 for the comments; an EPS file has one page and no
// %%Pages, %%Trailer or %%EOF lines.

#include <algorithm>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "device/devices.h"
#include "device/out_stream.h"
#include "device/postscript/postscript.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr int kSingleMode = 1; // psPageMode SING

std::string padded(long long value, int width)
{
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

void record(GlobalRecord *ctx, const std::string &text)
{
    qpsbuf(ctx, text.data(), static_cast<int>(text.size()));
}

void end_line(GlobalRecord *ctx) { qpsbuf(ctx, nullptr, -1); }

void header_line(GlobalRecord *ctx, const std::string &text)
{
    out_write(ctx->device.outputFile, text);
    out_write(ctx->device.outputFile, "\n");
}

// A landscape page lies turned on the portrait paper.
bool landscape(const GlobalRecord *ctx)
{
    const KernelFields &k = ctx->kernel;
    return k.pageWidth > k.pageHeight && k.pageOrientation != 2;
}

// Writes numbers separated by blanks and then the operator, as one record.
// Paths and filled cells write millions of these: the record is built on the
// stack, not in a string.
void numbers_record(GlobalRecord *ctx, std::initializer_list<int> numbers, std::string_view op)
{
    // At most 8 numbers of 11 characters, their blanks and an operator.
    char text[8 * 12 + 32];
    char *end = text;
    for (const int value : numbers) {
        if (end != text) *end++ = ' ';
        end = std::to_chars(end, text + 8 * 12, value).ptr;
    }
    const std::size_t n = std::min(op.size(), static_cast<std::size_t>(text + sizeof text - end));
    std::memcpy(end, op.data(), n);
    qpsbuf(ctx, text, static_cast<int>(end - text + static_cast<std::ptrdiff_t>(n)));
}

void point_record(GlobalRecord *ctx, int x, int y, std::string_view op)
{
    numbers_record(ctx, {x, y}, op);
}

// ---- Paths --------------------------------------------------------------------------------

void write_path(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    const int n = d.psPointCount;
    if (n == 0) return;
    int x0 = d.psPathX[0], x1 = n > 1 ? d.psPathX[1] : 0;
    // A dot becomes a dash of 4 units (0.2 mm), so that it shows.
    if (n == 2 && d.psPathX[0] == d.psPathX[1] && d.psPathY[0] == d.psPathY[1]) {
        x0 -= 2;
        x1 += 2;
    }
    point_record(ctx, x0, d.psPathY[0], " u ");
    for (int i = 1; i < n; ++i)
        point_record(ctx, i == 1 ? x1 : d.psPathX[i], d.psPathY[i], " d ");
    record(ctx, "p ");
}

void start_path(DeviceFields &d, int x, int y)
{
    d.psPathX[0] = x;
    d.psPathY[0] = y;
    d.psPointCount = 1;
}

void draw_to(GlobalRecord *ctx, int x, int y)
{
    DeviceFields &d = ctx->device;
    if (d.psPointCount == 0) start_path(d, d.psMoveX, d.psMoveY);
    const int n = d.psPointCount;
    if (n >= 2 && x == d.psPathX[n - 1] && y == d.psPathY[n - 1]) return;
    d.psPathX[n] = x;
    d.psPathY[n] = y;
    d.psPointCount = n + 1;
    if (d.psPointCount < kPolylineCapacity) return;
    write_path(ctx);
    start_path(d, x, y);
}

// ---- Header and trailer -------------------------------------------------------------------

void write_bounding_box(GlobalRecord *ctx, double ox, double oy)
{
    const KernelFields &k = ctx->kernel;
    const double s = k.hardwareScale * ctx->device.deviceScale;
    const double a = landscape(ctx) ? k.pageHeight : k.pageWidth;
    const double b = landscape(ctx) ? k.pageWidth : k.pageHeight;
    header_line(ctx, "%%BoundingBox:  " + format_int(truncate_to_int(ox * kPsPointsPerUnit)) + " " +
                         format_int(truncate_to_int(oy * kPsPointsPerUnit)) + " " +
                         format_int(truncate_to_int((a * s + ox) * kPsPointsPerUnit + 1)) + " " +
                         format_int(truncate_to_int((b * s + oy) * kPsPointsPerUnit + 1)));
}

void write_placement(GlobalRecord *ctx)
{
    const KernelFields &k = ctx->kernel;
    const float scale = static_cast<float>(k.hardwareScale);
    const std::string scaling =
        format_fixed(scale, 6, 10) + format_fixed(scale, 6, 10) + " scale";
    if (k.hwOriginSet == 1)
        header_line(ctx, padded(2LL * k.hwOriginX, 5) + " cm " + padded(2LL * k.hwOriginY, 5) +
                             " cm translate " + scaling);
    else
        header_line(ctx, "  150 cm   200 cm translate " + scaling);
}

// The page in device units as the arguments of "clp" and "e": lower left
// and upper right corner.
std::string page_corners(const GlobalRecord *ctx)
{
    const KernelFields &k = ctx->kernel;
    const std::string h = format_int(trunc_to_int(k.pageHeight * ctx->device.deviceScale));
    const std::string w = format_int(trunc_to_int(k.pageWidth * ctx->device.deviceScale));
    return landscape(ctx) ? "0 0 " + h + " " + w : "0 0 " + w + " " + h;
}

// Devices 502, 503 and 504 start on black unless the screen mode is reverse.
// An EPS picture is clipped to its page: lines on the page's edge would
// otherwise reach half their width beyond the %%BoundingBox.
void write_background(GlobalRecord *ctx)
{
    const KernelFields &k = ctx->kernel;
    const DeviceFields &d = ctx->device;
    const int code = d.deviceCode;
    const std::string h = format_int(trunc_to_int(k.pageHeight * d.deviceScale));
    const std::string w = format_int(trunc_to_int(k.pageWidth * d.deviceScale));
    if (code == kEpsDevice) header_line(ctx, page_corners(ctx) + " clp newpath");
    if (code != kPostScriptDevice && d.screenMode != kReverseScreenMode) {
        if (landscape(ctx)) header_line(ctx, "0 0 " + h + " " + w + " 0 0 0 e ");
        else header_line(ctx, "0 " + h + " " + w + " 0 0 0 0 e ");
    } else if (code != kEpsDevice) {
        header_line(ctx, "erasepage");
    }
}

bool open_postscript(GlobalRecord *ctx)
{
    const KernelFields &k = ctx->kernel;
    const DeviceFields &d = ctx->device;
    const bool eps = d.deviceCode == kEpsDevice;
    const bool single = d.psPageMode == kSingleMode;
    const double ox = k.hwOriginSet == 1 ? 2.0 * k.hwOriginX : 150.0;
    const double oy = k.hwOriginSet == 1 ? 2.0 * k.hwOriginY : 200.0;

    header_line(ctx, eps ? "%!PS-Adobe-3.0 EPSF-3.0" : "%!PS-Adobe-2.0");
    write_bounding_box(ctx, ox, oy);
    header_line(ctx, "%%Creator: KAVRIX  " + format_fixed(getver(), 1, 4) +
                         (landscape(ctx) ? " L" : " P"));
    header_line(ctx, "%%CreationDate: " + dddate() + " , " + ddtime());
    if (d.psMetaSet == 1) header_line(ctx, d.psMetaText);
    if (!eps && !single) header_line(ctx, "%%Pages: (atend)");
    header_line(ctx, "%%EndComments");
    if (single) {
        header_line(ctx, "%%Page: 1 1");
        header_line(ctx, "2 setlinecap 2 setlinejoin");
    } else {
        header_line(ctx, "%%BeginProlog");
    }
    out_write(ctx->device.outputFile, postscript_procedures());
    if (!single && !eps) {
        header_line(ctx, "%%EndProlog");
        header_line(ctx, "%%Page: 1 1");
        header_line(ctx, "initgraphics");
    }
    write_placement(ctx);
    if (!single && eps) {
        header_line(ctx, "%%EndProlog");
        header_line(ctx, "%%Page: 1 1");
    }
    write_background(ctx);
    if (!single) header_line(ctx, "2 setlinecap 2 setlinejoin");
    drwpsc(ctx, 0, 0, 0);
    return true;
}

void close_postscript(GlobalRecord *ctx)
{
    const DeviceFields &d = ctx->device;
    drwpsc(ctx, 0, 0, 999);
    const bool single = d.psPageMode == kSingleMode;
    record(ctx, single ? "showpage " : "gsave showpage grestore ");
    if (d.deviceCode == kEpsDevice || single) return;
    end_line(ctx);
    record(ctx, "%%Trailer ");
    end_line(ctx);
    record(ctx, "%%Pages: " + padded(ctx->kernel.pageCount, 8) + " ");
    end_line(ctx);
    record(ctx, "%%EOF ");
}

// ---- Records of the device layer ----------------------------------------------------------

void draw_postscript(GlobalRecord *ctx, double x, double y, int mode) { drwpsc(ctx, x, y, mode); }

void colour_postscript(GlobalRecord *ctx, int, int red, int green, int blue)
{
    drwpsc(ctx, 0, 0, 9);
    numbers_record(ctx, {red, green, blue}, " f ");
}

bool fill_polygon_postscript(GlobalRecord *ctx, const double *xs, const double *ys, int n)
{
    drwpsc(ctx, 0, 0, 9);
    int first_x = 0, first_y = 0;
    for (int i = 0; i < n; ++i) {
        double dx = 0, dy = 0;
        convert_to_device(ctx, xs[i], ys[i], dx, dy);
        const int x = trunc_to_int(dx), y = trunc_to_int(dy);
        if (i == 0) {
            first_x = x;
            first_y = y;
        }
        point_record(ctx, x, y, i == 0 ? " u " : " d ");
    }
    point_record(ctx, first_x, first_y, " d ");
    record(ctx, "eofill ");
    return true;
}

void colour_box_postscript(GlobalRecord *ctx, double x1, double y1, double x2, double y2,
                           int red, int green, int blue)
{
    const KernelFields &k = ctx->kernel;
    const double s = ctx->device.deviceScale;
    int left, bottom, right, top;
    if (landscape(ctx)) {
        left = trunc_to_int(y1 * s);
        bottom = trunc_to_int(x1 * s);
        right = trunc_to_int(y2 * s);
        top = trunc_to_int(x2 * s);
    } else {
        left = trunc_to_int(x1 * s);
        bottom = trunc_to_int((k.pageHeight - y2) * s);
        right = trunc_to_int(x2 * s);
        top = trunc_to_int((k.pageHeight - y1) * s);
    }
    // A box of no width or height is widened to 4 units (0.2 mm), so that it shows.
    if (left == right) {
        left -= 2;
        right += 2;
    }
    if (bottom == top) {
        bottom -= 2;
        top += 2;
    }
    drwpsc(ctx, 0, 0, 9);
    numbers_record(ctx, {left, bottom, right, top, red, green, blue}, " e ");
}

void line_attribute_postscript(GlobalRecord *ctx, LineAttribute which, double value)
{
    drwpsc(ctx, 0, 0, 9);
    switch (which) {
    case LineAttribute::Width: record(ctx, format_fixed(value, 2) + " cm setlinewidth "); break;
    case LineAttribute::Cap: record(ctx, format_int(trunc_to_int(value)) + " setlinecap "); break;
    case LineAttribute::Join:
        record(ctx, format_int(trunc_to_int(value)) + " setlinejoin ");
        break;
    case LineAttribute::MiterLimit:
        record(ctx, format_fixed(value, 2) + " setmiterlimit ");
        break;
    }
}

// A new page of a multi-page file: the page is shipped with copypage, the
// next one gets its DSC comment, background and line settings. EPS files
// have one page only.
void new_page_postscript(GlobalRecord *ctx)
{
    const KernelFields &k = ctx->kernel;
    const DeviceFields &d = ctx->device;
    if (d.deviceCode == kEpsDevice) return;
    drwpsc(ctx, 0, 0, 9);
    record(ctx, "copypage ");
    end_line(ctx);
    record(ctx, "%%Page: 1 " + format_int(k.pageCount) + " ");
    end_line(ctx);
    if (d.deviceCode != kPostScriptDevice && d.screenMode != kReverseScreenMode) {
        int r = 0, g = 0, b = 0;
        gbyt03(ctx->raster.colourTable[0], r, g, b);
        colour_box_postscript(ctx, 0, 0, k.pageWidth, k.pageHeight, r, g, b);
    } else {
        record(ctx, "erasepage ");
    }
    end_line(ctx);
    // A width the pen emulates is drawn with the thinnest device line.
    const double width = k.lineWidth < 0 ? 2.0 * -k.lineWidth * k.unitFactor : 0.0;
    const int w = width < 5.0 ? 5 : truncate_to_int(width);
    record(ctx, format_int(k.lineCap) + " setlinecap " + format_int(k.lineJoin) +
                    " setlinejoin " + format_int(w) + " cm setlinewidth");
    end_line(ctx);
    qqsclr(ctx, d.currentColour);
}

} // namespace

bool write_postscript_sector(GlobalRecord *ctx, double xc, double yc, double r1, double r2,
                             double alpha, double beta, int colour)
{
    const DeviceFields &d = ctx->device;
    if (!is_postscript_device(d.deviceCode) || d.writerOpen != 1) return false;
    const double s = d.deviceScale;
    const auto word = [s](double v) { return format_int(nintqq(v * s)) + " "; };
    // A landscape page lies turned on the paper: plot y runs along the
    // paper's x, and angles turn by a quarter.
    const bool turned = landscape(ctx);
    const double turn = turned ? 90.0 : 0.0;
    std::string text = turned ? word(yc) + word(xc) : word(xc) + word(ctx->kernel.pageHeight - yc);
    text += word(r1) + word(r2) + format_fixed(alpha + turn, 2) + " " +
            format_fixed(beta + turn, 2) + " ";
    int r = 0, g = 0, b = 0;
    colour_components(ctx, colour, r, g, b);
    text += format_int(r) + " " + format_int(g) + " " + format_int(b) + " sec ";
    drwpsc(ctx, 0, 0, 9);
    record(ctx, text);
    return true;
}

bool write_postscript_triangle(GlobalRecord *ctx, const double *x, const double *y)
{
    const DeviceFields &d = ctx->device;
    if (!is_postscript_device(d.deviceCode) || d.writerOpen != 1) return false;
    const double s = d.deviceScale, h = ctx->kernel.pageHeight;
    const bool turned = landscape(ctx);
    int v[6];
    for (int i = 0; i < 3; ++i) {
        v[2 * i] = trunc_to_int((turned ? y[i] : x[i]) * s);
        v[2 * i + 1] = trunc_to_int((turned ? x[i] : h - y[i]) * s);
    }
    drwpsc(ctx, 0, 0, 9);
    numbers_record(ctx, {v[0], v[1], v[2], v[3], v[4], v[5]}, " tri ");
    return true;
}

void clip_postscript(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int mode)
{
    drwpsc(ctx, 0, 0, 9);
    record(ctx, "initclip ");
    if (mode != 0) {
        // initclip lifts the page clip of an EPS picture as well.
        if (ctx->device.deviceCode == kEpsDevice) record(ctx, page_corners(ctx) + " clp ");
        return;
    }
    double ax = 0, ay = 0, bx = 0, by = 0;
    convert_to_device(ctx, x1, y1, ax, ay);
    convert_to_device(ctx, x2, y2, bx, by);
    record(ctx, format_int(trunc_to_int(ax)) + " " + format_int(trunc_to_int(ay)) + " " +
                    format_int(trunc_to_int(bx)) + " " + format_int(trunc_to_int(by)) + " clp ");
}

void drwpsc(GlobalRecord *ctx, double x, double y, int mode)
{
    DeviceFields &d = ctx->device;
    if (!is_postscript_device(d.deviceCode)) return;
    switch (mode) {
    case 0:
        d.psPointCount = 0;
        d.psMoveX = 0;
        d.psMoveY = 0;
        break;
    case 2: draw_to(ctx, trunc_to_int(x), trunc_to_int(y)); break;
    case 3:
        write_path(ctx);
        start_path(d, trunc_to_int(x), trunc_to_int(y));
        break;
    case 9:
        write_path(ctx);
        if (d.psPointCount != 0) {
            d.psMoveX = d.psPathX[d.psPointCount - 1];
            d.psMoveY = d.psPathY[d.psPointCount - 1];
        }
        d.psPointCount = 0;
        break;
    case 999:
        write_path(ctx);
        d.psPointCount = 0;
        break;
    default: break;
    }
}

const VectorWriter postscript_writer = {
    .name = "PostScript",
    .open = open_postscript,
    .draw = draw_postscript,
    .polyline = nullptr,
    .colour = colour_postscript,
    .filled_box = nullptr,
    .erase = nullptr,
    .new_page = new_page_postscript,
    .close = close_postscript,
    .fill_polygon = fill_polygon_postscript,
    .colour_box = colour_box_postscript,
    .line_attribute = line_attribute_postscript,
};

} // namespace kavrix

using namespace kavrix;

namespace {

// The psmeta text becomes a header line of its own: it must be one line and
// a comment, so that it can never add PostScript code to the file.
bool is_comment_line(const char *text)
{
    if (text[0] != '%') return false;
    for (const char *c = text; *c != '\0'; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if ((u < 0x20 && u != '\t') || u == 0x7F) return false;
    }
    return std::strlen(text) <= static_cast<std::size_t>(kPsMetaLength);
}

} // namespace

extern "C" {

KAVRIX_API void psmeta(const char *text, const char *option)
{
    GlobalRecord *ctx = jqqlev(0, 0, "psmeta");
    if (ctx == nullptr) return;
    if (jqqind(ctx, "INFO", 1, option) == 0) return;
    if (text == nullptr || !is_comment_line(text)) {
        warnc1(ctx, 2, text != nullptr ? text : "");
        return;
    }
    DeviceFields &d = ctx->device;
    copy_field(d.psMetaText, text);
    d.psMetaSet = 1;
}

KAVRIX_API void psmode(const char *keyword)
{
    GlobalRecord *ctx = jqqlev(0, 3, "psmode");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, "NONE+GREE+ITAL+BOTH+MULT+SING", 6, keyword);
    if (k == 0) return;
    const bool plotting = ctx->kernel.level >= 1;
    if (k <= 4) {
        // A parameter routine: outside a plot it warns and stores all the same.
        if (!plotting) warni1(ctx, 3, ctx->kernel.level);
        ctx->device.psFontMode = k - 1;
        return;
    }
    if (plotting) {
        warni1(ctx, 3, ctx->kernel.level);
        return;
    }
    ctx->device.psPageMode = k - 5;
}

} // extern "C"
