// The 2D axis systems and charts as the other folders see them: their block
// of the per-thread record and the routines other subsystems call.
#pragma once
#ifndef KAVRIX_BUILDING
#error "axes.h is internal to the Kavrix library"
#endif

namespace kavrix {

struct GlobalRecord;
enum class ResetGroup : int;

// Per-axis settings are arrays of three: index 0 X, 1 Y, 2 Z.
struct AxisFields {
    int nanCount; // NaN data points skipped in the current plot, for the protocol
    int outOfScalingCount; // points found outside the axis scaling in the current plot

    // Axis system geometry and switches
    int axisSystemType;     // open axis system: 0 cartesian, 1 polar, 2 map, 3 3D, 4 Smith
    int axisClipWindow[4];  // clipping window of the axis system: left, top, right, bottom
    int axisPosition[2];    // lower-left corner of the axis system, plot units (no origin shift)
    int axisOrigin[2];      // axsorg: page position of the user origin, plot units
    int axisLength[3];      // axis lengths in plot units, at least 2
    int originGiven;        // 1 after axsorg, 0 after axspos
    int centreRequest;      // center: 1 centre the next axis system, 2 once done
    int graceMargin;        // grace: drawing may pass the axis system by this, -1 one unit inside
    int graceInUse;         // graceMargin of the open axis system
    int frameThickness;     // frame around the axis system, plot units, 0 none
    int frameColour;        // frmclr: colour of frames, -1 the current colour
    int twoAxesOnly;        // ax2grf: 1 only the lower X and the left Y axis
    int noAxisDrawing;      // nograf: 1 axis systems are computed but not drawn
    int axisPartMode[4];    // setgrf: lower X, right Y, upper X, left Y: 0 none .. 4 with name
    int crossedAxes;        // axstyp: 0 RECT, 1 CROS
    int smithAdmittance;    // axstyp: 0 IMPE, 1 ADMI (Smith charts)
    int axisBackground;     // axsbgd: colour inside the axis system, -1 none
    int graf3Active;        // 1 while a colour axis system is open
    int zLabelExpand;       // expzlb: 0 NONE, 1 FIRS, 2 BOTH
    int polarLabelsHorizontal; // labtyp POL: 1 angle labels horizontal
    int polarZero;          // polmod: direction of angle 0 in quarter turns from the right
    int polarClockwise;     // polmod: 1 angles run clockwise
    int timeColon;          // timopt: 1 time labels join hours, minutes, seconds with ":"
    int timeLabelForm;      // form of time labels, 0 by default
    int logTickMode;        // logtic: 0 AUTO, 1 FULL
    int negLogOn;           // neglog: 1 non-positive values are replaced on log axes
    double negLogValue;     // neglog: log10 of the replacement value
    int rightLabels;        // rgtlab: 1 user labels right-justified
    int reverseYName;       // rvynam: 1 Y name and vertical right labels read upwards
    int majorTickLength;    // ticlen: major tick length, plot units 1..10000, signed while drawn
    int minorTickLength;    // ticlen: minor tick length, plot units 1..10000
    int nameHeight;         // hname: height of axis names, plot units 1..10000
    double box3dLength[3];  // axis3d: lengths of the 3D box, > 0
    int axis3dLabelStyle;   // labl3d: 0 STAN, 1 HORI, 2 PARA, 3 OTHE
    int baseTransformOn;    // 1 while the base transformation applies
    double baseTransform[6]; // x' = a x + b y + c, y' = d x + e y + f: (a, b, c, d, e, f)
    double clipCircle[3];    // clipping circle of polar and azimuthal systems: centre x, y, radius

