// The installation directory: the checks a directory must pass before
// anything is written (it goes into the pkg-config file, the menu entry's
// command and the settings file, whose library directory the library reads
// up to 131 bytes), the folders made for the manifest's files, and the
// menu folder of the desktop.

#include "setup_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace kavrix::setup::test {
namespace {

class InstallDirectoryTest : public SetupTest {};

std::string repeated(const std::string &text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST_F(InstallDirectoryTest, ChecksTheDirectoryBeforeAnythingIsWritten)
{
    // The longest directory whose library directory ("/share/kavrix" more) fits.
    const std::string longest = "/" + std::string(kMaxLibraryDirectoryLength - 14, 'd');
    struct Case {
        const char *name;
        std::string dir;
        const char *problem; // empty: usable
    } const cases[] = {
        {"a plain absolute path", "/opt/kavrix-11.5", ""},
        {"letters of other scripts", "/opt/k\xc3\xa4vrix", ""},
        {"the signs that need no quoting", "/opt/a_b+c,d@e", ""},
        {"the longest", longest, ""},
        {"empty", "", "No installation directory"},
        {"relative", "opt/kavrix", "absolute path"},
        {"a blank", "/opt/my kavrix", "may hold only"},
        {"a quote", "/opt/kav\"rix", "may hold only"},
        {"a dollar", "/opt/$HOME", "may hold only"},
        {"a percent sign (a field code of menu entries)", "/opt/%f", "may hold only"},
        {"a tilde", "/opt/~kavrix", "may hold only"},
        {"a backslash", "/opt/kav\\rix", "may hold only"},
        {"a colon (it splits path lists)", "/opt/kav:rix", "may hold only"},
        {"a line feed", "/opt/kav\nExec=evil", "control character"},
        {"broken UTF-8", "/opt/k\xc3", "UTF-8"},
        {"one character too long", longest + "d", "has more than 131 bytes"},
        // 61 characters, but the library directory has 134 bytes.
        {"letters of two bytes count twice", "/" + repeated("\xc3\xa4", 60),
         "has more than 131 bytes"},
        {"the root folder", "/", "cannot be the root folder"},
        {"the root folder by another name", "/usr/..", "cannot be the root folder"},
        // Refused when its folders are made, with mkdir's reason.
        {"a missing parent", "/kavrix-missing-parent/inst", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string problem = install_directory_problem(c.dir);
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    EXPECT_EQ(library_directory_of(longest).size(), kMaxLibraryDirectoryLength);
}

// The folder where a freedesktop desktop reads menu entries: the
// administrator's is the first absolute folder of
// XDG_DATA_DIRS, a user's XDG_DATA_HOME, else the folder below the home;
// relative or empty values count as not set.
TEST_F(InstallDirectoryTest, TheMenuFolderIsWhereTheDesktopReadsMenuEntries)
{
    struct Case {
        const char *name;
        bool administrator;
        const char *dataHome, *dataDirs, *home;
        std::filesystem::path folder;
    } const cases[] = {
        {"a user's data home", false, "/u/data", "/s/share", "/u", "/u/data/applications"},
        {"a user without one", false, nullptr, "/s/share", "/u", "/u/.local/share/applications"},
        {"an empty data home", false, "", "/s/share", "/u", "/u/.local/share/applications"},
        {"a relative data home", false, "data", "/s/share", "/u", "/u/.local/share/applications"},
        {"the administrator", true, "/u/data", "/s/share:/t/share", "/root",
         "/s/share/applications"},
        {"a relative system folder first", true, nullptr, "share:/t/share/", "/root",
         "/t/share/applications"},
        {"no system folders", true, nullptr, nullptr, "/root", "/usr/local/share/applications"},
        {"empty system folders", true, nullptr, "", "/root", "/usr/local/share/applications"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        set_environment("XDG_DATA_HOME", c.dataHome);
        set_environment("XDG_DATA_DIRS", c.dataDirs);
        set_environment("HOME", c.home);
        EXPECT_EQ(desktop_menu_folder(c.administrator).lexically_normal(), c.folder);
    }
}

TEST_F(InstallDirectoryTest, AFileCannotBeTheDirectoryButALinkToAFolderCan)
{
    touch("plain");
    std::filesystem::create_directory("folder");
    std::filesystem::create_directory_symlink(dir() / "folder", "link");
    EXPECT_NE(install_directory_problem((dir() / "plain").string()).find("is a file"),
              std::string::npos);
    EXPECT_EQ(install_directory_problem((dir() / "folder").string()), "");
    EXPECT_EQ(install_directory_problem((dir() / "link").string()), "");
}

TEST_F(InstallDirectoryTest, TrailingSlashesAreDropped)
{
    EXPECT_EQ(normalised_directory("/opt/kavrix//"), "/opt/kavrix");
    EXPECT_EQ(normalised_directory("/"), "/");
    EXPECT_EQ(normalised_directory("/opt/kavrix"), "/opt/kavrix");
}

TEST_F(InstallDirectoryTest, MakesEveryFolderOfTheFilesAndTheSettings)
{
    const std::vector<ManifestEntry> entries = {
        {EntryKind::File, 1, "a", "lib/pkgconfig/kavrix.pc"},
        {EntryKind::File, 1, "b", "share/kavrix/map/map0.dat"},
        {EntryKind::File, 1, "c", "README"},
    };
    ASSERT_TRUE(create_install_dirs(install_dir(), entries));
    for (const char *folder : {"lib/pkgconfig", "share/kavrix/map", KAVRIX_SETUP_SYSCONFDIR})
        EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(install_dir()) / folder))
            << folder;
    // An existing tree is taken as it is.
    EXPECT_TRUE(create_install_dirs(install_dir(), entries));
}

// The first folder that cannot be made stops the run before any file is
// copied, and the box names that folder and why.
TEST_F(InstallDirectoryTest, AFolderThatCannotBeMadeStopsWithItsNameAndWhy)
{
    touch("file");
    std::filesystem::create_directory("read-only");
    std::filesystem::create_directories(install_dir());
    std::filesystem::copy_file("file", std::filesystem::path(install_dir()) / "file");
    std::filesystem::permissions("read-only", std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::owner_exec);
    const std::string readOnly = (dir() / "read-only").string();
    struct Case {
        const char *name;
        std::string dir;
        std::vector<ManifestEntry> entries;
        std::string box;
    } const cases[] = {
        {"the parent of the installation is missing",
         (dir() / "missing/inst").string(),
         {},
         "Cannot create directory " + (dir() / "missing/inst").string() +
             ": No such file or directory"},
        {"a file stands in the way",
         install_dir(),
         {{EntryKind::File, 1, "a", "file/x/y"}},
         "Cannot create directory " + install_dir() + "/file: File exists"},
        {"a read-only parent",
         readOnly + "/new",
         {},
         "Cannot create directory " + readOnly + "/new: Permission denied"},
        {"a read-only installation directory that receives a file",
         readOnly,
         {{EntryKind::File, 1, "a", "c"}},
         "Cannot write into directory " + readOnly + ": Permission denied"},
        {"a read-only installation directory that receives only folders",
         readOnly,
         {{EntryKind::File, 1, "a", "a/b/c"}},
         "Cannot create directory " + readOnly + "/a: Permission denied"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool made = true;
        ws::ScriptReport report;
        without_administrator_rights([&] {
            ws::install_script({ws::script::answer_box(ws::BoxAnswer::Ok)});
            made = create_install_dirs(c.dir, c.entries);
            report = ws::script_report();
            ws::remove_script();
        });
        EXPECT_FALSE(made);
        EXPECT_EQ(report.boxes, (std::vector<std::string>{"Kavrix Setup: " + c.box}));
    }
    std::filesystem::permissions("read-only", std::filesystem::perms::owner_all);
}

// An ordinary user who runs the setup over root's installation is stopped
// before a file is written, with one message that names the first folder
// that receives files and that the user cannot write into, and why; the
// folders that only hold folders may be root's, as the top of a prefix
// often is.
TEST_F(InstallDirectoryTest, AnOrdinaryUserNeedsOnlyTheFoldersThatReceiveFiles)
{
    std::filesystem::permissions(dir(), std::filesystem::perms(0755));
    const auto dist = make_distribution(
        {{"file", "lib/libdemo.so.1.0", "L"}, {"file", "share/kavrix/map/map0.dat", "M"}});
    ASSERT_EQ(run_unattended(options_for(dist, install_dir())).first, kExitDone);
    const std::string settings = KAVRIX_SETUP_SYSCONFDIR;
    struct Case {
        const char *name;
        std::vector<std::string> usersFolders; // below the directory; the rest are root's
        std::string stop;                      // empty: installed
    } const cases[] = {
        // The folders are checked parents first, in the order of their names.
        {"root's installation", {}, install_dir() + "/" + settings},
        {"root's folders that receive no file", {settings, "lib", "share/kavrix/map"}, ""},
        {"root's library folder", {settings, "share/kavrix/map"}, install_dir() + "/lib"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto &entry : std::filesystem::recursive_directory_iterator(install_dir()))
            ASSERT_EQ(::lchown(entry.path().c_str(), 0, 0), 0);
        ASSERT_EQ(::chown(install_dir().c_str(), 0, 0), 0);
        for (const std::string &folder : c.usersFolders)
            ASSERT_EQ(::chown((install_dir() + "/" + folder).c_str(), kNobody, 0), 0);
        SetupOptions options = options_for(dist, install_dir());
        options.unattended = true;
        const ChildOutcome outcome = run_in_child(become_nobody, [&] {
            ws::set_unattended(ws::UnattendedSetting::On);
            return run_setup(options);
        });
        ASSERT_TRUE(outcome.prepared);
        if (c.stop.empty()) {
            EXPECT_EQ(outcome.exitCode, kExitDone) << outcome.errors;
            EXPECT_NE(outcome.errors.find("The installation of KAVRIX is ready."),
                      std::string::npos)
                << outcome.errors;
        } else {
            EXPECT_EQ(outcome.exitCode, kExitFailed);
            EXPECT_EQ(outcome.errors, "Kavrix Setup: Cannot write into directory " + c.stop +
                                          ": Permission denied\n");
        }
    }
}

} // namespace
} // namespace kavrix::setup::test
