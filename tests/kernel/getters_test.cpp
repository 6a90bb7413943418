// The getters read back what the setters stored: a table of setter calls
// and the values their getter returns, the texts of the text getters, the
// page origin at the bottom, the level checks, and the fields that the 3D
// subsystem sets (scaling and lighting).

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "screen/platform/window_system.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

using test::MessageCapture;

using Values = std::vector<double>;

// Fixture for the getters. Every test starts on a plot that test::StartedPlotTest has begun, and
// ctx is the record the getters read.
class GettersTest : public test::StartedPlotTest {};

// Turns a mix of ints and doubles into one vector of doubles. This lets EXPECT_EQ compare the
// outputs of any getter with a single expected list.
template <class... T> Values values(T... v)
{
    return Values{static_cast<double>(v)...};
}

// The outputs of getters of two, three and four int values.
Values pair(void (*getter)(int *, int *))
{
    // The outputs start at 0, so a getter that writes nothing shows zeros.
    int a = 0, b = 0;
    getter(&a, &b);
    return values(a, b);
}

Values triple(void (*getter)(int *, int *, int *))
{
    int a = 0, b = 0, c = 0;
    getter(&a, &b, &c);
    return values(a, b, c);
}

Values components(int colour)
{
    // The outputs start at -1, so a channel that is not written stands apart from a real 0
    // component.
    double r = -1, g = -1, b = -1;
    getind(colour, &r, &g, &b);
    return values(r, g, b);
}

Values quadruple(void (*getter)(int *, int *, int *, int *))
{
    int a = 0, b = 0, c = 0, d = 0;
    getter(&a, &b, &c, &d);
    return values(a, b, c, d);
}

// A setter call and what the getter returns afterwards.
template <class Result> struct GetterCase {
    // The name shown by SCOPED_TRACE when this case fails.
    const char *getter;
    std::function<void()> set;
    std::function<Result()> get;
    Result expected;
};

// Each case on a plot started afresh, without a warning.
template <class Result, std::size_t N>
void expect_cases(GlobalRecord *ctx, const GetterCase<Result> (&cases)[N])
{
    MessageCapture out;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.getter);
        // A fresh start_plot before each case keeps settings from earlier cases out of it. The
        // out.take check below fails on any warning.
        test::start_plot(ctx, 201);
        c.set();
        EXPECT_EQ(c.get(), c.expected);
        EXPECT_EQ(out.take(), "");
    }
}

TEST_F(GettersTest, ReadBackWhatTheSettersStored)
{
    // The default page is 2970 x 2100. A component of 0.5 reads back as 128/255, because it is
    // stored as a 0 to 255 channel. intrgb(1, 0, 0.2) gives blue 51, which is 0.2 x 255.
    const GetterCase<Values> cases[] = {
        {"getlev", [] {}, [] { return values(getlev()); }, values(1)},
        {"getpag", [] {}, [] { return pair(getpag); }, values(2970, 2100)},
        {"getor", [] { origin(100, -200); }, [] { return pair(getor); }, values(100, -200)},
        {"getclp", [] { clpwin(100, 200, 300, 400); }, [] { return quadruple(getclp); },
         values(100, 200, 300, 400)},
        {"getclr", [] { setclr(77); }, [] { return values(getclr()); }, values(77)},
        {"getrgb", [] { setrgb(1.0, 0.5, 0.0); },
         [] {
             // The outputs start at -1, as in components.
             double r = -1, g = -1, b = -1;
             getrgb(&r, &g, &b);
             return values(r, g, b);
         },
         values(1.0, 128 / 255.0, 0.0)},
        {"getind", [] { setind(7, 0.0, 0.5, 1.0); }, [] { return components(7); },
         values(0.0, 128 / 255.0, 1.0)},
        {"getind explicit", [] {}, [] { return components(intrgb(1.0, 0.0, 0.2)); },
         values(1.0, 0.0, 51 / 255.0)},
        {"getran", [] { colran(10, 200); }, [] { return pair(getran); }, values(10, 200)},
        {"getpat", [] { shdpat(5); }, [] { return values(getpat()); }, values(5)},
        {"getlin", [] { linwid(7); }, [] { return values(getlin()); }, values(7)},
        {"gettyp", [] { lintyp(3); }, [] { return values(gettyp()); }, values(3)},
        {"getsym",
         [] {
             // getsym reads back the marker first and then the symbol height.
             marker(4);
             hsymbl(50);
         },
         [] { return pair(getsym); }, values(4, 50)},
        {"getres", [] { setres(12, 14); }, [] { return pair(getres); }, values(12, 14)},
        {"getang", [] { angle(30); }, [] { return values(getang()); }, values(30)},
        {"gethgt", [] { height(40); }, [] { return values(gethgt()); }, values(40)},
        {"gethnm", [] { hname(55); }, [] { return values(gethnm()); }, values(55)},
        {"getlen", [] { ax3len(1000, 800, 600); }, [] { return triple(getlen); },
         values(1000, 800, 600)},
        {"getpos", [] { axspos(300, 1800); }, [] { return pair(getpos); }, values(300, 1800)},
        {"getdig",
         [] {
             // Each digits call applies only to the axes named in its string. The getter returns
             // X, Y, Z in that order, so the results are 3, -1, 2.
             digits(3, "X");
             digits(-1, "Y");
             digits(2, "Z");
         },
         [] { return triple(getdig); }, values(3, -1, 2)},
        {"gettic",
         [] {
             // "YZ" sets both Y and Z in one call, which is why gettic gives 4, 5, 5.
             ticks(4, "X");
             ticks(5, "YZ");
         },
         [] { return triple(gettic); }, values(4, 5, 5)},
        {"gettcl", [] { ticlen(30, 15); }, [] { return pair(gettcl); }, values(30, 15)},
        {"getsp1",
         [] {
             // labdis and namdis are set per axis in the same way, and their getters return X, Y,
             // Z.
             labdis(40, "XY");
             labdis(45, "Z");
         },
         [] { return triple(getsp1); }, values(40, 40, 45)},
        {"getsp2",
         [] {
             namdis(60, "X");
             namdis(65, "YZ");
         },
         [] { return triple(getsp2); }, values(60, 65, 65)},
        {"getscl", [] { axsscl("LOG", "XZ"); }, [] { return triple(getscl); }, values(1, 0, 1)},
        {"getscm",
         [] {
             // setscl on Y alone marks only Y in getscm. In the case above, axsscl("LOG", "XZ")
             // gives 1 for X and Z.
             const double data[3] = {1.0, 5.0, 3.0};
             setscl(data, 3, "Y");
         },
         [] { return triple(getscm); }, values(0, 1, 0)},
        {"getvk",
         [] {
             // getvk returns the three values in the order they are set here.
             vkytit(11);
             vkxbar(22);
             vkybar(33);
         },
         [] { return triple(getvk); }, values(11, 22, 33)},
        {"getwid", [] { widbar(80); }, [] { return values(getwid()); }, values(80)},
    };
    expect_cases(ctx, cases);
}

