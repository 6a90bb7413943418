// symfil: hands the finished plot file to a driver program of the
// installation, which sends it to a printer or another device, or deletes
// it. The library builds the driver's argument vector and waits for it; the
// program is started directly, never through a command interpreter or a
// file association, so nothing in a file name can change what runs.
//
// The driver of each device group is an absolute path in the installation
// settings file: "VectorDriver" (device codes below 601), "RasterDriver"
// (601 to 700), "JavaDriver" (701 to 800) and "XmlDriver" (SVG and IPE,
// 801 and above). Its arguments, in this order: the plot file name (with
// "./" put before a name that begins with "-", so that it is never read as
// an option), the device word, "KEEP" or "DELE", the colour table word,
// "REVERS" on a white background, "-Q" and "-BS" or "-NB" for the vector
// devices, and "V=" with the colour-table file when one was saved.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr int kLastScreenDevice = 150;
constexpr std::size_t kMaxDriverPath = 4096;
constexpr int kDriverWarning = 178;

const char *driver_setting(int deviceCode)
{
    if (deviceCode < 601) return "VectorDriver";
    if (deviceCode <= 700) return "RasterDriver";
    if (deviceCode <= 800) return "JavaDriver";
    return "XmlDriver";
}

// The device word: the first four characters, upper-cased. Only letters and
// digits make a device, so that no word can pass for an option of the
// driver; anything else is refused (empty result).
std::string device_word(const char *device)
{
    std::string word;
    for (int i = 0; i < 4 && device[i] != '\0'; ++i) {
        char c = device[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const bool letter_or_digit = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter_or_digit) return "";
        word.push_back(c);
    }
    return word;
}

// The colour table as the driver names it: the first four letters of its
// name in lower case (the small table for an unknown kind).
std::string colour_table_word(int kind)
{
    std::string word = colour_table_short_name(kind);
    if (word.empty()) word = colour_table_short_name(0);
    word.resize(std::min<std::size_t>(word.size(), 4));
    for (char &c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// A plot file name as the driver's first argument: a relative name that
// begins with "-" gets "./" before it.
std::string file_argument(const char *name)
{
    return name[0] == '-' ? std::string("./") + name : std::string(name);
}

// The arguments after the driver's own name.
std::vector<std::string> driver_arguments(const GlobalRecord *ctx, const std::string &device,
                                          bool deleting)
{
    const DeviceFields &d = ctx->device;
    std::vector<std::string> args = {file_argument(d.outputFileName), device,
                                     deleting ? "DELE" : "KEEP",
                                     colour_table_word(ctx->raster.colourTableKind)};
    if (d.screenMode == kReverseScreenMode) args.emplace_back("REVERS");
    if (d.deviceCode < 601) {
        args.emplace_back("-Q");
        if (ctx->screen.backingStoreMode == 0) args.emplace_back("-BS");
        if (ctx->screen.backingStoreMode == 1) args.emplace_back("-NB");
    }
    if (ctx->raster.colourTableSaved == 1)
        args.push_back(std::string("V=") + ctx->raster.colourFileName);
    return args;
}

// Warning 178 with its text and a value.
int driver_failure(GlobalRecord *ctx, const char *text, const std::string &value)
{
    qqserr(ctx, text);
    warnc1(ctx, kDriverWarning, value.c_str());
    return -1;
}

// Starts the driver of the device group and waits for it: its exit status,
// or -1 after warning 178 when none is set up, it cannot be started or it
// does not end by itself.
int run_driver(GlobalRecord *ctx, const std::string &device, bool deleting)
{
    const char *setting = driver_setting(ctx->device.deviceCode);
    std::string driver;
    if (!platform::read_installation_setting(setting, kMaxDriverPath, driver) || driver.empty() ||
        driver[0] != '/')
        return driver_failure(ctx, "No plot driver is set up", setting);

    const std::vector<std::string> args = driver_arguments(ctx, device, deleting);
    std::vector<const char *> argv = {driver.c_str()};
    for (const std::string &arg : args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);

    const platform::ProgramResult run = platform::run_program(driver.c_str(), argv.data());
    if (!run.started) return driver_failure(ctx, "The plot driver cannot be started", driver);
    if (!run.exited) return driver_failure(ctx, "The plot driver ended abnormally", driver);
    if (deleting) mark_plot_file_deleted(ctx);
    return run.exit_status;
}

// Deletes the plot file without a driver: 0, or -1 when it could not be.
int delete_plot_file(GlobalRecord *ctx)
{
    if (!platform::remove_file(ctx->device.outputFileName)) return -1;
    mark_plot_file_deleted(ctx);
    return 0;
}

// Warnings 20, 21 and 22 when there is no finished plot file to hand on.
bool plot_file_ready(GlobalRecord *ctx)
{
    const DeviceFields &d = ctx->device;
    if (d.deviceCode <= kLastScreenDevice) {
        warnin(ctx, 20);
        return false;
    }
    if (d.kavfinCalled == 0) {
        warnin(ctx, 21);
        return false;
    }
    if (d.kavfinCalled == kPlotFileDeleted) {
        warnin(ctx, 22);
        return false;
    }
    return true;
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int symfil(const char *device, const char *status)
{
    GlobalRecord *ctx = jqqlev(0, 0, "symfil");
    if (ctx == nullptr || !plot_file_ready(ctx)) return -1;
    const std::string word = device_word(device != nullptr ? device : "");
    if (word.empty()) {
        warnc1(ctx, 2, device != nullptr ? device : "");
        return -1;
    }
    // NODE keeps the file too; any other status is reported and keeps it.
    const bool deleting = jqqind(ctx, "KEEP+DELE+NODE", 3, status) == 2;
    if (word == "NONE") return deleting ? delete_plot_file(ctx) : 0;
    // A plot whose file was not written (a failed write, a PDF kept in
    // memory) has nothing to hand on.
    if (!platform::path_exists(ctx->device.outputFileName)) {
        warnin(ctx, 20);
        return -1;
    }
    return run_driver(ctx, word, deleting);
}

} // extern "C"
