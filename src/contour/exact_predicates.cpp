// Orientation and in-circle tests with exact signs. Each test first
// evaluates its determinant in doubles and keeps the result when it exceeds
// a bound on the rounding error of that evaluation; otherwise it evaluates
// the determinant again exactly. The exact evaluation works on expansions:
// a number held as a sum of doubles, smallest magnitude first, no two of
// which overlap in their bits, so the last term carries the sign. The
// error bounds and the expansion arithmetic follow J. R. Shewchuk,
// "Adaptive Precision Floating-Point Arithmetic and Fast Robust Geometric
// Predicates" (1997). They need IEEE doubles rounded to nearest and no
// contraction into fused multiply-adds (the build compiles ISO C++, which
// leaves contraction off).

#include "contour/exact_predicates.h"

#include <cmath>

namespace kavrix {

namespace {

constexpr double kEpsilon = 0x1p-53;     // half a unit in the last place of 1
constexpr double kSplitter = 0x1p27 + 1; // splits a double into two 26-bit halves
constexpr double kOrientationBound = (3 + 16 * kEpsilon) * kEpsilon;
constexpr double kInCircleBound = (10 + 96 * kEpsilon) * kEpsilon;

// The largest expansions the tests build: a product of two 16-term factors
// has at most 2 * 16 * 16 terms.
constexpr int kMaxFactor = 16;
constexpr int kMaxProduct = 2 * kMaxFactor * kMaxFactor;

// x + y == a + b exactly, x the rounded sum.
void two_sum(double a, double b, double &x, double &y)
{
    x = a + b;
    const double bv = x - a;
    const double av = x - bv;
    y = (a - av) + (b - bv);
}

// x + y == a - b exactly, x the rounded difference.
void two_difference(double a, double b, double &x, double &y)
{
    x = a - b;
    const double bv = a - x;
    const double av = x + bv;
    y = (a - av) + (bv - b);
}

// hi + lo == a, each with at most 26 significant bits.
void split(double a, double &hi, double &lo)
{
    const double c = kSplitter * a;
    const double big = c - a;
    hi = c - big;
    lo = a - hi;
}

// x + y == a * b exactly, x the rounded product.
void two_product(double a, double b, double &x, double &y)
{
    x = a * b;
    double ahi, alo, bhi, blo;
    split(a, ahi, alo);
    split(b, bhi, blo);
    const double err1 = x - ahi * bhi;
    const double err2 = err1 - alo * bhi;
    const double err3 = err2 - ahi * blo;
    y = alo * blo - err3;
}

// A coordinate difference as an expansion of one or two terms.
struct Difference {
    double term[2];
    int size;
    Difference(double a, double b)
    {
        two_difference(a, b, term[1], term[0]);
        size = 2;
        if (term[0] == 0) {
            term[0] = term[1];
            size = 1;
        }
    }
};

// h = e + f; zero terms are dropped, a zero sum is the single term 0.
// h holds elen + flen terms and is neither e nor f.
int add_expansions(const double *e, int elen, const double *f, int flen, double *h)
{
    int i = 0, j = 0, size = 0;
    // The terms of both in order of magnitude, as the running sum needs them.
    const auto next_term = [&]() {
        if (j >= flen || (i < elen && std::fabs(e[i]) < std::fabs(f[j]))) return e[i++];
        return f[j++];
    };
    double q = next_term();
    for (int k = 1; k < elen + flen; ++k) {
        double sum, error;
        two_sum(q, next_term(), sum, error);
        if (error != 0) h[size++] = error;
        q = sum;
    }
    if (q != 0 || size == 0) h[size++] = q;
    return size;
}

// h = e * b; h holds 2 * elen terms.
int scale_expansion(const double *e, int elen, double b, double *h)
{
    int size = 0;
    double q, error;
    two_product(e[0], b, q, error);
    if (error != 0) h[size++] = error;
    for (int i = 1; i < elen; ++i) {
        double product, productError, sum;
        two_product(e[i], b, product, productError);
        two_sum(q, productError, sum, error);
        if (error != 0) h[size++] = error;
        two_sum(product, sum, q, error);
        if (error != 0) h[size++] = error;
    }
    if (q != 0 || size == 0) h[size++] = q;
    return size;
}

// h = e * f, elen at most kMaxFactor; h holds 2 * elen * flen terms.
int multiply_expansions(const double *e, int elen, const double *f, int flen, double *h)
{
    double scaled[2 * kMaxFactor], partial[kMaxProduct];
    int size = scale_expansion(e, elen, f[0], h);
    for (int j = 1; j < flen; ++j) {
        const int scaledSize = scale_expansion(e, elen, f[j], scaled);
        const int partialSize = add_expansions(h, size, scaled, scaledSize, partial);
        for (int k = 0; k < partialSize; ++k) h[k] = partial[k];
        size = partialSize;
    }
    return size;
}

// h = e - f, f at most kMaxProduct terms.
int subtract_expansions(const double *e, int elen, const double *f, int flen, double *h)
{
    double negated[kMaxProduct];
    for (int k = 0; k < flen; ++k) negated[k] = -f[k];
    return add_expansions(e, elen, negated, flen, h);
}

// h = p * s - q * r for differences p, q, r, s (at most 16 terms).
int cross_product(const Difference &p, const Difference &s, const Difference &q,
                  const Difference &r, double *h)
{
    double left[8], right[8];
    const int leftSize = multiply_expansions(p.term, p.size, s.term, s.size, left);
    const int rightSize = multiply_expansions(q.term, q.size, r.term, r.size, right);
    return subtract_expansions(left, leftSize, right, rightSize, h);
}

// h = dx * dx + dy * dy (at most 16 terms).
int squared_length(const Difference &dx, const Difference &dy, double *h)
{
    double xx[8], yy[8];
    const int xxSize = multiply_expansions(dx.term, dx.size, dx.term, dx.size, xx);
    const int yySize = multiply_expansions(dy.term, dy.size, dy.term, dy.size, yy);
    return add_expansions(xx, xxSize, yy, yySize, h);
}

} // namespace

double orientation_exact(double ax, double ay, double bx, double by, double cx, double cy)
{
    const Difference acx(ax, cx), acy(ay, cy), bcx(bx, cx), bcy(by, cy);
    double det[16];
    return det[cross_product(acx, bcy, acy, bcx, det) - 1];
}

double orientation(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double left = (ax - cx) * (by - cy);
    const double right = (ay - cy) * (bx - cx);
    const double det = left - right;
    // Products of opposite signs (or a zero one) cannot cancel: the sign
    // of the difference is right however it was rounded.
    if ((left > 0 && right <= 0) || (left < 0 && right >= 0) || left == 0) return det;
    const double bound = kOrientationBound * std::fabs(left + right);
    if (det >= bound || -det >= bound) return det;
    return orientation_exact(ax, ay, bx, by, cx, cy);
}

double in_circle_exact(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                       double dy)
{
    const Difference adx(ax, dx), ady(ay, dy), bdx(bx, dx), bdy(by, dy), cdx(cx, dx), cdy(cy, dy);
    double lift[kMaxFactor], cross[kMaxFactor];
    double a[kMaxProduct], b[kMaxProduct], c[kMaxProduct], ab[2 * kMaxProduct],
        det[3 * kMaxProduct];
    int liftSize = squared_length(adx, ady, lift);
    int crossSize = cross_product(bdx, cdy, bdy, cdx, cross);
    const int aSize = multiply_expansions(lift, liftSize, cross, crossSize, a);
    liftSize = squared_length(bdx, bdy, lift);
    crossSize = cross_product(cdx, ady, cdy, adx, cross);
    const int bSize = multiply_expansions(lift, liftSize, cross, crossSize, b);
    liftSize = squared_length(cdx, cdy, lift);
    crossSize = cross_product(adx, bdy, ady, bdx, cross);
    const int cSize = multiply_expansions(lift, liftSize, cross, crossSize, c);
    const int abSize = add_expansions(a, aSize, b, bSize, ab);
    return det[add_expansions(ab, abSize, c, cSize, det) - 1];
}

double in_circle(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                 double dy)
{
    const double adx = ax - dx, ady = ay - dy;
    const double bdx = bx - dx, bdy = by - dy;
    const double cdx = cx - dx, cdy = cy - dy;
    const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    const double cdxady = cdx * ady, adxcdy = adx * cdy;
    const double adxbdy = adx * bdy, bdxady = bdx * ady;
    const double alift = adx * adx + ady * ady;
    const double blift = bdx * bdx + bdy * bdy;
    const double clift = cdx * cdx + cdy * cdy;
    const double det =
        alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                             (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
    const double bound = kInCircleBound * permanent;
    if (det > bound || -det > bound) return det;
    return in_circle_exact(ax, ay, bx, by, cx, cy, dx, dy);
}

} // namespace kavrix
