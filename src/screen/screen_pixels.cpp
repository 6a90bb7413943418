// Pixels, rows and rectangles of the current screen window for the image
// routines. In image mode (directBitmap) they go straight into the back
// buffer's rows; outside it, and on 16-bit buffers always, they are read and
// written pixel by pixel through the window's device context. OpenGL windows
// are read and written on their canvas, a row at a time (a run at a time
// where a transparent colour splits it). Pixels outside the picture are
// skipped on writing and read as black. Image mode also carries the
// transparency layer of a screen window.

#include <climits>
#include <cstdint>
#include <new>
#include <vector>

#include "kernel/global_record.h"
#include "screen/screen_gl.h"

namespace kavrix {

namespace {

struct Rgb {
    std::uint8_t red, green, blue;
};

Rgb table_rgb(const ScreenState &s, int index)
{
    const int i = index & 0xFF;
    return {s.colourTableRed[i], s.colourTableGreen[i], s.colourTableBlue[i]};
}

bool is_transparent_rgb(const ScreenState &s, Rgb c)
{
    return s.screenTransparentColour != -1 && c.red == s.transparentRgb[0] &&
           c.green == s.transparentRgb[1] && c.blue == s.transparentRgb[2];
}

bool is_transparent_index(const ScreenState &s, int index)
{
    return s.screenTransparentColour != -1 && index == s.screenTransparentColour;
}

bool inside_picture(const ScreenState &s, int x, int y)
{
    return x >= 0 && y >= 0 && x < s.pictureWidth && y < s.pictureHeight;
}

// Writes one pixel given both as colour index and as its colour: the
// bitmap's depth decides which of the two it stores.
void put_pixel(ScreenState &s, int x, int y, int index, Rgb c)
{
    WindowTable &t = *s.windowTable;
    if (gl::Canvas *canvas = current_canvas(s)) {
        const std::uint8_t rgba[4] = {c.red, c.green, c.blue, 255};
        if (inside_picture(s, x, y)) gl::draw_pixels(*canvas, x, gl_row(s, y), 1, 1, rgba, true);
        return;
    }
    if (!draws_direct(s) || has_word_pixels(s)) {
        if (t.drawingDc == nullptr) return;
        drawing::set_pixel(*t.drawingDc, x, y, drawing::rgb(c.red, c.green, c.blue));
        note_drawn_box(s, x, y, static_cast<long long>(x) + 1, static_cast<long long>(y) + 1);
        return;
    }
    // The same palette entry the drawing primitives store for the index.
    const std::uint8_t rgb[3] = {c.red, c.green, c.blue};
    store_direct_pixel(*t.currentPixmap, x, y, rgb, screen_palette_entry(s, index));
}

// The pixel's colour and, on palette bitmaps, the index its entry shows
// (-1 when the colour must be matched to the table).
struct ReadPixel {
    Rgb colour;
    int index;
};

// Red, green, blue of count pixels of row y of an OpenGL window from x on;
// pixels outside the picture are black.
void read_canvas_row(const ScreenState &s, gl::Canvas &canvas, int x, int y, int count,
                     std::uint8_t *rgb)
{
    std::fill(rgb, rgb + 3 * static_cast<std::size_t>(count), std::uint8_t{0});
    if (y < 0 || y >= s.pictureHeight) return;
    const long long from = std::max<long long>(x, 0);
    const long long to = std::min<long long>(static_cast<long long>(x) + count, s.pictureWidth);
    if (from >= to) return;
    gl::read_pixels(canvas, static_cast<int>(from), gl_row(s, y), static_cast<int>(to - from), 1,
                    rgb + 3 * (from - x), false);
}

ReadPixel get_pixel(ScreenState &s, int x, int y)
{
    const WindowTable &t = *s.windowTable;
    if (gl::Canvas *canvas = current_canvas(s)) {
        std::uint8_t rgb[3];
        read_canvas_row(s, *canvas, x, y, 1, rgb);
        return {{rgb[0], rgb[1], rgb[2]}, -1};
    }
    if (!draws_direct(s) || has_word_pixels(s)) {
        const drawing::Colour c =
            t.drawingDc != nullptr ? drawing::get_pixel(*t.drawingDc, x, y) : 0;
        return {{static_cast<std::uint8_t>(drawing::red_of(c)),
                 static_cast<std::uint8_t>(drawing::green_of(c)),
                 static_cast<std::uint8_t>(drawing::blue_of(c))},
                -1};
    }
    const drawing::Surface &b = *t.currentPixmap;
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) return {{0, 0, 0}, -1};
    const std::uint8_t *row = b.bits.data() + static_cast<std::ptrdiff_t>(y) * b.rowBytes;
    if (b.bitsPerPixel == 24 || b.bitsPerPixel == 32) {
        const std::uint8_t *p = row + static_cast<std::ptrdiff_t>(x) * (b.bitsPerPixel / 8);
        return {{p[2], p[1], p[0]}, -1};
    }
    const int index = screen_palette_source(s, row[x]) & 0xFF;
    return {table_rgb(s, index), index};
}

int index_of(ScreenState &s, const ReadPixel &p)
{
    return p.index >= 0 ? p.index : qqGetIndex(&s, p.colour.red, p.colour.green, p.colour.blue);
}

// Rows y, y + step, ... of an OpenGL window, one read a row: triples, or
// the nearest index of each pixel.
void read_gl_rect(ScreenState &s, gl::Canvas &c, std::uint8_t *buffer, int x, int y, int width,
                  int rows, int step, int rgb)
{
    if (width <= 0) return;
    std::vector<std::uint8_t> line;
    try {
        line.resize(3 * static_cast<std::size_t>(width));
    } catch (const std::bad_alloc &) {
        return;
    }
    for (int r = 0; r < rows; ++r) {
        const long long row = static_cast<long long>(y) + static_cast<long long>(step) * r;
        read_canvas_row(s, c, x, static_cast<int>(std::clamp<long long>(row, -1, s.pictureHeight)),
                        width, line.data());
        if (rgb == 1) {
            std::copy(line.begin(), line.end(), buffer);
            buffer += line.size();
            continue;
        }
        for (int k = 0; k < width; ++k, ++buffer)
            *buffer = static_cast<std::uint8_t>(
                qqGetIndex(&s, line[3 * k], line[3 * k + 1], line[3 * k + 2]));
    }
}

} // namespace

