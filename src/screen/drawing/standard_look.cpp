// The system colours, the standard font and the small shapes the window
// layer and the controls are drawn from: boxes, 3D edges, focus
// rectangles, arrows, check marks and labels with mnemonics.

#include <algorithm>

#include "screen/drawing/drawing_internal.h"
#include "screen/drawing/standard_look.h"

namespace kavrix::drawing {

namespace {

struct SystemColourRow {
    SystemColour which;
    Colour colour;
};

// system_colour looks this table up linearly. Each SystemColour value has one row, so order does
// not matter.
constexpr SystemColourRow kSystemColours[] = {
    {SystemColour::Face, rgb(240, 240, 240)},
    {SystemColour::Light, rgb(255, 255, 255)},
    {SystemColour::Shadow, rgb(160, 160, 160)},
    {SystemColour::DarkShadow, rgb(105, 105, 105)},
    {SystemColour::Window, rgb(255, 255, 255)},
    {SystemColour::WindowText, rgb(0, 0, 0)},
    {SystemColour::GreyText, rgb(130, 130, 130)},
    {SystemColour::Selection, rgb(0, 120, 215)},
    {SystemColour::SelectionText, rgb(255, 255, 255)},
    {SystemColour::ScrollTrack, rgb(222, 222, 222)},
    {SystemColour::ToolTip, rgb(255, 255, 225)},
    {SystemColour::ToolTipText, rgb(0, 0, 0)},
    {SystemColour::Frame, rgb(100, 100, 100)},
    {SystemColour::Caption, rgb(0, 84, 153)},
    {SystemColour::CaptionText, rgb(255, 255, 255)},
};

// The tick of a check mark, 7 by 7 pixels, row by row from the top.
constexpr const char *kTickRows[7] = {"......X", ".....XX", "X...XXX", "XX.XXX.",
                                      "XXXXX..", ".XXX...", "..X...."};

} // namespace

Colour system_colour(SystemColour which)
{
    for (const SystemColourRow &row : kSystemColours)
        if (row.which == which) return row.colour;
    // This is reached only for a value that has no row in the table.
    return rgb(0, 0, 0);
}

std::uint32_t system_colour_rgb(SystemColour which)
{
    const Colour c = system_colour(which);
    // Red goes in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. Selection, rgb(0, 120, 215),
    // becomes 0x0078D7.
    return static_cast<std::uint32_t>(red_of(c) << 16 | green_of(c) << 8 | blue_of(c));
}

const std::shared_ptr<const Font> &standard_font()
{
    // A function-local static, so the font is created once, on the first call, and every caller
    // shares the same pointer.
    static const std::shared_ptr<const Font> font =
        create_font(FontRequest{"Arial", -12, 0, 400, false});
    return font;
}

void present_surface(WindowHandle window, const Surface &surface)
{
    // A surface with no pixels is never handed on.
    if (surface.width <= 0 || surface.height <= 0) return;
    if (surface.bitsPerPixel == 32) {
        // present_window_surface takes the surface by rvalue, so a 32-bit source is copied rather
        // than moved from the caller's const reference.
        Surface copy = surface;
        windowing::present_window_surface(window, std::move(copy));
        return;
    }
    Surface deep;
    // Other depths are rebuilt pixel by pixel into a new 32-bit surface, through the Colour that
    // surface_pixel decodes. If that surface cannot be made, nothing is presented.
    if (!make_surface(deep, surface.width, surface.height, 32)) return;
    DeviceContext dc = memory_context(&deep);
    for (int y = 0; y < surface.height; ++y)
        for (int x = 0; x < surface.width; ++x) set_pixel(dc, x, y, surface_pixel(surface, x, y));
    windowing::present_window_surface(window, std::move(deep));
}

void fill_box(DeviceContext &dc, const Rect &box, Colour colour)
{
    fill_rect(dc, box, Brush{BrushStyle::Solid, colour, nullptr});
}

void frame_box(DeviceContext &dc, const Rect &box, Colour colour)
{
    if (box.empty()) return;
    // There are four one-pixel strips, top, bottom, left and right, and the corners are painted
    // twice in the same colour.
    fill_box(dc, Rect{box.left, box.top, box.right, box.top + 1}, colour);
    fill_box(dc, Rect{box.left, box.bottom - 1, box.right, box.bottom}, colour);
    fill_box(dc, Rect{box.left, box.top, box.left + 1, box.bottom}, colour);
    fill_box(dc, Rect{box.right - 1, box.top, box.right, box.bottom}, colour);
}

namespace {

// One pixel ring: top and left in one colour, bottom and right in another.
void edge_ring(DeviceContext &dc, const Rect &box, Colour topLeft, Colour bottomRight)
{
    if (box.empty()) return;
    // The top and left strips stop one pixel short, so the bottom-right colour owns the top-right
    // and bottom-left corner pixels.
    fill_box(dc, Rect{box.left, box.top, box.right - 1, box.top + 1}, topLeft);
    fill_box(dc, Rect{box.left, box.top, box.left + 1, box.bottom - 1}, topLeft);
    fill_box(dc, Rect{box.left, box.bottom - 1, box.right, box.bottom}, bottomRight);
    fill_box(dc, Rect{box.right - 1, box.top, box.right, box.bottom}, bottomRight);
}

Rect inset(const Rect &box, int by)
{
    return Rect{box.left + by, box.top + by, box.right - by, box.bottom - by};
}

} // namespace

void draw_edge(DeviceContext &dc, const Rect &box, Edge edge)
{
    const Colour light = system_colour(SystemColour::Light);
    const Colour face = system_colour(SystemColour::Face);
    const Colour shadow = system_colour(SystemColour::Shadow);
    const Colour dark = system_colour(SystemColour::DarkShadow);
    switch (edge) {
    case Edge::Raised:
        // Raised is two rings: light over dark outside, then face over shadow one pixel in. Sunken
        // swaps the colours.
        edge_ring(dc, box, light, dark);
        edge_ring(dc, inset(box, 1), face, shadow);
        return;
    case Edge::Sunken:
        edge_ring(dc, box, shadow, light);
        edge_ring(dc, inset(box, 1), dark, face);
        return;
    case Edge::Pressed:
        frame_box(dc, box, dark);
        frame_box(dc, inset(box, 1), shadow);
        return;
    case Edge::Etched:
        // The light frame sits one pixel right and down and the shadow frame one pixel up and left
        // on top of it, giving a shadow line with a light line beside it.
        frame_box(dc, Rect{box.left + 1, box.top + 1, box.right, box.bottom}, light);
        frame_box(dc, Rect{box.left, box.top, box.right - 1, box.bottom - 1}, shadow);
        return;
    }
}

void draw_etched_line(DeviceContext &dc, Point from, int length, bool vertical)
{
    if (length <= 0) return;
    const Colour shadow = system_colour(SystemColour::Shadow);
    const Colour light = system_colour(SystemColour::Light);
    if (vertical) {
        // A two-pixel groove, shadow first, then light to its right or below.
        fill_box(dc, Rect{from.x, from.y, from.x + 1, from.y + length}, shadow);
        fill_box(dc, Rect{from.x + 1, from.y, from.x + 2, from.y + length}, light);
    } else {
        fill_box(dc, Rect{from.x, from.y, from.x + length, from.y + 1}, shadow);
        fill_box(dc, Rect{from.x, from.y + 1, from.x + length, from.y + 2}, light);
    }
}

void draw_focus_rect(DeviceContext &dc, const Rect &box)
{
    if (box.empty() || dc.surface == nullptr) return;
    // Dots are clipped to the context's drawable box by put_pixel.
    const Rect clip = drawable_box(dc);
    // Every other pixel along the outline, each corner once.
    auto dot = [&](int x, int y) {
        // Parity is taken on absolute coordinates, so every dot lands on the same checkerboard.
        if (((x + y) & 1) == 0) detail::put_pixel(dc, clip, x, y, 0, RasterOp::Invert);
    };
    for (int x = box.left; x < box.right; ++x) {
        dot(x, box.top);
        // A one-row box would otherwise invert its single row twice and leave it unchanged.
        if (box.bottom - 1 > box.top) dot(x, box.bottom - 1);
    }
    // Sides run only between the top and bottom rows, so no corner is inverted twice.
    for (int y = box.top + 1; y < box.bottom - 1; ++y) {
        dot(box.left, y);
        if (box.right - 1 > box.left) dot(box.right - 1, y);
    }
}

void draw_arrow(DeviceContext &dc, const Rect &box, Arrow direction, Colour colour)
{
    const int side = std::min(box.width(), box.height());
    // The triangle has side / 4 rows, from 1 to 8. A 16-pixel box gets 4 rows of 1, 3, 5 and 7
    // pixels.
    const int rows = std::clamp(side / 4, 1, 8); // the triangle's depth
    const int cx = box.left + box.width() / 2, cy = box.top + box.height() / 2;
    for (int k = 0; k < rows; ++k) {
        // Row k from the tip: 2k + 1 pixels across.
        const int depth = k - rows / 2;
        switch (direction) {
        case Arrow::Down:
            fill_box(dc, Rect{cx - k, cy - depth, cx + k + 1, cy - depth + 1}, colour);
            break;
        case Arrow::Up:
            fill_box(dc, Rect{cx - k, cy + depth, cx + k + 1, cy + depth + 1}, colour);
            break;
        case Arrow::Right:
            fill_box(dc, Rect{cx - depth, cy - k, cx - depth + 1, cy + k + 1}, colour);
            break;
        case Arrow::Left:
            fill_box(dc, Rect{cx + depth, cy - k, cx + depth + 1, cy + k + 1}, colour);
            break;
        }
    }
}

void draw_check_mark(DeviceContext &dc, const Rect &box, Colour colour)
{
    // The 7-by-7 tick is centred. A box narrower than 7 gives a negative margin, so the tick
    // spills over its edges.
    const int x0 = box.left + (box.width() - 7) / 2, y0 = box.top + (box.height() - 7) / 2;
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 7; ++col)
            if (kTickRows[row][col] == 'X')
                fill_box(dc, Rect{x0 + col, y0 + row, x0 + col + 1, y0 + row + 1}, colour);
}

