// The screen subsystem's attached records and their release.

#include "kernel/global_record.h"

namespace kavrix {

struct ScreenState {};
struct WidgetState {};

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
