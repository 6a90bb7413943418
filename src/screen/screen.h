// Screen windows and widgets as the other folders see them: their block of
// the per-thread record, the screen and memory-raster record with its
// options and colour search, the release of their attached records, and the
// library-directory look-up.
#pragma once
#ifndef KAVRIX_BUILDING
#error "screen.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "kernel/platform.h"

namespace kavrix {

struct GlobalRecord;
struct ScreenState; // attached record of the screen driver and memory raster
struct WidgetState; // attached record of the widget system
struct WindowTable; // the screen driver's windows (8 slots), made by the screen driver
struct BdfFontCache; // the bitmap fonts a screen record has read (text folder)
struct PixelCircle;  // the clipping circle in pixels (device.h)

// User routines as a C program declares them.
using ProjectionRoutine = void (*)(double *x, double *y);
using PieRoutine = void (*)(int segment, double value, double percentage, int *radius,
                            int *offset, double *angle, int *labelX, int *labelY, int *draw,
                            int *annotate);
using PieRoutineByAddress = void (*)(int *segment, double *value, double *percentage,
                                     int *radius, int *offset, double *angle, int *labelX,
                                     int *labelY, int *draw, int *annotate);
using WindowRoutine = void (*)(int id, int x, int y, int width, int height);
enum class ResetGroup : int;

struct ScreenFields {
    int applicationType; // 0 console program, 1 windowed application (messages to the error file)

    // Screen windows and the cursor
    int windowPlacement; // 0 sized from the page and placed by the system, 1 window's
                         // position and size, 2 winsiz's size
    int windowJustify;   // winjus: 0 none, 1 RBOT, 2 RTOP, 3 LTOP, 4 LBOT, 5 CENT
    int windowEndMode;   // winmod: 0 FULL, 1 NOER, 2 NONE, 3 NOHO, 4 DELA, 5 NOMB
    int windowKey;       // winkey: 0 NONE, 1 RETU, 2 ESCA
    int windowType;      // wintyp: 0 STAN, 1 POPU
    int windowDelayMs;   // winopt DELA: wait before closing, milliseconds
    int cursorShape;     // csrtyp: 0 NONE, 1 CROS, 2 ARRO, 3 VARR
    int cursorPosMode;   // csrmod: 0 STAN, 1 SET, 2 READ, 3 GET
    int cursorUnits;     // csruni: 0 PLOT, 1 PIXE
    int pagwinSet;       // 1 after pagwin: the window page size replaces the page
    int pagwinWidth, pagwinHeight;         // that page in plot units, each side less 1
    int windowUserX, windowUserY;          // window position given by the caller, pixels
    int windowUserWidth, windowUserHeight; // window size given by the caller, pixels
    int backingStoreMode;                  // backing store of screen windows: 3 PIXM, 0 STOR

    ScreenState *screenState;
    WidgetState *widgetState;
};

// The screen block's plot defaults (resall) and its part of reset.
void fill_screen_plot_defaults(const GlobalRecord *ctx, ScreenFields &out);
void reset_screen_group(GlobalRecord *ctx, ResetGroup group);

// Length of the memory raster's polyline queue, in points.
inline constexpr int kRasterQueueLength = 100;

// Nearest-colour results of qqGetIndex, remembered per colour: index rasters
// meet the same few explicit colours over and over (rows of an image, shaded
// spans), and each search walks up to 256 entries.
struct NearestColourCache {
    static constexpr int kSlots = 1024;
    std::uint32_t key[kSlots];  // 0x01RRGGBB of the colour held, 0 for an empty slot
    std::uint8_t index[kSlots]; // its nearest table index
};

// The screen and memory-raster record of a thread. The screen driver's own
// fields (windows, GDI and OpenGL state, callbacks) join it with the screen
// driver; the fields below are those the memory raster and its options use.
struct ScreenState {
    WindowTable *windowTable; // the window slots; null for a record made for the raster alone

