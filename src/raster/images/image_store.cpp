// The decoded image store of a thread and the two row sinks of the image
// readers: rows into the store, or straight onto the screen or the memory
// raster, blended by their opacity. Also the window cut of a stored picture
// and the messages of the readers' statuses.

#include "raster/images/image_store.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "raster/readers/byte_reader.h"
#include "raster/limits.h"

namespace kavrix {

namespace {

using raster_limits::checked_multiply;

// Uses value-initialising nothrow new, so the plane starts all zero and a failed allocation gives
// a null pointer instead of throwing; callers must check for null.
std::unique_ptr<std::uint8_t[]> zeroed_plane(std::size_t bytes)
{
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[bytes]());
}

} // namespace

// Builds a store with an RGB plane of 3 bytes per pixel and, if asked, an alpha plane of 1 byte
// per pixel. Any failed allocation returns nullptr, and the unique_ptr frees the parts already
// made. Callers check the size with check_picture_size first. For example, 100 by 50 gives 5000
// pixels and 15000 RGB bytes.
std::unique_ptr<ImageStore> new_image_store(int width, int height, bool withAlpha)
{
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::unique_ptr<ImageStore> store(new (std::nothrow) ImageStore{});
    if (store == nullptr) return nullptr;
    store->rgbRows = zeroed_plane(3 * pixels);
    if (store->rgbRows == nullptr) return nullptr;
    if (withAlpha) {
        store->alphaRows = zeroed_plane(pixels);
        if (store->alphaRows == nullptr) return nullptr;
    }
    store->pixelWidth = width;
    store->pixelHeight = height;
    return store;
}

namespace {

// The thread's raw imageStore pointer owns its store. The old store is freed before the pointer
// takes over the released new one, and free_image_store deletes it later.
void replace_store(GlobalRecord *ctx, std::unique_ptr<ImageStore> store)
{
    free_image_store(ctx);
    ctx->raster.imageStore = store.release();
}

// Gives a pixel index, not a byte index: multiply by 3 for the RGB plane and use it as is for the
// alpha plane. With width 10, pixel (2, 3) is index 32, so its RGB bytes start at 96.
std::size_t pixel_offset(const ImageStore &s, int x, int row)
{
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(s.pixelWidth) +
           static_cast<std::size_t>(x);
}

} // namespace

// A zero or negative side is a format error. A pixel count that checked_multiply rejects against
// kMaxImagePixels is reported as kReadNoMemory. The parameters are long long so callers can pass
// wide values.
int check_picture_size(long long width, long long height)
{
    if (width < 1 || height < 1) return kReadBadFormat;
    std::size_t pixels = 0;
    if (!checked_multiply(width, height, raster_limits::kMaxImagePixels, &pixels))
        return kReadNoMemory;
    return kReadOk;
}

int create_image_store(GlobalRecord *ctx, int width, int height, int clipWidth, int clipHeight,
                       bool withAlpha, int alphaUnused)
{
    // The old store goes first, so after any failure below the thread holds no store at all.
    free_image_store(ctx);
    if (const int status = check_picture_size(width, height); status != kReadOk) return status;
    std::unique_ptr<ImageStore> store = new_image_store(width, height, withAlpha);
    if (store == nullptr) return kReadNoMemory;
    store->clipWidth = clipWidth;
    store->clipHeight = clipHeight;
    store->alphaUnused = alphaUnused;
    replace_store(ctx, std::move(store));
    return kReadOk;
}

int create_target_store(GlobalRecord *ctx, const ImageTarget &target, int width, int height,
                        bool withAlpha, int alphaUnused)
{
    // Only mode 0 collects rows into a store. Every other mode plots rows as they arrive, so it
    // succeeds without touching the store.
    if (target.mode != 0) return kReadOk;
    return create_image_store(ctx, width, height, target.clipWidth, target.clipHeight, withAlpha,
                              alphaUnused);
}

