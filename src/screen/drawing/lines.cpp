// Pixels, lines and polylines, and the pen's footprint along a path.
//
// A line steps along its major axis and rounds the minor coordinate, so
// only the columns (or rows) inside the drawable box are visited, however
// far the end points lie outside it. A cosmetic line leaves its end pixel
// out, so consecutive segments share no pixel and a closed figure drawn with
// the inverting operation meets every pixel once.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "screen/drawing/drawing_internal.h"

namespace kavrix::drawing {

namespace {

__extension__ typedef __int128 Wide;

// Calls plot(x, y) for the pixels of the line from (x0, y0) to (x1, y1),
// end pixel included when asked, limited to the box's span of the major axis.
template <typename Plot>
void line_pixels(int x0, int y0, int x1, int y1, bool withEnd, const Rect &box, Plot plot)
{
    const std::int64_t dx = std::int64_t{x1} - x0, dy = std::int64_t{y1} - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    const std::int64_t steps = std::llabs(major);
    if (steps == 0) {
        if (withEnd) plot(x0, y0);
        return;
    }
    const std::int64_t sign = major > 0 ? 1 : -1;
    const std::int64_t start = xMajor ? x0 : y0, other = xMajor ? y0 : x0;
    const std::int64_t lo = xMajor ? box.left : box.top, hi = (xMajor ? box.right : box.bottom) - 1;
    // Steps t whose major coordinate start + sign * t lies in lo .. hi.
    std::int64_t t0 = sign > 0 ? lo - start : start - hi;
    std::int64_t t1 = sign > 0 ? hi - start : start - lo;
    t0 = std::max<std::int64_t>(t0, 0);
    t1 = std::min<std::int64_t>(t1, withEnd ? steps : steps - 1);
    for (std::int64_t t = t0; t <= t1; ++t) {
        const std::int64_t m = start + sign * t;
        // t * minor may pass 2^63 for end points far apart: 128-bit product.
        const Wide rounded = (Wide{2} * t * minor + steps) / (Wide{2} * steps);
        const Wide exact = (Wide{2} * t * minor + steps) % (Wide{2} * steps);
        const std::int64_t n = other + static_cast<std::int64_t>(rounded - (exact < 0 ? 1 : 0));
        if (xMajor)
            plot(static_cast<int>(m), static_cast<int>(n));
        else
            plot(static_cast<int>(n), static_cast<int>(m));
    }
}

void stamp_disc(int x, int y, int w, detail::Coverage &coverage)
{
    // Centred on the pixel for odd widths, between pixels for even ones; the
    // radius a little under half the width keeps 3 wide a plus, not a square.
    const double c = (w - 1) / 2.0 - w / 2;
    const double r2 = (w / 2.0 - 0.25) * (w / 2.0 - 0.25);
    for (int dy = -(w / 2); dy <= (w - 1) / 2 + 1; ++dy)
        for (int dx = -(w / 2); dx <= (w - 1) / 2 + 1; ++dx)
            if ((dx - c) * (dx - c) + (dy - c) * (dy - c) <= r2) coverage.add(x + dx, y + dy);
}

void stamp_square(int x, int y, int w, detail::Coverage &coverage)
{
    for (int dy = 0; dy < w; ++dy)
        for (int dx = 0; dx < w; ++dx) coverage.add(x - w / 2 + dx, y - w / 2 + dy);
}

void cover_ring(const detail::Ring &ring, const Rect &box, detail::Coverage &coverage);

// A wide segment as the rectangle around it, lengthened by half the width
// at an end with a square cap.
void cover_segment(Point a, Point b, int w, bool squareStart, bool squareEnd, const Rect &box,
                   detail::Coverage &coverage)
{
    double ux = double(b.x) - a.x, uy = double(b.y) - a.y;
    const double len = std::hypot(ux, uy);
    if (len == 0) return;
    ux /= len;
    uy /= len;
    const double h = w / 2.0, e0 = squareStart ? h : 0.0, e1 = squareEnd ? h : 0.0;
    const double ax = a.x + 0.5 - ux * e0, ay = a.y + 0.5 - uy * e0;
    const double bx = b.x + 0.5 + ux * e1, by = b.y + 0.5 + uy * e1;
    detail::Ring r;
    r.x = {ax - uy * h, bx - uy * h, bx + uy * h, ax + uy * h};
    r.y = {ay + ux * h, by + ux * h, by - ux * h, ay - ux * h};
    cover_ring(r, box, coverage);
}

// The wedge that fills the outer side of a bevel join at v.
void cover_bevel(Point p, Point v, Point q, int w, const Rect &box, detail::Coverage &coverage)
{
    const double l1 = std::hypot(double(v.x) - p.x, double(v.y) - p.y);
    const double l2 = std::hypot(double(q.x) - v.x, double(q.y) - v.y);
    if (l1 == 0 || l2 == 0) return;
    const double h = w / 2.0;
    const double n1x = -(double(v.y) - p.y) / l1 * h, n1y = (double(v.x) - p.x) / l1 * h;
    const double n2x = -(double(q.y) - v.y) / l2 * h, n2y = (double(q.x) - v.x) / l2 * h;
    const double cx = v.x + 0.5, cy = v.y + 0.5;
    for (int side = -1; side <= 1; side += 2) {
        detail::Ring r;
        r.x = {cx, cx + side * n1x, cx + side * n2x};
        r.y = {cy, cy + side * n1y, cy + side * n2y};
        cover_ring(r, box, coverage);
    }
}

// The miter of a join at v: the outer wedge grown to the point where the
// two outer edges meet. False when that point lies farther from the centre
// line than the miter limit allows (a sharp turn), for a bevel instead.
bool cover_miter(Point p, Point v, Point q, int w, const Rect &box, detail::Coverage &coverage)
{
    const double l1 = std::hypot(double(v.x) - p.x, double(v.y) - p.y);
    const double l2 = std::hypot(double(q.x) - v.x, double(q.y) - v.y);
    if (l1 == 0 || l2 == 0) return false;
    const double d1x = (double(v.x) - p.x) / l1, d1y = (double(v.y) - p.y) / l1;
    const double d2x = (double(q.x) - v.x) / l2, d2y = (double(q.y) - v.y) / l2;
    // Unit normals; the outer side is the one the next segment turns away from.
    const double n1x = -d1y, n1y = d1x, n2x = -d2y, n2y = d2x;
    const double turn = n1x * d2x + n1y * d2y;
    if (turn == 0) return true;  // straight on: nothing to join
    const double side = turn > 0 ? -1.0 : 1.0;
    const double cosine = n1x * n2x + n1y * n2y;
    // The miter's length over the pen width is 1 / sin(half the angle
    // between the segments) = sqrt(2 / (1 + cosine)).
    if (1 + cosine <= 2.0 / (kMiterLimit * kMiterLimit)) return false;
    const double h = w / 2.0, reach = h / (1 + cosine);
    const double cx = v.x + 0.5, cy = v.y + 0.5;
    detail::Ring r;
    r.x = {cx, cx + side * n1x * h, cx + side * (n1x + n2x) * reach, cx + side * n2x * h};
    r.y = {cy, cy + side * n1y * h, cy + side * (n1y + n2y) * reach, cy + side * n2y * h};
    cover_ring(r, box, coverage);
    return true;
}

}  // namespace

namespace detail {

int drawn_width(const Pen &pen) { return pen.geometric && pen.width > 1 ? std::min(pen.width, kMaxPenWidth) : 1; }

void stroke_path(const Pen &pen, const std::vector<Point> &points, bool closed, Coverage &coverage,
                 const Rect &box)
{
    const int w = drawn_width(pen);
    // Repeated points carry no direction: a path of one place is a dot.
    std::vector<Point> path;
    for (Point p : points)
        if (path.empty() || p.x != path.back().x || p.y != path.back().y) path.push_back(p);
    if (closed && path.size() > 1 && path.front().x == path.back().x && path.front().y == path.back().y)
        path.pop_back();
    const std::size_t n = path.size();
    if (n == 0) return;
    const std::size_t segments = closed && n > 1 ? n : n - 1;
    if (w == 1) {
        for (std::size_t i = 0; i < segments; ++i) {
            const Point a = path[i], b = path[(i + 1) % n];
            line_pixels(a.x, a.y, b.x, b.y, true, box, [&](int x, int y) { coverage.add(x, y); });
        }
        if (n == 1) coverage.add(path[0].x, path[0].y);
        return;
    }
    if (n == 1) {
        if (pen.cap == LineCap::Round)
            stamp_disc(path[0].x, path[0].y, w, coverage);
        else if (pen.cap == LineCap::Square)
            stamp_square(path[0].x, path[0].y, w, coverage);
        else
            coverage.add(path[0].x, path[0].y);
        return;
    }
    const bool square = pen.cap == LineCap::Square;
    for (std::size_t i = 0; i < segments; ++i)
        cover_segment(path[i], path[(i + 1) % n], w, square && !closed && i == 0,
                      square && !closed && i + 1 == segments, box, coverage);
    if (!closed && pen.cap == LineCap::Round) {
        stamp_disc(path.front().x, path.front().y, w, coverage);
        stamp_disc(path.back().x, path.back().y, w, coverage);
    }
    const std::size_t first = closed ? 0 : 1, last = closed ? n : n - 1;
    for (std::size_t i = first; i < last; ++i) {
        const Point p = path[(i + n - 1) % n], v = path[i], q = path[(i + 1) % n];
        if (pen.join == LineJoin::Round)
            stamp_disc(v.x, v.y, w, coverage);
        else if (pen.join == LineJoin::Bevel || !cover_miter(p, v, q, w, box, coverage))
            cover_bevel(p, v, q, w, box, coverage);
    }
}

void paint_coverage(DeviceContext &dc, Coverage &coverage, Colour colour)
{
    // Copying the pen colour twice leaves the pixel as once; only the
    // operations that read the pixel need each one exactly once.
    if (dc.state.rasterOp != RasterOp::CopyPen) {
        std::sort(coverage.keys.begin(), coverage.keys.end());
        coverage.keys.erase(std::unique(coverage.keys.begin(), coverage.keys.end()), coverage.keys.end());
    }
    const Rect box = drawable_box(dc);
    for (std::uint64_t k : coverage.keys) {
        const int x = static_cast<int>(static_cast<std::int32_t>(k & 0xFFFFFFFFu));
        const int y = static_cast<int>(static_cast<std::int32_t>(k >> 32));
        put_pixel(dc, box, x, y, colour, dc.state.rasterOp);
    }
}

}  // namespace detail

namespace {

void cover_ring(const detail::Ring &ring, const Rect &box, detail::Coverage &coverage)
{
    detail::scan_rings({ring}, box, [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x) coverage.add(x, y);
    });
}

}  // namespace

