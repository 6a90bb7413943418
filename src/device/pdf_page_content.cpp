// PDF page content: the operators that fill a page's content streams. Paths
// from the pen's moves and draws, the even-odd fill, line attributes, clip
// rectangles in saved graphics states, colours, filled rectangles, single
// characters of the standard fonts in text objects, placed images and form
// objects (ISO 32000-1, 8 and 9).
//
// Coordinates are points with Y upwards; they are written with two decimals.
// The last path point and the clip corners are kept in single precision, and
// points are compared in it, so that the pen's doubles that print alike are
// one point.
//
// A clip is a "q" ... "Q" pair around everything drawn while it holds. "Q"
// brings back the colours, width, cap, join and miter limit of its "q", so
// after every "Q" the state as last written is sent again.

#include <algorithm>
#include <cmath>

#include "device/out_stream.h"
#include "device/pdf_writer.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// A zero-length segment right after a move is drawn 0.708 points long, so
// that a dot shows; 0.354 is its half, both in single precision.
constexpr double kDotHalf = 0.3540000021457672;
constexpr double kDotLength = 0.7080000042915344;
constexpr double kRectangleMinimum = 0.01;

constexpr int kDrawTo = 2, kMoveTo = 3;

// The library's codes 127..187 as WinAnsi (Latin-1) codes.
constexpr unsigned char kLatin1[61] = {
    196, 214, 220, 228, 246, 252, 223, 197, 216, 198, 229, 248, 230, 209, 241, 199,
    231, 203, 207, 235, 239, 193, 201, 205, 211, 218, 225, 233, 237, 243, 250, 192,
    200, 204, 210, 217, 224, 232, 236, 242, 249, 194, 202, 206, 212, 219, 226, 234,
    238, 244, 251, 195, 227, 213, 245, 221, 253, 255, 161, 191, 169};

std::string two(double v)
{
    return format_fixed(v, 2);
}

// Truncation toward zero, limited to the int range.
int truncated(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

int clamped_code(double v, int low, int high)
{
    return std::clamp(trunc_to_int(v), low, high);
}

std::string component(int c)
{
    if (c <= 0) return "0 ";
    if (c >= 255) return "1 ";
    return format_fixed(c / 255.0, 3, 5) + " ";
}

std::string colour_operator(const int rgb[3], bool fill)
{
    return component(rgb[0]) + component(rgb[1]) + component(rgb[2]) + (fill ? "rg\n" : "RG\n");
}

void end_text_object(PdfWriter &w)
{
    if (!w.textObjectOpen) return;
    pdf_write(w, "ET\n");
    w.textObjectOpen = false;
}

void end_path(PdfWriter &w)
{
    if (w.strokePending) pdf_write(w, "S\n");
    w.strokePending = false;
    w.pathState = kMoveTo;
}

void line_to(PdfWriter &w, double x, double y)
{
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    double s = 0;
    if (fx == w.lastX && fy == w.lastY) {
        if (w.pathState == kDrawTo) return;
        s = kDotHalf;
    }
    std::string text;
    if (w.pathState == kMoveTo)
        text = two(static_cast<double>(w.lastX) - s) + " " + two(w.lastY) + " m\n";
    pdf_write(w, text + two(x + s) + " " + two(y) + " l\n");
    w.strokePending = true;
    w.lastX = fx;
    w.lastY = fy;
    w.pathState = kDrawTo;
}

void fill_path(PdfWriter &w)
{
    // Without a path "h f*" would close nothing; readers reject it.
    if (!w.strokePending) return;
    pdf_write(w, "h\nf*\n");
    w.strokePending = false;
}

void set_line_width(PdfWriter &w, double x)
{
    w.lineWidth = std::max(x, 0.0);
    pdf_write(w, format_fixed(w.lineWidth, 3) + " w\n");
}

void set_line_join(PdfWriter &w, int code)
{
    w.lineJoin = code;
    pdf_write(w, format_int(code) + " j\n");
}

void set_line_cap(PdfWriter &w, int code)
{
    w.lineCap = code;
    pdf_write(w, format_int(code) + " J\n");
}

void set_miter_limit(PdfWriter &w, double x)
{
    // Limits below 1 have no meaning; readers refuse them.
    w.miterLimit = std::max(x, 1.0);
    pdf_write(w, format_fixed(w.miterLimit, 3) + " M\n");
}

void begin_image(PdfWriter &w, double width, double height)
{
    end_pdf_content(w);
    w.imageWidth = truncated(width);
    w.imageHeight = truncated(height);
    begin_pdf_image(w);
}

void end_image(PdfWriter &w)
{
    if (!w.streamOpen || w.streamKind != kPdfImage) return;
    end_pdf_image(w);
    begin_pdf_content(w);
    pdf_write(w, "q\n");
    w.imageStateOpen = true;
}

// Position, rotation and size of an image only transform inside the "q" of
// its placement; outside it they would move everything drawn afterwards.
void place_image(PdfWriter &w, double x, double y, int operation)
{
    if (!w.imageStateOpen) return;
    switch (operation) {
    case 12:
        pdf_write(w, "1 0 0 1 " + two(x) + " " + two(y) + " cm\n");
        break;
    case 13:
        pdf_write(w, "0 1 -1 0 0 0 cm\n");
        break;
    default:
        pdf_write(w, two(x) + " 0 0 " + two(y) + " 0 0 cm\n/Image" + format_int(w.imageCount) +
                         " Do\nQ\n");
        w.imageStateOpen = false;
        break;
    }
}

void clip(PdfWriter &w, double x)
{
    if (trunc_to_int(x) != 0) {
        if (w.clipActive) {
            pdf_write(w, "Q\n");
            resend_pdf_graphics_state(w);
        }
        w.clipActive = false;
        return;
    }
    if (w.clipActive) {
        pdf_write(w, "Q\n");
        resend_pdf_graphics_state(w);
    }
    const float *r = w.clipRect;
    pdf_write(w, "q\n" + two(r[0]) + " " + two(r[1]) + " m\n" + two(r[2]) + " " + two(r[1]) +
                     " l\n" + two(r[2]) + " " + two(r[3]) + " l\n" + two(r[0]) + " " + two(r[3]) +
                     " l\nh W n\n");
    w.clipActive = true;
}

// One character as a PDF string: the library's codes 127..187 through the
// Latin-1 table, higher codes as a blank, and every byte outside 32..126 as
// well as "(", ")" and "\" as an octal escape.
std::string character_string(int code)
{
    int c = code;
    if (c > 126) c = c <= 187 ? kLatin1[c - 127] : ' ';
    if (c < 0) c = ' ';
    if (c >= 32 && c <= 126 && c != '(' && c != ')' && c != '\\')
        return std::string("(") + static_cast<char>(c) + ") Tj\n";
    const char octal[] = {'(',
                          '\\',
                          static_cast<char>('0' + (c >> 6)),
                          static_cast<char>('0' + ((c >> 3) & 7)),
                          static_cast<char>('0' + (c & 7)),
                          ')',
                          '\0'};
    return std::string(octal) + " Tj\n";
}

} // namespace

