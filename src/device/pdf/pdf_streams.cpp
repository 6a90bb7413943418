// The PDF writer's byte sink and streams: bytes go into the stream being
// collected, the plot file or a growing memory document; content and image
// streams are written plainly (their length as an indirect object) or
// collected in memory and deflated in one call, in zlib's format by libdeflate
// (ISO 32000-1, 7.3.8 and 7.4.4).
//
// A compressed content stream collects 300,000 bytes; content beyond continues
// in a further content stream of the same page, split between two records, so
// only between whole operators. An image takes at most width x height x 3
// bytes; a compressed one is completed with zeros, a plain one (too large to
// collect) gets its length as an indirect object, so that no declared size is
// ever padded out.

#include <libdeflate.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

#include "device/out_stream.h"
#include "device/pdf/pdf_writer.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr std::size_t kContentBuffer = 300000; // bytes a compressed content stream collects
constexpr std::size_t kMemoryStep = 512000;    // growth step of the memory document
// Images above this are written plain: collecting them for one deflate call
// would hold the whole picture in memory a second time.
constexpr std::uint64_t kMaxCollectedImage = std::uint64_t{1} << 30;
// libdeflate's level 5 packs content streams (numbers and operators) a
// tenth smaller than zlib's level 5, in a third of its time; higher levels
// search far longer for matches in such text and seldom find better ones.
constexpr int kDeflateLevel = 5;
// Test hook; read by every thread that writes a memory document.
std::atomic<std::size_t> memory_limit{0};

// Reserves room for n more bytes; false (and nothing changed) when the
// memory is not there.
bool reserve_more(std::vector<unsigned char> &buffer, std::size_t n, std::size_t wanted_capacity)
{
    if (buffer.size() + n <= buffer.capacity()) return true;
    try {
        buffer.reserve(std::max(wanted_capacity, buffer.size() + n));
    } catch (const std::bad_alloc &) {
        return false;
    } catch (const std::length_error &) {
        return false;
    }
    return true;
}

// The memory document grows in steps of 512,000 bytes, and by at least half
// its size, so that a long document is copied only a few times.
bool grow_memory(PdfWriter &w, std::size_t n)
{
    std::vector<unsigned char> &m = w.memoryBuffer;
    if (m.size() + n <= m.capacity()) return true;
    const std::size_t limit = memory_limit.load(std::memory_order_relaxed);
    if (n > SIZE_MAX / 2 - m.size()) return false;
    const std::size_t need = m.size() + n;
    if (limit != 0 && need > limit) return false;
    std::size_t wanted = m.capacity() + std::max(kMemoryStep, m.capacity() / 2);
    wanted = std::max(wanted, need);
    wanted = (wanted + kMemoryStep - 1) / kMemoryStep * kMemoryStep;
    if (limit != 0) wanted = std::min(wanted, limit);
    return reserve_more(m, n, wanted);
}

// Writes bytes past the stream collection: to the file or the memory buffer.
void store(PdfWriter &w, const unsigned char *data, std::size_t n)
{
    if (n == 0) return;
    w.byteCount += n;
    if (!w.memoryMode) {
        if (w.pdfFile != nullptr)
            out_write(*w.pdfFile, std::string_view(reinterpret_cast<const char *>(data), n));
        return;
    }
    if (w.memoryFailed) return;
    if (!grow_memory(w, n)) {
        w.memoryFailed = true;
        return;
    }
    w.memoryBuffer.insert(w.memoryBuffer.end(), data, data + n);
}

void store(PdfWriter &w, std::string_view text)
{
    store(w, reinterpret_cast<const unsigned char *>(text.data()), text.size());
}

// The part of n bytes that still belongs to the open image.
std::size_t image_share(PdfWriter &w, std::size_t n)
{
    const std::uint64_t room = w.imageBytes - w.imageReceived;
    const std::size_t taken = static_cast<std::size_t>(std::min<std::uint64_t>(n, room));
    w.imageReceived += taken;
    return taken;
}

void write_plain_stream_start(PdfWriter &w, int length_object)
{
    store(w, "<< /Length " + std::to_string(length_object) + " 0 R >>\nstream\n");
    w.streamStart = w.byteCount;
}

// A single write longer than the collecting buffer: the buffer grows for it,
// or, without the memory, the (still empty) stream is written plainly.
void collect_content(PdfWriter &w, const unsigned char *data, std::size_t n)
{
    if (w.streamBuffer.size() + n > w.streamCapacity && !w.streamBuffer.empty()) {
        end_pdf_content(w);
        begin_pdf_content(w);
        if (!w.compressStream) {
            store(w, data, n);
            return;
        }
    }
    if (!reserve_more(w.streamBuffer, n, w.streamBuffer.size() + n)) {
        w.compressStream = false;
        write_plain_stream_start(w, w.lastContentObject + 1);
        store(w, data, n);
        return;
    }
    w.streamBuffer.insert(w.streamBuffer.end(), data, data + n);
}

void sink(PdfWriter &w, const unsigned char *data, std::size_t n)
{
    if (n == 0) return;
    if (w.streamOpen && w.streamKind == kPdfImage) {
        n = image_share(w, n);
        if (w.compressStream)
            w.streamBuffer.insert(w.streamBuffer.end(), data, data + n);
        else
            store(w, data, n);
        return;
    }
    if (w.streamOpen && w.compressStream) {
        collect_content(w, data, n);
        return;
    }
    store(w, data, n);
}

