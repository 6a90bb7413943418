// Page formats, free pages, units, origins, page modes, hardware page
// settings and the page header line.

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "device/plot_fixture.h"
#include "kernel/parameters.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

using test::MessageCapture;

// Each test starts in its own temporary directory. ctx points at the record that the page routines
// read and write, so tests set preconditions on it directly.
class PageSettingsTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // ctx is fetched after the base set-up, so it is the record of the test just prepared. The
        // tests below expect it to start with the DA4L page at unit factor 1.
        ctx = test::record();
    }
    GlobalRecord *ctx = nullptr;
};

TEST_F(PageSettingsTest, PageFormats)
{
    // Each entry gives the name passed to setpag, the expected sides in real units and the name
    // kept. Letters count regardless of case, characters after the fourth are dropped (KY4Lxx
    // keeps KY4L), and each side is one below a round size, as 2969 for DA4L.
    const struct {
        const char *name;
        double width, height;
        const char *stored;
    } cases[] = {
        {"DA4L", 2969, 2099, "DA4L"}, {"da4p", 2099, 2969, "DA4P"}, {"USAP", 2159, 2789, "USAP"},
        {"usal", 2789, 2159, "USAL"}, {"DA0L", 11889, 8409, "DA0L"}, {"HP2P", 3359, 5339, "HP2P"},
        {"KY4Lxx", 2869, 1999, "KY4L"}, {"USEL", 11179, 8639, "USEL"},
    };
    for (const auto &c : cases) {
        // The trace names the failing format, since one test runs them all.
        SCOPED_TRACE(c.name);
        setpag(c.name);
        EXPECT_EQ(ctx->kernel.pageWidthReal, c.width);
        EXPECT_EQ(ctx->kernel.pageHeightReal, c.height);
        EXPECT_STREQ(ctx->kernel.pageFormatName, c.stored);
    }
}

TEST_F(PageSettingsTest, UnknownFormatsChangeNothing)
{
    MessageCapture out;
    // The names tried are too short, carry a wrong last letter, are empty or have a leading extra
    // character. Each is refused with warning 2, which echoes the name in parentheses.
    for (const char *name : {"DA4", "DA5L", "DA4X", "", "xda4l"}) {
        setpag(name);
        EXPECT_EQ(out.take(), std::string(" <<<< Warning 2: Incorrect parameter in setpag!   (") +
                                  name + ")\n");
    }
    // After all five refusals the page is still the fixture's DA4L.
    EXPECT_EQ(ctx->kernel.pageWidthReal, 2969.0);
    EXPECT_STREQ(ctx->kernel.pageFormatName, "DA4L");
}

TEST_F(PageSettingsTest, PageFormatSelectsTheDefaultDeviceUnlessChosen)
{
    // Without metaflCalled, setpag replaces the chosen device by 201 and GKSL.
    ctx->device.deviceCode = 511;
    copy_field(ctx->device.formatName, "PDF");
    setpag("DA3L");
    EXPECT_EQ(ctx->device.deviceCode, 201);
    EXPECT_STREQ(ctx->device.formatName, "GKSL");

    ctx->device.deviceCode = 511;
    copy_field(ctx->device.formatName, "PDF");
    // Once metaflCalled is set, the same call leaves the device and format as they were.
    ctx->device.metaflCalled = 1;
    setpag("DA3L");
    EXPECT_EQ(ctx->device.deviceCode, 511);
    EXPECT_STREQ(ctx->device.formatName, "PDF");
}

TEST_F(PageSettingsTest, FreePageSizes)
{
    // Free sides are also stored one lower, so 2970 by 2100 gives 2969 by 2099, and the format
    // name becomes PAGE.
    page(2970, 2100);
    EXPECT_EQ(ctx->kernel.pageWidthReal, 2969.0);
    EXPECT_EQ(ctx->kernel.pageHeightReal, 2099.0);
    EXPECT_STREQ(ctx->kernel.pageFormatName, "PAGE");

    units("INCH");
    page(1100, 850);
    // defvar converts the real sizes to plot units at the current unit factor, so the inch page
    // comes back as 1099 by 849.
    defvar(ctx);
    EXPECT_EQ(ctx->kernel.pageWidth, 1099);
    EXPECT_EQ(ctx->kernel.pageHeight, 849);
}

