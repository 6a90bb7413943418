// The device layer as the other folders see it: its block of the per-thread
// record (device selection, output file and its naming, the pen and its
// polyline buffer, the writers' states) and the routines of the layer that
// other subsystems call: the pen pipeline, stroking and clipping, device
// dispatch, colour selection and the output line buffer.
#pragma once
#ifndef KAVRIX_BUILDING
#error "device.h is internal to the Kavrix library"
#endif

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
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
// screenMode 2: a white background, on which black and white change places.
inline constexpr int kReverseScreenMode = 2;
// Longest psmeta text: a DSC header line holds at most 255 characters.
inline constexpr int kPsMetaLength = 255;

// The polyline buffer that the SVG, IPE and CGM writers keep of their own:
// points in device units, written as one element when a move comes, a colour
// or width changes, or it is full (writer_polyline.h).
struct WriterPolyline {
    double x[kPolylineCapacity], y[kPolylineCapacity];
    int count;          // points in the buffer, 0..100
    double moveX, moveY; // kept pen position: point 0 of the next polyline
};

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
    // The name the open plot file is written under while it is to replace an
    // existing file (file mode DELETE): outputFileName plus ".part" and a
    // number, or empty when the file is written under its own name.
    char outputTemporaryName[272];
    int writerOpen;              // 1 while the device's writer has its output open (kavini to kavfin)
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
    int kavfinCalled;      // 0 after kavini, 1 after kavfin, -1 after symfil deleted the file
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
    // 1: the pen, the stroke and the device dispatch take their plain paths
    // point by point; tests draw the same with 0 (the default) and 1 and
    // compare. Not a plot default: it holds until it is changed.
    int fastPathsOff;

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
    int javaMethodCount;      // methods of the Java class being written: paint is 1
    int javaStatementCount;   // statements in the last of them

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
    double projectedFromX, projectedFromY; // last pen point before the plane projection, NaN none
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

    // SVG and IPE writers: their shared polyline buffer and colour
    int vectorGroupState;    // open SVG group: 0 none, 1 stroke group, 2 text group
    int vectorGroupFont;     // PostScript font index of the open SVG text group
    int vectorGroupSize;     // font size of the open SVG text group, pixels
    double svgStrokeWidth;   // stroke width written into SVG stroke groups, pixels
    int vectorRgb[3];        // current SVG and IPE colour: red, green, blue 0..255
    WriterPolyline vectorPath; // pixels (SVG) or points (IPE)

    // CGM writer and its settings (cgmpic and cgmbgd last for later plots)
    int cgmPictureCount;      // number of the current picture, 1 for the first
    char cgmPictureId[257];   // picture identifier given with cgmpic
    int cgmPictureIdSet;      // 1 after cgmpic
    int cgmBackground[3];     // background colour R, G, B 0..255
    int cgmBackgroundSet;     // 1 after cgmbgd
    int cgmClampWarned;       // 1 once this plot warned of a coordinate beyond 16 bits
    WriterPolyline cgmPath;   // CGM device units (0.05 mm), integral values

    // Windows metafiles
    int wmfFormat;            // wmfmod FORM: 0 STAN, 1 PLAC (placeable header)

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
inline constexpr int kSolidShadingPattern = 16; // the standard pattern that fills solid
void qqmypat(GlobalRecord *ctx, int angle, int type, int density, int cross);

// Frees the attached records of the device layer; accepts null pointers and
// may run twice.
void release_device_records(GlobalRecord *ctx);

// Makes a plot or error file name unique according to fileMode. 0 when the
// (possibly changed) name may be created, or, in DELETE mode, when the
// existing file of that name may be replaced (a plain file or link);
// otherwise the number of the warning to give (37, 168, 169 or 170), with its
// text stored by qqserr for numbers above 100. Nothing is removed here. The
// caller holds the library lock.
int gfilnn(GlobalRecord *ctx, char *name, int capacity);

// An output file made by create_named_file. One that is to replace an
// existing file (DELETE mode) is written under a temporary name beside it,
// so that the old file stays until the new one is complete.
struct NewFile {
    std::FILE *file = nullptr;
    std::string temporary; // the name written under, empty for the file's own name
};

