// The device layer as the other folders see it: its block of the per-thread
// record (device selection, output file and its naming, the pen and its
// polyline buffer, the writers' states) and the routines of the layer that
// other subsystems call: the pen pipeline, stroking and clipping, device
// dispatch, colour selection and the output line buffer.
#pragma once
#ifndef KAVRIX_BUILDING
#error "device.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace kavrix {

struct GlobalRecord;
struct PdfWriter; // attached record of the PDF writer
struct WmfWriter; // attached record of the Windows metafile writer
struct Horizon;   // attached record of the hidden-line horizon (dhline)

// The open plot file: every writer goes through it (out_stream.cpp). The
// first failing write sticks in error, later writes are dropped, and closing
// reports it, so that a partial file is never reported as written.
struct OutStream {
    std::FILE *file; // null while no plot file is open
    int error;       // errno of the first failed write or close, 0 while all went well
};

inline constexpr int kPolylineCapacity = 100; // points of the pen buffer
inline constexpr int kLineBufferLength = 80;  // characters of one output text line
inline constexpr int kWindowCount = 8;        // screen windows 1 to 8
inline constexpr int kShieldTableWords = 1000; // words of the shielded-region table
// Longest psmeta text: a DSC header line holds at most 255 characters.
inline constexpr int kPsMetaLength = 255;

struct DeviceFields {
    // Device selection
    int deviceCode;        // selected device code, 0 before metafl
    char formatName[5];    // the device keyword, upper-cased, cut to four characters
    int previousScreenMode; // screen mode of the previous plot, -1 at first use
    int littleEndianHost;  // 1: binary formats swap bytes on output
    int cgmVersion;        // CGM version written, 1 or 4

    // Output file and its naming
    char outputFileName[257];    // plot file name, up to 256 characters
    char savedPlotFileName[257]; // the setfil name kept for later plots
    int plotFileNameState;       // 0 default name, 1 given by setfil, 2 kept for later plots
    OutStream outputFile;        // the open plot file
    int fileMode;             // filmod: 0 COUNT, 1 DELETE, 2 BREAK, 3 VERSION
    int fileNameSeparator;    // filopt SEPA: 0 "_", 1 "-", 2 none
    int fileNumberForm;       // filopt NUMB: 0 plain number, 1 zero-padded to the digit count
    int fileNumberDigits;     // filopt DIGI: 2..6, 4 at first use
    int includeScaling;       // filopt SCAL: 0 OFF, 1 PAGE, 2 VIEW; scaling of included files

    int metaflCalled;      // 1 after metafl: setpag then keeps the device
    int screenMode;        // effective screen mode of the plot: 0 erase, 1 no erase, 2 reverse
    int bitsPerPixel;      // colour depth of the output; 8 or less: the device works with indices
    double deviceScale;    // device units per plot unit
    int windowSystem;      // native window system of the output: 0 none, 1 Windows
    int kavfinCalled;      // 0 after kavini, 1 after kavfin
    int externalWindowMode; // 1 while output goes to a window given by the caller

    // Picture and window geometry (pixels)
    int windowX, windowY;           // window position
    int windowWidth, windowHeight;  // window, raster, Java and SVG picture size
    int currentWindowId;            // screen window 1..8 of this plot
    double windowScale[kWindowCount];        // deviceScale of each screen window
    int savedWindowX[kWindowCount], savedWindowY[kWindowCount];
    int savedWindowWidth[kWindowCount], savedWindowHeight[kWindowCount];
    int savedPageWidth[kWindowCount], savedPageHeight[kWindowCount]; // plot units

    // Output line buffer of the text formats and CGM: 80 characters, a line
    // feed and a terminating zero
    char lineBuffer[kLineBufferLength + 2];
    int lineBufferOn;   // 1 while the plot file has a line buffer (kavi02 to kavfin)
    int lineBufferSize; // line length, 80
    int lineBufferPos;  // characters in the buffer

