// swgfnt: the font of the widgets made next, from a cache of up to 100
// fonts by name and height, made through the drawing layer and measured in
// the record's font context; "STANDARD" goes back to the font that context
// held before the first user font.

#include <algorithm>

#include "kavrix.h"
#include "screen/drawing/standard_look.h"
#include "screen/widgets/text_coding.h"
#include "screen/widgets/widget_record.h"

namespace kavrix {
namespace {

constexpr std::size_t kStandardNameLength = 80;
constexpr std::size_t kFaceNameLength = 30;
// The drawing layer makes no em above 2048 pixels, so a larger height asks
// for nothing more; the bound keeps the height's negation (an em height) an int.
constexpr int kLargestFontHeight = 4096;

bool names_standard_font(std::u16string_view name)
{
    std::u16string head(name.substr(0, std::min(name.size(), kStandardNameLength)));
    qqUpperUnicode(head);
    return head == u"STANDARD";
}

// The sizes that lay out the following widgets.
void measure_widget_font(WidgetState &s)
{
    const drawing::TextMetrics metrics = drawing::text_metrics(s.fontDC);
    s.charWidth = metrics.averageCharWidth;
    s.lineHeight = metrics.height + metrics.externalLeading;
}

void select_widget_font(WidgetState &s, std::shared_ptr<const drawing::Font> font, int state)
{
    drawing::select_font(s.fontDC, font);
    s.currentFont = std::move(font);
    measure_widget_font(s);
    s.fontState = state;
}

// Face, weight and slant from the name: "Arial" (but not "Arial Unicode")
// and "Courier" name those faces, "Bold" and "Italic" their styles; any
// other name is the face itself, cut to 30 characters.
drawing::FontRequest font_request(const std::u16string &name, int height)
{
    const auto contains = [&](std::u16string_view part) {
        return name.find(part) != std::u16string::npos;
    };
    drawing::FontRequest request;
    request.height = std::clamp(height, -kLargestFontHeight, kLargestFontHeight);
    request.weight = contains(u"Bold") ? 700 : 400;
    request.italic = contains(u"Italic");
    if (contains(u"Arial") && !contains(u"Unicode"))
        request.face = "Arial";
    else if (contains(u"Courier"))
        request.face = "Courier New";
    else
        request.face = utf8_of(cut_units(name, kFaceNameLength));
    return request;
}

void switch_to_standard_font(WidgetState &s)
{
    if (s.fontState == 1) select_widget_font(s, s.standardFont, 2);
}

void make_widget_font(WidgetState &s, std::u16string name, int height)
{
    for (const CachedWidgetFont &cached : s.fonts)
        if (cached.height == height && cached.name == name) {
            select_widget_font(s, cached.font, 1);
            return;
        }
    // A full cache gives up its last font, so the first 99 stay.
    if (s.fonts.size() >= static_cast<std::size_t>(kWidgetFontCacheSize)) s.fonts.pop_back();
    std::shared_ptr<const drawing::Font> font = drawing::create_font(font_request(name, height));
    if (font == nullptr) {
        show_widget_error(&s, "Font cannot be loaded");
        s.currentFont.reset();
        return;
    }
    s.fonts.push_back(CachedWidgetFont{std::move(name), height, font});
    if (s.fontState == 0) {
        s.fontDC = drawing::screen_context(nullptr);
        // The controls draw in the standard font when they are given none,
        // so that is the font "STANDARD" measures again.
        s.standardFont = drawing::standard_font();
        drawing::set_background(s.fontDC, s.fontDC.state.backgroundColour, true);
    }
    select_widget_font(s, std::move(font), 1);
}

} // namespace
} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void swgfnt(const char *name, int height)
{
    WidgetState *s = qqInitWidgets("swgfnt");
    if (s == nullptr) return;
    std::optional<std::u16string> units = qqGetUnicode(s, name, s->widgetCoding);
    if (!units) return;
    if (names_standard_font(*units)) {
        switch_to_standard_font(*s);
        return;
    }
    make_widget_font(*s, std::move(*units), height);
}

} // extern "C"
