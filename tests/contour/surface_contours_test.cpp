// Filled contours on a surface (conshd3d): the plane z = x under the levels
// 0, 2.5, 5 and 7.5 shows four bands in red, green, blue and yellow, which
// ghostscript and poppler must show where the plane lies between the
// levels (on white paper); a value on a level takes the band above; the sides, the outer-band
// mode and the mesh lines along the levels; refused calls; mshclr and mshcrv.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graf3d/plot_3d_fixture.h"
#include "contour/rendered_pages.h"

namespace kavrix {
namespace {

constexpr int kBandRed = 0xff0000, kBandGreen = 0x00ff00, kBandBlue = 0x0000ff, kBandYellow = 0xffff00;
const double kBandLevels[4] = {0, 2.5, 5, 7.5};

// A 4 by 4 grid over 0..10 whose values are z(x, y).
struct PlaneGrid {
    std::vector<double> x, y, z;
    template <class F> explicit PlaneGrid(F height, int n = 4)
    {
        for (int i = 0; i < n; ++i) {
            x.push_back(10.0 * i / (n - 1));
            y.push_back(10.0 * i / (n - 1));
        }
        for (double u : x)
            for (double v : y) z.push_back(height(u, v));
    }
    void draw(const double *levels = kBandLevels, int nlev = 4) const
    {
        conshd3d(x.data(), static_cast<int>(x.size()), y.data(), static_cast<int>(y.size()),
                 z.data(), levels, nlev);
    }
};

const PlaneGrid &plane_ramp()
{
    static const PlaneGrid g([](double u, double) { return u; });
    return g;
}

class SurfaceContourTest : public test::Plot3dTest {
protected:
    // Colours 10..13 are pure red, green, blue and yellow; the levels take them in order.
    static void band_colours()
    {
        setind(10, 1, 0, 0);
        setind(11, 0, 1, 0);
        setind(12, 0, 0, 1);
        setind(13, 1, 1, 0);
        const int colours[4] = {10, 11, 12, 13};
        conclr(colours, 4);
    }
    // An SVG page with the 3D system but without its axes, so that only
    // the surface is drawn.
    void open_bare_svg()
    {
        open_svg();
        nograf();
        view3d(-3, -6, 6, "ABS");
        graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
        band_colours();
        messages->take();
    }
    static std::vector<test::Element> filled(const std::vector<test::Element> &all)
    {
        std::vector<test::Element> out;
        std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                     [](const test::Element &e) { return e.filled; });
        return out;
    }
    // Whether a filled polygon covers the plot point (SVG units are plot units).
    static bool covered(const std::vector<test::Element> &all, const test::PenStep &p)
    {
        return std::any_of(all.begin(), all.end(), [&](const test::Element &e) {
            if (!e.filled) return false;
            bool inside = false;
            const auto &v = e.points;
            for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                if ((v[i].second > p.y) != (v[j].second > p.y) &&
                    p.x < (v[j].first - v[i].first) * (p.y - v[i].second) /
                                  (v[j].second - v[i].second) +
                              v[i].first)
                    inside = !inside;
            }
            return inside;
        });
    }
};

// The page a reader renders: the colour at points of the plane in each band
// and just either side of the band borders; lit, each band keeps its hue.
TEST_F(SurfaceContourTest, BandsRenderWhereThePlaneLiesBetweenTheLevels)
{
    if (!test::ghostscript_available()) GTEST_SKIP() << "gs not installed";
    const struct {
        double x;
        int colour;
    } samples[] = {{1.25, kBandRed},   {2.2, kBandRed},     {2.8, kBandGreen}, {4.7, kBandGreen},
                   {5.3, kBandBlue},   {7.2, kBandBlue},    {7.8, kBandYellow}, {9.2, kBandYellow}};
    for (const char *format : {"POST", "PDF"}) {
        for (const char *surface : {"FLAT", "SMOOTH", "LIT"}) {
            SCOPED_TRACE(std::string(format) + " " + surface);
            const bool lit = std::string(surface) == "LIT";
            const std::string file = open_page(format, "bands");
            test::draw_page_border();
            view3d(-3, -6, 6, "ABS"); // above the plane z = x
            graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
            band_colours();
            shdmod(lit ? "SMOOTH" : surface, "SURFACE");
            if (lit) {
                light("ON");
                litpos(1, -3, -6, 6, "ABS"); // beside the eye, above the plane
            }
            plane_ramp().draw();
            std::vector<test::PenStep> at;
            for (const auto &s : samples) at.push_back(user_at(true, s.x, 5, s.x));
            const double ox = ctx->kernel.plotOffsetX, oy = ctx->kernel.plotOffsetY;
            kavfin();
            EXPECT_EQ(messages->take(), "");
            const test::PageReading page = test::read_rendered_page(file);
            ASSERT_EQ(page.error, "");
            for (std::size_t k = 0; k < at.size(); ++k) {
                const int got = page.colour(at[k].x + ox, at[k].y + oy);
                const int want = samples[k].colour;
                SCOPED_TRACE(testing::Message() << "x = " << samples[k].x << std::hex << " got " << got);
                if (!lit) {
                    for (int shift : {16, 8, 0})
                        EXPECT_NEAR((got >> shift) & 0xff, (want >> shift) & 0xff, 40);
                    continue;
                }
                // The channels of the band colour stay well above the others.
                int on = 255, off = 0;
                for (int shift : {16, 8, 0}) {
                    const int c = (got >> shift) & 0xff;
                    if ((want >> shift) & 0xff)
                        on = std::min(on, c);
                    else
                        off = std::max(off, c);
                }
                EXPECT_GT(on, off + 60);
            }
        }
    }
}