namespace {

// The on and off runs of a dashed style, in pixels; empty for solid.
std::vector<int> dash_pattern(PenStyle style)
{
    switch (style) {
    case PenStyle::Dash:
        return {18, 6};
    case PenStyle::Dot:
        return {3, 3};
    case PenStyle::DashDot:
        return {9, 6, 3, 6};
    case PenStyle::DashDotDot:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

// A one-pixel dashed path: the pattern runs on from segment to segment;
// dash pixels take the pen, gap pixels the background unless it is
// transparent. A pixel met by both is a dash pixel.
void draw_dashed(DeviceContext &dc, const std::vector<Point> &path, bool closed, const std::vector<int> &pattern)
{
    const Rect box = drawable_box(dc);
    long long period = 0;
    for (int run : pattern) period += run;
    detail::Coverage on, off;
    long long travelled = 0;
    const std::size_t n = path.size(), segments = closed && n > 1 ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const Point a = path[i], b = path[(i + 1) % n];
        line_pixels(a.x, a.y, b.x, b.y, false, box, [&](int x, int y) {
            // Steps along the major axis from the segment's start.
            const long long step = std::max(std::llabs(std::int64_t{x} - a.x), std::llabs(std::int64_t{y} - a.y));
            long long phase = (travelled + step) % period;
            std::size_t k = 0;
            while (phase >= pattern[k]) phase -= pattern[k++];
            (k % 2 == 0 ? on : off).add(x, y);
        });
        travelled += std::max(std::llabs(std::int64_t{b.x} - a.x), std::llabs(std::int64_t{b.y} - a.y));
    }
    detail::paint_coverage(dc, on, resolve_colour(dc, dc.state.pen.colour));
    if (dc.state.transparentBackground) return;
    // Gap pixels that a dash also covers keep the dash.
    std::sort(on.keys.begin(), on.keys.end());
    std::erase_if(off.keys, [&](std::uint64_t k) { return std::binary_search(on.keys.begin(), on.keys.end(), k); });
    detail::paint_coverage(dc, off, resolve_colour(dc, dc.state.backgroundColour));
}

// The part of the segment from a to b (as distances from a along it) that
// lies in the box grown by margin on every side; false when none does.
bool span_in_box(Point a, Point b, const Rect &box, double margin, double &from, double &to)
{
    const double length = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
    double t0 = 0, t1 = 1;
    const double d[2] = {double(b.x) - a.x, double(b.y) - a.y}, p[2] = {double(a.x), double(a.y)};
    const double lo[2] = {box.left - margin, box.top - margin}, hi[2] = {box.right + margin, box.bottom + margin};
    for (int i = 0; i < 2; ++i) {
        if (d[i] == 0) {
            if (p[i] < lo[i] || p[i] > hi[i]) return false;
            continue;
        }
        double e0 = (lo[i] - p[i]) / d[i], e1 = (hi[i] - p[i]) / d[i];
        if (e0 > e1) std::swap(e0, e1);
        t0 = std::max(t0, e0);
        t1 = std::min(t1, e1);
    }
    from = t0 * length;
    to = t1 * length;
    return t0 < t1;
}

// The dashes of a wide pen: the pattern's runs are pen widths long and each
// dash is a piece of the path of its own, drawn with the pen's caps and
// joins. The gaps stay as they are. Only the parts of segments near the box
// are cut, so far end points cost nothing.
std::vector<std::vector<Point>> wide_dashes(const std::vector<Point> &path, bool closed,
                                            const std::vector<int> &pattern, int width, const Rect &box)
{
    double period = 0;
    for (int run : pattern) period += double(run) * width;
    std::vector<std::vector<Point>> pieces;
    std::vector<Point> piece;
    double offset = 0;  // into the pattern's period
    const auto end_piece = [&] {
        if (!piece.empty()) pieces.push_back(std::move(piece));
        piece.clear();
    };
    const std::size_t n = path.size(), segments = closed && n > 1 ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const Point a = path[i], b = path[(i + 1) % n];
        const double length = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
        double from = 0, to = 0;
        if (length == 0) continue;
        if (!span_in_box(a, b, box, 2.0 * width, from, to)) {
            end_piece();
            offset = std::fmod(offset + length, period);
            continue;
        }
        if (from > 0) end_piece();
        offset = std::fmod(offset + from, period);
        const double ux = (double(b.x) - a.x) / length, uy = (double(b.y) - a.y) / length;
        const auto at = [&](double d) {
            return Point{static_cast<int>(std::lround(a.x + ux * d)), static_cast<int>(std::lround(a.y + uy * d))};
        };
        for (double done = from; done < to;) {
            std::size_t k = 0;
            double runEnd = double(pattern[0]) * width;
            while (offset >= runEnd && k + 1 < pattern.size()) runEnd += double(pattern[++k]) * width;
            const double step = std::min(runEnd - offset, to - done);
            if (!(done + step > done)) break;  // nothing left that a double can tell apart
            if (k % 2 == 0) {
                if (piece.empty()) piece.push_back(at(done));
                piece.push_back(at(done + step));
            }
            done += step;
            offset += step;
            if (offset < runEnd - 1e-9) continue;
            if (k % 2 == 0) end_piece();
            offset = runEnd >= period - 1e-9 ? 0 : runEnd;  // exactly at the next run
        }
        if (to < length) {
            end_piece();
            offset = std::fmod(offset + (length - to), period);
        }
    }
    end_piece();
    return pieces;
}

}  // namespace

