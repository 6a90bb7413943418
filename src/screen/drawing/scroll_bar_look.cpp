// Scroll bars: where their arrows, track and thumb lie for a state, which
// position a dragged thumb stands for, and how a bar is painted. The window
// layer's own bars and the scroll-bar control share all three.

#include <algorithm>

#include "screen/drawing/standard_look.h"

namespace kavrix::drawing {

namespace {

// Along the bar: the first coordinate and the length of a box.
int start_along(const Rect &box, bool vertical)
{
    return vertical ? box.top : box.left;
}
int length_along(const Rect &box, bool vertical)
{
    return vertical ? box.height() : box.width();
}

// A box of the bar from `from` to `to` along it, the bar's whole thickness across.
Rect bar_slice(const Rect &area, bool vertical, int from, int to)
{
    return vertical ? Rect{area.left, from, area.right, to} : Rect{from, area.top, to, area.bottom};
}

bool has_range(const windowing::ScrollState &state)
{
    return state.maximum > state.minimum;
}

} // namespace

ScrollBarParts scroll_bar_parts(const Rect &area, bool vertical,
                                const windowing::ScrollState &state)
{
    ScrollBarParts parts;
    if (area.empty()) return parts;
    const int thickness = vertical ? area.width() : area.height();
    const int start = start_along(area, vertical), length = length_along(area, vertical);
    // Each arrow is a square as deep as the bar is thick, unless the bar is shorter than two of
    // those. Then each arrow takes half the length and the track is empty. For example, a vertical
    // bar 16 wide and 100 long gets arrows of 16 and a track of 68, while one 20 long gets arrows
    // of 10 and no track.
    const int arrow = std::min(thickness, length / 2);
    parts.back = bar_slice(area, vertical, start, start + arrow);
    parts.forward = bar_slice(area, vertical, start + length - arrow, start + length);
    parts.track = bar_slice(area, vertical, start + arrow, start + length - arrow);
    parts.active = has_range(state);
    const int trackLength = length_along(parts.track, vertical);
    // The thumb is square too, but never longer than the track it moves in.
    const int thumb = std::min(thickness, trackLength);
    // Under six pixels, or with nothing to scroll, the thumb is left as an empty Rect, and
    // painting and dragging both skip it.
    if (!parts.active || thumb < 6) return parts;
    // The sums run in long long, so a range spanning most of int, times the room in pixels, cannot
    // overflow.
    const long long span = static_cast<long long>(state.maximum) - state.minimum;
    // The clamped position is scaled onto the room the thumb can travel. For a range 0..100 at 50,
    // with track 68 and thumb 16, the room is 52 and the offset is 50 * 52 / 100 = 26.
    const long long offset =
        (static_cast<long long>(std::clamp(state.position, state.minimum, state.maximum)) -
         state.minimum) *
        (trackLength - thumb) / span;
    const int thumbStart = start_along(parts.track, vertical) + static_cast<int>(offset);
    parts.thumb = bar_slice(area, vertical, thumbStart, thumbStart + thumb);
    return parts;
}

int scroll_position_for_thumb(const ScrollBarParts &parts, bool vertical,
                              const windowing::ScrollState &state, int thumbStart)
{
    // With no thumb there is nothing to map from, so the position is returned unchanged.
    if (!parts.active || parts.thumb.empty()) return state.position;
    const int room = length_along(parts.track, vertical) - length_along(parts.thumb, vertical);
    // The thumb fills the track, so every drag means the minimum.
    if (room <= 0) return state.minimum;
    // A thumb dragged past either end is pinned to the track's ends first, so the result always
    // lies between minimum and maximum.
    const int offset = std::clamp(thumbStart - start_along(parts.track, vertical), 0, room);
    const long long span = static_cast<long long>(state.maximum) - state.minimum;
    // This is the inverse of the mapping in scroll_bar_parts, rounded to nearest by adding half
    // the room. With offset 26, room 52 and span 100, (2600 + 26) / 52 gives 50.
    return state.minimum + static_cast<int>((offset * span + room / 2) / room);
}

void paint_scroll_bar(DeviceContext &dc, const Rect &area, bool vertical,
                      const windowing::ScrollState &state, bool enabled, const Brush *track)
{
    const ScrollBarParts parts = scroll_bar_parts(area, vertical, state);
    // A disabled bar with a range is drawn like one with nothing to scroll.
    const bool live = enabled && parts.active;
    const Colour face = system_colour(SystemColour::Face);
    const Colour glyph = system_colour(live ? SystemColour::WindowText : SystemColour::GreyText);
    if (track)
        fill_rect(dc, parts.track, *track);
    else
        fill_box(dc, parts.track, system_colour(SystemColour::ScrollTrack));
    // Both arrows get the same raised button face, and only the glyph direction differs.
    for (const Rect &arrowBox : {parts.back, parts.forward}) {
        fill_box(dc, arrowBox, face);
        draw_edge(dc, arrowBox, Edge::Raised);
    }
    draw_arrow(dc, parts.back, vertical ? Arrow::Up : Arrow::Left, glyph);
    draw_arrow(dc, parts.forward, vertical ? Arrow::Down : Arrow::Right, glyph);
    // The thumb is drawn last so that it lies over the filled track.
    if (!live || parts.thumb.empty()) return;
    fill_box(dc, parts.thumb, face);
    draw_edge(dc, parts.thumb, Edge::Raised);
}

} // namespace kavrix::drawing
