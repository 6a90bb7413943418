// Pie charts, flat and three-dimensional: segments proportional to the
// absolute values (in angle for flat pies, in projected area for tilted
// ones), moved out for negative values, coloured from the cycles or the
// user's colour pairs, labelled inside or outside with pointers, one legend
// slot per segment; and the pie setters. Angles are degrees counted
// counter-clockwise from the right; plot Y grows downwards.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "axes/charts.h"
#include "kavrix.h"

namespace kavrix {

namespace {

// Draws a pie chart inside an axis system that piegrf sets up with graf, with no axes drawn, then
// restores the caller's axis setting. piegrf puts the centre, radii, explosion offset, label
// distances and text sizes into a Pie record, which every helper reads. draw_pie takes the angles
// from segment_angles and reads the legend lines once. Then, for each segment in drawing order, it
// sets colour and pattern, lets usrpie and the optional callback change the segment, places and
// draws its label box, fills the sector, adds 3D walls and border, and registers shields. The
// setters at the end only store options in ctx->axes, so they take effect at the next piegrf call.
struct Pie {
    // Centre taken from the axis position plus or minus half the axis lengths; R is half the
    // shorter axis length; ry equals R for flat pies and is reduced for tilted ones; thick is the
    // wall height below the top face.
    int cx = 0, cy = 0, R = 0, ry = 0, thick = 0;
    // E is the explosion offset, 8 % of R; sum is the total of the absolute values and is checked
    // to exceed epsilon before any division by it.
    double E = 0, sum = 0;
    // d0 and d1 are the label distances times 80, rounded; H is the character height and f the
    // frame thickness.
    int d0 = 0, d1 = 0, H = 0, f = 0;
    double L = 0;
    // Lines per segment in the legend buffer; piegrf never stores a negative count here.
    int nlin = 0;
    bool three_d = false;
};

// w and h stay 0 when the box has no line at all, which draw_pie uses to skip the frame and
// pointer.
struct Box {
    int w = 0, h = 0;
    std::vector<std::string> texts;  // the segment's text lines, empty ones included
    std::vector<std::string> values; // value lines
};

std::string format_number(double v, int digits)
{
    // -2 lets jqqdig choose the digit count from the value itself; qqfcha writes at most 21
    // characters into the 22-byte buffer.
    if (digits == -2) digits = jqqdig(v);
    char buf[22];
    qqfcha(v, digits, buf, 21, 0);
    return buf;
}

bool not_blank(const char *s)
{
    // An empty string or one of spaces only counts as blank, so a blank pielab text adds neither
    // text nor separator.
    for (; *s != '\0'; ++s)
        if (*s != ' ') return true;
    return false;
}

// The lines of the legend buffer that the segments' labels may use, read once
// before the first segment: the pie routine of the user may call legini with
// another buffer and other dimensions while the pie is drawn. Only the lines
// the buffer holds exist, however many lines per segment the caller gives.
std::vector<std::string> pie_legend_lines(const GlobalRecord *ctx, const Pie &p,
                                          const char *cbuf, int n)
{
    // The product is taken in long long so a large n times nlin cannot overflow int; for example n
    // = 4 and nlin = 2 want 8 lines, but a buffer of 5 lines yields only 5.
    const long long wanted = static_cast<long long>(n) * std::max(p.nlin, 0);
    const long long count = std::min<long long>(wanted, ctx->axes.legendLineCount);
    std::vector<std::string> lines;
    for (long long line = 1; line <= count; ++line)
        lines.push_back(legend_buffer_line(ctx, cbuf, static_cast<int>(line)));
    return lines;
}

Box label_box(GlobalRecord *ctx, const Pie &p, const std::vector<std::string> &legend_lines,
              int k, double v, double percent)
{
    const AxisFields &a = ctx->axes;
    const TextFields &t = ctx->text;
    Box b;
    int lines = 0, widest = 0;
    const long long first = static_cast<long long>(k - 1) * p.nlin + 1;
    const long long last =
        std::min<long long>(first + p.nlin - 1, static_cast<long long>(legend_lines.size()));
    for (long long line = first; line <= last; ++line) {
        std::string text = legend_lines[static_cast<std::size_t>(line - 1)];
        // Empty lines are kept in texts, where draw_box_contents still gives them a line pitch,
        // but they do not count towards the height or width.
        if (!text.empty()) {
            ++lines;
            widest = std::max(widest, measure_text(ctx, text.c_str()));
        }
        b.texts.push_back(std::move(text));
    }
    // The prefix gets a trailing space and the suffix a leading space only in the data line; the
    // percentage line joins them without extra spaces.
    const std::string left = not_blank(a.pieLabelLeft) ? std::string(a.pieLabelLeft) + " " : "";
    const std::string right = not_blank(a.pieLabelRight) ? std::string(a.pieLabelRight) : "";
    const std::string data =
        left + format_number(v, t.pieDigitsData) + (right.empty() ? "" : " " + right);
    const std::string perc = format_number(percent, t.pieDigitsPercent) + " % ";
    // Kind 1 shows the percentage, 2 the value, 3 the value above the percentage; any other kind
    // adds no value line.
    switch (a.pieLabelKind) {
    case 1:
        b.values.push_back(left + perc + right);
        break;
    case 2:
        b.values.push_back(data);
        break;
    case 3:
        b.values.push_back(data);
        b.values.push_back(perc);
        break;
    default:
        break;
    }
    for (std::string &s : b.values) {
        // Value lines are cut to 80 characters before they are measured.
        if (s.size() > 80) s.resize(80);
        widest = std::max(widest, measure_text(ctx, s.c_str()));
    }
    lines += static_cast<int>(b.values.size());
    if (lines > 0) {
        // With 2 lines, H = 20, L = 1.5 and f = 1, the height is 1.5*30 + 20 + 2 = 67, and the
        // width is the widest line plus 15 + 2.
        b.h = clamped_nint((lines - 0.5) * p.H * p.L + p.H + 2.0 * p.f);
        b.w = clamped_nint(widest + p.H * 0.5 * p.L + 2.0 * p.f);
    }
    return b;
}

void draw_box_contents(GlobalRecord *ctx, const Pie &p, const Box &b, int bx, int by,
                       bool left_half)
{
    // Each line moves down by H*L, truncated; text sits a quarter of that inside the frame.
    const int pitch = clamped_trunc((p.H * p.L));
    const int inset = clamped_trunc((p.H * p.L / 4));
    int justify = ctx->axes.pieLabelJustify; // 0 CENT 1 LEFT 2 RIGH 3 TYPS 4 OUTW 5 INWA
    // OUTW aligns to the side away from the pie (left in the left half), INWA to the side facing
    // it.
    if (justify == 4)
        justify = left_half ? 1 : 2;
    else if (justify == 5)
        justify = left_half ? 2 : 1;
    int y = by + p.f + inset;
    auto put = [&](const std::string &s) {
        if (!s.empty()) {
            const int width = measure_text(ctx, s.c_str());
            const int x = justify == 1   ? bx + p.f + inset
                          : justify == 2 ? bx + b.w - p.f - inset - width
                                         : bx + (b.w - width) / 2;
            dtext(ctx, s.c_str(), x, y, 0, p.H);
        }
        // y advances even for an empty line, so blank legend lines keep their place in the box.
        y += pitch;
    };
    for (const std::string &s : b.texts) put(s);
    for (const std::string &s : b.values) put(s);
}

// Radius of the ellipse with semi-axes R and ry in the given direction; with R = 100 and ry = 50
// it gives 100 at 0° and 50 at 90°, and R everywhere when ry equals R.
double ellipse_radius(const Pie &p, double degrees)
{
    const double t = degrees * kDegToRad;
    const double c = std::cos(t) / p.R, s = std::sin(t) / p.ry;
    return 1 / std::sqrt(c * c + s * s);
}

// The side wall of a 3D segment from w0 to w1 degrees around (x0, y0).
void draw_wall(GlobalRecord *ctx, const Pie &p, int x0, int y0, double w0, double w1)
{
    const double a0 = w0 * kDegToRad, a1 = w1 * kDegToRad, span = a1 - a0;
    // The step count comes from the arc length on the larger radius divided by the circle spacing,
    // capped at 900; R = 200 over 180° gives an arc of about 628, so 62 steps at spacing 10. A
    // zero count falls back to the arc length itself, and at least 5 steps are used.
    const double arc = std::max(p.R, p.ry) * span;
    int u = clamped_trunc((arc / ctx->axes.circleSpacing));
    u = std::min(u, 900);
    if (u == 0) u = clamped_trunc((arc));
    if (u <= 0) return;
    u = std::max(u, 5);
    std::vector<double> xs, ys;
    // Upper rim of the wall, along the ellipse from w0 to w1; Y is subtracted because plot Y grows
    // downwards.
    for (int i = 0; i <= u; ++i) {
        const double th = a0 + i * span / u;
        const double r = ellipse_radius(p, th / kDegToRad);
        xs.push_back(x0 + r * std::cos(th));
        ys.push_back(y0 - r * std::sin(th));
    }
    const std::size_t upper = xs.size();
    // The same points in reverse order, moved down by thick, close the wall into one polygon.
    for (std::size_t i = upper; i-- > 0;) {
        xs.push_back(xs[i]);
        ys.push_back(ys[i] + p.thick);
    }
    xs.push_back(xs[0]);
    ys.push_back(ys[0]);
    // The outline is drawn only when area outlining is on; the fill only when a pattern type is
    // set.
    if (ctx->kernel.areaOutline == 1) {
        strtqq(ctx, xs[0], ys[0]);
        for (std::size_t i = 1; i < xs.size(); ++i) connqq(ctx, xs[i], ys[i]);
    }
    if (ctx->device.patternType != 0) dareaf(ctx, xs.data(), ys.data(), int(xs.size()));
}

// The flat radial face a moved-out segment shows at angle alpha: centre to rim, then down by the
// wall thickness.
void draw_cut_face(GlobalRecord *ctx, const Pie &p, int x0, int y0, double alpha)
{
    const double r = ellipse_radius(p, alpha);
    const double t = alpha * kDegToRad;
    double xs[4] = {double(x0), x0 + r * std::cos(t), x0 + r * std::cos(t), double(x0)};
    double ys[4] = {double(y0), y0 - r * std::sin(t), y0 - r * std::sin(t) + p.thick,
                    double(y0 + p.thick)};
    if (ctx->kernel.areaOutline == 1) arealx(ctx, xs, ys, 4);
    if (ctx->device.patternType != 0) dareaf(ctx, xs, ys, 4);
}

void draw_3d_sides(GlobalRecord *ctx, const Pie &p, int x0, int y0, double s, double e, bool full,
                   bool moved)
{
    // Only the part of the rim past 180° faces the viewer, so walls are drawn there only; epsilon
    // keeps an angle of exactly 180 from counting.
    const double K = 180 + ctx->kernel.epsilon;
    if (s > K || e > K || full) {
        double w0 = s, w1 = e;
        if (full) {
            w0 = 180;
            w1 = 360;
        } else if (e > K) {
            w1 = e;
            w0 = s > K ? s : 180;
        } else {
            w1 = 360;
        }
        draw_wall(ctx, p, x0, y0, w0, w1);
    }
    if (!moved) return;
    // Cut faces are drawn only for moved segments: the start face shows when the start lies in the
    // right half, the end face when the end lies in the left half.
    if ((s >= 0 && s <= 90) || (s >= 270 && s <= 360)) draw_cut_face(ctx, p, x0, y0, s);
    if (e >= 90 && e <= 270) draw_cut_face(ctx, p, x0, y0, e);
}

// The program's pie routine may change a segment; what it hands back is
// kept within the plot range, and a direction that is not a number is not
// taken.
void adjust_segment(GlobalRecord *ctx, PieSegment &segment)
{
    const double angle = segment.angle;
    qqwpiecb(ctx, segment);
    // A non-finite angle from the routine is replaced by the angle it was given; the radius is
    // never negative, and the other distances go through bounded_distance.
    if (!std::isfinite(segment.angle)) segment.angle = angle;
    segment.radius = std::max(bounded_distance(segment.radius), 0);
    segment.offset = bounded_distance(segment.offset);
    segment.labelX = bounded_distance(segment.labelX);
    segment.labelY = bounded_distance(segment.labelY);
}

// start and end are in degrees, in input order; key is the middle angle used to sort tilted
// segments; order is the drawing order as 0-based indices.
struct SegmentAngles {
    std::vector<double> start, end, key;
    std::vector<int> order;
};

// An end angle above 360 is taken back by a turn once the segment's label
// is placed; the segment is drawn to it and the next one starts there.
double reduced_end(double end) { return end > 360 ? end - 360 : end; }

// Flat pies: angles in proportion to the values, the first segment centred
// on the rotation. Tilted pies: angles whose projected sectors have areas in
// proportion, segment 1 centred on 0, drawn back to front.
SegmentAngles segment_angles(const GlobalRecord *ctx, const Pie &p, const double *x, int n)
{
    SegmentAngles g;
    g.start.resize(std::size_t(n));
    g.end.resize(std::size_t(n));
    g.key.resize(std::size_t(n));
    g.order.resize(std::size_t(n));
    std::iota(g.order.begin(), g.order.end(), 0);
    if (!p.three_d) {
        // The first segment starts half its share before 360 + rotation; with values 1, 1, 2 and
        // rotation 0 the segments run 315–405, 45–135 and 135–315.
        double s = 360 - std::fabs(x[0]) * 360 / (2 * p.sum) + ctx->axes.pieRotation;
        for (int k = 0; k < n; ++k) {
            g.start[std::size_t(k)] = s;
            g.end[std::size_t(k)] = s + std::fabs(x[k]) * 360 / p.sum;
            s = reduced_end(g.end[std::size_t(k)]);
        }
        return g;
    }
    const double pi = ctx->kernel.pi;
    double area = 0;
    // D is the segment's share of the ellipse area pi*R*ry, halved for segment 1 so that it is
    // centred on 0.
    for (int k = 0; k < n; ++k) {
        double D = p.R * pi * p.ry * std::fabs(x[k]) / p.sum;
        if (k == 0) D /= 2;
        area += D;
        // The sector of an ellipse up to parameter t has area R*ry*t/2, so t follows from the
        // cumulative area; atan2 then turns t into the true angle of that rim point.
        const double t = 2 * area / (double(p.R) * p.ry);
        double phi =
            std::atan2(p.ry * std::fabs(std::sin(t)), p.R * std::cos(t)) / ctx->kernel.degToRad;
        if (phi < 0)
            phi += 360;
        else if (area > p.R * pi * p.ry / 2)
            phi = 360 - phi;
        g.end[std::size_t(k)] = phi;
        // Segment 1 runs from 360-phi to phi, so its key is always 180.
        g.start[std::size_t(k)] = k == 0 ? 360 - phi : g.end[std::size_t(k - 1)];
        g.key[std::size_t(k)] = (g.start[std::size_t(k)] + g.end[std::size_t(k)]) / 2;
    }
    // Equal keys keep their order; the index decides, so the sort costs
    // n log n whatever the values.
    std::sort(g.order.begin(), g.order.end(), [&](int a, int b) {
        const double ka = g.key[std::size_t(a)], kb = g.key[std::size_t(b)];
        return ka < kb || (!(kb < ka) && a < b);
    });
    return g;
}

void draw_pie(GlobalRecord *ctx, const Pie &p, const char *cbuf, const double *x, int n)
{
    AxisFields &a = ctx->axes;
    KernelFields &k = ctx->kernel;
    // The colour and pattern on entry are restored after the last segment.
    const int start_colour = ctx->device.currentColour;
    const int start_pattern = ctx->device.shadingPattern;
    const SegmentAngles g = segment_angles(ctx, p, x, n);
    const bool labels = p.nlin > 0 || a.pieLabelKind != 0;
    const std::vector<std::string> legend_lines = pie_legend_lines(ctx, p, cbuf, n);

    int common_width = 0;
    // For position 2 every box is measured first, so all outside labels share the widest width.
    if (a.pieLabelPosition == 2 && labels) {
        for (int i = 0; i < n; ++i) {
            const double v = std::fabs(x[i]);
            common_width =
                std::max(common_width, label_box(ctx, p, legend_lines, i + 1, v, v * 100 / p.sum).w);
        }
    }
    for (int idx : g.order) {
        const int seg = idx + 1;
        const double v = std::fabs(x[idx]);
        const double percent = v * 100 / p.sum;
        // Colour slots cycle through 1..30: segment 30 uses slot 30, segment 31 slot 1.
        const int c = seg % 30 == 0 ? 30 : seg % 30;
        if (a.pieColourCycle == 1 || a.pieColourCycle == 3) {
            qqsclr(ctx, ctx->raster.colourCycle[c - 1]);
        } else if (a.pieColourCount > 0) {
            // A -1 entry from pieclr keeps the colour the pie started with.
            qqsclr(ctx, a.pieColours1[c - 1] == -1 ? start_colour : a.pieColours1[c - 1]);
        }
        if (a.pieColourCycle == 2 || a.pieColourCycle == 3) qqshdpat(ctx, k.patternCycle[c - 1]);

        double s = g.start[std::size_t(idx)], e = g.end[std::size_t(idx)];
        // A segment is full when it is the only one or covers more than 359.999°.
        const bool full = n == 1 || std::fabs(e - s) > 359.999;
        double half = (e - s) / 2;
        // For a tilted pie segment 1 starts at 360-e, so its middle becomes 360.
        if (p.three_d && seg == 1) half = e;
        const double mid = s + half;
        // Exploded by E, rounded, when pieexp was called or the value is negative; otherwise not
        // moved.
        PieSegment user{seg, v, percent, p.R, (a.pieExplodeAll == 1 || x[idx] < 0) ? nintqq(p.E) : 0,
                        mid, 0, 0, 1, 1};
        usrpie(seg, v, percent, &user.radius, &user.offset, &user.angle, &user.labelY, &user.draw,
               &user.annotate);
        if (a.pieCallbackOn == 1) adjust_segment(ctx, user);
        // A tilted pie keeps its ellipse: the top face, the wall and the
        // labels are all built on R, whatever radius the routine hands back.
        const int nrad = p.three_d ? p.R : user.radius;
        const int noff = user.offset;
        const double angle = user.angle;
        const int nxoff = user.labelX, nyoff = user.labelY;
        const bool drawn = user.draw == 1, annotated = user.annotate == 1;
        slegnd(ctx, c);
        // The centre moves along the angle; with angle 90 and offset 16, dx is 0 and dy is -16,
        // upwards on the plot.
        const int dx = clamped_trunc(std::cos(angle * kDegToRad) * noff);
        const int dy = clamped_trunc(-std::sin(angle * kDegToRad) * noff);
        const int ry = p.three_d ? p.ry : nrad;
        const int x0 = p.cx + dx, y0 = p.cy + dy;
        const double r_mid = p.three_d ? ellipse_radius(p, mid) : nrad;
        // Labels are measured from the rim in the middle direction, plus the gap times the first
        // label distance.
        const double rho = r_mid + a.pieGap * a.pieLabelDistance[0];

        bool inside = false;
        int bx = 0, by = 0;
        Box box;
        if (labels && annotated) {
            box = label_box(ctx, p, legend_lines, seg, v, percent);
            const double m = mid * kDegToRad;
            if (a.pieLabelPosition == 0) {
                const int dist = p.three_d ? clamped_trunc((r_mid)) : nrad;
                double room = 0;
                const double hr = half * kDegToRad;
                // room is the radius of the largest circle in the sector: R for a full pie, R/2
                // when the sector is half or more, otherwise the inradius of the isosceles
                // triangle from Heron's formula. For half = 30° and R = 100 this is about 33.3.
                if (std::fabs(half - 180) < k.epsilon)
                    room = nrad;
                else if (std::fabs(half) >= 90)
                    room = nrad / 2.0;
                else {
                    const double M = std::fabs(nrad / std::cos(hr)),
                                 B = std::fabs(2 * std::sin(hr) * M);
                    const double sp = (2 * M + B) / 2;
                    room = std::sqrt((sp - M) * (sp - M) * (sp - B) / sp);
                }
                // The box goes inside when its diagonal fits the circle's diameter, centred room
                // short of the rim along the middle.
                if (std::hypot(box.w, box.h) <= 2 * room) {
                    inside = true;
                    bx = x0 + clamped_trunc(std::cos(m) * (dist - room)) - box.w / 2;
                    by = y0 - clamped_trunc(std::sin(m) * (dist - room)) - box.h / 2;
                }
            }
            int px = 0, py = 0, tx = 0, ty = 0;
            // The first segment's middle lies a turn up (360 + rotation) and
            // may lie below 0 with a negative rotation: reduced into 0..360 it
            // gives the side the segment is on, so that its label sits beside
            // the pie and not over it.
            double side_angle = std::fmod(mid, 360.0);
            if (side_angle < 0) side_angle += 360.0;
            const bool left_half = side_angle > 90 && side_angle <= 270;
            if (!inside) {
                if (a.pieLabelPosition == 2) box.w = common_width;
                // px, py is the pointer's elbow, d0 beyond the label radius; tx, ty is its tip.
                px = x0 + clamped_trunc(std::cos(m) * (p.d0 + rho));
                py = y0 - clamped_trunc(std::sin(m) * (p.d0 + rho));
                tx = x0 + clamped_trunc(std::cos(m) * rho);
                ty = y0 - clamped_trunc(std::sin(m) * rho);
                // Below the tilted face the points drop by the wall thickness, by half within 5°
                // of the horizontal.
                if (p.three_d && mid > 180 + k.epsilon && mid < 360 - k.epsilon) {
                    const bool near = !(mid > 185 + k.epsilon && mid < 355 - k.epsilon);
                    const int drop = near ? p.thick / 2 : p.thick;
                    py += drop;
                    ty += drop;
                }
                // off is the angle to the nearest horizontal direction; the gap shrinks there, for
                // example to 53 of d1 = 80 at off = 20.
                const double off = std::min(
                    {side_angle, std::fabs(side_angle - 180), std::fabs(side_angle - 360)});
                const int gap = off <= 10   ? p.d1 / 2
                                : off <= 30 ? clamped_trunc((2 * p.d1 / 3.0))
                                            : p.d1;
                // Position 2 stacks boxes in two columns beyond R; otherwise each box sits beside
                // its elbow.
                if (left_half)
                    bx = a.pieLabelPosition == 2 ? x0 - p.R - p.d1 / 2 - p.d0 - box.w
                                                 : px - box.w - gap;
                else
                    bx = a.pieLabelPosition == 2 ? x0 + p.R + p.d1 / 2 + p.d0 : px + gap;
                bx += nxoff;
                by = py + nyoff - box.h / 2;
            }
            // An inside label on a moved segment gets a background box inside the frame; the
            // colour in use is restored after it.
            if (inside && noff > 0 && box.w > 2 * p.f && box.h > 2 * p.f) {
                const int kept = ctx->device.currentColour;
                dbox(ctx, bx + p.f, by + p.f, bx + box.w - p.f - 1, by + box.h - p.f - 1,
                     ctx->raster.backgroundIndex);
                qqsclr(ctx, kept);
            }
            const int kept = ctx->device.currentColour;
            // -1 as label colour keeps the segment colour.
            if (a.pieLabelColour != -1) qqsclr(ctx, a.pieLabelColour);
            draw_box_contents(ctx, p, box, bx, by, left_half);
            if (inside) {
                shlrec(bx + p.f, by + p.f, box.w - 2 * p.f, box.h - 2 * p.f);
                // After shlrec here, and after shlres and shlpie below, the routine name is set
                // back to piegrf.
                copy_field(k.routineName, "piegrf");
            } else if (box.w > 0) {
                if (p.f != 0)
                    dframe(ctx, bx + p.f, by + p.f, box.w - 2 * p.f, box.h - 2 * p.f, p.f, 0);
                // The pointer starts at the side of the box facing the pie.
                const int sx = left_half ? bx + box.w : bx;
                const int sy = py + nyoff;
                const int style = a.pieVectorStyle;
                // Type 1 draws one arrow from the box to the tip; type 0 draws an arrow from the
                // elbow to the tip and a line from the box to the elbow; type 2 draws none.
                if (a.pieVectorType == 1) {
                    qqvec(ctx, sx, sy, tx, ty, style, kAbsoluteArrow, 0);
                } else if (a.pieVectorType == 0) {
                    qqvec(ctx, px, py, tx, ty, style, kAbsoluteArrow, 0);
                    strtqq(ctx, sx, sy);
                    connqq(ctx, px, py);
                }
            }
            set_colour_if_changed(ctx, kept);
        }
        // The end is taken back by a turn only now, after the label used the unreduced middle.
        e = reduced_end(e);
        // Segments spanning 0.1° or less are skipped unless full; segment 1 is also skipped when
        // it starts at 360.
        if (drawn && (full || std::fabs(s - e) > 0.1) && (seg > 1 || std::fabs(s - 360) > 0.1)) {
            const int outline = k.areaOutline;
            // With a border colour or a tilted pie the face is filled without outline; the outline
            // comes in the later pass, so it is not covered by the walls.
            if (a.pieBorderColour != -1 || p.three_d) k.areaOutline = 0;
            elpsln(ctx, x0, y0, nrad, ry, s, e, 0, true, true);
            k.areaOutline = outline;
            if (inside) {
                shlres(1);
                copy_field(k.routineName, "piegrf");
            }
            if (p.three_d) {
                const int segment_colour = ctx->device.currentColour;
                // Walls take the second pieclr colour when one is set, otherwise the segment
                // colour.
                const int side = a.pieColourCount > 0 ? a.pieColours2[c - 1] : -1;
                if (side != -1) qqsclr(ctx, side);
                k.areaOutline = 0;
                draw_3d_sides(ctx, p, x0, y0, s, e, full, noff > 0);
                k.areaOutline = outline;
                set_colour_if_changed(ctx, segment_colour);
            }
            // Second pass: face and walls are outlined with pattern 0, in the border colour or the
            // foreground colour.
            if (a.pieBorderColour != -1 || p.three_d) {
                const int kept = ctx->device.currentColour;
                const int pattern = ctx->device.shadingPattern;
                qqsclr(ctx,
                       a.pieBorderColour != -1 ? a.pieBorderColour : ctx->raster.foregroundColour);
                qqshdpat(ctx, 0);
                k.areaOutline = 1;
                elpsln(ctx, x0, y0, nrad, ry, s, e, 0, true, true);
                if (p.three_d) draw_3d_sides(ctx, p, x0, y0, s, e, full, noff > 0);
                k.areaOutline = outline;
                qqshdpat(ctx, pattern);
                set_colour_if_changed(ctx, kept);
            }
        }
        // With this automatic shield flag set, each segment's sector is registered as a shield.
        if (ctx->device.autoShield[3] == 1) {
            set_shield_source(ctx, 4);
            shlpie(x0, y0, nrad, s, e);
            set_shield_source(ctx, 0);
            copy_field(k.routineName, "piegrf");
        }
    }
    qqshdpat(ctx, start_pattern);
    set_colour_if_changed(ctx, start_colour);
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void piegrf(const char *cbuf, int nlin, const double *xray, int n)
{
    GlobalRecord *ctx = jqqlev(1, 1, "piegrf");
    if (ctx == nullptr) return;
    AxisFields &a = ctx->axes;
    KernelFields &k = ctx->kernel;
    // The area-curve flag is set even when the checks below return early.
    a.areaCurve = 1;
    if (n < 1) {
        warni1(ctx, 2, n);
        return;
    }
    if (xray == nullptr) return;
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += std::fabs(xray[i]);
    // All-zero values, a sum not above epsilon or a non-finite sum give warning 29 and draw
    // nothing.
    if (!(sum > k.epsilon) || !std::isfinite(sum)) {
        warnin(ctx, 29);
        return;
    }
    const int kept = a.noAxisDrawing;
    // graf sets up a 0..5 axis system with axis drawing suppressed; the caller's setting is put
    // back right after.
    a.noAxisDrawing = 2;
    graf(0, 5, 0, 1, 0, 5, 0, 1);
    a.noAxisDrawing = kept;
    copy_field(k.routineName, "piegrf");
    // Nothing is drawn unless graf left the level at 2.
    if (k.level != 2) return;

    Pie p;
    p.cx = a.axisPosition[0] + a.axisLength[0] / 2;
    p.cy = a.axisPosition[1] - a.axisLength[1] / 2;
    // With axis lengths 1600 by 1200, R = 600 and E = 48.
    p.R = a.axisLength[1] < a.axisLength[0] ? a.axisLength[1] / 2 : a.axisLength[0] / 2;
    p.E = p.R * 8.0 / 100;
    // A label distance of 1 gives d0 = 80.
    p.d0 = clamped_trunc(a.pieLabelDistance[0] * 80 + 0.5);
    p.d1 = clamped_trunc(a.pieLabelDistance[1] * 80 + 0.5);
    p.H = ctx->text.charHeight;
    p.L = ctx->text.lineSpacing;
    // The frame is drawn around label boxes whose sizes add it twice.
    p.f = bounded_distance(a.frameThickness);
    p.nlin = std::max(0, nlin);
    p.sum = sum;
    p.three_d = a.pieType == 1;
    p.ry = p.R;
    if (p.three_d) {
        // ry grows with the view angle: 45° and R = 600 give (0.7071 + 0.09)*600, about 478; 90°
        // gives R, a flat circle.
        const double view = a.pie3dAngle, flat = view <= 45 ? view : 90 - view;
        p.ry = clamped_trunc(((std::sqrt(view / 90) + flat / 500) * p.R));
        p.thick = clamped_trunc(p.R * a.pie3dThickness);
        // ry is kept at 1 or more, since ellipse_radius divides by it.
        if (p.ry < 1) p.ry = 1;
    }
    k.internalCoordinates = 1;
    // The legend buffer is passed only when lines per segment are asked for.
    draw_pie(ctx, p, nlin > 0 ? cbuf : nullptr, xray, n);
    k.internalCoordinates = 0;
}

// A hook that does nothing: piegrf calls it for every segment just before
// the registered pie routine, with the segment's number, value and
// percentage and the addresses of the values that routine may change (the
// label's X shift is not among them).
KAVRIX_API void usrpie(int, double, double, int *, int *, double *, int *, int *, int *) {}

KAVRIX_API void piebor(int colour)
{
    GlobalRecord *ctx = chkini("piebor");
    // -1 means no separate border, so flat pies are outlined as they are filled.
    if (jqqval(ctx, colour, -1, -2) == 0) ctx->axes.pieBorderColour = colour;
}

KAVRIX_API void pieclr(const int *c1, const int *c2, int n)
{
    GlobalRecord *ctx = chkini("pieclr");
    // At most 30 colour pairs; n = 0 clears every slot.
    if (jqqval(ctx, n, 0, 30) != 0) return;
    if (n > 0 && (c1 == nullptr || c2 == nullptr)) return;
    AxisFields &a = ctx->axes;
    for (int i = 0; i < n; ++i) {
        // Values below -1 are refused with a warning; -1 keeps the start colour for tops and the
        // segment colour for walls.
        if (c1[i] < -1 || c2[i] < -1) {
            warni1(ctx, 2, c1[i] < -1 ? c1[i] : c2[i]);
            return;
        }
        a.pieColours1[i] = c1[i];
        a.pieColours2[i] = c2[i];
    }
    a.pieColourCount = n;
    // Slots past n are reset to -1.
    for (int i = n; i < 30; ++i) a.pieColours1[i] = a.pieColours2[i] = -1;
}

KAVRIX_API void pieexp(void)
{
    GlobalRecord *ctx = chkini("pieexp");
    // Every segment is then moved out by 8 % of the radius, not only negative ones.
    ctx->axes.pieExplodeAll = 1;
}

KAVRIX_API void pielab(const char *text, const char *side)
{
    GlobalRecord *ctx = chkini("pielab");
    // LEFT sets the text before the value, RIGH the text after it; a null text stores an empty
    // one.
    const int k = jqqind(ctx, "LEFT+RIGH", 2, side);
    if (k == 0) return;
    copy_field(k == 1 ? ctx->axes.pieLabelLeft : ctx->axes.pieLabelRight,
               text != nullptr ? text : "");
}

KAVRIX_API void pieopt(double thick, double angle)
{
    GlobalRecord *ctx = chkini("pieopt");
    // The view angle must lie in (0, 90] and the thickness must be positive and finite; each is
    // checked and warned about on its own.
    if (angle > 0 && angle <= 90)
        ctx->axes.pie3dAngle = angle;
    else
        warnin(ctx, 2);
    if (thick > 0 && std::isfinite(thick))
        ctx->axes.pie3dThickness = thick;
    else
        warnin(ctx, 2);
}

KAVRIX_API void pierot(double angle)
{
    GlobalRecord *ctx = chkini("pierot");
    // Only flat pies use the rotation; tilted ones always centre segment 1 on 0.
    if (check_finite(ctx, angle) == 0) ctx->axes.pieRotation = angle;
}

KAVRIX_API void pietyp(const char *type)
{
    GlobalRecord *ctx = chkini("pietyp");
    const int k = jqqind(ctx, "2D  +3D  ", 2, type);
    // 2D stores 0, 3D stores 1.
    if (k != 0) ctx->axes.pieType = k - 1;
}

KAVRIX_API void pieval(double value, const char *key)
{
    GlobalRecord *ctx = chkini("pieval");
    const int k = jqqind(ctx, "GAP +DIST", 2, key);
    // GAP takes any finite value; DIST must be positive and sets both label distances.
    if (k == 0 || check_finite(ctx, value) != 0) return;
    if (k == 1) {
        ctx->axes.pieGap = value;
    } else if (value > 0) {
        ctx->axes.pieLabelDistance[0] = ctx->axes.pieLabelDistance[1] = value;
    } else {
        warnin(ctx, 2);
    }
}

KAVRIX_API void pievec(int ivec, const char *type)
{
    GlobalRecord *ctx = chkini("pievec");
    // Style must be within 0..9999; BROK, STRA and NONE store 0, 1 and 2.
    if (jqqval(ctx, ivec, 0, 9999) == 0) ctx->axes.pieVectorStyle = ivec;
    const int k = jqqind(ctx, "BROK+STRA+NONE", 3, type);
    if (k != 0) ctx->axes.pieVectorType = k - 1;
}

KAVRIX_API void chnpie(const char *mode)
{
    GlobalRecord *ctx = chkini("chnpie");
    const int k = jqqind(ctx, "NONE+COLO+PATT+BOTH", 4, mode);
    // NONE, COLO, PATT and BOTH store 0 to 3; COLO and BOTH cycle colours, PATT and BOTH cycle
    // patterns.
    if (k != 0) ctx->axes.pieColourCycle = k - 1;
}

} // extern "C"
