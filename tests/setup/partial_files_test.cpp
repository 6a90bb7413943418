// Partial files: a run interrupted by a signal removes the file it was
// writing and ends as the signal would, also as the first process of a PID
// namespace; the partial files of runs that ended otherwise are removed by
// the next run that writes the same target, while those of another running
// process, and hidden files of other names, stay.

#include "setup_fixture.h"

#include <csignal>
#include <functional>
#include <set>

#include <sched.h>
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
    // The process ID of a process that has ended.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string gone = std::to_string(ended);
    const std::filesystem::path lib = std::filesystem::path(install_dir()) / "lib";
    std::filesystem::create_directories(lib);
    struct Case {
        std::string name;
        bool link;
        bool stays;
    } const cases[] = {
        {".libdemo.so.1.0.setup-" + gone + "-3", false, false},
        {".libdemo.so.setup-" + gone + "-4", true, false},
        // Process 1 runs: the file may be another run's, being written.
        {".libdemo.so.1.0.setup-1-1", false, true},
        {".notes.setup-" + gone + "-1", false, true},
        {".libdemo.so.1.0.setup-" + gone + "-x", false, true},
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
// with the status a shell gives a program the signal ended. And its process
// ID, 1, is that of every earlier run in such a container: a partial file
// named with it is an earlier run's, which this one removes.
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
