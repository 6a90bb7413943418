// Windows metafiles: WMF (device 221, extension "wmf") and EMF (device 231,
// extension "emf"), drawn into our own metafile device context
// (metafile_records.h) with pens, brushes, lines, rectangles and polygons,
// and the wmfmod setting.
//
// WMF units are twips (1440 per inch), or 254 per inch when the page would
// pass 32700 twips; the picture is mapped with MM_ANISOTROPIC onto a window
// of its size plus 20. With wmfmod PLAC the file starts with the 22-byte
// placeable header: key 0x9AC6CDD7, handle 0, the bounding box (0, 0, width,
// height), units per inch, 4 reserved bytes and the XOR of the ten words
// before as checksum. Its sizes are known when the plot opens, so it is
// written first. EMF units are pixels of the window size.

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <string>

#include "device/devices.h"
#include "device/out_stream.h"
#include "device/wmf.h"
#include "device/writer.h"
#include "device/writer_polyline.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr int kLargestTwipsPicture = 32700;
constexpr int kPlaceableBytes = 22;
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr int kStatusFileError = -1;
constexpr int kStatusNoMemory = -2;
constexpr int kLargestFontCell = 32767;
constexpr int kBoldWeight = 700;
constexpr int kLastWidthCode = 264; // width tables hold the codes 32..264

WmfWriter *active_wmf_writer(GlobalRecord *ctx)
{
    const DeviceFields &d = ctx->device;
    if (d.deviceCode != kWmfDevice && d.deviceCode != kEmfDevice) return nullptr;
    if (d.outputFile.file == nullptr) return nullptr;
    return d.wmfWriter;
}

std::string placeable_header(int width, int height, bool twips_fallback)
{
    const int words[10] = {static_cast<int>(kPlaceableKey & 0xFFFF),
                           static_cast<int>(kPlaceableKey >> 16),
                           0,
                           0,
                           0,
                           std::clamp(width, 0, 32767),
                           std::clamp(height, 0, 32767),
                           twips_fallback ? 254 : 1440,
                           0,
                           0};
    std::string text;
    int checksum = 0;
    for (int w : words) {
        text += static_cast<char>(w & 0xFF);
        text += static_cast<char>((w >> 8) & 0xFF);
        checksum ^= w;
    }
    text += static_cast<char>(checksum & 0xFF);
    text += static_cast<char>((checksum >> 8) & 0xFF);
    return text;
}

// The pen of the current colour: cap and join as lncap and lnjoin set them.
int pen_style(const GlobalRecord *ctx)
{
    const KernelFields &k = ctx->kernel;
    const int cap = k.lineCap == 0 ? kPenCapFlat : (k.lineCap == 1 ? kPenCapRound : kPenCapSquare);
    const int join =
        k.lineJoin == 2 ? kPenJoinBevel : (k.lineJoin == 1 ? kPenJoinRound : kPenJoinMiter);
    return kPenSolid | cap | join;
}

// Creates the output file under the library lock and starts the records.
int open_metafile_file(GlobalRecord *ctx, WmfWriter &w)
{
    DeviceFields &d = ctx->device;
    if (const int status = open_plot_file(ctx, true); status != 0) return status;
    std::uint64_t offset = 0;
    if (w.placeable == 1) {
        out_write(d.outputFile, placeable_header(w.metaWidth, w.metaHeight, w.twipsFallback == 1));
        offset = kPlaceableBytes;
    }
    const MetafileKind kind = w.metaDevice == kWmfDevice ? MetafileKind::Wmf : MetafileKind::Emf;
    start_metafile(w.records, kind, d.outputFile, offset, w.metaWidth, w.metaHeight);
    return 0;
}

bool open_wmf(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    const KernelFields &k = ctx->kernel;
    double pw = k.pageWidth, ph = k.pageHeight;
    if (k.pageOrientation == 1) std::swap(pw, ph);
    double s = d.deviceScale;
    int w = trunc_to_int(pw * s), h = trunc_to_int(ph * s);
    int large = 0;
    if (d.deviceCode == kWmfDevice && (w > kLargestTwipsPicture || h > kLargestTwipsPicture)) {
        s = k.scalingFactor * k.unitFactor;
        d.deviceScale = s;
        large = 1;
        w = trunc_to_int(pw * s);
        h = trunc_to_int(ph * s);
    }
    const int status = qqwmf1(ctx, d.deviceCode, w, h, d.wmfFormat, large);
    if (status == kStatusNoMemory) warnin(ctx, 53);
    if (status != 0) return false;
    if (d.deviceCode == kEmfDevice && d.screenMode != kReverseScreenMode)
        qqwmf5(ctx, 0, 0, w + 1, h + 1, 0, 0, 0);
    return true;
}

