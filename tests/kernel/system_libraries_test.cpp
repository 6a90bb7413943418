// System libraries looked up on first use: a table is complete only when its
// library and every routine were found, and its look-up runs once however
// many threads ask at the same time.

#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support/kavrix_test.h"

// Declared for the type of its slot; no library defines it.
extern "C" int kavrix_routine_no_library_defines(void);

namespace kavrix {
namespace {

#define KAVRIX_TEST_FOUND_ROUTINES(X) X(libc, getpid) X(libc, getppid)
#define KAVRIX_TEST_PARTLY_FOUND_ROUTINES(X)                                                       \
    X(libc, getpid) X(libc, kavrix_routine_no_library_defines)
#define KAVRIX_TEST_ABSENT_LIBRARY_ROUTINES(X) X(absent, getpid)

struct FoundRoutines {
    KAVRIX_TEST_FOUND_ROUTINES(KAVRIX_ROUTINE_SLOT)
};
struct PartlyFoundRoutines {
    KAVRIX_TEST_PARTLY_FOUND_ROUTINES(KAVRIX_ROUTINE_SLOT)
};
struct AbsentLibraryRoutines {
    KAVRIX_TEST_ABSENT_LIBRARY_ROUTINES(KAVRIX_ROUTINE_SLOT)
};

bool look_up_found(FoundRoutines &table)
{
    void *libc = platform::open_system_library("libc.so.6");
    bool found = true;
    KAVRIX_TEST_FOUND_ROUTINES(KAVRIX_LOOK_UP_ROUTINE)
    return found;
}

bool look_up_partly_found(PartlyFoundRoutines &table)
{
    void *libc = platform::open_system_library("libc.so.6");
    bool found = true;
    KAVRIX_TEST_PARTLY_FOUND_ROUTINES(KAVRIX_LOOK_UP_ROUTINE)
    return found;
}

bool look_up_absent_library(AbsentLibraryRoutines &table)
{
    void *absent = platform::open_system_library("libkavrix-absent-library.so.0");
    bool found = true;
    KAVRIX_TEST_ABSENT_LIBRARY_ROUTINES(KAVRIX_LOOK_UP_ROUTINE)
    return found;
}

std::atomic<int> counted_look_ups{0};

// The same table, in a family of its own that no other test loads.
bool look_up_counted(FoundRoutines &table)
{
    ++counted_look_ups;
    return look_up_found(table);
}

TEST(SystemLibraries, ATableIsCompleteOnlyWithEveryRoutine)
{
    const auto &found = platform::loaded_routines<FoundRoutines, look_up_found>();
    ASSERT_TRUE(found.complete);
    EXPECT_EQ(found.table.getpid(), getpid());
    EXPECT_EQ(found.table.getppid(), getppid());

    const auto &partly = platform::loaded_routines<PartlyFoundRoutines, look_up_partly_found>();
    EXPECT_FALSE(partly.complete);
    EXPECT_NE(partly.table.getpid, nullptr);
    EXPECT_EQ(partly.table.kavrix_routine_no_library_defines, nullptr);

    const auto &absent = platform::loaded_routines<AbsentLibraryRoutines, look_up_absent_library>();
    EXPECT_FALSE(absent.complete);
    EXPECT_EQ(absent.table.getpid, nullptr);
}

TEST(SystemLibraries, ThreadsAskingAtOnceShareOneLookUp)
{
    std::vector<std::thread> threads;
    std::vector<const FoundRoutines *> seen(8, nullptr);
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] {
            seen[i] = &platform::loaded_routines<FoundRoutines, look_up_counted>().table;
        });
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(counted_look_ups.load(), 1);
    for (const FoundRoutines *table : seen) EXPECT_EQ(table, seen[0]);
}

} // namespace
} // namespace kavrix
