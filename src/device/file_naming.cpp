// Naming and creating output files. An existing name is numbered, replaced or
// refused as the file mode says; the file is then created exclusively, so an
// existing file or link is never followed or overwritten, and a name taken by
// another process in between is simply numbered again.
//
// A file that replaces an existing one (DELETE mode) is written beside it
// under the name plus ".part" and a number, and renamed over the old file
// once it is complete: a plot that fails, or a file that cannot be written
// whole, leaves the old file as it was.
//
// Numbered names in COUNT mode keep stem, separator and number within eight
// characters ("kavrix.met" becomes "kavrix_1.met", then "kavri_10.met"),
// counting a UTF-8 sequence as one character and never cutting into it;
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
        // Replaced once the new file is complete (create_named_file); only a
        // plain file or a link is ever replaced. Whether the old file can go
        // is settled here, so that a plot is refused before it is drawn, not
        // lost at its end.
        if (!platform::is_plain_file_or_link(name) || !platform::may_remove_entry(name))
            return refuse(ctx, 168, "Plotfile cannot be deleted");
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
            kept.resize(character_prefix(kept, room));
        }
        const std::string candidate = directory + kept + sep + number + rest;
        if (platform::path_exists(candidate.c_str())) continue;
        if (candidate.size() > static_cast<std::size_t>(capacity - 1)) return 37;
        std::memcpy(name, candidate.c_str(), candidate.size() + 1);
        return 0;
    }
}

namespace {

// Creates base plus ".part" and the first number whose name is free.
std::FILE *create_numbered_part(const std::string &base, bool binary, std::string &temporary)
{
    constexpr int kAttempts = 1000;
    for (int n = 1; n <= kAttempts; ++n) {
        temporary = base + ".part" + std::to_string(n);
        if (std::FILE *file = platform::create_exclusive(temporary.c_str(), binary)) return file;
        if (errno != EEXIST) break;
    }
    return nullptr;
}

// Creates the file that is to replace name, beside it, so that renaming it
// over the old file is one step. A name too long for the directory's entries
// takes "kavrix.part" and a number instead.
std::FILE *create_replacement(const char *name, bool binary, std::string &temporary)
{
    const std::string given(name);
    std::FILE *file = create_numbered_part(given, binary, temporary);
    if (file == nullptr && errno == ENAMETOOLONG) {
        const std::string directory = given.substr(0, platform::directory_part_length(given));
        file = create_numbered_part(directory + "kavrix", binary, temporary);
    }
    if (file == nullptr) temporary.clear();
    return file;
}

} // namespace

int create_named_file(GlobalRecord *ctx, char *name, int capacity, bool binary, NewFile &out)
{
    out = NewFile{};
    platform::LockGuard guard;
    // Another process may create the chosen name between the test and the
    // creation; each such loss names the file again.
    constexpr int kAttempts = 16;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int status = gfilnn(ctx, name, capacity);
        if (status != 0) return status;
        if (ctx->device.fileMode == kDelete && platform::path_exists(name)) {
            out.file = create_replacement(name, binary, out.temporary);
            return out.file != nullptr ? 0 : 36;
        }
        out.file = platform::create_exclusive(name, binary);
        if (out.file != nullptr) return 0;
        if (errno != EEXIST) return 36;
    }
    return 36;
}

int finish_new_file(const char *name, NewFile &f, bool written)
{
    int error = written ? 0 : EIO;
    if (f.file != nullptr && std::fclose(f.file) != 0 && error == 0)
        error = errno != 0 ? errno : EIO;
    f.file = nullptr;
    const bool temporary = !f.temporary.empty();
    const char *made = temporary ? f.temporary.c_str() : name;
    if (error == 0 && temporary && !platform::replace_file(made, name))
        error = errno != 0 ? errno : EIO;
    if (error != 0) (void)platform::remove_file(made);
    f.temporary.clear();
    return error;
}

bool place_new_file(const char *name, NewFile &f)
{
    if (f.temporary.empty()) return true;
    if (platform::replace_file(f.temporary.c_str(), name)) {
        f.temporary.clear();
        return true;
    }
    (void)finish_new_file(name, f, false);
    return false;
}

int open_plot_file(GlobalRecord *ctx, bool binary)
{
    DeviceFields &d = ctx->device;
    NewFile file;
    const int status =
        create_named_file(ctx, d.outputFileName, sizeof d.outputFileName, binary, file);
    if (status != 0) {
        if (status == 36 || status == 37)
            warnc1(ctx, status, d.outputFileName);
        else
            warnin(ctx, status);
        return status;
    }
    // The temporary name is the plot file's name and a short ending.
    static_assert(sizeof d.outputTemporaryName >= sizeof d.outputFileName + 15);
    copy_field(d.outputTemporaryName, file.temporary.c_str());
    out_attach(d.outputFile, file.file);
    return 0;
}

int finish_plot_file(GlobalRecord *ctx, bool written)
{
    DeviceFields &d = ctx->device;
    if (d.outputFile.file == nullptr) return 0;
    const int close_error = out_close(d.outputFile);
    NewFile file;
    file.temporary = d.outputTemporaryName;
    d.outputTemporaryName[0] = '\0';
    const int error = finish_new_file(d.outputFileName, file, written && close_error == 0);
    return close_error != 0 ? close_error : error;
}

} // namespace kavrix
