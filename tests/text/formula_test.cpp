// The formula language and its layout: the tokens and command tables, the
// settings, the numbers of the layout (script heights and shifts, limits,
// the fraction bar, the root sign, accents and brackets) read back from the
// pen, the commands that draw what plain text in an alphabet draws, every
// formula error with nothing drawn, the state every pass starts from, and
// measuring equal to drawing for random formulas.

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "text/code_sets.h"
#include "text/formula.h"
#include "text_plot.h"

namespace kavrix {
namespace {

// ---- Tokens -------------------------------------------------------------------------------

// The tokens of text as one line: c:x a character, s:x a syntax token (^ and
// _ for 267 and 268), w:name a command word.
std::string tokens_of(GlobalRecord *ctx, const std::string &text, int rootIndex = 0)
{
    TextFields &t = ctx->text;
    t.textCodeCount = jqqutf(ctx, text.c_str(), t.textCodes, 256, 0);
    t.texLexPos = 0;
    t.texMathMode = 0;
    t.texRootIndex = rootIndex;
    std::string out;
    for (int token = qqlexan(ctx); token != kTokenEnd; token = qqlexan(ctx)) {
        if (!out.empty()) out += ' ';
        if (t.texTokenClass == kTokenCommand) {
            out += std::string("w:") + t.texCommandName;
        } else if (t.texTokenClass == kTokenSyntax) {
            out += "s:";
            out += token == kTokenSuperscript ? '^' : token == kTokenSubscript ? '_' : char(token);
        } else {
            out += "c:";
            out += static_cast<char>(token);
        }
    }
    return out;
}

class FormulaTokens : public test::MessageCaptureTest {};

TEST_F(FormulaTokens, TextMathematicsAndCommandWords)
{
    GlobalRecord *ctx = test::record();
    test::start_plot(ctx, 201);
    struct Case {
        const char *text;
        int rootIndex;
        const char *tokens;
    } cases[] = {
        {"a^2", 0, "c:a c:^ c:2"},
        {"$a^2_b$", 0, "c:a s:^ c:2 s:_ c:b"},
        {"$a b$ c", 0, "c:a c:b c:  c:c"},
        {"\\$\\{\\\\\\^", 0, "c:$ c:{ c:\\ c:^"},
        {"$\\alpha+\\not=\\not =$", 0, "w:alpha c:+ w:not= w:not c:="},
        {"\\left.\\right)", 0, "w:left c:. w:right c:)"},
        {"$x\\,y\\alpha2\\!$", 0, "c:x w:, c:y w:alpha c:2 w:!"},
        {"{[]}", 0, "s:{ c:[ c:] s:}"},
        {"{[]}", 1, "s:{ s:[ s:] s:}"},
        {"\\sqrt{x}", 0, "w:sqrt s:{ c:x s:}"},
        {"\\", 0, "w:"},
        {"\\abcdefghijklmnopqrstuvwxyzabcdefghij", 0, "w:abcdefghijklmnopqrstuvwxyzabcde"},
    };
    for (const Case &c : cases) EXPECT_EQ(tokens_of(ctx, c.text, c.rootIndex), c.tokens) << c.text;
    // Another escape character.
    setmix("@", "TEX");
    EXPECT_EQ(tokens_of(ctx, "@alpha\\b"), "w:alpha c:\\ c:b");
    // The look-ahead skips blanks and consumes nothing.
    tokens_of(ctx, "");
    TextFields &t = ctx->text;
    t.textCodeCount = jqqutf(ctx, "a  ^", t.textCodes, 256, 0);
    t.texLexPos = 1;
    EXPECT_EQ(qqlookup(ctx), '^');
    EXPECT_EQ(t.texLexPos, 1);
    t.texLexPos = 4;
    EXPECT_EQ(qqlookup(ctx), 0);
}

TEST_F(FormulaTokens, CommandTables)
{
    double number = 0;
    EXPECT_EQ(qqchktex("Gamma", TexTable::Greek, nullptr), 'C');
    EXPECT_EQ(qqchktex("chi", TexTable::Greek, nullptr), 'g');
    // \to is the right arrow, as \rightarrow; \Rightarrow the double arrow.
    EXPECT_EQ(qqchktex("to", TexTable::Symbol, nullptr), 97);
    EXPECT_EQ(qqchktex("rightarrow", TexTable::Symbol, nullptr), 97);
    EXPECT_EQ(qqchktex("Rightarrow", TexTable::Symbol, nullptr), 101);
    EXPECT_EQ(qqchktex("not=", TexTable::Symbol, nullptr), 73);
    EXPECT_EQ(qqchktex("circ", TexTable::Symbol, nullptr), 162);
    EXPECT_EQ(qqchktex(",", TexTable::Space, &number), 0);
    EXPECT_DOUBLE_EQ(number, 3.0 / 18);
    EXPECT_EQ(qqchktex("qquad", TexTable::Space, &number), 0);
    EXPECT_DOUBLE_EQ(number, 2.0);
    EXPECT_EQ(qqchktex("Huge", TexTable::Size, &number), 0);
    EXPECT_EQ(number, 2.48799991607666);
    EXPECT_EQ(qqchktex("sqrt", TexTable::Operator, nullptr), kOpSqrt);
    EXPECT_EQ(qqchktex("nolimits", TexTable::Limits, nullptr), kLimitsOff);
    EXPECT_EQ(qqchktex("cal", TexTable::Font, nullptr), 5);
    EXPECT_EQ(qqchktex("SS", TexTable::Style, nullptr), 3);
    EXPECT_EQ(qqchktex("magenta", TexTable::Colour, nullptr), 0);
    EXPECT_EQ(qqchktex("tanh", TexTable::Function, nullptr), 0);
    EXPECT_EQ(qqchktex("copyright", TexTable::Copyright, nullptr), 0);
    EXPECT_EQ(qqchktex("diameter", TexTable::Diameter, nullptr), 0);
    for (int table = 1; table <= 12; ++table)
        EXPECT_EQ(qqchktex("foo", static_cast<TexTable>(table), &number), -1) << table;
    EXPECT_EQ(qqchktex(nullptr, TexTable::Greek, nullptr), -1);
}

TEST_F(FormulaTokens, Settings)
{
    GlobalRecord *ctx = test::record();
    ctx->kernel.level = 1;
    const TextFields &t = ctx->text;
    texmod("ON");
    EXPECT_EQ(t.texMode, 1);
    texopt("OFF", "LIMI");
    texopt("off", "ITAL");
    texopt("VECT", "BRAC");
    EXPECT_EQ(t.texLimits, 0);
    EXPECT_EQ(t.texItalic, 0);
    EXPECT_EQ(t.texBracketStyle, 1);
    const char *names[] = {"EXP", "H1BR", "H2BR", "VBRA", "OPER", "WBRA"};
    const double *fields[] = {&t.texExponentFactor, &t.texH1Bracket,      &t.texH2Bracket,
                              &t.texVBracket,       &t.texOperatorFactor, &t.texWBracket};
    for (int i = 0; i < 6; ++i) {
        texval(0.5 + i, names[i]);
        EXPECT_EQ(*fields[i], 0.5 + i) << names[i];
    }
    EXPECT_EQ(messages->take(), "");
    texval(0.0, "VBRA");
    texval(-1.0, "WBRA");
    texval(std::nan(""), "EXP");
    texopt("ON", "XYZ");
    texopt("MAYBE", "LIMI");
    texmod("HALF");
    EXPECT_EQ(t.texVBracket, 3.5);
    EXPECT_EQ(t.texWBracket, 5.5);
    EXPECT_EQ(t.texExponentFactor, 0.5);
    EXPECT_EQ(t.texLimits, 0);
    EXPECT_EQ(t.texMode, 1);
    const std::string warnings = messages->take();
    int count = 0;
    for (std::size_t at = warnings.find("Warning 2:"); at != std::string::npos;
         at = warnings.find("Warning 2:", at + 1))
        ++count;
    EXPECT_EQ(count, 6) << warnings;
}

// ---- Layout -------------------------------------------------------------------------------

// A segment drawn by a formula, u along the writing direction from the
// string's corner and v up from its base line.
struct Segment {
    double u0, v0, u1, v1;
};

class Formula : public test::TextPlot {
protected:
    static constexpr int kX = 200, kY = 1000;
    // Base-line shifts of superscripts and subscripts per unit of script height.
    static constexpr double kSup = 1.100000023841858, kSub = -0.6000000238418579;
    static constexpr double kTol = 1.0 / 32; // the plotter file's resolution

