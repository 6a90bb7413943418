// The percentage the copy window shows with each file: the cumulative
// weight's share of the total, truncated, with the file itself counted
// before its copy begins, 100 for the last file, and by count when the
// weights are all 0 (where a share would divide by zero).

#include "setup_fixture.h"

namespace kavrix::setup::test {
namespace {

TEST(CopyProgress, ShowsEachFilesShareOfTheWeight)
{
    struct Case {
        const char *name;
        std::vector<std::uint64_t> weights;
        std::vector<int> percents;
    } const cases[] = {
        {"a quarter, then the rest", {25000, 50000, 25000}, {25, 75, 100}},
        {"shares are truncated", {1, 1, 1}, {33, 66, 100}},
        {"the last shows 100 even when its share is lower", {1, 0, 0}, {100, 100, 100}},
        {"a small file after large ones", {999999, 999999, 2}, {49, 99, 100}},
        {"all weights 0: by count", {0, 0, 0, 0}, {25, 50, 75, 100}},
        {"one file", {7}, {100}},
        {"weights near the limit", {1'000'000'000'000'000, 1'000'000'000'000'000}, {50, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> percents;
        for (std::size_t i = 0; i < c.weights.size(); ++i)
            percents.push_back(progress_percent(c.weights, i));
        EXPECT_EQ(percents, c.percents);
    }
}

} // namespace
} // namespace kavrix::setup::test