namespace detail {

void draw_outline(DeviceContext &dc, const std::vector<Point> &path, bool closed)
{
    const Pen &pen = dc.state.pen;
    if (pen.style == PenStyle::Null || path.empty()) return;
    const Rect box = drawable_box(dc);
    detail::Coverage coverage;
    if (const auto pattern = dash_pattern(pen.style); !pattern.empty() && path.size() > 1) {
        const int w = detail::drawn_width(pen);
        if (w == 1) {
            draw_dashed(dc, path, closed, pattern);
            return;
        }
        for (const auto &dash : wide_dashes(path, closed, pattern, w, box))
            detail::stroke_path(pen, dash, false, coverage, box);
        detail::paint_coverage(dc, coverage, resolve_colour(dc, pen.colour));
        return;
    }
    if (detail::drawn_width(pen) == 1 && !closed) {
        for (std::size_t i = 0; i + 1 < path.size(); ++i)
            line_pixels(path[i].x, path[i].y, path[i + 1].x, path[i + 1].y, false, box,
                        [&](int x, int y) { coverage.add(x, y); });
    } else {
        detail::stroke_path(pen, path, closed, coverage, box);
    }
    detail::paint_coverage(dc, coverage, resolve_colour(dc, pen.colour));
}

}  // namespace detail

