// The drawing layer under the screen driver, the widgets and the Windows
// metafile writer: surfaces in memory (32, 24, 16 and 8 bits per pixel), device
// contexts drawing on them with pens, brushes, a raster operation and a
// rectangular clip that can be saved and restored, fonts found by fontconfig
// and drawn by FreeType, icon and bitmap files, and the system icons.
//
// The pixel rules are those the screen driver was written against: rectangles
// leave their right and bottom edges out, a one-pixel line leaves its end
// pixel out, polygons are filled by the even-odd rule, and a recording
// context (the metafile writer's) receives the operations instead of pixels.
#pragma once
#ifndef KAVRIX_BUILDING
#error "drawing_layer.h is internal to the Kavrix library"
#endif

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "screen/platform/window_system.h"

namespace kavrix::drawing {

using windowing::Point;
using windowing::Rect;
using windowing::WindowHandle;

// 0x00BBGGRR; with 0x01 in the top byte the low byte is an entry of the
// surface's palette (a palette-relative colour).
using Colour = std::uint32_t;
constexpr Colour rgb(int r, int g, int b)
{
    return static_cast<Colour>((r & 255) | ((g & 255) << 8) | ((b & 255) << 16));
}
constexpr Colour palette_entry(int index) { return 0x01000000u | static_cast<Colour>(index & 255); }
constexpr int red_of(Colour c) { return static_cast<int>(c & 255); }
constexpr int green_of(Colour c) { return static_cast<int>((c >> 8) & 255); }
constexpr int blue_of(Colour c) { return static_cast<int>((c >> 16) & 255); }
// A colour from a 0x00RRGGBB word, the form the window layer keeps colours in.
constexpr Colour colour_of_rgb(std::uint32_t value)
{
    return rgb(static_cast<int>(value >> 16 & 255), static_cast<int>(value >> 8 & 255),
               static_cast<int>(value & 255));
}

// A colour as the 5-6-5 word of a 16-bit pixel (red in the top five bits,
// blue in the low five) and back, each component rounded to its nearest
// step, as an X server converts colours for such a visual: what a 16-bit
// surface holds is what the screen shows.
constexpr std::uint16_t rgb565_of(Colour c)
{
    return static_cast<std::uint16_t>((red_of(c) * 31 + 127) / 255 << 11 |
                                      (green_of(c) * 63 + 127) / 255 << 5 |
                                      (blue_of(c) * 31 + 127) / 255);
}
constexpr Colour colour_of_rgb565(std::uint16_t pixel)
{
    return rgb(((pixel >> 11) * 255 + 15) / 31, (((pixel >> 5) & 63) * 255 + 31) / 63,
               ((pixel & 31) * 255 + 15) / 31);
}

// Largest surface side and byte size: a larger request is refused.
constexpr int kMaxSurfaceSide = 32768;
constexpr std::size_t kMaxSurfaceBytes = std::size_t{1} << 30;

// Rows top first, rowBytes apart (a multiple of 4). 32 bits: blue, green,
// red and a fourth byte (alpha for icons, else unused); 24 bits: blue, green,
// red; 16 bits: a 5-6-5 word, low byte first; 8 bits: one palette entry.
struct Surface {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;
    int rowBytes = 0;
    std::vector<std::uint8_t> bits;
    std::array<Colour, 256> palette{};  // entries of 8-bit surfaces
    int paletteSize = 0;
};

// A surface of the size and depth (32, 24, 16 or 8), cleared to zero; false (and
// the surface left empty) for an unusable size or depth.
bool make_surface(Surface &surface, int width, int height, int bitsPerPixel);
// The colour of a pixel as 0x00BBGGRR; 0 outside the surface.
Colour surface_pixel(const Surface &surface, int x, int y);
// The nearest palette entry of a colour (sum of component distances).
int nearest_palette_entry(const Surface &surface, Colour colour);
// Copies the bits out or in, rowBytes per row; returns the bytes copied (at
// most size and the surface's byte size).
std::size_t get_bitmap_bits(const Surface &surface, std::uint8_t *out, std::size_t size);
std::size_t set_bitmap_bits(Surface &surface, const std::uint8_t *in, std::size_t size);

// A logical palette: realised into an 8-bit surface it becomes its entries
// from 0 on; on deeper surfaces palette-relative colours are looked up in it.
struct LogicalPalette {
    std::vector<Colour> entries;
};

// Dashed styles repeat their pattern of pixels along a one-pixel path
// (dash 18 on, 6 off; dot 3, 3; dash-dot 9, 6, 3, 6; dash-dot-dot 9, 3, 3,
// 3, 3, 3); the gaps take the background colour unless the background is
// transparent. A wider pen's runs are that many pen widths, each dash drawn
// with the pen's caps, and its gaps are left as they are.
enum class PenStyle { Solid, Null, Dash, Dot, DashDot, DashDotDot };
enum class LineCap { Round, Square, Flat };
enum class LineJoin { Round, Bevel, Miter };

// A cosmetic pen is one pixel wide whatever the width; a geometric pen of
// width above 1 draws with its caps and joins, at most kMaxPenWidth wide
// (its footprint is gathered pixel by pixel).
constexpr int kMaxPenWidth = 256;
// A miter join longer than this many pen widths (a turn sharper than about
// 11.5 degrees) is drawn bevelled.
constexpr double kMiterLimit = 10.0;
struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    Colour colour = 0;
    LineCap cap = LineCap::Round;
    LineJoin join = LineJoin::Round;
    bool geometric = false;
};

