// The window slots of a thread: reaching the current one, its back buffer
// and context, switching, hiding and closing slots, titles and the icon.

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "kernel/global_record.h"
#include "screen/drawing/standard_look.h"
#include "screen/screen_driver.h"
#include "screen/screen_gl.h"

namespace kavrix {

namespace ws = windowing;

WindowTable *window_table(GlobalRecord *ctx)
{
    if (ctx == nullptr || ctx->screen.screenState == nullptr) return nullptr;
    return ctx->screen.screenState->windowTable;
}

WindowSlot *current_window_slot(GlobalRecord *ctx)
{
    WindowTable *t = window_table(ctx);
    if (t == nullptr || ctx->screen.screenState->screenOutputActive != 1) return nullptr;
    WindowSlot &slot = t->windowSlots[t->currentSlot];
    return slot.open ? &slot : nullptr;
}

namespace {

// The slot whose window the current context draws on without back buffer;
// null while drawing goes to a back buffer, a metafile's recorder or
// nowhere.
WindowSlot *slot_drawn_on_window(ScreenState &s)
{
    WindowTable *t = s.windowTable;
    if (t == nullptr || t->drawingDc == nullptr ||
        t->drawingDc->kind != drawing::ContextKind::Window)
        return nullptr;
    WindowSlot &slot = t->windowSlots[t->currentSlot];
    return slot.open && t->drawingDc == &slot.slotDc ? &slot : nullptr;
}

} // namespace

void note_drawn_box(ScreenState &s, long long left, long long top, long long right,
                    long long bottom)
{
    WindowSlot *slot = slot_drawn_on_window(s);
    if (slot == nullptr) return;
    const drawing::Surface &b = slot->slotBitmap;
    const ws::Rect box{static_cast<int>(std::clamp<long long>(left, 0, b.width)),
                       static_cast<int>(std::clamp<long long>(top, 0, b.height)),
                       static_cast<int>(std::clamp<long long>(right, 0, b.width)),
                       static_cast<int>(std::clamp<long long>(bottom, 0, b.height))};
    slot->unshownArea = ws::united(slot->unshownArea, box);
}

void show_drawn_part(ScreenState &s)
{
    if (s.drawnPartsHeld > 0) return; // shown as the hold ends
    WindowSlot *slot = slot_drawn_on_window(s);
    if (slot == nullptr || slot->unshownArea.empty()) return;
    const ws::Rect area = slot->unshownArea;
    slot->unshownArea = ws::Rect{};
    show_slot_part(*s.windowTable, *slot, area);
}

void show_drawn_box(ScreenState &s, long long left, long long top, long long right,
                    long long bottom)
{
    note_drawn_box(s, left, top, right, bottom);
    show_drawn_part(s);
}

void show_drawn_points(ScreenState &s, const drawing::Point *points, int count)
{
    if (count <= 0 || slot_drawn_on_window(s) == nullptr) return;
    long long left = points[0].x, top = points[0].y, right = left, bottom = top;
    for (int k = 1; k < count; ++k) {
        left = std::min<long long>(left, points[k].x);
        top = std::min<long long>(top, points[k].y);
        right = std::max<long long>(right, points[k].x);
        bottom = std::max<long long>(bottom, points[k].y);
    }
    // Wide pens reach half their width beyond a point, their mitred joins up
    // to five widths (longer miters are bevelled).
    const long long reach = s.penWidth <= 1 ? 1 : 5LL * s.penWidth + 1;
    show_drawn_box(s, left - reach, top - reach, right + 1 + reach, bottom + 1 + reach);
}

HeldScreenOutput::HeldScreenOutput(GlobalRecord *ctx)
    : ctx_(ctx), held_(ctx != nullptr && ctx->screen.screenState != nullptr)
{
    if (held_) ++ctx_->screen.screenState->drawnPartsHeld;
}

HeldScreenOutput::~HeldScreenOutput()
{
    ScreenState *s = held_ ? ctx_->screen.screenState : nullptr;
    if (s == nullptr || s->drawnPartsHeld <= 0 || --s->drawnPartsHeld > 0) return;
    show_drawn_part(*s);
}

std::string default_window_title(const ScreenState *s, int slot, bool idle)
{
    const bool gl = s->windowTable != nullptr && s->windowTable->openGlWindows;
    return (gl ? "KAVRIX GL " : "KAVRIX ") + std::to_string(slot + 1) + (idle ? "" : " / Working");
}

std::string switched_window_title(int slot, bool idle)
{
    return "KAVRIX " + std::to_string(slot + 1) + (idle ? "" : " / Working");
}

void release_slot(WindowSlot &slot)
{
    slot.slotGlContext.reset();
    slot.slotDc = drawing::DeviceContext{};
    slot.slotBitmap = drawing::Surface{};
    const ws::WindowHandle window = slot.slotWindow;
    slot.slotWindow = 0;
    if (!slot.insideWidget && window != 0) ws::destroy_window(window);
}

void load_current_slot(WindowTable &t, ScreenState *s)
{
    WindowSlot &slot = t.windowSlots[t.currentSlot];
    t.currentWindowHandle = slot.slotWindow;
    t.currentPixmap = &slot.slotBitmap;
    t.drawingDc = &slot.slotDc;
    std::copy_n(slot.slotViewSize, 2, t.currentViewSize);
    s->pictureWidth = slot.slotPictureSize[0];
    s->pictureHeight = slot.slotPictureSize[1];
    std::copy_n(slot.slotClip, 4, s->pixelClip);
    // Each window of a GL plot draws through its own canvas, if it has one.
    s->openGlOutput = slot.slotGlContext ? 1 : 0;
    sync_canvas_state(*s);
}

namespace {

// A 16-bit screen's back buffer holds its 5-6-5 pixels as they are; the
// others draw into 32 bits (palette screens store the colours their
// entries show), as do OpenGL windows, whose canvas is read back in 32 bits.
int back_buffer_depth(const ScreenState &s)
{
    return s.displayDepth == 16 && !s.windowTable->openGlWindows ? 16 : 32;
}

// A caller's window goes on showing what it showed before the plot, which
// the plot draws over: its class background, and on it the client pixels it
// presented last, as far as they reach (a window resized since shows its
// background beside them). A buffer larger than the window, for a scrolled
// picture, has the background beyond.
void copy_shown_content(ws::WindowHandle window, drawing::Surface &buffer)
{
    drawing::DeviceContext dc = drawing::memory_context(&buffer);
    drawing::fill_box(dc, ws::Rect{0, 0, buffer.width, buffer.height},
                      drawing::colour_of_rgb(ws::window_background(window)));
    const std::shared_ptr<const drawing::Surface> shown = ws::client_surface(window);
    if (!shown) return;
    drawing::bit_blt(dc, 0, 0, std::min(shown->width, buffer.width),
                     std::min(shown->height, buffer.height), shown.get(), 0, 0,
                     drawing::BlitOp::SourceCopy);
}

} // namespace

bool qqCreatePixmap(GlobalRecord *ctx, ws::WindowHandle window)
{
    ScreenState *s = ctx->screen.screenState;
    WindowTable &t = *s->windowTable;
    WindowSlot &slot = t.windowSlots[t.currentSlot];
    const ws::Rect client = ws::client_rect(window);
    const int cw = std::max(client.width(), 1), ch = std::max(client.height(), 1);
    int pw = cw, ph = ch;
    if (t.screenExternalFlag && t.externalScrollable) {
        pw = std::max(s->pictureWidth, cw);
        ph = std::max(s->pictureHeight, ch);
    }
    slot.slotViewSize[0] = t.currentViewSize[0] = cw;
    slot.slotViewSize[1] = t.currentViewSize[1] = ch;
    if (!drawing::make_surface(slot.slotBitmap, pw, ph, back_buffer_depth(*s))) {
        // The opening fails and kavini refuses the device, so no wait is
        // left to end.
        ws::message_box(ws::BoxRequest{0, "Cannot create Bitmap", "kavini"});
        return false;
    }
    slot.slotPixmapSize[0] = pw;
    slot.slotPixmapSize[1] = ph;
    slot.slotDc = t.backingStore ? drawing::memory_context(&slot.slotBitmap)
                                 : drawing::window_context(window, &slot.slotBitmap);
    if (t.screenFontActive) {
        drawing::select_font(slot.slotDc, t.screenFont);
        slot.slotDc.state.transparentBackground = true;
    }
    slot.slotDc.state.pen = t.screenPen;
    if (t.paletteKind == 1 || t.paletteKind == 2) drawing::select_palette(slot.slotDc, t.systemPalette);
    t.drawingDc = &slot.slotDc;
    t.currentPixmap = &slot.slotBitmap;
    // A caller's window keeps what it shows; ours start in colour 0.
    if (t.screenExternalFlag)
        copy_shown_content(window, slot.slotBitmap);
    else
        qqwfll(ctx, 0, 0, pw, ph, 0);
    return true;
}

void qqwsel(GlobalRecord *ctx, int id)
{
    ScreenState *s = ctx->screen.screenState;
    WindowTable &t = *s->windowTable;
    const int slot = id - 1;
    if (slot == t.currentSlot) return;
    t.previousSlot = t.currentSlot;
    t.currentSlot = slot;
    load_current_slot(t, s);
    WindowSlot &before = t.windowSlots[t.previousSlot];
    if (!before.slotTitle && before.open && !before.insideWidget)
        ws::set_window_text(before.slotWindow, switched_window_title(t.previousSlot, true));
    const WindowSlot &now = t.windowSlots[slot];
    if (!now.slotTitle) ws::set_window_text(now.slotWindow, switched_window_title(slot, false));
}

void qqwcls(GlobalRecord *ctx, int id)
{
    WindowTable &t = *ctx->screen.screenState->windowTable;
    WindowSlot &slot = t.windowSlots[id - 1];
    slot.open = false;
    slot.slotTitle.reset();
    if (t.currentSlot == id - 1) t.drawingDc = nullptr;
    release_slot(slot);
    qqwsel(ctx, t.mainSlot + 1);
}

void qqwhid(GlobalRecord *ctx, int id, int hide)
{
    WindowSlot &slot = ctx->screen.screenState->windowTable->windowSlots[id - 1];
    if (slot.hidden == (hide == 1)) return;
    ws::show_window(slot.slotWindow, hide == 1 ? ws::ShowCommand::Hide : ws::ShowCommand::Show);
    slot.hidden = hide == 1;
}

int window_is_open(GlobalRecord *ctx, int id)
{
    const WindowTable *t = window_table(ctx);
    if (t == nullptr || id < 1 || id > kWindowSlots) return 0;
    const WindowSlot &slot = t->windowSlots[id - 1];
    return slot.open && !slot.kept ? 1 : 0;
}

void qqwtit(GlobalRecord *ctx, const char *text)
{
    WindowTable &t = *ctx->screen.screenState->windowTable;
    ws::set_window_text(t.currentWindowHandle, text);
    t.windowSlots[t.currentSlot].slotTitle = std::string(text);
}

bool qqwico(GlobalRecord *ctx, const char *file)
{
    // Icons live as long as the process: the class is shared by the
    // threads, and every later plot window may show this one.
    static std::mutex lock;
    static std::vector<std::unique_ptr<drawing::Icon>> icons;
    auto icon = std::make_unique<drawing::Icon>();
    if (!drawing::load_icon_file(file, 0, 0, *icon)) return false;
    const WindowTable &t = *ctx->screen.screenState->windowTable;
    std::lock_guard guard(lock);
    if (!ws::set_class_icon(ws::class_name_of(t.currentWindowHandle),
                            reinterpret_cast<std::intptr_t>(icon.get())))
        return false;
    icons.push_back(std::move(icon));
    return true;
}

void qqCloseWindows(ScreenState *s)
{
    if (s == nullptr || s->windowTable == nullptr) return;
    WindowTable &t = *s->windowTable;
    for (WindowSlot &slot : t.windowSlots) slot.slotTitle.reset();
    for (int i = 0; i < kWindowSlots; ++i) {
        WindowSlot &slot = t.windowSlots[i];
        if (!slot.open || slot.insideWidget || i == t.currentSlot) continue;
        slot.open = false;
        release_slot(slot);
    }
    t.screenFont.reset();
    t.priorFont.reset();
    t.screenFontActive = false;
    // The current window goes last: its destruction ends a running end wait.
    WindowSlot &current = t.windowSlots[t.currentSlot];
    t.drawingDc = nullptr;
    t.currentPixmap = nullptr;
    if (current.open && !current.insideWidget) {
        current.open = false;
        release_slot(current);
    }
    if (t.paletteCreated) {
        t.systemPalette.reset();
        t.screenPen = drawing::Pen{};
        t.paletteCreated = false;
    }
    if (t.classRegistered) {
        ws::unregister_window_class(kPlotWindowClass);
        t.classRegistered = false;
    }
    s->openGlOutput = 0;
}

} // namespace kavrix