    // Per-axis settings
    int axisLineOn[3];       // noline: 1 the axis line is drawn
    int ticksPerLabel[3];    // ticks: ticks per label step, 0..1000
    int labelType[3];        // labels: 0 NONE .. 16 XEXP
    int labelClass[3];       // 0 numbers, 1 times, 2 degrees, 3 dates (follows labelType)
    int logLabelStyle[3];    // 1 powers of ten, 2 plain numbers, 3 exponents only
    int expLabelStyle[3];    // 1 for EXP, XEXP and CLOG, else 0
    int scalingType[3];      // axsscl: 0 linear, 1 logarithmic
    int labelDigits[3];      // decimals of labels, -1 integer labels
    int autoDigits[3];       // 1 decimals chosen from the first label and step
    int tickPosition[3];     // ticpos: 0 LABE, 1 REVE, 2 CENT
    int labelPosition[3];    // labpos: 0 TICK, 1 CENT, 2 SHIF
    int labelOrientation[3]; // labtyp: 0 HORI, 1 VERT
    int labelJustify[3];     // labjus: 0 AUTO, 1 LEFT, 2 RIGH, 3 OUTW, 4 INWA
    int axisEnds[3];         // axends: 0 NONE .. 6 LAST
    int labelDistance[3];    // labdis: ticks to labels, plot units
    int nameDistance[3];     // namdis: labels to axis name, plot units
    int nameJustify[3];      // namjus: 0 CENT, 1 LEFT, 2 RIGH
    int dateOrder[3];        // labmod FOR: 0 DMY .. 5 YMD
    int dateLanguage[3];     // labmod LAN: 0 ENGL, 1 GERM, 2 SPAN
    int dateMonthForm[3];    // labmod MON: 0 NAME .. 5 TINY
    int dateDayForm[3];      // labmod DAY: 0 NAME .. 4 LONG
    int dateYearForm[3];     // labmod YEA: 0 FULL, 1 SHOR, 2 NONE
    int dateCase[3];         // labmod CAS: 0 NONE, 1 UPPE
    int dateSeparator[3];    // labmod SEP: character code joining date parts, '-' by default
    int dateStep[3];         // labmod STE: 0 DAYS .. 7 QYEA
    int dateTickMode[3];     // ticmod: 0 NONE .. 7 HOUR
    int userLabelCount[3];   // mylab: highest user label number (negative: reverse order)
    int autoScale[3];        // setscl: 1 the axis is scaled from autoMin, autoMax
    double autoMin[3];       // setscl: data minimum
    double autoMax[3];       // setscl: data maximum
    int gapOn[3];            // gapsiz: 1 curves break at gaps larger than gapSize
    double gapSize[3];       // gapsiz: gap threshold in user units
    int axisPartColours[3][4]; // axclrs: line, ticks, labels, name; -1 the current colour
    char axisNames[3][133];    // name: axis names, up to 132 characters
    char userLabels[3][100][33]; // mylab: user labels 1..100, up to 32 characters

    // Titles and the colour bar
    char titleLines[4][133]; // title lines 1..4, up to 132 characters
    int titleHeight;         // height of titles, 0 the character height
    int titlePosition;       // 0 ABOV, 1 BELO
    int titleShift;          // shift of titles upwards, plot units
    int titleJustify;        // 0 CENT, 1 LEFT, 2 RIGH
    int colourBarOn;         // 1 graf3 draws the colour bar
    int colourBarWidth;      // width of the colour bar, plot units 0..10000
    int colourBarSpace;      // space between axis system and colour bar, plot units
    int colourBarShiftX;     // extra shift of the colour bar to the right
    int colourBarShiftY;     // extra shift of the colour bar upwards
    int colourBarFrame;      // frame thickness around the bar, 0 none
    int colourBarPosition;   // 0 FIXE, 1 LEFT, 2 RIGH, 3 BOTT, 4 TOP
    int colourBarJustify;    // 0 STAR, 1 CENT, 2 END
    double zScale[4];        // colour scale: Z begin, end, first label, step (exponents on a
                             // logarithmic Z axis); kept from plot to plot
    double zLimits[2];       // colour scale: Z minimum and maximum in user values, ascending
    double zColourFactor;    // colour indices per Z unit of the scale, 0 for an empty Z range
    int rectSize[2];         // setres: width and height of coloured rectangles, plot units
    int rectSizeMode;        // 1 rectangle sizes computed automatically

    // Curves, symbols and legends
    int curveMode;         // polcrv: 0 LINE .. 8 CURV
    int attrChangeMode;    // chncrv: 0 NONE, 1 COLO, 2 LINE, 3 BOTH
    int curvesPerAttr;     // inccrv: curves drawn with the same attributes
    int curvesSinceChange; // curves since the last attribute change
    int attrIndex;         // entry 1..30 of the attribute cycles in use
    int curveCount;        // number of the next legend entry
    int legendPending;     // 1 the next curve stores its attributes in legend slot curveCount
    int markerStep;        // incmrk: 0 lines, n symbols at every n-th point, -n symbols only
    int markerSymbol;      // marker: symbol drawn at the points
    int markerColour;      // mrkclr: colour of symbols, -1 the curve's colour
    int curveThickness;    // thkcrv: width of curves drawn as parallel lines, plot units
    double lineShift;      // sideways shift of the line being drawn, plot units
    double barWidth;       // barwth: > 0 fraction of the point spacing, <= 0 plot units
    int skipUnderflow;     // nobgd: 1 points in the underflow colour are not drawn
    int splineOrder;       // splmod: degree of spline pieces, 2..10
    int splinePoints;      // splmod: points of an interpolated curve
    int shadedCurveCount;  // shdcrv calls in the axis system
    int symbolCount;       // highest symbol number
    int symbolSize;        // hsymbl: symbol size, plot units
    double symbolAngle;    // symrot: rotation of symbols, degrees
    int userSymbolNumber;  // mysymb: number under which the user symbol is drawn
    int userSymbolPoints;  // mysymb: points of the user symbol's outline, 0 no user symbol
    int userSymbolFill;    // mysymb: 1 the user symbol is filled, 0 only outlined
    double *userSymbolOutline[2]; // mysymb: X and Y of the outline, symbol sizes about the centre
    double circleSpacing;  // circsp: point spacing of circles and ellipses, plot units
    int textFrame;         // frmess: frame thickness around strings, 0 none
    int arrowColour;       // vecclr: colour of arrow heads, -1 current, -2 by length
    int arrowAngle;        // vecopt ANGL: half opening angle of two-stroke heads, degrees
    double arrowLength;    // vecopt LENG: head length as a fraction of the arrow
    double arrowScale;     // vecopt SCAL: scale of vector lengths, 0 automatic
    double arrowSize;      // vecopt SIZE: size factor of arrow heads
    int legendSlotCount;   // highest legend slot stored
    int legendCurveColours; // legclr: 1 texts in their entry's colour
    int legendMultiLine;   // mixleg: 1 lines may hold several text lines
    int legendLayout;      // legtyp: 0 VERT, 1 HORI, 2 TABL
    int legendActive;      // 1 after legini
    int legendBackground;  // legbgd: colour behind the legend, -1 none
    int legendSelectCount; // legsel: number of selected lines, -1 all