// A side of one unit would give a page of width 0 and divisions by zero
// later: sides below 2 are refused.
TEST_F(PageSettingsTest, DegeneratePagesAreRefused)
{
    MessageCapture out;
    // The list covers sides of 1, 0, a negative value and the smallest int, each paired with a
    // side that would be valid.
    const int sides[][2] = {{1, 100}, {100, 1}, {0, 0}, {-5, 100}, {-2147483647 - 1, 2}};
    for (const auto &s : sides) {
        page(s[0], s[1]);
        EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in page!\n");
    }
    EXPECT_EQ(ctx->kernel.pageWidthReal, 2969.0);
    EXPECT_STREQ(ctx->kernel.pageFormatName, "DA4L");
    // A side of 2 is the smallest accepted and becomes 1 after the usual subtraction of one.
    page(2, 2);
    EXPECT_EQ(ctx->kernel.pageWidthReal, 1.0);
}

// The largest free page on every file device: margins added to the page
// size (the horizon at the end of the plot, the metafile window) stay
// defined.
TEST_F(PageSettingsTest, LargestPageOpensAndClosesOnEveryDevice)
{
    MessageCapture out;
    for (const char *device :
         {"GKSL", "HPGL", "JAVA", "PS", "EPS", "PDF", "SVG", "CGM", "WMF", "EMF", "IPE"}) {
        SCOPED_TRACE(device);
        metafl(device);
        // The largest int on both sides, so any margin added to the page size would leave the int
        // range.
        page(2147483647, 2147483647);
        kavini();
        out.attach();
        line(100, 100, 2000, 1500);
        kavfin();
        // Level 0 after kavfin shows that the plot was closed on this device.
        EXPECT_EQ(ctx->kernel.level, 0);
        out.take();
    }
}

TEST_F(PageSettingsTest, Units)
{
    const struct {
        const char *name;
        // The factors are compared exactly, so each is written with every digit of the stored
        // value; 2.54, for example, appears as 2.5399999618530273.
        double factor;
    } cases[] = {{"INCH", 2.5399999618530273},
                 {"poin", 0.35277798771858215},
                 {"TWIPS", 0.17638899385929108},
                 {"CM", 1.0}};
    for (const auto &c : cases) {
        units(c.name);
        EXPECT_EQ(ctx->kernel.unitFactor, c.factor) << c.name;
    }
    MessageCapture out;
    // MM is refused, and the factor stays at 1.0 from the CM call before it.
    units("MM");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in units!   (MM)\n");
    EXPECT_EQ(ctx->kernel.unitFactor, 1.0);
}

TEST_F(PageSettingsTest, KeywordSettingsAtLevelZero)
{
    const struct {
        void (*call)(const char *);
        const char *keyword;
        // Pointer to the KernelFields member the keyword sets, so one loop checks all three
        // routines.
        int KernelFields::*field;
        int value;
    } cases[] = {
        {pagmod, "COMI", &KernelFields::pageOrientation, 0},
        {pagmod, "MOVI", &KernelFields::pageOrientation, 1},
        {pagmod, "port", &KernelFields::pageOrientation, 1},
        {pagmod, "LAND", &KernelFields::pageOrientation, 0},
        {pagmod, "NONE", &KernelFields::pageOrientation, 2},
        {sclmod, "FULL", &KernelFields::pageScaleMode, 1},
        {sclmod, "NONE", &KernelFields::pageScaleMode, 2},
        {sclmod, "DOWN", &KernelFields::pageScaleMode, 0},
        {scrmod, "REVERSE", &KernelFields::screenModeKeyword, 2},
        {scrmod, "NOER", &KernelFields::screenModeKeyword, 1},
        {scrmod, "AUTO", &KernelFields::screenModeKeyword, 4},
        {scrmod, "NORE", &KernelFields::screenModeKeyword, 0},
        {scrmod, "ERAS", &KernelFields::screenModeKeyword, 0},
    };
    // Several keywords give the same value: COMI and LAND give 0, MOVI and port give 1, NORE and
    // ERAS give 0.
    for (const auto &c : cases) {
        c.call(c.keyword);
        EXPECT_EQ(ctx->kernel.*c.field, c.value) << c.keyword;
    }
}

