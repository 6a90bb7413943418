// The axis subsystem's block of the record: first-use and plot defaults,
// its part of reset, and the restart of the curve attribute cycle.

#include <climits>

#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Per-axis defaults, the same for X, Y and Z. Lengths are in base units.
void fill_per_axis_defaults(const GlobalRecord *ctx, AxisFields &a, int i)
{
    // Writes only slot i of each per-axis array. fill_axis_system_defaults calls this for i = 0, 1
    // and 2, so every per-axis array gets all three slots set.
    a.ticksPerLabel[i] = 2;
    a.labelDigits[i] = 1;
    a.autoDigits[i] = 0;
    a.labelType[i] = 1; // FLOA
    // The label distance, like the name distance below, comes from jqquni with the context. So it
    // depends on that context's kernel settings and is recomputed each time the defaults are
    // filled.
    a.labelDistance[i] = jqquni(ctx, 24);
    a.axisLineOn[i] = 1;
    a.logLabelStyle[i] = 2;
    a.expLabelStyle[i] = 0;
    a.scalingType[i] = 0;
    // Only the terminator is written. The rest of the name buffer keeps its old bytes, so an empty
    // name is defined by its first character alone.
    a.axisNames[i][0] = '\0';
    a.userLabelCount[i] = 0;
    a.nameDistance[i] = jqquni(ctx, 30);
    a.labelClass[i] = 0;
    a.axisEnds[i] = 0;
    a.tickPosition[i] = 0;
    a.autoScale[i] = 0;
    a.labelPosition[i] = 0;
    a.labelOrientation[i] = 0;
    a.nameJustify[i] = 0;
    a.labelJustify[i] = 0;
    a.dateYearForm[i] = 0;
    a.dateDayForm[i] = 1;
    a.dateMonthForm[i] = 0;
    a.dateLanguage[i] = 0;
    a.dateOrder[i] = 0;
    a.dateSeparator[i] = '-';
    a.dateCase[i] = 0;
    a.dateStep[i] = 0;
    a.dateTickMode[i] = 0;
    a.gapOn[i] = 0;
    // Every entry of this axis's part colour list is set to -1, the value that all colour fields
    // in this block start from.
    for (int &c : a.axisPartColours[i]) c = -1;
    for (auto &label : a.userLabels[i]) label[0] = '\0';
}

// Fills everything that belongs to the axis system as a whole. Position and length come from the
// kernel's defaults, the three per-axis slots come from fill_per_axis_defaults, and the rest are
// constants or values from jqquni.
void fill_axis_system_defaults(const GlobalRecord *ctx, AxisFields &a)
{
    const KernelFields &k = ctx->kernel;
    a.axisPosition[0] = k.defaultAxisPosition[0];
    a.axisPosition[1] = k.defaultAxisPosition[1];
    a.axisLength[0] = k.defaultAxisLength[0];
    a.axisLength[1] = k.defaultAxisLength[1];
    // The kernel holds only an X and a Y default length, so the Z axis length copies the Y default
    // (index 1).
    a.axisLength[2] = k.defaultAxisLength[1];
    for (int i = 0; i < 3; ++i) fill_per_axis_defaults(ctx, a, i);
    a.minorTickLength = jqquni(ctx, 16);
    a.majorTickLength = jqquni(ctx, 24);
    a.nameHeight = jqquni(ctx, 36);
    for (auto &line : a.titleLines) line[0] = '\0';
    a.rightLabels = 0;
    a.reverseYName = 0;
    a.zLabelExpand = 0;
    a.centreRequest = 0;
    a.graf3Active = 0;
    a.timeColon = 0;
    a.timeLabelForm = 0;
    // The grace margin and its in-use flag both start at -1, not 0.
    a.graceMargin = -1;
    a.graceInUse = -1;
    a.frameThickness = 1;
    a.frameColour = -1;
    a.titleHeight = 0;
    a.titlePosition = 0;
    a.titleShift = 0;
    a.titleJustify = 0;
    a.twoAxesOnly = 0;
    a.noAxisDrawing = 0;
    const int parts[4] = {4, 2, 2, 4}; // lower X and left Y with names, the others with ticks
    for (int i = 0; i < 4; ++i) a.axisPartMode[i] = parts[i];
    a.crossedAxes = 0;
    a.smithAdmittance = 0;
    a.originGiven = 0;
    a.axisBackground = -1;
    a.logTickMode = 0;
    a.negLogOn = 0;
    // Every box edge length starts at 2.0 as a plain number, with no unit conversion.
    for (double &length : a.box3dLength) length = 2.0;
    a.axis3dLabelStyle = 0;
    a.polarLabelsHorizontal = 0;
    a.polarZero = 0;
    a.polarClockwise = 0;
    a.colourBarOn = 1;
    // The colour bar width and the space beside it both use the jqquni value for 85.
    a.colourBarWidth = jqquni(ctx, 85);
    a.colourBarSpace = jqquni(ctx, 85);
    a.colourBarShiftX = 0;
    a.colourBarShiftY = 0;
    a.colourBarFrame = 0;
    a.colourBarPosition = 0;
    a.colourBarJustify = 0;
    a.baseTransformOn = 0;
}

