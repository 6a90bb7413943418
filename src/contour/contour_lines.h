// Contour lines inside the contour folder: the point sinks that draw the
// lines of the tracer (with or without labels) or collect them as filled
// polygons, the label placement, and the frame that every routine drawing
// contour lines runs in (legend slot, clipping, thick-line passes, restored
// settings). Points reach a sink in user coordinates; the sinks work in plot
// coordinates (no origin shift, Y growing downwards).
#pragma once
#ifndef KAVRIX_BUILDING
#error "contour_lines.h is internal to the Kavrix library"
#endif

#include <vector>

#include "kernel/global_record.h"

namespace kavrix {

// A point of a line: plot coordinates in the sinks and the label
// placement, user coordinates where lines are joined or returned.
struct LinePoint {
    double x, y;
};

// The labels of one contour call, placed while its lines are drawn: on
// stretches straight enough, a label distance apart, each in a gap of the
// line. The working values live for the call; labels are drawn in the first
// thick-line pass only (contourLabelMode 3 in the others: the same gaps, no
// text).
class LabelPlacer {
public:
    // kind 1 labels with the level, 2 with the conlab text.
    LabelPlacer(GlobalRecord *ctx, int kind);
    // Allocates the 500 points of a stretch; false after warning 53.
    [[nodiscard]] bool allocate();
    // The label text and the label and gap widths of a level.
    void begin_level(double level);
    void start(LinePoint p); // the first point of a line
    void next(LinePoint p);
    void flush(); // the end of a line or level: the points held are drawn

private:
    void measure(LinePoint p, double d);
    void place_label();
    void draw_text(LinePoint p0, LinePoint p1, double c);
    void hold(LinePoint p);
    void draw_held(std::size_t from);

    GlobalRecord *ctx_;
    int kind_;
    const char *text_ = "";   // the label text of the level
    char levelText_[41] = {}; // the level as its label shows it
    double gap_ = 0;          // g: the gap on both sides of the text together
    double width_ = 0;        // W: the whole gap left in the line
    double textLength_ = 0;   // length of the label text
    bool pending_ = false;    // a stretch is being measured
    double path_ = 0;         // path since the last label, or the stretch's chord
    double stretchPath_ = 0;
    double nextAt_ = 0;                          // path before a stretch may start
    double direction_ = 0, directionBefore_ = 0; // of the last two segments, degrees
    LinePoint previous_{0, 0}, stretchStart_{0, 0};
    std::vector<LinePoint> held_;
    std::size_t heldCount_ = 0;
};

// The contour point sink of the line routines: draws each line through the
// pen, or hands its points to the label placement.
class LineSink {
public:
    LineSink(GlobalRecord *ctx, LabelPlacer *labels) : ctx_(ctx), labels_(labels) {}
    void begin_level(double level);
    void start_line() { starting_ = true; }
    void add(double x, double y);
    void end_level();

private:
    GlobalRecord *ctx_;
    LabelPlacer *labels_;
    bool starting_ = true;
};

// The sink of the filled contours: every line is collected as a polygon of
// at most kPolygonPoints points (0.5 plot units apart); a line that closes
// within 1 plot unit is filled in the current colour and pattern when the
// next line starts or the level ends. Open lines are never filled.
class PolygonSink {
public:
    static constexpr std::size_t kPolygonPoints = 25000;

    explicit PolygonSink(GlobalRecord *ctx) : ctx_(ctx) {}
    // Allocates the polygon; false after warning 53.
    [[nodiscard]] bool allocate();
    void begin_level(double) {}
    void start_line() { fill_polygon(); }
    void add(double x, double y);
    void end_level() { fill_polygon(); }

private:
    void fill_polygon();

    GlobalRecord *ctx_;
    std::vector<double> x_, y_;
    std::size_t count_ = 0;
};

// The frame of the routines that draw contour lines.
struct ContourCallState {
    int colour;
    int markerStep;
    int labelMode;
    int textAngle;
};

// Saves what the call changes, stops symbols on the lines, stores the line
// attributes in the legend slot of the next contour call and clips to the
// axis system; labels are tested against a circular plot area.
ContourCallState begin_contour_call(GlobalRecord *ctx);
// Puts back clipping, label mode, marker step and colour and ends the last
// pass's line shift; the text angle becomes textAngle.
void end_contour_call(GlobalRecord *ctx, const ContourCallState &saved, int textAngle);
// Parallel lines of a thick contour: curveThickness in plot units, at least 1.
int contour_passes(const GlobalRecord *ctx);
// Pass k = 1, 2, ...: its sideways shift 0, +1, -1, +2, ... plot units; from
// the second pass on, labels leave their gaps without text.
void begin_contour_pass(GlobalRecord *ctx, const ContourCallState &saved, int k);

// Null arrays, fewer than two grid lines either way and more nodes than an
// int counts give warning 2 and false.
bool contour_grid_usable(GlobalRecord *ctx, const double *x, const double *y, const double *z,
                         int nx, int ny);

// The n points of one line given by the caller through the sink (contu0);
// point(i) gives the i-th in user coordinates.
template <class PointAt>
void draw_given_line(LineSink &sink, std::size_t n, double level, PointAt point)
{
    sink.begin_level(level);
    sink.start_line();
    for (std::size_t i = 0; i < n; ++i) {
        const LinePoint p = point(i);
        sink.add(p.x, p.y);
    }
    sink.end_level();
}

// The label kind of the label mode, or 0 without labels.
inline int label_kind(const GlobalRecord *ctx)
{
    const int mode = ctx->axes.contourLabelMode;
    return mode == 1 || mode == 2 ? mode : 0;
}

} // namespace kavrix
