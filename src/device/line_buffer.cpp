// The 80-column line buffer through which the text formats and CGM reach the
// plot file. Text formats get lines ended by a line feed; CGM gets records of
// exactly lineBufferSize bytes, an element running on into the next record.

#include <cstring>
#include <string_view>

#include "device/devices.h"
#include "device/out_stream.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {


void write_line(DeviceFields &d)
{
    d.lineBuffer[d.lineBufferPos++] = '\n';
    out_write(d.outputFile, std::string_view(d.lineBuffer, static_cast<std::size_t>(d.lineBufferPos)));
    d.lineBufferPos = 0;
}

void append(DeviceFields &d, const char *text, int n)
{
    std::memcpy(d.lineBuffer + d.lineBufferPos, text, static_cast<std::size_t>(n));
    d.lineBufferPos += n;
}

void append_cgm_bytes(DeviceFields &d, const char *text, int n)
{
    const int size = d.lineBufferSize;
    while (d.lineBufferPos + n > size) {
        const int room = size - d.lineBufferPos;
        append(d, text, room);
        out_write(d.outputFile, std::string_view(d.lineBuffer, static_cast<std::size_t>(size)));
        d.lineBufferPos = 0;
        text += room;
        n -= room;
    }
    append(d, text, n);
}

bool buffer_usable(const DeviceFields &d)
{
    return d.lineBufferOn == 1 && d.lineBufferSize > 0 && d.lineBufferSize <= kLineBufferLength;
}

} // namespace

void qqsbuf(GlobalRecord *ctx, const char *text, int n)
{
    DeviceFields &d = ctx->device;
    if (!buffer_usable(d) || text == nullptr || n <= 0) return;
    if (d.deviceCode == kCgmDevice) {
        append_cgm_bytes(d, text, n);
        return;
    }
    if (d.lineBufferPos + n > d.lineBufferSize) write_line(d);
    if (n > d.lineBufferSize) {
        qqerror(ctx, 176, "Internal overflow in qqsbuf");
        return;
    }
    append(d, text, n);
}

void qpsbuf(GlobalRecord *ctx, const char *text, int n)
{
    DeviceFields &d = ctx->device;
    if (!buffer_usable(d)) return;
    if (n == -1) {
        write_line(d);
        return;
    }
    if (text == nullptr || n <= 0) return;
    const std::string_view all(text, static_cast<std::size_t>(n));
    std::size_t start = 0;
    while (start < all.size()) {
        const std::size_t blank = all.find(' ', start);
        const std::size_t end = blank == std::string_view::npos ? all.size() : blank + 1;
        std::string_view word = all.substr(start, end - start);
        start = end;
        if (word == " " && start < all.size()) continue;
        if (d.lineBufferPos + static_cast<int>(word.size()) > d.lineBufferSize &&
            d.lineBufferPos > 0)
            write_line(d);
        // A single word longer than a line is split over whole lines.
        while (static_cast<int>(word.size()) > d.lineBufferSize) {
            append(d, word.data(), d.lineBufferSize);
            write_line(d);
            word.remove_prefix(static_cast<std::size_t>(d.lineBufferSize));
        }
        append(d, word.data(), static_cast<int>(word.size()));
    }
}

// The last line of a text format, with its line feed, or the last CGM record
// padded with blanks; kavfin.
void flush_line_buffer(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    if (!buffer_usable(d) || d.lineBufferPos == 0) return;
    if (d.deviceCode == kCgmDevice) {
        std::memset(d.lineBuffer + d.lineBufferPos, ' ',
                    static_cast<std::size_t>(d.lineBufferSize - d.lineBufferPos));
        out_write(d.outputFile, std::string_view(d.lineBuffer, static_cast<std::size_t>(d.lineBufferSize)));
        d.lineBufferPos = 0;
        return;
    }
    write_line(d);
}

} // namespace kavrix
