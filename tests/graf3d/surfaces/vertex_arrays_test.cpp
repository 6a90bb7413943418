// Vertex arrays: which faces, points and lines every mode draws, read back
// from the SVG page; the passes of the visible sides and culling; colours
// per vertex; and the refusals.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "graf3d/plot_3d_fixture.h"

namespace kavrix {
namespace {

// Vertices zig-zag over the plane z = 5, the first triangle turning
// counter-clockwise seen from above, so that strips face +z.
struct ZigZag {
    std::vector<double> x, y, z;
    explicit ZigZag(int n)
    {
        for (int k = 0; k < n; ++k) {
            x.push_back(1 + 0.8 * k);
            y.push_back(1 + 3 * ((k + 1) % 2) + 0.3 * k);
            z.push_back(5);
        }
    }
};

class VertexArrayTest : public test::Plot3dTest {
protected:
    // A set of projected points, rounded, for comparing faces.
    using PointSet = std::set<std::pair<long, long>>;

    PointSet projected(const ZigZag &v, const std::vector<int> &corners) const
    {
        PointSet s;
        for (int k : corners) {
            const test::PenStep p = user_at(true, v.x[k], v.y[k], v.z[k]);
            s.insert({std::lround(p.x), std::lround(p.y)});
        }
        return s;
    }
    static PointSet element_points(const test::Element &e)
    {
        PointSet s;
        for (const auto &p : e.points) s.insert({std::lround(p.first), std::lround(p.second)});
        return s;
    }
};

// Every face mode draws the faces of its table, as triangles of
// the SVG file (a quadrilateral is two).
TEST_F(VertexArrayTest, FaceModesDrawTheFacesOfTheirTable)
{
    const struct {
        const char *mode;
        int n;
        std::vector<std::vector<int>> faces;
    } cases[] = {
        {"TRIA", 7, {{0, 1, 2}, {3, 4, 5}}},
        {"TSTR", 5, {{0, 1, 2}, {2, 1, 3}, {2, 3, 4}}},
        {"POLY", 5, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}},
        {"QUAD", 9, {{0, 1, 2, 3}, {4, 5, 6, 7}}},
        {"QSTR", 6, {{0, 1, 3, 2}, {2, 3, 5, 4}}},
        {"TRIA", 2, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.n));
        const ZigZag v(c.n);
        open_svg_3d(0, 0, 8); // from above
        shdmod("OFF", "CULL"); // independent triangles of the zig-zag turn both ways
        std::set<PointSet> want;
        std::size_t triangles = 0;
        for (const auto &f : c.faces) {
            want.insert(projected(v, f));
            triangles += f.size() - 2;
        }
        vtx3d(v.x.data(), v.y.data(), v.z.data(), c.n, c.mode);
        EXPECT_EQ(messages->take(), "");
        std::vector<test::Element> filled;
        for (const test::Element &e : close_svg())
            if (e.filled) filled.push_back(e);
        ASSERT_EQ(filled.size(), triangles);
        // Triangles as they are; the two halves of a quadrilateral joined.
        std::set<PointSet> got;
        const std::size_t per_face = c.faces.empty() ? 1 : c.faces[0].size() - 2;
        for (std::size_t k = 0; k < filled.size(); k += per_face) {
            PointSet s;
            for (std::size_t h = 0; h < per_face; ++h) {
                const PointSet part = element_points(filled[k + h]);
                s.insert(part.begin(), part.end());
            }
            got.insert(s);
        }
        EXPECT_EQ(got, want);
    }
}

