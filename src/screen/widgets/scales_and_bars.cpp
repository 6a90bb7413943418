// Scales and progress bars: wgscl makes a scale of three entries (its
// label, the bar, the value label) whose bar a person moves; wgpbar makes a
// progress bar without a window, which qqPlotPBars paints into the main
// widget's window, in blocks or smoothly, with a frame, background and
// percentage as the options say.

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "kavrix.h"
#include "kernel/kernel.h"
#include "screen/controls/controls.h"
#include "screen/drawing/standard_look.h"
#include "screen/widgets/scales_and_bars.h"
#include "screen/widgets/text_coding.h"
#include "screen/widgets/widget_creation.h"
#include "screen/widgets/widget_layout.h"
#include "screen/widgets/widget_procedures.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

namespace ws = windowing;

// Positions of a scale when swgstp gives none, and the most a step may make.
constexpr int kAutomaticScalePositions = 100;
constexpr int kMostScalePositions = 10000;
// Blocks of a progress bar are at least a pixel, so no more than this many
// can show; a tiny step asks for no more.
constexpr double kMostBarBlocks = 1 << 20;

WidgetEntry &entry_of(WidgetState &s, int index)
{
    return s.widgetTable[static_cast<std::size_t>(index)];
}

bool parent_is_form(const WidgetState &s, int parent)
{
    return s.widgetTable[static_cast<std::size_t>(parent)].layout == kLayoutForm;
}

bool is_blank(std::u16string_view text)
{
    return text.find_first_not_of(u' ') == std::u16string_view::npos;
}

// The number of positions of a new scale from swgstp's step.
int scale_positions(WidgetState *s, double minimum, double maximum)
{
    if (s->scaleStep < 0) return kAutomaticScalePositions;
    const double n = std::floor((maximum - minimum) / s->scaleStep + 0.5);
    if (!(n <= kMostScalePositions)) {
        show_widget_error(s, "Too small step size");
        return kAutomaticScalePositions;
    }
    return std::max(static_cast<int>(n), 1);
}

// The frame of the scale (label, bar and value label) by the parent's
// layout: a vertical scale two thirds of a widget width high.
ws::Rect place_scale(WidgetState *s, int index, int parent, bool vertical, bool labelled)
{
    const int h = s->lineHeight;
    int height = 0;
    if (!parent_is_form(*s, parent)) {
        const int w0 = width_of_setting(*s, s->defaultWidgetWidth);
        height = vertical   ? layout_pixels(w0 * 2LL / 3 + h + h / 4)
                 : labelled ? 3 * h + h / 2
                            : 2 * h + h / 4;
    }
    return place_widget(s, index, height);
}

int add_scale(WidgetState *s, int parent, const std::u16string &label, double xmin, double xmax,
              double v0, int digits)
{
    const bool vertical = s->scaleOrientation == 1;
    const bool labelled = !is_blank(label);
    const int h = s->lineHeight;
    qqSetWidget(s, parent, kWidgetLabel);
    const int title = s->widgetCount++;
    const ws::Rect frame = place_scale(s, title, parent, vertical, labelled);
    const int x = frame.left, w = frame.width(), height = frame.height();
    int y = frame.top;
    if (labelled) {
        make_widget_control(s, title, controls::kStaticClass, label, controls::kStaticLeft,
                            ws::Rect{x, y, x + w, y + h});
        qqSetFont(s);
        y += h / 4 + h;
    }

    qqSetWidget(s, parent, vertical ? kWidgetVerticalScale : kWidgetHorizontalScale);
    const int scale = s->widgetCount++;
    entry_of(*s, scale).scaleValue = single_of(v0);
    entry_of(*s, scale).extra = digits;
    qqSetWidget(s, parent, kWidgetLabel);
    const int shown = s->widgetCount++;
    WidgetEntry &display = entry_of(*s, shown);
    display.scaleMinimum = single_of(xmin);
    display.scaleMaximum = single_of(xmax);
    if (s->scaleShowValue == 1) {
        display.status = kWidgetInvisible;
        display.hidesScaleValue = true;
    }

    const int bar = height - h / 4 - h - (!vertical && labelled ? h / 4 + h : 0);
    const ws::WindowHandle control = make_widget_control(
        s, scale, controls::kScrollBarClass, u"",
        vertical ? controls::kScrollBarVertical : controls::kScrollBarHorizontal,
        ws::Rect{x, y, x + (vertical ? h : w), y + bar});
    entry_of(*s, scale).pixelWidth = w;
    entry_of(*s, scale).pixelHeight = height;
    const int n = scale_positions(s, xmin, xmax);
    ws::set_scroll_range(control, ws::ScrollBar::Control, 0, n);
    ws::set_scroll_position(control, ws::ScrollBar::Control,
                            scale_position(n, v0, xmin, xmax, vertical, true));

    const ws::Rect label_frame =
        vertical ? ws::Rect{x + h + h / 2, y + bar / 2 - h / 2, x + w, y + bar / 2 - h / 2 + h}
                 : ws::Rect{x, y + h / 4 + h, x + w, y + h / 4 + 2 * h};
    make_widget_control(s, shown, controls::kStaticClass, u"",
                        vertical ? controls::kStaticLeft : controls::kStaticCenter, label_frame);
    show_scale_value(s, scale, v0);
    qqSetFont(s);
    return scale + 1;
}