TEST_F(GettersTest, TextsOfTheSettings)
{
    // The text getters give the stored names, which can differ from the keyword passed in.
    // RRAINBOW reads back as RRAIN, MATH as MATHEMATIC, and the label SECO as SECONDS, while EXP
    // and XEXP are kept as given.
    const GetterCase<std::string> cases[] = {
        {"getvlt", [] { setvlt("TEMP"); }, [] { return std::string(getvlt()); }, "TEMP"},
        {"getvlt reversed", [] { setvlt("RRAINBOW"); }, [] { return std::string(getvlt()); },
         "RRAIN"},
        {"getalf", [] { basalf("MATH"); }, [] { return std::string(getalf()); }, "MATHEMATIC"},
        {"getmix", [] { setmix("#", "IND"); }, [] { return std::string(getmix("ind")); }, "#"},
        {"getshf before eushft", [] {}, [] { return std::string(getshf("GERM")); }, " "},
        {"getshf",
         [] {
             // Only GERM and TURK get characters. SPAN, never set, gives a blank, as GERM does
             // before any eushft call.
             eushft("GERM", "!");
             eushft("TURK", "&");
         },
         [] { return std::string(getshf("GERM")) + getshf("TURK") + getshf("SPAN"); }, "!& "},
        {"getlab",
         [] {
             labels("EXP", "X");
             labels("SECO", "Y");
             labels("XEXP", "Z");
         },
         [] {
             // Eight characters are enough for the longest label here, SECONDS, plus its
             // terminator.
             char x[8], y[8], z[8];
             getlab(x, y, z);
             return std::string(x) + "," + y + "," + z;
         },
         "EXP,SECONDS,XEXP"},
    };
    expect_cases(ctx, cases);
}

TEST_F(GettersTest, UnlistedItemsGiveABlankAndWarning2)
{
    MessageCapture out;
    // The item "ind" is written in lower case in the getmix case above and still matches IND. XYZ
    // matches no item, so both getmix and getshf give a blank and a warning.
    EXPECT_STREQ(getmix("XYZ"), " ");
    EXPECT_STREQ(getshf("XYZ"), " ");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in getmix!   (XYZ)\n"
                          " <<<< Warning 2: Incorrect parameter in getshf!   (XYZ)\n");
    double r = -1;
    // With index 256 getind warns and writes nothing, so r keeps its -1.
    getind(256, &r, nullptr, nullptr);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in getind!   ( 256)\n");
    EXPECT_EQ(r, -1);
}

