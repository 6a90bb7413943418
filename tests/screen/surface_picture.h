// A drawing surface as text, for comparing pictures with pixel art: one
// character a pixel, chosen by a function of its colour, rows top first;
// or as 0xRRGGBB values, for comparing it with another picture.
#pragma once

#include <string>
#include <vector>

#include "screen/drawing/drawing_layer.h"

namespace kavrix::test {

// Row y of the surface, without its line end.
template <typename Symbol>
std::string surface_row(const drawing::Surface &surface, int y, Symbol symbol)
{
    std::string out;
    for (int x = 0; x < surface.width; ++x) out += symbol(drawing::surface_pixel(surface, x, y));
    return out;
}

// Every row of the surface, each ended by a line end.
template <typename Symbol> std::string surface_picture(const drawing::Surface &surface, Symbol symbol)
{
    std::string rows;
    for (int y = 0; y < surface.height; ++y) rows += surface_row(surface, y, symbol) + '\n';
    return rows;
}

// 0xRRGGBB of every pixel of the surface's top left width x height corner,
// rows top first; nothing when the surface is smaller.
inline std::vector<int> surface_rgb(const drawing::Surface &surface, int width, int height)
{
    if (surface.width < width || surface.height < height) return {};
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const drawing::Colour c = drawing::surface_pixel(surface, x, y);
            out.push_back(drawing::red_of(c) << 16 | drawing::green_of(c) << 8 | drawing::blue_of(c));
        }
    return out;
}

} // namespace kavrix::test
