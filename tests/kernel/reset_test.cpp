// reset: every keyword with the fields it restores and their values, run on
// a plot whose fields of that group were disturbed; nothing else of the
// record may change. Then the keywords that give warnings, ALL, and the
// groups whose values depend on the unit.

#include <cstring>
#include <memory>
#include <vector>

#include "support/field_table.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

#define N KAVRIX_NUM
#define N3 KAVRIX_NUM3
#define E KAVRIX_EMPTY

using test::Field;
using test::MessageCapture;

// A pointer field cannot hold a number, so this Field maps it. Setting 0 gives nullptr and any
// other value gives stdout; reading gives 0 or 1. The disturbance of expected+7, which is 7, thus
// points messageFile at stdout, and UNIT must bring it back to null.
const Field kMessageFile = {
    "kernel.messageFile",
    [](GlobalRecord &r, double v) { r.kernel.messageFile = v == 0 ? nullptr : stdout; },
    [](const GlobalRecord &r) { return r.kernel.messageFile == nullptr ? 0.0 : 1.0; }, 0};

// One reset keyword and every field it must restore. Each Field carries a name, a setter, a getter
// and the value expected after the reset.
struct ResetCase {
    const char *keyword;
    std::vector<Field> fields;
};

// Values of a plot on a DA4L page at unit factor 1 on GKSLIN (201).
const ResetCase kResetCases[] = {
    {"ANGL", {N(text.textAngle, 0), N(text.textSin, 0.0), N(text.textCos, 1.0)}},
    {"AUTR", {N(axes.rectSizeMode, 0)}},
    {"AX3L",
     {N(axes.axisLength[0], 1980), N(axes.axisLength[1], 1400), N(axes.axisLength[2], 1400)}},
    {"AXCL", {N(axes.axisPartColours[0][0], -1), N(axes.axisPartColours[1][3], -1),
              N(axes.axisPartColours[2][2], -1)}},
    {"AXEN", {N3(axes.axisEnds, 0)}},
    {"AXIS", {N3(axes.box3dLength, 2.0)}},
    {"AXSL", {N(axes.axisLength[0], 1980), N(axes.axisLength[1], 1400)}},
    {"AXSP", {N(axes.axisPosition[0], 494), N(axes.axisPosition[1], 1799), N(axes.originGiven, 0)}},
    {"BARD", {N(axes.barLabelKind, 0)}},
    {"BARG", {N(axes.barGroupCount, 1)}},
    {"BARP", {N(axes.barAtTicks, 0), N(axes.barStartAtAxis, 0)}},
    {"BART", {N(axes.barType, 0)}},
    {"BARW", {N(axes.barWidth, 0.75)}},
    {"BASA", {N(text.charAlphabet, 1), N(text.charItalic, 0), N(text.baseAlphabet, 1)}},
    {"CENT", {N(axes.centreRequest, 0)}},
    {"CHAA", {N(text.charSlant, 0.0)}},
    {"CHAS", {N(text.charSpacing, 0.0)}},
    {"CHAW", {N(text.charWidthFactor, 1.0)}},
    {"CHNC", {N(axes.attrChangeMode, 0)}},
    {"CHNP", {N(axes.pieColourCycle, 2)}},
    {"CIRC", {N(axes.circleSpacing, 10.0)}},
    {"clpb", {N(kernel.circleClipOn, 0), N(kernel.clipBorder, 0), N(kernel.clipXmin, 0),
              N(kernel.clipYmin, 0), N(kernel.clipXmax, 2969), N(kernel.clipYmax, 2099)}},
    {"CLPW", {N(kernel.clipBorder, 0), N(kernel.clipXmax, 2969)}},
    {"CLPM", {N(kernel.clipMode, 0)}},
    {"NOCL", {N(kernel.clipMode, 0)}},
    {"CLRC", {N(raster.colourCycle[0], 0x01FFFFFF), N(raster.colourCycle[12], 0x01FF0000),
              N(raster.colourCycle[29], 0x010080FF)}},
    {"COLM", {N(maps.logoColoursSet, 0)}},
    {"COLR", {N(raster.colourRangeStart, 1), N(raster.colourRangeEnd, 254)}},
    {"CONC", {N(contour.contourColourCount, 0)}},
    {"CONG", {N(contour.contourLabelGap, 0.5)}},
    {"CONM", {N(contour.contourLabelFactors[0], 0.5), N(contour.contourLabelFactors[1], 1.5)}},
    {"DIGI", {N3(axes.labelDigits, 1), N(text.barDigits, 1), N(text.contourLabelDigits, 1),
              N(text.pieDigitsPercent, 1), N(text.pieDigitsData, 1)}},
    {"EUSH", {N(text.specialCharShift, 0)}},
    {"EXPZ", {N(axes.zLabelExpand, 0)}},
    {"FILB", {N(raster.includeBoxSet, 0)}},
    {"FILC", {N(raster.includeColours, 0)}},
    {"FIXS", {N(text.fixedSpacing, 0)}},
    {"FLAB", {N(graf3d.axisEndSwap, 1)}},
    {"FRAM", {N(axes.frameThickness, 1)}},
    {"FRME", {N(axes.textFrame, 0)}},
    {"GAPC", {N3(axes.gapOn, 0)}},
    {"GRAC", {N(axes.graceMargin, -1)}},
    {"HEIG", {N(text.charHeight, 36), N(text.activeAlphabet, 0)}},
    {"HNAM", {N(axes.nameHeight, 36)}},
    {"HTIT", {N(axes.titleHeight, 0)}},
    {"IANG", {N(text.italicSlant, 3.7320001125335693)}},
    {"IMGC", {N(raster.exportWindowSet, 0)}},
    {"INTA", {N3(axes.labelDigits, 1)}},
    {"LABC", {N(axes.barLabelColour, -1), N(axes.pieLabelColour, -1),
              N(axes.contourLabelColour, -1)}},
    {"LABD", {N3(axes.labelDistance, 24), N(axes.contourLabelDistance, 500.0)}},
    {"LABE", {N3(axes.labelType, 1), N3(axes.labelClass, 0), N3(axes.expLabelStyle, 0),
              N3(axes.logLabelStyle, 2), N(axes.barLabelKind, 0), N(axes.pieLabelKind, 1),
              N(axes.contourLabelMode, 0)}},
    {"LABJ", {N3(axes.labelJustify, 0)}},
    {"LABP", {N3(axes.labelPosition, 0), N(axes.barLabelPosition, 0), N(axes.pieLabelPosition, 0)}},
    {"LABT", {N3(axes.labelOrientation, 0), N(axes.pieLabelJustify, 0)}},
    {"LEGC", {N(axes.legendCurveColours, 0)}},
    {"LEGE", {N(axes.legendActive, 0)}},
    {"LFTT", {N(axes.titleJustify, 0)}},
    {"LINC", {N(kernel.lineCycle[0], 0), N(kernel.lineCycle[9], 1), N(kernel.lineCycle[29], 5)}},
    {"LINS", {N(text.lineSpacing, 1.5)}},
    {"LOGT", {N(axes.logTickMode, 0)}},
    {"MAPD", {N(maps.mapDirectoryOn, 0)}},
    {"MAPM", {N(maps.mapConnectMode, 1)}},
    {"MAPP", {N(maps.mapPole[0], 0.0), N(maps.mapPole[1], 0.0)}},
    {"MAPR", {N(maps.conicState, 0)}},
    {"MAPS", {N(maps.azimuthalRadius, 1.57079635)}},
    {"MDFM", {N(contour.gridIterX, 2), N(contour.gridIterY, 2), N(contour.gridWeight, 2.0)}},
    {"MIXA", {N(text.controlCharsOn, 0)}},
    {"MIXL", {N(axes.legendMultiLine, 0)}},
    {"MYLA", {E(axes.userLabels[0][0]), E(axes.userLabels[1][50]), E(axes.userLabels[2][99]),
              N3(axes.userLabelCount, 0)}},
    {"NAMD", {N3(axes.nameDistance, 30)}},
    {"NAME", {E(axes.axisNames[0]), E(axes.axisNames[1]), E(axes.axisNames[2])}},
    {"NEGL", {N(axes.negLogOn, 0)}},
    {"NEWM", {N(text.controlChars[0], '['), N(text.controlChars[1], ']'),
              N(text.controlChars[2], '$'), N(text.controlChars[3], '/'),
              N(text.controlChars[4], '\\')}},
    {"SETM", {N(text.controlChars[0], '['), N(text.controlChars[2], '$')}},
    {"NOAR", {N(kernel.areaOutline, 1)}},
    {"NOBA", {N(axes.colourBarOn, 1)}},
    {"NOBG", {N(axes.skipUnderflow, 0)}},
    {"NOCH", {N(kernel.checkPoints, 1)}},
    {"NOFI", {N(maps.logoFill, 1)}},
    {"NOGR", {N(axes.noAxisDrawing, 0)}},
    {"NOHI", {N(graf3d.noHide, 0)}},
    {"NOLI", {N3(axes.axisLineOn, 1)}},
    {"NUMF", {N(text.numberFormat, 0)}},
    {"NUMO", {N(text.numDecimalChar, '.'), N(text.numGroupChar, '0'), N(text.numSignChar, '0'),
              N(text.numEqualDigits, '0')}},
    {"ORIG", {N(kernel.plotOffsetX, 0), N(kernel.plotOffsetY, 0)}},
    {"PATC", {N(kernel.patternCycle[0], 0), N(kernel.patternCycle[17], 17),
              N(kernel.patternCycle[29], 11)}},
    {"PIEC", {N(axes.pieCallbackOn, 0)}},
    {"PIEE", {N(axes.pieExplodeAll, 0)}},
    {"PIEL", {E(axes.pieLabelLeft), E(axes.pieLabelRight)}},
    {"PIEV", {N(axes.pieVectorStyle, 2301), N(axes.pieVectorType, 0)}},
    {"POLC", {N(axes.curveMode, 0)}},
    {"PROJ", {N(maps.projection, 0)}},
    {"PSME", {N(device.psMetaSet, 0)}},
    {"RGTL", {N(axes.rightLabels, 0)}},
    {"RVYN", {N(axes.reverseYName, 0)}},
    {"SCAL", {N3(axes.scalingType, 0)}},
    {"SETB", {N(text.exponentShift, 0.800000011920929)}},
    {"SETE", {N(text.exponentHeight, 1.0)}},
    {"SETG", {N(axes.axisPartMode[0], 4), N(axes.axisPartMode[1], 2), N(axes.axisPartMode[2], 2),
              N(axes.axisPartMode[3], 4)}},
    {"SETR", {N(axes.rectSize[0], 1), N(axes.rectSize[1], 1)}},
    {"SETS", {N3(axes.autoScale, 0)}},
    {"SHDC", {N(contour.shadeCharacters, 0)}},
    {"SHDP", {N(device.shadingPattern, 0), N(device.patternAngle, 0), N(device.patternType, 0),
              N(device.patternDensity, 0), N(device.patternCross, 0),
              N(device.hatchDistance, 0.9999899864196777)}},
    {"SHIE", {N(device.shieldTableLength, 0), N(device.shieldCount, 0),
              N(device.autoShield[0], 0), N(device.autoShield[4], 0)}},
    {"SHLS", {N(device.keepSurfaceHorizon, 0), N(graf3d.hiddenLineOn, 0)}},
    {"SMXA", {N(text.mixedAlphabetsOn, 0), N(text.mixAlphabet[0], 0), N(text.mixAlphabet[5], 0)}},
    {"SPLM", {N(axes.splineOrder, 3), N(axes.splinePoints, 200)}},
    {"SURC", {N(graf3d.surfaceColorsSet, 0)}},
    {"SURS", {N(graf3d.surfaceSizeSet, 0)}},
    {"SURV", {N(graf3d.visibleSides, 0)}},
    {"SYMR", {N(axes.symbolAngle, 0.0)}},
    {"THKC", {N(axes.curveThickness, 1)}},
    {"TICK", {N3(axes.ticksPerLabel, 2)}},
    {"TICL", {N(axes.majorTickLength, 24), N(axes.minorTickLength, 16)}},
    {"TICP", {N3(axes.tickPosition, 0)}},
    {"TIMO", {N(axes.timeColon, 0)}},
    {"TITL", {E(axes.titleLines[0]), E(axes.titleLines[1]), E(axes.titleLines[2]),
              E(axes.titleLines[3])}},
    {"UNIT", {kMessageFile, N(kernel.messageUnit, 6)}},
    {"VIEW", {N(graf3d.viewMode, 0)}},
    {"VKXB", {N(axes.colourBarShiftX, 0)}},
    {"VKYB", {N(axes.colourBarShiftY, 0)}},
    {"VKYT", {N(axes.titleShift, 0)}},
    {"WIDB", {N(axes.colourBarWidth, 85)}},
    {"Wind", {N(screen.windowPlacement, 0)}},
    {"WINS", {N(screen.windowPlacement, 0)}},
    {"WINM", {N(screen.windowEndMode, 0)}},
    {"ZLGA", {N(maps.logoAngle, 0.0)}},
    {"ZLGC", {N(maps.logoCornerMode, 1)}},
    {"ZLGS", {N(maps.logoSize, 300)}},
    {"ZSCA", {N(graf3d.zScaleSet, 0)}},
};