    void SetUp() override
    {
        TextPlot::SetUp();
        texmod("ON");
        plotOpen_ = true;
    }

    // Draws text at height h with the default font, as a formula or as plain
    // text in an alphabet, and reads back what was drawn.
    std::vector<Segment> draw(const char *text, int h, bool formula = true,
                              const char *alphabet = "STAN", void (*setup)() = nullptr)
    {
        if (!plotOpen_) open_plot();
        texmod(formula ? "ON" : "OFF");
        basalf(alphabet);
        height(h);
        if (setup != nullptr) setup();
        messag(text, kX, kY);
        maxY_ = ctx->text.texMaxY;
        minY_ = ctx->text.texMinY;
        plotOpen_ = false;
        const auto steps = close_plot();
        const double base = kY + h - 1;
        std::vector<Segment> out;
        for (std::size_t i = 1; i < steps.size(); ++i)
            if (steps[i].draw)
                out.push_back({steps[i - 1].x - kX, base - steps[i - 1].y, steps[i].x - kX,
                               base - steps[i].y});
        return out;
    }

    // The ink extent of the segments that lie in a band of u or of v.
    struct Extent {
        double umin = std::numeric_limits<double>::infinity(), umax = -umin, vmin = umin,
               vmax = -umin;
        double ucentre() const { return (umin + umax) / 2; }
    };
    template <class Keep> static Extent extent(const std::vector<Segment> &segments, Keep keep)
    {
        Extent e;
        for (const Segment &s : segments) {
            if (!keep(s)) continue;
            e.umin = std::min({e.umin, s.u0, s.u1});
            e.umax = std::max({e.umax, s.u0, s.u1});
            e.vmin = std::min({e.vmin, s.v0, s.v1});
            e.vmax = std::max({e.vmax, s.v0, s.v1});
        }
        return e;
    }