// ---- Progress bars ---------------------------------------------------------

int pixel_of(float value)
{
    return layout_pixels(static_cast<long long>(std::floor(static_cast<double>(value) + 0.5)));
}

ProgressBarStyle bar_style(const WidgetState &s)
{
    ProgressBarStyle style;
    style.flags = (s.pbarSmooth ? kBarSmooth : 0) | (s.pbarOrientation ? kBarVertical : 0) |
                  (s.pbarLabel ? kBarLabel : 0) | (s.pbarBackground ? kBarBackground : 0) |
                  (s.pbarFrame ? kBarFrame : 0);
    style.background = s.colourSet[kColourBackground] == 1 ? s.defaultColours[kColourBackground]
                                                           : drawing::rgb(255, 255, 255);
    style.label = s.colourSet[kColourText] == 1 ? s.defaultColours[kColourText] : 0;
    style.bar = s.colourSet[kColourProgressBar] == 1 ? s.defaultColours[kColourProgressBar]
                                                     : drawing::rgb(0, 255, 0);
    return style;
}

int add_progress_bar(WidgetState *s, int parent, double xmin, double xmax, double xstep)
{
    const bool vertical = s->pbarOrientation == 1;
    const int h = s->lineHeight;
    int label = -1;
    if (vertical) {
        // The label shows the percentage beside the bar on the dialog's face.
        const std::uint8_t background = s->colourSet[kColourBackground];
        s->colourSet[kColourBackground] = 0;
        qqSetWidget(s, parent, kWidgetLabel);
        s->colourSet[kColourBackground] = background;
        label = s->widgetCount++;
    }
    qqSetWidget(s, parent, kWidgetProgressBar);
    const int d = s->widgetCount++;
    WidgetEntry &e = entry_of(*s, d);
    e.progressBar.reset(new (std::nothrow) ProgressBarRecord());
    e.progressStyle.reset(new (std::nothrow) ProgressBarStyle());
    if (e.progressBar == nullptr || e.progressStyle == nullptr) {
        show_widget_error(s, "Not enough memory");
        give_back_entry(s, d);
        if (label >= 0) give_back_entry(s, label);
        return -1;
    }
    int height = 0;
    if (!parent_is_form(*s, parent))
        height =
            vertical
                ? layout_pixels(width_of_setting(*s, s->defaultWidgetWidth) * 2LL / 3 + h + h / 4)
                : static_cast<int>(h * 1.25);
    ws::Rect frame = place_widget(s, d, height);
    if (vertical && !parent_is_form(*s, parent))
        frame.right = frame.left + static_cast<int>(h * 1.25);
    const int x = frame.left, y = frame.top, w = frame.width(), hb = frame.height();
    *e.progressBar =
        ProgressBarRecord{single_of(xmin),       single_of(xmax),       single_of(xstep),
                          single_of(xmin),       static_cast<float>(x), static_cast<float>(y),
                          static_cast<float>(w), static_cast<float>(hb)};
    *e.progressStyle = bar_style(*s);
    e.pixelWidth = w;
    e.pixelHeight = hb;
    if (vertical) {
        const int top = y + hb / 2 - h / 2;
        const ws::WindowHandle window =
            make_widget_control(s, label, controls::kStaticClass, u"", controls::kStaticLeft,
                                ws::Rect{x + w + h, top, x + w + h + 10 * s->charWidth, top + h});
        if (s->fontState == 1 && s->currentFont != nullptr)
            controls::set_control_font(window, s->currentFont, true);
    }
    // A bar added to a dialog that shows already appears at once.
    ws::invalidate(s->mainClientWindow, nullptr);
    return d + 1;
}

