// Raster output and images as the other folders see them: their block of the
// per-thread record and the routines other subsystems call: the memory
// raster (creation, colour, pixels, rows, read-back), its lines, areas and
// symbols, and the raster file output.
#pragma once

#ifndef KAVRIX_BUILDING
#error "raster.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <cstdio>
#include <string>

namespace kavrix {

struct GlobalRecord;
struct ScreenState;
struct SpanPixels; // where shaded spans write (screen.h)
struct ImageStore; // attached record of the image readers
struct FitsFile;   // attached record of an open FITS file
struct PixelCircle; // the clipping circle in pixels (device.h)
enum class ResetGroup : int;

struct RasterFields {
    int rasterFormat;       // pixel format of raster output: 0 IND, 1 RGB, 2 BIL
    int bmpResolution;      // BMP resolution in pixels per metre, 2500 at first use
    int tiffResolution;     // TIFF resolution, 100 at first use
    int tiffResolutionUnit; // TIFF resolution unit, 2 (inch) at first use
    int pngTransparency;    // 1: PNG files mark white (RGB) or entry 0 (palette) transparent
    int gifTransparency;    // 1: GIF files mark the background transparent
    int tiffWindow[4];      // x, y, width, height in pixels cut from included TIFF pictures

    // Colour table and the colours derived from it
    int colourTable[256];   // entries 0x00RRGGBB
    int colourTableKind;    // 0 small (9 entries), 1 rainbow, 2 spectrum, 3 grey, 4..6 the
                            // three reversed, 7 VGA (16 entries), 8 temperature
    int namedColours[9];    // colour values of WHIT, RED, GREE, YELL, BLUE, ORAN, CYAN, MAGE, BLAC
    int foregroundColour;   // colour value of FORE
    int backgroundIndex;    // index of the background colour (BACK)
    int colourUnderOver[2]; // first and last index of the table (colours below and above a scale)
    int colourRangeStart;   // first index of colour scales
    int colourRangeEnd;     // last index of colour scales
    int colourCycle[30];    // clrcyc: colour values of the curve attribute cycle
    int userColourTable;    // 1 after myvlt at level 0: the next setvlt keeps the table
    int colourMode;         // clrmod: 0 NONE, 1 FULL, 2 CONT (8-bit screens)
    char colourFileName[257]; // colour-table file written by vltfil SAVE
    int colourTableSaved;     // 1 after vltfil SAVE

    // Images and included pictures
    int imageModeOn;       // 1 between imgini and imgfin
    int imageSizeSet;      // 1 after imgsiz
    int imageBoxSet;       // 1 after imgbox
    int imageBox[4];       // imgbox: x, y (top, plot units), width, height of embedded images
    int imageSize[2];      // imgsiz: width, height in pixels of the temporary raster on
                           // PostScript and PDF; the window size while image mode is open
    int imageSizeSwapped;  // 1 while the temporary raster has the imgsiz size
    int pixelFormat;       // pixel routines: 0 one index byte, 1 red, green, blue bytes per pixel
    int pixelRowOrder;     // wpixls and rpixls rows: 0 downwards (TOP), 1 upwards (BOT)
    int includeBoxSet;     // 1 after filbox
    int includeBox[4];     // filbox: x, y (top, plot units), width, height of included files
    int includeWindow[4];  // filwin: x, y, width, height in pixels of included pictures
    int includeColours;    // filclr: 0 ALL, 1 NONE
    int includeWindowSet;  // 1 after filwin
    int tiffOrigin[2];     // origin of TIFF pictures placed into a plot
    int tiffWindowSet;     // 1 after a TIFF window is set
    int exportWindowSet;   // 1 after imgclp
    int exportWindow[4];   // imgclp: x, y, width, height in pixels of exported pictures
    int transparentColour; // imgtpr: colour index skipped by row writes, -1 none