TEST_F(PageSettingsTest, PageRoutinesRefuseAPlot)
{
    // Opens a plot on device 201, so the routines below run at a level above 0.
    test::start_plot(ctx, 201);
    MessageCapture out;
    setpag("DA3L");
    page(100, 100);
    units("INCH");
    sclfac(2.0);
    hwpage(10, 10);
    EXPECT_EQ(ctx->kernel.pageWidthReal, 2969.0);
    EXPECT_EQ(ctx->kernel.unitFactor, 1.0);
    EXPECT_EQ(ctx->kernel.scalingFactor, 1.0);
    EXPECT_EQ(ctx->kernel.hwPageSet, 0);
    // Each of the five calls warns once and changes nothing.
    EXPECT_EQ(ctx->kernel.warningCount, 5);
    // Only the start of the output is compared, because the level number follows the parenthesis.
    EXPECT_EQ(out.take().substr(0, 48), " <<<< Warning 3: Incorrect level in setpag!   ( ");
}

TEST_F(PageSettingsTest, ScalesAndHardwarePage)
{
    MessageCapture out;
    // sclfac sets pageScaleMode back to 0, whatever mode was chosen before.
    ctx->kernel.pageScaleMode = 2;
    sclfac(0.5);
    EXPECT_EQ(ctx->kernel.scalingFactor, 0.5);
    EXPECT_EQ(ctx->kernel.pageScaleMode, 0);
    // Zero and a negative value are refused by both routines, which gives four warnings and leaves
    // both values unchanged.
    for (double bad : {0.0, -1.0}) {
        sclfac(bad);
        hwscal(bad);
    }
    EXPECT_EQ(ctx->kernel.scalingFactor, 0.5);
    EXPECT_EQ(ctx->kernel.hardwareScale, 1.0);
    EXPECT_EQ(ctx->kernel.warningCount, 4);
    hwscal(2.0);
    EXPECT_EQ(ctx->kernel.hardwareScale, 2.0);

    units("INCH");
    // Sizes are converted by the unit factor: 100 times 2.54 gives 254, and 50 times 2.54 gives
    // 127.
    hwpage(100, 50);
    EXPECT_EQ(ctx->kernel.hwPageSet, 1);
    EXPECT_EQ(ctx->kernel.hwPageWidth, 254);
    EXPECT_EQ(ctx->kernel.hwPageHeight, 127);
    // A zero side is refused and the earlier width stays.
    hwpage(0, 50);
    EXPECT_EQ(ctx->kernel.hwPageWidth, 254);
    hworig(-3, 7);
    EXPECT_EQ(ctx->kernel.hwOriginSet, 1);
    EXPECT_EQ(ctx->kernel.hwOriginX, -3);
    EXPECT_EQ(ctx->kernel.hwOriginY, 7);
}

TEST_F(PageSettingsTest, OriginFollowsTheDirectionOfY)
{
    test::start_plot(ctx, 201);
    // With the origin at the top, the Y offset is stored as given.
    origin(10, 20);
    EXPECT_EQ(ctx->kernel.plotOffsetY, 20);
    pagorg("BOTT");
    EXPECT_EQ(ctx->kernel.pageOriginBottom, 1);
    // With the bottom origin, origin negates Y: 20 is stored as -20 while X stays 10.
    origin(10, 20);
    EXPECT_EQ(ctx->kernel.plotOffsetX, 10);
    EXPECT_EQ(ctx->kernel.plotOffsetY, -20);
    // Negating the smallest int is held at the largest int.
    origin(0, -2147483647 - 1);
    EXPECT_EQ(ctx->kernel.plotOffsetY, 2147483647);
    pagorg("top");
    EXPECT_EQ(ctx->kernel.pageOriginBottom, 0);

    MessageCapture out;
    // At level 2 origin is refused; the X offset stays at the 0 set by origin(0, ...) above.
    ctx->kernel.level = 2;
    origin(5, 5);
    EXPECT_EQ(out.take(), " <<<< Warning 3: Incorrect level in origin!   ( 2)\n");
    EXPECT_EQ(ctx->kernel.plotOffsetX, 0);
}