// Names and creates a new output file under the library lock: gfilnn, then an
// exclusive creation, naming again when another process took the name first.
// 0 with out.file set, or the warning number (36 when the file cannot be
// made). The file is finished with finish_new_file.
int create_named_file(GlobalRecord *ctx, char *name, int capacity, bool binary, NewFile &out);

// Closes a new file (when it is still open) and, when it was written whole
// (written and the close went well), gives it its name: a temporary file
// replaces the old file in one step. Otherwise the new file is removed, and a
// file it was to replace stays as it was. 0 when the file is in place, else
// the errno of the failure (EIO when it was not written whole).
[[nodiscard]] int finish_new_file(const char *name, NewFile &f, bool written);

// Gives a new file its name at once, while it stays open for writing (an
// error file, complete at every message). false when that fails; the new
// file is then closed and removed, and the old one stays.
[[nodiscard]] bool place_new_file(const char *name, NewFile &f);

// Creates the plot file under outputFileName and attaches it to outputFile.
// 0, or the warning number after the warning was given (36 and 37 with the
// file name).
int open_plot_file(GlobalRecord *ctx, bool binary);

// Closes the plot file as finish_new_file does: 0 when it stands complete
// under outputFileName, else the errno of the failure, and nothing of it is
// left (an older file of its name stays). The caller gives the warning.
[[nodiscard]] int finish_plot_file(GlobalRecord *ctx, bool written);

// ---- Plot opening and closing ------------------------------------------------------------

// Shows the end-of-plot protocol of mode m in a message box (windowed
// applications).
void qqmprc(GlobalRecord *ctx, int mode);

// Records that the plot file of the finished plot was deleted (symfil), so
// that it is not handed on again: kavfinCalled becomes kPlotFileDeleted.
inline constexpr int kPlotFileDeleted = -1;
void mark_plot_file_deleted(GlobalRecord *ctx);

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
// Draws from the pen through n points (origin shift added) as n calls of
// connqq do. A solid line without shift, projection or transformation takes
// the fast path: the points go straight into the buffer.
void connqq_run(GlobalRecord *ctx, const double *xs, const double *ys, int n);
// Whether connqq only buffers the points it is given: a solid line without
// sideways shift, plane projection or base transformation, from a finite pen.
bool pen_run_only_buffers(const GlobalRecord *ctx);
void qqmove(GlobalRecord *ctx, double x, double y); // stroke and start a polyline
void qqdraw(GlobalRecord *ctx, double x, double y); // append a point to the polyline
// Appends a point (plot units with the origin shift) to the polyline as it
// is, projected and transformed but without dashes or the merging of
// repeated points; a full buffer is stroked and continues from its last point.
void append_to_polyline(GlobalRecord *ctx, double x, double y);
void lineqq(GlobalRecord *ctx, int x1, int y1, int x2, int y2);
void xline(GlobalRecord *ctx, const double *xs, const double *ys);
void inityp(GlobalRecord *ctx);                     // restart the dash pattern
// Strokes the pen, then makes lengths (n of them, checked) the dash pattern.
void set_dash_pattern(GlobalRecord *ctx, const int *lengths, int n);
double qqatan(double a, double b);
// Projects a point of the 2D axis rectangle onto the 3D plane of grfini;
// false, leaving x and y alone, for a point behind the near plane of a
// perspective view, which would be mirrored into the picture.
[[nodiscard]] bool qqprj3d(GlobalRecord *ctx, double &x, double &y);
void btrf01(GlobalRecord *ctx, double &x, double &y);

// ---- Stroking, clipping and the horizon ---------------------------------------------------

