// Legends: the box measured in its layouts, selections and spacings, the
// caller's buffer written only inside its lines, the consistency warnings,
// and a drawn legend whose samples come from the slots.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "device/plot_fixture.h"

namespace kavrix {
namespace {

class LegendTest : public test::PlotTest {
protected:
    // A plot with character height 36 and line spacing 1.5, inside an
    // undrawn axis system.
    void open_axes()
    {
        open_plot();
        height(36);
        linesp(1.5);
        nograf();
        graf(0, 10, 0, 2, 0, 10, 0, 2);
        messages->take();
    }
    // The buffer of nlin lines of 20 characters with guard bytes around it.
    std::vector<char> buffer = std::vector<char>(80 * 20 + 16, '#');
    char *cbuf() { return buffer.data() + 8; }
};

TEST_F(LegendTest, BoxSizeInEachLayout)
{
    open_axes();
    legini(cbuf(), 3, 20);
    leglin(cbuf(), "first", 1);
    leglin(cbuf(), "second", 2);
    leglin(cbuf(), "third", 3);
    // Title 81, rows 54 + 54 + 36, margins 2 x 27, frame 2 x 1.
    EXPECT_EQ(nylegn(cbuf()), 281);
    const int entries = 144 + 36 + measure_text(ctx, "second");
    EXPECT_EQ(nxlegn(cbuf()), std::max(entries, measure_text(ctx, "Legende")) + 2 * 27 + 2);

    legval(-50, "MARG");
    EXPECT_EQ(nylegn(cbuf()), 281 - 54 + 100);
    const int sel[2] = {3, 1};
    legsel(sel, 2);
    EXPECT_EQ(nylegn(cbuf()), 81 + 54 + 36 + 100 + 2);
    legsel(sel, 0); // an empty box with its title
    EXPECT_EQ(nylegn(cbuf()), 81 + 100 + 2);
    EXPECT_EQ(messages->take(), "");
    close_plot();
}

TEST_F(LegendTest, TablesAndMultipleLines)
{
    open_axes();
    legtyp("TABL");
    legini(cbuf(), 5, 20);
    legtbl(2, "HORI");
    for (int i = 1; i <= 5; ++i) leglin(cbuf(), "entry", i);
    // Five entries in rows of two: three rows.
    EXPECT_EQ(nylegn(cbuf()), 81 + 54 + 54 + 36 + 2 * 27 + 2);
    legtyp("VERT");
    EXPECT_EQ(messages->take(),
              " <<<< Warning 182: legtyp must be called before legini in legtyp!\n");
    close_plot();

    open_axes();
    mixleg();
    legini(cbuf(), 2, 20);
    leglin(cbuf(), "one/two", 1);
    leglin(cbuf(), "three", 2);
    // The first entry has two text lines T = 54 apart.
    EXPECT_EQ(nylegn(cbuf()), 81 + 54 + 54 + 36 + 2 * 27 + 2);
    close_plot();
}

TEST_F(LegendTest, BufferStaysWithinItsLines)
{
    open_axes();
    leglin(cbuf(), "early", 1);
    EXPECT_EQ(messages->take(), " <<<< Warning 15: No call to legini before in leglin!\n");
    legini(cbuf(), 2, 20);
    EXPECT_EQ(cbuf()[0], '\0');
    leglin(cbuf(), "much too long for twenty", 1);
    EXPECT_EQ(messages->take(), " <<<< Warning 16: Too long string for legend line in leglin!"
                                "   (much too long for twenty)\n");
    leglin(cbuf(), "beyond", 3);
    EXPECT_NE(messages->take().find("Warning 2"), std::string::npos);
    leglin(cbuf(), "exactly twenty chars", 2);
    EXPECT_EQ(std::string(cbuf() + 20, 20), "exactly twenty chars");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(buffer[std::size_t(i)], '#');
    for (std::size_t i = 8 + 40; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '#') << i;
    close_plot();
}

TEST_F(LegendTest, DrawsSamplesAndReportsMissingCurves)
{
    open_axes();
    legini(cbuf(), 3, 20);
    leglin(cbuf(), "sine", 1);
    leglin(cbuf(), "cosine", 2);
    leglin(cbuf(), "bars", 3);
    const double x[2] = {1, 9}, y[2] = {2, 8};
    curve(x, y, 2);
    legend(cbuf(), 3);
    EXPECT_EQ(messages->take(),
              " <<<< Warning 42: More legend lines than calls to curve in legend!   ( 2)\n");
    legpat(0, 1, 3, -1, -1, 2);
    legend(cbuf(), 11);
    EXPECT_NE(messages->take().find("Warning 2"), std::string::npos);
    legend(cbuf(), 7);
    EXPECT_EQ(messages->take(), " <<<< Warning 149: Undefined legend line in legend!   ( 1)\n"
                                " <<<< Warning 149: Undefined legend line in legend!   ( 3)\n");
    const std::vector<test::PenStep> steps = close_plot();
    // The samples and texts lie in the upper right corner of the page.
    int right = 0;
    for (const test::PenStep &s : steps)
        if (s.x > 2969 - 600 && s.y < 400) ++right;
    EXPECT_GT(right, 20);
}

// A title set after the lines and wider than the entries centres them under
// it, whether or not the program measured the legend before drawing it.
TEST_F(LegendTest, ATitleSetAfterTheLinesCentresTheEntriesWithoutAMeasurement)
{
    std::vector<test::PenStep> drawn[2];
    int width = 0, entries = 0;
    for (int measured = 0; measured < 2; ++measured) {
        SCOPED_TRACE(measured == 1 ? "nxlegn called" : "not measured");
        open_axes();
        frame(0);
        legini(cbuf(), 2, 20);
        leglin(cbuf(), "abc", 1);
        leglin(cbuf(), "abcd", 2);
        legtit("A title much wider than its entries");
        legpos(100, 100);
        const double x[2] = {1, 9}, y[2] = {2, 8};
        curve(x, y, 2);
        curve(x, y, 2);
        if (measured == 1) width = nxlegn(cbuf());
        legend(cbuf(), 3);
        entries = ctx->axes.legendWidth;
        EXPECT_EQ(ctx->axes.legendTitleWider, 1);
        EXPECT_EQ(messages->take(), "");
        drawn[measured] = close_plot();
    }
    EXPECT_EQ(entries, 144 + 36 + measure_text(ctx, "abcd"));
    ASSERT_EQ(drawn[0].size(), drawn[1].size());
    for (std::size_t i = 0; i < drawn[0].size(); ++i) {
        EXPECT_EQ(drawn[0][i].draw, drawn[1][i].draw) << i;
        EXPECT_EQ(drawn[0][i].x, drawn[1][i].x) << i;
        EXPECT_EQ(drawn[0][i].y, drawn[1][i].y) << i;
    }
    // The first sample line starts half the spare width in, not at the
    // margin of 27.
    const int start = 100 + (width - (5 * 36 + entries)) / 2;
    bool found = false;
    for (std::size_t i = 1; i < drawn[0].size() && !found; ++i) {
        const test::PenStep &a = drawn[0][i - 1], &b = drawn[0][i];
        found = b.draw && a.y == b.y && a.x == start && b.x == start + 144;
    }
    EXPECT_TRUE(found) << "no sample from x " << start;
}

} // namespace
} // namespace kavrix
