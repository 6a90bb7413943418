// Naming and creating output files. An existing name is numbered, replaced or
// refused as the file mode says; the file is then created exclusively, so an
// existing file or link is never followed or overwritten, and a name taken by
// another process in between is simply numbered again.
//
// Numbered names in COUNT mode keep stem, separator and number within eight
// characters ("kavrix.met" becomes "kavrix_1.met", then "kavri_10.met");
// VERSION mode keeps the whole stem.

#include <cerrno>
#include <cstring>
#include <string>

#include "device/out_stream.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

enum FileMode { kCount = 0, kDelete = 1, kBreak = 2, kVersion = 3 };

int refuse(GlobalRecord *ctx, int number, const char *text)
{
    qqserr(ctx, text);
    return number;
}

std::string file_number(const DeviceFields &d, int n)
{
    char digits[16];
    if (d.fileNumberForm == 1) qqicha(n, digits, sizeof digits, d.fileNumberDigits, 1);
    else qqicha(n, digits, sizeof digits, 0, 0);
    return digits;
}

const char *separator(const DeviceFields &d)
{
    switch (d.fileNameSeparator) {
    case 1: return "-";
    case 2: return "";
    default: return "_";
    }
}

} // namespace

int gfilnn(GlobalRecord *ctx, char *name, int capacity)
{
    if (!platform::path_exists(name)) return 0;
    const DeviceFields &d = ctx->device;
    switch (d.fileMode) {
    case kDelete:
        if (!platform::remove_file(name)) return refuse(ctx, 168, "Plotfile cannot be deleted");
        return 0;
    case kBreak:
        return refuse(ctx, 169, "Plotfile does exist");
    default:
        break;
    }

    const std::string given(name);
    const std::size_t stem_start = platform::directory_part_length(given);
    std::size_t point = given.find_last_of('.');
    std::string rest;
    if (point == std::string::npos || point < stem_start) {
        point = given.find_last_not_of(' ');
        point = point == std::string::npos ? 0 : point + 1;
    } else {
        rest = given.substr(point);
    }
    const std::string directory = given.substr(0, stem_start);
    const std::string stem = given.substr(stem_start, point - stem_start);
    const char *sep = separator(d);

    int limit = 1;
    for (int i = 0; i < d.fileNumberDigits && i < 9; ++i) limit *= 10;
    for (int n = 1;; ++n) {
        if (n >= limit) return refuse(ctx, 170, "Too many file versions");
        const std::string number = file_number(d, n);
        std::string kept = stem;
        if (d.fileMode == kCount) {
            const std::size_t k = number.size() + (*sep != '\0' ? 1 : 0);
            const std::size_t room = k < 8 ? 8 - k : 0;
            if (kept.size() > room) kept.resize(room);
        }
        const std::string candidate = directory + kept + sep + number + rest;
        if (platform::path_exists(candidate.c_str())) continue;
        if (candidate.size() > static_cast<std::size_t>(capacity - 1)) return 37;
        std::memcpy(name, candidate.c_str(), candidate.size() + 1);
        return 0;
    }
}

int create_named_file(GlobalRecord *ctx, char *name, int capacity, bool binary, std::FILE **file)
{
    *file = nullptr;
    platform::LockGuard guard;
    // Another process may create the chosen name between the test and the
    // creation; each such loss names the file again.
    constexpr int kAttempts = 16;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int status = gfilnn(ctx, name, capacity);
        if (status != 0) return status;
        *file = platform::create_exclusive(name, binary);
        if (*file != nullptr) return 0;
        if (errno != EEXIST) return 36;
    }
    return 36;
}

int open_plot_file(GlobalRecord *ctx, bool binary)
{
    DeviceFields &d = ctx->device;
    std::FILE *file = nullptr;
    const int status =
        create_named_file(ctx, d.outputFileName, sizeof d.outputFileName, binary, &file);
    if (status != 0) {
        if (status == 36 || status == 37)
            warnc1(ctx, status, d.outputFileName);
        else
            warnin(ctx, status);
        return status;
    }
    out_attach(d.outputFile, file);
    return 0;
}

} // namespace kavrix
