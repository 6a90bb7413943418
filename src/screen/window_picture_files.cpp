// A screen window's picture in the library's picture file: the back buffer's
// rows as they are (tag "X11  "), and loading such a file, or one of the
// memory raster, into the back buffer from its top left corner.
//
// Fields written: width, height, bits per pixel (twice, one plane), row
// bytes, 32, 0, pixel kind (5 for 24 bits, 4 for 32 bits, the clrmod value
// for 8 bits, 0 for the 5-6-5 words of 16 bits) and palette base 0: the
// 8-bit back buffer holds palette entries without the static colours of
// other systems before them.
//
// Pictures of 8, 24 and 32 bits load into any buffer; those of 16 bits, or
// of fewer than 8, only into a buffer of their own depth. Loading checks the
// header against the file before a pixel changes: a row is never read into
// more bytes than the file's row bytes, and no pixel beyond the picture's
// width or the buffer's is taken.
//
// OpenGL windows write their canvas (tag "GL   "): width, height, 24, width
// x 3, 24, 32, 0, kind 5, base 0, and rows of red, green and blue, top row
// first. They load pictures of 8, 24 and 32 bits row by row onto the
// canvas; other depths are refused as no picture of theirs.

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "kernel/global_record.h"
#include "screen/screen_gl.h"

