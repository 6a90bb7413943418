// Options of the output: buffering of screen output (bufmod), the HPGL plot
// mode (hpgmod), PDF compression and buffering (pdfmod), drawing into a
// caller's window, pixmap or widget (setxid) and the library directory
// (kavenv), and the identifiers of the window layer read back (getxid,
// getdsp). The plot file name (setfil) belongs to the device layer.
//
// Items are compared by their first four letters, upper-cased, with the one
// word each routine allows.

#include <cstring>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Whether item starts with the four letters of word, in any case; else
// warning 2 with the item.
bool item_is(GlobalRecord *ctx, const char *item, const char *word)
{
    return jqqind(ctx, word, 1, item) == 1;
}

bool names_none(const char *path)
{
    static constexpr char kNone[] = "NONE";
    for (int i = 0; i < 4; ++i) {
        const char c = path[i];
        if (c == '\0') return false;
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        if (upper != kNone[i]) return false;
    }
    return true;
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void bufmod(const char *mode, const char *item)
{
    GlobalRecord *ctx = chkini("bufmod");
    if (!item_is(ctx, item, "SEND")) return;
    if (const int k = jqqind(ctx, "OFF +ON  ", 2, mode)) ctx->kernel.bufferMode = k - 1;
}

KAVRIX_API void hpgmod(const char *mode, const char *item)
{
    GlobalRecord *ctx = jqqlev(0, 0, "hpgmod");
    if (ctx == nullptr || !item_is(ctx, item, "PLOT")) return;
    if (const int k = jqqind(ctx, "STAN+ARIS", 2, mode)) ctx->kernel.hpglMode = k - 1;
}

KAVRIX_API void pdfmod(const char *mode, const char *item)
{
    GlobalRecord *ctx = jqqlev(0, 0, "pdfmod");
    if (ctx == nullptr) return;
    const int which = jqqind(ctx, "COMP+BUFF", 2, item);
    if (which == 0) return;
    const int k = jqqind(ctx, "OFF +ON  ", 2, mode);
    if (k == 0) return;
    const int bit = which == 1 ? 1 : 2;
    KernelFields &kf = ctx->kernel;
    kf.pdfMode = k == 2 ? (kf.pdfMode | bit) : (kf.pdfMode & ~bit);
}

KAVRIX_API void setxid(int id, const char *kind)
{
    GlobalRecord *ctx = jqqlev(0, 3, "setxid");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, "NONE+WIND+PIXM+WIDG", 4, kind) - 1;
    if (k < 0) return;
    long window = id;
    if (k == 3) {
        window = widget_window(ctx, id);
        if (window == -1) return;
    }
    const int option = k == 3 ? 1 : k;
    qqwext(ctx, option, static_cast<int>(window));
    if (k == 3) use_widget_window(ctx, window);
    const long widget_value = k == 0 ? 0 : qqdcxid(ctx, window);
    qqwwid(ctx, 5, static_cast<int>(widget_value), 1);
    use_backing_store_for_external_window(ctx);
}

KAVRIX_API void kavenv(const char *path)
{
    GlobalRecord *ctx = jqqlev(0, 3, "kavenv");
    if (ctx == nullptr) return;
    KernelFields &k = ctx->kernel;
    if (path == nullptr || names_none(path)) {
        k.kavenvSet = 0;
        return;
    }
    // A directory longer than the field is refused: cut, it would name another one.
    if (std::strlen(path) >= sizeof k.kavenvPath) {
        warnin(ctx, 2);
        return;
    }
    copy_field(k.kavenvPath, path);
    k.kavenvSet = 1;
}

KAVRIX_API int getxid(const char *kind)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getxid");
    if (ctx == nullptr) return 0;
    const int k = jqqind(ctx, "WIND+SCRE+PIXM", 3, kind);
    if (k == 0) return -1;
    int id = -1;
    qqwxid(ctx, k - 1, id);
    return id;
}

KAVRIX_API const char *getdsp(void)
{
    static constexpr const char *kDisplayNames[] = {"NONE", "XWIN", "WIND", "MAC"};
    int kind = 0;
    qqwchk(kind);
    return kind >= 0 && kind <= 3 ? kDisplayNames[kind] : kDisplayNames[0];
}

} // extern "C"
