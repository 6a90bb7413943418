// Tube curves: segments of a tube are frusta between the rings of their end
// points, and consecutive segments meet in mitred joints. Each ring is the
// previous one turned by the smallest rotation onto the new direction, so
// that the edges of one angle on both sides of a joint lie in one plane and
// meet: the joint corner is where they cross.

#include "graf3d/fields/tube_curves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "graf3d/surfaces/shaded_faces.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

using Vec = std::array<double, 3>;

Vec sub(const Vec &a, const Vec &b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const Vec &a, const Vec &b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec cross(const Vec &a, const Vec &b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double norm(const Vec &a) { return std::sqrt(dot(a, a)); }

// A segment of the tube with the ring frame (u, v) across its direction d.
struct Segment {
    int from, to; // point indices
    Vec a, b, d, u, v;
    double len, ra, rb;
};

// v turned about the unit axis k by the angle of cosine c and sine s.
Vec rotate(const Vec &v, const Vec &k, double c, double s)
{
    const Vec kv = cross(k, v);
    const double kd = dot(k, v) * (1 - c);
    return {v[0] * c + kv[0] * s + k[0] * kd, v[1] * c + kv[1] * s + k[1] * kd,
            v[2] * c + kv[2] * s + k[2] * kd};
}

// The ring frame of s carried over from the previous segment p by the
// rotation that takes p's direction onto s's.
void carry_frame(const Segment &p, Segment &s)
{
    const Vec axis = cross(p.d, s.d);
    const double sine = norm(axis), cosine = dot(p.d, s.d);
    if (sine < 1e-12) {
        // Straight on, or straight back: turned half round about u.
        s.u = p.u;
        s.v = cosine > 0 ? p.v : Vec{-p.v[0], -p.v[1], -p.v[2]};
        return;
    }
    const Vec k = {axis[0] / sine, axis[1] / sine, axis[2] / sine};
    s.u = rotate(p.u, k, cosine, sine);
    s.v = rotate(p.v, k, cosine, sine);
}

// The first ring frame: the local x and y axes of the solids' tube frame.
void first_frame(Segment &s)
{
    double f[12];
    tube_frame(s.a.data(), s.b.data(), s.len, f);
    s.u = {f[0], f[4], f[8]};
    s.v = {f[1], f[5], f[9]};
}

// The segments of the path, skipping points closer than eps to the last one
// kept; joined[k] tells whether segment k joins the one after it.
void split_segments(const TubePath &path, double eps, std::vector<Segment> &segs,
                    std::vector<char> &joined)
{
    const int n = static_cast<int>(path.x.size());
    int last = 0;
    for (int i = 1; i < n; ++i) {
        const Vec a = {path.x[last], path.y[last], path.z[last]};
        const Vec b = {path.x[i], path.y[i], path.z[i]};
        if (path.gapBefore[i] != 0) {
            if (!joined.empty()) joined.back() = 0;
            last = i;
            continue;
        }
        const double len = norm(sub(b, a));
        if (!(len >= eps) || !std::isfinite(len)) continue;
        Segment s{last, i, a, b, {}, {}, {}, len, path.radius[last], path.radius[i]};
        s.d = {(b[0] - a[0]) / len, (b[1] - a[1]) / len, (b[2] - a[2]) / len};
        const bool follows = !joined.empty() && joined.back() != 0 && segs.back().to == last;
        if (follows)
            carry_frame(segs.back(), s);
        else
            first_frame(s);
        segs.push_back(s);
        joined.push_back(1);
        last = i;
    }
    if (!joined.empty()) joined.back() = 0;
}

struct Ring {
    std::vector<double> c, s; // cosine and sine of each angle, the last equal to the first
};

Ring make_ring(int m)
{
    Ring r;
    const double step = 2 * 3.1415927410125732 / m;
    for (int i = 0; i < m; ++i) {
        r.c.push_back(std::cos(i * step));
        r.s.push_back(std::sin(i * step));
    }
    r.c.push_back(r.c[0]);
    r.s.push_back(r.s[0]);
    return r;
}

Vec edge_point(const Vec &centre, const Segment &s, double r, const Ring &ring, int i)
{
    const double c = r * ring.c[i], sn = r * ring.s[i];
    return {centre[0] + c * s.u[0] + sn * s.v[0], centre[1] + c * s.u[1] + sn * s.v[1],
            centre[2] + c * s.u[2] + sn * s.v[2]};
}

// The corners where segment p meets segment s, one per angle (m + 1, the
// last repeating the first); false when a corner would pass the mitre limit.
bool mitre_corners(const Segment &p, const Segment &s, const Ring &ring, std::vector<Vec> &out)
{
    const int m = static_cast<int>(ring.c.size());
    const double limit = std::min({kTubeMitreLimit * std::max(p.rb, s.ra), p.len, s.len});
    out.resize(m);
    for (int i = 0; i < m; ++i) {
        const Vec p0 = edge_point(p.a, p, p.ra, ring, i), p1 = edge_point(p.b, p, p.rb, ring, i);
        const Vec q0 = edge_point(s.a, s, s.ra, ring, i), q1 = edge_point(s.b, s, s.rb, ring, i);
        Vec c;
        qqcut3d(p0.data(), p1.data(), q0.data(), q1.data(), c[0], c[1], c[2]);
        const double shift = norm(sub(c, p1));
        if (!(shift <= limit)) return false;
        out[i] = c;
    }
    return true;
}

void emit_segment(const Segment &s, const Ring &ring, const std::vector<Vec> *start,
                  const std::vector<Vec> *end, const Placement &at, int source,
                  const TubeFaceSink &sink)
{
    const int m = static_cast<int>(ring.c.size()) - 1;
    for (int i = 0; i < m; ++i) {
        const Vec c[4] = {start ? (*start)[i] : edge_point(s.a, s, s.ra, ring, i),
                          start ? (*start)[i + 1] : edge_point(s.a, s, s.ra, ring, i + 1),
                          end ? (*end)[i + 1] : edge_point(s.b, s, s.rb, ring, i + 1),
                          end ? (*end)[i] : edge_point(s.b, s, s.rb, ring, i)};
        SolidFace f;
        f.n = 4;
        f.normals = FaceNormals::FromPoints;
        for (int k = 0; k < 4; ++k) {
            f.x[k] = c[k][0], f.y[k] = c[k][1], f.z[k] = c[k][2];
            const Vec &axis = k < 2 ? s.a : s.b;
            f.nx[k] = axis[0], f.ny[k] = axis[1], f.nz[k] = axis[2];
            at.apply(f.x[k], f.y[k], f.z[k]);
            at.apply(f.nx[k], f.ny[k], f.nz[k]);
        }
        sink(f, source);
    }
}

} // namespace

void tube_path_faces(const TubePath &path, int m, double epsilon, const Placement &at,
                     const TubeFaceSink &sink)
{
    std::vector<Segment> segs;
    std::vector<char> joined;
    split_segments(path, epsilon, segs, joined);
    const Ring ring = make_ring(m);
    std::vector<Vec> before, after;
    bool have_before = false;
    for (std::size_t k = 0; k < segs.size(); ++k) {
        const bool have_after = joined[k] != 0 && mitre_corners(segs[k], segs[k + 1], ring, after);
        emit_segment(segs[k], ring, have_before ? &before : nullptr, have_after ? &after : nullptr,
                     at, path.source[segs[k].from], sink);
        std::swap(before, after);
        have_before = have_after;
    }
}

namespace {

// Segments around: tubeSegments (kept within the solids' bound), or 200
// times the largest radius within 8..40.
int ring_segments(const GlobalRecord *ctx, const TubePath &path)
{
    const int given = ctx->graf3d.tubeSegments;
    if (given != 0) return std::clamp(given, 3, kMaxSolidSegments);
    double largest = 0;
    for (const double r : path.radius) largest = std::max(largest, r);
    return std::clamp(static_cast<int>(std::min(200 * largest, 1e6)), 8, 40);
}

TubePath box_path(GlobalRecord *ctx, const double *x, const double *y, const double *z, int n,
                  const double *rray, int nr)
{
    TubePath path;
    for (int i = 0; i < n; ++i) {
        double xb = 0, yb = 0, zb = 0;
        qqpos3(ctx, x[i], y[i], z[i], xb, yb, zb);
        const bool gap = i > 0 && jqqgap3(ctx, x[i], x[i - 1], y[i], y[i - 1], z[i], z[i - 1]) == 1;
        const double r = std::fabs(rray[nr == n ? i : 0]);
        const bool placed = std::isfinite(xb) && std::isfinite(yb) && std::isfinite(zb) &&
                            std::isfinite(r);
        if (!placed) continue;
        // A point left out breaks the tube as a gap does.
        const bool after_hole = !path.source.empty() && path.source.back() != i - 1;
        path.x.push_back(xb), path.y.push_back(yb), path.z.push_back(zb);
        path.radius.push_back(r);
        path.gapBefore.push_back(gap || after_hole ? 1 : 0);
        path.source.push_back(i);
    }
    return path;
}

} // namespace

void qqcurv3d(GlobalRecord *ctx, const double *x, const double *y, const double *z, int n,
              const double *rray, int nr, const int *iray, int ni, int back)
{
    const TubePath path = box_path(ctx, x, y, z, n, rray, nr);
    if (path.x.size() < 2) return;
    Graf3dFields &g = ctx->graf3d;
    const int call_colour = ctx->device.currentColour;
    const bool lit = g.lightingOn == 1 && g.meshMode != 2;
    FacePass pass(ctx);
    SolidPainter painter(ctx, back);
    int last_source = -1;
    tube_path_faces(path, ring_segments(ctx, path), ctx->kernel.epsilon,
                    solid_placement(ctx, 0, 0, 0, false), [&](SolidFace &f, int source) {
                        if (source != last_source && source < ni) {
                            const int c = iray[source] == -1 ? call_colour : iray[source];
                            if (lit)
                                qqgrgb(ctx, c, &g.materialDiffuse[0], &g.materialDiffuse[1],
                                       &g.materialDiffuse[2]);
                            else
                                qqsclr(ctx, c);
                        }
                        last_source = source;
                        painter.paint(f);
                    });
}

} // namespace kavrix
