// Partial files: a run interrupted by a signal removes the file it was
// writing and ends as the signal would; the partial files of runs that ended
// otherwise are removed by the next run that writes the same target, while
// those of a running process, and hidden files of other names, stay.

#include "setup_fixture.h"

#include <csignal>
#include <set>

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

} // namespace
} // namespace kavrix::setup::test