TEST_F(VertexArrayTest, PointAndLineModesDrawTheirStrokes)
{
    const ZigZag v(7);
    const struct {
        const char *mode;
        std::size_t strokes; // at least: plus signs are two strokes each
        std::vector<std::vector<int>> lines;
    } cases[] = {
        {"LINE", 3, {{0, 1}, {2, 3}, {4, 5}}},
        {"CURV", 1, {{0, 1, 2, 3, 4, 5, 6}}},
        {"PLIN", 1, {{0, 1, 2, 3, 4, 5, 6, 0}}},
        {"POIN", 7, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        open_svg_3d(0, 0, 8);
        vtx3d(v.x.data(), v.y.data(), v.z.data(), 7, c.mode);
        const std::vector<test::Element> drawn = close_svg();
        EXPECT_GE(drawn.size(), c.strokes);
        PointSet got, want;
        for (const test::Element &e : drawn) {
            EXPECT_FALSE(e.filled);
            const PointSet s = element_points(e);
            got.insert(s.begin(), s.end());
        }
        for (const auto &l : c.lines) {
            const PointSet s = projected(v, l);
            want.insert(s.begin(), s.end());
        }
        if (!c.lines.empty()) EXPECT_EQ(got, want);
        else EXPECT_GE(got.size(), 7u * 2);
    }
}

// A closed polyline of 250 vertices is one line without gaps, closed by the
// segment back to its first vertex.
TEST_F(VertexArrayTest, LongClosedPolylineHasNoGaps)
{
    std::vector<double> x, y, z(250, 5.0);
    for (int k = 0; k < 250; ++k) {
        x.push_back(5 + 4 * std::cos(k * 2 * M_PI / 250));
        y.push_back(5 + 4 * std::sin(k * 2 * M_PI / 250));
    }
    open_svg_3d(0, 0, 8);
    vtx3d(x.data(), y.data(), z.data(), 250, "PLIN");
    std::size_t points = 0;
    for (const test::Element &e : close_svg()) points += e.points.size();
    // Each stroke element repeats where the one before it ended.
    EXPECT_GE(points, 251u);
    EXPECT_EQ(messages->take(), "");
}

TEST_F(VertexArrayTest, SidesAndCullingChooseThePasses)
{
    const ZigZag v(6);
    const struct {
        const char *sides, *cull;
        std::size_t faces;
    } cases[] = {{"AUTO", "OFF", 4}, {"TOP", "ON", 4},  {"BOTT", "ON", 0},
                 {"BOTH", "OFF", 8}, {"BOTT", "OFF", 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.sides) + " " + c.cull);
        open_svg_3d(0, 0, 8);
        survis(c.sides);
        shdmod(c.cull, "CULL");
        vtx3d(v.x.data(), v.y.data(), v.z.data(), 6, "TSTR");
        std::size_t filled = 0;
        for (const test::Element &e : close_svg()) filled += e.filled ? 1 : 0;
        EXPECT_EQ(filled, c.faces);
    }
}

TEST_F(VertexArrayTest, ColoursAndNormalsPerVertex)
{
    const ZigZag v(4);
    const std::vector<int> red(4, intrgb(1, 0, 0));
    open_svg_3d(0, 0, 8);
    survis("BOTH"); // vtxc3d draws one pass whatever the sides
    vtxc3d(v.x.data(), v.y.data(), v.z.data(), red.data(), 4, "TRIA");
    std::vector<test::Element> drawn = close_svg();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].colour, "#ff0000");

    // Normals facing the light give a lighter face than normals away from it.
    const std::vector<double> up(4, 1.0), zero(4, 0.0), down(4, -1.0);
    std::vector<std::string> colours;
    for (const auto *nz : {&up, &down}) {
        open_svg_3d(0, 0, 8);
        light("ON");
        vtxn3d(v.x.data(), v.y.data(), v.z.data(), zero.data(), zero.data(), nz->data(), 4, "TRIA");
        drawn = close_svg();
        ASSERT_EQ(drawn.size(), 1u);
        colours.push_back(drawn[0].colour);
    }
    EXPECT_GT(colours[0], colours[1]);
}

TEST_F(VertexArrayTest, RefusesUnknownModesAndOtherSystems)
{
    const ZigZag v(3);
    open_3d();
    vtx3d(v.x.data(), v.y.data(), v.z.data(), 3, "XYZ");
    vtxc3d(v.x.data(), v.y.data(), v.z.data(), nullptr, 3, "TRIA");
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in vtx3d!   (XYZ)\n"
                                " <<<< Warning 2: Incorrect parameter in vtxc3d!\n");
    EXPECT_TRUE(close_plot().empty());
}

} // namespace
} // namespace kavrix