// The blocks of a non-smooth bar up to the indicator end e.
void paint_bar_blocks(drawing::DeviceContext &dc, const drawing::Brush &brush,
                      const ProgressBarRecord &r, bool vertical, int x, int y, int w, int hb, int e)
{
    // A step of 0 divides the range into nothing: the bar has the fewest
    // blocks, two.
    const double blocks = std::floor((r.maximum - r.minimum) / static_cast<double>(r.step) + 0.5);
    const int k = !(r.step > 0) ? 2
                  : std::isfinite(blocks)
                      ? static_cast<int>(std::clamp(blocks, 2.0, kMostBarBlocks))
                      : static_cast<int>(kMostBarBlocks);
    const int length = vertical ? hb - 4 : w - 4;
    const int q = std::max(length / k + (length % k != 0 ? 1 : 0), 1);
    // A block shows q - 2 pixels and leaves a gap of two: with more blocks
    // than the bar has room for they would show nothing at all, so the
    // filled part is drawn as one run instead, as the indicator stands.
    if (q < 3) {
        const ws::Rect run = vertical ? ws::Rect{x + 2, std::max(e, y + 1), x + w - 2, y + hb - 2}
                                      : ws::Rect{x + 1, y + 2, std::min(e, x + w - 1), y + hb - 2};
        drawing::fill_rect(dc, run, brush);
        return;
    }
    for (int j = 0; j < k; ++j) {
        if (!vertical) {
            const int left = x + 1 + j * q;
            if (left > e) break;
            const int right = std::min({left + q - 2, e, x + w - 1});
            drawing::fill_rect(dc, ws::Rect{left, y + 2, right, y + hb - 2}, brush);
        } else {
            const int bottom = y + hb - 2 - j * q;
            if (bottom < e) break;
            int top = std::max(bottom - q + 2, e);
            if (top <= y) top = y + 1;
            drawing::fill_rect(dc, ws::Rect{x + 2, top, x + w - 2, bottom}, brush);
        }
    }
}

// The label of a bar, inside it or in the label widget beside a vertical
// one; the box of the pixels it drew on the bar's window.
ws::Rect paint_bar_label(WidgetState *s, int index, drawing::DeviceContext &dc, double fraction,
                         int x, int y, int w, int hb, bool vertical)
{
    const WidgetEntry &e = entry_of(*s, index);
    char text[16];
    const int percent = static_cast<int>(std::clamp(fraction * 100.0 + 0.5, 0.0, 100.0));
    qqicha(percent, text, 12, 0, 0);
    qqscat(text, " %", 15);
    const std::optional<std::u16string> units = qqGetUnicode(s, text, e.coding);
    if (!units) return ws::Rect{};
    if (vertical) {
        const ws::WindowHandle label = s->widgetWindows[static_cast<std::size_t>(index - 1)];
        ws::set_window_text(label, utf8_of(*units));
        ws::update_window(label);
        return ws::Rect{};
    }
    drawing::select_font(dc, s->fontState == 1 && s->currentFont != nullptr
                                 ? s->currentFont
                                 : drawing::standard_font());
    const drawing::TextMetrics m = drawing::text_metrics(dc);
    const int k2 = m.ascent - m.internalLeading;
    drawing::set_background(dc, 0, true);
    drawing::set_text_colour(dc, e.progressStyle->label);
    drawing::set_text_align(dc, drawing::kAlignCenter | drawing::kAlignBaseline);
    return drawing::text_out(dc, x + w / 2, y + k2 + (hb - k2) / 2,
                             drawing::utf8_text(utf8_of(*units)));
}

