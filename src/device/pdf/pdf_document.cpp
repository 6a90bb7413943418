// The PDF document writer: the object table with byte offsets, the font and
// page objects, the page tree, catalog, information object, cross-reference
// table and trailer, the start, the pages and the finish of a document, and
// the object routines the raster PDF uses. Streams and the byte sink are in
// pdf_streams.cpp.
//
// Layout of a document (PDF 1.3; ISO 32000-1, 7.5):
//   %PDF-1.3
//   3.. 0 obj   content streams (a plain one followed by its length object),
//               images, forms, fonts and the page object of each page
//   2 0 obj     << /Type /Pages /Kids [...] /Count k >>
//   outlines, then 1 0 obj << /Type /Catalog /Pages 2 0 R ... >>, information
//   xref, one 20-byte entry per object, trailer, startxref, %%EOF

#include <algorithm>
#include <climits>
#include <new>
#include <utility>

#include "device/out_stream.h"
#include "device/pdf/pdf_writer.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr int kObjectStep = 100; // object table growth
// Cross-reference offsets have ten digits.
constexpr std::uint64_t kMaxOffset = 9999999999u;
constexpr std::uint64_t kNoOffset = ~std::uint64_t{0};

constexpr const char *kFontNames[kPdfFontCount] = {
    "Times-Roman",
    "Times-Bold",
    "Times-Italic",
    "Times-BoldItalic",
    "Helvetica",
    "Helvetica-Bold",
    "Helvetica-Oblique",
    "Helvetica-BoldOblique",
    "Helvetica-Narrow",
    "Helvetica-Narrow-Bold",
    "Helvetica-Narrow-Oblique",
    "Helvetica-Narrow-BoldOblique",
    "NewCenturySchlbk-Roman",
    "NewCenturySchlbk-Italic",
    "NewCenturySchlbk-Bold",
    "NewCenturySchlbk-BoldItalic",
    "ZapfChancery-MediumItalic",
    "ZapfDingbats",
    "Courier",
    "Courier-Bold",
    "Courier-Oblique",
    "Courier-BoldOblique",
    "AvantGarde-Book",
    "AvantGarde-Demi",
    "AvantGarde-BookOblique",
    "AvantGarde-DemiOblique",
    "Bookman-Light",
    "Bookman-LightItalic",
    "Bookman-Demi",
    "Bookman-DemiItalic",
    "Palatino-Roman",
    "Palatino-Italic",
    "Palatino-Bold",
    "Palatino-BoldItalic",
    "Symbol",
};
constexpr int kZapfDingbats = 17;
constexpr int kSymbol = 34;

// n with leading zeros to at least digits places.
std::string zero_padded(std::uint64_t n, std::size_t digits)
{
    std::string text = std::to_string(n);
    if (text.size() < digits) text.insert(0, digits - text.size(), '0');
    return text;
}

