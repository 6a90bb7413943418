// Orientation and in-circle tests: their signs equal those of exact integer
// arithmetic on points on and one unit off lines and circles, points whose
// differences are not doubles are decided exactly, and the filtered tests
// agree with the exact evaluation on nearly degenerate points.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "contour/exact_predicates.h"

namespace kavrix {
namespace {

__extension__ typedef __int128 WideInt;

struct LatticePoint {
    long long x, y;
};

int sign_of(double v)
{
    return (v > 0) - (v < 0);
}

int sign_of_wide(WideInt v)
{
    return (v > 0) - (v < 0);
}

int lattice_orientation(LatticePoint a, LatticePoint b, LatticePoint c)
{
    return sign_of_wide(static_cast<WideInt>(a.x - c.x) * (b.y - c.y) -
                        static_cast<WideInt>(a.y - c.y) * (b.x - c.x));
}

int lattice_in_circle(LatticePoint a, LatticePoint b, LatticePoint c, LatticePoint d)
{
    const WideInt adx = a.x - d.x, ady = a.y - d.y, bdx = b.x - d.x, bdy = b.y - d.y;
    const WideInt cdx = c.x - d.x, cdy = c.y - d.y;
    return sign_of_wide((adx * adx + ady * ady) * (bdx * cdy - bdy * cdx) +
                        (bdx * bdx + bdy * bdy) * (cdx * ady - cdy * adx) +
                        (cdx * cdx + cdy * cdy) * (adx * bdy - ady * bdx));
}

// Lattice units as doubles: steps of 2^-50 round an offset, so that every
// coordinate and every difference is a double.
struct LatticeScale {
    double offset;
    double operator()(long long k) const { return offset + static_cast<double>(k) * 0x1p-50; }
};

TEST(ExactPredicatesTest, SignsOnAndOffLinesAndCirclesAreExact)
{
    std::mt19937_64 random(4125);
    std::uniform_int_distribution<long long> place(-(1LL << 20), 1LL << 20), size(1, 1LL << 20),
        step(-512, 512);
    std::uniform_int_distribution<int> nudge(-1, 1);
    int zeros = 0;
    for (const double offset : {0.0, 0.75}) {
        const LatticeScale at{offset};
        for (int trial = 0; trial < 3000; ++trial) {
            SCOPED_TRACE("offset " + std::to_string(offset) + ", trial " + std::to_string(trial));
            // A rectangle's corners lie on one circle; the fourth is nudged
            // by at most one unit.
            const LatticePoint c0{place(random), place(random)};
            const long long p = size(random), q = size(random);
            const LatticePoint a{c0.x + p, c0.y + q}, b{c0.x - p, c0.y + q}, c{c0.x - p, c0.y - q};
            const LatticePoint d{c0.x + p + nudge(random), c0.y - q + nudge(random)};
            const int circle = lattice_in_circle(a, b, c, d);
            EXPECT_EQ(sign_of(in_circle(at(a.x), at(a.y), at(b.x), at(b.y), at(c.x), at(c.y),
                                        at(d.x), at(d.y))),
                      circle);
            EXPECT_EQ(sign_of(in_circle_exact(at(a.x), at(a.y), at(b.x), at(b.y), at(c.x), at(c.y),
                                              at(d.x), at(d.y))),
                      circle);
            // Two more points along a line through a, one nudged by at
            // most a unit.
            const long long dx = step(random), dy = step(random), u = step(random),
                            v = step(random);
            const LatticePoint e{a.x + u * dx + nudge(random), a.y + u * dy + nudge(random)};
            const LatticePoint f{a.x + v * dx, a.y + v * dy};
            const int turn = lattice_orientation(a, e, f);
            EXPECT_EQ(sign_of(orientation(at(a.x), at(a.y), at(e.x), at(e.y), at(f.x), at(f.y))),
                      turn);
            zeros += (circle == 0) + (turn == 0);
        }
    }
    EXPECT_GT(zeros, 1000) << "too few exact ties among the cases";
}

TEST(ExactPredicatesTest, DifferencesBeyondADoubleAreDecidedExactly)
{
    const double tiny = 0x1p-60;
    struct Case {
        const char *what;
        double value;
        int sign;
    } cases[] = {
        {"just outside the unit circle", in_circle(1, 0, 0, 1, -1, 0, tiny, -1), -1},
        {"just inside it", in_circle(1, 0, 0, 1, -1, 0, tiny, -1 + 0x1p-53), 1},
        {"on it, far from the others' scale", in_circle(1, 0, 0, 1, -1, 0, 0, -1), 0},
        {"on the line y = x", orientation(-1, -1, 3 * tiny, 3 * tiny, 1, 1), 0},
        {"above that line", orientation(-1, -1, 3 * tiny, 3 * tiny + 0x1p-70, 1, 1), -1},
        {"below that line", orientation(-1, -1, 3 * tiny + 0x1p-70, 3 * tiny, 1, 1), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sign_of(c.value), c.sign);
    }
}

TEST(ExactPredicatesTest, FilteredTestsAgreeWithTheExactOnes)
{
    std::mt19937_64 random(6120);
    std::uniform_real_distribution<double> unit(-1, 1), angle(0, 6.283185307179586);
    std::uniform_int_distribution<int> magnitude(-40, 0);
    for (int trial = 0; trial < 5000; ++trial) {
        SCOPED_TRACE(trial);
        // Four points on a circle as doubles round them (near, not on it),
        // and three on a line, at scales from 1 to 2^-40.
        const double r = std::ldexp(1.0, magnitude(random)), cx = unit(random), cy = unit(random);
        double px[4], py[4];
        for (int k = 0; k < 4; ++k) {
            const double phi = angle(random);
            px[k] = cx + r * std::cos(phi);
            py[k] = cy + r * std::sin(phi);
        }
        if (orientation_exact(px[0], py[0], px[1], py[1], px[2], py[2]) < 0) {
            std::swap(px[1], px[2]);
            std::swap(py[1], py[2]);
        }
        EXPECT_EQ(sign_of(in_circle(px[0], py[0], px[1], py[1], px[2], py[2], px[3], py[3])),
                  sign_of(in_circle_exact(px[0], py[0], px[1], py[1], px[2], py[2], px[3], py[3])));
        const double s = unit(random);
        const double lx = px[0] + s * (px[1] - px[0]), ly = py[0] + s * (py[1] - py[0]);
        EXPECT_EQ(sign_of(orientation(px[0], py[0], px[1], py[1], lx, ly)),
                  sign_of(orientation_exact(px[0], py[0], px[1], py[1], lx, ly)));
    }
}

} // namespace
} // namespace kavrix
