// The vector logo read back from HPGL pen steps: its corner placement, the
// set position, rotation about its centre, outlines only after nofill, and
// the checks of its setters.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "device/plot_fixture.h"

namespace kavrix {
namespace {

// The eight emblem shapes have 54 points: their outlines take 54 draws.
constexpr int kEmblemOutlineDraws = 54;

// The box starts inverted so that the first step sets all four sides; an empty list of steps
// leaves it inverted, with draws at 0.
struct Box {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    int draws = 0;
};

// Moves and draws both widen the box, but only draws are counted.
Box box_of(const std::vector<test::PenStep> &steps)
{
    Box b;
    for (const test::PenStep &s : steps) {
        b.x0 = std::min(b.x0, s.x);
        b.y0 = std::min(b.y0, s.y);
        b.x1 = std::max(b.x1, s.x);
        b.y1 = std::max(b.y1, s.y);
        b.draws += s.draw ? 1 : 0;
    }
    return b;
}

class LogoTest : public test::PlotTest {};

TEST_F(LogoTest, CornersAndPositionPlaceTheSquare)
{
    open_plot();
    zlgclr(3, 2); // with a background, so the square itself is drawn
    urnepl(2);
    // The page size and logo size are read before close_plot ends the plot.
    const int width = ctx->kernel.pageWidth, height = ctx->kernel.pageHeight, size = ctx->maps.logoSize;
    const Box lowerRight = box_of(close_plot());
    EXPECT_EQ(messages->take(), "");
    // Corner 2 puts the square's largest x and y at the page's width and height, within one unit.
    EXPECT_NEAR(lowerRight.x1, width + 1, 1);
    EXPECT_NEAR(lowerRight.y1, height + 1, 1);
    EXPECT_NEAR(lowerRight.x1 - lowerRight.x0, size, 1);

    open_plot();
    zlgclr(3, 2);
    zlgpos(100, 150);
    urnepl(7); // the corner is not used in position mode
    const Box placed = box_of(close_plot());
    EXPECT_EQ(messages->take(), "");
    // In position mode, the set point becomes the box's smallest x and y, whatever corner is
    // given.
    EXPECT_NEAR(placed.x0, 100, 1);
    EXPECT_NEAR(placed.y0, 150, 1);
}

TEST_F(LogoTest, TurnedAboutItsCentre)
{
    open_plot();
    zlgclr(3, 2);
    zlgpos(1000, 800);
    urnepl(1);
    const Box straight = box_of(close_plot());
    open_plot();
    zlgclr(3, 2);
    zlgpos(1000, 800);
    zlgang(45);
    urnepl(1);
    const Box turned = box_of(close_plot());
    // Turning by 45 degrees keeps the centre within 2 units, and widens the box by the square root
    // of two, within 3 units.
    EXPECT_NEAR((turned.x0 + turned.x1) / 2, (straight.x0 + straight.x1) / 2, 2);
    EXPECT_NEAR((turned.y0 + turned.y1) / 2, (straight.y0 + straight.y1) / 2, 2);
    // The turned square's diagonal is upright.
    EXPECT_NEAR(turned.x1 - turned.x0, (straight.x1 - straight.x0) * 1.41421356, 3);
}

TEST_F(LogoTest, NofillLeavesTheOutlines)
{
    open_plot();
    zlgclr(0, 1); // no background square
    urnepl(4);
    const Box filled = box_of(close_plot());
    open_plot();
    zlgclr(0, 1);
    nofill();
    urnepl(4);
    const Box outlined = box_of(close_plot());
    // Without fill, each of the 54 emblem points is one draw; filled, the emblem takes more than
    // ten times as many draws.
    EXPECT_EQ(outlined.draws, kEmblemOutlineDraws);
    EXPECT_GT(filled.draws, 10 * kEmblemOutlineDraws);
}

TEST_F(LogoTest, BadValuesAreRefused)
{
    open_plot();
    urnepl(5);
    EXPECT_NE(messages->take().find("Warning 2"), std::string::npos);
    const int size = ctx->maps.logoSize;
    // Both values are refused: the size stays as it was, and the colours are not marked as set.
    zlgsiz(10001);
    zlgclr(-1, 3);
    EXPECT_EQ(ctx->maps.logoSize, size);
    EXPECT_EQ(ctx->maps.logoColoursSet, 0);
    // A position this far away makes urnepl warn and draw nothing.
    zlgpos(2000000000, 0);
    urnepl(1);
    const std::string text = messages->take();
    EXPECT_NE(text.find("Warning 2"), std::string::npos) << text;
    const Box nothing = box_of(close_plot());
    EXPECT_EQ(nothing.draws, 0);
}

TEST_F(LogoTest, SettersBeforeThePlotWarnOnceAndStore)
{
    // The record is read before any plot is opened, where each setter works at the wrong level.
    const MapFields &m = test::record()->maps;
    const struct {
        const char *name;
        std::function<void()> set;
        std::function<bool()> stored;
    } cases[] = {
        {"zlgclr", [] { zlgclr(3, 2); },
         [&] { return m.logoColours[0] == 3 && m.logoColoursSet == 1; }},
        {"colzlg", [] { colzlg(0, 0); },
         [&] { return m.logoColours[0] == 0 && m.logoColours[1] == 0; }},
        {"zlgang", [] { zlgang(30); }, [&] { return m.logoAngle == 30; }},
        {"zlgpos", [] { zlgpos(10, 20); }, [&] { return m.logoPosition[1] == 20; }},
        {"zlgcor", [] { zlgcor(30, 40); }, [&] { return m.logoPosition[1] == 40; }},
        {"zlgsiz", [] { zlgsiz(123); }, [&] { return m.logoSize == 123; }},
        {"nofill", [] { nofill(); }, [&] { return m.logoFill == 0; }},
    };
    // Each setter, called before the plot, must give exactly one Warning 3 naming it, and must
    // still store its value.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        const std::string text = messages->take();
        std::size_t count = 0;
        for (std::size_t at = text.find("Warning 3:"); at != std::string::npos;
             at = text.find("Warning 3:", at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << text;
        EXPECT_NE(text.find(c.name), std::string::npos) << text;
        EXPECT_TRUE(c.stored());
    }
}

} // namespace
} // namespace kavrix