enum class BrushStyle { Solid, Null, Pattern };

// A pattern brush tiles its bitmap from the surface origin.
struct Brush {
    BrushStyle style = BrushStyle::Solid;
    Colour colour = rgb(255, 255, 255);
    std::shared_ptr<const Surface> pattern;
};

// CopyPen draws the pen colour; XorPen exclusive-ors it into the pixel;
// Invert inverts the pixel whatever the pen, so drawing twice restores it.
enum class RasterOp { CopyPen, XorPen, Invert };
// Bit-block operations: copy the source, exclusive-or it in, invert the
// destination, fill with the brush.
enum class BlitOp { SourceCopy, SourceInvert, DestinationInvert, PatternCopy };

// Text alignment bits: one horizontal and one vertical choice.
enum TextAlign : int {
    kAlignLeft = 0,
    kAlignCenter = 1,
    kAlignRight = 2,
    kAlignTop = 0,
    kAlignBaseline = 4,
    kAlignBottom = 8,
};

// What create_font is asked for. A positive height is the cell height
// (ascent plus descent) in pixels, a negative one the em height; the
// escapement is the baseline's angle in tenths of a degree, counter-clockwise.
struct FontRequest {
    std::string face;
    int height = 0;
    int escapement = 0;
    int weight = 400;  // 700 and above is bold
    bool italic = false;
};

struct FontFace;  // the loaded face (text_fonts.cpp)

struct Font {
    FontRequest request;
    std::string file;  // the font file fontconfig chose
    std::shared_ptr<FontFace> face;
};

// Metrics in pixels, as a text-metrics query reports them.
struct TextMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;  // height - em height
    int externalLeading = 0;  // line gap the font asks for
    int averageCharWidth = 0;
    int maxCharWidth = 0;
};

struct TextSize {
    int width = 0;
    int height = 0;
};

// What a recording context receives. Points are in the context's pixels.
// The selections (Pen to TextAlign) come when the setters below are called;
// the state they set is in the context the recorder is handed.
enum class RecordedOp {
    Pixel, Polyline, Polygon, FillRect, Rectangle, Ellipse, Arc, Chord, Text, Clip, Save, Restore,
    MoveTo, LineTo, Pen, Brush, Font, TextColour, Background, TextAlign
};
struct RecordedCall {
    RecordedOp op = RecordedOp::Pixel;
    // Arc and Chord: start and end (the box is rect); Polygon: the vertices
    // of every ring, counts their lengths; MoveTo, LineTo: the point.
    std::vector<Point> points;
    std::vector<int> counts;
    Rect rect{};
    std::u32string text;
    std::vector<int> advances;  // Text: each character's advance, empty for the font's own
    Brush brush;                // FillRect: the brush it fills with
    int level = 0;      // Restore: the level asked for
    Colour colour = 0;  // Pixel: its colour
};
// The metafile writer's side of a recording context: it is called with the
// context's pen, brush, font and colours current.
struct Recorder {
    void *self = nullptr;
    void (*record)(void *self, const struct DeviceContext &dc, const RecordedCall &call) = nullptr;
};

