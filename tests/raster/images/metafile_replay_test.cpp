// The replay of our GKSLIN and CGM metafiles by incfil: a drawing written
// to each format and replayed over a whole raster page sets the pixels the
// same drawing sets when drawn there directly, in its colours; the scale of
// a GKSLIN page in a smaller box, the colour codes, filclr "NONE", and the
// status of incomplete and truncated files.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "raster/page_render.h"
#include "raster/raster_fixture.h"
#include "support/ghostscript.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

constexpr int kReplayRed = 0x010000FF; // explicit colour value 0x01BBGGRR

// A frame along the page's edges (so that the CGM's extent is the page), a
// diagonal, a circle and a red line.
void draw_replay_figure()
{
    line(0, 0, 2969, 0);
    line(2969, 0, 2969, 2099);
    line(2969, 2099, 0, 2099);
    line(0, 2099, 0, 0);
    line(300, 300, 2600, 1800);
    circle(1500, 1000, 400);
    color("RED");
    line(200, 1900, 2700, 1900);
    color("FORE");
}

class MetafileReplayTest : public test::MessageCaptureTest {
protected:
    void write_metafile(const char *device, const char *file)
    {
        metafl(device);
        setfil(file);
        filmod("DELETE");
        kavini();
        messages->attach();
        draw_replay_figure();
        kavfin();
        messages->take();
    }

    void open_raster()
    {
        test::open_rgb_memory_plot(messages);
        frame(0);
    }

    struct ReplayPixels {
        int width = 0, height = 0;
        std::vector<int> colour; // colour values, 0 where the page shows
        bool set(int x, int y) const
        {
            return x >= 0 && y >= 0 && x < width && y < height &&
                   (colour[static_cast<std::size_t>(y * width + x)] & 0xFFFFFF) != 0;
        }
    };

    // The raster's pixels, read through image mode; closes the plot.
    ReplayPixels take_pixels()
    {
        ReplayPixels p;
        p.width = test::record()->device.windowWidth;
        p.height = test::record()->device.windowHeight;
        imgini();
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                int c = 0;
                rpixel(x, y, &c);
                p.colour.push_back(c);
            }
        imgfin();
        kavfin();
        return p;
    }

    // The share of a's set pixels that b sets within one pixel.
    static double covered(const ReplayPixels &a, const ReplayPixels &b)
    {
        int total = 0, near = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                if (!a.set(x, y)) continue;
                ++total;
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx) found = b.set(x + dx, y + dy);
                near += found ? 1 : 0;
            }
        return total == 0 ? 0.0 : static_cast<double>(near) / total;
    }

    std::string warnings() { return messages->take(); }
};

TEST_F(MetafileReplayTest, ReplayedFilesDrawLikeTheOriginal)
{
    open_raster();
    draw_replay_figure();
    const ReplayPixels original = take_pixels();
    for (const char *device : {"GKSL", "CGM"}) {
        SCOPED_TRACE(device);
        const std::string file = std::string("plot.") + device;
        write_metafile(device, file.c_str());
        open_raster();
        incfil(file.c_str());
        const ReplayPixels replayed = take_pixels();
        EXPECT_EQ(warnings().find("<<<< Warning"), std::string::npos);
        EXPECT_GT(covered(original, replayed), 0.97);
        EXPECT_GT(covered(replayed, original), 0.97);
        // The red line keeps its colour; the diagonal its foreground.
        const int w = replayed.width;
        int red = 0;
        for (int x = w / 4; x < 3 * w / 4; ++x)
            for (int y = 0; y < replayed.height; ++y)
                if (replayed.colour[static_cast<std::size_t>(y * w + x)] == kReplayRed) ++red;
        EXPECT_GT(red, w / 2 - 4);
    }
}

