// Warning lines, counting, the message switches and the error file.

#include <gmock/gmock.h>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

using test::MessageCapture;
using ::testing::HasSubstr;

// Fixture for message output. It runs in a temporary directory, so the error files that tests
// create do not clash.
class MessagesTest : public test::TempDirTest {};

TEST_F(MessagesTest, WarningLinesReadExactly)
{
    MessageCapture out;
    GlobalRecord *ctx = test::record();
    // The routine name set here appears after "in" in each warning line.
    copy_field(ctx->kernel.routineName, "graf");
    struct Case {
        // Each case has a description for the trace, a call that emits one message, and the exact
        // line expected from it.
        const char *what;
        void (*emit)(GlobalRecord *);
        const char *line;
    } cases[] = {
        {"integer value", [](GlobalRecord *c) { warni1(c, 3, 0); },
         " <<<< Warning 3: Incorrect level in graf!   ( 0)\n"},
        {"negative integer", [](GlobalRecord *c) { warni1(c, 2, -15); },
         " <<<< Warning 2: Incorrect parameter in graf!   ( -15)\n"},
        {"string value", [](GlobalRecord *c) { warnc1(c, 2, "XYZ"); },
         " <<<< Warning 2: Incorrect parameter in graf!   (XYZ)\n"},
        {"no value", [](GlobalRecord *c) { warnin(c, 53); },
         " <<<< Warning 53: Not enough memory in graf!\n"},
        {"numbers 59 to 100 print a blank", [](GlobalRecord *c) { warnin(c, 77); },
         " <<<< Warning 77:   in graf!\n"},
        {"numbers above 100 print the custom text",
         [](GlobalRecord *c) {
             qqserr(c, "Plotfile does exist");
             warnin(c, 169);
         },
         " <<<< Warning 169: Plotfile does exist in graf!\n"},
        {"a negative number is a note", [](GlobalRecord *c) { qqerror(c, -1, "Just a note"); },
         " <<<< Just a note in graf!\n"},
    };
    // Each message is taken on its own, so a wrong line points to its case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.emit(ctx);
        EXPECT_EQ(out.take(), c.line);
    }
    EXPECT_EQ(ctx->kernel.warningCount, 6); // the note is not counted
}

TEST_F(MessagesTest, LongLinesAreCutAt132AndKeepTheirNewline)
{
    MessageCapture out;
    GlobalRecord *ctx = test::record();
    copy_field(ctx->kernel.routineName, "metafl");
    // A 300-character value makes the line too long. It is cut to 132 characters, and the newline
    // is still added, giving 133.
    warnc1(ctx, 2, std::string(300, 'K').c_str());
    const std::string line = out.take();
    ASSERT_EQ(line.size(), 133u);
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(line.substr(0, 45), " <<<< Warning 2: Incorrect parameter in metaf");
}

TEST_F(MessagesTest, SwitchedOffWarningsAreCountedButNotPrinted)
{
    MessageCapture out;
    GlobalRecord *ctx = test::record();
    // With warnings off, warnin prints nothing, but the note from qqerror with -1 still appears.
    // In a fresh record the routine name reads "test".
    ctx->kernel.warningsOn = 0;
    warnin(ctx, 2);
    qqerror(ctx, -1, "note");
    EXPECT_EQ(out.take(), " <<<< note in test!\n");
    ctx->kernel.warningsOn = 1;
    // With messageUnit 0, both warnings and notes are silent. The two warnings are still counted.
    ctx->kernel.messageUnit = 0;
    warnin(ctx, 2);
    qqerror(ctx, -1, "note");
    EXPECT_EQ(out.take(), "");
    EXPECT_EQ(ctx->kernel.warningCount, 2);
}

TEST_F(MessagesTest, ErrmodSetsItsSwitches)
{
    struct Case {
        const char *item, *mode;
        int warnings, check, protocol;
    } cases[] = {
        {"WARN", "OFF", 0, 1, 1}, {"chec", "off", 1, 0, 1}, {"PROT", "FILE", 1, 1, 2},
        {"ALL", "OFF", 0, 0, 0},  {"PROT", "OFF", 1, 1, 0}, {"WARN", "FILE", 1, 1, 1},
        {"NONE", "ON", 1, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.mode);
        GlobalRecord *ctx = test::record();
        ctx->kernel.level = 1;
        // Every case starts with all three switches at 1, at level 1. From there, WARN OFF clears
        // only warnings, PROT FILE sets protocol to 2, ALL OFF clears all three, and WARN FILE and
        // NONE ON change nothing.
        ctx->kernel.warningsOn = ctx->kernel.checkPoints = ctx->kernel.protocolMode = 1;
        MessageCapture out;
        errmod(c.item, c.mode);
        EXPECT_EQ(ctx->kernel.warningsOn, c.warnings);
        EXPECT_EQ(ctx->kernel.checkPoints, c.check);
        EXPECT_EQ(ctx->kernel.protocolMode, c.protocol);
        ctx->kernel.level = 0;
    }
}