    // The picture. Rows are stored top first, each rowBytes long; pixel (x, y)
    // starts at y * rowBytes + x (index raster) or y * rowBytes + 4x (RGBA).
    platform::LargeBlock rasterBuffer; // the raster's own block, null without raster
    std::uint8_t *pixelRows;           // drawing target: rasterBuffer, or a layer
    std::unique_ptr<std::uint8_t[]> savedPicture; // picture kept by the transparency layer
    std::size_t savedPictureBytes;                // its size in bytes
    std::unique_ptr<float[]> screenDepthBuffer;   // one depth per pixel, index x + y * width
    int depthBufferSize[2];                       // the picture width and height it was made for
    int pictureWidth;                             // raster size in pixels
    int pictureHeight;
    int rowBytes;            // bytes per row: width (index) or 4 * width (RGBA)
    int pixelClip[4];        // clip xmin, ymin, xmax, ymax in pixels, inclusive
    int rgbaRaster;          // 0 one colour-table index per pixel, 1 red, green, blue, alpha
    int whiteBackground;     // 1 in reverse screen mode (white background)
    int screenOutputActive;  // 1 while a screen plot is open; 0 while the record serves the memory raster
    int openGlOutput;        // the current window draws through its OpenGL canvas (device GL)
    int directBitmap;        // the window bitmap is written directly (image access)
    int displayWidth;        // screen size and depth read when the window class was registered
    int displayHeight;
    int displayDepth;
    int pendingWindowCallback; // window ID whose size routine is due at kavfin, 0 none
    int fontCodeSet;           // character code set of the screen font, 0 after the plot reset
    int currentPixelIndex;     // palette entry of the current colour on palette screens
    int blendMode;           // 1 after raster creation; read by the blending routines
    int savedBlendMode;      // blendMode kept while the transparency layer is the target
    int blendWithBackground; // 1 transparent drawing blends with the background
    int drawnPartsHeld;      // HeldScreenOutput objects alive on the thread (see there)

    // Current colour
    int rasterColour;                 // colour value last set by qqvclr
    int rasterColourIndex;            // its table index, 0..255 (index rasters)
    std::uint8_t currentColourRgb[3]; // its red, green, blue
    int rasterAlpha;                  // alpha byte written with every RGBA pixel, 0..255

    // The raster's copy of the colour table
    std::uint8_t colourTableRed[256];
    std::uint8_t colourTableGreen[256];
    std::uint8_t colourTableBlue[256];
    int screenColourTableKind; // 0 table of 9 entries, 7 of 16, other values 256
    NearestColourCache nearestColours;

    int screenTransparentColour;    // index that image rows and pixels skip, -1 none
    std::uint8_t transparentRgb[3]; // red, green, blue of that colour

    // Line attributes
    int penWidth;    // line width in pixels, 1 or more
    int penCap;      // 0 flat, 1 round, 2 square
    int penJoin;     // 0 miter, 1 round, 2 bevel
    int clipActive;  // 1 lines and rectangles are clipped to pixelClip
    int antiAliasOn; // 1 smooth lines of width 1 on RGBA rasters

    // The polyline queue of the memory raster
    int rasterLineX[kRasterQueueLength];
    int rasterLineY[kRasterQueueLength];
    int rasterLineCount; // points queued, 0..100
    int queueDotDrawn;   // 1 when a single queued point needs no dot

    // Shading
    int screenLightingOn;  // 1 while lighting computes the colours of 3D output
    int depthTestOn;       // 1 spans are tested against screenDepthBuffer
    int alphaBlendOn;      // 1 spans blend with rasterAlpha
    double depthTolerance; // depth test tolerance of the screen z-buffer

    int callbacksByAddress; // 1 user routines get all arguments by address

    // Routines of the program: the user projection (setcbk), the pie segment
    // routine (piecbk) and the window-size routine (wincbk); every plot
    // forgets them.
    ProjectionRoutine projectionCallback;
    PieRoutine pieCallback;
    WindowRoutine windowCallback;

