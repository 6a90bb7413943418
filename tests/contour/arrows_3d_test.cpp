// Arrows between points of the 3D box: the solid arrow's shaft and cone,
// and projected arrows whose end leaves the box.

#include <functional>
#include <string>
#include <vector>

#include "graf3d/plot_3d_fixture.h"

namespace kavrix {
namespace {

class Arrows3dTest : public test::Plot3dTest {
protected:
    struct Drawn {
        std::size_t filled = 0, strokes = 0;
    };
    Drawn draw_svg(const std::function<void()> &draw)
    {
        open_svg_3d();
        shdmod("OFF", "CULL");
        draw();
        Drawn d;
        for (const test::Element &e : close_svg()) (e.filled ? d.filled : d.strokes) += 1;
        EXPECT_EQ(messages->take(), "");
        return d;
    }
};

TEST_F(Arrows3dTest, SolidArrowsDrawAShaftAndACone)
{
    // The cone: 10 x 5 quadrangles of two triangles, in a back and a front pass.
    const Drawn plain = draw_svg([] { vectr3(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5, -2); });
    EXPECT_EQ(plain.filled, 200u);
    EXPECT_GE(plain.strokes, 1u);

    const Drawn front = draw_svg([] {
        survis("TOP");
        vectr3(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5, -2);
    });
    EXPECT_EQ(front.filled, 100u);

    const Drawn no_head = draw_svg([] {
        vecopt(0, "ANGL");
        vectr3(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5, -2);
    });
    EXPECT_EQ(no_head.filled, 0u);
    EXPECT_GE(no_head.strokes, 1u);

    const Drawn no_shaft = draw_svg([] {
        vecopt(1, "LENG");
        vectr3(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5, -2);
    });
    EXPECT_GE(no_shaft.filled, 200u); // the wide cone reaches the walls and is cut there
    EXPECT_EQ(no_shaft.strokes, 0u);

    const Drawn zero = draw_svg([] { vectr3(0.5, 0.5, 0.5, 0.5, 0.5, 0.5, -2); });
    EXPECT_EQ(zero.filled, 0u);
}

TEST_F(Arrows3dTest, AnEndOutsideTheBoxKeepsOnlyTheShaft)
{
    const Drawn inside = draw_svg([] { vectr3(-0.5, -0.5, 0, 0.5, 0.5, 0, 1201); });
    EXPECT_GE(inside.filled + inside.strokes, 2u); // shaft and head
    const Drawn outside = draw_svg([] { vectr3(-0.5, -0.5, 0, 3, 3, 0, 1201); });
    EXPECT_EQ(outside.filled, 0u);
    EXPECT_GE(outside.strokes, 1u);
    // The view point itself: nothing projected from behind the eye.
    const Drawn eye = draw_svg([] {
        clip3d("NONE");
        vectr3(0, 0, 0, 4, -5, 4, 1201);
    });
    EXPECT_EQ(eye.filled, 0u);
}

} // namespace
} // namespace kavrix
