// A virtual X server for the tests of the X11 presenter: Xvfb started on a
// free display number (it reports the number it took through a pipe) and
// stopped with the test program.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "support/waiting.h"

namespace kavrix::x11::test {

class XvfbServer {
public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;
    ~XvfbServer() { stop(); }

    // Starts the server with one screen of the depth (bits per pixel) and
    // size; false (and the reason in `problem`) when Xvfb cannot be started
    // or reports no display.
    bool start(int depth = 24, int width = 640, int height = 480)
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return fail("no pipe");
        std::string fd = std::to_string(pipeEnds[1]);
        const std::string screen =
            std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
        const char *argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                              "-nolisten", "tcp", nullptr};
        pid_ = fork();
        if (pid_ == 0) {
            // The server ends with the test program, even when that crashes,
            // and keeps its chatter out of the test's output.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            close(pipeEnds[0]);
            execvp("Xvfb", const_cast<char *const *>(argv));
            _exit(127);
        }
        close(pipeEnds[1]);
        if (pid_ < 0) {
            close(pipeEnds[0]);
            pid_ = 0;
            return fail("no process for Xvfb");
        }
        std::string number = read_line(pipeEnds[0]);
        close(pipeEnds[0]);
        if (number.empty())
            return fail("Xvfb reported no display (scripts/install-deps.sh --tests installs it)");
        display_ = ":" + number;
        return true;
    }

    void stop()
    {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }

    const std::string &display() const { return display_; }
    const std::string &problem() const { return problem_; }

private:
    bool fail(const char *why)
    {
        problem_ = why;
        return false;
    }

    // The display number, written once the server accepts connections; a
    // server that ends first closes the pipe, and one that never answers is
    // given up at the deadline of the tests' waits.
    static std::string read_line(int fd)
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + kavrix::test::kWaitDeadline;
        std::string line;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return "";
            pollfd ready{fd, POLLIN, 0};
            const int polled = poll(&ready, 1, static_cast<int>(left.count()));
            if (polled < 0 && errno == EINTR) continue;
            if (polled <= 0) return "";
            char c = 0;
            if (read(fd, &c, 1) != 1) return "";
            if (c == '\n') return line;
            line += c;
        }
    }

    pid_t pid_ = 0;
    std::string display_;
    std::string problem_;
};

// A fixture base whose tests share one server: started before the suite's
// first test and stopped after its last. A suite that needs a screen of
// another depth starts the server itself in its own SetUpTestSuite.
template <class Base>
class WithXvfbServer : public Base {
protected:
    static void SetUpTestSuite() { start_server(24); }
    static void start_server(int depth)
    {
        server_ = new XvfbServer;
        started_ = server_->start(depth);
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }

    static inline XvfbServer *server_ = nullptr;
    static inline bool started_ = false;
};

} // namespace kavrix::x11::test
