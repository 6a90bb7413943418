// Draw widgets: wgdraw makes a child window of the plot window class inside
// a main widget, which setxid("WIDG") hands to the screen driver so that the
// next plot draws into it; the driver keeps the picture after the plot and
// repaints it. widget_window and qqdcxid are what setxid asks of the widgets.

#include "kavrix.h"
#include "kernel/global_record.h"
#include "screen/controls/controls.h"
#include "screen/screen.h"
#include "screen/widgets/widget_creation.h"
#include "screen/widgets/widget_layout.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

namespace ws = windowing;

// The scroll bars of a draw widget run over these positions.
constexpr int kDrawScrollRange = 100;

int draw_widget_width(const WidgetState &s, int parent)
{
    const WidgetEntry &p = s.widgetTable[static_cast<std::size_t>(parent)];
    const WidgetFrame *area = area_of(s, parent);
    if (p.layout == kLayoutVertical && area != nullptr) return area->areaWidth;
    return width_of_setting(s, s.defaultWidgetWidth);
}

// The widget's own background fills its window until a plot arrives. The
// window's class is shared by every thread, so its background stays.
void fill_with_own_background(const WidgetState &s, int index, ws::WindowHandle window)
{
    controls::WindowCanvas canvas(window);
    if (canvas.ready())
        drawing::fill_rect(canvas.dc(), canvas.area(),
                           s.widgetBrushes[static_cast<std::size_t>(index)]);
}

} // namespace

long widget_window(GlobalRecord *, long id)
{
    WidgetState *s = qqInitWidgets("gwgxid");
    if (s == nullptr || id < 1 || id > kMaxWidgetEntries) return -1;
    const int index = static_cast<int>(id) - 1;
    if (qqCheckInit(s) != 0 || qqCheckID(s, index) != 0) return -1;
    // Menus, menu entries and file buttons keep menus in their slot, whose
    // numbers may meet those of windows.
    const int type = s->widgetTable[static_cast<std::size_t>(index)].widgetType;
    if (type == kWidgetPopupMenu || type == kWidgetMenuEntry || type == kWidgetFileButton)
        return -1;
    // The whole handle: a number of the window's slot alone could reach a
    // window that took the slot over.
    return static_cast<long>(s->widgetWindows[static_cast<std::size_t>(index)]);
}

long qqdcxid(GlobalRecord *ctx, long window)
{
    const WidgetState *s = ctx != nullptr ? ctx->screen.widgetState : nullptr;
    if (s == nullptr || window == 0) return 0;
    for (int i = 0; i < s->widgetCount; ++i)
        if (s->widgetTable[static_cast<std::size_t>(i)].widgetType == kWidgetDraw &&
            s->widgetWindows[static_cast<std::size_t>(i)] == static_cast<ws::WindowHandle>(window))
            return s->widgetTable[static_cast<std::size_t>(i)].value;
    return 0;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int wgdraw(int parent)
{
    WidgetState *s = qqInitWidgets("wgdraw");
    if (s == nullptr) return -1;
    const int d = add_widget_entry(s, parent, kWidgetDraw);
    if (d < 0) return -1;
    s->drawWidgetsPresent = 1;
    const int p = widget_index(parent);
    int height = 0;
    if (s->widgetTable[static_cast<std::size_t>(p)].layout != kLayoutForm)
        height = layout_pixels(
            static_cast<long long>(draw_widget_width(*s, p) * static_cast<double>(s->drawScale)));
    const ws::Rect frame = place_widget(s, d, height);
    WidgetEntry &e = s->widgetTable[static_cast<std::size_t>(d)];
    e.value = s->drawScroll;
    ws::WindowParams params;
    params.className = kDrawWidgetClass;
    params.style = ws::kStyleChild | ws::kStyleVisible | (s->widgetFrame ? ws::kStyleBorder : 0) |
                   (s->drawScroll ? ws::kStyleHorizontalScroll | ws::kStyleVerticalScroll : 0);
    params.x = frame.left;
    params.y = frame.top;
    params.width = frame.width();
    params.height = frame.height();
    params.parent = s->mainClientWindow;
    params.controlId = d;
    const ws::WindowHandle window = ws::create_window(params);
    s->widgetWindows[static_cast<std::size_t>(d)] = window;
    e.pixelWidth = frame.width();
    e.pixelHeight = frame.height();
    if (e.colourFlags & kOwnBackground) fill_with_own_background(*s, d, window);
    if (s->drawScroll) {
        ws::set_scroll_range(window, ws::ScrollBar::Horizontal, 0, kDrawScrollRange);
        ws::set_scroll_range(window, ws::ScrollBar::Vertical, 0, kDrawScrollRange);
    }
    return d + 1;
}

} // extern "C"