// The same on PDF pages, as ghostscript renders them: the replayed page
// inks where the page drawn directly does. The frame on the page's edges
// is left out, where a line half outside the page may show or not.
TEST_F(MetafileReplayTest, ReplayedPdfPagesRenderLikeTheOriginal)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "ghostscript is not installed";
    const auto ink = [](const std::string &file) {
        ReplayPixels p;
        const test::Rendering r = test::render_page(file, 0, 0);
        EXPECT_EQ(r.status, 0) << r.errors;
        if (r.pages.empty()) return p;
        const test::RenderedPage &page = r.pages[0];
        p.width = page.width;
        p.height = page.height;
        const auto inside = [&](int x, int y) {
            return x > 3 && y > 3 && x < page.width - 4 && y < page.height - 4;
        };
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x)
                p.colour.push_back(inside(x, y) && !test::white(page.at(x, y)) ? 1 : 0);
        return p;
    };
    const auto open_pdf = [this](const char *file) {
        scrmod("REVERS");
        metafl("PDF");
        setfil(file);
        filmod("DELETE");
        kavini();
        messages->attach();
        frame(0);
    };
    open_pdf("original.pdf");
    draw_replay_figure();
    kavfin();
    const ReplayPixels original = ink("original.pdf");
    for (const char *device : {"GKSL", "CGM"}) {
        SCOPED_TRACE(device);
        const std::string file = std::string("plot.") + device;
        write_metafile(device, file.c_str());
        open_pdf("replayed.pdf");
        incfil(file.c_str());
        kavfin();
        const ReplayPixels replayed = ink("replayed.pdf");
        EXPECT_GT(covered(original, replayed), 0.95);
        EXPECT_GT(covered(replayed, original), 0.95);
    }
}

// A CGM replayed with filclr "NONE" draws in the current colour, and one
// without polylines draws nothing.
TEST_F(MetafileReplayTest, FilclrNoneDrawsInTheCurrentColour)
{
    write_metafile("CGM", "plot.cgm");
    open_raster();
    filclr("NONE");
    color("GREEN");
    const int green = test::record()->device.currentColour;
    incfil("plot.cgm");
    EXPECT_EQ(test::record()->device.currentColour, green);
    const ReplayPixels p = take_pixels();
    for (int c : p.colour) EXPECT_NE(c, kReplayRed);
    std::vector<std::uint8_t> empty = {0x00, 0x22, 'a', 'b', 0x00, 0x40}; // BEGIN, END METAFILE
    ASSERT_TRUE(test::write_bytes("empty.cgm", empty));
    open_raster();
    incfil("empty.cgm");
    EXPECT_EQ(warnings().find("<<<< Warning"), std::string::npos);
    const ReplayPixels none = take_pixels();
    for (int c : none.colour) EXPECT_EQ(c & 0xFFFFFF, 0);
}

