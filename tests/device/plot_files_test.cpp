// Device selection, plot opening and closing, plot file names, the output
// options, and what happens when a device or a file is not available.

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "device/devices.h"
#include "plot_fixture.h"

namespace kavrix {
namespace {

class PlotFilesTest : public test::MessageCaptureTest {
protected:
    GlobalRecord *ctx() { return test::record(); }
    void start_plot()
    {
        kavini();
        messages->attach();
    }
    void plot()
    {
        start_plot();
        if (ctx()->kernel.level == 1) line(10, 10, 100, 100);
        kavfin();
    }
};

TEST_F(PlotFilesTest, DeviceKeywords)
{
    struct Case {
        const char *keyword;
        int code;
        const char *name;
        bool warns;
    } cases[] = {
        {"png", 604, "PNG", false},   {"met5", 80, "MET5", false}, {"MET9", 80, "MET9", false},
        {"cons", 80, "CONS", false},  {"GL", 81, "GL", false},     {"hpa4", 402, "HPA4", false},
        {"javascript", 701, "JAVA", false}, {"MET0", 701, "JAVA", true},
        {"", 701, "JAVA", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keyword);
        messages->take();
        metafl(c.keyword);
        EXPECT_EQ(ctx()->device.deviceCode, c.code);
        EXPECT_STREQ(ctx()->device.formatName, c.name);
        EXPECT_EQ(messages->take().find("Warning") != std::string::npos, c.warns);
    }
    metafl(nullptr);
    EXPECT_NE(messages->take().find("Warning 2"), std::string::npos);
}

TEST_F(PlotFilesTest, DefaultFileIsGkslinAndExistingNamesAreNumbered)
{
    plot();
    plot();
    EXPECT_TRUE(exists("kavrix.met"));
    EXPECT_TRUE(exists("kavrix_1.met"));
    EXPECT_EQ(ctx()->device.deviceCode, 201);

    filmod("BREAK");
    messages->take();
    start_plot();
    EXPECT_EQ(ctx()->kernel.level, 0);
    kavfin();
    const std::string text = messages->take();
    EXPECT_NE(text.find("Warning 169: Plotfile does exist in kavini!"), std::string::npos);
    EXPECT_NE(text.find("Warning 3: Incorrect level in kavfin!"), std::string::npos);
}

TEST_F(PlotFilesTest, SetfilNameServesEveryLaterPlot)
{
    setfil("figure.met");
    plot();
    plot();
    filopt("LONG", "NUMB");
    filopt("3", "DIGI");
    filopt("HYPH", "SEPA");
    filmod("VERS");
    plot();
    EXPECT_TRUE(exists("figure.met"));
    EXPECT_TRUE(exists("figure_1.met"));
    EXPECT_TRUE(exists("figure-001.met"));
    messages->take();
    filopt("7", "DIGI");
    filopt("LONG", "NAME");
    filmod("SOMETIMES");
    EXPECT_EQ(ctx()->device.fileNumberDigits, 3);
    EXPECT_EQ(ctx()->device.fileMode, 3);
    const std::string text = messages->take();
    int warnings = 0;
    for (std::size_t at = text.find("Warning 2:"); at != std::string::npos;
         at = text.find("Warning 2:", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 3);
}

TEST_F(PlotFilesTest, ScreenDevicesOpenWindowsWithoutAFile)
{
    for (const char *keyword : {"XWIN", "CONS"}) {
        SCOPED_TRACE(keyword);
        metafl(keyword);
        messages->take();
        start_plot();
        EXPECT_EQ(ctx()->kernel.level, 1);
        EXPECT_EQ(messages->take(), "");
        kavfin(); // no one is there to click: the end wait returns at once
    }
    std::size_t files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(".")) files += entry.is_regular_file();
    EXPECT_EQ(files, 0u);
}

TEST_F(PlotFilesTest, FailedWriteGivesFileErrorAndNoFileInTheProtocol)
{
    std::FILE *full = std::fopen("/dev/full", "w");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    start_plot();
    GlobalRecord *c = ctx();
    std::fclose(c->device.outputFile.file);
    c->device.outputFile.file = full;
    line(10, 10, 100, 100);
    messages->take();
    kavfin();
    const std::string text = messages->take();
    EXPECT_NE(text.find("Warning 36: File error in kavfin!   (kavrix.met)"), std::string::npos);
    EXPECT_NE(text.find("<<  Metafile:         "), std::string::npos) << text;
    EXPECT_EQ(text.find("Metafile: kavrix.met"), std::string::npos);
    EXPECT_EQ(c->kernel.level, 0);
}

TEST_F(PlotFilesTest, UnwritableFileLeavesThePlotUnopened)
{
    setfil("no-such-folder/plot.met");
    messages->take();
    start_plot();
    EXPECT_EQ(ctx()->kernel.level, 0);
    EXPECT_NE(messages->take().find("Warning 36: File error in kavini!"), std::string::npos);
}

// An error file that messages opened under errdev("FILE") is closed by a
// kavini that finds messages on the console: the plot's warnings go to
// standard output, and the file holds what came before.
TEST_F(PlotFilesTest, KaviniOnTheConsoleGivesUpAnEarlierErrorFile)
{
    errdev("FILE");
    metafl("XYZ");
    errdev("CONS");
    metafl("GKSL");
    testing::internal::CaptureStdout();
    kavini();
    linwid(0);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console, " <<<< Warning 2: Incorrect parameter in linwid!\n");
    EXPECT_EQ(ctx()->kernel.errorFileOpen, 0);
    EXPECT_EQ(read_file("kavrix.err"), " <<<< Warning 2: Incorrect parameter in metafl!   (XYZ)\n");
    ctx()->kernel.protocolMode = 0;
    kavfin();
}

TEST_F(PlotFilesTest, OutputOptions)
{
    pdfmod("OFF", "COMP");
    EXPECT_EQ(ctx()->kernel.pdfMode, 0);
    pdfmod("ON", "BUFF");
    EXPECT_EQ(ctx()->kernel.pdfMode, 2);
    bufmod("OFF", "SENDING");
    EXPECT_EQ(ctx()->kernel.bufferMode, 0);
    for (const char *none : {"NONE", "none", "NONEXYZ"}) {
        kavenv("/opt/kavrix");
        EXPECT_EQ(ctx()->kernel.kavenvSet, 1);
        kavenv(none);
        EXPECT_EQ(ctx()->kernel.kavenvSet, 0) << none;
    }
    // A directory too long to keep whole is refused and the last one stays.
    kavenv("/opt/kavrix");
    messages->take();
    kavenv(("/" + std::string(400, 'd')).c_str());
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in kavenv!\n");
    EXPECT_STREQ(ctx()->kernel.kavenvPath, "/opt/kavrix");
    hpgmod("ARIS", "PLOT");
    EXPECT_EQ(ctx()->kernel.hpglMode, 1);
    messages->take();
    start_plot();
    hpgmod("STAN", "PLOT");
    EXPECT_NE(messages->take().find("Warning 3: Incorrect level in hpgmod!"), std::string::npos);
    kavfin();
    setxid(0, "WINDOW");
    EXPECT_EQ(ctx()->device.externalWindowMode, 1);
    setxid(0, "NONE");
    EXPECT_EQ(ctx()->device.externalWindowMode, 0);
}

TEST_F(PlotFilesTest, PlotterPagesAreAlwaysLandscape)
{
    GlobalRecord *c = ctx();
    c->device.deviceCode = 402;
    c->device.deviceScale = 2.0;
    c->kernel.pageWidth = 2099;
    c->kernel.pageHeight = 2969;
    double x = 0, y = 0;
    ASSERT_TRUE(convert_to_device(c, 100, 200, x, y));
    EXPECT_EQ(x, (2969 - 200) * 2.0);
    EXPECT_EQ(y, (2099 - 100) * 2.0);
    c->device.deviceCode = 999; // draws nothing, yet counts the vector
    c->device.vectorCount = 0;
    xjdraw(c, 1, 1, 2);
    EXPECT_EQ(c->device.vectorCount, 1);
}

} // namespace
} // namespace kavrix

