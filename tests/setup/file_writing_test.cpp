// Writing into the installation: copies keep the program bits of their
// source and nothing more; a symbolic link at a target is replaced, never
// written through; a target that cannot be written is reported with the
// reason and leaves what was there, on a full disk too; a source that is
// missing, a folder or a pipe is reported (a pipe without blocking the
// setup); the settings file keeps its other lines and is never read through
// a link.

#include "setup_fixture.h"

#include <cerrno>
#include <functional>
#include <sstream>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavrix::setup::test {
namespace {

class FileWritingTest : public SetupTest {
protected:
    // Runs a step with a script that answers the given number of boxes and
    // returns the boxes shown.
    template <typename Step> std::vector<std::string> boxes_of(int answers, Step step)
    {
        // The script holds `answers` Ok answers, one used for each box that is shown.
        ws::install_script(std::vector<ws::ScriptAction>(
            static_cast<std::size_t>(answers), ws::script::answer_box(ws::BoxAnswer::Ok)));
        step();
        // The report is taken before the script is removed.
        std::vector<std::string> boxes = ws::script_report().boxes;
        ws::remove_script();
        return boxes;
    }
    static std::filesystem::perms permissions(const std::filesystem::path &file)
    {
        // status() follows links, so a link reports the permissions of what it points to.
        return std::filesystem::status(file).permissions();
    }
};

TEST_F(FileWritingTest, CopiesKeepTheProgramBitsOnly)
{
    using std::filesystem::perms;
    // Relative names land in dir(), and the count of four entries below depends on that.
    std::ofstream("program") << "#!/bin/sh\n";
    std::ofstream("data") << "1 2 3";
    std::filesystem::permissions("program", perms::owner_all | perms::group_all |
                                                perms::others_all | perms::set_uid);
    std::filesystem::permissions("data", perms::owner_read);
    ASSERT_TRUE(copy_one_file("program", "program.copy"));
    ASSERT_TRUE(copy_one_file("data", "data.copy"));
    EXPECT_EQ(contents_of("data.copy"), "1 2 3");
    // The source has every bit plus set-user-ID, and the copy gets 0755: execute is kept, while
    // set-user-ID and group and other write are dropped.
    EXPECT_EQ(permissions("program.copy"), static_cast<perms>(0755));
    // An owner-read-only source with no execute bit becomes 0644.
    EXPECT_EQ(permissions("data.copy"), static_cast<perms>(0644));
    // The four entries are two sources and two copies, so a leftover temporary file would make
    // five.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir()),
                            std::filesystem::directory_iterator()),
              4)
        << "no temporary file is left";
}

