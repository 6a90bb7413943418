// The raster PostScript writer: a one-page PostScript file that shows the
// picture as an RGB image scaled to fit the page (PostScript Language
// Reference, 3rd edition: image dictionaries of ImageType 1, ASCIIHexDecode).
//
// File layout, text lines:
//   %!PS-Adobe-2.0, %%BoundingBox, %%Creator
//   the origin's translation, /DeviceRGB setcolorspace
//   gsave with the page's translation (and 90 rotate for wide pictures),
//   the scale, the image dictionary with the data source currentfile
//   the pixels top row first as upper-case hexadecimal red, green, blue,
//   80 characters a line, then "> grestore showpage" (">" ends the data)

#include <new>
#include <string>
#include <vector>

#include "kavrix.h"
#include "kernel/kernel.h"
#include "raster/picture_rows.h"
#include "raster/raster_page.h"

namespace kavrix {

namespace {

constexpr std::size_t kHexLine = 80; // characters of one data line

std::string header(const RasterPicture &p, const RasterPage &page)
{
    const double k = kPointsPerHalfUnit;
    const double ox = page.originX, oy = page.originY;
    std::string text = "%!PS-Adobe-2.0\n%%BoundingBox:";
    for (const double v : {ox * k, oy * k, (ox + page.width) * k + 1, (oy + page.height) * k + 1})
        text += " " + std::to_string(truncate_to_int(v));
    text += "\n%%Creator: KAVRIX  " + fixed_decimals(getver(), 1) + "\n";
    text += fixed_decimals(ox * k, 3) + " " + fixed_decimals(oy * k, 3) + " translate \n";
    text += "/DeviceRGB setcolorspace\n";
    text += "gsave " + fixed_decimals(page.landscape ? page.width * k : 0.0, 3) + " " +
            fixed_decimals(0.0, 3) + " translate ";
    if (page.landscape) text += "90 rotate";
    text +=
        "\n" + fixed_decimals(page.scaleX, 3) + " " + fixed_decimals(page.scaleY, 3) + " scale \n";
    const std::string w = std::to_string(p.width), h = std::to_string(p.height);
    text += "<<\n/ImageType 1\n/Width " + w + "\n/Height " + h +
            "\n/BitsPerComponent 8\n/Decode [0 1 0 1 0 1]\n/ImageMatrix [" + w + " 0 0 -" + h +
            " 0 " + h + "] \n/DataSource currentfile /ASCIIHexDecode filter\n>> image\n";
    return text;
}

// Appends the bytes as hexadecimal, breaking lines every 80 characters;
// column counts the characters of the current line.
void append_hex(std::string &out, const std::uint8_t *bytes, std::size_t n, std::size_t &column)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < n; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
        column += 2;
        if (column == kHexLine) {
            out += '\n';
            column = 0;
        }
    }
}

} // namespace

std::string fixed_decimals(double v, int decimals)
{
    char text[64];
    const int n = qqfcha(v, decimals, text, sizeof text - 1, 0);
    return std::string(text, static_cast<std::size_t>(n));
}

int qqpps(GlobalRecord *ctx, const RasterPicture &p, const RasterSettings &s, RasterSink &sink)
{
    if (p.width < 1 || p.height < 1) return kWriteNoMemory;
    std::vector<std::uint8_t> rgb;
    std::string hex;
    try {
        rgb.assign(3 * static_cast<std::size_t>(p.width), 0);
        hex.reserve(6 * static_cast<std::size_t>(p.width) +
                    6 * static_cast<std::size_t>(p.width) / kHexLine + 2);
    } catch (const std::bad_alloc &) {
        return kWriteNoMemory;
    }
    const std::string text = header(p, raster_page(p, s));
    sink.put(text.data(), text.size());
    std::size_t column = 0;
    for (int r = 0; r < p.height && !sink.failed(); ++r) {
        read_rgb_row(ctx, p, r, rgb.data());
        hex.clear();
        append_hex(hex, rgb.data(), rgb.size(), column);
        sink.put(hex.data(), hex.size());
    }
    if (column > 0) sink.put_text("\n");
    sink.put_text("> grestore showpage\n");
    return kWriteOk;
}

} // namespace kavrix
