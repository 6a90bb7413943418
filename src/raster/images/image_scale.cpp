// Plotting a stored picture at a new size: bilinear scaling of the RGB and
// opacity planes into a second store, whose rows then go to the device
// through the row sink, blended where the picture has opacity.

#include <memory>

#include "raster/images/image_store.h"

namespace kavrix {

namespace {

// Source position of destination index i: the lower neighbour and the
// weight of the upper one. A single source line is used with weight 0; the
// last source line is reached as the upper neighbour with weight 1.
struct Sample {
    int low;
    double weight;
};

Sample source_sample(int i, int sourceSize, int targetSize)
{
    if (sourceSize < 2 || targetSize < 2) return {0, 0.0};
    const double t = static_cast<double>(i) * (sourceSize - 1) / (targetSize - 1);
    const int low = static_cast<int>(t);
    if (low < 0) return {0, 0.0};
    if (low >= sourceSize - 1) return {sourceSize - 2, 1.0};
    return {low, t - low};
}

// The byte of plane (bytes per pixel `depth`) at pixel (r, c), channel k.
std::uint8_t at(const std::uint8_t *plane, int width, int depth, int r, int c, int k)
{
    return plane[(static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(c)) *
                     static_cast<std::size_t>(depth) +
                 static_cast<std::size_t>(k)];
}

void scale_plane(const std::uint8_t *from, int w, int h, std::uint8_t *to, int w2, int h2,
                 int depth)
{
    const int right = w > 1 ? 1 : 0, down = h > 1 ? 1 : 0;
    std::uint8_t *out = to;
    for (int i = 0; i < h2; ++i) {
        const Sample sy = source_sample(i, h, h2);
        for (int k = 0; k < w2; ++k) {
            const Sample sx = source_sample(k, w, w2);
            const int r = sy.low, c = sx.low;
            const double fy = sy.weight, fx = sx.weight;
            for (int ch = 0; ch < depth; ++ch) {
                const double v = (1 - fy) * (1 - fx) * at(from, w, depth, r, c, ch) +
                                 (1 - fy) * fx * at(from, w, depth, r, c + right, ch) +
                                 fy * (1 - fx) * at(from, w, depth, r + down, c, ch) +
                                 fy * fx * at(from, w, depth, r + down, c + right, ch);
                *out++ = static_cast<std::uint8_t>(v);
            }
        }
    }
}

bool has_valid_alpha(const ImageStore &s)
{
    return s.alphaRows != nullptr && s.alphaUnused == 0;
}

int scale_and_plot(GlobalRecord *ctx, const ImageStore &s, int mode, int width, int height, int x,
                   int y)
{
    if (width == s.pixelWidth && height == s.pixelHeight)
        return plot_image_store(ctx, s, mode, x, y);
    if (const int status = check_picture_size(width, height); status != kReadOk) return status;
    std::unique_ptr<ImageStore> scaled = new_image_store(width, height, has_valid_alpha(s));
    if (scaled == nullptr) return kReadNoMemory;
    scaled->clipWidth = s.clipWidth;
    scaled->clipHeight = s.clipHeight;
    qqimgscl(s, *scaled);
    return plot_image_store(ctx, *scaled, mode, x, y);
}

} // namespace

int plot_image_store(GlobalRecord *ctx, const ImageStore &s, int mode, int x, int y)
{
    const ImageTarget target{mode, s.clipWidth, s.clipHeight, x, y};
    ImageRows rows(ctx, target, s.pixelWidth, s.pixelHeight);
    const bool alpha = has_valid_alpha(s);
    if (alpha && !rows.reserve_blending(s.pixelWidth)) return kReadNoMemory;
    const auto width = static_cast<std::size_t>(s.pixelWidth);
    for (int r = 0; r < s.pixelHeight; ++r) {
        const std::size_t first = static_cast<std::size_t>(r) * width;
        rows.emit(s.rgbRows.get() + 3 * first, alpha ? s.alphaRows.get() + first : nullptr, 0, r,
                  s.pixelWidth);
    }
    return kReadOk;
}

void qqimgscl(const ImageStore &from, ImageStore &to)
{
    scale_plane(from.rgbRows.get(), from.pixelWidth, from.pixelHeight, to.rgbRows.get(),
                to.pixelWidth, to.pixelHeight, 3);
    if (has_valid_alpha(from) && to.alphaRows != nullptr)
        scale_plane(from.alphaRows.get(), from.pixelWidth, from.pixelHeight, to.alphaRows.get(),
                    to.pixelWidth, to.pixelHeight, 1);
}

int qqpiscl(GlobalRecord *ctx, int mode, int width, int height, int x, int y)
{
    const ImageStore *s = ctx->raster.imageStore;
    const int status =
        s == nullptr ? kReadBadFormat : scale_and_plot(ctx, *s, mode, width, height, x, y);
    free_image_store(ctx);
    return status;
}

} // namespace kavrix