// ctx is already at plot level. Tests that need another device or unit factor call reset_record
// and start_plot themselves.
class ResetTest : public test::StartedPlotTest {};

// Each keyword gets a fresh record, started as a plot on device 201. Its listed fields are
// disturbed, and a copy is made holding what reset should leave behind. The field checks then show
// each value, and first_difference fails on any other field that the keyword touched.
TEST_F(ResetTest, EachKeywordRestoresExactlyItsFields)
{
    for (const ResetCase &c : kResetCases) {
        SCOPED_TRACE(c.keyword);
        test::reset_record();
        ctx = test::record();
        test::start_plot(ctx, 201);
        MessageCapture out;
        // Adding 7 makes every listed field differ from its expected value, so a keyword that
        // restores nothing cannot pass.
        for (const Field &f : c.fields) f.set(*ctx, f.expected + 7);
        // The copy is taken after the disturbance. Only the listed fields and the routine name,
        // which reset stores as "reset", may differ from the record.
        auto expected = std::make_unique<GlobalRecord>(*ctx);
        for (const Field &f : c.fields) f.set(*expected, f.expected);
        copy_field(expected->kernel.routineName, "reset");

        reset(c.keyword);

        for (const Field &f : c.fields) {
            SCOPED_TRACE(f.name);
            EXPECT_EQ(f.get(*ctx), f.expected);
        }
        EXPECT_EQ(test::first_difference(*expected, *ctx), "");
        ctx->kernel.messageFile = nullptr; // UNIT may have dropped the capture
        EXPECT_EQ(out.take(), "");
    }
}

