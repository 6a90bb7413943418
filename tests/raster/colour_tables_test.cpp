// Colour tables: the predefined tables at their anchors and formulas, the
// colours derived for each device, tables of the caller, colour-table files,
// and the conversions between colour values, components and HSV.

#include <cmath>
#include <cstdio>
#include <fstream>

#include "support/kavrix_test.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

using test::MessageCapture;

// Explicit colour values carry 0x01 in the top byte and keep red in the low byte and blue in the
// high byte, the reverse of table entries (intrgb(1, 0, 0) gives 0x010000FF). Black and white read
// the same either way, so only the marker byte matters here.
constexpr int kExplicitBlack = 0x01000000, kExplicitWhite = 0x01FFFFFF;

// Table entries are 0xRRGGBB, so for 0xFF8000 these give red 255, green 128 and blue 0.
int red(int e) { return (e >> 16) & 0xFF; }
int green(int e) { return (e >> 8) & 0xFF; }
int blue(int e) { return e & 0xFF; }

// Each test starts from a fresh record with a plot already open on device 201. That gives setvlt
// and the other calls a colour table at plot level, and ctx is the record those calls change.
class ColourTablesTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, and the record must exist before start_plot can take it.
        TempDirTest::SetUp();
        ctx = test::record();
        test::start_plot(ctx, 201);
    }
    // Reads the live table in the record, so each check sees the table left by the last call. The
    // tests index it up to 255.
    const int *table() const { return ctx->raster.colourTable; }
    GlobalRecord *ctx = nullptr;
};

// Between two anchors every channel runs one way, in small steps.
void expect_smooth_between_anchors(const int *t, const std::vector<std::pair<int, int>> &anchors,
                                   int largest_step)
{
    // Anchors must be given in rising index order, and each one must match its entry exactly.
    for (const auto &[index, rgb] : anchors) EXPECT_EQ(t[index], rgb) << "entry " << index;
    for (std::size_t a = 0; a + 1 < anchors.size(); ++a) {
        // For each channel, direction is the sign of its change across the segment. For RAIN's 30
        // to 96, blue stays 0xFF (direction 0, so only step size is checked), while green climbs
        // 0xFF over 66 entries, about 3.9 per step against a limit of 8.
        for (int (*channel)(int) : {red, green, blue}) {
            const int from = anchors[a].first, to = anchors[a + 1].first;
            const int direction = channel(t[to]) - channel(t[from]);
            for (int i = from; i < to; ++i) {
                const int step = channel(t[i + 1]) - channel(t[i]);
                EXPECT_LE(std::abs(step), largest_step) << "entry " << i;
                // The segment that starts at entry 1 is exempt for red, because RAIN's red rises
                // from 0x22 to 0x33 and falls to 0x11 there (checked below).
                if (direction != 0 && !(from == 1 && channel == red)) {
                    EXPECT_GE(step * direction, 0) << "entry " << i;
                }
            }
        }
    }
}

TEST_F(ColourTablesTest, RainbowAndSpectrumAtTheirAnchors)
{
    setvlt("RAIN");
    EXPECT_EQ(table()[0], 0x000000);
    EXPECT_EQ(table()[255], 0xFFFFFF);
    expect_smooth_between_anchors(table(),
                                  {{1, 0x220044}, {26, 0x1100FF}, {30, 0x0000FF}, {96, 0x00FFFF},
                                   {138, 0x00FF00}, {192, 0xFFFF00}, {254, 0xFF0000}},
                                  8);
    // Red rises to 0x33 and falls again while blue rises.
    int top = 0;
    // Entries 1 to 26 begin at red 0x22 and end at 0x11, so a peak of 0x33 shows the rise and fall
    // in between.
    for (int i = 1; i <= 26; ++i) top = std::max(top, red(table()[i]));
    EXPECT_EQ(top, 0x33);

    setvlt("SPECTRUM");
    EXPECT_EQ(table()[0], 0x000000);
    EXPECT_EQ(table()[255], 0xFFFFFF);
    expect_smooth_between_anchors(table(),
                                  {{1, 0xFF00FF}, {52, 0x0000FF}, {102, 0x00FFFF},
                                   {153, 0x00FF00}, {204, 0xFFFF00}, {254, 0xFF0000}},
                                  6);
}

