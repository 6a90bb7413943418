// The screen driver's services as the device layer calls them, in a build
// without screen windows: opening a window fails, so no plot reaches the
// drawing services. Message boxes
// become lines on the message output, so that nothing is lost.

#include "kernel/global_record.h"

namespace kavrix {

int qqwini(GlobalRecord *, int, int &width, int &height)
{
    width = 0;
    height = 0;
    return 1;
}

void qqwfin(GlobalRecord *, int) {}

void qqwwincb(GlobalRecord *) {}

void qqwnnp(GlobalRecord *) {}

void qqwsbf(GlobalRecord *) {}

void qqwrow(GlobalRecord *, const std::uint8_t *, int, int, int, int) {}

void qqwmsg(GlobalRecord *ctx, const char *text, const char *title)
{
    std::string line = std::string(title) + ": " + text + "\n";
    qqprint(ctx, line.c_str());
}

int qqwsta(int) { return 0; }

void qqwscr(GlobalRecord *, int &a, int &b, int &c, int mode)
{
    a = 0;
    b = 0;
    if (mode != 1 && mode != 2) c = 0;
}

long widget_window(GlobalRecord *, long) { return -1; }

long qqdcxid(GlobalRecord *, long) { return 0; }

void set_application_type(GlobalRecord *ctx, int type) { ctx->screen.applicationType = type; }

void use_backing_store_for_external_window(GlobalRecord *ctx)
{
    if (ctx->screen.backingStoreMode != 3) ctx->screen.backingStoreMode = 0;
}

} // namespace kavrix