// Curve, symbol, arrow and legend defaults. The last step hands over to resatt_fields, so a
// freshly filled record has the same attribute-cycle state as one where the cycle was just
// restarted.
void fill_curve_defaults(const GlobalRecord *ctx, AxisFields &a)
{
    a.curveThickness = 1;
    a.lineShift = 0.0;
    a.skipUnderflow = 0;
    // jqquni is called twice, once to test and once to use. The result is raised to at least 1;
    // for example, a value of 0 from jqquni gives rect = 1, so the rectangle size is never below
    // one plot unit.
    const int rect = jqquni(ctx, 1) > 1 ? jqquni(ctx, 1) : 1;
    a.rectSize[0] = rect;
    a.rectSize[1] = rect;
    a.rectSizeMode = 0;
    a.textFrame = 0;
    a.symbolCount = 23;
    a.symbolSize = jqquni(ctx, 36);
    a.markerStep = 0;
    a.markerColour = -1;
    a.curvesPerAttr = 1;
    a.attrChangeMode = 0;
    a.curveCount = 1;
    a.curveMode = 0;
    a.splineOrder = 3;
    a.splinePoints = kDefaultSplinePoints;
    a.userSymbolNumber = 0;
    a.symbolAngle = 0.0;
    a.shadedCurveCount = 0;
    // Example: a unitFactor of 4 gives 10.0 / 4 = 2.5, which is kept as a double.
    a.circleSpacing = 10.0 / ctx->kernel.unitFactor; // 1 mm, not rounded
    a.arrowColour = -1;
    a.arrowAngle = 20;
    a.arrowLength = 0.25;
    a.arrowScale = 0.0;
    a.arrowSize = 1.0;
    a.legendSlotCount = 0;
    a.legendCurveColours = 0;
    a.legendMultiLine = 0;
    a.legendLayout = 0;
    a.legendActive = 0;
    a.legendBackground = -1;
    a.legendSelectCount = -1;
    resatt_fields(a);
}

// Besides bar and pie settings, this also fills the contour label distance, mode, colour and type.
void fill_bar_and_pie_defaults(const GlobalRecord *ctx, AxisFields &a)
{
    a.barWidth = 0.75;
    a.barWidthMode = 0;
    a.barAtTicks = 0;
    a.barStartAtAxis = 0;
    a.barGroupCount = 1;
    a.barGroupIndex = 0;
    a.barLabelKind = 0;
    a.barCallCount = 0;
    a.barType = 0;
    a.barLabelPosition = 0;
    a.barLabelColour = -1;
    a.bar3dAngle = 45.0;
    a.bar3dDepth = -1.0;
    for (int &c : a.barColours) c = -1;
    a.barBorderColour = -1;
    a.barColourCycle = 0;
    a.financialBarType = 1;
    a.pieExplodeAll = 0;
    a.pieLabelPosition = 0;
    a.pieLabelKind = 1;
    a.pieLabelJustify = 0;
    a.pieColourCycle = 2;
    a.pieVectorStyle = 2301;
    a.pieVectorType = 0;
    a.pieLabelLeft[0] = '\0';
    a.pieLabelRight[0] = '\0';
    a.pieLabelColour = -1;
    a.pieType = 0;
    a.pie3dAngle = 45.0;
    a.pie3dThickness = 0.20000000298023224; // 0.2 in single precision
    a.pieBorderColour = -1;
    a.pieColourCount = 0;
    a.pieRotation = 0.0;
    a.pieCallbackOn = 0;
    a.pieLabelDistance[0] = 1.0;
    a.pieLabelDistance[1] = 1.0;
    a.pieGap = 20.0;

    // This is the rounded plot default that the Labd reset deliberately does not reuse.
    a.contourLabelDistance = jqquni(ctx, 500);
    a.contourLabelMode = 0;
    a.contourLabelColour = -1;
    a.contourLabelType = 0;
}

} // namespace

