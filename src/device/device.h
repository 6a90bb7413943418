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

    // Shielded regions
    int shieldTableLength;  // words of the region table in use, 0..1000
    int shieldCount;        // regions in the table
    int autoShield[5];      // MESS, SYMB, BARS, PIE, LEGE: 1 the element shields its own area
    int shieldSource;       // source of regions being added: 0 user, 1..5 the elements above
    int keepSurfaceHorizon; // shlsur: 1 surface grids keep their hidden-line horizon

    // Format options kept per plot
    int psFontMode;       // psmode: 0 NONE, 1 GREE, 2 ITAL, 3 BOTH (PostScript fonts for symbols)
    int psMetaSet;        // 1 while a psmeta header text is held
    double metafileShift; // shift of CGM coordinates, plot units

    // SVG and IPE writers: their shared polyline buffer and colour
    int vectorGroupState;    // open SVG group: 0 none, 1 stroke group, 2 text group
    int vectorGroupFont;     // PostScript font index of the open SVG text group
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
void shwvlt(GlobalRecord *ctx);                     // colour table to devices keeping a copy

// ---- Operations of the SVG, IPE, CGM and Windows metafile writers ------------------------
// Other subsystems call them directly (line widths, text); each does nothing
// unless its device is the current one and its plot file is open.

// SVG (device 801), pixels with Y down. qqsvg2 modes: 1 header (x, y = width
// and height - 1), 3 move, 2 draw, 6 write the pending polyline and take x as
// the new stroke width, 9 write the pending polyline and keep the pen, 999
// end of document. qqsvg1 kind: 0 close the open group, 1 open a stroke group.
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

} // namespace kavrix
