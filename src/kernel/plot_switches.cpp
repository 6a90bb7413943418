// Switches of the whole plot that belong to no drawing area: the reporting
// of points outside the axis scaling and the outlines of filled areas.

#include "kavrix.h"
#include "kernel/global_record.h"

using namespace kavrix;

extern "C" {

KAVRIX_API void nochek(void)
{
    GlobalRecord *ctx = chkini("nochek");
    ctx->kernel.checkPoints = 0;
}

KAVRIX_API void noarln(void)
{
    GlobalRecord *ctx = chkini("noarln");
    ctx->kernel.areaOutline = 0;
}

} // extern "C"
