// Paints a setup window with the drawing layer: the button-face background,
// then each control in the order it was made (labels, framed edit fields
// with the caret in the focused one, push buttons that look pressed while
// held, and the bar as a scroll bar with its thumb at the position), and
// hands the picture to the presenter.

#include <algorithm>
#include <memory>

#include "screen/drawing/drawing_layer.h"
#include "setup/setup_controls.h"

namespace kavrix::setup {

namespace ws = windowing;
namespace dr = drawing;

namespace {

constexpr dr::Colour kTextColour = dr::rgb(0, 0, 0);
constexpr dr::Colour kFieldColour = dr::rgb(255, 255, 255);
constexpr dr::Colour kFrameColour = dr::rgb(122, 122, 122);
constexpr dr::Colour kPressedColour = dr::rgb(204, 228, 247);
constexpr dr::Colour kTroughColour = dr::rgb(228, 228, 228);
constexpr dr::Colour kThumbColour = dr::rgb(160, 160, 160);
// Pixels between a field's left edge and its text; the caret at position 0 also stands there.
constexpr int kFieldMargin = 3;

const std::shared_ptr<const dr::Font> &setup_font()
{
    // Made on the first call and kept for the whole run. The pointer can be null, which
    // setup_layout_units checks before it measures anything.
    static const std::shared_ptr<const dr::Font> font =
        dr::create_font(dr::FontRequest{"Arial", -12, 0, 400, false});
    return font;
}

// The layer's colours are 0xRRGGBB, the drawing layer's 0xBBGGRR.
dr::Colour colour_of_layer(std::uint32_t rgb)
{
    // Red comes from bits 16 to 23 and blue from the low byte; the higher bits still left in the
    // green and blue arguments are passed on to dr::rgb as they are.
    return dr::rgb(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8), static_cast<int>(rgb));
}

dr::Brush solid(dr::Colour colour)
{
    return dr::Brush{dr::BrushStyle::Solid, colour, nullptr};
}

void frame_box(dr::DeviceContext &dc, const Rect &box, dr::Colour colour)
{
    // The brush is set to Null so that rectangle draws only the outline and keeps the fill made
    // before it. The pen and brush stay set in dc.state after this call; fill_rect takes its own
    // brush, so later fills still work.
    dc.state.pen =
        dr::Pen{dr::PenStyle::Solid, 1, colour, dr::LineCap::Round, dr::LineJoin::Round, false};
    dc.state.brush.style = dr::BrushStyle::Null;
    dr::rectangle(dc, box);
}

int text_top(const dr::DeviceContext &dc, const Rect &box)
{
    // Centres one line of text vertically, for example a box 24 high with text 14 high puts the
    // text's top 5 below the box's top.
    return box.top + (box.height() - dr::text_metrics(dc).height) / 2;
}

// Text clipped to a box, from x or centred on it.
void clipped_text(dr::DeviceContext &dc, const Rect &box, int x, int y, int align,
                  const std::u32string &text)
{
    // Saving and restoring keeps this clip and alignment from reaching the next control that is
    // painted.
    const int saved = dr::save_context(dc);
    dr::intersect_clip(dc, box);
    dc.state.textAlign = align | dr::kAlignTop;
    dr::text_out(dc, x, y, text);
    dr::restore_context(dc, saved);
}

void paint_label(dr::DeviceContext &dc, WindowHandle label, const Rect &box)
{
    const std::u32string text = dr::utf8_text(ws::window_text(label));
    // The kLabelCentred bit of the label's user data places the text's centre at the middle of the
    // box; otherwise the text starts at the left edge.
    if (ws::window_user_data(label) & kLabelCentred)
        clipped_text(dc, box, box.left + box.width() / 2, box.top, dr::kAlignCenter, text);
    else
        clipped_text(dc, box, box.left, box.top, dr::kAlignLeft, text);
}

void paint_edit(dr::DeviceContext &dc, WindowHandle edit, const Rect &box)
{
    dr::fill_rect(dc, box, solid(kFieldColour));
    frame_box(dc, box, kFrameColour);
    const std::string text = ws::window_text(edit);
    const int x = box.left + kFieldMargin;
    const int y = text_top(dc, box);
    // One pixel in from each side, so that text running past the field cannot draw over its frame.
    const Rect inside{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    clipped_text(dc, inside, x, y, dr::kAlignLeft, dr::utf8_text(text));
    if (ws::focus_window() != edit) return;
    // The edit's user data is the caret's byte offset in the UTF-8 text, capped at the text's
    // length.
    const auto caret = std::min(static_cast<std::size_t>(ws::window_user_data(edit)), text.size());
    const int caretX = x + dr::text_extent(dc, dr::utf8_text(text.substr(0, caret))).width;
    // No caret is drawn when its x reaches the frame, as happens when the text runs past the
    // field.
    if (caretX >= inside.right) return;
    dr::fill_rect(dc, Rect{caretX, y, caretX + 1, y + dr::text_metrics(dc).height},
                  solid(kTextColour));
}

void paint_button(dr::DeviceContext &dc, WindowHandle button, const Rect &box)
{
    // Nonzero user data means the button is held; its face is tinted and the caption moves one
    // pixel right and down.
    const bool pressed = ws::window_user_data(button) != 0;
    if (pressed) dr::fill_rect(dc, box, solid(kPressedColour));
    frame_box(dc, box, kFrameColour);
    const int shift = pressed ? 1 : 0;
    clipped_text(dc, box, box.left + box.width() / 2 + shift, text_top(dc, box) + shift,
                 dr::kAlignCenter, dr::utf8_text(ws::window_text(button)));
}

// A horizontal scroll bar: an arrow box at each end and the thumb between
// them at the position's share of the range.
void paint_bar(dr::DeviceContext &dc, WindowHandle bar, const Rect &box)
{
    dr::fill_rect(dc, box, solid(kTroughColour));
    frame_box(dc, box, kFrameColour);
    // Each arrow box is as wide as the bar is high, unless the bar is narrower than three heights.
    // For a 200 by 17 bar, side is 17 and track is 149, so position 50 in 0..100 puts x at
    // left+91. Position 100 puts the thumb's end at right-17, just before the right arrow box.
    const int side = std::min(box.height(), box.width() / 3);
    frame_box(dc, Rect{box.left, box.top, box.left + side, box.bottom}, kFrameColour);
    frame_box(dc, Rect{box.right - side, box.top, box.right, box.bottom}, kFrameColour);
    const ws::ScrollState state = ws::scroll_state(bar, ws::ScrollBar::Control);
    // At least 1, so an empty range does not divide by zero; such a bar shows its thumb at the
    // left end.
    const int span = std::max(1, state.maximum - state.minimum);
    const int track = box.width() - 3 * side;
    const int x = box.left + side + track * (state.position - state.minimum) / span;
    const Rect thumb{x + 1, box.top + 2, x + side - 1, box.bottom - 2};
    dr::fill_rect(dc, thumb, solid(kThumbColour));
}

void paint_control(dr::DeviceContext &dc, WindowHandle control)
{
    const Rect box = ws::window_rect(control);
    // The window class name decides how a control is drawn; a child of any other class is not
    // drawn.
    const std::string kind = ws::class_name_of(control);
    if (kind == kLabelClass)
        paint_label(dc, control, box);
    else if (kind == kEditClass)
        paint_edit(dc, control, box);
    else if (kind == kButtonClass)
        paint_button(dc, control, box);
    else if (kind == kBarClass)
        paint_bar(dc, control, box);
}

void present_surface(WindowHandle window, const dr::Surface &surface)
{
    // The presenter takes 0xRRGGBB words with a row stride equal to the width.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(surface.width) * surface.height);
    for (int y = 0; y < surface.height; ++y)
        for (int x = 0; x < surface.width; ++x) {
            const dr::Colour c = dr::surface_pixel(surface, x, y);
            pixels[static_cast<std::size_t>(y) * surface.width + x] = static_cast<std::uint32_t>(
                dr::red_of(c) << 16 | dr::green_of(c) << 8 | dr::blue_of(c));
        }
    ws::present_window(
        window, ws::PresenterImage{pixels.data(), surface.width, surface.height, surface.width});
}

} // namespace

LayoutUnits setup_layout_units()
{
    LayoutUnits units;
    // Default units are returned when there is no font or its metrics are not positive.
    if (!setup_font()) return units;
    dr::DeviceContext dc = dr::memory_context(nullptr);
    dr::select_font(dc, setup_font());
    const dr::TextMetrics metrics = dr::text_metrics(dc);
    if (metrics.averageCharWidth <= 0 || metrics.height <= 0) return units;
    units.charWidth = metrics.averageCharWidth;
    // The line height includes the font's external leading.
    units.lineHeight = metrics.height + metrics.externalLeading;
    return units;
}

void paint_setup_window(WindowHandle window)
{
    ws::begin_paint(window);
    const Rect client = ws::client_rect(window);
    dr::Surface surface;
    // When the surface cannot be made, nothing is drawn, but end_paint still closes the paint.
    if (dr::make_surface(surface, client.width(), client.height(), 32)) {
        dr::DeviceContext dc = dr::window_context(window, &surface);
        // The class background is in the layer's 0xRRGGBB form and is converted before the fill.
        dr::fill_rect(dc, client, solid(colour_of_layer(ws::window_background(window))));
        dr::select_font(dc, setup_font());
        dr::set_background(dc, kFieldColour, true);
        dr::set_text_colour(dc, kTextColour);
        // Children are painted in sibling order, so later ones cover earlier ones; hidden children
        // are skipped.
        for (WindowHandle child = ws::first_child(window); child; child = ws::next_sibling(child))
            if (ws::is_window_visible(child)) paint_control(dc, child);
        present_surface(window, surface);
    }
    ws::end_paint(window);
}

} // namespace kavrix::setup