TEST_F(SurfaceContourTest, ValueOnALevelTakesTheBandAbove)
{
    open_bare_svg();
    survis("TOP");
    PlaneGrid(([](double, double) { return 5.0; })).draw();
    EXPECT_EQ(messages->take(), "");
    const std::vector<test::Element> cells = filled(close_svg());
    ASSERT_EQ(cells.size(), 2u * 9); // two whole triangles per cell
    for (const test::Element &e : cells) EXPECT_EQ(e.colour, "#0000ff");
}

// A node that is not a number leaves out the one cell it is a corner of.
TEST_F(SurfaceContourTest, NotANumberLeavesItsCellOut)
{
    PlaneGrid g([](double, double) { return 5.0; });
    g.z[0] = NAN;
    open_bare_svg();
    survis("TOP");
    g.draw();
    EXPECT_EQ(messages->take(), "");
    EXPECT_EQ(filled(close_svg()).size(), 2u * 8);
}

TEST_F(SurfaceContourTest, SidesAndOuterBandsChooseWhatIsDrawn)
{
    const auto count = [&](const char *sides, const char *cells, const double *levels, int nlev,
                           std::vector<test::Element> *out = nullptr) {
        open_bare_svg();
        survis(sides);
        shdmod(cells, "CELL");
        shdmod("OFF", "CULL");
        plane_ramp().draw(levels, nlev);
        EXPECT_EQ(messages->take(), "");
        const std::vector<test::Element> f = filled(close_svg());
        if (out != nullptr) *out = f;
        return f.size();
    };
    const std::size_t top = count("TOP", "BOTH", kBandLevels, 4);
    EXPECT_GT(top, 18u); // the cells crossing a level are cut into pieces
    EXPECT_EQ(count("BOTH", "BOTH", kBandLevels, 4), 2 * top);
    EXPECT_EQ(count("BOTT", "BOTH", kBandLevels, 4), top);

    // Without the band below the first level (2.5), the first column of
    // cells, whose lowest corners lie at x = 0, is left out whole.
    std::vector<test::Element> upper;
    count("TOP", "UPPER", kBandLevels + 1, 3, &upper);
    open_bare_svg();
    const test::PenStep first = user_at(true, 2.8, 5, 2.8), middle = user_at(true, 5.5, 5, 5.5);
    const double ox = ctx->kernel.plotOffsetX, oy = ctx->kernel.plotOffsetY;
    close_svg();
    EXPECT_FALSE(covered(upper, {true, first.x + ox, first.y + oy}));
    EXPECT_TRUE(covered(upper, {true, middle.x + ox, middle.y + oy}));
}

// A cell spanning 500 levels is cut until its list of 100 pieces is full;
// the rest is drawn whole, without a message.
TEST_F(SurfaceContourTest, ACellOfManyLevelsStopsCuttingWhenItsListIsFull)
{
    std::vector<double> levels;
    for (int k = 1; k <= 500; ++k) levels.push_back(k * 0.019);
    open_bare_svg();
    conclr(nullptr, 0); // the colour scale for every band
    survis("TOP");
    const double x[2] = {0, 10}, y[2] = {0, 10}, z[4] = {0, 10, 0, 10};
    conshd3d(x, 2, y, 2, z, levels.data(), 500);
    EXPECT_EQ(messages->take(), "");
    const std::size_t pieces = filled(close_svg()).size();
    EXPECT_GT(pieces, 40u);
    EXPECT_LE(pieces, 2u * 100);
}