namespace kavrix {
namespace {

// In DELETE mode a file replaces the file of its name only once it is
// complete: a plot refused at kavini, a picture its format cannot hold and a
// write that fails leave the old file as it was, and nothing of their own.
TEST_F(PlotFilesTest, DeleteModeReplacesAFileOnlyWithAWholeOne)
{
    const bool have_full_disk = std::filesystem::exists("/dev/full");
    const struct {
        const char *what, *device, *file;
        int width, height;   // the picture, pixels
        bool fail_writes;    // the file's writes go to a full disk
        const char *warning; // nullptr: the new file replaces the old one
    } cases[] = {
        {"vector file", "GKSL", "plot.met", 853, 603, false, nullptr},
        {"PDF", "PDF", "plot.pdf", 853, 603, false, nullptr},
        {"raster picture", "PNG", "plot.png", 100, 100, false, nullptr},
        {"raster too large to hold", "PNG", "plot.png", 100000, 100000, false, "Warning 53:"},
        {"GIF wider than GIF allows", "GIF", "plot.gif", 65536, 2, false, "Warning 156:"},
        {"vector file on a full disk", "PS", "plot.ps", 853, 603, true, "Warning 36:"},
        {"WMF on a full disk", "WMF", "plot.wmf", 853, 603, true, "Warning 36:"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fail_writes && !have_full_disk) continue;
        for (const auto &entry : std::filesystem::directory_iterator("."))
            std::filesystem::remove(entry);
        {
            std::FILE *old = std::fopen(c.file, "w");
            std::fputs("old", old);
            std::fclose(old);
        }
        metafl(c.device);
        setfil(c.file);
        filmod("DELETE");
        winsiz(c.width, c.height);
        messages->take();
        start_plot();
        if (ctx()->kernel.level == 1) {
            line(10, 10, 100, 100);
            if (c.fail_writes) {
                // The file written so far is closed; its last bytes are lost.
                std::fclose(ctx()->device.outputFile.file);
                ctx()->device.outputFile.file = std::fopen("/dev/full", "w");
            }
            kavfin();
        }
        const std::string text = messages->take();
        std::size_t entries = 0;
        for (const auto &entry : std::filesystem::directory_iterator(".")) {
            ++entries;
            EXPECT_EQ(entry.path().filename(), c.file) << "left behind";
        }
        EXPECT_EQ(entries, 1u);
        if (c.warning == nullptr) {
            EXPECT_EQ(text.find("<<<< Warning"), std::string::npos) << text;
            EXPECT_GT(std::filesystem::file_size(c.file), 3u);
        } else {
            EXPECT_NE(text.find(c.warning), std::string::npos) << text;
            EXPECT_EQ(read_file(c.file), "old");
        }
    }
}

// The other files that the file mode names: exported pictures, PLY files,
// colour tables and the error file replace the old file when they are
// written, and an export that fails keeps it.
TEST_F(PlotFilesTest, DeleteModeReplacesTheOtherFilesOnlyWithWholeOnes)
{
    for (const char *name :
         {"picture.png", "too_wide.gif", "mesh.ply", "table.txt", "kavrix.err"}) {
        std::FILE *old = std::fopen(name, "w");
        std::fputs("old", old);
        std::fclose(old);
    }
    filmod("DELETE");
    errdev("FILE");
    metafl("VIRT");
    winsiz(65536, 2);
    start_plot();
    errmod("PROT", "OFF");
    linwid(0); // a warning for the error file
    expimg("too_wide.gif", "GIF");
    plyini("STAN");
    kavfin();
    metafl("VIRT");
    winsiz(100, 100);
    start_plot();
    errmod("PROT", "OFF");
    expimg("picture.png", "PNG");
    vltfil("table.txt", "SAVE");
    plyini("STAN");
    plyfin("mesh.ply", "mesh");
    kavfin();
    errdev("CONS");
    EXPECT_EQ(read_file("too_wide.gif"), "old");
    for (const char *name : {"picture.png", "mesh.ply", "table.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(std::filesystem::file_size(name), 3u);
    }
    const std::string errors = read_file("kavrix.err");
    EXPECT_EQ(errors.rfind(" <<<< Warning 2: Incorrect parameter in linwid", 0), 0u) << errors;
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(".")) ++entries;
    EXPECT_EQ(entries, 5u) << "a file left behind";
}

TEST_F(PlotFilesTest, DeleteModeNeverRemovesAnythingButAPlainFile)
{
    ASSERT_EQ(mkfifo("plot.met", 0600), 0);
    setfil("plot.met");
    filmod("DELETE");
    messages->take();
    start_plot();
    EXPECT_EQ(ctx()->kernel.level, 0);
    EXPECT_NE(messages->take().find("Warning 168: Plotfile cannot be deleted"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_fifo("plot.met"));
}

// Runs body in a child process and gives back the text body returned, or
// why the child could not run it.
std::string run_in_child(const std::function<std::string()> &body)
{
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return "no pipe";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        close(pipe_ends[0]);
        const std::string report = body();
        const ssize_t written = write(pipe_ends[1], report.data(), report.size());
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    close(pipe_ends[1]);
    std::string report;
    char chunk[4096];
    for (ssize_t got; (got = read(pipe_ends[0], chunk, sizeof chunk)) > 0;)
        report.append(chunk, static_cast<std::size_t>(got));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (child failed)";
    return report;
}

// run_in_child under the unprivileged user nobody (when the test runs as
// root; otherwise as the user running it).
std::string run_as_unprivileged_user(const std::function<std::string()> &body)
{
    constexpr uid_t kNobody = 65534;
    return run_in_child([&body] {
        if (geteuid() != 0 ||
            (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0))
            return body();
        return std::string("could not drop to nobody");
    });
}

void write_old_file(const char *name)
{
    std::FILE *old = std::fopen(name, "w");
    std::fputs("old", old);
    std::fclose(old);
}

// DELETE mode refuses at kavini, with warning 168, a file that the user may
// not remove: one in a folder the user cannot write, and another user's file
// in a sticky folder (as the system's temporary folder is). The old file
// stays, and nothing is drawn for nothing. The user's own file in the sticky
// folder is replaced.
TEST_F(PlotFilesTest, DeleteModeRefusesAFileTheUserMayNotRemove)
{
    const bool root = geteuid() == 0;
    ASSERT_EQ(chmod(".", 0755), 0); // the other user walks through this folder
    ASSERT_TRUE(std::filesystem::create_directory("locked"));
    write_old_file("locked/plot.met");
    ASSERT_EQ(chmod("locked", 0555), 0);
    ASSERT_TRUE(std::filesystem::create_directory("shared"));
    write_old_file("shared/plot.met"); // the test user's file
    ASSERT_EQ(chmod("shared", 01777), 0);
    const struct {
        const char *what, *file;
        bool refused;
    } cases[] = {
        {"folder without write permission", "locked/plot.met", true},
        {"another user's file in a sticky folder", "shared/plot.met", true},
        {"own file in a sticky folder", "shared/mine.met", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.file) == "shared/plot.met" && !root) continue; // needs a second user
        const std::string report = run_as_unprivileged_user([&] {
            if (!c.refused) write_old_file(c.file);
            setfil(c.file);
            filmod("DELETE");
            messages->take();
            kavini();
            messages->attach();
            const int level = ctx()->kernel.level;
            if (level == 1) {
                errmod("PROT", "OFF");
                line(10, 10, 100, 100);
                kavfin();
            }
            return "level " + std::to_string(level) + "\n" + messages->take();
        });
        if (c.refused) {
            EXPECT_EQ(report.rfind("level 0\n", 0), 0u) << report;
            EXPECT_NE(report.find("Warning 168: Plotfile cannot be deleted in kavini!"),
                      std::string::npos)
                << report;
            EXPECT_EQ(read_file(c.file), "old");
        } else {
            EXPECT_EQ(report, "level 1\n");
            EXPECT_GT(std::filesystem::file_size(c.file), 3u);
        }
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("shared"))
        ++entries;
    EXPECT_EQ(entries, 2u) << "a file left behind";
}

// The other files that DELETE mode replaces are refused alike, each with the
// warning its routine gives for the naming rule's refusal.
TEST_F(PlotFilesTest, DeleteModeRefusesTheOtherFilesTheUserMayNotRemove)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs a file of another user: run as root";
    ASSERT_EQ(chmod(".", 0755), 0);
    ASSERT_TRUE(std::filesystem::create_directory("shared"));
    const char *const names[] = {"picture.png", "table.txt", "mesh.ply"};
    for (const char *name : names) write_old_file(("shared/" + std::string(name)).c_str());
    ASSERT_EQ(chmod("shared", 01777), 0);
    const std::string report = run_as_unprivileged_user([&] {
        if (chdir("shared") != 0) return std::string("no shared folder");
        filmod("DELETE");
        metafl("VIRT");
        winsiz(100, 100);
        kavini();
        messages->attach();
        errmod("PROT", "OFF");
        std::string text;
        expimg("picture.png", "PNG");
        text += "expimg: " + messages->take();
        vltfil("table.txt", "SAVE");
        text += "vltfil: " + messages->take();
        plyini("STAN");
        plyfin("mesh.ply", "mesh");
        text += "plyfin: " + messages->take();
        kavfin();
        return text;
    });
    for (const char *routine : {"expimg", "vltfil", "plyfin"}) {
        const std::string expected =
            std::string(routine) + ":  <<<< Warning 168: Plotfile cannot be deleted in ";
        EXPECT_NE(report.find(expected), std::string::npos) << report;
    }
    for (const char *name : names) EXPECT_EQ(read_file("shared/" + std::string(name)), "old");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("shared"))
        ++entries;
    EXPECT_EQ(entries, 3u) << "a file left behind";
}

