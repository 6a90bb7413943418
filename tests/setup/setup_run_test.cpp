// Whole runs of the setup with its windows driven by scripted input: the
// welcome box, the directory window (Return, typing, OK, Cancel, the close
// box, a refused directory), the copy window's progress, failures that are
// reported and counted, the unattended run without windows, the menu entry
// where the desktop finds it, what the final box names, and the build's own
// distribution installed in full.

#include "setup_fixture.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include <sys/stat.h>

namespace kavrix::setup::test {
namespace {

using ws::BoxAnswer;
namespace script = ws::script;

const std::string kWelcome = "KAVRIX Setup: This is the setup program for the graphics software\n"
                             "KAVRIX " KAVRIX_SETUP_VERSION " and Ruby 64-bit on Linux.\n\n"
                             "If you want to continue, press the OK button.\n";

// Links come last, as in the build's list.
const std::vector<FixtureFile> kSmallDistribution = {
    {"file", "lib/libdemo.so.1.0", std::string(3000, 'L')},
    {"file", "share/kavrix/map/map0.dat", std::string(1000, 'M')},
    {"template", "lib/pkgconfig/kavrix.pc", "prefix=@KAVRIX_PREFIX@\nlibdir=${prefix}/lib\n"},
    {"link", "lib/libdemo.so", "libdemo.so.1.0"},
};

class SetupRunTest : public SetupTest {
protected:
    // The small distribution installed into dir() / "inst" as expected.
    void expect_small_installation() const
    {
        const std::filesystem::path inst = install_dir();
        EXPECT_EQ(contents_of(inst / "lib/libdemo.so.1.0"), std::string(3000, 'L'));
        EXPECT_EQ(std::filesystem::read_symlink(inst / "lib/libdemo.so"), "libdemo.so.1.0");
        EXPECT_EQ(contents_of(inst / "lib/pkgconfig/kavrix.pc"),
                  "prefix=" + install_dir() + "\nlibdir=${prefix}/lib\n");
        const std::string settings = contents_of(settings_file_of(install_dir()));
        EXPECT_NE(settings.find("\nPath=" + install_dir() +
                                "/share/kavrix\nVersion=" KAVRIX_SETUP_VERSION "\n"),
                  std::string::npos)
            << settings;
    }
    // What a run of the small distribution installs besides the directory:
    // the library in a folder the test's loader does not name, and the
    // pkg-config file.
    InstalledExtras small_extras(const std::string &menuEntry = "") const
    {
        InstalledExtras extras;
        extras.menuEntry = menuEntry;
        extras.pkgconfigFolder = install_dir() + "/lib/pkgconfig";
        extras.library = LibraryLookup::NotNamed;
        return extras;
    }
    std::string final_box(const SetupTally &tally, const InstalledExtras &extras) const
    {
        return "KAVRIX Setup: " +
               final_text(install_dir(), tally, extras, options_for({}, "").loader);
    }
    std::pair<int, std::string> run_unattended(const std::filesystem::path &dist) const
    {
        return SetupTest::run_unattended(options_for(dist, install_dir()));
    }
};

TEST_F(SetupRunTest, CancelInTheWelcomeBoxInstallsNothing)
{
    const auto dist = make_distribution(kSmallDistribution);
    RecordingPresenter presenter;
    const RunResult run =
        run_scripted(options_for(dist, install_dir()), {script::answer_box(BoxAnswer::Cancel)});
    EXPECT_EQ(run.exitCode, kExitDone);
    EXPECT_EQ(run.report.boxes, std::vector<std::string>{kWelcome});
    EXPECT_TRUE(presenter.of_class("instdir").empty());
    EXPECT_FALSE(std::filesystem::exists(install_dir()));
}

TEST_F(SetupRunTest, ReturnInstallsIntoThePresetDirectoryWithProgress)
{
    const auto dist = make_distribution(kSmallDistribution);
    RecordingPresenter presenter;
    const RunResult run = run_scripted(options_for(dist, install_dir() + "/"),
                                       {script::answer_box(BoxAnswer::Ok),
                                        script::key(ws::key::kReturn, 0, directory_window()),
                                        script::answer_box(BoxAnswer::Ok)});
    EXPECT_EQ(run.exitCode, kExitDone);
    expect_small_installation();
    EXPECT_EQ(run.report.boxes,
              (std::vector<std::string>{kWelcome, final_box({4, 0, true, {}}, small_extras())}));

    // The window and each control present the window's picture as they
    // paint: the last picture before the answer shows them all.
    const std::vector<Shown> directory = presenter.of_class("instdir");
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back().texts,
              (std::vector<std::string>{"Installation Directory:", install_dir(), "OK", "Cancel"}));
    EXPECT_TRUE(directory.back().hasInk);
    // Each file and link is shown before its copy begins, with the share it
    // brings the bar to: the last picture that names it shows all of that.
    struct Step {
        std::string from;
        std::string to;
        int percent;
    } const steps[] = {
        {(dist / "files/libdemo.so.1.0").string(), install_dir() + "/lib/libdemo.so.1.0", 75},
        {(dist / "files/map0.dat").string(), install_dir() + "/share/kavrix/map/map0.dat", 100},
        {"libdemo.so.1.0", install_dir() + "/lib/libdemo.so", 100},
    };
    const std::vector<Shown> copy = presenter.of_class("instcopy");
    std::vector<std::vector<std::uint32_t>> bars;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.to);
        const auto last = std::find_if(copy.rbegin(), copy.rend(), [&](const Shown &picture) {
            return picture.texts.size() == 7 && picture.texts[4] == step.to;
        });
        ASSERT_NE(last, copy.rend());
        EXPECT_EQ(last->texts[2], step.from);
        EXPECT_EQ(last->barPosition, step.percent);
        EXPECT_EQ(last->texts[6], std::to_string(step.percent));
        EXPECT_TRUE(last->hasInk);
        ASSERT_FALSE(last->barPixels.empty());
        bars.push_back(last->barPixels);
    }
    // The bar is drawn anew as it moves, and the same where it stays.
    EXPECT_NE(bars[0], bars[1]);
    EXPECT_EQ(bars[1], bars[2]);
}

