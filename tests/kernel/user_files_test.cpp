// User binary files in numbered slots: writing, appending, reading and
// moving in a file, the refusals of bad slots, modes and counts, slots that
// stay in use, and a lost write reported when the file is closed.

#include <string>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

class UserFilesTest : public test::MessageCaptureTest {
protected:
    void TearDown() override
    {
        for (int slot = 0; slot < 100; ++slot) (void)closfl(slot);
        MessageCaptureTest::TearDown();
    }

    static std::string text(const unsigned char *bytes, int n)
    {
        return std::string(reinterpret_cast<const char *>(bytes), static_cast<std::size_t>(n));
    }

    const unsigned char data[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
};

TEST_F(UserFilesTest, WriteAppendReadAndMove)
{
    ASSERT_EQ(openfl("data.bin", 3, 1), 0);
    EXPECT_EQ(writfl(3, data, 6), 6);
    EXPECT_EQ(closfl(3), 0);
    ASSERT_EQ(openfl("data.bin", 3, 2), 0);
    EXPECT_EQ(writfl(3, data, 2), 2);
    EXPECT_EQ(closfl(3), 0);
    EXPECT_EQ(read_file("data.bin"), "abcdefab");

    unsigned char buffer[16];
    ASSERT_EQ(openfl("data.bin", 99, 0), 0);
    EXPECT_EQ(readfl(99, buffer, 3), 3);
    EXPECT_EQ(text(buffer, 3), "abc");
    EXPECT_EQ(tellfl(99), 3);
    EXPECT_EQ(skipfl(99, 2), 0);
    EXPECT_EQ(readfl(99, buffer, 1), 1);
    EXPECT_EQ(buffer[0], 'f');
    EXPECT_EQ(posifl(99, 1), 0);
    EXPECT_EQ(readfl(99, buffer, 16), 7);
    EXPECT_EQ(text(buffer, 7), "bcdefab");
    EXPECT_EQ(readfl(99, buffer, 16), 0); // at the end of the file
    EXPECT_NE(posifl(99, -1), 0);
    EXPECT_EQ(closfl(99), 0);

    // Opening for writing replaces the file.
    ASSERT_EQ(openfl("data.bin", 0, 1), 0);
    EXPECT_EQ(closfl(0), 0);
    EXPECT_EQ(read_file("data.bin"), "");
    EXPECT_EQ(messages->take(), "");
}

TEST_F(UserFilesTest, SlotsAndModesOutOfRange)
{
    const struct {
        int slot, mode;
        const char *warning;
    } cases[] = {
        {100, 0, " <<<< Warning 2: Incorrect parameter in OPENFL!   ( 100)\n"},
        {-1, 1, " <<<< Warning 2: Incorrect parameter in OPENFL!   ( -1)\n"},
        {0, 3, " <<<< Warning 2: Incorrect parameter in OPENFL!   ( 3)\n"},
        {0, -1, " <<<< Warning 2: Incorrect parameter in OPENFL!   ( -1)\n"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(openfl("made.bin", c.slot, c.mode), -1);
        EXPECT_EQ(messages->take(), c.warning);
    }
    EXPECT_FALSE(exists("made.bin"));
    EXPECT_EQ(closfl(100), -1);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in CLOSFL!   ( 100)\n");

    // The other routines answer -1 without a warning.
    unsigned char buffer[4];
    EXPECT_EQ(readfl(100, buffer, 1), -1);
    EXPECT_EQ(writfl(-1, data, 1), -1);
    EXPECT_EQ(skipfl(100, 1), -1);
    EXPECT_EQ(posifl(-5, 0), -1);
    EXPECT_EQ(tellfl(100), -1);
    EXPECT_EQ(messages->take(), "");
}

TEST_F(UserFilesTest, ASlotInUseKeepsItsFile)
{
    ASSERT_EQ(openfl("first.bin", 5, 1), 0);
    EXPECT_EQ(openfl("second.bin", 5, 1), 2);
    EXPECT_FALSE(exists("second.bin"));
    EXPECT_EQ(writfl(5, data, 1), 1);
    EXPECT_EQ(closfl(5), 0);
    EXPECT_EQ(read_file("first.bin"), "a");
}

TEST_F(UserFilesTest, AMissingFileLeavesTheSlotFree)
{
    EXPECT_EQ(openfl("missing.bin", 7, 0), 1);
    touch("present.bin");
    EXPECT_EQ(openfl("present.bin", 7, 0), 0);
    EXPECT_EQ(openfl(nullptr, 8, 0), 1);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in OPENFL!   ()\n");
}

TEST_F(UserFilesTest, RefusedCountsAndFreeSlots)
{
    ASSERT_EQ(openfl("data.bin", 2, 1), 0);
    unsigned char buffer[4];
    EXPECT_EQ(writfl(2, data, -1), -1);
    EXPECT_EQ(writfl(2, nullptr, 4), -1);
    EXPECT_EQ(writfl(2, nullptr, 0), 0);
    EXPECT_EQ(readfl(2, buffer, -5), -1);
    EXPECT_EQ(readfl(2, buffer, 2), 0); // a file open for writing gives nothing to read
    EXPECT_EQ(closfl(2), 0);
    EXPECT_EQ(read_file("data.bin"), "");

    // Slot 8 was never opened, slot 2 is closed again.
    for (const int slot : {8, 2}) {
        EXPECT_EQ(readfl(slot, buffer, 1), -1);
        EXPECT_EQ(writfl(slot, data, 1), -1);
        EXPECT_EQ(skipfl(slot, 1), -1);
        EXPECT_EQ(posifl(slot, 0), -1);
        EXPECT_EQ(tellfl(slot), -1);
        EXPECT_EQ(closfl(slot), -1);
    }
    EXPECT_EQ(messages->take(), "");
}

TEST_F(UserFilesTest, ALostWriteIsReportedWhenClosing)
{
    ASSERT_EQ(openfl("/dev/full", 4, 1), 0);
    EXPECT_EQ(writfl(4, data, 6), 6); // still in the stream's buffer
    EXPECT_EQ(closfl(4), 1);
    EXPECT_EQ(tellfl(4), -1); // the slot is free again
}

} // namespace
} // namespace kavrix
