// The system icons (application, error, question, warning, information,
// logo, shield), drawn by us with the layer's own primitives: no image data
// ships with the library. Shapes are laid out on a 32-pixel grid and scaled.

#include <cmath>

#include "screen/drawing/drawing_internal.h"

namespace kavrix::drawing {

namespace {

// Pixels left in this colour stay transparent.
constexpr Colour kKey = rgb(255, 0, 255);

struct IconPainter {
    DeviceContext dc;
    double k;
    int at(double v) const { return static_cast<int>(std::lround(v * k)); }
    Rect box(double l, double t, double r, double b) const { return Rect{at(l), at(t), at(r), at(b)}; }
    void pen(Colour c, int width)
    {
        dc.state.pen = Pen{PenStyle::Solid, std::max(1, at(width)), c, LineCap::Flat, LineJoin::Miter, true};
    }
    void no_pen() { dc.state.pen.style = PenStyle::Null; }
    void brush(Colour c) { dc.state.brush = Brush{BrushStyle::Solid, c, nullptr}; }
    void disc(double l, double t, double r, double b, Colour c)
    {
        no_pen();
        brush(c);
        ellipse(dc, box(l, t, r, b));
    }
    void bar(double l, double t, double r, double b, Colour c) { fill_rect(dc, box(l, t, r, b), Brush{BrushStyle::Solid, c, nullptr}); }
    void line(double x0, double y0, double x1, double y1)
    {
        const Point pts[2] = {Point{at(x0), at(y0)}, Point{at(x1), at(y1)}};
        polyline(dc, pts, 2);
    }
    void shape(std::initializer_list<Point> grid)
    {
        std::vector<Point> pts;
        for (Point p : grid) pts.push_back(Point{at(p.x), at(p.y)});
        polygon(dc, pts.data(), static_cast<int>(pts.size()));
    }
};

const Colour kBlue = rgb(0, 84, 166), kRed = rgb(200, 30, 30), kWhite = rgb(255, 255, 255),
             kBlack = rgb(0, 0, 0), kYellow = rgb(250, 200, 20), kGrey = rgb(128, 128, 128);

void paint_icon(IconPainter &p, int id)
{
    switch (id) {
    case 32512:  // application: a window with a title bar
        p.bar(2, 4, 30, 28, kGrey);
        p.bar(3, 5, 29, 27, kWhite);
        p.bar(3, 5, 29, 10, kBlue);
        return;
    case 32513:  // error: a red disc with a white cross
        p.disc(1, 1, 31, 31, kRed);
        p.pen(kWhite, 4);
        p.line(10, 10, 22, 22);
        p.line(22, 10, 10, 22);
        return;
    case 32514:  // question: a blue disc with a question mark
        p.disc(1, 1, 31, 31, kBlue);
        p.pen(kWhite, 3);
        p.dc.state.brush.style = BrushStyle::Null;
        arc(p.dc, p.box(11, 6, 22, 17), Point{p.at(11), p.at(11)}, Point{p.at(16), p.at(17)});
        p.bar(15, 16, 18, 21, kWhite);
        p.bar(15, 23, 18, 26, kWhite);
        return;
    case 32515:  // warning: a yellow triangle with an exclamation mark
        p.pen(kBlack, 1);
        p.brush(kYellow);
        p.shape({Point{16, 2}, Point{30, 29}, Point{2, 29}});
        p.bar(15, 10, 18, 21, kBlack);
        p.bar(15, 23, 18, 26, kBlack);
        return;
    case 32516:  // information: a blue disc with an i
        p.disc(1, 1, 31, 31, kBlue);
        p.bar(14, 7, 18, 11, kWhite);
        p.bar(14, 13, 18, 25, kWhite);
        return;
    case 32517:  // logo: four coloured panes
        p.bar(3, 3, 15, 15, rgb(240, 80, 30));
        p.bar(17, 3, 29, 15, rgb(120, 190, 0));
        p.bar(3, 17, 15, 29, rgb(0, 160, 240));
        p.bar(17, 17, 29, 29, rgb(255, 185, 0));
        return;
    default:  // shield: blue and yellow halves
        p.no_pen();
        p.brush(kBlue);
        p.shape({Point{16, 2}, Point{28, 6}, Point{27, 18}, Point{16, 30}, Point{5, 18}, Point{4, 6}});
        p.brush(kYellow);
        p.shape({Point{16, 2}, Point{28, 6}, Point{27, 18}, Point{16, 30}});
        return;
    }
}

}  // namespace

bool system_icon(int id, int size, Icon &icon)
{
    icon = Icon{};
    if (id < kFirstSystemIcon || id > kLastSystemIcon || size < 8 || size > 256) return false;
    if (!make_surface(icon.image, size, size, 32)) return false;
    IconPainter p{memory_context(&icon.image), size / 32.0};
    p.bar(0, 0, 32, 32, kKey);
    paint_icon(p, id);
    Surface &s = icon.image;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            s.bits[static_cast<std::size_t>(y) * s.rowBytes + static_cast<std::size_t>(x) * 4 + 3] =
                surface_pixel(s, x, y) == kKey ? 0 : 255;
    return true;
}

}  // namespace kavrix::drawing