void set_pixel(DeviceContext &dc, int x, int y, Colour colour)
{
    if (detail::is_recording(dc)) {
        RecordedCall call = detail::recorded(RecordedOp::Pixel);
        call.points = {Point{x, y}};
        call.colour = colour;
        detail::record(dc, std::move(call));
        return;
    }
    if (dc.surface == nullptr) return;
    detail::put_pixel(dc, drawable_box(dc), x, y, resolve_colour(dc, colour), RasterOp::CopyPen);
}

Colour get_pixel(const DeviceContext &dc, int x, int y)
{
    if (dc.surface == nullptr) return 0;
    return surface_pixel(*dc.surface, x, y);
}

namespace {

// Moves and lines reach a recorder as themselves, so a metafile keeps its
// current position as the drawing did.
bool record_position(DeviceContext &dc, RecordedOp op)
{
    if (!detail::is_recording(dc)) return false;
    RecordedCall call = detail::recorded(op);
    call.points = {dc.state.position};
    detail::record(dc, std::move(call));
    return true;
}

}  // namespace

void move_to(DeviceContext &dc, int x, int y)
{
    dc.state.position = Point{x, y};
    record_position(dc, RecordedOp::MoveTo);
}

void line_to(DeviceContext &dc, int x, int y)
{
    const Point from = dc.state.position;
    dc.state.position = Point{x, y};
    if (record_position(dc, RecordedOp::LineTo)) return;
    const Point points[2] = {from, Point{x, y}};
    polyline(dc, points, 2);
}

void polyline(DeviceContext &dc, const Point *points, int count)
{
    if (points == nullptr || count < 2) return;
    std::vector<Point> path(points, points + count);
    if (detail::is_recording(dc)) {
        RecordedCall call = detail::recorded(RecordedOp::Polyline);
        call.points = std::move(path);
        detail::record(dc, std::move(call));
        return;
    }
    if (dc.surface == nullptr) return;
    detail::draw_outline(dc, path, false);
}

}  // namespace kavrix::drawing
