// The text pipeline as a plotter sees it: glyph strokes and advances,
// measuring that equals drawing for every font, angle and in-string
// language, control characters, shifts, continuation, justification, the
// page checks, bad strings and the text setters.

#include <cmath>
#include <algorithm>
#include <cstring>
#include <string>

#include "text/text_pipeline.h"
#include "text_plot.h"

namespace kavrix {
namespace {

using test::ink_in_text_frame;
using test::InkBounds;
using test::PenStep;

class TextPipeline : public test::TextPlot {};

TEST_F(TextPipeline, SimplexCapitalAStrokesAndAdvance)
{
    simplx();
    height(41); // (h - 1) / 20 = 2 plot units per glyph unit across, 40/21 up
    messag("AA", 100, 200);
    const double pen_x = ctx->text.textPen[0];
    const auto steps = close_plot();
    const double base = 200 + 40;
    const double sx = 2.0, sy = 40.0 / 21;
    // The first A: (0,0) (8,21) (16,0), then the bar (3,7) (13,7).
    const double expected[][3] = {{0, 100, base},
                                  {1, 100 + 8 * sx, base - 21 * sy},
                                  {1, 100 + 16 * sx, base},
                                  {0, 100 + 3 * sx, base - 7 * sy},
                                  {1, 100 + 13 * sx, base - 7 * sy}};
    ASSERT_GE(steps.size(), 10u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].draw, expected[i][0] == 1);
        EXPECT_NEAR(steps[i].x, expected[i][1], 1.0 / 64);
        EXPECT_NEAR(steps[i].y, expected[i][2], 1.0 / 64);
    }
    // The second A starts one glyph width and a gap of 0.25 heights later.
    const double advance = 16 * sx + 0.25 * 41;
    EXPECT_NEAR(steps[5].x, 100 + advance, 1.0 / 64);
    EXPECT_NEAR(pen_x, 100 + 2 * advance, 1e-9);
}

