// PDF plots from several threads at once: each thread writes its own
// document through its own writer, files are named apart under the library
// lock, and a document kept in memory stays with its thread.

#include <thread>
#include <vector>

#include "threads_fixture.h"

namespace kavrix {
namespace {

class PdfThreadsTest : public test::ThreadsTest<8> {};

TEST_F(PdfThreadsTest, ThreadsWriteTheirOwnDocuments)
{
    constexpr int kThreads = 4;
    std::vector<std::string> memory(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &memory] {
            if (t % 2 == 1) pdfmod("ON", "BUFF");
            metafl("PDF");
            kavini();
            jqqlev(1, 3, "worker")->kernel.messageUnit = 0;
            for (int page = 0; page <= t; ++page) {
                if (page > 0) newpag();
                pdfmrk("Page", "CHAP");
                for (int i = 0; i < 500; ++i) line(i, 100 * t, 2000 - i, 1500);
            }
            kavfin();
            if (t % 2 == 0) return;
            memory[t].resize(static_cast<std::size_t>(pdfbuf(nullptr, 0)));
            pdfbuf(memory[t].data(), static_cast<int>(memory[t].size()));
        });
    }
    for (auto &thread : threads) thread.join();

    // Two files under distinct names, each a whole document.
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(".")) {
        const std::string pdf = read_file(entry.path().string());
        EXPECT_EQ(pdf.substr(0, 8), "%PDF-1.3");
        EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
        ++files;
    }
    EXPECT_EQ(files, 2);
    for (int t : {1, 3}) {
        SCOPED_TRACE(t);
        ASSERT_GT(memory[t].size(), 100u);
        EXPECT_NE(memory[t].find("/Count " + std::to_string(t + 1) + "\n"), std::string::npos);
        EXPECT_EQ(memory[t].substr(memory[t].size() - 6), "%%EOF\n");
    }
}

} // namespace
} // namespace kavrix
