// The routines a program registers for the axis layer: the user projection,
// the pie segment routine and the window-size routine, kept in the thread's
// screen record and called from there.

#include "kernel/global_record.h"
#include "screen/screen_internal.h"

namespace kavrix {

bool qqwsetcb(GlobalRecord *ctx, ProjectionRoutine routine, int flag)
{
    ScreenState *s = qqInitGlobalVar(ctx, 1);
    if (s == nullptr) return false;
    if (flag == 1) s->projectionCallback = routine;
    return true;
}

bool qqspiecb(GlobalRecord *ctx, PieRoutine routine)
{
    ScreenState *s = qqInitGlobalVar(ctx, 1);
    if (s == nullptr) return false;
    s->pieCallback = routine;
    return true;
}

bool qqswincb(GlobalRecord *ctx, WindowRoutine routine, int flag)
{
    ScreenState *s = qqInitGlobalVar(ctx, 1);
    if (s == nullptr) return false;
    s->windowCallback = flag == 1 ? routine : nullptr;
    return true;
}

void qqwprjcb(GlobalRecord *ctx, double &x, double &y)
{
    const ScreenState *s = ctx->screen.screenState;
    if (s != nullptr && s->projectionCallback != nullptr) s->projectionCallback(&x, &y);
}

void qqwpiecb(GlobalRecord *ctx, PieSegment &g)
{
    const ScreenState *s = ctx->screen.screenState;
    if (s == nullptr || s->pieCallback == nullptr) return;
    if (s->callbacksByAddress == 1) {
        // Registered by a program that takes every argument by address; the
        // cast goes through the generic routine type, as C allows.
        const auto generic = reinterpret_cast<void (*)()>(s->pieCallback);
        const auto routine = reinterpret_cast<PieRoutineByAddress>(generic);
        routine(&g.segment, &g.value, &g.percentage, &g.radius, &g.offset, &g.angle, &g.labelX,
                &g.labelY, &g.draw, &g.annotate);
        return;
    }
    s->pieCallback(g.segment, g.value, g.percentage, &g.radius, &g.offset, &g.angle, &g.labelX,
                   &g.labelY, &g.draw, &g.annotate);
}

} // namespace kavrix