    ImageStore *imageStore;
    FitsFile *fitsFile;
};

void set_raster_first_use_defaults(GlobalRecord *ctx);

// Closes image mode when a program left it open (kavfin).
void close_image_mode(GlobalRecord *ctx);

// Whether this build writes the raster device's file: the memory raster
// serves every raster device 601..607 (VIRT, 603, writes no file). kavini
// refuses others before creating a file.
bool raster_output_available(int deviceCode);
void release_raster_records(GlobalRecord *ctx);

// The raster block's plot defaults (resall, without the colour table) and
// its part of reset.
void fill_raster_plot_defaults(const GlobalRecord *ctx, RasterFields &out);
void reset_raster_group(GlobalRecord *ctx, ResetGroup group);

// Loads the predefined colour table of kind 0..8 with the colours derived
// from it, as setvlt does, without a level check.
void load_colour_table(GlobalRecord *ctx, int kind);
// The name of colour table kind 0..8 as getvlt returns it: "SMALL", "RAIN",
// ... "RGREY", "VGA", "TEMP"; "" for any other kind.
std::string colour_table_short_name(int kind);

// The components 0..1 of a colour value: an explicit colour's bytes, or the
// table entry of an index taken modulo 256.
void qqgrgb(const GlobalRecord *ctx, int colour, double *r, double *g, double *b);

// Sets table entry index from components 0..1 and hands the changed table to
// the device (setind and every line of a loaded colour file): 0, or 1 after
// warning 2 when the index lies outside 0..255 or a component outside 0..1.
int set_colour_table_entry(GlobalRecord *ctx, int index, double r, double g, double b);

// Swaps entry 0 with the last entry of the table in use.
void swap_background_and_foreground(GlobalRecord *ctx);

// ---- The memory raster ------------------------------------------------------------------
// Colour values are indices 0..255 (others taken modulo 256) or explicit
// colours 0x01BBGGRR. Routines that change or read pixels first draw the
// pending polyline queue, so drawing keeps its order.

// Creates the thread's raster: size given 0 chooses 853 x 603 (landscape page)
// or 603 x 853 and writes it back; RGB mode 1 makes four bytes per pixel,
// 0 and 2 one index; screen mode 2 a white background. 0, or 1 when the size
// is not positive, too large or memory is missing (no raster then).
[[nodiscard]] int qqvini(GlobalRecord *ctx, int pageWidth, int pageHeight, int &width, int &height,
                         int sizeGiven, int screenMode, int rgbMode);
void qqvfin(GlobalRecord *ctx);                                             // frees the raster
[[nodiscard]] int qqvwin(GlobalRecord *ctx, int x, int y, int w, int h);    // crop: 0, -2, -3
void qqvcrp(GlobalRecord *ctx, int &xmin, int &ymin, int &xmax, int &ymax); // drawn box
std::uint8_t *qqvptr(GlobalRecord *ctx);                                    // pixelRows or null
void qqvers(GlobalRecord *ctx);                                             // clear to background
void qqvclr(GlobalRecord *ctx, int colour);                                 // current colour
void qqvvlt(GlobalRecord *ctx, int kind, const int *table);                 // load the colour table
void qqvpix(GlobalRecord *ctx, int x, int y, int colour);                   // pixel inside the clip
void qqvwpx(GlobalRecord *ctx, int x, int y, int colour); // pixel, transparent skipped
void qqvrow(GlobalRecord *ctx, const std::uint8_t *bytes, int x, int y, int n, int rgb);
void qqDrawRow(ScreenState *s, const std::uint8_t *bytes, int x, int y, int n, int rgb);
int qqvrpx(GlobalRecord *ctx, int x, int y, int rgb); // read one pixel
// Reads |rows| rows of n pixels from (x, y), downwards for rows > 0, upwards
// for rows < 0: three bytes per pixel (rgb 1) or one index. Pixels outside
// the raster read as 0.
void qqvrdr(GlobalRecord *ctx, std::uint8_t *buffer, int x, int y, int n, int rows, int rgb);
// The row reader of the raster writers: height rows of width pixels from the
// memory raster (device code above 100) or the screen picture.
void qqprdr(GlobalRecord *ctx, int deviceCode, std::uint8_t *buffer, int x, int y, int width,
            int height, int rgb);

// ---- Raster lines, areas and symbols -----------------------------------------------------

void qqvdrw(GlobalRecord *ctx, int x, int y, int mode);          // pen point: 2 draw, else move
// A move to the first of n pixels and draws to the others, as that many
// qqvdrw calls would be: runs of one pixel pass the queue without a call each.
void qqvdrw_polyline(GlobalRecord *ctx, const int *x, const int *y, int n);
void qqvdraw(ScreenState *s, const int *x, const int *y, int n); // polyline with the pen
void qqvfll(GlobalRecord *ctx, int x1, int y1, int x2, int y2, int colour); // rectangle
// Even-odd fill of a polygon in pixel coordinates with the current colour;
// 0, or 1 when a row had more than 99 crossings (the first 99 are used).
[[nodiscard]] int qqvpol(GlobalRecord *ctx, const double *x, const double *y, int n);
int qqvpolfll(ScreenState *s, const double *x, const double *y, int n);
void qqvcircf(ScreenState *s, int xc, int yc, int r, int half);         // disc; half 1 upper half
void qqvcirc(ScreenState *s, int xc, int yc, int r, int half);          // circle outline
void qqvsym(GlobalRecord *ctx, int symbol, int x, int y, int size);     // marker 0..23
// Filled triangle; given a circle, only its pixels inside it.
void qqvftr(GlobalRecord *ctx, const int *x, const int *y, int colour,
            const PixelCircle *within = nullptr);
// A row span with colour (red, green, blue on 0..255) and depth interpolated
// from x1 to x2 (x1 <= x2), depth-tested and blended as the record says.
void qqvhln(ScreenState *s, double x1, double x2, int y, const double *colour1,
            const double *colour2, double z1, double z2);
// A row span of colour indices interpolated from c1 at x1 to c2 at x2.
void qqvhln2(ScreenState *s, int x1, int x2, int y, double c1, double c2);
// A row span of colour indices interpolated bilinearly over the quadrangle
// of corners (xq, yq) with corner indices cq (qqGetBilinear); pixels
// outside the quadrangle are left as they are.
void qqvhln3(ScreenState *s, int x1, int x2, int y, const int *xq, const int *yq, const int *cq);
// The memory raster's rows as span pixels (pixelRows: the raster or the
// transparency layer).
SpanPixels raster_span_pixels(const ScreenState &s);
// The three spans above into any span pixels; qqvhln and qqwhln are these
// on the raster and on the window bitmap.
void draw_colour_span(ScreenState *s, const SpanPixels &to, double x1, double x2, int y,
                      const double *colour1, const double *colour2, double z1, double z2);
void draw_index_span(ScreenState *s, const SpanPixels &to, int x1, int x2, int y, double c1,
                     double c2);
void draw_bilinear_span(ScreenState *s, const SpanPixels &to, int x1, int x2, int y, const int *xq,
                        const int *yq, const int *cq);
// A colour as the pixels of a target store it (never blended): its bytes
// in the target's order with rasterAlpha, or on 1-byte pixels the byte of
// the nearest table index. Resolved once, written to many pixels.
struct SpanPixel {
    std::uint8_t bytes[4];
};
SpanPixel span_pixel(ScreenState *s, const SpanPixels &to, const std::uint8_t rgb[3]);
// Writes a resolved colour at (x, y); the caller has clipped it.
void write_span_pixel(const SpanPixels &to, int x, int y, const SpanPixel &p);
// The index at pixel (x, y) interpolated bilinearly over a quadrangle, or
// -1 when the pixel lies outside it.
int qqGetBilinear(int x, int y, const int *xq, const int *yq, const int *cq);

// ---- Raster file output ------------------------------------------------------------------

// Writes the current picture to an open file in the format of type (device
// code - 600: 1 TIFF, 2 picture file, 3 none, 4 PNG, 5 PPM, 6 BMP, 7 GIF,
// 8 raster PostScript, 9 raster PDF). False after a failure, which it has
// reported (warning 36, 53 or error 126): the file is not a whole picture.
bool qqrfil(GlobalRecord *ctx, std::FILE *file, const char *fileName, int type);

// The library's picture file: mode 0 writes the memory raster to the open
// file (status 0, 1 write failure, 2 no memory, 4 a size beyond the
// header's fields); any other mode reads the file at path into the raster
// (qqReadImage). Draws the line queue first.
void qqvfil(GlobalRecord *ctx, std::FILE *file, const char *path, int mode, int &status);

// Reads a picture file into the existing raster from its top left corner:
// 0, 1 the file cannot be opened, 2 no memory, 3 not a picture file (no
// signature, a depth other than 8, 24 or 32, sizes that are negative or
// longer than the file); after 3 the raster is unchanged.
int qqReadImage(ScreenState *s, const char *path);
// The same from an open stream, which stays open (the fuzz target reads memory).
int read_picture_stream(ScreenState *s, std::FILE *stream);

// ---- Included files ----------------------------------------------------------------------

// Sets the filbox rectangle from its upper left corner (ny as the page
// origin counts) and size in plot units; false after warning 1 or 2 for a
// corner off the page, a size below 1 or a box beyond the page.
[[nodiscard]] bool set_include_box(GlobalRecord *ctx, int nx, int ny, int nw, int nh);
// Places a picture or metafile into the filbox rectangle (else the page) as
// incfil does, framed frameThickness times (0: no frame).
void include_file(GlobalRecord *ctx, const char *file, int frameThickness);

// CRC-32 of PNG chunks (n 0 gives 0; n -1 once released the table, which is
// now constant data).
std::uint32_t qqpcrc(const std::uint8_t *bytes, int n);
// Reverse the byte order of n 32-bit or 16-bit words in place.
void qqpswp(std::uint32_t *words, int n);
void qqpswp2(std::uint16_t *words, int n);

} // namespace kavrix
