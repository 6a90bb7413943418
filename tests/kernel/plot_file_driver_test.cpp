// symfil hands a finished plot file to the driver program that the
// installation settings name for its device group. A recording fake driver,
// written into the test's folder, shows the exact argument vector it got,
// also for file names with blanks, quotes and a leading "-"; the refusals
// and failures each give their warning and start nothing.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

using Arguments = std::vector<std::string>;

class PlotFileDriverTest : public test::MessageCaptureTest {
protected:
    void SetUp() override
    {
        MessageCaptureTest::SetUp();
        settings_ = (dir() / "kavrix.conf").string();
        platform::set_settings_file_for_testing(settings_.c_str());
    }
    void TearDown() override
    {
        platform::set_settings_file_for_testing(nullptr);
        MessageCaptureTest::TearDown();
    }

    // A driver script that records its arguments, NUL-terminated, in
    // "<name>.args", deletes the plot file for DELE as a driver does, and
    // ends with the given exit status.
    std::string write_driver(const std::string &name, int status)
    {
        const std::string path = (dir() / name).string();
        std::ofstream script(path);
        script << "#!/bin/sh\n"
               << "printf '%s\\0' \"$@\" > '" << path << ".args'\n"
               << "[ \"$3\" = DELE ] && rm -f -- \"$1\"\n"
               << "exit " << status << "\n";
        script.close();
        ::chmod(path.c_str(), 0755);
        return path;
    }

    void write_settings(const std::string &lines) { std::ofstream(settings_) << lines; }

    // A recording driver set up as the only one, for the vector devices.
    std::string set_up_vector_driver(int status)
    {
        const std::string driver = write_driver("vector-driver", status);
        write_settings("VectorDriver=" + driver + "\n");
        return driver;
    }

    static Arguments recorded(const std::string &driver)
    {
        Arguments args;
        const std::string bytes = read_file(driver + ".args");
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t end = bytes.find('\0', at);
            args.push_back(bytes.substr(at, end - at));
            at = end + 1;
        }
        return args;
    }

    // A finished plot on the device of keyword, written to file.
    void plot(const char *keyword, const char *file)
    {
        metafl(keyword);
        setfil(file);
        kavini();
        messages->attach();
        test::record()->kernel.protocolMode = 0;
        kavfin();
        ASSERT_TRUE(exists(file));
    }

private:
    std::string settings_;
};

TEST_F(PlotFileDriverTest, TheDriverGetsTheArgumentsOneByOne)
{
    const std::string driver = write_driver("vector-driver", 3);
    write_settings("Path=/nowhere\nVectorDriver=" + driver + "\n"); // not the first line
    const struct {
        const char *file, *argument;
    } names[] = {
        {"plot with blanks.ps", "plot with blanks.ps"},
        {"it's \"quoted\" $(true).ps", "it's \"quoted\" $(true).ps"},
        {"-rf.ps", "./-rf.ps"},
    };
    for (const auto &n : names) {
        SCOPED_TRACE(n.file);
        plot("POST", n.file); // PostScript on device 501, which takes the reversed grey table
        EXPECT_EQ(symfil("hplj", "KEEP"), 3);
        EXPECT_EQ(recorded(driver), (Arguments{n.argument, "HPLJ", "KEEP", "rgre", "-Q", "-BS"}));
        EXPECT_TRUE(exists(n.file));
    }
    EXPECT_EQ(messages->take(), "");
}

TEST_F(PlotFileDriverTest, ArgumentsFollowThePlot)
{
    const std::string vector = write_driver("vector-driver", 0);
    const std::string raster = write_driver("raster-driver", 0);
    const std::string xml = write_driver("xml-driver", 0);
    write_settings("VectorDriver=" + vector + "\nRasterDriver=" + raster + "\nXmlDriver=" + xml +
                   "\n");

    scrmod("REVERS");
    plot("PNG", "picture.png");
    EXPECT_EQ(symfil("LASER", "NODE"), 0);
    EXPECT_EQ(recorded(raster), (Arguments{"picture.png", "LASE", "KEEP", "rain", "REVERS"}));

    scrmod("NOREV");
    plot("SVG", "drawing.svg");
    EXPECT_EQ(symfil("view", "xyz"), 0);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in symfil!   (xyz)\n");
    EXPECT_EQ(recorded(xml), (Arguments{"drawing.svg", "VIEW", "KEEP", "rain"}));

    // A saved colour-table file goes along.
    metafl("PS");
    setfil("coloured.ps");
    kavini();
    messages->attach();
    test::record()->kernel.protocolMode = 0;
    vltfil("table.txt", "SAVE");
    test::record()->screen.backingStoreMode = 1;
    kavfin();
    EXPECT_EQ(symfil("PSCR", "KEEP"), 0);
    EXPECT_EQ(recorded(vector),
              (Arguments{"coloured.ps", "PSCR", "KEEP", "rain", "-Q", "-NB", "V=table.txt"}));
    EXPECT_EQ(messages->take(), "");
}

