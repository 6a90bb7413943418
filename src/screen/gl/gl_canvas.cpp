// An OpenGL window's canvas: its context on the process's EGL display, the
// framebuffer of front and back colour buffers with a depth buffer, the
// view of the window's pixels (an orthographic projection whose whole
// numbers are pixel centres), making it current, showing it and letting it
// go.

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "screen/gl/gl_internal.h"

namespace kavrix::gl {

namespace {

// Framebuffer objects and the depth clamp: OpenGL 3.2 or their extensions.
bool framebuffer_usable()
{
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    return glGetError() == GL_NO_ERROR && major >= 3;
}

bool make_framebuffer(Canvas &c)
{
    if (!framebuffer_usable()) return false;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    if (c.width > largest || c.height > largest) return false;
    glGenFramebuffers(1, &c.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
    glGenRenderbuffers(2, c.colour);
    glGenRenderbuffers(1, &c.depth);
    for (int i = 0; i < 2; ++i) {
        glBindRenderbuffer(GL_RENDERBUFFER, c.colour[i]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, c.width, c.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, i == 0 ? kFrontBuffer : kBackBuffer,
                                  GL_RENDERBUFFER, c.colour[i]);
    }
    // 24 bits where a window's pixel format would ask for at least 16: the
    // depths of shaded surfaces lie close together.
    glBindRenderbuffer(GL_RENDERBUFFER, c.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, c.width, c.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, c.depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
           glGetError() == GL_NO_ERROR;
}

// The window's view: pixel centres at whole numbers; depths of the
// projected Z (0 near, 1 far) from -2 to 2, so that, as in the z-buffer's
// depth array (cleared to 2), whatever lies up to 2 is drawn and beyond
// is not; no depth test, the scissor box over the whole window, and both
// colour buffers in the background.
void set_up_view(Canvas &c, const float background[3])
{
    glViewport(0, 0, c.width, c.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.5, c.width - 0.5, -0.5, c.height - 0.5, 2.0, -2.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DITHER);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, c.width, c.height);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glClearColor(background[0], background[1], background[2], 1.0f);
    glClearDepth(1.0);
    glDrawBuffer(kFrontBuffer);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const GLenum target = c.doubleBuffered ? kBackBuffer : kFrontBuffer;
    glDrawBuffer(target);
    glReadBuffer(target);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The pbuffer a context is made current with where the display has no
// surfaceless contexts.
bool make_stand_in_surface(const SharedDisplay &d, Canvas &c)
{
    if (d.surfaceless) return true;
    const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    c.surface = eglCreatePbufferSurface(d.display, d.config, size);
    return c.surface != EGL_NO_SURFACE;
}

} // namespace

bool use(Canvas &canvas)
{
    if (eglGetCurrentContext() == canvas.context) return true;
    const SharedDisplay *d = shared_display();
    return d != nullptr &&
           eglMakeCurrent(d->display, canvas.surface, canvas.surface, canvas.context) == EGL_TRUE;
}

void CanvasRelease::operator()(Canvas *canvas) const
{
    if (canvas == nullptr) return;
    const SharedDisplay *d = shared_display();
    if (d != nullptr && canvas->context != EGL_NO_CONTEXT) {
        if (use(*canvas)) {
            if (canvas->glyphBase != 0) glDeleteLists(canvas->glyphBase, 256);
            glDeleteFramebuffers(1, &canvas->framebuffer);
            glDeleteRenderbuffers(2, canvas->colour);
            glDeleteRenderbuffers(1, &canvas->depth);
        }
        // A context is destroyed only when no thread has it current.
        if (eglGetCurrentContext() == canvas->context)
            eglMakeCurrent(d->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(d->display, canvas->context);
        if (canvas->surface != EGL_NO_SURFACE) eglDestroySurface(d->display, canvas->surface);
    }
    delete canvas;
}

CanvasHandle make_canvas(const CanvasRequest &request, CanvasFailure &failure, int &errorNumber)
{
    failure = CanvasFailure::None;
    errorNumber = 0;
    const auto fail = [&](CanvasFailure why) {
        failure = why;
        errorNumber = eglGetError();
        return CanvasHandle{};
    };
    if (canvases_failing_for_testing()) return fail(CanvasFailure::NoContext);
    const SharedDisplay *d = shared_display();
    if (d == nullptr) return fail(CanvasFailure::NoPixelFormat);
    CanvasHandle c(new (std::nothrow) Canvas);
    if (c == nullptr) return fail(CanvasFailure::NoContext);
    c->width = std::max(request.width, 1);
    c->height = std::max(request.height, 1);
    c->doubleBuffered = request.doubleBuffered;
    if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) return fail(CanvasFailure::NoContext);
    // No version asked for: the compatibility profile, with the fixed pipeline.
    c->context = eglCreateContext(d->display, d->config != nullptr ? d->config : EGL_NO_CONFIG_KHR,
                                  EGL_NO_CONTEXT, nullptr);
    if (c->context == EGL_NO_CONTEXT) return fail(CanvasFailure::NoContext);
    if (!make_stand_in_surface(*d, *c)) return fail(CanvasFailure::NoPixelFormat);
    if (!use(*c)) return fail(CanvasFailure::CannotActivate);
    if (!make_framebuffer(*c)) return fail(CanvasFailure::NoFramebuffer);
    set_up_view(*c, request.background);
    return c;
}

const char *failure_text(CanvasFailure failure)
{
    switch (failure) {
    case CanvasFailure::NoPixelFormat:
        return "Pixel format for OPENGL not available:";
    case CanvasFailure::NoFramebuffer:
        return "Can't set pixel format for OPENGL:";
    case CanvasFailure::NoContext:
        return "Can't create an OPENGL rendering context:";
    case CanvasFailure::CannotActivate:
        return "Can't activate the OPENGL rendering context:";
    default:
        return "";
    }
}

int canvas_width(const Canvas &canvas)
{
    return canvas.width;
}
int canvas_height(const Canvas &canvas)
{
    return canvas.height;
}

void show(Canvas &canvas, std::uint8_t *rows, std::size_t rowBytes, int width, int height)
{
    if (!use(canvas)) return;
    const int w = std::min(width, canvas.width), h = std::min(height, canvas.height);
    const GLenum target = canvas.doubleBuffered ? kBackBuffer : kFrontBuffer;
    glDisable(GL_SCISSOR_TEST);
    if (canvas.doubleBuffered) {
        glReadBuffer(kBackBuffer);
        glDrawBuffer(kFrontBuffer);
        glBlitFramebuffer(0, 0, canvas.width, canvas.height, 0, 0, canvas.width, canvas.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glDrawBuffer(kBackBuffer);
    }
    glEnable(GL_SCISSOR_TEST);
    if (w < 1 || h < 1 || rows == nullptr) {
        glReadBuffer(target);
        return;
    }
    std::vector<std::uint8_t> front(static_cast<std::size_t>(w) * h * 4);
    glReadBuffer(kFrontBuffer);
    // The top rows of the picture, which the window's top rows show.
    glReadPixels(0, canvas.height - h, w, h, GL_BGRA, GL_UNSIGNED_BYTE, front.data());
    glReadBuffer(target);
    for (int y = 0; y < h; ++y)
        std::memcpy(rows + static_cast<std::size_t>(y) * rowBytes,
                    front.data() + static_cast<std::size_t>(h - 1 - y) * w * 4,
                    static_cast<std::size_t>(w) * 4);
}

} // namespace kavrix::gl