TEST_F(SetupRunTest, CancelAndTheCloseBoxEndTheSetupWithoutInstalling)
{
    const auto dist = make_distribution(kSmallDistribution);
    struct Case {
        const char *name;
        ws::ScriptAction action;
    } const cases[] = {
        {"Cancel", script::click(directory_window(kDirectoryCancel), {5, 5})},
        {"the close box", script::close(directory_window())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult run = run_scripted(options_for(dist, install_dir()),
                                           {script::answer_box(BoxAnswer::Ok), c.action});
        EXPECT_EQ(run.exitCode, kExitDone);
        EXPECT_EQ(run.report.boxes, std::vector<std::string>{kWelcome});
        EXPECT_FALSE(std::filesystem::exists(install_dir()));
    }
}

TEST_F(SetupRunTest, ARefusedDirectoryKeepsTheWindowForATypedOne)
{
    const auto dist = make_distribution(kSmallDistribution);
    const RunResult run = run_scripted(
        options_for(dist, "/x"),
        std::vector<ws::ScriptAction>{script::answer_box(BoxAnswer::Ok)} +
            type_directory("relative/dir", 2) +
            std::vector<ws::ScriptAction>{script::click(directory_window(kDirectoryOk), {5, 5}),
                                          script::answer_box(BoxAnswer::Ok)} +
            type_directory(install_dir(), 12) +
            std::vector<ws::ScriptAction>{script::click(directory_window(kDirectoryOk), {5, 5}),
                                          script::answer_box(BoxAnswer::Ok)});
    EXPECT_EQ(run.exitCode, kExitDone);
    ASSERT_EQ(run.report.boxes.size(), 3u);
    EXPECT_EQ(
        run.report.boxes[1],
        "KAVRIX Setup: <<<< The installation directory must be an absolute path:\nrelative/dir");
    expect_small_installation();
}

// The field holds at most the bytes of the longest directory, whatever the
// characters' lengths in UTF-8; each character refused beeps.
TEST_F(SetupRunTest, TypingStopsAtTheLongestDirectory)
{
    const auto dist = make_distribution(kSmallDistribution);
    const std::string e_acute = "\xC3\xA9";
    auto repeated = [](const std::string &piece, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += piece;
        return text;
    };
    struct Case {
        const char *name;
        std::string typed;
        std::string kept;
        int beeps;
    } const cases[] = {
        {"one byte each", "/" + std::string(140, 'a'), "/" + std::string(130, 'a'), 10},
        {"two bytes each", "/" + repeated(e_acute, 70), "/" + repeated(e_acute, 65), 5},
        {"a two-byte character that would pass the limit by one",
         "/" + std::string(129, 'a') + e_acute + "b", "/" + std::string(129, 'a') + "b", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string shown;
        const int beepsBefore = ws::beep_count();
        const RunResult run = run_scripted(
            options_for(dist, "/x"),
            std::vector<ws::ScriptAction>{script::answer_box(BoxAnswer::Ok)} +
                type_directory(c.typed, 2) +
                std::vector<ws::ScriptAction>{
                    script::run([&] {
                        shown = ws::window_text(ws::child_with_id(
                            ws::find_window("instdir", "KAVRIX Setup"), kDirectoryEdit));
                    }),
                    script::click(directory_window(kDirectoryCancel), {5, 5})});
        EXPECT_EQ(run.exitCode, kExitDone);
        EXPECT_EQ(shown, c.kept);
        EXPECT_EQ(ws::beep_count() - beepsBefore, c.beeps);
    }
}

TEST_F(SetupRunTest, AMissingFileIsReportedCountedAndTheRestInstalled)
{
    std::vector<FixtureFile> files = kSmallDistribution;
    files.insert(files.begin() + 2, FixtureFile{"file", "share/kavrix/map/map1.dat", "x", false});
    // The missing file lies between the map file and the link.
    const auto dist = make_distribution(files);
    RecordingPresenter presenter;
    const RunResult run = run_scripted(
        options_for(dist, install_dir()),
        {script::answer_box(BoxAnswer::Ok), script::key(ws::key::kReturn, 0, directory_window()),
         script::answer_box(BoxAnswer::Ok), script::answer_box(BoxAnswer::Ok)});
    EXPECT_EQ(run.exitCode, kExitIncomplete);
    expect_small_installation();
    EXPECT_EQ(run.report.boxes,
              (std::vector<std::string>{
                  kWelcome,
                  "Setup: <<<< Cannot open file " + (dist / "files/map1.dat").string() +
                      ": No such file or directory",
                  final_box({4, 1, true, {"share/kavrix/map/map1.dat"}}, small_extras())}));
    EXPECT_NE(run.report.boxes[2].find("incomplete: 1 file could not be installed"),
              std::string::npos);
    EXPECT_EQ(presenter.of_class("instcopy").back().barPosition, 100);
}

TEST_F(SetupRunTest, ASettingsFileThatCannotBeWrittenIsReported)
{
    const auto dist = make_distribution(kSmallDistribution);
    std::filesystem::create_directories(settings_file_of(install_dir()));
    const RunResult run = run_scripted(
        options_for(dist, install_dir()),
        {script::answer_box(BoxAnswer::Ok), script::key(ws::key::kReturn, 0, directory_window()),
         script::answer_box(BoxAnswer::Ok), script::answer_box(BoxAnswer::Ok)});
    EXPECT_EQ(run.exitCode, kExitIncomplete);
    ASSERT_EQ(run.report.boxes.size(), 3u);
    EXPECT_EQ(run.report.boxes[1], "Setup: <<<< Cannot create file " +
                                       settings_file_of(install_dir()).string() +
                                       ": Is a directory");
    EXPECT_NE(run.report.boxes[2].find("could not be written: the library finds its files with\n"
                                       "export KAVRIX=" +
                                       library_directory_of(install_dir()) + "\n"),
              std::string::npos)
        << run.report.boxes[2];
}

// A directory whose folders cannot be made or written into (a missing
// parent, a file as parent, an ordinary user's Return on a folder of
// root's) is named in a box with the reason, and the window stays for
// another directory, into which the run installs; unattended, the run ends.
TEST_F(SetupRunTest, ADirectoryWhoseFoldersCannotBeMadeKeepsTheWindow)
{
    const auto dist = make_distribution(kSmallDistribution);
    touch("plain");
    // A folder of another user's (read-only for its owner, the test, once
    // the thread that runs the setup has no administrator rights) that is to
    // receive the settings file.
    const std::filesystem::path theirs = dir() / "theirs";
    std::filesystem::create_directories(theirs / KAVRIX_SETUP_SYSCONFDIR);
    std::filesystem::permissions(theirs / KAVRIX_SETUP_SYSCONFDIR, std::filesystem::perms(0555));
    struct Case {
        const char *name;
        std::string dir;
        std::string box;
    } const cases[] = {
        {"a missing parent", (dir() / "missing/inst").string(),
         "Cannot create directory " + (dir() / "missing/inst").string() +
             ": No such file or directory"},
        {"a file as parent", (dir() / "plain/inst").string(),
         "Cannot create directory " + (dir() / "plain/inst").string() + ": Not a directory"},
        {"a folder the user cannot write into", theirs.string(),
         "Cannot write into directory " + (theirs / KAVRIX_SETUP_SYSCONFDIR).string() +
             ": Permission denied"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(install_dir());
        RunResult run;
        std::pair<int, std::string> unattended;
        without_administrator_rights([&] {
            run = run_scripted(
                options_for(dist, c.dir),
                std::vector<ws::ScriptAction>{script::answer_box(BoxAnswer::Ok),
                                              script::key(ws::key::kReturn, 0, directory_window()),
                                              script::answer_box(BoxAnswer::Ok)} +
                    type_directory(install_dir(), c.dir.size()) +
                    std::vector<ws::ScriptAction>{
                        script::key(ws::key::kReturn, 0, directory_window()),
                        script::answer_box(BoxAnswer::Ok)});
            unattended = SetupTest::run_unattended(options_for(dist, c.dir));
        });
        EXPECT_EQ(run.exitCode, kExitDone);
        ASSERT_EQ(run.report.boxes.size(), 3u);
        EXPECT_EQ(run.report.boxes[1], "Kavrix Setup: " + c.box);
        expect_small_installation();
        EXPECT_EQ(unattended.first, kExitFailed);
        EXPECT_EQ(unattended.second, "Kavrix Setup: " + c.box + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir() / "missing"));
    std::filesystem::permissions(theirs / KAVRIX_SETUP_SYSCONFDIR, std::filesystem::perms(0755));
}

TEST_F(SetupRunTest, AFileListThatCannotBeUsedStopsBeforeAnyWindow)
{
    std::filesystem::create_directories("too-many");
    std::ofstream many("too-many/kavrix-setup.manifest");
    for (std::size_t i = 0; i <= kManifestCapacity; ++i) many << "file\t1\tx\tt" << i << "\n";
    many.close();
    std::filesystem::create_directories("damaged");
    std::ofstream("damaged/kavrix-setup.manifest") << "file\t1\tx\t../../etc/passwd\n";
    std::filesystem::create_directories("folder/kavrix-setup.manifest");
    struct Case {
        const char *name;
        std::filesystem::path source;
        std::string box;
    } const cases[] = {
        {"no list", dir() / "none",
         "setup: <<<< Cannot read the file list " +
             (dir() / "none/kavrix-setup.manifest").string() + ": No such file or directory"},
        {"a folder for a list", dir() / "folder",
         "setup: <<<< Cannot read the file list " +
             (dir() / "folder/kavrix-setup.manifest").string() + ": Is a directory"},
        {"too many files", dir() / "too-many", "setup: <<<< Too many files!"},
        {"a damaged line", dir() / "damaged",
         "setup: <<<< The file list is damaged, line 1: the target leaves the installation "
         "directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPresenter presenter;
        const RunResult run =
            run_scripted(options_for(c.source, install_dir()), {script::answer_box(BoxAnswer::Ok)});
        EXPECT_EQ(run.exitCode, kExitFailed);
        EXPECT_EQ(run.report.boxes, std::vector<std::string>{c.box});
        EXPECT_TRUE(presenter.of_class("instdir").empty());
    }
}

TEST_F(SetupRunTest, TheUnattendedRunShowsNoWindow)
{
    const auto dist = make_distribution(kSmallDistribution);
    ws::set_unattended(ws::UnattendedSetting::On);
    RecordingPresenter presenter;
    struct Case {
        const char *name;
        std::string prefix;
        int exitCode;
        std::string message;
    } const cases[] = {
        {"a directory that cannot be used", "relative/inst", kExitFailed,
         "KAVRIX Setup: <<<< The installation directory must be an absolute "
         "path:\nrelative/inst\n"},
        {"an installation", install_dir(), kExitDone,
         final_box({4, 0, true, {}}, small_extras()) + "\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetupOptions options = options_for(dist, c.prefix);
        options.unattended = true;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(run_setup(options), c.exitCode);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
        EXPECT_TRUE(RecordingPresenter::shown().empty());
    }
    expect_small_installation();
}

// The output of a shell script run with the environment given (env's
// NAME=VALUE words), and nothing inherited, as a new terminal's shell would
// have none of the installation's variables.
std::string run_shell(const std::string &script, const std::string &environment)
{
    std::ofstream("pasted.sh") << script;
    std::FILE *shell = ::popen(("env -i " + environment + " /bin/sh pasted.sh").c_str(), "r");
    if (shell == nullptr) return "(no shell)";
    std::string seen;
    for (int c; (c = std::fgetc(shell)) != EOF;) seen += static_cast<char>(c);
    ::pclose(shell);
    return seen;
}

// The final text's variable lines are commands to paste into a shell: they
// put the installation's folders in front of what the shell had, and the
// programs started from that shell see them. A C program then builds with
// pkg-config and the build's own kavrix.pc as the text says, also in a
// directory with letters beyond ASCII, which pkg-config gives with
// backslashes. After a run with windows the text is on standard output as
// well, where it can be copied from.
TEST_F(SetupRunTest, TheFinalTextGivesCommandsToPaste)
{
    std::vector<FixtureFile> files = kSmallDistribution;
    files.insert(files.begin(), FixtureFile{"file", "lib/any/ruby/kavrix.so", "K"});
    const std::string pkgconfigTemplate =
        contents_of(KAVRIX_SETUP_DISTRIBUTION "/templates/kavrix.pc.in");
    ASSERT_FALSE(pkgconfigTemplate.empty());
    for (FixtureFile &file : files)
        if (file.kind == "template") file.contents = pkgconfigTemplate;
    const auto dist = make_distribution(files);
    // The README's command, and what a compiler called by it is given.
    const std::string readmeBuild = "cc plot.c $(pkg-config --cflags --libs kavrix) -lm -o plot";
    const auto compiler_arguments = [](const std::string &inst) {
        return "plot.c\n-I" + inst + "/include\n-L" + inst +
               "/" KAVRIX_SETUP_LIBDIR "\n-lkavrix\n-lm\n-o\nplot\n";
    };
    std::filesystem::create_directory("jos\xc3\xa9");
    for (const std::string &inst : {install_dir(), (dir() / "jos\xc3\xa9/inst").string()}) {
        SCOPED_TRACE(inst);
        // The settings file cannot be written, so that the text names KAVRIX too.
        std::filesystem::create_directories(settings_file_of(inst));
        ::testing::internal::CaptureStdout();
        const RunResult run =
            run_scripted(options_for(dist, inst),
                         {script::answer_box(BoxAnswer::Ok),
                          script::key(ws::key::kReturn, 0, directory_window()),
                          script::answer_box(BoxAnswer::Ok), script::answer_box(BoxAnswer::Ok)});
        const std::string printed = ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(run.exitCode, kExitIncomplete);
        EXPECT_EQ("KAVRIX Setup: " + printed, run.report.boxes.back() + "\n");

        // A stand-in compiler that shows its arguments, one a line.
        std::string commands = "cc() { printf '%s\\n' \"$@\"; }\n";
        std::string build = readmeBuild;
        std::istringstream lines(printed);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("export ", 0) == 0) commands += line + "\n";
            if (line.rfind("eval ", 0) == 0) build = line;
        }
        commands += build + "\nprintenv LD_LIBRARY_PATH PKG_CONFIG_PATH RUBYLIB KAVRIX\n";
        const std::string library = library_directory_of(inst);
        EXPECT_EQ(run_shell(commands, ""), compiler_arguments(inst) + inst + "/lib\n" + inst +
                                               "/lib/pkgconfig\n" + inst + "/lib/any/ruby\n" +
                                               library + "\n");
        EXPECT_EQ(run_shell(commands, "LD_LIBRARY_PATH=/kept/lib PKG_CONFIG_PATH=/kept/pc "
                                      "RUBYLIB=/kept/ruby KAVRIX=/kept/data"),
                  compiler_arguments(inst) + inst + "/lib:/kept/lib\n" + inst +
                      "/lib/pkgconfig:/kept/pc\n" + inst + "/lib/any/ruby:/kept/ruby\n" + library +
                      "\n");
    }
}

// Whatever the directory, the menu entry is also written where the desktop
// reads menu entries (the test's data folders stand for the user's and the
// system's), and the final box names it; a menu folder that cannot be made
// is reported and counted, and the rest is installed.
TEST_F(SetupRunTest, TheMenuEntryGoesWhereTheDesktopFindsIt)
{
    const std::string entry = KAVRIX_SETUP_DATADIR "/applications/kavrix-manual.desktop";
    std::vector<FixtureFile> files = kSmallDistribution;
    files.insert(
        files.begin() + 2,
        FixtureFile{"template", entry, "[Desktop Entry]\nExec=xdg-open @KAVRIX_PREFIX@/i\n"});
    const auto dist = make_distribution(files);
    const std::string expected = "[Desktop Entry]\nExec=xdg-open " + install_dir() + "/i\n";

    const auto [code, message] = run_unattended(dist);
    EXPECT_EQ(code, kExitDone);
    const std::filesystem::path menu = menu_folder() / "kavrix-manual.desktop";
    EXPECT_EQ(contents_of(menu), expected);
    EXPECT_EQ(contents_of(std::filesystem::path(install_dir()) / entry), expected);
    EXPECT_EQ(message, final_box({6, 0, true, {}}, small_extras(menu.string())) + "\n");
    expect_small_installation();

    // Data folders below a file cannot be made.
    touch("plain");
    set_environment("XDG_DATA_HOME", (dir() / "plain/share").c_str());
    set_environment("XDG_DATA_DIRS", (dir() / "plain/share").c_str());
    const auto [failedCode, failedMessage] = run_unattended(dist);
    EXPECT_EQ(failedCode, kExitIncomplete);
    EXPECT_NE(failedMessage.find("<<<< Cannot create the menu folder " +
                                 (dir() / "plain/share/applications").string() + " at " +
                                 (dir() / "plain").string() + ": File exists"),
              std::string::npos)
        << failedMessage;
    EXPECT_NE(failedMessage.find("incomplete: 1 file could not be installed"), std::string::npos);
    EXPECT_EQ(contents_of(std::filesystem::path(install_dir()) / entry), expected);
}

// Everyone may read what is installed whatever the umask: the folders made,
// the menu folder and those made for it among them, are 0755 as the files
// are 0644.
TEST_F(SetupRunTest, FoldersAreOpenToEveryoneWhateverTheUmask)
{
    std::vector<FixtureFile> files = kSmallDistribution;
    files.push_back(FixtureFile{"template",
                                KAVRIX_SETUP_DATADIR "/applications/kavrix-manual.desktop",
                                "[Desktop Entry]\n"});
    const auto dist = make_distribution(files);
    const mode_t kept = ::umask(077);
    const auto [code, message] = run_unattended(dist);
    ::umask(kept);
    EXPECT_EQ(code, kExitDone) << message;
    const std::filesystem::path inst = install_dir();
    const auto mode_of = [](const std::filesystem::path &path) {
        return static_cast<int>(std::filesystem::status(path).permissions());
    };
    for (const std::filesystem::path &folder :
         {inst, inst / "lib/pkgconfig", inst / "share/kavrix/map",
          settings_file_of(install_dir()).parent_path(), menu_folder().parent_path().parent_path(),
          menu_folder()})
        EXPECT_EQ(mode_of(folder), 0755) << folder;
    EXPECT_EQ(mode_of(settings_file_of(install_dir())), 0644);
    EXPECT_EQ(mode_of(menu_folder() / "kavrix-manual.desktop"), 0644);
}

// RUBYLIB in the final box names the folder the Ruby extension was installed
// in, and only when it was; a build with the extension says when it was not.
TEST_F(SetupRunTest, TheFinalBoxNamesTheRubyFolderOnlyWhenTheExtensionIsThere)
{
    const bool buildHasRuby = !std::string_view(KAVRIX_SETUP_RUBYDIR).empty();
    struct Case {
        const char *name;
        std::vector<FixtureFile> extra;
        std::string folder; // below the directory; empty: not installed
        int code;
    } const cases[] = {
        {"an extension in a folder of its own",
         {{"file", "lib/any/ruby/kavrix.so", "K"}},
         "lib/any/ruby",
         kExitDone},
        {"no extension", {}, "", kExitDone},
        {"an extension missing from the distribution",
         {{"file", "lib/any/ruby/kavrix.so", "K", false}},
         "",
         kExitIncomplete},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir() / "dist");
        std::filesystem::remove_all(install_dir());
        std::vector<FixtureFile> files = kSmallDistribution;
        files.insert(files.begin(), c.extra.begin(), c.extra.end());
        const auto [code, message] = run_unattended(make_distribution(files));
        EXPECT_EQ(code, c.code);
        const std::size_t named = message.find("\nexport RUBYLIB=");
        if (c.folder.empty()) {
            EXPECT_EQ(named, std::string::npos) << message;
            EXPECT_EQ(message.find("The Ruby extension was not installed.") != std::string::npos,
                      buildHasRuby)
                << message;
        } else {
            const std::string folder = install_dir() + "/" + c.folder;
            EXPECT_EQ(message.substr(named),
                      "\nexport RUBYLIB=" + folder + "${RUBYLIB:+:$RUBYLIB}\n");
            EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/kavrix.so"));
        }
    }
}

// The command line over defaults that stand for the program's own, with a
// default directory in the test's folder: a value given empty is refused,
// not taken for the default, and nothing is written.
TEST_F(SetupRunTest, EmptyOptionValuesAreRefusedBeforeAnythingIsWritten)
{
    const SetupOptions defaults =
        options_for(make_distribution(kSmallDistribution), (dir() / "default").string());
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    } const cases[] = {
        {{"--unattended", "--prefix", ""}, "the value of --prefix is empty"},
        {{"--prefix=", "--unattended"}, "the value of --prefix is empty"},
        {{"--unattended", "--source", ""}, "the value of --source is empty"},
        {{"--unattended", "--source="}, "the value of --source is empty"},
        {{"--unattended", "--prefix"}, "--prefix needs a value"},
    };
    const auto run = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "kavrix-setup");
        std::vector<char *> argv;
        for (std::string &argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        return setup_program(static_cast<int>(arguments.size()), argv.data(), defaults);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.back());
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(run(c.arguments), kExitFailed);
        const std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(message.substr(0, message.find('\n')), "kavrix-setup: " + c.message);
        EXPECT_NE(message.find("Usage: kavrix-setup"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(defaults.prefix));
    }
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--unattended"}), kExitDone);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(defaults.prefix) / "lib/libdemo.so"))
        << "the defaults install";
}