// The extent of a CGM steps to X + 1 only where a point passes it, so the
// polyline (0, 0), (1, 1), (2, 2) spans two units and its diagonal runs
// from corner to corner of the box.
TEST_F(MetafileReplayTest, CgmExtentGrowsOnlyWhereAPointPassesIt)
{
    // BEGIN METAFILE "ab"; direct colour (coordinates A / 2); POLYLINE of
    // the words (0, 0), (2, 2), (4, 4); END METAFILE.
    const std::vector<std::uint8_t> cgm = {0x00, 0x22, 'a', 'b', 0x20, 0x42, 0x00, 0x01,
                                           0x40, 0x2C, 0,   0,   0,    0,    0,    2,
                                           0,    2,    0,   4,   0,    4,    0x00, 0x40};
    ASSERT_TRUE(test::write_bytes("diagonal.cgm", cgm));
    open_raster();
    filbox(200, 200, 1000, 1000);
    incfil("diagonal.cgm");
    EXPECT_EQ(warnings(), "");
    const double s = test::record()->device.deviceScale;
    const ReplayPixels p = take_pixels();
    int left = p.width, right = -1, top = p.height, bottom = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.set(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_NEAR(left, 200 * s, 1.5);
    EXPECT_NEAR(right, 1200 * s, 1.5);
    EXPECT_NEAR(top, 200 * s, 1.5);
    EXPECT_NEAR(bottom, 1200 * s, 1.5);
}

// A page of 29.70 x 21.00 cm in a box of 1485 x 1050 units is drawn at
// scale 0.5: the diagonal of the page is the diagonal of the box.
TEST_F(MetafileReplayTest, GkslinPageIsScaledIntoTheBox)
{
    const std::string text = "     29.70     21.00\n"
                             " 0.0000000 0.0000000 3.0000000 1.0000000 0.7070707 2.0000000 9.0000000\n";
    ASSERT_TRUE(test::write_bytes("half.met", std::vector<std::uint8_t>(text.begin(), text.end())));
    open_raster();
    filbox(0, 0, 1485, 1050);
    incfil("half.met");
    const double s = test::record()->device.deviceScale;
    const ReplayPixels p = take_pixels();
    EXPECT_TRUE(p.set(static_cast<int>(742 * s), static_cast<int>(525 * s)) ||
                p.set(static_cast<int>(742 * s) + 1, static_cast<int>(525 * s)) ||
                p.set(static_cast<int>(742 * s), static_cast<int>(525 * s) + 1));
    for (int y = 0; y < p.height; ++y)
        for (int x = static_cast<int>(1500 * s); x < p.width; ++x) EXPECT_FALSE(p.set(x, y));
}

TEST_F(MetafileReplayTest, GkslinColourCodesAndIncompleteFiles)
{
    struct Case {
        const char *codes;
        int colour;
    } cases[] = {{"99.000000010.0000000", 90}, {"99.000000099.000000087.0000000", 0},
                 {" 5.000000012.0000000", 3}}; // fields of ten characters; code 5 is skipped
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codes);
        const std::string text = "     29.70     21.00\n" + std::string(c.codes) + " 9.0000000\n";
        ASSERT_TRUE(
            test::write_bytes("colour.met", std::vector<std::uint8_t>(text.begin(), text.end())));
        open_raster();
        incfil("colour.met");
        EXPECT_EQ(test::record()->device.currentColour, c.colour);
        kavfin();
        EXPECT_EQ(warnings().find("<<<< Warning"), std::string::npos);
    }
    const std::string cut = "     29.70     21.00\n 0.0000000 0.0000000 3.0000000\n";
    ASSERT_TRUE(test::write_bytes("cut.met", std::vector<std::uint8_t>(cut.begin(), cut.end())));
    open_raster();
    incfil("cut.met");
    EXPECT_NE(warnings().find("The GKSLIN file is not complete!"), std::string::npos);
    kavfin();
}

// A CGM cut anywhere gives message 194 and the program goes on; what was
// read before the cut is drawn.
TEST_F(MetafileReplayTest, TruncatedCgmFilesGiveAMessage)
{
    write_metafile("CGM", "plot.cgm");
    std::vector<std::uint8_t> bytes;
    {
        std::FILE *f = std::fopen("plot.cgm", "rb");
        ASSERT_NE(f, nullptr);
        for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
            bytes.push_back(static_cast<std::uint8_t>(c));
        std::fclose(f);
    }
    // The last cut loses only END METAFILE and the blanks of the last record.
    std::size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == ' ') --end;
    end -= 2;
    for (std::size_t keep : {std::size_t{3}, bytes.size() / 2, bytes.size() / 2 + 1, end}) {
        SCOPED_TRACE(keep);
        ASSERT_TRUE(test::write_bytes(
            "cut.cgm", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + keep)));
        open_raster();
        incfil("cut.cgm");
        EXPECT_NE(warnings().find("Unexpected end of CGM file"), std::string::npos);
        const ReplayPixels p = take_pixels();
        if (keep != end) continue;
        const auto drawn = std::count_if(p.colour.begin(), p.colour.end(),
                                         [](int c) { return (c & 0xFFFFFF) != 0; });
        EXPECT_GT(drawn, 1000);
    }
}

} // namespace
} // namespace kavrix
