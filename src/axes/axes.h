// The 2D axis systems and charts as the other folders see them: their block
// of the per-thread record and the routines other subsystems call.
#pragma once
#ifndef KAVRIX_BUILDING
#error "axes.h is internal to the Kavrix library"
#endif

namespace kavrix {

struct GlobalRecord;
enum class ResetGroup : int;

inline constexpr int kLegendSlots = 80; // legend lines that can carry a sample

// Per-axis settings are arrays of three: index 0 X, 1 Y, 2 Z.
// The points of an interpolated curve at the start of every plot (splmod).
inline constexpr int kDefaultSplinePoints = 200;

struct AxisFields {
    int nanCount;          // NaN data points skipped in the current plot, for the protocol
    int outOfScalingCount; // points found outside the axis scaling in the current plot
    int tickReversed;      // 1 when the next tick is drawn from its far end; 0 at plot start

    // Axis system geometry and switches
    int axisSystemType;    // open axis system: 0 cartesian, 1 polar, 2 map, 3 3D, 4 Smith
    int axisClipWindow[4]; // clipping window of the axis system: left, top, right, bottom
    int axisPosition[2];   // lower-left corner of the axis system, plot units (no origin shift)
    int axisOrigin[2];     // axsorg: page position of the user origin, plot units
    int axisLength[3];     // axis lengths in plot units, at least 2
    int originGiven;       // 1 after axsorg, 0 after axspos
    int centreRequest;     // center: 1 centre the next axis system, 2 once done
    int graceMargin;       // grace: drawing may pass the axis system by this, -1 one unit inside
    int graceInUse;        // graceMargin of the open axis system
    int frameThickness;    // frame around the axis system, plot units, 0 none
    int frameColour;       // frmclr: colour of frames, -1 the current colour
    int twoAxesOnly;       // ax2grf: 1 only the lower X and the left Y axis
    int noAxisDrawing;     // nograf: 1 axis systems are computed but not drawn
    int axisPartMode[4];   // setgrf: lower X, right Y, upper X, left Y: 0 none .. 4 with name
    int crossedAxes;       // axstyp: 0 RECT, 1 CROS
    int smithAdmittance;   // axstyp: 0 IMPE, 1 ADMI (Smith charts)
    int axisBackground;    // axsbgd: colour inside the axis system, -1 none
    int graf3Active;       // 1 while a colour axis system is open
    int zLabelExpand;      // expzlb: 0 NONE, 1 FIRS, 2 BOTH
    int polarLabelsHorizontal; // labtyp POL: 1 angle labels horizontal
    int polarZero;             // polmod: direction of angle 0 in quarter turns from the right
    int polarClockwise;        // polmod: 1 angles run clockwise
    int timeColon;             // timopt: 1 time labels join hours, minutes, seconds with ":"
    int timeLabelForm;         // form of time labels, 0 by default
    int logTickMode;           // logtic: 0 AUTO, 1 FULL
    int negLogOn;              // neglog: 1 non-positive values are replaced on log axes
    double negLogValue;        // neglog: log10 of the replacement value
    int rightLabels;           // rgtlab: 1 user labels right-justified
    int reverseYName;          // rvynam: 1 Y name and vertical right labels read upwards
    int majorTickLength;       // ticlen: major tick length, plot units 1..10000, signed while drawn
    int minorTickLength;       // ticlen: minor tick length, plot units 1..10000
    int nameHeight;            // hname: height of axis names, plot units 1..10000
    double box3dLength[3];     // axis3d: lengths of the 3D box, > 0
    int axis3dLabelStyle;      // labl3d: 0 STAN, 1 HORI, 2 PARA, 3 OTHE
    int baseTransformOn;       // 1 while the base transformation applies
    double baseTransform[6];   // x' = a x + b y + c, y' = d x + e y + f: (a, b, c, d, e, f)
    double clipCircle[3]; // clipping circle of polar and azimuthal systems: centre x, y, radius

    // Scaling of the open 2D axis system (exponents of ten on logarithmic axes)
    double xScale[4];   // X begin, end, first label and label step as given to the system
    double yScale[4];   // the same for Y
    double xFactor;     // plot units per user X unit: (X length - 1) / (X end - X begin)
    double yFactor;     // plot units per user Y unit
    double xPlotStart;  // plot X of the X begin (no origin shift)
    double yPlotStart;  // plot Y of the Y begin, the lower edge (no origin shift)
    double xyLimits[4]; // X min, X max, Y min, Y max in plain user values, ascending
    int axisEnd[2];     // upper-right corner of the axis system, plot units (no origin shift)
    int sideAxisLineOn; // exchange copies of one side's settings while it is drawn
    int sideTicksPerLabel;
    int sideLabelType;
    char sideAxisName[133];

