// Quick plots: a whole picture of a curve, scatter data, bars, a pie, contours,
// a colour matrix or a surface with one call. Each opens the plot when none
// is open, draws through the same public routines a program would call and
// closes the plot again; qplscl fixes the scaling they use per axis.
// Matrices are stored with Y running fastest: z[i * ny + j] at node (i, j).

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "axes/charts.h"
#include "kavrix.h"

namespace kavrix {

namespace {

// bars takes at most this many values from qplbar (warning 112 beyond).
constexpr int kQuickBarLimit = 100;
// A contour quick plot draws at most this many levels; more cannot be told
// apart on a page and would keep conmat busy for hours (warning 113).
constexpr int kQuickMaxLevels = 1000;
constexpr int kQuickDefaultLevels = 8;

// The scaling of the three axes that an axis system routine is given.
struct QuickScaling {
    double axis[3][4] = {};
};

// Whether an automatically scaled axis can take the n values: at least one,
// none NaN or infinite. Warns as setscl would, under the quick plot's name.
bool scalable(GlobalRecord *ctx, int axis, const double *values, long long n)
{
    if (ctx->axes.quickScaleOn[axis] == 1) return true;
    if (n < 1 || values == nullptr) {
        warni1(ctx, 2, static_cast<int>(std::max<long long>(n, INT_MIN)));
        return false;
    }
    for (long long i = 0; i < n; ++i)
        if (check_finite(ctx, values[i]) != 0) return false;
    return true;
}

// Whether nx by ny is a matrix the grid routines take: two nodes a side at
// least and an int's worth of values at most.
bool usable_matrix(GlobalRecord *ctx, const double *z, int nx, int ny)
{
    if (nx < 2 || ny < 2) {
        warni1(ctx, 2, std::min(nx, ny));
        return false;
    }
    if (z == nullptr || static_cast<long long>(nx) * ny > INT_MAX) {
        warnin(ctx, 2);
        return false;
    }
    return true;
}

// A quick plot is a plot of its own or fills the page the caller opened; an
// open axis system is left alone (warning 3), since the quick plot would draw
// in its scaling and then close it.
GlobalRecord *quick_record(const char *name)
{
    GlobalRecord *ctx = jqqlev(0, 3, name);
    if (ctx == nullptr || ctx->kernel.level <= 1) return ctx;
    warni1(ctx, 3, ctx->kernel.level);
    return nullptr;
}

// Opens the plot at level 0 (on the screen when no device was chosen) and
// draws the page border in the device font; false when no plot could be opened.
bool open_quick_plot(GlobalRecord *ctx)
{
    if (ctx->kernel.level == 0) {
        if (ctx->device.deviceCode == 0) metafl("CONS");
        kavini();
        if (ctx->kernel.level == 0) return false;
    }
    pagera();
    hwfont();
    return true;
}

// The scaling of one axis: the fixed values of qplscl, or zeros after the
// data have gone to setscl, so that the axis system scales automatically.
void scale_axis(GlobalRecord *ctx, int axis, const double *values, int n, QuickScaling &s)
{
    static const char *const names[3] = {"x", "y", "z"};
    static const char *const releases[3] = {"XRES", "YRES", "ZRES"};
    const AxisFields &a = ctx->axes;
    if (a.quickScaleOn[axis] == 1) {
        // Data a program gave setscl before must not override the fixed values.
        setscl(nullptr, 0, releases[axis]);
        std::copy(a.quickScale[axis], a.quickScale[axis] + 4, s.axis[axis]);
        return;
    }
    setscl(values, n, names[axis]);
    std::fill(s.axis[axis], s.axis[axis] + 4, 0.0);
}

// Scales X over 1..nx and Y over 1..ny, the node numbers of a matrix.
void scale_matrix_axes(GlobalRecord *ctx, int nx, int ny, QuickScaling &s)
{
    const double xs[2] = {1.0, static_cast<double>(nx)}, ys[2] = {1.0, static_cast<double>(ny)};
    scale_axis(ctx, 0, xs, 2, s);
    scale_axis(ctx, 1, ys, 2, s);
}

void open_cartesian(const QuickScaling &s)
{
    graf(s.axis[0][0], s.axis[0][1], s.axis[0][2], s.axis[0][3], s.axis[1][0], s.axis[1][1],
         s.axis[1][2], s.axis[1][3]);
}

// Whether qplot, qplsca and qplcrv "FIRS" can scale the points.
bool usable_curve(GlobalRecord *ctx, const double *x, const double *y, int n)
{
    if (n < 1 || x == nullptr || y == nullptr) {
        warni1(ctx, 2, n);
        return false;
    }
    return scalable(ctx, 0, x, n) && scalable(ctx, 1, y, n);
}

// Scaling, axis system, curve and title of qplot, qplsca and qplcrv "FIRS"
// on the open page.
void draw_first_curve(GlobalRecord *ctx, const double *x, const double *y, int n, bool symbols)
{
    if (symbols) incmrk(-1);
    QuickScaling s;
    scale_axis(ctx, 0, x, n, s);
    scale_axis(ctx, 1, y, n, s);
    open_cartesian(s);
    if (ctx->kernel.level < 2) return;
    curve(x, y, n);
    title();
}

// Ends the plot a quick plot opened or filled, also when its axis system
// was refused and the page is still at level 1.
void close_quick_plot(GlobalRecord *ctx)
{
    if (ctx->kernel.level > 0) kavfin();
}

// The largest of the values, at least 0, for the height of the bar axis.
double largest_bar(const double *y, int n)
{
    double top = 0.0;
    for (int i = 0; i < n; ++i) top = std::max(top, y[i]);
    return top;
}

// The contour levels of qplcon: nlev values from zmin in equal steps to
// zmax over the values that are numbers; false when none is.
bool contour_levels(const double *z, long long count, int nlev, std::vector<double> &levels)
{
    double lo = INFINITY, hi = -INFINITY;
    for (long long i = 0; i < count; ++i) {
        if (!std::isfinite(z[i])) continue;
        lo = std::min(lo, z[i]);
        hi = std::max(hi, z[i]);
    }
    if (lo > hi) return false;
    const double step = nlev > 1 ? (hi - lo) / (nlev - 1) : 0.0;
    levels.resize(static_cast<std::size_t>(nlev));
    for (int j = 0; j < nlev; ++j) levels[static_cast<std::size_t>(j)] = lo + j * step;
    return true;
}

// The axis system routine and the matrix routine of a colour or surface plot.
struct MatrixPlot {
    void (*open_system)(double, double, double, double, double, double, double, double, double,
                        double, double, double);
    void (*draw)(const double *, int, int, int, int);
    bool colour_cells; // the rectangles take their size from the node counts
};

// A colour or surface plot: X and Y over the node numbers, Z over the
// values, and the matrix drawn in the axis system.
void plot_matrix(GlobalRecord *ctx, const double *z, int nx, int ny, const MatrixPlot &plot)
{
    if (!usable_matrix(ctx, z, nx, ny)) return;
    const int count = nx * ny;
    if (!scalable(ctx, 2, z, count) || !open_quick_plot(ctx)) return;
    QuickScaling s;
    scale_matrix_axes(ctx, nx, ny, s);
    scale_axis(ctx, 2, z, count, s);
    if (plot.colour_cells) autres(nx, ny);
    const double(&a)[3][4] = s.axis;
    plot.open_system(a[0][0], a[0][1], a[0][2], a[0][3], a[1][0], a[1][1], a[1][2], a[1][3],
                     a[2][0], a[2][1], a[2][2], a[2][3]);
    if (ctx->kernel.level == 3) {
        plot.draw(z, nx, ny, 1, 1);
        title();
    }
    close_quick_plot(ctx);
}

void draw_quick_pie(const double *x, int n)
{
    chnpie("BOTH");
    for (int i = 1; i <= 30; ++i) patcyc(i, 16);
    labels("NONE", "PIE");
    piegrf(" ", 0, x, n);
    endgrf();
    // The outlines and the value labels go over the filled segments.
    shdpat(0);
    color("FORE");
    chnpie("NONE");
    labels("DATA", "PIE");
    labpos("EXTERNAL", "PIE");
    piegrf(" ", 0, x, n);
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void qplot(const double *x, const double *y, int n)
{
    GlobalRecord *ctx = quick_record("qplot");
    if (ctx == nullptr || !usable_curve(ctx, x, y, n) || !open_quick_plot(ctx)) return;
    draw_first_curve(ctx, x, y, n, false);
    close_quick_plot(ctx);
}

KAVRIX_API void qplsca(const double *x, const double *y, int n)
{
    GlobalRecord *ctx = quick_record("qplsca");
    if (ctx == nullptr || !usable_curve(ctx, x, y, n) || !open_quick_plot(ctx)) return;
    draw_first_curve(ctx, x, y, n, true);
    close_quick_plot(ctx);
}

KAVRIX_API void qplcrv(const double *x, const double *y, int n, const char *opt)
{
    GlobalRecord *ctx = jqqlev(0, 3, "qplcrv");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, "FIRS+NEXT+LAST", 3, opt);
    if (k == 0) return;
    if (k == 1) {
        if (ctx->kernel.level > 1) {
            warni1(ctx, 3, ctx->kernel.level);
            return;
        }
        if (!usable_curve(ctx, x, y, n) || !open_quick_plot(ctx)) return;
        draw_first_curve(ctx, x, y, n, false);
        // The next curves go into this axis system; without one the plot ends.
        if (ctx->kernel.level >= 2)
            sendbf();
        else
            close_quick_plot(ctx);
        return;
    }
    if (ctx->kernel.level < 2) {
        warni1(ctx, 3, ctx->kernel.level);
        return;
    }
    if (n < 1 || x == nullptr || y == nullptr) {
        warni1(ctx, 2, n);
        return;
    }
    curve(x, y, n);
    if (k == 2)
        sendbf();
    else
        kavfin();
}

KAVRIX_API void qplbar(const double *y, int n)
{
    GlobalRecord *ctx = quick_record("qplbar");
    if (ctx == nullptr) return;
    if (n > kQuickBarLimit) {
        qqserr(ctx, "Too many points");
        warni1(ctx, 112, n);
        n = kQuickBarLimit;
    }
    // Checked here, not only by scalable: a fixed Y scaling takes any data.
    if (n < 1 || y == nullptr) {
        warni1(ctx, 2, n);
        return;
    }
    if (!scalable(ctx, 1, y, n)) return;
    // bars writes into its arrays, so it gets copies.
    std::vector<double> positions(static_cast<std::size_t>(n)), starts(positions.size(), 0.0);
    std::vector<double> ends(y, y + n);
    for (int i = 0; i < n; ++i) positions[static_cast<std::size_t>(i)] = i + 1;
    if (!open_quick_plot(ctx)) return;
    QuickScaling s;
    const double xs[2] = {0.5, n + 0.5}, ys[2] = {0.0, 1.5 * largest_bar(y, n)};
    scale_axis(ctx, 0, xs, 2, s);
    scale_axis(ctx, 1, ys, 2, s);
    open_cartesian(s);
    if (ctx->kernel.level >= 2) {
        shdpat(16);
        labpos("OUTSIDE", "BARS");
        labels("SECOND", "BARS");
        bars(positions.data(), starts.data(), ends.data(), n);
        color("FORE");
        title();
    }
    close_quick_plot(ctx);
}

KAVRIX_API void qplpie(const double *x, int n)
{
    GlobalRecord *ctx = quick_record("qplpie");
    if (ctx == nullptr) return;
    if (n < 1 || x == nullptr) {
        warni1(ctx, 2, n);
        return;
    }
    for (int i = 0; i < n; ++i)
        if (check_finite(ctx, x[i]) != 0) return;
    if (!open_quick_plot(ctx)) return;
    draw_quick_pie(x, n);
    if (ctx->kernel.level >= 2) title();
    close_quick_plot(ctx);
}

KAVRIX_API void qplcon(const double *z, int nx, int ny, int nlev)
{
    GlobalRecord *ctx = quick_record("qplcon");
    if (ctx == nullptr || !usable_matrix(ctx, z, nx, ny)) return;
    if (nlev < 1 || nlev > kQuickMaxLevels) {
        qqserr(ctx, "Bad number of levels");
        warni1(ctx, 113, nlev);
        nlev = kQuickDefaultLevels;
    }
    std::vector<double> levels;
    if (!contour_levels(z, static_cast<long long>(nx) * ny, nlev, levels)) {
        warnc1(ctx, 2, "NaN");
        return;
    }
    if (!open_quick_plot(ctx)) return;
    QuickScaling s;
    scale_matrix_axes(ctx, nx, ny, s);
    labels("FLOAT", "CONTOUR");
    open_cartesian(s);
    if (ctx->kernel.level >= 2) {
        const double unit = ctx->kernel.unitFactor;
        height(static_cast<int>(25.0 / unit + 0.5));
        for (double level : levels) conmat(z, nx, ny, level);
        height(static_cast<int>(36.0 / unit + 0.5));
        title();
    }
    close_quick_plot(ctx);
}

KAVRIX_API void qplclr(const double *z, int nx, int ny)
{
    GlobalRecord *ctx = quick_record("qplclr");
    if (ctx == nullptr) return;
    plot_matrix(ctx, z, nx, ny, MatrixPlot{graf3, crvmat, true});
}

KAVRIX_API void qplsur(const double *z, int nx, int ny)
{
    GlobalRecord *ctx = quick_record("qplsur");
    if (ctx == nullptr) return;
    plot_matrix(ctx, z, nx, ny, MatrixPlot{graf3d, surmat, false});
}

KAVRIX_API void qplscl(double a, double e, double or_, double step, const char *axis)
{
    GlobalRecord *ctx = jqqlev(0, 3, "qplscl");
    if (ctx == nullptr || axis == nullptr) return;
    AxisFields &f = ctx->axes;
    std::string key;
    for (int i = 0; i < 3 && axis[i] != '\0'; ++i)
        key += static_cast<char>(std::toupper(static_cast<unsigned char>(axis[i])));
    if (key == "XRE" || key == "YRE" || key == "ZRE") {
        f.quickScaleOn[key[0] - 'X'] = 0;
        return;
    }
    if (key == "RES") {
        for (int &on : f.quickScaleOn) on = 0;
        return;
    }
    for (double v : {a, e, or_, step})
        if (check_finite(ctx, v) != 0) return;
    for (int i = 0; i < 3; ++i) {
        if (key.find(static_cast<char>('X' + i)) == std::string::npos) continue;
        f.quickScaleOn[i] = 1;
        const double values[4] = {a, e, or_, step};
        std::copy(values, values + 4, f.quickScale[i]);
    }
}

} // extern "C"
