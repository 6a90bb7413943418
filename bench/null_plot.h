// What the plot benchmarks share: a plot opened on a null device that only
// counts vectors, with its (empty) plot file in a folder of its own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix::bench {

inline constexpr int kNullDevice = 999; // a code without a writer: xjdraw only counts

// The plot file; each run makes a folder of its own and removes it again.
inline std::string bench_file()
{
    static std::string name;
    if (name.empty() || !std::filesystem::exists(std::filesystem::path(name).parent_path())) {
        std::string folder =
            (std::filesystem::temp_directory_path() / "kavrix-bench-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr) std::abort();
        name = folder + "/bench.met";
    }
    return name;
}

inline void remove_bench_folder()
{
    std::filesystem::remove_all(std::filesystem::path(bench_file()).parent_path());
}

inline GlobalRecord *open_null_plot()
{
    metafl("GKSL");
    setfil(bench_file().c_str());
    filmod("DELETE");
    kavini();
    GlobalRecord *ctx = jqqlev(1, 3, "bench");
    ctx->kernel.messageUnit = 0;
    ctx->device.deviceCode = kNullDevice;
    return ctx;
}

// Gives the plot a device with a writer again, so kavfin closes it normally.
inline void close_null_plot(GlobalRecord *ctx)
{
    ctx->device.deviceCode = 201;
    kavfin();
}

} // namespace kavrix::bench
