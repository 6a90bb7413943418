// Lighting: the values of the lighting formula, lights and eyes sitting on
// the lit point, the setters of lights and materials, litpos inside an axis
// system, normals and the exchange of front and back materials.

#include <cmath>
#include <string>

#include "plot_3d_fixture.h"

namespace kavrix {
namespace {

// The single-precision defaults of the materials, as the record holds them.
constexpr double kAmbient = 0.20000000298023224, kDiffuse = 0.800000011920929;

class LightingTest : public test::Plot3dTest {
protected:
    void lit(double x, double y, double z, double nx, double ny, double nz, double rgb[3]) const
    {
        qqglit(ctx, x, y, z, nx, ny, nz, rgb[0], rgb[1], rgb[2]);
    }
};

TEST_F(LightingTest, TheFormulaGivesAmbientDiffuseAndSpecularTerms)
{
    open_3d();
    const double l[3] = {4, -5, 4}; // light 1 by default
    const double len = std::sqrt(57.0);
    double c[3];
    // Facing the light: 0.2 * 0.2 + 0.8 * (N . l), no specular part (material 0).
    lit(0, 0, 0, l[0] / len, l[1] / len, l[2] / len, c);
    for (const double v : c) EXPECT_NEAR(v, kAmbient * kAmbient + kDiffuse, 1e-9);
    lit(0, 0, 0, 0, 0, 1, c);
    EXPECT_NEAR(c[1], kAmbient * kAmbient + kDiffuse * 4 / len, 1e-9);
    lit(0, 0, 0, 0, 0, -1, c); // light behind: its ambient part only, 0 by default
    EXPECT_NEAR(c[2], kAmbient * kAmbient, 1e-9);

    // Specular: s^e x material x light, attenuated by kc + kl d + kq d^2.
    matopt(1.0, "SPECULAR");
    matopt(2.0, "EXPO");
    litopt(1, 0.5, "LINE");
    litpos(1, 1, 0, 4, "ABS");
    ctx->graf3d.viewPoint[0] = 1;
    ctx->graf3d.viewPoint[1] = 0;
    ctx->graf3d.viewPoint[2] = 4;
    lit(0, 0, 0, 0, 0, 1, c);
    const double d = std::sqrt(17.0), nl = 4 / d;
    const double s = 2 * nl * nl - 1; // R . V with the eye at the light
    const double want = kAmbient * kAmbient + (kDiffuse * nl + s * s) / (1 + 0.5 * d);
    EXPECT_NEAR(c[0], want, 1e-9);
    EXPECT_EQ(messages->take(), "");
    close_plot();
}

TEST_F(LightingTest, ALightOrTheEyeAtThePointGivesNumbers)
{
    open_3d();
    for (int i = 1; i <= 8; ++i) litmod(i, "ON");
    litopt(2, 0, "CONS");
    EXPECT_DOUBLE_EQ(ctx->graf3d.lightConstAtten[1], 1e-10);
    litpos(2, 0, 0, 0, "ABS"); // light 2 on the point, no attenuation
    ctx->graf3d.viewPoint[0] = ctx->graf3d.viewPoint[1] = ctx->graf3d.viewPoint[2] = 0;
    matopt(1.0, "SPECULAR");
    double c[3];
    lit(0, 0, 0, 0, 0, 1, c);
    for (const double v : c) {
        EXPECT_FALSE(std::isnan(v));
        EXPECT_LE(v, 1.0); // eight lights never pass 1
        EXPECT_GE(v, 0.0);
    }
    EXPECT_EQ(getlit(0, 0, 0, 0, 0, 1), ctx->device.currentColour); // lighting is off
    light("ON");
    EXPECT_EQ(getlit(0, 0, 0, 0, 0, 1), intrgb(c[0], c[1], c[2]));
    close_plot();
}

TEST_F(LightingTest, SettersRefuseNegativeValuesAndUnknownLights)
{
    open_3d();
    litopt(1, -1, "DIFF");
    litop3(1, 1, -0.5, 1, "AMBI");
    matopt(-2, "EXPO");
    matop3(0, 0, -1, "SPECULAR");
    litmod(9, "ON");
    litpos(0, 1, 1, 1, "ABS");
    EXPECT_EQ(messages->take(), " <<<< Warning 1: Negative parameter in litopt!\n"
                                " <<<< Warning 1: Negative parameter in litop3!\n"
                                " <<<< Warning 1: Negative parameter in matopt!\n"
                                " <<<< Warning 1: Negative parameter in matop3!\n"
                                " <<<< Warning 2: Incorrect parameter in litmod!   ( 9)\n"
                                " <<<< Warning 2: Incorrect parameter in litpos!   ( 0)\n");
    EXPECT_EQ(ctx->graf3d.lightDiffuse[0][0], 1.0);
    EXPECT_EQ(ctx->graf3d.lightOn[7], 0);

    litop3(3, 0.1, 0.2, 0.3, "SPECULAR");
    EXPECT_EQ(ctx->graf3d.lightSpecular[2][1], 0.2);
    // matopt changes the front whatever setfce says; matop3 follows setfce.
    setfce("BOTH");
    matopt(0.5, "AMBI");
    EXPECT_EQ(ctx->graf3d.materialAmbient[0], 0.5);
    EXPECT_NE(ctx->graf3d.materialAmbient[3], 0.5);
    matop3(0.1, 0.2, 0.3, "AMBI");
    EXPECT_EQ(ctx->graf3d.materialAmbient[1], 0.2);
    EXPECT_EQ(ctx->graf3d.materialAmbient[4], 0.2);
    setfce("BOTT");
    matop3(0.7, 0.7, 0.7, "DIFF");
    EXPECT_NE(ctx->graf3d.materialDiffuse[0], 0.7);
    EXPECT_EQ(ctx->graf3d.materialDiffuse[3], 0.7);
    close_plot();
}

// Inside an axis system litpos lights the current system at the box
// position and keeps the user position for the next system.
TEST_F(LightingTest, LitposInsideASystemKeepsBothPositions)
{
    open_3d();
    litpos(1, 0, 0, 5, "ANGL");
    const Graf3dFields &g = ctx->graf3d;
    EXPECT_NEAR(g.lightX[0], 0, 1e-12);
    EXPECT_NEAR(g.lightY[0], 5, 1e-6);
    EXPECT_NEAR(g.lightZ[0], 0, 1e-12);
    litpos(2, 5, 10, 0, "USER"); // the box point (0, 1, -1) of the system 0..10
    EXPECT_NEAR(g.lightY[1], 1, 1e-12);
    EXPECT_NEAR(g.lightZ[1], -1, 1e-12);
    endgrf();
    graf3d(0, 20, 0, 5, 0, 20, 0, 5, 0, 20, 0, 5);
    EXPECT_NEAR(g.lightX[0], -0.5, 1e-12); // user (5, 30, 5) in 0..20
    EXPECT_NEAR(g.lightY[0], 2, 1e-6);
    EXPECT_NEAR(g.lightZ[0], -0.5, 1e-12);
    EXPECT_NEAR(g.lightX[1], -0.5, 1e-12);
    EXPECT_NEAR(g.lightY[1], 0, 1e-12);
    EXPECT_NEAR(g.lightZ[1], -1, 1e-12);
    close_plot();
}

TEST_F(LightingTest, NormalsAndTheExchangeOfMaterials)
{
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {1, 2, 0};
    double n[3];
    qqgnvc(a, b, c, n[0], n[1], n[2], 0);
    EXPECT_EQ(n[2], 1.0);
    qqgnvc(a, b, c, n[0], n[1], n[2], 1);
    EXPECT_EQ(n[2], -1.0);
    qqgnvc(a, a, b, n[0], n[1], n[2], 0);
    EXPECT_EQ(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 0.0);

    open_3d();
    Graf3dFields &g = ctx->graf3d;
    g.faceColor = 3;
    g.backFaceColor = 4;
    matop3(0.1, 0.1, 0.1, "DIFF");
    setfce("BOTT");
    matopt(7, "EXPO");
    qqmswp(ctx); // lighting off: colours only
    EXPECT_EQ(g.faceColor, 4);
    EXPECT_EQ(g.materialExponent[0], 0.0);
    light("ON");
    qqmswp(ctx);
    EXPECT_EQ(g.faceColor, 3);
    EXPECT_EQ(g.materialExponent[0], 7.0);
    EXPECT_EQ(g.materialDiffuse[0], 0.1);
    EXPECT_EQ(g.materialDiffuse[3], 0.1);
    close_plot();
}

TEST_F(LightingTest, PolygonsAreLitFlatOrPerVertex)
{
    open_3d();
    light("ON");
    double x[4] = {-1, 1, 1, -1}, y[4] = {-1, -1, 1, 1}, z[4] = {0, 0, 0, 0};
    double r[4], g[4], b[4];
    const int flat = qqlit3d(ctx, x, y, z, r, g, b, 4, 0);
    double mean = 0;
    for (int i = 0; i < 4; ++i) mean += r[i] / 4;
    EXPECT_EQ(flat, intrgb(mean, mean, mean));
    EXPECT_NE(r[0], r[2]); // without a raster the corners keep their own light
    const double cx[4] = {0, 0, 0, 0}, cy[4] = {0, 0, 0, 0}, cz[4] = {0, 0, -1, -1};
    qqlitn3d(ctx, x, y, z, cx, cy, cz, r, g, b, 4, 0);
    EXPECT_FALSE(std::isnan(r[0])); // a vanishing normal is used as it is
    close_plot();
}

} // namespace
} // namespace kavrix
