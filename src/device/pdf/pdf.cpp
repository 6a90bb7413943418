// PDF output (device 511, extension "pdf"): the device's writer table. A plot
// is one document of pdf_document.cpp, written into the plot file or kept in
// memory for pdfbuf (pdfmod BUFF); its drawing operators are those of
// pdf_page_content.cpp.
//
// Device units are points with Y upwards. A page wider than high is written
// upright, its points turned by xjdraw, and shown turned by "/Rotate 90"; the
// MediaBox is the page picture, each side truncated plus one point.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "device/devices.h"
#include "device/out_stream.h"
#include "device/pdf/pdf_writer.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr std::size_t kMemoryStart = 512000; // first size of a memory document

enum PdfStart { kStarted = 0, kFileError = -1, kNoMemory = -2 };

int picture_side(double points)
{
    if (!(points < 2147483646.0)) return INT_MAX;
    return points > 0 ? static_cast<int>(points) + 1 : 1;
}

// Starts the document of a plot: the record (made on first use and kept for
// later plots and pdfbuf), its object tables, and the file or the memory
// buffer, in that order.
PdfStart qqpdf1(GlobalRecord *ctx, int width, int height, int mode, int rotate)
{
    DeviceFields &d = ctx->device;
    if (d.pdfWriter == nullptr) {
        d.pdfWriter = new (std::nothrow) PdfWriter{};
        if (d.pdfWriter == nullptr) return kNoMemory;
    }
    PdfWriter &w = *d.pdfWriter;
    reset_pdf_writer(w, mode, rotate, width, height);
    if (qqpdfobj(&w, -1, 0) != 0) return kNoMemory;
    w.pdfFile = nullptr;
    if (w.memoryMode) {
        w.memoryBuffer = {};
        try {
            w.memoryBuffer.reserve(kMemoryStart);
        } catch (const std::bad_alloc &) {
            (void)qqpdfobj(&w, -2, 0);
            return kNoMemory;
        }
    } else {
        if (open_plot_file(ctx, true) != 0) {
            (void)qqpdfobj(&w, -2, 0);
            return kFileError;
        }
        w.pdfFile = &d.outputFile;
    }
    return begin_pdf_document(w) ? kStarted : kNoMemory;
}

// Fills a rectangle of points in a colour of its own and sets the fill
// colour back, so that the areas filled afterwards keep the current colour.
void fill_rectangle_in(GlobalRecord *ctx, double x, double y, double width, double height, int r,
                       int g, int b)
{
    const PdfWriter &w = *ctx->device.pdfWriter;
    const int fill[3] = {w.fillRgb[0], w.fillRgb[1], w.fillRgb[2]};
    qqpdf3(ctx, r, g, b, 1);
    qqpdf4(ctx, x, y, width, height);
    if (fill[0] >= 0 && (fill[0] != r || fill[1] != g || fill[2] != b))
        qqpdf3(ctx, fill[0], fill[1], fill[2], 1);
}

bool open_pdf(GlobalRecord *ctx)
{
    const KernelFields &k = ctx->kernel;
    const double s = ctx->device.deviceScale;
    const bool turned = k.pageWidth > k.pageHeight && k.pageOrientation != 2;
    const int width = picture_side((turned ? k.pageHeight : k.pageWidth) * s);
    const int height = picture_side((turned ? k.pageWidth : k.pageHeight) * s);
    const PdfStart status = qqpdf1(ctx, width, height, k.pdfMode, turned ? 1 : 0);
    if (status == kNoMemory) warnin(ctx, 53);
    if (status != kStarted) return false;
    // The paper is black unless the screen mode keeps it white.
    const PdfWriter &w = *ctx->device.pdfWriter;
    if (ctx->device.screenMode != kReverseScreenMode)
        fill_rectangle_in(ctx, 0, 0, w.mediaWidth, w.mediaHeight, 0, 0, 0);
    return true;
}

// What reaches the writer through xjdraw: moves and draws (3, 2), line width,
// join, cap and miter limit (6 to 9), clip corners and the clip (16 to 18).
void draw_pdf(GlobalRecord *ctx, double x, double y, int mode)
{
    if (mode == 2 || mode == 3 || (mode >= 6 && mode <= 9) || (mode >= 16 && mode <= 18))
        qqpdf2(ctx, x, y, mode);
}

// Widths come in units of 0.05 mm on paper and are written in points.
void line_attribute_pdf(GlobalRecord *ctx, LineAttribute which, double value)
{
    constexpr double kPointsPerWidthUnit = 0.5 * 72.0 / 254.0;
    if (!std::isfinite(value)) return;
    switch (which) {
    case LineAttribute::Width:
        qqpdf2(ctx, value * kPointsPerWidthUnit, 0, 6);
        break;
    case LineAttribute::Join: qqpdf2(ctx, value, 0, 7); break;
    case LineAttribute::Cap: qqpdf2(ctx, value, 0, 8); break;
    case LineAttribute::MiterLimit: qqpdf2(ctx, value, 0, 9); break;
    }
}

