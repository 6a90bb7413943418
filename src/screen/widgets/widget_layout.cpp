// Where widgets go: the first-use set-up of the widget classes and of the
// record's metrics and spacings, the place of each new widget in its
// parent's layout (vertical, horizontal or FORM) with the growth of the
// parent's area and of the main widget's content, the sizing and showing of
// a main widget, and the layout setters swgwth, swgspc, swgstp and swgdrw.

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "screen/drawing/standard_look.h"
#include "screen/screen.h"
#include "screen/screen_driver.h"
#include "screen/widgets/widget_creation.h"
#include "screen/widgets/widget_layout.h"
#include "screen/widgets/widget_procedures.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

namespace ws = windowing;

// The icon of the widget classes lives as long as the classes.
std::intptr_t widget_class_icon(int iconId)
{
    constexpr int kSystemIcons = drawing::kLastSystemIcon - drawing::kFirstSystemIcon + 1;
    static drawing::Icon systemIcons[kSystemIcons];
    if (iconId < drawing::kFirstSystemIcon || iconId > drawing::kLastSystemIcon) return 0;
    drawing::Icon &icon = systemIcons[iconId - drawing::kFirstSystemIcon];
    if (icon.image.width == 0 && !drawing::system_icon(iconId, 32, icon)) return 0;
    return reinterpret_cast<std::intptr_t>(&icon);
}

void register_widget_classes(int iconId)
{
    const std::uint32_t face = drawing::system_colour_rgb(drawing::SystemColour::Face);
    const std::intptr_t icon = widget_class_icon(iconId);
    ws::register_window_class(ws::WindowClass{kMainWidgetClass, KavWidget, ws::kClassRedrawOnResize,
                                              face, ws::CursorShape::Arrow, icon});
    ws::register_window_class(ws::WindowClass{kDrawWidgetClass, KavProc, ws::kClassRedrawOnResize,
                                              face, ws::CursorShape::Arrow, icon});
    ws::register_window_class(ws::WindowClass{kTableWidgetClass, KavWidget,
                                              ws::kClassRedrawOnResize, face,
                                              ws::CursorShape::Arrow, icon});
}

void read_screen_metrics(WidgetState &s)
{
    s.screenWidth = ws::screen_metric(ws::Metric::ScreenWidth);
    s.screenHeight = ws::screen_metric(ws::Metric::ScreenHeight);
    s.titleHeight = ws::screen_metric(ws::Metric::CaptionHeight);
    s.frameWidth = ws::screen_metric(ws::Metric::SizingFrameWidth);
    s.frameHeight = ws::screen_metric(ws::Metric::SizingFrameHeight);
}

// The controls draw in the standard font until a widget is given another,
// so the layout measures that font.
void measure_standard_font(WidgetState &s)
{
    drawing::DeviceContext dc = drawing::memory_context(nullptr);
    drawing::select_font(dc, drawing::standard_font());
    const drawing::TextMetrics metrics = drawing::text_metrics(dc);
    s.charWidth = metrics.averageCharWidth;
    s.lineHeight = metrics.height + metrics.externalLeading;
}

short spacing_pixels(const WidgetState &s, float spacing, int unit)
{
    const double pixels = spacing < -0.001f ? -static_cast<double>(spacing) * s.screenWidth / 100.0
                                            : static_cast<double>(spacing) * unit;
    const double limit = std::numeric_limits<short>::max();
    return static_cast<short>(std::clamp(pixels, -limit, limit));
}

// Entries that a layout places: menus, their entries and separators and the
// file buttons (items of a "File" menu) take no room.
bool placed_by_layout(const WidgetEntry &e)
{
    return e.widgetType != kWidgetPopupMenu && e.widgetType != kWidgetMenuEntry &&
           e.widgetType != kWidgetMenuSeparator && e.widgetType != kWidgetFileButton;
}

// Parents come before their children in the table.
bool lies_inside(const WidgetState &s, int index, int ancestor)
{
    while (index > ancestor) index = s.widgetTable[static_cast<std::size_t>(index)].parentIndex;
    return index == ancestor;
}

