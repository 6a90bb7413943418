// The faces of the round solids: cone and tube mantles, disks, spheres and
// tori. Each generator places the corners of one face at a time and hands
// the face on; nothing is stored. Mantle quadrangles run (ring k, angle j),
// (k, j + 1), (k + 1, j + 1), (k + 1, j), counter-clockwise from outside.

#include <cmath>

#include "graf3d/solids/solids.h"

namespace kavrix {

namespace {

// The single-precision pi the tessellation angles have always used.
constexpr double kSolidPi = 3.1415927410125732;

void set_corner(SolidFace &f, int k, const Placement &at, double x, double y, double z)
{
    at.apply(x, y, z);
    f.x[k] = x;
    f.y[k] = y;
    f.z[k] = z;
}

void set_normal_point(SolidFace &f, int k, const Placement &at, double x, double y, double z)
{
    at.apply(x, y, z);
    f.nx[k] = x;
    f.ny[k] = y;
    f.nz[k] = z;
}

// One quadrangle of a mantle between the rings (z0, r0) and (z1, r1).
void set_mantle_quad(SolidFace &f, const Placement &at, double p0, double p1, double z0, double r0,
                     double z1, double r1)
{
    f.n = 4;
    set_corner(f, 0, at, r0 * std::cos(p0), r0 * std::sin(p0), z0);
    set_corner(f, 1, at, r0 * std::cos(p1), r0 * std::sin(p1), z0);
    set_corner(f, 2, at, r1 * std::cos(p1), r1 * std::sin(p1), z1);
    set_corner(f, 3, at, r1 * std::cos(p0), r1 * std::sin(p0), z1);
}

// The end angle of segment j of n around a full turn: the last segment ends
// where the first began, so that the turn closes without a crack even with
// the single-precision pi.
double end_angle(int j, int n, double step)
{
    return j + 1 == n ? 0.0 : (j + 1) * step;
}

} // namespace

void cone_faces(const Placement &at, double r, double h, double a, int nsk1, int nsk2,
                const FaceSink &sink)
{
    const double dz = h / nsk2, rt = r * (a - h) / a, dr = (r - rt) / nsk2;
    const double dp = 2 * kSolidPi / nsk1;
    // The normal of a corner points from the axis point where the line
    // through the corner at right angles to the mantle meets the axis.
    const double cos_half = std::cos(std::atan(r / a));
    for (int i = 0; i < nsk2; ++i) {
        const double z0 = -h / 2 + i * dz, z1 = z0 + dz, r0 = r - i * dr, r1 = r0 - dr;
        for (int j = 0; j < nsk1; ++j) {
            SolidFace f;
            set_mantle_quad(f, at, j * dp, end_angle(j, nsk1, dp), z0, r0, z1, r1);
            f.normals = FaceNormals::FromPoints;
            const double zc[4] = {z0, z0, z1, z1}, rc[4] = {r0, r0, r1, r1};
            for (int k = 0; k < 4; ++k) {
                const double top = h / 2 - zc[k];
                const double len = std::sqrt(rc[k] * rc[k] + top * top);
                set_normal_point(f, k, at, 0, 0, h / 2 - len / cos_half);
            }
            sink(f);
        }
    }
}

void tube_faces(const Placement &at, double r, double len, int nsk1, int nsk2, bool pike,
                const FaceSink &sink)
{
    const double dz = len / nsk2, dr = pike ? r / nsk2 : 0.0, dp = 2 * kSolidPi / nsk1;
    for (int i = 0; i < nsk2; ++i) {
        const double z0 = i * dz, z1 = z0 + dz, r0 = r - i * dr, r1 = r0 - dr;
        for (int j = 0; j < nsk1; ++j) {
            SolidFace f;
            set_mantle_quad(f, at, j * dp, end_angle(j, nsk1, dp), z0, r0, z1, r1);
            f.normals = FaceNormals::FromPoints; // radial, also for pikes
            const double zc[4] = {z0, z0, z1, z1};
            for (int k = 0; k < 4; ++k) set_normal_point(f, k, at, 0, 0, zc[k]);
            sink(f);
        }
    }
}

void disk_faces(const Placement &at, double r1, double r2, int nsk1, int nsk2, const FaceSink &sink)
{
    const double dr = (r2 - r1) / nsk2, dp = 2 * kSolidPi / nsk1;
    for (int i = 0; i < nsk2; ++i) {
        const double ra = r1 + i * dr, rb = ra + dr;
        for (int j = 0; j < nsk1; ++j) {
            // Clockwise from above: the front side of a disk faces down.
            const double p0 = j * dp, p1 = end_angle(j, nsk1, dp);
            SolidFace f;
            f.n = 4;
            set_corner(f, 0, at, ra * std::cos(p1), ra * std::sin(p1), 0);
            set_corner(f, 1, at, rb * std::cos(p1), rb * std::sin(p1), 0);
            set_corner(f, 2, at, rb * std::cos(p0), rb * std::sin(p0), 0);
            set_corner(f, 3, at, ra * std::cos(p0), ra * std::sin(p0), 0);
            sink(f);
        }
    }
}

void sphere_faces(const Placement &at, double r, int nsk1, int nsk2, const FaceSink &sink)
{
    const double dl = kSolidPi / nsk2, dg = 2 * kSolidPi / nsk1;
    double cx = 0, cy = 0, cz = 0;
    at.apply(cx, cy, cz);
    for (int i = 0; i < nsk2; ++i) {
        const double l0 = -kSolidPi / 2 + i * dl, l1 = l0 + dl;
        for (int j = 0; j < nsk1; ++j) {
            const double g0 = j * dg, g1 = end_angle(j, nsk1, dg);
            const double lat[4] = {l0, l0, l1, l1}, lon[4] = {g0, g1, g1, g0};
            SolidFace f;
            f.n = 4;
            // The poles lie on the axis exactly, whatever the pi.
            const bool pole[4] = {i == 0, i == 0, i + 1 == nsk2, i + 1 == nsk2};
            for (int k = 0; k < 4; ++k) {
                const double c = pole[k] ? 0.0 : std::cos(lat[k]);
                const double s = pole[k] ? (k < 2 ? -1.0 : 1.0) : std::sin(lat[k]);
                set_corner(f, k, at, r * c * std::cos(lon[k]), r * c * std::sin(lon[k]), r * s);
                f.nx[k] = cx;
                f.ny[k] = cy;
                f.nz[k] = cz;
            }
            f.normals = FaceNormals::FromPoints;
            f.facingFrom = i == 0 ? 1 : 0; // corners 0 and 1 meet at the south pole
            sink(f);
        }
    }
}

namespace {

// A point of the torus: ring angle phi, tube angle theta; the tube's
// cross-section is an ellipse of half-axes (r2 - r1) / 2 and h / 2.
void torus_point(double phi, double theta, double r1, double r2, double h, double &x, double &y,
                 double &z)
{
    const double m = (r1 + r2) / 2, s = (r2 - r1) / 2;
    x = (m + s * std::cos(theta)) * std::cos(phi);
    y = (m + s * std::cos(theta)) * std::sin(phi);
    z = (h / 2) * std::sin(theta);
}

struct TorusShape {
    const Placement &at;
    double r1, r2, h, dp, dt;
};

void placed_torus_point(const TorusShape &t, double p, double q, double out[3])
{
    torus_point(p, q, t.r1, t.r2, t.h, out[0], out[1], out[2]);
    t.at.apply(out[0], out[1], out[2]);
}

// The normal at (p, q) from small steps along both angles, taken on the
// placed surface so that a user transformation bends it correctly.
void torus_normal(const TorusShape &t, double p, double q, double n[3])
{
    double a[3], b[3], c[3], d[3];
    placed_torus_point(t, p - t.dp / 100, q, a);
    placed_torus_point(t, p + t.dp / 100, q, b);
    placed_torus_point(t, p, q - t.dt / 100, c);
    placed_torus_point(t, p, q + t.dt / 100, d);
    const double d1[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    const double d2[3] = {c[0] - d[0], c[1] - d[1], c[2] - d[2]};
    n[0] = d1[1] * d2[2] - d1[2] * d2[1];
    n[1] = d1[2] * d2[0] - d1[0] * d2[2];
    n[2] = d1[0] * d2[1] - d1[1] * d2[0];
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const double scale = length > 1e-30 ? 1 / length : 1.0;
    for (int k = 0; k < 3; ++k) n[k] *= scale;
}

} // namespace

void torus_faces(const Placement &at, double r1, double r2, double h, double a1, double a2,
                 int nsk1, int nsk2, bool full, const FaceSink &sink)
{
    const int n1 = nsk1 - 1, n2 = nsk2 - 1;
    const TorusShape t{at, r1, r2, h, std::fabs(a2 - a1) / n1, 2 * kSolidPi / n2};
    for (int i = 0; i < n1; ++i) {
        const double p0 = a1 + i * t.dp;
        const double p1 = full && i + 1 == n1 ? a1 : p0 + t.dp; // a full ring closes exactly
        for (int j = 0; j < n2; ++j) {
            const double t0 = j * t.dt, t1 = end_angle(j, n2, t.dt);
            const double ps[4] = {p0, p1, p1, p0}, ts[4] = {t0, t0, t1, t1};
            SolidFace f;
            f.n = 4;
            f.normals = FaceNormals::FromPoints;
            for (int k = 0; k < 4; ++k) {
                double p[3], n[3];
                placed_torus_point(t, ps[k], ts[k], p);
                torus_normal(t, ps[k], ts[k], n);
                f.x[k] = p[0], f.y[k] = p[1], f.z[k] = p[2];
                // A normal point one unit inside, so the lighting takes the normal as it is.
                f.nx[k] = p[0] - n[0], f.ny[k] = p[1] - n[1], f.nz[k] = p[2] - n[2];
            }
            sink(f);
        }
    }
}

} // namespace kavrix
