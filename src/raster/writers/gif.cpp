// The GIF writer (GIF87a, or GIF89a with a transparent colour as its
// graphic control extension). Pictures with true colours are reduced to
// 256 colours by the octree quantiser first.
//
// File layout, 16-bit numbers little-endian:
//   "GIF87a" or "GIF89a"
//   logical screen: width, height, F7 (global table of 256 entries, 8-bit
//                   colour resolution), background index, aspect 0
//   global colour table: 256 x red, green, blue
//   GIF89a only: graphic control extension 21 F9 04 01, delay 0,
//                transparent index (the background index), 00
// The background index is the colour table's; in the palette of a
// quantised picture it is the entry of the background's colour.
//   image descriptor: 2C, left 0, top 0, width, height, 00
//   LZW minimum code size 8, the codes in sub-blocks of up to 255 bytes
//   (each after its length byte), 00
//   trailer 3B

#include <algorithm>
#include <memory>
#include <new>

#include "raster/gif_lzw.h"
#include "raster/limits.h"
#include "raster/picture_rows.h"

namespace kavrix {

namespace {

// The code packer for the LZW encoder, with its buffer.
struct CodePacker {
    RasterSink *sink;
    std::uint8_t buffer[256] = {};
    int length = 0;
    int freeBits = 8;

    void operator()(int code, int width)
    {
        length = qqgifbuf(code, width, freeBits, buffer, length, *sink);
    }
};

void write_header(const RasterPicture &p, const RasterSettings &s, const PaletteRows &palette,
                  RasterSink &sink)
{
    const bool transparent = s.gifTransparency == 1;
    // The background of a quantised picture is the palette entry of its
    // colour, not the table index, which names some other colour there.
    const std::uint8_t background = palette.entry_of_table_index(s.backgroundIndex);
    sink.put_text(transparent ? "GIF89a" : "GIF87a");
    sink.put_le16(static_cast<std::uint32_t>(p.width));
    sink.put_le16(static_cast<std::uint32_t>(p.height));
    const std::uint8_t screen[3] = {0xF7, background, 0};
    sink.put(screen, sizeof screen);
    std::uint8_t table[3 * 256];
    palette.put_triples(table);
    sink.put(table, sizeof table);
    if (transparent) {
        const std::uint8_t control[8] = {0x21, 0xF9, 0x04, 0x01, 0, 0, background, 0};
        sink.put(control, sizeof control);
    }
    sink.put("\x2C\0\0\0\0", 5);
    sink.put_le16(static_cast<std::uint32_t>(p.width));
    sink.put_le16(static_cast<std::uint32_t>(p.height));
    const std::uint8_t packed_and_code_size[2] = {0, 8};
    sink.put(packed_and_code_size, 2);
}

} // namespace

int qqgifbuf(int code, int width, int &freeBits, std::uint8_t *buffer, int length, RasterSink &sink)
{
    if (width < 0) {
        const int n = length + (freeBits < 8 ? 1 : 0);
        if (n > 0) {
            const auto count = static_cast<std::uint8_t>(n);
            sink.put(&count, 1);
            sink.put(buffer, static_cast<std::size_t>(n));
        }
        freeBits = 8;
        return 0;
    }
    while (width > 0) {
        if (freeBits == 8) buffer[length] = 0;
        const int taken = std::min(width, freeBits);
        buffer[length] = static_cast<std::uint8_t>(buffer[length] |
                                                   ((code & ((1 << taken) - 1)) << (8 - freeBits)));
        code >>= taken;
        width -= taken;
        freeBits -= taken;
        if (freeBits > 0) continue;
        freeBits = 8;
        if (++length < 255) continue;
        const std::uint8_t full = 255;
        sink.put(&full, 1);
        sink.put(buffer, 255);
        length = 0;
    }
    return length;
}

int qqpgif(GlobalRecord *ctx, const RasterPicture &p, const RasterSettings &s, RasterSink &sink)
{
    if (p.width < 1 || p.height < 1) return kWriteNoMemory;
    if (p.width > raster_limits::kMaxGifSide || p.height > raster_limits::kMaxGifSide)
        return kWriteTooLarge;
    PaletteRows palette;
    const int status = palette.open(ctx, p);
    if (status != kWriteOk) return status;
    CodePacker packer{&sink};
    // The encoder's tables are large for a stack frame.
    std::unique_ptr<GifLzwEncoder<CodePacker &>> encoder(new (std::nothrow)
                                                             GifLzwEncoder<CodePacker &>(packer));
    if (encoder == nullptr) return kWriteNoMemory;
    write_header(p, s, palette, sink);
    for (int r = 0; r < p.height && !sink.failed(); ++r)
        encoder->add(palette.row(r), static_cast<std::size_t>(p.width));
    encoder->finish();
    packer(0, -1);
    const std::uint8_t end[2] = {0, 0x3B};
    sink.put(end, 2);
    return kWriteOk;
}

} // namespace kavrix
