// Shielded regions: areas of the page in which no line is drawn. The
// regions live in a table of 32-bit words in the record (layout in
// shield_regions.h); the stroker cuts every segment against them
// (shield_cuts.cpp). Users add regions with shlrec ... shlpol and remove,
// hide and count them; texts, symbols, bars, pies and legends add their own
// regions while their automatic shielding (shield) is on.
//
// Coordinates are stored in plot units with the origin shift, rounded with
// halves away from zero and kept within +-1e9 plot units (100 km), so that
// the difference of two coordinates still fits in 32 bits. A user region is
// outlined by frameThickness lines before it is stored.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "device/shield_regions.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr double kTwoPi = 6.2831854820251465; // twice the single-precision pi
constexpr double kMaxCoordinate = 1e9;
constexpr int kMaxOutlines = 1000;    // a frame wider than 1000 plot units shows nothing more
constexpr int kMaxArcPoints = 1000;   // points of a circle or arc outline
constexpr double kAngleTolerance = 0.0010000000474974513;
constexpr const char *kElements = "MESS+SYMB+BARS+PIE +LEGE";

int stored_value(double v)
{
    if (!(v > -kMaxCoordinate)) return std::isnan(v) ? 0 : static_cast<int>(-kMaxCoordinate);
    if (!(v < kMaxCoordinate)) return static_cast<int>(kMaxCoordinate);
    return nintqq(v);
}

// Degrees to radians in 0 .. 2 pi; very large angles are reduced first so
// that the reduction is a step or two.
double normalized_radians(double degrees)
{
    double a = degrees * kDegToRad;
    if (std::fabs(a) > 100 * kTwoPi) a = std::fmod(a, kTwoPi);
    while (a < -9.999999747378752e-06) a += kTwoPi;
    while (a > 6.283195482024894) a -= kTwoPi;
    return a;
}

double page_x(const GlobalRecord *ctx, int x) { return x + static_cast<double>(ctx->kernel.plotOffsetX); }

// Y through the page-origin flip, with the origin shift.
double page_y(GlobalRecord *ctx, int y)
{
    return jqqyvl(ctx, y) + static_cast<double>(ctx->kernel.plotOffsetY);
}

int outline_count(int thickness)
{
    const long long n = thickness < 0 ? -static_cast<long long>(thickness) : thickness;
    return static_cast<int>(std::min<long long>(n, kMaxOutlines));
}

bool frame_wanted(const GlobalRecord *ctx)
{
    return ctx->axes.frameThickness != 0 && ctx->device.shieldSource == 0;
}

// Frames are drawn in page coordinates: the base transformation is left
// out, and the plane projection too unless the polygon frame keeps it.
void suspend_transformations(GlobalRecord *ctx, bool keep_projection)
{
    qqstrk(ctx);
    ctx->device.penTransformSuspended = 1;
    if (!keep_projection) ctx->device.penProjectionSuspended = 1;
}

void restore_transformations(GlobalRecord *ctx)
{
    qqstrk(ctx);
    ctx->device.penTransformSuspended = 0;
    ctx->device.penProjectionSuspended = 0;
}

int arc_point_count(const GlobalRecord *ctx, double radius, double sweep)
{
    double spacing = ctx->axes.circleSpacing;
    if (!(spacing > 0)) spacing = 1.0;
    const double n = std::floor(radius * sweep / spacing);
    if (!(n >= 1)) return 0;
    if (n > kMaxArcPoints) return kMaxArcPoints;
    return n < 5 ? 5 : static_cast<int>(n);
}

// Outline of an ellipse with half axes a, b about (cx, cy) (origin shift
// included) turned by theta radians counter-clockwise on the page.
void draw_ellipse(GlobalRecord *ctx, double cx, double cy, double a, double b, double theta)
{
    const int n = arc_point_count(ctx, std::fmax(a, b), kTwoPi);
    if (n == 0) return;
    const double c = std::cos(theta), s = std::sin(theta);
    for (int i = 0; i <= n; ++i) {
        const double t = kTwoPi * i / n;
        const double x = a * std::cos(t), y = -b * std::sin(t);
        const double px = cx + x * c + y * s, py = cy - x * s + y * c;
        if (i == 0) qqmove(ctx, px, py);
        else qqdraw(ctx, px, py);
    }
}

