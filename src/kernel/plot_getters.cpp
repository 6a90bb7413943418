// Getters of the plot, the page, the output and the current colour and line:
// each reads back what a setter, kavini or the device layer stored. At a
// wrong level a getter gives warning 3, returns 0 (null for texts) and
// leaves its output arguments alone.

#include "kavrix.h"
#include "kernel/getters.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Whether a colour value is an explicit colour: 1 in its top byte.
bool is_explicit_colour(int colour)
{
    return (static_cast<unsigned>(colour) >> 24) == 1;
}

// Red, green and blue 0..1 of a colour value (an explicit colour or a table
// index) into the caller's output arguments.
void put_rgb(const GlobalRecord *ctx, int colour, double *r, double *g, double *b)
{
    double red = 0.0, green = 0.0, blue = 0.0;
    qqgrgb(ctx, colour, &red, &green, &blue);
    put(r, red);
    put(g, green);
    put(b, blue);
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int getlev(void)
{
    GlobalRecord *ctx = jqqlev(0, 3, "getlev");
    return ctx != nullptr ? ctx->kernel.level : 0;
}

KAVRIX_API int getbpp(void)
{
    GlobalRecord *ctx = jqqlev(0, 3, "getbpp");
    if (ctx == nullptr) return 0;
    if (ctx->kernel.level != 0) return ctx->device.bitsPerPixel;
    int width = 0, height = 0, depth = 0;
    qqwscr(ctx, width, height, depth, 0);
    return depth;
}

KAVRIX_API void getscr(int *nw, int *nh)
{
    GlobalRecord *ctx = jqqlev(0, 3, "getscr");
    if (ctx == nullptr) return;
    int width = 0, height = 0, depth = 0;
    qqwscr(ctx, width, height, depth, 0);
    put(nw, width);
    put(nh, height);
}

KAVRIX_API void getwin(int *nx, int *ny, int *nw, int *nh)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getwin");
    if (ctx == nullptr) return;
    int x = 0, y = 0, width = 0, height = 0, unused = 0;
    qqwscr(ctx, x, y, unused, 2);
    qqwscr(ctx, width, height, unused, 1);
    put(nx, x);
    put(ny, y);
    put(nw, width);
    put(nh, height);
}

KAVRIX_API void getpag(int *nx, int *ny)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getpag");
    if (ctx == nullptr) return;
    put(nx, ctx->kernel.pageWidth + 1);
    put(ny, ctx->kernel.pageHeight + 1);
}

KAVRIX_API void getor(int *nx, int *ny)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getor");
    if (ctx == nullptr) return;
    const KernelFields &k = ctx->kernel;
    put(nx, k.plotOffsetX);
    put(ny, k.pageOriginBottom == 1 ? negate_saturating(k.plotOffsetY) : k.plotOffsetY);
}

KAVRIX_API void getclp(int *nx, int *ny, int *nw, int *nh)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getclp");
    if (ctx == nullptr) return;
    const KernelFields &k = ctx->kernel;
    put(nx, k.clipXmin);
    put(ny, jqqyvl(ctx, k.clipYmin));
    put(nw, truncate_to_int(static_cast<double>(k.clipXmax) - k.clipXmin + 1.0));
    put(nh, truncate_to_int(static_cast<double>(k.clipYmax) - k.clipYmin + 1.0));
}

KAVRIX_API FILE *getuni(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getuni");
    if (ctx == nullptr || ctx->kernel.messageUnit == 0) return nullptr;
    // The record keeps standard output as a null stream; the caller gets the
    // stream itself, so that it can write where the messages go.
    return ctx->kernel.messageFile != nullptr ? ctx->kernel.messageFile : stdout;
}

KAVRIX_API const char *getmfl(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getmfl");
    return ctx != nullptr ? ctx->device.formatName : nullptr;
}

KAVRIX_API const char *getfil(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getfil");
    return ctx != nullptr ? ctx->device.outputFileName : nullptr;
}

KAVRIX_API int getclr(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getclr");
    return ctx != nullptr ? ctx->device.currentColour : 0;
}

KAVRIX_API void getrgb(double *r, double *g, double *b)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getrgb");
    if (ctx != nullptr) put_rgb(ctx, ctx->device.currentColour, r, g, b);
}

KAVRIX_API void getind(int i, double *r, double *g, double *b)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getind");
    if (ctx == nullptr) return;
    if (!is_explicit_colour(i) && jqqval(ctx, i, 0, 255) != 0) return;
    put_rgb(ctx, i, r, g, b);
}

KAVRIX_API void getran(int *n1, int *n2)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getran");
    if (ctx == nullptr) return;
    put(n1, ctx->raster.colourRangeStart);
    put(n2, ctx->raster.colourRangeEnd);
}

KAVRIX_API const char *getvlt(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getvlt");
    if (ctx == nullptr) return nullptr;
    copy_field(ctx->kernel.colourTableName, colour_table_short_name(ctx->raster.colourTableKind).c_str());
    return ctx->kernel.colourTableName;
}

KAVRIX_API int getlit(double x, double y, double z, double xn, double yn, double zn)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getlit");
    if (ctx == nullptr) return 0;
    if (ctx->graf3d.lightingOn == 0) return ctx->device.currentColour;
    for (const double v : {x, y, z, xn, yn, zn})
        if (check_finite(ctx, v) != 0) return 0;
    double r = 0.0, g = 0.0, b = 0.0;
    qqglit(ctx, x, y, z, xn, yn, zn, r, g, b);
    return intrgb(r, g, b);
}

KAVRIX_API int getpat(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getpat");
    return ctx != nullptr ? ctx->device.shadingPattern : 0;
}

KAVRIX_API int getlin(void)
{
    // Widths the device draws itself are kept negative.
    GlobalRecord *ctx = jqqlev(1, 3, "getlin");
    if (ctx == nullptr) return 0;
    const int width = ctx->kernel.lineWidth;
    return width < 0 ? negate_saturating(width) : width;
}

KAVRIX_API int gettyp(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "gettyp");
    return ctx != nullptr ? ctx->device.lineStyle : 0;
}

} // extern "C"
