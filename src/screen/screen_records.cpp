// The screen subsystem's block of the record: plot defaults, its part of
// reset, and the release of the attached records.

#include "kernel/global_record.h"

namespace kavrix {

struct ScreenState {};
struct WidgetState {};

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

void qqwfree(GlobalRecord *ctx)
{
    if (ctx == nullptr) return;
    delete ctx->screen.screenState;
    ctx->screen.screenState = nullptr;
}

void qqdfree(GlobalRecord *ctx)
{
    if (ctx == nullptr) return;
    delete ctx->screen.widgetState;
    ctx->screen.widgetState = nullptr;
}

} // namespace kavrix
