// Pages and the screen driver's glue: newpag, erase and pagera, pushing
// buffered screen output (sendbf, winupd), winini and qqlang, the option
// interface (qqwext, qqwxid), and the byte routines of the map and CGM
// readers.

#include <cstdint>

#include "device/devices.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr int kEndModeNone = 2;
constexpr int kEndModeNoHold = 3;

// Display kinds of the window layer: 0 none, 1 X windows, 2 Windows, 3 Mac.
// The window layer here is the Windows-style one.
constexpr int kDisplayWindows = 2;

void erase_picture(GlobalRecord *ctx)
{
    qqstrk(ctx);
    if (ctx->device.deviceCode <= 200) {
        // The screen clears in colour 0, which becomes its current colour;
        // the plot's colour is taken back for what is drawn next.
        qqwers(ctx);
        qqwclr(ctx, ctx->device.currentColour);
    }
    if (is_raster_device(ctx->device.deviceCode)) qqvers(ctx);
    const VectorWriter *writer = active_writer(ctx);
    if (writer != nullptr && writer->erase != nullptr) writer->erase(ctx);
}

} // namespace

void send_buffered_output(GlobalRecord *ctx)
{
    if (ctx->kernel.level >= 1) stroke_carrying_last_point(ctx);
    if (ctx->device.deviceCode <= 200) qqwsbf(ctx);
}

void qqwext(GlobalRecord *ctx, int code, int value)
{
    qqwwid(ctx, code, value, 1);
    if (code == 0 || code == 1) ctx->device.externalWindowMode = code;
}

void qqwxid(GlobalRecord *ctx, int code, int &value) { value = qqwwid(ctx, code, 0, 0); }

void qqwnpg(GlobalRecord *ctx) { qqwnnp(ctx); }

void qqlang(int n)
{
    GlobalRecord *ctx = jqqlev(1, 3, "qqlang");
    if (ctx == nullptr) return;
    // Any other value would leave the callback convention undefined.
    if (jqqval(ctx, n, 0, 1) != 0) return;
    qqwwid(ctx, kScreenCallbacksByValue, n, 1);
}

void qqwchk(int &kind) { kind = kDisplayWindows; }

const char *gusrid() { return ""; }

void kavlog() {}

void cmap(GlobalRecord *, int, int, int, int) {}

int qqgmap(GlobalRecord *, std::int32_t *buffer, int n, std::FILE *file)
{
    if (buffer == nullptr || n <= 0 || file == nullptr) return 1;
    const std::size_t got = std::fread(buffer, sizeof(std::int32_t), static_cast<std::size_t>(n), file);
    if (got < static_cast<std::size_t>(n)) {
        for (std::size_t i = got; i < static_cast<std::size_t>(n); ++i) buffer[i] = 0;
        return 1;
    }
    return 0;
}

void gbyt01(int word, int &low, int &high)
{
    low = static_cast<std::int8_t>(word & 0xFF);
    high = static_cast<std::int8_t>((word >> 8) & 0xFF);
}

bool gbyte2(GlobalRecord *ctx, std::FILE *file, int &word, int &reload, int &index,
            std::uint16_t *buffer)
{
    constexpr int kWords = 40;
    if (index >= kWords || reload == 1) {
        unsigned char bytes[2 * kWords] = {};
        const std::size_t got = file != nullptr ? std::fread(bytes, 1, sizeof bytes, file) : 0;
        if (got < 2) {
            // A truncated metafile ends the reading, not the program.
            qqerror(ctx, 194, "Unexpected end of CGM file");
            return false;
        }
        for (int i = 0; i < kWords; ++i)
            buffer[i] = static_cast<std::uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
        index = 0;
        reload = 0;
    }
    word = static_cast<std::int16_t>(buffer[index++]);
    return true;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void newpag(void)
{
    GlobalRecord *ctx = jqqlev(1, 1, "newpag");
    if (ctx == nullptr) return;
    qqstrk(ctx);
    count_new_page(ctx);
    if (is_screen_device(ctx->device.deviceCode)) {
        const int end_mode = ctx->screen.windowEndMode;
        if (end_mode != kEndModeNone && end_mode != kEndModeNoHold) qqwnpg(ctx);
        erase_picture(ctx);
        return;
    }
    const VectorWriter *writer = active_writer(ctx);
    if (writer != nullptr && writer->new_page != nullptr) writer->new_page(ctx);
}

KAVRIX_API void erase(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "erase");
    if (ctx == nullptr) return;
    erase_picture(ctx);
}

KAVRIX_API void pagera(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "pagera");
    if (ctx == nullptr) return;
    const KernelFields &k = ctx->kernel;
    qqmove(ctx, 0, 0);
    qqdraw(ctx, 0, k.pageHeight);
    qqdraw(ctx, k.pageWidth, k.pageHeight);
    qqdraw(ctx, k.pageWidth, 0);
    qqdraw(ctx, 0, 0);
}

KAVRIX_API void sendbf(void)
{
    GlobalRecord *ctx = jqqlev(0, 3, "sendbf");
    if (ctx == nullptr) return;
    send_buffered_output(ctx);
}

KAVRIX_API void winupd(void)
{
    GlobalRecord *ctx = jqqlev(0, 3, "winupd");
    if (ctx == nullptr) return;
    if (ctx->device.deviceCode <= 200) qqwsbf(ctx);
}

KAVRIX_API void winini(void)
{
    GlobalRecord *ctx = jqqlev(0, 0, "winini");
    if (ctx == nullptr) return;
    set_application_type(ctx, 1);
}

} // extern "C"
