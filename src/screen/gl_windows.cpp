// The OpenGL view of a GL plot's window: its canvas made when the window
// opens (cleared to the screen's background, drawn into its back buffer
// while windows have back buffers, else straight into the front), kept up
// to date with the screen's pen and clip, and shown by reading its front
// buffer into the slot's surface for the presenter.

#include <string>

#include "kernel/global_record.h"
#include "screen/screen_gl.h"

namespace kavrix {

namespace ws = windowing;

gl::Canvas *current_canvas(const ScreenState &s)
{
    // Windows kept from a GL plot take no drawing of later plots on other
    // devices (the metafile writers draw through the same record).
    if (s.openGlOutput != 1 || s.screenOutputActive != 1 || s.windowTable == nullptr)
        return nullptr;
    const WindowTable &t = *s.windowTable;
    const WindowSlot &slot = t.windowSlots[t.currentSlot];
    return slot.open ? slot.slotGlContext.get() : nullptr;
}

bool qqCreateViewGL(ScreenState &s, int width, int height)
{
    WindowTable &t = *s.windowTable;
    WindowSlot &slot = t.windowSlots[t.currentSlot];
    gl::CanvasRequest request;
    request.width = width;
    request.height = height;
    request.doubleBuffered = t.backingStore;
    const float background = s.whiteBackground == 1 ? 1.0f : 0.0f;
    for (float &c : request.background) c = background;
    gl::CanvasFailure failure = gl::CanvasFailure::None;
    int number = 0;
    slot.slotGlContext = gl::make_canvas(request, failure, number);
    if (!slot.slotGlContext) {
        s.openGlOutput = 0;
        const std::string text =
            std::string(gl::failure_text(failure)) + " " + std::to_string(number);
        ws::message_box(ws::BoxRequest{0, text, "kavini"});
        return false;
    }
    s.openGlOutput = 1;
    sync_canvas_state(s);
    // The surface shows the cleared canvas until the first copy.
    show_canvas(slot);
    return true;
}

void sync_canvas_state(ScreenState &s)
{
    gl::Canvas *c = current_canvas(s);
    if (c == nullptr) return;
    apply_gl_line_width(s, *c);
    apply_gl_smoothing(s, *c);
    apply_gl_clip(s, *c);
    gl::set_depth_test(*c, s.depthTestOn == 1);
    gl::set_blending(*c, s.alphaBlendOn == 1);
}

void show_canvas(WindowSlot &slot)
{
    drawing::Surface &b = slot.slotBitmap;
    if (!slot.slotGlContext || b.bits.empty() || b.bitsPerPixel != 32) return;
    gl::show(*slot.slotGlContext, b.bits.data(), static_cast<std::size_t>(b.rowBytes), b.width,
             b.height);
}

} // namespace kavrix