TEST_F(PageSettingsTest, HeaderText)
{
    platform::set_clock_for_testing(test::fixed_clock);
    EXPECT_EQ(page_header_text("Left", "right", 1),
              "Left 05.03.2026, 09:07:03, KAVRIX 11.5 right");
    // A negative corner writes the month first, separated by slashes. Empty texts still leave the
    // blanks on both sides of the date part.
    EXPECT_EQ(page_header_text("", "", -2), " 03/05/2026, 09:07:03, KAVRIX 11.5 ");
    const std::string long_text(200, 'a');
    const std::string cut = page_header_text(long_text.c_str(), "tail", 1);
    // The header is cut at 132 characters, so a first text of 200 fills it and text2 is lost.
    EXPECT_EQ(cut, std::string(132, 'a'));
    // 90 characters, a blank and the date part of 34 leave room for 7 of text2.
    const std::string some(90, 'b');
    const std::string header = page_header_text(some.c_str(), "0123456789", 1);
    EXPECT_EQ(header.size(), 132u);
    EXPECT_EQ(header.substr(125), "0123456");
    // Resets the clock so later tests see real time; failed EXPECTs do not stop the test before
    // this line.
    platform::set_clock_for_testing(nullptr);
}

TEST_F(PageSettingsTest, HeaderPlaces)
{
    test::start_plot(ctx, 201); // 2969 by 2099
    // Expected places for a header 20 high and 500 long. It keeps 100 units from the edge along
    // its run and 15 from the edge it lies on. Y grows downwards, so corners 1 and 2 lie near 2099
    // and corners 3 and 4 near 0. Vertical headers take angle 90 on the left edge and 270 on the
    // right.
    const struct {
        int corner, direction;
        PageHeaderPlace place;
    } cases[] = {
        {1, 0, {100, 2099 - 15 - 20, 0}},     {2, 0, {2969 - 100 - 500, 2099 - 15 - 20, 0}},
        {3, 0, {2969 - 100 - 500, 15, 0}},    {4, 0, {100, 15, 0}},
        {1, 1, {15, 2099 - 100, 90}},         {2, 1, {2969 - 15, 2099 - 100 - 500, 270}},
        {3, 1, {2969 - 15, 100, 270}},        {4, 1, {15, 100 + 500, 90}},
    };
    for (const auto &c : cases) {
        const PageHeaderPlace p = page_header_place(ctx, c.corner, c.direction, 20, 500);
        EXPECT_EQ(p.x, c.place.x) << c.corner << " " << c.direction;
        EXPECT_EQ(p.y, c.place.y) << c.corner << " " << c.direction;
        EXPECT_EQ(p.angle, c.place.angle) << c.corner << " " << c.direction;
    }
}

TEST_F(PageSettingsTest, HeaderAndFillArgumentChecks)
{
    test::start_plot(ctx, 201);
    MessageCapture out;
    // Corner 5 is refused while direction 0 passes, so one warning.
    paghdr("a", "b", 5, 0);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in paghdr!   ( 5)\n");
    // Corner and direction are checked separately, so both bad values give two warnings, the
    // corner's first.
    paghdr("a", "b", -2147483647 - 1, 2);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in paghdr!   ( -2147483648)\n"
                          " <<<< Warning 2: Incorrect parameter in paghdr!   ( 2)\n");
    // Null texts, corner -3 and direction 1 are accepted, as is a fill colour of 0.
    paghdr(nullptr, nullptr, -3, 1);
    pagfll(0);
    EXPECT_EQ(out.take(), "");
    pagfll(-1);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in pagfll!   ( -1)\n");
}

