// Naming of plot and error files: numbering, deleting, refusing, limits and
// exclusive creation.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

// Each test runs in a fresh temporary directory, so the files it touches, links or creates decide
// which names count as taken.
class FileNamingTest : public test::TempDirTest {
protected:
    // Set in SetUp once the base fixture is ready; tests write the file mode and numbering options
    // straight into its device fields before each call.
    GlobalRecord *ctx = nullptr;
    void SetUp() override
    {
        TempDirTest::SetUp();
        ctx = test::record();
    }
    // The name gfilnn chooses for name, with the status it returns.
    std::pair<int, std::string> choose(const std::string &name)
    {
        // gfilnn rewrites the name in place and gets the buffer size as the field's limit, so the
        // chosen name is read back from the same buffer.
        char buffer[257];
        copy_field(buffer, name.c_str());
        const int status = gfilnn(ctx, buffer, sizeof buffer);
        return {status, buffer};
    }
};

TEST_F(FileNamingTest, NumberedNames)
{
    // mode, separator, form and digits go into fileMode, fileNameSeparator, fileNumberForm and
    // fileNumberDigits. The cases use mode 0 to count, 1 to delete, 2 to break and 3 for versions;
    // separator 1 gives a hyphen and 2 nothing; form 1 pads numbers to four digits. In count mode
    // the stem shrinks so the name stays eight characters: "kavrix" plus "_10" becomes "kavri_10",
    // and "kav_0001" holds a padded number. Version mode keeps the whole stem, as in
    // "kavrix_0001".
    struct Case {
        const char *what;
        int mode, separator, form, digits;
        std::vector<std::string> present;
        const char *name;
        int status;
        const char *chosen;
    } cases[] = {
        {"absent name is used", 0, 0, 0, 4, {}, "kavrix.met", 0, "kavrix.met"},
        {"count", 0, 0, 0, 4, {"kavrix.met"}, "kavrix.met", 0, "kavrix_1.met"},
        {"count keeps eight characters",
         0, 0, 0, 4,
         {"kavrix.met", "kavrix_1.met", "kavrix_2.met", "kavrix_3.met", "kavrix_4.met",
          "kavrix_5.met", "kavrix_6.met", "kavrix_7.met", "kavrix_8.met", "kavrix_9.met"},
         "kavrix.met", 0, "kavri_10.met"},
        {"long numbers in count mode", 0, 0, 1, 4, {"kavrix.met"}, "kavrix.met", 0,
         "kav_0001.met"},
        {"long numbers in version mode", 3, 0, 1, 4, {"kavrix.met"}, "kavrix.met", 0,
         "kavrix_0001.met"},
        {"hyphen", 3, 1, 0, 4, {"plot.ps"}, "plot.ps", 0, "plot-1.ps"},
        {"no separator", 3, 2, 0, 4, {"plot.ps"}, "plot.ps", 0, "plot1.ps"},
        {"no extension", 3, 0, 0, 4, {"plot"}, "plot", 0, "plot_1"},
        {"point in the directory only", 3, 0, 0, 4, {"sub.d/plot"}, "sub.d/plot", 0,
         "sub.d/plot_1"},
        {"count cuts between characters", 0, 0, 0, 4, {"Vergrößerung.png"}, "Vergrößerung.png",
         0, "Vergrö_1.png"},
        {"three-byte characters", 0, 0, 0, 4, {"日本語のグラフ.png"}, "日本語のグラフ.png", 0,
         "日本語のグラ_1.png"},
        {"single-byte code set", 0, 0, 0, 4, {"Gr\366\337enplot.png"}, "Gr\366\337enplot.png",
         0, "Gr\366\337en_1.png"},
        {"break refuses", 2, 0, 0, 4, {"kavrix.met"}, "kavrix.met", 169, "kavrix.met"},
        {"delete replaces", 1, 0, 0, 4, {"kavrix.met"}, "kavrix.met", 0, "kavrix.met"},
    };
    std::filesystem::create_directory("sub.d");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the plain files before each case stops one case's present names from shifting
        // the next case's numbering. The sub.d directory is not a regular file, so the file inside
        // it is removed on its own.
        for (const auto &entry : std::filesystem::directory_iterator("."))
            if (entry.is_regular_file()) std::filesystem::remove(entry);
        std::filesystem::remove("sub.d/plot");
        for (const std::string &name : c.present) touch(name);
        ctx->device.fileMode = c.mode;
        ctx->device.fileNameSeparator = c.separator;
        ctx->device.fileNumberForm = c.form;
        ctx->device.fileNumberDigits = c.digits;
        const auto [status, chosen] = choose(c.name);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(chosen, c.chosen);
    }
    // The last case ran in delete mode, so choosing a name there must leave the old file in place.
    EXPECT_TRUE(exists("kavrix.met")) << "delete mode removed the file before a new one was made";
}

TEST_F(FileNamingTest, TooManyVersions)
{
    // Two digits allow numbers 1 to 99, and all of them are taken, so no version is left to
    // choose.
    ctx->device.fileNumberDigits = 2;
    touch("k.met");
    for (int n = 1; n < 100; ++n) touch("k_" + std::to_string(n) + ".met");
    const auto [status, chosen] = choose("k.met");
    EXPECT_EQ(status, 170);
    EXPECT_STREQ(ctx->kernel.customMessage, "Too many file versions");
}

