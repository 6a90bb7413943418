// BDF bitmap fonts: the reader on a fixture file, the choice of the twelve
// fonts by pixel height and their cache, characters drawn pixel by pixel
// into the memory raster, and a PNG with bitmap labels read back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "support/kavrix_test.h"
#include "support/real_readers.h"
#include "text/bdf_font.h"
#include "text/device_fonts.h"
#include "text/library_directory_guard.h"

namespace kavrix::test {
namespace {

const std::string kRoot = KAVRIX_SOURCE_ROOT;

std::string fixture_text()
{
    std::ifstream in(kRoot + "/tests/text/fonts/fixture.bdf");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(BdfReaderTest, ReadsTheGlyphsOfTheFixture)
{
    BdfFont font;
    ASSERT_EQ(parse_bdf(fixture_text(), font), kBdfOk);
    EXPECT_EQ(font.pointSize, 8);
    EXPECT_EQ(font.boundingBox[1], 8);
    ASSERT_EQ(font.glyphs.size(), 3u); // the glyph beyond CHARS is left out
    const BdfGlyph *bar = font.find('A');
    ASSERT_NE(bar, nullptr);
    // The comment naming BITMAP started nothing: the rows are the glyph's own.
    EXPECT_EQ(bar->bitmap, "3C\nff\n");
    EXPECT_EQ(bar->dwidthX, 8);
    EXPECT_EQ(bar->bbxHeight, 2);
    EXPECT_EQ(font.find('D'), nullptr);
}

TEST(BdfReaderTest, HostileCountsAndLinesStayBounded)
{
    BdfFont font;
    EXPECT_EQ(parse_bdf("CHARS 99999999\n", font), kBdfNoMemory);
    EXPECT_EQ(parse_bdf("CHARS -3\n", font), kBdfNoMemory);
    std::string long_rows = "CHARS 1\nBBX 99999999999 -99999999999 0 0\nBITMAP\n";
    for (int i = 0; i < 200; ++i) long_rows += std::string(600, 'F') + "\n";
    ASSERT_EQ(parse_bdf(long_rows + "ENDCHAR\n", font), kBdfOk);
    EXPECT_LE(font.glyphs[0].bitmap.size(), static_cast<std::size_t>(kBdfBitmapLength));
    EXPECT_EQ(font.glyphs[0].bbxWidth, 2147483647);
    EXPECT_EQ(font.glyphs[0].bbxHeight, -2147483647 - 1);
    EXPECT_EQ(parse_bdf("ENCODING 65\nENDCHAR\nBITMAP\n", font), kBdfOk); // no CHARS: no glyphs
}

class BitmapFontTest : public MessageCaptureTest {
protected:
    GlobalRecord *ctx = nullptr;
    std::unique_ptr<LibraryDirectoryGuard> library; // the fonts of the sources

    void SetUp() override
    {
        MessageCaptureTest::SetUp();
        library = std::make_unique<LibraryDirectoryGuard>(kRoot + "/data");
    }
    void TearDown() override
    {
        library.reset();
        MessageCaptureTest::TearDown();
    }
    void open(const char *device)
    {
        metafl(device);
        kavini();
        messages->attach();
        ctx = record();
        ctx->kernel.protocolMode = 0;
    }
    BdfFontCache &cache() { return *ctx->screen.screenState->bdfFonts; }
};

TEST_F(BitmapFontTest, PixelHeightsChooseTheFontsAndEachIsReadOnce)
{
    open("VIRT");
    std::int16_t widths[256];
    struct Case {
        int pixels;
        int slot;
        int size;
    } cases[] = {{10, 8, 10}, {11, 9, 12}, {16, 10, 14}, {17, 11, 18}, {8, 4, 8}, {13, 2, 14}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pixels);
        ASSERT_EQ(qqbdf1(ctx, c.slot < 4 ? 1 : c.slot < 8 ? 2 : 3, c.pixels, widths), kBdfOk);
        ASSERT_NE(cache().fonts[c.slot], nullptr);
        EXPECT_EQ(cache().current, cache().fonts[c.slot].get());
        EXPECT_EQ(cache().current->pointSize, c.size);
    }
    const BdfFont *twelve = cache().fonts[9].get();
    ASSERT_EQ(qqbdf1(ctx, 3, 11, widths), kBdfOk);
    EXPECT_EQ(cache().fonts[9].get(), twelve); // not read again
    // Ten times the advance; a code the font lacks (Ł in Helvetica) is 0.
    EXPECT_EQ(widths['A' - 32], 10 * twelve->find('A')->dwidthX);
    EXPECT_EQ(widths[192 - 32], 0);
    kavfin();
}

TEST_F(BitmapFontTest, RowsSetTheirPixelsAndTurnWithTheAngle)
{
    open("VIRT");
    std::int16_t widths[256];
    ASSERT_EQ(qqbdf1(ctx, 3, 10, widths), kBdfOk);
    BdfFont fixture;
    ASSERT_EQ(parse_bdf(fixture_text(), fixture), kBdfOk);
    cache().current = &fixture;
    setrgb(1, 0, 0);
    const int red = 0x010000FF; // explicit colours come back with red in the low byte
    // Glyph A: row "3C" one above the base line, row "ff" on it.
    qqbdf2(ctx, 'A', 100, 100, 0);
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(qqvrpx(ctx, 100 + c, 99, 1) == red, c >= 2 && c <= 5) << c;
        EXPECT_EQ(qqvrpx(ctx, 100 + c, 100, 1), red) << c;
    }
    // At 90 degrees the columns run upwards and the rows to the right.
    qqbdf2(ctx, 'A', 200, 100, 90);
    for (int c = 0; c < 8; ++c) EXPECT_EQ(qqvrpx(ctx, 200, 100 - c, 1), red) << c;
    EXPECT_EQ(qqvrpx(ctx, 199, 98, 1), red);
    EXPECT_NE(qqvrpx(ctx, 199, 99, 1), red);
    cache().current = nullptr;
    kavfin();
}

TEST_F(BitmapFontTest, PngLabelsAreInkedInsideTheirMeasuredBox)
{
    setfil("labels.png");
    open("PNG");
    bmpfnt("HELV");
    ASSERT_EQ(ctx->text.fontMode, 3);
    EXPECT_STREQ(ctx->text.fontName, "HELV");
    height(60);
    color("RED");
    messag("Kavrix 1.5", 400, 400);
    const int length = nlmess("Kavrix 1.5");
    const double scale = ctx->device.deviceScale;
    kavfin();
    const PngCheck check = run_pngcheck("labels.png");
    EXPECT_TRUE(check.ok) << check.output;
    const DecodedImage image = decode_png("labels.png");
    ASSERT_GT(image.width, 0) << image.error;
    int inked = 0, outside = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t *p = image.pixel(x, y);
            if (!(p[0] > 200 && p[1] < 60 && p[2] < 60)) continue;
            const bool inside = x >= 400 * scale - 2 && x <= (400 + length) * scale + 2 &&
                                y >= 400 * scale - 2 && y <= (400 + 60) * scale + 2;
            (inside ? inked : outside) += 1;
        }
    EXPECT_GT(inked, 40);
    EXPECT_EQ(outside, 0);
}

