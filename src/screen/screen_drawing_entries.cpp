// The screen drawing routines as the device and text layers call them: each
// finds the thread's screen record with its window table and hands over to
// the primitives, which draw into the current window's context.

#include "kernel/global_record.h"
#include "screen/screen_drawing.h"

namespace kavrix {

namespace {

// The record while screen output has a window table to draw through.
ScreenState *drawing_record(GlobalRecord *ctx)
{
    // A missing record and a record without a window table both give null, so every entry below
    // draws nothing (or returns its fallback) until screen output has a table.
    ScreenState *s = ctx->screen.screenState;
    return s != nullptr && s->windowTable != nullptr ? s : nullptr;
}

} // namespace

void qqwclr(GlobalRecord *ctx, int colour)
{
    if (ScreenState *s = drawing_record(ctx)) select_screen_colour(*s, colour);
}

void qqwers(GlobalRecord *ctx)
{
    if (ScreenState *s = drawing_record(ctx)) erase_screen(*s);
}

void qqwfll(GlobalRecord *ctx, int x, int y, int width, int height, int colour)
{
    if (ScreenState *s = drawing_record(ctx)) fill_screen_rect(*s, x, y, width, height, colour);
}

void qqwpix(GlobalRecord *ctx, int x, int y, int colour)
{
    if (ScreenState *s = drawing_record(ctx)) draw_screen_pixel(*s, x, y, colour);
}

// Text pixels honour the record's pixel clip here, before the primitive runs.
void draw_screen_text_pixel(GlobalRecord *ctx, int x, int y)
{
    ScreenState *s = drawing_record(ctx);
    if (s == nullptr) return;
    const int *clip = s->pixelClip;
    // The clip holds x0, y0, x1, y1 and is inclusive: with clip {0, 0, 99, 99}, (99, 99) is drawn
    // and (100, 5) is dropped; with clipActive 0 every pixel passes.
    if (s->clipActive != 0 && (x < clip[0] || y < clip[1] || x > clip[2] || y > clip[3])) return;
    draw_current_pixel(*s, x, y);
}

void show_screen_text(GlobalRecord *ctx)
{
    if (ScreenState *s = drawing_record(ctx)) show_drawn_part(*s);
}

// True only for a window's own context; the back buffer's memory context and the metafile's
// recording context both give false.
bool screen_draws_on_window(GlobalRecord *ctx)
{
    const ScreenState *s = drawing_record(ctx);
    return s != nullptr && s->windowTable->drawingDc != nullptr &&
           s->windowTable->drawingDc->kind == drawing::ContextKind::Window;
}

void end_screen_line(GlobalRecord *ctx)
{
    // On other contexts the buffered polyline stays pending.
    if (screen_draws_on_window(ctx)) flush_screen_polyline(ctx->screen.screenState);
}

int qqwpol(GlobalRecord *ctx, const double *x, const double *y, int n)
{
    ScreenState *s = drawing_record(ctx);
    // Without a record it reports status 0, the same as a polygon that was drawn, though nothing
    // was drawn.
    return s != nullptr ? fill_screen_polygon(*s, x, y, n) : 0;
}

void qqwsym(GlobalRecord *ctx, int symbol, int x, int y, int size)
{
    if (ScreenState *s = drawing_record(ctx)) draw_screen_symbol(*s, symbol, x, y, size);
}

void qqwftr(GlobalRecord *ctx, const int *x, const int *y, int colour, const PixelCircle *within)
{
    // Null coordinate arrays are rejected before the record is looked up.
    if (x == nullptr || y == nullptr) return;
    if (ScreenState *s = drawing_record(ctx)) fill_screen_triangle(*s, x, y, colour, within);
}

void qqwdrw(GlobalRecord *ctx, int x, int y, int mode)
{
    if (ScreenState *s = drawing_record(ctx)) queue_screen_point(*s, x, y, mode);
}

void qqwvlt(GlobalRecord *ctx, int kind, const int *table)
{
    // A null table leaves the stored table and the palette as they were.
    if (table == nullptr) return;
    if (ScreenState *s = drawing_record(ctx)) load_screen_colour_table(*s, kind, table);
}

int qqwfnt(GlobalRecord *ctx, const char *name, int flag, int height, int angle,
           std::int16_t *widths, int codeSet)
{
    // A nonzero flag succeeds (0) without touching the font; a missing record gives 1, the status
    // of a font that cannot be made.
    if (flag != 0) return 0;
    ScreenState *s = drawing_record(ctx);
    return s != nullptr ? select_screen_font(*s, name, height, angle, widths, codeSet) : 1;
}

void qqwcha(GlobalRecord *ctx, int code, int x, int y, int codeSet)
{
    if (ScreenState *s = drawing_record(ctx)) draw_screen_character(*s, code, x, y, codeSet);
}

int qqwcln(GlobalRecord *ctx, int code, int codeSet)
{
    ScreenState *s = drawing_record(ctx);
    // Width 0 when there is no record to measure with.
    return s != nullptr ? screen_character_width(*s, code, codeSet) : 0;
}

} // namespace kavrix