TEST_F(ResetTest, UnknownKeywordsChangeNothing)
{
    const struct {
        const char *keyword;
        const char *shown;
    } cases[] = {{"CL", "CL"}, {"ALL ", "ALL "}, {"xyz12", "XYZ1"}, {"", ""}, {nullptr, ""}};
    MessageCapture out;
    // This non-default value must survive every refused keyword.
    ctx->axes.ticksPerLabel[0] = 9;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        auto before = std::make_unique<GlobalRecord>(*ctx);
        copy_field(before->kernel.routineName, "reset");
        // A warning adds one to warningCount, so that is the only change the refused call may make
        // besides the routine name.
        before->kernel.warningCount += 1;
        reset(c.keyword);
        EXPECT_EQ(out.take(), std::string(" <<<< Warning 2: Incorrect parameter in reset!   (") +
                                  c.shown + ")\n");
        EXPECT_EQ(test::first_difference(*before, *ctx), "");
    }
    // Only the first four characters count.
    ctx->text.charHeight = 99;
    // "heights" is read as HEIG, which restores charHeight to 36 without a warning.
    reset("heights");
    EXPECT_EQ(ctx->text.charHeight, 36);
    EXPECT_EQ(out.take(), "");
}

TEST_F(ResetTest, AllRunsThePlotDefaults)
{
    // The keyword is matched in any case. After ALL, exponentShift gets a value that differs from
    // the one SETB restores in the table above.
    for (const char *keyword : {"ALL", "all", "All"}) {
        ctx->axes.ticksPerLabel[1] = 9;
        ctx->text.exponentShift = 3.0;
        ctx->kernel.lineCycle[29] = 0;
        reset(keyword);
        EXPECT_EQ(ctx->axes.ticksPerLabel[1], 2);
        EXPECT_EQ(ctx->text.exponentShift, 0.6000000238418579);
        EXPECT_EQ(ctx->kernel.lineCycle[29], 5);
    }
}

