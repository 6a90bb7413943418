// The screen driver's option interface as far as the memory raster uses it
// (clip rectangle, line attributes, alpha, transparent colour, depth
// tolerance, the per-plot reset), and the flush of the polyline queue.

#include "kernel/global_record.h"
#include "screen/screen_drawing.h"
#include "screen/screen_internal.h"

namespace kavrix {

namespace {

void set_transparent_colour(ScreenState *s, int colour)
{
    if (colour == -1) {
        s->screenTransparentColour = -1;
        return;
    }
    if (((colour >> 24) & 0xFF) == 1) {
        const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
        s->screenTransparentColour = qqGetIndex(s, r, g, b);
        s->transparentRgb[0] = static_cast<std::uint8_t>(r);
        s->transparentRgb[1] = static_cast<std::uint8_t>(g);
        s->transparentRgb[2] = static_cast<std::uint8_t>(b);
        return;
    }
    const int index = colour & 0xFF;
    s->screenTransparentColour = index;
    s->transparentRgb[0] = s->colourTableRed[index];
    s->transparentRgb[1] = s->colourTableGreen[index];
    s->transparentRgb[2] = s->colourTableBlue[index];
}

} // namespace

int qqwwid(GlobalRecord *ctx, int code, int value, int set)
{
    // Queries: the current window (code 0) and pixmap (code 2) are null
    // handles while no window is open; other codes have no identifier.
    if (set != 1) return code == 0 || code == 2 ? 0 : -1;
    // The first option creates the record; without memory the option is lost
    // and drawing later finds no raster.
    ScreenState *s = qqInitGlobalVar(ctx, 1);
    if (s == nullptr) return 0;
    qqFlushBuffer(s, 0);
    switch (code) {
    case 3:
        s->screenLightingOn = value;
        break;
    case kScreenClipXmin:
        s->pixelClip[0] = value;
        break;
    case kScreenClipYmin:
        s->pixelClip[1] = value;
        break;
    case kScreenClipXmax:
        s->pixelClip[2] = value;
        break;
    case kScreenClipYmax:
        s->pixelClip[3] = value;
        break;
    // The z-buffer keeps single-precision depths, so are its tolerances.
    case 17:
        s->depthTolerance = static_cast<double>(0.00001f);
        break;
    case 18:
        s->depthTolerance = static_cast<double>(0.001f);
        break;
    case 19:
        s->rasterAlpha = value < 0 ? 0 : (value > 255 ? 255 : value);
        break;
    case 21:
        s->blendWithBackground = 1 - value;
        break;
    case kScreenPenWidth:
        s->penWidth = value < 1 ? 1 : value;
        break;
    case kScreenPenCap:
        s->penCap = value;
        break;
    case kScreenPenJoin:
        s->penJoin = value;
        break;
    case kScreenCallbacksByValue:
        s->callbacksByAddress = 1 - value;
        break;
    case 32:
        set_transparent_colour(s, value);
        break;
    case kScreenClipMode:
        s->clipActive = value != 1 ? 1 : 0;
        break;
    case kScreenLineSmoothing:
        s->antiAliasOn = value >= 2 ? 1 : 0;
        break; // 1 off, 2 on
    case kScreenPlotReset:
        reset_screen_plot_options(s);
        break;
    default:
        break;
    }
    return 0;
}

void qqFlushBuffer(ScreenState *s, int mode)
{
    if (s == nullptr) return;
    if (mode == 1) {
        if (ScreenDrawing *d = screen_drawing(s)) flush_screen_polyline(*s, *d);
        return;
    }
    const int n = s->rasterLineCount;
    if (n <= 0) return;
    if (n > 1 || s->queueDotDrawn == 0) qqvdraw(s, s->rasterLineX, s->rasterLineY, n);
    s->rasterLineX[0] = s->rasterLineX[n - 1];
    s->rasterLineY[0] = s->rasterLineY[n - 1];
    s->rasterLineCount = 1;
    s->queueDotDrawn = 1;
}

} // namespace kavrix
