// The decoded image store and what the image readers share: their status
// codes, where their rows go (the store, or straight onto the screen or the
// memory raster), the window cut and the scaled plot of a stored picture,
// and the readers' entries.
#pragma once
#ifndef KAVRIX_BUILDING
#error "image_store.h is internal to the Kavrix library"
#endif

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "kernel/global_record.h"

namespace kavrix {

class ByteReader;

// A decoded picture, rows from the top down. The record and its planes
// belong to the thread's record (raster.imageStore).
struct ImageStore {
    std::unique_ptr<std::uint8_t[]> rgbRows;   // width x height x 3 bytes: red, green, blue
    std::unique_ptr<std::uint8_t[]> alphaRows; // width x height opacities (255 opaque), or null
    int pixelWidth;
    int pixelHeight;
    int clipWidth;   // clip size in device pixels given to the reader, used when the
    int clipHeight;  //   stored picture is plotted later
    int alphaUnused; // 1: alphaRows holds nothing valid (the reader composited the
                     //    picture with the file's background); cut and scaler drop it
};

// Status of the readers and the store operations.
enum ImageReadStatus : int {
    kReadOk = 0,
    kReadCannotOpen = -1,
    kReadNoMemory = -2,     // also a picture beyond the readers' pixel cap
    kReadBadFormat = -3,    // data the reader does not accept, or a window outside the picture
    kReadInflateError = -4, // PNG image data that does not inflate, or ends early
    kReadPaletteIndex = -5, // a PNG palette index beyond the palette, or a short TIFF palette
    kReadInflateEnd = -6,   // the PNG inflate stream cannot be ended cleanly
    kReadTiffUnsupported = -11,
    kReadTiffOverflow = -12, // TIFF data that does not fit its buffers, or a short array
};

// Where a reader puts the picture: mode 0 the image store (created anew,
// positions unused), any other mode is the device code whose page gets the
// rows with the picture's top left pixel at (x, y), cut to the clip size.
struct ImageTarget {
    int mode;
    int clipWidth, clipHeight;
    int x, y;
};

// Whether a picture of width x height lies within the readers' pixel cap:
// kReadOk, kReadBadFormat for a side below 1, kReadNoMemory beyond the cap.
[[nodiscard]] int check_picture_size(long long width, long long height);

// A store record not attached to any thread with zeroed planes for
// width x height pixels (size checked by check_picture_size), or null.
[[nodiscard]] std::unique_ptr<ImageStore> new_image_store(int width, int height, bool withAlpha);

// One colour byte of a pixel of opacity alpha over old: the integer part
// of a fresh + (1 - a) old + 0.5 with a = alpha / 255.
inline std::uint8_t blend_byte(std::uint8_t alpha, std::uint8_t fresh, std::uint8_t old)
{
    const double a = alpha / 255.0;
    return static_cast<std::uint8_t>(a * fresh + (1.0 - a) * old + 0.5);
}

// A new store of width x height zero pixels (and an opacity plane when
// asked) in place of any store the thread had; kReadOk or kReadNoMemory.
[[nodiscard]] int create_image_store(GlobalRecord *ctx, int width, int height, int clipWidth,
                                     int clipHeight, bool withAlpha, int alphaUnused);
// What a reader does once it knows the picture's size: in store mode the
// thread gets a new store with the target's clip size (create_image_store);
// plot mode needs none. kReadOk, or the status of the store's creation.
[[nodiscard]] int create_target_store(GlobalRecord *ctx, const ImageTarget &target, int width,
                                      int height, bool withAlpha = false, int alphaUnused = 0);
// Frees the thread's store; nothing when there is none.
void free_image_store(GlobalRecord *ctx);

// Copies n pixels (and opacities when alpha is given) into row `row` of the
// store at column x; rows and columns outside the store are dropped.
void qqRowStore(GlobalRecord *ctx, const std::uint8_t *rgb, const std::uint8_t *alpha, int x,
                int row, int n);

// Writes n RGB pixels at device pixel (x, y), cut to the clip size; with
// alpha each pixel is blended with what the page holds (work: 3 n bytes).
// Device codes up to 100 are screen windows, higher ones the memory raster.
void qqRowPlot(GlobalRecord *ctx, const std::uint8_t *rgb, const std::uint8_t *alpha,
               std::uint8_t *work, int x, int y, int n, int clipWidth, int clipHeight, int device);

// The row output of one reader call: rows at picture coordinates go to the
// store or to the device at the target's position. Pixels outside the
// picture are dropped here, so that damaged data never draws beside it.
class ImageRows {
public:
    ImageRows(GlobalRecord *ctx, const ImageTarget &target, int width, int height)
        : ctx_(ctx), target_(target), width_(width), height_(height)
    {
    }
    // Makes room for blending rows of up to n pixels; false without memory.
    [[nodiscard]] bool reserve_blending(int n);
    void emit(const std::uint8_t *rgb, const std::uint8_t *alpha, int column, int row, int n);

private:
    GlobalRecord *ctx_;
    ImageTarget target_;
    int width_, height_;
    std::vector<std::uint8_t> work_;
};

// Plots every row of a store at (x, y + row) on the device given as mode,
// cut to the store's clip size, blended by its opacities when it has valid
// ones; kReadOk, or kReadNoMemory when the blending row is missing.
[[nodiscard]] int plot_image_store(GlobalRecord *ctx, const ImageStore &store, int mode, int x,
                                   int y);

// qqpgrow: n -1 frees the store; otherwise copies pixels x .. x + n - 1 of
// a row into buffer (3 n bytes). Requests outside the picture copy nothing.
void qqpgrow(GlobalRecord *ctx, std::uint8_t *buffer, int x, int row, int n);

// Replaces the store by its window of w x h pixels at (x, y): kReadOk,
// kReadBadFormat for a window not inside the picture, kReadNoMemory; the
// store stays on failure.
[[nodiscard]] int qqpiwin(GlobalRecord *ctx, int x, int y, int w, int h);

// Brings the stored picture to width x height and plots it at (x, y) on
// the device given as mode, clipped to the store's clip size. The store is
// always freed. kReadOk, kReadBadFormat for a size below 1, kReadNoMemory.
[[nodiscard]] int qqpiscl(GlobalRecord *ctx, int mode, int width, int height, int x, int y);

// Bilinear scaling of one store into another of any size (its planes
// allocated; the alpha plane is scaled when both have one).
void qqimgscl(const ImageStore &from, ImageStore &to);

// Turns a reader's status into the public routines' messages: warning 36
// or 53, error 123 "Not supported TIFF feature" or "Syntax error in image
// file"; nothing for kReadOk.
void report_image_status(GlobalRecord *ctx, int status);

// The end of every reader call: in store mode a failure frees the store.
// Returns the status.
int finish_image_read(GlobalRecord *ctx, const ImageTarget &target, int status);

// Opens the file (kReadCannotOpen when that fails) and decodes it.
using ImageDecoder = int (*)(GlobalRecord *ctx, ByteReader &in, const ImageTarget &target);
[[nodiscard]] int read_image_file(GlobalRecord *ctx, const char *fileName,
                                  const ImageTarget &target, ImageDecoder decode);

// ---- The readers. Each decodes the first picture of a file to the target
// and returns its status; in store mode a failed read leaves no store.
[[nodiscard]] int qqpibmp(GlobalRecord *ctx, const char *fileName, const ImageTarget &target);
[[nodiscard]] int qqpigif(GlobalRecord *ctx, const char *fileName, const ImageTarget &target);
[[nodiscard]] int qqpipng(GlobalRecord *ctx, const char *fileName, const ImageTarget &target);
[[nodiscard]] int qqpitif(GlobalRecord *ctx, const char *fileName, const ImageTarget &target);

// The same decoders over any bounded reader (the fuzz targets read memory).
[[nodiscard]] int decode_bmp(GlobalRecord *ctx, ByteReader &in, const ImageTarget &target);
[[nodiscard]] int decode_gif(GlobalRecord *ctx, ByteReader &in, const ImageTarget &target);
[[nodiscard]] int decode_png(GlobalRecord *ctx, ByteReader &in, const ImageTarget &target);
[[nodiscard]] int decode_tiff(GlobalRecord *ctx, ByteReader &in, const ImageTarget &target);

// Loads a 5-sample 16-bit TIFF file into an array of capacity elements for
// ldimg: mode -1 the high bytes of samples 2, 1, 0 packed as bytes, 0 the
// five sample planes one after another, 1..5 that sample alone. Returns the
// number of elements written, or a negative status.
[[nodiscard]] long long qqpltif(GlobalRecord *ctx, const char *fileName, std::uint16_t *array,
                                long long capacity, int mode);
[[nodiscard]] long long load_five_sample_tiff(ByteReader &in, std::uint16_t *array,
                                              long long capacity, int mode);

} // namespace kavrix