bool grow_tables(PdfWriter &w, int number)
{
    if (number < static_cast<int>(w.objectOffsets.size())) return true;
    const std::size_t size = (static_cast<std::size_t>(number) / kObjectStep + 1) * kObjectStep;
    try {
        w.objectOffsets.resize(size, kNoOffset);
        w.objectKinds.resize(size, kPdfOther);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

// Records the offset and kind of an object written at the end under a
// reserved number (1 and 2).
void record_reserved_object(PdfWriter &w, int number)
{
    if (!grow_tables(w, number)) return;
    w.objectOffsets[static_cast<std::size_t>(number)] = w.byteCount;
    w.objectKinds[static_cast<std::size_t>(number)] = kPdfOther;
}

int kind_of(const PdfWriter &w, int number)
{
    return number < static_cast<int>(w.objectKinds.size())
               ? w.objectKinds[static_cast<std::size_t>(number)]
               : static_cast<int>(kPdfOther);
}

std::string pdf_date()
{
    const platform::DateTime t = platform::local_date_time();
    std::string date = zero_padded(static_cast<std::uint64_t>(std::clamp(t.year, 0, 9999)), 4);
    for (int part : {t.month, t.day, t.hour, t.minute, t.second})
        date += zero_padded(static_cast<std::uint64_t>(std::clamp(part, 0, 99)), 2);
    return date;
}

std::string producer()
{
    return "KAVRIX " + format_fixed(getver(), 1) + "." + format_int(getplv());
}

void write_page_tree(PdfWriter &w)
{
    const std::vector<int> pages = pdf_page_objects(w);
    record_reserved_object(w, 2);
    std::string text = "2 0 obj\n<< /Type /Pages /Kids [\n";
    for (int n : pages) text += std::to_string(n) + " 0 R\n";
    text += "] /Count " + std::to_string(pages.size()) + "\n>>\nendobj\n";
    pdf_write(w, text);
}

void write_xref_and_trailer(PdfWriter &w, int info)
{
    const std::uint64_t xref = w.byteCount;
    const int count = w.nextObject;
    std::string text = "xref\n0 " + std::to_string(count) + "\n0000000000 65535 f \n";
    for (int i = 1; i < count; ++i) {
        const std::uint64_t offset = i < static_cast<int>(w.objectOffsets.size())
                                         ? w.objectOffsets[static_cast<std::size_t>(i)]
                                         : kNoOffset;
        if (offset > kMaxOffset) {
            // An object without a place in the file (or beyond ten digits)
            // is listed as free, so the table keeps its fixed layout.
            text += "0000000000 65535 f \n";
            continue;
        }
        text += zero_padded(offset, 10) + " 00000 n \n";
        if (text.size() > 65536) {
            pdf_write(w, text);
            text.clear();
        }
    }
    text += "trailer\n<< /Size " + std::to_string(count) + " /Root 1 0 R /Info " +
            std::to_string(info) + " 0 R\n>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    pdf_write(w, text);
}

// Ends the content of a page: an image still being written, the saved
// states of an image placement and of a clip, then the content stream, so
// that every "q" of the page has its "Q" in the page's content.
void end_page_content(PdfWriter &w)
{
    if (w.streamOpen && w.streamKind == kPdfImage) {
        end_pdf_image(w);
        begin_pdf_content(w);
    }
    close_pdf_image_placement(w);
    if (w.clipActive) pdf_write(w, "Q\n");
    w.clipActive = false;
    end_pdf_content(w);
}

} // namespace

void reset_pdf_writer(PdfWriter &w, int mode, int rotate, int width, int height)
{
    w.memoryFailed = false;
    w.clipActive = false;
    w.compressMode = mode % 2 == 1;
    w.compressStream = w.compressMode;
    w.memoryMode = (mode / 2) % 2 == 1;
    w.rotatePage = rotate == 1;
    for (int i = 0; i < 3; ++i) {
        w.fillRgb[i] = -1;
        w.strokeRgb[i] = -1;
    }
    w.lineWidth = -1;
    w.miterLimit = -1;
    w.lineCap = -1;
    w.lineJoin = -1;
    w.imageCount = 0;
    w.formCount = 0;
    w.imageMask = 0;
    w.imageStateOpen = false;
    w.pageNumber = 1;
    w.mediaWidth = width;
    w.mediaHeight = height;
    w.byteCount = 0;
    w.pageFirstObject = 1;
    w.pageContentCount = 0;
    w.lastContentObject = 0;
    w.nextObject = 3;
    w.streamOpen = false;
    w.streamKind = kPdfContent;
    w.streamCapacity = 0;
    w.strokePending = false;
    w.drawHeld = false;
    w.textUsed = false;
    w.textObjectOpen = false;
    w.pathState = 3;
    w.lastX = 0;
    w.lastY = 0;
    for (unsigned char &state : w.fontState) state = 0;
    w.bookmarks.clear(); // bookmarks belong to the document they were made in
    w.documentOpen = false;
}

bool begin_pdf_document(PdfWriter &w)
{
    if (qqpdfobj(&w, -1, 0) != 0) return false;
    w.documentOpen = true;
    pdf_write(w, "%PDF-1.3\n");
    begin_pdf_content(w);
    pdf_write(w, "0.709 w\n2 J\n2 j\n");
    w.lineWidth = 0.709;
    w.lineCap = 2;
    w.lineJoin = 2;
    return true;
}

bool begin_pdf_object(PdfWriter &w, int number, int kind)
{
    const bool recorded = grow_tables(w, number);
    if (recorded) {
        w.objectOffsets[static_cast<std::size_t>(number)] = w.byteCount;
        w.objectKinds[static_cast<std::size_t>(number)] = static_cast<unsigned char>(kind);
    }
    if (kind == kPdfContent) {
        ++w.pageContentCount;
        w.lastContentObject = number;
    }
    pdf_write(w, std::to_string(number) + " 0 obj\n");
    if (number >= w.nextObject) w.nextObject = number + 1;
    return recorded;
}

void write_pdf_fonts(PdfWriter &w)
{
    for (int i = 0; i < kPdfFontCount; ++i) {
        if (w.fontState[i] != 1) continue;
        w.fontObject[i] = w.nextObject;
        begin_pdf_object(w, w.nextObject, kPdfFirstFont + i);
        std::string text = "<< /Type /Font\n/Subtype /Type1\n/BaseFont /";
        text += kFontNames[i];
        text += "\n";
        if (i != kZapfDingbats && i != kSymbol) text += "/Encoding /WinAnsiEncoding\n";
        pdf_write(w, text + ">>\nendobj\n");
        w.fontState[i] = 2;
    }
}

void write_pdf_page(PdfWriter &w)
{
    // The objects of this page: images and forms are named by their number
    // in the document, and the page's are the last ones begun.
    std::vector<int> contents, xobjects;
    int page_images = 0, page_forms = 0;
    for (int i = w.pageFirstObject; i < w.nextObject; ++i) {
        const int kind = kind_of(w, i);
        if (kind == kPdfContent) contents.push_back(i);
        if (kind != kPdfImage && kind != kPdfForm) continue;
        xobjects.push_back(i);
        ++(kind == kPdfImage ? page_images : page_forms);
    }
    std::string text = "<<\n/Type /Page\n/MediaBox [0 0 " + std::to_string(w.mediaWidth) + " " +
                       std::to_string(w.mediaHeight) + "]\n/Parent 2 0 R\n";
    if (w.rotatePage) text += "/Rotate 90\n";
    const bool images = page_images > 0;
    if (w.textUsed) {
        text += images ? "/Resources << /ProcSet [/PDF /Text /ImageC]\n"
                       : "/Resources << /ProcSet [/PDF /Text]\n";
        // Every font written so far in the document, in the order written.
        std::vector<std::pair<int, int>> fonts; // object number, font index
        for (int i = 0; i < kPdfFontCount; ++i)
            if (w.fontState[i] == 2) fonts.emplace_back(w.fontObject[i], i);
        std::sort(fonts.begin(), fonts.end());
        text += "/Font <<\n";
        for (const auto &[number, font] : fonts)
            text += "/F" + std::to_string(font + 1) + " " + std::to_string(number) + " 0 R\n";
        text += ">>\n";
    } else {
        text +=
            images ? "/Resources << /ProcSet [/PDF /ImageC]\n" : "/Resources << /ProcSet [/PDF]\n";
    }
    if (!xobjects.empty()) {
        text += "/XObject <<\n";
        int image = w.imageCount - page_images, form = w.formCount - page_forms;
        for (int n : xobjects) {
            const bool is_image = kind_of(w, n) == kPdfImage;
            text +=
                (is_image ? "/Image" + std::to_string(++image) : "/Form" + std::to_string(++form)) +
                " " + std::to_string(n) + " 0 R\n";
        }
        text += ">>\n";
    }
    text += ">>\n";
    if (contents.size() == 1) {
        text += "/Contents " + std::to_string(contents[0]) + " 0 R\n";
    } else if (!contents.empty()) {
        text += "/Contents [\n";
        for (int n : contents) text += std::to_string(n) + " 0 R\n";
        text += "]\n";
    }
    begin_pdf_object(w, w.nextObject, kPdfPage);
    pdf_write(w, text + ">>\nendobj\n");
}

void write_pdf_document_end(PdfWriter &w)
{
    write_page_tree(w);
    const int outlines = write_pdf_outlines(w);
    record_reserved_object(w, 1);
    std::string catalog = "1 0 obj\n<< /Type /Catalog /Pages 2 0 R\n";
    if (outlines != 0)
        catalog += "   /Outlines " + std::to_string(outlines) + " 0 R\n   /PageMode /UseOutlines\n";
    pdf_write(w, catalog + ">>\nendobj\n");
    const int info = w.nextObject;
    begin_pdf_object(w, info, kPdfOther);
    pdf_write(w, "<< /CreationDate (D:" + pdf_date() + ")\n/Producer " + pdf_literal(producer()) +
                     "\n>>\nendobj\n");
    write_xref_and_trailer(w, info);
}

std::vector<int> pdf_page_objects(const PdfWriter &w)
{
    std::vector<int> pages;
    for (int i = 3; i < w.nextObject; ++i)
        if (kind_of(w, i) == kPdfPage) pages.push_back(i);
    return pages;
}

void begin_next_pdf_page(PdfWriter &w)
{
    end_page_content(w);
    write_pdf_fonts(w);
    write_pdf_page(w);
    ++w.pageNumber;
    w.pageContentCount = 0;
    w.pageFirstObject = w.nextObject;
    begin_pdf_content(w);
    // A page starts from the default graphics state: what the plot set
    // before holds on.
    resend_pdf_graphics_state(w);
}

void finish_pdf_document(PdfWriter &w)
{
    end_page_content(w);
    write_pdf_fonts(w);
    write_pdf_page(w);
    write_pdf_document_end(w);
    w.bookmarks.clear();
    w.bookmarks.shrink_to_fit();
    (void)qqpdfobj(&w, -2, 0);
    w.streamBuffer = {};
    w.deflated = {};
    w.compressor.reset();
    // A document that did not fit into memory cannot be handed out.
    if (w.memoryFailed) w.memoryBuffer = {};
    w.documentOpen = false;
}

// ---- The routines of the raster PDF ------------------------------------------------------

PdfWriter *create_pdf_writer(OutStream *file, int mode, int rotate, int width, int height)
{
    auto *w = new (std::nothrow) PdfWriter{};
    if (w == nullptr) return nullptr;
    reset_pdf_writer(*w, mode, rotate, width, height);
    w->pdfFile = file;
    return w;
}

void destroy_pdf_writer(PdfWriter *writer)
{
    delete writer;
}

int qqpdfobj(PdfWriter *writer, int number, int kind)
{
    if (writer == nullptr) return 1;
    PdfWriter &w = *writer;
    if (number == -1) {
        w.objectOffsets.clear();
        w.objectKinds.clear();
        if (!grow_tables(w, kObjectStep - 1)) return 1;
        w.nextObject = 3;
        return 0;
    }
    if (number == -2) {
        w.objectOffsets = {};
        w.objectKinds = {};
        return 0;
    }
    // Objects are begun in order: the next free number, or one reserved
    // below it. A number far beyond would list every number between in the
    // cross-reference table.
    if (number < 1 || number > w.nextObject || number > INT_MAX - kObjectStep) return 1;
    return begin_pdf_object(w, number, kind) ? 0 : 1;
}

void set_pdf_image_size(PdfWriter *writer, int width, int height)
{
    if (writer == nullptr) return;
    writer->imageWidth = width;
    writer->imageHeight = height;
}

void qqpdfadd(PdfWriter *writer, int kind, int mode)
{
    if (writer == nullptr || writer->objectKinds.empty()) return;
    PdfWriter &w = *writer;
    switch (kind) {
    case 1:
        if (mode == 1)
            begin_pdf_content(w);
        else
            end_pdf_content(w);
        break;
    case 2:
        write_pdf_fonts(w);
        break;
    case 3:
        write_pdf_page(w);
        break;
    case 4:
        write_pdf_document_end(w);
        break;
    case 5:
        if (mode == 1)
            begin_pdf_image(w);
        else
            end_pdf_image(w);
        break;
    default:
        break;
    }
}

} // namespace kavrix
