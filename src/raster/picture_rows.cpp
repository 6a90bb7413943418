// The rows of a picture for the raster writers: colour triples, or palette
// indices from the colour table or from the octree quantiser.

#include "raster/picture_rows.h"

#include <algorithm>
#include <new>

#include "raster/raster.h"

namespace kavrix {

// Row r of the picture as red, green, blue triples, read from y + r through qqprdr.
void read_rgb_row(GlobalRecord *ctx, const RasterPicture &p, int r, std::uint8_t *out)
{
    qqprdr(ctx, p.deviceCode, out, p.x, p.y + r, p.width, 1, 1);
}

// Must run before row and put_triples. Without the quantiser the palette is the picture's colour
// table, unpacked with red from bits 16-23; with it, every row is read once here to fill the
// octree, and row reads each again to map it.
int PaletteRows::open(GlobalRecord *ctx, const RasterPicture &p)
{
    ctx_ = ctx;
    picture_ = p;
    quantise_ = picture_needs_quantiser(p);
    // A negative width gives empty buffers.
    const auto width = static_cast<std::size_t>(std::max(p.width, 0));
    try {
        indices_.assign(width, 0);
        if (quantise_) rgb_.assign(3 * width, 0);
    } catch (const std::bad_alloc &) {
        return kWriteNoMemory;
    }
    if (!quantise_) {
        for (int i = 0; i < 256; ++i) {
            red[i] = static_cast<std::uint8_t>((p.colourTable[i] >> 16) & 0xFF);
            green[i] = static_cast<std::uint8_t>((p.colourTable[i] >> 8) & 0xFF);
            blue[i] = static_cast<std::uint8_t>(p.colourTable[i] & 0xFF);
        }
        return kWriteOk;
    }
    if (!start_octree(tree_)) return kWriteNoMemory;
    for (int r = 0; r < p.height; ++r) {
        read_rgb_row(ctx, p, r, rgb_.data());
        add_colours(tree_, rgb_.data(), width);
    }
    qqoctvlt(tree_, red, green, blue);
    return kWriteOk;
}

std::uint8_t PaletteRows::entry_of_table_index(int index) const
{
    // Without the quantiser indices are the table's own; with it a table index becomes the octree
    // entry of that table colour.
    if (!quantise_) return static_cast<std::uint8_t>(index & 0xFF);
    const int colour = picture_.colourTable[index & 0xFF];
    return qqoctclr(tree_, static_cast<std::uint8_t>((colour >> 16) & 0xFF),
                    static_cast<std::uint8_t>((colour >> 8) & 0xFF),
                    static_cast<std::uint8_t>(colour & 0xFF));
}

void PaletteRows::put_triples(std::uint8_t (&out)[3 * 256]) const
{
    for (int i = 0; i < 256; ++i) {
        out[3 * i] = red[i];
        out[3 * i + 1] = green[i];
        out[3 * i + 2] = blue[i];
    }
}

// The returned row lives in indices_ and is overwritten by the next call.
const std::uint8_t *PaletteRows::row(int r)
{
    if (!quantise_) {
        qqprdr(ctx_, picture_.deviceCode, indices_.data(), picture_.x, picture_.y + r,
               picture_.width, 1, 0);
        return indices_.data();
    }
    read_rgb_row(ctx_, picture_, r, rgb_.data());
    map_colours(tree_, rgb_.data(), indices_.size(), indices_.data());
    return indices_.data();
}

} // namespace kavrix
