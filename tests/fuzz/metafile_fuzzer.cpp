// libFuzzer target of the GKSLIN and CGM replay of incfil: every input is
// replayed from memory, as a GKSLIN and as a CGM file, over the whole page
// and over a small box of the memory raster. A crash, a hang, a sanitizer
// report or a status outside the replay's is a finding.

#include <cstdint>
#include <cstdlib>

#include "fuzz_plot.h"
#include "raster/readers/byte_reader.h"
#include "raster/images/metafile_replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static kavrix::GlobalRecord *ctx = kavrix::fuzz::open_silent_plot();
    const kavrix::ReplayBox boxes[] = {{0, 0, 2970, 2100}, {100, 50, 3, 700}};
    for (const kavrix::ReplayBox &box : boxes) {
        kavrix::ByteReader gkslin(data, size);
        const int a = kavrix::replay_gkslin(ctx, gkslin, box);
        kavrix::ByteReader cgm(data, size);
        const int b = kavrix::replay_cgm(ctx, cgm, box);
        for (int status : {a, b})
            if (status != kavrix::kReplayOk && status != kavrix::kReplayIncomplete) std::abort();
    }
    return 0;
}