enum class ContextKind { Window, Memory, Screen, Recording };

// Everything save_context keeps and restore_context brings back.
struct ContextState {
    Pen pen;
    Brush brush;
    Colour textColour = 0;
    Colour backgroundColour = rgb(255, 255, 255);
    bool transparentBackground = false;
    RasterOp rasterOp = RasterOp::CopyPen;
    bool clipped = false;
    Rect clip{};  // in force when clipped
    Point position{};
    std::shared_ptr<const Font> font;
    int textAlign = kAlignLeft | kAlignTop;
    std::shared_ptr<const LogicalPalette> palette;
};

struct DeviceContext {
    ContextKind kind = ContextKind::Memory;
    Surface *surface = nullptr;  // null only for a recording context
    WindowHandle window = 0;     // the window of a window context
    ContextState state;
    std::vector<ContextState> saved;
    Recorder recorder;
};

// Contexts: a memory context draws on the surface selected into it; a
// window context on its window's surface; the screen context measures text
// and draws on a surface of the screen's size; a recording context passes
// every operation to its recorder.
DeviceContext memory_context(Surface *surface);
DeviceContext window_context(WindowHandle window, Surface *surface);
DeviceContext screen_context(Surface *surface);
DeviceContext recording_context(Recorder recorder);
// Selects another surface (a bitmap) into a memory context; returns the old one.
Surface *select_surface(DeviceContext &dc, Surface *surface);

// Save returns the new depth (1 for the first save); restore takes a depth
// or -1 for the last one saved, and is refused (false) when none is there.
int save_context(DeviceContext &dc);
bool restore_context(DeviceContext &dc, int level);
// The clip: intersect with a rectangle, or replace (null: no clip).
void intersect_clip(DeviceContext &dc, const Rect &rect);
void select_clip(DeviceContext &dc, const Rect *rect);
// The box pixels may be drawn into: the clip within the surface.
Rect drawable_box(const DeviceContext &dc);
// Realises a logical palette: an 8-bit surface takes its entries.
void select_palette(DeviceContext &dc, std::shared_ptr<const LogicalPalette> palette);
// The colour a pen or brush colour gives on this context (palette-relative
// colours resolved).
Colour resolve_colour(const DeviceContext &dc, Colour colour);

// The drawing state. The context's fields may also be set directly; these
// setters also tell a recording context, which records the selection then.
void select_pen(DeviceContext &dc, const Pen &pen);
void select_brush(DeviceContext &dc, const Brush &brush);
void set_text_colour(DeviceContext &dc, Colour colour);
// Background colour, and whether text cells are left unfilled.
void set_background(DeviceContext &dc, Colour colour, bool transparent);
void set_text_align(DeviceContext &dc, int align);

// Pixels and lines (drawing.cpp, lines.cpp).
void set_pixel(DeviceContext &dc, int x, int y, Colour colour);
Colour get_pixel(const DeviceContext &dc, int x, int y);
void move_to(DeviceContext &dc, int x, int y);
// A line from the current position, which moves to (x, y).
void line_to(DeviceContext &dc, int x, int y);
void polyline(DeviceContext &dc, const Point *points, int count);

// Areas (areas.cpp). Boxes are left, top, right, bottom with the right and
// bottom edges left out; outlines use the pen, interiors the brush.
void fill_rect(DeviceContext &dc, const Rect &rect, const Brush &brush);
void rectangle(DeviceContext &dc, const Rect &box);
// Even-odd fill over one or more rings, outlined with the pen. The rings run
// through the vertices' pixel centres as the outline does, and a pixel is
// filled when its centre lies inside (on a left or top edge counts, on a
// right or bottom edge does not): the fill reaches the outline, and
// polygons sharing an edge share out its pixels.
void polygon(DeviceContext &dc, const Point *points, int count);
void poly_polygon(DeviceContext &dc, const Point *points, const int *counts, int rings);
void ellipse(DeviceContext &dc, const Rect &box);
// Counter-clockwise on the screen from the ray towards start to the ray
// towards end; start equal to end gives the whole ellipse.
void arc(DeviceContext &dc, const Rect &box, Point start, Point end);
void chord(DeviceContext &dc, const Rect &box, Point start, Point end);

