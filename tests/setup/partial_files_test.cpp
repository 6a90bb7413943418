// Partial files: a run interrupted by a signal removes the file it was
// writing and ends as the signal would, also as the first process of a PID
// namespace; the partial files of runs that ended otherwise are removed by
// the next run that writes the same target, while those of a run that is
// writing (in another container, as process 1 there too), and hidden files
// of other names, stay.

#include "setup_fixture.h"
#include "support/waiting.h"

#include <csignal>
#include <cstring>
#include <functional>
#include <set>

#include <fcntl.h>
#include <sched.h>
#include <sys/fanotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kavrix::setup::test {
namespace {

class PartialFilesTest : public SetupTest {
protected:
    std::set<std::string> hidden_files(const std::filesystem::path &folder) const
    {
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().front() == '.')
                names.insert(entry.path().filename().string());
        return names;
    }
};

volatile std::sig_atomic_t interruptingSignal = 0;

void raise_interruption(int)
{
    std::raise(interruptingSignal);
}

// The child is interrupted in the middle of a file, as by a person at the
// terminal: a write past the size limit raises SIGXFSZ, whose handler
// raises the interrupting signal.
bool interrupt_in_a_file(int signalNumber)
{
    interruptingSignal = signalNumber;
    struct sigaction action {};
    action.sa_handler = raise_interruption;
    sigemptyset(&action.sa_mask);
    const rlimit limit{64 * 1024, 64 * 1024};
    return ::sigaction(SIGXFSZ, &action, nullptr) == 0 && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

TEST_F(PartialFilesTest, AnInterruptedRunRemovesTheFileItWasWriting)
{
    const auto dist =
        make_distribution({{"file", "lib/libdemo.so.1.0", std::string(256 * 1024, 'L')}});
    SetupOptions options = options_for(dist, install_dir());
    options.unattended = true;
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signalNumber);
        const ChildOutcome outcome = run_in_child([&] { return interrupt_in_a_file(signalNumber); },
                                                  [&] {
                                                      ws::set_unattended(ws::UnattendedSetting::On);
                                                      return run_setup(options);
                                                  });
        ASSERT_TRUE(outcome.prepared);
        EXPECT_EQ(outcome.signal, signalNumber) << outcome.errors;
        EXPECT_EQ(hidden_files(std::filesystem::path(install_dir()) / "lib"),
                  std::set<std::string>{});
        EXPECT_FALSE(
            std::filesystem::exists(std::filesystem::path(install_dir()) / "lib/libdemo.so.1.0"));
    }
}

TEST_F(PartialFilesTest, TheNextRunRemovesWhatEndedRunsLeft)
{
    const auto dist = make_distribution(
        {{"file", "lib/libdemo.so.1.0", "L"}, {"link", "lib/libdemo.so", "libdemo.so.1.0"}});
    const std::filesystem::path lib = std::filesystem::path(install_dir()) / "lib";
    std::filesystem::create_directories(lib);
    // No run holds the lock of these runs: they have ended.
    const std::string ended = "2f0c9a7d41e3b865";
    struct Case {
        std::string name;
        bool link;
        bool stays;
    } const cases[] = {
        {".libdemo.so.1.0.setup-" + ended + "-3", false, false},
        {".libdemo.so.setup-" + ended + "-4", true, false},
        // Named with a process ID, as a run in a container, whose first
        // process is 1, named it before.
        {".libdemo.so.1.0.setup-1-1", false, false},
        {".notes.setup-" + ended + "-1", false, true},
        {".libdemo.so.1.0.setup-" + ended + "-x", false, true},
    };
    std::set<std::string> staying;
    for (const Case &c : cases) {
        if (c.link)
            std::filesystem::create_symlink("libdemo.so.1.0", lib / c.name);
        else
            std::ofstream(lib / c.name) << "partial";
        if (c.stays) staying.insert(c.name);
    }
    EXPECT_EQ(run_unattended(options_for(dist, install_dir())).first, kExitDone);
    EXPECT_EQ(hidden_files(lib), staying);
}

// Holds the first open of a file whose name begins with `start` in the
// folder (the file is in the folder by then) until it is released, and lets
// every other open there go on at once: a fanotify permission watch, which
// only root may set. Its end lets every open go on.
class OpenHold {
public:
    OpenHold(const std::filesystem::path &folder, std::string start) : start_(std::move(start))
    {
        watch_ = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC | FAN_NONBLOCK, O_RDONLY);
        if (watch_ >= 0 && ::fanotify_mark(watch_, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD,
                                           AT_FDCWD, folder.c_str()) != 0)
            release();
    }
    ~OpenHold() { release(); }
    OpenHold(const OpenHold &) = delete;
    OpenHold &operator=(const OpenHold &) = delete;

    bool watching() const { return watch_ >= 0; }
    // Answers the opens asked for so far; true once one is held.
    bool answer()
    {
        alignas(fanotify_event_metadata) char events[4096];
        ssize_t got = 0;
        while (watch_ >= 0 && (got = ::read(watch_, events, sizeof events)) > 0) {
            auto *event = reinterpret_cast<fanotify_event_metadata *>(events);
            for (; FAN_EVENT_OK(event, got); event = FAN_EVENT_NEXT(event, got)) {
                if (event->fd < 0) continue;
                const std::filesystem::path path =
                    std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(event->fd));
                if (held_ < 0 && path.filename().string().rfind(start_, 0) == 0) {
                    held_ = event->fd;
                    heldPath_ = path;
                    continue;
                }
                allow(event->fd);
            }
        }
        return held_ >= 0;
    }
    const std::filesystem::path &held_path() const { return heldPath_; }
    // Lets the held open go on, and every later one.
    void release()
    {
        if (held_ >= 0) allow(held_);
        held_ = -1;
        if (watch_ >= 0) ::close(watch_);
        watch_ = -1;
    }

