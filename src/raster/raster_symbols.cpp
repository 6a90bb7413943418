// The 24 marker symbols of the memory raster, built from outlines drawn with
// the pen (always clipped while a symbol is drawn), polygon fills of the
// same outlines, circles and discs.
//
// With c = size div 2 and q = size div 4 the parts span x - c .. x + c and
// y - c .. y + c around the centre.

#include <vector>

#include "raster/raster_internal.h"

namespace kavrix {

namespace {

enum Part {
    kSquare,
    kOctagon,
    kTriangleUp,
    kPlus,
    kCross,
    kDiamond,
    kTriangleDown,
    kCircle,
    kDisc,
    kHalfCircleAndLine,
    kHalfDisc,
};

struct Symbol {
    Part parts[2];
    int count;
    bool filled;
};

// Symbols 0 to 23.
constexpr Symbol kSymbols[] = {
    {{kSquare}, 1, false},
    {{kOctagon}, 1, false},
    {{kTriangleUp}, 1, false},
    {{kPlus}, 1, false},
    {{kCross}, 1, false},
    {{kDiamond}, 1, false},
    {{kTriangleDown}, 1, false},
    {{kSquare, kCross}, 2, false},
    {{kPlus, kCross}, 2, false},
    {{kDiamond, kPlus}, 2, false},
    {{kOctagon, kPlus}, 2, false},
    {{kTriangleUp, kTriangleDown}, 2, false},
    {{kSquare, kPlus}, 2, false},
    {{kOctagon, kCross}, 2, false},
    {{kSquare, kTriangleUp}, 2, false},
    {{kCircle}, 1, false},
    {{kSquare}, 1, true},
    {{kOctagon}, 1, true},
    {{kTriangleUp}, 1, true},
    {{kDiamond}, 1, true},
    {{kTriangleDown}, 1, true},
    {{kDisc}, 1, false},
    {{kHalfCircleAndLine}, 1, false},
    {{kHalfDisc}, 1, false},
};

class SymbolDrawer {
public:
    SymbolDrawer(ScreenState &s, int x, int y, int size)
        : s_(s), x_(x), y_(y), c_(size / 2), q_(size / 4)
    {
    }

    void draw(Part part, bool filled)
    {
        const int xl = x_ - c_, xr = x_ + c_, yt = y_ - c_, yb = y_ + c_;
        switch (part) {
        case kSquare:
            closed(filled, {xl, xr, xr, xl}, {yt, yt, yb, yb});
            break;
        case kOctagon:
            closed(filled, {x_ - q_, x_ + q_, xr, xr, x_ + q_, x_ - q_, xl, xl},
                   {yt, yt, y_ - q_, y_ + q_, yb, yb, y_ + q_, y_ - q_});
            break;
        case kTriangleUp:
            closed(filled, {x_, xr, xl}, {yt, yb, yb});
            break;
        case kTriangleDown:
            closed(filled, {x_, xl, xr}, {yb, yt, yt});
            break;
        case kDiamond:
            closed(filled, {x_, xr, x_, xl}, {yt, y_, yb, y_});
            break;
        case kPlus:
            line(xl, y_, xr, y_);
            line(x_, yt, x_, yb);
            break;
        case kCross:
            line(xl, yt, xr, yb);
            line(xl, yb, xr, yt);
            break;
        case kCircle:
            qqvcirc(&s_, x_, y_, c_, 0);
            break;
        case kDisc:
            qqvcircf(&s_, x_, y_, c_, 0);
            break;
        case kHalfCircleAndLine:
            qqvcirc(&s_, x_, y_, c_, 1);
            draw_horizontal_line(s_, xl, y_, xr);
            break;
        case kHalfDisc:
            qqvcircf(&s_, x_, y_, c_, 1);
            break;
        }
    }

private:
    void line(int x1, int y1, int x2, int y2)
    {
        const int px[2] = {x1, x2}, py[2] = {y1, y2};
        qqvdraw(&s_, px, py, 2);
    }

    // The outline returns to its first point; a filled symbol fills the same
    // point list after drawing it.
    void closed(bool filled, std::initializer_list<int> xs, std::initializer_list<int> ys)
    {
        std::vector<int> px(xs), py(ys);
        px.push_back(px.front());
        py.push_back(py.front());
        const int n = static_cast<int>(px.size());
        qqvdraw(&s_, px.data(), py.data(), n);
        if (!filled) return;
        const std::vector<double> fx(px.begin(), px.end()), fy(py.begin(), py.end());
        (void)qqvpolfll(&s_, fx.data(), fy.data(), n);
    }

    ScreenState &s_;
    int x_, y_, c_, q_;
};

} // namespace

void qqvsym(GlobalRecord *ctx, int symbol, int x, int y, int size)
{
    ScreenState *s = memory_raster(ctx);
    if (s == nullptr) return;
    qqFlushBuffer(s, 0);
    if (symbol < 0 || symbol >= static_cast<int>(std::size(kSymbols)) || size < 0) return;
    size = std::min(size, raster_limits::kMaxSymbolSize);
    // A symbol wholly off the raster draws nothing; the others keep their
    // corners (x +- size) well inside int.
    const long long reach = static_cast<long long>(size) + pen_width(*s);
    if (x + reach < 0 || x - reach >= s->pictureWidth || y + reach < 0 ||
        y - reach >= s->pictureHeight)
        return;
    const int saved_clip = s->clipActive;
    s->clipActive = 1;
    const Symbol &sym = kSymbols[symbol];
    SymbolDrawer drawer(*s, x, y, size);
    for (int i = 0; i < sym.count; ++i) drawer.draw(sym.parts[i], sym.filled);
    s->clipActive = saved_clip;
}

} // namespace kavrix