void draw_wmf(GlobalRecord *ctx, double x, double y, int mode)
{
    qqwmf4(ctx, x, y, mode);
}

void colour_wmf(GlobalRecord *ctx, int, int red, int green, int blue)
{
    qqwmf3(ctx, red, green, blue, ctx->kernel.deviceLineWidth);
}

void close_wmf(GlobalRecord *ctx)
{
    qqwmf2(ctx);
}

bool fill_polygon_wmf(GlobalRecord *ctx, const double *xs, const double *ys, int n)
{
    if (!polygon_within_clip(ctx, xs, ys, n)) return false;
    qqwmf6(ctx, n, 0, 1);
    for (int i = 0; i < n; ++i) {
        double dx = 0, dy = 0;
        convert_to_device(ctx, xs[i], ys[i], dx, dy);
        qqwmf6(ctx, device_int(dx), device_int(dy), 2);
    }
    qqwmf6(ctx, 0, 0, 9);
    return true;
}

// The box in device pixels as screens fill it: both corners included.
void colour_box_wmf(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int red,
                    int green, int blue)
{
    double ax = 0, ay = 0, bx = 0, by = 0;
    convert_to_device(ctx, x1, y1, ax, ay);
    convert_to_device(ctx, x2, y2, bx, by);
    const int left = device_int(std::min(ax, bx)), top = device_int(std::min(ay, by));
    const int right = device_int(std::max(ax, bx)), bottom = device_int(std::max(ay, by));
    qqwmf5(ctx, left, top, right - left + 1, bottom - top + 1, red, green, blue);
}

} // namespace

int qqwmf1(GlobalRecord *ctx, int device, int width, int height, int placeable, int twips)
{
    DeviceFields &d = ctx->device;
    if (d.wmfWriter == nullptr) d.wmfWriter = new (std::nothrow) WmfWriter();
    if (d.wmfWriter == nullptr) return kStatusNoMemory;
    WmfWriter &w = *d.wmfWriter;
    w.metaDevice = device;
    w.metaWidth = width;
    w.metaHeight = height;
    w.placeable = device == kWmfDevice ? placeable : 0;
    w.twipsFallback = twips;
    w.penCreated = 0;
    w.font = -1;
    w.colour = colour_ref(0, 0, 0);
    w.polygonPoints.clear();
    if (open_metafile_file(ctx, w) != 0) {
        release_wmf_writer(ctx);
        return kStatusFileError;
    }
    MetafileRecords &m = w.records;
    // The window is 20 units larger than the picture; a page near INT_MAX
    // saturates (the record holds 16-bit values anyway).
    const auto widened = [](int v) { return v > INT_MAX - 20 ? INT_MAX : v + 20; };
    metafile_anisotropic_window(m, widened(width), widened(height));
    w.whiteBrush = metafile_create_brush(m, colour_ref(255, 255, 255));
    metafile_select(m, w.whiteBrush);
    w.nullPen = metafile_null_pen(m);
    w.currentPen = metafile_create_pen(m, pen_style(ctx), 1, w.colour);
    metafile_select(m, w.currentPen);
    metafile_transparent_text(m); // characters are drawn without a box behind them
    return 0;
}

void qqwmf2(GlobalRecord *ctx)
{
    if (WmfWriter *w = active_wmf_writer(ctx)) finish_metafile(w->records);
    release_wmf_writer(ctx);
}

void qqwmf3(GlobalRecord *ctx, int r, int g, int b, int width)
{
    WmfWriter *w = active_wmf_writer(ctx);
    if (w == nullptr) return;
    MetafileRecords &m = w->records;
    w->colour = colour_ref(r, g, b);
    const int pen = metafile_create_pen(m, pen_style(ctx), std::max(width, 0), w->colour);
    metafile_select(m, pen);
    metafile_delete(m, w->currentPen);
    w->currentPen = pen;
    w->penCreated = 1;
    metafile_text_colour(m, w->colour);
}

void qqwmf4(GlobalRecord *ctx, double x, double y, int mode)
{
    WmfWriter *w = active_wmf_writer(ctx);
    if (w == nullptr) return;
    if (mode == 2)
        metafile_line_to(w->records, device_int(x), device_int(y));
    else
        metafile_move_to(w->records, device_int(x), device_int(y));
}

