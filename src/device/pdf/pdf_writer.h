// The PDF writer's attached record and the document routines that the page
// content, the outlines and the PDF device share (pdf_document.cpp,
// pdf_streams.cpp, pdf_page_content.cpp, pdf_outlines.cpp, pdf.cpp).
//
// A document is PDF 1.3: objects 1 (catalog) and 2 (page tree) are reserved
// at the start and written at the end; every other object takes the next free
// number when it is begun. Sizes and offsets are 64-bit throughout, so long
// documents and large images never wrap a 32-bit count.
#pragma once
#ifndef KAVRIX_BUILDING
#error "pdf_writer.h is internal to the Kavrix library"
#endif

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "device/device.h"

struct libdeflate_compressor;

namespace kavrix {

struct PdfCompressorFree {
    void operator()(libdeflate_compressor *compressor) const;
};

inline constexpr int kPdfFontCount = 35; // the standard PostScript fonts, /F1 .. /F35

// Kinds of the object table; font i of the standard table is kPdfFirstFont + i.
enum PdfObjectKind : unsigned char {
    kPdfOther = 0, // catalog, page tree, length objects, information
    kPdfContent = 1,
    kPdfPage = 2,
    kPdfImage = 3,
    kPdfForm = 4,
    kPdfOutline = 5,
    kPdfFirstFont = 10,
};

struct PdfBookmark {
    int level;         // 0 CHAP, 1 SECT, 2 SUBS, 3 PARA, 4 SUBP
    int page;          // pageNumber when the bookmark was added
    std::string title; // as given; escaped when written
};

// Room for deflated bytes that grows as needed and never shrinks. Its bytes
// are left as they are: only what the compressor writes is touched, where a
// vector would clear the whole area first.
struct DeflateArea {
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t capacity = 0;
};

struct PdfWriter {
    // Output
    OutStream *pdfFile; // file mode: the stream written to; null in memory mode
    std::vector<unsigned char> memoryBuffer; // memory mode: the whole document
    std::uint64_t byteCount; // offset of the next byte, also counting bytes not stored
    bool memoryMode;         // output goes to memoryBuffer
    bool memoryFailed;       // memoryBuffer could not grow; later bytes are only counted
    bool documentOpen;       // between the start and the finish of a document

    // Object table, indexed by object number (0 unused)
    std::vector<std::uint64_t> objectOffsets;
    std::vector<unsigned char> objectKinds;
    int nextObject;       // next free object number, 3 after the start
    int pageFirstObject;  // first object number of the current page
    int pageContentCount; // content streams begun on the current page
    int lastContentObject;
    int pageNumber; // 1-based number of the current page

    // Page
    int mediaWidth, mediaHeight; // MediaBox in points
    bool rotatePage;             // pages carry "/Rotate 90"

    // The stream being written
    bool streamOpen;     // a content or image stream is open
    int streamKind;      // kPdfContent or kPdfImage while streamOpen
    bool compressStream; // the open stream is collected in streamBuffer and deflated
    bool compressMode;   // compression is on for this document
    std::vector<unsigned char> streamBuffer;
    DeflateArea deflated; // the deflated stream, reused from stream to stream
    // The compressor of the document's streams, made at the first and kept
    // to its end: fresh memory for each would cost more than a dense page's
    // deflating on a virtual machine.
    std::unique_ptr<libdeflate_compressor, PdfCompressorFree> compressor;
    std::size_t streamCapacity;  // bytes a content stream collects before the next one starts
    std::uint64_t streamStart;   // byteCount where the data of a plain stream began
    std::uint64_t imageBytes;    // w x h x 3 of the image stream being written
    std::uint64_t imageReceived; // bytes the caller has given for it

    // Images and forms
    int imageCount, formCount;   // written so far; names /Image1.., /Form1..
    int imageWidth, imageHeight; // pixels of the image being written
    int imageMask;               // 1: the next image gets a white colour-key mask
    bool imageStateOpen;         // the "q" of an image placement is open

    // Page content state (pdf_page_content.cpp)
    int pathState;                  // 2 after a line, 3 after a move
    bool strokePending;             // a path waits for its "S"
    float lastX, lastY;             // last path point, single precision as compared
    long long writtenHundredths[2]; // the last path point written, hundredths of a point
    bool writtenRounded;            // writtenHundredths holds it (false: it matches nothing)
    bool drawHeld;                  // a draw waits to see whether the next one turns
    long long heldHundredths[2];    // that draw's point as written, hundredths of a point
    bool textObjectOpen;            // between "BT" and "ET"
    bool textUsed;                  // text was used in the document
    int textFont, textSize; // font index and size (tenths of a point) of the open text object
    unsigned char fontState[kPdfFontCount]; // 0 unused, 1 used and not yet written, 2 written
    int fontObject[kPdfFontCount];          // object number of each font written
    float clipRect[4];                      // clip corners x1, y1, x2, y2 in points
    bool clipActive;                        // a clip "q" is open

