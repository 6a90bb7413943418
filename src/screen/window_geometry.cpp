// Where plot windows open and how large: sizes from the page's proportions
// (within the screen) or the caller's request fitted to the screen, and the
// corner of each screen device (XWIN bottom right, XWI2 top right, XWI3 top
// left, XWI4 bottom left, XWI5 centred, XWI6 to XWI8 cascading from the top
// left, as far as the screen lets).

#include <algorithm>

#include "kernel/kernel.h"
#include "screen/platform/window_system.h"
#include "screen/screen_driver.h"

namespace kavrix {

namespace ws = windowing;

WindowFrame plot_window_frame(bool popup)
{
    if (popup) return WindowFrame{};
    return WindowFrame{ws::screen_metric(ws::Metric::SizingFrameWidth),
                       ws::screen_metric(ws::Metric::SizingFrameHeight),
                       ws::screen_metric(ws::Metric::CaptionHeight)};
}

void fit_window_to_screen(const WindowFrame &f, int screenW, int screenH, int &width, int &height)
{
    // In 64 bits: a caller may ask for any size up to the largest int.
    if (screenW < width + 2LL * f.x) width = screenW - 2 * f.x;
    if (screenH < height + 2LL * f.y + f.caption) height = screenH - 2 * f.y - f.caption;
}

void window_size_from_page(const WindowFrame &f, int screenW, int screenH, int deviceCode,
                           int pageW, int pageH, int &width, int &height)
{
    const double ratio = static_cast<double>(std::max(pageW, 1)) / std::max(pageH, 1);
    const int widest = screenW - 2 * f.x, tallest = screenH - f.caption - 2 * f.y;
    if (pageW > pageH) {
        width = deviceCode == 80 ? widest : 2 * screenW / 3;
        height = trunc_to_int(width / ratio);
    } else {
        height = deviceCode == 80 ? tallest : 2 * screenH / 3;
        width = trunc_to_int(ratio * height);
    }
    // A page less elongated than the screen (a landscape page on a wide
    // screen) would reach beyond the screen's other edge: the window keeps
    // the page's proportions within the screen instead, so that every part of
    // the plot stays visible.
    if (height > tallest) {
        height = tallest;
        width = trunc_to_int(ratio * height);
    }
    if (width > widest) {
        width = widest;
        height = trunc_to_int(width / ratio);
    }
}

namespace {

bool right_edge(int justify, int code)
{
    if (justify == 1 || justify == 2) return true;
    return justify == 0 && (code == 72 || code == 73 || code == 80 || code == 81);
}

bool bottom_edge(int justify, int code)
{
    if (justify == 1 || justify == 4) return true;
    return justify == 0 && (code == 72 || code == 75 || code == 80 || code == 81);
}

bool centred(int justify, int code) { return justify == 5 || (justify == 0 && code == 76); }

bool cascaded(int justify, int code) { return justify == 0 && code >= 77 && code <= 79; }

} // namespace

void window_position(const WindowFrame &f, int screenW, int screenH, int deviceCode, int justify,
                     int width, int height, int &x, int &y)
{
    const int j = justify, code = deviceCode;
    x = 0;
    if (right_edge(j, code)) x = screenW - width - 2 * f.x;
    else if (centred(j, code)) x = (screenW - width) / 2 - f.x;
    else if (cascaded(j, code)) x = (code - 76) * screenW / 16 + f.x;
    y = 0;
    if (bottom_edge(j, code)) y = screenH - height - 2 * f.y - f.caption;
    else if (centred(j, code)) y = (screenH - height) / 2 - f.y - f.caption / 2;
    else if (cascaded(j, code)) y = f.caption + f.y + (code - 76) * screenH / 16 - 1;
    // A cascaded window whose step would take its frame past the screen's
    // right or bottom edge goes back up or left as far as it must: every
    // window the devices place lies, frame included, on the screen.
    x = static_cast<int>(std::min<long long>(x, screenW - (width + 2LL * f.x)));
    y = static_cast<int>(std::min<long long>(y, screenH - (height + 2LL * f.y + f.caption)));
    if (x < 0) x = 0;
    if (y < 0) y = 0;
}

} // namespace kavrix
