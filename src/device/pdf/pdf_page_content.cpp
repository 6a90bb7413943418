// PDF page content: the operators that fill a page's content streams. Paths
// from the pen's moves and draws, the even-odd fill, line attributes, clip
// rectangles in saved graphics states, colours, filled rectangles, single
// characters of the standard fonts in text objects, placed images and form
// objects (ISO 32000-1, 8 and 9).
//
// Coordinates are points with Y upwards; they are written with two decimals.
// The last path point and the clip corners are kept in single precision, and
// points are compared in it, so that the pen's doubles that print alike are
// one point; within a path, a draw written like the one before is left out.
//
// A clip is a "q" ... "Q" pair around everything drawn while it holds. "Q"
// brings back the colours, width, cap, join and miter limit of its "q", so
// after every "Q" the state as last written is sent again.

#include <algorithm>
#include <charconv>
#include <cmath>

#include "device/out_stream.h"
#include "device/pdf/pdf_writer.h"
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

} // namespace

char *write_pdf_coordinate_plain(char *out, double v)
{
    if (!std::isfinite(v)) v = 0.0;
    const auto result =
        std::to_chars(out, out + kPdfLongestCoordinate, v, std::chars_format::fixed, 2);
    if (result.ec != std::errc()) return std::copy_n("0.00", 4, out);
    // A value that rounds to zero is written without its sign.
    if (*out == '-' &&
        std::all_of(out + 1, result.ptr, [](char c) { return c == '0' || c == '.'; }))
        return std::copy(out + 1, result.ptr, out);
    return result.ptr;
}

namespace {

// Page coordinates are written a million times for a dense curve: they are
// rounded to hundredths in integers here. The product v * 100 lies within
// 2e-5 of the exact one below 1e9, so its rounding is the exact one unless it
// is near a half; those, and anything larger, go the plain way.
bool pdf_hundredths(double v, long long &n)
{
    if (!(std::fabs(v) < 1e9)) return false;
    const double hundredths = v * 100.0;
    // floor(hundredths + 0.5) in integers, exact in this range and a few
    // instructions where std::floor takes two dozen without SSE4.1.
    const double shifted = hundredths + 0.5;
    long long whole = static_cast<long long>(shifted);
    if (static_cast<double>(whole) > shifted) --whole;
    if (std::fabs(std::fabs(hundredths - static_cast<double>(whole)) - 0.5) < 1e-3) return false;
    n = whole;
    return true;
}

// Writes n hundredths as a decimal with two places.
char *write_hundredths(char *out, long long n)
{
    if (n < 0) {
        *out++ = '-';
        n = -n;
    }
    // The digits by hand: std::to_chars for integers would export a
    // template of the standard library from ours.
    char digits[20];
    int count = 0;
    for (long long whole = n / 100; count == 0 || whole > 0; whole /= 10)
        digits[count++] = static_cast<char>('0' + whole % 10);
    while (count > 0) *out++ = digits[--count];
    const auto cents = static_cast<int>(n % 100);
    *out++ = '.';
    *out++ = static_cast<char>('0' + cents / 10);
    *out++ = static_cast<char>('0' + cents % 10);
    return out;
}

} // namespace

char *write_pdf_coordinate(char *out, double v)
{
    long long n = 0;
    if (!pdf_hundredths(v, n)) return write_pdf_coordinate_plain(out, v);
    return write_hundredths(out, n);
}