// The list has 133 keywords, among them COLO and SETC, which have no row in the table. None may be
// refused.
TEST_F(ResetTest, EveryKeywordOfTheListIsKnown)
{
    MessageCapture out;
    const char *keywords =
        "ALL ANGL AUTR AX3L AXCL AXEN AXIS AXSL AXSP BARD BARG BARP BART BARW BASA CENT CHAA "
        "CHAS CHAW CHNC CHNP CIRC CLPB CLPW CLPM NOCL CLRC COLM COLO SETC COLR CONC CONG CONM "
        "DIGI EUSH EXPZ FILB FILC FIXS FLAB FRAM FRME GAPC GRAC HEIG HNAM HTIT IANG IMGC INTA "
        "LABC LABD LABE LABJ LABP LABT LEGC LEGE LFTT LINC LINS LOGT MAPD MAPM MAPP MAPR MAPS "
        "MDFM MIXA MIXL MYLA NAMD NAME NEGL NEWM SETM NOAR NOBA NOBG NOCH NOFI NOGR NOHI NOLI "
        "NUMF NUMO ORIG PATC PIEC PIEE PIEL PIEV POLC PROJ PSME RGTL RVYN SCAL SETB SETE SETG "
        "SETR SETS SHDC SHDP SHIE SHLS SMXA SPLM SURC SURS SURV SYMR THKC TICK TICL TICP TIMO "
        "TITL UNIT VIEW VKXB VKYB VKYT WIDB WIND WINS WINM ZLGA ZLGC ZLGS ZSCA";
    int count = 0;
    // Blanks separate the words, and runs of blanks are skipped, so no empty keyword is produced.
    for (const char *p = keywords; *p != '\0';) {
        std::string keyword;
        while (*p != '\0' && *p != ' ') keyword += *p++;
        while (*p == ' ') ++p;
        ++count;
        reset(keyword.c_str());
        ctx->kernel.messageFile = nullptr; // ALL and UNIT redirect messages
        out.take();
        // The plot is started again after every keyword. The following reset("PROJ") must then
        // print nothing, so every keyword leaves a record on which a plot can start and reset.
        test::start_plot(ctx, 201);
        MessageCapture again;
        reset("PROJ");
        EXPECT_EQ(again.take(), "") << keyword;
    }
    EXPECT_EQ(count, 133);
    // A refused keyword would raise warningCount, as UnknownKeywordsChangeNothing shows, so the
    // count is expected to stay 0.
    EXPECT_EQ(ctx->kernel.warningCount, 0);
}