// A folder the user cannot enter hides whether a name exists in it: in
// every file mode, and for every file the naming rule names, the name is
// used as it is and making it gives warning 36, as for a missing folder.
TEST_F(PlotFilesTest, FolderTheUserCannotEnterGivesFileError)
{
    ASSERT_EQ(chmod(".", 0755), 0);
    ASSERT_TRUE(std::filesystem::create_directory("closed"));
    // Another user's private folder; without a second user, one nobody may enter.
    ASSERT_EQ(chmod("closed", geteuid() == 0 ? 0700 : 0), 0);
    const std::string report = run_as_unprivileged_user([&] {
        std::string text;
        for (const char *mode : {"COUNT", "DELETE", "BREAK", "VERSION"}) {
            filmod(mode);
            setfil("closed/plot.met");
            messages->take();
            kavini();
            messages->attach();
            text += std::string(mode) + ": level " + std::to_string(ctx()->kernel.level) + " " +
                    messages->take();
        }
        filmod("COUNT");
        metafl("VIRT");
        winsiz(100, 100);
        kavini();
        messages->attach();
        errmod("PROT", "OFF");
        expimg("closed/picture.png", "PNG");
        text += "expimg: " + messages->take();
        vltfil("closed/table.txt", "SAVE");
        text += "vltfil: " + messages->take();
        plyini("STAN");
        plyfin("closed/mesh.ply", "mesh");
        text += "plyfin: " + messages->take();
        kavfin();
        return text;
    });
    for (const char *mode : {"COUNT", "DELETE", "BREAK", "VERSION"}) {
        const std::string expected = std::string(mode) +
                                     ": level 0  <<<< Warning 36: File error in kavini!   "
                                     "(closed/plot.met)";
        EXPECT_NE(report.find(expected), std::string::npos) << report;
    }
    for (const std::string expected :
         {"expimg:  <<<< Warning 36: File error in expimg!   (closed/picture.png)",
          "vltfil:  <<<< Warning 36: File error in VLTFIL!",
          "plyfin:  <<<< Warning 36: File error in plyfin!   (closed/mesh.ply)"})
        EXPECT_NE(report.find(expected), std::string::npos) << report;
}

