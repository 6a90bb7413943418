// The plot defaults of defvar and resall, checked field by field against
// one table, on a record whose every byte was disturbed first; the curve
// attribute restart; the unit-dependent defaults.

#include <cstring>
#include <memory>

#include "support/field_table.h"
#include "support/kavrix_test.h"
#include "text/font_tables.h"

namespace kavrix {
namespace {

// Short aliases for the test field macros keep each entry of the long table below brief.
#define N KAVRIX_NUM
#define N3 KAVRIX_NUM3
#define E KAVRIX_EMPTY

// Coordinate and index words of the default font's alphabets before alphabet
// number `alphabet` (1..7), as the loader counts them.
double kavalf_coordinates_before(int alphabet)
{
    // Sums the coordinate counts of alphabets 0 through alphabet-2. For alphabet 1 the loop does
    // not run and the result is 0; for alphabet 3 it adds alphabets 0 and 1.
    int words = 0;
    for (int i = 0; i + 1 < alphabet; ++i) {
        const int n = kFontKavalf.alphabets[i]->coordCount;
        // A negative count adds its magnitude, so a count of -40 adds 40 just as 40 would.
        words += n < 0 ? -n : n;
    }
    // Returned as a double to match the table's expected values. fontLoadCounts[0] uses alphabet
    // 7, which sums all six alphabets before it.
    return words;
}
double kavalf_index_words_before(int alphabet)
{
    int words = 0;
    // Index counts are summed as they stand, with no magnitude taken.
    for (int i = 0; i + 1 < alphabet; ++i) words += kFontKavalf.alphabets[i]->indexCount;
    return words;
}

// The table's named colours and colour cycle entries are checked against these three values.
constexpr double kWhite = 0x01FFFFFF, kRed = 0x010000FF, kOrange = 0x010080FF;

// Every plot default on a DA4L page at unit factor 1 on the default device
// (GKSLIN, 201), where the rainbow table is loaded. Lengths given in 0.1 mm
// equal plot units here.
const test::Field kPlotDefaults[] = {
    // Page values of defvar
    N(kernel.pageWidth, 2969), N(kernel.pageHeight, 2099),
    N(kernel.defaultAxisLength[0], 1980), N(kernel.defaultAxisLength[1], 1400),
    N(kernel.defaultAxisPosition[0], 494), N(kernel.defaultAxisPosition[1], 1799),
    N(kernel.pageCount, 1),
    // Solid line, colour table, messages
    N(device.linePattern[0], 1), N(device.linePatternCount, 1), N(device.dashIndex, 1),
    N(device.dashPenUp, 0), N(device.dashColourIndex, 1), N(device.dashRemaining, 1),
    N(raster.colourTableKind, 1), N(raster.foregroundColour, 255), N(raster.backgroundIndex, 0),
    N(raster.colourUnderOver[0], 0), N(raster.colourUnderOver[1], 255),
    N(raster.colourRangeStart, 1), N(raster.colourRangeEnd, 254),
    N(raster.namedColours[0], kWhite), N(raster.namedColours[1], kRed),
    N(kernel.messageUnit, 6),
    // Page, origin, clipping, windows and cursor
    N(kernel.plotOffsetX, 0), N(kernel.plotOffsetY, 0), N(kernel.clipXmin, 0),
    N(kernel.clipYmin, 0), N(kernel.clipXmax, 2969), N(kernel.clipYmax, 2099),
    N(kernel.clipBorder, 0), N(kernel.clipMode, 0), N(kernel.circleClipOn, 0),
    N(device.scanFillActive, 0), N(kernel.pageOriginBottom, 0), N(screen.pagwinSet, 0),
    N(screen.windowEndMode, 0), N(screen.windowKey, 0), N(screen.windowType, 0),
    N(screen.windowDelayMs, 10000), N(screen.cursorShape, 1), N(screen.cursorPosMode, 0),
    N(screen.cursorUnits, 0), N(device.metafileShift, 0.0),
    // Lines, areas and output modes
    N(device.lineStyle, 0), N(kernel.lineJoin, 2), N(kernel.lineCap, 2),
    N(kernel.miterLimit, 2.0), N(kernel.lineColourCount, 0), N(axes.curveThickness, 1),
    N(kernel.areaOutline, 1), N(axes.lineShift, 0.0), N(kernel.hwLineMode, 1),
    N(kernel.hwShadeMode, 1), N(kernel.bufferMode, 1), N(axes.skipUnderflow, 0),
    N(axes.rectSize[0], 1), N(axes.rectSize[1], 1), N(axes.rectSizeMode, 0),
    N(device.shieldTableLength, 0), N(device.shieldCount, 0), N(device.autoShield[0], 0),
    N(device.autoShield[4], 0), N(device.shieldSource, 0), N(kernel.lineWidth, 1),
    // Text
    N(text.lineSpacing, 1.5), N(text.exponentShift, 0.6000000238418579),
    N(text.exponentHeight, 0.800000011920929), N(text.charSlant, 0.0),
    N(text.charSpacing, 0.0), N(text.charWidthFactor, 1.0), N(text.fixedSpacing, 0),
    N(text.italicSlant, 3.7320001125335693), N(text.charItalic, 0), N(text.charAlphabet, 1),
    N(text.baseAlphabet, 1), N(text.mixedAlphabetsOn, 0), N(text.mixAlphabet[0], 0),
    N(text.mixAlphabet[5], 0), N(text.controlChars[0], '['), N(text.controlChars[1], ']'),
    N(text.controlChars[2], '$'), N(text.controlChars[3], '/'), N(text.controlChars[4], '\\'),
    N(text.controlCharsOn, 0), N(text.specialCharShift, 0), N(text.fontType, 1),
    N(text.fontMode, 0), N(axes.textFrame, 0), N(text.textJustifyH, 0),
    N(text.textJustifyV, 0), N(text.textBackground, -1), N(contour.shadeCharacters, 0),
    N(text.charCodeSet, 0), N(text.numberFormat, 0), N(text.numDecimalChar, '.'),
    N(text.numGroupChar, '0'), N(text.numSignChar, '0'), N(text.numEqualDigits, '0'),
    N(text.texMode, 0), N(text.texLimits, 1), N(text.texItalic, 1), N(text.texBaseline, 0.0),
    N(text.texRootIndex, 0), N(text.texSizeLevel, 0), N(text.texCramped, 0),
    N(text.texExponentFactor, 1.0), N(text.texBracketStyle, 0), N(text.texVBracket, 1.0),
    N(text.texH1Bracket, 0.0), N(text.texH2Bracket, 0.0), N(text.texOperatorFactor, 1.0),
    N(text.texWBracket, 1.0), N(text.psFontSwitched, 0), N(device.psFontMode, 0),
    // height (3.6 mm), angle 0 and the default font
    N(text.charHeight, 36), N(text.activeAlphabet, 0), N(text.textAngle, 0),
    N(text.textSin, 0.0), N(text.textCos, 1.0), N(text.blankWidth, 6),
    N(text.fontCellFactor, 1.399999976158142), N(text.alphabetCharCount[0], 132),
    N(text.alphabetCharCount[1], 95), N(text.alphabetCharCount[2], 131),
    N(text.alphabetCharCount[3], 102), N(text.alphabetCharCount[4], 102),
    N(text.alphabetCharCount[5], 95), N(text.alphabetXDivisor[0], 6),
    N(text.alphabetYDivisor[1], 7), N(text.alphabetXDivisor[2], 20),
    N(text.alphabetYDivisor[5], 21), N(text.alphabetSpacing[2], 0.25),
    N(text.alphabetSpacing[4], 0.0), N(text.alphabetSelfContained[0], 1),
    N(text.alphabetSelfContained[1], 0), N(text.alphabetIndexOffset[1], kavalf_index_words_before(2)),
    N(text.alphabetIndexOffset[3], 0), N(text.alphabetIndexOffset[5], kavalf_index_words_before(6)),
    N(text.alphabetCoordOffset[2], kavalf_coordinates_before(3)),
    N(text.alphabetCoordOffset[5], kavalf_coordinates_before(6)),
    N(text.alphabetPacked[1], 1), N(text.fontLoadCounts[0], kavalf_coordinates_before(7)),
    N(text.fontLoadCounts[1], 6), N(text.fontLoadCounts[2], kavalf_index_words_before(7)),
    // Axis systems, labels and titles
    N(axes.axisPosition[0], 494), N(axes.axisPosition[1], 1799), N(axes.axisLength[0], 1980),
    N(axes.axisLength[1], 1400), N(axes.axisLength[2], 1400), N3(axes.ticksPerLabel, 2),
    N3(axes.labelDigits, 1), N3(axes.autoDigits, 0), N3(axes.labelType, 1),
    N3(axes.labelDistance, 24), N3(axes.axisLineOn, 1), N3(axes.logLabelStyle, 2),
    N3(axes.expLabelStyle, 0), N3(axes.scalingType, 0), E(axes.axisNames[0]),
    E(axes.axisNames[2]), N3(axes.userLabelCount, 0), N3(axes.nameDistance, 30),
    N3(axes.labelClass, 0), N3(axes.axisEnds, 0), N3(axes.tickPosition, 0),
    N3(axes.autoScale, 0), N3(axes.labelPosition, 0), N3(axes.labelOrientation, 0),
    N3(axes.nameJustify, 0), N3(axes.labelJustify, 0), N3(axes.dateYearForm, 0),
    N3(axes.dateDayForm, 1), N3(axes.dateMonthForm, 0), N3(axes.dateLanguage, 0),
    N3(axes.dateOrder, 0), N3(axes.dateSeparator, 45), N3(axes.dateCase, 0),
    N3(axes.dateStep, 0), N3(axes.dateTickMode, 0), N3(axes.gapOn, 0),
    N(axes.minorTickLength, 16), N(axes.majorTickLength, 24), N(axes.nameHeight, 36),
    E(axes.titleLines[0]), E(axes.titleLines[3]), E(axes.userLabels[0][0]),
    E(axes.userLabels[2][99]), N(axes.rightLabels, 0), N(axes.reverseYName, 0),
    N(axes.zLabelExpand, 0), N(axes.centreRequest, 0), N(axes.graf3Active, 0),
    N(axes.timeColon, 0), N(axes.timeLabelForm, 0), N(axes.graceMargin, -1),
    N(axes.graceInUse, -1), N(axes.frameThickness, 1), N(axes.frameColour, -1),
    N(axes.titleHeight, 0), N(axes.titlePosition, 0), N(axes.titleShift, 0),
    N(axes.titleJustify, 0), N(axes.twoAxesOnly, 0), N(axes.noAxisDrawing, 0),
    N(axes.axisPartMode[0], 4), N(axes.axisPartMode[1], 2), N(axes.axisPartMode[2], 2),
    N(axes.axisPartMode[3], 4), N(axes.axisPartColours[0][0], -1),
    N(axes.axisPartColours[1][2], -1), N(axes.axisPartColours[2][3], -1),
    N(graf3d.axisEndSwap, 1), N(axes.crossedAxes, 0), N(axes.smithAdmittance, 0),
    N(axes.originGiven, 0), N(axes.axisBackground, -1), N(axes.logTickMode, 0),
    N(axes.negLogOn, 0), N3(axes.box3dLength, 2.0), N(axes.polarLabelsHorizontal, 0),
    N(axes.polarZero, 0), N(axes.polarClockwise, 0), N(axes.colourBarOn, 1),
    N(axes.colourBarWidth, 85), N(axes.colourBarSpace, 85), N(axes.colourBarShiftX, 0),
    N(axes.colourBarShiftY, 0), N(axes.colourBarFrame, 0), N(axes.colourBarPosition, 0),
    N(axes.colourBarJustify, 0),
    // Curves, symbols, legends
    N(axes.symbolCount, 23), N(axes.symbolSize, 36), N(axes.markerStep, 0),
    N(axes.markerColour, -1), N(axes.curvesPerAttr, 1), N(axes.attrChangeMode, 0),
    N(axes.curveCount, 1), N(axes.curveMode, 0), N(axes.splineOrder, 3),
    N(axes.splinePoints, 200), N(axes.userSymbolNumber, 0), N(axes.symbolAngle, 0.0),
    N(axes.shadedCurveCount, 0), N(axes.circleSpacing, 10.0), N(axes.arrowColour, -1),
    N(axes.arrowAngle, 20), N(axes.arrowLength, 0.25), N(axes.arrowScale, 0.0),
    N(axes.arrowSize, 1.0), N(kernel.lineCycle[0], 0), N(kernel.lineCycle[7], 7),
    N(kernel.lineCycle[8], 0), N(kernel.lineCycle[29], 5), N(raster.colourCycle[0], kWhite),
    N(raster.colourCycle[9], kRed), N(raster.colourCycle[29], kOrange),
    N(kernel.patternCycle[17], 17), N(kernel.patternCycle[18], 0),
    N(kernel.patternCycle[29], 11), N(axes.legendSlotCount, 0), N(axes.legendCurveColours, 0),
    N(axes.legendMultiLine, 0), N(axes.legendLayout, 0), N(axes.legendActive, 0),
    N(axes.legendBackground, -1), N(axes.legendSelectCount, -1), N(axes.attrIndex, 1),
    N(axes.curvesSinceChange, 1), N(axes.legendPending, 1), N(axes.markerSymbol, 0),
    // Bars and pies, then shading pattern 0
    N(axes.barWidth, 0.75), N(axes.barWidthMode, 0), N(axes.barAtTicks, 0),
    N(axes.barStartAtAxis, 0), N(axes.barGroupCount, 1), N(axes.barGroupIndex, 0),
    N(axes.barLabelKind, 0), N(axes.barCallCount, 0), N(axes.barType, 0),
    N(text.barDigits, 1), N(axes.barLabelPosition, 0), N(axes.barLabelColour, -1),
    N(axes.bar3dAngle, 45.0), N(axes.bar3dDepth, -1.0), N3(axes.barColours, -1),
    N(axes.barBorderColour, -1), N(axes.barColourCycle, 0), N(axes.financialBarType, 1),
    N(axes.pieExplodeAll, 0), N(axes.pieLabelPosition, 0), N(axes.pieLabelKind, 1),
    N(text.pieDigitsPercent, 1), N(text.pieDigitsData, 1), N(axes.pieLabelJustify, 0),
    N(axes.pieColourCycle, 2), N(axes.pieVectorStyle, 2301), N(axes.pieVectorType, 0),
    E(axes.pieLabelLeft), E(axes.pieLabelRight), N(axes.pieLabelColour, -1),
    N(axes.pieType, 0), N(axes.pie3dAngle, 45.0), N(axes.pie3dThickness, 0.20000000298023224),
    N(axes.pieBorderColour, -1), N(axes.pieColourCount, 0), N(axes.pieRotation, 0.0),
    N(axes.pieCallbackOn, 0), N(axes.pieLabelDistance[0], 1.0),
    N(axes.pieLabelDistance[1], 1.0), N(axes.pieGap, 20.0), N(device.shadingPattern, 0),
    N(device.patternAngle, 0), N(device.patternType, 0), N(device.patternDensity, 0),
    N(device.patternCross, 0), N(device.hatchDistance, 0.9999899864196777),
    // Contours, shadings and fields
    N(axes.contourLabelDistance, 500.0), N(contour.contourLabelAngleTol, 5.0),
    N(text.contourLabelDigits, 1), N(axes.contourLabelMode, 0), N(contour.contourCallCount, 0),
    N(contour.contourLabelFactors[0], 0.5), N(contour.contourLabelFactors[1], 1.5),
    N(contour.contourLabelGap, 0.5), N(axes.contourLabelColour, -1),
    N(contour.contourLabelDrawing, 0), N(axes.contourLabelType, 0),
    N(contour.contourPolygonKind, 0), N(contour.contourColourCount, 0),
    N(kernel.contourColourMode, 0), N(kernel.shadeContourMethod, 0), N(kernel.shadeCellMode, 0),
    N(kernel.smoothShading, 0), N(kernel.colourPointMode, 0), N(graf3d.meshMode, 0),
    N(graf3d.isoLineMode, 0), N(kernel.shadeDensityFactor, 1.0), N(contour.gridIterX, 2),
    N(contour.gridIterY, 2), N(contour.gridWeight, 2.0), N(contour.streamIntegrator, 1),
    N(contour.streamMaxPoints, 1000), N(contour.streamCloseTest, 0),
    N(contour.streamCloseMinPoints, 10), N(contour.streamArrows, 0),
    N(contour.streamArrowCode, 1201), N(contour.streamTubeSegments, 4),
    N(contour.streamStep, 0.009999999776482582), N(contour.streamSeparation, 0.019999999552965164),
    N(contour.streamTestFactor, 0.5), N(contour.streamCloseFactor, 0.004999999888241291),
    N(contour.streamArrowSpacing, 0.25), N(contour.licHits, 1), N(contour.licKernelLength, 10),
    N(contour.licMaxReuse, 100), N(contour.licFast, 1), N(contour.licScale, 0),
    N(contour.licStreamLength, 0.5),
    // 3D graphics
    N(graf3d.viewMode, 0), N(graf3d.focusMode, 0), N(graf3d.viewRoll, 0.0),
    N(graf3d.viewHalfAngle, 0.24497869610786438), N(graf3d.nearPlane, 1.0),
    N(graf3d.farPlane, -1.0), N(graf3d.clipMode3d, 0), N(graf3d.noHide, 0),
    N(graf3d.visibleSides, 0), N(device.keepSurfaceHorizon, 0), N(graf3d.hiddenLineOn, 0),
    N(graf3d.planeProjection, 0), N(graf3d.surfaceSizeSet, 0), N(graf3d.surfaceColorsSet, 0),
    N(graf3d.zScaleSet, 0), N(graf3d.rect3dMode, 0), N(axes.axis3dLabelStyle, 0),
    N3(graf3d.solidRotationOn, 0), N(graf3d.depthSortActive, 0), N(kernel.cullMode, 1),
    N(graf3d.faceOption, 2), N(graf3d.faceColor, -1), N(graf3d.backFaceColor, -1),
    N(kernel.zScaleColoring, 0), N(kernel.symbol3dMode, 0),
    N(graf3d.symbol3dSize, 0.07999999821186066), N(graf3d.userTransformOn, 0),
    N(graf3d.zBufferScale, 1.5), N(graf3d.zBufferDepthOn, 1), N(graf3d.depthSortOn, 1),
    N(graf3d.zBufferImageMode, 0), N(graf3d.noWhiteMask, 0), N(graf3d.transparencyAuto, 0),
    N(graf3d.transparencyBack, 0), N(graf3d.transparencyOn, 0),
    N(graf3d.transparencyAlpha, 255), N(raster.transparentColour, -1),
    N(graf3d.tubeSegments, 0), N(kernel.curveTubeMode, 0),
    N(graf3d.tubeRadius, 0.03999999910593033), N(graf3d.plyEnabled, 0),
    N(graf3d.orthographic, 0), N(graf3d.orthoScale, 1.0), N(axes.baseTransformOn, 0),
    N(graf3d.lightingOn, 0), N(graf3d.lightX[0], 4.0), N(graf3d.lightY[3], -5.0),
    N(graf3d.lightZ[7], 4.0), N(graf3d.lightPosMode[5], 1), N(graf3d.lightOn[0], 1),
    N(graf3d.lightOn[1], 0), N(graf3d.lightOn[7], 0), N(graf3d.lightConstAtten[2], 1.0),
    N(graf3d.lightLinearAtten[2], 0.0), N(graf3d.lightQuadAtten[2], 0.0),
    N(graf3d.lightAmbient[4][0], 0.0), N(graf3d.lightDiffuse[4][1], 1.0),
    N(graf3d.lightSpecular[4][2], 1.0), N(graf3d.materialAmbient[0], 0.20000000298023224),
    N(graf3d.materialAmbient[5], 0.20000000298023224),
    N(graf3d.materialDiffuse[0], 0.800000011920929),
    N(graf3d.materialDiffuse[5], 0.800000011920929), N(graf3d.materialSpecular[3], 0.0),
    N(graf3d.materialExponent[0], 0.0), N(graf3d.materialExponent[1], 0.0),
    N3(graf3d.globalAmbient, 0.20000000298023224),
    // Maps and logos
    N(maps.projection, 0), N(maps.mapPole[0], 0.0), N(maps.mapPole[1], 0.0),
    N(maps.aziClipOff, 0), N(maps.conicState, 0), N(maps.mapConnectMode, 1),
    N(maps.geoLabelForm, 0), N(maps.azimuthalRadius, 1.57079635), N(maps.mapBase, 0),
    N(maps.mapLevel, 0), N(maps.mapDirectoryOn, 0), N(maps.mapFileFormat, 0),
    N(maps.mapXAxisMode, 0), N(maps.mapWorldMode, 0), N(maps.mapLatLabels, 0),
    N(maps.logoCornerMode, 1), N(maps.logoSize, 300), N(maps.logoFill, 1),
    N(maps.logoAngle, 0.0), N(maps.logoColoursSet, 0),
    // Images and included files
    N(raster.imageModeOn, 0), N(raster.imageSizeSet, 0), N(raster.imageBoxSet, 0),
    N(raster.pixelFormat, 0), N(raster.pixelRowOrder, 0), N(raster.includeBoxSet, 0),
    N(raster.includeColours, 0), N(raster.includeWindowSet, 0), N(raster.tiffOrigin[0], 0),
    N(raster.tiffOrigin[1], 0), N(raster.tiffWindowSet, 0), N(raster.colourTableSaved, 0),
    N(raster.exportWindowSet, 0),
    // The remaining values
    N(kernel.checkPoints, 1), N(kernel.protocolMode, 1), N(kernel.warningsOn, 1),
    N(device.psMetaSet, 0),
};

// Frees the screen record that resall's per-plot reset of the screen
// options makes, then the record.
struct DisturbedRecordDeleter {
    // qqwfree runs on the record before delete, while the screen record can still be reached
    // through it. The deleter runs on every exit from a test, failed ASSERTs included.
    void operator()(GlobalRecord *r) const
    {
        qqwfree(r);
        delete r;
    }
};
using DisturbedRecord = std::unique_ptr<GlobalRecord, DisturbedRecordDeleter>;

// A record outside the store whose every byte is disturbed, with the few
// values resall reads set as a fresh thread would have them. Nothing here
// follows its disturbed pointers; the screen record starts absent.
DisturbedRecord disturbed_record(double unit_factor, int device)
{
    // A heap record owned by the returned pointer, separate from the one test::record() gives, so
    // the tests here need no fixture.
    DisturbedRecord record(new GlobalRecord);
    // Every byte is set to 0x5A, so any field that defvar or resall leaves untouched keeps a
    // pattern that differs from its table value and fails the check. The void * cast hands the
    // record to memset as raw bytes.
    std::memset(static_cast<void *>(record.get()), 0x5A, sizeof(GlobalRecord));
    GlobalRecord &r = *record;
    // A null error file keeps messages on the default unit 6 that the table expects;
    // MessagesGoToAnOpenErrorFile sets a file instead.
    r.kernel.errorFile = nullptr;
    r.device.outputFile = {nullptr, 0}; // no plot file: the line width reaches no writer
    r.device.polylineCount = 0; // resall strokes the pen first
    r.screen.screenState = nullptr;
    // The unit factor and the real page sizes are what defvar converts. A DA4L page of 2969 by
    // 2099 real units at factor 1 gives the table's 2969 by 2099 plot units.
    r.kernel.unitFactor = unit_factor;
    r.kernel.pageWidthReal = 2969.0;
    r.kernel.pageHeightReal = 2099.0;
    r.kernel.shadeDensityFactor = 1.0;
    // The device code chooses the colour table: 201 gives the table the defaults list, 501 the
    // grey table checked in PostScriptPaperGetsReversedGrey.
    r.device.deviceCode = device;
    r.device.bitsPerPixel = 8;
    r.device.screenMode = 0;
    r.device.windowSystem = 0;
    r.device.deviceScale = 1.0;
    r.raster.userColourTable = 0;
    return record;
}

TEST(PlotDefaults, EveryFieldOfTheTable)
{
    // Factor 1 and device 201, the conditions the table is written for.
    auto record = disturbed_record(1.0, 201);
    // defvar runs first. The table expects resall to leave axis positions and lengths equal to
    // defvar's defaults of 494, 1799, 1980 and 1400.
    defvar(record.get());
    resall(record.get());
    for (const test::Field &f : kPlotDefaults) {
        // Each entry is checked with EXPECT, so one run reports every field that differs, each
        // named by the trace.
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.get(*record), f.expected);
    }
}

// Lengths in 0.1 mm are rounded to plot units; the circle spacing and the
// contour label distance stay reals.
TEST(PlotDefaults, LengthsFollowTheUnit)
{
    struct Case {
        double unit;
        int labelDistance, symbolSize, logoSize, rectSize;
        double contourLabelDistance, circleSpacing;
    } cases[] = {
        {1.0, 24, 36, 300, 1, 500.0, 10.0},
        {2.5399999618530273, 9, 14, 118, 1, 197.0, 10.0 / 2.5399999618530273},
        {0.35277798771858215, 68, 102, 850, 3, 1417.0, 10.0 / 0.35277798771858215},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        // A fresh disturbed record for each unit, so no value carries over from the case before.
        auto record = disturbed_record(c.unit, 201);
        defvar(record.get());
        resall(record.get());
        // The 0.1 mm default is divided by the factor and rounded: 24 / 2.54 = 9.4 gives 9, and 24
        // / 0.3528 = 68.03 gives 68. Symbol size 36 gives 14 and 102; logo size 300 gives 118 and
        // 850.
        EXPECT_EQ(record->axes.labelDistance[1], c.labelDistance);
        EXPECT_EQ(record->axes.symbolSize, c.symbolSize);
        EXPECT_EQ(record->maps.logoSize, c.logoSize);
        // The rectangle size is 1 for 1 / 2.54 = 0.39, where rounding alone would give 0, and 3
        // for 1 / 0.3528 = 2.83.
        EXPECT_EQ(record->axes.rectSize[0], c.rectSize);
        // The contour label distance comes out rounded too: 500 / 2.54 = 196.9 gives 197.0, and
        // 500 / 0.3528 = 1417.3 gives 1417.0.
        EXPECT_EQ(record->axes.contourLabelDistance, c.contourLabelDistance);
        // The circle spacing is the unrounded quotient of 10 and the factor.
        EXPECT_EQ(record->axes.circleSpacing, c.circleSpacing);
    }
}

TEST(PlotDefaults, PageValuesOfDefvar)
{
    // Each axis length is two thirds of its side plus one: (2969 + 1) * 2 / 3 = 1980 and (2099 +
    // 1) * 2 / 3 = 1400. The X position centres the length, (2969 - 1980) / 2 = 494.5 giving 494.
    // The Y position lies 300 units of 0.1 mm above the lower side: 2099 - 300 = 1799.
    struct Case {
        double width, height, unit;
        int pageWidth, pageHeight, lengthX, lengthY, positionX, positionY;
    } cases[] = {
        {2969, 2099, 1.0, 2969, 2099, 1980, 1400, 494, 1799},
        {2099, 2969, 1.0, 2099, 2969, 1400, 1980, 349, 2669},
        // units INCH, page (1100, 850): 1099 by 849 plot units
        {1099 * 2.5399999618530273, 849 * 2.5399999618530273, 2.5399999618530273, 1099, 849,
         733, 567, 183, 731},
        // the largest page an int holds keeps its sums in range
        {4.0e9, 4.0e9, 1.0, 2147483647, 2147483647, 1431655765, 1431655765, 357913941,
         2147483347},
    };
    for (const Case &c : cases) {
        auto record = disturbed_record(c.unit, 201);
        // Set after disturbed_record, so each case replaces the DA4L page that it writes.
        record->kernel.pageWidthReal = c.width;
        record->kernel.pageHeightReal = c.height;
        defvar(record.get());
        const KernelFields &k = record->kernel;
        EXPECT_EQ(k.pageWidth, c.pageWidth);
        EXPECT_EQ(k.pageHeight, c.pageHeight);
        EXPECT_EQ(k.defaultAxisLength[0], c.lengthX);
        EXPECT_EQ(k.defaultAxisLength[1], c.lengthY);
        EXPECT_EQ(k.defaultAxisPosition[0], c.positionX);
        EXPECT_EQ(k.defaultAxisPosition[1], c.positionY);
        // The page count starts at 1 whatever the page size.
        EXPECT_EQ(k.pageCount, 1);
    }
}

TEST(PlotDefaults, PostScriptPaperGetsReversedGrey)
{
    // Device 501 in place of the default 201.
    auto record = disturbed_record(1.0, 501);
    defvar(record.get());
    resall(record.get());
    // Kind 6 here, where device 201 gives kind 1 in the table.
    EXPECT_EQ(record->raster.colourTableKind, 6);
    EXPECT_EQ(record->raster.colourTable[0], 0xFFFFFF);
    EXPECT_EQ(record->raster.colourTable[255], 0x000000);
    // Device line widths on PostScript: the device draws the width.
    EXPECT_EQ(record->kernel.lineWidth, -1);
}

TEST(PlotDefaults, MessagesGoToAnOpenErrorFile)
{
    auto record = disturbed_record(1.0, 201);
    // stderr serves as an open error file. resall then sends messages to it and sets unit 17 in
    // place of the default 6.
    record->kernel.errorFile = stderr;
    // No defvar call is needed, since only the message settings are checked.
    resall(record.get());
    EXPECT_EQ(record->kernel.messageFile, stderr);
    EXPECT_EQ(record->kernel.messageUnit, 17);
}

// Only a temporary directory; set-up fetches no record, which WithoutARecordNothingHappens depends
// on.
class ResattTest : public test::TempDirTest {};

TEST_F(ResattTest, RestartsTheAttributeCycle)
{
    // resatt takes no argument. The values set below go into the record that test::record()
    // returns, and the checks read them back from it.
    GlobalRecord *ctx = test::record();
    // All four attributes are moved off their defaults first.
    ctx->axes.attrIndex = 7;
    ctx->axes.curvesSinceChange = 3;
    ctx->axes.legendPending = 0;
    ctx->axes.markerSymbol = 5;
    resatt();
    // All four come back to the values kPlotDefaults lists after resall: 1, 1, 1 and 0.
    EXPECT_EQ(ctx->axes.attrIndex, 1);
    EXPECT_EQ(ctx->axes.curvesSinceChange, 1);
    EXPECT_EQ(ctx->axes.legendPending, 1);
    EXPECT_EQ(ctx->axes.markerSymbol, 0);
}

TEST_F(ResattTest, WithoutARecordNothingHappens)
{
    // In this fixture no record exists until test::record() is called.
    ASSERT_EQ(qqgglb(), nullptr);
    resatt();
    // resatt with no record creates none.
    EXPECT_EQ(qqgglb(), nullptr);
}

} // namespace
} // namespace kavrix
