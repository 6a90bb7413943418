// The screen subsystem's block of the record: plot defaults, its part of
// reset; its attached records: creation of the screen and memory-raster
// record with its start values, the per-plot reset of its options, and the
// release of the screen record (the widget folder releases its own).

#include <new>

#include "kernel/global_record.h"
#include "screen/screen_internal.h"
#include "screen/screen_driver.h"

namespace kavrix {

void fill_screen_plot_defaults(const GlobalRecord *, ScreenFields &out)
{
    out.pagwinSet = 0;
    out.windowEndMode = 0;
    out.windowKey = 0;
    out.windowType = 0;
    out.windowDelayMs = 10000;
    out.cursorShape = 1;
    out.cursorPosMode = 0;
    out.cursorUnits = 0;
}

void reset_screen_group(GlobalRecord *ctx, ResetGroup group)
{
    ScreenFields d{};
    fill_screen_plot_defaults(ctx, d);
    ScreenFields &s = ctx->screen;
    switch (group) {
    // WIND and WINS forget a window position; plots themselves keep it.
    case ResetGroup::Wind: s.windowPlacement = 0; break;
    case ResetGroup::Winm: restore_field(s.windowEndMode, d.windowEndMode); break;
    default: break;
    }
}

void reset_screen_plot_options(ScreenState *s)
{
    s->penWidth = 1;
    s->penCap = 2;
    s->penJoin = 2;
    s->rasterAlpha = 255;
    s->screenTransparentColour = -1;
    s->blendWithBackground = 1;
    s->screenLightingOn = 0;
    // The screen z-buffer keeps its depths in single precision.
    s->depthTolerance = static_cast<double>(0.001f);
    s->fontCodeSet = 0;
    s->pendingWindowCallback = 0;
    // A geometric pen with square caps and bevel joins.
    if (s->windowTable != nullptr) s->windowTable->penStyle = 0x11100;
    s->projectionCallback = nullptr;
    s->pieCallback = nullptr;
    s->windowCallback = nullptr;
}

ScreenState *qqInitGlobalVar(GlobalRecord *ctx, int mode)
{
    ScreenState *s = ctx->screen.screenState;
    if (s == nullptr) {
        s = new (std::nothrow) ScreenState();
        if (s == nullptr) return nullptr;
        s->callbacksByAddress = 1;
        reset_screen_plot_options(s);
        ctx->screen.screenState = s;
    }
    if ((mode == 0 || mode == 2) && s->windowTable == nullptr) {
        s->windowTable = new (std::nothrow) WindowTable();
        if (s->windowTable == nullptr) return nullptr;
        s->windowTable->penStyle = 0x11100;
    }
    return s;
}

void qqwfree(GlobalRecord *ctx)
{
    if (ctx == nullptr || ctx->screen.screenState == nullptr) return;
    release_bdf_fonts(ctx->screen.screenState);
    // The windows go first: closing them may run their procedures, which
    // look for the record.
    qqCloseWindows(ctx->screen.screenState);
    delete ctx->screen.screenState->windowTable;
    delete ctx->screen.screenState;
    ctx->screen.screenState = nullptr;
}

} // namespace kavrix