TEST_F(GettersTest, DeviceLineWidthsReadPositive)
{
    // On device 501 linwid stores the width negated, as -5. getlin gives back its absolute value.
    test::start_plot(ctx, 501); // PostScript draws wide lines itself
    linwid(5);
    EXPECT_EQ(ctx->kernel.lineWidth, -5);
    EXPECT_EQ(getlin(), 5);
}

TEST_F(GettersTest, PageOriginAtTheBottom)
{
    // pagorg("BOTT") counts y from the bottom of the page. The getters still return the values
    // passed in.
    pagorg("BOTT");
    origin(100, 200);
    clpwin(10, 300, 50, 60);
    axspos(400, 500);
    int x = 0, y = 0, w = 0, h = 0;
    getor(&x, &y);
    EXPECT_EQ(values(x, y), values(100, 200));
    // The upper left corner of the clip window, counted from the bottom.
    getclp(&x, &y, &w, &h);
    EXPECT_EQ(values(x, y, w, h), values(10, 300, 50, 60));
    // The record keeps the clip y counted from the top: the last row 2099 minus 300 gives 1799.
    EXPECT_EQ(ctx->kernel.clipYmin, 2099 - 300);
    getpos(&x, &y);
    EXPECT_EQ(values(x, y), values(400, 500));
}

TEST_F(GettersTest, MessageStream)
{
    // Before a capture is attached, messages go to stdout.
    EXPECT_EQ(getuni(), stdout);
    MessageCapture out;
    std::FILE *stream = getuni();
    ASSERT_NE(stream, nullptr);
    // Text written to the stream that getuni returns ends up in the capture.
    std::fputs("mine\n", stream);
    EXPECT_EQ(out.take(), "mine\n"); // the stream the messages go to
    // unit(nullptr) makes getuni return null.
    unit(nullptr);
    EXPECT_EQ(getuni(), nullptr);
}

TEST_F(GettersTest, PlotFileFormatAndDepth)
{
    // The record is reset to level 0, where getbpp gives the screen's depth.
    test::reset_record();
    MessageCapture out;
    // The screen's depth, as the window layer reports it.
    EXPECT_EQ(getbpp(), windowing::screen_metric(windowing::Metric::ColourDepth));
    metafl("SVG");
    setfil("picture.svg");
    // After kavini, getbpp gives the device's bitsPerPixel in its place.
    kavini();
    // The capture is attached again after kavini.
    out.attach();
    // Protocol mode is set to 0, and with it the test expects kavfin to write nothing.
    test::record()->kernel.protocolMode = 0;
    EXPECT_STREQ(getmfl(), "SVG");
    EXPECT_STREQ(getfil(), "picture.svg");
    EXPECT_EQ(getbpp(), test::record()->device.bitsPerPixel);
    int x = -1, y = -1, w = -1, h = -1;
    getwin(&x, &y, &w, &h);
    // SVG output has no screen window, so all four outputs become 0.
    EXPECT_EQ(values(x, y, w, h), values(0, 0, 0, 0)); // no screen window
    kavfin();
    EXPECT_EQ(out.take(), "");
}

// At a wrong level a getter warns, returns 0 or null and writes nothing.
TEST_F(GettersTest, WrongLevelLeavesTheOutputsAlone)
{
    // Level 0 is one where these getters refuse to run. Each warns with level 3 and the current
    // level, and the outputs keep their -7 values.
    set_plot_level(ctx, 0);
    MessageCapture out;
    int a = -7, b = -7;
    getpag(&a, &b);
    EXPECT_EQ(values(a, b), values(-7, -7));
    EXPECT_EQ(getclr(), 0);
    EXPECT_EQ(getvlt(), nullptr);
    EXPECT_EQ(out.take(), " <<<< Warning 3: Incorrect level in getpag!   ( 0)\n"
                          " <<<< Warning 3: Incorrect level in getclr!   ( 0)\n"
                          " <<<< Warning 3: Incorrect level in getvlt!   ( 0)\n");
}

// Fixture that fills the 2D Z scale and the three 3D axis scales with different numbers. The tests
// can then tell which of them getgrf has read.
class AxisScalingGetterTest : public GettersTest {
protected:
    void SetUp() override
    {
        GettersTest::SetUp();
        // Each array holds the first, last, origin and step values, in the order getgrf returns
        // them.
        const double z[4] = {5, 6, 5, 0.25};
        std::copy(z, z + 4, ctx->axes.zScale);
        const double x3[4] = {1, 2, 1, 0.5}, y3[4] = {3, 4, 3, 0.5}, z3[4] = {7, 9, 7, 1};
        std::copy(x3, x3 + 4, ctx->graf3d.xAxisScale);
        std::copy(y3, y3 + 4, ctx->graf3d.yAxisScale);
        std::copy(z3, z3 + 4, ctx->graf3d.zAxisScale);
    }
    static Values scaling(const char *axis)
    {
        // All outputs start at -99, so a refused call is seen as unchanged outputs.
        double a = -99, e = -99, org = -99, step = -99;
        getgrf(&a, &e, &org, &step, axis);
        return values(a, e, org, step);
    }
};

