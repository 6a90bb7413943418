// The view matrix of a 3D axis system and the projection of clip coordinates
// onto the page: perspective (a cone of the view half angle spans half the
// shorter side of the 2D axis rectangle) or orthographic.

#include <algorithm>
#include <cmath>

#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Row r (0..3) of a row-major 4 by 4 matrix.
double *row(double m[16], int r) { return m + 4 * r; }

void set_row(double m[16], int r, const double v[3], const double eye[3], double sign)
{
    double *out = row(m, r);
    for (int k = 0; k < 3; ++k) out[k] = sign * v[k];
    out[3] = -sign * (v[0] * eye[0] + v[1] * eye[1] + v[2] * eye[2]);
}

// Rows X, Y and Z (depth in front of the eye) of the view, without projection.
void view_rows(const ViewSettings &view, double m[16])
{
    const double *e = view.eye;
    const double d[3] = {e[0] - view.focus[0], e[1] - view.focus[1], e[2] - view.focus[2]};
    const double p = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    const double c = std::cos(view.roll), si = std::sin(view.roll);
    if (p < 1e-6) {
        // Looking straight down (or up): x to the right and y upwards at roll 0.
        const double rx[3] = {c, -si, 0}, ry[3] = {si, c, 0}, rz[3] = {0, 0, 1};
        set_row(m, 0, rx, e, 1.0);
        set_row(m, 1, ry, e, 1.0);
        set_row(m, 2, rz, e, -1.0);
        return;
    }
    const double q = std::sqrt(p * p + d[2] * d[2]);
    const double nx = d[0] / p, ny = d[1] / p, ch = p / q, sh = d[2] / q;
    const double r[3] = {-ny, nx, 0}, u[3] = {-sh * nx, -sh * ny, ch}, v[3] = {ch * nx, ch * ny, sh};
    double rx[3], ry[3];
    for (int k = 0; k < 3; ++k) {
        rx[k] = c * r[k] - si * u[k];
        ry[k] = si * r[k] + c * u[k];
    }
    set_row(m, 0, rx, e, 1.0);
    set_row(m, 1, ry, e, 1.0);
    set_row(m, 2, v, e, -1.0); // depth = V . (E - P)
}

} // namespace

void qqgmat(const ViewSettings &view, double m[16])
{
    view_rows(view, m);
    double *z = row(m, 2), *w = row(m, 3);
    if (view.orthographic == 0) {
        const double t = std::tan(view.halfAngle), n = view.nearPlane, f = view.farPlane;
        for (int k = 0; k < 4; ++k) w[k] = t * z[k];
        // A back plane not beyond the front plane has no finite depth
        // mapping; such a view is taken as one without a back plane.
        const double g = f > n ? 1.0 - n / f : 1.0;
        for (int k = 0; k < 4; ++k) z[k] *= t / g;
        z[3] -= t * n / g;
        return;
    }
    // Orthographic: W is constant, and Z / W is the depth divided by the back
    // distance (or twice the eye distance), whatever the zoom.
    const double *e = view.eye;
    const double far = view.farPlane > 0 ? view.farPlane
                                         : 2.0 * std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    const double wv = 2.0 / view.orthoScale;
    w[0] = w[1] = w[2] = 0.0;
    w[3] = wv;
    const double factor = far > 0 ? wv / far : wv;
    for (int k = 0; k < 4; ++k) z[k] *= factor;
}

ClipPoint qqgsc3(const GlobalRecord *ctx, double x, double y, double z)
{
    const double *m = ctx->graf3d.viewMatrix;
    auto apply = [&](int r) { return m[4 * r] * x + m[4 * r + 1] * y + m[4 * r + 2] * z + m[4 * r + 3]; };
    return {apply(0), apply(1), apply(2), apply(3)};
}

bool project_clip_point(const GlobalRecord *ctx, const ClipPoint &p, double &xp, double &yp)
{
    if (!(p.w > 0.0)) return false;
    const Graf3dFields &g = ctx->graf3d;
    const double s = g.projectionScale;
    xp = s * p.x / p.w + g.projectionCenter[0];
    yp = -s * p.y / p.w + g.projectionCenter[1];
    return std::isfinite(xp) && std::isfinite(yp);
}

bool cut_behind_eye(const GlobalRecord *ctx, ClipPoint &a, ClipPoint &b, bool &start_moved,
                    bool &end_moved)
{
    start_moved = end_moved = false;
    if (ctx->graf3d.orthographic == 1) return true;
    // W = tan(h) * depth, the depth measured from the eye: W <= 0 lies at or
    // behind the eye and its image would be mirrored. The image of a point
    // just in front of the eye lies arbitrarily far out, so an end nearer to
    // the eye than a millionth of the other end's W is cut back to there:
    // far beyond the picture, but finite. Z / W stays exact along the cut
    // line, so the depths of the part before the near plane (below 0) still
    // order it in front of everything else.
    const double least = 1e-6 * std::max(a.w, b.w);
    if (!(least > 0.0)) return false;
    const bool a_behind = !(a.w >= least), b_behind = !(b.w >= least);
    if (a_behind && b_behind) return false;
    if (!a_behind && !b_behind) return true;
    const double t = (a.w - least) / (a.w - b.w);
    const ClipPoint cut{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), least};
    if (a_behind) {
        a = cut;
        start_moved = true;
    } else {
        b = cut;
        end_moved = true;
    }
    return true;
}

} // namespace kavrix