    // The horizontal segments at height v.
    static std::vector<Segment> level_lines(const std::vector<Segment> &segments, double v)
    {
        std::vector<Segment> out;
        for (const Segment &s : segments)
            if (std::abs(s.v0 - v) < kTol && std::abs(s.v1 - v) < kTol && s.u0 != s.u1)
                out.push_back(s);
        return out;
    }

    bool plotOpen_ = false;
    double maxY_ = 0, minY_ = 0;
};

// The box of a formula reaches as high and as low as its characters: the
// frames, shielded regions and background boxes of strings use it.
TEST_F(Formula, AscentAndDescentOfTheTextBox)
{
    height(30);
    int asc = 0, desc = 0, len = 0;
    qqgmsg(ctx, "$x_i^2$", asc, desc, len);
    EXPECT_EQ(asc, 38);  // (int)(30 x 0.6 + 0.5) x 1.1 + 18 = 37.8
    EXPECT_EQ(desc, 11); // 18 x 0.6 = 10.8 below the base line
    EXPECT_EQ(len, nlmess("$x_i^2$"));
    texmod("OFF");
    qqgmsg(ctx, "$x_i^2$", asc, desc, len);
    EXPECT_EQ(asc, 30);
    EXPECT_EQ(desc, 0);
}

// $x^2$ at height 30: the 2 is 18 high on a base line raised by
// (int)(30 x 0.6 + 0.5) x 1.1 = 19.8; $x_i$ lowers the i by 18 x 0.6.
TEST_F(Formula, ScriptHeightsAndShifts)
{
    // The grid font's characters are 6 units wide: x advances by 29.
    auto s = draw("$x^2$", 30);
    const Extent two = extent(s, [](const Segment &g) { return g.u0 > 28.9 && g.u1 > 28.9; });
    EXPECT_NEAR(two.vmin, 19.8, kTol);
    EXPECT_NEAR(two.vmax, 19.8 + 17, kTol);
    EXPECT_NEAR(maxY_, kSup * 18 + 18, 1e-9);
    s = draw("$x_i$", 30);
    const Extent i = extent(s, [](const Segment &g) { return g.u0 > 28.9 && g.u1 > 28.9; });
    EXPECT_NEAR(i.vmin, -10.8, kTol);
    EXPECT_NEAR(minY_, kSub * 18, 1e-9);
    // Both scripts start behind the base; the text goes on behind the wider.
    open_plot();
    texmod("ON");
    height(30);
    EXPECT_EQ(nlmess("$x_i^2y$"), nlmess("$x^2y$"));
    EXPECT_EQ(nlmess("$x_{ii}^2y$"), nlmess("$x_{ii}y$"));
    EXPECT_EQ(nlmess("$x_{ii}^2y$") - nlmess("$x_iy$"), 17);
    // A smaller exponent factor: script height (int)(30 x 0.6 x 0.5 + 0.5) = 9.
    texval(0.5, "EXP");
    EXPECT_GT(nlmess("$^2$"), 0);
    EXPECT_NEAR(ctx->text.texMaxY, kSup * 9 + 9, 1e-9);
}

// Limits centred on the operator, the upper raised by 2.3 b and the lower
// lowered by 1.8 b (b = 18 at height 30); \nolimits places them as scripts.
TEST_F(Formula, LimitsAboveAndBelowTheOperator)
{
    auto s = draw("$\\sum_{\\sum}^{\\sum}$", 30);
    const Extent op = extent(s, [](const Segment &g) { return g.v0 > -20 && g.v0 < 35; });
    const Extent upper = extent(s, [](const Segment &g) { return g.v0 >= 35; });
    const Extent lower = extent(s, [](const Segment &g) { return g.v0 <= -20; });
    EXPECT_NEAR(upper.ucentre(), op.ucentre(), kTol);
    EXPECT_NEAR(lower.ucentre(), op.ucentre(), kTol);
    EXPECT_NEAR(maxY_, 2.299999952316284 * 18 + 18, 1e-9);
    EXPECT_NEAR(minY_, -1.7999999523162842 * 18, 1e-9);
    const double limits = maxY_;
    // The integral's upper limit leans right by half a height, the lower left.
    s = draw("$\\int_{\\sum}^{\\sum}$", 30);
    const Extent up = extent(s, [](const Segment &g) { return g.v0 >= 35; });
    const Extent down = extent(s, [](const Segment &g) { return g.v0 <= -20; });
    EXPECT_NEAR(up.ucentre() - down.ucentre(), 30, kTol);
    // Beside the operator, as superscript and subscript.
    draw("$\\sum\\nolimits_i^n$", 30);
    EXPECT_NEAR(maxY_, kSup * 18 + 18, 1e-9);
    EXPECT_NEAR(minY_, kSub * 18, 1e-9);
    auto limits_off = [] { texopt("OFF", "LIMI"); };
    draw("$\\sum_i^n$", 30, true, "STAN", limits_off);
    EXPECT_NEAR(maxY_, kSup * 18 + 18, 1e-9);
    draw("$\\sum\\limits_i^n$", 30, true, "STAN", limits_off);
    EXPECT_NEAR(maxY_, limits, 1e-9);
}

// $\frac{1}{22}$ in text style at height 31: numerator and denominator are
// 19 high; the bar lies 0.42 x 19 above the base line and is as long as 22;
// the 1 stands 0.3 x 19 above it, centred, the 22 hangs 0.3 x 19 below it.
TEST_F(Formula, FractionBarAndParts)
{
    const auto s = draw("$\\textstyle\\frac{1}{22}$", 31);
    const double bar = 0.41999998688697815 * 19;
    const double gap = 0.30000001192092896 * 19;
    const auto bars = level_lines(s, bar);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_NEAR(std::min(bars[0].u0, bars[0].u1), 0, kTol);
    EXPECT_NEAR(std::max(bars[0].u0, bars[0].u1), 36, kTol);
    const Extent one =
        extent(s, [&](const Segment &g) { return g.v0 > bar + 1 && g.v1 > bar + 1; });
    EXPECT_NEAR(one.vmin, bar + gap, kTol);
    // The grid 1 lies between 1 and 5 of its 6 units: its cell starts at 9.
    EXPECT_NEAR(one.umin, 9 + 18.0 / 6, kTol);
    const Extent twos =
        extent(s, [&](const Segment &g) { return g.v0 < bar - 1 && g.v1 < bar - 1; });
    // The cell's top; the grid glyphs reach one unit below it.
    EXPECT_NEAR(twos.vmax, bar - gap - 1, kTol);
    // Display style: the numerator keeps the height.
    const auto d = draw("$\\frac{1}{2}$", 31);
    EXPECT_EQ(level_lines(d, 0.41999998688697815 * 31).size(), 1u);
}

// $\sqrt{x}$ at height 30: the sign's bar lies 0.4 h above the top of x and
// ends where x ends; an index is 18 high, raised by 1.25 x 18.
TEST_F(Formula, RootSign)
{
    auto s = draw("$\\sqrt{x}$", 30);
    const double top = 30 + 0.4000000059604645 * 30;
    const auto bars = level_lines(s, top);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_NEAR(std::min(bars[0].u0, bars[0].u1), 30, kTol);
    EXPECT_NEAR(std::max(bars[0].u0, bars[0].u1), 1.2000000476837158 * 30 + 29, kTol);
    EXPECT_NEAR(maxY_, top, 1e-9);
    s = draw("$\\sqrt[3]{x}$", 30);
    const Extent index =
        extent(s, [](const Segment &g) { return g.v0 > 22 && g.v1 > 22 && g.u0 < 20; });
    EXPECT_NEAR(index.vmin, 22.5, kTol);
    open_plot();
    texmod("ON");
    height(30);
    EXPECT_EQ(nlmess("$\\sqrt[3]{x}$"), nlmess("$\\sqrt{x}$"));
}

// Lines over small letters only come lower: \overline{ace} at h, over
// capitals or ascenders 1.3 h; \underline 0.3 h below the base line.
TEST_F(Formula, OverlinesAndUnderlines)
{
    auto s = draw("$\\overline{ace}$", 30);
    ASSERT_EQ(level_lines(s, 30).size(), 1u);
    s = draw("$\\overline{Abc}$", 30);
    ASSERT_EQ(level_lines(s, 39).size(), 1u);
    EXPECT_NEAR(maxY_, 39, 1e-6);
    s = draw("$\\underline{gap}$", 30);
    const auto under = level_lines(s, -9);
    ASSERT_EQ(under.size(), 1u);
    EXPECT_NEAR(std::max(under[0].u0, under[0].u1), 87, kTol);
    // An arrow over v: the shaft and two barbs.
    s = draw("$\\vec{v}$", 30);
    EXPECT_EQ(level_lines(s, 30).size(), 1u);
    EXPECT_EQ(s.size(), draw("$v$", 30).size() + 3);
}

// The barbs of \vec run two character gaps back from the shaft's end and
// one gap above and below it; without a gap (the default font) they keep
// the length of a gap of 0.2 h, or the arrow would have no head.
TEST_F(Formula, VecBarbsFollowTheCharacterGap)
{
    const struct {
        double spacing; // chaspc: the gap as a factor of the height
        double barb;    // at height 100
    } cases[] = {{0, 20}, {0.1, 10}, {0.05, 5}, {0.3, 30}};
    static double spacing = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.spacing);
        spacing = c.spacing;
        const auto s = draw("$\\vec{v}$", 100, true, "STAN", [] { chaspc(spacing); });
        const auto shaft = level_lines(s, 100);
        ASSERT_EQ(shaft.size(), 1u);
        const double end = std::max(shaft[0].u0, shaft[0].u1);
        // The barbs: the segments that leave the shaft's end downwards or upwards.
        std::vector<double> rises;
        for (const Segment &g : s) {
            const bool from_end = std::abs(g.u0 - end) < kTol && std::abs(g.v0 - 100) < kTol;
            if (!from_end || std::abs(g.v1 - 100) < kTol) continue;
            EXPECT_NEAR(g.u1, end - 2 * c.barb, kTol);
            rises.push_back(g.v1 - 100);
        }
        std::sort(rises.begin(), rises.end());
        ASSERT_EQ(rises.size(), 2u);
        EXPECT_NEAR(rises[0], -c.barb, kTol);
        EXPECT_NEAR(rises[1], c.barb, kTol);
    }
}