// Outline of a pie sector widened by offset: an arc of the larger radius
// whose ends are extended by the offset, closed by the two shifted radii
// meeting at their intersection.
void draw_pie_outline(GlobalRecord *ctx, double cx, double cy, double r, double start, double end,
                      double offset)
{
    const double radius = r + offset;
    const double a1 = start - offset / r, a2 = end + offset / r;
    if (radius < 1 || a2 <= a1) return;
    const int n = std::max(arc_point_count(ctx, radius, a2 - a1), 2);
    auto arc_x = [&](double t) { return cx + radius * std::cos(t); };
    auto arc_y = [&](double t) { return cy - radius * std::sin(t); };
    double tip_x = 0, tip_y = 0;
    if (!qqcut1(arc_x(a1), arc_y(a1), arc_x(a2), arc_y(a2), start, end, tip_x, tip_y)) {
        tip_x = 0.5 * (arc_x(a1) + arc_x(a2));
        tip_y = 0.5 * (arc_y(a1) + arc_y(a2));
    }
    qqmove(ctx, tip_x, tip_y);
    for (int i = 0; i <= n; ++i) {
        const double t = a1 + (a2 - a1) * i / n;
        qqdraw(ctx, arc_x(t), arc_y(t));
    }
    qqdraw(ctx, tip_x, tip_y);
}

// The outline of a polygon (origin shift included) moved outwards by offset
// along the normals of its edges, whichever way round the polygon runs.
void qqbl08(GlobalRecord *ctx, const double *x, const double *y, int n, double offset)
{
    double area = 0;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        area += x[i] * y[j] - x[j] * y[i];
    }
    const double side = area > 0 ? -offset : offset;
    std::vector<double> ox(static_cast<std::size_t>(n)), oy(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int p = (i + n - 1) % n, q = (i + 1) % n;
        const double in_a = std::atan2(y[p] - y[i], x[i] - x[p]);
        const double out_a = std::atan2(y[i] - y[q], x[q] - x[i]);
        // The normal of an edge at angle a (Y up) is (sin a, cos a) on the page.
        const double in_x = side * std::sin(in_a), in_y = side * std::cos(in_a);
        const double out_x = side * std::sin(out_a), out_y = side * std::cos(out_a);
        const double turn = std::fabs(std::remainder(in_a - out_a, kTwoPi));
        ox[i] = x[i] + in_x;
        oy[i] = y[i] + in_y;
        if (turn < kAngleTolerance) continue;
        if (std::fabs(turn - kSinglePi) < kAngleTolerance) {
            ox[i] = x[i] + out_x;
            oy[i] = y[i] + out_y;
            continue;
        }
        const double l1x[2] = {x[p] + in_x, x[i] + in_x}, l1y[2] = {y[p] + in_y, y[i] + in_y};
        const double l2x[2] = {x[i] + out_x, x[q] + out_x}, l2y[2] = {y[i] + out_y, y[q] + out_y};
        double cx = 0, cy = 0;
        if (qqcut2(l1x, l1y, l2x, l2y, cx, cy)) {
            ox[i] = cx;
            oy[i] = cy;
        }
    }
    qqmove(ctx, ox[0], oy[0]);
    for (int i = 1; i < n; ++i) qqdraw(ctx, ox[i], oy[i]);
    qqdraw(ctx, ox[0], oy[0]);
}

// Copies the records that stay to the front of the table.
template <class Removes> void remove_regions(DeviceFields &d, Removes removes)
{
    int out = 0, count = 0;
    for (int i = 0; i < d.shieldTableLength;) {
        const int length = shield_record_length(d.shieldTable, i);
        if (removes(i)) {
            if (shield_source(d.shieldTable, i) == 0) --d.shieldUserCount;
        } else {
            std::memmove(d.shieldTable + out, d.shieldTable + i,
                         static_cast<std::size_t>(length) * sizeof(int));
            out += length;
            ++count;
        }
        i += length;
    }
    d.shieldTableLength = out;
    d.shieldCount = count;
}

