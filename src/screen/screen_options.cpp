// The screen driver's option interface as far as the memory raster uses it
// (clip rectangle, line attributes, alpha, transparent colour, depth
// tolerance, the per-plot reset), and the flush of the polyline queue.

#include "kernel/global_record.h"
#include "screen/screen_gl.h"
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

// The pixel clip, and while a screen plot is open the current window's.
void set_pixel_clip(ScreenState *s, int i, int value)
{
    s->pixelClip[i] = value;
    if (s->screenOutputActive != 1 || s->windowTable == nullptr) return;
    WindowTable &t = *s->windowTable;
    t.windowSlots[t.currentSlot].slotClip[i] = value;
}

bool needs_window_table(int code, int set)
{
    if (set != 1) return true;
    switch (code) {
    case 0: case 1: case 2: case 5: case 20: case 26: case 27: case 28: case 29: case 30: case 33:
        return true;
    default:
        return false;
    }
}

// The current window and its back buffer as numbers: the window's slot in
// the window layer, and the window ID while it has a buffer; 0 for none.
int screen_identifier(const ScreenState &s, int code)
{
    const WindowTable &t = *s.windowTable;
    if (code == 0) return static_cast<int>(t.currentWindowHandle & 0x7FFFFFFF);
    if (code != 2) return -1;
    const WindowSlot &slot = t.windowSlots[t.currentSlot];
    return slot.open && !slot.slotBitmap.bits.empty() ? t.currentSlot + 1 : 0;
}

bool native_output(const GlobalRecord *ctx, const ScreenState *s)
{
    return s->screenOutputActive == 1 && ctx->screen.screenState->windowTable->drawingDc != nullptr;
}

// Code 33 on screen output: the context clips to the pixel rectangle, which
// the callers set to the whole picture when they switch clipping off; an
// OpenGL window's scissor box becomes the rectangle.
void select_screen_clip(WindowTable &t, const ScreenState *s)
{
    if (gl::Canvas *c = current_canvas(*s)) apply_gl_clip(*s, *c);
    if (t.drawingDc == nullptr) return;
    const drawing::Rect r{s->pixelClip[0], s->pixelClip[1], s->pixelClip[2] + 1, s->pixelClip[3] + 1};
    drawing::select_clip(*t.drawingDc, &r);
}

// The options of windows, external windows and the screen pen; false for
// the codes the memory raster shares.
bool set_window_option(GlobalRecord *ctx, ScreenState *s, int code, int value)
{
    WindowTable *t = s->windowTable;
    switch (code) {
    case 0:
        t->screenExternalFlag = false;
        t->externalPixmapFlag = false;
        return true;
    case 1:
        t->externalWindowHandle = static_cast<std::uint32_t>(value);
        t->screenExternalFlag = true;
        return true;
    case 2:
        t->externalPixmap = value;
        t->externalPixmapFlag = true;
        return true;
    case 5:
        t->externalScrollable = value != 0;
        return true;
    case 20:
        t->inputCursorShape = value;
        return true;
    case 30:
        if (value >= 1 && value <= 3) {
            windowing::set_cursor_shape(static_cast<windowing::CursorShape>(value));
            t->currentCursorShape = value;
        }
        return true;
    case kScreenPenWidth:
    case kScreenPenCap:
    case kScreenPenJoin:
        if (native_output(ctx, s)) flush_screen_polyline(s);
        if (code == kScreenPenWidth) s->penWidth = value < 1 ? 1 : value;
        if (code == kScreenPenCap) s->penCap = value;
        if (code == kScreenPenJoin) s->penJoin = value;
        if (native_output(ctx, s)) make_screen_pen(*t, s);
        if (gl::Canvas *c = current_canvas(*s)) apply_gl_line_width(*s, *c);
        return true;
    case kScreenClipMode:
        s->clipActive = value != 1 ? 1 : 0;
        if (native_output(ctx, s)) {
            flush_screen_polyline(s);
            select_screen_clip(*t, s);
        }
        return true;
    default:
        return false;
    }
}

} // namespace

void make_screen_pen(WindowTable &t, const ScreenState *s)
{
    drawing::Pen pen;
    pen.colour = t.currentColourRef;
    pen.width = s->penWidth;
    pen.geometric = s->penWidth > 1;
    pen.cap = s->penCap == 0 ? drawing::LineCap::Flat
              : s->penCap == 1 ? drawing::LineCap::Round : drawing::LineCap::Square;
    pen.join = s->penJoin == 2 ? drawing::LineJoin::Bevel
               : s->penJoin == 1 ? drawing::LineJoin::Round : drawing::LineJoin::Miter;
    t.screenPen = pen;
    if (t.drawingDc != nullptr) t.drawingDc->state.pen = pen;
}

int qqwwid(GlobalRecord *ctx, int code, int value, int set)
{
    // The first option creates the record; without memory the option is lost
    // and drawing later finds no raster.
    ScreenState *s = qqInitGlobalVar(ctx, needs_window_table(code, set) ? 2 : 1);
    if (s == nullptr) return set == 1 ? 0 : -1;
    if (set != 1) return screen_identifier(*s, code);
    if (s->screenOutputActive == 0) qqFlushBuffer(s, 0);
    if (set_window_option(ctx, s, code, value)) return 0;
    switch (code) {
    case 3:
        s->screenLightingOn = value;
        break;
    case kScreenClipXmin:
        set_pixel_clip(s, 0, value);
        break;
    case kScreenClipYmin:
        set_pixel_clip(s, 1, value);
        break;
    case kScreenClipXmax:
        set_pixel_clip(s, 2, value);
        break;
    case kScreenClipYmax:
        set_pixel_clip(s, 3, value);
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
    case kScreenCallbacksByValue:
        s->callbacksByAddress = 1 - value;
        break;
    case 32:
        set_transparent_colour(s, value);
        break;
    case kScreenLineSmoothing:
        s->antiAliasOn = value >= 2 ? 1 : 0; // 1 off, 2 on
        if (gl::Canvas *c = current_canvas(*s)) apply_gl_smoothing(*s, *c);
        break;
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
        flush_screen_polyline(s);
        return;
    }
    if (mode != 0) return;
    const int n = s->rasterLineCount;
    if (n <= 0) return;
    if (n > 1 || s->queueDotDrawn == 0) qqvdraw(s, s->rasterLineX, s->rasterLineY, n);
    s->rasterLineX[0] = s->rasterLineX[n - 1];
    s->rasterLineY[0] = s->rasterLineY[n - 1];
    s->rasterLineCount = 1;
    s->queueDotDrawn = 1;
}

} // namespace kavrix
