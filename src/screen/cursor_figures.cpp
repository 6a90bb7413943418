// Rubber lines and rectangles of cursor input. They are inverted on a copy
// of what the cursor window shows, so drawing a figure again removes it and
// the back buffer, which repaints the window and is saved by rimage, never
// holds one. At the end of a loop the window shows its buffer again, which
// also takes away figures the user's moves left behind.

#include <algorithm>

#include "kernel/global_record.h"
#include "screen/screen_driver.h"

namespace kavrix {

namespace ws = windowing;

namespace {

// The slot whose window the running loop reads, null when it went away.
const WindowSlot *cursor_slot(const WindowTable &t)
{
    const int i = t.cursorInputWindow != 0 ? slot_of_window(t, t.cursorInputWindow) : -1;
    return i >= 0 ? &t.windowSlots[i] : nullptr;
}

// Starts the copy of the window's pixels from its back buffer at the
// scroll offset; false when there is nothing to draw on.
bool start_rubber_surface(WindowTable &t)
{
    if (!t.rubberSurface.bits.empty()) return true;
    const WindowSlot *slot = cursor_slot(t);
    if (slot == nullptr || slot->slotBitmap.bits.empty()) return false;
    const int w = slot->slotViewSize[0], h = slot->slotViewSize[1];
    if (!drawing::make_surface(t.rubberSurface, w, h, 32)) return false;
    const ws::Point o = slot_scroll_offset(t, *slot);
    drawing::DeviceContext copy = drawing::memory_context(&t.rubberSurface);
    drawing::bit_blt(copy, 0, 0, w, h, &slot->slotBitmap, o.x, o.y, drawing::BlitOp::SourceCopy);
    return true;
}

} // namespace

void qqDrawBox(WindowTable &t, int x0, int y0, int x1, int y1, bool line)
{
    if (!start_rubber_surface(t)) return;
    drawing::DeviceContext dc = drawing::window_context(t.cursorInputWindow, &t.rubberSurface);
    dc.state.rasterOp = drawing::RasterOp::Invert;
    if (line) {
        // As a window line: the end pixel is left out, so a segment of no
        // length draws nothing and segments meeting at a vertex invert it once.
        if (x0 == x1 && y0 == y1) return;
        drawing::move_to(dc, x0, y0);
        drawing::line_to(dc, x1, y1);
        return;
    }
    dc.state.brush.style = drawing::BrushStyle::Null;
    const drawing::Rect box{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1,
                            std::max(y0, y1) + 1};
    drawing::rectangle(dc, box);
}

void show_rubber_figures(WindowTable &t)
{
    const drawing::Surface &s = t.rubberSurface;
    if (s.bits.empty()) return;
    present_buffer(t.cursorInputWindow, s, 0, 0, s.width, s.height);
}

void clear_rubber_figures(WindowTable &t)
{
    if (t.rubberSurface.bits.empty()) return;
    t.rubberSurface = drawing::Surface{};
    if (cursor_slot(t) != nullptr) copy_slots_to_windows(t, t.cursorInputWindow);
}

bool paint_rubber_figures(WindowTable &t, ws::WindowHandle window)
{
    if (t.rubberSurface.bits.empty() || window != t.cursorInputWindow) return false;
    show_rubber_figures(t);
    return true;
}

} // namespace kavrix
