// The screen driver's windows: the window table of a thread with its eight
// slots, each a plot window with its back buffer (a drawing-layer surface)
// and the device context that draws on it, and the calls through which the
// drawing routines reach the current window.
//
// Drawing goes to `drawingDc` of the table, the current slot's context. With
// backing store it is a memory context on the slot's back buffer and the
// window shows the buffer when it is copied (sendbf, page waits, the end of a
// plot, paints). Without backing store it is a window context on the same
// surface, which then stands for the window's own pixels: what each drawing
// routine draws on it is shown as it ends (note_drawn_box, below).
#pragma once
#ifndef KAVRIX_BUILDING
#error "screen_windows.h is internal to the Kavrix library"
#endif

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/drawing/drawing_layer.h"
#include "screen/gl/gl_canvas.h"
#include "screen/platform/window_system.h"
#include "screen/screen.h"

namespace kavrix {

inline constexpr int kWindowSlots = 8;
inline constexpr int kScreenQueueLength = 100; // points of the screen polyline buffer

// One plot window. Slot i is window ID i + 1. A slot is neither copied nor
// moved: its context points at its own surface.
struct WindowSlot {
    WindowSlot() = default;
    WindowSlot(const WindowSlot &) = delete;
    WindowSlot &operator=(const WindowSlot &) = delete;

    std::optional<std::string> slotTitle; // wintit's title; none gives the default title
    windowing::WindowHandle slotWindow = 0;
    drawing::Surface slotBitmap;   // the back buffer, slotPixmapSize large
    drawing::DeviceContext slotDc; // the context drawing on slotBitmap
    // The OpenGL canvas of a window of a GL plot, which its drawing goes
    // to; slotBitmap then holds what the window last showed of it, and
    // slotDc serves the font's measures.
    gl::CanvasHandle slotGlContext;
    int slotViewSize[2] = {};      // client size when the buffer was made; size of every copy
    int slotPixmapSize[2] = {};
    int slotPictureSize[2] = {};
    int slotScreenPosition[2] = {}; // client origin on the screen, for the window callback
    int slotClientSize[2] = {};     // the current client size
    int slotClip[4] = {};           // pixel clip xmin, ymin, xmax, ymax, inclusive
    bool open = false;
    bool insideWidget = false; // the window is a draw widget's (not ours to destroy)
    bool kept = false;         // left on the screen after its plot ended
    bool scrollable = false;   // the picture is larger than the window, which scrolls
    bool hidden = false;
    windowing::Rect unshownArea; // without backing store: drawn on, not yet shown (buffer pixels)
};

// A draw widget's back buffer kept after its plot, repainted from here.
struct WidgetPixmap {
    windowing::WindowHandle window = 0;
    drawing::Surface bitmap;
    int copySize[2] = {};   // the window area that receives the copy
    int pixmapSize[2] = {}; // the buffer's size
    bool scrollable = false;
};

// The window part of a thread's screen record (ScreenState::windowTable).
struct WindowTable {
    WindowSlot windowSlots[kWindowSlots];
    int currentSlot = 0;
    int mainSlot = 0;       // the slot kavini opened
    int previousSlot = -1;  // current before the last switch
    windowing::WindowHandle currentWindowHandle = 0; // titles, waits, keys and buttons
    drawing::DeviceContext *drawingDc = nullptr;     // the current slot's context, null when none
    drawing::Surface *currentPixmap = nullptr;       // the current slot's back buffer
    int currentViewSize[2] = {};

    // Output into a caller's window or pixmap (setxid).
    windowing::WindowHandle externalWindowHandle = 0;
    long externalPixmap = 0;
    bool screenExternalFlag = false;
    bool externalPixmapFlag = false;
    bool externalScrollable = false;

    // Options of the open plot.
    bool backingStore = true;  // every window has a back buffer
    bool windowShown = true;   // windows are shown (not with x11mod PIXM)
    bool popupWindow = false;  // no frame and no caption
    int windowJustifyCode = 0; // winjus: 0 default, 1 RBOT, 2 RTOP, 3 LTOP, 4 LBOT, 5 CENT
    int screenColourMode = 0;  // clrmod of the plot
    bool openGlWindows = false; // the plot's windows draw through OpenGL (device GL)

    // Set-up of the thread: the class "kavmain", the colours and the pen.
    bool classRegistered = false;
    bool paletteCreated = false; // screen output was opened; the pen and palette exist
    int paletteKind = 0; // 0 none, 1 8-bit screen, 2 4-bit screen, 3 deeper screen without palette
    int paletteEntryCount = 0;
    bool reducedPalette = false; // image mode shows a 256-colour table through a smaller palette
    std::shared_ptr<const drawing::LogicalPalette> systemPalette;
    drawing::Colour colourRefs[256] = {}; // system colour of each colour index
    drawing::Colour currentColourRef = 0; // system colour of the current colour
    drawing::Pen screenPen;               // the pen of drawingDc
    int penStyle = 0; // bits of wide pens: geometric, cap and join (0x11100 after a reset)