TEST_F(MessagesTest, BadErrmodKeywordsAreEachReported)
{
    MessageCapture out;
    test::record()->kernel.level = 1;
    // Both bad keywords are reported, the item first and then the mode.
    errmod("LOUD", "MAYBE");
    EXPECT_EQ(out.take(), " <<<< Warning 2: Incorrect parameter in errmod!   (LOUD)\n"
                          " <<<< Warning 2: Incorrect parameter in errmod!   (MAYBE)\n");
}

TEST_F(MessagesTest, ErrorDeviceAndFileOnlyAtLevelZero)
{
    GlobalRecord *ctx = test::record();
    // errdev and errfil work only at level 0.
    errdev("APPEND");
    EXPECT_EQ(ctx->kernel.errorDevice, 2);
    errfil("my.err");
    EXPECT_STREQ(ctx->kernel.errorFileName, "my.err");
    // At level 1 both calls are refused with warning 3. These warnings go to my.err, the file
    // chosen with APPEND just before.
    ctx->kernel.level = 1;
    errdev("CONS");
    errfil("other.err");
    EXPECT_EQ(ctx->kernel.errorDevice, 2);
    EXPECT_STREQ(ctx->kernel.errorFileName, "my.err");
    close_error_file(ctx);
    EXPECT_EQ(read_file("my.err"), " <<<< Warning 3: Incorrect level in errdev!   ( 1)\n"
                                   " <<<< Warning 3: Incorrect level in errfil!   ( 1)\n");
}

TEST_F(MessagesTest, ErrorFileOpensOnTheFirstMessageAndIsNumberedWhenPresent)
{
    GlobalRecord *ctx = test::record();
    errdev("FILE");
    // An existing kavrix.err makes the first warning open kavrix_1.err in its place.
    touch("kavrix.err");
    warnin(ctx, 2);
    EXPECT_EQ(ctx->kernel.errorFileOpen, 1);
    EXPECT_STREQ(ctx->kernel.errorFileName, "kavrix_1.err");
    // Closing the file clears messageFile.
    close_error_file(ctx);
    EXPECT_THAT(read_file("kavrix_1.err"), HasSubstr("Warning 2: Incorrect parameter"));
    EXPECT_EQ(ctx->kernel.messageFile, nullptr);
}

TEST_F(MessagesTest, AppendedErrorFileKeepsItsContents)
{
    GlobalRecord *ctx = test::record();
    { std::FILE *f = std::fopen("log.err", "w"); std::fputs("earlier\n", f); std::fclose(f); }
    // APPE keeps the earlier line in the file. The warning is reported under errfil, the last
    // routine called.
    errdev("APPE");
    errfil("log.err");
    warnin(ctx, 9);
    close_error_file(ctx);
    EXPECT_EQ(read_file("log.err"), "earlier\n <<<< Warning 9: Step equal zero in errfil!\n");
}

TEST_F(MessagesTest, RefusedErrorFileLeavesMessagesOnTheirOutput)
{
    GlobalRecord *ctx = test::record();
    // With file mode 2 the error file is not opened, and the warning still reaches the capture.
    ctx->device.fileMode = 2; // BREAK: an existing file is refused
    touch("kavrix.err");
    errdev("FILE");
    MessageCapture out;
    warnin(ctx, 2);
    EXPECT_EQ(ctx->kernel.errorFileOpen, 0);
    EXPECT_THAT(out.take(), HasSubstr("Warning 2"));
}

TEST_F(MessagesTest, UnitSwitchesMessagesOffAndOn)
{
    GlobalRecord *ctx = test::record();
    ctx->kernel.level = 1;
    // unit(nullptr) sets messageUnit to 0 and a real stream sets it to 1. The value 6 in the next
    // call leaves the current file in place.
    unit(nullptr);
    EXPECT_EQ(ctx->kernel.messageUnit, 0);
    std::FILE *mine = std::tmpfile();
    unit(mine);
    EXPECT_EQ(ctx->kernel.messageUnit, 1);
    EXPECT_EQ(ctx->kernel.messageFile, mine);
    unit(reinterpret_cast<std::FILE *>(6)); // keeps the current file
    EXPECT_EQ(ctx->kernel.messageFile, mine);
    // messageFile is cleared before the stream is closed, so the record keeps no pointer to a
    // closed file.
    ctx->kernel.messageFile = nullptr;
    std::fclose(mine);
}

} // namespace
} // namespace kavrix