    // Pen and polyline buffer (plot units; the buffer holds projected and
    // transformed points)
    double penX, penY;      // pen position with the origin shift, before projection
    int polylineCount;      // points in the buffer, 0..100
    int polylineCarried;    // 1 while the buffer holds only the point carried over a colour change
    double polylineX[kPolylineCapacity], polylineY[kPolylineCapacity];
    int gapPending;         // 1 after strtqq while a shifted line has not started

    // Stroking and the hidden-line horizon
    int inStroke;           // 1 while qqstrk runs: colour changes do not stroke again
    int horizonAllocated;   // 1 while the horizon exists
    Horizon *horizon;       // per page column: highest and lowest Y drawn (dhline)
    int horizonX, horizonY; // integer position of the hidden-line pen
    int surfaceSideActive;  // side colour set by the horizon: 0 none, 1 top, 2 bottom

    // Device dispatch
    int lastGksMode;          // last move/draw mode field of the GKSLIN file, 0 at its start
    double glLastX, glLastY;  // last point of OpenGL output
    int javaLastX, javaLastY; // last pen position of Java output, device units

    // Counters
    int vectorCount; // vectors drawn in the current plot, for the protocol

    // Colour
    int currentColour; // colour value last made current (index 0..255 or 0x01BBGGRR)

    // Line pattern of the pen
    int lineStyle;         // lintyp style 0..7
    int linePattern[10];   // dash element lengths in plot units, drawn and skipped in turn
    int linePatternCount;  // elements in use, 1..10; 1 is a solid line
    double dashRemaining;  // length left of the current element, plot units
    int dashPenUp;         // 0 while the current element draws, 1 while it skips
    int dashIndex;         // 1-based index of the current element
    int dashColourIndex;   // 1-based index of the next dash colour in lineColours

    // Shading patterns
    int shadingPattern;   // current pattern: 0..17 or a code angle*1000+type*100+density*10+cross
    int patternAngle;     // hatch angle in degrees, 0..179
    int patternType;      // type digit 0..7
    int patternDensity;   // density digit 0..9
    int patternCross;     // 1 cross-hatched
    double hatchDistance; // distance of the hatch lines, plot units
    int hatchGroupLines;  // lines drawn per group (types 2, 3, 4)
    int hatchGroupGap;    // lines skipped between groups (types 2, 3, 4)
    int scanFillActive;   // 1 while the scan-line filler runs
    int hatchSkipping;     // 1 while the current hatch line lies in a gap of its group
    int hatchDrawnCount;   // hatch lines counted in the current group
    int hatchSkippedCount; // hatch lines counted in the current gap
    int hatchAngle;        // degrees of the hatch lines being drawn, counter-clockwise on the page
    double hatchSin, hatchCos; // rotation of the hatch frame, read by the span routines

    // Shielded regions: records of 32-bit words, one after another (see
    // shield_regions.cpp for the layout), coordinates in plot units with the
    // origin shift
    int shieldTable[kShieldTableWords];
    int shieldTableLength;  // words of the region table in use, 0..1000
    int shieldCount;        // regions in the table
    int shieldNextId;       // identifiers given so far; a region gets this + 1
    int shieldUserCount;    // regions of source 0 (user) in the table
    int autoShield[5];      // MESS, SYMB, BARS, PIE, LEGE: 1 the element shields its own area
    int shieldSource;       // source of regions being added: 0 user, 1..5 the elements above
    int keepSurfaceHorizon; // shlsur: 1 surface grids keep their hidden-line horizon
    double shieldLastX, shieldLastY; // last point of the shielded pen, plot units
    int penProjectionSuspended; // 1 while points reach the pen already projected (boxes, frames)
    int penTransformSuspended;  // 1 while a region's frame is drawn without the base transformation

    // PostScript path buffer: device points (0.05 mm) of the pending path
    int psPointCount;               // points held, 0..100
    int psPathX[kPolylineCapacity]; // X of the points
    int psPathY[kPolylineCapacity]; // Y of the points
    int psMoveX, psMoveY;           // pen kept by a flush (mode 9): first point of the next path