// \left( \frac{a}{b} \right) at height 30: the contents reach 51.6 above and
// 26.4 below the base line, so both brackets are (int)(0.9 x 78 + 0.5) = 70
// high on a base line 0.9 x 26.4 lower; the left one leaves room for itself.
TEST_F(Formula, BracketsGrowWithTheirContents)
{
    const auto s = draw("$\\left( \\frac{a}{b} \\right)$", 30);
    const auto bars = level_lines(s, 0.41999998688697815 * 30);
    ASSERT_EQ(bars.size(), 1u);
    const double start = std::min(bars[0].u0, bars[0].u1), end = std::max(bars[0].u0, bars[0].u1);
    const Extent left = extent(s, [&](const Segment &g) { return g.u0 < start && g.u1 < start; });
    const Extent right = extent(s, [&](const Segment &g) { return g.u0 > end && g.u1 > end; });
    const double below = 0.41999998688697815 * 30 - 0.30000001192092896 * 30 - 30;
    EXPECT_NEAR(left.vmin, 0.8999999761581421 * below, kTol);
    EXPECT_NEAR(left.vmax, 0.8999999761581421 * below + 69, kTol);
    EXPECT_NEAR(right.vmin, left.vmin, kTol);
    EXPECT_NEAR(right.vmax, left.vmax, kTol);
    EXPECT_LT(left.umax, start); // the big bracket stays clear of a and b
    // \big( is 1.25 heights, lowered by a quarter of the extra height.
    const auto b = draw("$\\big($", 30);
    const Extent big = extent(b, [](const Segment &) { return true; });
    EXPECT_NEAR(big.vmin, -3.75, kTol);
    EXPECT_NEAR(big.vmax, -3.75 + 36, kTol);
}

