// The 3D axis system: box corners against an independent projection in
// numpy, the depth mapping of the view volume, the view setters' checks, the
// conversions and the user transformation.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

class ViewMatrixTest : public test::MessageCaptureTest {
protected:
    GlobalRecord *ctx = nullptr;

    void SetUp() override
    {
        MessageCaptureTest::SetUp();
        ctx = test::record();
        test::start_plot(ctx, 201);
        messages->attach();
    }
    // A system from 0 to 10 on every axis.
    void open_system() { graf3d(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2); }
    double depth_ratio(double x, double y, double z) const
    {
        const ClipPoint c = qqgsc3(ctx, x, y, z);
        return c.z / c.w;
    }
};

// Looks at the view the way a camera does (no matrix): right and up vectors
// from cross products, perspective division by the depth times tan(h), and
// compares with the corners the library projected.
const char *kNumpyCheck = R"(
import sys
import numpy as np
rows = [list(map(float, l.split())) for l in open(sys.argv[1]) if l.strip()]
assert len(rows) == 27, len(rows)
worst = 0.0
for at in range(0, len(rows), 9):
    ax, ay, lx, ly, bx, by, bz, ex, ey, ez, fx, fy, fz, roll, h, ortho, s = rows[at]
    S = min(lx, ly) / 2
    centre = np.array([ax + lx / 2, ay - ly / 2])
    eye, focus = np.array([ex, ey, ez]), np.array([fx, fy, fz])
    fwd = (focus - eye) / np.linalg.norm(focus - eye)
    right = np.cross(fwd, [0.0, 0.0, 1.0])
    right /= np.linalg.norm(right)
    up = np.cross(right, fwd)
    c, si = np.cos(roll), np.sin(roll)
    right, up = c * right - si * up, si * right + c * up
    for x, y, z, xp, yp in rows[at + 1:at + 9]:
        rel = np.array([x, y, z]) - eye
        u, v, depth = rel @ right, rel @ up, rel @ fwd
        f = S * s / 2 if ortho else S / (depth * np.tan(h))
        want = centre + np.array([f * u, -f * v])
        worst = max(worst, abs(want[0] - xp), abs(want[1] - yp))
print(worst)
sys.stdout.flush()
sys.exit(0 if worst < 1e-9 else 1)
)";

struct ViewCase {
    const char *name;
    void (*set)();
};

TEST_F(ViewMatrixTest, BoxCornersMatchAnIndependentProjection)
{
    const ViewCase cases[] = {
        {"default", [] {}},
        {"angles", [] {
             view3d(30, 20, 10, "ANGL");
             vup3d(15);
         }},
        {"orthographic", [] {
             view3d(-6, -3, 5, "ABS");
             vfoc3d(0.2, -0.1, 0.3, "ABS");
             proj3d("ORTH");
             vscl3d(1.5);
         }},
    };
    std::ofstream out("corners.txt");
    out.precision(17);
    for (const ViewCase &c : cases) {
        test::start_plot(ctx, 201);
        axspos(300, 1800);
        axslen(2200, 1400);
        axis3d(2, 3, 1.5);
        c.set();
        open_system();
        ASSERT_EQ(ctx->kernel.level, 3) << c.name;
        const Graf3dFields &g = ctx->graf3d;
        const double *l = ctx->axes.box3dLength;
        out << 300 << ' ' << 1800 << ' ' << 2200 << ' ' << 1400 << ' ' << l[0] << ' ' << l[1] << ' '
            << l[2] << ' ' << g.viewPoint[0] << ' ' << g.viewPoint[1] << ' ' << g.viewPoint[2] << ' '
            << g.focusBox[0] << ' ' << g.focusBox[1] << ' ' << g.focusBox[2] << ' '
            << g.viewRoll << ' ' << 0.24497869610786438 << ' '
            << g.orthographic << ' ' << g.orthoScale << '\n';
        for (int k = 0; k < 8; ++k) {
            const double x = (k & 1 ? 0.5 : -0.5) * l[0], y = (k & 2 ? 0.5 : -0.5) * l[1];
            const double z = (k & 4 ? 0.5 : -0.5) * l[2];
            double xp = 0, yp = 0;
            abs3pt(x, y, z, &xp, &yp);
            out << x << ' ' << y << ' ' << z << ' ' << xp << ' ' << yp << '\n';
        }
        endgrf();
    }
    out.close();
    EXPECT_EQ(messages->take(), "");
    const std::string command =
        "/usr/bin/python3 -c '" + std::string(kNumpyCheck) + "' corners.txt > numpy.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << read_file("numpy.txt");
    EXPECT_LT(std::stod(read_file("numpy.txt")), 1e-9);
}

