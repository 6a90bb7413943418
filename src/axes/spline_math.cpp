// B-spline interpolation with not-a-knot end conditions: the knot sequence,
// the collocation system in band storage and its factorisation, and the
// evaluation of the interpolant. The routines follow the published B-spline
// package of de Boor ("A Practical Guide to Splines"), whose names they keep;
// arrays are 0-based, indices that the book counts from 1 are kept 1-based
// inside and shifted where an array is touched.

#include <algorithm>
#include <cmath>

#include "axes/charts.h"

namespace kavrix {

namespace {

// Element (i, j), both 1-based, of a band matrix stored column by column with
// nroww rows per column.
inline double &band(double *w, int nroww, int i, int j)
{
    // The cast to size_t comes before the multiply, so the column offset cannot overflow int; with
    // nroww 5, element (3, 2) sits at index 2 + 1 * 5 = 7.
    return w[(i - 1) + static_cast<std::size_t>(j - 1) * nroww];
}

} // namespace

// Fills t with n + k knots from the n sites. The first k knots all equal tau[0]. For even k each
// interior knot is a site: with k = 4 and n = 6 they are tau[2] and tau[3], which skips tau[1] and
// tau[4]. For odd k each is the midpoint of two neighbouring sites: with k = 3 and n = 5 they are
// (tau[1] + tau[2]) / 2 and (tau[2] + tau[3]) / 2. The caller must supply n >= k and room for n +
// k values.
void spnak(const double *tau, int n, int k, double *t)
{
    for (int i = 0; i < k; ++i) t[i] = tau[0];
    for (int i = k; i < n; ++i) {
        if (k % 2 == 0) {
            t[i] = tau[i - k / 2];
        } else {
            const int j = i - (k - 1) / 2;
            t[i] = (tau[j] + tau[j - 1]) / 2;
        }
    }
    // The end knots lie just beyond the last site, so that it falls inside
    // the last knot interval (1e-7 in single precision).
    for (int i = n; i < n + k; ++i) t[i] = tau[n - 1] + 1.0000000116860974e-07;
}

// Finds left with xt[left] <= x < xt[left + 1] (1-based) and returns 0. It returns -1 with left 1
// below the first knot, and 1 with left lxt at or past the last. ilo is the caller's hint from the
// previous call, so rising x values are found in a few steps.
int interv(const double *xt, int lxt, double x, int &left, int &ilo)
{
    auto at = [xt](int i) { return xt[i - 1]; };
    if (!(x >= at(1))) { // also a NaN
        left = 1;
        return -1;
    }
    if (x >= at(lxt)) {
        left = lxt;
        return 1;
    }
    // The hint may be stale or 0, so it is forced into 1..lxt-1 so that ihi = ilo + 1 is a valid
    // index.
    ilo = std::clamp(ilo, 1, std::max(lxt - 1, 1));
    int ihi = ilo + 1;
    // From ilo 1 with x in [xt(5), xt(6)), the upward steps 1, 2 and 4 give brackets (2,3), (3,5)
    // and (5,9); bisection then tries 7 and 6 and leaves left 5.
    if (x >= at(ihi)) {
        // Search upwards with doubling steps.
        for (int step = 1;; step *= 2) {
            ilo = ihi;
            ihi = ilo + step;
            // Capping at lxt keeps x < at(ihi), because x >= at(lxt) has already returned.
            if (ihi >= lxt) {
                ihi = lxt;
                break;
            }
            if (x < at(ihi)) break;
        }
    } else if (x < at(ilo)) {
        // Search downwards with doubling steps.
        for (int step = 1;; step *= 2) {
            ihi = ilo;
            ilo = ihi - step;
            // Stopping at 1 keeps at(ilo) <= x, because x below at(1) has already returned.
            if (ilo <= 1) {
                ilo = 1;
                break;
            }
            if (x >= at(ilo)) break;
        }
    }
    // Now at(ilo) <= x < at(ihi): bisection.
    for (;;) {
        const int middle = (ilo + ihi) / 2;
        if (middle == ilo) break;
        if (x < at(middle))
            ihi = middle;
        else
            ilo = middle;
    }
    left = ilo;
    return 0;
}

// Raises the order of the B-splines nonzero at x one step per pass, up to jhigh, with t(left) <= x
// < t(left+1). state keeps j and the distances, so a call with index 2 continues the previous
// call, which must have used the same t, x and left. index 1 restarts from order 1.
void bsplvb(const double *t, int jhigh, int index, double x, int left, double *biatx,
            BsplvbState &state)
{
    auto at = [t](int i) { return t[i - 1]; };
    if (index == 1) {
        state.j = 1;
        biatx[0] = 1.0;
        if (state.j >= jhigh) return;
    }
    do {
        const int j = state.j;
        const int jp1 = j + 1;
        state.deltar[j - 1] = at(left + j) - x;
        state.deltal[j - 1] = x - at(left + 1 - j);
        double saved = 0.0;
        for (int i = 1; i <= j; ++i) {
            // The denominator is t(left+i) - t(left+i-j). For j 1 it gives biatx[0] = (t(left+1) -
            // x) / (t(left+1) - t(left)) and biatx[1] = (x - t(left)) / (t(left+1) - t(left)),
            // which sum to 1.
            const double term = biatx[i - 1] / (state.deltar[i - 1] + state.deltal[jp1 - i - 1]);
            biatx[i - 1] = saved + state.deltar[i - 1] * term;
            saved = state.deltal[jp1 - i - 1] * term;
        }
        biatx[jp1 - 1] = saved;
        state.j = jp1;
    } while (state.j < jhigh);
}

// Value at x of the spline of order k with coefficients bcoef and n + k knots. It returns 0 for
// jderiv >= k, for k above the fixed array size, and for x outside [t(1), t(n+k)). The last case
// is why spnak moves the end knots past the last site.
double bvalue(const double *t, const double *bcoef, int n, int k, double x, int jderiv, int &ilo)
{
    if (jderiv >= k || k > kMaxSplineOrder) return 0.0;
    int i = 0;
    if (interv(t, n + k, x, i, ilo) != 0) return 0.0;
    auto tt = [t](int m) { return t[m - 1]; };
    const int km1 = k - 1;
    if (km1 <= 0) return bcoef[i - 1];

    double aj[kMaxSplineOrder], dm[kMaxSplineOrder], dp[kMaxSplineOrder];
    int jcmin = 1;
    // imk is negative only when i < k. The missing coefficients left of the start are then zero,
    // and the distance dm of the last knot present is repeated.
    const int imk = i - k;
    if (imk < 0) {
        jcmin = 1 - imk;
        for (int j = 1; j <= i; ++j) dm[j - 1] = x - tt(i + 1 - j);
        for (int j = i; j <= km1; ++j) {
            aj[k - j - 1] = 0.0;
            dm[j - 1] = dm[i - 1];
        }
    } else {
        for (int j = 1; j <= km1; ++j) dm[j - 1] = x - tt(i + 1 - j);
    }
    int jcmax = k;
    const int nmi = n - i;
    if (nmi < 0) {
        jcmax = k + nmi;
        for (int j = 1; j <= jcmax; ++j) dp[j - 1] = tt(i + j) - x;
        for (int j = jcmax; j <= km1; ++j) {
            aj[j] = 0.0;
            dp[j - 1] = dp[jcmax - 1];
        }
    } else {
        for (int j = 1; j <= km1; ++j) dp[j - 1] = tt(i + j) - x;
    }
    // aj takes the k coefficients whose B-splines are nonzero on the interval: with k = 4 and i =
    // 6 these are bcoef[2] to bcoef[5].
    for (int jc = jcmin; jc <= jcmax; ++jc) aj[jc - 1] = bcoef[imk + jc - 1];

    // Derivatives are never asked for here (jderiv 0): only the de Boor
    // recurrence of the value remains.
    for (int j = jderiv + 1; j <= km1; ++j) {
        const int kmj = k - j;
        int down = kmj;
        for (int jj = 1; jj <= kmj; ++jj) {
            // Each pass replaces the first k - j entries by distance-weighted averages of
            // neighbours, so after k - 1 passes aj[0] holds the value. Each divisor is the length
            // of a knot span that contains the interval of x.
            aj[jj - 1] =
                (aj[jj] * dm[down - 1] + aj[jj - 1] * dp[jj - 1]) / (dm[down - 1] + dp[jj - 1]);
            --down;
        }
    }
    return aj[0];
}

// LU factorisation in place without pivoting. A(r, c) is stored at band(middle + r - c, c), so row
// middle = nbandu + 1 holds the diagonal. The multipliers of L replace the subdiagonal entries,
// and U stays on and above the diagonal. nroww must be at least nbandl + nbandu + 1. It returns 1
// on success, and 2 for nrow below 1 or an exactly zero pivot, including the last diagonal entry.
int banfac(double *w, int nroww, int nrow, int nbandl, int nbandu)
{
    const int middle = nbandu + 1;
    const int nrowm1 = nrow - 1;
    if (nrowm1 < 0) return 2;
    for (int i = 1; i <= nrowm1; ++i) {
        const double pivot = band(w, nroww, middle, i);
        if (pivot == 0.0) return 2;
        const int jmax = std::min(nbandl, nrow - i);
        for (int j = 1; j <= jmax; ++j) band(w, nroww, middle + j, i) /= pivot;
        const int kmax = std::min(nbandu, nrow - i);
        for (int kk = 1; kk <= kmax; ++kk) {
            const int ipk = i + kk;
            const int midmk = middle - kk;
            const double factor = band(w, nroww, midmk, ipk);
            for (int j = 1; j <= jmax; ++j)
                band(w, nroww, midmk + j, ipk) -= band(w, nroww, middle + j, i) * factor;
        }
    }
    return band(w, nroww, middle, nrow) == 0.0 ? 2 : 1;
}

// Solves with the factors from banfac, which must have returned 1, overwriting b with the
// solution. It first runs a forward sweep with the unit lower factor, then a backward sweep that
// divides by the diagonal.
void banslv(double *w, int nroww, int nrow, int nbandl, int nbandu, double *b)
{
    const int middle = nbandu + 1;
    if (nrow > 1) {
        for (int i = 1; i <= nrow - 1; ++i) {
            const int jmax = std::min(nbandl, nrow - i);
            for (int j = 1; j <= jmax; ++j)
                b[i + j - 1] -= b[i - 1] * band(w, nroww, middle + j, i);
        }
        for (int i = nrow; i > 1; --i) {
            b[i - 1] /= band(w, nroww, middle, i);
            const int jmax = std::min(nbandu, i - 1);
            for (int j = 1; j <= jmax; ++j)
                b[i - j - 1] -= b[i - 1] * band(w, nroww, middle - j, i);
        }
    }
    // Row 1 is divided last, which also covers a system of one row.
    b[0] /= band(w, nroww, middle, 1);
}

// Builds the collocation matrix B_j(tau_i) in q, which needs n * (2k - 1) doubles, then factors it
// and solves for bcoef. bcoef first serves as scratch for each row's B-spline values and is then
// overwritten by gtau. It returns 2 when a site cannot be placed in an allowed knot interval, a
// site is NaN, or a pivot is zero; otherwise it returns 1.
int splint(const double *tau, const double *gtau, const double *t, int n, int k, double *q,
           double *bcoef)
{
    auto tt = [t](int m) { return t[m - 1]; };
    const int kpkm2 = 2 * (k - 1);
    const int nroww = 2 * k - 1;
    std::fill(q, q + static_cast<std::size_t>(n) * nroww, 0.0);
    int left = k;
    BsplvbState state{};
    for (int i = 1; i <= n; ++i) {
        const double taui = tau[i - 1];
        // left may only range over i..min(i + k - 1, n), the intervals where B_i can be nonzero.
        const int ilp1mx = std::min(i + k, n + 1);
        left = std::max(left, i);
        if (!(taui >= tt(left))) return 2;
        while (!(taui < tt(left + 1))) {
            ++left;
            if (left < ilp1mx) continue;
            // When left hits the cap it steps back, and a site equal to t(left + 1), the right
            // end, is still accepted.
            --left;
            if (taui > tt(left + 1)) return 2;
            break;
        }
        bsplvb(t, k, 1, taui, left, bcoef, state);
        // Row i of the collocation matrix goes into the band, column by column.
        std::size_t jj =
            static_cast<std::size_t>(i - left + 1) + static_cast<std::size_t>(left - k) * nroww;
        for (int j = 1; j <= k; ++j) {
            jj += kpkm2;
            q[jj - 1] = bcoef[j - 1];
        }
    }
    // Both bandwidths are k - 1, so nroww = 2k - 1 fits exactly. The factorisation overwrites q,
    // and a second call refills it at its start.
    if (banfac(q, nroww, n, k - 1, k - 1) == 2) return 2;
    for (int i = 0; i < n; ++i) bcoef[i] = gtau[i];
    banslv(q, nroww, n, k - 1, k - 1, bcoef);
    return 1;
}

// Sends m + 1 points with indices 0..m to sink. The first and last points are the data end points,
// and the points between come from bvalue. m must be at least 1. The work vectors are resized
// here, and coef_x holds the only coefficients outside parametric mode.
SplineStatus interpolate_spline(const double *x, const double *y, int n, int k, int m,
                                bool parametric, bool log_x, SplineWork &work,
                                const SplineSink &sink)
{
    const std::size_t nn = static_cast<std::size_t>(n);
    work.band.resize(nn * (2 * k - 1));
    work.knots.resize(nn + k);
    work.coef_x.resize(nn);
    if (parametric) {
        work.param.resize(nn);
        work.coef_y.resize(nn);
        double *tau = work.param.data();
        tau[0] = 0.0;
        for (int i = 0; i + 1 < n; ++i)
            tau[i + 1] = tau[i] + std::hypot(x[i + 1] - x[i], y[i + 1] - y[i]);
        spnak(tau, n, k, work.knots.data());
        if (splint(tau, x, work.knots.data(), n, k, work.band.data(), work.coef_x.data()) == 2 ||
            splint(tau, y, work.knots.data(), n, k, work.band.data(), work.coef_y.data()) == 2)
            return SplineStatus::Singular;
        const double step = (tau[n - 1] - tau[0]) / m;
        // Each hint carries from one sample to the next, so each search starts near the previous
        // interval.
        int ilo_x = 1, ilo_y = 1;
        sink(0, x[0], y[0]);
        for (int i = 1; i < m; ++i) {
            const double s = tau[0] + i * step;
            sink(i, bvalue(work.knots.data(), work.coef_x.data(), n, k, s, 0, ilo_x),
                 bvalue(work.knots.data(), work.coef_y.data(), n, k, s, 0, ilo_y));
        }
        sink(m, x[n - 1], y[n - 1]);
        return SplineStatus::Ok;
    }
    for (int i = 0; i + 1 < n; ++i)
        if (!(x[i] < x[i + 1])) return SplineStatus::NotIncreasing;
    spnak(x, n, k, work.knots.data());
    if (splint(x, y, work.knots.data(), n, k, work.band.data(), work.coef_x.data()) == 2)
        return SplineStatus::Singular;
    // With log_x, x from 1 to 1000 and m 3, u is 0, d is 3 and the samples fall at 10 and 100.
    // Without log_x, x from 0 to 6 gives samples at 2 and 4. log_x needs x values above zero.
    const double u = log_x ? std::log10(x[0]) : x[0];
    const double d = (log_x ? std::log10(x[n - 1]) : x[n - 1]) - u;
    int ilo = 1;
    sink(0, x[0], y[0]);
    for (int j = 1; j < m; ++j) {
        const double xs = log_x ? std::pow(10.0, u + j * d / m) : x[0] + j * d / m;
        sink(j, xs, bvalue(work.knots.data(), work.coef_x.data(), n, k, xs, 0, ilo));
    }
    sink(m, x[n - 1], y[n - 1]);
    return SplineStatus::Ok;
}

} // namespace kavrix
