// Contour labels: while a line is drawn, its points are measured for a
// stretch that is straight enough and long enough for a label with free
// room around it; there the line is broken by a gap of the label's width
// and the label (the level, or the conlab text) is written into the gap,
// along the line (HORI) or across it (VERT). The first label of a line may
// come after 100 plot units of path, the next ones after the label distance.
// Plot coordinates grow downwards, so directions are -atan(dy / dx).

#include <cmath>
#include <new>

#include "contour/contour_lines.h"

namespace kavrix {

namespace {

constexpr std::size_t kHeldPoints = 500;  // points of a stretch being measured
constexpr double kFirstLabelPath = 100.0; // plot units before a line's first label
constexpr double kTiny = 1e-35;

double distance(LinePoint a, LinePoint b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The direction from a point to the next, in degrees counter-clockwise,
// between -90 (exclusive) and 90.
double direction_of(double dx, double dy)
{
    return std::fabs(dx) <= kTiny ? 90.0 : -std::atan(dy / dx) / kDegToRad;
}

void draw_to(GlobalRecord *ctx, LinePoint p)
{
    connqq(ctx, p.x, p.y);
}

} // namespace

LabelPlacer::LabelPlacer(GlobalRecord *ctx, int kind) : ctx_(ctx), kind_(kind) {}

bool LabelPlacer::allocate()
{
    try {
        held_.resize(kHeldPoints);
    } catch (const std::bad_alloc &) {
        warnin(ctx_, 53);
        return false;
    }
    return true;
}

// The label text is the conlab text, or the number exactly as the label
// shows it: the level with the label digits, as many as the level needs for
// -2. The gap holds the text and half a gap on each side. Its width follows
// the label kind of the call, so that the passes without text (mode 3)
// leave the same gaps as the first; the length is measured on the text drawn.
void LabelPlacer::begin_level(double level)
{
    if (kind_ == 2) {
        text_ = ctx_->contour.contourLabelText;
    } else {
        int digits = ctx_->text.contourLabelDigits;
        if (digits == -2) digits = jqqdig(level);
        qqfcha(level, digits, levelText_, sizeof levelText_, 0);
        text_ = levelText_;
    }
    const int height = ctx_->text.charHeight;
    gap_ = 2 * ctx_->contour.contourLabelGap * height;
    textLength_ = measure_text(ctx_, text_);
    width_ = gap_ + (ctx_->axes.contourLabelType == 1 ? height : textLength_);
    heldCount_ = 0;
}

void LabelPlacer::hold(LinePoint p)
{
    // A full buffer keeps its last slot for the newest point.
    if (heldCount_ < held_.size()) ++heldCount_;
    held_[heldCount_ - 1] = p;
}

void LabelPlacer::draw_held(std::size_t from)
{
    for (std::size_t k = from; k < heldCount_; ++k) draw_to(ctx_, held_[k]);
}

void LabelPlacer::flush()
{
    draw_held(0);
    heldCount_ = 0;
}

void LabelPlacer::start(LinePoint p)
{
    flush();
    path_ = 0;
    pending_ = false;
    nextAt_ = kFirstLabelPath;
    previous_ = p;
    strtqq(ctx_, p.x, p.y);
}

void LabelPlacer::next(LinePoint p)
{
    const double dx = p.x - previous_.x, dy = p.y - previous_.y;
    const double d = std::hypot(dx, dy);
    if (d < 0.5) return;
    if (!pending_) {
        direction_ = direction_of(dx, dy);
        path_ += d;
        if (path_ < nextAt_ ||
            std::fabs(direction_ - directionBefore_) > ctx_->contour.contourLabelAngleTol) {
            draw_to(ctx_, p);
        } else {
            pending_ = true;
            stretchStart_ = previous_;
            stretchPath_ = 0;
            nextAt_ = ctx_->axes.contourLabelDistance;
        }
    }
    directionBefore_ = direction_;
    previous_ = p;
    if (pending_) measure(p, d);
}

// One more point of the stretch from stretchStart_: a stretch whose path
// grows too long for its chord starts again at the point; one that reaches
// the room a label needs gets it.
void LabelPlacer::measure(LinePoint p, double d)
{
    const double f1 = ctx_->contour.contourLabelFactors[0];
    const double f2 = ctx_->contour.contourLabelFactors[1];
    const double chord = distance(stretchStart_, p);
    path_ = chord;
    hold(p);
    if (chord < (2 * f1 + 1) * width_) {
        stretchPath_ += d;
        if (stretchPath_ > f2 * chord) {
            flush();
            stretchStart_ = p;
            stretchPath_ = 0;
        }
        return;
    }
    if (heldCount_ == 1) {
        flush();
        stretchStart_ = p;
        stretchPath_ = 0;
        return;
    }
    place_label();
    heldCount_ = 0;
}

// The points nearer to the stretch's start than f1 label widths are drawn,
// those up to a label width further are dropped, and the gap of width W is
// centred on the chord between the last drawn point p0 and the first point
// p1 beyond, where the line resumes.
void LabelPlacer::place_label()
{
    const double f1 = ctx_->contour.contourLabelFactors[0];
    LinePoint p0 = stretchStart_;
    std::size_t resume = heldCount_ - 1;
    bool drawing = true;
    for (std::size_t k = 0; k < heldCount_; ++k) {
        const double e = distance(stretchStart_, held_[k]);
        if (drawing && e < f1 * width_) {
            draw_to(ctx_, held_[k]);
            p0 = held_[k];
            continue;
        }
        drawing = false;
        if (e >= (f1 + 1) * width_) {
            resume = k;
            break;
        }
    }
    const LinePoint p1 = held_[resume];
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    const double c = std::hypot(dx, dy);
    // The unit vector from p0 to p1. (Taking 90 degrees for every vertical
    // chord would turn the gap of a line running down the page upwards.)
    const double phi = -std::atan2(dy, dx);
    const double ux = std::cos(phi), uy = -std::sin(phi);
    const double before = (c - width_) / 2;
    draw_to(ctx_, {p0.x + before * ux, p0.y + before * uy});
    if (ctx_->axes.contourLabelMode != 3) draw_text(p0, p1, c);
    strtqq(ctx_, p0.x + (before + width_) * ux, p0.y + (before + width_) * uy);
    draw_held(resume);
    pending_ = false;
    path_ = 0;
}

// The label centred in the gap: its box's upper left corner before the
// turn, the point the text engine places a text at and turns it about.
void LabelPlacer::draw_text(LinePoint p0, LinePoint p1, double c)
{
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    const double alpha = direction_of(dx, dy);
    const double sa = std::sin(alpha * kDegToRad), ca = std::cos(alpha * kDegToRad);
    const int height = ctx_->text.charHeight;
    const bool across = ctx_->axes.contourLabelType == 1;
    double w = height, u = 0, v = 1;
    int turn = nintqq(alpha);
    if (across) {
        turn = std::fabs(dy) < kTiny ? 90 : alpha < 0 ? nintqq(alpha) + 90 : nintqq(alpha) - 90;
        w = textLength_;
        const bool forwards = dx > 0;
        if (forwards ? dy >= 0 : dy <= 0)
            v = -1;
        else
            u = height;
    }
    set_text_angle(ctx_, turn);
    const double s = (c - width_ + gap_) / 2;
    double x = 0, y = 0;
    if (std::fabs(dx) < kTiny) {
        x = p0.x - w / 2;
        y = across ? (dy < 0 ? p1.y : p0.y) + s : (dy >= 0 ? p1.y : p0.y) - s;
    } else if (across && std::fabs(dy) < kTiny) {
        y = p0.y + w / 2;
        x = (dx >= 0 ? p0.x : p1.x) + s;
    } else {
        const LinePoint b = dx > 0 ? p0 : p1;
        const double t = u + s;
        x = b.x + t * ca - v * w * sa / 2;
        y = b.y - t * sa - v * w * ca / 2;
    }

    const int colour = ctx_->device.currentColour;
    const int labelColour = ctx_->axes.contourLabelColour;
    if (labelColour != -1) qqsclr(ctx_, labelColour);
    ctx_->contour.contourLabelDrawing = 1;
    qqmess(ctx_, text_, truncate_to_int(x), truncate_to_int(y));
    ctx_->contour.contourLabelDrawing = 0;
    if (labelColour != -1) qqsclr(ctx_, colour);
}

} // namespace kavrix