    // The screen polyline buffer of the drawing routines.
    int screenPolylineBuffer[kScreenQueueLength][2] = {};
    int screenPolylineCount = 0;
    bool screenPolylineFlushed = false;

    // One row of red, green, blue and alpha for the pixel rows of OpenGL
    // windows, kept between calls.
    std::vector<std::uint8_t> glRowBuffer;

    // The screen font of the drawing routines.
    std::shared_ptr<const drawing::Font> screenFont;
    std::shared_ptr<const drawing::Font> priorFont;
    bool screenFontActive = false;
    int screenFontMetrics[3] = {};

    // Waits, keys and cursors.
    int waitEndMode = 10;   // end mode of the running end wait, 10 none
    int waitKey = 0;        // key that also ends the end wait: 0 none, 1 Return, 2 Escape
    bool waitingAtEnd = false;
    bool waitingForPage = false;
    bool sizeMovePending = false; // a resize during the end wait ends it when the resize ends
    bool windowOpening = false;   // a plot window is being created: its Create makes the buffer
    int lastKeyCode = 0;     // 1..4 arrows, 5 and 6 left and right button, 27 Escape, else the character
    int cursorInputMode = 0; // running cursor input 1..7, 0 none
    int currentCursorShape = 2;
    int inputCursorShape = 1;

    // Cursor input (the csr routines). The point arrays are the caller's
    // (qqwcu3: its two result addresses) and are held only while a loop runs.
    int *cursorPointsX = nullptr;
    int *cursorPointsY = nullptr;
    int cursorPointCount = 0;
    int cursorPointCapacity = 0;
    bool cursorOverflow = false;  // more points were given than the capacity holds
    int rubberBox[4] = {};        // anchor x0, y0 and moving corner x1, y1, client pixels
    int rubberState = 0;          // 0 idle, 1 anchor set, 2 rubber figure drawn, 3 vertex stored
    windowing::WindowHandle cursorInputWindow = 0; // the window the running loop reads
    bool cursorInputAnswered = false; // the user gave what ended the loop (not a closed window)
    // What the cursor window shows while rubber figures are inverted on it;
    // empty when no figure was drawn. The back buffer never holds a figure.
    drawing::Surface rubberSurface;

    // Back buffers of draw widgets kept after their plots; a released entry
    // leaves a null place that the next one takes.
    std::vector<std::unique_ptr<WidgetPixmap>> widgetPixmaps;
};

// The thread's window table, null before any screen output or window option.
WindowTable *window_table(GlobalRecord *ctx);

// The current window's slot while a screen plot is open and the slot is open,
// else null (then there is nothing to draw into).
WindowSlot *current_window_slot(GlobalRecord *ctx);

// Without backing store the current window's context draws on the pixels
// the window shows, and what a drawing routine drew there reaches the
// display when the routine ends, as the part it changed (a copy of the
// whole window for every line would make drawing slow). note_drawn_box
// widens the part drawn since the window last showed it (buffer pixels,
// right and bottom edges excluded, held within the buffer); show_drawn_part
// shows that part; show_drawn_box does both. Nothing happens while drawing
// goes to a back buffer, image mode's rows (shown when image mode ends), a
// metafile or an OpenGL canvas.
void note_drawn_box(ScreenState &s, long long left, long long top, long long right,
                    long long bottom);
void show_drawn_part(ScreenState &s);
void show_drawn_box(ScreenState &s, long long left, long long top, long long right,
                    long long bottom);
// Shows what lines or a shape through the points drew with the current pen.
void show_drawn_points(ScreenState &s, const drawing::Point *points, int count);
// Shows a part of a slot's buffer (its coordinates) in the slot's window.
void show_slot_part(WindowTable &t, WindowSlot &slot, const windowing::Rect &area);

// ---- Drawing entries the driver calls, served by the screen drawing files
// (qqwfll, qqwers and the other drawing routines are declared in screen.h).

// Draws the screen polyline buffer and keeps its last point (qqFlushBuffer
// with target 1).
void flush_screen_polyline(ScreenState *s);
// Makes the pen of the current colour, width, cap and join the pen of the
// table and of drawingDc.
void make_screen_pen(WindowTable &t, const ScreenState *s);
// The other entries (qqwers, qqwclr, qqwdrw, qqwfll, qqwpix, qqwpol, qqwsym
// and more) are declared with the device layer's services in screen.h; a new
// back buffer is filled with colour 0 through qqwfll.

} // namespace kavrix
