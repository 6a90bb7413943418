// The screen driver's drawing primitives, colours and fonts on the record
// of one screen: the window table's current colour, pen, palette, polyline
// buffer and font, drawn through its device context (drawingDc: the back
// buffer's memory context, a window's own context, or the recording context
// of the Windows metafile writer), so they never need a window themselves.
// In image mode (directBitmap) pixels go straight into the current back
// buffer's rows instead.
#pragma once
#ifndef KAVRIX_BUILDING
#error "screen_drawing.h is internal to the Kavrix library"
#endif

#include <cstdint>

#include "screen/drawing/drawing_layer.h"
#include "screen/screen.h"
#include "screen/screen_windows.h"

namespace kavrix {

// How the screen shows colours (WindowTable::paletteKind), fixed when
// screen output first starts.
enum ScreenPaletteKind : int {
    kNoColourHandling = 0, // fewer than 4 bits per pixel: colours leave the pen alone
    kPalette8Bit = 1,      // a logical palette of 129 entries
    kPalette4Bit = 2,      // a logical palette of 16 entries
    kTrueColour = 3,       // more than 8 bits per pixel
};

// The clrmod values: how 256 table colours share a smaller palette.
enum ScreenColourMode : int { kColourModeNone = 0, kColourModeFull = 1, kColourModeCont = 2 };

// Every routine below takes a record whose windowTable is set; without a
// drawingDc the context paths draw nothing.

// ---- Colours (screen_colours.cpp)

// The palette entry that colour index i shows on a palette screen.
int screen_palette_entry(const ScreenState &s, int index);
// The table index whose colour palette entry e receives (the inverse).
int screen_palette_source(const ScreenState &s, int entry);
// qqwvlt: stores the table and refills the palette.
void load_screen_colour_table(ScreenState &s, int kind, const int *table);
// qqwclr: flushes the polyline buffer, makes the colour current and
// rebuilds the pen.
void select_screen_colour(ScreenState &s, int colour);
// Pixel values of palette bitmaps (system palette positions) and back.
int qqIndexToPixel(const WindowTable &t, int index);
int qqPixelToIndex(const WindowTable &t, int pixel);

// ---- Primitives (screen_primitives.cpp, screen_polylines.cpp, screen_symbols.cpp)

void erase_screen(ScreenState &s);
void fill_screen_rect(ScreenState &s, int x, int y, int width, int height, int colour);
void draw_screen_pixel(ScreenState &s, int x, int y, int colour);
// One pixel of the current colour: into the back buffer's rows in image
// mode, else through the current context.
void draw_current_pixel(ScreenState &s, int x, int y);
// Status 0, or 1 when memory ran out (nothing drawn).
[[nodiscard]] int fill_screen_polygon(ScreenState &s, const double *x, const double *y, int count);
// Given a circle, only the triangle's pixels inside it, row by row under
// the context's clip, so that they are the pixels it has uncut.
void fill_screen_triangle(ScreenState &s, const int *x, const int *y, int colour,
                          const PixelCircle *within = nullptr);
void draw_screen_symbol(ScreenState &s, int symbol, int x, int y, int size);
// One pen point: mode 2 draws to it, 999 ends the polyline, others move.
void queue_screen_point(ScreenState &s, int x, int y, int mode);
// Draws a buffered polyline, its end pixel included.
void qqDrawLineGDI(ScreenState &s, const drawing::Point *points, int count);
// One pixel into the back buffer's rows: red, green, blue on 24- and 32-bit
// buffers, the palette entry on 8-bit ones; nothing outside the buffer.
void store_direct_pixel(drawing::Surface &b, int x, int y, const std::uint8_t rgb[3], int entry);
// One pixel of the current colour into the back buffer's rows (image mode);
// on a 16-bit buffer through the context, which makes its 5-6-5 words.
void qqDrawPixelGDI(ScreenState &s, int x, int y);
// Whether pixels go straight into the back buffer's rows.
bool draws_direct(const ScreenState &s);
// Whether the current back buffer holds 16-bit pixels: the pixel and row
// routines set and read those through the context in image mode too.
bool has_word_pixels(const ScreenState &s);

// ---- Pixels of image access (screen_pixels.cpp)

// colour: an index, or an explicit colour 0x01BBGGRR. Writes skip the
// transparent colour.
void write_screen_pixel(ScreenState &s, int x, int y, int colour);
// count pixels from (x, y) to the right: index bytes, or red, green, blue
// triples when rgb is 1.
void write_screen_row(ScreenState &s, const std::uint8_t *data, int x, int y, int count, int rgb);
// Mode 1 the colour 0x01BBGGRR, other modes the colour index.
int read_screen_pixel(ScreenState &s, int x, int y, int mode);
// width x |height| pixels; height < 0 gives the rows y, y - 1, ... upwards.
void read_screen_rect(ScreenState &s, std::uint8_t *buffer, int x, int y, int width, int height,
                      int rgb);
// Mode 0 starts image mode, others end it; while the transparency layer is
// the target, the start copies the window into it and the end composes it
// onto the window. Returns the status (0).
int set_screen_image_mode(ScreenState &s, int mode);

// ---- Picture files of the back buffer (window_picture_files.cpp)

// Status 0, or 1 when the file could not be written.
int write_window_picture(ScreenState &s, std::FILE *file);
// Status as qqwfil's.
int read_window_picture(ScreenState &s, const char *path);

// ---- Text (screen_text.cpp)

// qqwfnt: 0, or 1 when the font cannot be made (the old one stays).
[[nodiscard]] int select_screen_font(ScreenState &s, const char *name, int height, int angle,
                                     std::int16_t *widths, int codeSet);
void draw_screen_character(ScreenState &s, int code, int x, int y, int codeSet);
// Tenths of a pixel.
int screen_character_width(ScreenState &s, int code, int codeSet);
// The face a font name asks for ("Arial", "Courier", "Times" or the name
// itself cut to 31 characters) with its weight and slant.
drawing::FontRequest screen_font_request(const char *name, int height, int angle);

} // namespace kavrix