// The pixels a bar at (x, y) of w x hb may touch: its frame's corners are
// drawn however small it is.
ws::Rect bar_box(int x, int y, int w, int hb)
{
    return ws::Rect{std::min(x, x + w - 1), std::min(y, y + hb - 1), std::max(x, x + w - 1) + 1,
                    std::max(y, y + hb - 1) + 1};
}

void paint_progress_bar(WidgetState *s, int index)
{
    const int main = main_widget_before(*s, index);
    const WidgetEntry &e = entry_of(*s, index);
    if (main < 0 || e.progressBar == nullptr || e.progressStyle == nullptr) return;
    controls::WindowCanvas canvas(s->widgetWindows[static_cast<std::size_t>(main)]);
    if (!canvas.ready()) return;
    drawing::DeviceContext &dc = canvas.dc();
    const ProgressBarRecord &r = *e.progressBar;
    const ProgressBarStyle &style = *e.progressStyle;
    const bool vertical = (style.flags & kBarVertical) != 0;
    const int x = pixel_of(r.x), y = pixel_of(r.y), w = pixel_of(r.width), hb = pixel_of(r.height);
    const double fraction = (static_cast<double>(r.value) - r.minimum) / (r.maximum - r.minimum);
    const int end = vertical ? static_cast<int>((y + hb - 1) - (hb - 1) * fraction + 0.5)
                             : static_cast<int>(x + (w - 1) * fraction + 0.5);
    const drawing::Brush brush{drawing::BrushStyle::Solid, style.bar, nullptr};
    drawing::select_pen(dc, drawing::Pen{drawing::PenStyle::Solid, 1, drawing::rgb(0, 0, 0)});
    if (style.flags & kBarBackground)
        drawing::fill_rect(dc, ws::Rect{x, y, x + w, y + hb},
                           drawing::Brush{drawing::BrushStyle::Solid, style.background, nullptr});
    if (style.flags & kBarFrame) {
        const ws::Point outline[5] = {
            {x, y}, {x + w - 1, y}, {x + w - 1, y + hb - 1}, {x, y + hb - 1}, {x, y}};
        drawing::polyline(dc, outline, 5);
    }
    if ((style.flags & kBarSmooth) && !vertical) {
        const int l = static_cast<int>((w - 2) * fraction + 0.5);
        drawing::fill_rect(dc, ws::Rect{x + 1, y + 1, std::min(x + l + 2, x + w - 1), y + hb - 1},
                           brush);
    } else if (style.flags & kBarSmooth) {
        const int l = static_cast<int>((hb - 2) * fraction + 0.5);
        drawing::fill_rect(
            dc, ws::Rect{x + 1, std::max(y + hb - 1 - l, y + 1), x + w - 1, y + hb - 1}, brush);
    } else {
        paint_bar_blocks(dc, brush, r, vertical, x, y, w, hb, end);
    }
    // The bar is a small part of the window it is drawn on: only it and its
    // label are shown again.
    ws::Rect changed = bar_box(x, y, w, hb);
    if (style.flags & kBarLabel)
        changed =
            ws::united(changed, paint_bar_label(s, index, dc, fraction, x, y, w, hb, vertical));
    canvas.changed_only(changed);
}

} // namespace

float single_of(double x)
{
    constexpr double kLargest = std::numeric_limits<float>::max();
    return std::isnan(x) ? std::numeric_limits<float>::quiet_NaN()
                         : static_cast<float>(std::clamp(x, -kLargest, kLargest));
}

void qqPlotPBars(WidgetState *s, int index)
{
    for (int i = 0; i < s->widgetCount; ++i)
        if ((index == -1 || index == i) && entry_of(*s, i).widgetType == kWidgetProgressBar)
            paint_progress_bar(s, i);
}