template <class Selects> void set_hidden(DeviceFields &d, Selects selects, int hidden)
{
    for (int i = 0; i < d.shieldTableLength; i += shield_record_length(d.shieldTable, i))
        if (selects(i)) d.shieldTable[i] = d.shieldTable[i] / 10 * 10 + hidden;
}

void add_region(GlobalRecord *ctx, int shape, std::initializer_list<double> values)
{
    qqbl07(ctx, shape, values.begin(), nullptr, static_cast<int>(values.size()));
}

// A rectangle whose y is an internal coordinate (no page-origin flip).
void add_rectangle(GlobalRecord *ctx, int x, int y, int w, int h)
{
    if (frame_wanted(ctx)) {
        suspend_transformations(ctx, false);
        dframe(ctx, x, y, w, h, ctx->axes.frameThickness, 0.0);
        restore_transformations(ctx);
    }
    const double px = page_x(ctx, x), py = y + static_cast<double>(ctx->kernel.plotOffsetY);
    add_region(ctx, kShieldRectangle, {px, py, px + w - 1.0, py + h - 1.0});
}

} // namespace

int shield_record_words(int shape, int n)
{
    switch (shape) {
    case kShieldRectangle: return 6;
    case kShieldCircle: return 5;
    case kShieldPolygon: return 2 * n + 3;
    default: return 7;
    }
}

void set_shield_source(GlobalRecord *ctx, int source) { ctx->device.shieldSource = source; }