// Bit-block transfer of width x height pixels; the source may be null for
// the operations without one. Depths are converted through colours.
void bit_blt(DeviceContext &dst, int x, int y, int width, int height, const Surface *source, int sx,
             int sy, BlitOp op);

// Fonts and text (text_fonts.cpp, text_output.cpp). create_font returns
// null when no face can be loaded.
std::shared_ptr<const Font> create_font(const FontRequest &request);
// The face name fontconfig is asked for ("Arial" and friends map to metric
// compatible free faces).
std::string resolve_face_name(std::string_view name);
// Lets fontconfig go (it holds caches that leak checkers cannot follow);
// the next font look-up loads it again. Runs at exit by itself.
void finish_font_matching();
void select_font(DeviceContext &dc, std::shared_ptr<const Font> font);
TextMetrics text_metrics(const DeviceContext &dc);
// Advance width of the text and the font's height, unrotated.
TextSize text_extent(const DeviceContext &dc, std::u32string_view text);
// Draws at (x, y) by the context's alignment, in the text colour, over the
// background colour unless the background is transparent; returns the box
// of the pixels touched (empty when nothing was drawn).
Rect text_out(DeviceContext &dc, int x, int y, std::u32string_view text);
// The same with the advance of each character given (one per character;
// with fewer, the rest take the font's own).
Rect text_out(DeviceContext &dc, int x, int y, std::u32string_view text, const std::vector<int> &advances);
// The outline of one character (glyph_outlines.cpp): closed contours of x,
// y pairs in pixels from the glyph's origin on its baseline, y up, curves
// flattened to within a quarter pixel, filled by the non-zero rule (or
// even-odd where the font says so). A character the face lacks gives the
// blank's outline; false when no glyph can be loaded.
struct GlyphOutline {
    std::vector<std::vector<float>> contours;
    bool evenOdd = false;
};
bool glyph_outline(const Font &font, char32_t code, GlyphOutline &out);
// Latin-1 bytes (8-bit text calls) as code points.
std::u32string latin1_text(std::string_view bytes);
// UTF-8 text as code points; a malformed sequence gives U+FFFD per byte.
std::u32string utf8_text(std::string_view bytes);

// The window layer's message boxes (message_box_painter.cpp): the box's
// lines from margin on, lineHeight apart, above `bottom`; a button with its
// window text. A box smaller than its text shows it from the line
// `firstLine` on, shifted left by `shift` pixels.
struct BoxTextView {
    int margin = 0;
    int lineHeight = 0;
    int bottom = 0;
    int firstLine = 0;
    int shift = 0;
};
void paint_message_box(WindowHandle box, const std::string &text, const BoxTextView &view);
// The width in pixels of the widest line of a box's text in the box's font,
// which sizes the box; 0 when the font cannot be loaded.
int message_box_text_width(const std::string &text);
// The width in pixels of a caption in the bold form of the box's font, the
// look most window managers give their titles; 0 when the font cannot be
// loaded.
int message_box_caption_width(const std::string &caption);
// The button that has the box's focus (Return and Space press it) shows a
// double frame and a focus rectangle.
void paint_box_button(WindowHandle button, bool focused);

// Icons (icon_files.cpp, system_icons.cpp): a 32-bit surface with alpha.
struct Icon {
    Surface image;
};
// The identifiers of the system icons: application, error, question,
// warning, information, system logo, shield.
constexpr int kFirstSystemIcon = 32512;
constexpr int kLastSystemIcon = 32518;

// Readers of icon (.ico and .cur) and bitmap (.bmp) files. Every size and
// offset is checked against the data; a malformed file gives false and an
// empty result. read_icon picks the entry nearest the wanted size (0: the
// largest).
bool read_icon(const std::uint8_t *data, std::size_t size, int wantWidth, int wantHeight, Icon &icon);
bool read_bitmap(const std::uint8_t *data, std::size_t size, Surface &surface);
bool load_icon_file(const std::string &path, int wantWidth, int wantHeight, Icon &icon);
bool load_bitmap_file(const std::string &path, Surface &surface);
// A system icon of the given identifier drawn at size x size; false for an
// unknown identifier.
bool system_icon(int id, int size, Icon &icon);
// Draws an icon with its alpha at (x, y).
void draw_icon(DeviceContext &dc, int x, int y, const Icon &icon);

}  // namespace kavrix::drawing
