// The stream-line integration that the 3D and triangle stream lines share:
// a fixed step along the normalised field, downstream and then upstream
// from a seed, in D coordinates. The field and the test of a new point are
// the caller's; each half ends after the most points of the stream options,
// where the field stops (outside, vanishing or not a number) or where a new
// point is refused.
#pragma once
#ifndef KAVRIX_BUILDING
#error "stream_paths.h is internal to the Kavrix library"
#endif

#include <vector>

#include "contour/stream_tracer.h"
#include "kernel/global_record.h"

namespace kavrix {

// A traced line in D coordinates: halves as in StreamLine.
template <int D> struct StreamPath {
    std::vector<double> c[D];
    int nf = 0, nb = 0;
};

// How one line is traced: the step h (user units), the closing distance and
// the integrator and closing options of the stream options.
struct StreamPace {
    double h, close;
    int maxPoints, integrator, closeTest, closeMinPoints;
};

inline StreamPace stream_pace(const GlobalRecord *ctx, double h, double close)
{
    const ContourFields &c = ctx->contour;
    return {h, close, c.streamMaxPoints, c.streamIntegrator, c.streamCloseTest,
            c.streamCloseMinPoints};
}

namespace stream_detail {

// One integrator step from p with step h; false when an evaluation stops.
// field(p, v) writes the normalised field at p, false where it stops.
template <int D, class Field> bool step(const Field &field, int integrator, double h, double *p)
{
    double k[4][D], q[D];
    auto at = [&](const double *x, double *out) {
        double v[D];
        if (!field(x, v)) return false;
        for (int i = 0; i < D; ++i) out[i] = h * v[i];
        return true;
    };
    if (!at(p, k[0])) return false;
    if (integrator == 0) {
        for (int i = 0; i < D; ++i) p[i] += k[0][i];
        return true;
    }
    for (int i = 0; i < D; ++i) q[i] = p[i] + k[0][i] / 2;
    if (!at(q, k[1])) return false;
    if (integrator == 1) {
        for (int i = 0; i < D; ++i) p[i] += k[1][i];
        return true;
    }
    for (int i = 0; i < D; ++i) q[i] = p[i] + k[1][i] / 2;
    if (!at(q, k[2])) return false;
    for (int i = 0; i < D; ++i) q[i] = p[i] + k[2][i];
    if (!at(q, k[3])) return false;
    for (int i = 0; i < D; ++i) p[i] += k[0][i] / 6 + k[1][i] / 3 + k[2][i] / 3 + k[3][i] / 6;
    return true;
}

} // namespace stream_detail

// Traces the line through seed; accept(p) tells whether a new point joins it.
template <int D, class Field, class Accept>
void trace_stream_path(const StreamPace &pace, const Field &field, const Accept &accept,
                       const double *seed, StreamPath<D> &line)
{
    for (auto &c : line.c) c.clear();
    line.nf = line.nb = 0;
    auto push = [&](const double *p) {
        for (int i = 0; i < D; ++i) line.c[i].push_back(p[i]);
    };
    for (int pass = 1; pass <= 2; ++pass) {
        if (pass == 1 || line.nf != 0) push(seed);
        double p[D];
        for (int i = 0; i < D; ++i) p[i] = seed[i];
        int count = 1;
        bool closed = false;
        while (count < pace.maxPoints) {
            if (!stream_detail::step<D>(field, pace.integrator, pass == 1 ? pace.h : -pace.h, p))
                break;
            if (!accept(p)) break;
            push(p);
            ++count;
            if (pass == 1 && pace.closeTest == 1 && count >= pace.closeMinPoints &&
                point_distance<D>(p, seed) < pace.close) {
                closed = true;
                break;
            }
        }
        (pass == 1 ? line.nf : line.nb) = count == 1 ? 0 : count;
        if (closed) return;
    }
}

} // namespace kavrix
