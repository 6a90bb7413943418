// The page of the raster PostScript and raster PDF files: its size and
// origin, and the scaling that fits the picture onto it, turned by 90
// degrees when the picture is wider than high.
#pragma once
#ifndef KAVRIX_BUILDING
#error "raster_page.h is internal to the Kavrix library"
#endif

#include <algorithm>
#include <string>

#include "raster/writers/raster_writer.h"

namespace kavrix {

// Half plot units (0.05 mm) to points: 72 / 508.
inline constexpr double kPointsPerHalfUnit = 0.1417322835;

struct RasterPage {
    double width, height;    // P and Q in half plot units: the hardware page, else 3900 x 5600
    double originX, originY; // in half plot units: the hardware origin, else (150, 200)
    bool landscape;          // the picture is wider than high: turned by 90 degrees
    double scaleX, scaleY;   // the picture's size on the page in points
};

inline RasterPage raster_page(const RasterPicture &p, const RasterSettings &s)
{
    RasterPage page{};
    page.width = s.hwPageSet == 1 ? 2.0 * s.hwPageWidth : 3900.0;
    page.height = s.hwPageSet == 1 ? 2.0 * s.hwPageHeight : 5600.0;
    page.originX = s.hwOriginSet == 1 ? 2.0 * s.hwOriginX : 150.0;
    page.originY = s.hwOriginSet == 1 ? 2.0 * s.hwOriginY : 200.0;
    page.landscape = p.height < p.width;
    // The picture keeps its aspect and fills the page in the limiting direction.
    const double across = page.landscape ? page.height : page.width;
    const double along = page.landscape ? page.width : page.height;
    const double f = std::min(across / p.width, along / p.height);
    page.scaleX = f * p.width * kPointsPerHalfUnit;
    page.scaleY = f * p.height * kPointsPerHalfUnit;
    return page;
}

// v with the given number of decimals, as the kernel formats numbers.
std::string fixed_decimals(double v, int decimals);

} // namespace kavrix