    // The graphics state as last written, sent again after a clip's "Q" and
    // on a new page: -1 where nothing was written yet.
    int fillRgb[3], strokeRgb[3];
    double lineWidth, miterLimit; // points; miter limit as written
    int lineCap, lineJoin;

    std::vector<PdfBookmark> bookmarks;
};

// A point coordinate in single precision, as points are kept and compared:
// NaN as 0, and values beyond the float range held at its ends.
inline float single_precision(double v)
{
    if (!(v == v)) return 0.0f;
    if (v > 3.4028234663852886e38) return 3.4028234663852886e38f;
    if (v < -3.4028234663852886e38) return -3.4028234663852886e38f;
    return static_cast<float>(v);
}

// ---- Document writer (pdf_document.cpp) ---------------------------------------------------

// The start values of a document on a writer: compression and memory flags
// from mode (bit 0 compress, bit 1 memory), rotation and MediaBox size.
void reset_pdf_writer(PdfWriter &w, int mode, int rotate, int width, int height);

// Begins a document: "%PDF-1.3" and the first content stream with the line
// attributes "0.709 w", "2 J", "2 j". False when the object tables could not
// be made.
[[nodiscard]] bool begin_pdf_document(PdfWriter &w);

// Records object number's offset and kind and writes its header. False when
// the tables could not grow (the number is then written without an entry).
bool begin_pdf_object(PdfWriter &w, int number, int kind);

void write_pdf_fonts(PdfWriter &w);
void write_pdf_page(PdfWriter &w);
void write_pdf_document_end(PdfWriter &w);

// Ends the page and starts the next one; ends the document. Both close an
// open clip first.
void begin_next_pdf_page(PdfWriter &w);
void finish_pdf_document(PdfWriter &w);

// The numbers of the page objects written so far, in page order.
std::vector<int> pdf_page_objects(const PdfWriter &w);

// ---- Byte sink and streams (pdf_streams.cpp) ------------------------------------------------

// The byte sink: into the collected stream, the file or the memory buffer.
void pdf_write(PdfWriter &w, std::string_view bytes);

// A content stream (compressed when the document is and its buffer could be
// had) and an image stream of imageWidth x imageHeight RGB pixels.
void begin_pdf_content(PdfWriter &w);
void end_pdf_content(PdfWriter &w);
void begin_pdf_image(PdfWriter &w);
void end_pdf_image(PdfWriter &w);

// Deflates (zlib format, libdeflate level 5) into the first produced bytes
// of out; false when that fails.
[[nodiscard]] bool deflate_bytes(PdfWriter &w, const unsigned char *data, std::size_t length,
                                 DeflateArea &out, std::size_t &produced);

// ---- Page content (pdf_page_content.cpp) ----------------------------------------------------

// The largest double written with two decimals: 309 digits, the point,
// the decimals and a sign.
inline constexpr std::size_t kPdfLongestCoordinate = 313;

// Writes a coordinate in points with two decimals, the exact value rounded
// (NaN and infinities as 0.00, no "-0.00"), into at least
// kPdfLongestCoordinate bytes; returns the end. The plain routine formats
// every value through std::to_chars and is the reference of the fast one.
char *write_pdf_coordinate(char *out, double v);
char *write_pdf_coordinate_plain(char *out, double v);

// A PDF literal string: the text between parentheses with "\", "(" and ")"
// escaped and every byte outside 32..126 written as a three-digit octal
// escape, so that no text can end the string or add keys to a dictionary.
std::string pdf_literal(std::string_view text);

// Test hook: memory-mode buffers refuse to grow beyond limit bytes, as if
// memory ran out; 0 restores the normal behaviour.
void set_pdf_memory_limit_for_testing(std::size_t limit);

// ---- Outlines (pdf_outlines.cpp) ------------------------------------------------------------

// Writes the outline root and items of the document's bookmarks; returns the
// root's object number, 0 without bookmarks.
int write_pdf_outlines(PdfWriter &w);

// ---- Page content (pdf_page_content.cpp) ---------------------------------------------------

// Closes an open text object and writes a pending stroke, as every operation
// other than path building does first.
void end_pdf_text_and_path(PdfWriter &w);

// Sends the graphics state as last written (colours, width, cap, join,
// miter limit) again, after a "Q" or at the start of a page.
void resend_pdf_graphics_state(PdfWriter &w);

// Writes the "Q" of an image placement that was begun (operation 11) and
// not completed (operation 14), so that the saved states stay nested, and
// sends the graphics state again.
void close_pdf_image_placement(PdfWriter &w);

// The open document of a plot, or null.
PdfWriter *open_pdf_document(GlobalRecord *ctx);

} // namespace kavrix
