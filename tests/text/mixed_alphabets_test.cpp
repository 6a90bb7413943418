// Mixed alphabets and instruction codes: a table of codes with their
// effects and warnings, the scanner inside strings (shift pairs, blanks,
// argument characters, overlong codes), underlines, and the pair setters.

#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "text/text_pipeline.h"
#include "text_plot.h"

namespace kavrix {
namespace {

using test::PenStep;

// Fixture that draws one character to set up string state, then feeds instruction codes straight
// to inscmd so each code's effect on ctx->text can be read back without drawing a whole string.
class MixedAlphabets : public test::TextPlot {
protected:
    // A string drawn at (100, 100) leaves the string state that instruction
    // codes act on: start and pen at the base line, height 40.
    void start_string()
    {
        simplx();
        height(40);
        chaspc(0.0);
        messag("x", 100, 100);
        // Pen at 200 and string start at 100 give round expected values: for example A2.5 moves
        // the pen to 200 + 2.5 × 40 = 300, and T-50 puts it at 100 − 50 = 50, measured from the
        // string start.
        ctx->text.textPen[0] = 200;
        ctx->text.stringStart[0] = 100;
        // The K and W cases check that activeAlphabet is still the 0 set here after their codes
        // run.
        ctx->text.activeAlphabet = 0;
        salfpa(ctx, 1);
    }
    // Passes the code with its length to inscmd, then returns the warnings gathered since the last
    // take, so each case sees only its own warnings.
    std::string run(const char *code)
    {
        inscmd(ctx, code, static_cast<int>(std::strlen(code)));
        return messages->take();
    }
};

// One table row: the code text, the expected warning number, and an optional check that is left
// null for rows that must warn and change nothing.
struct CodeCase {
    const char *code;
    int warning; // 0: none
    std::function<void(const TextFields &)> check;
};

TEST_F(MixedAlphabets, InstructionCodes)
{
    // Character gap for height 40: 0.25 × 40 = 10, so C2 expects 200 + 20 and S3 expects 200 + 40
    // + 10 = 250.
    const double gap = 0.25 * 40;
    const CodeCase cases[] = {
        {"P", 0, [](const TextFields &t) { EXPECT_EQ(t.tabPositions[0], 100); }},
        {"p20", 0, [](const TextFields &t) { EXPECT_EQ(t.tabPositions[19], 100); }},
        {"P21", 44, nullptr},
        {"P0", 44, nullptr},
        {"P1.5", 45, nullptr},
        {"PX", 45, nullptr},
        {"T-50", 0, [](const TextFields &t) { EXPECT_EQ(t.textPen[0], 50); }},
        {"T", 0, [](const TextFields &t) { EXPECT_EQ(t.textPen[0], 100); }},
        {"TX", 45, nullptr},
        {"A", 0, [](const TextFields &t) { EXPECT_EQ(t.textPen[0], 240); }},
        {"A2.5", 0, [](const TextFields &t) { EXPECT_EQ(t.textPen[0], 300); }},
        {"AX", 0, [](const TextFields &t) { EXPECT_EQ(t.textPen[0], 200); }},
        {"C2", 0, [gap](const TextFields &t) { EXPECT_EQ(t.textPen[0], 200 + 2 * gap); }},
        {"C0.5", 45, nullptr},
        {"F", 0, [](const TextFields &t) { EXPECT_DOUBLE_EQ(t.textPen[0], 200 + 9 * 39 / 20.0); }},
        {"U", 0, [](const TextFields &t) { EXPECT_EQ(t.stringBaselineShift, 40); }},
        {"D0.5", 0, [](const TextFields &t) { EXPECT_EQ(t.stringBaselineShift, -20); }},
        {"UX", 0, [](const TextFields &t) { EXPECT_EQ(t.stringBaselineShift, 0); }},
        {"E", 0,
         [](const TextFields &t) {
             EXPECT_EQ(t.stringBaselineShift, 30);
             EXPECT_EQ(t.charHeight, 24);
         }},
        {"I", 0,
         [](const TextFields &t) {
             EXPECT_NEAR(t.stringBaselineShift, -14, 1e-6);
             EXPECT_EQ(t.charHeight, 24);
         }},
        {"E2", 43, nullptr},
        {"R1", 43, nullptr},
        {"RX", 43, nullptr},
        {"H2", 0, [](const TextFields &t) { EXPECT_EQ(t.charHeight, 80); }},
        {"H", 0, [](const TextFields &t) { EXPECT_EQ(t.charHeight, 24); }},
        {"H-0.5", 0, [](const TextFields &t) { EXPECT_EQ(t.charHeight, 20); }},
        {"K", 0,
         [](const TextFields &t) {
             EXPECT_EQ(t.stringFixedSpacing, 1);
             // The float nearest 0.8, widened to double, so an exact comparison with the literal
             // 0.8 would fail.
             EXPECT_EQ(t.stringFixedFactor, 0.800000011920929);
             EXPECT_EQ(t.activeAlphabet, 0);
         }},
        {"KX", 0, [](const TextFields &t) { EXPECT_EQ(t.stringFixedSpacing, 0); }},
        {"O", 0, [](const TextFields &t) { EXPECT_EQ(t.stringRaise, 40); }},
        {"O-0.25", 0, [](const TextFields &t) { EXPECT_EQ(t.stringRaise, -10); }},
        {"S3", 0, [gap](const TextFields &t) { EXPECT_EQ(t.textPen[0], 200 + 40 + gap); }},
        {"S22", 43, nullptr},
        {"S1.5", 45, nullptr},
        {"M2", 0, [](const TextFields &t) { EXPECT_EQ(t.stringAlphabet, 2); }},
        {"M7", 43, nullptr},
        {"N256", 43, nullptr},
        {"W1.5", 0,
         [](const TextFields &t) {
             EXPECT_EQ(t.stringWidthFactor, 1.5);
             EXPECT_EQ(t.activeAlphabet, 0);
         }},
        {"Y0.2", 0, [](const TextFields &t) { EXPECT_EQ(t.stringCharSpacing, 0.2); }},
        {"Z70", 43, nullptr},
        {"Z0.3", 0, [](const TextFields &t) { EXPECT_EQ(t.stringSlant, 0); }},
        {"Z30", 0,
         [](const TextFields &t) { EXPECT_NEAR(t.stringSlant, 1 / std::sqrt(3.0), 1e-6); }},
        {"Q", 46, nullptr},
        {"X", 46, nullptr},
        {"H2#", 43, nullptr},
    };
    for (const CodeCase &c : cases) {
        SCOPED_TRACE(c.code);
        // Every row starts from fresh string state, so codes from earlier rows cannot affect later
        // expectations.
        start_string();
        // Discards the warnings from start_string's own messag call.
        messages->take();
        const TextFields before = ctx->text;
        const std::string warning = run(c.code);
        if (c.warning == 0) {
            EXPECT_EQ(warning, "");
            if (c.check) c.check(ctx->text);
        } else {
            // The warning names the code as it was collected, and nothing changes.
            EXPECT_NE(warning.find("Warning " + std::to_string(c.warning) + ": Instruction code"),
                      std::string::npos);
            // The warning shows the code with its letter upper-cased, so the expected text
            // upper-cases the first character, for example p20 becomes P20.
            std::string shown = c.code;
            shown[0] = static_cast<char>(std::toupper(shown[0]));
            EXPECT_NE(warning.find("(" + shown + ")"), std::string::npos) << warning;
            // A rejected code leaves the pen, height and baseline shift exactly as they were
            // copied into before.
            EXPECT_EQ(ctx->text.textPen[0], before.textPen[0]);
            EXPECT_EQ(ctx->text.charHeight, before.charHeight);
            EXPECT_EQ(ctx->text.stringBaselineShift, before.stringBaselineShift);
        }
    }
}

// Each code first moves a string value away from its base, then the same letter with an X argument
// must bring it back.
TEST_F(MixedAlphabets, DefaultsOfTheXForm)
{
    start_string();
    run("W0.5");
    run("Y0.3");
    run("M3");
    run("N7");
    run("H3");
    run("E");
    run("Z20");
    // chaang runs before ZX, so stringSlant is compared with charSlant as it stands after that
    // call.
    chaang(10);
    run("WX");
    run("YX");
    run("MX");
    run("NX");
    // EX undoes both the H3 height and the E shift: the height returns to stringCharHeight and the
    // shift to 0.
    run("EX");
    run("ZX");
    const TextFields &t = ctx->text;
    EXPECT_EQ(t.stringWidthFactor, t.charWidthFactor);
    EXPECT_EQ(t.stringCharSpacing, t.charSpacing);
    EXPECT_EQ(t.stringAlphabet, t.baseAlphabet);
    // NX restores the colour, which is checked on the device rather than in the text fields.
    EXPECT_EQ(ctx->device.currentColour, t.stringColour);
    EXPECT_EQ(t.charHeight, t.stringCharHeight);
    EXPECT_EQ(t.stringBaselineShift, 0);
    EXPECT_EQ(t.stringSlant, t.charSlant);
}

TEST_F(MixedAlphabets, ScannerInsideStrings)
{
    simplx();
    height(40);
    smxalf("INST", "{", "}", 1);
    // A, then B twice as high; R restores the height for C.
    const int plain = nlmess("AB");
    EXPECT_GT(nlmess("A{H2}B"), plain);
    messag("A{H2}B", 100, 100);
    EXPECT_EQ(ctx->text.charHeight, 40); // restored after the string
    messag("A{H2}B{R}C", 100, 100);
    EXPECT_EQ(messages->take(), "");
    // Blanks are ignored and two commands need no separator; X is an
    // argument character, so {HX} goes back to the string's height.
    EXPECT_EQ(nlmess("A{H2 A1}B"), nlmess("A{H2}{A1}B"));
    EXPECT_EQ(nlmess("{H2}A{HX}B"), nlmess("{H2}A{R}B"));
    // A code that begins with X has no command letter.
    nlmess("{X}A");
    EXPECT_EQ(messages->take(),
              " <<<< Warning 46: Instruction code: unknown command in nlmess!   (X)\n");
    // M2 switches the rest of the string to Greek once the sequence closes.
    smxalf("GREE", "<", ">", 2);
    EXPECT_EQ(nlmess("{M2}abc"), nlmess("<abc>"));
    EXPECT_EQ(nlmess("{M2}abc{MX}d"), nlmess("<abc>d"));
    // A sequence left open ends with its string.
    nlmess("{H2");
    // The open {H2 from the previous call must not change this measurement, so the open state ends
    // with its string.
    EXPECT_EQ(nlmess("AB"), plain);
    EXPECT_EQ(messages->take(), "");
}

TEST_F(MixedAlphabets, OverlongCodesAreCut)
{
    simplx();
    height(40);
    smxalf("INST", "{", "}", 1);
    // The first 19 characters and the last one stay; the cut is reported.
    messag("{H2.0000000000000000000000005}A", 100, 100);
    EXPECT_EQ(messages->take(),
              " <<<< Warning 43: Instruction code: incorrect parameter in messag!   "
              "(H2.00000000000000000)\n");
    // Argument characters before any letter make an unknown code.
    messag("{1234567890123456789012345H2}A", 100, 100);
    EXPECT_EQ(messages->take(),
              " <<<< Warning 43: Instruction code: incorrect parameter in messag!   "
              "(12345678901234567890)\n"
              " <<<< Warning 46: Instruction code: unknown command in messag!   "
              "(12345678901234567892)\n");
    // Neither cut code is applied, so the height stays at the 40 set at the start of the test.
    EXPECT_EQ(ctx->text.charHeight, 40);
}

TEST_F(MixedAlphabets, UnderlinesAndOverstrikes)
{
    simplx();
    height(50);
    smxalf("INST", "{", "}", 1);
    // A{P1}BC{L1}: one line under BC, 0.2 heights below the base line.
    messag("A{P1}BC{L1}", 100, 100);
    const double b_start = 100 + 16 * 49 / 20.0 + 0.25 * 50;
    // The underline ends at the pen without the trailing gap, so it stops at the last character
    // instead of running into the space behind it.
    const double end = ctx->text.textPen[0] - ctx->text.charGap;
    messag("{P1}ab{J1}", 100, 500);
    messag("{P1}ab{V1}", 100, 800);
    const auto steps = close_plot();
    struct Line {
        double x1, x2, y;
    };
    std::vector<Line> lines;
    // Glyph strokes are short, so only horizontal draws longer than 40 units count as lines; each
    // line runs from the previous step to the drawing step.
    for (std::size_t i = 1; i < steps.size(); ++i)
        if (steps[i].draw && steps[i].y == steps[i - 1].y && steps[i].x - steps[i - 1].x > 40)
            lines.push_back({steps[i - 1].x, steps[i].x, steps[i].y});
    ASSERT_EQ(lines.size(), 4u);
    // Pen values are doubles, but the drawn line ends are rounded, so the expected ends are
    // rounded with nintqq too.
    EXPECT_NEAR(lines[0].x1, nintqq(b_start), 1e-9);
    EXPECT_NEAR(lines[0].x2, nintqq(end), 1e-9);
    EXPECT_EQ(lines[0].y, 100 + 49 + 10);
    EXPECT_EQ(lines[1].y, 500 + 49 + 10); // double underline
    EXPECT_EQ(lines[2].y, 500 + 49 + 20);
    EXPECT_EQ(lines[3].y, 800 + 49 - 25); // overstrike half a height up
}

TEST_F(MixedAlphabets, SymbolsSitInACellOfOneHeight)
{
    simplx();
    height(40);
    smxalf("INST", "{", "}", 1);
    // A symbol size unlike the height shows that {S3} draws in its own one-height cell and leaves
    // axes.symbolSize unchanged.
    ctx->axes.symbolSize = 7;
    messag("{S3}", 100, 100); // a plus centred half a height right of and above the pen
    EXPECT_EQ(ctx->axes.symbolSize, 7);
    EXPECT_EQ(ctx->text.textPen[0], 100 + 40 + 10);
    const auto steps = close_plot();
    ASSERT_EQ(steps.size(), 4u);
    // The plus is 40 wide and 40 tall, the same as the height, and is centred at (120, 119); the
    // pen then advances by one height plus the 10-unit gap.
    const PenStep expected[] = {{false, 100, 119}, {true, 140, 119}, {false, 120, 99},
                                {true, 120, 139}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(steps[i].draw, expected[i].draw);
        EXPECT_EQ(steps[i].x, expected[i].x);
        EXPECT_EQ(steps[i].y, expected[i].y);
    }
}

TEST_F(MixedAlphabets, PairSetters)
{
    char c1[2] = "?", c2[2] = "?";
    // With no pair set, gmxalf returns 0 and blanks both characters.
    EXPECT_EQ(gmxalf("GREE", c1, c2), 0);
    EXPECT_STREQ(c1, " ");
    EXPECT_STREQ(c2, " ");
    smxalf("GREE", "<", ">", 3);
    // The lowercase name is accepted, since the later lookup of INST returns 1.
    smxalf("inst", "{", "}", 1);
    EXPECT_EQ(ctx->text.mixedAlphabetsOn, 1);
    EXPECT_EQ(gmxalf("GREE", c1, c2), 3);
    EXPECT_STREQ(c1, "<");
    EXPECT_STREQ(c2, ">");
    EXPECT_EQ(gmxalf("INST", c1, c2), 1);
    EXPECT_EQ(messages->take(), "");

    // The three calls are rejected in order: the base alphabet, the number 7, and the name ROMA,
    // each with its own warning.
    smxalf("STAN", "(", ")", 2);
    smxalf("GREE", "(", ")", 7);
    smxalf("ROMA", "(", ")", 2);
    EXPECT_EQ(messages->take(), " <<<< Warning 19: The basealphabet cannot be used in smxalf!\n"
                                " <<<< Warning 2: Incorrect parameter in smxalf!   ( 7)\n"
                                " <<<< Warning 2: Incorrect parameter in smxalf!   (ROMA)\n");
    // The rejected calls leave mixAlphabet[1] at 0.
    EXPECT_EQ(ctx->text.mixAlphabet[1], 0);

    newmix();
    // newmix switches the control characters to ^_%, and reset("NEWM") restores []$.
    EXPECT_EQ(std::string(ctx->text.controlChars, 3), "^_%");
    mixalf();
    // mixalf turns the control characters on, separately from choosing which characters they are.
    EXPECT_EQ(ctx->text.controlCharsOn, 1);
    reset("NEWM");
    EXPECT_EQ(std::string(ctx->text.controlChars, 3), "[]$");
}

} // namespace
} // namespace kavrix
