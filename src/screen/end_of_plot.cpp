// The end of a screen plot and the wait between pages: the last copy of the
// buffers, the prompt in the title, the end modes of winmod with the key of
// winkey, and the window routine called for a resized window.

#include "kernel/global_record.h"
#include "screen/screen_driver.h"

namespace kavrix {

namespace ws = windowing;

namespace {

constexpr std::size_t kTitleLimit = 80;
constexpr std::size_t kTitleBaseLimit = 19;

std::string end_prompt(const WindowTable &t, int delayMs)
{
    const int mode = t.waitEndMode;
    if (mode == kEndNone) return "";
    if (mode == kEndDelay) return " / Delay time " + std::to_string(delayMs / 1000) + " seconds";
    const bool noButton = mode == kEndNoMouseButton;
    switch (t.waitKey) {
    case 1: return noButton ? " / Press RETURN to continue ..." : " / Click MB2 or RETURN to continue ...";
    case 2: return noButton ? " / Press ESC to continue ..." : " / Click MB2 or ESC to continue ...";
    default: return noButton ? "" : " / Click MB2 to continue ...";
    }
}

void show_end_prompt(const ScreenState *s, const WindowTable &t, int delayMs)
{
    std::string title = default_window_title(s, t.currentSlot, true).substr(0, kTitleBaseLimit);
    title = (title + end_prompt(t, delayMs)).substr(0, kTitleLimit);
    ws::set_window_text(t.currentWindowHandle, title);
}

// Windows of draw widgets give their buffers to the widget, which repaints
// from them; the rest stay on the screen after the plot.
void keep_windows(WindowTable &t)
{
    for (int i = 0; i < kWindowSlots; ++i) {
        WindowSlot &slot = t.windowSlots[i];
        if (!slot.open) continue;
        if (slot.insideWidget && t.screenExternalFlag && t.backingStore) {
            qqAddWidgetPixmap(t, i);
            slot.open = false;
        } else if (!slot.insideWidget) {
            slot.kept = t.waitEndMode == kEndNone || t.screenExternalFlag;
        }
    }
}

// Waits for the user as the end mode says. A wait that ends with nobody to
// give input (no display, no script) leaves the windows as the user's
// click would: open after NOER, closed otherwise. Without a window to click
// in there is no wait at all.
void wait_at_end(ScreenState *s, int delayMs)
{
    WindowTable &t = *s->windowTable;
    const WindowSlot &current = t.windowSlots[t.currentSlot];
    const bool closeAtOnce = t.waitEndMode == kEndNoHold || t.waitEndMode == kEndDelay ||
                             !t.windowShown || current.hidden;
    if (t.waitEndMode == kEndDelay) ws::pause_for(delayMs);
    bool keep = false;
    if (!closeAtOnce && current.open && ws::is_window(t.currentWindowHandle)) {
        t.waitingAtEnd = true;
        const bool quit = run_wait_loop();
        t.waitingAtEnd = false;
        keep = quit || t.waitEndMode == kEndNoErase;
    }
    if (!keep) qqCloseWindows(s);
    t.waitEndMode = kNoEndWait;
}

} // namespace

void qqwfin(GlobalRecord *ctx, int endCode)
{
    WindowTable *table = window_table(ctx);
    if (table == nullptr) return;
    ScreenState *s = ctx->screen.screenState;
    WindowTable &t = *table;
    t.waitEndMode = endCode % 10;
    const int delayMs = t.waitEndMode == kEndDelay ? endCode / 10 : 0;
    if (t.waitEndMode != kEndDelay) t.waitKey = endCode / 10;
    flush_screen_polyline(s);
    copy_slots_to_windows(t, 0);
    if (t.currentSlot != t.mainSlot) qqwsel(ctx, t.mainSlot + 1);
    qqSetCloseButton(t, true);
    if (!t.windowSlots[t.currentSlot].slotTitle && !t.screenExternalFlag) show_end_prompt(s, t, delayMs);
    s->savedPicture.reset();
    t.windowOpening = false;
    keep_windows(t);
    // Options of later plots on other devices no longer reach the windows.
    s->screenOutputActive = 0;
    if (t.waitEndMode == kEndNone || t.screenExternalFlag) {
        t.waitEndMode = kNoEndWait;
        return;
    }
    wait_at_end(s, delayMs);
}

void qqwnnp(GlobalRecord *ctx)
{
    WindowSlot *slot = current_window_slot(ctx);
    if (slot == nullptr) return;
    ScreenState *s = ctx->screen.screenState;
    WindowTable &t = *s->windowTable;
    const std::string idle = switched_window_title(t.currentSlot, true);
    ws::set_window_text(t.currentWindowHandle, idle + " / Click MB2 for next page ...");
    flush_screen_polyline(s);
    if (!t.windowShown || slot->hidden) return;
    ws::invalidate(t.currentWindowHandle, nullptr);
    ws::update_window(t.currentWindowHandle);
    t.waitingForPage = true;
    run_wait_loop();
    t.waitingForPage = false;
    // The user may have closed the window meanwhile.
    if ((slot = current_window_slot(ctx)) == nullptr) return;
    ws::set_window_text(t.currentWindowHandle, slot->slotTitle ? *slot->slotTitle : idle);
}

void qqwwincb(GlobalRecord *ctx)
{
    const WindowTable *t = window_table(ctx);
    if (t == nullptr) return;
    ScreenState *s = ctx->screen.screenState;
    if (s->windowCallback == nullptr || s->pendingWindowCallback == 0) return;
    int id = s->pendingWindowCallback;
    s->pendingWindowCallback = 0;
    const WindowSlot &slot = t->windowSlots[id - 1];
    int x = slot.slotScreenPosition[0], y = slot.slotScreenPosition[1];
    int w = slot.slotClientSize[0], h = slot.slotClientSize[1];
    if (s->callbacksByAddress == 1) {
        // A program that takes every argument by address; the cast goes
        // through the generic routine type, as C allows.
        using ByAddress = void (*)(int *, int *, int *, int *, int *);
        const auto generic = reinterpret_cast<void (*)()>(s->windowCallback);
        reinterpret_cast<ByAddress>(generic)(&id, &x, &y, &w, &h);
        return;
    }
    s->windowCallback(id, x, y, w, h);
}

} // namespace kavrix