// With the mesh on, the outlines drawn are the contour lines: each lies on
// the plane's line x = z = level, in the mesh colour.
TEST_F(SurfaceContourTest, MeshLinesFollowTheLevels)
{
    open_bare_svg();
    surmsh("ON");
    mshclr(10);
    std::vector<std::pair<test::PenStep, test::PenStep>> lines;
    for (double level : kBandLevels)
        lines.push_back({user_at(true, level, 0, level), user_at(true, level, 10, level)});
    const double ox = ctx->kernel.plotOffsetX, oy = ctx->kernel.plotOffsetY;
    plane_ramp().draw();
    EXPECT_EQ(messages->take(), "");
    const std::vector<test::Element> all = close_svg();
    // The level whose projected line passes within a unit of the point, or -1.
    const auto level_at = [&](double x, double y) {
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const double ax = lines[k].first.x + ox, ay = lines[k].first.y + oy;
            const double bx = lines[k].second.x + ox, by = lines[k].second.y + oy;
            const double d = std::abs((bx - ax) * (y - ay) - (by - ay) * (x - ax)) /
                             std::hypot(bx - ax, by - ay);
            if (d < 1.0) return static_cast<int>(k);
        }
        return -1;
    };
    std::vector<bool> seen(lines.size(), false);
    int outlines = 0;
    for (const test::Element &e : all) {
        if (e.filled) continue;
        ++outlines;
        EXPECT_EQ(e.colour, "#ff0000");
        ASSERT_GE(e.points.size(), 2u);
        const int level = level_at(e.points.front().first, e.points.front().second);
        EXPECT_GE(level, 0) << test::describe({e});
        for (const auto &[x, y] : e.points) EXPECT_EQ(level_at(x, y), level);
        if (level >= 0) seen[static_cast<std::size_t>(level)] = true;
    }
    EXPECT_GT(outlines, 0);
    // The plane meets the levels 2.5, 5 and 7.5 inside cells; level 0 only at its edge.
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

TEST_F(SurfaceContourTest, RefusedCalls)
{
    const PlaneGrid &g = plane_ramp();
    const double same[3] = {1, 2, 2}, bad[1] = {NAN};
    const struct {
        const char *name;
        int nx, nlev;
        const double *levels;
        const char *message;
    } cases[] = {
        {"one column", 1, 4, kBandLevels, "Warning 2: "},
        {"no levels", 4, 0, kBandLevels, "Warning 2: "},
        {"level not a number", 4, 1, bad, "Warning 2: "},
        {"identical levels", 4, 3, same, " <<<< Warning 124: Identical levels in conshd3d!\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open_bare_svg();
        conshd3d(g.x.data(), c.nx, g.y.data(), 4, g.z.data(), c.levels, c.nlev);
        EXPECT_NE(messages->take().find(c.message), std::string::npos);
        EXPECT_TRUE(filled(close_svg()).empty());
    }
    // Outside a 3D axis system.
    open_svg();
    graf(0, 10, 0, 2, 0, 10, 0, 2);
    g.draw();
    EXPECT_NE(messages->take().find("Warning 3: "), std::string::npos);
    endgrf();
    graf3(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
    g.draw();
    EXPECT_NE(messages->take().find("Warning 35: "), std::string::npos);
    close_svg();
    // More levels than listed colours: a warning, and the plot goes on.
    open_bare_svg();
    const int two[2] = {10, 11};
    conclr(two, 2);
    g.draw();
    EXPECT_EQ(messages->take(),
              " <<<< Warning 162: More contour levels as defined colours in conshd3d!\n");
    EXPECT_FALSE(filled(close_svg()).empty());
}

TEST_F(SurfaceContourTest, MeshColourAndTubeSegmentSetters)
{
    open_svg();
    const struct {
        const char *face;
        int front, back;
    } cases[] = {{"TOP", 5, -1}, {"BOTT", -1, 5}, {"BOTH", 5, 5}};
    for (const auto &c : cases) {
        ctx->graf3d.faceColor = ctx->graf3d.backFaceColor = -1;
        setfce(c.face);
        mshclr(5);
        EXPECT_EQ(ctx->graf3d.faceColor, c.front) << c.face;
        EXPECT_EQ(ctx->graf3d.backFaceColor, c.back) << c.face;
    }
    mshclr(-2);
    EXPECT_NE(messages->take().find("Warning 2: "), std::string::npos);
    EXPECT_EQ(ctx->graf3d.faceColor, 5);
    for (const auto &[n, segments] : {std::pair{3, 0}, {4, 4}, {12, 12}, {-5, 0}}) {
        mshcrv(n);
        EXPECT_EQ(ctx->graf3d.tubeSegments, segments) << n;
    }
    close_svg();
}

} // namespace
} // namespace kavrix
