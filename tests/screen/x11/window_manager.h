// A window manager on a test's virtual X server: openbox, which frames the
// top-level windows with a title bar, places them, gives the focus and
// moves windows as a person's desktop does. Started once the server runs
// and stopped with the fixture, or with the test program when that ends.
// Docks of the desktop, such as a task bar, take their strips of the
// screen from the work area the window manager gives to windows.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "screen/x11/x11_peer.h"
#include "screen/x11/xvfb_server.h"
#include "support/waiting.h"

namespace kavrix::x11::test {

class WindowManager {
public:
    WindowManager() = default;
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;
    ~WindowManager() { stop(); }

    // Starts openbox on the display and waits until it manages the screen;
    // false, with the reason in
    // `problem`, when it cannot be started or never takes the screen.
    bool start(const std::string &display)
    {
        const char *argv[] = {"openbox", "--sm-disable", nullptr};
        pid_ = start_quiet_program(argv, -1, display.c_str());
        if (pid_ < 0) {
            pid_ = 0;
            problem_ = "no process for openbox";
            return false;
        }
        Display *peer = open_peer(display);
        if (!peer) {
            problem_ = "no connection to the display";
            return false;
        }
        // The manager names its check window before it takes the first
        // windows: it manages once it has framed a window of its own.
        Window probe = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(peer, probe);
        XSync(peer, False);
        const bool managing = kavrix::test::wait_until([&] {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return true; // ended: reported below
            }
            Atom type = 0;
            int format = 0;
            property_bytes(peer, probe, "WM_STATE", type, format);
            return type != 0;
        });
        XDestroyWindow(peer, probe);
        close_peer(peer);
        if (!managing || pid_ == 0) {
            problem_ = "openbox did not take the screen (scripts/install-deps.sh --tests "
                       "installs it)";
            return false;
        }
        return true;
    }

    void stop() { stop_program(pid_); }

    const std::string &problem() const { return problem_; }

private:
    pid_t pid_ = 0;
    std::string problem_;
};

// The work area of the current desktop as the window manager gives it on the
// root window (x, y, width, height); empty when it gives none.
inline std::vector<long> desktop_work_area(Display *peer)
{
    const Window root = DefaultRootWindow(peer);
    const std::vector<long> areas = long_property(peer, root, "_NET_WORKAREA");
    const std::vector<long> current = long_property(peer, root, "_NET_CURRENT_DESKTOP");
    const std::size_t desktop = current.size() == 1 ? static_cast<std::size_t>(current[0]) : 0;
    if (areas.size() < 4 * desktop + 4) return {};
    return std::vector<long>(areas.begin() + 4 * desktop, areas.begin() + 4 * desktop + 4);
}

// Docks of a desktop, such as a task bar: windows of the dock type on every
// desktop, each keeping a strip along an edge of the screen with a strut,
// which the window manager leaves out of the work area. They stay while
// their connection is open.
class DesktopDocks {
public:
    enum class Edge { Left, Bottom };

    DesktopDocks() = default;
    DesktopDocks(const DesktopDocks &) = delete;
    DesktopDocks &operator=(const DesktopDocks &) = delete;
    ~DesktopDocks() { close_peer(peer_); }

    // Adds a dock `thickness` pixels wide along the edge of a screen of the
    // size; false when the display cannot be reached.
    bool add(const std::string &display, Edge edge, int thickness, int screenWidth,
             int screenHeight)
    {
        if (!peer_) peer_ = open_peer(display);
        if (!peer_) return false;
        const bool left = edge == Edge::Left;
        const int x = 0, y = left ? 0 : screenHeight - thickness;
        const int width = left ? thickness : screenWidth, height = left ? screenHeight : thickness;
        const Window dock =
            XCreateSimpleWindow(peer_, DefaultRootWindow(peer_), x, y, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, 0, 0x404040);
        const Atom type = XInternAtom(peer_, "_NET_WM_WINDOW_TYPE_DOCK", False);
        XChangeProperty(peer_, dock, XInternAtom(peer_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(&type), 1);
        const long everyDesktop = 0xFFFFFFFF;
        XChangeProperty(peer_, dock, XInternAtom(peer_, "_NET_WM_DESKTOP", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(&everyDesktop), 1);
        // left, right, top, bottom, then the start and end of each strip
        long strut[12] = {};
        if (left) {
            strut[0] = thickness;
            strut[5] = screenHeight - 1;
        } else {
            strut[3] = thickness;
            strut[11] = screenWidth - 1;
        }
        XChangeProperty(peer_, dock, XInternAtom(peer_, "_NET_WM_STRUT_PARTIAL", False),
                        XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(strut), 12);
        XMapWindow(peer_, dock);
        XSync(peer_, False);
        return true;
    }

    // Waits until the window manager's work area is (x, y, width, height).
    bool leave_work_area(long x, long y, long width, long height)
    {
        const std::vector<long> wanted{x, y, width, height};
        return peer_ &&
               kavrix::test::wait_until([&] { return desktop_work_area(peer_) == wanted; });
    }

private:
    Display *peer_ = nullptr;
};

// A fixture base whose tests share one server of a desktop's size, 1920 by
// 1080, with a window manager on it.
template <class Base>
class WithManagedDesktop : public Base {
protected:
    static constexpr int kScreenWidth = 1920;
    static constexpr int kScreenHeight = 1080;

    static void SetUpTestSuite()
    {
        server_ = new XvfbServer;
        manager_ = new WindowManager;
        started_ = server_->start(24, kScreenWidth, kScreenHeight);
        if (!started_) {
            problem_ = server_->problem();
            return;
        }
        started_ = manager_->start(server_->display());
        if (!started_) problem_ = manager_->problem();
    }
    static void TearDownTestSuite()
    {
        delete manager_;
        manager_ = nullptr;
        delete server_;
        server_ = nullptr;
    }

    // Why the display could not be had.
    static std::string display_problem() { return problem_; }

    static inline XvfbServer *server_ = nullptr;
    static inline WindowManager *manager_ = nullptr;
    static inline bool started_ = false;
    static inline std::string problem_;
};

} // namespace kavrix::x11::test
