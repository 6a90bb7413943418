// Windows metafiles: WMF (device 221, extension "wmf") and EMF (device 231,
// extension "emf"), drawn through our own metafile device context
// (metafile_context.h, a recording context of the drawing layer) with pens,
// brushes, lines, rectangles, polygons and text, and the wmfmod setting.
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
#include <memory>
#include <new>
#include <string>

#include "device/devices.h"
#include "device/out_stream.h"
#include "device/metafiles/wmf.h"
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

// The pen of a colour and width with cap and join in the codes of lncap
// and lnjoin.
drawing::Pen line_pen(int capCode, int joinCode, int width, ColourRef colour)
{
    using drawing::LineCap;
    using drawing::LineJoin;
    const LineCap cap =
        capCode == 0 ? LineCap::Flat : (capCode == 1 ? LineCap::Round : LineCap::Square);
    const LineJoin join =
        joinCode == 2 ? LineJoin::Bevel : (joinCode == 1 ? LineJoin::Round : LineJoin::Miter);
    return drawing::Pen{drawing::PenStyle::Solid, width, colour, cap, join, true};
}

drawing::Brush solid_brush(ColourRef colour)
{
    return drawing::Brush{drawing::BrushStyle::Solid, colour, nullptr};
}

// Creates the output file under the library lock and starts the metafile
// context. The window is 20 units larger than the picture; a page near
// INT_MAX saturates (the record holds 16-bit values anyway).
int open_metafile_file(GlobalRecord *ctx, WmfWriter &w)
{
    DeviceFields &d = ctx->device;
    if (const int status = open_plot_file(ctx, true); status != 0) return status;
    MetafileStart start;
    if (w.placeable == 1) {
        out_write(d.outputFile, placeable_header(w.metaWidth, w.metaHeight, w.twipsFallback == 1));
        start.headerOffset = kPlaceableBytes;
    }
    const auto widened = [](int v) { return v > INT_MAX - 20 ? INT_MAX : v + 20; };
    start.kind = w.metaDevice == kWmfDevice ? MetafileKind::Wmf : MetafileKind::Emf;
    start.out = &d.outputFile;
    start.width = w.metaWidth;
    start.height = w.metaHeight;
    start.windowWidth = widened(w.metaWidth);
    start.windowHeight = widened(w.metaHeight);
    start.brush = drawing::rgb(255, 255, 255);
    start_metafile_context(w.meta, start);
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
    w.hasFont = false;
    w.colour = colour_ref(0, 0, 0);
    w.polygonPoints.clear();
    if (open_metafile_file(ctx, w) != 0) {
        release_wmf_writer(ctx);
        return kStatusFileError;
    }
    drawing::DeviceContext &dc = w.meta.dc;
    // The metafile opens before kavini sets the plot defaults, while the
    // record still holds the attributes of the plot before (or a new
    // record's zeros): its opening pen takes the defaults' cap and join.
    drawing::select_pen(dc, line_pen(kPlotDefaultLineCap, kPlotDefaultLineJoin, 1, w.colour));
    // Characters are drawn without a box behind them.
    drawing::set_background(dc, drawing::rgb(255, 255, 255), true);
    return 0;
}

void qqwmf2(GlobalRecord *ctx)
{
    if (WmfWriter *w = active_wmf_writer(ctx)) finish_metafile_context(w->meta);
    release_wmf_writer(ctx);
}

void qqwmf3(GlobalRecord *ctx, int r, int g, int b, int width)
{
    WmfWriter *w = active_wmf_writer(ctx);
    if (w == nullptr) return;
    w->colour = colour_ref(r, g, b);
    const KernelFields &k = ctx->kernel;
    drawing::select_pen(w->meta.dc, line_pen(k.lineCap, k.lineJoin, std::max(width, 0), w->colour));
    w->penCreated = 1;
    drawing::set_text_colour(w->meta.dc, w->colour);
}

void qqwmf4(GlobalRecord *ctx, double x, double y, int mode)
{
    WmfWriter *w = active_wmf_writer(ctx);
    if (w == nullptr) return;
    if (mode == 2)
        drawing::line_to(w->meta.dc, device_int(x), device_int(y));
    else
        drawing::move_to(w->meta.dc, device_int(x), device_int(y));
}

void qqwmf5(GlobalRecord *ctx, int x, int y, int width, int height, int r, int g, int b)
{
    WmfWriter *w = active_wmf_writer(ctx);
    if (w == nullptr) return;
    drawing::fill_rect(w->meta.dc, drawing::Rect{x, y, x + width, y + height},
                       solid_brush(colour_ref(r, g, b)));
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
    // Filled with the current colour, outlined with the pen; the white brush
    // stays selected.
    std::vector<drawing::Point> vertices;
    vertices.reserve(points.size() / 2);
    for (std::size_t i = 0; i + 1 < points.size(); i += 2)
        vertices.push_back(drawing::Point{points[i], points[i + 1]});
    drawing::DeviceContext &dc = w->meta.dc;
    const drawing::Brush standing = dc.state.brush;
    dc.state.brush = solid_brush(w->colour);
    drawing::polygon(dc, vertices.data(),
                     static_cast<int>(std::min<std::size_t>(vertices.size(), INT_MAX)));
    dc.state.brush = standing;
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
    auto font = std::make_shared<drawing::Font>();
    font->request = drawing::FontRequest{choice.faceName, height, tenths,
                                         choice.bold ? kBoldWeight : 0, choice.italic};
    drawing::select_font(w->meta.dc, std::move(font));
    w->hasFont = true;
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
    if (w == nullptr || !w->hasFont) return 0;
    return metafile_advance_tenths(w->fontFace, w->fontCellHeight,
                                   metafile_code_point(code, codeSet));
}

void metafile_draw_character(GlobalRecord *ctx, int code, int px, int py, int codeSet)
{
    WmfWriter *w = active_wmf_writer(ctx);
    if (w == nullptr || !w->hasFont) return;
    // The text pipeline places the top of the character; the record places
    // the top of its cell, the leading higher, turned with the font.
    const double a = w->fontAngle * kDegToRad;
    const int x = trunc_to_int(px - w->fontLeading * std::sin(a));
    const int y = trunc_to_int(py - w->fontLeading * std::cos(a));
    const int point = metafile_code_point(code, codeSet);
    const int advance = metafile_advance_tenths(w->fontFace, w->fontCellHeight, point) / 10;
    drawing::text_out(w->meta.dc, x, y, std::u32string(1, static_cast<char32_t>(point)), {advance});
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
    .polyline = nullptr,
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
