// The setup tests' fixture: small distributions, scripted runs and the
// recording presenter.

#include "setup_fixture.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "screen/controls/controls.h"
#include "support/waiting.h"

namespace kavrix::setup::test {

namespace {

// Installed as the script-ran-out handler in SetUp, so a script with too few actions becomes a
// non-fatal test failure carrying the handler's text, and the test still reaches TearDown.
void fail_when_script_runs_out(const char *what)
{
    ADD_FAILURE() << what;
}

// Clips the box to the image and copies its pixels row by row, using rowPixels as the row stride.
// For example, a box from x -5 to 10 in an image 8 wide yields columns 0 to 7. A box wholly
// outside the image yields an empty vector.
std::vector<std::uint32_t> pixels_inside(const ws::PresenterImage &image, const ws::Rect &box)
{
    std::vector<std::uint32_t> pixels;
    for (int y = std::max(0, box.top); y < std::min(image.height, box.bottom); ++y)
        for (int x = std::max(0, box.left); x < std::min(image.width, box.right); ++x)
            pixels.push_back(image.pixels[static_cast<std::ptrdiff_t>(y) * image.rowPixels + x]);
    return pixels;
}

// A pixel counts as dark when its lowest byte is below 64. The scan stops at the first such pixel.
bool has_dark_pixels(const ws::PresenterImage &image)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if ((image.pixels[static_cast<std::ptrdiff_t>(y) * image.rowPixels + x] & 0xFF) < 64)
                return true;
    return false;
}

// The present callback: it builds one Shown per picture, with the children's texts in sibling
// order. Only scroll-bar children set barPosition and barPixels, so with no bar these stay at -1
// and empty, and with several bars the last one wins.
void record_picture(WindowHandle window, const ws::PresenterImage &image)
{
    Shown shown;
    shown.windowClass = ws::class_name_of(window);
    for (WindowHandle child = ws::first_child(window); child; child = ws::next_sibling(child)) {
        shown.texts.push_back(ws::window_text(child));
        if (ws::class_name_of(child) != controls::kScrollBarClass) continue;
        shown.barPosition = ws::scroll_state(child, ws::ScrollBar::Control).position;
        shown.barPixels = pixels_inside(image, ws::window_rect(child));
    }
    shown.hasInk = has_dark_pixels(image);
    RecordingPresenter::shown().push_back(shown);
}

// The headless presenter with only its name and present callback replaced. It lives for the whole
// program because set_presenter is given its address.
const ws::Presenter recording_presenter = [] {
    ws::Presenter p = ws::headless_presenter;
    p.name = "setup-recorder";
    p.present = record_picture;
    return p;
}();

} // namespace

// Clears pictures left by an earlier presenter, so of_class sees only what was shown while this
// one is installed.
RecordingPresenter::RecordingPresenter()
{
    shown().clear();
    ws::set_presenter(&recording_presenter);
}

// Leaves the recorded pictures in place; only the next constructor clears them.
RecordingPresenter::~RecordingPresenter()
{
    ws::set_presenter(nullptr);
}

// A function-local static, because record_picture has no instance to reach. Every
// RecordingPresenter therefore shares this one list.
std::vector<Shown> &RecordingPresenter::shown()
{
    static std::vector<Shown> pictures;
    return pictures;
}

// Copies the matches in the order they were presented, so back() is the latest picture of that
// class.
std::vector<Shown> RecordingPresenter::of_class(const std::string &windowClass) const
{
    std::vector<Shown> found;
    for (const Shown &picture : shown())
        if (picture.windowClass == windowClass) found.push_back(picture);
    return found;
}

// The base class runs first so that dir(), and the data folders under it, exist before anything
// else.
void SetupTest::SetUp()
{
    TempDirTest::SetUp();
    ws::set_script_ran_out_handler(fail_when_script_runs_out);
    // The desktop's menu folders, the user's and the system's, lie in the
    // test's folder: no run writes into the real home or /usr.
    set_environment("XDG_DATA_HOME", user_data_dir().c_str());
    set_environment("XDG_DATA_DIRS", system_data_dir().c_str());
}

