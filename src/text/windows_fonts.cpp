// Windows fonts (winfnt), the X11 font request that this system refuses
// (x11fnt), the standard font of the current output (hwfont), and the
// placing of Windows and BDF characters in device pixels (qqchar).
//
// A Windows font is made by the output that draws it: on a screen the
// screen driver selects a font of the drawing layer into the window and
// measures with it; while a WMF or EMF file is being written, its font
// records name the face (Arial, Courier New, Times New Roman or the name
// asked for) and the characters are measured with the standard advances of
// that face.

#include <algorithm>
#include <array>
#include <cmath>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "text/device_fonts.h"
#include "text/fonts.h"
#include "text/postscript_fonts.h"
#include "text/text_pipeline.h"

namespace kavrix {

namespace {

bool takes_windows_fonts(int device) { return device <= 100 || device == 221 || device == 231; }

bool writes_metafile(const GlobalRecord *ctx)
{
    const int device = ctx->device.deviceCode;
    return (device == 221 || device == 231) && ctx->device.writerOpen == 1;
}

// qqwfnt: makes the font of name with a cell of pixels device units at the
// text angle and fills widths for the codes 32..264. 0, or 1 when the font
// cannot be made.
int make_windows_font(GlobalRecord *ctx, const char *name, int pixels, std::int16_t *widths)
{
    const TextFields &t = ctx->text;
    if (ctx->device.deviceCode <= 100) {
        return qqwfnt(ctx, name, 0, pixels, t.textAngle, widths, t.charCodeSet);
    }
    if (!writes_metafile(ctx)) return 1;
    return metafile_select_font(ctx, name, pixels, t.textAngle, widths, t.charCodeSet);
}

// The device pixel of a plot point, with the axes of a turned page exchanged.
void device_pixel(const GlobalRecord *ctx, double x, double y, int &px, int &py)
{
    const double scale = ctx->device.deviceScale;
    if (ctx->kernel.pageOrientation == 1) {
        px = trunc_to_int(y * scale);
        py = trunc_to_int((ctx->kernel.pageWidth - x) * scale);
    } else {
        px = trunc_to_int(x * scale);
        py = trunc_to_int(y * scale);
    }
}

} // namespace

void select_windows_font(GlobalRecord *ctx, const char *name)
{
    TextFields &t = ctx->text;
    const double scale = ctx->device.deviceScale;
    if (!takes_windows_fonts(ctx->device.deviceCode)) {
        qqerror(ctx, 153, "Window fonts cannot be used");
        return;
    }
    const double factor = t.charHeight <= 29 || scale < 0.25 ? 16 : 12.5;
    const int pixels = trunc_to_int(factor * t.charHeight * scale * 0.125);
    const char *face = name == nullptr ? "" : name;
    // Measured into a table of its own: a font that cannot be made leaves
    // the current font and its widths as they were.
    std::array<std::int16_t, 256> widths{};
    if (make_windows_font(ctx, face, pixels, widths.data()) != 0) {
        qqerror(ctx, 154, "Windows font could not be loaded");
        return;
    }
    load_font(t, kFontComplex);
    std::copy(widths.begin(), widths.end(), t.charWidths);
    copy_field(t.fontName, face);
    t.fontMode = kWindowsOutput;
}

void qqchar(GlobalRecord *ctx, int code, double x, double y, double w)
{
    const TextFields &t = ctx->text;
    const bool bitmap = t.fontMode == kBitmapOutput;
    double g = 0;
    if (t.stringFixedSpacing == 1) g = (fixed_cell_width(ctx) - w) / 2;
    // Bitmap fonts are placed by their base line, GDI text by the top of its cell.
    double s = t.stringBaselineShift + t.stringRaise;
    if (!bitmap && ctx->device.deviceCode != 81) s += t.charHeight;
    int px = 0, py = 0;
    device_pixel(ctx, x - s * t.textSin + g * t.textCos, y - s * t.textCos - g * t.textSin, px, py);
    if (bitmap)
        qqbdf2(ctx, code, px, py, t.textAngle);
    else if (ctx->device.deviceCode <= 100)
        qqwcha(ctx, code, px, py, t.charCodeSet);
    else if (writes_metafile(ctx))
        metafile_draw_character(ctx, code, px, py, t.charCodeSet);
}

int jqqcln(GlobalRecord *ctx, int code)
{
    if (ctx->device.deviceCode <= 100) return qqwcln(ctx, code, ctx->text.charCodeSet);
    return writes_metafile(ctx) ? metafile_character_width(ctx, code, ctx->text.charCodeSet) : 0;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void winfnt(const char *name)
{
    select_windows_font(chkini("winfnt"), name);
}

KAVRIX_API void x11fnt(const char *, const char *)
{
    qqerror(chkini("X11FNT"), 154, "X11 fonts cannot be used");
}

KAVRIX_API void hwfont()
{
    GlobalRecord *ctx = jqqlev(1, 3, "hwfont");
    if (ctx == nullptr) return;
    const int device = ctx->device.deviceCode;
    const int system = ctx->device.windowSystem;
    if ((device <= 99 || device == 221 || device == 231) && system != 0) {
        if (system == 1)
            select_windows_font(ctx, "Times New Roman");
        else
            load_font(ctx->text, kFontComplex);
        return;
    }
    if (takes_postscript_fonts(device))
        select_ps_font(ctx, "Times-Roman");
    else
        load_font(ctx->text, kFontComplex);
}

} // extern "C"
