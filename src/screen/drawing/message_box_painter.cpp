// Paints the window layer's message boxes and their buttons with the
// drawing layer and hands the pixels to the presenter: the box's text one
// line under the other (the part in view of a text the box scrolls), the
// buttons as framed labels, the focused one with a double frame and a focus
// rectangle.

#include <algorithm>

#include "screen/drawing/drawing_internal.h"
#include "screen/drawing/standard_look.h"

namespace kavrix::drawing {

namespace {

constexpr Colour kBoxFace = rgb(240, 240, 240);
constexpr Colour kBoxText = rgb(0, 0, 0);
constexpr Colour kBoxFrame = rgb(100, 100, 100);

const std::shared_ptr<const Font> &box_font()
{
    // The font is created once, on first use, and shared. The measuring functions test it for null
    // and return 0 then.
    static const std::shared_ptr<const Font> font = create_font(FontRequest{"Arial", -12, 0, 400, false});
    return font;
}

// Paints into a surface of the client size and presents it; the paint ends
// either way, so the window does not stay invalid.
template <typename Paint>
void paint_window(WindowHandle window, Paint paint)
{
    windowing::begin_paint(window);
    const Rect client = windowing::client_rect(window);
    Surface surface;
    // If the surface cannot be made, nothing is drawn or presented, but the paint is still ended
    // below.
    if (make_surface(surface, client.width(), client.height(), 32)) {
        DeviceContext dc = window_context(window, &surface);
        fill_rect(dc, Rect{0, 0, surface.width, surface.height}, Brush{BrushStyle::Solid, kBoxFace, nullptr});
        select_font(dc, box_font());
        // A transparent background keeps text from painting its background over the face colour.
        dc.state.transparentBackground = true;
        dc.state.textColour = kBoxText;
        paint(dc, surface.width, surface.height);
        present_surface(window, surface);
    }
    windowing::end_paint(window);
}

}  // namespace

std::u32string utf8_text(std::string_view bytes)
{
    std::u32string out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // extra is the number of continuation bytes that the lead byte announces, for example 2
        // for 0xE2, and -1 for a byte that cannot start a sequence.
        const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // This checks that the announced bytes remain. For example, with 3 bytes, i = 1 and extra
        // = 2, 3 < 3 fails and a replacement is emitted.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < bytes.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; ok && k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            ok = (t & 0xC0) == 0x80;
            // Each continuation byte adds its low six bits to the code point.
            c = (c << 6) | (t & 0x3F);
        }
        if (!ok || c > 0x10FFFF) {
            // Any bad sequence yields U+FFFD and advances one byte only, so decoding resumes at
            // the next byte.
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

namespace {

// Calls line(text) for each line of a box's text.
template <typename Line>
void for_each_box_line(const std::string &text, Line line)
{
    std::size_t start = 0;
    // Because the loop runs while start <= size, empty text gives one empty line and a trailing
    // newline gives a final empty line; "a\n" yields "a" and "". A '\r' before the newline stays
    // in the line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        line(utf8_text(std::string_view(text).substr(start, end - start)));
        start = end + 1;
    }
}

}  // namespace

int message_box_text_width(const std::string &text)
{
    if (!box_font()) return 0;
    DeviceContext dc = memory_context(nullptr);
    select_font(dc, box_font());
    int widest = 0;
    for_each_box_line(text, [&](const std::u32string &line) {
        widest = std::max(widest, text_extent(dc, line).width);
    });
    return widest;
}

int message_box_caption_width(const std::string &caption)
{
    static const std::shared_ptr<const Font> bold = [] {
        // The bold font copies the box font's request with weight 700, and is null when the box
        // font is null.
        if (!box_font()) return std::shared_ptr<const Font>();
        FontRequest request = box_font()->request;
        request.weight = 700;
        return create_font(request);
    }();
    if (!bold) return 0;
    DeviceContext dc = memory_context(nullptr);
    select_font(dc, bold);
    return text_extent(dc, utf8_text(caption)).width;
}

void paint_message_box(WindowHandle box, const std::string &text, const BoxTextView &view)
{
    paint_window(box, [&](DeviceContext &dc, int width, int) {
        const Rect textArea{0, 0, width, view.bottom};
        // Clipping to the text area cuts off a line that starts just above view.bottom.
        intersect_clip(dc, textArea);
        int line = 0;
        for_each_box_line(text, [&](const std::u32string &characters) {
            const long long y =
                view.margin + (static_cast<long long>(line++) - view.firstLine) * view.lineHeight;
            if (y >= 0 && y < view.bottom)
                text_out(dc, view.margin - view.shift, static_cast<int>(y), characters);
        });
    });
}

void paint_box_button(WindowHandle button, bool focused)
{
    const std::u32string label = utf8_text(windowing::window_text(button));
    paint_window(button, [&](DeviceContext &dc, int width, int height) {
        // A one-pixel solid pen with a null brush makes rectangle draw only the frame.
        dc.state.pen = Pen{PenStyle::Solid, 1, kBoxFrame, LineCap::Round, LineJoin::Round, false};
        dc.state.brush.style = BrushStyle::Null;
        rectangle(dc, Rect{0, 0, width, height});
        if (focused) {
            // A second frame one pixel inside makes the double frame, and the focus rectangle sits
            // 4 pixels in.
            rectangle(dc, Rect{1, 1, width - 1, height - 1});
            draw_focus_rect(dc, Rect{4, 4, width - 4, height - 4});
        }
        const TextMetrics m = text_metrics(dc);
        dc.state.textAlign = kAlignCenter | kAlignTop;
        // The label is centred on width / 2, with its top placed to centre the font height. For
        // example, height 23 and font 15 give y 4.
        text_out(dc, width / 2, (height - m.height) / 2, label);
    });
}

}  // namespace kavrix::drawing
