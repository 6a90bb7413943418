// A PDF page of eight projections with their grids and degree labels, read
// by ghostscript and poppler: each map is inked and its labels are text.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "device/plot_fixture.h"
#include "support/ghostscript.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

struct PageMap {
    const char *projection;
    double xa, xe, xs, ya, ye, ys;
};

const PageMap kPageMaps[8] = {
    {"CYLI", -180, 180, 90, -90, 90, 30},  {"MERC", -180, 180, 90, -80, 80, 40},
    {"AITO", -180, 180, 90, -90, 90, 30},  {"WINK", -180, 180, 90, -90, 90, 30},
    {"CONF", -30, 50, 20, 30, 70, 10},     {"ALBE", -130, -60, 20, 20, 60, 10},
    {"ORTH", -180, 180, 30, -90, 90, 30},  {"STER", -20, 40, 20, 30, 70, 10},
};

class MapPageTest : public test::PlotTest {};

TEST_F(MapPageTest, EightProjectionsRenderWithGridsAndLabels)
{
    metafl("PDF");
    setfil("maps.pdf");
    kavini();
    messages->attach();
    ctx = test::record();
    ctx->kernel.protocolMode = 0;
    psfont("Helvetica"); // labels as PDF text, which pdftotext reads
    height(24);
    labels("MAP", "XY");
    labdig(-1, "XY");
    maplab("BOTH", "LATI");
    int cell[8][4];
    for (int i = 0; i < 8; ++i) {
        const PageMap &m = kPageMaps[i];
        // Projected maps share one scale for both directions: the axes are
        // as wide as the elliptical maps, twice their height.
        const int x = 200 + (i % 4) * 700, y = 800 + (i / 4) * 900;
        axspos(x, y);
        axslen(520, 260);
        projct(m.projection);
        grafmp(m.xa, m.xe, m.xa, m.xs, m.ya, m.ye, m.ya, m.ys);
        gridmp(1, 1);
        const double lon[3] = {m.xa, (m.xa + m.xe) / 2, m.xe}, lat[3] = {m.ya, m.ye, m.ya};
        curvmp(lon, lat, 3);
        endgrf();
        cell[i][0] = x;
        cell[i][1] = y - 259;
        cell[i][2] = x + 519;
        cell[i][3] = y;
    }
    kavfin();
    EXPECT_EQ(messages->take(), "");
    if (const char *keep = std::getenv("KAVRIX_KEEP_MAP_PAGE")) std::filesystem::copy_file("maps.pdf", keep);

    if (!test::ghostscript_available()) GTEST_SKIP() << "gs not installed";
    const test::Rendering r = test::render_with_ghostscript("maps.pdf", 36, 842, 595);
    ASSERT_EQ(r.status, 0) << r.errors;
    ASSERT_EQ(r.pages.size(), 1u);
    const test::RenderedPage &page = r.pages[0];
    const double scale = 36 / 254.0; // pixels per plot unit
    for (int i = 0; i < 8; ++i) {
        int inked = 0;
        for (int y = static_cast<int>(cell[i][1] * scale); y <= cell[i][3] * scale; ++y)
            for (int x = static_cast<int>(cell[i][0] * scale); x <= cell[i][2] * scale; ++x)
                inked += test::white(page.at(x, y)) ? 0 : 1;
        EXPECT_GT(inked, 200) << kPageMaps[i].projection;
    }

    const test::ToolRun pixels = test::run_tool("pdftoppm -r 20 -png maps.pdf poppler");
    EXPECT_TRUE(pixels.ok) << pixels.output;
    const test::ToolRun text = test::run_tool("pdftotext maps.pdf -");
    ASSERT_TRUE(text.ok) << text.output;
    // The reader spaces the characters and puts the raised degree sign, an
    // o, apart.
    std::string letters = text.output;
    std::erase_if(letters, [](char c) { return c == ' ' || c == '\n' || c == 'o'; });
    for (const char *label : {"90W", "30N", "60S", "20E", "130W"})
        EXPECT_NE(letters.find(label), std::string::npos) << label << "\n" << text.output;
}

} // namespace
} // namespace kavrix