bool boxes_meet(const ws::Rect &a, const ws::Rect &b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The lowest bottom (or rightmost edge) of the boxes placed inside the
// container, provided one of them meets `box`; -1 when none does.
int reach_met_by(const WidgetState &s, int container, const ws::Rect &box, bool downwards)
{
    bool met = false;
    int reach = -1;
    for (int i = container + 1; i < s.widgetCount; ++i) {
        const ws::Rect &placed = s.widgetTable[static_cast<std::size_t>(i)].layoutBox;
        if (placed.empty() || !lies_inside(s, i, container)) continue;
        met = met || boxes_meet(placed, box);
        reach = std::max(reach, downwards ? placed.bottom : placed.right);
    }
    return met ? reach : -1;
}

void store_positive_option(WidgetState *s, float &field, double x)
{
    if (!(x > 0.0)) {
        show_widget_error(s, "Non positive paramter");
        return;
    }
    field = static_cast<float>(std::min(x, static_cast<double>(std::numeric_limits<float>::max())));
}

} // namespace

// The entry before `from` (down to 1) placed in the same parent, or -1.
int previous_sibling(const WidgetState &s, int parentIndex, int from)
{
    for (int i = std::min(from, s.widgetCount - 1); i >= 1; --i) {
        const WidgetEntry &e = s.widgetTable[static_cast<std::size_t>(i)];
        if (e.parentIndex == parentIndex && placed_by_layout(e)) return i;
    }
    return -1;
}

const WidgetFrame *area_of(const WidgetState &s, int index)
{
    if (index < 0) return nullptr;
    const WidgetEntry &e = s.widgetTable[static_cast<std::size_t>(index)];
    if (e.widgetType != kWidgetMain && e.widgetType != kWidgetContainer) return nullptr;
    return e.frame.get();
}

// A container's area grows only with the widgets placed directly in it:
// rows and columns nested inside it may reach further, so the next child
// of its parent could land on them. Layouts whose widgets lie apart keep
// their places; only a child that would overlap moves.
void move_past_container(const WidgetState &s, WidgetFrame &f, int sibling, bool column,
                         const ws::Rect &box, int gaps)
{
    const int reach = reach_met_by(s, sibling, box, column);
    if (reach < 0) return;
    if (column)
        f.nextY =
            std::max(f.nextY, layout_pixels(reach + static_cast<long long>(s.widgetMargins[3]) +
                                            gaps * static_cast<long long>(s.vSpacingPixels)));
    else
        f.nextX =
            std::max(f.nextX, layout_pixels(reach + static_cast<long long>(s.widgetMargins[2]) +
                                            gaps * static_cast<long long>(s.hSpacingPixels)));
}

int layout_pixels(long long value)
{
    return static_cast<int>(std::clamp(value, -kLayoutLimit, kLayoutLimit));
}

int width_of_setting(const WidgetState &s, long long n)
{
    if (n > 0) return layout_pixels(n * s.charWidth);
    return layout_pixels(-n * s.screenWidth / 100);
}

void set_spacing_pixels(WidgetState &s)
{
    s.hSpacingPixels = spacing_pixels(s, s.widgetSpacing[0], s.charWidth);
    s.vSpacingPixels = spacing_pixels(s, s.widgetSpacing[1], s.lineHeight);
}

void qqInitApp(WidgetState *s)
{
    static std::once_flag classes;
    std::call_once(classes, [s] { register_widget_classes(s->iconId); });
    // The screen may change between dialogs (a display chosen meanwhile).
    read_screen_metrics(*s);
    if (s->appReady == 1) return;
    s->appReady = 1;
    if (s->titleSet == 0) s->mainTitle.clear();
    if (s->fontState == 0) measure_standard_font(*s);
    if (s->mainSizeSet == 0) {
        s->mainWidth = layout_pixels(20LL * s->charWidth);
        s->mainHeight = s->lineHeight;
    }
    if (s->mainPositionSet == 0) s->mainX = s->mainY = 0;
    set_spacing_pixels(*s);
    s->firstWidgetY = s->vSpacingPixels;
    s->firstWidgetX = static_cast<short>(s->hSpacingPixels / 2);
}

