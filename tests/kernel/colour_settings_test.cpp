// Colour and shading settings: component bounds, table entries, the
// exchange of background and foreground, shading patterns and their hatch
// distances, the pattern cycle and the shading modes.

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

using test::MessageCapture;

// Fixture for colour and shading settings. Each test starts on a plot that test::StartedPlotTest
// has already begun and reads the results back from ctx.
class ColourSettingsTest : public test::StartedPlotTest {};

TEST_F(ColourSettingsTest, ComponentBounds)
{
    // setrgb allows a small margin past 0 and 1, so these two calls stay silent. Values past that
    // margin give one warning 2 per call, and setrgb puts no value in its warning.
    MessageCapture out;
    setrgb(1.0005, 0, 0); // the bound is 1.001 in single precision
    setrgb(-0.0009, 1, 1);
    EXPECT_EQ(out.take(), "");
    setrgb(1.01, 0, 0);
    setrgb(0, -0.002, 0);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in setrgb!\n"
                          " <<<< Warning 2: Incorrect parameter in setrgb!\n");
    // Unlike setrgb, setclr puts the refused number in its warning line.
    setclr(-1);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in setclr!   ( -1)\n");
}

TEST_F(ColourSettingsTest, TableEntries)
{
    MessageCapture out;
    // The components become 0 to 255 channels packed as 0xRRGGBB. Here 0.5 gives 0x80 (128), so
    // 1.0, 0.5, 0.0 gives 0xFF8000.
    setind(7, 1.0, 0.5, 0.0);
    EXPECT_EQ(ctx->raster.colourTable[7], 0xFF8000);
    // The largest index the test uses elsewhere is 255 (the last entry of RAIN), so 256 is refused
    // with the index in the warning.
    setind(256, 0, 0, 0);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in setind!   ( 256)\n");
    setind(7, 0, 1.0000001, 0);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in setind!\n");
    EXPECT_EQ(ctx->raster.colourTable[7], 0xFF8000);
}

TEST_F(ColourSettingsTest, ReverseScreenSwapsTheEndsOfTheTable)
{
    // Each case pairs a table name with the index of its last entry: 255 for RAIN, 1 for SMAL, 15
    // for VGA.
    const struct {
        const char *table;
        int last;
    } cases[] = {{"RAIN", 255}, {"SMAL", 1}, {"VGA", 15}};
    for (const auto &c : cases) {
        setvlt(c.table);
        // Both ends are read before the swap so they can be compared after it.
        const int first = ctx->raster.colourTable[0], last = ctx->raster.colourTable[c.last];
        revscr();
        EXPECT_EQ(ctx->raster.colourTable[0], last) << c.table;
        EXPECT_EQ(ctx->raster.colourTable[c.last], first) << c.table;
        // A second revscr swaps the ends back, so entry 0 has its first value again.
        revscr();
        EXPECT_EQ(ctx->raster.colourTable[0], first) << c.table;
    }
}

TEST_F(ColourSettingsTest, ShadingPatterns)
{
    // Each case gives a pattern number, a device, the pattern fields shdpat should store and the
    // expected hatch distance.
    const struct {
        int n, device;
        int angle, type, density, cross, groupLines, groupGap;
        double distance;
    } cases[] = {
        {0, 201, 0, 0, 0, 0, -1, -1, 0.9999899864196777},
        {0, 221, 0, 0, 0, 0, -1, -1, 0.3999899923801422},
        {1, 201, 45, 1, 5, 0, -1, -1, 26.999899983406067},
        {6, 201, 135, 2, 1, 0, 2, 1, 20.0},
        {11, 201, 45, 3, 1, 0, 3, 1, 15.0},
        {12, 201, 70, 4, 7, 0, 8, 39, 1.0},
        {16, 201, 0, 1, 0, 0, -1, -1, 0.9999899864196777}, // solid: lines one unit apart
        {45451, 201, 45, 4, 5, 1, 8, 29, 1.0},
    };
    // Patterns 0, 1 and 16 leave both group fields at -1, while 6, 11, 12 and 45451 set them.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        // The device changes the distance. Pattern 0 gives about 1.0 on device 201 but about 0.4
        // on device 221.
        ctx->device.deviceCode = c.device;
        // The group fields are reset to -1 before each call, so a pattern that does not set them
        // shows -1 and not a value from the case before.
        ctx->device.hatchGroupLines = -1;
        ctx->device.hatchGroupGap = -1;
        shdpat(c.n);
        const DeviceFields &d = ctx->device;
        EXPECT_EQ(d.shadingPattern, c.n);
        EXPECT_EQ(d.patternAngle, c.angle);
        EXPECT_EQ(d.patternType, c.type);
        EXPECT_EQ(d.patternDensity, c.density);
        EXPECT_EQ(d.patternCross, c.cross);
        EXPECT_EQ(d.hatchGroupLines, c.groupLines);
        EXPECT_EQ(d.hatchGroupGap, c.groupGap);
        EXPECT_DOUBLE_EQ(d.hatchDistance, c.distance);
    }
    // The density factor scales the distance.
    ctx->device.deviceCode = 201;
    // A factor of 2 doubles the distance: pattern 6 on device 201 goes from 20 to 40.
    shdfac(2.0);
    shdpat(6);
    EXPECT_DOUBLE_EQ(ctx->device.hatchDistance, 40.0);
}