    // Per-axis settings
    int axisLineOn[3];           // noline: 1 the axis line is drawn
    int ticksPerLabel[3];        // ticks: ticks per label step, 0..1000
    int labelType[3];            // labels: 0 NONE .. 16 XEXP
    int labelClass[3];           // 0 numbers, 1 times, 2 degrees, 3 dates (follows labelType)
    int logLabelStyle[3];        // 1 powers of ten, 2 plain numbers, 3 exponents only
    int expLabelStyle[3];        // 1 for EXP, XEXP and CLOG, else 0
    int scalingType[3];          // axsscl: 0 linear, 1 logarithmic
    int labelDigits[3];          // decimals of labels, -1 integer labels
    int autoDigits[3];           // 1 decimals chosen from the first label and step
    int tickPosition[3];         // ticpos: 0 LABE, 1 REVE, 2 CENT
    int labelPosition[3];        // labpos: 0 TICK, 1 CENT, 2 SHIF
    int labelOrientation[3];     // labtyp: 0 HORI, 1 VERT
    int labelJustify[3];         // labjus: 0 AUTO, 1 LEFT, 2 RIGH, 3 OUTW, 4 INWA
    int axisEnds[3];             // axends: 0 NONE .. 6 LAST
    int labelDistance[3];        // labdis: ticks to labels, plot units
    int nameDistance[3];         // namdis: labels to axis name, plot units
    int nameJustify[3];          // namjus: 0 CENT, 1 LEFT, 2 RIGH
    int dateOrder[3];            // labmod FOR: 0 DMY .. 5 YMD
    int dateLanguage[3];         // labmod LAN: 0 ENGL, 1 GERM, 2 SPAN
    int dateMonthForm[3];        // labmod MON: 0 NAME .. 5 TINY
    int dateDayForm[3];          // labmod DAY: 0 NAME .. 4 LONG
    int dateYearForm[3];         // labmod YEA: 0 FULL, 1 SHOR, 2 NONE
    int dateCase[3];             // labmod CAS: 0 NONE, 1 UPPE
    int dateSeparator[3];        // labmod SEP: character code joining date parts, '-' by default
    int dateStep[3];             // labmod STE: 0 DAYS .. 7 QYEA
    int dateTickMode[3];         // ticmod: 0 NONE .. 7 HOUR
    int userLabelCount[3];       // mylab: highest user label number (negative: reverse order)
    int autoScale[3];            // setscl: 1 the axis is scaled from autoMin, autoMax
    double autoMin[3];           // setscl: data minimum
    double autoMax[3];           // setscl: data maximum
    int quickScaleOn[3];         // qplscl: 1 the quick plots use quickScale for X, Y, Z;
                                 // kept from plot to plot until qplscl releases it
    double quickScale[3][4];     // qplscl: begin, end, first label and step of X, Y, Z
    int gapOn[3];                // gapsiz: 1 curves break at gaps larger than gapSize
    double gapSize[3];           // gapsiz: gap threshold in user units
    int axisPartColours[3][4];   // axclrs: line, ticks, labels, name; -1 the current colour
    char axisNames[3][133];      // name: axis names, up to 132 characters
    char userLabels[3][100][33]; // mylab: user labels 1..100, up to 32 characters

    // Titles and the colour bar
    char titleLines[4][133]; // title lines 1..4, up to 132 characters
    char titleUnderline[4];  // per title line '1' underlined, else not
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
    int rectSizeMode;        // autres: 0 given by setres, 1 from point counts, 2 automatic,
                             // 3 both counts negative, 4 only X negative, 5 only Y negative
    int rectSizeGiven[2];    // autres: point counts along X and Y, 2..10000
    int rect3dCounts[3];     // autres3d: point counts along X, Y and Z, 2..10000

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
    double circleSpacing;         // circsp: point spacing of circles and ellipses, plot units
    int textFrame;                // frmess: frame thickness around strings, 0 none
    int arrowColour;              // vecclr: colour of arrow heads, -1 current, -2 by length
    int arrowAngle;               // vecopt ANGL: half opening angle of two-stroke heads, degrees
    double arrowLength;           // vecopt LENG: head length as a fraction of the arrow
    double arrowScale;            // vecopt SCAL: scale of vector lengths, 0 automatic
    double arrowSize;             // vecopt SIZE: size factor of arrow heads
    int legendSlotCount;          // highest legend slot stored
    int legendCurveColours;       // legclr: 1 texts in their entry's colour
    int legendMultiLine;          // mixleg: 1 lines may hold several text lines
    int legendLayout;             // legtyp: 0 VERT, 1 HORI, 2 TABL
    int legendActive;             // 1 after legini
    int legendBackground;         // legbgd: colour behind the legend, -1 none
    int legendSelectCount;        // legsel: number of selected lines, -1 all

