// The raster PDF writer: a one-page PDF 1.3 file whose page shows the
// picture as an RGB image, scaled to fit and turned by 90 degrees when it is
// wider than high. The document goes through a PDF writer of its own on the
// open file, so the thread's vector PDF output is not touched.
//
// Objects in file order: the first content stream (line width, cap and
// join), the image, the content stream that places it
//   q, 1 0 0 1 a 0 cm, [0 1 -1 0 0 0 cm], sx 0 0 sy 0 0 cm, /Image1 Do, Q
// the page (MediaBox round(P k) x round(Q k)), then the page tree, the
// catalog, the information object, the cross-reference table and trailer.

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "device/device.h"
#include "raster/picture_rows.h"
#include "raster/raster_page.h"

namespace kavrix {

namespace {

struct PdfWriterRelease {
    void operator()(PdfWriter *w) const
    {
        (void)qqpdfobj(w, -2, 0);
        destroy_pdf_writer(w);
    }
};
using PdfWriterHandle = std::unique_ptr<PdfWriter, PdfWriterRelease>;

void write_text(PdfWriter *w, const std::string &text)
{
    qqpdfbuf(w, text.data(), static_cast<long long>(text.size()));
}

std::string placement(const RasterPage &page)
{
    const double k = kPointsPerHalfUnit;
    std::string text = "q\n1 0 0 1 " + fixed_decimals(page.landscape ? page.width * k : 0.0, 2) +
                       " " + fixed_decimals(0.0, 2) + " cm\n";
    if (page.landscape) text += "0 1 -1 0 0 0 cm\n";
    text += fixed_decimals(page.scaleX, 2) + " 0 0 " + fixed_decimals(page.scaleY, 2) + " 0 0 cm\n";
    return text + "/Image1 Do\nQ\n";
}

} // namespace

int qqppdf(GlobalRecord *ctx, const RasterPicture &p, const RasterSettings &s, RasterSink &sink)
{
    if (p.width < 1 || p.height < 1) return kWriteNoMemory;
    if (sink.file() == nullptr) return kWriteFileError;
    const RasterPage page = raster_page(p, s);
    const double k = kPointsPerHalfUnit;
    std::vector<std::uint8_t> rgb;
    try {
        rgb.assign(3 * static_cast<std::size_t>(p.width), 0);
    } catch (const std::bad_alloc &) {
        return kWriteNoMemory;
    }
    // The file is written even when the plot keeps its PDF in memory: a
    // raster PDF is always a file.
    OutStream out{sink.file(), 0};
    // The MediaBox in whole points, rounded.
    PdfWriterHandle w(create_pdf_writer(&out, s.pdfMode & 1, 0, trunc_to_int(page.width * k),
                                        trunc_to_int(page.height * k)));
    if (w == nullptr || qqpdfobj(w.get(), -1, 0) != 0) return kWriteNoMemory;
    write_text(w.get(), "%PDF-1.3\n");
    qqpdfadd(w.get(), 1, 1);
    write_text(w.get(), "0.709 w\n2 J\n2 j\n");
    qqpdfadd(w.get(), 1, 2);

    set_pdf_image_size(w.get(), p.width, p.height);
    qqpdfadd(w.get(), 5, 1);
    for (int r = 0; r < p.height && out.error == 0; ++r) {
        read_rgb_row(ctx, p, r, rgb.data());
        qqpdfbuf(w.get(), rgb.data(), static_cast<long long>(rgb.size()));
    }
    qqpdfadd(w.get(), 5, 2);

    qqpdfadd(w.get(), 1, 1);
    write_text(w.get(), placement(page));
    qqpdfadd(w.get(), 1, 2);
    qqpdfadd(w.get(), 3, 0);
    qqpdfadd(w.get(), 4, 0);
    if (out.error != 0) sink.fail();
    return kWriteOk;
}

} // namespace kavrix
