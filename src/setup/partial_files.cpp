// The partial files of the setup: each file is written under a hidden name
// beside its target and renamed over it once complete. A run interrupted
// by a signal removes the one it was writing and ends; one that ended
// otherwise (killed, or the machine went down) left its file behind, and
// the next run that writes the same target removes it. Whether the run of a
// partial file is still writing is told by its lock on the folder, never by
// a process ID: runs in several containers may share a folder, each as
// process 1 of its own.

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/random.h>
#include <unistd.h>

#include "setup/setup.h"

namespace kavrix::setup {

namespace {

constexpr std::string_view kPartialMark = ".setup-";
constexpr int kInterruptingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kRunDigits = 16;
// The run's number is the offset of its lock, so it stays below the largest
// offset a lock may have.
constexpr std::uint64_t kLargestRun = (std::uint64_t{1} << 62) - 1;

// The partial file being written, for the signal handler, which may neither
// allocate nor take a lock: a fixed buffer whose flag is set only while it
// holds a whole name. The setup writes files on one thread.
char partialPath[PATH_MAX];
volatile std::sig_atomic_t partialNoted = 0;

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

// This run's number, drawn again in a child process, which is another run.
struct RunNumber {
    pid_t drawnBy = 0;
    std::uint64_t value = 0;
    unsigned files = 0; // the partial names given so far
};
RunNumber runNumber;

RunNumber &this_run()
{
    if (runNumber.drawnBy == ::getpid()) return runNumber;
    std::uint64_t drawn = 0;
    if (::getrandom(&drawn, sizeof drawn, GRND_NONBLOCK) != sizeof drawn) {
        // Before the kernel's pool is ready: the time and the process ID,
        // unlike those of another run that starts at the same moment.
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        drawn = (static_cast<std::uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15u) ^
                (static_cast<std::uint64_t>(now.tv_sec) << 20) ^
                static_cast<std::uint64_t>(::getpid());
    }
    runNumber = {::getpid(), (drawn & kLargestRun) | 1, 0};
    return runNumber;
}

std::string hexadecimal(std::uint64_t value)
{
    std::string digits(kRunDigits, '0');
    for (std::size_t i = kRunDigits; i-- > 0; value >>= 4)
        digits[i] = "0123456789abcdef"[value & 15];
    return digits;
}

// The lock of a run on the folder: one byte at the run's number, shared
// (a folder opens for reading only), so that only its presence counts.
struct flock run_lock(std::uint64_t run, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(run);
    lock.l_len = 1;
    return lock;
}

// The run that wrote a name ".<name>.setup-<run>-<count>" of the target's
// name; 0 when the name is not one of its partial files. Names of earlier
// versions, which gave the process ID in decimal digits, are read the same
// way: no run holds their lock.
std::uint64_t writer_of_partial(std::string_view name, const std::string &targetName)
{
    const std::string start = "." + targetName + std::string(kPartialMark);
    if (name.size() <= start.size() || name.substr(0, start.size()) != start) return 0;
    const std::string_view numbers = name.substr(start.size());
    const std::size_t dash = numbers.find('-');
    if (dash == 0 || dash > kRunDigits || dash == std::string_view::npos ||
        dash + 1 == numbers.size())
        return 0;
    const std::string_view run = numbers.substr(0, dash);
    const std::string_view count = numbers.substr(dash + 1);
    if (run.find_first_not_of("0123456789abcdef") != std::string_view::npos ||
        count.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    const std::uint64_t value = std::stoull(std::string(run), nullptr, 16);
    return value <= kLargestRun ? value : 0;
}

// False also when the folder cannot tell (a file system without locks): the
// file may be another run's.
bool has_ended(int folder, std::uint64_t run)
{
    struct flock probe = run_lock(run, F_WRLCK);
    return ::fcntl(folder, F_OFD_GETLK, &probe) == 0 && probe.l_type == F_UNLCK;
}

void remove_stale_partial_files(int folder, const std::filesystem::path &target)
{
    const std::string targetName = target.filename().string();
    std::error_code error;
    std::filesystem::directory_iterator entries(target.parent_path(), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::uint64_t writer =
            writer_of_partial(entries->path().filename().string(), targetName);
        // unlink takes a link itself, never what it points to, and no folder.
        // A run's names never come again, so the name is the ended run's file
        // or no longer there.
        if (writer != 0 && has_ended(folder, writer)) ::unlink(entries->path().c_str());
    }
}

} // namespace

PartialFile::PartialFile(const std::filesystem::path &target) : target_(target)
{
    folder_ = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) return;
    // Without the lock (a file system that keeps none) the file is written
    // all the same; another run may then take it for an ended run's.
    struct flock lock = run_lock(this_run().value, F_RDLCK);
    ::fcntl(folder_, F_OFD_SETLK, &lock);
    remove_stale_partial_files(folder_, target);
}

PartialFile::~PartialFile()
{
    note_partial_file({});
    if (folder_ >= 0) ::close(folder_);
}

const std::filesystem::path &PartialFile::next_name()
{
    RunNumber &run = this_run();
    name_ = target_.parent_path() / ("." + target_.filename().string() + std::string(kPartialMark) +
                                     hexadecimal(run.value) + "-" + std::to_string(++run.files));
    note_partial_file(name_);
    return name_;
}

InterruptionsEndTheRun::InterruptionsEndTheRun()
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

InterruptionsEndTheRun::~InterruptionsEndTheRun()
{
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (const int signalNumber : handled_) ::sigaction(signalNumber, &standard, nullptr);
}

} // namespace kavrix::setup
