// The axes graf3d draws around the box, read back from the HPGL pen: each
// axis on the edge the view calls for, with its ticks at the right user
// values (so a reversed axis really runs backwards), in the standard style
// on the box faces and with placed labels in the others.

#include <array>
#include <cmath>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "graf3d/axes_3d.h"
#include "graf3d/plot_3d_fixture.h"

namespace kavrix {
namespace {

struct Edge3d {
    // The user point where the axis line lies: the axis's own coordinate is
    // replaced by the tick value.
    double x, y, z;
};

struct AxisView {
    double eye[3];
    int axisCase; // 0: not checked (placed labels)
    Edge3d edges[3]; // X, Y, Z
};

class Axes3dTest : public test::Plot3dTest {
protected:
    // Opens the 0..10 system (first label 0, step 3, two ticks per label:
    // ticks every 1.5, majors at 0, 3, 6, 9) seen from eye, axes and names
    // drawn.
    void draw_axes(const double eye[3], const char *style)
    {
        open_plot();
        labl3d(style);
        name("X-axis", "X");
        name("Y-axis", "Y");
        name("Z-axis", "Z");
        view3d(eye[0], eye[1], eye[2], "ABS");
        graf3d(0, 10, 0, 3, 0, 10, 0, 3, 0, 10, 0, 3);
        EXPECT_EQ(messages->take(), "");
    }
    struct Probe {
        int axis;
        double value, x, y;
    };

    // Whether a pen step lands within 1.5 plot units of the user point.
    static bool touches(const std::vector<test::PenStep> &steps, double xp, double yp)
    {
        for (const test::PenStep &s : steps)
            if (std::hypot(s.x - xp, s.y - yp) < 1.5) return true;
        return false;
    }

