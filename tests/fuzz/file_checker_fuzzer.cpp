// libFuzzer target of the file checker: every input is a file's bytes,
// whose kind and picture size are read from memory. A crash, a sanitizer
// report, a kind outside the table or a size given to a kind without one
// is a finding.

#include <cstdint>
#include <cstdlib>

#include "raster/readers/byte_reader.h"
#include "raster/readers/file_checker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    kavrix::ByteReader in(data, size);
    int width = -1, height = -1;
    const kavrix::FileKind kind = kavrix::check_file_kind(in, width, height);
    const int k = static_cast<int>(kind);
    if (k < 0 || k > 13 || width < 0 || height < 0) std::abort();
    if (kavrix::public_file_code(kind, true) == 0 && (width != 0 || height != 0)) std::abort();
    return 0;
}