void qqstrk(GlobalRecord *ctx);                     // stroke and empty the polyline buffer
// Strokes the buffer and carries its last point into the emptied buffer, so
// that a line continued afterwards goes on from there as a new line and no
// segment is lost (a colour change, sendbf).
void stroke_carrying_last_point(GlobalRecord *ctx);
// Whether qqstrk draws lines wide itself, as outlines around the centre
// line: a width of two units or more that the device does not draw (hwmode
// LINE OFF, or a device without line widths). The device's own markers and
// frames are then as thin as its pen, so they go through the pen instead.
bool pen_draws_wide_lines(const GlobalRecord *ctx);
void clip2d(GlobalRecord *ctx, double x1, double y1, double x2, double y2);
int jqqclp(GlobalRecord *ctx, double x, double y); // 1 outside the clipping area
// Whether jqqclp finds every one of n points inside the clipping area.
bool polyline_inside_clip(GlobalRecord *ctx, const double *xs, const double *ys, int n);
void dhline(GlobalRecord *ctx, double x, double y, int mode);
void release_horizon(GlobalRecord *ctx); // frees the horizon; accepts none

// ---- Device dispatch and colours ----------------------------------------------------------

// A pen move (mode 3) or draw (mode 2) in plot units with the origin added,
// converted to device units and handed to the selected device.
void xjdraw(GlobalRecord *ctx, double x, double y, int mode);
// A move to the first of n points and draws to the others, handed to the
// device as that many xjdraw calls would be, with the device's conversion
// chosen once and the points passed on together where the device takes them
// so (the memory raster, writers with a polyline slot); n from 1 to
// kPolylineCapacity takes that way, longer lines go point by point.
void xjdraw_polyline(GlobalRecord *ctx, const double *xs, const double *ys, int n);

// Hands the clipping rectangle (plot units) to the devices that clip by
// themselves: mode 0 clips to it, 1 removes the clip. Strokes the pen first.
void qqhwclp(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int mode);

// Screens and the memory raster clip in pixels as well: the rectangle (plot
// units, origin included) grown by inset units, turned into pixels and shrunk
// back by inset pixels becomes their clip rectangle; mode 0 switches pixel
// clipping on, 1 off. False, with nothing sent, for other devices.
bool send_pixel_clip(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int inset,
                     int mode);

void qqsclr(GlobalRecord *ctx, int colour);         // set the current colour
int qqgidx(GlobalRecord *ctx, int r, int g, int b); // nearest table entry
void gbyt03(int entry, int &r, int &g, int &b);     // split a packed table entry
// Red, green and blue 0..255 of a colour value: an explicit colour's bytes,
// or the table entry of an index taken modulo 256.
void colour_components(const GlobalRecord *ctx, int colour, int &r, int &g, int &b);
void shwvlt(GlobalRecord *ctx);                     // colour table to devices keeping a copy

// ---- Operations of the SVG, IPE, CGM and Windows metafile writers ------------------------
// Other subsystems call them directly (line widths, text); each does nothing
// unless its device is the current one and its plot file is open.

// SVG (device 801), pixels with Y down. qqsvg2 modes: 1 header (x, y = width
// and height - 1), 3 move, 2 draw, 6 write the pending polyline and take x as
// the new stroke width, 9 write the pending polyline and keep the pen, 999
// end of document. qqsvg1 kind: 0 close the open group, 1 open a stroke group,
// 2 a text group of the font vectorGroupFont at the character height.
void qqsvg1(GlobalRecord *ctx, int kind);
void qqsvg2(GlobalRecord *ctx, double x, double y, int mode);
void qqsvg3(GlobalRecord *ctx, int r, int g, int b); // new colour, components 0..255
void qqsvg4(GlobalRecord *ctx, double x, double y, double width, double height, int r, int g,
            int b); // filled rectangle in pixels

// IPE (device 802), points with Y up. qqipe2 modes: 1 header, 3 move, 2 draw,
// 6 and 9 write the pending path and keep the pen, 999 end of document.
void qqipe2(GlobalRecord *ctx, double x, double y, int mode);
void qqipe3(GlobalRecord *ctx, int r, int g, int b); // new colour, components 0..255
void qqipe4(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int r, int g,
            int b); // filled rectangle between two corners in points
std::string qqipec(int r, int g, int b); // IPE colour text: "1", "0" or c / 255, e.g. "0.502 0 1"

