// The end-of-plot protocol box and its date and time strings.

#include <gmock/gmock.h>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

using test::MessageCapture;
using ::testing::HasSubstr;
using ::testing::Not;


// Each test starts from a record set up as a finished plot: format PS, metafile kavrix.ps, 1234
// vectors and 2 warnings. protocolMode 1 lets dprcol print the box.
class ProtocolTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // With the fixed clock, dddate and ddtime always return the same strings, so they can be
        // compared exactly. TearDown passes nullptr so that later tests use the real clock again.
        platform::set_clock_for_testing(test::fixed_clock);
        ctx = test::record();
        ctx->kernel.protocolMode = 1;
        copy_field(ctx->device.formatName, "PS");
        copy_field(ctx->device.outputFileName, "kavrix.ps");
        // These two counts show up in the "Vectors" and "Warnings" columns of the expected box.
        ctx->device.vectorCount = 1234;
        ctx->kernel.warningCount = 2;
    }
    void TearDown() override
    {
        platform::set_clock_for_testing(nullptr);
        TempDirTest::TearDown();
    }
    GlobalRecord *ctx = nullptr;
};

TEST_F(ProtocolTest, DateAndTimeStrings)
{
    EXPECT_EQ(dddate(), "05.03.2026");
    EXPECT_EQ(ddtime(), "09:07:03");
}

TEST_F(ProtocolTest, BoxForAWrittenFile)
{
    MessageCapture out;
    dprcol(ctx, 1);
    // The rule is a blank plus 66 '<', which is 67 characters. That is the same width as every
    // text line of the box, as EveryLineHasTheSameWidth checks.
    const std::string rule = " " + std::string(66, '<');
    EXPECT_EQ(out.take(),
              "\n" + rule +
                  "\n <<                END OF KAVRIX / VERSION 11.5.2                <<"
                  "\n <<  Date    : 05.03.2026  Time    : 09:07:03  Pageformat: DA4L  <<"
                  "\n <<  Vectors : 1234        Warnings: 2         Fileformat:   PS  <<"
                  "\n <<  Metafile: kavrix.ps                                         <<"
                  "\n" + rule + "\n\n");
}

TEST_F(ProtocolTest, EveryLineHasTheSameWidth)
{
    MessageCapture out;
    ctx->axes.nanCount = 7;
    copy_field(ctx->kernel.errorFileName, "kavrix.err");
    // With mode 11, a nonzero NaN count and an error file name, the box has 8 lines. They are the
    // two rules, the title, the date and count lines, and the NaN, Err-file and Metafile lines.
    dprcol(ctx, 11);
    std::string box = out.take();
    std::size_t start = 1, lines = 0;
    // The walk starts at 1 to skip the leading newline and stops before the closing "\n\n". Each
    // segment up to its newline is one box line.
    while (start < box.size() - 2) {
        const std::size_t end = box.find('\n', start);
        EXPECT_EQ(end - start, 67u) << box.substr(start, end - start);
        start = end + 1;
        ++lines;
    }
    EXPECT_EQ(lines, 8u);
    EXPECT_THAT(box, HasSubstr("<<  NaN     : 7 "));
    EXPECT_THAT(box, HasSubstr("<<  Err-file: kavrix.err "));
}

TEST_F(ProtocolTest, ModesChooseTheFileLines)
{
    // Mode 0 keeps the Metafile label with a blank name. Mode 10 shows the error file and no
    // Metafile line. Mode 11 shows both file lines. nanCount is left unset here, and in this setup
    // no NaN line appears.
    struct Case {
        int mode;
        const char *present;
        const char *absent;
    } cases[] = {
        {0, "<<  Metafile:                 ", "kavrix.ps"},
        {10, "<<  Err-file: kavrix.err", "Metafile"},
        {11, "<<  Metafile: kavrix.ps", "NaN"},
    };
    copy_field(ctx->kernel.errorFileName, "kavrix.err");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        MessageCapture out;
        dprcol(ctx, c.mode);
        const std::string box = out.take();
        EXPECT_THAT(box, HasSubstr(c.present));
        EXPECT_THAT(box, Not(HasSubstr(c.absent)));
    }
}

TEST_F(ProtocolTest, LongFileNamesAreCutTo48)
{
    MessageCapture out;
    // A 60-character name keeps its first 48 characters, followed by the right margin "  <<".
    copy_field(ctx->device.outputFileName, std::string(60, 'n').c_str());
    dprcol(ctx, 1);
    EXPECT_THAT(out.take(), HasSubstr("Metafile: " + std::string(48, 'n') + "  <<"));
}

TEST_F(ProtocolTest, SwitchedOffProtocolPrintsNothing)
{
    MessageCapture out;
    // Each of two switches suppresses the box on its own: protocolMode 0 or messageUnit 0.
    ctx->kernel.protocolMode = 0;
    dprcol(ctx, 1);
    ctx->kernel.protocolMode = 1;
    ctx->kernel.messageUnit = 0;
    dprcol(ctx, 1);
    EXPECT_EQ(out.take(), "");
}

TEST(Version, NumberAndPatchLevel)
{
    EXPECT_EQ(getver(), 11.5);
    EXPECT_EQ(getplv(), 2);
}

} // namespace
} // namespace kavrix
