// Grids on the 3D box walls: every point the pen receives lies on the label
// lattice of a wall the option and the view point choose, and every such
// wall gets its lines; refused calls leave the 3D system as it was.

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "graf3d/plot_3d_fixture.h"

namespace kavrix {
namespace {

// A wall of the box -1..1: the fixed axis (0 X, 1 Y, 2 Z) and its value.
struct BoxWall {
    int axis;
    double at;
};

constexpr BoxWall kBottom{2, -1}, kLeft{0, -1}, kRight{0, 1}, kFront{1, -1}, kBack{1, 1};

class GridWallsTest : public test::Plot3dTest {
protected:
    // The walls whose label lattice (the box positions of the labels 0, 2,
    // .., 10) holds the pen point.
    std::vector<int> walls_holding(const test::PenStep &p, const std::vector<BoxWall> &walls) const
    {
        std::vector<int> found;
        for (std::size_t w = 0; w < walls.size(); ++w) {
            for (int a = 0; a <= 5 && (found.empty() || found.back() != int(w)); ++a) {
                for (int b = 0; b <= 5; ++b) {
                    double box[3] = {0, 0, 0};
                    box[walls[w].axis] = walls[w].at;
                    box[(walls[w].axis + 1) % 3] = -1 + 0.4 * a;
                    box[(walls[w].axis + 2) % 3] = -1 + 0.4 * b;
                    const test::PenStep q = at(true, box[0], box[1], box[2]);
                    if (std::hypot(q.x - p.x, q.y - p.y) < 0.5) {
                        found.push_back(static_cast<int>(w));
                        break;
                    }
                }
            }
        }
        return found;
    }
};

TEST_F(GridWallsTest, TheOptionAndTheViewPointChooseTheWalls)
{
    const struct {
        double eye_x, eye_y;
        const char *option;
        std::vector<BoxWall> walls;
    } cases[] = {
        {4, -5, "BOTT", {kBottom}},        {4, -5, "BACK", {kLeft, kBack}},
        {4, 5, "BACK", {kFront, kLeft}},   {-4, 5, "ALL", {kBottom, kFront, kRight}},
        {-4, -5, "BACK", {kBack, kRight}}, {0, -5, "BACK", {}},
        {0, -5, "ALL", {kBottom}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.eye_x) + ", " + std::to_string(c.eye_y) + " " + c.option);
        open_3d(c.eye_x, c.eye_y, 4);
        const int axis_drawing = ctx->axes.noAxisDrawing;
        grid3d(1, 1, c.option);
        EXPECT_EQ(messages->take(), "");
        EXPECT_EQ(getlev(), 3);
        EXPECT_EQ(ctx->axes.noAxisDrawing, axis_drawing);
        const std::vector<test::PenStep> steps = close_plot();
        EXPECT_EQ(steps.empty(), c.walls.empty());
        std::vector<int> own_points(c.walls.size(), 0);
        for (const test::PenStep &p : steps) {
            const std::vector<int> walls = walls_holding(p, c.walls);
            ASSERT_FALSE(walls.empty()) << "a point off the walls: " << p.x << ", " << p.y;
            if (walls.size() == 1) ++own_points[static_cast<std::size_t>(walls[0])];
        }
        for (std::size_t w = 0; w < c.walls.size(); ++w) EXPECT_GE(own_points[w], 4) << w;
    }
}

TEST_F(GridWallsTest, RefusedCallsLeaveTheSystemAlone)
{
    open_plot();
    graf(0, 10, 0, 2, 0, 10, 0, 2);
    grid3d(1, 1, "ALL");
    EXPECT_NE(messages->take().find("Warning 3: "), std::string::npos);
    endgrf();
    graf3(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
    grid3d(1, 1, "ALL");
    EXPECT_NE(messages->take().find("Warning 35: "), std::string::npos);
    endgrf();
    close_plot();

    // A bad option counts as ALL, a negative count as none.
    open_3d(4, -5, 4);
    grid3d(-3, 1, "SIDE");
    const std::string text = messages->take();
    EXPECT_NE(text.find("Warning 2: Incorrect parameter in grid3d!   (SIDE)"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Warning 2: Incorrect parameter in grid3d!   ( -3)"), std::string::npos)
        << text;
    EXPECT_EQ(getlev(), 3);
    EXPECT_FALSE(close_plot().empty());
}

} // namespace
} // namespace kavrix
