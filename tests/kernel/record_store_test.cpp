// Records, level checks, thread mode messages and the fatal paths.

#include <gmock/gmock.h>

#include <climits>
#include <thread>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

using test::MessageCapture;

class RecordStoreTest : public test::TempDirTest {};

TEST_F(RecordStoreTest, FirstCallMakesTheRecordWithFirstUseDefaults)
{
    // No record exists before the first kernel call. jqqlev makes the record and fills it with the
    // defaults checked below.
    ASSERT_EQ(qqgglb(), nullptr);
    // Level 0 lies within the first two arguments, 0 and 0, so the call is accepted. The later
    // cases (1, 3) at level 0 and (2, 3) at level 1 are refused.
    GlobalRecord *ctx = jqqlev(0, 0, "anyname");
    ASSERT_NE(ctx, nullptr);
    const KernelFields &k = ctx->kernel;
    // These comparisons are exact: pi and degToRad are stored with the precision checked here, not
    // as the full double constants.
    EXPECT_EQ(k.pi, 3.1415927410125732);
    EXPECT_EQ(k.degToRad, 0.01745329277777778);
    EXPECT_EQ(k.epsilon, 1e-35);
    EXPECT_EQ(k.messageUnit, 6);
    EXPECT_EQ(k.warningsOn, 1);
    EXPECT_EQ(k.screenModeKeyword, 4);
    EXPECT_EQ(k.pageWidthReal, 2969.0);
    EXPECT_EQ(k.pageHeightReal, 2099.0);
    EXPECT_STREQ(k.pageFormatName, "DA4L");
    EXPECT_EQ(k.unitFactor, 1.0);
    EXPECT_EQ(k.scalingFactor, 1.0);
    EXPECT_EQ(k.hardwareScale, 1.0);
    EXPECT_EQ(k.deviceLineWidth, 1);
    EXPECT_EQ(k.pdfMode, 1);
    EXPECT_EQ(ctx->graf3d.pixelScale, 1.0);
    EXPECT_EQ(ctx->device.littleEndianHost, 1);
    EXPECT_EQ(ctx->device.previousScreenMode, -1);
    EXPECT_EQ(ctx->device.cgmVersion, 1);
    EXPECT_EQ(ctx->device.fileNumberDigits, 4);
    EXPECT_EQ(ctx->raster.bmpResolution, 2500);
    EXPECT_EQ(ctx->raster.tiffResolution, 100);
    EXPECT_EQ(ctx->raster.tiffResolutionUnit, 2);
    EXPECT_EQ(k.level, 0);
    EXPECT_EQ(ctx->device.deviceCode, 0);
    EXPECT_EQ(k.messageFile, nullptr);
    EXPECT_EQ(ctx->screen.screenState, nullptr);
}

TEST_F(RecordStoreTest, RoutineNameKeepsEightCharacters)
{
    // Only the first 8 characters of the routine name are kept, so "verylongname" becomes
    // "verylong".
    GlobalRecord *ctx = jqqlev(0, 3, "verylongname");
    EXPECT_STREQ(ctx->kernel.routineName, "verylong");
}

TEST_F(RecordStoreTest, ParameterRoutineBeforeKaviniWarnsAndReturnsTheRecord)
{
    testing::internal::CaptureStdout();
    // chkini at level 0 gives the level warning with the routine name and the current level. It
    // still returns the record, so the caller can go on. At level 2 the same call is silent.
    GlobalRecord *ctx = chkini("height");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " <<<< Warning 3: Incorrect level in height!   ( 0)\n");
    ASSERT_NE(ctx, nullptr);
    ctx->kernel.level = 2;
    MessageCapture out;
    EXPECT_EQ(chkini("angle"), ctx);
    EXPECT_EQ(out.take(), "");
}

TEST_F(RecordStoreTest, LevelFailureAtLevelZeroSwitchesMessagesBackOn)
{
    GlobalRecord *ctx = test::record();
    MessageCapture out;
    // messageUnit 0 switches messages off. A level failure at level 0 sets it back to 6, so that
    // the warning is seen. At level 1 the failure stays silent and the unit keeps its 0.
    ctx->kernel.messageUnit = 0;
    EXPECT_EQ(jqqlev(1, 3, "graf"), nullptr);
    EXPECT_EQ(ctx->kernel.messageUnit, 6);
    EXPECT_EQ(out.take(), " <<<< Warning 3: Incorrect level in graf!   ( 0)\n");
    ctx->kernel.level = 1;
    ctx->kernel.messageUnit = 0;
    EXPECT_EQ(jqqlev(2, 3, "curve"), nullptr);
    EXPECT_EQ(ctx->kernel.messageUnit, 0);
    EXPECT_EQ(out.take(), "");
}