    // Label settings of bars, pies and contours (labels, labpos, labtyp, labdis, labclr)
    int barLabelKind;           // 0 none, 1 SECO .. 6 POSI
    int barLabelPosition;       // two-digit position code, 0 AUTO
    int barLabelColour;         // -1 the current colour
    int pieLabelKind;           // 0 NONE, 1 PERC, 2 DATA, 3 BOTH
    int pieLabelPosition;       // 0 INTE, 1 EXTE, 2 ALIG
    int pieLabelJustify;        // 0 CENT .. 5 INWA
    int pieLabelColour;         // -1 the current colour
    int contourLabelMode;       // 0 NONE, 1 FLOA, 2 CONL
    int contourLabelType;       // 0 HORI along the line, 1 VERT across it
    double contourLabelDistance; // path length between contour labels, plot units
    int contourLabelColour;     // -1 the colour of the line

    // Bars and pies
    int barType;           // bartyp: 0 VERT, 1 HORI, 2 3DVE, 3 3DHO
    int financialBarType;  // bartyp: 0 TICK, 1 CAND
    int barGroupCount;     // bargrp: bar sets side by side, 1..30
    int barGroupIndex;     // sets of the current group drawn so far
    int barCallCount;      // bars calls in the axis system
    int barWidthMode;      // barmod: 0 FIXE, 1 VARI
    int barAtTicks;        // barpos: 1 bars at the major ticks
    int barStartAtAxis;    // barpos: 1 bars start at the value axis
    int barColourCycle;    // chnbar: 0 NONE, 1 COLO, 2 PATT, 3 BOTH
    int barColours[3];     // barclr: front, side, top; -1 the current colour
    int barBorderColour;   // barbor: -1 no outline
    double bar3dDepth;     // baropt: depth of 3D bars, plot units, <= 0 automatic
    double bar3dAngle;     // baropt: direction of the depth, degrees
    int pieType;           // pietyp: 0 2D, 1 3D
    int pieExplodeAll;     // pieexp: 1 every segment moved out
    int pieColourCycle;    // chnpie: colour cycle of segments
    int pieColourCount;    // pieclr: colour pairs set
    int pieBorderColour;   // colour of segment outlines, -1 the current colour
    int pieVectorStyle;    // pievec: arrow form code of label pointers
    int pieVectorType;     // pievec: 0 BROK, 1 STRA, 2 NONE
    char pieLabelLeft[21]; // pielab: text before the value, up to 20 characters
    char pieLabelRight[21]; // pielab: text after the value
    double pieRotation;    // pierot: angle of the first segment, degrees
    double pie3dAngle;     // pieopt: view angle of 3D pies, degrees
    double pie3dThickness; // pieopt: thickness factor of 3D pies
    double pieLabelDistance[2]; // pieval DIST: radial and horizontal label distance factors
    double pieGap;         // pieval GAP: segment edge to pointer tip, plot units
    int pieCallbackOn;     // 1 once a pie routine is registered
};

void set_axes_first_use_defaults(GlobalRecord *ctx);

// Zeroes the per-plot counters of curves (NaN and out-of-scaling points); kavini.
void reset_axes_plot_counters(GlobalRecord *ctx);

// The axis block's plot defaults (resall), its part of reset, and the
// restart of the curve attribute cycle.
void fill_axes_plot_defaults(const GlobalRecord *ctx, AxisFields &out);
void reset_axes_group(GlobalRecord *ctx, ResetGroup group);
void resatt_fields(AxisFields &a);

// The colour scale that maps Z values to colour indices. setzpa stores the Z
// range za..ze (exponents on a logarithmic Z axis) with its limits and
// factor; jqqclr gives the colour index of z, the underflow and overflow
// colours of the table outside the limits. jqqclr sets no colour.
void setzpa(GlobalRecord *ctx, double za, double ze);
int jqqclr(const GlobalRecord *ctx, double z);

} // namespace kavrix