// Restores variables in reverse order, so a variable set twice ends at its value from before the
// first set. For example, X unset, set to a, then b: the entries are (X, none) and (X, a), so a is
// set first and then X is unset.
void SetupTest::TearDown()
{
    ws::remove_script();
    ws::set_script_ran_out_handler(nullptr);
    ws::set_unattended(ws::UnattendedSetting::Automatic);
    for (auto kept = environment_.rbegin(); kept != environment_.rend(); ++kept) {
        if (kept->second)
            setenv(kept->first.c_str(), kept->second->c_str(), 1);
        else
            unsetenv(kept->first.c_str());
    }
    environment_.clear();
    TempDirTest::TearDown();
}

// Keeps the old value, or its absence, before changing anything, so TearDown can put it back.
void SetupTest::set_environment(const char *name, const char *value)
{
    const char *old = std::getenv(name);
    environment_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

// With an effective uid of 0 the run writes into the system data folder; otherwise into the
// user's. Both lie in the test's folder.
std::filesystem::path SetupTest::menu_folder() const
{
    return (::geteuid() == 0 ? system_data_dir() : user_data_dir()) / "applications";
}

// Files are written under files/ and templates/ by their target's last name component. A link's
// source is its text and its weight is 0. An entry that is not present is still listed, with its
// contents' size. Example line: file, 3000, files/libdemo.so.1.0, lib/libdemo.so.1.0, separated by
// tabs.
std::filesystem::path SetupTest::make_distribution(const std::vector<FixtureFile> &files)
{
    const std::filesystem::path dist = dir() / "dist";
    std::filesystem::create_directories(dist / "files");
    std::filesystem::create_directories(dist / "templates");
    std::ostringstream manifest;
    manifest << "# a test distribution\n";
    for (const FixtureFile &file : files) {
        std::string source = file.contents;
        if (file.kind != "link") {
            source = (file.kind == "template" ? "templates/" : "files/") +
                     std::filesystem::path(file.target).filename().string();
            if (file.present) std::ofstream(dist / source, std::ios::binary) << file.contents;
        }
        const std::size_t weight = file.kind == "link" ? 0 : file.contents.size();
        manifest << file.kind << '\t' << weight << '\t' << source << '\t' << file.target << '\n';
    }
    std::ofstream(dist / kManifestName) << manifest.str();
    return dist;
}

// The trusted folders are emptied so that no folder outside the test counts as one the loader
// already searches.
SetupOptions SetupTest::options_for(const std::filesystem::path &source,
                                    const std::string &prefix) const
{
    SetupOptions options;
    options.source = source;
    options.prefix = prefix;
    options.loader.configuration = loader_dir() / "ld.so.conf";
    options.loader.ldconfig = loader_dir() / "ldconfig";
    options.loader.trustedFolders.clear();
    return options;
}

// Each run appends its argument count and uid to ldconfig.ran. Mode 0755 makes the script
// executable.
void SetupTest::make_ldconfig(int exitCode) const
{
    std::filesystem::create_directories(loader_dir());
    const std::filesystem::path program = loader_dir() / "ldconfig";
    std::ofstream(program) << "#!/bin/sh\necho \"$# $(id -u)\" >> '"
                           << (loader_dir() / "ldconfig.ran").string() << "'\nexit " << exitCode
                           << "\n";
    std::filesystem::permissions(program, std::filesystem::perms(0755));
}

// Sets both the option and the windowing's setting, then resets the setting to Automatic before
// returning the captured stderr.
std::pair<int, std::string> SetupTest::run_unattended(SetupOptions options)
{
    options.unattended = true;
    ws::set_unattended(ws::UnattendedSetting::On);
    ::testing::internal::CaptureStderr();
    const int code = run_setup(options);
    ws::set_unattended(ws::UnattendedSetting::Automatic);
    return {code, ::testing::internal::GetCapturedStderr()};
}

// Flushing before fork keeps buffered output from being written by both processes. The child ends
// with _exit to skip the parent's exit handlers. A step that itself returns 125 also reads as not
// prepared.
ChildOutcome run_in_child(const std::function<bool()> &prepare, const std::function<int()> &step)
{
    // The exit code of a child that could not be prepared.
    constexpr int kNotPrepared = 125;
    ChildOutcome outcome;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return outcome;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ends[1], 2);
        if (!prepare()) ::_exit(kNotPrepared);
        const int code = step();
        std::fflush(nullptr);
        ::_exit(code);
    }
    ::close(ends[1]);
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    // Drains the non-blocking pipe. A read of 0 means every write end is closed and the wait ends;
    // a read of -1 means nothing yet, so the wait continues.
    const bool ended = kavrix::test::wait_until([&] {
        char block[4096];
        for (;;) {
            const ssize_t got = ::read(ends[0], block, sizeof block);
            if (got <= 0) return got == 0;
            outcome.errors.append(block, static_cast<std::size_t>(got));
        }
    });
    ::close(ends[0]);
    if (!ended) {
        ADD_FAILURE() << "the child did not end: " << outcome.errors;
        ::kill(child, SIGKILL);
    }
    // After a signal, exitCode stays -1, which differs from 125, so a signalled child counts as
    // prepared.
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    outcome.prepared = outcome.exitCode != kNotPrepared;
    return outcome;
}

