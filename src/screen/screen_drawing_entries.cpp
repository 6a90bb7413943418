// The screen drawing routines as the device and text layers call them: each
// finds the current window's drawing state and hands over to the primitives.

#include "kernel/global_record.h"
#include "screen/screen_drawing.h"

namespace kavrix {

namespace {

struct Target {
    ScreenState *s = nullptr;
    ScreenDrawing *d = nullptr;
    explicit operator bool() const { return d != nullptr; }
};

Target current_target(GlobalRecord *ctx)
{
    ScreenState *s = ctx->screen.screenState;
    if (s == nullptr) return {};
    return Target{s, screen_drawing(s)};
}

} // namespace

ScreenDrawing *screen_drawing(ScreenState *) { return nullptr; }

void qqwclr(GlobalRecord *ctx, int colour)
{
    if (Target t = current_target(ctx)) select_screen_colour(*t.s, *t.d, colour);
}

void qqwers(GlobalRecord *ctx)
{
    if (Target t = current_target(ctx)) erase_screen(*t.s, *t.d);
}

void qqwfll(GlobalRecord *ctx, int x, int y, int width, int height, int colour)
{
    if (Target t = current_target(ctx)) fill_screen_rect(*t.s, *t.d, x, y, width, height, colour);
}

void qqwpix(GlobalRecord *ctx, int x, int y, int colour)
{
    if (Target t = current_target(ctx)) draw_screen_pixel(*t.s, *t.d, x, y, colour);
}

void draw_screen_text_pixel(GlobalRecord *ctx, int x, int y)
{
    Target t = current_target(ctx);
    if (!t || t.d->openGlWindow != 0) return;
    const int *clip = t.s->pixelClip;
    if (t.s->clipActive != 0 && (x < clip[0] || y < clip[1] || x > clip[2] || y > clip[3])) return;
    if (t.d->directBitmap != 0) {
        qqDrawPixelGDI(*t.s, *t.d, x, y);
        return;
    }
    if (t.d->dc != nullptr) drawing::set_pixel(*t.d->dc, x, y, t.d->currentColourRef);
}

int qqwpol(GlobalRecord *ctx, const double *x, const double *y, int n)
{
    Target t = current_target(ctx);
    return t ? fill_screen_polygon(*t.s, *t.d, x, y, n) : 0;
}

void qqwsym(GlobalRecord *ctx, int symbol, int x, int y, int size)
{
    if (Target t = current_target(ctx)) draw_screen_symbol(*t.s, *t.d, symbol, x, y, size);
}

void qqwftr(GlobalRecord *ctx, const int *x, const int *y, int colour)
{
    if (x == nullptr || y == nullptr) return;
    if (Target t = current_target(ctx)) fill_screen_triangle(*t.s, *t.d, x, y, colour);
}

void qqwdrw(GlobalRecord *ctx, int x, int y, int mode)
{
    if (Target t = current_target(ctx)) queue_screen_point(*t.s, *t.d, x, y, mode);
}

void qqwvlt(GlobalRecord *ctx, int kind, const int *table)
{
    if (table == nullptr) return;
    if (Target t = current_target(ctx)) load_screen_colour_table(*t.s, *t.d, kind, table);
}

int qqwfnt(GlobalRecord *ctx, const char *name, int flag, int height, int angle,
           std::int16_t *widths, int codeSet)
{
    if (flag != 0) return 0;
    Target t = current_target(ctx);
    return t ? select_screen_font(*t.d, name, height, angle, widths, codeSet) : 1;
}

void qqwcha(GlobalRecord *ctx, int code, int x, int y, int codeSet)
{
    if (Target t = current_target(ctx)) draw_screen_character(*t.d, code, x, y, codeSet);
}

int qqwcln(GlobalRecord *ctx, int code, int codeSet)
{
    Target t = current_target(ctx);
    return t ? screen_character_width(*t.d, code, codeSet) : 0;
}

} // namespace kavrix
