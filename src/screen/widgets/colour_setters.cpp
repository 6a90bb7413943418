// The colours of the widgets: swgclr stores the default colours of the
// widgets made next; swgbgd and swgfgd recolour a widget of the open main
// widget at once (its window procedure paints with the colours stored
// beside the widget table). Colour words are 0x00BBGGRR.

#include <cstdint>

#include "kavrix.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

// The components' limits are single-precision values, so that 1 plus a
// rounding error of a float still counts as 1.
constexpr double kComponentSlack = static_cast<double>(0.00001f);

bool valid_component(double c)
{
    return c >= -kComponentSlack && c <= 1.0 + kComponentSlack;
}

// The colour word of three components 0..1; false after the box when one
// lies outside (NaN included).
bool widget_colour(const WidgetState &s, double r, double g, double b, std::uint32_t &colour)
{
    if (!valid_component(r) || !valid_component(g) || !valid_component(b)) {
        show_widget_error(&s, "Not allowed parameter");
        return false;
    }
    auto byte = [](double c) {
        return static_cast<std::uint32_t>(static_cast<int>(c * 255.0 + 0.5)) & 0xFF;
    };
    colour = byte(r) | (byte(g) << 8) | (byte(b) << 16);
    return true;
}

// The widget of ID between wgini and wgfin that may be recoloured: its
// index, or -1 (after the box for a closed main widget or a bad ID; an
// inactive widget keeps its colours without a box).
int recoloured_widget(WidgetState &s, int id)
{
    if (qqCheckLevel(&s) != 0) return -1;
    const int index = widget_index(id);
    if (index < 0 || index >= s.widgetCount) {
        show_widget_error(&s, "Not allowed ID");
        return -1;
    }
    if (s.widgetTable[static_cast<std::size_t>(index)].status == kWidgetInactive) return -1;
    return index;
}

void repaint_widget(const WidgetState &s, int index)
{
    const windowing::WindowHandle window = s.widgetWindows[static_cast<std::size_t>(index)];
    windowing::invalidate(window, nullptr);
    windowing::update_window(window);
}

void recolour_widget(int id, double r, double g, double b, bool background, const char *routine)
{
    WidgetState *s = qqInitWidgets(routine);
    if (s == nullptr) return;
    const int index = recoloured_widget(*s, id);
    std::uint32_t colour = 0;
    if (index < 0 || !widget_colour(*s, r, g, b, colour)) return;
    const auto slot = static_cast<std::size_t>(index);
    WidgetEntry &entry = s->widgetTable[slot];
    if (background) {
        s->widgetBackColours[slot] = colour;
        s->widgetBrushes[slot] = drawing::Brush{drawing::BrushStyle::Solid, colour, nullptr};
        entry.colourFlags |= kOwnBackground;
    } else {
        s->widgetForeColours[slot] = colour;
        entry.colourFlags |= kOwnTextColour;
    }
    repaint_widget(*s, index);
}

} // namespace
} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void swgclr(double r, double g, double b, const char *kind)
{
    WidgetState *s = qqInitWidgets("swgclr");
    if (s == nullptr) return;
    const int k = qqGetOptionIndex("BACK+FORE+SCRO+LTEX+PBAR+RESE", 6, kind, "swgclr");
    if (k == 0) return;
    if (k == 6) {
        for (std::uint8_t &set : s->colourSet) set = 0;
        return;
    }
    std::uint32_t colour = 0;
    if (!widget_colour(*s, r, g, b, colour)) return;
    s->defaultColours[k - 1] = colour;
    s->colourSet[k - 1] = 1;
}

KAVRIX_API void swgbgd(int id, double r, double g, double b)
{
    recolour_widget(id, r, g, b, true, "swgbgd");
}

KAVRIX_API void swgfgd(int id, double r, double g, double b)
{
    recolour_widget(id, r, g, b, false, "swgfgd");
}

} // extern "C"
