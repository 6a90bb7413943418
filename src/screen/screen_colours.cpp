// The screen's colours: loading the colour table into the palette, the
// palette entry an index shows on palette screens, the pixel values of
// palette bitmaps, and the current colour with its pen.
//
// A palette screen shows 256 table colours through a smaller palette. Under
// clrmod NONE the indices share the entries evenly (index i shows entry
// (i + 1) / 2 on 8 bits), under CONT they wrap, under FULL they are used as
// they stand; loading a table fills every entry with the table colour the
// indices showing it expect.

#include <algorithm>

#include "kernel/global_record.h"
#include "screen/screen_gl.h"

namespace kavrix {

namespace {

bool is_palette_screen(const WindowTable &t)
{
    return t.paletteKind == kPalette8Bit || t.paletteKind == kPalette4Bit;
}

// Entries 1..14 of a 16-entry palette under NONE spread over indices 1..254.
int four_bit_entry_of_index(int i)
{
    if (i == 0) return 0;
    if (i == 255) return 15;
    return static_cast<int>((i - 1) * 13.0 / 253.0 + 1.5);
}

int four_bit_index_of_entry(int e)
{
    if (e == 0) return 0;
    if (e == 15) return 255;
    return static_cast<int>((e - 1) * 253.0 / 13.0 + 1.5);
}

drawing::Colour table_colour(const ScreenState &s, int i)
{
    return drawing::rgb(s.colourTableRed[i], s.colourTableGreen[i], s.colourTableBlue[i]);
}

void set_current_rgb(ScreenState &s, int r, int g, int b)
{
    s.currentColourRgb[0] = static_cast<std::uint8_t>(r);
    s.currentColourRgb[1] = static_cast<std::uint8_t>(g);
    s.currentColourRgb[2] = static_cast<std::uint8_t>(b);
}

// The colour of pen and text from now on.
void use_colour(ScreenState &s, WindowTable &t, drawing::Colour colour)
{
    t.currentColourRef = colour;
    make_screen_pen(t, &s);
    if (t.drawingDc != nullptr) t.drawingDc->state.textColour = colour;
}

} // namespace

int screen_palette_entry(const ScreenState &s, int index)
{
    const WindowTable &t = *s.windowTable;
    const int i = index & 0xFF;
    if (s.screenColourTableKind == 0) {
        if (i == 0) return 0;
        return i % 8 == 0 ? 8 : i % 8;
    }
    if (s.screenColourTableKind == 7) return i % 16;
    const int mode = t.screenColourMode;
    if (t.paletteKind == kPalette4Bit)
        return mode == kColourModeNone ? four_bit_entry_of_index(i) : i % 16;
    if (mode == kColourModeNone) return (i + 1) / 2;
    return mode == kColourModeCont ? i % 128 : i;
}

int screen_palette_source(const ScreenState &s, int entry)
{
    const WindowTable &t = *s.windowTable;
    const int kind = s.screenColourTableKind;
    if (t.paletteKind == kTrueColour || kind == 0 || kind == 7) return entry;
    if (t.screenColourMode != kColourModeNone) return entry;
    if (t.paletteKind == kPalette4Bit) return four_bit_index_of_entry(entry);
    return entry == 0 ? 0 : 2 * entry - 1;
}

void load_screen_colour_table(ScreenState &s, int kind, const int *table)
{
    for (int i = 0; i < 256; ++i) {
        s.colourTableRed[i] = static_cast<std::uint8_t>((table[i] >> 16) & 0xFF);
        s.colourTableGreen[i] = static_cast<std::uint8_t>((table[i] >> 8) & 0xFF);
        s.colourTableBlue[i] = static_cast<std::uint8_t>(table[i] & 0xFF);
    }
    s.screenColourTableKind = kind;
    forget_nearest_colours(&s);
    WindowTable &t = *s.windowTable;
    if (s.openGlOutput != 0 || t.paletteKind == kNoColourHandling) return;
    const int n = std::min(kind == 0 ? 9 : (kind == 7 ? 16 : t.paletteEntryCount), 256);
    for (int e = 0; e < n; ++e) t.colourRefs[e] = table_colour(s, screen_palette_source(s, e));
    if (!is_palette_screen(t)) return;
    auto palette = std::make_shared<drawing::LogicalPalette>();
    palette->entries.assign(t.colourRefs, t.colourRefs + n);
    t.systemPalette = palette;
    if (t.drawingDc != nullptr) drawing::select_palette(*t.drawingDc, palette);
}

void select_screen_colour(ScreenState &s, int colour)
{
    WindowTable &t = *s.windowTable;
    s.rasterColour = colour;
    // Pending lines keep the colour they were drawn in.
    flush_screen_polyline(&s);
    if (gl::Canvas *c = current_canvas(s)) {
        select_gl_colour(s, *c, colour);
        return;
    }
    if (t.paletteKind == kNoColourHandling) return;
    int index = colour & 0xFF;
    if (((colour >> 24) & 0xFF) == 1) {
        const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
        set_current_rgb(s, r, g, b);
        if (t.paletteKind == kTrueColour) {
            use_colour(s, t, drawing::rgb(r, g, b));
            return;
        }
        index = qqGetIndex(&s, r, g, b);
    } else if (t.paletteKind == kTrueColour) {
        const drawing::Colour c = t.colourRefs[index] & 0xFFFFFFu;
        set_current_rgb(s, drawing::red_of(c), drawing::green_of(c), drawing::blue_of(c));
        use_colour(s, t, c);
        return;
    }
    const int e = screen_palette_entry(s, index);
    s.currentPixelIndex = e;
    use_colour(s, t, drawing::palette_entry(e));
}

int qqIndexToPixel(const WindowTable &t, int index)
{
    const int i = index & 0xFF, mode = t.screenColourMode;
    // Palette bitmaps hold system palette positions: the logical palette
    // starts after the 10 static colours of the system.
    if (!t.reducedPalette) return mode == kColourModeFull ? i : i + 10;
    if (t.paletteKind == kPalette4Bit)
        return mode == kColourModeNone ? four_bit_entry_of_index(i) : i % 16;
    if (mode == kColourModeNone) return (i + 1) / 2 + 10;
    return mode == kColourModeCont ? i % 128 + 10 : i;
}

int qqPixelToIndex(const WindowTable &t, int value)
{
    const int mode = t.screenColourMode;
    const int pixel = std::clamp(value, 0, 255); // palette bitmaps hold bytes
    int index = 0;
    if (!t.reducedPalette) {
        index = mode == kColourModeFull ? pixel : pixel - 10;
    } else if (t.paletteKind == kPalette4Bit) {
        index = mode == kColourModeNone ? four_bit_index_of_entry(pixel) : pixel;
    } else {
        const int v = mode == kColourModeFull ? pixel : pixel - 10;
        index = mode == kColourModeNone && v != 0 ? 2 * v - 1 : v;
    }
    // A bitmap's pixel may be a static system colour or lie beyond the
    // palette: the index stays one of the table's.
    return std::clamp(index, 0, 255);
}

void qqGetColor(const ScreenState *s, int colour, std::uint8_t &red, std::uint8_t &green,
                std::uint8_t &blue)
{
    if (((colour >> 24) & 0xFF) == 1) {
        red = static_cast<std::uint8_t>(colour & 0xFF);
        green = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
        blue = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
        return;
    }
    const int i = colour & 0xFF;
    red = s->colourTableRed[i];
    green = s->colourTableGreen[i];
    blue = s->colourTableBlue[i];
}

} // namespace kavrix