    BdfFontCache *bdfFonts; // the BDF fonts read so far, owned by the text folder's reader
};

// Store the user routines in the thread's screen record, creating it when
// there is none; false when memory is missing. qqwsetcb and qqswincb store
// for flag 1 (qqswincb clears for any other flag).
bool qqwsetcb(GlobalRecord *ctx, ProjectionRoutine routine, int flag);
bool qqspiecb(GlobalRecord *ctx, PieRoutine routine);
bool qqswincb(GlobalRecord *ctx, WindowRoutine routine, int flag);

// Hands x, y to the user projection; nothing without one.
void qqwprjcb(GlobalRecord *ctx, double &x, double &y);

// One pie segment for the user pie routine, which may change the seven values
// after percentage; nothing without a routine. The routine gets the first
// three values by value, or every value by address after qqlang(0).
struct PieSegment {
    int segment;
    double value, percentage;
    int radius, offset;
    double angle;
    int labelX, labelY, draw, annotate;
};
void qqwpiecb(GlobalRecord *ctx, PieSegment &s);

// Makes or completes the thread's screen record: mode 1 the record alone,
// mode 0 with its window table, mode 2 adds the window table to the existing
// record. Returns the record, or null when memory is missing (the caller
// reports it).
ScreenState *qqInitGlobalVar(GlobalRecord *ctx, int mode);

// The screen driver's option interface: set 1 sets option code to value,
// drawing the memory raster's queue first; set 0 asks for a value: the
// current window (code 0) or back buffer (code 2) as a number, 0 while there
// is none, and -1 for other codes.
int qqwwid(GlobalRecord *ctx, int code, int value, int set);

// The option codes that other folders pass to the screen driver.
inline constexpr int kScreenClipXmin = 11;         // pixel clip rectangle, inclusive:
inline constexpr int kScreenClipYmin = 12;         //   11..14 its left, top, right and
inline constexpr int kScreenClipXmax = 13;         //   bottom pixel
inline constexpr int kScreenClipYmax = 14;
inline constexpr int kScreenPenWidth = 26;         // pixels, at least 1
inline constexpr int kScreenPenCap = 27;           // 0 cut, 1 round, 2 extended
inline constexpr int kScreenPenJoin = 28;          // 0 miter, 1 round, 2 bevel
inline constexpr int kScreenCallbacksByValue = 31; // 1 by value, 0 by address
inline constexpr int kScreenClipMode = 33;         // 0 clips to the rectangle, 1 does not
inline constexpr int kScreenLineSmoothing = 34;    // 1 off, 2 on
inline constexpr int kScreenPlotReset = 99;        // the per-plot options start afresh

// Draws a pending polyline (mode 1 the current screen window's, any other
// mode the memory raster's queue) and keeps its last point as the start of
// what follows.
void qqFlushBuffer(ScreenState *s, int mode);

// The table index nearest to a colour, searched as the screen driver does
// (entries by table kind; black and white first; exact match ends the
// search). Results are cached until forget_nearest_colours.
int qqGetIndex(ScreenState *s, int red, int green, int blue);

// Empties the nearest-colour cache; called whenever the colour copy or its
// kind changes.
void forget_nearest_colours(ScreenState *s);

// Exchanges pure white and pure black in place.
void qqGetReverse(std::uint8_t rgb[3]);

// Decodes a colour value: an explicit colour gives its bytes, an index its
// table entry.
void qqGetColor(const ScreenState *s, int colour, std::uint8_t &red, std::uint8_t &green,
                std::uint8_t &blue);

// ---- Shaded spans and depth-tested pixels

// The depth array while it is open and fits the current picture, else null:
// a screen plot may make another window current while the z-buffer is
// open, and that picture's pixels have no depths.
inline float *fitting_depth_array(const ScreenState &s)
{
    if (s.depthTestOn != 1 || s.depthBufferSize[0] != s.pictureWidth ||
        s.depthBufferSize[1] != s.pictureHeight)
        return nullptr;
    return s.screenDepthBuffer.get();
}

// Where the shaded spans and depth-tested lines of the z-buffer write: the
// memory raster's rows, or the current window's bitmap while image mode
// holds it in memory.
struct SpanPixels {
    std::uint8_t *rows;   // row 0, rows top first
    std::size_t rowBytes; // bytes from one row to the next
    int width, height;    // pixels that exist; nothing outside is written
    int bytesPerPixel;    // 1 one byte per pixel (index or palette pixel), 2 a 5-6-5 word
                          // (16-bit window bitmaps), 3 or 4 a colour
    bool blueFirst;       // colour bytes blue, green, red (window bitmaps), else red first
    bool writesAlpha;     // the fourth byte takes rasterAlpha (RGBA rasters)
    // The byte that stands for a colour index on 1-byte pixels; null stores
    // the index itself (index rasters).
    int (*indexByte)(const ScreenState &s, int index);
};

// The 5-6-5 word of a 16-bit bitmap (low byte first) as red, green, blue,
// and a colour stored as such a word, as the drawing layer converts them.
void load_rgb565(const std::uint8_t *p, std::uint8_t rgb[3]);
void store_rgb565(std::uint8_t *p, const std::uint8_t rgb[3]);

// The colour at p of span pixels with 2, 3 or 4 bytes, red first.
inline void load_span_colour(const SpanPixels &to, const std::uint8_t *p, std::uint8_t rgb[3])
{
    if (to.bytesPerPixel == 2) {
        load_rgb565(p, rgb);
        return;
    }
    rgb[0] = to.blueFirst ? p[2] : p[0];
    rgb[1] = p[1];
    rgb[2] = to.blueFirst ? p[0] : p[2];
}

// Stores a colour at p in the target's byte order; the fourth byte takes
// alpha where the target keeps one.
inline void store_span_colour(const SpanPixels &to, std::uint8_t *p, const std::uint8_t rgb[3],
                              std::uint8_t alpha)
{
    if (to.bytesPerPixel == 2) {
        store_rgb565(p, rgb);
        return;
    }
    p[0] = to.blueFirst ? rgb[2] : rgb[0];
    p[1] = rgb[1];
    p[2] = to.blueFirst ? rgb[0] : rgb[2];
    if (to.writesAlpha) p[3] = alpha;
}

// The current window's bitmap as span pixels while image mode holds it in
// memory; false (out untouched) otherwise.
bool screen_span_pixels(ScreenState &s, SpanPixels &out);
// The spans of the z-buffer on a screen window, the twins of the memory
// raster's qqvhln, qqvhln2 and qqvhln3 (same arguments and results); they
// draw only while image mode holds the window bitmap.
void qqwhln(ScreenState *s, double x1, double x2, int row, const double *c1, const double *c2,
            double z1, double z2);
void qqwhln2(ScreenState *s, int x1, int x2, int row, double c1, double c2);
void qqwhln3(ScreenState *s, int x1, int x2, int row, const int *xq, const int *yq, const int *cq);
// Fills the window bitmap held in memory with the background: white on a
// white screen, else black (palette bitmaps: the entry of the nearest grey);
// a 16-bit bitmap is filled with colour index 0. The current colour stays.
void qqErasePixmap(ScreenState *s);
// Copies the window bitmap held in memory into pixelRows as red, green,
// blue and alpha 0, rows of rowBytes (the transparency layer starts with
// the picture under it, so that reads inside a section see the window).
void qqCopyImage(ScreenState *s);

// ---- The z-buffer and transparency in OpenGL windows (gl_depth.cpp).
// OpenGL tests depths and blends itself; pixel rows are those of the
// window (y down), depths 0 (near) .. 1 (far).

// Whether the current window is an OpenGL window, and whether it draws
// through OpenGL now (no transparency layer takes its drawing).
bool is_gl_window(const ScreenState *s);
bool draws_through_gl(const ScreenState *s);
// The z-buffer's switch: mode 0 the depth test (less or equal) on, with
// cleared depths; 1 off; 2 clears the depths; 3 clears the picture.
void switch_gl_depth_test(ScreenState *s, int mode);
// A triangle with a colour per vertex (components 0..1) and its depths; its
// alpha is rasterAlpha while spans blend.
void fill_gl_shaded_triangle(ScreenState *s, const double x[3], const double y[3],
                             const double z[3], const double r[3], const double g[3],
                             const double b[3]);
// A depth-tested line in the colour value, drawn 0.001 nearer than its
// depths so that it stays on a surface it lies on; the current colour stays.
void draw_gl_depth_line(ScreenState *s, const double x[2], const double y[2], int colour,
                        const double z[2]);
// A triangle whose corners have colour values (indices or explicit
// colours), mixed across it by OpenGL.
void fill_gl_colour_triangle(ScreenState *s, const int x[3], const int y[3], const int colours[3]);
// Blending with source alpha on or off.
void set_gl_blending(ScreenState *s, bool on);
// count pixels of row y from x on as red, green, blue, alpha (reading), or
// drawn from such bytes; false when the current window is no OpenGL window.
bool read_gl_window_row(ScreenState *s, int x, int y, int count, std::uint8_t *rgba);
bool write_gl_window_row(ScreenState *s, int x, int y, int count, const std::uint8_t *rgba);

// ---- Drawing on the current screen window (screen_drawing_entries.cpp).
// Coordinates are pixels of the window, origin top left, y downwards; the
// callers clip to the pixel clip. Nothing happens without screen output.

void qqwclr(GlobalRecord *ctx, int colour); // current colour and pen
void qqwers(GlobalRecord *ctx);             // erases to colour index 0
void qqwfll(GlobalRecord *ctx, int x, int y, int width, int height, int colour); // filled box
void qqwpix(GlobalRecord *ctx, int x, int y, int colour);
// One pixel of the current colour inside the pixel clip (bitmap-font text).
void draw_screen_text_pixel(GlobalRecord *ctx, int x, int y);
// Shows the glyph those pixels made on a window drawn without back buffer.
void show_screen_text(GlobalRecord *ctx);
// True when the current screen window is drawn without back buffer, where
// what a routine draws is shown as the routine ends.
bool screen_draws_on_window(GlobalRecord *ctx);
// On such a window, draws (and so shows) the polyline the screen holds: the
// pen ended a line.
void end_screen_line(GlobalRecord *ctx);
// Even-odd polygon in the current colour; 0, or 1 when memory ran out.
int qqwpol(GlobalRecord *ctx, const double *x, const double *y, int n);
void qqwsym(GlobalRecord *ctx, int symbol, int x, int y, int size); // symbols 0..23
// Filled triangle; given a circle, only its pixels inside it.
void qqwftr(GlobalRecord *ctx, const int *x, const int *y, int colour,
            const PixelCircle *within = nullptr);
void qqwdrw(GlobalRecord *ctx, int x, int y, int mode); // 2 draws to, 999 ends, else moves
// One segment of the pen in an OpenGL window, its ends in pixels as they
// are (not rounded): a point where both ends lie within half a pixel.
void qqgllin(GlobalRecord *ctx, double x1, double y1, double x2, double y2);
// Loads a colour table of 256 words (red in bits 16..23) of the table kind.
void qqwvlt(GlobalRecord *ctx, int kind, const int *table);

// Screen fonts. qqwfnt makes the font for a cell of height pixels at angle
// degrees and fills widths (233 entries, codes 32..264, tenths of a pixel);
// a non-zero flag returns at once. 0, or 1 when the font cannot be made.
int qqwfnt(GlobalRecord *ctx, const char *name, int flag, int height, int angle,
           std::int16_t *widths, int codeSet);
void qqwcha(GlobalRecord *ctx, int code, int x, int y, int codeSet); // one character
int qqwcln(GlobalRecord *ctx, int code, int codeSet); // its width, tenths of a pixel
// A library code as ISO 8859-1 (mode 1) or Unicode (mode 2); codes up to
// 126, and every code of another code set, pass unchanged.
int qqGetCodingISO(int code, int codeSet, int mode);

// Release the thread's screen and widget records and clear their pointers;
// nothing when there is none.
void qqwfree(GlobalRecord *ctx);
void qqdfree(GlobalRecord *ctx);
// True while a widget loop or a widget window procedure of the thread's
// widget record runs: the records must not be released then, so delglb and
// thrfin refuse.
bool qqdbusy(const GlobalRecord *ctx);

// ---- The screen driver as the device layer calls it.

// Opens screen output for the devices 72..81 at kavini with the window
// option code (wintyp x 100 + winjus x 10 + screen mode); the device's
// window geometry is read and rewritten and its depth set. 0 with the
// drawable size in pixels, else nonzero (the caller warns and leaves the
// plot unopened).
int qqwini(GlobalRecord *ctx, int option, int &width, int &height);

// Keeps the current scale, window geometry and page as window id's, which
// selwin and clswin make current again.
void save_window_geometry(GlobalRecord *ctx, int id);

// Ends screen output at kavfin with the end code; may wait for the user.
void qqwfin(GlobalRecord *ctx, int endCode);

// Calls the caller's window-size routine for changed windows (kavfin).
void qqwwincb(GlobalRecord *ctx);

// The wait between pages (newpag).
void qqwnnp(GlobalRecord *ctx);

// Draws the driver's buffered lines and shows the window's picture.
void qqwsbf(GlobalRecord *ctx);

// Writes n pixels of a row at (x, y) of the current window's picture:
// index bytes (mode 0) or red, green, blue triples (mode 1); the caller has
// clipped the row.
void qqwrow(GlobalRecord *ctx, const std::uint8_t *row, int x, int y, int n, int mode);
// One pixel of the current window: an index or an explicit colour.
void qqwwpx(GlobalRecord *ctx, int x, int y, int colour);
// Reads one pixel: mode 1 the colour 0x01BBGGRR, others the colour index.
int qqwrpx(GlobalRecord *ctx, int x, int y, int mode);
// Reads width x |height| pixels into buffer (rows upwards for height < 0):
// red, green, blue triples when rgb is 1, index bytes otherwise.
void qqwrdr(GlobalRecord *ctx, std::uint8_t *buffer, int x, int y, int width, int height, int rgb);
// Starts (mode 0) or ends image mode on the current window (the end also
// composes an open transparency layer onto it); the status, 0.
int qqwimg(GlobalRecord *ctx, int mode);
// The current window's picture file: mode 0 writes it to file, other modes
// load path into the window. Status 0, 1 file error or no window, 2 no
// memory, 3 not a picture file, 4 picture depth not usable here.
void qqwfil(GlobalRecord *ctx, std::FILE *file, const char *path, int mode, int &status);

// Shows text in a message box with the given title and an OK button.
void qqwmsg(GlobalRecord *ctx, const char *text, const char *title);

// A host program that embeds the library (the Ruby extension) installs a check
// that answers true while its user wants the running routine broken off
// (Ctrl+C). The loops of widgets, dialogs, message boxes and the waits for
// the user (end of plot, next page, cursor input) then end as when nobody
// can answer, and the routine returns. The check runs on the loop's thread,
// at least every 50 ms while it waits, for the whole process; null removes it.
void set_interrupt_check(bool (*check)());

// Whether screen window n is open and not kept from an earlier plot; for
// window 0 whether OpenGL windows can be made (an EGL display whose driver
// gives OpenGL contexts).
int qqwsta(int window);

// The screen query: mode 1 the client width and height of the current
// screen window in a and b, mode 2 its screen position (0 and 0 without a
// window, c untouched); any other mode the screen's width, height and
// colour depth in a, b and c (0 without a display).
void qqwscr(GlobalRecord *ctx, int &a, int &b, int &c, int mode);

// The system window of widget id, -1 when there is none.
long widget_window(GlobalRecord *ctx, long id);

// The value stored with the drawing widget whose window is id, 0 when none.
long qqdcxid(GlobalRecord *ctx, long id);

// setxid "WIDG" after the window option: the external window is the whole
// handle of the widget's window, which the option's number cannot carry.
void use_widget_window(GlobalRecord *ctx, long window);

// Marks the program as a windowed application (winini).
void set_application_type(GlobalRecord *ctx, int type);

// Output into a caller's window keeps its backing store unless it is a
// pixmap (setxid).
void use_backing_store_for_external_window(GlobalRecord *ctx);

// ---- The header of the library's picture file (picture_file_header.cpp)

inline constexpr int kPictureHeaderBytes = 80;
inline constexpr int kPictureHeaderFields = 9;

// Writer kinds of the picture file's tag.
enum PictureWriterKind : int {
    kPictureOpenGl = 0,
    kPictureGdiWindow = 1,
    kPictureMemoryRaster = 2,
    kPictureX11 = 3,
    kPictureOsx = 4
};

// The 80 header bytes: the signature, the writer's tag and the nine fields
// right-aligned in five characters. False, and nothing made, when a field
// lies outside -9999..99999 (five characters) or the kind is unknown.
[[nodiscard]] bool format_picture_header(char out[kPictureHeaderBytes],
                                         const int fields[kPictureHeaderFields], int kind);

// Writes the header to an open file; false when it cannot be formatted or
// written.
bool qqWriteImageHeader(std::FILE *file, const int fields[kPictureHeaderFields], int kind);

// Reads the 80 header bytes: 0 and the nine fields, or 1 (fields untouched)
// when the file is shorter, lacks the signature or has fewer than nine
// numbers after offset 20. The file is then at the first pixel row.
int qqReadImageHeader(std::FILE *file, int fields[kPictureHeaderFields]);

// The fields of a header as the readers use them.
struct PictureLayout {
    int width;        // field 1: pixels of a row that are taken
    int height;       // field 2: rows
    int rowBytes;     // field 4
    int bitsPerPixel; // field 5: 8, 16, 24 or 32
    int kind;         // field 8: 0 palette values, 1 indices, 4 to 7 colours
    int paletteBase;  // field 9
};

// The status of a file that is no picture file (or a damaged one).
inline constexpr int kPictureNotAPicture = 3;

// Reads the header of an open file into the layout: 0, or 3 (not a picture
// file) without the signature or nine fields. Nothing is checked yet.
int read_picture_fields(std::FILE *file, PictureLayout &h);
// Checks a layout so read before anything is made of it: 0, or 3 with a
// depth other than 8, 16, 24 or 32, a negative size, or fewer bytes left in
// the file than its rows need.
int check_picture_layout(std::FILE *file, const PictureLayout &h);
// Both in turn.
int read_picture_layout(std::FILE *file, PictureLayout &h);

// The colour index of a stored byte of pixel kind 0: the palette base is
// index 0, others count odd indices up from it.
std::uint8_t palette_value_index(std::uint8_t c, int base);

// Converts n 4-byte pixels to red, green, blue triples by pixel kind: 5 and
// 6 take bytes 0, 1, 2, 4 and 7 bytes 2, 1, 0; other kinds write nothing
// and give false.
bool qqGetRowRGB(const std::uint8_t *pixels, std::uint8_t *rgb, int n, int kind);

// The library-directory look-up. name "KAVRIX" gives the environment variable
// KAVRIX, else the installation setting, else the compiled default; "KAVENV"
// gives the environment variable KAVRIX when set and otherwise leaves buffer
// (the kavenv directory) alone; any other name copies that environment
// variable when set. At most length characters are kept.
void qqgenv(const char *name, std::string &buffer, std::size_t length);

// The library directory as the data readers use it: the kavenv directory
// when one is set, with the precedence of qqgenv.
std::string library_directory(GlobalRecord *ctx);

// A folder of the library directory (such as "fonts"), as a path of this
// system: callers add their file names with operator/.
std::filesystem::path library_subfolder(GlobalRecord *ctx, const char *folder);

// A routine that draws many parts (the cells of filled contours, a depth
// sort's polygons, shaded countries) holds them while it runs: on a window
// without back buffer, what it drew is then shown once, as the hold ends,
// instead of part by part, each of which costs a message to the display.
// Holds nest; the outermost one shows.
class HeldScreenOutput {
public:
    explicit HeldScreenOutput(GlobalRecord *ctx);
    ~HeldScreenOutput();
    HeldScreenOutput(const HeldScreenOutput &) = delete;
    HeldScreenOutput &operator=(const HeldScreenOutput &) = delete;

private:
    GlobalRecord *ctx_;
    bool held_;
};

} // namespace kavrix
