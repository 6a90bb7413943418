// libFuzzer target of one image reader (chosen at build time by
// KAVRIX_FUZZ_DECODER): every input is a picture file decoded from memory
// in store mode, whose store is then cut and scaled onto the memory
// raster, and in plot mode onto the raster at an offset that puts part of
// the picture outside it. The TIFF target also runs the 5-sample loader.
// A crash, a hang, a sanitizer report or a store left behind is a finding.

#include <cstdint>
#include <cstdlib>

#include "fuzz_plot.h"
#include "kavrix.h"
#include "kernel/global_record.h"
#include "raster/readers/byte_reader.h"
#include "raster/images/image_store.h"
#include "screen/screen.h"

namespace {

constexpr int kDevice = 201; // above 100: the memory raster

void store_mode(kavrix::GlobalRecord *ctx, const std::uint8_t *data, std::size_t size, int clipW,
                int clipH)
{
    kavrix::ByteReader in(data, size);
    const int status = KAVRIX_FUZZ_DECODER(ctx, in, kavrix::ImageTarget{0, clipW, clipH, 0, 0});
    kavrix::ImageStore *s = ctx->raster.imageStore;
    if ((status == kavrix::kReadOk) != (s != nullptr)) std::abort();
    if (s == nullptr) return;
    const int w = s->pixelWidth, h = s->pixelHeight;
    if (w > 2 && h > 2) (void)kavrix::qqpiwin(ctx, 1, 1, w - 2, h - 2);
    (void)kavrix::qqpiscl(ctx, kDevice, 1 + (w * 3) % 50, 1 + (h * 5) % 40, -4, 3);
    if (ctx->raster.imageStore != nullptr) std::abort();
}

#ifdef KAVRIX_FUZZ_FIVE_SAMPLES
void five_samples(const std::uint8_t *data, std::size_t size)
{
    static std::uint16_t array[4096];
    for (int mode = -1; mode <= 5; mode += 3) {
        kavrix::ByteReader in(data, size);
        (void)kavrix::load_five_sample_tiff(in, array, 4096, mode);
    }
}
#endif

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static kavrix::GlobalRecord *ctx = kavrix::fuzz::open_silent_plot();
    const kavrix::ScreenState &raster = *ctx->screen.screenState;
    const int w = raster.pictureWidth, h = raster.pictureHeight;
    store_mode(ctx, data, size, w, h);
    kavrix::ByteReader in(data, size);
    (void)KAVRIX_FUZZ_DECODER(ctx, in, kavrix::ImageTarget{kDevice, w, h, -7, h / 2});
    if (ctx->raster.imageStore != nullptr) std::abort();
#ifdef KAVRIX_FUZZ_FIVE_SAMPLES
    five_samples(data, size);
#endif
    return 0;
}
