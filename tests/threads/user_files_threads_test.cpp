// The user file slots belong to the whole process: threads open, write and
// close slots of their own while they all write into one slot opened by
// another thread.

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "threads_fixture.h"

namespace kavrix {
namespace {

// Each thread writes 50 blocks of 10 bytes to its own file and 50 blocks of 4 bytes to the shared
// slot.
constexpr int kThreads = 6, kBlocks = 50, kOwnBlock = 10, kSharedBlock = 4;

class UserFilesThreadsTest : public test::ThreadsTest<8> {};

TEST_F(UserFilesThreadsTest, ThreadsShareTheSlots)
{
    // Slot 0 is opened by the main thread before any worker starts, and is closed by it only after
    // all have joined.
    ASSERT_EQ(openfl("shared.bin", 0, 1), 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            jqqlev(0, 3, "worker")->kernel.messageUnit = 0;
            // Threads 0 to 5 use slots 1 to 6, so no worker opens slot 0.
            const int slot = t + 1;
            const std::string name = "own" + std::to_string(t) + ".bin";
            // The letter A + t marks every byte a thread writes, so the shared file tells which
            // thread wrote what.
            const std::vector<unsigned char> own(kOwnBlock, static_cast<unsigned char>('A' + t));
            ASSERT_EQ(openfl(name.c_str(), slot, 1), 0);
            for (int b = 0; b < kBlocks; ++b) {
                EXPECT_EQ(writfl(slot, own.data(), kOwnBlock), kOwnBlock);
                EXPECT_EQ(writfl(0, own.data(), kSharedBlock), kSharedBlock);
            }
            EXPECT_EQ(closfl(slot), 0);
        });
    }
    for (auto &thread : threads) thread.join();
    ASSERT_EQ(closfl(0), 0);

    const std::string shared = read_file("shared.bin");
    // 6 threads times 50 blocks times 4 bytes gives 1200 bytes.
    ASSERT_EQ(shared.size(), static_cast<std::size_t>(kThreads * kBlocks * kSharedBlock));
    for (int t = 0; t < kThreads; ++t) {
        const char letter = static_cast<char>('A' + t);
        EXPECT_EQ(read_file("own" + std::to_string(t) + ".bin"),
                  std::string(kBlocks * kOwnBlock, letter));
        // Only the count of each letter is checked, 200 per thread, since the order in which
        // threads write to the shared slot is not fixed.
        EXPECT_EQ(std::count(shared.begin(), shared.end(), letter), kBlocks * kSharedBlock);
    }
}

} // namespace
} // namespace kavrix