// The axis block sets nothing at first use; all of its values come from fill_axes_plot_defaults.
void set_axes_first_use_defaults(GlobalRecord *) {}

// Clears the NaN and out-of-scaling counts and the reversed-tick flag, and leaves every
// default-valued field alone.
void reset_axes_plot_counters(GlobalRecord *ctx)
{
    ctx->axes.nanCount = 0;
    ctx->axes.outOfScalingCount = 0;
    ctx->axes.tickReversed = 0;
}

// The sum is taken in long long so it cannot overflow int on the way. An upward overflow
// saturates: nanCount = INT_MAX - 1 with n = 5 stores INT_MAX.
void count_skipped_nan(GlobalRecord *ctx, long long n)
{
    const long long total = ctx->axes.nanCount + n;
    ctx->axes.nanCount = total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

// Restarts the curve attribute cycle by touching only these four fields. It needs no context and
// can be applied to any AxisFields, including the default record being filled.
void resatt_fields(AxisFields &a)
{
    a.attrIndex = 1;
    a.curvesSinceChange = 1;
    a.legendPending = 1;
    a.markerSymbol = 0;
}

// Fills the three parts in a fixed order: axis system, then curves, then bars and pies. Fields not
// named in these helpers keep whatever out held before, so callers value-initialise it first, as
// reset_axes_group does.
void fill_axes_plot_defaults(const GlobalRecord *ctx, AxisFields &out)
{
    fill_axis_system_defaults(ctx, out);
    fill_curve_defaults(ctx, out);
    fill_bar_and_pie_defaults(ctx, out);
}

void reset_axes_group(GlobalRecord *ctx, ResetGroup group)
{
    // d is value-initialised so that fields no helper writes read as zero. A full default record
    // is built on every call even though each group restores only a few fields.
    AxisFields d{};
    fill_axes_plot_defaults(ctx, d);
    AxisFields &a = ctx->axes;
    // Each case copies back only its own fields from d, leaving the rest of ctx->axes as the user
    // set them. restore_field is used for whole arrays as well as scalars.
    switch (group) {
    case ResetGroup::Autr:
        restore_field(a.rectSizeMode, d.rectSizeMode);
        break;
    case ResetGroup::Ax3l:
        restore_field(a.axisLength, d.axisLength);
        break;
    case ResetGroup::Axcl:
        restore_field(a.axisPartColours, d.axisPartColours);
        break;
    case ResetGroup::Axen:
        restore_field(a.axisEnds, d.axisEnds);
        break;
    case ResetGroup::Axis:
        restore_field(a.box3dLength, d.box3dLength);
        break;
    case ResetGroup::Axsl:
        // Restores only the X and Y lengths. The Z length (axisLength[2]) keeps its current value,
        // unlike Ax3l, which restores the whole array.
        a.axisLength[0] = d.axisLength[0];
        a.axisLength[1] = d.axisLength[1];
        break;
    case ResetGroup::Axsp:
        // The axis position and the originGiven flag are restored together.
        restore_field(a.axisPosition, d.axisPosition);
        restore_field(a.originGiven, d.originGiven);
        break;
    case ResetGroup::Bard:
        restore_field(a.barLabelKind, d.barLabelKind);
        break;
    case ResetGroup::Barg:
        restore_field(a.barGroupCount, d.barGroupCount);
        break;
    case ResetGroup::Barp:
        restore_field(a.barAtTicks, d.barAtTicks);
        restore_field(a.barStartAtAxis, d.barStartAtAxis);
        break;
    case ResetGroup::Bart:
        restore_field(a.barType, d.barType);
        break;
    case ResetGroup::Barw:
        restore_field(a.barWidth, d.barWidth);
        break;
    case ResetGroup::Cent:
        restore_field(a.centreRequest, d.centreRequest);
        break;
    case ResetGroup::Chnc:
        restore_field(a.attrChangeMode, d.attrChangeMode);
        break;
    case ResetGroup::Chnp:
        restore_field(a.pieColourCycle, d.pieColourCycle);
        break;
    case ResetGroup::Circ:
        restore_field(a.circleSpacing, d.circleSpacing);
        break;
    case ResetGroup::Digi:
    // Digi and Inta share one reset: both restore the label digit counts.
    case ResetGroup::Inta:
        restore_field(a.labelDigits, d.labelDigits);
        break;
    case ResetGroup::Expz:
        restore_field(a.zLabelExpand, d.zLabelExpand);
        break;
    case ResetGroup::Fram:
        restore_field(a.frameThickness, d.frameThickness);
        break;
    case ResetGroup::Frme:
        restore_field(a.textFrame, d.textFrame);
        break;
    case ResetGroup::Gapc:
        restore_field(a.gapOn, d.gapOn);
        break;
    case ResetGroup::Grac:
        restore_field(a.graceMargin, d.graceMargin);
        break;
    case ResetGroup::Hnam:
        restore_field(a.nameHeight, d.nameHeight);
        break;
    case ResetGroup::Htit:
        restore_field(a.titleHeight, d.titleHeight);
        break;
    // One group covers the label colours of bars, pies and contours.
    case ResetGroup::Labc:
        restore_field(a.barLabelColour, d.barLabelColour);
        restore_field(a.pieLabelColour, d.pieLabelColour);
        restore_field(a.contourLabelColour, d.contourLabelColour);
        break;
    case ResetGroup::Labd:
        restore_field(a.labelDistance, d.labelDistance);
        // Unlike the plot default, the contour label distance is not rounded here.
        a.contourLabelDistance = 500.0 / ctx->kernel.unitFactor;
        break;
    // Labe resets the axis label type, class and exponent/log styles, and also the bar, pie and
    // contour label kinds.
    case ResetGroup::Labe:
        restore_field(a.labelType, d.labelType);
        restore_field(a.labelClass, d.labelClass);
        restore_field(a.expLabelStyle, d.expLabelStyle);
        restore_field(a.logLabelStyle, d.logLabelStyle);
        restore_field(a.barLabelKind, d.barLabelKind);
        restore_field(a.pieLabelKind, d.pieLabelKind);
        restore_field(a.contourLabelMode, d.contourLabelMode);
        break;
    case ResetGroup::Labj:
        restore_field(a.labelJustify, d.labelJustify);
        break;
    case ResetGroup::Labp:
        restore_field(a.labelPosition, d.labelPosition);
        restore_field(a.barLabelPosition, d.barLabelPosition);
        restore_field(a.pieLabelPosition, d.pieLabelPosition);
        break;
    case ResetGroup::Labt:
        restore_field(a.labelOrientation, d.labelOrientation);
        restore_field(a.pieLabelJustify, d.pieLabelJustify);
        break;
    case ResetGroup::Legc:
        restore_field(a.legendCurveColours, d.legendCurveColours);
        break;
    case ResetGroup::Lege:
        restore_field(a.legendActive, d.legendActive);
        break;
    case ResetGroup::Lftt:
        restore_field(a.titleJustify, d.titleJustify);
        break;
    case ResetGroup::Logt:
        restore_field(a.logTickMode, d.logTickMode);
        break;
    case ResetGroup::Mixl:
        restore_field(a.legendMultiLine, d.legendMultiLine);
        break;
    case ResetGroup::Myla:
        restore_field(a.userLabels, d.userLabels);
        restore_field(a.userLabelCount, d.userLabelCount);
        break;
    case ResetGroup::Namd:
        restore_field(a.nameDistance, d.nameDistance);
        break;
    case ResetGroup::Name:
        restore_field(a.axisNames, d.axisNames);
        break;
    case ResetGroup::Negl:
        restore_field(a.negLogOn, d.negLogOn);
        break;
    case ResetGroup::Noba:
        restore_field(a.colourBarOn, d.colourBarOn);
        break;
    case ResetGroup::Nobg:
        restore_field(a.skipUnderflow, d.skipUnderflow);
        break;
    case ResetGroup::Nogr:
        restore_field(a.noAxisDrawing, d.noAxisDrawing);
        break;
    case ResetGroup::Noli:
        restore_field(a.axisLineOn, d.axisLineOn);
        break;
    case ResetGroup::Piec:
        restore_field(a.pieCallbackOn, d.pieCallbackOn);
        break;
    case ResetGroup::Piee:
        restore_field(a.pieExplodeAll, d.pieExplodeAll);
        break;
    case ResetGroup::Piel:
        restore_field(a.pieLabelLeft, d.pieLabelLeft);
        restore_field(a.pieLabelRight, d.pieLabelRight);
        break;
    case ResetGroup::Piev:
        restore_field(a.pieVectorStyle, d.pieVectorStyle);
        restore_field(a.pieVectorType, d.pieVectorType);
        break;
    case ResetGroup::Polc:
        restore_field(a.curveMode, d.curveMode);
        break;
    case ResetGroup::Rgtl:
        restore_field(a.rightLabels, d.rightLabels);
        break;
    case ResetGroup::Rvyn:
        restore_field(a.reverseYName, d.reverseYName);
        break;
    case ResetGroup::Scal:
        restore_field(a.scalingType, d.scalingType);
        break;
    case ResetGroup::Setg:
        restore_field(a.axisPartMode, d.axisPartMode);
        break;
    // SETR gives one plot unit, not the plot default of 0.1 mm converted.
    case ResetGroup::Setr:
        // Both entries are written as 1 directly rather than taken from d.rectSize, which holds
        // the clamped jqquni value and may be larger.
        a.rectSize[0] = 1;
        a.rectSize[1] = 1;
        break;
    case ResetGroup::Sets:
        restore_field(a.autoScale, d.autoScale);
        break;
    case ResetGroup::Splm:
        restore_field(a.splineOrder, d.splineOrder);
        restore_field(a.splinePoints, d.splinePoints);
        break;
    case ResetGroup::Symr:
        restore_field(a.symbolAngle, d.symbolAngle);
        break;
    case ResetGroup::Thkc:
        restore_field(a.curveThickness, d.curveThickness);
        break;
    case ResetGroup::Tick:
        restore_field(a.ticksPerLabel, d.ticksPerLabel);
        break;
    case ResetGroup::Ticl:
        restore_field(a.majorTickLength, d.majorTickLength);
        restore_field(a.minorTickLength, d.minorTickLength);
        break;
    case ResetGroup::Ticp:
        restore_field(a.tickPosition, d.tickPosition);
        break;
    case ResetGroup::Timo:
        restore_field(a.timeColon, d.timeColon);
        break;
    case ResetGroup::Titl:
        restore_field(a.titleLines, d.titleLines);
        break;
    case ResetGroup::Vkxb:
        restore_field(a.colourBarShiftX, d.colourBarShiftX);
        break;
    case ResetGroup::Vkyb:
        restore_field(a.colourBarShiftY, d.colourBarShiftY);
        break;
    case ResetGroup::Vkyt:
        restore_field(a.titleShift, d.titleShift);
        break;
    case ResetGroup::Widb:
        restore_field(a.colourBarWidth, d.colourBarWidth);
        break;
    // Any other group value leaves the axis record unchanged; the defaults built in d are simply
    // discarded.
    default:
        break;
    }
}

} // namespace kavrix