TEST_F(ColourTablesTest, GreyAndTemperature)
{
    setvlt("GREY");
    // GREY entry i has i in every channel: 127 gives 0x7F7F7F.
    for (int i : {0, 1, 127, 200, 255}) EXPECT_EQ(table()[i], i * 0x010101);
    setvlt("TEMP");
    const struct {
        int index, rgb;
    } cases[] = {{0, 0x000000},   {100, 0xAA0000}, {119, 0xCA0000}, {120, 0xCC0000},
                 {149, 0xFD3700}, {150, 0xFF3900}, {190, 0xFF8400}, {254, 0xFFFDFB},
                 {255, 0xFFFFFF}};
    // The neighbouring pairs pin single steps. Red goes from 0xCA to 0xCC between 119 and 120, and
    // from 0xFD to 0xFF between 149 and 150.
    for (const auto &c : cases) EXPECT_EQ(table()[c.index], c.rgb) << c.index;
}

TEST_F(ColourTablesTest, SmallTablesKeepTheRest)
{
    setvlt("RAIN");
    // Entry 100 keeps RAIN's value through SMAL and then VGA, since VGA follows SMAL with no RAIN
    // in between. So neither small table rewrites the entries above its own.
    const int entry100 = table()[100];
    setvlt("SMAL");
    EXPECT_EQ(table()[2], 0xFF0000);
    EXPECT_EQ(table()[6], 0xFF8000);
    EXPECT_EQ(table()[100], entry100);
    setvlt("VGA");
    EXPECT_EQ(table()[6], 0xAA5500);
    EXPECT_EQ(table()[15], 0xFFFFFF);
    EXPECT_EQ(table()[100], entry100);
}

