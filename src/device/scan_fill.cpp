// Scan-line fills: areas that a device does not fill itself are filled with
// parallel lines. gkwfa cuts one polygon with horizontal lines at multiples
// of the line distance (so that the hatching of neighbouring areas lines up)
// and hands each inside span to a span routine; gkwfa2 fills several
// polygons at once (holes stay empty) and draws the spans with the pen.
// Both use the even-odd rule: cuts are sorted, equal neighbours cancel (a
// vertex touching the line gives no span) and the rest pair up.
//
// The work is bounded whatever the input: points that are not finite are
// left out, coordinates are limited to +-1e15 plot units, only the lines
// that can reach the visible part of the page are cut (the others are only
// counted, for the line groups of grouped patterns), and the distance grows
// when that part would need more than a million lines.

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <vector>

#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr double kMaxScanLines = 1e6;
// Lines beyond the clipping area are invisible (their outlines are clipped
// too); a unit of margin keeps lines that touch its edge.
constexpr double kBandMargin = 1.0;
// With a plane projection or base transformation the fill's points are not
// page points; a wide margin around the page still bounds the work.
constexpr double kTransformedBandMargin = 1e6;
constexpr double kWmfLineDistance = 0.3999899923801422; // 0.4 in single precision
constexpr double kLineDistance = 0.9999899864196777;    // 1.0 less a margin, single precision
constexpr int kCharacterCuts = 20;

struct Polygon {
    std::vector<double> x, y;
    std::vector<int> order; // vertex indices by ascending y, equal y in index order
    std::vector<int> next;  // successor of each position of order still walked
    int head = 0;           // first position still walked
};

// The finite points of a polygon, limited, with their order by y.
void load_polygon(Polygon &p, const double *x, const double *y, int n)
{
    p.x.reserve(static_cast<std::size_t>(n));
    p.y.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
        p.x.push_back(limit_coordinate(x[i]));
        p.y.push_back(limit_coordinate(y[i]));
    }
    const int m = static_cast<int>(p.x.size());
    p.order.resize(static_cast<std::size_t>(m));
    std::iota(p.order.begin(), p.order.end(), 0);
    // Equal heights keep their index order. (A lambda keeps the sort's
    // instantiations inside the library.)
    std::sort(p.order.begin(), p.order.end(), [&p](int a, int b) {
        const double ya = p.y[static_cast<std::size_t>(a)], yb = p.y[static_cast<std::size_t>(b)];
        return ya < yb || (ya == yb && a < b);
    });
    p.next.resize(static_cast<std::size_t>(m));
    std::iota(p.next.begin(), p.next.end(), 1);
    p.head = 0;
}

// Cuts of the scan line at height line with the polygon's edges, each edge
// cut from its end with the smaller y; vertices whose edges lie wholly below
// the line leave the walk. False when more than max_cuts were found.
bool cut_polygon(Polygon &p, double line, std::vector<double> &cuts, int max_cuts, int &count)
{
    const int m = static_cast<int>(p.x.size());
    int before = -1;
    for (int k = p.head; k < m;) {
        const int v = p.order[static_cast<std::size_t>(k)];
        const double yv = p.y[static_cast<std::size_t>(v)];
        if (yv > line) break;
        const int a = v == 0 ? m - 1 : v - 1, b = v == m - 1 ? 0 : v + 1;
        const double ya = p.y[static_cast<std::size_t>(a)], yb = p.y[static_cast<std::size_t>(b)];
        if ((ya <= yv && yb <= yv) || (ya <= line && yb <= line)) {
            const int after = p.next[static_cast<std::size_t>(k)];
            if (before < 0) p.head = after;
            else p.next[static_cast<std::size_t>(before)] = after;
            k = after;
            continue;
        }
        const double xv = p.x[static_cast<std::size_t>(v)];
        for (int w : {b, a}) {
            const double yw = p.y[static_cast<std::size_t>(w)];
            if (yw <= line) continue;
            if (++count > max_cuts) return false;
            const double xw = p.x[static_cast<std::size_t>(w)];
            cuts.push_back(xv + (xw - xv) * (line - yv) / (yw - yv));
        }
        before = k;
        k = p.next[static_cast<std::size_t>(k)];
    }
    return true;
}

// Sorts the cuts and lets equal neighbours cancel, repeatedly: a run of equal
// values leaves one value when it is odd, none when it is even.
void pair_cuts(std::vector<double> &cuts)
{
    std::sort(cuts.begin(), cuts.end(), [](double a, double b) { return a < b; });
    std::size_t kept = 0;
    for (double c : cuts) {
        if (kept > 0 && cuts[kept - 1] == c) --kept;
        else cuts[kept++] = c;
    }
    cuts.resize(kept);
}

// Line groups of the grouped pattern types 2, 3 and 4: after a first group
// of hatchGroupLines - 1 lines, groups of hatchGroupLines drawn lines
// alternate with hatchGroupGap skipped ones (at least one line each).
bool grouped_pattern(const DeviceFields &d)
{
    return d.patternType >= 2 && d.patternType <= 4;
}