TEST_F(AxisScalingGetterTest, TwoDimensionalScaling)
{
    MessageCapture out;
    nograf();
    // graf sets the X and Y scales. The axis name is not case sensitive, since "y" works. At level
    // 2, Z is refused with a level warning, and the unknown axis Q with a parameter warning.
    graf(0, 10, 0, 2, -1, 1, -1, 0.5);
    EXPECT_EQ(out.take(), "");
    EXPECT_EQ(scaling("X"), values(0, 10, 0, 2));
    EXPECT_EQ(scaling("y"), values(-1, 1, -1, 0.5));
    // Z needs level 3.
    EXPECT_EQ(scaling("Z"), values(-99, -99, -99, -99));
    EXPECT_EQ(scaling("Q"), values(-99, -99, -99, -99));
    EXPECT_EQ(out.take(), " <<<< Warning 3: Incorrect level in getgrf!   ( 2)\n"
                          " <<<< Warning 2: Incorrect parameter in getgrf!   (Q)\n");
}

TEST_F(AxisScalingGetterTest, ThreeDimensionalScalingAtLevel3)
{
    nograf();
    graf(0, 10, 0, 2, -1, 1, -1, 0.5);
    // At level 3 with axis system type 3, getgrf reads the 3D scales that SetUp filled in.
    set_plot_level(ctx, 3);
    ctx->axes.axisSystemType = 3;
    EXPECT_EQ(scaling("X"), values(1, 2, 1, 0.5));
    EXPECT_EQ(scaling("Y"), values(3, 4, 3, 0.5));
    EXPECT_EQ(scaling("Z"), values(7, 9, 7, 1));
    ctx->axes.axisSystemType = 0; // a colour axis system (graf3) keeps the 2D scaling
    EXPECT_EQ(scaling("Z"), values(5, 6, 5, 0.25));
}

class LitColourTest : public GettersTest {
protected:
    void SetUp() override
    {
        GettersTest::SetUp();
        // The eye position that getlit uses for the view direction.
        ctx->graf3d.viewPoint[0] = 6.0; // the eye, box coordinates
        ctx->graf3d.viewPoint[1] = -7.0;
        ctx->graf3d.viewPoint[2] = 5.0;
    }
    // Light 1 of the plot defaults stands at (4, -5, 4).
    static constexpr double kLight[3] = {4.0, -5.0, 4.0};
};

TEST_F(LitColourTest, LightingOffGivesTheCurrentColour)
{
    // With lighting off, getlit ignores its arguments and returns the current colour, 42 here.
    setclr(42);
    EXPECT_EQ(getlit(0, 0, 0, 0, 0, 1), 42);
}

TEST_F(LitColourTest, DefaultLightOnAFace)
{
    ctx->graf3d.lightingOn = 1;
    // The normal points from the origin toward the light: (4, -5, 4) / sqrt(57), so N . l = 1.
    // Facing the light this gives about 0.04 + 0.8 = 0.84 per channel. Behind the face it gives
    // 0.04.
    const double length = std::sqrt(16.0 + 25.0 + 16.0);
    const double n[3] = {kLight[0] / length, kLight[1] / length, kLight[2] / length};
    // Facing the light: ambient 0.2 x 0.2 and diffuse 0.8 x (N . l), no specular.
    const double facing = 0.20000000298023224 * 0.20000000298023224 + 0.800000011920929;
    EXPECT_EQ(getlit(0, 0, 0, n[0], n[1], n[2]), intrgb(facing, facing, facing));
    // With the light behind the face only the ambient light is left.
    const double behind = 0.20000000298023224 * 0.20000000298023224;
    EXPECT_EQ(getlit(0, 0, 0, -n[0], -n[1], -n[2]), intrgb(behind, behind, behind));
    // A point on the light itself takes no direction from it.
    EXPECT_EQ(getlit(kLight[0], kLight[1], kLight[2], 0, 0, 1), intrgb(behind, behind, behind));
}

TEST_F(LitColourTest, NonFiniteArgumentsAreRefused)
{
    ctx->graf3d.lightingOn = 1;
    MessageCapture out;
    // A NaN normal component is refused: getlit returns 0 and puts NaN in the warning.
    EXPECT_EQ(getlit(0, 0, 0, std::nan(""), 0, 1), 0);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in getlit!   (NaN)\n");
}

} // namespace
} // namespace kavrix