void qqwmf5(GlobalRecord *ctx, int x, int y, int width, int height, int r, int g, int b)
{
    WmfWriter *w = active_wmf_writer(ctx);
    if (w == nullptr) return;
    MetafileRecords &m = w->records;
    const int brush = metafile_create_brush(m, colour_ref(r, g, b));
    metafile_select(m, brush);
    metafile_select(m, w->nullPen);
    metafile_rectangle(m, x, y, x + width, y + height);
    metafile_select(m, w->currentPen);
    metafile_select(m, w->whiteBrush);
    metafile_delete(m, brush);
}

void qqwmf6(GlobalRecord *ctx, int a, int b, int mode)
{
    WmfWriter *w = active_wmf_writer(ctx);
    if (w == nullptr) return;
    std::vector<std::int32_t> &points = w->polygonPoints;
    if (mode == 1) {
        points.clear();
        return;
    }
    if (mode != 9) {
        points.push_back(a);
        points.push_back(b);
        return;
    }
    MetafileRecords &m = w->records;
    const int brush = metafile_create_brush(m, w->colour);
    metafile_select(m, brush);
    metafile_polygon(m, points);
    metafile_select(m, w->whiteBrush);
    metafile_delete(m, brush);
    points.clear();
}

int metafile_select_font(GlobalRecord *ctx, const char *name, int pixelHeight, int angle,
                         std::int16_t *widths, int codeSet)
{
    WmfWriter *w = active_wmf_writer(ctx);
    if (w == nullptr) return 1;
    const MetafileFontChoice choice = choose_metafile_font(name);
    // A cell of at least one unit, and one that 16-bit records can carry.
    const int height = std::clamp(pixelHeight, 1, kLargestFontCell);
    // Escapements are tenths of a degree in (-3600, 3600).
    const int tenths = static_cast<int>((static_cast<long long>(angle) % 360) * 10);
    MetafileRecords &m = w->records;
    const int font = metafile_create_font(
        m, {height, tenths, choice.bold ? kBoldWeight : 0, choice.italic, choice.faceName});
    metafile_select(m, font);
    if (w->font >= 0) metafile_delete(m, w->font);
    w->font = font;
    w->fontFace = choice.face;
    w->fontCellHeight = height;
    w->fontLeading = metafile_leading(choice.face, height);
    w->fontAngle = angle;
    if (widths != nullptr) {
        for (int code = 32; code <= kLastWidthCode; ++code) {
            const int tenth = metafile_character_width(ctx, code, codeSet);
            widths[code - 32] = static_cast<std::int16_t>(std::min(tenth, 32767));
        }
    }
    return 0;
}

int metafile_character_width(GlobalRecord *ctx, int code, int codeSet)
{
    const WmfWriter *w = active_wmf_writer(ctx);
    if (w == nullptr || w->font < 0) return 0;
    return metafile_advance_tenths(w->fontFace, w->fontCellHeight,
                                   metafile_code_point(code, codeSet));
}

void metafile_draw_character(GlobalRecord *ctx, int code, int px, int py, int codeSet)
{
    WmfWriter *w = active_wmf_writer(ctx);
    if (w == nullptr || w->font < 0) return;
    // The text pipeline places the top of the character; the record places
    // the top of its cell, the leading higher, turned with the font.
    const double a = w->fontAngle * kDegToRad;
    const int x = trunc_to_int(px - w->fontLeading * std::sin(a));
    const int y = trunc_to_int(py - w->fontLeading * std::cos(a));
    const int point = metafile_code_point(code, codeSet);
    const int advance = metafile_advance_tenths(w->fontFace, w->fontCellHeight, point) / 10;
    metafile_character(w->records, x, y, point, advance);
}

void release_wmf_writer(GlobalRecord *ctx)
{
    delete ctx->device.wmfWriter;
    ctx->device.wmfWriter = nullptr;
}

const VectorWriter wmf_writer = {
    .name = "WMF",
    .open = open_wmf,
    .draw = draw_wmf,
    .colour = colour_wmf,
    .filled_box = nullptr,
    .erase = nullptr,
    .new_page = nullptr,
    .close = close_wmf,
    .fill_polygon = fill_polygon_wmf,
    .colour_box = colour_box_wmf,
    .line_attribute = nullptr,
};

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void wmfmod(const char *mode, const char *option)
{
    GlobalRecord *ctx = jqqlev(0, 0, "wmfmod");
    if (ctx == nullptr) return;
    if (jqqind(ctx, "FORM", 1, option) == 0) return;
    const int k = jqqind(ctx, "STAN+PLAC", 2, mode);
    if (k != 0) ctx->device.wmfFormat = k - 1;
}

} // extern "C"
