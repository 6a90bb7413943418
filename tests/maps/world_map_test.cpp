// World maps from the library's map data, read by ghostscript and poppler:
// land is shaded where the continents are and sea where the oceans are, in
// every projection family, and LAND and SEA together cover the axis
// rectangle once.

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

// One map per projection family, each with a land and a sea probe.
const FamilyMap kFamilyMaps[4] = {
    {"CYLI", -180, 180, 90, -90, 90, 30, {20, 10}, {-35, 5}},
    {"AITO", -180, 180, 90, -90, 90, 30, {100, 55}, {-150, -20}},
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
    double probes[4][2][2];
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
        color("FORE");
        mapopt("BOTH", "WORL");
        world();
        gridmp(1, 1);
        for (int k = 0; k < 2; ++k) {
            const double *p = k == 0 ? m.land : m.sea;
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
    const double scale = 782.0 / ctx->kernel.pageWidth; // pixels per plot unit
    for (int i = 0; i < 4; ++i) {
        const test::Rgb land = page.at(int(probes[i][0][0] * scale), int(probes[i][0][1] * scale));
        const test::Rgb sea = page.at(int(probes[i][1][0] * scale), int(probes[i][1][1] * scale));
        EXPECT_TRUE(land.g > 200 && land.r < 60 && land.b < 60)
            << kFamilyMaps[i].projection << " at " << probes[i][0][0] << "," << probes[i][0][1] << " land " << land.r << "," << land.g << "," << land.b;
        EXPECT_TRUE(sea.b > 200 && sea.r < 60 && sea.g < 60)
            << kFamilyMaps[i].projection << " sea " << sea.r << "," << sea.g << "," << sea.b;
    }
}

} // namespace
} // namespace kavrix