Label parse_label(std::string_view utf8, bool mnemonics)
{
    Label label;
    const std::u32string text = utf8_text(utf8);
    if (!mnemonics) {
        label.text = text;
        return label;
    }
    // Each '&' is dropped and the character after it is kept. Only the first such character that
    // is not itself '&' becomes the mnemonic, and a trailing '&' stays as text. "Save &As" gives
    // "Save As" with mnemonic 5, and "a&&b&c" gives "a&bc" with mnemonic 3.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'&' && i + 1 < text.size()) {
            ++i;
            // The index is taken before the push, so it is the character's place in the output
            // text.
            if (text[i] != U'&' && label.mnemonic < 0)
                label.mnemonic = static_cast<int>(label.text.size());
        }
        label.text.push_back(text[i]);
    }
    return label;
}

void draw_label(DeviceContext &dc, int x, int y, const Label &label)
{
    // The caller's alignment and background mode are changed only while drawing and are restored
    // below.
    const ContextState saved = dc.state;
    dc.state.transparentBackground = true;
    dc.state.textAlign = kAlignLeft | kAlignTop;
    text_out(dc, x, y, label.text);
    // A mnemonic past the end of the text is not underlined.
    if (label.mnemonic >= 0 && label.mnemonic < static_cast<int>(label.text.size())) {
        const std::u32string_view text(label.text);
        // The underline starts at the width of the text before the mnemonic and is as wide as that
        // one character.
        const int before =
            text_extent(dc, text.substr(0, static_cast<std::size_t>(label.mnemonic))).width;
        const int width =
            text_extent(dc, text.substr(static_cast<std::size_t>(label.mnemonic), 1)).width;
        // The underline is one pixel below the baseline, from the ascent under the top-aligned
        // text.
        const int baseline = y + text_metrics(dc).ascent + 1;
        fill_box(dc, Rect{x + before, baseline, x + before + width, baseline + 1},
                 dc.state.textColour);
    }
    dc.state = saved;
}

} // namespace kavrix::drawing
