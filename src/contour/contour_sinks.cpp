// The contour point sinks of the drawing routines: lines through the pen,
// with the label placement in between while labels are on, and closed lines
// collected and filled as polygons for the filled contours.

#include <cmath>
#include <new>

#include "contour/contour_lines.h"

namespace kavrix {

void LineSink::begin_level(double level)
{
    if (labels_ != nullptr) labels_->begin_level(level);
}

void LineSink::add(double x, double y)
{
    double px = 0, py = 0;
    qqpos2(ctx_, x, y, px, py);
    if (labels_ == nullptr) {
        // The pen skips points that are not numbers and starts again at
        // the next one.
        if (starting_)
            strtqq(ctx_, px, py);
        else
            connqq(ctx_, px, py);
        starting_ = false;
        return;
    }
    // A point without a number has no place on the line a label measures;
    // the line starts at its first point that has one.
    if (!std::isfinite(px) || !std::isfinite(py)) return;
    if (starting_)
        labels_->start({px, py});
    else
        labels_->next({px, py});
    starting_ = false;
}

void LineSink::end_level()
{
    if (labels_ != nullptr) labels_->flush();
}

bool PolygonSink::allocate()
{
    try {
        x_.resize(kPolygonPoints);
        y_.resize(kPolygonPoints);
    } catch (const std::bad_alloc &) {
        warnin(ctx_, 53);
        return false;
    }
    return true;
}

void PolygonSink::add(double x, double y)
{
    if (count_ >= kPolygonPoints) return;
    double px = 0, py = 0;
    qqpos2(ctx_, x, y, px, py);
    x_[count_] = px;
    y_[count_] = py;
    // Points closer than half a plot unit to the one before add nothing.
    if (count_ == 0 || std::fabs(px - x_[count_ - 1]) > 0.5 || std::fabs(py - y_[count_ - 1]) > 0.5)
        ++count_;
}

void PolygonSink::fill_polygon()
{
    const std::size_t n = count_;
    count_ = 0;
    if (n < 3 || !(std::fabs(x_[0] - x_[n - 1]) < 1) || !(std::fabs(y_[0] - y_[n - 1]) < 1)) return;
    dareaf(ctx_, x_.data(), y_.data(), static_cast<int>(n));
}

} // namespace kavrix