TEST_F(ResetTest, GroupsThatDependOnTheUnit)
{
    // At 1/10 point per plot unit the plot default of rectangles is 3 units,
    // SETR gives 1; at 1/100 inch resall rounds the contour label distance,
    // LABD does not.
    test::reset_record();
    ctx = test::record();
    // The unit factor is set before start_plot because the plot defaults are derived from it. At
    // this factor the default rectangle size is 3, and SETR still sets both sizes to 1.
    ctx->kernel.unitFactor = 0.35277798771858215;
    test::start_plot(ctx, 201);
    EXPECT_EQ(ctx->axes.rectSize[0], 3);
    reset("SETR");
    EXPECT_EQ(ctx->axes.rectSize[0], 1);
    EXPECT_EQ(ctx->axes.rectSize[1], 1);

    test::reset_record();
    ctx = test::record();
    // At this factor the plot defaults give 500 / 2.54 ≈ 196.85, rounded to 197. LABD stores the
    // unrounded quotient, so the two values differ.
    ctx->kernel.unitFactor = 2.5399999618530273;
    test::start_plot(ctx, 201);
    EXPECT_EQ(ctx->axes.contourLabelDistance, 197.0);
    reset("LABD");
    EXPECT_EQ(ctx->axes.contourLabelDistance, 500 / 2.5399999618530273);
}

TEST_F(ResetTest, BeforeAPlotWarnsAndStillResets)
{
    // Level 0 means no plot is open. reset reports the level but still applies the keyword, so
    // frameThickness goes from 5 back to 1.
    ctx->kernel.level = 0;
    ctx->axes.frameThickness = 5;
    MessageCapture out;
    reset("FRAM");
    EXPECT_EQ(out.take(), " <<<< Warning 3: Incorrect level in reset!   ( 0)\n");
    EXPECT_EQ(ctx->axes.frameThickness, 1);
}

TEST_F(ResetTest, PatternCycleRestoresAllThirtyEntries)
{
    // Each call changes entry 30, the last of the cycle, which is stored at index 29. The three
    // resets must restore that last entry too, not only the first ones.
    lincyc(30, 7);
    patcyc(30, 17);
    clrcyc(30, 3);
    reset("LINC");
    reset("PATC");
    reset("CLRC");
    EXPECT_EQ(ctx->kernel.lineCycle[29], 5);
    EXPECT_EQ(ctx->kernel.patternCycle[29], 11);
    EXPECT_EQ(ctx->raster.colourCycle[29], 0x010080FF);
}

} // namespace
} // namespace kavrix
