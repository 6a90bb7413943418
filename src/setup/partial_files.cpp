// The partial files of the setup: each file is written under a hidden name
// beside its target and renamed over it once complete. A run interrupted
// by a signal removes the one it was writing and ends; one that ended
// otherwise (killed, or the machine went down) left its file behind, and
// the next run that writes the same target removes it.

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include "setup/setup.h"

namespace kavrix::setup {

namespace {

constexpr std::string_view kPartialMark = ".setup-";
constexpr int kInterruptingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The partial file being written, for the signal handler, which may neither
// allocate nor take a lock: a fixed buffer whose flag is set only while it
// holds a whole name. The setup writes files on one thread.
char partialPath[PATH_MAX];
volatile std::sig_atomic_t partialNoted = 0;

// SA_RESETHAND has put back the default action: the signal raised again,
// no longer blocked, ends the program as it would have. The first process of
// a PID namespace (a container's entry point) ignores a signal whose action
// is the default, so the program then ends here, with the status a shell
// gives a program that the signal ended.
void remove_partial_file_and_end(int signalNumber)
{
    if (partialNoted) ::unlink(partialPath);
    sigset_t raised;
    sigemptyset(&raised);
    sigaddset(&raised, signalNumber);
    ::pthread_sigmask(SIG_UNBLOCK, &raised, nullptr);
    ::raise(signalNumber);
    ::_exit(128 + signalNumber);
}

// The process ID in a name ".<name>.setup-<ID>-<count>" of the target's
// name; 0 when the name is not one of its partial files.
pid_t writer_of_partial(std::string_view name, const std::string &targetName)
{
    const std::string start = "." + targetName + std::string(kPartialMark);
    if (name.size() <= start.size() || name.substr(0, start.size()) != start) return 0;
    const std::string_view numbers = name.substr(start.size());
    const std::size_t dash = numbers.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == numbers.size()) return 0;
    const auto digits = [](std::string_view text) {
        return text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // A process ID has at most 7 digits (the kernel's limit is 4194304).
    if (dash > 7 || !digits(numbers.substr(0, dash)) || !digits(numbers.substr(dash + 1))) return 0;
    return static_cast<pid_t>(std::stol(std::string(numbers.substr(0, dash))));
}

bool is_running(pid_t process)
{
    // EPERM: it runs, as another user.
    return ::kill(process, 0) == 0 || errno != ESRCH;
}

} // namespace

std::filesystem::path partial_name_beside(const std::filesystem::path &target)
{
    static unsigned counter = 0;
    return target.parent_path() / ("." + target.filename().string() + std::string(kPartialMark) +
                                   std::to_string(::getpid()) + "-" + std::to_string(++counter));
}

void note_partial_file(const std::filesystem::path &partial)
{
    partialNoted = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const std::string &name = partial.native();
    // A name too long for the buffer cannot be made either.
    if (name.empty() || name.size() >= sizeof partialPath) return;
    std::memcpy(partialPath, name.c_str(), name.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    partialNoted = 1;
}

void remove_stale_partial_files(const std::filesystem::path &target)
{
    const std::string targetName = target.filename().string();
    const pid_t self = ::getpid();
    std::error_code error;
    std::filesystem::directory_iterator entries(target.parent_path(), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const pid_t writer = writer_of_partial(entries->path().filename().string(), targetName);
        // A file named with this process's ID is not one it is writing (it
        // writes one file at a time and comes here before the next): an
        // earlier process of that ID left it, as the first process of each
        // container is 1.
        if (writer <= 0 || (writer != self && is_running(writer))) continue;
        // unlink takes a link itself, never what it points to, and no folder.
        ::unlink(entries->path().c_str());
    }
}

PartialFileCleanup::PartialFileCleanup()
{
    for (const int signalNumber : kInterruptingSignals) {
        struct sigaction previous {};
        // A signal ignored (nohup) or handled by someone else is left alone.
        if (::sigaction(signalNumber, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL ||
            (previous.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction action {};
        action.sa_handler = remove_partial_file_and_end;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        if (::sigaction(signalNumber, &action, nullptr) == 0) handled_.push_back(signalNumber);
    }
}

PartialFileCleanup::~PartialFileCleanup()
{
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (const int signalNumber : handled_) ::sigaction(signalNumber, &standard, nullptr);
}

} // namespace kavrix::setup
