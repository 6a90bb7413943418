// A window manager on a test's virtual X server: openbox, which frames the
// top-level windows with a title bar, places them, gives the focus and
// moves windows as a person's desktop does. Started once the server runs
// and stopped with the fixture, or with the test program when that ends.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>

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
