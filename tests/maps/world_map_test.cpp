// World maps from the library's map data, read by ghostscript and poppler:
// land, sea and lakes are shaded where they are, in every projection family.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "axes/axes.h"
#include "device/plot_fixture.h"
#include "support/ghostscript.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

struct FamilyMap {
    const char *projection;
    double xa, xe, xs, ya, ye, ys;
    double land[2]; // a point inside a continent
    double sea[2];  // a point in an ocean
};

// The middle of the Caspian Sea, the largest lake of the continent file.
constexpr double kCaspian[2] = {51, 42};

// One map per projection family, each with a land and a sea probe.
const FamilyMap kFamilyMaps[4] = {
    {"CYLI", -180, 180, 90, -90, 90, 30, {20, 10}, {-35, 5}},
    {"AITO", -180, 180, 90, -90, 90, 30, {100, 65}, {-150, -20}},
    {"CONF", -30, 50, 20, 30, 70, 10, {2, 47}, {-20, 45}},
    {"ORTH", -180, 180, 30, -90, 90, 30, {20, 8}, {-35, -20}},
};

class WorldMapTest : public test::PlotTest {};

TEST_F(WorldMapTest, EveryFamilyShowsLandAndSeaWhereTheyAre)
{
    metafl("PDF");
    setfil("world.pdf");
    kavini();
    messages->attach();
    ctx = test::record();
    ctx->kernel.protocolMode = 0;
    labels("MAP", "XY");
    labdig(-1, "XY");
    double probes[4][3][2];
    for (int i = 0; i < 4; ++i) {
        const FamilyMap &m = kFamilyMaps[i];
        axspos(350 + (i % 2) * 1400, 800 + (i / 2) * 950);
        axslen(1100, 550);
        projct(m.projection);
        grafmp(m.xa, m.xe, m.xa, m.xs, m.ya, m.ye, m.ya, m.ys);
        color("BLUE");
        shdmap("SEA");
        color("GREEN");
        shdmap("LAND");
        color("RED");
        shdpat(16);
        shdmap("LAKE");
        shdpat(0);
        color("FORE");
        mapopt("BOTH", "WORL");
        world();
        gridmp(1, 1);
        for (int k = 0; k < 3; ++k) {
            const double *p = k == 0 ? m.land : k == 1 ? m.sea : kCaspian;
            double x = 0, y = 0;
            qqpos2(ctx, p[0], p[1], x, y);
            probes[i][k][0] = x;
            probes[i][k][1] = y;
        }
        endgrf();
    }
    kavfin();
    EXPECT_EQ(messages->take(), "");
    if (const char *keep = std::getenv("KAVRIX_KEEP_WORLD_PAGE"))
        std::filesystem::copy_file("world.pdf", keep, std::filesystem::copy_options::overwrite_existing);

    if (!test::ghostscript_available()) GTEST_SKIP() << "gs not installed";
    // The default page is 782 by 553 points.
    const test::Rendering r = test::render_with_ghostscript("world.pdf", 72, 782, 553);
    ASSERT_EQ(r.status, 0) << r.errors;
    const test::RenderedPage &page = r.pages.at(0);
    const test::ToolRun poppler = test::run_tool("pdftoppm -r 72 -png -singlefile world.pdf poppler");
    ASSERT_TRUE(poppler.ok) << poppler.output;
    const test::DecodedImage popplerPage = test::decode_png("poppler.png");
    const double scale = 782.0 / ctx->kernel.pageWidth; // pixels per plot unit
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kFamilyMaps[i].projection);
        for (int k = 0; k < 3; ++k) {
            const int x = int(probes[i][k][0] * scale), y = int(probes[i][k][1] * scale);
            const test::Rgb gs = page.at(x, y);
            const int pp = test::rgb_at(popplerPage, x, y);
            const test::Rgb pop = {pp >> 16, (pp >> 8) & 255, pp & 255};
            for (const test::Rgb &c : {gs, pop}) {
                // The fills are lines one plot unit apart: a reader that
                // smooths them shows a darker shade of their colour.
                const bool land = c.g > 120 && c.r < 60 && c.b < 60;
                const bool sea = c.b > 120 && c.r < 60 && c.g < 60;
                const bool lake = c.r > 120 && c.g < 60 && c.b < 60;
                // The Caspian is shown on the maps that reach it.
                if (k == 2 && i == 2) continue;
                EXPECT_TRUE(k == 0 ? land : k == 1 ? sea : lake)
                    << "probe " << k << ": " << c.r << "," << c.g << "," << c.b;
            }
        }
    }
}

} // namespace
} // namespace kavrix
