// Setters of the axis systems: position and length, kind, frame, scaling,
// ticks, the parts drawn per side, automatic scaling data, gaps of curves
// and the 3D box, together with the helpers that select axes by an axis
// string.

#include <cctype>
#include <cmath>

#include "axes/axis_options.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

// Always exactly three characters. A null or short text is padded with blanks, so "xy" gives "XY
// ".
std::string first_three_upper(const char *text)
{
    std::string key = "   ";
    for (int i = 0; i < 3 && text != nullptr && text[i] != '\0'; ++i)
        key[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    return key;
}

// Letters count in any order and case within the first three characters. For example, "yx" selects
// 3 and "XYZ" selects 7. Text without these letters selects no axis.
unsigned selected_axes(const char *axes)
{
    const std::string key = first_three_upper(axes);
    unsigned selection = 0;
    for (char c : key) {
        if (c == 'X') selection |= 1u;
        if (c == 'Y') selection |= 2u;
        if (c == 'Z') selection |= 4u;
    }
    return selection;
}

namespace {

// 0 when 0 <= value + offset <= limit, else 1 after warning 2 with the value.
int check_on_page(GlobalRecord *ctx, int value, int offset, int limit)
{
    // Summed in long long so that a value near the int limit plus the offset cannot overflow. For
    // example, value 100 with offset 50 and limit 120 fails and warns with 100.
    const long long v = static_cast<long long>(value) + offset;
    if (v >= 0 && v <= limit) return 0;
    warni1(ctx, 2, value);
    return 1;
}

// Shared body of setters that store a keyword's 0-based index per axis. An unmatched keyword
// stores nothing.
void set_keyword_per_axis(const char *routine, const char *list, int n, const char *option,
                          const char *axes, int (AxisFields::*field)[3])
{
    GlobalRecord *ctx = chkini(routine);
    const int k = jqqind(ctx, list, n, option);
    if (k != 0) gaxsop(axes, k - 1, ctx->axes.*field);
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void axslen(int nx, int ny)
{
    GlobalRecord *ctx = jqqlev(1, 1, "axslen");
    if (ctx == nullptr) return;
    // Both lengths are checked before either is stored, so a bad ny leaves nx unchanged as well.
    if (jqqval(ctx, nx, 2, -1) != 0 || jqqval(ctx, ny, 2, -1) != 0) return;
    ctx->axes.axisLength[0] = nx;
    ctx->axes.axisLength[1] = ny;
}

KAVRIX_API void ax3len(int nx, int ny, int nz)
{
    GlobalRecord *ctx = jqqlev(1, 1, "ax3len");
    if (ctx == nullptr) return;
    const KernelFields &k = ctx->kernel;
    // The Z length is limited by the larger page side and is stored before nx and ny are checked.
    // A bad nx therefore still changes the Z length.
    if (jqqval(ctx, nz, 2, k.pageWidth > k.pageHeight ? k.pageWidth : k.pageHeight) != 0) return;
    ctx->axes.axisLength[2] = nz;
    if (jqqval(ctx, nx, 2, -1) != 0 || jqqval(ctx, ny, 2, -1) != 0) return;
    ctx->axes.axisLength[0] = nx;
    ctx->axes.axisLength[1] = ny;
}

KAVRIX_API void axspos(int nx, int ny)
{
    GlobalRecord *ctx = jqqlev(1, 1, "axspos");
    if (ctx == nullptr) return;
    const KernelFields &k = ctx->kernel;
    if (check_on_page(ctx, nx, k.plotOffsetX, k.pageWidth) != 0 ||
        check_on_page(ctx, ny, k.plotOffsetY, k.pageHeight) != 0)
        return;
    ctx->axes.axisPosition[0] = nx;
    ctx->axes.axisPosition[1] = jqqyvl(ctx, ny);
    // axspos and axsorg share the page check. originGiven records which of the two was called
    // last.
    ctx->axes.originGiven = 0;
}

KAVRIX_API void axsorg(int nx, int ny)
{
    GlobalRecord *ctx = jqqlev(1, 1, "axsorg");
    if (ctx == nullptr) return;
    const KernelFields &k = ctx->kernel;
    if (check_on_page(ctx, nx, k.plotOffsetX, k.pageWidth) != 0 ||
        check_on_page(ctx, ny, k.plotOffsetY, k.pageHeight) != 0)
        return;
    ctx->axes.axisOrigin[0] = nx;
    ctx->axes.axisOrigin[1] = jqqyvl(ctx, ny);
    ctx->axes.originGiven = 1;
}

KAVRIX_API void axstyp(const char *option)
{
    GlobalRecord *ctx = jqqlev(1, 1, "axstyp");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, "RECT+CROS+IMPE+ADMI", 4, option);
    // RECT and CROS set crossedAxes to 0 or 1. IMPE and ADMI set smithAdmittance to 0 or 1. Each
    // call leaves the other field unchanged.
    if (k == 1 || k == 2)
        ctx->axes.crossedAxes = k - 1;
    else if (k == 3 || k == 4)
        ctx->axes.smithAdmittance = k - 3;
}

KAVRIX_API void center(void)
{
    GlobalRecord *ctx = chkini("center");
    // Only a request of 0 becomes 1. Any other stored value is kept.
    if (ctx->axes.centreRequest == 0) ctx->axes.centreRequest = 1;
}

KAVRIX_API void ax2grf(void)
{
    GlobalRecord *ctx = chkini("ax2grf");
    ctx->axes.twoAxesOnly = 1;
}

KAVRIX_API void frame(int n)
{
    GlobalRecord *ctx = chkini("frame");
    ctx->axes.frameThickness = n;
}

KAVRIX_API void frmclr(int colour)
{
    GlobalRecord *ctx = chkini("frmclr");
    if (jqqval(ctx, colour, -1, -2) == 0) ctx->axes.frameColour = colour;
}

KAVRIX_API void grace(int n)
{
    GlobalRecord *ctx = chkini("grace");
    ctx->axes.graceMargin = n;
}

KAVRIX_API void axsbgd(int colour)
{
    GlobalRecord *ctx = chkini("axsbgd");
    ctx->axes.axisBackground = colour;
}

KAVRIX_API void axsscl(const char *option, const char *axes)
{
    // axsscl and scale store the same field with the same keywords.
    set_keyword_per_axis("axsscl", "LIN +LOG ", 2, option, axes, &AxisFields::scalingType);
}

KAVRIX_API void scale(const char *option, const char *axes)
{
    set_keyword_per_axis("scale", "LIN +LOG ", 2, option, axes, &AxisFields::scalingType);
}

KAVRIX_API void neglog(double x)
{
    GlobalRecord *ctx = chkini("neglog");
    if (check_finite(ctx, x) != 0) return;
    if (x <= 0) {
        warnin(ctx, 2);
        return;
    }
    // The logarithm is stored, so x = 1e-3 gives -3. Zero and negative values warn and leave both
    // fields unchanged.
    ctx->axes.negLogValue = std::log10(x);
    ctx->axes.negLogOn = 1;
}

KAVRIX_API void ticks(int n, const char *axes)
{
    GlobalRecord *ctx = chkini("ticks");
    if (jqqval(ctx, n, 0, 1000) == 0) gaxsop(axes, n, ctx->axes.ticksPerLabel);
}

KAVRIX_API void ticlen(int major, int minor)
{
    GlobalRecord *ctx = chkini("ticlen");
    if (jqqval(ctx, major, 1, 10000) != 0 || jqqval(ctx, minor, 1, 10000) != 0) return;
    ctx->axes.majorTickLength = major;
    ctx->axes.minorTickLength = minor;
}

KAVRIX_API void ticpos(const char *option, const char *axes)
{
    set_keyword_per_axis("ticpos", "LABE+REVE+CENT", 3, option, axes, &AxisFields::tickPosition);
}

KAVRIX_API void ticmod(const char *option, const char *axes)
{
    set_keyword_per_axis("ticmod", "NONE+DAYS+MONT+QUAR+HALF+YEAR+DMON+HOUR", 8, option, axes,
                         &AxisFields::dateTickMode);
}

KAVRIX_API void logtic(const char *option)
{
    GlobalRecord *ctx = chkini("logtic");
    const int k = jqqind(ctx, "AUTO+FULL", 2, option);
    if (k != 0) ctx->axes.logTickMode = k - 1;
}

KAVRIX_API void axends(const char *option, const char *axes)
{
    set_keyword_per_axis("axends", "NONE+NOFI+NOLA+NOEN+ENDS+FIRS+LAST", 7, option, axes,
                         &AxisFields::axisEnds);
}

KAVRIX_API void hname(int n)
{
    GlobalRecord *ctx = chkini("hname");
    if (jqqval(ctx, n, 1, 10000) == 0) ctx->axes.nameHeight = n;
}

KAVRIX_API void rvynam(void)
{
    GlobalRecord *ctx = chkini("rvynam");
    ctx->axes.reverseYName = 1;
}

KAVRIX_API void gapsiz(double x, const char *axes)
{
    GlobalRecord *ctx = chkini("gapsiz");
    // "RES" switches gaps off for all three axes. It contains no axis letter, so it cannot be
    // mistaken for an axis string.
    if (first_three_upper(axes) == "RES") {
        for (int &on : ctx->axes.gapOn) on = 0;
        return;
    }
    if (check_finite(ctx, x) != 0) return;
    gaxsop(axes, 1, ctx->axes.gapOn);
    // The finite check comes first, so a NaN or infinite size switches no gap on.
    gaxsop(axes, x, ctx->axes.gapSize);
}

KAVRIX_API void axis3d(double x, double y, double z)
{
    GlobalRecord *ctx = chkini("axis3d");
    // All three lengths are checked before any is stored. One bad value leaves the whole box
    // unchanged.
    for (double v : {x, y, z}) {
        if (check_finite(ctx, v) != 0) return;
        if (v <= 0) {
            warnin(ctx, 2);
            return;
        }
    }
    ctx->axes.box3dLength[0] = x;
    ctx->axes.box3dLength[1] = y;
    ctx->axes.box3dLength[2] = z;
}

KAVRIX_API void labl3d(const char *option)
{
    GlobalRecord *ctx = chkini("labl3d");
    const int k = jqqind(ctx, "STAN+HORI+PARA+OTHE", 4, option);
    if (k != 0) ctx->axes.axis3dLabelStyle = k - 1;
}

KAVRIX_API void setgrf(const char *c1, const char *c2, const char *c3, const char *c4)
{
    GlobalRecord *ctx = jqqlev(1, 1, "setgrf");
    if (ctx == nullptr) return;
    // The words name lower X, left Y, upper X and right Y; the modes are kept
    // in the order lower X, right Y, upper X, left Y.
    const char *words[4] = {c1, c4, c3, c2};
    for (int side = 0; side < 4; ++side) {
        // Each side takes its own keyword, and an unmatched word leaves that side's mode
        // unchanged.
        const int k = jqqind(ctx, "NONE+LINE+TICK+LABE+NAME", 5, words[side]);
        if (k != 0) ctx->axes.axisPartMode[side] = k - 1;
    }
}

KAVRIX_API void setscl(const double *values, int n, const char *axis)
{
    GlobalRecord *ctx = jqqlev(1, 1, "setscl");
    if (ctx == nullptr || axis == nullptr || axis[0] == '\0') return;
    AxisFields &a = ctx->axes;
    const std::string key = first_three_upper(axis);
    if (key == "XRE" || key == "YRE" || key == "ZRE") {
        // key[0] - 'X' maps X, Y and Z to 0, 1 and 2, switching automatic scaling off for that one
        // axis.
        a.autoScale[key[0] - 'X'] = 0;
        return;
    }
    if (key == "RES") {
        for (int &on : a.autoScale) on = 0;
        return;
    }
    if (n < 1 || values == nullptr) {
        warni1(ctx, 2, n);
        return;
    }
    for (int i = 0; i < n; ++i)
        if (check_finite(ctx, values[i]) != 0) return;
    double lo = values[0], hi = values[0];
    for (int i = 1; i < n; ++i) {
        if (values[i] < lo) lo = values[i];
        if (values[i] > hi) hi = values[i];
    }
    // A range below 1e-35 gives warning 25 and is widened by 1 on each side. For example, all
    // values 5 give 4..6.
    if (hi - lo < 1e-35) {
        warnin(ctx, 25);
        lo -= 1.0;
        hi += 1.0;
    }
    unsigned selection = selected_axes(axis);
    // XAX, YAX and ZAX each select their single axis. Other strings select by their letters.
    if (key == "XAX")
        selection = 1u;
    else if (key == "YAX")
        selection = 2u;
    else if (key == "ZAX")
        selection = 4u;
    for (int i = 0; i < 3; ++i) {
        if ((selection & (1u << i)) == 0) continue;
        a.autoMin[i] = lo;
        a.autoMax[i] = hi;
        a.autoScale[i] = 1;
    }
}

KAVRIX_API void noline(const char *axes)
{
    GlobalRecord *ctx = chkini("noline");
    gaxsop(axes, 0, ctx->axes.axisLineOn);
}

KAVRIX_API void nograf(void)
{
    GlobalRecord *ctx = chkini("nograf");
    ctx->axes.noAxisDrawing = 1;
}

KAVRIX_API void timopt(void)
{
    GlobalRecord *ctx = chkini("timopt");
    ctx->axes.timeColon = 1;
}

KAVRIX_API void nobgd(void)
{
    GlobalRecord *ctx = chkini("nobgd");
    ctx->axes.skipUnderflow = 1;
}

KAVRIX_API void setres(int nx, int ny)
{
    GlobalRecord *ctx = chkini("setres");
    // A negative size warns and keeps the old value, while the other size is still stored. The
    // mode is reset to 0 in every case.
    if (nx < 0)
        warni1(ctx, 1, nx);
    else
        ctx->axes.rectSize[0] = nx;
    if (ny < 0)
        warni1(ctx, 1, ny);
    else
        ctx->axes.rectSize[1] = ny;
    ctx->axes.rectSizeMode = 0;
}

} // extern "C"