// What each kind of table makes of the named colours, the ends of the table,
// foreground, background and the scale range on each kind of device.
TEST_F(ColourTablesTest, DerivedColoursByDevice)
{
    // white and black are named colours 0 and 8, first and last are table()[0] and
    // table()[lastIndex], and under and over are colourUnderOver[0] and [1].
    const struct {
        const char *table;
        int device, bits, screenMode;
        int white, black, first, last, lastIndex, foreground, background, under, over;
    } cases[] = {
        {"RAIN", 201, 8, 0, kExplicitWhite, kExplicitBlack, 0x000000, 0xFFFFFF, 255, 255, 0, 0, 255},
        {"RAIN", 501, 8, 0, kExplicitWhite, kExplicitBlack, 0x000000, 0xFFFFFF, 255, 0, 255, 0, 255},
        {"RAIN", 221, 24, 0, kExplicitBlack, kExplicitBlack, 0x000000, 0xFFFFFF, 255, 0, 255, 0, 255},
        {"TEMP", 701, 24, 0, kExplicitWhite, kExplicitBlack, 0x000000, 0xFFFFFF, 255, 0, 255, 0, 255},
        {"GREY", 211, 24, 0, kExplicitBlack, kExplicitWhite, 0x000000, 0xFFFFFF, 255, 0, 255, 0, 255},
        {"RGRE", 501, 8, 0, kExplicitBlack, kExplicitBlack, 0xFFFFFF, 0x000000, 255, 255, 0, 0, 255},
        {"RRAI", 601, 24, 0, kExplicitWhite, kExplicitBlack, 0xFFFFFF, 0x000000, 255, 0, 255, 0, 255},
        {"RRAI", 601, 8, 0, kExplicitBlack, kExplicitWhite, 0xFFFFFF, 0x000000, 255, 255, 0, 0, 255},
        {"RSPE", 231, 24, 0, kExplicitWhite, kExplicitBlack, 0xFFFFFF, 0x000000, 255, 255, 0, 0, 255},
        {"SMAL", 201, 8, 0, kExplicitWhite, kExplicitWhite, 0x000000, 0xFFFFFF, 1, 1, 0, 0, 9},
        {"SMAL", 501, 8, 0, kExplicitBlack, kExplicitBlack, 0xFFFFFF, 0x000000, 1, 1, 0, 0, 9},
        {"VGA", 501, 8, 0, kExplicitBlack, kExplicitWhite, 0xFFFFFF, 0x000000, 15, 15, 0, 0, 15},
        // white background of raster output: black and white change places
        {"SMAL", 601, 24, 2, kExplicitBlack, kExplicitBlack, 0xFFFFFF, 0x000000, 1, 1, 0, 9, 0},
        {"RAIN", 601, 24, 2, kExplicitBlack, kExplicitWhite, 0xFFFFFF, 0x000000, 255, 255, 0, 255, 0},
        {"RAIN", 201, 24, 2, kExplicitWhite, kExplicitBlack, 0x000000, 0xFFFFFF, 255, 255, 0, 0, 255},
        // the HPGL plotters have the small table only
        {"RAIN", 350, 8, 0, kExplicitWhite, kExplicitWhite, 0x000000, 0xFFFFFF, 1, 1, 0, 0, 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.table << " on " << c.device << " screen mode "
                                        << c.screenMode);
        // The device fields are written straight into the record before setvlt, so the derived
        // colours come from setvlt reading them, not from a new plot.
        ctx->device.deviceCode = c.device;
        ctx->device.bitsPerPixel = c.bits;
        ctx->device.screenMode = c.screenMode;
        setvlt(c.table);
        const RasterFields &r = ctx->raster;
        EXPECT_EQ(r.namedColours[0], c.white);
        EXPECT_EQ(r.namedColours[8], c.black);
        EXPECT_EQ(table()[0], c.first);
        EXPECT_EQ(table()[c.lastIndex], c.last);
        EXPECT_EQ(r.foregroundColour, c.foreground);
        EXPECT_EQ(r.backgroundIndex, c.background);
        EXPECT_EQ(r.colourUnderOver[0], c.under);
        EXPECT_EQ(r.colourUnderOver[1], c.over);
        // Only these two pairs are checked: cycle entries 8 and 13 copy named colours 0 and 5.
        EXPECT_EQ(r.colourCycle[8], r.namedColours[0]);
        EXPECT_EQ(r.colourCycle[13], r.namedColours[5]);
    }
}

TEST_F(ColourTablesTest, ScaleRangeAndNames)
{
    setvlt("SMAL");
    // For SMAL the scale range is entries 1 to 8.
    EXPECT_EQ(ctx->raster.colourRangeStart, 1);
    EXPECT_EQ(ctx->raster.colourRangeEnd, 8);
    // Table names are accepted in lower case.
    setvlt("rgrey");
    EXPECT_EQ(ctx->raster.colourTableKind, 6);
    EXPECT_EQ(ctx->raster.namedColours[2], 0x01B9B9B9);
    MessageCapture out;
    // An unknown name only warns and leaves the kind at 6 from rgrey.
    setvlt("RED");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in setvlt!   (RED)\n");
    EXPECT_EQ(ctx->raster.colourTableKind, 6);
}