    // Format options kept per plot
    int psFontMode;       // psmode: 0 NONE, 1 GREE, 2 ITAL, 3 BOTH (PostScript fonts for symbols)
    int psPageMode;       // psmode: 0 MULT (pages with DSC comments), 1 SING; kept across plots
    int psMetaSet;        // 1 while a psmeta header text is held
    char psMetaText[kPsMetaLength + 1]; // psmeta: one comment line for the PostScript header
    double metafileShift; // shift of CGM coordinates, plot units

    // Attached records, owned and freed by their writers
    PdfWriter *pdfWriter;
    WmfWriter *wmfWriter;
};

void set_device_first_use_defaults(GlobalRecord *ctx);

// The device block's plot defaults (resall) and its part of reset.
enum class ResetGroup : int;
void fill_device_plot_defaults(const GlobalRecord *ctx, DeviceFields &out);
void reset_device_group(GlobalRecord *ctx, ResetGroup group);

// Back to the default output device (GKSLIN) unless metafl chose one.
void select_default_device(GlobalRecord *ctx);

// Shading pattern selection: qqshdpat takes a standard pattern 0..17 or a
// code, qqmypat a code's digits (checked by the caller).
void qqshdpat(GlobalRecord *ctx, int n);
void qqmypat(GlobalRecord *ctx, int angle, int type, int density, int cross);

// Frees the attached records of the device layer; accepts null pointers and
// may run twice.
void release_device_records(GlobalRecord *ctx);

// Makes a plot or error file name unique according to fileMode. 0 when the
// (possibly changed) name may be created; otherwise the number of the warning
// to give (37, 168, 169 or 170), with its text stored by qqserr for numbers
// above 100. The caller holds the library lock.
int gfilnn(GlobalRecord *ctx, char *name, int capacity);

// Names and creates a new output file under the library lock: gfilnn, then an
// exclusive creation, naming again when another process took the name first.
// 0 with *file set, or the warning number (36 when the file cannot be made).
int create_named_file(GlobalRecord *ctx, char *name, int capacity, bool binary,
                      std::FILE **file);


// ---- Plot opening and closing ------------------------------------------------------------

// Shows the end-of-plot protocol of mode m in a message box (windowed
// applications).
void qqmprc(GlobalRecord *ctx, int mode);

// ---- Output files -----------------------------------------------------------------------

// Device code of a keyword, 0 after warning 2 for an unknown one.
int qqgdnr(GlobalRecord *ctx, const char *keyword);

// Writes the default file extension of a device code into buffer (at most
// length characters, NUL-terminated) and returns its length: "java" for 701,
// three blanks for devices without a file.
int qqgfxt(int code, char *buffer, int length);

// Opens map data file n (0..17 map files, 21..24 shorelines or rivers, 25 the
// user map file) for reading; null after warning 36.
std::FILE *sopnfl(GlobalRecord *ctx, int n);

// Appends n bytes to the output line buffer; a full line is written first.
void qqsbuf(GlobalRecord *ctx, const char *text, int n);

// Appends the words of text with word wrapping; n = -1 ends the current line.
void qpsbuf(GlobalRecord *ctx, const char *text, int n);

// Writes a non-empty line buffer (kavfin): a text line with its line feed,
// or the last CGM record padded with blanks.
void flush_line_buffer(GlobalRecord *ctx);

// ---- Pen pipeline -----------------------------------------------------------------------

void strtqq(GlobalRecord *ctx, double x, double y); // start a line (origin shift added)
void connqq(GlobalRecord *ctx, double x, double y); // draw to a point (origin shift added)
void qqmove(GlobalRecord *ctx, double x, double y); // stroke and start a polyline
void qqdraw(GlobalRecord *ctx, double x, double y); // append a point to the polyline
void lineqq(GlobalRecord *ctx, int x1, int y1, int x2, int y2);
void xline(GlobalRecord *ctx, const double *xs, const double *ys);
void inityp(GlobalRecord *ctx);                     // restart the dash pattern
// Strokes the pen, then makes lengths (n of them, checked) the dash pattern.
void set_dash_pattern(GlobalRecord *ctx, const int *lengths, int n);
double qqatan(double a, double b);
void qqprj3d(GlobalRecord *ctx, double &x, double &y);
void btrf01(GlobalRecord *ctx, double &x, double &y);

