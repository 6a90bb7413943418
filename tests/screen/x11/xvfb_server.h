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
#include <cstring>
#include <string>
#include <vector>

#include "support/waiting.h"

namespace kavrix::x11::test {

// Starts a program of the test's display: it ends with the test program,
// even when that crashes, and keeps its chatter out of the test's output.
// `keep` is a descriptor the child keeps open, `display` its DISPLAY (none
// when null). The child's process id, or -1.
inline pid_t start_quiet_program(const char *const argv[], int keep = -1,
                                 const char *display = nullptr)
{
    // The environment is put together before the fork: the child of a
    // program with threads may only make calls that take no lock.
    std::vector<std::string> variables;
    for (char **variable = environ; *variable; ++variable)
        if (!display || std::strncmp(*variable, "DISPLAY=", 8) != 0)
            variables.emplace_back(*variable);
    if (display) variables.push_back(std::string("DISPLAY=") + display);
    std::vector<char *> environment;
    for (std::string &variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);

    const pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keep) close(fd);
    execvpe(argv[0], const_cast<char *const *>(argv), environment.data());
    _exit(127);
}

// Ends a program that start_quiet_program started, and sets pid to 0.
inline void stop_program(pid_t &pid)
{
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = 0;
}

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
        pid_ = start_quiet_program(argv, pipeEnds[1]);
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

    void stop() { stop_program(pid_); }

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
    // Why the display could not be had.
    static std::string display_problem() { return server_ ? server_->problem() : "no server"; }

    static inline XvfbServer *server_ = nullptr;
    static inline bool started_ = false;
};

} // namespace kavrix::x11::test
