// Showing back buffers: the copy of every open window's buffer on request
// (sendbf, winupd, window switches, the waits and paints), the buffers of
// draw widgets kept after their plots, and the right-button release a
// program sends to end a wait.

#include <algorithm>
#include <vector>

#include "kernel/global_record.h"
#include "screen/screen_driver.h"
#include "screen/screen_gl.h"

namespace kavrix {

namespace ws = windowing;

namespace {

// The colour of a 32-bit buffer pixel as the presenter takes it, 0x00RRGGBB.
std::uint32_t presented_pixel(const drawing::Surface &buffer, int x, int y)
{
    // A surface of another depth goes through surface_pixel and is packed into 0x00RRGGBB. A
    // 32-bit pixel is read straight from its bytes.
    if (buffer.bitsPerPixel != 32) {
        const drawing::Colour c = drawing::surface_pixel(buffer, x, y);
        return static_cast<std::uint32_t>(drawing::red_of(c) << 16 | drawing::green_of(c) << 8 |
                                          drawing::blue_of(c));
    }
    // Row y starts y * rowBytes into the bits, and each pixel has 4 bytes. Byte 0 is blue and byte
    // 2 red, so the stored bytes 0x10, 0x20, 0x30 present as 0x302010. Byte 3 is ignored.
    const std::uint8_t *p = buffer.bits.data() + static_cast<std::size_t>(y) * buffer.rowBytes + 4 * x;
    return static_cast<std::uint32_t>(p[2] << 16 | p[1] << 8 | p[0]);
}

bool any_slot_open(const WindowTable &t)
{
    return std::any_of(std::begin(t.windowSlots), std::end(t.windowSlots),
                       [](const WindowSlot &slot) { return slot.open; });
}

bool any_widget_pixmap(const WindowTable &t)
{
    return std::any_of(t.widgetPixmaps.begin(), t.widgetPixmaps.end(),
                       [](const auto &p) { return p != nullptr; });
}

} // namespace

// Returns at once, empty, when queue_status reports nothing. Otherwise it takes and dispatches
// messages until none is left. The windows it collects let qqwsbf skip those whose paint already
// showed their buffer.
std::vector<ws::WindowHandle> drain_messages()
{
    std::vector<ws::WindowHandle> painted;
    if (ws::queue_status() == 0) return painted;
    ws::Message m;
    while (ws::peek_message(m, true)) {
        if (m.kind == ws::MessageKind::Quit) {
            // The quit is posted again so that the program's own loop still receives it, and no
            // message after it is taken here.
            ws::post_quit_message(static_cast<int>(m.first));
            break;
        }
        // Only the plot window procedure shows our buffers when it paints.
        if (m.kind == ws::MessageKind::Paint && ws::window_procedure(m.window) == KavProc)
            painted.push_back(m.window);
        ws::translate_message(m);
        ws::dispatch_message(m);
    }
    return painted;
}

void present_buffer(ws::WindowHandle window, const drawing::Surface &buffer, int sx, int sy,
                    int width, int height)
{
    if (width < 1 || height < 1 || buffer.bits.empty()) return;
    // The image is the full requested size and starts zeroed, so any part beyond the buffer
    // presents black. For example, with a buffer 100 wide, sx 80 and width 50, right is 20, and
    // columns 20 to 49 stay 0. With sx past the buffer, right is negative and the whole image
    // stays black.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0);
    const int right = std::min(width, buffer.width - sx);
    const int bottom = std::min(height, buffer.height - sy);
    for (int y = 0; y < bottom; ++y)
        for (int x = 0; x < right; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = presented_pixel(buffer, sx + x, sy + y);
    ws::present_window(window, ws::PresenterImage{pixels.data(), width, height, width});
}

// A window of 0 selects every open slot. Each shown slot's unshownArea is cleared, because its
// whole view has just been presented.
void copy_slots_to_windows(WindowTable &t, ws::WindowHandle window)
{
    for (WindowSlot &slot : t.windowSlots) {
        if (!slot.open || (window != 0 && slot.slotWindow != window)) continue;
        show_canvas(slot);
        const ws::Point o = slot_scroll_offset(t, slot);
        present_buffer(slot.slotWindow, slot.slotBitmap, o.x, o.y, slot.slotViewSize[0],
                       slot.slotViewSize[1]);
        slot.unshownArea = ws::Rect{};
    }
}

void show_slot_part(WindowTable &t, WindowSlot &slot, const ws::Rect &area)
{
    const drawing::Surface &buffer = slot.slotBitmap;
    const ws::Rect inside = ws::clipped(area, ws::Rect{0, 0, buffer.width, buffer.height});
    // A window being made shows its buffer when it first paints.
    if (inside.empty() || slot.slotWindow == 0 || !ws::is_window(slot.slotWindow)) return;
    // The part goes onto the pixels the window shows, which then hand the
    // presenter that part alone; a window that shows none of its size yet
    // gets its whole view.
    drawing::Surface shown;
    if (!ws::lend_window_surface(slot.slotWindow, shown)) {
        // Copying by window handle presents every open slot of that window, not only the requested
        // area.
        copy_slots_to_windows(t, slot.slotWindow);
        return;
    }
    const ws::Point o = slot_scroll_offset(t, slot);
    // The area is in buffer coordinates. Subtracting the scroll offset moves it into the window's,
    // then it is clipped to the lent surface. For example, an area left of 120 with an offset of
    // 100 starts at column 20.
    const ws::Rect part = ws::clipped(
        ws::Rect{inside.left - o.x, inside.top - o.y, inside.right - o.x, inside.bottom - o.y},
        ws::Rect{0, 0, shown.width, shown.height});
    for (int y = part.top; y < part.bottom; ++y) {
        std::uint8_t *to = shown.bits.data() + static_cast<std::size_t>(y) * shown.rowBytes +
                           4 * static_cast<std::size_t>(part.left);
        for (int x = part.left; x < part.right; ++x, to += 4) {
            const std::uint32_t c = presented_pixel(buffer, x + o.x, y + o.y);
            // The lent surface takes blue, green, red in bytes 0 to 2, the same layout
            // presented_pixel reads. Byte 3 is left as it was.
            to[0] = static_cast<std::uint8_t>(c & 0xFF);
            to[1] = static_cast<std::uint8_t>(c >> 8 & 0xFF);
            to[2] = static_cast<std::uint8_t>(c >> 16 & 0xFF);
        }
    }
    ws::give_back_window_surface(slot.slotWindow, std::move(shown), part);
}

void copy_widget_pixmaps(WindowTable &t, ws::WindowHandle window)
{
    for (const auto &p : t.widgetPixmaps) {
        if (p == nullptr || (window != 0 && p->window != window)) continue;
        const ws::Point o =
            p->scrollable ? scroll_offset(p->window, p->pixmapSize, p->copySize) : ws::Point{};
        present_buffer(p->window, p->bitmap, o.x, o.y, p->copySize[0], p->copySize[1]);
    }
}

// The slot's buffer moves into a kept pixmap, and the slot is left with an empty bitmap and device
// context. drawingDc is cleared when it pointed at that context, so later drawing cannot reach the
// emptied one. The first null entry is reused, otherwise the entry is appended. slotIndex must
// index windowSlots.
void qqAddWidgetPixmap(WindowTable &t, int slotIndex)
{
    WindowSlot &slot = t.windowSlots[slotIndex];
    auto kept = std::make_unique<WidgetPixmap>();
    kept->window = slot.slotWindow;
    kept->bitmap = std::move(slot.slotBitmap);
    std::copy_n(slot.slotViewSize, 2, kept->copySize);
    std::copy_n(slot.slotPixmapSize, 2, kept->pixmapSize);
    kept->scrollable = slot.scrollable;
    slot.slotBitmap = drawing::Surface{};
    slot.slotDc = drawing::DeviceContext{};
    if (t.drawingDc == &slot.slotDc) t.drawingDc = nullptr;
    auto place = std::find(t.widgetPixmaps.begin(), t.widgetPixmaps.end(), nullptr);
    if (place != t.widgetPixmaps.end()) *place = std::move(kept);
    else t.widgetPixmaps.push_back(std::move(kept));
}

void qqDeleteWidgetPixmap(WindowTable &t, ws::WindowHandle window)
{
    auto found = std::find_if(t.widgetPixmaps.begin(), t.widgetPixmaps.end(),
                              [window](const auto &p) { return p != nullptr && p->window == window; });
    // Only the first matching entry is released. Its place stays as a null that qqAddWidgetPixmap
    // reuses, so the vector never shrinks.
    if (found != t.widgetPixmaps.end()) found->reset();
}

void qqwsbf(GlobalRecord *ctx)
{
    WindowTable *t = window_table(ctx);
    if (t == nullptr || (!any_slot_open(*t) && !any_widget_pixmap(*t))) return;
    flush_screen_polyline(ctx->screen.screenState);
    // Windows painted meanwhile show their buffers already; the others are
    // copied now (a paint of one window does not show another's buffer).
    const std::vector<ws::WindowHandle> painted = drain_messages();
    // The table is fetched and checked again after dispatching, since dispatched messages run
    // window procedures.
    if ((t = window_table(ctx)) == nullptr) return;
    const auto unpainted = [&painted](ws::WindowHandle w) {
        return std::find(painted.begin(), painted.end(), w) == painted.end();
    };
    for (const auto &p : t->widgetPixmaps)
        if (p != nullptr && unpainted(p->window)) copy_widget_pixmaps(*t, p->window);
    for (const WindowSlot &slot : t->windowSlots)
        if (slot.open && unpainted(slot.slotWindow)) copy_slots_to_windows(*t, slot.slotWindow);
}

void qqwmb2(GlobalRecord *ctx)
{
    const WindowTable *t = window_table(ctx);
    // The right-button release goes only to the current window. It is sent only when the palette
    // exists and the current slot is open.
    if (t == nullptr || !t->paletteCreated || !t->windowSlots[t->currentSlot].open) return;
    ws::send_message(ws::Message{t->currentWindowHandle, ws::MessageKind::ButtonUp,
                                 static_cast<std::intptr_t>(ws::MouseButton::Right)});
}

} // namespace kavrix