void free_image_store(GlobalRecord *ctx)
{
    // Deleting null does nothing and the pointer is reset, so repeated calls are harmless.
    delete ctx->raster.imageStore;
    ctx->raster.imageStore = nullptr;
}

void qqRowStore(GlobalRecord *ctx, const std::uint8_t *rgb, const std::uint8_t *alpha, int x,
                int row, int n)
{
    ImageStore *s = ctx->raster.imageStore;
    if (s == nullptr || rgb == nullptr) return;
    // Rows outside the store and empty spans are dropped. A span is cut at the row end: width 100,
    // x 90, n 20 copies 10 pixels.
    if (row < 0 || row >= s->pixelHeight || x < 0 || x >= s->pixelWidth || n <= 0) return;
    n = std::min(n, s->pixelWidth - x);
    const std::size_t at = pixel_offset(*s, x, row);
    std::memcpy(s->rgbRows.get() + 3 * at, rgb, 3 * static_cast<std::size_t>(n));
    // Opacity is copied only when the caller gives it and the store has an alpha plane.
    if (alpha != nullptr && s->alphaRows != nullptr)
        std::memcpy(s->alphaRows.get() + at, alpha, static_cast<std::size_t>(n));
}

void qqRowPlot(GlobalRecord *ctx, const std::uint8_t *rgb, const std::uint8_t *alpha,
               std::uint8_t *work, int x, int y, int n, int clipWidth, int clipHeight, int device)
{
    if (rgb == nullptr || y < 0 || y >= clipHeight || x >= clipWidth) return;
    long long first = x, count = n;
    // A span starting left of the clip skips its hidden pixels: x -5, n 20 drops 5 pixels and
    // writes 15 from column 0. The span is then cut at clipWidth.
    if (first < 0) {
        rgb += 3 * -first;
        if (alpha != nullptr) alpha += -first;
        count += first;
        first = 0;
    }
    count = std::min<long long>(count, clipWidth - first);
    if (count <= 0) return;
    const int column = static_cast<int>(first), pixels = static_cast<int>(count);
    const std::uint8_t *out = rgb;
    // To blend, the pixels already on the device are read into work and mixed per channel by the
    // pixel's opacity. The result is written instead of the source row.
    if (alpha != nullptr && work != nullptr) {
        qqprdr(ctx, device, work, column, y, pixels, 1, 1);
        for (int i = 0; i < pixels; ++i)
            for (int c = 0; c < 3; ++c)
                work[3 * i + c] = blend_byte(alpha[i], rgb[3 * i + c], work[3 * i + c]);
        out = work;
    }
    // Device codes up to 100 are written through qqwrow; all others go through qqvrow.
    if (device <= 100)
        qqwrow(ctx, out, column, y, pixels, 1);
    else
        qqvrow(ctx, out, column, y, pixels, 1);
}

