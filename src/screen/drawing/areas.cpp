// Filled areas: rectangles, polygons, ellipses, arcs and chords.
//
// Interiors are filled where a pixel's centre lies inside (corner space:
// pixel (x, y) covers x .. x + 1), so a box leaves its right and bottom edge
// out; outlines run through the pixel centres of the vertices with the pen.
// A polygon's vertex names a pixel, so its fill takes the vertex at that
// pixel's centre, where the outline passes: the fill then reaches the
// outline on every side (a slanted right or lower edge would otherwise leave
// the pixels half a pixel inside it unpainted), and an edge shared by two
// polygons still gives each pixel to one of them.

#include <cmath>
#include <numbers>

#include "screen/drawing/drawing_internal.h"

namespace kavrix::drawing {

namespace detail {

void fill_span(DeviceContext &dc, const Rect &box, int y, int x0, int x1, const Brush &brush, RasterOp op)
{
    if (brush.style == BrushStyle::Null || y < box.top || y >= box.bottom) return;
    x0 = std::max(x0, box.left);
    x1 = std::min(x1, box.right);
    const Surface *pattern = brush.style == BrushStyle::Pattern ? brush.pattern.get() : nullptr;
    if (brush.style == BrushStyle::Pattern && (pattern == nullptr || pattern->width <= 0)) return;
    const Colour solid = resolve_colour(dc, brush.colour);
    if (pattern == nullptr && op == RasterOp::CopyPen) {
        store_run(*dc.surface, y, x0, x1, solid);
        return;
    }
    for (int x = x0; x < x1; ++x) {
        const Colour c = pattern == nullptr ? solid
                                            : surface_pixel(*pattern, x % pattern->width, y % pattern->height);
        put_pixel(dc, box, x, y, c, op);
    }
}

void fill_rings(DeviceContext &dc, const std::vector<Ring> &rings, const Brush &brush)
{
    if (brush.style == BrushStyle::Null) return;
    const Rect box = drawable_box(dc);
    const RasterOp op = dc.state.rasterOp;
    scan_rings(rings, box, [&](int y, int x0, int x1) { fill_span(dc, box, y, x0, x1, brush, op); });
}

}  // namespace detail

namespace {

bool record_shape(DeviceContext &dc, RecordedOp op, const Rect &box, std::vector<Point> points = {})
{
    if (!detail::is_recording(dc)) return dc.surface == nullptr;
    RecordedCall call = detail::recorded(op);
    call.rect = box;
    call.points = std::move(points);
    detail::record(dc, std::move(call));
    return true;
}

// Enough steps for a smooth outline: about four per pixel of arc, but no
// more than 8192, which keeps the largest ellipses within a fiftieth of a
// pixel and the work of a fill bounded.
int outline_steps(double rx, double ry, double sweep, int least)
{
    const double wanted = std::ceil(4 * std::max(rx, ry) * sweep);
    return static_cast<int>(std::clamp(wanted, double(least), 8192.0));
}

// Points of an ellipse's outline through pixel centres, counter-clockwise on
// the screen from angle a0 to a1 (radians, y up).
std::vector<Point> ellipse_path(const Rect &box, double a0, double a1)
{
    const double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
    const double rx = (box.right - box.left - 1) / 2.0, ry = (box.bottom - box.top - 1) / 2.0;
    const int steps = outline_steps(rx, ry, a1 - a0, 8);
    std::vector<Point> path;
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + (a1 - a0) * i / steps;
        const Point p{static_cast<int>(std::lround(cx + rx * std::cos(a))),
                      static_cast<int>(std::lround(cy - ry * std::sin(a)))};
        if (path.empty() || p.x != path.back().x || p.y != path.back().y) path.push_back(p);
    }
    return path;
}

// The ring of an ellipse's interior in corner space over the same angles.
detail::Ring ellipse_ring(const Rect &box, double a0, double a1)
{
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    const int steps = outline_steps(rx, ry, a1 - a0, 16);
    detail::Ring ring;
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + (a1 - a0) * i / steps;
        ring.x.push_back(cx + rx * std::cos(a));
        ring.y.push_back(cy - ry * std::sin(a));
    }
    return ring;
}

// The angles of the rays from the box's centre towards start and end,
// counter-clockwise on the screen; equal rays give the whole turn.
void arc_angles(const Rect &box, Point start, Point end, double &a0, double &a1)
{
    const double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
    a0 = std::atan2(cy - start.y, start.x - cx);
    a1 = std::atan2(cy - end.y, end.x - cx);
    if (a1 <= a0) a1 += 2 * std::numbers::pi;
}

