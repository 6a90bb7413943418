// Contour points: conpts traces the lines of one level of a rectangular grid
// exactly as contur does and returns their points instead of drawing them;
// the caller's arrays are filled through ContourOutput, which tripts shares.

#include <climits>

#include "contour/contour_output.h"
#include "contour/grid_tracer.h"
#include "kavrix.h"

namespace kavrix {

ContourOutput::ContourOutput(GlobalRecord *ctx, double *xray, double *yray, int maxpts, int *nray,
                             int maxray, int *nlins)
    : ctx_(ctx), xray_(xray), yray_(yray), maxpts_(maxpts), nray_(nray), maxray_(maxray),
      nlins_(nlins)
{
}

bool ContourOutput::usable() const
{
    const bool points_missing = maxpts_ > 0 && (xray_ == nullptr || yray_ == nullptr);
    if (nlins_ == nullptr || points_missing || (maxray_ > 0 && nray_ == nullptr)) {
        warnin(ctx_, 2);
        return false;
    }
    return true;
}

void ContourOutput::report_too_many_lines() const
{
    qqerror(ctx_, 117, "Overflow - Too many contour lines");
}

void ContourOutput::report_too_many_points() const
{
    qqerror(ctx_, 116, "Overflow - Too many contour points");
}

void ContourOutput::begin_line()
{
    if (*nlins_ < maxray_) {
        nray_[(*nlins_)++] = 0;
        return;
    }
    report_too_many_lines();
}

void ContourOutput::add_point(double x, double y)
{
    ++points_;
    if (points_ > maxpts_) {
        if (!pointsReported_) report_too_many_points();
        pointsReported_ = true;
        return;
    }
    xray_[points_ - 1] = x;
    yray_[points_ - 1] = y;
    // Before the first line with a slot there is no count to add to.
    if (*nlins_ > 0) ++nray_[*nlins_ - 1];
}

void ContourOutput::add_line(const LinePoint *points, std::size_t n)
{
    for (std::size_t k = 0; k < n; ++k) {
        if (points_ >= maxpts_) {
            report_too_many_points();
            continue;
        }
        xray_[points_] = points[k].x;
        yray_[points_] = points[k].y;
        ++points_;
    }
    if (*nlins_ >= maxray_) {
        report_too_many_lines();
        return;
    }
    nray_[(*nlins_)++] = n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void conpts(const double *x, int nx, const double *y, int ny, const double *z,
                       double zlev, double *xray, double *yray, int maxpts, int *nray, int maxray,
                       int *nlins)
{
    GlobalRecord *ctx = jqqlev(0, 3, "conpts");
    if (ctx == nullptr) return;
    if (nlins != nullptr) *nlins = 0;
    ContourOutput out(ctx, xray, yray, maxpts, nray, maxray, nlins);
    if (!out.usable() || !contour_grid_usable(ctx, x, y, z, nx, ny)) return;
    PointArraySink sink(out);
    (void)trace_contour_level(ctx, RectangularGrid{x, y, z, nx, ny}, zlev, sink);
}

} // extern "C"