// pagfll fills the whole page, wherever the origin lies, and then draws on
// in the colour it found.
TEST_F(PageSettingsTest, PageFillCoversThePageAndKeepsTheColour)
{
    metafl("JAVA");
    kavini();
    errmod("PROT", "OFF");
    // The origin is moved, yet the output below shows the fill still starting at 0,0.
    origin(100, 50);
    // The colour in use before the fill must still be in use after it.
    const int foreground = ctx->device.currentColour;
    pagfll(intrgb(1, 0, 0));
    EXPECT_EQ(ctx->device.currentColour, foreground);
    kavfin();
    const std::string java = read_file("kavrix.java");
    // The Java output sets the fill colour, fills the page rectangle and then sets the earlier
    // colour again.
    EXPECT_NE(java.find("  g.setColor (new Color (255,0,0));\n"
                        "  g.fillRect (0,0,853,603);\n"
                        "  g.setColor (new Color (0,0,0));\n"),
              std::string::npos)
        << java;
}

// The fixture's open_plot and close_plot pair records the pen steps of one plot.
class PageHeaderTest : public test::PlotTest {};

TEST_F(PageHeaderTest, HeaderIsDrawnAtItsCornerAndRestoresTheText)
{
    open_plot();
    height(50);
    angle(20);
    paghdr("left", "right", 2, 0); // lower right, horizontal, height 30
    // The header's own height leaves the height and angle set before it untouched.
    EXPECT_EQ(ctx->text.charHeight, 50);
    EXPECT_EQ(ctx->text.textAngle, 20);
    const int w = ctx->kernel.pageWidth, h = ctx->kernel.pageHeight;
    const auto steps = close_plot();
    ASSERT_GT(draws(steps), 100);
    // Y grows downwards in pen steps, so the lowest point has the largest y and the top the
    // smallest.
    double right = 0, lowest = 0, top = 1e9;
    for (const test::PenStep &s : steps) {
        right = std::max(right, s.x);
        lowest = std::max(lowest, s.y);
        top = std::min(top, s.y);
    }
    // The text ends 100 units from the right edge; its base line lies 16
    // units above the lower edge (the cell's 30 units end 15 above it).
    EXPECT_LE(right, w - 100 + 0.5);
    // The right end lies within one header height to the left of the 100-unit margin.
    EXPECT_GE(right, w - 100 - 30);
    EXPECT_NEAR(top, h - 15 - 30, 1.0);
    EXPECT_LE(lowest, h - 15 + 10);
}

// A corner outside 1..4 draws at the lower left, as corner 1 does, and its
// sign still chooses the order of the date: -5 writes the month first.
TEST_F(PageHeaderTest, ACornerOutOfRangeKeepsItsSignForTheDate)
{
    platform::set_clock_for_testing(test::fixed_clock);
    // Each call opens a fresh plot that holds only the header and returns its pen path, so corners
    // can be compared by path.
    const auto header_at = [this](int corner) {
        open_plot();
        paghdr("a", "b", corner, 0);
        std::vector<std::tuple<bool, double, double>> path;
        for (const test::PenStep &s : close_plot()) path.emplace_back(s.draw, s.x, s.y);
        return path;
    };
    const auto day_first = header_at(1), month_first = header_at(-1);
    ASSERT_NE(day_first, month_first);
    // An out-of-range corner draws the same path as the in-range corner of its sign.
    EXPECT_EQ(header_at(5), day_first);
    EXPECT_EQ(header_at(-5), month_first);
    EXPECT_EQ(header_at(-2147483647 - 1), month_first);
    // Corners 1 and -1 give no message; each of the three out-of-range corners warns once, in call
    // order.
    EXPECT_EQ(messages->take(),
              " <<<< Warning 2: Incorrect parameter in paghdr!   ( 5)\n"
              " <<<< Warning 2: Incorrect parameter in paghdr!   ( -5)\n"
              " <<<< Warning 2: Incorrect parameter in paghdr!   ( -2147483648)\n");
}

} // namespace
} // namespace kavrix
