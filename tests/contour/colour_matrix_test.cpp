// A matrix as coloured cells (crvmat), read back from the rectangles of an
// SVG file whose units are plot units: one rectangle per sub-point where the nodes lie, far edges
// included, coloured along the colour scale; boxes between the sub-points
// after autres(0, 0); only the mesh with the mesh mode ONLY; refused calls.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "device/plot_fixture.h"

namespace kavrix {
namespace {

// z(i, j) = i on 5 by 3 nodes, X 0..4 and Y 0..2.
std::vector<double> colour_ramp()
{
    std::vector<double> z(15);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j) z[static_cast<std::size_t>(i) * 3 + j] = i;
    return z;
}

class ColourMatrixTest : public test::PlotTest {
protected:
    void open_colour_system()
    {
        open_svg();
        nobar();
        graf3(0, 4, 0, 1, 0, 2, 0, 1, 0, 4, 0, 1);
        messages->take();
    }
    // The filled rectangles drawn, as centre and size in plot units.
    struct Cell {
        double x, y, w, h;
        std::string colour;
    };
    std::vector<Cell> close_cells()
    {
        kavfin();
        const std::string text = read_file("kavrix.svg");
        std::filesystem::remove("kavrix.svg");
        std::vector<Cell> cells;
        for (std::size_t at = text.find("<rect "); at != std::string::npos;
             at = text.find("<rect ", at + 1)) {
            const auto value = [&](const char *name) {
                const std::vector<double> v = test::attribute_numbers(text, at, name);
                return v.empty() ? std::nan("") : v[0];
            };
            const double w = value("width"), h = value("height");
            const std::size_t fill = text.find("fill=\"", at);
            cells.push_back({value("x") + w / 2, value("y") + h / 2, w, h,
                             fill == std::string::npos ? "" : text.substr(fill + 6, 7)});
        }
        return cells;
    }
    // Plot coordinates of user values, with the origin shift the pen adds.
    static double px(double x)
    {
        double xp = 0, yp = 0;
        qqrel2(test::record(), x, 0, xp, yp);
        return xp + test::record()->kernel.plotOffsetX;
    }
    static double py(double y)
    {
        double xp = 0, yp = 0;
        qqrel2(test::record(), 0, y, xp, yp);
        return yp + test::record()->kernel.plotOffsetY;
    }
    // Whether a rectangle covers the point, within the unit by which the
    // clipping window of the axis system lies inside its border.
    static bool has_cell_at(const std::vector<Cell> &cells, double x, double y)
    {
        return std::any_of(cells.begin(), cells.end(), [&](const Cell &c) {
            return std::abs(c.x - x) <= c.w / 2 + 1.5 && std::abs(c.y - y) <= c.h / 2 + 1.5;
        });
    }
};

TEST_F(ColourMatrixTest, OneRectangleCentredOnEverySubPoint)
{
    const std::vector<double> z = colour_ramp();
    for (int sub : {1, 2}) {
        SCOPED_TRACE(sub);
        open_colour_system();
        setres(20, 20);
        double xp[9], yp[5];
        for (int i = 0; i <= 4 * sub; ++i) xp[i] = px(double(i) / sub);
        for (int j = 0; j <= 2 * sub; ++j) yp[j] = py(double(j) / sub);
        crvmat(z.data(), 5, 3, sub, sub);
        EXPECT_EQ(messages->take(), "");
        const std::vector<Cell> cells = close_cells();
        ASSERT_EQ(cells.size(), static_cast<std::size_t>((4 * sub + 1) * (2 * sub + 1)));
        for (int i = 0; i <= 4 * sub; ++i)
            for (int j = 0; j <= 2 * sub; ++j)
                EXPECT_TRUE(has_cell_at(cells, xp[i], yp[j])) << i << ", " << j;
        // Low values on the left, high ones on the right: different colours.
        const auto colour_at = [&](double x) {
            for (const Cell &c : cells)
                if (std::abs(c.x - x) <= c.w / 2 + 0.5) return c.colour;
            return std::string();
        };
        EXPECT_NE(colour_at(xp[0]), colour_at(xp[4 * sub]));
        EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [](const Cell &c) {
            return std::abs(c.w - 21) < 0.01 && std::abs(c.h - 21) < 0.01;
        }));
    }
}

TEST_F(ColourMatrixTest, AutomaticSizeFillsTheCellsBetweenTheNodes)
{
    const std::vector<double> z = colour_ramp();
    open_colour_system();
    autres(0, 0);
    const double x0 = px(0), x1 = px(1), y0 = py(0), y1 = py(1);
    crvmat(z.data(), 5, 3, 1, 1);
    const std::vector<Cell> cells = close_cells();
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_TRUE(has_cell_at(cells, (x0 + x1) / 2, (y0 + y1) / 2));
    EXPECT_NEAR(cells.front().w, std::abs(x1 - x0), 1.5);
    EXPECT_NEAR(cells.front().h, std::abs(y1 - y0), 1.5);
}

