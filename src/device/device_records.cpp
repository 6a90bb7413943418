// The device layer's block of the record: first-use and plot defaults, its
// part of reset, the release of the writers' attached records, and the
// selection of shading patterns (the pattern fields that the fill routines
// read).

#include "device/out_stream.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Codes of the standard shading patterns 0..17: angle x 1000 + type x 100 +
// density x 10 + cross. 16 is the solid fill.
constexpr int kStandardPatterns[18] = {0,     45150, 150450, 135150, 45450, 45151,
                                       135210, 45451, 30140,  45211,  151,   45310,
                                       70470, 45311, 451,    45210,  100,   550};

// Restores the pattern of a solid line (one element of length 1).
void set_solid_line_pattern(DeviceFields &d)
{
    d.linePattern[0] = 1;
    d.linePatternCount = 1;
    d.dashPenUp = 0;
    d.dashIndex = 1;
    d.dashColourIndex = 1;
    d.dashRemaining = d.linePattern[0];
}

} // namespace

void set_device_first_use_defaults(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    d.previousScreenMode = -1;
    d.littleEndianHost = 1;
    d.cgmVersion = 1;
    d.fileNumberDigits = 4;
    copy_field(d.formatName, "GKSL");
}

void fill_device_plot_defaults(const GlobalRecord *, DeviceFields &out)
{
    set_solid_line_pattern(out);
    out.lineStyle = 0;
    out.currentColour = 0;
    out.scanFillActive = 0;
    out.metafileShift = 0.0;
    out.shieldTableLength = 0;
    out.shieldCount = 0;
    for (int &on : out.autoShield) on = 0;
    out.shieldSource = 0;
    out.keepSurfaceHorizon = 0;
    out.psFontMode = 0;
    out.psMetaSet = 0;
}

void reset_device_group(GlobalRecord *ctx, ResetGroup group)
{
    DeviceFields defaults{};
    fill_device_plot_defaults(ctx, defaults);
    DeviceFields &d = ctx->device;
    // Lines drawn so far keep the shielding and hiding they were drawn with.
    if (group == ResetGroup::Nohi || group == ResetGroup::Shie || group == ResetGroup::Shls)
        qqstrk(ctx);
    switch (group) {
    case ResetGroup::Colo: qqsclr(ctx, ctx->raster.foregroundColour); break;
    case ResetGroup::Psme: d.psMetaSet = 0; break;
    case ResetGroup::Shdp: qqshdpat(ctx, 0); break;
    case ResetGroup::Shie:
        d.shieldTableLength = defaults.shieldTableLength;
        d.shieldCount = defaults.shieldCount;
        for (int i = 0; i < 5; ++i) d.autoShield[i] = defaults.autoShield[i];
        break;
    case ResetGroup::Shls: d.keepSurfaceHorizon = 0; break;
    default: break;
    }
}

void select_default_device(GlobalRecord *ctx)
{
    if (ctx->device.metaflCalled != 0) return;
    ctx->device.deviceCode = 201;
    copy_field(ctx->device.formatName, "GKSL");
}

void qqmypat(GlobalRecord *ctx, int angle, int type, int density, int cross)
{
    DeviceFields &d = ctx->device;
    d.shadingPattern = angle * 1000 + type * 100 + density * 10 + cross;
    d.patternAngle = angle;
    d.patternType = type;
    d.patternDensity = density;
    d.patternCross = cross;

    // Base distances in base units; the single-precision constants keep the
    // lines of neighbouring areas at the same multiples.
    double base = 0.0;
    switch (type) {
    case 2:
        base = 20.0;
        d.hatchGroupLines = 2;
        d.hatchGroupGap = static_cast<int>(density + 0.9999);
        break;
    case 3:
        base = 15.0;
        d.hatchGroupLines = 3;
        d.hatchGroupGap = static_cast<int>(density + 0.9999);
        break;
    case 4:
        base = 1.0;
        d.hatchGroupLines = 8;
        d.hatchGroupGap = static_cast<int>(5 * density + 4.9999);
        break;
    default:
        if (density != 0) base = 5.0 * density + 1.999899983406067;
        else if (d.deviceCode == 221) base = 0.3999899923801422;
        else base = 0.9999899864196777;
        break;
    }
    d.hatchDistance = ctx->kernel.shadeDensityFactor * base / ctx->kernel.unitFactor;
}

void qqshdpat(GlobalRecord *ctx, int n)
{
    const int code = (n >= 0 && n <= 17) ? kStandardPatterns[n] : n;
    qqmypat(ctx, code / 1000, (code % 1000) / 100, (code % 100) / 10, code % 2);
    ctx->device.shadingPattern = n;
}

void release_device_records(GlobalRecord *ctx)
{
    qqpfree(ctx);
    release_wmf_writer(ctx);
    release_horizon(ctx);
    // A plot file still open is not complete: one written to replace an
    // older file is dropped, so that the older file stays.
    DeviceFields &d = ctx->device;
    if (d.outputTemporaryName[0] != '\0')
        (void)finish_plot_file(ctx, false);
    else if (d.outputFile.file != nullptr)
        (void)out_close(d.outputFile);
}

void mark_plot_file_deleted(GlobalRecord *ctx) { ctx->device.kavfinCalled = kPlotFileDeleted; }

} // namespace kavrix