namespace {

char *put_point(char *out, double x, double y)
{
    out = write_pdf_coordinate(out, x);
    *out++ = ' ';
    return write_pdf_coordinate(out, y);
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

// Writes "x y l", after "x y m" of the move that starts the path when
// move is set. Lines are the bulk of a page: the records are built in place,
// apart from line_to, whose calls mostly end before anything is written.
[[gnu::noinline]] void write_line_record(PdfWriter &w, bool move, double move_x, double move_y,
                                         double x, double y)
{
    char text[4 * kPdfLongestCoordinate + 16];
    char *at = text;
    if (move) {
        at = put_point(at, move_x, move_y);
        at = std::copy_n(" m\n", 3, at);
    }
    at = put_point(at, x, y);
    at = std::copy_n(" l\n", 3, at);
    pdf_write(w, std::string_view(text, static_cast<std::size_t>(at - text)));
}

// Writes "x y l" for a point rounded to hundredths on the fast way: these
// are the digits write_pdf_coordinate gives for it.
void write_hundredths_draw(PdfWriter &w, const long long p[2])
{
    char text[64];
    char *at = write_hundredths(text, p[0]);
    *at++ = ' ';
    at = write_hundredths(at, p[1]);
    at = std::copy_n(" l\n", 3, at);
    pdf_write(w, std::string_view(text, static_cast<std::size_t>(at - text)));
}

// Writes the draw held back by line_to, which becomes the point that later
// draws are compared with.
void write_held_draw(PdfWriter &w)
{
    if (!w.drawHeld) return;
    w.drawHeld = false;
    write_hundredths_draw(w, w.heldHundredths);
    w.writtenRounded = true;
    w.writtenHundredths[0] = w.heldHundredths[0];
    w.writtenHundredths[1] = w.heldHundredths[1];
}

void end_path(PdfWriter &w)
{
    write_held_draw(w);
    if (w.strokePending) pdf_write(w, "S\n");
    w.strokePending = false;
    w.pathState = kMoveTo;
}

// Whether b lies on the way from a to c, in the same direction: then a
// polyline a-b-c is the segment a-c. Exact in integers; steps too long to
// multiply without overflow are never merged.
bool on_the_way(const long long a[2], const long long b[2], const long long c[2])
{
    const long long limit = 1LL << 30;
    const long long ux = b[0] - a[0], uy = b[1] - a[1], vx = c[0] - b[0], vy = c[1] - b[1];
    for (const long long d : {ux, uy, vx, vy})
        if (d <= -limit || d >= limit) return false;
    return ux * vy == uy * vx && ux * vx + uy * vy > 0;
}

// Holds back the draw to p, writing the draw held before when the path
// turns there.
void hold_draw(PdfWriter &w, const long long p[2])
{
    if (w.drawHeld && !on_the_way(w.writtenHundredths, w.heldHundredths, p)) write_held_draw(w);
    w.drawHeld = true;
    w.heldHundredths[0] = p[0];
    w.heldHundredths[1] = p[1];
}

void record_written_draw(PdfWriter &w, bool rounded, const long long p[2])
{
    w.writtenRounded = rounded;
    w.writtenHundredths[0] = p[0];
    w.writtenHundredths[1] = p[1];
    w.strokePending = true;
    w.pathState = kDrawTo;
}

// The first draw after a move is written at once with the move, as it may
// be the dot: on the moved-to point it becomes a horizontal segment.
void start_path(PdfWriter &w, double x, double y)
{
    const auto fx = single_precision(x), fy = single_precision(y);
    const double s = fx == w.lastX && fy == w.lastY ? kDotHalf : 0;
    const float move_x = w.lastX, move_y = w.lastY;
    w.lastX = fx;
    w.lastY = fy;
    long long p[2] = {0, 0};
    const bool rounded = pdf_hundredths(x + s, p[0]) && pdf_hundredths(y, p[1]);
    write_held_draw(w);
    write_line_record(w, true, static_cast<double>(move_x) - s, move_y, x + s, y);
    record_written_draw(w, rounded, p);
}

// A draw within a path to (x, y), whose hundredths p hold when rounded.
inline void continue_path_rounded(PdfWriter &w, double x, double y, bool rounded,
                                  const long long p[2])
{
    const bool comparable = rounded && w.writtenRounded;
    const long long *last = w.drawHeld ? w.heldHundredths : w.writtenHundredths;
    if (comparable && p[0] == last[0] && p[1] == last[1]) {
        // All such a draw changes is the point that later draws are
        // compared with, equal to the last in single precision or not;
        // rounded values lie within 1e9 and need no clamps.
        w.lastX = static_cast<float>(x);
        w.lastY = static_cast<float>(y);
        return;
    }
    const auto fx = single_precision(x), fy = single_precision(y);
    if (fx == w.lastX && fy == w.lastY) return;
    w.lastX = fx;
    w.lastY = fy;
    if (comparable) {
        hold_draw(w, p);
        return;
    }
    write_held_draw(w);
    write_line_record(w, false, 0, 0, x, y);
    record_written_draw(w, rounded, p);
}

void continue_path(PdfWriter &w, double x, double y)
{
    long long p[2] = {0, 0};
    const bool rounded = pdf_hundredths(x, p[0]) && pdf_hundredths(y, p[1]);
    continue_path_rounded(w, x, y, rounded, p);
}

// pdf_hundredths of n values without a branch per value, for the long runs
// of a dense curve; ok[i] is false where pdf_hundredths refuses. Adding and
// taking away 1.5 * 2^52 rounds to the nearest integer, which is
// floor(h + 0.5) wherever h is not near a half, and near a half both refuse.
void hundredths_of(const double *v, int n, long long *out, bool *ok)
{
    constexpr double kRounder = 6755399441055744.0;
    for (int i = 0; i < n; ++i) {
        const bool in_range = std::fabs(v[i]) < 1e9;
        const double h = (in_range ? v[i] : 0.0) * 100.0;
        const double r = (h + kRounder) - kRounder;
        ok[i] = in_range & (std::fabs(std::fabs(h - r) - 0.5) >= 1e-3);
        out[i] = static_cast<long long>(r);
    }
}

// The fields of a path that continue_path reads and changes, held in
// locals while a run goes through the common draws.
struct PathState {
    float lastX, lastY;
    bool drawHeld, writtenRounded;
    long long held[2], written[2];

    explicit PathState(const PdfWriter &w)
        : lastX(w.lastX), lastY(w.lastY), drawHeld(w.drawHeld), writtenRounded(w.writtenRounded),
          held{w.heldHundredths[0], w.heldHundredths[1]},
          written{w.writtenHundredths[0], w.writtenHundredths[1]}
    {
    }
    void store(PdfWriter &w) const
    {
        w.lastX = lastX;
        w.lastY = lastY;
        w.drawHeld = drawHeld;
        w.writtenRounded = writtenRounded;
        std::copy_n(held, 2, w.heldHundredths);
        std::copy_n(written, 2, w.writtenHundredths);
    }
};

// continue_path for each point of a run, the rounding done first. The
// common draws, a rounded point after a rounded written one, are decided on
// the state in locals; any other goes through continue_path_rounded. A
// rounded value is finite and below 1e9, so its single precision is a cast.
void continue_path_run(PdfWriter &w, const double *xs, const double *ys, int n)
{
    constexpr int kChunk = 128;
    long long hx[kChunk], hy[kChunk];
    bool x_ok[kChunk], y_ok[kChunk];
    for (int start = 0; start < n; start += kChunk) {
        const int m = std::min(kChunk, n - start);
        hundredths_of(xs + start, m, hx, x_ok);
        hundredths_of(ys + start, m, hy, y_ok);
        PathState path(w);
        for (int i = 0; i < m; ++i) {
            const double x = xs[start + i], y = ys[start + i];
            const long long p[2] = {hx[i], hy[i]};
            if (!x_ok[i] || !y_ok[i] || !path.writtenRounded) {
                path.store(w);
                continue_path_rounded(w, x, y, x_ok[i] && y_ok[i], p);
                path = PathState(w);
                continue;
            }
            const long long *last = path.drawHeld ? path.held : path.written;
            const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
            if (p[0] == last[0] && p[1] == last[1]) {
                path.lastX = fx;
                path.lastY = fy;
                continue;
            }
            if (fx == path.lastX && fy == path.lastY) continue;
            path.lastX = fx;
            path.lastY = fy;
            if (path.drawHeld && !on_the_way(path.written, path.held, p)) {
                write_hundredths_draw(w, path.held);
                std::copy_n(path.held, 2, path.written);
            }
            path.drawHeld = true;
            std::copy_n(p, 2, path.held);
        }
        path.store(w);
    }
}

// Dense data put many draws on one written point, and many written points
// in a row on one straight line (a million-point curve has three draws to a
// hundredth of a point, and a third of what is left runs straight on).
// Within a path such draws add nothing to what a reader strokes or fills, but
// their bytes cost writing and deflating: a draw is held back until the next
// one shows whether it turns, and draws that neither move nor turn are left
// out. All of this is in the written hundredths of a point, so the path as
// written is the path given. A draw right after a move is written at once, as
// it may be the dot; points off the fast rounding are always written.
void line_to(PdfWriter &w, double x, double y)
{
    if (w.pathState == kDrawTo)
        continue_path(w, x, y);
    else
        start_path(w, x, y);
}

// line_to as one function, point by point in the order of the rules: the
// reference of start_path and continue_path, which decide the common draws
// sooner. Tests select it through the record's fastPathsOff.
void line_to_plain(PdfWriter &w, double x, double y)
{
    const auto fx = single_precision(x), fy = single_precision(y);
    double s = 0;
    if (fx == w.lastX && fy == w.lastY) {
        if (w.pathState == kDrawTo) return;
        s = kDotHalf;
    }
    const float move_x = w.lastX, move_y = w.lastY;
    w.lastX = fx;
    w.lastY = fy;
    long long p[2] = {0, 0};
    const bool rounded = pdf_hundredths(x + s, p[0]) && pdf_hundredths(y, p[1]);
    if (w.pathState == kDrawTo && rounded && w.writtenRounded) {
        const long long *last = w.drawHeld ? w.heldHundredths : w.writtenHundredths;
        if (p[0] == last[0] && p[1] == last[1]) return;
        hold_draw(w, p);
        return;
    }
    write_held_draw(w);
    write_line_record(w, w.pathState == kMoveTo, static_cast<double>(move_x) - s, move_y, x + s, y);
    record_written_draw(w, rounded, p);
}

void fill_path(PdfWriter &w)
{
    // Without a path "h f*" would close nothing; readers reject it.
    if (!w.strokePending) return;
    write_held_draw(w);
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
    close_pdf_image_placement(w);
    end_pdf_content(w);
    w.imageWidth = truncate_to_int(width);
    w.imageHeight = truncate_to_int(height);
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
    // The clip's "q" must not close inside an image placement's.
    close_pdf_image_placement(w);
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

void close_pdf_image_placement(PdfWriter &w)
{
    if (!w.imageStateOpen) return;
    pdf_write(w, "Q\n");
    w.imageStateOpen = false;
    resend_pdf_graphics_state(w);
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
        if (ctx->device.fastPathsOff == 0)
            line_to(w, x, y);
        else
            line_to_plain(w, x, y);
        break;
    case kMoveTo:
        w.lastX = single_precision(x);
        w.lastY = single_precision(y);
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
        w.clipRect[0] = single_precision(x);
        w.clipRect[1] = single_precision(y);
        break;
    case 17:
        w.clipRect[2] = single_precision(x);
        w.clipRect[3] = single_precision(y);
        break;
    case 18:
        clip(w, x);
        break;
    default:
        break;
    }
}

void qqpdf2_polyline(GlobalRecord *ctx, const double *xs, const double *ys, int n)
{
    if (n < 1) return;
    qqpdf2(ctx, xs[0], ys[0], kMoveTo);
    PdfWriter *writer = open_pdf_document(ctx);
    if (writer == nullptr) return;
    // After the move no text object is open, so each draw is all that
    // operation 2 does.
    if (ctx->device.fastPathsOff != 0) {
        for (int i = 1; i < n; ++i) line_to_plain(*writer, xs[i], ys[i]);
        return;
    }
    int i = 1;
    for (; i < n && writer->pathState != kDrawTo; ++i) line_to(*writer, xs[i], ys[i]);
    continue_path_run(*writer, xs + i, ys + i, n - i);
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
               format_int(truncate_to_int(m.widthFactor * 100)) + " Tz\n";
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
    write_held_draw(*writer);
    qqpdfbuf(writer, bytes, static_cast<long long>(length));
}

int qqpdf8(GlobalRecord *ctx, const unsigned char *content, std::size_t length, double x0,
           double y0, double w_box, double h_box, double px, double py, double pw, double ph,
           int compress, int rotate)
{
    PdfWriter *writer = open_pdf_document(ctx);
    if (writer == nullptr) return 1;
    // A box or a place without area would make the placing matrix singular.
    if (!(w_box > 0) || !(h_box > 0) || (content == nullptr && length > 0)) return 1;
    const bool turned = rotate == 1;
    const float f = std::min(single_precision(pw / (turned ? h_box : w_box)),
                             single_precision(ph / (turned ? w_box : h_box)));
    if (!(f > 0) || !std::isfinite(f)) return 1;
    PdfWriter &w = *writer;
    end_pdf_text_and_path(w);
    // A form is an object of its own: no stream may be open around it.
    end_pdf_image(w);
    end_pdf_content(w);
    ++w.formCount;
    begin_pdf_object(w, w.nextObject, kPdfForm);
    std::string head = "<< /Type /XObject /Subtype /Form\n   /FormType 1\n   /BBox [" +
                       format_int(trunc_to_int(x0)) + " " + format_int(trunc_to_int(y0)) + " " +
                       format_int(trunc_to_int(x0 + w_box)) + " " +
                       format_int(trunc_to_int(y0 + h_box)) +
                       "]\n   /Matrix [1 0 0 1 0 0]\n   /Resources << /ProcSet [/PDF] >>\n";
    DeflateArea packed;
    std::size_t packed_size = 0;
    const bool deflated = compress == 1 && deflate_bytes(w, content, length, packed, packed_size);
    const unsigned char *data = deflated ? packed.bytes.get() : content;
    const std::size_t size = deflated ? packed_size : length;
    head += "   /Length " + std::to_string(size);
    head += deflated ? "\n   /Filter /FlateDecode\n>>\n" : (compress == 1 ? " >>\n" : "\n>>\n");
    pdf_write(w, head + "stream\n");
    if (size > 0) qqpdfbuf(&w, data, static_cast<long long>(size));
    pdf_write(w, "\nendstream\nendobj\n");

    // The scale keeps six decimals: a large form drawn small must not
    // collapse to a zero matrix.
    const std::string scale = format_fixed(f, 6);
    begin_pdf_content(w);
    pdf_write(w, "q\n1 0 0 1 " + two(px - x0) + " " + two(turned ? py - y0 + ph : py - y0) +
                     " cm\n" + (turned ? "0 -1 1 0 0 0 cm\n" : "1 0 0 1 0 0 cm\n") + scale +
                     " 0 0 " + scale + " 0 0 cm\n/Form" + format_int(w.formCount) + " Do\nQ\n");
    return 0;
}

} // namespace kavrix
