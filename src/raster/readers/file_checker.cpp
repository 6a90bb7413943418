// The file checker: recognises the kind of a file from its first bytes (the
// picture formats, the metafiles and page formats the library writes) and,
// for pictures, their width and height; with the public enquiries filtyp
// and filsiz. Everything is read through the bounded byte reader, so a
// short, empty or hostile file gives a kind, never a read past its end.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kavrix.h"
#include "raster/readers/bmp_header.h"
#include "raster/readers/byte_reader.h"
#include "raster/readers/file_checker.h"
#include "raster/limits.h"

using namespace kavrix;

namespace kavrix {

namespace {

struct Size {
    int width = 0, height = 0;
};

int clamp_side(std::uint32_t v)
{
    return v > 0x7FFFFFFFu ? 0 : static_cast<int>(v);
}

// The size as the BMP reader reads it; 0, 0 when the headers are damaged.
FileKind check_bmp(ByteReader &in, Size &size)
{
    BmpHeader h;
    if (in.seek(0) && read_bmp_header(in, h) == kReadOk) {
        size.width = h.width;
        size.height = h.height;
    }
    return FileKind::Bmp;
}

FileKind check_gif(ByteReader &in, Size &size)
{
    std::uint8_t h[10];
    if (!in.seek(0) || !in.read(h, 6) || h[2] != 'F' || h[3] != '8') return FileKind::Unknown;
    if (in.read(h + 6, 4)) {
        size.width = load_u16(h + 6, ByteOrder::Little);
        size.height = load_u16(h + 8, ByteOrder::Little);
    }
    return FileKind::Gif;
}

FileKind check_png(ByteReader &in, Size &size)
{
    std::uint8_t h[24];
    if (!in.seek(0) || !in.read(h, 6) || std::memcmp(h + 2, "NG\r\n", 4) != 0)
        return FileKind::Unknown;
    if (in.read(h + 6, 18)) {
        size.width = clamp_side(load_u32(h + 16, ByteOrder::Big));
        size.height = clamp_side(load_u32(h + 20, ByteOrder::Big));
    }
    return FileKind::Png;
}

// The first directory: width, height, and whether the file holds 5
// uncompressed grey samples per pixel (the layout ldimg loads whole).
FileKind check_tiff(ByteReader &in, ByteOrder order, Size &size)
{
    std::uint16_t magic = 0, count = 0;
    std::uint32_t offset = 0;
    if (!in.seek(2) || !in.u16(magic, order) || magic != 42) return FileKind::Unknown;
    if (!in.u32(offset, order) || !in.seek(offset) || !in.u16(count, order)) return FileKind::Tiff;
    int compression = 0, photometric = -1, samples = 1;
    for (int i = 0; i < std::min<int>(count, raster_limits::kMaxTiffDirectoryEntries); ++i) {
        std::uint8_t e[12];
        if (!in.read(e, sizeof e)) break;
        const int tag = load_u16(e, order), type = load_u16(e + 2, order);
        const std::uint32_t value =
            type == 4 ? load_u32(e + 8, order) : std::uint32_t{load_u16(e + 8, order)};
        if (tag == 256) size.width = clamp_side(value);
        if (tag == 257) size.height = clamp_side(value);
        if (tag == 259) compression = load_u16(e + 8, order);
        if (tag == 262) photometric = load_u16(e + 8, order);
        if (tag == 277) samples = load_u16(e + 8, order);
    }
    if (compression == 1 && photometric == 1 && samples == 5) return FileKind::FiveSampleTiff;
    return FileKind::Tiff;
}

FileKind check_binary(ByteReader &in, Size &size)
{
    std::uint8_t h[2];
    if (!in.read(h, 2)) return FileKind::Unknown;
    if (h[0] == 'B' && h[1] == 'M') return check_bmp(in, size);
    if (h[0] == 'G' && h[1] == 'I') return check_gif(in, size);
    if (h[0] == 0x89 && h[1] == 'P') return check_png(in, size);
    if (h[0] == 'I' && h[1] == 'I') return check_tiff(in, ByteOrder::Little, size);
    if (h[0] == 'M' && h[1] == 'M') return check_tiff(in, ByteOrder::Big, size);
    return FileKind::Unknown;
}

// The decimal number in five characters of the picture file's header.
int header_number(const std::uint8_t *h)
{
    int v = 0;
    for (int i = 0; i < 5; ++i)
        if (h[i] >= '0' && h[i] <= '9') v = 10 * v + (h[i] - '0');
    return v;
}

FileKind check_signatures(ByteReader &in, Size &size)
{
    std::uint8_t h[31] = {};
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(in.size(), sizeof h));
    if (!in.rewind() || !in.read(h, n)) return FileKind::Unknown;
    static const std::uint8_t kWmf[6] = {1, 0, 9, 0, 0, 3};
    if (n >= 6 && std::memcmp(h, kWmf, 6) == 0) return FileKind::WindowsMetafile;
    if (n >= 2 && h[0] == 0xD7 && h[1] == 0xCD) return FileKind::PlaceableMetafile;
    if (n >= 7 && std::memcmp(h, "!Bitmap", 7) == 0) {
        if (n >= 31) {
            size.width = header_number(h + 20);
            size.height = header_number(h + 26);
        }
        return FileKind::PictureFile;
    }
    // A binary CGM opens with BEGIN METAFILE: class 0, element id 1.
    if (n >= 2 && (h[0] >> 4) == 0 && ((load_u16(h, ByteOrder::Big) >> 5) & 0x7F) == 1)
        return FileKind::Cgm;
    return FileKind::Unknown;
}

// The first text line, up to 81 characters; no line at all is kind 0.
FileKind check_text(ByteReader &in)
{
    char line[82] = {};
    if (!in.rewind()) return FileKind::Unknown;
    int n = 0;
    for (int c = in.next_byte(); c != -1 && c != '\n' && n < 81; c = in.next_byte())
        line[n++] = static_cast<char>(c);
    if (n == 0 && in.size() == 0) return FileKind::Unknown;
    if (std::strncmp(line, " SP1", 4) == 0) return FileKind::Hpgl;
    if (std::strncmp(line, "%!PS-Adobe", 10) == 0) return FileKind::PostScript;
    if (std::strncmp(line, "%PDF-", 5) == 0) return FileKind::Pdf;
    return FileKind::Gkslin;
}

bool has_size(FileKind kind)
{
    switch (kind) {
    case FileKind::Bmp:
    case FileKind::Gif:
    case FileKind::Png:
    case FileKind::Tiff:
    case FileKind::FiveSampleTiff:
    case FileKind::PictureFile:
        return true;
    default:
        return false;
    }
}

} // namespace