// Commands draw what plain text in their alphabet draws: Greek letters,
// symbols of the math alphabet, upright function names; \to is the right
// arrow; outside mathematics ^ is a character; \$ a dollar sign.
TEST_F(Formula, CommandsDrawTheirAlphabetsCharacters)
{
    struct Case {
        const char *formula;
        const char *alphabet;
        const char *plain;
    } cases[] = {
        {"$\\alpha\\Omega$", "GREE", "aW"},
        {"$\\pm\\infty$", "MATH", "Fl"},
        {"$\\to$", "MATH", "a"},
        {"$\\Rightarrow$", "MATH", "e"},
        {"$\\sin$", "STAN", "sin"},
        {"a^2", "STAN", "a^2"},
        {"\\$ \\{x\\}", "STAN", "$ {x}"},
        {"$\\neq\\not=$", "MATH", "II"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula);
        const auto formula = draw(c.formula, 30);
        const auto plain = draw(c.plain, 30, false, c.alphabet);
        ASSERT_EQ(formula.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
            EXPECT_NEAR(formula[i].u0, plain[i].u0, kTol);
            EXPECT_NEAR(formula[i].v1, plain[i].v1, kTol);
        }
    }
    // Letters in mathematics are italic, so $sin$ is not \sin.
    EXPECT_NE(draw("$sin$", 30).front().u0, draw("$\\sin$", 30).front().u0);
    // Spaces in eighteenths of the height; \not writes over the next character.
    open_plot();
    texmod("ON");
    height(36);
    EXPECT_EQ(nlmess("$x\\,y$") - nlmess("$xy$"), 6);
    EXPECT_EQ(nlmess("$x\\quad y$") - nlmess("$xy$"), 36);
    EXPECT_EQ(nlmess("$\\not =$"), nlmess("$=$"));
}

