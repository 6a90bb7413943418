// Every public routine of kavrix.h at plot levels 0 to 3 with the values a
// careless caller passes (hostile_sweep.h), each call on a fresh record and
// followed by a small plot that is drawn and closed, so that stored values
// are used. The calls run in a child process, each under a time limit; a
// crash, a hang, an exit or a sanitizer report fails the test with the
// routine, level, arguments, device and seed, and a new child goes on with
// the next call. The child checks for leaks once, at its end.
//
// Every level of a routine gets its base argument list and kCallsPerLevel
// others, a share of a sample that the seed shuffles, so that the four
// levels together try up to four times as many different lists; the seed and
// the number are printed. KAVRIX_SWEEP_CALLS=n tries n lists per routine and
// level besides the base list, KAVRIX_SWEEP_CALLS=all every list at every
// level (the whole table, about three times as long). Routines that say
// where or how large windows open try every list at every level in either
// mode: those of plot windows plotted on a headless screen (and at level 0
// on a file device too, whose picture some of them size), those of main
// widgets followed by a dialog. KAVRIX_SWEEP_SEED
// chooses another sample; KAVRIX_SWEEP_ONLY=name sweeps one routine alone;
// KAVRIX_SWEEP_MESSAGES=1 keeps the library's messages on standard output,
// each call's after a line naming it, to see which base argument lists a
// routine refuses.

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "hostile_sweep.h"
#include "kavrix.h"
#include "kernel/global_record.h"
#include "screen/drawing/drawing_layer.h"
#include "support/kavrix_test.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define KAVRIX_SWEEP_LEAK_CHECK 1
#endif

