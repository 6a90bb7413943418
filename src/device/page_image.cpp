// Embeds the temporary RGB raster of image mode into a PostScript or PDF
// page when image mode closes. PostScript gets an ImageType 1 (or, with a
// masked colour, ImageType 4 with white masked) dictionary image with
// ASCIIHex rows; PDF an image object drawn through the page operations.
// Placement is in plot units: X, the bottom edge Yb, width W, height H.

#include <algorithm>
#include <string>
#include <vector>

#include "device/devices.h"
#include "device/out_stream.h"
#include "device/postscript/postscript.h"
#include "kernel/global_record.h"
#include "raster/raster.h"

namespace kavrix {

namespace {

struct PageImage {
    int x0, y0, x1, y1; // pixel rectangle of the raster, inclusive
    double X, Yb, W, H; // page placement in plot units; Yb is the bottom edge
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

// The z-buffer places only what it drew, scaled from the raster onto the
// page; other images fill the image box or the whole page.
bool place_page_image(GlobalRecord *ctx, int rasterW, int rasterH, PageImage &img)
{
    const KernelFields &k = ctx->kernel;
    const RasterFields &r = ctx->raster;
    if (ctx->graf3d.zBufferImageMode == 1) {
        qqvcrp(ctx, img.x0, img.y0, img.x1, img.y1);
        if (img.x1 < img.x0 || img.y1 < img.y0) return false;
        const double sx = static_cast<double>(k.pageWidth) / std::max(rasterW - 1, 1);
        const double sy = static_cast<double>(k.pageHeight) / std::max(rasterH - 1, 1);
        img.X = sx * img.x0;
        img.W = sx * img.x1 - img.X + 1;
        const double y0 = sy * img.y0;
        img.H = sy * img.y1 - y0 + 1;
        img.Yb = y0 + img.H - 1;
        return true;
    }
    img = {0, 0, rasterW - 1, rasterH - 1, 0, 0, 0, 0};
    if (r.imageBoxSet == 1) {
        img.X = r.imageBox[0];
        img.Yb = r.imageBox[1] + r.imageBox[3] - 1.0;
        img.W = r.imageBox[2];
        img.H = r.imageBox[3];
    } else {
        img.Yb = k.pageHeight;
        img.W = k.pageWidth + 1.0;
        img.H = k.pageHeight + 1.0;
    }
    return rasterW > 0 && rasterH > 0;
}

// White is masked for z-buffer rasters unless it is kept, and whenever a
// transparent colour is set.
bool masks_white(const GlobalRecord *ctx)
{
    return (ctx->graf3d.zBufferImageMode == 1 && ctx->graf3d.noWhiteMask != 1) ||
           ctx->raster.transparentColour != -1;
}

void write_pdf_image(GlobalRecord *ctx, const PageImage &img)
{
    const KernelFields &k = ctx->kernel;
    const double s = ctx->device.deviceScale;
    // The z-buffer's start switched the mask on; kept white turns it off.
    qqpdf2(ctx, masks_white(ctx) ? 1 : 0, 0, 15);
    qqpdf2(ctx, img.width() + 0.5, img.height() + 0.5, 10);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(img.width()) * 3);
    for (int y = img.y0; y <= img.y1; ++y) {
        qqvrdr(ctx, row.data(), img.x0, y, img.width(), 1, 1);
        qqpdf7(ctx, row.data(), row.size());
    }
    qqpdf2(ctx, 0, 0, 11);
    if (k.pageHeight >= k.pageWidth || k.pageOrientation == 2) {
        qqpdf2(ctx, s * img.X, (k.pageHeight - img.Yb) * s, 12);
    } else {
        qqpdf2(ctx, s * img.Yb, s * img.X, 12);
        qqpdf2(ctx, 0, 0, 13);
    }
    qqpdf2(ctx, img.W * s, img.H * s, 14);
    qqpdf2(ctx, 0, 0, 15);
}

void ps_words(GlobalRecord *ctx, const std::string &text)
{
    qpsbuf(ctx, text.data(), static_cast<int>(text.size()));
}

void ps_line(GlobalRecord *ctx, const std::string &text)
{
    ps_words(ctx, text);
    qpsbuf(ctx, nullptr, -1);
}

void write_postscript_image(GlobalRecord *ctx, const PageImage &img)
{
    const KernelFields &k = ctx->kernel;
    const double f = ctx->device.deviceScale * kPsPointsPerUnit;
    const bool turned = k.pageWidth > k.pageHeight && k.pageOrientation != 2;
    const double tx = turned ? img.Yb * f : img.X * f;
    const double ty = turned ? img.X * f : (k.pageHeight - img.Yb) * f;
    const std::string w = format_int(img.width()), h = format_int(img.height());
    drwpsc(ctx, 0, 0, 9);
    ps_words(ctx, "/DeviceRGB setcolorspace ");
    ps_words(ctx, "gsave " + format_fixed(tx, 3) + " " + format_fixed(ty, 3) + " translate ");
    if (turned) ps_words(ctx, "90 rotate ");
    ps_line(ctx, format_fixed(img.W * f, 3) + " " + format_fixed(img.H * f, 3) + " scale ");
    ps_line(ctx, "<< ");
    if (masks_white(ctx)) {
        ps_line(ctx, "/ImageType 4 ");
        ps_line(ctx, "/MaskColor [255 255 255] ");
    } else {
        ps_line(ctx, "/ImageType 1 ");
    }
    ps_line(ctx, "/Width " + w + " ");
    ps_line(ctx, "/Height " + h + " ");
    ps_line(ctx, "/BitsPerComponent 8 ");
    ps_line(ctx, "/Decode [0 1 0 1 0 1] ");
    ps_line(ctx, "/ImageMatrix [" + w + " 0 0 " + format_int(-img.height()) + " 0 " + h + "] ");
    ps_line(ctx, "/DataSource currentfile /ASCIIHexDecode filter ");
    ps_line(ctx, ">> image ");
    static const char kHex[] = "0123456789ABCDEF";
    std::vector<std::uint8_t> row(static_cast<std::size_t>(img.width()) * 3);
    std::string hex(row.size() * 2, '0');
    for (int y = img.y0; y <= img.y1; ++y) {
        qqvrdr(ctx, row.data(), img.x0, y, img.width(), 1, 1);
        for (std::size_t i = 0; i < row.size(); ++i) {
            hex[2 * i] = kHex[row[i] >> 4];
            hex[2 * i + 1] = kHex[row[i] & 15];
        }
        ps_line(ctx, hex);
    }
    ps_line(ctx, "> grestore ");
}

} // namespace

void embed_page_image(GlobalRecord *ctx, int rasterWidth, int rasterHeight)
{
    const int code = ctx->device.deviceCode;
    if (code != kPdfDevice && !is_postscript_device(code)) return;
    PageImage img{};
    if (!place_page_image(ctx, rasterWidth, rasterHeight, img)) return;
    if (code == kPdfDevice)
        write_pdf_image(ctx, img);
    else
        write_postscript_image(ctx, img);
}

} // namespace kavrix
