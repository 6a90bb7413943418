// The plot defaults: defvar derives the page-dependent values at kavini,
// resall puts every drawing parameter back, and resatt restarts the
// automatic curve attributes. Each block fills its own defaults; resall
// keeps the order in which the parameters depend on each other.

#include "kavrix.h"
#include "kernel/global_record.h"
#include "kernel/parameters.h"

namespace kavrix {

void defvar(GlobalRecord *ctx)
{
    KernelFields &k = ctx->kernel;
    k.pageWidth = trunc_to_int(k.pageWidthReal / k.unitFactor);
    k.pageHeight = trunc_to_int(k.pageHeightReal / k.unitFactor);
    // In doubles: a page side may be as large as an int holds.
    k.defaultAxisLength[0] = trunc_to_int(2.0 * (k.pageWidth + 1.0) / 3.0);
    k.defaultAxisLength[1] = trunc_to_int(2.0 * (k.pageHeight + 1.0) / 3.0);
    k.defaultAxisPosition[0] =
        static_cast<int>((static_cast<long long>(k.pageWidth) - k.defaultAxisLength[0]) / 2);
    k.defaultAxisPosition[1] = k.pageHeight - jqquni(ctx, 300);
    k.pageCount = 1;
}

namespace {

// The line attributes a Windows metafile makes its pens of, and the pen
// width of a new record.
void fill_pen_defaults(KernelFields &out)
{
    out.lineJoin = kPlotDefaultLineJoin;
    out.lineCap = kPlotDefaultLineCap;
    out.miterLimit = 2.0;
    out.deviceLineWidth = 1;
}

} // namespace

void fill_kernel_plot_defaults(const GlobalRecord *ctx, KernelFields &out)
{
    const KernelFields &k = ctx->kernel;
    // Messages go to the error file when one is open.
    out.messageFile = k.errorFile;
    out.messageUnit = k.errorFile != nullptr ? 17 : 6;

    out.plotOffsetX = 0;
    out.plotOffsetY = 0;
    out.clipXmin = 0;
    out.clipYmin = 0;
    out.clipXmax = k.pageWidth;
    out.clipYmax = k.pageHeight;
    out.clipBorder = 0;
    out.clipMode = 0;
    out.circleClipOn = 0;
    out.pageOriginBottom = 0;

    fill_pen_defaults(out);
    out.lineColourCount = 0;
    out.areaOutline = 1;
    out.hwLineMode = 1;
    out.hwShadeMode = 1;
    out.bufferMode = 1;
    for (int i = 0; i < 30; ++i) {
        out.lineCycle[i] = i % 8;     // the eight line styles
        out.patternCycle[i] = i % 18; // the eighteen standard patterns
    }

    out.shadeDensityFactor = 1.0;
    out.smoothShading = 0;
    out.shadeContourMethod = 0;
    out.shadeCellMode = 0;
    out.colourPointMode = 0;
    out.contourColourMode = 0;
    out.cullMode = 1;
    out.zScaleColoring = 0;
    out.symbol3dMode = 0;
    out.curveTubeMode = 0;

    out.checkPoints = 1;
    out.protocolMode = 1;
    out.warningsOn = 1;
}

void resall(GlobalRecord *ctx)
{
    // A solid line, colour 0 and the colour table of the device: reversed
    // grey on PostScript paper, the rainbow elsewhere. Lines still in the pen
    // are drawn with the attributes they were given first.
    const int solid_line = 1;
    set_dash_pattern(ctx, &solid_line, 1);
    fill_device_plot_defaults(ctx, ctx->device);
    // The colour makes a metafile's pen at once: of this plot's attributes,
    // not those the plot before left behind.
    fill_pen_defaults(ctx->kernel);
    load_colour_table(ctx, ctx->device.deviceCode == 501 ? 6 : 1);

    // The shading pattern is chosen before the density factor is reset, so
    // that its hatch distance follows the factor of the previous plot.
    qqshdpat(ctx, 0);
    fill_kernel_plot_defaults(ctx, ctx->kernel);
    fill_screen_plot_defaults(ctx, ctx->screen);
    fill_text_plot_defaults(ctx, ctx->text);
    set_text_size_defaults(ctx);
    fill_axes_plot_defaults(ctx, ctx->axes);
    fill_raster_plot_defaults(ctx, ctx->raster);
    fill_contour_plot_defaults(ctx, ctx->contour);
    fill_graf3d_plot_defaults(ctx, ctx->graf3d);
    fill_maps_plot_defaults(ctx, ctx->maps);

    // The screen driver's per-plot options (pen, alpha, transparent colour)
    // start afresh; its record outlives the plot.
    qqwext(ctx, kScreenPlotReset, kScreenPlotReset);
    set_line_width(ctx, 1);
    select_default_font(ctx);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void resatt(void)
{
    GlobalRecord *ctx = qqgglb();
    if (ctx == nullptr) return;
    resatt_fields(ctx->axes);
}

} // extern "C"