void write_screen_pixel(ScreenState &s, int x, int y, int colour)
{
    if (((colour >> 24) & 0xFF) == 1) {
        const Rgb c{static_cast<std::uint8_t>(colour & 0xFF),
                    static_cast<std::uint8_t>((colour >> 8) & 0xFF),
                    static_cast<std::uint8_t>((colour >> 16) & 0xFF)};
        if (is_transparent_rgb(s, c)) return;
        put_pixel(s, x, y, qqGetIndex(&s, c.red, c.green, c.blue), c);
    } else {
        const int index = colour & 0xFF;
        if (is_transparent_index(s, index)) return;
        put_pixel(s, x, y, index, table_rgb(s, index));
    }
    show_drawn_part(s);
}

void copy_gl_picture_to_layer(ScreenState &s, gl::Canvas &c)
{
    const int width = s.pictureWidth;
    if (s.pixelRows == nullptr || width <= 0 || s.rowBytes < 4 * width) return;
    for (int y = 0; y < s.pictureHeight; ++y) {
        std::uint8_t *row = s.pixelRows + static_cast<std::size_t>(y) * s.rowBytes;
        gl::read_pixels(c, 0, gl_row(s, y), width, 1, row, true);
        for (int x = 0; x < width; ++x) row[4 * static_cast<std::size_t>(x) + 3] = 0;
    }
}

void qqDrawRowGL(ScreenState &s, gl::Canvas &c, const std::uint8_t *data, int x, int y, int count,
                 int rgb)
{
    // Only the part inside the picture is drawn.
    if (y < 0 || y >= s.pictureHeight || count <= 0) return;
    const long long from = std::max<long long>(x, 0);
    const long long to = std::min<long long>(static_cast<long long>(x) + count, s.pictureWidth);
    if (from >= to) return;
    data += (from - x) * (rgb == 1 ? 3 : 1);
    x = static_cast<int>(from);
    count = static_cast<int>(to - from);
    std::vector<std::uint8_t> &row = s.windowTable->glRowBuffer;
    try {
        if (row.size() < 4 * static_cast<std::size_t>(count))
            row.resize(4 * static_cast<std::size_t>(count));
    } catch (const std::bad_alloc &) {
        return;
    }
    for (int k = 0; k < count; ++k) {
        const Rgb p =
            rgb == 1 ? Rgb{data[3 * k], data[3 * k + 1], data[3 * k + 2]} : table_rgb(s, data[k]);
        std::uint8_t *q = row.data() + 4 * static_cast<std::size_t>(k);
        q[0] = p.red;
        q[1] = p.green;
        q[2] = p.blue;
        q[3] = 255;
    }
    // Pixels of the transparent colour split the row into runs drawn apart.
    const int canvasRow = gl_row(s, y);
    for (int start = 0; start < count;) {
        const auto transparent = [&](int k) {
            const std::uint8_t *q = row.data() + 4 * static_cast<std::size_t>(k);
            return is_transparent_rgb(s, Rgb{q[0], q[1], q[2]});
        };
        if (transparent(start)) {
            ++start;
            continue;
        }
        int end = start + 1;
        while (end < count && !transparent(end)) ++end;
        gl::draw_pixels(c, x + start, canvasRow, end - start, 1,
                        row.data() + 4 * static_cast<std::size_t>(start), true);
        start = end;
    }
}