TEST_F(RecordStoreTest, DelglbOnlyAtLevelZero)
{
    GlobalRecord *ctx = test::record();
    ctx->kernel.level = 1;
    testing::internal::CaptureStdout();
    // At level 1, delglb keeps the record and prints nothing. Only at level 0 does it free the
    // record, after which qqgglb returns nullptr.
    delglb();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(qqgglb(), ctx);
    ctx->kernel.level = 0;
    delglb();
    EXPECT_EQ(qqgglb(), nullptr);
    delglb(); // nothing to free: no effect
}

TEST_F(RecordStoreTest, ThreadModeMessages)
{
    struct Case {
        const char *what;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*call)();
        const char *output;
    } cases[] = {
        {"thrfin without thrini", [] { thrfin(); }, ">>>> thrini is not called before!\n"},
        {"thrini with 0", [] { thrini(0); }, ">>>> Invalid parameter in thrini!\n"},
        {"thrini with -3", [] { thrini(-3); }, ">>>> Invalid parameter in thrini!\n"},
        {"thrini with more slots than a process has threads", [] { thrini(INT_MAX); },
         " <<<< Warning 53: Not enough memory in thrini!   ( 2147483647)\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStdout();
        c.call();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
    }
    // After each of these calls the store is still in single-record mode. qqsglb then returns
    // nullptr and sets its second argument to 1.
    int io = 0;
    EXPECT_EQ(qqsglb(4, io), nullptr) << "still in single-record mode";
    EXPECT_EQ(io, 1);
}

TEST_F(RecordStoreTest, ThrfinEndsThreadModeEnteredAfterARecordExisted)
{
    GlobalRecord *single = test::record();
    testing::internal::CaptureStdout();
    // thrini after a record already exists prints a notice but still enters thread mode. The next
    // record is a slot record that differs from the single one, and thrfin brings back the single
    // record.
    thrini(2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              ">>>> A KAVRIX routine is called before thrini!\n");
    GlobalRecord *slot_record = test::record();
    EXPECT_NE(slot_record, single);
    testing::internal::CaptureStdout();
    thrini(2); // the slots are never made twice
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ">>>> thrini is already called before!\n");
    thrfin();
    EXPECT_EQ(qqgglb(), single);
}

// A count that cannot be allocated is refused without ending the caller, and
// leaves nothing behind: a later thrini makes its slots.
TEST_F(RecordStoreTest, RefusedThriniCanBeRepeated)
{
    // Starting without a record shows that the refused thrini makes no record just to report its
    // warning.
    test::reset_record();
    testing::internal::CaptureStdout();
    thrini(1000000000);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " <<<< Warning 53: Not enough memory in thrini!   ( 1000000000)\n");
    EXPECT_EQ(qqgglb(), nullptr) << "no record made for the warning";
    testing::internal::CaptureStdout();
    thrini(2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    GlobalRecord *mine = test::record();
    int io = 0;
    EXPECT_EQ(qqsglb(4, io), mine);
    thrfin();
}

TEST_F(RecordStoreTest, SlotsGiveEachThreadItsOwnRecord)
{
    test::reset_record();
    // With three slots, each thread that asks for a record gets its own, and repeated calls from
    // one thread return the same record. qqsglb takes a slot index: 0 here is the main thread's
    // record and 1 the other thread's. Index 3 lies past the three slots, so it gives nullptr and
    // sets the index variable to 1.
    thrini(3);
    GlobalRecord *mine = test::record();
    GlobalRecord *other = nullptr;
    std::thread([&] { other = test::record(); }).join();
    EXPECT_NE(mine, other);
    EXPECT_EQ(test::record(), mine);
    int io = 0;
    EXPECT_EQ(qqsglb(4, io), mine);
    EXPECT_EQ(io, 0);
    io = 1;
    EXPECT_EQ(qqsglb(4, io), other);
    io = 3;
    EXPECT_EQ(qqsglb(4, io), nullptr);
    EXPECT_EQ(io, 1);
    thrfin();
}

using RecordStoreDeathTest = RecordStoreTest;

TEST_F(RecordStoreDeathTest, ThirdThreadOfTwoSlotsEndsTheProcess)
{
    // The threadsafe style runs the death-test child in a freshly started process, which suits a
    // body that creates threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The main thread and the first joined thread take both slots. A slot stays taken after its
    // thread ends, so the second joined thread finds no free slot and the process exits with
    // status 1.
    EXPECT_EXIT(
        {
            test::reset_record();
            thrini(2);
            test::record();
            std::thread([] { test::record(); }).join();
            std::thread([] { test::record(); }).join();
        },
        testing::ExitedWithCode(1), "");
}

TEST_F(RecordStoreDeathTest, TooManyThreadsMessage)
{
    // The "Too many threads" text is written to standard output. The death-test matcher reads
    // standard error, so the child copies stderr onto stdout with dup2 before triggering it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The message goes to standard output; the child's stdout is checked by
    // making it the stream the death test reads.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            test::reset_record();
            thrini(1);
            test::record();
            std::thread([] { test::record(); }).join();
        },
        testing::ExitedWithCode(1), ">>>> Too many threads!");
}

} // namespace
} // namespace kavrix