// ---- Stroking, clipping and the horizon ---------------------------------------------------

void qqstrk(GlobalRecord *ctx);                     // stroke and empty the polyline buffer
void clip2d(GlobalRecord *ctx, double x1, double y1, double x2, double y2);
int jqqclp(GlobalRecord *ctx, double x, double y); // 1 outside the clipping area
void dhline(GlobalRecord *ctx, double x, double y, int mode);
void release_horizon(GlobalRecord *ctx); // frees the horizon; accepts none

// ---- Device dispatch and colours ----------------------------------------------------------

// A pen move (mode 3) or draw (mode 2) in plot units with the origin added,
// converted to device units and handed to the selected device.
void xjdraw(GlobalRecord *ctx, double x, double y, int mode);

void qqsclr(GlobalRecord *ctx, int colour);         // set the current colour
int qqgidx(GlobalRecord *ctx, int r, int g, int b); // nearest table entry
void gbyt03(int entry, int &r, int &g, int &b);     // split a packed table entry
// Red, green and blue 0..255 of a colour value: an explicit colour's bytes,
// or the table entry of an index taken modulo 256.
void colour_components(const GlobalRecord *ctx, int colour, int &r, int &g, int &b);
void shwvlt(GlobalRecord *ctx);                     // colour table to devices keeping a copy

// ---- Pages and the screen driver glue -----------------------------------------------------

// The colour-map hook of setind: nothing to do on this system.
void cmap(GlobalRecord *ctx, int index, int r, int g, int b);

// Reads n 32-bit values of a map data file; 1 at the end of the file, else 0.
int qqgmap(GlobalRecord *ctx, std::int32_t *buffer, int n, std::FILE *file);

// Splits a 16-bit word into its low and high bytes, each signed -128..127.
void gbyt01(int word, int &low, int &high);

// The next 16-bit big-endian word of a CGM file from a buffer of 40 words,
// refilled when index reaches 40 or reload is 1. False at the end of the
// file, after error 194.
bool gbyte2(GlobalRecord *ctx, std::FILE *file, int &word, int &reload, int &index,
            std::uint16_t *buffer);

// Passes an option code and value to the screen driver; codes 0 and 1 also
// set externalWindowMode.
void qqwext(GlobalRecord *ctx, int code, int value);

// ---- Line attributes as the device receives them ------------------------------------------

enum class LineAttribute {
    Width,      // line width in units of 0.05 mm on paper (PostScript device units)
    Cap,        // 0 cut, 1 round, 2 extended by half the width
    Join,       // 0 miter, 1 round, 2 bevel
    MiterLimit, // ratio of the miter length to the line width, >= 1
};

// Hands a line attribute to the writer of the output device, when it takes
// line attributes; the line attribute setters call it after flushing the pen.
void send_line_attribute(GlobalRecord *ctx, LineAttribute which, double value);

// Selects line style 0..7 (solid, dot, dash, chain dash, chain dot, medium
// dash, long dot, long dash) as lintyp does, without a level check.
void set_line_style(GlobalRecord *ctx, int n);

// ---- Device primitives: areas, boxes, frames, symbols and pixels --------------------------
// Coordinates are plot units without the origin shift unless said otherwise.

// Fills the polygon of n points in the current colour and shading pattern:
// natively where the device can, else as an outline (solid pattern) and
// hatch lines. The arrays are work space and may be changed.
void dareaf(GlobalRecord *ctx, double *xs, double *ys, int n);

// The span routine of the area fill: one hatch line given in the rotated
// hatch frame, turned back and drawn through the pen. Changes xs, ys.
void dlinef(GlobalRecord *ctx, double *xs, double *ys);

// Outline of a polygon through the pen, closed back to its first point.
void arealx(GlobalRecord *ctx, const double *xs, const double *ys, int n);

