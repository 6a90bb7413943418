// The caller's arrays that receive contour lines instead of a drawing
// (conpts, tripts): the points of all lines one after the other in xray
// and yray (user coordinates), the number of points of each line in nray,
// and the number of lines in nlins. Nothing is written beyond maxpts points
// or maxray lines; what does not fit gives errors 116 and 117.
#pragma once
#ifndef KAVRIX_BUILDING
#error "contour_output.h is internal to the Kavrix library"
#endif

#include <cstddef>

#include "contour/contour_lines.h"

namespace kavrix {

class ContourOutput {
public:
    ContourOutput(GlobalRecord *ctx, double *xray, double *yray, int maxpts, int *nray, int maxray,
                  int *nlins);
    // False after warning 2 when nlins, or an array that could be written, is null.
    [[nodiscard]] bool usable() const;

    // Point by point (conpts): a line takes the next slot of nray; a point
    // beyond maxpts gives error 116 once and is dropped; the points of a
    // line without a slot count into the last line that has one.
    void begin_line();
    void add_point(double x, double y);

    // Line by line (tripts): its points while there is room, error 116 for
    // each one beyond; then its full length into the next slot of nray.
    void add_line(const LinePoint *points, std::size_t n);

private:
    void report_too_many_lines() const;
    void report_too_many_points() const;

    GlobalRecord *ctx_;
    double *xray_, *yray_;
    int maxpts_;
    int *nray_;
    int maxray_;
    int *nlins_;
    long long points_ = 0; // points delivered, stored or not
    bool pointsReported_ = false;
};

// The sink of conpts: the tracer's lines into a ContourOutput.
class PointArraySink {
public:
    explicit PointArraySink(ContourOutput &out) : out_(out) {}
    void begin_level(double) {}
    void start_line() { starting_ = true; }
    void add(double x, double y)
    {
        if (starting_) out_.begin_line();
        starting_ = false;
        out_.add_point(x, y);
    }
    void end_level() {}

private:
    ContourOutput &out_;
    bool starting_ = true;
};

} // namespace kavrix