private:
    void allow(int fd)
    {
        const fanotify_response response{fd, FAN_ALLOW};
        // A watch closed since lets the open go on all the same.
        const ssize_t written = ::write(watch_, &response, sizeof response);
        static_cast<void>(written);
        ::close(fd);
    }

    std::string start_;
    int watch_ = -1;
    int held_ = -1;
    std::filesystem::path heldPath_;
};

// Two runs, each the first process of a PID namespace (two containers that
// share a volume), install into one folder at the same time: the first is
// held in the middle of a file, whose partial file lies in the folder, while
// the second installs the same files from start to end. Neither takes the
// other's partial file for one an ended run left, and both install all.
TEST_F(PartialFilesTest, TwoContainersInstallIntoOneFolderAtOnce)
{
    const std::string library(64 * 1024, 'L');
    const auto dist = make_distribution(
        {{"file", "lib/libdemo.so.1.0", library}, {"link", "lib/libdemo.so", "libdemo.so.1.0"}});
    const std::filesystem::path lib = std::filesystem::path(install_dir()) / "lib";
    std::filesystem::create_directories(lib);
    OpenHold hold(lib, ".libdemo.so.1.0.setup-");
    ASSERT_TRUE(hold.watching()) << "no fanotify watch: " << std::strerror(errno);
    const std::vector<std::string> arguments{"--unattended", "--source", dist.string(), "--prefix",
                                             install_dir()};

    FirstProcess first(arguments, dir() / "first.out");
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(kavrix::test::wait_until([&] { return hold.answer() || first.ended(); }));
    ASSERT_FALSE(first.ended()) << contents_of(dir() / "first.out");
    FirstProcess second(arguments, dir() / "second.out");
    ASSERT_TRUE(second.started());
    ASSERT_TRUE(kavrix::test::wait_until([&] {
        hold.answer();
        return second.ended();
    }));
    EXPECT_EQ(second.status(), kExitDone) << contents_of(dir() / "second.out");
    EXPECT_TRUE(std::filesystem::exists(hold.held_path()))
        << "the second run removed the first's partial file";

    hold.release();
    ASSERT_TRUE(kavrix::test::wait_until([&] { return first.ended(); }));
    EXPECT_EQ(first.status(), kExitDone) << contents_of(dir() / "first.out");
    EXPECT_EQ(hidden_files(lib), std::set<std::string>{});
    EXPECT_EQ(contents_of(lib / "libdemo.so.1.0"), library);
    EXPECT_EQ(std::filesystem::read_symlink(lib / "libdemo.so"), "libdemo.so.1.0");
}

// Runs the step as the first process of a new PID namespace, as a
// container's entry point is; its exit code, or, when a signal ended it, that
// signal raised on the caller. 125 when it did not get ID 1.
int run_as_first_process(const std::function<int()> &step)
{
    if (::unshare(CLONE_NEWPID) != 0) return 125;
    const pid_t first = ::fork();
    if (first == 0) {
        if (::getpid() != 1) ::_exit(125);
        const int code = step();
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    if (first < 0 || ::waitpid(first, &status, 0) != first) return 125;
    if (WIFSIGNALED(status)) {
        std::signal(WTERMSIG(status), SIG_DFL);
        std::raise(WTERMSIG(status));
    }
    return WEXITSTATUS(status);
}

// The first process of a PID namespace ignores a signal whose action is the
// default: the run interrupted there removes its file and ends all the same,
// with the status a shell gives a program the signal ended. A partial file
// named with its process ID, 1, as earlier runs named theirs, is an ended
// run's, which this one removes.
TEST_F(PartialFilesTest, AsTheFirstProcessOfAPidNamespace)
{
    const auto dist =
        make_distribution({{"file", "lib/libdemo.so.1.0", std::string(256 * 1024, 'L')}});
    SetupOptions options = options_for(dist, install_dir());
    options.unattended = true;
    const std::filesystem::path lib = std::filesystem::path(install_dir()) / "lib";
    const auto run = [&](bool interrupted) {
        const auto first = [&] {
            if (interrupted && !interrupt_in_a_file(SIGTERM)) return 125;
            ws::set_unattended(ws::UnattendedSetting::On);
            return run_setup(options);
        };
        return run_in_child([] { return true; }, [&] { return run_as_first_process(first); });
    };

    const ChildOutcome interrupted = run(true);
    ASSERT_TRUE(interrupted.prepared);
    EXPECT_EQ(interrupted.exitCode, 128 + SIGTERM) << interrupted.errors;
    EXPECT_EQ(interrupted.errors, "") << "the run went on";
    EXPECT_EQ(hidden_files(lib), std::set<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(lib / "libdemo.so.1.0"));

    std::ofstream(lib / ".libdemo.so.1.0.setup-1-7") << "partial";
    const ChildOutcome next = run(false);
    ASSERT_TRUE(next.prepared);
    EXPECT_EQ(next.exitCode, kExitDone) << next.errors;
    EXPECT_EQ(hidden_files(lib), std::set<std::string>{});
    EXPECT_EQ(contents_of(lib / "libdemo.so.1.0"), std::string(256 * 1024, 'L'));
}

} // namespace
} // namespace kavrix::setup::test