TEST_F(ColourSettingsTest, PatternArguments)
{
    MessageCapture out;
    // Every bad argument gets its own warning, in the order angle, cross, type, density. The
    // pattern is not changed and stays 0.
    mypat(180, 8, 10, 2);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in mypat!   ( 180)\n"
                          " <<<< Warning 2: Incorrect parameter in mypat!   ( 2)\n"
                          " <<<< Warning 2: Incorrect parameter in mypat!   ( 8)\n"
                          " <<<< Warning 2: Incorrect parameter in mypat!   ( 10)\n");
    EXPECT_EQ(ctx->device.shadingPattern, 0);
    mypat(30, 1, 4, 0);
    // The pattern number packs angle x 1000 + type x 100 + density x 10 + cross. So 30, 1, 4, 0
    // gives 30140, and 45451 in the table above gives angle 45, type 4, density 5, cross 1.
    EXPECT_EQ(ctx->device.shadingPattern, 30140);
    shdpat(-3);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in shdpat!   ( -3)\n");
    shdfac(0.0);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in shdfac!\n");

    // The cycle index runs from 1 to 30 and is stored at index - 1. A pattern of 180000 is
    // accepted.
    patcyc(30, 180000);
    EXPECT_EQ(ctx->kernel.patternCycle[29], 180000);
    // A pattern of 180001 is refused without a value, and an index of 0 is refused with its value.
    // Cycle entry 2 still holds 1 afterwards.
    patcyc(2, 180001);
    patcyc(0, 5);
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in patcyc!\n"
                          " <<<< Warning 2: Incorrect parameter in patcyc!   ( 0)\n");
    EXPECT_EQ(ctx->kernel.patternCycle[1], 1);
}

TEST_F(ColourSettingsTest, ShadingModes)
{
    // Each case gives the mode, the item, a pointer to the kernel field the pair sets, and the
    // value expected there.
    const struct {
        const char *mode, *item;
        int KernelFields::*field;
        int value;
    } cases[] = {
        {"SMOO", "SURF", &KernelFields::smoothShading, 1},
        {"POLY", "CONT", &KernelFields::shadeContourMethod, 1},
        {"PIXE", "CURV", &KernelFields::colourPointMode, 2},
        {"3D", "CURV", &KernelFields::curveTubeMode, 1},
        {"NONE", "CELL", &KernelFields::shadeCellMode, 3},
        {"UPPE", "COLO", &KernelFields::contourColourMode, 2},
        {"FRON", "CULL", &KernelFields::cullMode, 2},
        {"3D", "SYMB", &KernelFields::symbol3dMode, 1},
        {"OFF", "ZSCA", &KernelFields::zScaleColoring, 1},
    };
    for (const auto &c : cases) {
        shdmod(c.mode, c.item);
        EXPECT_EQ(ctx->kernel.*c.field, c.value) << c.item << " " << c.mode;
    }
    // 3D for CURV leaves the point mode alone.
    EXPECT_EQ(ctx->kernel.colourPointMode, 2);

    MessageCapture out;
    // An unknown item is reported by its item name. A mode the item does not take is reported by
    // its mode name. Neither call changes smoothShading.
    shdmod("SMOO", "SHAD");
    shdmod("POLY", "SURF");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in shdmod!   (SHAD)\n"
                          " <<<< Warning 2: Incorrect parameter in shdmod!   (POLY)\n");
    EXPECT_EQ(ctx->kernel.smoothShading, 1);
}

TEST_F(ColourSettingsTest, ParameterRoutinesStoreBeforeAPlot)
{
    // The record is reset to level 0 with no plot started.
    test::reset_record();
    ctx = test::record();
    MessageCapture out;
    // At level 0 shdfac warns about the level, yet it still stores the factor.
    shdfac(3.0);
    EXPECT_EQ(out.take(), " <<<< Warning 3: Incorrect level in shdfac!   ( 0)\n");
    EXPECT_EQ(ctx->kernel.shadeDensityFactor, 3.0);
    // ... and the plot defaults replace it at the next plot.
    test::start_plot(ctx, 201);
    EXPECT_EQ(ctx->kernel.shadeDensityFactor, 1.0);
}

} // namespace
} // namespace kavrix