// \copyright draws the copyright sign in every code set, also in those whose
// byte 169 is a letter of their own (Š in ISO 8859-2, Љ in ISO 8859-5) or
// that have no such sign: the strokes of the sign as UTF-8 text, in a font
// that holds it.
TEST_F(Formula, CopyrightIsTheSignInEveryCodeSet)
{
    close_plot();
    const auto in_code_set = [this](const char *codeSet, const char *text, bool formula) {
        open_plot();
        plotOpen_ = true;
        chacod(codeSet);
        return draw(text, 30, formula, "STAN", [] { complx(); });
    };
    const auto sign = in_code_set("UTF8", "\xC2\xA9", false);
    ASSERT_FALSE(sign.empty());
    for (const char *codeSet : {"STAN", "ISO1", "ISO2", "ISO3", "ISO5", "KOI8", "UTF8", "ISO7"}) {
        SCOPED_TRACE(codeSet);
        const auto formula = in_code_set(codeSet, "\\copyright", true);
        EXPECT_EQ(formula.size(), sign.size());
        if (formula.size() != sign.size()) continue;
        for (std::size_t i = 0; i < sign.size(); ++i) {
            EXPECT_NEAR(formula[i].u0, sign[i].u0, kTol);
            EXPECT_NEAR(formula[i].v0, sign[i].v0, kTol);
            EXPECT_NEAR(formula[i].u1, sign[i].u1, kTol);
            EXPECT_NEAR(formula[i].v1, sign[i].v1, kTol);
        }
    }
}

