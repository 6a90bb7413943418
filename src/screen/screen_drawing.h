// The screen driver's drawing state and primitives: the current colour and
// pen, the colours of palette screens, the polyline buffer, the window's
// picture in memory while image mode writes into it, and the screen font.
// Every primitive draws through a device context of the drawing layer (the
// back buffer's memory context, a window's own context, or the recording
// context of the Windows metafile writer), so it never needs a window.
#pragma once
#ifndef KAVRIX_BUILDING
#error "screen_drawing.h is internal to the Kavrix library"
#endif

#include <cstdint>
#include <memory>

#include "screen/drawing/drawing_layer.h"
#include "screen/screen.h"

namespace kavrix {

// How the screen shows colours, fixed when screen output first starts.
enum ScreenPaletteKind : int {
    kNoColourHandling = 0, // fewer than 4 bits per pixel: colours leave the pen alone
    kPalette8Bit = 1,      // a logical palette of 129 entries
    kPalette4Bit = 2,      // a logical palette of 16 entries
    kTrueColour = 3,       // more than 8 bits per pixel
};

// The clrmod values: how 256 table colours share a smaller palette.
enum ScreenColourMode : int { kColourModeNone = 0, kColourModeFull = 1, kColourModeCont = 2 };

inline constexpr int kScreenQueueLength = 100;

struct ScreenDrawing {
    drawing::DeviceContext *dc = nullptr; // where the window draws (drawingDc)
    int displayDepth = 32;                // bits per pixel of the screen
    int paletteKind = kTrueColour;
    int screenColourMode = kColourModeNone;
    int paletteEntryCount = 256; // 16 (4-bit), 129 (8-bit) or 256 (true colour)
    int reducedPalette = 0;      // image mode on a palette of fewer than 256 entries
    int openGlWindow = 0;        // OpenGL windows draw elsewhere: the GDI paths skip them

    // The screen's colours of the 256 indices as 0x00BBGGRR: the palette's
    // entries on palette screens, the GDI colours on true-colour screens.
    drawing::Colour colourRefs[256] = {};
    std::shared_ptr<drawing::LogicalPalette> systemPalette; // palette screens only
    drawing::Colour currentColourRef = 0; // the pen and text colour (palette-relative on palette screens)
    int currentPixelIndex = 0;            // palette entry of the current colour

    // Image mode's picture in memory: pixels go straight into its rows.
    int directBitmap = 0;
    std::uint8_t *bitmapBits = nullptr;
    int bitmapRowBytes = 0;
    int bitmapWidth = 0;
    int bitmapHeight = 0;

    // The polyline buffer; polylineFlushed says that the one point left is
    // the end of a polyline already drawn, so it is no dot of its own.
    drawing::Point polyline[kScreenQueueLength] = {};
    int polylineCount = 0;
    int polylineFlushed = 0;

    // The screen font and its leading, angle (degrees) and height (pixels).
    std::shared_ptr<const drawing::Font> screenFont;
    int screenFontActive = 0;
    int fontLeading = 0;
    int fontAngle = 0;
    int fontHeight = 0;
    int fontCodeSet = 0; // code set of the text subsystem; 0 the library's own codes
};

// The drawing state of the thread's current screen window; null while no
// screen output is open.
ScreenDrawing *screen_drawing(ScreenState *s);

// ---- Colours (screen_colours.cpp)

// The palette entry that colour index i shows on a palette screen.
int screen_palette_entry(const ScreenState &s, const ScreenDrawing &d, int index);
// The table index that palette entry e holds (the inverse of the above).
int screen_palette_source(const ScreenState &s, const ScreenDrawing &d, int entry);
// qqwvlt on one window's state: stores the table and refills the palette.
void load_screen_colour_table(ScreenState &s, ScreenDrawing &d, int kind, const int *table);
// qqwclr on one window's state: flushes the polyline buffer, makes the
// colour current and rebuilds the pen.
void select_screen_colour(ScreenState &s, ScreenDrawing &d, int colour);
// Makes the pen of the current colour, width, cap and join the context's pen.
void rebuild_screen_pen(const ScreenState &s, ScreenDrawing &d);
// Pixel values of palette bitmaps (system palette positions) and back.
int qqIndexToPixel(const ScreenDrawing &d, int index);
int qqPixelToIndex(const ScreenDrawing &d, int pixel);

// ---- Primitives (screen_primitives.cpp, screen_polylines.cpp, screen_symbols.cpp)

void erase_screen(ScreenState &s, ScreenDrawing &d);
void fill_screen_rect(ScreenState &s, ScreenDrawing &d, int x, int y, int width, int height,
                      int colour);
void draw_screen_pixel(ScreenState &s, ScreenDrawing &d, int x, int y, int colour);
// Status 0, or 1 when memory ran out (nothing drawn).
[[nodiscard]] int fill_screen_polygon(ScreenState &s, ScreenDrawing &d, const double *x,
                                      const double *y, int count);
void fill_screen_triangle(ScreenState &s, ScreenDrawing &d, const int *x, const int *y,
                          int colour);
void draw_screen_symbol(ScreenState &s, ScreenDrawing &d, int symbol, int x, int y, int size);
// One pen point: mode 2 draws to it, 999 ends the polyline, others move.
void queue_screen_point(ScreenState &s, ScreenDrawing &d, int x, int y, int mode);
// Draws what the buffer holds and keeps its last point (qqFlushBuffer target 1).
void flush_screen_polyline(ScreenState &s, ScreenDrawing &d);
// Draws a buffered polyline, its end pixel included.
void qqDrawLineGDI(ScreenState &s, ScreenDrawing &d, const drawing::Point *points, int count);
// One pixel of the current colour into image mode's picture in memory.
void qqDrawPixelGDI(ScreenState &s, ScreenDrawing &d, int x, int y);

// ---- Text (screen_text.cpp)

// qqwfnt on one window's state; 0, or 1 when the font cannot be made.
[[nodiscard]] int select_screen_font(ScreenDrawing &d, const char *name, int height, int angle,
                                     std::int16_t *widths, int codeSet);
void draw_screen_character(ScreenDrawing &d, int code, int x, int y, int codeSet);
// Tenths of a pixel.
int screen_character_width(ScreenDrawing &d, int code, int codeSet);
// The face a font name asks for ("Arial", "Courier", "Times" or the name
// itself cut to 31 characters) with its weight and slant.
drawing::FontRequest screen_font_request(const char *name, int height, int angle);

} // namespace kavrix