    // Ticks at 1.5, 4.5, 7.5 on each axis's edge, none at 2.5, 5.5, 8.5.
    void expect_ticks_on_edges(const AxisView &view, const char *style)
    {
        draw_axes(view.eye, style);
        std::vector<Probe> probes;
        for (int k = 0; k < 3; ++k)
            for (double v : {1.5, 2.5, 4.5, 5.5, 7.5, 8.5}) {
                double p[3] = {view.edges[k].x, view.edges[k].y, view.edges[k].z};
                p[k] = v;
                const test::PenStep at = user_at(false, p[0], p[1], p[2]);
                probes.push_back({k, v, at.x, at.y});
            }
        if (view.axisCase != 0) {
            EXPECT_EQ(face_axis_case(ctx), view.axisCase);
        }
        const auto steps = close_plot();
        for (const Probe &p : probes) {
            SCOPED_TRACE("axis " + std::to_string(p.axis) + " at " + std::to_string(p.value));
            const bool tick = std::fmod(p.value, 3.0) == 1.5;
            EXPECT_EQ(touches(steps, p.x, p.y), tick);
        }
    }
};

// The default view, a view from behind (X and Y reversed) and one from
// below (X and Y along the upper edges of their rectangles).
TEST_F(Axes3dTest, FaceAxesTakeTheEdgesOfTheirViewCase)
{
    const AxisView views[] = {
        {{4, -5, 4}, 21, {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}},
        {{-4, 5, 4}, 9, {{0, 10, 0}, {0, 0, 0}, {10, 10, 0}}},
        {{4, -5, -4}, 19, {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}},
    };
    for (const AxisView &view : views) {
        SCOPED_TRACE("case " + std::to_string(view.axisCase));
        expect_ticks_on_edges(view, "STAN");
    }
}

// Placed labels: the axes lie on the bottom edges of the view quadrant.
TEST_F(Axes3dTest, PlacedAxesTakeTheEdgesOfTheViewQuadrant)
{
    const AxisView views[] = {
        {{4, -5, 4}, 0, {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}},
        {{4, 5, 4}, 0, {{0, 10, 0}, {10, 0, 0}, {10, 0, 0}}},
        {{-4, 5, 4}, 0, {{0, 10, 0}, {0, 0, 0}, {10, 10, 0}}},
        {{-4, -5, 4}, 0, {{0, 0, 0}, {0, 0, 0}, {0, 10, 0}}},
    };
    for (const char *style : {"HORI", "PARA", "OTHE"})
        for (const AxisView &view : views) {
            SCOPED_TRACE(std::string(style) + " eye " + std::to_string(view.eye[0]) + ", " +
                         std::to_string(view.eye[1]));
            expect_ticks_on_edges(view, style);
        }
}

// Placed labels and names are set off outwards: nothing the axes draw lies
// inside the projected bottom of the box, whichever quadrant the view
// point is in and whichever style turns the text.
TEST_F(Axes3dTest, PlacedLabelsStayOutsideTheBoxBottom)
{
    const double eyes[4][3] = {{4, -5, 4}, {4, 5, 4}, {-4, 5, 4}, {-4, -5, 4}};
    for (const char *style : {"HORI", "PARA", "OTHE"})
        for (const auto &eye : eyes) {
            SCOPED_TRACE(std::string(style) + " eye " + std::to_string(eye[0]) + ", " +
                         std::to_string(eye[1]));
            draw_axes(eye, style);
            // The corners of the bottom in the order they go round.
            const double corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
            double px[4], py[4];
            for (int k = 0; k < 4; ++k) {
                const test::PenStep at = user_at(false, corners[k][0], corners[k][1], 0);
                px[k] = at.x;
                py[k] = at.y;
            }
            int inside = 0;
            for (const test::PenStep &s : close_plot()) {
                int positive = 0;
                for (int k = 0; k < 4; ++k) {
                    const int j = (k + 1) % 4;
                    const double ex = px[j] - px[k], ey = py[j] - py[k];
                    const double cross = (ex * (s.y - py[k]) - ey * (s.x - px[k])) / std::hypot(ex, ey);
                    positive += cross > 3 ? 1 : cross < -3 ? -1 : 0;
                }
                inside += positive == 4 || positive == -4 ? 1 : 0;
            }
            EXPECT_EQ(inside, 0);
        }
}

// A logarithmic X axis from 10^0 to 10^3 with two ticks per label has minor
// ticks at 2..9 times each power of ten, in both styles.
TEST_F(Axes3dTest, LogarithmicAxesTickEveryDecadeFactor)
{
    for (const char *style : {"STAN", "HORI"}) {
        SCOPED_TRACE(style);
        open_plot();
        labl3d(style);
        axsscl("LOG", "X");
        ticks(2, "X");
        view3d(4, -5, 4, "ABS");
        graf3d(0, 3, 0, 1, 0, 10, 0, 3, 0, 10, 0, 3);
        EXPECT_EQ(messages->take(), "");
        std::vector<test::PenStep> probes;
        for (double v : {2.0, 5.0, 9.0, 20.0, 70.0, 300.0, 900.0, 1.5, 35.0, 450.0})
            probes.push_back(user_at(false, v, 0, 0));
        const auto steps = close_plot();
        for (std::size_t k = 0; k < probes.size(); ++k)
            EXPECT_EQ(touches(steps, probes[k].x, probes[k].y), k < 7) << k;
    }
}

// In the default view the faces show every X label and leave out the first
// Y and Z label; flab3d hands that choice to axends.
TEST_F(Axes3dTest, Flab3dKeepsTheAxisEndSettings)
{
    auto draw = [this](bool keep, const char *nofirst) {
        open_plot();
        if (keep) flab3d();
        if (nofirst != nullptr) axends("NOFI", nofirst);
        view3d(4, -5, 4, "ABS");
        graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
        EXPECT_EQ(messages->take(), "");
        return close_plot();
    };
    // Segments without their direction: ticks alternate the end they start from.
    auto segments = [](const std::vector<test::PenStep> &steps) {
        std::multiset<std::array<double, 4>> out;
        for (std::size_t i = 1; i < steps.size(); ++i) {
            if (!steps[i].draw) continue;
            std::array<double, 4> s{steps[i - 1].x, steps[i - 1].y, steps[i].x, steps[i].y};
            if (std::make_pair(s[2], s[3]) < std::make_pair(s[0], s[1])) s = {s[2], s[3], s[0], s[1]};
            out.insert(s);
        }
        return out;
    };
    const auto faces = segments(draw(false, nullptr));
    EXPECT_EQ(segments(draw(true, "YZ")), faces);
    EXPECT_GT(segments(draw(true, nullptr)).size(), faces.size());
}

TEST_F(Axes3dTest, ViewClassesUseTheWholeBoxHeightForZ)
{
    const struct {
        double eye[3];
        int axisCase;
    } cases[] = {{{4, -5, 4}, 21}, {{-4, 5, 4}, 9}, {{4, -5, -4}, 19}, {{0, 0, 1.5}, 14},
                 {{0, 0, 2.5}, 15}, {{-2, -2, -2.5}, 1}};
    for (const auto &c : cases) {
        open_plot();
        nograf();
        view3d(c.eye[0], c.eye[1], c.eye[2], "ABS");
        graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
        EXPECT_EQ(face_axis_case(ctx), c.axisCase) << c.eye[2];
        close_plot();
    }
}

} // namespace
} // namespace kavrix