TEST_F(FileWritingTest, ALinkAtTheTargetIsReplacedNotFollowed)
{
    std::ofstream("victim") << "keep me";
    std::ofstream("source") << "new contents";
    struct Case {
        const char *name;
        std::function<bool()> write;
    } const cases[] = {
        {"a copy", [] { return copy_one_file("source", "target"); }},
        {"a text file", [] { return write_text_file("target", "new contents"); }},
        {"a link", [] { return make_link("source", "target"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The target is removed each round so that every case starts from a fresh link to the
        // victim.
        std::filesystem::remove("target");
        std::filesystem::create_symlink(dir() / "victim", "target");
        ASSERT_TRUE(c.write());
        EXPECT_EQ(contents_of("victim"), "keep me");
        // In the link case the target resolves to "source", which holds the same text.
        EXPECT_EQ(contents_of("target"), "new contents");
    }
    // After the last case the target is a link whose text is "source".
    EXPECT_EQ(std::filesystem::read_symlink("target"), "source");
}

TEST_F(FileWritingTest, FailuresAreReportedAndLeaveTheTarget)
{
    std::ofstream("source") << "x";
    std::filesystem::create_directory("folder");
    std::filesystem::create_directories("target-folder/inside");
    ::mkfifo("pipe", 0600);
    struct Case {
        const char *name;
        std::function<bool()> write;
        std::string box;
    } const cases[] = {
        {"a missing source", [] { return copy_one_file("missing", "t1"); },
         "Setup: <<<< Cannot open file missing: No such file or directory"},
        {"a folder as source", [] { return copy_one_file("folder", "t2"); },
         "Setup: <<<< Cannot open file folder: Is a directory"},
        {"a pipe as source", [] { return copy_one_file("pipe", "t3"); },
         "Setup: <<<< Cannot open file pipe: Not a plain file"},
        {"a folder at the target", [] { return copy_one_file("source", "target-folder"); },
         "Setup: <<<< Cannot create file target-folder: Is a directory"},
        {"a missing folder of the target", [] { return write_text_file("nowhere/t4", "x"); },
         "Setup: <<<< Cannot create file nowhere/t4: No such file or directory"},
        {"a link over a folder", [] { return make_link("source", "target-folder"); },
         "Setup: <<<< Cannot create file target-folder: Is a directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The flag starts true so that a step returning false is seen changing it.
        bool written = true;
        // Each failure shows exactly one box with the reason, and the script answers that one box.
        EXPECT_EQ(boxes_of(1, [&] { written = c.write(); }), std::vector<std::string>{c.box});
        EXPECT_FALSE(written);
    }
    // The failed copy and the failed link onto target-folder both leave its contents in place.
    EXPECT_TRUE(std::filesystem::is_directory("target-folder/inside"));
    // A source that cannot be opened creates no target.
    EXPECT_FALSE(std::filesystem::exists("t1"));
}

// A file system of its own for the child, filled to the last byte: it goes
// with the child's mount namespace, whatever becomes of the test.
bool mount_full_disk(const std::filesystem::path &folder)
{
    // A new mount namespace with private propagation keeps the 64k tmpfs out of sight of other
    // processes. If any of the three calls fails, the result is false and the test is skipped.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
        return false;
    // If the open fails, the first write on -1 fails with an errno other than ENOSPC, so the
    // function reports false.
    const int filler = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string block(4096, 'f');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    // Only a write that stopped for lack of space counts as a full disk.
    const bool full = errno == ENOSPC;
    ::close(filler);
    return full;
}

// On a full disk each file that cannot be written is named with the reason,
// and the final text names nothing that was not installed: neither the
// library's folder nor the pkg-config file's.
TEST_F(FileWritingTest, AFullDiskIsNamedAndNothingUnwrittenIsOffered)
{
    // A 3000-byte file cannot fit once the filler has used up the space.
    const auto dist = make_distribution({
        {"file", "lib/libdemo.so.1.0", std::string(3000, 'L')},
        {"template", "lib/pkgconfig/kavrix.pc", "prefix=@KAVRIX_PREFIX@\n"},
        {"link", "lib/libdemo.so", "libdemo.so.1.0"},
    });
    const std::filesystem::path disk = dir() / "disk";
    std::filesystem::create_directory(disk);
    SetupOptions options = options_for(dist, (disk / "inst").string());
    options.unattended = true;
    // The first function prepares the child and decides `prepared`, and the second runs the setup
    // there.
    const ChildOutcome outcome = run_in_child([&] { return mount_full_disk(disk); },
                                              [&] {
                                                  // Unattended mode means no box waits for an answer,
                                                  // and the messages end up in `errors`.
                                                  ws::set_unattended(ws::UnattendedSetting::On);
                                                  return run_setup(options);
                                              });
    if (!outcome.prepared) GTEST_SKIP() << "no small file system can be mounted here";
    EXPECT_EQ(outcome.exitCode, kExitIncomplete);
    std::vector<std::string> messages;
    std::istringstream lines(outcome.errors);
    // Only lines holding "<<<<" are kept, so other output does not affect the comparison.
    for (std::string line; std::getline(lines, line);)
        if (line.find("<<<<") != std::string::npos) messages.push_back(line);
    const std::string target = (disk / "inst").string();
    // The expected messages come in order: the library file, the pkg-config file, then the
    // settings file. The link is not among them.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Setup: <<<< Cannot write file " + target +
                                "/lib/libdemo.so.1.0: No space left on device",
                            "Setup: <<<< Cannot write file " + target +
                                "/lib/pkgconfig/kavrix.pc: No space left on device",
                            "Setup: <<<< Cannot write file " + settings_file_of(target).string() +
                                ": No space left on device"}));
    EXPECT_NE(outcome.errors.find("The library was not installed."), std::string::npos)
        << outcome.errors;
    // With the library's folder not written, the final text offers no LD_LIBRARY_PATH.
    EXPECT_EQ(outcome.errors.find("LD_LIBRARY_PATH"), std::string::npos) << outcome.errors;
    // The same holds for PKG_CONFIG_PATH, since the .pc file was not written.
    EXPECT_EQ(outcome.errors.find("PKG_CONFIG_PATH"), std::string::npos) << outcome.errors;
}

TEST_F(FileWritingTest, TheSettingsFileKeepsItsOtherLines)
{
    // The file holds Path twice and an old Version, with other lines before, between and after
    // them.
    std::ofstream("kavrix.conf") << "# drivers\nVectorDriver=/usr/bin/lpr-driver\nPath=/old\n"
                                    "Version=10.1\nPath=/older\nRasterDriver=/bin/r";
    ASSERT_TRUE(write_installation_settings("kavrix.conf", "/opt/k/share/kavrix", "11.5"));
    // The first Path takes the new value and Version the new number, while the second Path is
    // dropped. Every other line keeps its place, and the last line gains a newline.
    EXPECT_EQ(contents_of("kavrix.conf"), "# drivers\nVectorDriver=/usr/bin/lpr-driver\n"
                                          "Path=/opt/k/share/kavrix\nVersion=11.5\n"
                                          "RasterDriver=/bin/r\n");
    std::filesystem::remove("kavrix.conf");
    // Without an existing file, a new one is written.
    ASSERT_TRUE(write_installation_settings("kavrix.conf", "/opt/k/share/kavrix", "11.5"));
    const std::string fresh = contents_of("kavrix.conf");
    // Path and Version stand together on their own lines, after at least one other line.
    EXPECT_NE(fresh.find("\nPath=/opt/k/share/kavrix\nVersion=11.5\n"), std::string::npos) << fresh;
}

TEST_F(FileWritingTest, TheSettingsFileIsNeverReadThroughALink)
{
    std::ofstream("secret") << "Password=hunter2\n";
    // The settings name is a link to another file.
    std::filesystem::create_symlink(dir() / "secret", "kavrix.conf");
    ASSERT_TRUE(write_installation_settings("kavrix.conf", "/opt/k/share/kavrix", "11.5"));
    // Writing replaces the link with a plain file.
    EXPECT_FALSE(std::filesystem::is_symlink("kavrix.conf"));
    // Nothing from the linked file is carried over.
    EXPECT_EQ(contents_of("kavrix.conf").find("hunter2"), std::string::npos);
    // The file behind the link is left unchanged.
    EXPECT_EQ(contents_of("secret"), "Password=hunter2\n");
}

} // namespace
} // namespace kavrix::setup::test