// Writes the collected stream: deflated with its filter, or raw when deflating
// failed. indent is put before the keys (image dictionaries indent them).
void write_collected_stream(PdfWriter &w, const char *indent, bool dictionary_open)
{
    // The deflate buffer is kept from stream to stream: a page of dense data
    // fills dozens of content streams, and fresh memory for each costs more
    // than deflating them.
    std::size_t packed = 0;
    const bool deflated =
        deflate_bytes(w, w.streamBuffer.data(), w.streamBuffer.size(), w.deflated, packed);
    const unsigned char *data = deflated ? w.deflated.bytes.get() : w.streamBuffer.data();
    const std::size_t size = deflated ? packed : w.streamBuffer.size();
    std::string head = dictionary_open ? std::string(indent) : std::string("<< ");
    head += "/Length " + std::to_string(size);
    if (deflated)
        head += std::string("\n") + indent + "/Filter /FlateDecode\n>>\n";
    else
        head += " >>\n";
    store(w, head + "stream\n");
    store(w, data, size);
    store(w, "\nendstream\nendobj\n");
    w.streamBuffer.clear();
}

} // namespace

void set_pdf_memory_limit_for_testing(std::size_t limit)
{
    memory_limit.store(limit, std::memory_order_relaxed);
}

std::string pdf_literal(std::string_view text)
{
    std::string out = "(";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\' || c == '(' || c == ')') {
            out += '\\';
            out += ch;
        } else if (c < 32 || c > 126) {
            out += '\\';
            out += static_cast<char>('0' + (c >> 6));
            out += static_cast<char>('0' + ((c >> 3) & 7));
            out += static_cast<char>('0' + (c & 7));
        } else {
            out += ch;
        }
    }
    return out + ")";
}

void PdfCompressorFree::operator()(libdeflate_compressor *compressor) const
{
    libdeflate_free_compressor(compressor);
}

bool deflate_bytes(PdfWriter &w, const unsigned char *data, std::size_t length,
                   DeflateArea &out, std::size_t &produced)
{
    if (w.compressor == nullptr) w.compressor.reset(libdeflate_alloc_compressor(kDeflateLevel));
    libdeflate_compressor *compressor = w.compressor.get();
    if (compressor == nullptr) return false;
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, length);
    if (out.capacity < bound) {
        out.bytes.reset(new (std::nothrow) unsigned char[bound]);
        out.capacity = out.bytes == nullptr ? 0 : bound;
        if (out.bytes == nullptr) return false;
    }
    produced = libdeflate_zlib_compress(compressor, data, length, out.bytes.get(), bound);
    return produced != 0;
}

void pdf_write(PdfWriter &w, std::string_view bytes)
{
    sink(w, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
}

void begin_pdf_content(PdfWriter &w)
{
    if (w.streamOpen) return;
    w.streamBuffer.clear();
    w.compressStream =
        w.compressMode && reserve_more(w.streamBuffer, kContentBuffer, kContentBuffer);
    w.streamCapacity = kContentBuffer;
    const int n = w.nextObject;
    begin_pdf_object(w, n, kPdfContent);
    if (!w.compressStream) write_plain_stream_start(w, n + 1);
    w.streamKind = kPdfContent;
    w.streamOpen = true;
}

void end_pdf_content(PdfWriter &w)
{
    if (!w.streamOpen || w.streamKind != kPdfContent) return;
    w.streamOpen = false;
    if (w.compressStream) {
        write_collected_stream(w, "", false);
        return;
    }
    const std::uint64_t length = w.byteCount - w.streamStart;
    store(w, "endstream\nendobj\n");
    begin_pdf_object(w, w.lastContentObject + 1, kPdfOther);
    store(w, std::to_string(length) + "\nendobj\n");
}

void begin_pdf_image(PdfWriter &w)
{
    if (w.streamOpen) return;
    const int width = std::max(w.imageWidth, 1);
    const int height = std::max(w.imageHeight, 1);
    w.imageBytes =
        std::uint64_t{3} * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    w.imageReceived = 0;
    w.streamBuffer.clear();
    w.compressStream = w.compressMode && w.imageBytes <= kMaxCollectedImage &&
                       reserve_more(w.streamBuffer, static_cast<std::size_t>(w.imageBytes),
                                    static_cast<std::size_t>(w.imageBytes));
    ++w.imageCount;
    begin_pdf_object(w, w.nextObject, kPdfImage);
    std::string head = "<< /Type /XObject /Subtype /Image\n   /ColorSpace /DeviceRGB\n";
    if (w.imageMask == 1) head += "   /Mask [255 255 255 255 255 255]\n";
    head += "   /Width " + std::to_string(width) + " /Height " + std::to_string(height) +
            " /BitsPerComponent 8\n";
    if (!w.compressStream)
        head += "   /Length " + std::to_string(w.nextObject) + " 0 R\n>>\nstream\n";
    store(w, head);
    w.streamStart = w.byteCount;
    w.streamKind = kPdfImage;
    w.streamOpen = true;
}

void end_pdf_image(PdfWriter &w)
{
    if (!w.streamOpen || w.streamKind != kPdfImage) return;
    w.streamOpen = false;
    if (w.compressStream) {
        w.streamBuffer.resize(static_cast<std::size_t>(w.imageBytes), 0);
        write_collected_stream(w, "   ", true);
        return;
    }
    const std::uint64_t length = w.byteCount - w.streamStart;
    store(w, "\nendstream\nendobj\n");
    begin_pdf_object(w, w.nextObject, kPdfOther);
    store(w, std::to_string(length) + "\nendobj\n");
}

void qqpdfbuf(PdfWriter *writer, const void *bytes, long long length)
{
    if (writer == nullptr || bytes == nullptr) return;
    const auto *data = static_cast<const unsigned char *>(bytes);
    const std::size_t n = length < 0 ? std::strlen(static_cast<const char *>(bytes))
                                     : static_cast<std::size_t>(length);
    sink(*writer, data, n);
}

} // namespace kavrix