// The spacing takes any finite factor: a gap between characters far beyond
// an int measures as the widest text, as in the other fonts.
TEST_F(BitmapFontTest, HugeCharacterSpacingsMeasureAsTheWidestText)
{
    open("VIRT");
    bmpfnt("SIMP");
    ASSERT_EQ(ctx->text.fontMode, 3);
    for (double spacing : {1e300, -1e300}) {
        chaspc(spacing);
        EXPECT_EQ(nlmess("AB"), 1000000) << spacing;
    }
    EXPECT_EQ(messages->take(), "");
    kavfin();
}

TEST_F(BitmapFontTest, ErrorsLeaveTheFontAsItWas)
{
    open("PDF");
    messages->take();
    bmpfnt("HELV");
    EXPECT_NE(messages->take().find("Warning 157"), std::string::npos);
    EXPECT_EQ(ctx->text.fontMode, 0);
    kavfin();
    open("VIRT");
    bmpfnt("SIMP");
    ASSERT_EQ(ctx->text.fontMode, 3);
    const LibraryDirectoryGuard guard(dir().string()); // no fonts there
    messages->take();
    bmpfnt("COMP");
    EXPECT_NE(messages->take().find("Warning 159: Open error for bitmap font in BMPFNT"),
              std::string::npos);
    EXPECT_STREQ(ctx->text.fontName, "SIMP");
    EXPECT_EQ(ctx->text.fontMode, 3);
    bmpfnt("NONE");
    EXPECT_NE(messages->take().find("Warning 2"), std::string::npos);
    kavfin();
}

} // namespace
} // namespace kavrix::test