void qqbl07(GlobalRecord *ctx, int shape, const double *xs, const double *ys, int count)
{
    DeviceFields &d = ctx->device;
    if (shape < kShieldRectangle || shape > kShieldPolygon || count < 1) return;
    if (shape == kShieldPolygon && ys == nullptr) return;
    // Lines drawn before the region, its producer's own outline among them,
    // are not shielded by it.
    qqstrk(ctx);
    const int words = shield_record_words(shape, count);
    if (count > kShieldTableWords || d.shieldTableLength + words > kShieldTableWords) {
        warnin(ctx, 47);
        return;
    }
    if (d.shieldCount == 0) {
        d.shieldNextId = 0;
        d.shieldTableLength = 0;
        d.shieldUserCount = 0;
    }
    int *w = d.shieldTable + d.shieldTableLength;
    w[0] = shape * 100 + d.shieldSource * 10;
    w[1] = ++d.shieldNextId;
    if (shape == kShieldPolygon) {
        w[2] = count;
        for (int i = 0; i < count; ++i) {
            w[3 + 2 * i] = stored_value(xs[i]);
            w[4 + 2 * i] = stored_value(ys[i]);
        }
    } else {
        for (int i = 0; i < count; ++i) w[2 + i] = stored_value(xs[i]);
    }
    d.shieldTableLength += words;
    ++d.shieldCount;
    if (d.shieldSource == 0) ++d.shieldUserCount;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void shlrec(int x, int y, int w, int h)
{
    GlobalRecord *ctx = jqqlev(1, 3, "shlrec");
    if (ctx == nullptr) return;
    qqstrk(ctx);
    if (w < 1 || h < 1) {
        warni1(ctx, 2, std::min(w, h));
        return;
    }
    add_rectangle(ctx, x, y, w, h);
}

KAVRIX_API void shlrct(int x, int y, int w, int h, double angle)
{
    GlobalRecord *ctx = jqqlev(1, 3, "shlrct");
    if (ctx == nullptr || check_finite(ctx, angle) != 0) return;
    qqstrk(ctx);
    if (w < 1 || h < 1) {
        warni1(ctx, 2, std::min(w, h));
        return;
    }
    if (std::fabs(angle) < 0.001) {
        add_rectangle(ctx, x, y, w, h);
        return;
    }
    const double px = page_x(ctx, x), py = page_y(ctx, y);
    const double a = normalized_radians(angle);
    if (frame_wanted(ctx)) {
        suspend_transformations(ctx, false);
        dframe(ctx, x, jqqyvl(ctx, y), w, h, ctx->axes.frameThickness, angle);
        restore_transformations(ctx);
    }
    add_region(ctx, kShieldRotatedRectangle, {px, py, px + w - 1.0, py + h - 1.0, a * 1000});
}

KAVRIX_API void shlcir(int x, int y, int r)
{
    GlobalRecord *ctx = jqqlev(1, 3, "shlcir");
    if (ctx == nullptr) return;
    qqstrk(ctx);
    if (r < 1 || r > 10000) {
        warni1(ctx, 2, r);
        return;
    }
    const double px = page_x(ctx, x), py = page_y(ctx, y);
    if (frame_wanted(ctx)) {
        const int t = ctx->axes.frameThickness;
        suspend_transformations(ctx, false);
        for (int i = 0; i < outline_count(t); ++i) {
            const double radius = r + (t > 0 ? i : -i);
            if (radius >= 1) draw_ellipse(ctx, px, py, radius, radius, 0);
        }
        restore_transformations(ctx);
    }
    add_region(ctx, kShieldCircle, {px, py, static_cast<double>(r)});
}

KAVRIX_API void shlell(int x, int y, int a, int b, double angle)
{
    GlobalRecord *ctx = jqqlev(1, 3, "shlell");
    if (ctx == nullptr || check_finite(ctx, angle) != 0) return;
    qqstrk(ctx);
    if (a < 1 || b < 1) {
        warni1(ctx, 2, std::min(a, b));
        return;
    }
    const double px = page_x(ctx, x), py = page_y(ctx, y);
    const double theta = normalized_radians(angle);
    if (frame_wanted(ctx)) {
        const int t = ctx->axes.frameThickness;
        suspend_transformations(ctx, false);
        for (int i = 0; i < outline_count(t); ++i) {
            const double grow = t > 0 ? i : -i;
            if (a + grow >= 1 && b + grow >= 1)
                draw_ellipse(ctx, px, py, a + grow, b + grow, theta);
        }
        restore_transformations(ctx);
    }
    add_region(ctx, kShieldEllipse,
               {px, py, static_cast<double>(a), static_cast<double>(b), theta * 1000});
}

KAVRIX_API void shlpie(int x, int y, int r, double alpha, double beta)
{
    GlobalRecord *ctx = jqqlev(1, 3, "shlpie");
    if (ctx == nullptr || check_finite(ctx, alpha) != 0 || check_finite(ctx, beta) != 0) return;
    qqstrk(ctx);
    if (r < 1 || r > 10000) {
        warni1(ctx, 2, r);
        return;
    }
    if (std::fabs(beta - alpha) > 360.0 - ctx->kernel.epsilon) {
        shlcir(x, y, r);
        return;
    }
    const double px = page_x(ctx, x), py = page_y(ctx, y);
    const double start = normalized_radians(alpha);
    double end = normalized_radians(beta);
    if (end < start) end += kTwoPi;
    if (frame_wanted(ctx)) {
        const int t = ctx->axes.frameThickness;
        suspend_transformations(ctx, false);
        for (int i = 0; i < outline_count(t); ++i)
            draw_pie_outline(ctx, px, py, r, start, end, t > 0 ? i : -i);
        restore_transformations(ctx);
    }
    add_region(ctx, kShieldPie, {px, py, static_cast<double>(r), start * 1000, end * 1000});
}

KAVRIX_API void shlpol(const int *xs, const int *ys, int n)
{
    GlobalRecord *ctx = jqqlev(1, 3, "shlpol");
    if (ctx == nullptr) return;
    qqstrk(ctx);
    if (n < 3 || n > 2000 || xs == nullptr || ys == nullptr) {
        warni1(ctx, 2, n);
        return;
    }
    std::vector<double> px, py;
    for (int i = 0; i < n; ++i) {
        const double x = page_x(ctx, xs[i]), y = page_y(ctx, ys[i]);
        if (!px.empty() && x == px.back() && y == py.back()) continue;
        px.push_back(x);
        py.push_back(y);
    }
    if (px.size() > 1 && px.back() == px.front() && py.back() == py.front()) {
        px.pop_back();
        py.pop_back();
    }
    const int m = static_cast<int>(px.size());
    if (m < 3) {
        warni1(ctx, 30, m);
        return;
    }
    if (frame_wanted(ctx)) {
        const int t = ctx->axes.frameThickness;
        suspend_transformations(ctx, true);
        for (int i = 0; i < outline_count(t); ++i) qqbl08(ctx, px.data(), py.data(), m, t > 0 ? i : -i);
        restore_transformations(ctx);
    }
    if (pen_projects(ctx))
        for (int i = 0; i < m; ++i)
            if (!qqprj3d(ctx, px[i], py[i])) return; // a corner behind the eye shields nothing
    qqbl07(ctx, kShieldPolygon, px.data(), py.data(), m);
}

KAVRIX_API void shldel(int id)
{
    GlobalRecord *ctx = jqqlev(1, 3, "shldel");
    if (ctx == nullptr) return;
    qqstrk(ctx);
    if (id < 0) {
        warni1(ctx, 2, id);
        return;
    }
    DeviceFields &d = ctx->device;
    remove_regions(d, [&](int i) {
        return id == 0 ? shield_source(d.shieldTable, i) == 0 : d.shieldTable[i + 1] == id;
    });
}

KAVRIX_API void shlres(int n)
{
    GlobalRecord *ctx = jqqlev(1, 3, "shlres");
    if (ctx == nullptr) return;
    qqstrk(ctx);
    if (n < 1) {
        warni1(ctx, 2, n);
        return;
    }
    DeviceFields &d = ctx->device;
    const int keep = d.shieldUserCount - n;
    int number = 0;
    remove_regions(d, [&](int i) {
        return shield_source(d.shieldTable, i) == 0 && ++number > keep;
    });
}

KAVRIX_API void shlvis(int id, const char *mode)
{
    GlobalRecord *ctx = jqqlev(1, 3, "shlvis");
    if (ctx == nullptr) return;
    qqstrk(ctx);
    const int k = jqqind(ctx, "ON  +OFF ", 2, mode);
    if (k == 0) return;
    DeviceFields &d = ctx->device;
    set_hidden(d, [&](int i) { return id == 0 || d.shieldTable[i + 1] == id; }, k - 1);
}

KAVRIX_API int shlind(void)
{
    GlobalRecord *ctx = chkini("shlind");
    return ctx->device.shieldCount;
}

KAVRIX_API void shlsur(void)
{
    GlobalRecord *ctx = chkini("shlsur");
    ctx->device.keepSurfaceHorizon = 1;
}

KAVRIX_API void shield(const char *element, const char *mode)
{
    GlobalRecord *ctx = jqqlev(1, 3, "shield");
    if (ctx == nullptr) return;
    qqstrk(ctx);
    const int e = jqqind(ctx, kElements, 5, element);
    if (e == 0) return;
    const int m = jqqind(ctx, "ON  +OFF +VIS +NOVI+DELE+RESE", 6, mode);
    if (m == 0) return;
    DeviceFields &d = ctx->device;
    auto of_element = [&](int i) { return shield_source(d.shieldTable, i) == e; };
    switch (m) {
    case 1: d.autoShield[e - 1] = 1; break;
    case 2: d.autoShield[e - 1] = 0; break;
    case 3: set_hidden(d, of_element, 0); break;
    case 4: set_hidden(d, of_element, 1); break;
    case 5: remove_regions(d, of_element); break;
    default:
        d.autoShield[e - 1] = 0;
        remove_regions(d, of_element);
        break;
    }
}

} // extern "C"