// A colour command holds to the end of its group; the string's colour comes
// back at its end.
TEST_F(Formula, ColoursEndWithTheirGroup)
{
    close_plot();
    open_svg();
    texmod("ON");
    height(30);
    color("FORE");
    const int colour = ctx->device.currentColour;
    messag("$a{\\red b}c \\blue d$", 100, 100);
    EXPECT_EQ(ctx->device.currentColour, colour);
    std::vector<std::string> colours;
    for (const test::Element &e : close_svg())
        if (colours.empty() || colours.back() != e.colour) colours.push_back(e.colour);
    ASSERT_EQ(colours.size(), 4u);
    EXPECT_NE(colours[1], colours[0]);
    EXPECT_EQ(colours[2], colours[0]);
    EXPECT_NE(colours[3], colours[0]);
    EXPECT_NE(colours[3], colours[1]);
    plotOpen_ = false;
}

// ---- Errors and state ---------------------------------------------------------------------

std::string repeat(const std::string &s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST_F(Formula, EveryErrorLeavesTheStringUndrawn)
{
    struct Case {
        std::string formula;
        int number;
        const char *text;
    } cases[] = {
        {"$" + repeat("\\sqrt{", 9) + "x" + repeat("}", 9) + "$", 136, "Too many nested roots"},
        {"$\\frac a b$", 137, "Syntax error for fractions"},
        {"$" + repeat("\\frac{a}{b}", 21) + "$", 138, "Too many fractions"},
        {"$" + repeat("\\frac{", 9) + "a" + repeat("}{b}", 9) + "$", 138, "Too many fractions"},
        {"$" + repeat("\\sum_a", 21) + "$", 138, "Too many operators with limits"},
        {"$\\overline a$", 139, "Syntax error for overstrike"},
        {"$\\hat a$", 139, "Syntax error for hat"},
        {"$\\tilde a$", 139, "Syntax error for tilde"},
        {"$\\dot a$", 139, "Syntax error for dot"},
        {"$\\vec a$", 140, "Syntax error for vec"},
        {"$\\underline a$", 141, "Syntax error for understrike"},
        {"$\\foo$", 142, "Unknown TeX command"},
        {"$" + repeat("x^{", 8) + "x^x" + repeat("}", 8) + "$", 143,
         "Too many nested exponents/indices"},
        {"$\\big x$", 143, "Not allowed bracket symbol"},
        {"$x^2^3$", 144, "Syntax error for Indices/Exponents"},
        {"$x_1^2_3$", 144, "Syntax error for Indices/Exponents"},
        {"$\\sqrt[{a]}]{x}$", 145, "Syntax error - missing root"},
        {"$" + repeat("{", 9) + "x" + repeat("}", 9) + "$", 146, "Too many nested parenthesis"},
        {"$a}$", 147, "Unbalanced parenthesis"},
        {"$\\frac{a}b$", 148, "Missing denominator for fractions"},
        {"$\\left< a \\right)$", 176, "Not allowed bracket symbol"},
        {"$\\left( a \\right>$", 176, "Not allowed bracket symbol"},
        {"$a \\right)$", 176, "Missing left bracket symbol"},
        {"$" + repeat("\\left(", 21) + "$", 177, "Too many brackets"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula);
        ASSERT_LT(c.formula.size(), 256u);
        if (!plotOpen_) {
            open_plot();
            texmod("ON");
        }
        const std::string line =
            " <<<< Warning " + std::to_string(c.number) + ": " + c.text + " in messag!\n";
        EXPECT_EQ(nlmess(c.formula.c_str()), 0);
        EXPECT_EQ(messages->take(), line);
        messag(c.formula.c_str(), 100, 100);
        EXPECT_EQ(messages->take(), line);
        plotOpen_ = false;
        EXPECT_EQ(draws(close_plot()), 0);
    }
}

// Every pass starts on the base line in display style: a formula that ends
// inside a superscript, or stops at an error there, does not lift the next.
TEST_F(Formula, EveryFormulaStartsOnTheBaseLine)
{
    const auto plain = draw("$x$", 30);
    for (const char *first : {"$x^{2", "$x^{2\\foo}$", "$\\sqrt[3", "$\\frac{1}{2"}) {
        SCOPED_TRACE(first);
        open_plot();
        texmod("ON");
        height(30);
        messag(first, kX, 100); // far above the next formula
        messages->take();
        plotOpen_ = true;
        auto next = draw("$x$", 30);
        std::erase_if(next, [](const Segment &g) { return g.v0 > 500; });
        ASSERT_EQ(next.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_NEAR(next[i].v0, plain[i].v0, kTol);
        EXPECT_EQ(ctx->text.texBaseline, 0.0);
        EXPECT_EQ(ctx->text.texSizeLevel, 0);
    }
}

// Random formulas: nlmess gives the distance the drawing pen travels, and
// heights and colours come back after every string.
TEST_F(Formula, MeasuringEqualsDrawing)
{
    const unsigned seed = 4711;
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const std::string pieces[] = {"$",
                                  "x",
                                  "y",
                                  "2",
                                  "^",
                                  "_",
                                  "{",
                                  "}",
                                  " ",
                                  "+",
                                  "=",
                                  "-",
                                  "(",
                                  "]",
                                  "\\frac{a}{b}",
                                  "\\frac{",
                                  "}{",
                                  "\\sqrt",
                                  "\\sqrt[3]",
                                  "[",
                                  "\\sum",
                                  "\\int",
                                  "\\lim",
                                  "\\alpha",
                                  "\\left(",
                                  "\\right)",
                                  "\\left.",
                                  "\\right]",
                                  "\\big(",
                                  "\\Bigg]",
                                  "\\overline{",
                                  "\\hat{",
                                  "\\vec{",
                                  "\\underline{",
                                  "\\dot{",
                                  "\\tilde{",
                                  "\\quad",
                                  "\\,",
                                  "\\large",
                                  "\\tiny",
                                  "\\red",
                                  "\\rm",
                                  "\\it",
                                  "\\gr",
                                  "\\scriptstyle",
                                  "\\limits",
                                  "\\nolimits",
                                  "\\sin",
                                  "\\not",
                                  "\\cdot",
                                  "\\to",
                                  "\\copyright",
                                  "\\diameter",
                                  "\\Omega",
                                  "\xc3\xa4"};
    void (*const fonts[])() = {kavalf, simplx, complx, helve, gothic};
    const int angles[] = {0, 30, -90, 135};
    ctx->kernel.messageUnit = 0;
    int compared = 0;
    for (int round = 0; round < 800; ++round) {
        fonts[round % 5]();
        angle(angles[round % 4]);
        height(20 + round % 40);
        chacod(round % 3 == 0 ? "UTF8" : "STAN");
        texval(round % 7 == 0 ? 0.7 : 1.0, "EXP");
        std::string text;
        const int n = 1 + static_cast<int>(random() % 25);
        for (int i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(text);
        const int colour = ctx->device.currentColour;
        const int warnings = ctx->kernel.warningCount;
        const int measured = nlmess(text.c_str());
        messag(text.c_str(), 1000, 1000);
        ASSERT_EQ(ctx->text.charHeight, 20 + round % 40);
        ASSERT_EQ(ctx->device.currentColour, colour);
        if (ctx->kernel.warningCount != warnings) continue; // a formula error: nothing drawn
        const TextFields &t = ctx->text;
        const double dx = t.textPen[0] - t.stringStart[0];
        const double dy = t.textPen[1] - t.stringStart[1];
        const double ex = dx - t.charGap * t.textCos, ey = dy + t.charGap * t.textSin;
        ASSERT_NEAR(measured, std::hypot(ex, ey), 0.5 + 1e-9) << "round " << round;
        ++compared;
    }
    EXPECT_GT(compared, 400);
}

} // namespace
} // namespace kavrix
