// The screen driver's smaller services to the device layer: the
// end-of-plot message box (on standard error when nobody can see it),
// window states, the screen query and the answers for
// external windows and widgets.

#include "kernel/global_record.h"
#include "screen/gl/gl_canvas.h"
#include "screen/screen_driver.h"
#include "screen/x11/x11_presenter.h"

namespace kavrix {

void qqwmsg(GlobalRecord *, const char *text, const char *title)
{
    windowing::message_box(windowing::BoxRequest{0, text, title});
}

int qqwsta(int window)
{
    // Window 0 asks whether OpenGL windows can be made; without them GL
    // plots open an ordinary window of screen size.
    if (window == 0) return gl::contexts_available() ? 1 : 0;
    return window_is_open(qqgglb(), window);
}

void qqwscr(GlobalRecord *ctx, int &a, int &b, int &c, int mode)
{
    const WindowTable *t = window_table(ctx);
    const bool opened = t != nullptr && t->paletteCreated;
    if (mode == 1 || mode == 2) {
        a = 0;
        b = 0;
        if (!opened) return;
        drain_messages();
        c = 0;
        if ((t = window_table(ctx)) == nullptr || !windowing::is_window(t->currentWindowHandle)) return;
        const windowing::Rect r = mode == 1 ? windowing::client_rect(t->currentWindowHandle)
                                            : windowing::screen_rect(t->currentWindowHandle);
        a = mode == 1 ? r.width() : r.left;
        b = mode == 1 ? r.height() : r.top;
        return;
    }
    // A screen plot that is open gives the screen it is on. Outside one the
    // display a plot would open on is asked (the last plot may have been of
    // hidden windows, on the window layer's own screen); without a display,
    // the window layer's screen stands in.
    const ScreenState *s = ctx->screen.screenState;
    if (opened && s->screenOutputActive == 1) {
        a = s->displayWidth;
        b = s->displayHeight;
        c = s->displayDepth;
        return;
    }
    if (x11::display_screen(a, b, c)) return;
    a = windowing::screen_metric(windowing::Metric::ScreenWidth);
    b = windowing::screen_metric(windowing::Metric::ScreenHeight);
    c = windowing::screen_metric(windowing::Metric::ColourDepth);
}

void use_widget_window(GlobalRecord *ctx, long window)
{
    WindowTable *t = window_table(ctx);
    if (t != nullptr) t->externalWindowHandle = static_cast<windowing::WindowHandle>(window);
}

void set_application_type(GlobalRecord *ctx, int type) { ctx->screen.applicationType = type; }

void use_backing_store_for_external_window(GlobalRecord *ctx)
{
    if (ctx->screen.backingStoreMode != 3) ctx->screen.backingStoreMode = 0;
}

} // namespace kavrix