TEST_F(ColourTablesTest, TablesOfTheCaller)
{
    const double r[3] = {1.0, 0.0, 0.5}, g[3] = {0.0, 1.0, 0.5}, b[3] = {0.0, 0.0, 0.5};
    // Fractions scale by 255, so 0.5 gives 127.5, which becomes 128 (0x80). At plot level the
    // table is used at once and userColourTable stays 0.
    myvlt(r, g, b, 3);
    EXPECT_EQ(table()[0], 0xFF0000);
    EXPECT_EQ(table()[2], 0x808080); // 127.5 rounds away from zero
    EXPECT_EQ(ctx->raster.userColourTable, 0);

    MessageCapture out;
    // Counts of 0 and 257 are rejected, with the count echoed in the warning. A component of 1.01
    // is rejected without a number.
    myvlt(r, g, b, 0);
    myvlt(r, g, b, 257);
    const double bad[3] = {0.5, 1.01, 0.5};
    myvlt(r, bad, b, 3);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in myvlt!   ( 0)\n"
                          " <<<< Warning 2: Incorrect parameter in myvlt!   ( 257)\n"
                          " <<<< Warning 2: Incorrect parameter in myvlt!\n");
    // Entry 1 is still green from the first call, so the rejected calls changed nothing.
    EXPECT_EQ(table()[1], 0x00FF00);

    // Before a plot the table survives the colour table of the next kavini once.
    ctx->kernel.level = 0;
    // At level 0, myvlt(b, r, g) makes entry 0 (0, 1, 0) = 0x00FF00 and sets the flag. The next
    // start_plot uses it and clears the flag, and the start after that loads the default table
    // again, where entry 0 is black.
    myvlt(b, r, g, 3);
    EXPECT_EQ(ctx->raster.userColourTable, 1);
    test::start_plot(ctx, 201);
    EXPECT_EQ(table()[0], 0x00FF00);
    EXPECT_EQ(ctx->raster.userColourTable, 0);
    test::start_plot(ctx, 201);
    EXPECT_EQ(table()[0], 0x000000);
}

TEST_F(ColourTablesTest, ExplicitColourValues)
{
    EXPECT_EQ(intrgb(1, 0, 0), 0x010000FF);
    EXPECT_EQ(intrgb(0, 0, 1), 0x01FF0000);
    EXPECT_EQ(intrgb(0.5, 0.5, 0.5), 0x01808080);
    // A component up to 1.0005 is taken as 1, but 1.002, -0.002 and NaN make intrgb return -1.
    EXPECT_EQ(intrgb(1.0005, 0, 0), 0x010000FF);
    EXPECT_EQ(intrgb(1.002, 0, 0), -1);
    EXPECT_EQ(intrgb(0, -0.002, 0), -1);
    EXPECT_EQ(intrgb(std::nan(""), 0, 0), -1);

    setvlt("GREY");
    double r, g, b;
    // An explicit value is split low byte first: red comes from 0x99 and blue from 0x33.
    qqgrgb(ctx, 0x01336699, &r, &g, &b);
    EXPECT_EQ(r, 0x99 / 255.0);
    EXPECT_EQ(g, 0x66 / 255.0);
    EXPECT_EQ(b, 0x33 / 255.0);
    // 258 is taken as index 2, which GREY makes 0x020202, giving red 2/255.
    qqgrgb(ctx, 258, &r, &g, &b); // an index modulo 256
    EXPECT_EQ(r, 2 / 255.0);
    qqgrgb(ctx, -1, &r, &g, &b);
    EXPECT_EQ(g, 1.0);
}

TEST_F(ColourTablesTest, NearestIndex)
{
    setvlt("GREY");
    // 0.5 is 127.5 of 255, equally far from entries 127 and 128, and 128 is returned.
    EXPECT_EQ(indrgb(0.5, 0.5, 0.5), 128);
    EXPECT_EQ(indrgb(1, 1, 1), 255);
    setvlt("RAIN");
    const int e = table()[100];
    EXPECT_EQ(indrgb(red(e) / 255.0, green(e) / 255.0, blue(e) / 255.0), 100);
    // Only entries 1 to 8 are searched, so (1, 0.5, 0) finds 6 (0xFF8000), and RAIN's entry 100
    // maps to some entry of 8 or less.
    setvlt("SMAL"); // entries beyond 8 keep the rainbow but are not searched
    EXPECT_EQ(indrgb(1, 0.5, 0), 6);
    EXPECT_LE(indrgb(red(e) / 255.0, green(e) / 255.0, blue(e) / 255.0), 8);
    setvlt("RAIN");
    // Pure red finds RAIN's last anchor, 254.
    EXPECT_EQ(indrgb(1, 0, 0), 254);
    MessageCapture out;
    EXPECT_EQ(indrgb(0, 2, 0), -1);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in indrgb!\n");
}