namespace kavrix::sweep {
namespace {

// Most calls and the plots after them take well under a second, also under
// the sanitizers, but the largest honest arrays are real work: 70,000 labelled
// pie segments take 15 s on a busy core under ASan, and a million filled
// contour cells or field vectors written as SVG, IPE or Java text 20 to 30 s
// on an idle one (each element is a few short strings, and the sanitizer's
// allocator is slow), more than twice that on a machine running other builds.
// A call that is not done after this many seconds hangs.
constexpr unsigned kCallSeconds = 150;

// Argument lists tried per routine and level besides the base list, unless
// KAVRIX_SWEEP_CALLS says otherwise; the seed chooses them.
constexpr std::size_t kCallsPerLevel = 4;
constexpr unsigned kDefaultSeed = 20240611;

// The routines are dealt round to this many tests, which CTest can run side
// by side.
constexpr int kShards = 4;

// The devices the plots after the calls go to, in turn.
const char *const kDevices[] = {"GKSL", "PS",  "PDF",  "SVG",  "CGM",
                                "EMF",  "WMF", "HPGL", "JAVA", "IPE"};
// The device of the routines that shape plot windows.
constexpr const char *kScreen = "XWIN";

// One call: a routine at a plot level with one argument list.
struct Job {
    const Routine *routine;
    int level;
    Variant variant;
    const char *device;
};

// What a child leaves for its parent; in memory shared across the fork.
struct Progress {
    volatile int current;  // index of the job under way, -1 outside the jobs
    volatile int finished; // every job returned
};

Progress *progress = nullptr;

// The legend buffer of the plots around the calls; large enough for any
// dimensions a call may give legini.
char legend_buffer[kLegendBuffer];

unsigned sweep_seed()
{
    const char *text = std::getenv("KAVRIX_SWEEP_SEED");
    return text != nullptr ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : kDefaultSeed;
}

// Argument lists per routine and level besides the base list; 0 for all.
std::size_t calls_per_level()
{
    const char *text = std::getenv("KAVRIX_SWEEP_CALLS");
    if (text == nullptr) return kCallsPerLevel;
    if (std::strcmp(text, "all") == 0) return 0;
    return std::max<std::size_t>(1, std::strtoul(text, nullptr, 10));
}

int plot_level()
{
    const GlobalRecord *ctx = qqgglb();
    return ctx != nullptr ? ctx->kernel.level : 0;
}

// Ends thread mode that a call of thrini left on, so that the next call
// starts in the single-record mode of a new process.
void leave_thread_mode()
{
    int io = 0;
    qqsglb(4, io);
    if (io == 0) thrfin();
}

// A fresh record at the level, with a legend begun from level 1 on; level 0
// leaves the record to the call itself, so that routines that must come
// first (thrini) come first. Raster pictures get a small page: a full one
// costs more than all else of a call.
void reach(int level, const char *device, bool raster)
{
    leave_thread_mode();
    test::reset_record();
    if (raster) {
        metafl(device);
        page(600, 400);
    }
    if (level == 0) return;
    if (!raster) metafl(device);
    kavini();
    legini(legend_buffer, 2, 12);
    if (level == 2) graf(0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0);
    if (level == 3) graf3(0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0);
}

// A plot that uses what the call may have stored: axis system, title, curve,
// bars, legend and pie chart, then the end of the plot.
void finish(int call_level, const char *device)
{
    if (plot_level() == 0) {
        if (call_level != 0) return;
        const GlobalRecord *ctx = qqgglb();
        if (ctx == nullptr || ctx->device.deviceCode == 0) metafl(device);
        kavini();
        if (plot_level() == 0) return;
        legini(legend_buffer, 2, 12);
    }
    // bars takes writable arrays: fresh ones for every plot.
    double x[5] = {0.0, 2.5, 5.0, 7.5, 10.0};
    double y[5] = {1.0, 4.0, 2.0, 8.0, 5.0};
    double base[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    const double y_down[5] = {9.0, 7.0, 6.0, 2.0, 1.0};
    leglin(legend_buffer, "rising", 1);
    leglin(legend_buffer, "falling", 2);
    if (plot_level() == 1) {
        titlin("Sweep", 1);
        graf(0.0, 10.0, 0.0, 2.0, 0.0, 10.0, 0.0, 2.0);
        title();
    }
    if (plot_level() >= 2) {
        curve(x, y, 5);
        curve(x, y_down, 5);
        bars(x, base, y, 5);
        legend(legend_buffer, 3);
        endgrf();
    }
    if (plot_level() == 1) piegrf(legend_buffer, 1, y, 2);
    if (plot_level() > 0) kavfin();
}

// What takes the settings of a routine that shapes windows: a dialog, or a
// further window of a screen plot (its first window opened before the call,
// except at level 0, where the plot after the call opens it).
void use_shaped_windows(const Job &job)
{
    if (job.routine->shapes == Shapes::main_widgets) {
        wglab(wgini("VERT"), "Ab");
        wgfin();
    }
    if (job.routine->shapes == Shapes::plot_windows && plot_level() > 0 &&
        std::strcmp(job.device, kScreen) == 0)
        opnwin(2);
}

std::string describe(const Job &job, unsigned seed)
{
    return describe(*job.routine, job.variant) + " at level " + std::to_string(job.level) + " on " +
           job.device + ", seed " + std::to_string(seed);
}

// Removes the files a call and its plot left in the test's folder.
void clear_folder(const std::filesystem::path &folder)
{
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

[[noreturn]] void run_jobs(const std::vector<Job> &jobs, std::size_t from,
                           const std::filesystem::path &folder, int report)
{
    // Messages and protocols go nowhere; sanitizer reports go to the parent.
    const bool messages = std::getenv("KAVRIX_SWEEP_MESSAGES") != nullptr;
    const int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0 && !messages) dup2(null_fd, STDOUT_FILENO);
    dup2(report, STDERR_FILENO);
    for (std::size_t i = from; i < jobs.size(); ++i) {
        const Job &job = jobs[i];
        progress->current = static_cast<int>(i);
        if (messages) std::printf("==== %s\n", describe(job, 0).c_str());
        alarm(kCallSeconds);
        reach(job.level, job.device, job.routine->raster);
        {
            Call call(*job.routine, job.variant);
            job.routine->call(call);
        }
        use_shaped_windows(job);
        finish(job.level, job.device);
        alarm(0);
        clear_folder(folder);
    }
    progress->current = -1;
    leave_thread_mode();
    test::reset_record();
    // The child leaves by _exit, so fontconfig's caches, which the leak
    // checker cannot follow, are let go here as exit would.
    kavrix::drawing::finish_font_matching();
    // One leak check per child: it scans the whole process and costs more
    // than hundreds of calls.
#ifdef KAVRIX_SWEEP_LEAK_CHECK
    if (__lsan_do_recoverable_leak_check() != 0) _exit(3);
#endif
    progress->finished = 1;
    std::fflush(nullptr);
    _exit(0);
}

bool sanitizer_report(const std::string &report)
{
    return report.find("Sanitizer") != std::string::npos ||
           report.find("runtime error") != std::string::npos;
}

std::string failure_reason(int status, const std::string &report)
{
    if (sanitizer_report(report)) return "sanitizer report:\n" + report;
    if (WIFSIGNALED(status)) {
        if (WTERMSIG(status) == SIGALRM)
            return "hang (more than " + std::to_string(kCallSeconds) + " s)";
        return std::string("crash (") + strsignal(WTERMSIG(status)) + ")";
    }
    return "process exit with status " + std::to_string(WEXITSTATUS(status));
}

// What a child wrote to its error output, at most a screenful; empties the file.
std::string take_report(std::FILE *file)
{
    std::string text;
    std::rewind(file);
    char chunk[4096];
    while (text.size() < 8000) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
        if (n == 0) break;
        text.append(chunk, n);
    }
    if (ftruncate(fileno(file), 0) != 0) text += "\n(the report file could not be emptied)";
    std::rewind(file);
    return text;
}

// The argument lists of one routine at one level: all of them, or the base
// list and `per_level` others. The others are shuffled by the seed once per
// routine and dealt to the levels in turn, so that the levels try different
// ones and a routine with up to four times `per_level` of them tries each.
// A routine that shapes windows tries all of them: they are few.
std::vector<Variant> calls_of(const Routine &routine, int level, unsigned seed,
                              std::size_t per_level)
{
    std::vector<Variant> lists = variants_of(routine);
    const std::size_t hostile = lists.size() - 1;
    if (per_level == 0 || routine.shapes != Shapes::nothing || hostile <= per_level) return lists;
    std::seed_seq sequence{seed, static_cast<unsigned>(std::hash<std::string>{}(routine.name))};
    std::mt19937 random(sequence);
    std::shuffle(lists.begin() + 1, lists.end(), random);
    std::vector<Variant> calls{lists[0]};
    for (std::size_t k = 0; k < per_level; ++k)
        calls.push_back(lists[1 + (static_cast<std::size_t>(level) * per_level + k) % hostile]);
    return calls;
}

// The calls of one shard: every level of each of its routines. With
// KAVRIX_SWEEP_ONLY, the one routine of that name, in every shard's place.
std::vector<Job> jobs_of_shard(int shard, unsigned seed, std::size_t per_level)
{
    const char *only = std::getenv("KAVRIX_SWEEP_ONLY");
    std::vector<Job> jobs;
    int index = 0;
    for (const Routine &routine : swept_routines()) {
        if (routine.waits) continue;
        const bool mine = only != nullptr ? std::strcmp(only, routine.name) == 0 && shard == 0
                                          : index++ % kShards == shard;
        if (!mine) continue;
        for (int level = 0; level <= 3; ++level)
            for (const Variant &v : calls_of(routine, level, seed, per_level)) {
                const char *device = kDevices[jobs.size() % std::size(kDevices)];
                if (routine.shapes == Shapes::plot_windows) {
                    if (level == 0) jobs.push_back({&routine, 0, v, device});
                    device = kScreen;
                }
                jobs.push_back({&routine, level, v, routine.raster ? "PNG" : device});
            }
    }
    return jobs;
}

// Runs the jobs in a child, and in a new child after each failure from the
// job after it; returns one line per failure.
std::vector<std::string> run_sweep(const std::vector<Job> &jobs, unsigned seed,
                                   const std::filesystem::path &folder)
{
    std::vector<std::string> failures;
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> report(std::tmpfile(), std::fclose);
    if (report == nullptr) return {"no temporary file for the children's reports"};
    std::size_t from = 0;
    while (from < jobs.size()) {
        progress->current = -1;
        progress->finished = 0;
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0) return {"fork failed"};
        if (pid == 0) run_jobs(jobs, from, folder, fileno(report.get()));
        int status = 0;
        waitpid(pid, &status, 0);
        const std::string text = take_report(report.get());
        if (progress->finished && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
            !sanitizer_report(text))
            break;
        const int at = progress->current;
        if (at < 0 || progress->finished) {
            failures.push_back("after the calls from " + describe(jobs[from], seed) +
                               " on: " + failure_reason(status, text));
            break;
        }
        const std::size_t i = static_cast<std::size_t>(at);
        failures.push_back(describe(jobs[i], seed) + ": " + failure_reason(status, text));
        from = i + 1;
    }
    return failures;
}

class HostileSweepTest : public test::TempDirTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        test::TempDirTest::SetUp();
        void *shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE,
                            MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(shared, MAP_FAILED);
        progress = static_cast<Progress *>(shared);
    }
    void TearDown() override
    {
        munmap(progress, sizeof(Progress));
        progress = nullptr;
        test::TempDirTest::TearDown();
    }
};

TEST_P(HostileSweepTest, NoCrashHangOrExit)
{
    const unsigned seed = sweep_seed();
    const std::size_t per_level = calls_per_level();
    const std::vector<Job> jobs = jobs_of_shard(GetParam(), seed, per_level);
    std::printf("Sweeping %zu calls: KAVRIX_SWEEP_SEED=%u KAVRIX_SWEEP_CALLS=%s\n", jobs.size(),
                seed, per_level == 0 ? "all" : std::to_string(per_level).c_str());
    if (jobs.empty()) GTEST_SKIP() << "no routine of this shard is chosen";
    for (const std::string &f : run_sweep(jobs, seed, dir())) ADD_FAILURE() << f;
}

std::string shard_name(const ::testing::TestParamInfo<int> &shard)
{
    return "Shard" + std::to_string(shard.param);
}

INSTANTIATE_TEST_SUITE_P(Routines, HostileSweepTest, ::testing::Range(0, kShards), shard_name);

} // namespace
} // namespace kavrix::sweep
