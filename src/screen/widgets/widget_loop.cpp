// The widget loop and the ways out of it: wgfin shows the current main
// widget and dispatches the thread's messages until its window closes,
// then ends the level (its pictures, fonts and options); doevnt dispatches
// what is waiting; sendok takes the values and closes the dialog from a
// callback; sendmb ends the wait of a plot window; and a person's Quit
// ends the process once the thread's plot file is complete.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "screen/screen.h"
#include "screen/screen_driver.h"
#include "screen/widgets/widget_layout.h"
#include "screen/widgets/widget_procedures.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

namespace ws = windowing;

// Runs the level's loop until its main widget's window has gone. The quit
// message its destroy posts ends the loop; a window closed while a deeper
// level ran (which posts none) ends it when the loop comes back here. The
// loop also ends when nobody can answer (no display, no script) once what
// was already queued has been dispatched.
void run_level_loop(WidgetState *s, int level, ws::WindowHandle frame)
{
    WidgetRecordInUse inUse(s, &WidgetState::loopDepth);
    s->levelLoopRunning[level - 1] = 1;
    ws::Message message;
    for (;;) {
        if (!ws::is_window(frame) && (ws::queue_status() & ws::kQueueQuit) == 0) break;
        if (!ws::get_message(message)) break;
        ws::translate_message(message);
        ws::dispatch_message(message);
    }
    s->levelLoopRunning[level - 1] = 0;
}

// A loop that ended with its window still open (nobody to answer, a quit
// from elsewhere, sendok from a list's callback) ends as OK does.
void close_as_ok(WidgetState *s, ws::WindowHandle frame)
{
    if (!ws::is_window(frame)) return;
    qqSaveValues(s);
    s->exitOnDestroy = 0;
    s->quitPosted = 1;
    ws::destroy_window(frame);
}

// Step 8 of the loop's end: the fonts of swgfnt go with the outermost level.
void release_fonts(WidgetState *s)
{
    if (s->fontState == 0 || s->widgetLevel != 0) return;
    s->fonts.clear();
    if (s->fontState == 1 && s->standardFont != nullptr) {
        drawing::select_font(s->fontDC, s->standardFont);
        const drawing::TextMetrics metrics = drawing::text_metrics(s->fontDC);
        s->charWidth = metrics.averageCharWidth;
        s->lineHeight = metrics.height + metrics.externalLeading;
    }
    s->fontDC = drawing::DeviceContext{};
    s->currentFont.reset();
    s->fontState = 0;
}

// The widget of the enclosing level that had the focus when a deeper level
// opened has it again, so that the person types on where they were.
void give_back_level_focus(WidgetState *s)
{
    const int index = s->levelFocusWidgets[s->widgetLevel - 1];
    if (index <= 0 || index >= s->widgetCount) return;
    const ws::WindowHandle window = s->widgetWindows[static_cast<std::size_t>(index)];
    if (window == 0 || !ws::is_window(window)) return;
    ws::set_focus(window);
    s->focusWidget = index;
}

// Steps 6 to 9: the level is closed; the brushes, pictures and fonts of its
// widgets go, and an enclosing level becomes the current one again, with
// its focus.
void end_level(WidgetState *s)
{
    s->quitPosted = 0;
    s->exitOnDestroy = 1;
    s->widgetLevel = std::max(s->widgetLevel - 1, 0);
    s->mainSizeSet = s->mainPositionSet = s->marginsSet = 0;
    s->focusWidget = 0;
    if (s->widgetLevel == 0) s->widgetsClosed = 1;
    const int first = s->widgetLevel > 0 ? s->levelFirstWidget[s->widgetLevel - 1] : 0;
    for (int i = first; i < s->widgetCount; ++i) {
        WidgetEntry &e = s->widgetTable[static_cast<std::size_t>(i)];
        if (s->colourSet[kColourBackground] == 1) {
            s->widgetBrushes[static_cast<std::size_t>(i)] = drawing::Brush{};
            e.colourFlags = 0;
        }
        e.bitmap.reset();
        e.icon.reset();
    }
    release_fonts(s);
    if (s->widgetLevel == 0) return;
    const int main = s->levelMainIds[s->widgetLevel - 1] - 1;
    if (main < 0 || main >= s->widgetCount) return;
    s->mainClientWindow = s->widgetWindows[static_cast<std::size_t>(main)];
    s->mainFrameWindow = s->widgetTable[static_cast<std::size_t>(main)].outerWindow;
    s->menuBar = ws::window_menu(main_frame_of(*s, main));
    give_back_level_focus(s);
}

} // namespace

void end_process_for_quit()
{
    if (ws::unattended()) return;
    // The plot in progress is finished as kavfin would, without its wait.
    if (GlobalRecord *ctx = qqgglb(); ctx != nullptr && ctx->kernel.level > 0) {
        ctx->screen.windowEndMode = 3;
        ctx->screen.windowKey = 0;
        kavfin();
    }
    std::fflush(nullptr);
    std::exit(0);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void wgfin(void)
{
    WidgetState *s = qqInitWidgets("wgfin");
    if (s == nullptr) return;
    if (s->widgetsOpen == 0 || s->widgetsClosed == 1 || s->widgetLevel < 1) {
        show_widget_error(s, "No call to wgini before");
        return;
    }
    const int level = s->widgetLevel;
    // A callback of the running dialog asked for its loop once more: the
    // loop that runs goes on serving it.
    if (s->levelLoopRunning[level - 1] == 1) return;
    const int main = s->levelMainIds[level - 1] - 1;
    s->levelFirstWidget[level - 1] = s->widgetCount;
    size_and_show_main(s, true);
    s->mainSizeSet = s->mainPositionSet = 0;
    const ws::WindowHandle frame = main_frame_of(*s, main);
    run_level_loop(s, level, frame);
    close_as_ok(s, frame);
    end_level(s);
}

KAVRIX_API void doevnt(void)
{
    WidgetState *s = qqInitWidgets("doevnt");
    const GlobalRecord *ctx = qqgglb();
    if (s == nullptr || ctx == nullptr) return;
    const bool dialogOpen = s->widgetsOpen == 1 && s->widgetsClosed == 0;
    const bool screenPlot = ctx->kernel.level > 0 && ctx->device.deviceCode <= 100;
    if ((!dialogOpen && !screenPlot) || ws::queue_status() == 0) return;
    ws::Message message;
    while (ws::peek_message(message, true)) {
        // The quit message belongs to the loop below the caller.
        if (message.kind == ws::MessageKind::Quit) {
            ws::post_quit_message(static_cast<int>(message.first));
            return;
        }
        ws::translate_message(message);
        ws::dispatch_message(message);
    }
}

KAVRIX_API void sendok(void)
{
    WidgetState *s = qqInitWidgets("sendok");
    if (s == nullptr || s->widgetsOpen == 0 || s->widgetsClosed == 1) return;
    qqSaveValues(s);
    s->exitOnDestroy = 0;
    if (s->inListSelection == 1) {
        // The list's selection is still being handled: its window goes
        // when the loop has ended.
        s->quitPosted = 1;
        ws::post_quit_message(0);
        return;
    }
    ws::send_message(ws::Message{s->mainClientWindow, ws::MessageKind::Close});
}

KAVRIX_API void sendmb(void)
{
    if (qqInitWidgets("sendmb") == nullptr) return;
    qqwmb2(qqgglb());
}

} // extern "C"
