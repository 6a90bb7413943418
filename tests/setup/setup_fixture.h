// Helpers of the setup program's tests: a fixture with its own folder that
// makes small distributions (files and a manifest), runs the setup with a
// script of user actions, and records what the presenter was shown; and the
// actions a person takes in the setup's windows.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "screen/platform/scripted_input.h"
#include "setup/setup.h"
#include "support/kavrix_test.h"

namespace kavrix::setup::test {

namespace ws = windowing;

// The controls of the directory window.
inline constexpr int kDirectoryEdit = 2;
inline constexpr int kDirectoryOk = 3;
inline constexpr int kDirectoryCancel = 4;

inline ws::ScriptTarget directory_window(int controlId = 0)
{
    return ws::ScriptTarget{"instdir", "KAVRIX Setup", controlId};
}

// Clicks into the directory field, goes to its end, clears the `held`
// characters it holds and types the text.
inline std::vector<ws::ScriptAction> type_directory(const std::string &text, std::size_t held)
{
    std::vector<ws::ScriptAction> actions{
        ws::script::click(directory_window(kDirectoryEdit), {4, 4}),
        ws::script::key(ws::key::kEnd)};
    for (std::size_t i = 0; i < held; ++i) actions.push_back(ws::script::key(ws::key::kBackspace));
    actions.push_back(ws::script::type(text));
    return actions;
}

inline std::vector<ws::ScriptAction> operator+(std::vector<ws::ScriptAction> a,
                                               const std::vector<ws::ScriptAction> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What one presented picture of a setup window showed.
struct Shown {
    std::string windowClass;
    std::vector<std::string> texts;       // the controls' texts in order
    int barPosition = -1;                 // the copy window's progress bar
    std::vector<std::uint32_t> barPixels; // what the picture shows of the bar
    bool hasInk = false;                  // dark pixels: text or frames were drawn
};

// A presenter that records each picture handed to it, for a run with a
// script (it has no user, so a script drives the windows).
class RecordingPresenter {
public:
    RecordingPresenter();
    ~RecordingPresenter();
    RecordingPresenter(const RecordingPresenter &) = delete;
    RecordingPresenter &operator=(const RecordingPresenter &) = delete;

    static std::vector<Shown> &shown();
    std::vector<Shown> of_class(const std::string &windowClass) const;
};

struct FixtureFile {
    std::string kind; // "file", "link" or "template"
    std::string target;
    std::string contents; // a link's text for links
    bool present = true;  // false: listed, but missing from the distribution
};

struct RunResult {
    int exitCode = -1;
    ws::ScriptReport report;
};

// What a step run in a child process did.
struct ChildOutcome {
    bool prepared = false; // false: the child could not be put in its circumstances
    int exitCode = -1;     // -1 when a signal ended it
    int signal = 0;        // the signal that ended it
    std::string errors;    // what it wrote on standard error
};

// Runs `step` in a child process, once `prepare` has put the child in its
// circumstances (false when it cannot); the step's result is the exit code.
ChildOutcome run_in_child(const std::function<bool()> &prepare, const std::function<int()> &step);
// A preparation: the child becomes an ordinary user, nobody (65534).
bool become_nobody();
inline constexpr uid_t kNobody = 65534;
// Runs f on a thread of its own without the capabilities that let the
// administrator write where a folder's mode forbids it (capabilities belong
// to a thread): a read-only folder stops it as it stops every other user.
void without_administrator_rights(const std::function<void()> &f);

// The setup program the build made, started as the first process of a new
// PID namespace, as a container's entry point is: with the signals' default
// actions, which a container's runtime gives it, its standard output and
// error into a file, and the test's environment.
class FirstProcess {
public:
    FirstProcess(const std::vector<std::string> &arguments, const std::filesystem::path &output);
    // Kills one that still runs.
    ~FirstProcess();
    FirstProcess(const FirstProcess &) = delete;
    FirstProcess &operator=(const FirstProcess &) = delete;

    bool started() const { return pid_ > 0; }
    // Its ID in the test's PID namespace, where a signal reaches it as
    // `docker stop` sends it from outside the container.
    pid_t pid() const { return pid_; }
    // Looks whether it has ended, without waiting.
    bool ended();
    // The status a shell gives it: its exit code, or 128 + the signal that
    // ended it; -1 while it runs.
    int status() const { return status_; }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

class SetupTest : public kavrix::test::TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A distribution in <dir>/dist with the given entries: files under
    // "files/", templates under "templates/", and the manifest.
    std::filesystem::path make_distribution(const std::vector<FixtureFile> &files);
    // Options of a run from the distribution into the directory, whose
    // loader lies in the test's folder: the configuration file
    // loader_dir()/ld.so.conf (missing unless a test writes it), no trusted
    // folders, and loader_dir()/ldconfig, a stand-in that a test makes
    // with make_ldconfig.
    SetupOptions options_for(const std::filesystem::path &source, const std::string &prefix) const;
    std::filesystem::path loader_dir() const { return dir() / "loader"; }
    // Makes the stand-in for ldconfig: it appends a line to
    // loader_dir()/ldconfig.ran for each run and ends with the code.
    void make_ldconfig(int exitCode) const;
    // Runs the setup unattended; its exit code and what it wrote on standard
    // error.
    static std::pair<int, std::string> run_unattended(SetupOptions options);
    // Runs the setup with windows driven by the script.
    RunResult run_scripted(const SetupOptions &options, std::vector<ws::ScriptAction> actions);
    // The installation directory of a test.
    std::string install_dir() const { return (dir() / "inst").string(); }
    static std::string contents_of(const std::filesystem::path &file);
    // Sets (or, for null, removes) an environment variable until the test ends.
    void set_environment(const char *name, const char *value);
    // The user's and the system's data folders the test sets ($XDG_DATA_HOME,
    // $XDG_DATA_DIRS), and the menu folder a run of this user writes into.
    std::filesystem::path user_data_dir() const { return dir() / "home/.local/share"; }
    std::filesystem::path system_data_dir() const { return dir() / "system/share"; }
    std::filesystem::path menu_folder() const;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> environment_;
};

} // namespace kavrix::setup::test