namespace kavrix {

namespace {

enum WindowPictureStatus {
    kLoaded = 0,
    kCannotOpen = 1,
    kNoMemory = 2,
    kNotAPicture = 3,
    kDepthNotUsable = 4
};

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The pixel kind this screen writes for a bitmap of the depth.
int own_pixel_kind(const ScreenState &s, int bits)
{
    if (bits == 24) return 5;
    if (bits == 32) return 4;
    return bits == 8 ? s.windowTable->screenColourMode : 0;
}

bool read_bytes(std::FILE *file, std::uint8_t *out, std::size_t n)
{
    return std::fread(out, 1, n, file) == n;
}

// An 8-bit row of the back buffer's own kind as the buffer stores it.
void to_palette_entries(const ScreenState &s, std::uint8_t *bytes, std::size_t n,
                        const PictureLayout &h)
{
    if (h.kind == kColourModeFull) {
        for (std::size_t i = 0; i < n; ++i)
            bytes[i] = static_cast<std::uint8_t>(screen_palette_entry(s, bytes[i]));
        return;
    }
    if (h.paletteBase == 0) return;
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(bytes[i] - h.paletteBase);
}

// Rows of the buffer's own layout, each at the start of its buffer row as
// far as both rows reach.
int read_own_rows(ScreenState &s, std::FILE *file, const PictureLayout &h)
{
    drawing::Surface &b = *s.windowTable->currentPixmap;
    const int rows = std::min(h.height, b.height);
    const int copied = std::min(h.rowBytes, b.rowBytes);
    const long skipped = static_cast<long>(h.rowBytes) - copied;
    for (int y = 0; y < rows; ++y) {
        std::uint8_t *out = b.bits.data() + static_cast<std::size_t>(y) * b.rowBytes;
        if (!read_bytes(file, out, static_cast<std::size_t>(copied))) break;
        if (skipped > 0 && std::fseek(file, skipped, SEEK_CUR) != 0) break;
        if (b.bitsPerPixel == 8) to_palette_entries(s, out, static_cast<std::size_t>(copied), h);
    }
    return kLoaded;
}

// The depth of a picture that cannot be shown on a buffer of another depth:
// below 8 bits, and the 16-bit words, which carry no colour order to convert.
bool needs_own_depth(int bits)
{
    return bits < 8 || bits == 16;
}

// Rows of another layout, through the row writer as colours or indices.
int read_converted_rows(ScreenState &s, std::FILE *file, const PictureLayout &h)
{
    const drawing::Surface &b = *s.windowTable->currentPixmap;
    const int bytes = h.bitsPerPixel / 8;
    const int pixels = std::min({h.width, b.width, h.rowBytes / bytes});
    std::vector<std::uint8_t> row, rgb;
    try {
        row.assign(static_cast<std::size_t>(h.rowBytes), 0);
        if (bytes == 4) rgb.assign(3 * static_cast<std::size_t>(std::max(pixels, 0)), 0);
    } catch (const std::bad_alloc &) {
        return kNoMemory;
    }
    const int rows = std::min(h.height, b.height);
    for (int y = 0; y < rows; ++y) {
        if (!read_bytes(file, row.data(), row.size())) break;
        if (bytes == 1) {
            if (h.kind == kColourModeNone)
                for (int x = 0; x < pixels; ++x)
                    row[x] = palette_value_index(row[x], h.paletteBase);
            write_screen_row(s, row.data(), 0, y, pixels, 0);
        } else if (bytes == 3) {
            write_screen_row(s, row.data(), 0, y, pixels, 1);
        } else if (qqGetRowRGB(row.data(), rgb.data(), pixels, h.kind)) {
            // Kinds without a known byte order leave their rows unchanged.
            write_screen_row(s, rgb.data(), 0, y, pixels, 1);
        }
    }
    return kLoaded;
}

// A 32-bit row of the kind as red, green, blue and a fourth byte: kinds 4
// and 7 hold blue first, the others are taken as they are.
void change_to_rgba(std::uint8_t *row, int count, int kind)
{
    if (kind != 4 && kind != 7) return;
    for (int i = 0; i < count; ++i) std::swap(row[4 * i], row[4 * i + 2]);
}

// One picture row of an OpenGL window's picture file, n pixels drawn at row
// y (8-bit rows through rgb, which holds n triples).
void draw_picture_row(ScreenState &s, gl::Canvas &c, std::uint8_t *row, std::uint8_t *rgb, int n,
                      int y, const PictureLayout &h)
{
    const int canvasRow = gl_row(s, y);
    if (h.bitsPerPixel == 32) {
        change_to_rgba(row, n, h.kind);
        gl::draw_pixels(c, 0, canvasRow, n, 1, row, true);
        return;
    }
    if (h.bitsPerPixel == 24) {
        gl::draw_pixels(c, 0, canvasRow, n, 1, row, false);
        return;
    }
    for (int x = 0; x < n; ++x) {
        const int index = h.kind == 0 ? palette_value_index(row[x], h.paletteBase) : row[x];
        rgb[3 * x] = s.colourTableRed[index];
        rgb[3 * x + 1] = s.colourTableGreen[index];
        rgb[3 * x + 2] = s.colourTableBlue[index];
    }
    gl::draw_pixels(c, 0, canvasRow, n, 1, rgb, false);
}

} // namespace

int qqWriteImageGL(ScreenState &s, gl::Canvas &c, std::FILE *file)
{
    const int width = s.pictureWidth, height = s.pictureHeight;
    std::vector<std::uint8_t> row;
    try {
        row.resize(3 * static_cast<std::size_t>(std::max(width, 0)));
    } catch (const std::bad_alloc &) {
        return kNoMemory;
    }
    const int fields[kPictureHeaderFields] = {width, height, 24, 3 * width, 24, 32, 0, 5, 0};
    if (!qqWriteImageHeader(file, fields, kPictureOpenGl)) return kCannotOpen;
    for (int y = 0; y < height; ++y) {
        gl::read_pixels(c, 0, gl_row(s, y), width, 1, row.data(), false);
        if (std::fwrite(row.data(), 1, row.size(), file) != row.size()) return kCannotOpen;
    }
    return kLoaded;
}

int qqReadImageGL(ScreenState &s, gl::Canvas &c, const char *path)
{
    FileHandle file(path != nullptr ? std::fopen(path, "rb") : nullptr);
    if (file == nullptr) return kCannotOpen;
    PictureLayout h{};
    if (read_picture_layout(file.get(), h) != 0) return kNotAPicture;
    const int bits = h.bitsPerPixel;
    if (bits != 8 && bits != 24 && bits != 32) return kNotAPicture;
    if (bits == 32 && h.kind <= 3) h.kind = 4;
    const int rows = std::min(s.pictureHeight, h.height);
    const int n = std::min({s.pictureWidth, h.width, h.rowBytes / (bits / 8)});
    if (rows <= 0 || n <= 0) return kLoaded;
    std::vector<std::uint8_t> row, rgb;
    try {
        row.resize(static_cast<std::size_t>(h.rowBytes));
        if (bits == 8) rgb.resize(3 * static_cast<std::size_t>(n));
    } catch (const std::bad_alloc &) {
        return kNoMemory;
    }
    for (int y = 0; y < rows; ++y) {
        if (!read_bytes(file.get(), row.data(), row.size())) break;
        draw_picture_row(s, c, row.data(), rgb.data(), n, y, h);
    }
    return kLoaded;
}

int write_window_picture(ScreenState &s, std::FILE *file)
{
    const drawing::Surface &b = *s.windowTable->currentPixmap;
    const int bits = b.bitsPerPixel;
    const int fields[kPictureHeaderFields] = {
        b.width, b.height, bits, b.rowBytes, bits, 32, 0, own_pixel_kind(s, bits), 0};
    if (!qqWriteImageHeader(file, fields, kPictureX11)) return kCannotOpen;
    const std::size_t size =
        static_cast<std::size_t>(b.rowBytes) * static_cast<std::size_t>(b.height);
    return std::fwrite(b.bits.data(), 1, size, file) == size ? kLoaded : kCannotOpen;
}

int read_window_picture(ScreenState &s, const char *path)
{
    FileHandle file(path != nullptr ? std::fopen(path, "rb") : nullptr);
    if (file == nullptr) return kCannotOpen;
    PictureLayout h{};
    if (read_picture_fields(file.get(), h) != 0) return kNotAPicture;
    const drawing::Surface &b = *s.windowTable->currentPixmap;
    const int bits = b.bitsPerPixel;
    // The depth is judged before the rest of the header, as the depth alone
    // decides whether the picture could be shown here.
    if (h.bitsPerPixel != bits && needs_own_depth(h.bitsPerPixel)) return kDepthNotUsable;
    if (check_picture_layout(file.get(), h) != 0) return kNotAPicture;
    if (h.rowBytes == 0 || h.height == 0) return kLoaded; // no pixel to take
    if (h.bitsPerPixel == bits && (bits == 16 || h.kind == own_pixel_kind(s, bits)))
        return read_own_rows(s, file.get(), h);
    return read_converted_rows(s, file.get(), h);
}

void qqwfil(GlobalRecord *ctx, std::FILE *file, const char *path, int mode, int &status)
{
    ScreenState *s = ctx != nullptr ? ctx->screen.screenState : nullptr;
    if (s == nullptr || s->windowTable == nullptr || s->windowTable->currentPixmap == nullptr ||
        s->windowTable->currentPixmap->bits.empty()) {
        status = kCannotOpen;
        return;
    }
    flush_screen_polyline(s);
    if (gl::Canvas *c = current_canvas(*s)) {
        status = mode == 0 ? qqWriteImageGL(*s, *c, file) : qqReadImageGL(*s, *c, path);
        return;
    }
    status = mode == 0 ? write_window_picture(*s, file) : read_window_picture(*s, path);
}

} // namespace kavrix
