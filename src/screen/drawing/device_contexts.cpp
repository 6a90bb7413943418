// Device contexts: their kinds, the saved states, clips and palettes.

#include <algorithm>

#include "screen/drawing/drawing_internal.h"

namespace kavrix::drawing {

namespace {

// A new context has the default state, no saves, no clip and no recorder.
DeviceContext context_of(ContextKind kind, Surface *surface)
{
    DeviceContext dc;
    dc.kind = kind;
    dc.surface = surface;
    return dc;
}

void record_clip(DeviceContext &dc)
{
    RecordedCall call = detail::recorded(RecordedOp::Clip);
    // A cleared clip is recorded as an empty rect with level 0, a clip in force as its rect with
    // level 1.
    call.rect = dc.state.clipped ? dc.state.clip : Rect{};
    call.level = dc.state.clipped ? 1 : 0;
    detail::record(dc, std::move(call));
}

}  // namespace

DeviceContext memory_context(Surface *surface) { return context_of(ContextKind::Memory, surface); }

DeviceContext window_context(WindowHandle window, Surface *surface)
{
    DeviceContext dc = context_of(ContextKind::Window, surface);
    dc.window = window;
    return dc;
}

DeviceContext screen_context(Surface *surface) { return context_of(ContextKind::Screen, surface); }

DeviceContext recording_context(Recorder recorder)
{
    // A recording context has no surface, so drawable_box gives it an empty box.
    DeviceContext dc = context_of(ContextKind::Recording, nullptr);
    dc.recorder = recorder;
    return dc;
}

Surface *select_surface(DeviceContext &dc, Surface *surface)
{
    // The context keeps only the pointer; the caller gets the old surface back to reselect later.
    Surface *old = dc.surface;
    dc.surface = surface;
    return old;
}

int save_context(DeviceContext &dc)
{
    // A copy of the whole state is pushed, so the returned depth is 1 after the first save.
    dc.saved.push_back(dc.state);
    if (detail::is_recording(dc)) detail::record(dc, detail::recorded(RecordedOp::Save));
    return static_cast<int>(dc.saved.size());
}

bool restore_context(DeviceContext &dc, int level)
{
    const int depth = static_cast<int>(dc.saved.size());
    // -1 is the last save, -2 the one before; a positive level is a depth.
    const int target = level < 0 ? depth + level + 1 : level;
    // With three saves, -1 gives 3 and -2 gives 2; 0, -4 or 4 fall outside 1 .. 3 and are refused
    // with nothing changed.
    if (target < 1 || target > depth) return false;
    dc.state = dc.saved[static_cast<std::size_t>(target - 1)];
    // With three saves and target 2, the state becomes saved[1] and only saved[0] remains: that
    // level and every later one are consumed.
    dc.saved.resize(static_cast<std::size_t>(target - 1));
    if (detail::is_recording(dc)) {
        RecordedCall call = detail::recorded(RecordedOp::Restore);
        // The level is recorded as asked for, possibly negative, not as the resolved depth.
        call.level = level;
        detail::record(dc, std::move(call));
    }
    return true;
}

void intersect_clip(DeviceContext &dc, const Rect &rect)
{
    ContextState &s = dc.state;
    if (!s.clipped) {
        s.clip = rect;
    } else {
        // An intersection may come out empty (right at or left of left); it stays so and later
        // clips cannot widen it.
        s.clip = Rect{std::max(s.clip.left, rect.left), std::max(s.clip.top, rect.top),
                      std::min(s.clip.right, rect.right), std::min(s.clip.bottom, rect.bottom)};
    }
    s.clipped = true;
    if (detail::is_recording(dc)) record_clip(dc);
}

void select_clip(DeviceContext &dc, const Rect *rect)
{
    // A null rect removes the clip instead of intersecting.
    dc.state.clipped = rect != nullptr;
    dc.state.clip = rect != nullptr ? *rect : Rect{};
    if (detail::is_recording(dc)) record_clip(dc);
}

Rect drawable_box(const DeviceContext &dc)
{
    if (dc.surface == nullptr) return Rect{};
    Rect box{0, 0, dc.surface->width, dc.surface->height};
    if (!dc.state.clipped) return box;
    const Rect &c = dc.state.clip;
    // The clip is clamped into the surface, so a clip larger than the surface still gives only
    // surface pixels.
    return Rect{std::max(box.left, c.left), std::max(box.top, c.top), std::min(box.right, c.right),
                std::min(box.bottom, c.bottom)};
}

namespace {

void record_selection(DeviceContext &dc, RecordedOp op)
{
    // The state is set by the caller beforehand, so the recorder sees the new selection in the
    // context it is handed.
    if (detail::is_recording(dc)) detail::record(dc, detail::recorded(op));
}

}  // namespace

void select_pen(DeviceContext &dc, const Pen &pen)
{
    dc.state.pen = pen;
    record_selection(dc, RecordedOp::Pen);
}

void select_brush(DeviceContext &dc, const Brush &brush)
{
    dc.state.brush = brush;
    record_selection(dc, RecordedOp::Brush);
}

void set_text_colour(DeviceContext &dc, Colour colour)
{
    dc.state.textColour = colour;
    record_selection(dc, RecordedOp::TextColour);
}

void set_background(DeviceContext &dc, Colour colour, bool transparent)
{
    dc.state.backgroundColour = colour;
    dc.state.transparentBackground = transparent;
    record_selection(dc, RecordedOp::Background);
}

void set_text_align(DeviceContext &dc, int align)
{
    dc.state.textAlign = align;
    record_selection(dc, RecordedOp::TextAlign);
}

void select_palette(DeviceContext &dc, std::shared_ptr<const LogicalPalette> palette)
{
    dc.state.palette = std::move(palette);
    Surface *s = dc.surface;
    // Only 8-bit surfaces take the entries; on other depths the palette stays in the state for
    // resolve_colour.
    if (s == nullptr || s->bitsPerPixel != 8 || !dc.state.palette) return;
    const auto &entries = dc.state.palette->entries;
    // At most 256 entries fit the surface palette; any beyond are ignored.
    const std::size_t n = std::min<std::size_t>(entries.size(), 256);
    std::copy_n(entries.begin(), n, s->palette.begin());
    // paletteSize only grows: a shorter palette overwrites the first entries and leaves the later
    // ones in place.
    s->paletteSize = std::max(s->paletteSize, static_cast<int>(n));
}

Colour resolve_colour(const DeviceContext &dc, Colour colour)
{
    // Any top byte other than 1 is taken as a direct colour and dropped.
    if ((colour >> 24) != 1) return colour & 0xFFFFFF;
    // Palette-relative: kept as an entry on 8-bit surfaces, looked up elsewhere.
    if (dc.surface != nullptr && dc.surface->bitsPerPixel == 8) return colour;
    const auto &palette = dc.state.palette;
    const std::size_t i = colour & 255;
    // With no palette, or an index past its entries, the colour resolves to black.
    if (!palette || i >= palette->entries.size()) return 0;
    return palette->entries[i] & 0xFFFFFF;
}

namespace detail {

bool is_recording(const DeviceContext &dc) { return dc.kind == ContextKind::Recording; }

void record(DeviceContext &dc, RecordedCall call)
{
    // Without a callback the call is dropped.
    if (dc.recorder.record != nullptr) dc.recorder.record(dc.recorder.self, dc, call);
}

}  // namespace detail
}  // namespace kavrix::drawing