TEST_F(FileNamingTest, NameTooLongForItsFieldIsRefusedNotCut)
{
    ctx->device.fileMode = 3;
    touch("abcd.ps");
    // gfilnn returns 37 and leaves the buffer unchanged rather than writing a cut-down name.
    char buffer[8]; // room for "abcd.ps", not for "abcd_1.ps"
    copy_field(buffer, "abcd.ps");
    EXPECT_EQ(gfilnn(ctx, buffer, sizeof buffer), 37);
    EXPECT_STREQ(buffer, "abcd.ps");
}

TEST_F(FileNamingTest, ExistingEntriesAreNeverOverwritten)
{
    // A dangling link and an unreadable file both count as present.
    ASSERT_EQ(symlink("nowhere/target", "kavrix.met"), 0);
    touch("kavrix_1.met");
    // With no permissions the file cannot be opened, yet it must still block its name.
    chmod("kavrix_1.met", 0);
    char name[257] = "kavrix.met";
    NewFile file;
    ASSERT_EQ(create_named_file(ctx, name, sizeof name, false, file), 0);
    EXPECT_EQ(finish_new_file(name, file, true), 0);
    EXPECT_STREQ(name, "kavrix_2.met");
    // The new file takes the next free number and is not created through the dangling link.
    EXPECT_FALSE(exists("nowhere/target"));
}

// DELETE mode writes the new file beside the old one, under a name no other
// entry has, and gives it the old one's name only when it is complete.
TEST_F(FileNamingTest, DeleteModeWritesBesideTheOldFile)
{
    // The name is 254 bytes, and adding ".part1" would not fit the 257-byte field, so the expected
    // temporary name in this case is "kavrix.part1".
    const std::string long_name = std::string(250, 'p') + ".met"; // no room for ".part1"
    const struct {
        std::string name, stale, temporary;
    } cases[] = {
        {"kavrix.met", "", "kavrix.met.part1"},
        {"kavrix.met", "kavrix.met.part1", "kavrix.met.part2"},
        {long_name, "", "kavrix.part1"},
    };
    ctx->device.fileMode = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.temporary);
        // An unwritten finish returns EIO and keeps the old contents. In both runs the temporary
        // file is gone afterwards.
        for (const bool written : {false, true}) {
            for (const auto &entry : std::filesystem::directory_iterator("."))
                std::filesystem::remove(entry);
            // A stale ".part1" entry pushes the temporary name on to ".part2" instead of being
            // overwritten.
            if (!c.stale.empty()) touch(c.stale);
            {
                std::FILE *old = std::fopen(c.name.c_str(), "w");
                std::fputs("old", old);
                std::fclose(old);
            }
            char name[257];
            copy_field(name, c.name.c_str());
            NewFile file;
            ASSERT_EQ(create_named_file(ctx, name, sizeof name, false, file), 0);
            EXPECT_EQ(name, c.name);
            EXPECT_EQ(file.temporary, c.temporary);
            std::fputs("new", file.file);
            EXPECT_EQ(read_file(c.name), "old"); // while the new one is written
            EXPECT_EQ(finish_new_file(name, file, written), written ? 0 : EIO);
            EXPECT_EQ(read_file(c.name), written ? "new" : "old");
            EXPECT_FALSE(exists(c.temporary));
        }
    }
}

// A name that no path leads to is used as it is in every file mode, and
// making it gives the file error: nothing is numbered, deleted or refused.
TEST_F(FileNamingTest, NameNoPathLeadsToGivesFileError)
{
    touch("plain");
    // The link points at itself, so no path through it can be resolved.
    ASSERT_EQ(symlink("loop", "loop"), 0);
    for (const char *given : {"missing-folder/kavrix.met", "plain/kavrix.met", "loop/kavrix.met"}) {
        for (int mode = 0; mode < 4; ++mode) {
            SCOPED_TRACE(testing::Message() << given << " in mode " << mode);
            ctx->device.fileMode = mode;
            char name[257];
            copy_field(name, given);
            NewFile file;
            // Status 36 in every mode, with the name left as given and no file opened.
            EXPECT_EQ(create_named_file(ctx, name, sizeof name, false, file), 36);
            EXPECT_STREQ(name, given);
            EXPECT_EQ(file.file, nullptr);
        }
    }
}

// Names longer than their field are cut between two characters.
TEST_F(FileNamingTest, LongNamesAreCutBetweenCharacters)
{
    // A cut after byte 256 would split ö, so each of the three setters keeps only the 255 bytes
    // before it.
    const std::string name = std::string(255, 'a') + "ö.met"; // ö takes bytes 256 and 257
    setfil(name.c_str());
    errfil(name.c_str());
    mapfil(name.c_str(), "GSHH");
    EXPECT_EQ(ctx->device.outputFileName, std::string(255, 'a'));
    EXPECT_EQ(ctx->kernel.errorFileName, std::string(255, 'a'));
    EXPECT_EQ(ctx->maps.mapFileName, std::string(255, 'a'));
}

} // namespace
} // namespace kavrix