// One character of a PostScript font on SVG and IPE: the library code at the
// text pen (x, y) in plot units, the character's advance width in plot
// units, and the font as the device-font selection gives it: its index in
// the table of the 35 standard fonts (SVG), its scale value, the height of
// the characters in thousandths of the font size (IPE).
void qqsvg5(GlobalRecord *ctx, int code, double x, double y, double width, int font);
void qqipe5(GlobalRecord *ctx, int code, double x, double y, double width, int fontScale);

// CGM (device 211), 16-bit units of 0.05 mm with Y up. inicgm kind 1 writes
// the metafile header and starts the first picture, kind 2 ends the picture
// and starts the next. drwcgm modes: 0 empty buffer, 3 move, 2 draw, 9 write
// the pending polyline and keep the pen, 999 write it and end. qqcgm1 writes
// the length word and string of an element in long form.
void inicgm(GlobalRecord *ctx, int kind);
void drwcgm(GlobalRecord *ctx, double x, double y, int mode);
void qqcgm1(GlobalRecord *ctx, const char *text);

// Windows metafiles (WMF 221, EMF 231), integer device units with Y down.
// qqwmf1 opens the plot file and the metafile of width by height units, with
// the placeable header (WMF) and the 254 units per inch fallback as asked:
// 0, -1 when the file could not be made (after its warning), -2 without
// memory. qqwmf2 ends the file and frees the writer. qqwmf3 makes a pen of
// the colour and width; qqwmf4 draws (mode 2) or moves; qqwmf5 fills a
// rectangle; qqwmf6 collects a polygon (mode 1 starts, 9 fills it in the
// current colour, any other mode adds the point a, b).
int qqwmf1(GlobalRecord *ctx, int device, int width, int height, int placeable, int twips);
void qqwmf2(GlobalRecord *ctx);
void qqwmf3(GlobalRecord *ctx, int r, int g, int b, int width);
void qqwmf4(GlobalRecord *ctx, double x, double y, int mode);
void qqwmf5(GlobalRecord *ctx, int x, int y, int width, int height, int r, int g, int b);
void qqwmf6(GlobalRecord *ctx, int a, int b, int mode);
void release_wmf_writer(GlobalRecord *ctx); // accepts none, may run twice

// Windows fonts on WMF and EMF, the metafile half of the screen driver's
// font routines. metafile_select_font makes and selects the font that name
// selects (Arial, Courier New, Times New Roman or the name itself; bold and
// italic as the name says) with a cell of pixelHeight device units at angle
// degrees, and fills widths[0..232] (codes 32..264) with ten times each
// advance in device units: 0, or 1 when no metafile is being written.
// metafile_draw_character draws one character whose cell top is at (px, py)
// once the font's leading is added; metafile_character_width gives ten times
// its advance. Codes are the library's (code set 0) or code points.
int metafile_select_font(GlobalRecord *ctx, const char *name, int pixelHeight, int angle,
                         std::int16_t *widths, int codeSet);
void metafile_draw_character(GlobalRecord *ctx, int code, int px, int py, int codeSet);
int metafile_character_width(GlobalRecord *ctx, int code, int codeSet);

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

// Reads option code of the screen driver into value: code 0 the window, 1 the
// screen, 2 the pixmap; -1 for what does not exist.
void qqwxid(GlobalRecord *ctx, int code, int &value);

// The screen driver's wait between pages (newpag).
void qqwnpg(GlobalRecord *ctx);

// sendbf on a record at hand: strokes the pending polyline (levels 1..3),
// carrying its last point, and has a screen draw what it buffered and show
// the picture.
void send_buffered_output(GlobalRecord *ctx);

// How the window layer's user callbacks receive their arguments: by value
// when n is 1, by address when n is 0; levels 1..3, other n give warning 2.
void qqlang(int n);

// The kind of display: 0 none, 1 X windows, 2 Windows, 3 Mac; always 2.
void qqwchk(int &kind);

// The user identification text: always empty.
const char *gusrid();

// The log hook of a plot: nothing to do on this system.
void kavlog();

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