// A plot comes out byte for byte the same whether it is the first of its
// process or follows another: nothing a writer's opening puts into the file
// may come from before the plot defaults are set. Each device gets a
// process of its own, whose record has never opened a plot.
TEST_F(PlotFilesTest, FirstPlotOfAProcessEqualsTheNextOnEveryVectorDevice)
{
    const auto small_plot = [this] {
        kavini();
        messages->attach();
        ctx()->kernel.protocolMode = 0;
        line(100, 100, 1200, 900);
        // Attributes the next plot's opening must not take over.
        lncap("ROUN");
        lnjoin("SHAR");
        color("RED");
        const int xs[] = {300, 900, 600}, ys[] = {800, 800, 300};
        areaf(xs, ys, 3);
        messag("Plot", 200, 1200);
        kavfin();
        const std::string name = ctx()->device.outputFileName;
        const std::string bytes = read_file(name);
        std::filesystem::remove(name);
        return bytes;
    };
    for (const char *format : {"POST", "PSCL", "EPS", "PS", "PDF", "SVG", "CGM", "IPE", "WMF",
                               "EMF", "HPGL", "GKSL", "JAVA"}) {
        SCOPED_TRACE(format);
        const std::string report = run_in_child([&] {
            platform::set_clock_for_testing(test::fixed_clock);
            test::reset_record();
            metafl(format);
            const std::string first = small_plot();
            const std::string next = small_plot();
            if (first.empty()) return std::string("no file");
            if (first == next) return std::string();
            const auto at = std::mismatch(first.begin(), first.end(), next.begin(), next.end());
            return "sizes " + std::to_string(first.size()) + " and " + std::to_string(next.size()) +
                   ", first difference at byte " + std::to_string(at.first - first.begin());
        });
        EXPECT_EQ(report, "");
    }
}

} // namespace
} // namespace kavrix
