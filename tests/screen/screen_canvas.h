// A screen window's drawing state on a small surface in memory, for the
// tests of the screen primitives: a white 12 x 10 picture, colour table
// with black at 0, white at 255 and a few plain colours, pen width 1.
#pragma once

#include <memory>
#include <string>

#include "screen/screen_drawing.h"

namespace kavrix::test {

inline constexpr int kCanvasRed = 2;   // table index of pure red
inline constexpr int kCanvasGreen = 3; // and of pure green

struct ScreenCanvas {
    std::unique_ptr<ScreenState> s = std::make_unique<ScreenState>();
    drawing::Surface surface;
    drawing::DeviceContext dc;
    ScreenDrawing d;

    explicit ScreenCanvas(int width = 12, int height = 10, int bits = 32)
    {
        drawing::make_surface(surface, width, height, bits);
        dc = drawing::memory_context(&surface);
        d.dc = &dc;
        s->pictureWidth = width;
        s->pictureHeight = height;
        s->penWidth = 1;
        s->penCap = 2;
        int table[256];
        for (int i = 0; i < 256; ++i) table[i] = i * 0x010101; // grey ramp
        table[kCanvasRed] = 0xFF0000;
        table[kCanvasGreen] = 0x00FF00;
        load_screen_colour_table(*s, d, 256, table);
        fill_screen_rect(*s, d, 0, 0, width, height, 255);
        select_screen_colour(*s, d, 0);
    }

    // The picture as rows: '#' black, 'r' red, 'g' green, '.' white, '?' other.
    std::string picture() const
    {
        std::string rows;
        for (int y = 0; y < surface.height; ++y) {
            for (int x = 0; x < surface.width; ++x) rows += symbol_of(drawing::surface_pixel(surface, x, y));
            rows += '\n';
        }
        return rows;
    }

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