FileKind check_file_kind(ByteReader &in, int &width, int &height)
{
    Size size;
    FileKind kind = check_binary(in, size);
    if (kind == FileKind::Unknown) kind = check_signatures(in, size);
    if (kind == FileKind::Unknown) kind = check_text(in);
    width = has_size(kind) ? size.width : 0;
    height = has_size(kind) ? size.height : 0;
    return kind;
}

FileKind qqchkfil(GlobalRecord *ctx, const char *fileName, int &width, int &height)
{
    width = height = 0;
    ByteReader in;
    if (fileName == nullptr || !in.open_file(fileName)) return FileKind::CannotOpen;
    // The CGM test needs a 16-bit word; a shorter file is reported, not fatal.
    if (in.size() < 2) {
        qqerror(ctx, 194, "Unexpected end of CGM file");
        return FileKind::Unknown;
    }
    return check_file_kind(in, width, height);
}

bool is_picture_kind(FileKind kind)
{
    return kind == FileKind::Bmp || kind == FileKind::Gif || kind == FileKind::Png ||
           kind == FileKind::Tiff || kind == FileKind::FiveSampleTiff;
}

int read_picture_kind(GlobalRecord *ctx, const char *fileName, FileKind kind,
                      const ImageTarget &target)
{
    switch (kind) {
    case FileKind::Bmp: return qqpibmp(ctx, fileName, target);
    case FileKind::Gif: return qqpigif(ctx, fileName, target);
    case FileKind::Png: return qqpipng(ctx, fileName, target);
    case FileKind::Tiff:
    case FileKind::FiveSampleTiff: return qqpitif(ctx, fileName, target);
    default: return kReadBadFormat;
    }
}

int public_file_code(FileKind kind, bool sizeCode)
{
    // filtyp and filsiz codes of kinds 0..13; filsiz gives 0 to kinds without a size.
    static const int kTypeCodes[14] = {0, 6, 7, 1, 2, 8, 9, 10, 4, 3, 3, 5, 11, 12};
    const int k = static_cast<int>(kind);
    if (k < 0) return -1;
    if (k > 13) return 0;
    return sizeCode && !has_size(kind) ? 0 : kTypeCodes[k];
}

} // namespace kavrix

extern "C" {

KAVRIX_API int filtyp(const char *cfil)
{
    GlobalRecord *ctx = jqqlev(0, 3, "filtyp");
    if (ctx == nullptr) return 0;
    int w = 0, h = 0;
    const FileKind kind = qqchkfil(ctx, cfil, w, h);
    if (kind == FileKind::CannotOpen) warnc1(ctx, 36, cfil != nullptr ? cfil : "");
    return public_file_code(kind, false);
}

KAVRIX_API int filsiz(const char *cfil, int *nw, int *nh)
{
    GlobalRecord *ctx = jqqlev(0, 3, "filsiz");
    if (ctx == nullptr) return 0;
    int w = 0, h = 0;
    const FileKind kind = qqchkfil(ctx, cfil, w, h);
    if (kind == FileKind::CannotOpen) warnc1(ctx, 36, cfil != nullptr ? cfil : "");
    if (nw != nullptr) *nw = w;
    if (nh != nullptr) *nh = h;
    return public_file_code(kind, true);
}

} // extern "C"