// The uid goes last, because once it is nobody the process may no longer change its groups or gid.
// Each step runs only if the one before it succeeded.
bool become_nobody()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// Capabilities belong to a thread, so dropping them on a new thread leaves the test's thread
// untouched. If capget fails, f runs with full rights. A failed capset returns from the lambda
// without running f. join keeps f's references valid.
void without_administrator_rights(const std::function<void()> &f)
{
    std::thread plain([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        if (::syscall(SYS_capget, &header, data) == 0) {
            for (__user_cap_data_struct &d : data)
                d.effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH) |
                                 CAP_TO_MASK(CAP_FOWNER));
            ASSERT_EQ(::syscall(SYS_capset, &header, data), 0);
        }
        f();
    });
    plain.join();
}

// words holds the strings argv points into, so it must live until execv. If open fails, pid_ stays
// -1 and started() is false.
FirstProcess::FirstProcess(const std::vector<std::string> &arguments,
                           const std::filesystem::path &output)
{
    // Everything the child needs is made before it exists: between clone and
    // exec it may only make system calls.
    const std::string program = std::string(KAVRIX_SETUP_DISTRIBUTION) + "/kavrix-setup";
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) return;
    std::fflush(nullptr);
    // fork() cannot give the child a namespace of its own, and unshare()
    // would put every later child of the test program into it.
    pid_ = static_cast<pid_t>(
        ::syscall(SYS_clone, CLONE_NEWPID | SIGCHLD, nullptr, nullptr, nullptr, nullptr));
    // dup2 clears close-on-exec on descriptors 1 and 2, so the output file survives exec. Handlers
    // reset to default and the mask is emptied, since exec keeps ignored signals and the blocked
    // mask.
    if (pid_ == 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP})
            ::sigaction(signalNumber, &standard, nullptr);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out);
}

// ended() reaps a child that has already ended, so only one that still runs is killed and then
// waited for.
FirstProcess::~FirstProcess()
{
    if (!started() || ended()) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

// A stored status_ of 0 or more means the child was already reaped. WNOHANG returns 0 while the
// child runs. Example: SIGTERM (15) gives 143.
bool FirstProcess::ended()
{
    if (!started() || status_ >= 0) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return true;
}

// count is taken before the actions are moved. The report is read before remove_script.
RunResult SetupTest::run_scripted(const SetupOptions &options,
                                  std::vector<ws::ScriptAction> actions)
{
    const std::size_t count = actions.size();
    ws::install_script(std::move(actions));
    RunResult result;
    result.exitCode = run_setup(options);
    result.report = ws::script_report();
    ws::remove_script();
    // The streamed front() is evaluated only when the expectation fails, that is, when errors is
    // not empty.
    EXPECT_TRUE(result.report.errors.empty()) << result.report.errors.front();
    EXPECT_EQ(result.report.actionsTaken, static_cast<int>(count)) << "every action was taken";
    return result;
}

// Returns an empty string when the size cannot be read, just as for an empty file.
std::string SetupTest::contents_of(const std::filesystem::path &file)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) return std::string();
    std::string contents(static_cast<std::size_t>(size), '\0');
    std::ifstream(file, std::ios::binary).read(contents.data(), static_cast<std::streamsize>(size));
    return contents;
}

} // namespace kavrix::setup::test