TEST_F(ViewMatrixTest, ViewPointConversions)
{
    view3d(30, 20, 10, "ANGL");
    open_system();
    const double d = ctx->kernel.degToRad;
    const double *v = ctx->graf3d.viewPoint;
    EXPECT_DOUBLE_EQ(v[0], 10 * std::cos(20 * d) * std::sin(30 * d));
    EXPECT_DOUBLE_EQ(v[1], 10 * std::cos(20 * d) * std::cos(30 * d));
    EXPECT_DOUBLE_EQ(v[2], 10 * std::sin(20 * d));
    endgrf();

    // A user view point is converted once and kept in box units.
    view3d(30, 5, 5, "USER");
    open_system();
    EXPECT_DOUBLE_EQ(v[0], 5.0);
    endgrf();
    graf3d(0, 100, 0, 20, 0, 10, 0, 2, 0, 10, 0, 2);
    EXPECT_DOUBLE_EQ(v[0], 5.0);
    endgrf();

    // On the box surface: warning 33 and the default view point.
    view3d(1, 0, 0, "ABS");
    open_system();
    EXPECT_EQ(messages->take(), " <<<< Warning 33: Incorrect viewpoint in graf3d!\n");
    EXPECT_DOUBLE_EQ(v[0], 4.0);
    EXPECT_DOUBLE_EQ(v[1], -5.0);
    EXPECT_DOUBLE_EQ(v[2], 4.0);
}

TEST_F(ViewMatrixTest, VerticalViewKeepsXRightAndYUp)
{
    view3d(0, 0, 5, "ABS");
    open_system();
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    abs3pt(0, 0, 0, &x0, &y0);
    abs3pt(1, 0, 0, &x1, &y1);
    abs3pt(0, 1, 0, &x2, &y2);
    EXPECT_GT(x1, x0);
    EXPECT_NEAR(y1, y0, 1e-9);
    EXPECT_LT(y2, y0); // up on the page
    EXPECT_NEAR(x2, x0, 1e-9);
}

TEST_F(ViewMatrixTest, DepthRunsFromNearToFarPlane)
{
    // The eye on the y axis looking at the centre: depth = 10 - y.
    view3d(0, -10, 0, "ABS");
    vclp3d(2, 10);
    open_system();
    EXPECT_NEAR(depth_ratio(0, -8, 0), 0.0, 1e-12);
    EXPECT_NEAR(depth_ratio(0, 0, 0), 1.0, 1e-12);
    endgrf();
    // A back plane before the front one keeps the old back plane and takes
    // the front one; a back plane that is then not beyond the front plane
    // counts as none: depth runs from 0 at the front plane, (d - n) / d.
    for (const double earlier_back : {-1.0, 9.0}) {
        SCOPED_TRACE(earlier_back);
        vclp3d(2, earlier_back);
        vclp3d(9, 3);
        open_system();
        EXPECT_NEAR(depth_ratio(0, -1, 0), 0.0, 1e-12);
        EXPECT_NEAR(depth_ratio(0, 0, 0), 0.1, 1e-12);
        endgrf();
    }
    messages->take();
    vclp3d(2, 10);

    // Orthographic depth does not depend on the zoom.
    proj3d("ORTH");
    open_system();
    const double plain = depth_ratio(0.5, 0.5, 0.5);
    endgrf();
    vscl3d(7.5);
    open_system();
    EXPECT_NEAR(depth_ratio(0.5, 0.5, 0.5), plain, 1e-12);
    EXPECT_NEAR(plain, (10 + 0.5) / 10, 1e-12);
    // One box unit is S * s / 2 plot units.
    double xa = 0, ya = 0, xb = 0, yb = 0;
    abs3pt(0, 0, 0, &xa, &ya);
    abs3pt(1, 0, 0, &xb, &yb);
    EXPECT_NEAR(xb - xa, ctx->graf3d.projectionScale * 7.5 / 2, 1e-9);
}