int scale_position(int n, double value, double minimum, double maximum, bool vertical, bool round)
{
    const double fraction = vertical ? (value - maximum) / (minimum - maximum)
                                     : (value - minimum) / (maximum - minimum);
    // An empty or endless range puts the bar at its start.
    if (!std::isfinite(fraction)) return 0;
    const double p = n * fraction + (round ? 0.5 : 0.0);
    return static_cast<int>(std::clamp(std::trunc(p), 0.0, static_cast<double>(n)));
}

void show_scale_value(WidgetState *s, int index, double value)
{
    if (index + 1 >= s->widgetCount) return;
    // A label hidden with its scale (swgatt INVI) keeps up with the value,
    // so that it is right when the scale shows again.
    if (entry_of(*s, index + 1).hidesScaleValue) return;
    char text[41];
    qqfcha(value, entry_of(*s, index).extra, text, static_cast<int>(sizeof text), 0);
    if (const std::optional<std::u16string> units =
            qqGetUnicode(s, text, entry_of(*s, index).coding))
        ws::set_window_text(s->widgetWindows[static_cast<std::size_t>(index + 1)], utf8_of(*units));
}

void scroll_scale(WidgetState *s, int index, const ws::Message &m)
{
    const auto request = static_cast<ws::ScrollRequest>(m.first);
    const int mode = s->scaleCallbackMode;
    if (request == ws::ScrollRequest::EndScroll) {
        if (mode == 2) qqExecCB(s, index);
        return;
    }
    bool stop = false;
    const ws::ScrollState bar = ws::scroll_state(m.source, ws::ScrollBar::Control);
    const int l = scrolled_position(m, bar, stop);
    if (stop || index + 1 >= s->widgetCount) return;
    const WidgetEntry &label = entry_of(*s, index + 1);
    const double minimum = label.scaleMinimum, maximum = label.scaleMaximum;
    const double share = bar.maximum > 0 ? static_cast<double>(l) / bar.maximum : 0.0;
    const bool vertical = entry_of(*s, index).widgetType == kWidgetVerticalScale;
    const double value =
        vertical ? maximum + share * (minimum - maximum) : minimum + share * (maximum - minimum);
    entry_of(*s, index).scaleValue = single_of(value);
    ws::set_scroll_position(m.source, ws::ScrollBar::Control, l);
    show_scale_value(s, index, value);
    if (mode == 2 || (mode == 0 && request == ws::ScrollRequest::ThumbTrack)) return;
    qqExecCB(s, index);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int wgscl(int parent, const char *text, double xmin, double xmax, double v0, int digits)
{
    WidgetState *s = qqInitWidgets("wgscl");
    if (s == nullptr) return -1;
    const std::optional<std::u16string> label = widget_text(s, text);
    if (!label) return -1;
    const int p = widget_index(parent);
    if (qqCheckParent(s, p) != 0 || qqCheckSpace(s, 3) != 0) return -1;
    if (!(xmin <= v0 && v0 <= xmax)) {
        show_widget_error(s, "Value out of range");
        return -1;
    }
    return add_scale(s, p, *label, xmin, xmax, v0, digits);
}

KAVRIX_API int wgpbar(int parent, double xmin, double xmax, double xstep)
{
    WidgetState *s = qqInitWidgets("wgpbar");
    if (s == nullptr) return -1;
    // Single precision is what the bar keeps: its range must stay a range there.
    const float low = single_of(xmin), high = single_of(xmax);
    if (!(0 <= xmin && xmin < xmax && 0 <= xstep && xstep < xmax - xmin && low < high &&
          xmax <= std::numeric_limits<float>::max())) {
        show_widget_error(s, "Bad scaling values");
        return -1;
    }
    const int p = widget_index(parent);
    if (qqCheckParent(s, p) != 0 || qqCheckSpace(s, s->pbarOrientation == 1 ? 2 : 1) != 0)
        return -1;
    return add_progress_bar(s, p, xmin, xmax, xstep);
}

} // extern "C"
