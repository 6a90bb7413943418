// The 24 device symbols of the screen: outlines and filled outlines of seven
// shapes, alone or in pairs, and four circle symbols drawn by the device
// context's arcs, ellipses and chords.
//
// With h = size / 2 (at least 1) the shapes span x - h .. x + h and
// y - h .. y + h around the centre, y downwards.

#include <algorithm>
#include <vector>

#include "screen/screen_gl.h"

namespace kavrix {

namespace {

enum SymbolShape { kShapeSquare, kShapeOctagon, kShapeUp, kShapePlus, kShapeCross, kShapeDiamond, kShapeDown };

// Symbols 0..14 and 16..20: one or two shapes, filled or not. The circle
// symbols 15 and 21..23 are drawn apart.
struct ScreenSymbol {
    SymbolShape shapes[2];
    int count;
    bool filled;
};
constexpr ScreenSymbol kScreenSymbols[21] = {
    {{kShapeSquare}, 1, false},           {{kShapeOctagon}, 1, false},
    {{kShapeUp}, 1, false},               {{kShapePlus}, 1, false},
    {{kShapeCross}, 1, false},            {{kShapeDiamond}, 1, false},
    {{kShapeDown}, 1, false},             {{kShapeSquare, kShapeCross}, 2, false},
    {{kShapePlus, kShapeCross}, 2, false}, {{kShapeDiamond, kShapePlus}, 2, false},
    {{kShapeOctagon, kShapePlus}, 2, false}, {{kShapeUp, kShapeDown}, 2, false},
    {{kShapeSquare, kShapePlus}, 2, false}, {{kShapeOctagon, kShapeCross}, 2, false},
    {{kShapeSquare, kShapeUp}, 2, false}, {{kShapeSquare}, 1, false}, // 15: the circle, apart
    {{kShapeSquare}, 1, true},            {{kShapeOctagon}, 1, true},
    {{kShapeUp}, 1, true},                {{kShapeDiamond}, 1, true},
    {{kShapeDown}, 1, true},
};

using Path = std::vector<drawing::Point>;

// The polylines of a shape: closed outlines return to their first point.
std::vector<Path> shape_paths(SymbolShape shape, int x, int y, int h)
{
    const int q = h / 2;
    switch (shape) {
    case kShapeSquare:
        return {{{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}, {x - h, y - h}}};
    case kShapeOctagon:
        return {{{x - q, y - h}, {x + q, y - h}, {x + h, y - q}, {x + h, y + q}, {x + q, y + h},
                 {x - q, y + h}, {x - h, y + q}, {x - h, y - q}, {x - q, y - h}}};
    case kShapeUp:
        return {{{x, y - h}, {x + h, y + h}, {x - h, y + h}, {x, y - h}}};
    case kShapeDown:
        return {{{x, y + h}, {x - h, y - h}, {x + h, y - h}, {x, y + h}}};
    case kShapeDiamond:
        return {{{x, y - h}, {x + h, y}, {x, y + h}, {x - h, y}, {x, y - h}}};
    case kShapePlus:
        return {{{x - h, y}, {x + h, y}}, {{x, y - h}, {x, y + h}}};
    case kShapeCross:
        return {{{x - h, y - h}, {x + h, y + h}}, {{x - h, y + h}, {x + h, y - h}}};
    }
    return {};
}

// The shapes in an OpenGL window: outlines as line strips, filled shapes
// outlined and then filled as convex polygons, rows flipped.
void draw_gl_shapes(ScreenState &s, gl::Canvas &c, const ScreenSymbol &sym, int x, int y, int h)
{
    for (int k = 0; k < sym.count; ++k)
        for (const Path &path : shape_paths(sym.shapes[k], x, y, h)) {
            std::vector<gl::Vertex> v;
            for (const drawing::Point &p : path)
                v.push_back({static_cast<float>(p.x), static_cast<float>(gl_row(s, p.y)), 0.0f});
            const int n = static_cast<int>(v.size());
            gl::draw_shape(c, gl::Shape::LineStrip, v.data(), n);
            if (sym.filled) gl::draw_shape(c, gl::Shape::Polygon, v.data(), n);
        }
}

void draw_circle_symbol(drawing::DeviceContext &dc, int symbol, int x, int y, int h)
{
    const drawing::Rect box{x - h, y - h, x + h, y + h};
    const drawing::Point right{x + h, y}, left{x - h, y};
    switch (symbol) {
    case 15:
        drawing::arc(dc, box, right, right);
        break;
    case 21:
        drawing::ellipse(dc, box);
        break;
    case 22:
        drawing::arc(dc, box, right, left);
        drawing::move_to(dc, left.x, left.y);
        drawing::line_to(dc, right.x, right.y);
        break;
    default:
        drawing::chord(dc, box, right, left);
        break;
    }
}

} // namespace

void draw_screen_symbol(ScreenState &s, int symbol, int x, int y, int size)
{
    const WindowTable &t = *s.windowTable;
    if (symbol < 0 || symbol > 23 || t.drawingDc == nullptr) return;
    // Beyond these no symbol reaches a surface, and x +- h stays inside int.
    constexpr int kFarPixel = 1 << 28, kLargestHalf = 1 << 20;
    if (x < -kFarPixel || x > kFarPixel || y < -kFarPixel || y > kFarPixel) return;
    const bool circle = symbol == 15 || symbol >= 21;
    const int h = std::clamp(size / 2, 1, kLargestHalf);
    if (gl::Canvas *c = current_canvas(s)) {
        // The circle symbols have no path in OpenGL windows; the device
        // layer draws them there as strokes.
        if (!circle) draw_gl_shapes(s, *c, kScreenSymbols[symbol], x, y, h);
        return;
    }
    drawing::DeviceContext &dc = *t.drawingDc;
    const drawing::Brush kept = dc.state.brush;
    if (symbol > 15 && symbol != 22) {
        dc.state.brush = drawing::Brush{};
        dc.state.brush.colour = t.currentColourRef;
    }
    if (circle) {
        draw_circle_symbol(dc, symbol, x, y, h);
    } else {
        const ScreenSymbol &sym = kScreenSymbols[symbol];
        for (int k = 0; k < sym.count; ++k)
            for (const Path &path : shape_paths(sym.shapes[k], x, y, h)) {
                const int n = static_cast<int>(path.size());
                drawing::polyline(dc, path.data(), n);
                if (sym.filled) drawing::polygon(dc, path.data(), n);
            }
    }
    dc.state.brush = kept;
    const drawing::Point corners[2] = {{x - h, y - h}, {x + h, y + h}};
    show_drawn_points(s, corners, 2);
}

} // namespace kavrix
