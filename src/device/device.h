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

// Hands the clipping rectangle (plot units) to the devices that clip by
// themselves: mode 0 clips to it, 1 removes the clip. Strokes the pen first.
void qqhwclp(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int mode);

void qqsclr(GlobalRecord *ctx, int colour);         // set the current colour
int qqgidx(GlobalRecord *ctx, int r, int g, int b); // nearest table entry
void gbyt03(int entry, int &r, int &g, int &b);     // split a packed table entry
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