TEST_F(ViewMatrixTest, SettersRefuseBadValues)
{
    const Graf3dFields &g = ctx->graf3d;
    struct Case {
        double front, back;
        bool refused;
        double near_plane, far_plane;
    } cases[] = {
        {2, 10, false, 2, 10},
        {5, 3, true, 5, 10},  // back before front: the back plane stays, the front is taken
        {0, 10, true, 5, 10}, // front not positive: nothing changes
        {-1, -1, true, 5, 10},
        {4, 4, false, 4, 4},  // no depth between them, yet taken
        {3, 0, false, 3, -1}, // no back plane
        {7, 3, true, 7, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.front << ", " << c.back);
        vclp3d(c.front, c.back);
        EXPECT_EQ(messages->take(),
                  c.refused ? " <<<< Warning 2: Incorrect parameter in vclp3d!\n" : "");
        EXPECT_EQ(g.nearPlane, c.near_plane);
        EXPECT_EQ(g.farPlane, c.far_plane);
    }

    vang3d(180);
    vscl3d(0);
    view3d(1, 2, 3, "SIDE");
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in vang3d!\n"
                                " <<<< Warning 2: Incorrect parameter in vscl3d!\n"
                                " <<<< Warning 2: Incorrect parameter in view3d!   (SIDE)\n");
    vang3d(90);
    EXPECT_DOUBLE_EQ(g.viewHalfAngle, 90 * 3.1415927 / 360);

    grffin();
    box3d(); // level 1
    EXPECT_EQ(messages->take(), " <<<< Warning 34: No call to grfini before in grffin!\n"
                                " <<<< Warning 3: Incorrect level in box3d!   ( 1)\n");
}

TEST_F(ViewMatrixTest, ConversionsAndLogarithmicAxes)
{
    axsscl("LOG", "X");
    graf3d(0, 3, 0, 1, 0, 10, 0, 2, 0, 10, 0, 2);
    double xb = 0, yb = 0, zb = 0;
    pos3pt(100, 10, 0, &xb, &yb, &zb);
    EXPECT_NEAR(xb, 1.0 / 3, 1e-12);
    EXPECT_DOUBLE_EQ(yb, 1.0);
    EXPECT_DOUBLE_EQ(zb, -1.0);
    double x = 0, y = 0, z = 0;
    qqusr3(ctx, xb, yb, zb, x, y, z);
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_EQ(ctx->graf3d.userRange3d[1], 1000.0);

    double xp = 0, yp = 0, xq = 0, yq = 0;
    rel3pt(100, 10, 0, &xp, &yp);
    abs3pt(xb, yb, zb, &xq, &yq);
    EXPECT_DOUBLE_EQ(xp, xq);
    EXPECT_DOUBLE_EQ(yp, yq);
    EXPECT_DOUBLE_EQ(x3drel(100, 10, 0), xp);
    EXPECT_DOUBLE_EQ(y3dabs(xb, yb, zb), yp);
}

TEST_F(ViewMatrixTest, UserTransformationAccumulates)
{
    open_system();
    tr3rot(90, 0, 0);
    tr3rot(0, 0, 90);
    struct {
        double in[3], out[3];
    } cases[] = {{{0, 1, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 1, 0}}};
    for (const auto &c : cases) {
        double p[3] = {c.in[0], c.in[1], c.in[2]};
        apply_user_transform(ctx, p[0], p[1], p[2]);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], c.out[k], 1e-6);
    }
    tr3res();
    tr3shf(1, 0, 0); // 1 user unit = 0.2 box units
    tr3scl(2, 2, 2);
    EXPECT_NEAR(ctx->graf3d.userTransform[3], 0.4, 1e-12);
    EXPECT_NEAR(x3dpos(5, 5, 5), 0.4, 1e-12);
    tr3res();
    tr3axs(0, 0, 1, 90);
    double p[3] = {1, 0, 0};
    apply_user_transform(ctx, p[0], p[1], p[2]);
    EXPECT_NEAR(p[1], 1.0, 1e-6);
    tr3res();
    tr3axs(0, 0, 0, 90);
    EXPECT_EQ(ctx->graf3d.userTransformOn, 0);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in tr3axs!\n");
}

} // namespace
} // namespace kavrix