TEST_F(PlotFileDriverTest, DeletedFilesAreNotHandedOnAgain)
{
    const std::string driver = set_up_vector_driver(0);
    plot("PS", "gone.ps");
    EXPECT_EQ(symfil("PSCR", "DELE"), 0);
    EXPECT_EQ(recorded(driver)[2], "DELE");
    EXPECT_FALSE(exists("gone.ps"));
    EXPECT_EQ(symfil("PSCR", "KEEP"), -1);
    EXPECT_EQ(messages->take(), " <<<< Warning 22: The metafile is deleted before in symfil!\n");
}

TEST_F(PlotFileDriverTest, NoneStartsNoProgram)
{
    const std::string driver = set_up_vector_driver(0);
    plot("PS", "kept.ps");
    EXPECT_EQ(symfil("none", "KEEP"), 0);
    EXPECT_TRUE(exists("kept.ps"));
    EXPECT_EQ(symfil("NONE", "DELE"), 0);
    EXPECT_FALSE(exists("kept.ps"));
    EXPECT_FALSE(exists(driver + ".args"));
    EXPECT_EQ(symfil("NONE", "DELE"), -1);
    EXPECT_EQ(messages->take(), " <<<< Warning 22: The metafile is deleted before in symfil!\n");
}

TEST_F(PlotFileDriverTest, RefusedCalls)
{
    const std::string driver = set_up_vector_driver(0);

    metafl("PS");
    EXPECT_EQ(symfil("PSCR", "KEEP"), -1); // no plot finished yet
    kavini();
    messages->attach();
    test::record()->kernel.protocolMode = 0;
    EXPECT_EQ(symfil("PSCR", "KEEP"), -1);
    kavfin();
    EXPECT_EQ(symfil("-Q", "KEEP"), -1); // no word that a driver could take for an option
    EXPECT_EQ(symfil(nullptr, "KEEP"), -1);
    std::filesystem::remove("kavrix.ps"); // removed behind the library's back
    EXPECT_EQ(symfil("PSCR", "KEEP"), -1);
    test::record()->device.deviceCode = 72; // a screen plot leaves no file
    EXPECT_EQ(symfil("PSCR", "KEEP"), -1);
    EXPECT_EQ(messages->take(),
              " <<<< Warning 21: The routine must be called after kavfin in symfil!\n"
              " <<<< Warning 3: Incorrect level in symfil!   ( 1)\n"
              " <<<< Warning 2: Incorrect parameter in symfil!   (-Q)\n"
              " <<<< Warning 2: Incorrect parameter in symfil!   ()\n"
              " <<<< Warning 20: No metafile in symfil!\n"
              " <<<< Warning 20: No metafile in symfil!\n");
    EXPECT_FALSE(exists(driver + ".args"));
}

TEST_F(PlotFileDriverTest, DriversThatCannotRunAreFailures)
{
    const std::string not_executable = (dir() / "plain-file").string();
    touch(not_executable);
    const std::string killed = (dir() / "killed-driver").string();
    std::ofstream(killed) << "#!/bin/sh\nkill -9 $$\n";
    ::chmod(killed.c_str(), 0755);
    const struct {
        std::string settings, warning;
    } cases[] = {
        {"", " <<<< Warning 178: No plot driver is set up in symfil!   (VectorDriver)\n"},
        {"VectorDriver=relative/driver\n",
         " <<<< Warning 178: No plot driver is set up in symfil!   (VectorDriver)\n"},
        {"VectorDriver=" + not_executable + "\n",
         " <<<< Warning 178: The plot driver cannot be started in symfil!   (" + not_executable +
             ")\n"},
        {"VectorDriver=" + killed + "\n",
         " <<<< Warning 178: The plot driver ended abnormally in symfil!   (" + killed + ")\n"},
    };
    plot("PS", "plot.ps");
    for (const auto &c : cases) {
        write_settings(c.settings);
        EXPECT_EQ(symfil("PSCR", "DELE"), -1);
        EXPECT_EQ(messages->take(), c.warning);
        EXPECT_TRUE(exists("plot.ps"));
    }
}

} // namespace
} // namespace kavrix
