// A drawing surface as text, for comparing pictures with pixel art: one
// character a pixel, chosen by a function of its colour, rows top first.
#pragma once

#include <string>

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

} // namespace kavrix::test