TEST_F(ColourTablesTest, HueSaturationValue)
{
    double h, s, v, r, g, b;
    rgbhsv(0, 1, 0, &h, &s, &v);
    EXPECT_EQ(h, 120.0);
    rgbhsv(0, 0, 1, &h, &s, &v);
    EXPECT_EQ(h, 240.0);
    rgbhsv(1, 0, 0, &h, &s, &v);
    // Pure red comes back as hue 360, not 0. Grey gets hue 0 and saturation 0.
    EXPECT_EQ(h, 360.0);
    rgbhsv(0.5, 0.5, 0.5, &h, &s, &v);
    EXPECT_EQ(h, 0.0);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(v, 0.5);
    hsvrgb(360, 1, 1, &r, &g, &b);
    EXPECT_EQ(r, 1.0);
    EXPECT_EQ(g, 0.0);
    EXPECT_EQ(b, 0.0);

    // There are 48 hues, each with two saturations and two values, making 192 round trips. fmod
    // folds a returned 360 back to the hue 0 that went in.
    for (double hue = 0; hue < 360; hue += 7.5) {
        for (double sat : {0.25, 1.0}) {
            for (double val : {0.3, 1.0}) {
                hsvrgb(hue, sat, val, &r, &g, &b);
                rgbhsv(r, g, b, &h, &s, &v);
                SCOPED_TRACE(testing::Message() << hue << " " << sat << " " << val);
                EXPECT_NEAR(std::fmod(h, 360.0), hue, 1e-9);
                EXPECT_NEAR(s, sat, 1e-12);
                EXPECT_NEAR(v, val, 1e-12);
            }
        }
    }

    MessageCapture out;
    // -7 is a marker: the rejected hsvrgb(361) must leave r untouched. A null output pointer is
    // rejected with the same warning.
    r = -7;
    hsvrgb(361, 1, 1, &r, &g, &b);
    rgbhsv(0, 1.1, 0, &h, &s, &v);
    hsvrgb(10, 1, 1, nullptr, &g, &b);
    EXPECT_EQ(r, -7);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in hsvrgb!\n"
                          " <<<< Warning 2: Incorrect parameter in rgbhsv!\n"
                          " <<<< Warning 2: Incorrect parameter in hsvrgb!\n");
}

TEST_F(ColourTablesTest, CycleAndScreenMode)
{
    MessageCapture out;
    // clrcyc's first argument counts from 1, so 30 sets colourCycle[29]. The warnings echo the 0
    // of the first bad call and the -5 colour of the second.
    clrcyc(30, 0x010000FF);
    EXPECT_EQ(ctx->raster.colourCycle[29], 0x010000FF);
    clrcyc(0, -5);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in clrcyc!   ( 0)\n"
                          " <<<< Warning 2: Incorrect parameter in clrcyc!   ( -5)\n");
    clrmod("FULL");
    // clrmod is refused at level 1 and takes effect at level 0, where CONT gives mode 2.
    EXPECT_EQ(out.take(), " <<<< Warning 3: Incorrect level in clrmod!   ( 1)\n");
    ctx->kernel.level = 0;
    clrmod("CONT");
    EXPECT_EQ(ctx->raster.colourMode, 2);
}

class ColourFilesTest : public ColourTablesTest {};

TEST_F(ColourFilesTest, SaveWritesTheTable)
{
    // Each line holds one entry as three %10.6f fractions, 256 lines in all.
    setvlt("SPECTRUM");
    vltfil("spectrum.vlt", "SAVE");
    EXPECT_EQ(ctx->raster.colourTableSaved, 1);
    EXPECT_STREQ(ctx->raster.colourFileName, "spectrum.vlt");
    std::ifstream in("spectrum.vlt");
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        const int e = table()[lines];
        char expected[64];
        std::snprintf(expected, sizeof expected, "%10.6f%10.6f%10.6f", red(e) / 255.0,
                      green(e) / 255.0, blue(e) / 255.0);
        EXPECT_EQ(line, expected) << "line " << lines;
        ++lines;
    }
    EXPECT_EQ(lines, 256);

    // An existing file is not overwritten: the name is numbered.
    vltfil("spectrum.vlt", "SAVE");
    EXPECT_STRNE(ctx->raster.colourFileName, "spectrum.vlt");
    EXPECT_TRUE(exists(ctx->raster.colourFileName));
}

