// The colour scale of colour axis systems: Z values to colour indices of the
// current table. graf3 stores the scale; contours, shaded surfaces, vector
// fields and the colour conversion colray read it through jqqclr.

#include <cmath>
#include <utility>

#include "kernel/global_record.h"

namespace kavrix {

void setzpa(GlobalRecord *ctx, double za, double ze)
{
    AxisFields &a = ctx->axes;
    a.zScale[0] = za;
    a.zScale[1] = ze;
    double low = za, high = ze;
    if (a.scalingType[2] == 1) {
        // A logarithmic axis scaled from data keeps the data limits; a given
        // scaling holds exponents.
        if (a.autoScale[2] == 1) {
            low = a.autoMin[2];
            high = a.autoMax[2];
        } else {
            low = std::pow(10.0, za);
            high = std::pow(10.0, ze);
        }
    }
    if (low > high) std::swap(low, high);
    a.zLimits[0] = low;
    a.zLimits[1] = high;
    const RasterFields &r = ctx->raster;
    a.zColourFactor = std::fabs(ze - za) < ctx->kernel.epsilon
                          ? 0.0
                          : (r.colourRangeEnd - r.colourRangeStart + 1) / (ze - za);
}

int jqqclr(const GlobalRecord *ctx, double z)
{
    const AxisFields &a = ctx->axes;
    const RasterFields &r = ctx->raster;
    const int under = r.colourUnderOver[0], over = r.colourUnderOver[1];
    const bool rising = a.zScale[0] < a.zScale[1];
    // A value without a number has no place on the scale; it takes the
    // underflow colour, which nobgd leaves undrawn.
    if (std::isnan(z)) return under;
    if (z < a.zLimits[0]) return rising ? under : over;
    if (z > a.zLimits[1]) return rising ? over : under;
    const double t = a.scalingType[2] == 1 ? std::log10(z) : z;
    const int start = r.colourRangeStart, end = r.colourRangeEnd;
    const double c = std::trunc(start + (t - a.zScale[0]) * a.zColourFactor);
    // The end of the range falls one beyond the last colour and takes it.
    // Limits that do not match the scale (a logarithmic scale of data with
    // non-positive values) would reach further; they stay inside the range
    // too, so that no caller indexes outside the table.
    if (!(c > start)) return start;
    if (!(c < end)) return end;
    return static_cast<int>(c);
}

} // namespace kavrix