int qqGetWidgetFrame(WidgetState *s, int parentIndex, int &x, int &y, int &width, int &height)
{
    WidgetEntry &p = s->widgetTable[static_cast<std::size_t>(parentIndex)];
    WidgetFrame &f = *p.frame;
    const long long left = s->widgetMargins[0], top = s->widgetMargins[1];
    const long long right = s->widgetMargins[2], bottom = s->widgetMargins[3];
    const long long hSpacing = s->hSpacingPixels, vSpacing = s->vSpacingPixels;
    long long lx = 0, ly = 0, lw = 0, lh = height;
    if (p.layout == kLayoutForm) {
        lx = s->mainX;
        ly = s->mainY;
        if (p.widgetType == kWidgetContainer) {
            lx += f.areaX;
            ly += f.areaY;
        }
        lw = s->mainWidth;
        lh = s->mainHeight;
    } else {
        const bool column = p.layout == kLayoutVertical;
        lw = column ? f.areaWidth : width_of_setting(*s, s->defaultWidgetWidth);
        // A container before the widget has grown with its children: the
        // widget starts below (or beside) its whole area, and past whatever
        // nested in it reaches further and would lie under the widget.
        const int sibling = previous_sibling(*s, parentIndex, s->widgetCount - 2);
        if (const WidgetFrame *area = area_of(*s, sibling)) {
            if (column)
                f.nextY = layout_pixels(static_cast<long long>(f.nextY) + area->areaHeight);
            else
                f.nextX = layout_pixels(static_cast<long long>(f.nextX) + area->areaWidth);
            const ws::Rect box{layout_pixels(f.nextX + left), layout_pixels(f.nextY + top),
                               layout_pixels(f.nextX + left + lw),
                               layout_pixels(f.nextY + top + lh)};
            move_past_container(*s, f, sibling, column, box, 1);
        }
        lx = f.nextX;
        ly = f.nextY;
        if (column) {
            f.nextY = layout_pixels(f.nextY + vSpacing + lh + top + bottom);
        } else {
            f.nextX = layout_pixels(f.nextX + hSpacing + lw + left + right);
            // A row pushes the column it stands in below its tallest widget.
            if (p.widgetType == kWidgetContainer) {
                WidgetEntry &g = s->widgetTable[static_cast<std::size_t>(p.parentIndex)];
                if (g.layout == kLayoutVertical && g.frame != nullptr)
                    g.frame->nextY =
                        std::max(g.frame->nextY, layout_pixels(ly + lh + vSpacing + top + bottom));
            }
        }
    }
    lx += left;
    ly += top;
    s->contentWidth = std::max(s->contentWidth, layout_pixels(lx + lw + right));
    s->contentHeight = std::max(s->contentHeight, layout_pixels(ly + lh + bottom));
    if (p.fixedSize == 0) {
        if (p.layout == kLayoutVertical) {
            f.areaHeight = layout_pixels(f.areaHeight + vSpacing + lh);
        } else if (p.layout == kLayoutHorizontal) {
            f.areaWidth = layout_pixels(f.areaWidth + hSpacing + lw);
        } else {
            f.areaHeight = std::max(f.areaHeight, layout_pixels(static_cast<long long>(s->mainY) +
                                                                s->mainHeight + vSpacing));
            f.areaWidth = std::max(f.areaWidth, layout_pixels(static_cast<long long>(s->mainX) +
                                                              s->mainWidth + hSpacing));
        }
    }
    x = layout_pixels(lx);
    y = layout_pixels(ly);
    width = layout_pixels(lw);
    height = layout_pixels(lh);
    s->widgetTable[static_cast<std::size_t>(s->widgetCount - 1)].layoutBox =
        ws::Rect{x, y, layout_pixels(lx + lw), layout_pixels(ly + lh)};
    return 0;
}

int menu_bar_window_width(ws::WindowHandle window)
{
    const std::vector<ws::MenuItem> items = ws::menu_items(ws::window_menu(window));
    if (items.empty()) return 0;
    const int barWidth = drawing::menu_bar_item_boxes(items, ws::Rect{}).back().right;
    return ws::frame_for_client(ws::window_style(window), true, barWidth, 0).width();
}

void keep_menu_bar_in_view(ws::WindowHandle window, bool centred)
{
    const ws::Rect frame = ws::window_rect(window);
    const int needed = menu_bar_window_width(window);
    if (frame.width() >= needed) return;
    const int x =
        centred ? layout_pixels(frame.left - (needed - static_cast<long long>(frame.width())) / 2)
                : frame.left;
    ws::move_window(window, x, frame.top, needed, frame.height());
}