void end_pdf_text_and_path(PdfWriter &w)
{
    end_text_object(w);
    end_path(w);
}

void resend_pdf_graphics_state(PdfWriter &w)
{
    std::string text;
    if (w.strokeRgb[0] >= 0) text += colour_operator(w.strokeRgb, false);
    if (w.fillRgb[0] >= 0) text += colour_operator(w.fillRgb, true);
    if (w.lineWidth >= 0) text += format_fixed(w.lineWidth, 3) + " w\n";
    if (w.lineCap >= 0) text += format_int(w.lineCap) + " J\n";
    if (w.lineJoin >= 0) text += format_int(w.lineJoin) + " j\n";
    if (w.miterLimit >= 0) text += format_fixed(w.miterLimit, 3) + " M\n";
    pdf_write(w, text);
}

PdfWriter *open_pdf_document(GlobalRecord *ctx)
{
    PdfWriter *w = ctx->device.pdfWriter;
    return w != nullptr && w->documentOpen ? w : nullptr;
}

void qqpdf2(GlobalRecord *ctx, double x, double y, int operation)
{
    PdfWriter *writer = open_pdf_document(ctx);
    if (writer == nullptr) return;
    PdfWriter &w = *writer;
    end_text_object(w);
    if (operation != kDrawTo && operation != 5) end_path(w);
    switch (operation) {
    case 1:
        finish_pdf_document(w);
        break;
    case kDrawTo:
        line_to(w, x, y);
        break;
    case kMoveTo:
        w.lastX = static_cast<float>(x);
        w.lastY = static_cast<float>(y);
        w.pathState = kMoveTo;
        break;
    case 4:
        begin_next_pdf_page(w);
        break;
    case 5:
        fill_path(w);
        break;
    case 6:
        set_line_width(w, x);
        break;
    case 7:
        set_line_join(w, clamped_code(x, 0, 2));
        break;
    case 8:
        set_line_cap(w, clamped_code(x, 0, 2));
        break;
    case 9:
        set_miter_limit(w, x);
        break;
    case 10:
        begin_image(w, x, y);
        break;
    case 11:
        end_image(w);
        break;
    case 12:
    case 13:
    case 14:
        place_image(w, x, y, operation);
        break;
    case 15:
        w.imageMask = trunc_to_int(x);
        break;
    case 16:
        w.clipRect[0] = static_cast<float>(x);
        w.clipRect[1] = static_cast<float>(y);
        break;
    case 17:
        w.clipRect[2] = static_cast<float>(x);
        w.clipRect[3] = static_cast<float>(y);
        break;
    case 18:
        clip(w, x);
        break;
    default:
        break;
    }
}

void qqpdf3(GlobalRecord *ctx, int r, int g, int b, int mode)
{
    PdfWriter *writer = open_pdf_document(ctx);
    if (writer == nullptr) return;
    PdfWriter &w = *writer;
    end_path(w);
    end_text_object(w);
    const bool fill = mode == 1;
    int *rgb = fill ? w.fillRgb : w.strokeRgb;
    rgb[0] = std::clamp(r, 0, 255);
    rgb[1] = std::clamp(g, 0, 255);
    rgb[2] = std::clamp(b, 0, 255);
    pdf_write(w, colour_operator(rgb, fill));
}