bool usable_box(const Rect &box)
{
    // Larger boxes than the largest surface are never on it; refuse them
    // before their outlines grow.
    return !box.empty() && box.width() <= 4 * kMaxSurfaceSide && box.height() <= 4 * kMaxSurfaceSide &&
           std::abs(box.left) <= 4 * kMaxSurfaceSide && std::abs(box.top) <= 4 * kMaxSurfaceSide;
}

}  // namespace

void fill_rect(DeviceContext &dc, const Rect &rect, const Brush &brush)
{
    if (detail::is_recording(dc)) {
        RecordedCall call = detail::recorded(RecordedOp::FillRect);
        call.rect = rect;
        call.brush = brush;
        detail::record(dc, std::move(call));
        return;
    }
    if (dc.surface == nullptr || rect.empty()) return;
    const Rect box = drawable_box(dc);
    const int top = std::max(rect.top, box.top), bottom = std::min(rect.bottom, box.bottom);
    for (int y = top; y < bottom; ++y) detail::fill_span(dc, box, y, rect.left, rect.right, brush, RasterOp::CopyPen);
}

void rectangle(DeviceContext &dc, const Rect &box)
{
    if (record_shape(dc, RecordedOp::Rectangle, box) || box.empty()) return;
    const bool outlined = dc.state.pen.style != PenStyle::Null;
    const Rect inner = outlined ? Rect{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1} : box;
    detail::Ring ring;
    ring.x = {double(inner.left), double(inner.right), double(inner.right), double(inner.left)};
    ring.y = {double(inner.top), double(inner.top), double(inner.bottom), double(inner.bottom)};
    if (!inner.empty()) detail::fill_rings(dc, {ring}, dc.state.brush);
    if (!outlined) return;
    detail::draw_outline(dc,
                         {Point{box.left, box.top}, Point{box.right - 1, box.top},
                          Point{box.right - 1, box.bottom - 1}, Point{box.left, box.bottom - 1}},
                         true);
}

void polygon(DeviceContext &dc, const Point *points, int count)
{
    poly_polygon(dc, points, &count, 1);
}

void poly_polygon(DeviceContext &dc, const Point *points, const int *counts, int rings)
{
    if (points == nullptr || counts == nullptr || rings <= 0) return;
    std::vector<detail::Ring> fill;
    std::vector<std::vector<Point>> outlines;
    const Point *p = points;
    for (int r = 0; r < rings; ++r) {
        if (counts[r] < 2) return;
        detail::Ring ring;
        for (int i = 0; i < counts[r]; ++i) {
            ring.x.push_back(p[i].x + 0.5);
            ring.y.push_back(p[i].y + 0.5);
        }
        fill.push_back(std::move(ring));
        outlines.emplace_back(p, p + counts[r]);
        p += counts[r];
    }
    if (detail::is_recording(dc)) {
        // One call for all rings, so a recorder keeps the holes of the
        // even-odd fill.
        RecordedCall call = detail::recorded(RecordedOp::Polygon);
        call.points.assign(points, p);
        call.counts.assign(counts, counts + rings);
        detail::record(dc, std::move(call));
        return;
    }
    if (dc.surface == nullptr) return;
    detail::fill_rings(dc, fill, dc.state.brush);
    for (const auto &outline : outlines) detail::draw_outline(dc, outline, true);
}

void ellipse(DeviceContext &dc, const Rect &box)
{
    if (record_shape(dc, RecordedOp::Ellipse, box) || !usable_box(box)) return;
    const double turn = 2 * std::numbers::pi;
    detail::fill_rings(dc, {ellipse_ring(box, 0, turn)}, dc.state.brush);
    detail::draw_outline(dc, ellipse_path(box, 0, turn), true);
}

void arc(DeviceContext &dc, const Rect &box, Point start, Point end)
{
    if (record_shape(dc, RecordedOp::Arc, box, {start, end}) || !usable_box(box)) return;
    double a0 = 0, a1 = 0;
    arc_angles(box, start, end, a0, a1);
    detail::draw_outline(dc, ellipse_path(box, a0, a1), false);
}

void chord(DeviceContext &dc, const Rect &box, Point start, Point end)
{
    if (record_shape(dc, RecordedOp::Chord, box, {start, end}) || !usable_box(box)) return;
    double a0 = 0, a1 = 0;
    arc_angles(box, start, end, a0, a1);
    detail::fill_rings(dc, {ellipse_ring(box, a0, a1)}, dc.state.brush);
    detail::draw_outline(dc, ellipse_path(box, a0, a1), true);
}

}  // namespace kavrix::drawing