void size_and_show_main(WidgetState *s, bool flushDrawWidgets)
{
    if (s->widgetLevel < 1 || s->widgetLevel > kWidgetLevels) return;
    const int index = s->levelMainIds[s->widgetLevel - 1] - 1;
    if (index < 0 || index >= s->widgetCount) return;
    const WidgetEntry &main = s->widgetTable[static_cast<std::size_t>(index)];
    const ws::WindowHandle window = s->mainClientWindow;
    if (main.fixedSize == 0 && s->mainShown == 0) {
        s->contentWidth = layout_pixels(static_cast<long long>(s->contentWidth) + s->firstWidgetX);
        s->contentHeight =
            layout_pixels(static_cast<long long>(s->contentHeight) + s->firstWidgetY);
        if (main.outerWindow != 0) {
            ws::move_window(window, 0, 0, s->contentWidth, s->contentHeight);
        } else {
            // Room for the frame, the caption and the menu bar.
            s->contentWidth = layout_pixels(s->contentWidth + 2LL * s->frameWidth);
            s->contentHeight =
                layout_pixels(s->contentHeight + 2LL * (s->titleHeight + s->frameHeight));
            s->contentWidth = std::max(s->contentWidth, menu_bar_window_width(window));
            const ws::Rect frame = ws::window_rect(window);
            ws::Rect sized{frame.left, frame.top, layout_pixels(frame.left + s->contentWidth),
                           layout_pixels(frame.top + s->contentHeight)};
            if (s->centreThisMain == 1)
                sized =
                    ws::centred_frame(ws::window_style(window), s->contentWidth, s->contentHeight);
            ws::move_window(window, sized.left, sized.top, sized.width(), sized.height());
        }
    }
    if (s->mainShown == 1) return;
    // Main widgets of a given size and the frames of scrolled ones as well.
    const ws::WindowHandle frame = main.outerWindow != 0 ? main.outerWindow : window;
    keep_menu_bar_in_view(frame, s->centreThisMain == 1);
    if (main.placedByLayer) ws::keep_in_placement_area(frame);
    const bool drawWidgets = flushDrawWidgets && s->drawWidgetsPresent == 1;
    if (drawWidgets) s->drawWidgetsPresent = 0;
    select_opening_focus_text(s, window);
    ws::show_window(window, ws::ShowCommand::Show);
    ws::update_window(window);
    s->mainShown = 1;
    if (drawWidgets) {
        qqwsbf(qqgglb());
        s->drawWidgetsPresent = 1;
    }
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void swgwth(int n)
{
    WidgetState *s = qqInitWidgets("swgwth");
    if (s == nullptr) return;
    if (n >= 1 || (n >= -100 && n <= -1)) {
        s->defaultWidgetWidth = n;
        return;
    }
    show_widget_error(s, "Bad value");
}

KAVRIX_API void swgspc(double horizontal, double vertical)
{
    WidgetState *s = qqInitWidgets("swgspc");
    if (s == nullptr) return;
    // Spacings are kept as floats; beyond that they would mean nothing.
    const auto usable = [](double v) {
        return std::isfinite(v) && v >= -100.001 && v <= std::numeric_limits<float>::max();
    };
    if (!usable(horizontal) || !usable(vertical)) {
        show_widget_error(s, "Bad value");
        return;
    }
    s->widgetSpacing[0] = static_cast<float>(horizontal);
    s->widgetSpacing[1] = static_cast<float>(vertical);
    if (s->screenWidth == 0) s->screenWidth = ws::screen_metric(ws::Metric::ScreenWidth);
    set_spacing_pixels(*s);
}

KAVRIX_API void swgstp(double x)
{
    WidgetState *s = qqInitWidgets("swgstp");
    if (s != nullptr) store_positive_option(s, s->scaleStep, x);
}

KAVRIX_API void swgdrw(double x)
{
    WidgetState *s = qqInitWidgets("swgdrw");
    if (s != nullptr) store_positive_option(s, s->drawScale, x);
}

} // extern "C"
