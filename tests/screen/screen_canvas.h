// A screen window's record on a small back buffer in memory, for the tests
// of the screen primitives: a white 12 x 10 picture on a true-colour
// screen, a grey-ramp colour table with pure red and green at two indices,
// black as the current colour, pen width 1.
#pragma once

#include <memory>
#include <string>

#include "screen/screen_drawing.h"
#include "surface_picture.h"

namespace kavrix::test {

inline constexpr int kCanvasRed = 2;   // table index of pure red
inline constexpr int kCanvasGreen = 3; // and of pure green

struct ScreenCanvas {
    std::unique_ptr<ScreenState> s = std::make_unique<ScreenState>();
    std::unique_ptr<WindowTable> t = std::make_unique<WindowTable>();
    drawing::Surface surface;
    drawing::DeviceContext dc;

    explicit ScreenCanvas(int width = 12, int height = 10, int bits = 32)
    {
        drawing::make_surface(surface, width, height, bits);
        dc = drawing::memory_context(&surface);
        s->windowTable = t.get();
        t->drawingDc = &dc;
        t->currentPixmap = &surface;
        t->paletteKind = kTrueColour;
        t->paletteEntryCount = 256;
        s->pictureWidth = width;
        s->pictureHeight = height;
        s->penWidth = 1;
        s->penCap = 2;
        s->screenTransparentColour = -1; // as a new record has it
        load_table(256, [](int i) { return i * 0x010101; });
        fill_screen_rect(*s, 0, 0, width, height, 255);
        select_screen_colour(*s, 0);
    }

    // Loads a table of the kind whose word i the function gives; the two
    // plain colours are put in.
    template <typename Word> void load_table(int kind, Word word)
    {
        int table[256];
        for (int i = 0; i < 256; ++i) table[i] = word(i);
        table[kCanvasRed] = 0xFF0000;
        table[kCanvasGreen] = 0x00FF00;
        load_screen_colour_table(*s, kind, table);
    }

    // The picture as rows: '#' black, 'r' red, 'g' green, '.' white, '?' other.
    std::string picture() const { return surface_picture(surface, symbol_of); }

    // Row y of the picture, without its line end.
    std::string row(int y) const { return surface_row(surface, y, symbol_of); }

    char symbol_at(int x, int y) const { return symbol_of(drawing::surface_pixel(surface, x, y)); }

    static char symbol_of(drawing::Colour c)
    {
        switch (c) {
        case drawing::rgb(0, 0, 0): return '#';
        case drawing::rgb(255, 0, 0): return 'r';
        case drawing::rgb(0, 255, 0): return 'g';
        case drawing::rgb(255, 255, 255): return '.';
        default: return '?';
        }
    }
};

} // namespace kavrix::test
