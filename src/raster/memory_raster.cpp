// The memory raster: the page of the raster devices and the temporary raster
// of image mode. Creation and cropping, clearing, the current colour and the
// colour table, single pixels, rows of pixels and reading back.
//
// Layout: pictureHeight rows of rowBytes bytes, top row first. An index
// raster holds one colour-table index per pixel, an RGBA raster red, green,
// blue and alpha. The background is 0 in every byte, except on an RGBA
// raster in reverse mode: white with alpha 0.

#include <memory>
#include <new>

#include "raster/raster_internal.h"
#include "screen/screen.h"

namespace kavrix {

namespace {

using raster_limits::checked_multiply;

// Frees the pixels and the saved picture and forgets the queued polyline.
void release_pixels(ScreenState &s)
{
    s.rasterBuffer.reset();
    s.savedPicture.reset();
    // pixelRows points into rasterBuffer, so it is cleared with it: qqvptr then gives nullptr and
    // qqDrawRow draws nothing until qqvini allocates again.
    s.pixelRows = nullptr;
    s.rasterLineCount = 0;
}

std::uint8_t background_byte(const ScreenState &s)
{
    // Only an RGBA raster made with screen mode 2 in qqvini has the white background; an index
    // raster's background is always index 0.
    return s.rgbaRaster == 1 && s.whiteBackground == 1 ? 255 : 0;
}

// An RGBA raster's background pixel has alpha 0, which drawing does not
// give (unless the raster alpha is set to 0): drawn white or black differs.
std::uint32_t background_word(const ScreenState &s)
{
    const std::uint8_t bg = background_byte(s);
    return rgba_word(bg, bg, bg, 0);
}

void clear_to_background(ScreenState &s)
{
    const std::size_t bytes =
        static_cast<std::size_t>(s.rowBytes) * static_cast<std::size_t>(s.pictureHeight);
    // A zero background byte means every byte of the raster is 0, which covers the index raster
    // and the black RGBA background, so one memset does.
    if (background_byte(s) == 0) {
        std::memset(s.pixelRows, 0, bytes);
        return;
    }
    const std::uint32_t word = background_word(s);
    // Only an RGBA raster gets here, where rowBytes is 4 x width, so bytes is a multiple of 4 and
    // each copy writes one whole pixel.
    for (std::size_t i = 0; i < bytes; i += 4) std::memcpy(s.pixelRows + i, &word, 4);
}

std::uint8_t *pixel_address(const ScreenState &s, int x, int y)
{
    // No bounds check: callers keep x and y inside the raster. On an RGBA raster 100 pixels wide,
    // (10, 2) is at 2 x 400 + 10 x 4 = 840.
    const std::size_t column = static_cast<std::size_t>(x) * (s.rgbaRaster == 1 ? 4 : 1);
    return s.pixelRows + static_cast<std::size_t>(y) * static_cast<std::size_t>(s.rowBytes) +
           column;
}

void write_paint(ScreenState &s, int x, int y, const Paint &paint)
{
    with_pen(s, paint, [&](const auto &pen) { pen.set(x, y); });
}

bool is_transparent_colour(const ScreenState &s, int colour)
{
    // -1 means no transparent colour is set, so nothing is skipped.
    if (s.screenTransparentColour == -1) return false;
    // An explicit colour carries red in bits 0-7, green in 8-15 and blue in 16-23, compared with
    // transparentRgb; any other colour is a table index compared by its low byte.
    if (is_explicit_colour(colour))
        return (colour & 0xFF) == s.transparentRgb[0] &&
               ((colour >> 8) & 0xFF) == s.transparentRgb[1] &&
               ((colour >> 16) & 0xFF) == s.transparentRgb[2];
    return (colour & 0xFF) == s.screenTransparentColour;
}

// Copies columns x .. x + n - 1 of one row into out, 3 bytes (rgb) or 1 byte
// per pixel; the columns are inside the raster.
void read_row_part(ScreenState &s, int x, int y, int n, int rgb, std::uint8_t *out)
{
    const std::uint8_t *p = pixel_address(s, x, y);
    if (s.rgbaRaster == 1) {
        // Alpha is dropped; for indices each pixel's triple goes through qqGetIndex.
        if (rgb != 0) {
            for (int i = 0; i < n; ++i, p += 4, out += 3) {
                out[0] = p[0];
                out[1] = p[1];
                out[2] = p[2];
            }
        } else {
            for (int i = 0; i < n; ++i, p += 4)
                *out++ = static_cast<std::uint8_t>(qqGetIndex(&s, p[0], p[1], p[2]));
        }
        return;
    }
    // An index raster gives triples by looking each index up in the colour table, or its indices
    // as they are.
    if (rgb != 0) {
        for (int i = 0; i < n; ++i, out += 3) {
            const std::uint8_t k = p[i];
            out[0] = s.colourTableRed[k];
            out[1] = s.colourTableGreen[k];
            out[2] = s.colourTableBlue[k];
        }
    } else {
        std::memcpy(out, p, static_cast<std::size_t>(n));
    }
}

} // namespace

// An explicit colour fills only the part of the Paint the raster uses: the RGBA word on an RGBA
// raster, the qqGetIndex index on an index raster; a table index fills both, the word from the
// table entry with the current alpha.
Paint paint_of_colour(ScreenState &s, int colour)
{
    if (is_explicit_colour(colour)) {
        const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
        if (s.rgbaRaster == 1)
            return {0, rgba_word(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                 static_cast<std::uint8_t>(b), alpha_byte(s))};
        return {static_cast<std::uint8_t>(qqGetIndex(&s, r, g, b)), 0};
    }
    const int i = colour & 0xFF;
    return {static_cast<std::uint8_t>(i), rgba_word(s.colourTableRed[i], s.colourTableGreen[i],
                                                    s.colourTableBlue[i], alpha_byte(s))};
}

int qqvini(GlobalRecord *ctx, int pageWidth, int pageHeight, int &width, int &height, int sizeGiven,
           int screenMode, int rgbMode)
{
    ScreenState *s = qqInitGlobalVar(ctx, 1);
    if (s == nullptr) return 1;
    release_pixels(*s);
    s->screenOutputActive = 0;
    s->rgbaRaster = rgbMode == 1 ? 1 : 0;
    s->whiteBackground = screenMode == 2 ? 1 : 0;
    if (sizeGiven == 0) {
        // Without a given size a landscape page (height below width) gets 853 x 603 and any other
        // 603 x 853; the size goes back to the caller through width and height.
        width = pageHeight < pageWidth ? 853 : 603;
        height = pageHeight < pageWidth ? 603 : 853;
    }
    // A size that cannot be held is reported like missing memory.
    if (width < 1 || height < 1 || width > raster_limits::kMaxSide ||
        height > raster_limits::kMaxSide)
        return 1;
    // 4 x width fits int since width is at most 65536, but the product with height may not: 16384
    // x 16384 RGBA is 2^30 bytes and passes, 65536 x 65536 RGBA is 16 GiB and returns 1.
    const int row_bytes = s->rgbaRaster == 1 ? 4 * width : width;
    std::size_t bytes = 0;
    if (!checked_multiply(row_bytes, height, raster_limits::kMaxBytes, &bytes)) return 1;
    platform::LargeBlock block(platform::allocate_large_block(bytes));
    if (block == nullptr) return 1;

    // The old pixels were released above; pixelRows must follow the new block since every pixel
    // access goes through it.
    s->rasterBuffer = std::move(block);
    s->pixelRows = s->rasterBuffer.get();
    s->pictureWidth = width;
    s->pictureHeight = height;
    s->rowBytes = row_bytes;
    s->blendMode = 1;
    clear_to_background(*s);
    s->pixelClip[0] = 0;
    s->pixelClip[1] = 0;
    s->pixelClip[2] = width - 1;
    s->pixelClip[3] = height - 1;
    s->clipActive = 0; // a clip left on by the plot before has no rectangle here
    return 0;
}

// Frees the pixels and the saved picture; the screen state itself stays.
void qqvfin(GlobalRecord *ctx)
{
    ScreenState *s = ctx->screen.screenState;
    if (s != nullptr) release_pixels(*s);
}

int qqvwin(GlobalRecord *ctx, int x, int y, int w, int h)
{
    ScreenState *s = memory_raster(ctx);
    // -3 covers both a missing raster and a rectangle not wholly inside it; -2 is a failed
    // allocation.
    if (s == nullptr) return -3;
    qqFlushBuffer(s, 0);
    // Sums in long long so x + w cannot overflow int before the comparison.
    const long long right = static_cast<long long>(x) + w, bottom = static_cast<long long>(y) + h;
    if (x < 0 || y < 0 || x >= s->pictureWidth || y >= s->pictureHeight || w < 1 || h < 1 ||
        right > s->pictureWidth || bottom > s->pictureHeight)
        return -3;
    const int bytes_per_pixel = s->rgbaRaster == 1 ? 4 : 1;
    const std::size_t row_bytes = static_cast<std::size_t>(w) * bytes_per_pixel;
    platform::LargeBlock block(platform::allocate_large_block(row_bytes * h));
    if (block == nullptr) return -2;
    // Rows are copied before the move: the move frees the old block the source pixels live in.
    for (int row = 0; row < h; ++row)
        std::memcpy(block.get() + row * row_bytes, pixel_address(*s, x, y + row), row_bytes);
    s->rasterBuffer = std::move(block);
    s->pixelRows = s->rasterBuffer.get();
    s->pictureWidth = w;
    s->pictureHeight = h;
    s->rowBytes = static_cast<int>(row_bytes);
    s->pixelClip[2] = w - 1;
    s->pixelClip[3] = h - 1;
    return 0;
}

void qqvcrp(GlobalRecord *ctx, int &xmin, int &ymin, int &xmax, int &ymax)
{
    // All four stay -1 without a raster; on a raster of nothing but background they end as xmin =
    // width, ymin = height, xmax = ymax = -1.
    xmin = ymin = xmax = ymax = -1;
    ScreenState *s = memory_raster(ctx);
    if (s == nullptr) return;
    qqFlushBuffer(s, 0);
    const int w = s->pictureWidth, h = s->pictureHeight;
    const std::uint32_t bg = background_word(*s);
    const bool rgba = s->rgbaRaster == 1;
    auto differs = [&](int x, int y) {
        const std::uint8_t *p = pixel_address(*s, x, y);
        // An index raster's background is always 0, so only the first byte is compared there.
        return rgba ? std::memcmp(p, &bg, 4) != 0 : p[0] != 0;
    };
    xmin = w;
    ymin = h;
    xmax = -1;
    ymax = -1;
    // Rows before the first hit are searched whole; after it each row only
    // left of the best xmin (top down) or right of the best xmax (bottom up).
    for (int y = 0; y < h && xmin > 0; ++y) {
        // On a raster 10 wide, a first hit at (4, 2) sets ymin 2 and xmin 4; later rows test only
        // x 0..3, and the loop stops once xmin reaches 0.
        const int limit = ymin == h ? w : xmin;
        for (int x = 0; x < limit; ++x) {
            if (!differs(x, y)) continue;
            xmin = x;
            if (ymin == h) ymin = y;
            break;
        }
    }
    if (ymin == h) return;
    // Row ymin holds a hit, so this loop always sets xmax and ymax; it stops early once xmax
    // reaches the last column.
    for (int y = h - 1; y >= ymin && xmax < w - 1; --y) {
        for (int x = w - 1; x > xmax; --x) {
            if (!differs(x, y)) continue;
            xmax = x;
            if (ymax == -1) ymax = y;
            break;
        }
    }
}

std::uint8_t *qqvptr(GlobalRecord *ctx)
{
    // No flush and no device check: the pointer is to the current block and stops being valid when
    // qqvini, qqvwin or qqvfin replace or free it.
    ScreenState *s = ctx->screen.screenState;
    return s != nullptr ? s->pixelRows : nullptr;
}

void qqvers(GlobalRecord *ctx)
{
    ScreenState *s = memory_raster(ctx);
    if (s == nullptr) return;
    qqFlushBuffer(s, 0);
    clear_to_background(*s);
}

void qqvclr(GlobalRecord *ctx, int colour)
{
    ScreenState *s = ctx->screen.screenState;
    if (s == nullptr) return;
    qqFlushBuffer(s, 0);
    s->rasterColour = colour;
    if (is_explicit_colour(colour)) {
        const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
        s->currentColourRgb[0] = static_cast<std::uint8_t>(r);
        s->currentColourRgb[1] = static_cast<std::uint8_t>(g);
        s->currentColourRgb[2] = static_cast<std::uint8_t>(b);
        // An explicit colour on an RGBA raster keeps its own triple and leaves rasterColourIndex
        // as it was; on an index raster the triple is replaced by the table entry of the index
        // qqGetIndex gives.
        if (s->rgbaRaster == 1) return;
        s->rasterColourIndex = qqGetIndex(s, r, g, b);
    } else {
        s->rasterColourIndex = colour & 0xFF;
    }
    const int i = s->rasterColourIndex;
    s->currentColourRgb[0] = s->colourTableRed[i];
    s->currentColourRgb[1] = s->colourTableGreen[i];
    s->currentColourRgb[2] = s->colourTableBlue[i];
}

void qqvvlt(GlobalRecord *ctx, int kind, const int *table)
{
    ScreenState *s = ctx->screen.screenState;
    if (s == nullptr || table == nullptr) return;
    qqFlushBuffer(s, 0);
    s->screenColourTableKind = kind;
    // Kind 0 sets 9 entries, kind 7 sets 16, any other kind 256; table must hold that many.
    const int entries = kind == 0 ? 9 : (kind == 7 ? 16 : 256);
    for (int i = 0; i < entries; ++i) {
        // Table entries are packed with red in bits 16-23 and blue in 0-7, the reverse of an
        // explicit colour.
        s->colourTableRed[i] = static_cast<std::uint8_t>((table[i] >> 16) & 0xFF);
        s->colourTableGreen[i] = static_cast<std::uint8_t>((table[i] >> 8) & 0xFF);
        s->colourTableBlue[i] = static_cast<std::uint8_t>(table[i] & 0xFF);
    }
    forget_nearest_colours(s);
}

void qqvpix(GlobalRecord *ctx, int x, int y, int colour)
{
    ScreenState *s = memory_raster(ctx);
    if (s == nullptr) return;
    qqFlushBuffer(s, 0);
    // qqvpix is cut to the clip rectangle and draws even the transparent colour; qqvwpx below is
    // cut only to the raster and skips it.
    if (!clip_rect(*s).contains(x, y)) return;
    write_paint(*s, x, y, paint_of_colour(*s, colour));
}

void qqvwpx(GlobalRecord *ctx, int x, int y, int colour)
{
    ScreenState *s = memory_raster(ctx);
    if (s == nullptr) return;
    qqFlushBuffer(s, 0);
    if (!raster_rect(*s).contains(x, y) || is_transparent_colour(*s, colour)) return;
    write_paint(*s, x, y, paint_of_colour(*s, colour));
}

void qqvrow(GlobalRecord *ctx, const std::uint8_t *bytes, int x, int y, int n, int rgb)
{
    ScreenState *s = memory_raster(ctx);
    if (s == nullptr) return;
    qqFlushBuffer(s, 0);
    qqDrawRow(s, bytes, x, y, n, rgb);
}

void qqDrawRow(ScreenState *s, const std::uint8_t *bytes, int x, int y, int n, int rgb)
{
    if (s == nullptr || s->pixelRows == nullptr || bytes == nullptr) return;
    // Callers keep rows inside the raster; what would still stick out is cut.
    if (y < 0 || y >= s->pictureHeight || n <= 0) return;
    // first and last are the input positions that land on columns 0 .. width - 1: x = -5, n = 20
    // on a raster 10 wide gives first 5, last 15, so input 5..14 goes to columns 0..9.
    const long long first = std::max<long long>(0, -static_cast<long long>(x));
    const long long last = std::min<long long>(n, static_cast<long long>(s->pictureWidth) - x);
    const int stride = rgb == 1 ? 3 : 1;
    // Transparent pixels are skipped, leaving what lay under them: an RGB triple is compared with
    // transparentRgb, an index with screenTransparentColour.
    const bool skip = s->screenTransparentColour != -1;
    const std::uint8_t alpha = alpha_byte(*s);
    for (long long i = first; i < last; ++i) {
        const std::uint8_t *in = bytes + i * stride;
        const int px = static_cast<int>(x + i);
        std::uint8_t *p = pixel_address(*s, px, y);
        if (rgb == 1) {
            if (skip && in[0] == s->transparentRgb[0] && in[1] == s->transparentRgb[1] &&
                in[2] == s->transparentRgb[2])
                continue;
            if (s->rgbaRaster == 1) {
                const std::uint32_t word = rgba_word(in[0], in[1], in[2], alpha);
                std::memcpy(p, &word, 4);
            } else {
                *p = static_cast<std::uint8_t>(qqGetIndex(s, in[0], in[1], in[2]));
            }
        } else {
            const std::uint8_t k = in[0];
            if (skip && k == s->screenTransparentColour) continue;
            if (s->rgbaRaster == 1) {
                const std::uint32_t word = rgba_word(s->colourTableRed[k], s->colourTableGreen[k],
                                                     s->colourTableBlue[k], alpha);
                std::memcpy(p, &word, 4);
            } else {
                *p = k;
            }
        }
    }
}

int qqvrpx(GlobalRecord *ctx, int x, int y, int rgb)
{
    ScreenState *s = memory_raster(ctx);
    if (s == nullptr) return 0;
    qqFlushBuffer(s, 0);
    // Outside the raster the result is 0, the same as index 0.
    if (!raster_rect(*s).contains(x, y)) return 0;
    std::uint8_t out[3];
    read_row_part(*s, x, y, 1, rgb != 0 ? 1 : 0, out);
    if (rgb == 0) return out[0];
    // Colours come back in the explicit layout: 0x01000000 with red in the low byte and blue in
    // bits 16-23.
    return 0x01000000 | (out[2] << 16) | (out[1] << 8) | out[0];
}

void qqvrdr(GlobalRecord *ctx, std::uint8_t *buffer, int x, int y, int n, int rows, int rgb)
{
    ScreenState *s = memory_raster(ctx);
    if (s == nullptr || buffer == nullptr || n <= 0 || rows == 0) return;
    qqFlushBuffer(s, 0);
    const int stride = rgb != 0 ? 3 : 1;
    const std::size_t row_out = static_cast<std::size_t>(n) * stride;
    // A negative rows count reads upward: y = 10, rows = -3 reads rows 10, 9 and 8 into the buffer
    // in that order.
    const long long count = rows > 0 ? rows : -static_cast<long long>(rows);
    const long long first = std::max<long long>(0, -static_cast<long long>(x));
    const long long last = std::min<long long>(n, static_cast<long long>(s->pictureWidth) - x);
    for (long long r = 0; r < count; ++r) {
        std::uint8_t *out = buffer + static_cast<std::size_t>(r) * row_out;
        const long long row = rows > 0 ? y + r : y - r;
        // Pixels outside the raster read as 0.
        if (row < 0 || row >= s->pictureHeight || first >= last) {
            std::memset(out, 0, row_out);
            continue;
        }
        // Columns outside the raster on either side are zeroed around the part read_row_part
        // fills.
        std::memset(out, 0, static_cast<std::size_t>(first) * stride);
        read_row_part(*s, static_cast<int>(x + first), static_cast<int>(row),
                      static_cast<int>(last - first), rgb != 0 ? 1 : 0, out + first * stride);
        std::memset(out + last * stride, 0, static_cast<std::size_t>(n - last) * stride);
    }
}

void qqprdr(GlobalRecord *ctx, int deviceCode, std::uint8_t *buffer, int x, int y, int width,
            int height, int rgb)
{
    if (buffer == nullptr || width <= 0 || height <= 0) return;
    // Device codes above 100 read the memory raster, height rows downward; others read the current
    // window.
    if (deviceCode > 100) {
        qqvrdr(ctx, buffer, x, y, width, height, rgb);
        return;
    }
    // The current window's picture; a screen without a window reads as
    // background.
    std::memset(buffer, 0,
                static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                    (rgb != 0 ? 3 : 1));
    qqwrdr(ctx, buffer, x, y, width, height, rgb != 0 ? 1 : 0);
}

} // namespace kavrix