    // Label settings of bars, pies and contours (labels, labpos, labtyp, labdis, labclr)
    int barLabelKind;            // 0 none, 1 SECO .. 6 POSI
    int barLabelPosition;        // two-digit position code, 0 AUTO
    int barLabelColour;          // -1 the current colour
    int pieLabelKind;            // 0 NONE, 1 PERC, 2 DATA, 3 BOTH
    int pieLabelPosition;        // 0 INTE, 1 EXTE, 2 ALIG
    int pieLabelJustify;         // 0 CENT .. 5 INWA
    int pieLabelColour;          // -1 the current colour
    int contourLabelMode;        // 0 NONE, 1 FLOA, 2 CONL
    int contourLabelType;        // 0 HORI along the line, 1 VERT across it
    double contourLabelDistance; // path length between contour labels, plot units
    int contourLabelColour;      // -1 the colour of the line

    // Bars and pies
    int barType;                // bartyp: 0 VERT, 1 HORI, 2 3DVE, 3 3DHO
    int financialBarType;       // bartyp: 0 TICK, 1 CAND
    int barGroupCount;          // bargrp: bar sets side by side, 1..30
    int barGroupIndex;          // sets of the current group drawn so far
    int barCallCount;           // bars calls in the axis system
    int barWidthMode;           // barmod: 0 FIXE, 1 VARI
    int barAtTicks;             // barpos: 1 bars at the major ticks
    int barStartAtAxis;         // barpos: 1 bars start at the value axis
    int barColourCycle;         // chnbar: 0 NONE, 1 COLO, 2 PATT, 3 BOTH
    int barColours[3];          // barclr: front, side, top; -1 the current colour
    int barBorderColour;        // barbor: -1 no outline
    double bar3dDepth;          // baropt: depth of 3D bars, plot units, <= 0 automatic
    double bar3dAngle;          // baropt: direction of the depth, degrees
    int pieType;                // pietyp: 0 2D, 1 3D
    int pieExplodeAll;          // pieexp: 1 every segment moved out
    int pieColourCycle;         // chnpie: colour cycle of segments
    int pieColourCount;         // pieclr: colour pairs set
    int pieBorderColour;        // colour of segment outlines, -1 the current colour
    int pieVectorStyle;         // pievec: arrow form code of label pointers
    int pieVectorType;          // pievec: 0 BROK, 1 STRA, 2 NONE
    char pieLabelLeft[21];      // pielab: text before the value, up to 20 characters
    char pieLabelRight[21];     // pielab: text after the value
    double pieRotation;         // pierot: angle of the first segment, degrees
    double pie3dAngle;          // pieopt: view angle of 3D pies, degrees
    double pie3dThickness;      // pieopt: thickness factor of 3D pies
    double pieLabelDistance[2]; // pieval DIST: radial and horizontal label distance factors
    double pieGap;              // pieval GAP: segment edge to pointer tip, plot units
    int pieCallbackOn;          // 1 once a pie routine is registered
    int pieColours1[30];        // pieclr: top face colour per cycle entry, -1 the colour at piegrf
    int pieColours2[30];        // pieclr: side wall colour per cycle entry, -1 the segment colour
    double barGroupGap; // bargrp: > 0 fraction of a bar width, <= 0 plot units; kept by resall

    // Legend slots: entry k - 1 belongs to legend line k (1..80)
    int areaCurve;                     // 1 the last item drawn is shaded (pattern entry), 0 a curve
    int legendPattern[kLegendSlots];   // fill pattern; -1 a line entry
    int legendColour[kLegendSlots];    // colour of the sample (and of the text with legclr)
    int legendLineStyle[kLegendSlots]; // line style 0..7, -1 symbols only
    int legendThickness[kLegendSlots]; // parallel lines of the sample
    int legendLineWidth[kLegendSlots]; // line width, plot units
    int legendSymbol[kLegendSlots];    // symbol number, -1 none
    int legendMarkerColour[kLegendSlots];    // symbol colour, -1 the entry colour
    int legendDashes[kLegendSlots][11];      // element count, then up to 10 dash lengths
    int legendLineColours[kLegendSlots][11]; // count, then up to 10 dash colours

