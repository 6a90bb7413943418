// The rows of a picture as the raster writers take them: red, green, blue
// triples, or palette indices with their palette, where a true-colour picture
// is reduced to 256 colours by the octree quantiser first.
#pragma once
#ifndef KAVRIX_BUILDING
#error "picture_rows.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <vector>

#include "raster/writers/octree_quantiser.h"
#include "raster/writers/raster_writer.h"

namespace kavrix {

// Row r (0 the top row of the rectangle) as width triples into out.
void read_rgb_row(GlobalRecord *ctx, const RasterPicture &p, int r, std::uint8_t *out);

// Whether a palette file of the picture needs the quantiser: its pixels are
// read as colours (a deep device, or RGB pixels) and not as table indices.
inline bool picture_needs_quantiser(const RasterPicture &p)
{
    return p.bitsPerPixel > 8 || p.rasterFormat == 1;
}

// The pixels of a palette file, row by row: table indices with the colour
// table as palette, or the quantiser's entries and palette.
class PaletteRows {
public:
    // Prepares the rows; a true-colour picture is read once to build the
    // quantiser's tree. 0, or kWriteNoMemory.
    [[nodiscard]] int open(GlobalRecord *ctx, const RasterPicture &p);

    // One index per pixel of row r; valid until the next call.
    const std::uint8_t *row(int r);

    bool quantised() const { return quantise_; }

    // The palette entry that shows colour-table entry index (taken modulo
    // 256): the index itself, or the quantiser's entry of its colour.
    std::uint8_t entry_of_table_index(int index) const;

    // The palette as 256 red, green, blue triples, as PNG and GIF files hold it.
    void put_triples(std::uint8_t (&out)[3 * 256]) const;

    std::uint8_t red[256], green[256], blue[256]; // the palette

private:
    GlobalRecord *ctx_ = nullptr;
    RasterPicture picture_{};
    bool quantise_ = false;
    Octree tree_;
    std::vector<std::uint8_t> rgb_, indices_;
};

} // namespace kavrix
