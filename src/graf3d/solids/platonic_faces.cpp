// The faces of the flat solids: pyramids, cuboids and the platonic solids.
// Their corners are placed once per solid; the tables give each face's
// corners counter-clockwise seen from outside.

#include <algorithm>
#include <cmath>
#include <span>

#include "graf3d/solids/solids.h"

namespace kavrix {

namespace {

// Holds up to 20 corners, which is exactly the dodecahedron's 12 golden corners plus 8 cube
// corners. add does not check the limit; n counts the filled slots.
struct Corners {
    double x[20], y[20], z[20];
    int n = 0;

    void add(double cx, double cy, double cz)
    {
        x[n] = cx;
        y[n] = cy;
        z[n] = cz;
        ++n;
    }
};

// Side faces only: neither base nor top is drawn.
constexpr int kTriPyramid[][4] = {{0, 1, 3, -1}, {1, 2, 3, -1}, {2, 0, 3, -1}};
// Frustum rows index the base ring 0..n-1 and then the top ring n..2n-1, so each side face is a
// quadrangle. In pyramid rows, -1 pads the triangles.
constexpr int kTriFrustum[][4] = {{0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}};
constexpr int kQuadPyramid[][4] = {{0, 1, 4, -1}, {1, 2, 4, -1}, {2, 3, 4, -1}, {3, 0, 4, -1}};
constexpr int kQuadFrustum[][4] = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
// Indices follow cuboid_faces' add order: corners 0-3 lie at -y and corners 4-7 at +y. The six
// rows give all six faces.
constexpr int kCuboid[][4] = {{0, 1, 2, 3}, {0, 3, 7, 4}, {1, 5, 6, 2},
                              {4, 7, 6, 5}, {7, 3, 2, 6}, {0, 4, 5, 1}};
// Rows have five slots so all platonic tables go through emit_table<5>. A -1 ends a row early.
constexpr int kTetrahedron[][5] = {
    {2, 1, 0, -1, -1}, {0, 1, 3, -1, -1}, {0, 3, 2, -1, -1}, {1, 2, 3, -1, -1}};
constexpr int kOctahedron[][5] = {{0, 1, 5, -1, -1}, {1, 2, 5, -1, -1}, {2, 3, 5, -1, -1},
                                  {3, 0, 5, -1, -1}, {0, 4, 1, -1, -1}, {1, 4, 2, -1, -1},
                                  {2, 4, 3, -1, -1}, {3, 4, 0, -1, -1}};
// Indices 0-11 are the golden corners from add_golden_corners and 12-19 are the cube corners added
// after them.
constexpr int kDodecahedron[][5] = {{10, 11, 18, 2, 14}, {11, 10, 13, 1, 17}, {7, 4, 13, 10, 14},
                                    {4, 7, 15, 9, 12},   {2, 3, 15, 7, 14},   {3, 2, 18, 6, 19},
                                    {8, 9, 15, 3, 19},   {9, 8, 16, 0, 12},   {0, 1, 13, 4, 12},
                                    {1, 0, 16, 5, 17},   {5, 6, 18, 11, 17},  {6, 5, 16, 8, 19}};
constexpr int kIcosahedron[][5] = {
    {0, 1, 4, -1, -1},   {2, 3, 7, -1, -1},   {7, 4, 10, -1, -1}, {4, 7, 9, -1, -1},
    {10, 11, 2, -1, -1}, {11, 10, 1, -1, -1}, {5, 6, 11, -1, -1}, {6, 5, 8, -1, -1},
    {3, 2, 6, -1, -1},   {9, 8, 0, -1, -1},   {8, 9, 3, -1, -1},  {5, 1, 0, -1, -1},
    {7, 10, 2, -1, -1},  {9, 7, 3, -1, -1},   {10, 4, 1, -1, -1}, {4, 9, 0, -1, -1},
    {6, 2, 11, -1, -1},  {3, 6, 8, -1, -1},   {5, 11, 1, -1, -1}, {8, 5, 0, -1, -1}};

// Copies the corners of each row into one face and hands it to sink, in table order. A row ends at
// its first negative entry or after N entries.
template <std::size_t N>
void emit_table(const Corners &c, std::span<const int[N]> table, const FaceSink &sink)
{
    for (const auto &row : table) {
        SolidFace f;
        for (std::size_t k = 0; k < N && row[k] >= 0; ++k) {
            f.x[f.n] = c.x[row[k]];
            f.y[f.n] = c.y[row[k]];
            f.z[f.n] = c.z[row[k]];
            ++f.n;
        }
        sink(f);
    }
}

// Corners are placed once, before any face is built, so faces that share a corner get identical
// placed coordinates.
void place_all(const Placement &at, Corners &c)
{
    for (int i = 0; i < c.n; ++i) at.apply(c.x[i], c.y[i], c.z[i]);
}

// The three or four corners of a regular base of side s at height z.
void add_regular_polygon(Corners &c, int n, double s, double z)
{
    // The triangle is centred on its centroid: the y values -s/(2√3), -s/(2√3) and s/√3 sum to
    // zero. For s = 2√3 they are -1, -1 and 2.
    if (n == 3) {
        const double root3 = std::sqrt(3.0);
        c.add(-s / 2, -s / (2 * root3), z);
        c.add(s / 2, -s / (2 * root3), z);
        c.add(0, s / root3, z);
        return;
    }
    // The square's corners run counter-clockwise seen from above, starting at (-s/2, -s/2).
    c.add(-s / 2, -s / 2, z);
    c.add(s / 2, -s / 2, z);
    c.add(s / 2, s / 2, z);
    c.add(-s / 2, s / 2, z);
}

} // namespace

void pyramid_faces(const Placement &at, double side, double h, double a, int n,
                   const FaceSink &sink)
{
    Corners c;
    // The base sits at -h/2 and the top at h/2, so the solid is centred on the placement origin.
    add_regular_polygon(c, n, side, -h / 2);
    // Equal heights give a single apex. Otherwise the top is the base scaled by (a-h)/a, as if a
    // pyramid of height a were cut at h: side 2, h 1 and a 4 give a top side of 1.5.
    const bool complete = h == a;
    if (complete)
        c.add(0, 0, h / 2);
    else
        add_regular_polygon(c, n, side * (a - h) / a, h / 2);
    place_all(at, c);
    if (n == 3)
        emit_table<4>(c, complete ? std::span(kTriPyramid) : std::span(kTriFrustum), sink);
    else
        emit_table<4>(c, complete ? std::span(kQuadPyramid) : std::span(kQuadFrustum), sink);
}

void cuboid_faces(const Placement &at, double xl, double yl, double zl, const double *clamp,
                  const FaceSink &sink)
{
    const double hx = xl / 2, hy = yl / 2, hz = zl / 2;
    Corners c;
    c.add(-hx, -hy, -hz);
    c.add(hx, -hy, -hz);
    c.add(hx, -hy, hz);
    c.add(-hx, -hy, hz);
    c.add(-hx, hy, -hz);
    c.add(hx, hy, -hz);
    c.add(hx, hy, hz);
    c.add(-hx, hy, hz);
    place_all(at, c);
    // A cuboid reaching out of the box is cut flat at its walls.
    for (int i = 0; clamp != nullptr && i < c.n; ++i) {
        // Clamping happens after placement, in placed coordinates and per axis: with a half length
        // of 1, a corner at x 1.4 moves to 1, flattening that face onto the wall.
        c.x[i] = std::clamp(c.x[i], -clamp[0], clamp[0]);
        c.y[i] = std::clamp(c.y[i], -clamp[1], clamp[1]);
        c.z[i] = std::clamp(c.z[i], -clamp[2], clamp[2]);
    }
    emit_table<4>(c, std::span(kCuboid), sink);
}

namespace {

// Twelve corners on three perpendicular rectangles of half-sides h and p, with the axes permuted
// cyclically. For the icosahedron, p = h·φ and the edge is 2h.
void add_golden_corners(Corners &c, double h, double p)
{
    c.add(-h, 0, -p), c.add(h, 0, -p), c.add(h, 0, p), c.add(-h, 0, p);
    c.add(0, -p, -h), c.add(0, p, -h), c.add(0, p, h), c.add(0, -p, h);
    c.add(-p, h, 0), c.add(-p, -h, 0), c.add(p, -h, 0), c.add(p, h, 0);
}

} // namespace

void platonic_faces(const Placement &at, double edge, int kind, const FaceSink &sink)
{
    constexpr double kGolden = 3.23606797749979 / 2; // (1 + sqrt 5) / 2
    Corners c;
    // h is half the edge, and p is h times the golden ratio.
    const double h = edge / 2, p = h * kGolden;
    if (kind == 1) {
        // Alternate corners of a cube of half-side f. Any two differ by 2f in two coordinates,
        // giving 2√2·f = edge.
        const double f = edge / (2 * std::sqrt(2.0));
        c.add(-f, -f, -f), c.add(f, f, -f), c.add(-f, f, f), c.add(f, -f, f);
    } else if (kind == 2) {
        // Axis points at distance g from the centre; neighbours are g√2 = edge apart.
        const double g = edge / std::sqrt(2.0);
        c.add(0, -g, 0), c.add(g, 0, 0), c.add(0, g, 0), c.add(-g, 0, 0);
        c.add(0, 0, -g), c.add(0, 0, g);
    } else if (kind == 3) {
        // The rectangles get half-sides h and h + p, which equals p·φ, and the cube corners sit at
        // ±p. For edge 2: h 1, p ≈ 1.618, h + p ≈ 2.618, and cube corner (p,p,p) lies 2 from
        // (h,0,h+p).
        add_golden_corners(c, h, h + p);
        c.add(-p, -p, -p), c.add(p, -p, -p), c.add(p, -p, p), c.add(-p, -p, p);
        c.add(-p, p, -p), c.add(p, p, -p), c.add(p, p, p), c.add(-p, p, p);
    } else {
        // Reached by kind 4 and by any other value.
        add_golden_corners(c, h, p);
    }
    place_all(at, c);
    // Only kinds 1 to 4 emit faces. For any other kind the corners are built and placed, but no
    // face is sent.
    if (kind == 1) emit_table<5>(c, std::span(kTetrahedron), sink);
    if (kind == 2) emit_table<5>(c, std::span(kOctahedron), sink);
    if (kind == 3) emit_table<5>(c, std::span(kDodecahedron), sink);
    if (kind == 4) emit_table<5>(c, std::span(kIcosahedron), sink);
}

} // namespace kavrix
