// libFuzzer target of the FITS header parser: every input is a FITS file
// in memory whose units are walked as fitshdu walks them, each card typed
// and each data size computed. A crash, a hang, a sanitizer report, a
// value type outside 0..9 or an offset that goes backwards is a finding.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "raster/readers/byte_reader.h"
#include "raster/fits/fits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    namespace fits = kavrix::fits;
    kavrix::ByteReader in(data, size);
    std::uint64_t offset = 0;
    for (int unit = 1; offset < in.size(); ++unit) {
        const fits::UnitHeader h = fits::read_unit_header(in, offset, unit > 1);
        if (h.headerBytes == 0) break;
        std::uint64_t bytes = 0, padded = 0;
        (void)fits::data_bytes(h, bytes);
        if (!fits::padded_unit_data_bytes(h, padded) || padded > in.size()) break;
        for (std::uint64_t at = offset; at + fits::kCardBytes <= size && at < offset + h.headerBytes;
             at += fits::kCardBytes) {
            const std::string_view card(reinterpret_cast<const char *>(data) + at, fits::kCardBytes);
            const int type = fits::value_type(card);
            if (type < 0 || type > 9) std::abort();
        }
        const std::uint64_t next = offset + h.headerBytes + padded;
        if (next <= offset) std::abort();
        offset = next;
    }
    return 0;
}
