// Where the library directory comes from: the environment variable, then the
// kavenv directory, then the installation settings file's Path line (at
// most 132 characters), then the compiled default; and qqgenv's buffer rules.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "kernel/platform.h"
#include "support/kavrix_test.h"
#include "text/library_directory_guard.h"

namespace kavrix {
namespace {

// Fixture giving each test its own settings file, kavrix.conf in the test's temporary directory;
// SetUp points the platform at it and TearDown hands nullptr back before the directory is removed.
class LibraryDirectoryTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        settings_ = (dir() / "kavrix.conf").string();
        platform::set_settings_file_for_testing(settings_.c_str());
    }
    void TearDown() override
    {
        platform::set_settings_file_for_testing(nullptr);
        TempDirTest::TearDown();
    }
    void write_settings(const std::string &text) const { std::ofstream(settings_) << text; }

    std::string settings_;
};

TEST_F(LibraryDirectoryTest, ThePrecedenceOfTheFourSources)
{
    // "/opt/" is 5 characters and 127 more make 132, the longest Path the settings file may give;
    // one more character makes the next case.
    const std::string long_path = "/opt/" + std::string(127, 'p'); // 132 characters
    struct Case {
        const char *name;
        const char *environment; // null: unset
        const char *kavenvDirectory;
        std::string settings; // empty: no settings file
        std::string expected;
    } const cases[] = {
        {"the environment wins over kavenv", "/env", "/given", "Path=/conf\n", "/env"},
        {"kavenv wins over the settings file", nullptr, "/given", "Path=/conf\n", "/given"},
        {"the settings file as it stands", nullptr, nullptr, "Other=1\nPath=/conf/x\r\n", "/conf/x"},
        {"a Path of 132 characters is taken", nullptr, nullptr, "Path=" + long_path + "\n", long_path},
        {"a longer Path counts as missing", nullptr, nullptr, "Path=" + long_path + "q\n",
         platform::default_library_directory()},
        {"no source at all: the default", nullptr, nullptr, "", platform::default_library_directory()},
        {"an empty environment value is a value", "", "/given", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first means a case with no settings text finds no file at all, not the
        // one the previous case wrote.
        std::filesystem::remove(settings_);
        if (!c.settings.empty()) write_settings(c.settings);
        test::LibraryDirectoryGuard guard(c.environment != nullptr ? c.environment : "");
        if (c.environment != nullptr) setenv("KAVRIX", c.environment, 1);
        GlobalRecord *ctx = test::record();
        // Clearing kavenvSet on the shared record keeps a case without kavenv from inheriting the
        // directory an earlier case gave.
        ctx->kernel.kavenvSet = 0;
        if (c.kavenvDirectory != nullptr) kavenv(c.kavenvDirectory);
        // In the last case the environment holds "" and still wins over "/given", so an empty
        // value counts as set rather than missing.
        EXPECT_EQ(library_directory(ctx), c.expected);
    }
}

TEST_F(LibraryDirectoryTest, QqgenvCutsToTheLengthAndLeavesOtherNamesAlone)
{
    test::LibraryDirectoryGuard guard("/a/long/directory");
    std::string buffer = "kept";
    // With a length of 6 the value is cut to its first six characters: "/a/long/directory" gives
    // "/a/lon".
    qqgenv("KAVRIX", buffer, 6);
    EXPECT_EQ(buffer, "/a/lon");
    unsetenv("KAVRIX");
    buffer = "kept";
    // For KAVENV and for a name that is not set, qqgenv leaves the buffer as it was.
    qqgenv("KAVENV", buffer, 256);
    EXPECT_EQ(buffer, "kept");
    qqgenv("KAVRIX_NO_SUCH_NAME", buffer, 256);
    EXPECT_EQ(buffer, "kept");
}

} // namespace
} // namespace kavrix
