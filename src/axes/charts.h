// Internals shared by the curve, spline, legend, bar and pie files of the
// axis folder: the B-spline routines, the spline sampler and the helpers
// with which a chart saves and restores the drawing attributes it changes.
#pragma once
#ifndef KAVRIX_BUILDING
#error "charts.h is internal to the Kavrix library"
#endif

#include <functional>
#include <string>
#include <vector>

#include "kernel/global_record.h"

namespace kavrix {

// ---- B-splines ----------------------------------------------------------------------------

// splmod allows degrees up to 10: orders up to 11. The evaluation keeps its
// scratch arrays on the stack with room for order 20.
inline constexpr int kMaxSplineOrder = 20;

// The saved state of bsplvb between calls with index 2.
struct BsplvbState {
    int j;
    double deltal[kMaxSplineOrder];
    double deltar[kMaxSplineOrder];
};

// Knots t[0 .. n + k - 1] of not-a-knot interpolation at the sites tau.
void spnak(const double *tau, int n, int k, double *t);
// Interval of x in the knots xt[0 .. lxt - 1]: -1 left of them, 1 at or
// beyond the last, else 0 with xt[left - 1] <= x < xt[left]; ilo is the hint.
int interv(const double *xt, int lxt, double x, int &left, int &ilo);
void bsplvb(const double *t, int jhigh, int index, double x, int left, double *biatx,
            BsplvbState &state);
// Value of the spline (derivative jderiv) at x; 0 outside the knots.
double bvalue(const double *t, const double *bcoef, int n, int k, double x, int jderiv, int &ilo);
// Band LU without pivoting: 2 when a pivot is exactly 0, else 1.
int banfac(double *w, int nroww, int nrow, int nbandl, int nbandu);
void banslv(double *w, int nroww, int nrow, int nbandl, int nbandu, double *b);
// Coefficients of the interpolant: 2 when a site leaves its knot interval or
// the matrix is singular, else 1. q holds n (2k - 1) doubles.
int splint(const double *tau, const double *gtau, const double *t, int n, int k, double *q,
           double *bcoef);

enum class [[nodiscard]] SplineStatus{Ok, NotIncreasing, Singular};

struct SplineWork {
    std::vector<double> band, knots, param, coef_x, coef_y;
};

// Receives point i (0 .. m) of an interpolated curve.
using SplineSink = std::function<void(int i, double x, double y)>;

// The m + 1 points of the spline of order k through n points: the first and
// last data points with m - 1 samples between, even in the chord length
// (parametric) or in X (logarithmically spaced when log_x). May throw
// std::bad_alloc from the work arrays.
SplineStatus interpolate_spline(const double *x, const double *y, int n, int k, int m,
                                bool parametric, bool log_x, SplineWork &work,
                                const SplineSink &sink);

// Draws the spline of curve modes SPLI and PSPL through n points (one pass
// of a curve); warnings 31, 32, 38 or 53 and nothing drawn on failure.
void bspllx(GlobalRecord *ctx, const double *x, const double *y, int n);

// One point outside the axis scaling: counted, and reported by an uncounted
// message "(x / y) out of axis scaling". The caller checks checkPoints and
// messageUnit.
void report_out_of_scaling(GlobalRecord *ctx, double x, double y);

// curve without its level check (linfit draws through it).
void plot_curve(GlobalRecord *ctx, const double *x, const double *y, int n);

// Line n (1-based) of a legend buffer without trailing blanks; a NUL ends
// it, lines outside the buffer of legini are empty.
std::string legend_buffer_line(const GlobalRecord *ctx, const char *cbuf, int n);

// ---- Attributes ---------------------------------------------------------------------------

// Sets a colour value only when it differs from the current one, so that
// the pen is not stroked for nothing.
void set_colour_if_changed(GlobalRecord *ctx, int colour);

// The attributes a curve takes from the automatic attribute change (the
// colour and line style of the cycle entry attrIndex) and the legend slot it
// claims. apply_curve_attributes sets them before the curve and returns the
// previous colour and line style; restore_curve_attributes puts those back
// after it and counts the curve towards the next change.
struct SavedCurveAttributes {
    int colour, style, patternCount;
    int pattern[10];
    bool lineStyles; // attrChangeMode also cycles the line styles
};
// The legend slot the next curve claims: 2D curves number their slots by
// the curve count, 3D curves by the attribute index.
enum class LegendSlotBy { CurveCount, AttributeIndex };
SavedCurveAttributes apply_curve_attributes(GlobalRecord *ctx,
                                            LegendSlotBy slotBy = LegendSlotBy::CurveCount);
void restore_curve_attributes(GlobalRecord *ctx, const SavedCurveAttributes &saved);

// The pattern of a cycle of 30 for item k counted from 1 (k = 0 is entry 30).
inline int cycle_entry(const int (&cycle)[30], int k)
{
    int i = k % 30;
    if (i <= 0) i += 30;
    return cycle[i - 1];
}

// Whether n is a symbol number: 0 .. symbolCount or the user symbol's.
bool symbol_number_valid(const GlobalRecord *ctx, int n);

// Lengths and offsets derived from settings are kept within plus or minus
// 1e6 plot units (as the conversions clamp coordinates), so that sums of a
// few of them stay far inside the int range; NaN gives 0.
inline constexpr double kPlotLimit = kMaxPlotExtent;
inline int clamped_trunc(double v)
{
    if (!(v == v)) return 0;
    return static_cast<int>(v < -kPlotLimit ? -kPlotLimit : (v > kPlotLimit ? kPlotLimit : v));
}
inline int clamped_nint(double v)
{
    if (!(v == v)) return 0;
    return nintqq(v < -kPlotLimit ? -kPlotLimit : (v > kPlotLimit ? kPlotLimit : v));
}

// The page angle (radians, anticlockwise from the right) of the polar angle
// y: turned to the zero direction and sense of polmod.
double polar_plot_angle(const AxisFields &a, double y);

// The Y flip of public plot coordinates when the page origin is at the
// bottom (and internalCoordinates is 0); y as it is otherwise. In doubles,
// so that no int coordinate overflows.
double flip_page_y(const GlobalRecord *ctx, double y);

// Turns an impedance (r, x) into its admittance r / m, -x / m with
// m = r^2 + x^2, or an admittance back; false, leaving both, when m < 1e-35.
bool invert_immittance(double &r, double &x);

// Symbol with the library's rounding of plot coordinates; NaN points skip.
void draw_symbol_at(GlobalRecord *ctx, int symbol, double xp, double yp);

} // namespace kavrix
