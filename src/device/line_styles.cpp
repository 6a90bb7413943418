// Line styles and dash patterns: lintyp with its eight styles, myline, the
// style routines, and line, the public single line in plot coordinates.
//
// Style lengths are given in base units of 0.1 mm and become plot units
// rounded half up, at least 1, so that dots stay visible in any unit.

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

struct Style {
    int count;
    int lengths[4];
};

constexpr Style kStyles[8] = {
    {1, {1}},              // solid
    {2, {1, 10}},          // dot
    {2, {10, 10}},         // dash
    {4, {30, 15, 10, 15}}, // chain dash
    {4, {1, 15, 15, 15}},  // chain dot
    {2, {20, 15}},         // medium dash
    {2, {1, 20}},          // long dot
    {2, {30, 20}},         // long dash
};

void select_style(const char *name, int n)
{
    GlobalRecord *ctx = jqqlev(1, 3, name);
    if (ctx == nullptr) return;
    set_line_style(ctx, n);
}

} // namespace

void set_line_style(GlobalRecord *ctx, int n)
{
    const Style &style = kStyles[n];
    int lengths[4];
    for (int i = 0; i < style.count; ++i) {
        const int length = jqquni(ctx, style.lengths[i]);
        lengths[i] = length < 1 ? 1 : length;
    }
    ctx->device.lineStyle = n;
    set_dash_pattern(ctx, lengths, style.count);
}

void set_dash_pattern(GlobalRecord *ctx, const int *lengths, int n)
{
    qqstrk(ctx);
    DeviceFields &d = ctx->device;
    for (int i = 0; i < n; ++i) d.linePattern[i] = lengths[i];
    d.linePatternCount = n;
    inityp(ctx);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void lintyp(int n)
{
    GlobalRecord *ctx = jqqlev(1, 3, "lintyp");
    if (ctx == nullptr || jqqval(ctx, n, 0, 7) != 0) return;
    set_line_style(ctx, n);
}

KAVRIX_API void myline(const int *lengths, int n)
{
    GlobalRecord *ctx = jqqlev(1, 3, "myline");
    if (ctx == nullptr || jqqval(ctx, n, 1, 10) != 0) return;
    if (lengths == nullptr) {
        warnin(ctx, 2);
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (lengths[i] < 1) {
            warni1(ctx, 2, lengths[i]);
            return;
        }
    }
    set_dash_pattern(ctx, lengths, n);
}

KAVRIX_API void solid(void) { select_style("solid", 0); }
KAVRIX_API void dot(void) { select_style("dot", 1); }
KAVRIX_API void dash(void) { select_style("dash", 2); }
KAVRIX_API void chndsh(void) { select_style("chndsh", 3); }
KAVRIX_API void chndot(void) { select_style("chndot", 4); }
KAVRIX_API void dashm(void) { select_style("dashm", 5); }
KAVRIX_API void dotl(void) { select_style("dotl", 6); }
KAVRIX_API void dashl(void) { select_style("dashl", 7); }

KAVRIX_API void line(int x1, int y1, int x2, int y2)
{
    GlobalRecord *ctx = jqqlev(1, 3, "line");
    if (ctx == nullptr) return;
    lineqq(ctx, x1, jqqyvl(ctx, y1), x2, jqqyvl(ctx, y2));
    // The pen keeps a line open for the next one; a window drawn without
    // back buffer shows it now.
    if (screen_draws_on_window(ctx)) qqstrk(ctx);
}

} // extern "C"
