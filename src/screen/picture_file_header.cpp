// The header of the library's picture file, shared by the screen windows and
// the memory raster: 80 bytes of text without line ends.
//
//   0   "!Bitmap KAVRIX " (the signature; readers compare its first 14 bytes)
//   15  the writer's tag: "GL   ", "WIN  ", "VIRT ", "X11  " or "OSX  "
//   20  fields 1 to 8, each right-aligned in 5 characters and a blank
//   68  field 9 in 5 characters
//   73  seven blanks
// Fields: width, height, bits per pixel, bytes per row, bits per stored
// pixel, 32, 0, pixel kind, palette offset. The rows follow from byte 80.

#include <sys/types.h>

#include <cstdint>
#include <cstring>

#include "kernel/kernel.h"
#include "screen/screen.h"

namespace kavrix {

namespace {

constexpr char kSignature[] = "!Bitmap KAVRIX ";
constexpr int kComparedSignature = 14;
constexpr int kFieldsStart = 20;
constexpr const char *kTags[] = {"GL   ", "WIN  ", "VIRT ", "X11  ", "OSX  "};

bool is_gap(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

bool format_picture_header(char out[kPictureHeaderBytes], const int fields[kPictureHeaderFields],
                           int kind)
{
    if (kind < kPictureOpenGl || kind > kPictureOsx) return false;
    for (int i = 0; i < kPictureHeaderFields; ++i)
        if (fields[i] < -9999 || fields[i] > 99999) return false;
    std::memset(out, ' ', kPictureHeaderBytes);
    std::memcpy(out, kSignature, 15);
    std::memcpy(out + 15, kTags[kind], 5);
    for (int i = 0; i < kPictureHeaderFields; ++i) {
        char number[8];
        qqicha(fields[i], number, sizeof number, 5, 0);
        std::memcpy(out + kFieldsStart + 6 * i, number, 5);
    }
    return true;
}

bool qqWriteImageHeader(std::FILE *file, const int fields[kPictureHeaderFields], int kind)
{
    char header[kPictureHeaderBytes];
    if (file == nullptr || !format_picture_header(header, fields, kind)) return false;
    return std::fwrite(header, 1, sizeof header, file) == sizeof header;
}

int qqReadImageHeader(std::FILE *file, int fields[kPictureHeaderFields])
{
    char header[kPictureHeaderBytes + 1] = {};
    if (file == nullptr || std::fread(header, 1, kPictureHeaderBytes, file) != kPictureHeaderBytes)
        return 1;
    if (std::memcmp(header, kSignature, kComparedSignature) != 0) return 1;
    // Words are separated by blanks and tabs; a zero byte ends the text the
    // way a line end does.
    const char *text = header + kFieldsStart;
    int words = 0;
    for (const char *p = text; *p != '\0';) {
        while (*p != '\0' && is_gap(*p)) ++p;
        if (*p == '\0') break;
        ++words;
        while (*p != '\0' && !is_gap(*p)) ++p;
    }
    if (words < kPictureHeaderFields) return 1;
    for (int i = 0; i < kPictureHeaderFields; ++i) fields[i] = qqgint(text, i + 1);
    return 0;
}

namespace {

// The bytes from the position to the end of the file, the position kept;
// -1 when the stream cannot seek. Streams in memory have no descriptor to
// ask, so the size is found by seeking.
std::int64_t bytes_left(std::FILE *file)
{
    const off_t at = ftello(file);
    if (at < 0 || fseeko(file, 0, SEEK_END) != 0) return -1;
    const off_t end = ftello(file);
    if (fseeko(file, at, SEEK_SET) != 0 || end < at) return -1;
    return static_cast<std::int64_t>(end - at);
}

} // namespace

int read_picture_fields(std::FILE *file, PictureLayout &h)
{
    int f[kPictureHeaderFields];
    if (qqReadImageHeader(file, f) != 0) return kPictureNotAPicture;
    h = {f[0], f[1], f[3], f[4], f[7], f[8]};
    return 0;
}

int check_picture_layout(std::FILE *file, const PictureLayout &h)
{
    const int b = h.bitsPerPixel;
    if (b != 8 && b != 16 && b != 24 && b != 32) return kPictureNotAPicture;
    if (h.width < 0 || h.height < 0 || h.rowBytes < 0) return kPictureNotAPicture;
    // The rows must be in the file: a short file changes nothing.
    const auto need = static_cast<std::uint64_t>(h.height) * static_cast<std::uint64_t>(h.rowBytes);
    const std::int64_t left = bytes_left(file);
    if (left < 0 || static_cast<std::uint64_t>(left) < need) return kPictureNotAPicture;
    return 0;
}

int read_picture_layout(std::FILE *file, PictureLayout &h)
{
    const int status = read_picture_fields(file, h);
    return status != 0 ? status : check_picture_layout(file, h);
}

std::uint8_t palette_value_index(std::uint8_t c, int base)
{
    if (c == base) return 0;
    // Only the low byte counts: unsigned arithmetic keeps a header's far-off
    // base from overflowing on the way.
    return static_cast<std::uint8_t>(2u * (c - static_cast<unsigned>(base)) - 1u);
}

bool qqGetRowRGB(const std::uint8_t *pixels, std::uint8_t *rgb, int n, int kind)
{
    const bool in_order = kind == 5 || kind == 6;
    if (!in_order && kind != 4 && kind != 7) return false;
    for (int i = 0; i < n; ++i, pixels += 4, rgb += 3) {
        rgb[0] = pixels[in_order ? 0 : 2];
        rgb[1] = pixels[1];
        rgb[2] = pixels[in_order ? 2 : 0];
    }
    return true;
}

} // namespace kavrix