// Reserves 3 bytes per pixel, with a negative count treated as 0. An allocation failure returns
// false instead of throwing.
bool ImageRows::reserve_blending(int n)
{
    try {
        work_.resize(3 * static_cast<std::size_t>(std::max(n, 0)));
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

void ImageRows::emit(const std::uint8_t *rgb, const std::uint8_t *alpha, int column, int row, int n)
{
    // Column and row are in picture coordinates and are checked against the picture's size before
    // the target offset is added.
    if (row < 0 || row >= height_ || column < 0 || column >= width_ || n <= 0) return;
    n = std::min(n, width_ - column);
    if (target_.mode == 0) {
        qqRowStore(ctx_, rgb, alpha, column, row, n);
        return;
    }
    std::uint8_t *work = nullptr;
    if (alpha != nullptr) {
        // The blending buffer grows on demand. If it cannot, the row is skipped.
        if (work_.size() < 3 * static_cast<std::size_t>(n) && !reserve_blending(n)) return;
        work = work_.data();
    }
    // The sums stay far inside long long; positions beyond int miss the clip.
    const long long x = static_cast<long long>(target_.x) + column;
    const long long y = static_cast<long long>(target_.y) + row;
    // This only rejects spans wholly outside the clip; qqRowPlot does the exact cut.
    if (x > target_.clipWidth || y > target_.clipHeight || y < 0 || x + n < 0) return;
    qqRowPlot(ctx_, rgb, alpha, work, static_cast<int>(x), static_cast<int>(y), n,
              target_.clipWidth, target_.clipHeight, target_.mode);
}

void qqpgrow(GlobalRecord *ctx, std::uint8_t *buffer, int x, int row, int n)
{
    // A count of -1 asks for the store to be released.
    if (n == -1) {
        free_image_store(ctx);
        return;
    }
    const ImageStore *s = ctx->raster.imageStore;
    if (s == nullptr || buffer == nullptr || n <= 0 || x < 0 || row < 0) return;
    // A span running past the row end copies nothing and leaves the buffer as it was.
    if (row >= s->pixelHeight || x >= s->pixelWidth || n > s->pixelWidth - x) return;
    std::memcpy(buffer, s->rgbRows.get() + 3 * pixel_offset(*s, x, row),
                3 * static_cast<std::size_t>(n));
}

int qqpiwin(GlobalRecord *ctx, int x, int y, int w, int h)
{
    const ImageStore *old = ctx->raster.imageStore;
    if (old == nullptr) return kReadBadFormat;
    // The window must lie wholly inside the picture. From a 100 by 80 store, x 10, y 5, w 20, h 10
    // takes rows 5 to 14 and columns 10 to 29.
    if (x < 0 || y < 0 || w < 1 || h < 1 || x >= old->pixelWidth || y >= old->pixelHeight ||
        static_cast<long long>(x) + w > old->pixelWidth ||
        static_cast<long long>(y) + h > old->pixelHeight)
        return kReadBadFormat;
    const bool alpha = old->alphaRows != nullptr && old->alphaUnused == 0;
    std::unique_ptr<ImageStore> cut = new_image_store(w, h, alpha);
    if (cut == nullptr) return kReadNoMemory;
    cut->clipWidth = old->clipWidth;
    cut->clipHeight = old->clipHeight;
    // Opacity is copied only when it is valid, so the cut marks it as in use.
    cut->alphaUnused = 0;
    for (int r = 0; r < h; ++r) {
        const std::size_t from = pixel_offset(*old, x, y + r), to = pixel_offset(*cut, 0, r);
        std::memcpy(cut->rgbRows.get() + 3 * to, old->rgbRows.get() + 3 * from,
                    3 * static_cast<std::size_t>(w));
        if (alpha)
            std::memcpy(cut->alphaRows.get() + to, old->alphaRows.get() + from,
                        static_cast<std::size_t>(w));
    }
    replace_store(ctx, std::move(cut));
    return kReadOk;
}

int finish_image_read(GlobalRecord *ctx, const ImageTarget &target, int status)
{
    // A failed read into the store drops the partly filled store, so no half-decoded picture
    // remains.
    if (status != kReadOk && target.mode == 0) free_image_store(ctx);
    return status;
}

int read_image_file(GlobalRecord *ctx, const char *fileName, const ImageTarget &target,
                    ImageDecoder decode)
{
    ByteReader in;
    // The decoder gets the opened reader. An unopenable file ends as kReadCannotOpen through the
    // same cleanup.
    if (!in.open_file(fileName)) return finish_image_read(ctx, target, kReadCannotOpen);
    return decode(ctx, in, target);
}

void report_image_status(GlobalRecord *ctx, int status)
{
    // Unopenable files give warning 36 and memory shortage gives warning 53. Unsupported TIFF
    // features and every other failing status give error 123 with their own message.
    switch (status) {
    case kReadOk:
        return;
    case kReadCannotOpen:
        warnin(ctx, 36);
        return;
    case kReadNoMemory:
        warnin(ctx, 53);
        return;
    case kReadTiffUnsupported:
        qqerror(ctx, 123, "Not supported TIFF feature");
        return;
    default:
        qqerror(ctx, 123, "Syntax error in image file");
        return;
    }
}

} // namespace kavrix