TEST_F(ColourFilesTest, SavedTablesLoadBack)
{
    setvlt("TEMP");
    vltfil("temp.vlt", "SAVE");
    // Six decimals bring back every 8-bit value: k/255 written to six places is off by at most
    // 0.0000005, which is about 0.0001 after scaling by 255. The lower-case "load" is accepted.
    std::vector<int> saved(table(), table() + 256);
    setvlt("GREY");
    vltfil("temp.vlt", "load");
    EXPECT_EQ(std::vector<int>(table(), table() + 256), saved);
}

TEST_F(ColourFilesTest, LoadChangesOnlyGoodLines)
{
    setvlt("GREY");
    std::ofstream("part.vlt") << "1 0 0\n"
                                 "0,1,0\n"
                                 " 0.0 , 0.0 , 1.0 trailing words\n"
                                 "0.5 0.5\n"               // two numbers
                                 "1.5 0 0\n"               // out of range
                                 "nan 0 0\n"               // not a number
                                 "0.2x 0 0\n"              // not a number either
                                 "\n"                      // empty
                                 + std::string(100, ' ') + "1 1 1\n" // beyond 81 characters
                                 "+1 1 0\r\n";
    MessageCapture out;
    vltfil("part.vlt", "LOAD");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in VLTFIL!\n"
                          " <<<< Warning 2: Incorrect parameter in VLTFIL!\n");
    const int expected[11] = {0xFF0000, 0x00FF00, 0x0000FF, 0x030303, 0x040404, 0x050505,
                              0x060606, 0x070707, 0x080808, 0xFFFF00, 0x0A0A0A};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(table()[i], expected[i]) << "entry " << i;
}

// Loaded entries reach the device as entries set one by one do: an area
// filled with a loaded index afterwards has the file's colour on an RGB
// raster page, which converts indices through its own copy of the table.
TEST_F(ColourFilesTest, LoadedEntriesReachTheDevice)
{
    // Only the sixth line sets a colour, so entry 5 becomes green.
    std::ofstream("green5.vlt") << "-\n-\n-\n-\n-\n0 1 0\n";
    for (const bool from_file : {true, false}) {
        SCOPED_TRACE(from_file ? "vltfil" : "setind");
        // Each pass resets the record and opens its own PNG page, so the setind pass does not
        // inherit the loaded table.
        test::reset_record();
        metafl("PNG");
        imgfmt("RGB");
        setfil("entry5.png");
        kavini();
        test::record()->kernel.protocolMode = 0;
        if (from_file)
            vltfil("green5.vlt", "LOAD");
        else
            setind(5, 0, 1, 0);
        recfll(100, 100, 300, 300, 5);
        kavfin();
        const test::DecodedImage image = test::decode_png("entry5.png");
        ASSERT_TRUE(image.error.empty()) << image.error;
        // The test expects pixel (72, 72) to lie inside the filled square.
        EXPECT_EQ(test::rgb_at(image, 72, 72), 0x00FF00);
        // The file is removed so that the next pass can take the name again.
        std::remove("entry5.png");
    }
}

TEST_F(ColourFilesTest, FileProblems)
{
    MessageCapture out;
    // A missing file and an empty name both give a file error, and the unknown KEEP option is
    // echoed.
    vltfil("missing.vlt", "LOAD");
    vltfil("", "SAVE");
    vltfil("x.vlt", "KEEP");
    EXPECT_EQ(out.take(), " <<<< Warning 36: File error in VLTFIL!\n"
                          " <<<< Warning 36: File error in VLTFIL!\n"
                          " <<<< Warning 2: Incorrect parameter in VLTFIL!   (KEEP)\n");
    ctx->kernel.level = 0;
    // At level 0 saving is refused and no file is written.
    vltfil("x.vlt", "SAVE");
    EXPECT_EQ(out.take(), " <<<< Warning 3: Incorrect level in VLTFIL!   ( 0)\n");
    EXPECT_FALSE(exists("x.vlt"));
}

} // namespace
} // namespace kavrix