// Fills the axis-parallel box between two corners with a colour value.
void dbox(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int colour);

// A frame of thickness lines around the box (x, y, w, h) turned by angle
// degrees; outward for thickness > 0, inward for < 0, none for 0.
void dframe(GlobalRecord *ctx, int x, int y, int w, int h, int thickness, double angle);

// Plot symbol n (0..23 or the user symbol) centred at (x, y); -1 draws
// nothing, any other number gives warning 2.
void dsymbl(GlobalRecord *ctx, int n, int x, int y);

// One pixel of a screen or raster picture in a colour value.
void dpixel(GlobalRecord *ctx, int x, int y, int colour);

// Whether the pen projects points onto the 3D plane now: the plane
// projection is on and not suspended because the points come projected.
bool pen_projects(const GlobalRecord *ctx);

// ---- Hatch fill -------------------------------------------------------------------------------

// A span routine of the scan-line fill: two points (right end first), which
// it may change.
using SpanRoutine = void (*)(GlobalRecord *ctx, double *xs, double *ys);

// The range of scan lines (in the frame of the fill) that can reach the
// visible part of the page; lines outside it are counted, not cut.
struct ScanBand {
    double ymin, ymax;
};

// The band of a fill whose points are the page points turned by (s, c)
// (x' = c x - s y, y' = s x + c y) after subtracting (dx, dy).
ScanBand visible_scan_band(const GlobalRecord *ctx, double s, double c, double dx, double dy);

// Even-odd fill of the polygon of n points (implicitly closed) with lines at
// multiples of distance; every inside span goes to span. More than maxCuts
// cuts on a line give warning 26 and end the fill.
void gkwfa(GlobalRecord *ctx, int n, const double *x, const double *y, double distance,
           int maxCuts, SpanRoutine span, ScanBand band);

// Fills several polygons at once (counts[k] points in polygon k, points with
// the origin shift) and draws the spans with the pen: mode 0 inside the
// polygons, mode 1 the axis-system rectangle outside them.
void gkwfa2(GlobalRecord *ctx, int mode, const double *x, const double *y, const int *counts,
            int polygons, double distance, int maxCuts);

// Fills the outline of a character (n points with the origin shift) with
// vertical lines about one plot unit apart. Changes xs, ys.
void shdfll(GlobalRecord *ctx, double *xs, double *ys, int n);

// Draws the contours of a TrueType glyph (points with the origin shift) and,
// when fill is set, fills them together so that holes stay empty.
void qqttfp(GlobalRecord *ctx, const double *x, const double *y, const int *counts, int contours,
            bool fill);

// ---- Shielded regions -------------------------------------------------------------------------

// Sets the element whose regions are added next: 0 user, 1 texts, 2 symbols,
// 3 bars, 4 pies, 5 legends.
void set_shield_source(GlobalRecord *ctx, int source);

// Adds a region of shape 1..6 (rectangle, rotated rectangle, circle,
// ellipse, pie sector, polygon) of the current source. Shapes 1..5 take
// count geometry values in xs (4, 5, 3, 5, 5: corners, centre, radii, half
// axes, angles in milliradians), shape 6 count points xs, ys; plot units
// with the origin shift, rounded here. Warning 47 when the table is full.
void qqbl07(GlobalRecord *ctx, int shape, const double *xs, const double *ys, int count);

// Draws one segment with its shielded parts left out, as device moves.
void qqbl01(GlobalRecord *ctx, double x1, double y1, double x2, double y2);

// 3 when the point lies in a visible region, else 2.
int qqbl06(const GlobalRecord *ctx, double x, double y);

// ---- PostScript ---------------------------------------------------------------------------

// The PostScript path buffer: mode 3 moves, 2 draws (device units), 9
// writes the pending path and keeps the pen, 0 resets, 999 writes and ends.
// Records of other routines go through qpsbuf after a flush with mode 9.
void drwpsc(GlobalRecord *ctx, double x, double y, int mode);

} // namespace kavrix