void count_hatch_line(DeviceFields &d)
{
    if (d.hatchSkipping == 0) {
        if (++d.hatchDrawnCount >= d.hatchGroupLines) {
            d.hatchDrawnCount = 0;
            d.hatchSkipping = 1;
        }
    } else if (++d.hatchSkippedCount >= d.hatchGroupGap) {
        d.hatchSkippedCount = 0;
        d.hatchSkipping = 0;
    }
}

// Counts lines that lie outside the visible band, from the start of a fill:
// the groups repeat with their period once the first group is over.
void skip_hatch_lines(DeviceFields &d, double lines)
{
    if (!grouped_pattern(d) || !(lines > 0)) return;
    const double period = std::max(d.hatchGroupLines, 1) + std::max(d.hatchGroupGap, 1);
    if (lines > 2 * period) lines = period + std::fmod(lines - period, period);
    for (int i = 0; i < static_cast<int>(lines); ++i) count_hatch_line(d);
}

void start_fill(DeviceFields &d)
{
    d.scanFillActive = 1;
    d.hatchSkipping = 0;
    d.hatchDrawnCount = 0;
    d.hatchSkippedCount = 0;
}

// The distance actually used: at least a millionth of a plot unit, and
// coarse enough that the band needs at most a million lines.
double usable_distance(double distance, const ScanBand &band)
{
    return std::max({distance, 1e-6, (band.ymax - band.ymin) / kMaxScanLines});
}

// The spans of a line of the outside fill: from..to less the pairs of cuts.
// Cuts beyond from..to (polygons reaching past the area) shorten no span
// into the outside, and the line never leaves from..to.
void draw_outside_spans(GlobalRecord *ctx, const std::vector<double> &cuts, double from, double to,
                        double line)
{
    double start = from;
    for (std::size_t j = 0; j + 1 < cuts.size() && start < to; j += 2) {
        const double end = std::min(cuts[j], to);
        if (start < end) {
            qqmove(ctx, start, line);
            qqdraw(ctx, end, line);
        }
        start = std::max(start, cuts[j + 1]);
    }
    if (start < to) {
        qqmove(ctx, start, line);
        qqdraw(ctx, to, line);
    }
}

void ffllin(GlobalRecord *ctx, double *xs, double *ys)
{
    const DeviceFields &d = ctx->device;
    trfro2(xs, ys, 2, -d.hatchSin, d.hatchCos);
    qqmove(ctx, xs[0], ys[0]);
    qqdraw(ctx, xs[1], ys[1]);
}

double character_line_distance(const GlobalRecord *ctx)
{
    const double base = ctx->device.deviceCode == 221 ? kWmfLineDistance : kLineDistance;
    return ctx->kernel.shadeDensityFactor * base;
}

} // namespace

ScanBand visible_scan_band(const GlobalRecord *ctx, double s, double c, double dx, double dy)
{
    const KernelFields &k = ctx->kernel;
    double xmin = k.clipXmin, xmax = k.clipXmax, ymin = k.clipYmin, ymax = k.clipYmax;
    if (k.circleClipOn == 1) {
        const double *circle = ctx->axes.clipCircle;
        xmin = std::min(xmin, circle[0] - circle[2]);
        xmax = std::max(xmax, circle[0] + circle[2]);
        ymin = std::min(ymin, circle[1] - circle[2]);
        ymax = std::max(ymax, circle[1] + circle[2]);
    }
    const bool transformed = pen_projects(ctx) || base_transform_active(ctx);
    const double margin = transformed ? kTransformedBandMargin : kBandMargin;
    xmin -= dx + margin;
    xmax -= dx - margin;
    ymin -= dy + margin;
    ymax -= dy - margin;
    ScanBand band = {kHugeCoordinate, -kHugeCoordinate};
    for (double x : {xmin, xmax}) {
        for (double y : {ymin, ymax}) {
            const double turned = s * x + c * y;
            band.ymin = std::min(band.ymin, turned);
            band.ymax = std::max(band.ymax, turned);
        }
    }
    return band;
}

void gkwfa(GlobalRecord *ctx, int n, const double *x, const double *y, double distance,
           int maxCuts, SpanRoutine span, ScanBand band)
{
    DeviceFields &d = ctx->device;
    if (n < 2 || x == nullptr || y == nullptr || !(distance > 0)) return;
    Polygon polygon;
    std::vector<double> cuts;
    try {
        load_polygon(polygon, x, y, n);
        cuts.reserve(static_cast<std::size_t>(std::max(maxCuts, 0)) + 1);
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
        return;
    }
    if (polygon.x.size() < 2) return;
    start_fill(d);
    const double ymin = polygon.y[static_cast<std::size_t>(polygon.order.front())];
    const double ymax = polygon.y[static_cast<std::size_t>(polygon.order.back())];
    const double lo = std::max(ymin, band.ymin), hi = std::min(ymax, band.ymax);
    if (lo > hi) {
        d.scanFillActive = 0;
        return;
    }
    const double step = usable_distance(distance, {lo, hi});
    // Lines lie at multiples of the distance: y = step x k.
    const double first = std::trunc(ymin / step - 0.5);
    const double last = std::min(std::floor(ymax / step + 0.5), std::floor(hi / step));
    const double begin = std::max(first, std::ceil(lo / step));
    skip_hatch_lines(d, begin - first);

    for (double k = begin; k <= last; ++k) {
        const double line = step * k;
        if (grouped_pattern(d)) count_hatch_line(d);
        cuts.clear();
        int count = 0;
        if (!cut_polygon(polygon, line, cuts, maxCuts, count)) {
            warni1(ctx, 26, count);
            break;
        }
        pair_cuts(cuts);
        for (std::size_t i = 0; i + 1 < cuts.size(); i += 2) {
            double xs[2] = {cuts[i + 1], cuts[i]};
            double ys[2] = {line, line};
            span(ctx, xs, ys);
        }
    }
    d.scanFillActive = 0;
}