void write_screen_row(ScreenState &s, const std::uint8_t *data, int x, int y, int count, int rgb)
{
    if (gl::Canvas *c = current_canvas(s)) {
        qqDrawRowGL(s, *c, data, x, y, count, rgb);
        return;
    }
    for (int k = 0; k < count; ++k) {
        if (rgb == 1) {
            const std::uint8_t *p = data + static_cast<std::ptrdiff_t>(k) * 3;
            const Rgb c{p[0], p[1], p[2]};
            if (is_transparent_rgb(s, c)) continue;
            // The index matters only to palette bitmaps: match it there alone.
            const bool palette = draws_direct(s) && s.windowTable->currentPixmap->bitsPerPixel == 8;
            put_pixel(s, x + k, y, palette ? qqGetIndex(&s, c.red, c.green, c.blue) : 0, c);
            continue;
        }
        const int index = data[k];
        if (is_transparent_index(s, index)) continue;
        put_pixel(s, x + k, y, index, table_rgb(s, index));
    }
    show_drawn_part(s);
}

int read_screen_pixel(ScreenState &s, int x, int y, int mode)
{
    const ReadPixel p = get_pixel(s, x, y);
    if (mode != 1) return index_of(s, p);
    return 0x01000000 | p.colour.blue << 16 | p.colour.green << 8 | p.colour.red;
}

void read_screen_rect(ScreenState &s, std::uint8_t *buffer, int x, int y, int width, int height,
                      int rgb)
{
    const int rows = height < 0 ? -height : height;
    const int step = height < 0 ? -1 : 1;
    if (gl::Canvas *c = current_canvas(s)) {
        read_gl_rect(s, *c, buffer, x, y, width, rows, step, rgb);
        return;
    }
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < width; ++k) {
            const ReadPixel p = get_pixel(s, x + k, y + step * r);
            if (rgb == 1) {
                buffer[0] = p.colour.red;
                buffer[1] = p.colour.green;
                buffer[2] = p.colour.blue;
                buffer += 3;
                continue;
            }
            *buffer++ = static_cast<std::uint8_t>(index_of(s, p));
        }
    }
}

int set_screen_image_mode(ScreenState &s, int mode)
{
    flush_screen_polyline(&s);
    // An OpenGL window has nothing to take into memory: its pixels are read
    // and written on the canvas.
    if (gl::Canvas *c = current_canvas(s)) {
        if (mode == 0) {
            if (s.blendMode == 2) copy_gl_picture_to_layer(s, *c);
            return 0;
        }
        return s.blendMode == 2 ? qqBlendImage(&s) : 0;
    }
    // Every window of this build draws into its back buffer, whose rows are
    // already in memory: image mode only redirects the pixel routines there.
    // While the transparency layer is the target, it starts as a copy of the
    // window and is composed onto it at the end.
    if (mode == 0) {
        s.directBitmap = 1;
        if (s.blendMode == 2) qqCopyImage(&s);
        return 0;
    }
    const int status = s.blendMode == 2 ? qqBlendImage(&s) : 0;
    s.directBitmap = 0;
    // A window without back buffer shows what was written in memory now.
    show_drawn_box(s, 0, 0, INT_MAX, INT_MAX);
    return status;
}

// ---- The device layer's entries on the current window

namespace {

ScreenState *pixel_screen(GlobalRecord *ctx)
{
    ScreenState *s = ctx != nullptr ? ctx->screen.screenState : nullptr;
    return s != nullptr && s->windowTable != nullptr ? s : nullptr;
}

} // namespace

void qqwwpx(GlobalRecord *ctx, int x, int y, int colour)
{
    if (ScreenState *s = pixel_screen(ctx)) write_screen_pixel(*s, x, y, colour);
}

void qqwrow(GlobalRecord *ctx, const std::uint8_t *row, int x, int y, int n, int mode)
{
    if (ScreenState *s = pixel_screen(ctx); s != nullptr && row != nullptr)
        write_screen_row(*s, row, x, y, n, mode);
}

int qqwrpx(GlobalRecord *ctx, int x, int y, int mode)
{
    ScreenState *s = pixel_screen(ctx);
    return s != nullptr ? read_screen_pixel(*s, x, y, mode) : 0;
}

void qqwrdr(GlobalRecord *ctx, std::uint8_t *buffer, int x, int y, int width, int height, int rgb)
{
    if (ScreenState *s = pixel_screen(ctx); s != nullptr && buffer != nullptr)
        read_screen_rect(*s, buffer, x, y, width, height, rgb);
}

int qqwimg(GlobalRecord *ctx, int mode)
{
    ScreenState *s = pixel_screen(ctx);
    return s != nullptr ? set_screen_image_mode(*s, mode) : 0;
}

} // namespace kavrix
