// Several threads plotting at once: each finds its own record, warnings are
// counted per thread, and naming files in parallel never gives one name twice.

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "threads_fixture.h"

namespace kavrix {
namespace {

class ThreadRecordsTest : public test::ThreadsTest<8> {};

TEST_F(ThreadRecordsTest, EachThreadHasItsOwnRecord)
{
    constexpr int kThreads = 6;
    std::vector<GlobalRecord *> records(kThreads);
    std::vector<int> counts(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &records, &counts] {
            GlobalRecord *ctx = jqqlev(0, 3, "worker");
            ctx->kernel.messageUnit = 0;
            // Thread t raises t + 1 warnings, so thread 0 raises one and thread 5 six; with each
            // thread's count different, a counter shared between threads or read from another
            // thread's record would show up as a wrong number in counts.
            for (int i = 0; i <= t; ++i) warnin(ctx, 2);
            records[t] = ctx;
            counts[t] = ctx->kernel.warningCount;
            // A second call on the same thread returns the record the first call gave, not a new
            // one.
            EXPECT_EQ(jqqlev(0, 3, "worker"), ctx);
        });
    }
    for (auto &thread : threads) thread.join();
    // Six distinct pointers mean that no two threads got the same record.
    EXPECT_EQ(std::set<GlobalRecord *>(records.begin(), records.end()).size(), kThreads);
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(counts[t], t + 1);
}

TEST_F(ThreadRecordsTest, ParallelNamingGivesDistinctFiles)
{
    constexpr int kThreads = 4, kFilesEach = 25;
    std::vector<std::vector<std::string>> names(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &names] {
            GlobalRecord *ctx = jqqlev(0, 3, "worker");
            // Every thread asks for the same starting name with the same file mode, so only the
            // naming has to keep their files apart.
            ctx->device.fileMode = 3;
            for (int i = 0; i < kFilesEach; ++i) {
                // Each pass starts again from the same name; create_named_file writes the chosen
                // name back into this buffer, whose size it is given.
                char name[257] = "kavrix.met";
                NewFile file;
                ASSERT_EQ(create_named_file(ctx, name, sizeof name, false, file), 0);
                // Each file is finished before the thread asks for the next name.
                ASSERT_EQ(finish_new_file(name, file, true), 0);
                names[t].push_back(name);
            }
        });
    }
    for (auto &thread : threads) thread.join();
    std::set<std::string> all;
    for (const auto &list : names) all.insert(list.begin(), list.end());
    // 4 threads times 25 files gives 100 names; any name handed out twice would leave the set
    // smaller than that.
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kFilesEach));
}

} // namespace
} // namespace kavrix

namespace kavrix {
namespace {

// Whole plots from several threads: every plot gets its own numbered file,
// and each file is complete.
TEST_F(ThreadRecordsTest, ParallelPlotsWriteCompleteFiles)
{
    constexpr int kThreads = 4, kPlotsEach = 5;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            unit(nullptr);
            for (int i = 0; i < kPlotsEach; ++i) {
                // Threads 0 and 2 write GKSLIN files, threads 1 and 3 HPGL files, so both formats
                // are named in parallel.
                metafl(t % 2 == 0 ? "GKSL" : "HPGL");
                kavini();
                lintyp(t % 8);
                line(10 * i, 10, 2000, 1500 + t);
                kavfin();
            }
        });
    }
    for (auto &thread : threads) thread.join();
    int gkslin = 0, hpgl = 0;
    // The test runs in its own temporary folder, so it holds only the files these plots wrote.
    for (const auto &entry : std::filesystem::directory_iterator(".")) {
        const std::string text = read_file(entry.path().string());
        if (entry.path().extension() == ".met") {
            ++gkslin;
            EXPECT_NE(text.find(" 9.0000000\n"), std::string::npos) << entry.path();
        } else if (entry.path().extension() == ".hpg") {
            ++hpgl;
            EXPECT_NE(text.find("PU0,0;\n"), std::string::npos) << entry.path();
        }
    }
    // Two threads of each format times 5 plots gives 10 files per extension; two plots writing to
    // one name would lower the count.
    EXPECT_EQ(gkslin, kThreads / 2 * kPlotsEach);
    EXPECT_EQ(hpgl, kThreads / 2 * kPlotsEach);
}

} // namespace
} // namespace kavrix