void colour_pdf(GlobalRecord *ctx, int, int red, int green, int blue)
{
    qqpdf3(ctx, red, green, blue, 0);
    qqpdf3(ctx, red, green, blue, 1);
}

void new_page_pdf(GlobalRecord *ctx)
{
    PdfWriter *w = open_pdf_document(ctx);
    if (w == nullptr) return;
    qqpdf2(ctx, 0, 0, 4);
    if (ctx->device.screenMode == kReverseScreenMode) return;
    int r = 0, g = 0, b = 0;
    gbyt03(ctx->raster.colourTable[0], r, g, b);
    fill_rectangle_in(ctx, 0, 0, w->mediaWidth, w->mediaHeight, r, g, b);
}

void close_pdf(GlobalRecord *ctx)
{
    qqpdf2(ctx, 0, 0, 1);
}

} // namespace

bool fill_pdf_polygon(GlobalRecord *ctx, const double *xs, const double *ys, int n)
{
    if (open_pdf_document(ctx) == nullptr || xs == nullptr || ys == nullptr) return false;
    // Repeated points are left out: a line to the point just moved to would
    // be drawn as a dot and shift the first corner.
    float last_x = 0, last_y = 0;
    bool started = false;
    for (int i = 0; i < n; ++i) {
        double x = 0, y = 0;
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i]) ||
            !convert_to_device(ctx, xs[i], ys[i], x, y))
            continue;
        if (started && single_precision(x) == last_x && single_precision(y) == last_y) continue;
        qqpdf2(ctx, x, y, started ? 2 : 3);
        last_x = single_precision(x);
        last_y = single_precision(y);
        started = true;
    }
    qqpdf2(ctx, 0, 0, 5);
    return true;
}

void fill_pdf_box(GlobalRecord *ctx, double x1, double y1, double x2, double y2, int red, int green,
                  int blue)
{
    double ax = 0, ay = 0, bx = 0, by = 0;
    if (open_pdf_document(ctx) == nullptr || !convert_to_device(ctx, x1, y1, ax, ay) ||
        !convert_to_device(ctx, x2, y2, bx, by))
        return;
    fill_rectangle_in(ctx, std::min(ax, bx), std::min(ay, by), std::fabs(bx - ax),
                      std::fabs(by - ay), red, green, blue);
}

void qqpfree(GlobalRecord *ctx)
{
    if (ctx == nullptr) return;
    delete ctx->device.pdfWriter;
    ctx->device.pdfWriter = nullptr;
}

const VectorWriter pdf_writer = {
    .name = "PDF",
    .open = open_pdf,
    .draw = draw_pdf,
    .polyline = qqpdf2_polyline,
    .colour = colour_pdf,
    .filled_box = nullptr,
    .erase = nullptr,
    .new_page = new_page_pdf,
    .close = close_pdf,
    .fill_polygon = fill_pdf_polygon,
    .colour_box = fill_pdf_box,
    .line_attribute = line_attribute_pdf,
};

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int pdfbuf(char *buffer, int size)
{
    GlobalRecord *ctx = jqqlev(0, 0, "pdfbuf");
    if (ctx == nullptr) return 0;
    if (ctx->device.deviceCode != kPdfDevice) {
        qqserr(ctx, "Output format is not PDF");
        warnin(ctx, 127);
        return 0;
    }
    if ((ctx->kernel.pdfMode / 2) % 2 != 1) {
        qqserr(ctx, "Buffer output is not enabled for PDF");
        warnin(ctx, 128);
        return 0;
    }
    PdfWriter *w = ctx->device.pdfWriter;
    // A document that did not fit into memory, or that an int cannot count.
    if (w != nullptr && (w->memoryFailed || w->memoryBuffer.size() > INT_MAX)) {
        warnin(ctx, 53);
        return 0;
    }
    if (w == nullptr || w->memoryBuffer.empty()) {
        qqserr(ctx, "Internal PDF buffer is empty");
        warnin(ctx, 129);
        return 0;
    }
    const int length = static_cast<int>(w->memoryBuffer.size());
    if (size == 0) return length;
    if (size < length) {
        qqserr(ctx, "Buffer too small for PDF file");
        warnin(ctx, 130);
        return 0;
    }
    if (buffer == nullptr) {
        warnin(ctx, 2);
        return 0;
    }
    std::memcpy(buffer, w->memoryBuffer.data(), w->memoryBuffer.size());
    w->memoryBuffer = {};
    return length;
}

} // extern "C"
