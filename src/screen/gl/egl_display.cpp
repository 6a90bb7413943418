// The EGL display of the process's OpenGL canvases and whether contexts can
// be made on it. Canvases draw into framebuffers of their own, so the
// display needs no window system: Mesa's surfaceless platform (its software
// renderer, or the GPU's render node where there is one) comes first, then
// the platform of EGL devices (drivers of other vendors), then whatever
// display EGL gives by default. Contexts are made without a configuration
// where the display allows it, and made current without a surface where it
// allows that; otherwise a configuration with pbuffers serves both.

#include <atomic>
#include <cstring>
#include <mutex>

#include "screen/gl/gl_internal.h"

namespace kavrix::gl {

namespace {

std::atomic<bool> failing_for_tests{false};

bool has_extension(const char *list, const char *name)
{
    if (list == nullptr) return false;
    const std::size_t n = std::strlen(name);
    for (const char *p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// The first EGL device, for drivers that offer no surfaceless platform.
EGLDisplay device_platform_display()
{
    auto query =
        reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    if (query == nullptr) return EGL_NO_DISPLAY;
    EGLDeviceEXT device = nullptr;
    EGLint count = 0;
    if (query(1, &device, &count) != EGL_TRUE || count < 1) return EGL_NO_DISPLAY;
    return eglGetPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, device, nullptr);
}

// Initialises a display and finds how its contexts are made; false (and
// the display let go) when it gives no desktop OpenGL.
bool prepare_display(EGLDisplay display, SharedDisplay &out)
{
    if (display == EGL_NO_DISPLAY) return false;
    if (eglInitialize(display, nullptr, nullptr) != EGL_TRUE) return false;
    const char *extensions = eglQueryString(display, EGL_EXTENSIONS);
    const char *apis = eglQueryString(display, EGL_CLIENT_APIS);
    out.display = display;
    out.surfaceless = has_extension(extensions, "EGL_KHR_surfaceless_context");
    const bool configless = has_extension(extensions, "EGL_KHR_no_config_context") ||
                            has_extension(extensions, "EGL_MESA_configless_context");
    if (has_extension(apis, "OpenGL") && configless && out.surfaceless) return true;
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                             EGL_NONE};
    EGLint found = 0;
    if (has_extension(apis, "OpenGL") &&
        eglChooseConfig(display, wanted, &out.config, 1, &found) == EGL_TRUE && found > 0)
        return true;
    eglTerminate(display);
    out = SharedDisplay{};
    return false;
}

SharedDisplay open_display()
{
    SharedDisplay d;
    const char *client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (has_extension(client, "EGL_MESA_platform_surfaceless") &&
        prepare_display(
            eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr), d))
        return d;
    if (has_extension(client, "EGL_EXT_platform_device") &&
        prepare_display(device_platform_display(), d))
        return d;
    (void)prepare_display(eglGetDisplay(EGL_DEFAULT_DISPLAY), d);
    return d;
}

// Whether a context can be made; it is let go at once.
bool context_can_be_made(const SharedDisplay &d)
{
    if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) return false;
    EGLContext context = eglCreateContext(
        d.display, d.config != nullptr ? d.config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) return false;
    eglDestroyContext(d.display, context);
    return true;
}

} // namespace

const SharedDisplay *shared_display()
{
    // Made once and kept for the process: EGL displays are process-wide,
    // and a display terminated while another thread draws would take its
    // contexts away.
    static const SharedDisplay display = open_display();
    return display.display != EGL_NO_DISPLAY ? &display : nullptr;
}

bool contexts_available()
{
    if (failing_for_tests) return false;
    static const bool available = [] {
        const SharedDisplay *d = shared_display();
        return d != nullptr && context_can_be_made(*d);
    }();
    return available;
}

void set_canvas_failure_for_testing(bool fail)
{
    failing_for_tests = fail;
}

bool canvases_failing_for_testing()
{
    return failing_for_tests;
}

} // namespace kavrix::gl
