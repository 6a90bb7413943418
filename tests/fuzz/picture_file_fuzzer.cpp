// libFuzzer target of the reader of the library's picture file (wimage):
// every input is read from memory into an index raster and into an RGB
// raster. A crash, a hang, a sanitizer report or a status outside the
// reader's is a finding.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_plot.h"
#include "raster/raster.h"
#include "screen/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static kavrix::GlobalRecord *ctx = kavrix::fuzz::open_silent_plot();
    if (size == 0) return 0;
    for (int rgb : {0, 1}) {
        int w = 40, h = 30;
        if (kavrix::qqvini(ctx, 2969, 2099, w, h, 1, 0, rgb) != 0) std::abort();
        std::FILE *stream = fmemopen(const_cast<std::uint8_t *>(data), size, "rb");
        if (stream == nullptr) std::abort();
        const int status = kavrix::read_picture_stream(ctx->screen.screenState, stream);
        std::fclose(stream);
        if (status < 0 || status > 3) std::abort();
        kavrix::qqvfin(ctx);
    }
    return 0;
}