    // The legend being built (legini .. legend)
    int legendLineCount;     // nlin of legini, 1..80
    int legendLineLength;    // nmaxln of legini, 1..256 characters per line
    char legendTitle[133];   // legtit: title, up to 80 characters
    double legendSpacing[6]; // PATT, MARG, LINE, SYMB, HSPA, DIST; >= 0 factors, < 0 plot units
    int legendTableCount;    // legtbl: columns of a table legend
    int legendTableDir;      // legtbl: 0 VERT fills down the columns, 1 HORI along the rows
    int legendCornerMode;    // 1 placed at a corner number, 0 at legendPosition
    int legendPosition[2];   // legpos: upper left corner, plot units
    int legendSelect[30];    // legsel: line numbers shown, in order
    int legendPatternsSet;   // 1 after legpat: slegnd leaves the slots alone
    char legendLineSet[81];  // '1' for each line legpat defined, blank otherwise
    int legendMaxExtent[2];  // largest width and height measured by leglin
    int legendWidth;         // width of the entries without margins, plot units
    int legendTitleWider;    // 1 once the title was found wider than the entries
};

void set_axes_first_use_defaults(GlobalRecord *ctx);

// Zeroes the per-plot counters of curves (NaN and out-of-scaling points) and
// starts the tick direction afresh; kavini.
void reset_axes_plot_counters(GlobalRecord *ctx);
// Counts n data values skipped because they are not numbers, for the
// protocol; other subsystems' plots (shaded surfaces) count theirs here too.
void count_skipped_nan(GlobalRecord *ctx, long long n);

// The axis block's plot defaults (resall), its part of reset, and the
// restart of the curve attribute cycle.
void fill_axes_plot_defaults(const GlobalRecord *ctx, AxisFields &out);
void reset_axes_group(GlobalRecord *ctx, ResetGroup group);
void resatt_fields(AxisFields &a);

// ---- The open 2D axis system -------------------------------------------------------------
// Positions are plot units without the origin shift, Y growing downwards.

// Checks one axis (range, step, length n, start nx, ny); 1 when it cannot
// be drawn, after the warnings of every fault found. The start is 64-bit:
// the axis systems check the page's first point against any origin shift.
int erraxs(GlobalRecord *ctx, double a, double e, double org, double step, int n, long long nx,
           long long ny);

// The checks of an axis placed alone (xaxis ... yaxlg, zaxis, zaxlg): finite
// scaling values (warning 2), side 0 or 1, length and start within the plot
// limit (warning 2 with the offending value), then erraxs. ny becomes the
// start's Y in plot coordinates (turned when the page origin is at the bottom).
bool check_single_axis(GlobalRecord *ctx, double a, double e, double org, double step, int n,
                       int side, int nx, int &ny);
// Stores the scaling of a 2D system: scales, factors, plot starts and limits.
void sxyscl(GlobalRecord *ctx, double xa, double xe, double xo, double xstep, double ya, double ye,
            double yo, double ystep);
// Centres the axis system with everything around it on the page.
void newori(GlobalRecord *ctx);
// Extent beyond the axis of ticks, labels and name on side 0 lower X,
// 1 right Y, 2 upper X, 3 left Y.
int jqqdist(GlobalRecord *ctx, int side);
// Clipping window, upper-right corner and clipping circle of an nx by ny system.
void setclp(GlobalRecord *ctx, int nx, int ny);
// Restricts the axis settings of side 1..4 to what axisPartMode allows
// (flag 0) and gives the user's settings back (flag 1).
void sgrafp(GlobalRecord *ctx, int side, int flag);
// Plot length of a user length in polar and Smith systems, else 0.
int jqqglen(GlobalRecord *ctx, double x);
// The filled background of the open axis system, when one is set.
void qqaxsbgd(GlobalRecord *ctx);

// False after warning 2 with the length when an axis length of the next
// system lies beyond the plot limit.
bool axis_lengths_usable(GlobalRecord *ctx);

// Opens the cartesian system of graf on a record at hand: checks, scales,
// places and draws it and leaves level 2; false at level 1 after the
// warnings when the scaling cannot be used.
bool open_cartesian_system(GlobalRecord *ctx, double xa, double xe, double xor_, double xstep,
                           double ya, double ye, double yor, double ystep);

// ---- The colour axis system -----------------------------------------------------------------

// Stores the first label and step of the colour scale (zScale 2 and 3).
void setzsc(GlobalRecord *ctx, double zor, double zstep);
// Draws a colour bar of length n (plot units) from (x, y): the strip of the
// colours colourRangeStart..colourRangeEnd and its axis from za to ze,
// linear (scaling 0) or logarithmic (1, exponents). A horizontal bar runs
// to the right from its lower left corner with its axis below (side 0) or
// above (1); a vertical one runs upwards from its lower left corner with its
// axis right (side 0) or left (1).
void colbar(GlobalRecord *ctx, double za, double ze, double zor, double zstep, int n, int scaling,
            bool horizontal, const char *name, int side, int x, int y);
// Widens a logarithmic scale (exponents) to whole decades: the begin and
// first label always, the end too with mode 2 (BOTH).
void newzsc(const GlobalRecord *ctx, double &za, double &ze, double &zor, int mode);
// Width w and height h of coloured rectangles that fill lx by ly plot units
// with nx by ny points, at least 1; one more on file devices to overlap.
void gautrs(const GlobalRecord *ctx, int &w, int &h, int nx, int ny, int lx, int ly);
// Extent of the Z labels and name beside a colour bar (horizontal: a bar at
// the bottom or top), as the centring and the titles reserve it.
int colour_bar_label_extent(GlobalRecord *ctx, bool horizontal);

// ---- The base transformation ------------------------------------------------------------

// Starts the base transformation: the identity, switched on, unless one is
// in force already (then nothing changes). The 2D and 3D transformation
// routines call it before they combine their matrix into it.
void btrini(GlobalRecord *ctx);

// ---- Conversions ------------------------------------------------------------------------

// User to plot coordinates (doubles, no origin shift) in cartesian, polar
// and Smith systems; the cartesian branch clamps to +-1e6.
void qqrel2(GlobalRecord *ctx, double x, double y, double &xp, double &yp);
// The same, and the map projections when a map system is open.
void qqpos2(GlobalRecord *ctx, double x, double y, double &xp, double &yp);
// qqpos2 for the routines that hand the position back as doubles: projected
// map points keep their true position however far off the page it lies
// (qqpos2 keeps them within the plot limit for drawing).
void exact_plot_position(GlobalRecord *ctx, double x, double y, double &xp, double &yp);
// The cartesian branch of qqrel2 on linear axes, its fields read once: for
// loops over the points of long curves.
struct LinearConversion {
    double xScaleStart, xFactor, xPlotStart;
    double yScaleStart, yFactor, yPlotStart;
    void operator()(double x, double y, double &xp, double &yp) const;
};
// Fills c and returns true when qqrel2 is that conversion in the open system.
bool linear_conversion(const GlobalRecord *ctx, LinearConversion &c);
// Reflection coefficient of an impedance and back, without a level check.
void reflection_coefficient(const GlobalRecord *ctx, double r, double x, double &u, double &v);
void impedance_of(const GlobalRecord *ctx, double u, double v, double &r, double &x);

// ---- Scaling, axes and labels -------------------------------------------------------------

// Replaces begin, end, first label and step of axis 1 X, 2 Y, 3 Z by the
// automatic scaling when setscl switched it on for that axis.
void gscale(GlobalRecord *ctx, double &a, double &e, double &org, double &step, int axis);
// Draws one axis: line, ticks, labels and name. side 0 labels below an X
// axis or right of a Y axis, 1 above or left; scaling 0 linear, 1 log.
void daxis(GlobalRecord *ctx, double a, double e, double org, double step, int n, const char *name,
           int side, int px, int py, int scaling, int axis);
// Ticks of an axis: t intervals per label step (0 none), lengths signed
// for the side they point to, tickpos 0 LABE, 1 REVE, 2 CENT.
void markx(GlobalRecord *ctx, double a, double e, double org, double step, int n, int minor,
           int major, int t, int px, int py, int scaling, int tickpos, int axis);
// Gives the tick lengths the sign of side 0 or 1, reversed for REVE.
void settic(GlobalRecord *ctx, int side, int tickpos);
// Width of the widest label of an axis.
int maxnuy(GlobalRecord *ctx, double e, double org, double step, int axis);
// Label text of value v, index k, into out (at most size - 1 characters).
void glabxy(GlobalRecord *ctx, double v, int k, int scaling, int axis, char *out, int size);
// Decimals needed to show x exactly, -1 for whole numbers.
int jqqdig(double x);

// The longest axis and the farthest start of an axis in plot units (100 m
// at 0.1 mm): sums of a few such coordinates and distances stay in an int.
inline constexpr int kMaxPlotExtent = 1000000;

// Plot coordinates of cartesian systems are kept within +-kMaxPlotExtent, a
// distance the pen's integer conversions can hold; NaN passes unchanged.
inline double clamp_plot(double v)
{
    if (v > kMaxPlotExtent) return kMaxPlotExtent;
    if (v < -kMaxPlotExtent) return -kMaxPlotExtent;
    return v;
}

inline void LinearConversion::operator()(double x, double y, double &xp, double &yp) const
{
    xp = clamp_plot((x - xScaleStart) * xFactor + xPlotStart);
    yp = clamp_plot(yPlotStart - (y - yScaleStart) * yFactor);
}
// A label or name distance as the placement uses it, within the extent.
inline int bounded_distance(int v)
{
    return v > kMaxPlotExtent ? kMaxPlotExtent : v < -kMaxPlotExtent ? -kMaxPlotExtent : v;
}

// A position computed in 64 bits from user shifts, spaces, origins and
// corners, kept where the axis routines can add lengths to it without
// leaving an int.
inline int bounded_position(long long v)
{
    const long long limit = 2LL * kMaxPlotExtent;
    return static_cast<int>(v > limit ? limit : v < -limit ? -limit : v);
}

// Labels and ticks an axis may have: a step that would give more is refused
// with a warning instead of drawing for minutes (or looping on huge spans).
inline constexpr double kMaxAxisLabels = 100000.0;
inline constexpr double kMaxAxisTicks = 1000000.0;

// ---- Curves, legends and charts -----------------------------------------------------------

// Frees the user symbol's outline; accepts a record without one, may run twice.
void release_axes_records(GlobalRecord *ctx);

// 1 after warning 27 when axis 1..3 is logarithmic (without neglog) and a
// value is not above 0 (NaN included), else 0.
int jqqlgx(GlobalRecord *ctx, const double *values, int n, int axis);
// jqqlgx of x on X and of y on Y: the number of axes that failed.
int jqqlog(GlobalRecord *ctx, const double *x, const double *y, int n);
// 1 when the step from (x0, y0) to (x1, y1) is a gap of the curve.
int jqqgap(const GlobalRecord *ctx, double x1, double x0, double y1, double y0);
// Reports points outside the axis scaling, one uncounted message each.
void chkscl(GlobalRecord *ctx, const double *x, const double *y, int n);
// The automatic attribute change of chnatt, on a record at hand.
void chnatt_fields(GlobalRecord *ctx);
// Stores the current drawing attributes in legend slot n (1..80).
void slegnd(GlobalRecord *ctx, int n);
// Outlines (area outlines on) and fills (a pattern set) the ellipse arc
// around (xm, ym) with the radii r1, r2 from alpha to beta degrees, turned
// by theta degrees; to_centre closes it to a pie slice.
void elpsln(GlobalRecord *ctx, int xm, int ym, int r1, int r2, double alpha, double beta,
            double theta, bool keep_line_style, bool to_centre);

// The colour scale that maps Z values to colour indices. setzpa stores the Z
// range za..ze (exponents on a logarithmic Z axis) with its limits and
// factor; jqqclr gives the colour index of z, the underflow and overflow
// colours of the table outside the limits. jqqclr sets no colour.
void setzpa(GlobalRecord *ctx, double za, double ze);
int jqqclr(const GlobalRecord *ctx, double z);

// Coloured points of the colour axis system, in the colour jqqclr gives z.
// ckpkt2 gives 0 for a point inside the X and Y limits, 1 when X lies
// outside, 2 when Y does, reporting such a point as chkscl does. rpoint
// draws a w by h box (plot units) centred on (x, y), or a single pixel in
// colour point mode PIXE on screens and rasters; rpoint2 fills the box
// between the user corners (x1, y1) and (x2, y2). Both leave out points in
// the underflow colour after nobgd and count points without a number.
int ckpkt2(GlobalRecord *ctx, double x, double y);
void rpoint(GlobalRecord *ctx, double x, double y, double z, int w, int h);
void rpoint2(GlobalRecord *ctx, double x1, double y1, double x2, double y2, double z);

} // namespace kavrix