TEST_F(TextPipeline, AdvancesOfTheGridFontAndOfFixedSpacing)
{
    // kavalf: every character, the blank included, advances by h - 1.
    height(36);
    for (const char *text : {"i", "W", " x", "Hello, world"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(nlmess(text), 35 * static_cast<int>(std::strlen(text)));
    }
    // Fixed spacing: cells of f x 1.4 x (h - 1) plus h x spacing, narrow
    // glyphs centred in their cell.
    simplx();
    fixspc(0.8);
    chaspc(0.1);
    messag("iW", 100, 100);
    const double cell = 0.8 * 1.399999976158142 * 35;
    EXPECT_NEAR(ctx->text.textPen[0], 100 + 2 * (cell + 3.6), 1e-9);
    EXPECT_EQ(nlmess("iWi"), nintqq(3 * cell + 2 * 3.6));
    const auto steps = close_plot();
    const InkBounds i = ink_in_text_frame({steps.begin(), steps.begin() + 4}, 100, 100, 0);
    EXPECT_NEAR((i.umin + i.umax) / 2, cell / 2, 0.5);
}

// Strings whose ink must lie within the measured length for every font,
// angle and in-string language.
struct MeasureCase {
    const char *text;
    void (*font)();
    int angle;
    void (*setup)();
};

void no_setup() {}
void control_characters()
{
    mixalf();
}
void instructions()
{
    smxalf("INST", "{", "}", 1);
}
void greek_pair()
{
    smxalf("GREE", "<", ">", 1);
}
void utf8()
{
    chacod("UTF8");
}
void wide_and_slanted()
{
    chawth(1.5);
    chaang(30);
    chaspc(0.5);
}

const MeasureCase kMeasureCases[] = {
    {"Hello, World!", kavalf, 0, no_setup},
    {"The quick brown fox", simplx, 0, no_setup},
    {"jumps over (the) lazy dog", complx, 37, no_setup},
    {"Duplex 0123456789", duplx, 90, no_setup},
    {"Triplex ABC xyz", triplx, 180, no_setup},
    {"E=mc[2$ + H]2$O", simplx, 0, control_characters},
    {"x[a[b$ y", complx, 15, control_characters},
    {"A{H2}B{R}C{H0.5}DE{HX}F", simplx, 0, instructions},
    {"abc{T0}xy", simplx, 0, instructions},
    {"AB{K}iW{KX}iW", duplx, -20, instructions},
    {"Greek <abgd> text", simplx, 0, greek_pair},
    {"\xc3\x84rger \xc3\xbc"
     "ber \xce\xa9mega \xd0\x96\xd1\x83\xd0\xba",
     complx, 45, utf8},
    {"Wide slanted", simplx, 10, wide_and_slanted},
};

TEST_F(TextPipeline, InkLiesWithinTheMeasuredLength)
{
    for (const MeasureCase &m : kMeasureCases) {
        SCOPED_TRACE(m.text);
        if (&m != kMeasureCases) {
            test::reset_record();
            open_plot();
        }
        m.font();
        m.setup();
        height(60);
        angle(m.angle);
        const int len = nlmess(m.text);
        ASSERT_GT(len, 0);
        messag(m.text, 1000, 1000);
        const auto steps = close_plot();
        const InkBounds b = ink_in_text_frame(steps, 1000, 1000, m.angle);
        ASSERT_GT(b.points, 0);
        // Glyphs start at their cell's left edge; slanted strokes lean a
        // little to the left of it.
        // Slanted strokes lean over by the slant times their height.
        const double lean = std::fabs(ctx->text.charSlant) * 1.5 * 60;
        EXPECT_GE(b.umin, -0.4 * 60 - lean);
        EXPECT_LE(b.umax, len + 0.4 * 60 + lean);
        EXPECT_GE(b.umax, len - 60); // the last glyph reaches the end
        EXPECT_GE(b.vmin, -1.5 * 60);
        EXPECT_LE(b.vmax, 1.6 * 60);
    }
}

TEST_F(TextPipeline, MeasuredLengthEndsAtTheLastGlyph)
{
    // Glyph widths are their rightmost points: unslanted ink ends exactly
    // where the measured length does.
    simplx();
    height(50);
    const int len = nlmess("MW");
    messag("MW", 300, 300);
    const auto steps = close_plot();
    const InkBounds b = ink_in_text_frame(steps, 300, 300, 0);
    EXPECT_NEAR(b.umin, 0, 1.0 / 64);
    EXPECT_NEAR(b.umax, len, 0.5);
}

TEST_F(TextPipeline, EmptyAndBlankStringsDrawNothing)
{
    messag("AB", 100, 100);
    const double pen[2] = {ctx->text.textPen[0], ctx->text.textPen[1]};
    for (const char *text : {"", "   ", static_cast<const char *>(nullptr)}) {
        messag(text, 500, 500);
        EXPECT_EQ(nlmess(text), 0);
        EXPECT_EQ(ctx->text.textPen[0], pen[0]);
        EXPECT_EQ(ctx->text.textPen[1], pen[1]);
    }
    EXPECT_EQ(messages->take(), "");
    // Trailing blanks are ignored, leading ones count.
    EXPECT_EQ(nlmess("ab   "), nlmess("ab"));
    EXPECT_EQ(nlmess(" ab"), nlmess("ab") + 35);
}

TEST_F(TextPipeline, ContinuationAndMeasuringBetween)
{
    simplx();
    messag("abc", 100, 100);
    const double after_abc = ctx->text.textPen[0];
    EXPECT_GT(nlmess("a much longer string"), 0);
    messag("de", 999, 999);
    const double continued = ctx->text.textPen[0];
    messag("abcde", 100, 300);
    EXPECT_NEAR(ctx->text.textPen[0], continued, 1e-9);
    EXPECT_GT(continued, after_abc);

    // dtext takes (999, 999) as a point.
    dtext(ctx, "x", 999, 999, 0, 36);
    EXPECT_NEAR(ctx->text.stringStart[0], 1000, 1e-9);
}

TEST_F(TextPipeline, ExponentsIndicesAndReset)
{
    simplx();
    mixalf();
    height(50);
    const double base = 100 + 49;
    // A raised smaller 2, then B back on the base line at full height.
    messag("A[2$B", 100, 100);
    const int a_and_two = nlmess("A[2$");
    EXPECT_EQ(ctx->text.charHeight, 50);
    EXPECT_NEAR(ctx->text.textPen[1], base, 1e-9);
    const auto steps = close_plot();
    // The 2 (second glyph) starts 0.6 heights above the base line and is
    // 40 units high.
    const InkBounds a = ink_in_text_frame({steps.begin(), steps.begin() + 5}, 100, 100, 0);
    EXPECT_NEAR(a.vmax, 49, 1.0 / 64);
    double two_bottom = -1e9, two_top = 1e9;
    for (std::size_t i = 5; i < steps.size(); ++i) {
        if (steps[i].x > 100 + a_and_two) break;
        two_bottom = std::max(two_bottom, steps[i].y);
        two_top = std::min(two_top, steps[i].y);
    }
    EXPECT_NEAR(two_bottom, base - 0.6000000238418579 * 50, 0.05);
    EXPECT_NEAR(two_bottom - two_top, 39, 0.05); // height 40: glyph units of 39/21

    // Nested exponents shrink again from the current height; reset restores
    // the height and the base line. An index shrinks first, then lowers.
    open_plot();
    simplx();
    mixalf();
    height(50);
    messag("x[a[b$y]i", 100, 100);
    EXPECT_EQ(ctx->text.charHeight, 50);
    EXPECT_NEAR(ctx->text.textPen[1], base, 1e-9);
    messag("x]", 100, 100);
    EXPECT_EQ(ctx->text.charHeight, 50); // restored at the end of the string
}

TEST_F(TextPipeline, SpecialCharacterShifts)
{
    eushft("GERM", "\"");
    const int tests_before = ctx->kernel.warningCount;
    // "a becomes a-umlaut: code 130 in the standard code set.
    messag("\"a", 100, 100);
    EXPECT_EQ(ctx->text.textCodeCount, 1);
    EXPECT_EQ(ctx->text.textCodes[0], 130);
    chacod("ISO1");
    messag("\"a\"\"", 100, 100);
    ASSERT_EQ(ctx->text.textCodeCount, 2);
    EXPECT_EQ(ctx->text.textCodes[0], 228);
    EXPECT_EQ(ctx->text.textCodes[1], '"');
    EXPECT_EQ(ctx->kernel.warningCount, tests_before);
    messag("\"x", 100, 100);
    EXPECT_EQ(messages->take(),
              " <<<< Warning 18: Incorrect character after the eushft operator in messag!   (x)\n");
    EXPECT_EQ(ctx->text.textCodeCount, 2);
    // Cyrillic and Greek code sets take shift characters as they are.
    chacod("ISO5");
    messag("\"a", 100, 100);
    EXPECT_EQ(ctx->text.textCodeCount, 2);
}

TEST_F(TextPipeline, BadStringsWarnAndDrawNothing)
{
    chacod("UTF8");
    const std::string too_long(257, 'x');
    struct Case {
        const char *text;
        const char *warning;
    } cases[] = {
        {"ab\x80", " <<<< Warning 174: Syntax error in UTF string in messag!\n"},
        {"\xc3", " <<<< Warning 174: Syntax error in UTF string in messag!\n"},
        {too_long.c_str(), " <<<< Warning 174: Not enough space in array in messag!\n"},
    };
    for (const Case &c : cases) {
        messag(c.text, 100, 100);
        EXPECT_EQ(messages->take(), c.warning);
    }
    EXPECT_EQ(nlmess(too_long.c_str()), 0);
    messages->take();
    // 256 codes with trailing blanks beyond them still fail: blanks count.
    EXPECT_EQ(nlmess((std::string(250, 'x') + std::string(7, ' ')).c_str()), 0);
    EXPECT_NE(messages->take(), "");
    EXPECT_EQ(draws(close_plot()), 0);
}

TEST_F(TextPipeline, PageChecks)
{
    const int w = ctx->kernel.pageWidth;
    messag("x", w + 5, 10);
    // The end point is the pen on the base line without the last gap.
    EXPECT_EQ(messages->take(), " <<<< Warning 193: Startpoint ( " + std::to_string(w + 5) +
                                    "/   10) out of page in messag!\n"
                                    " <<<< Warning 193: Endpoint ( " +
                                    std::to_string(w + 40) + "/   45) out of page in messag!\n");
    messag("wide text", w - 40, 10);
    EXPECT_EQ(messages->take().find("Warning 193: Endpoint ("), 6u);
    // Contour labels are not checked.
    ctx->contour.contourLabelDrawing = 1;
    messag("x", w + 5, 10);
    EXPECT_EQ(messages->take(), "");
}

TEST_F(TextPipeline, Justification)
{
    simplx();
    height(40);
    const int len = nlmess("Centre");
    txtjus("CENT");
    messag("Centre", 1000, 500);
    EXPECT_NEAR(ctx->text.stringStart[0], 1000 - trunc_to_int(0.5 * len) + 0.0, 1.0);
    txtjus("RIGH");
    txtjus("BOTT");
    messag("Right", 1000, 500);
    // The right end (without the gap) at nx, the cell bottom at ny.
    const double end = ctx->text.textPen[0] - ctx->text.charGap;
    EXPECT_NEAR(end, 1000, 1.0);
    EXPECT_NEAR(ctx->text.textPen[1], 500 - 40 + 39, 1e-9);
    // At 90 degrees the string runs upwards.
    txtjus("LEFT");
    txtjus("TOP");
    angle(90);
    messag("Up", 1000, 1000);
    EXPECT_LT(ctx->text.textPen[1], 1000 - 0.5 * nlmess("Up"));
    EXPECT_NEAR(ctx->text.textPen[0], 1000 + 39, 1e-5);
}

TEST_F(TextPipeline, SettersCheckTheirValues)
{
    struct Case {
        void (*set)();
        const char *warning;
    } cases[] = {
        {[] { height(0); }, " <<<< Warning 2: Incorrect parameter in height!   ( 0)\n"},
        {[] { height(10001); }, " <<<< Warning 2: Incorrect parameter in height!   ( 10001)\n"},
        {[] { chawth(2.0); }, " <<<< Warning 2: Incorrect parameter in chawth!\n"},
        {[] { chawth(0.0); }, " <<<< Warning 2: Incorrect parameter in chawth!\n"},
        {[] { fixspc(0.0); }, " <<<< Warning 2: Incorrect parameter in fixspc!\n"},
        {[] { chaang(60.5); }, " <<<< Warning 2: Incorrect parameter in chaang!\n"},
        {[] { chaspc(NAN); }, " <<<< Warning 2: Incorrect parameter in chaspc!   (NaN)\n"},
        {[] { txtbgd(-2); }, " <<<< Warning 2: Incorrect parameter in txtbgd!   ( -2)\n"},
        {[] { txtjus("UP"); }, " <<<< Warning 2: Incorrect parameter in txtjus!   (UP)\n"},
    };
    std::vector<unsigned char> before(sizeof(TextFields));
    std::memcpy(before.data(), &ctx->text, before.size());
    for (const Case &c : cases) {
        c.set();
        EXPECT_EQ(messages->take(), c.warning);
    }
    EXPECT_EQ(std::memcmp(before.data(), &ctx->text, before.size()), 0);

    chaang(45);
    EXPECT_NEAR(ctx->text.charSlant, 1.0, 1e-6);
    angle(90);
    EXPECT_NEAR(ctx->text.textSin, 1.0, 1e-12);
    EXPECT_NEAR(ctx->text.textCos, 0.0, 1e-7);
    txtjus("midd");
    EXPECT_EQ(ctx->text.textJustifyV, 1);
    EXPECT_EQ(messages->take(), "");
}

TEST_F(TextPipeline, DrawingRoutinesNeedAPlot)
{
    kavfin();
    messages->attach();
    messag("x", 10, 10);
    EXPECT_EQ(nlmess("x"), 0);
    EXPECT_EQ(messages->take(), " <<<< Warning 3: Incorrect level in messag!   ( 0)\n"
                                " <<<< Warning 3: Incorrect level in nlmess!   ( 0)\n");
}

TEST_F(TextPipeline, ResetAndPlotDefaultsGoThroughTheSetters)
{
    height(80);
    angle(30);
    simplx();
    reset("HEIG");
    EXPECT_EQ(ctx->text.charHeight, 36);
    EXPECT_EQ(ctx->text.activeAlphabet, 0);
    reset("ANGL");
    EXPECT_EQ(ctx->text.textSin, 0.0);
    reset("ALL");
    EXPECT_EQ(ctx->text.fontType, 1);
    EXPECT_EQ(ctx->text.alphabetXDivisor[0], 6);
}

TEST_F(TextPipeline, BackgroundBoxFrameAndShield)
{
    simplx();
    height(40);
    // Text box: the string's length and height with (lineSpacing - 1)
    // heights around it: 20 units at the default spacing of 1.5.
    const int len = nlmess("Boxed");
    ctx->axes.textFrame = 1;
    messag("Boxed", 500, 500);
    ctx->axes.textFrame = 0;
    shield("MESS", "ON");
    messag("Shield", 500, 1000);
    EXPECT_EQ(ctx->device.shieldCount, 1);
    const int shield_len = nlmess("Shield");
    line(400, 1020, 1400, 1020); // crosses the shielded string
    shield("MESS", "OFF");
    txtbgd(5);
    messag("On a box", 500, 1500);
    EXPECT_EQ(ctx->device.currentColour, ctx->raster.foregroundColour);
    EXPECT_EQ(ctx->device.shadingPattern, 0);
    const auto steps = close_plot();

    // The frame: a closed outline from (480, 480) around the box.
    bool frame = false;
    for (std::size_t i = 0; i + 4 < steps.size(); ++i) {
        if (steps[i].draw || steps[i].x != 480 || steps[i].y != 480) continue;
        EXPECT_EQ(steps[i + 1].x, 480 + len + 40 - 1);
        EXPECT_EQ(steps[i + 2].y, 480 + 80 - 1);
        EXPECT_EQ(steps[i + 4].x, 480);
        frame = true;
    }
    EXPECT_TRUE(frame);
    // The line stops at the shielded box and goes on after it.
    std::vector<double> line_x;
    for (std::size_t i = 1; i < steps.size(); ++i)
        if (steps[i].draw && steps[i].y == 1020 && steps[i - 1].y == 1020)
            line_x.push_back(steps[i].x), line_x.push_back(steps[i - 1].x);
    std::sort(line_x.begin(), line_x.end());
    ASSERT_EQ(line_x.size(), 4u);
    EXPECT_NEAR(line_x[1], 480, 1.0);
    EXPECT_NEAR(line_x[2], 480 + shield_len + 40 - 1, 1.0);
    // The background is hatched inside its box before the string.
    std::vector<PenStep> last;
    for (const PenStep &p : steps)
        if (p.y > 1300) last.push_back(p);
    const InkBounds box = ink_in_text_frame(last, 500, 1500, 0);
    EXPECT_NEAR(box.umin, -20, 1.0);
    EXPECT_NEAR(box.vmin, -20, 1.0);
    EXPECT_NEAR(box.vmax, 40 + 20 - 1, 1.0);
}

TEST(TextBlanks, DsblnkRemovesBlanks)
{
    char text[] = " a b  c d";
    EXPECT_EQ(dsblnk(text, 7), 3);
    EXPECT_STREQ(text, "abc");
}

} // namespace
} // namespace kavrix