// dareaf with the solid pattern, whatever pattern is current; the current
// pattern is set back afterwards.
void dareaf_solid(GlobalRecord *ctx, double *xs, double *ys, int n);

// The span routine of the area fill: one hatch line given in the rotated
// hatch frame, turned back and drawn through the pen. Changes xs, ys.
void dlinef(GlobalRecord *ctx, double *xs, double *ys);

// Outline of a polygon through the pen, closed back to its first point.
void arealx(GlobalRecord *ctx, const double *xs, const double *ys, int n);

// A polygon as the area routines draw it: outlined when area outlines are
// on, then filled when a pattern is set; n equal points make a dot. The
// arrays are work space and may be changed.
void outline_and_fill(GlobalRecord *ctx, double *xs, double *ys, int n);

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

// Whether circle clipping is on (polar systems, clpmod CIRC) and a point of
// the polygon lies outside the circle, so that a device's own fill would
// spill out of it. The points are shifted by (dx, dy) to plot coordinates
// with the origin.
bool circle_clip_cuts(const GlobalRecord *ctx, const double *xs, const double *ys, int n, double dx,
                      double dy);

// The clipping circle in the pixels of a screen or the memory raster (Y
// down): a pixel lies inside when its centre does. Their own boxes and
// triangles keep to it row by row, so that they keep their pixel rules.
struct PixelCircle {
    double x, y, r;
};
PixelCircle pixel_clip_circle(const GlobalRecord *ctx);
// The pixels first to last of row y that lie inside the circle; false when
// none does.
bool circle_row(const PixelCircle &circle, long long y, long long &first, long long &last);

// Whether the pen projects points onto the 3D plane now: the plane
// projection is on and not suspended because the points come projected.
bool pen_projects(const GlobalRecord *ctx);

// Whether the pen applies the base transformation now: it is on and not
// suspended because the points come transformed.
bool base_transform_active(const GlobalRecord *ctx);

// The pen, the area fill and the scan-line fill limit plot coordinates to
// +-1e15 units, far beyond any page, so that differences of two points stay
// finite.
inline constexpr double kHugeCoordinate = 1e15;
inline double limit_coordinate(double v)
{
    return v > kHugeCoordinate ? kHugeCoordinate : (v < -kHugeCoordinate ? -kHugeCoordinate : v);
}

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

// Where a line of the outside fill (mode 1 of gkwfa2) begins and ends, for
// areas that are not the whole axis rectangle: gets the line's y (with the
// origin shift) and narrows left and right, which hold the rectangle's;
// false when the line misses the area.
using OutsideLineRange = std::function<bool(double line, double &left, double &right)>;

// Fills several polygons at once (counts[k] points in polygon k, points with
// the origin shift) and draws the spans with the pen: mode 0 inside the
// polygons, mode 1 the axis-system rectangle (or on each line the part that
// range leaves) outside them; no span reaches beyond that part.
void gkwfa2(GlobalRecord *ctx, int mode, const double *x, const double *y, const int *counts,
            int polygons, double distance, int maxCuts, const OutsideLineRange &range = {});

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
// A ring sector filled by the prolog's "sec" procedure: centre (xc, yc) in
// plot units with the origin shift, radii r1 <= r2, angles alpha to beta in
// degrees, in a colour value. False, writing nothing, unless a PostScript
// file is being written.
bool write_postscript_sector(GlobalRecord *ctx, double xc, double yc, double r1, double r2,
                             double alpha, double beta, int colour);
// A triangle filled in the current colour by the prolog's "tri" procedure:
// three points in plot units with the origin shift. False, writing nothing,
// unless a PostScript file is being written.
bool write_postscript_triangle(GlobalRecord *ctx, const double *x, const double *y);
// ---- PDF output (device 511) ---------------------------------------------------------------
//
// Coordinates are points with Y upwards, as xjdraw converts them for PDF. All
// routines taking the record draw into the document of the current PDF plot
// and do nothing when no such document is open.