void gkwfa2(GlobalRecord *ctx, int mode, const double *x, const double *y, const int *counts,
            int polygons, double distance, int maxCuts, const OutsideLineRange &range)
{
    DeviceFields &d = ctx->device;
    if (x == nullptr || y == nullptr || counts == nullptr || polygons < 1 || !(distance > 0))
        return;
    std::vector<Polygon> shapes;
    std::vector<double> cuts;
    try {
        shapes.resize(static_cast<std::size_t>(polygons));
        long long offset = 0;
        for (int k = 0; k < polygons; ++k) {
            const int n = std::max(counts[k], 0);
            load_polygon(shapes[static_cast<std::size_t>(k)], x + offset, y + offset, n);
            offset += n;
        }
        cuts.reserve(static_cast<std::size_t>(std::max(maxCuts, 0)) + 1);
    } catch (const std::bad_alloc &) {
        warnin(ctx, 53);
        return;
    }
    const KernelFields &k = ctx->kernel;
    const AxisFields &a = ctx->axes;
    double left = 0, right = 0, ymin = kHugeCoordinate, ymax = -kHugeCoordinate;
    if (mode == 1) {
        left = static_cast<double>(k.plotOffsetX) + a.axisPosition[0];
        right = left + a.axisLength[0];
        ymax = static_cast<double>(k.plotOffsetY) + a.axisPosition[1];
        ymin = ymax - a.axisLength[1];
    } else {
        for (const Polygon &p : shapes) {
            if (p.x.empty()) continue;
            ymin = std::min(ymin, p.y[static_cast<std::size_t>(p.order.front())]);
            ymax = std::max(ymax, p.y[static_cast<std::size_t>(p.order.back())]);
        }
    }
    const ScanBand band = visible_scan_band(ctx, 0.0, 1.0, 0.0, 0.0);
    const double step = usable_distance(distance, band);
    // Lines from half a distance below the lowest point; those outside the
    // visible band are left out.
    double first = ymin - step / 2;
    if (first < band.ymin) first += step * std::ceil((band.ymin - first) / step);
    const double end = std::min(ymax + step / 2, band.ymax);
    start_fill(d);
    for (int i = 0; first + step * i <= end; ++i) {
        const double line = first + step * i;
        cuts.clear();
        int count = 0;
        bool ok = true;
        for (Polygon &p : shapes) ok = ok && cut_polygon(p, line, cuts, maxCuts, count);
        if (!ok) {
            warni1(ctx, 26, count);
            break;
        }
        pair_cuts(cuts);
        if (mode == 1) {
            double from = left, to = right;
            if (range && !range(line, from, to)) continue;
            draw_outside_spans(ctx, cuts, from, to, line);
        } else {
            for (std::size_t j = 0; j + 1 < cuts.size(); j += 2) {
                qqmove(ctx, cuts[j + 1], line);
                qqdraw(ctx, cuts[j], line);
            }
        }
    }
    d.scanFillActive = 0;
}

void shdfll(GlobalRecord *ctx, double *xs, double *ys, int n)
{
    DeviceFields &d = ctx->device;
    if (xs == nullptr || ys == nullptr || n < 2) return;
    // Turned by a quarter the horizontal scan lines become vertical on the page.
    d.hatchSin = 1.0;
    d.hatchCos = 0.0;
    trfro2(xs, ys, n, d.hatchSin, d.hatchCos);
    gkwfa(ctx, n, xs, ys, character_line_distance(ctx), kCharacterCuts, ffllin,
          visible_scan_band(ctx, d.hatchSin, d.hatchCos, 0.0, 0.0));
}

void qqttfp(GlobalRecord *ctx, const double *x, const double *y, const int *counts, int contours,
            bool fill)
{
    if (x == nullptr || y == nullptr || counts == nullptr || contours < 1) return;
    long long offset = 0;
    for (int k = 0; k < contours; ++k) {
        const int n = counts[k];
        if (n >= 1) {
            qqmove(ctx, x[offset], y[offset]);
            for (int i = 1; i < n; ++i) qqdraw(ctx, x[offset + i], y[offset + i]);
            qqdraw(ctx, x[offset], y[offset]);
            offset += n;
        }
    }
    if (fill) gkwfa2(ctx, 0, x, y, counts, contours, character_line_distance(ctx), kCharacterCuts);
}

} // namespace kavrix