// The build's distribution, installed through the windows, is the tree its
// file list describes, file for file.
TEST_F(SetupRunTest, TheBuildsDistributionInstallsInFull)
{
    const std::filesystem::path dist = KAVRIX_SETUP_DISTRIBUTION;
    const FileManifest manifest = read_file_manifest(dist / kManifestName);
    ASSERT_EQ(manifest.status, ManifestStatus::Read);
    RecordingPresenter presenter;
    const RunResult run = run_scripted(options_for(dist, install_dir()),
                                       {script::answer_box(BoxAnswer::Ok),
                                        script::key(ws::key::kReturn, 0, directory_window()),
                                        script::answer_box(BoxAnswer::Ok)});
    ASSERT_EQ(run.exitCode, kExitDone);
    const std::filesystem::path inst = install_dir();
    for (const ManifestEntry &entry : manifest.entries) {
        SCOPED_TRACE(entry.target);
        const std::filesystem::path installed = inst / entry.target;
        if (entry.kind == EntryKind::Link) {
            EXPECT_EQ(std::filesystem::read_symlink(installed), entry.source);
        } else if (entry.kind == EntryKind::Template) {
            std::string expected = contents_of(dist / entry.source);
            expected.replace(expected.find(kPrefixPlaceholder), kPrefixPlaceholder.size(),
                             install_dir());
            EXPECT_EQ(contents_of(installed), expected);
        } else {
            EXPECT_EQ(std::filesystem::file_size(installed), entry.weight);
            EXPECT_TRUE(contents_of(installed) == contents_of(dist / entry.source));
        }
    }
    const std::vector<Shown> copy = presenter.of_class("instcopy");
    ASSERT_GE(copy.size(), 2u);
    EXPECT_TRUE(std::is_sorted(copy.begin(), copy.end(), [](const Shown &a, const Shown &b) {
        return a.barPosition < b.barPosition;
    }));
    EXPECT_EQ(copy.back().barPosition, 100);
}

} // namespace
} // namespace kavrix::setup::test