// SYMB: one symbol on every node, centred on its plot position rounded once
// to whole units: a node a third of a unit past a whole one stays there.
TEST_F(ColourMatrixTest, SymbolsSitOnTheNodesRoundedToWholeUnits)
{
    open_plot();
    nograf();
    nobar();
    axslen(1001, 1001);
    graf3(0, 3, 0, 1, 0, 3, 0, 1, 0, 4, 0, 1);
    messages->take();
    shdmod("SYMB", "CURVE");
    marker(0);
    hsymbl(20);
    std::vector<double> z(16);
    for (std::size_t k = 0; k < z.size(); ++k) z[k] = k / 4.0;
    sursze(0.5, 2.5, 0.5, 2.5); // nodes inside the axis system, which clips
    std::vector<std::pair<double, double>> want;
    bool fractional = false;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double xp = 0, yp = 0;
            qqrel2(ctx, 0.5 + i * 2 / 3.0, 0.5 + j * 2 / 3.0, xp, yp);
            const double part = xp - std::floor(xp); // rounded down, not up
            fractional = fractional || (part > 0.1 && part < 0.5);
            want.push_back({std::trunc(xp + 0.5) + ctx->kernel.plotOffsetX,
                            std::trunc(yp + 0.5) + ctx->kernel.plotOffsetY});
        }
    ASSERT_TRUE(fractional);
    crvmat(z.data(), 4, 4, 1, 1);
    EXPECT_EQ(messages->take(), "");
    // Each symbol is a square outline: one move, then its draws.
    std::vector<std::pair<double, double>> centres;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const auto keep = [&] { centres.push_back({(x1 + x2) / 2, (y1 + y2) / 2}); };
    bool open = false;
    for (const test::PenStep &s : close_plot()) {
        if (!s.draw) {
            if (open) keep();
            x1 = x2 = s.x, y1 = y2 = s.y;
            open = true;
            continue;
        }
        x1 = std::min(x1, s.x), x2 = std::max(x2, s.x);
        y1 = std::min(y1, s.y), y2 = std::max(y2, s.y);
    }
    if (open) keep();
    ASSERT_EQ(centres.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(centres[k].first, want[k].first, 0.1);
        EXPECT_NEAR(centres[k].second, want[k].second, 0.1);
    }
}

// On a logarithmic axis the sursze limits are exponents, as the axis
// scaling is: a region equal to the scaling puts the cells, and sizes them
// by autres, exactly as the scaling alone does.
TEST_F(ColourMatrixTest, SurszeLimitsAreExponentsOnALogarithmicAxis)
{
    const std::vector<double> z = colour_ramp();
    for (const bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "autres" : "setres");
        std::vector<Cell> drawn[2];
        for (const bool region : {false, true}) {
            open_svg();
            nobar();
            axsscl("LOG", "X");
            graf3(0, 2, 0, 1, 0, 2, 0, 1, 0, 4, 0, 1); // X from 1 to 100
            if (automatic)
                autres(5, 3);
            else
                setres(20, 20);
            if (region) sursze(0, 2, 0, 2);
            crvmat(z.data(), 5, 3, 1, 1);
            EXPECT_EQ(messages->take(), "");
            drawn[region ? 1 : 0] = close_cells();
        }
        ASSERT_EQ(drawn[0].size(), 15u);
        ASSERT_EQ(drawn[1].size(), drawn[0].size());
        for (std::size_t k = 0; k < drawn[0].size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(drawn[1][k].x, drawn[0][k].x);
            EXPECT_EQ(drawn[1][k].y, drawn[0][k].y);
            EXPECT_EQ(drawn[1][k].w, drawn[0][k].w);
            EXPECT_EQ(drawn[1][k].h, drawn[0][k].h);
        }
    }
}

TEST_F(ColourMatrixTest, MeshOnlyDrawsNoCells)
{
    const std::vector<double> z = colour_ramp();
    open_colour_system();
    ctx->graf3d.meshMode = 2;
    crvmat(z.data(), 5, 3, 1, 1);
    const std::vector<test::Element> elements = close_svg();
    EXPECT_TRUE(std::none_of(elements.begin(), elements.end(),
                             [](const test::Element &e) { return e.filled; }));
    EXPECT_GE(elements.size(), 8u); // the 6 + 4 border lines, joined where they meet
}

TEST_F(ColourMatrixTest, RefusedCalls)
{
    const std::vector<double> z = colour_ramp();
    open_svg();
    graf(0, 4, 0, 1, 0, 2, 0, 1);
    crvmat(z.data(), 5, 3, 1, 1);
    EXPECT_NE(messages->take().find("Warning 3: "), std::string::npos);
    endgrf();
    graf3d(0, 4, 0, 1, 0, 2, 0, 1, 0, 4, 0, 1);
    crvmat(z.data(), 5, 3, 1, 1);
    EXPECT_NE(messages->take().find("Warning 35: "), std::string::npos);
    endgrf();
    graf3(0, 4, 0, 1, 0, 2, 0, 1, 0, 4, 0, 1);
    messages->take();
    const struct {
        int nx, ny, sx, sy;
    } bad[] = {{1, 3, 1, 1}, {5, 0, 1, 1}, {5, 3, 0, 1}, {5, 3, 1, -2}, {5, 3, 100000, 100000}};
    for (const auto &b : bad) {
        crvmat(z.data(), b.nx, b.ny, b.sx, b.sy);
        EXPECT_NE(messages->take().find("Warning 2: "), std::string::npos) << b.nx << b.sx;
    }
    kavfin();
}

} // namespace
} // namespace kavrix