// Page operations: 2 line to, 3 move to, 5 fill the path (even-odd), 6 line
// width x, 7 line join x, 8 line cap x, 9 miter limit x, 10 begin an image of
// x by y pixels, 11 end it, 12 image position, 13 image rotation, 14 image
// size and draw, 15 white mask of the next image (x 1 on, 0 off), 16 and 17
// clip corners, 18 clip (x 0 sets the clip of the corners, 1 removes it).
void qqpdf2(GlobalRecord *ctx, double x, double y, int operation);
// Operation 3 at the first of n points, then operation 2 at each other.
void qqpdf2_polyline(GlobalRecord *ctx, const double *xs, const double *ys, int n);

// Colour components 0..255; mode 1 fill colour, 0 stroke colour.
void qqpdf3(GlobalRecord *ctx, int r, int g, int b, int mode);

// Fills a rectangle (corner and size in points) with the fill colour.
void qqpdf4(GlobalRecord *ctx, double x, double y, double width, double height);

// One character of a standard font: the text matrix (a, b, c, d, position in
// points) and the horizontal width factor of the text object.
struct PdfTextMatrix {
    double a, b, c, d, x, y;
    double widthFactor;
};
// code is the library's character code, angle in degrees, font 0..34 an
// index of the standard font table, size in tenths of a point.
void qqpdf5(GlobalRecord *ctx, int code, const PdfTextMatrix &matrix, double angle, int font,
            int size);

// Places the temporary raster of image mode, of the given size, into the
// current PostScript or PDF page (imgfin); other devices and an empty
// z-buffer raster write nothing.
void embed_page_image(GlobalRecord *ctx, int rasterWidth, int rasterHeight);

// Raw bytes into the current stream (image rows between operations 10 and 11).
void qqpdf7(GlobalRecord *ctx, const unsigned char *bytes, std::size_t length);

// Writes the content stream given as a form object with the bounding box
// (x0, y0, w, h) and draws it into the page rectangle (px, py, pw, ph), turned
// by 90 degrees when rotate is 1. 0, or 1 when no document is open.
int qqpdf8(GlobalRecord *ctx, const unsigned char *content, std::size_t length, double x0,
           double y0, double w, double h, double px, double py, double pw, double ph,
           int compress, int rotate);

// The device's own area fill: the polygon of n points (plot units with the
// origin shift) as one path, filled in the current colour by the even-odd
// rule. False when no PDF document is open.
bool fill_pdf_polygon(GlobalRecord *ctx, const double *xs, const double *ys, int n);

// Fills the axis-parallel box between two corners (plot units with the
// origin shift) with red, green, blue (0..255); the fill colour of later
// areas stays the current colour.
void fill_pdf_box(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int red,
                  int green, int blue);

// Frees the thread's PDF writer and its memory buffer; accepts none and may
// run twice.
void qqpfree(GlobalRecord *ctx);

// A document of its own on an open plot stream (the raster PDF): the start
// values of a PDF plot with mode (bit 0 compress, bit 1 memory), rotate
// (pages carry "/Rotate 90") and the MediaBox in points. Null without memory.
PdfWriter *create_pdf_writer(OutStream *file, int mode, int rotate, int width, int height);
void destroy_pdf_writer(PdfWriter *writer); // accepts null

// The object table (number -1 creates it, -2 frees it; 0 or 1 when memory
// fails), otherwise the header of object number of the given kind: the next
// free number (nextObject) or one below it; 1 and nothing written for others.
int qqpdfobj(PdfWriter *writer, int number, int kind);

// The byte sink; length -1 writes up to the terminating zero.
void qqpdfbuf(PdfWriter *writer, const void *bytes, long long length);

// Objects: kind 1 content stream (mode 1 begin, 2 end), 2 the fonts used
// since the last call, 3 the page object, 4 the document end, 5 an image of
// the size set before (mode 1 begin, 2 end). A stream begins only while no
// other is open: end the content stream before an image.
void qqpdfadd(PdfWriter *writer, int kind, int mode);
void set_pdf_image_size(PdfWriter *writer, int width, int height);

} // namespace kavrix
