// The plot file stream. Writers call out_write for every record and never
// check a result themselves: the first failing write is kept, later writes
// are dropped, and out_close reports it together with a failing flush or
// close, so kavfin can warn and leave the file out of the protocol.

#include <cerrno>
#include <climits>
#include <charconv>
#include <cmath>

#include "device/out_stream.h"
#include "device/writer.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Large enough that a page of polyline records costs a handful of system
// calls; stdio owns the buffer.
constexpr std::size_t kStreamBuffer = 64 * 1024;

void note_error(OutStream &out)
{
    if (out.error == 0) out.error = errno != 0 ? errno : EIO;
}

} // namespace

void out_attach(OutStream &out, std::FILE *file)
{
    out.file = file;
    out.error = 0;
    if (file != nullptr) std::setvbuf(file, nullptr, _IOFBF, kStreamBuffer);
}

void out_write(OutStream &out, std::string_view bytes)
{
    if (out.file == nullptr || out.error != 0 || bytes.empty()) return;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), out.file) != bytes.size()) note_error(out);
}

void out_patch(OutStream &out, std::uint64_t offset, std::string_view bytes)
{
    if (out.file == nullptr || out.error != 0) return;
    errno = 0;
    if (offset > static_cast<std::uint64_t>(LONG_MAX) || std::fflush(out.file) != 0 ||
        std::fseek(out.file, static_cast<long>(offset), SEEK_SET) != 0) {
        note_error(out);
        return;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), out.file) != bytes.size() ||
        std::fseek(out.file, 0, SEEK_END) != 0)
        note_error(out);
}

int out_close(OutStream &out)
{
    if (out.file == nullptr) return out.error;
    errno = 0;
    if (std::fflush(out.file) != 0 || std::ferror(out.file) != 0) note_error(out);
    errno = 0;
    if (std::fclose(out.file) != 0) note_error(out);
    out.file = nullptr;
    const int status = out.error;
    out.error = 0;
    return status;
}

std::string format_int(int value)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

std::string format_integral(double value) { return format_int(device_int(value)); }

std::string format_fixed(double value, int decimals, int width)
{
    if (!std::isfinite(value)) value = 0.0;
    char digits[400];
    auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed,
                                decimals);
    if (result.ec != std::errc()) return "0";
    std::string text(digits, result.ptr);
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

} // namespace kavrix