void qqpdf4(GlobalRecord *ctx, double x, double y, double width, double height)
{
    PdfWriter *writer = open_pdf_document(ctx);
    if (writer == nullptr) return;
    PdfWriter &w = *writer;
    // A pending path would be filled with the rectangle.
    end_pdf_text_and_path(w);
    if (std::fabs(width) < kRectangleMinimum) {
        width = kDotLength;
        x -= kDotHalf;
    }
    if (std::fabs(height) < kRectangleMinimum) {
        height = kDotLength;
        y -= kDotHalf;
    }
    pdf_write(w, two(x) + " " + two(y) + " " + two(width) + " " + two(height) + " re\nf\n");
}

void qqpdf5(GlobalRecord *ctx, int code, const PdfTextMatrix &m, double angle, int font, int size)
{
    PdfWriter *writer = open_pdf_document(ctx);
    if (writer == nullptr || font < 0 || font >= kPdfFontCount) return;
    PdfWriter &w = *writer;
    end_path(w);
    if (w.textObjectOpen && (w.textFont != font || w.textSize != size)) end_text_object(w);
    w.textFont = font;
    w.textSize = size;
    w.textUsed = true;
    if (w.fontState[font] == 0) w.fontState[font] = 1;
    std::string text;
    if (!w.textObjectOpen) {
        // The width factor is set once per text object: its characters
        // share the horizontal scaling of the first.
        text = "BT\n/F" + format_int(font + 1) + " " + format_fixed(size / 10.0, 1) + " Tf\n" +
               format_int(truncated(m.widthFactor * 100)) + " Tz\n";
        w.textObjectOpen = true;
    }
    if (angle == 0)
        text += "1 0 0 1";
    else if (angle == 90)
        text += "0 1 -1 0";
    else
        text += two(m.a) + " " + two(m.b) + " " + two(m.c) + " " + two(m.d);
    text += " " + two(m.x) + " " + two(m.y) + " Tm\n";
    pdf_write(w, text + character_string(code));
}

void qqpdf7(GlobalRecord *ctx, const unsigned char *bytes, std::size_t length)
{
    PdfWriter *writer = open_pdf_document(ctx);
    if (writer == nullptr || bytes == nullptr) return;
    qqpdfbuf(writer, bytes, static_cast<long long>(length));
}

int qqpdf8(GlobalRecord *ctx, const unsigned char *content, std::size_t length, double x0,
           double y0, double w_box, double h_box, double px, double py, double pw, double ph,
           int compress, int rotate)
{
    PdfWriter *writer = open_pdf_document(ctx);
    if (writer == nullptr) return 1;
    // A box without area would make the placing matrix singular.
    const bool turned = rotate == 1;
    const float f = std::min(static_cast<float>(pw / (turned ? h_box : w_box)),
                             static_cast<float>(ph / (turned ? w_box : h_box)));
    if (!(w_box > 0) || !(h_box > 0) || !std::isfinite(f) || (content == nullptr && length > 0))
        return 1;
    PdfWriter &w = *writer;
    end_pdf_text_and_path(w);
    end_pdf_content(w);
    ++w.formCount;
    begin_pdf_object(w, w.nextObject, kPdfForm);
    std::string head = "<< /Type /XObject /Subtype /Form\n   /FormType 1\n   /BBox [" +
                       format_int(trunc_to_int(x0)) + " " + format_int(trunc_to_int(y0)) + " " +
                       format_int(trunc_to_int(x0 + w_box)) + " " +
                       format_int(trunc_to_int(y0 + h_box)) +
                       "]\n   /Matrix [1 0 0 1 0 0]\n   /Resources << /ProcSet [/PDF] >>\n";
    std::vector<unsigned char> packed;
    const bool deflated = compress == 1 && deflate_bytes(content, length, packed);
    const unsigned char *data = deflated ? packed.data() : content;
    const std::size_t size = deflated ? packed.size() : length;
    head += "   /Length " + std::to_string(size);
    head += deflated ? "\n   /Filter /FlateDecode\n>>\n" : (compress == 1 ? " >>\n" : "\n>>\n");
    pdf_write(w, head + "stream\n");
    if (size > 0) qqpdfbuf(&w, data, static_cast<long long>(size));
    pdf_write(w, "\nendstream\nendobj\n");

    begin_pdf_content(w);
    pdf_write(w, "q\n1 0 0 1 " + two(px - x0) + " " + two(turned ? py - y0 + ph : py - y0) +
                     " cm\n" + (turned ? "0 -1 1 0 0 0 cm\n" : "1 0 0 1 0 0 cm\n") + two(f) +
                     " 0 0 " + two(f) + " 0 0 cm\n/Form" + format_int(w.formCount) + " Do\nQ\n");
    return 0;
}

} // namespace kavrix
