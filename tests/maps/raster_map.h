// A map on an RGB PNG page whose pixels come back through Pillow, for the
// tests that probe shaded maps.
#pragma once

#include <array>
#include <filesystem>

#include "axes/axes.h"
#include "device/plot_fixture.h"
#include "support/real_readers.h"

namespace kavrix::test {

class RasterMapTest : public PlotTest {
protected:
    // Opens the page and a map of the projection and ranges, 2400 by 1500
    // plot units at (300, 1800) (with defaultAxes the page's own axis
    // position and lengths), labelled every 30 degrees without text.
    void open_map(const char *projection, double xa, double xe, double ya, double ye,
                  bool defaultAxes = false)
    {
        imgfmt("RGB");
        metafl("PNG");
        setfil("map.png");
        kavini();
        messages->attach();
        ctx = record();
        ctx->kernel.protocolMode = 0;
        if (!defaultAxes) {
            axspos(300, 1800);
            axslen(2400, 1500);
        }
        noclip();
        projct(projection);
        labels("NONE", "XY");
        grafmp(xa, xe, xa, 30, ya, ye, ya, 30);
    }

    // Page pixel of a map point, while the map is open.
    std::array<int, 2> where(double lon, double lat)
    {
        double x = 0, y = 0;
        qqpos2(ctx, lon, lat, x, y);
        return {static_cast<int>(x * scale() + 0.5), static_cast<int>(y * scale() + 0.5)};
    }

    // Pixels per plot unit of the default page's 853-pixel picture.
    double scale() const { return 853.0 / ctx->kernel.pageWidth; }

    DecodedImage close_map()
    {
        endgrf();
        kavfin();
        DecodedImage image = decode_png("map.png");
        std::filesystem::remove("map.png"); // the next plot takes the name again
        return image;
    }
};

} // namespace kavrix::test
