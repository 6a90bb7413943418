// The PPM writer: binary PPM ("P6", Netpbm), the rows top first as red,
// green, blue bytes after the header "P6\n<width> <height>\n255\n".

#include <new>
#include <string>
#include <vector>

#include "raster/picture_rows.h"

namespace kavrix {

int qqpppm(GlobalRecord *ctx, const RasterPicture &p, const RasterSettings &, RasterSink &sink)
{
    if (p.width < 1 || p.height < 1) return kWriteNoMemory;
    std::vector<std::uint8_t> row;
    try {
        row.assign(3 * static_cast<std::size_t>(p.width), 0);
    } catch (const std::bad_alloc &) {
        return kWriteNoMemory;
    }
    const std::string header =
        "P6\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n255\n";
    sink.put(header.data(), header.size());
    for (int r = 0; r < p.height && !sink.failed(); ++r) {
        read_rgb_row(ctx, p, r, row.data());
        sink.put(row.data(), row.size());
    }
    return kWriteOk;
}

} // namespace kavrix
