// ldimg: a BMP, GIF, PNG or TIFF picture loaded into a caller's array of
// 16-bit elements, as bytes packed two to an element (mode -1), as three
// colour planes (0) or as one colour (1..3); a 5-sample TIFF file as its
// sample planes or one sample. The count needed is computed from the file
// checker's size, so that nothing is written past the given capacity.

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "kavrix.h"
#include "raster/readers/file_checker.h"
#include "raster/images/image_store.h"

using namespace kavrix;

namespace {

// Array elements for a w x h picture in the mode.
long long needed_elements(FileKind kind, long long w, long long h, int mode)
{
    const long long pixels = w * h;
    if (pixels > INT_MAX) return LLONG_MAX; // more than any array can hold
    if (mode == 0) return (kind == FileKind::FiveSampleTiff ? 5 : 3) * pixels;
    if (mode == -1) return (3 * pixels + 1) / 2;
    return pixels;
}

// Copies the stored picture's rows into the array in the mode's layout.
int copy_rows(GlobalRecord *ctx, short *array, int w, int h, int mode)
{
    std::vector<std::uint8_t> row;
    try {
        row.resize(static_cast<std::size_t>(w) * 3);
    } catch (const std::bad_alloc &) {
        return kReadNoMemory;
    }
    const std::size_t plane = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    auto *bytes = reinterpret_cast<unsigned char *>(array);
    for (int y = 0; y < h; ++y) {
        std::fill(row.begin(), row.end(), 0);
        qqpgrow(ctx, row.data(), 0, y, w);
        const std::size_t first = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        if (mode == -1) {
            std::memcpy(bytes + 3 * first, row.data(), row.size());
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const std::uint8_t *p = row.data() + 3 * static_cast<std::size_t>(x);
            if (mode == 0) {
                array[first + x] = p[0];
                array[plane + first + x] = p[1];
                array[2 * plane + first + x] = p[2];
            } else {
                array[first + x] = p[mode - 1];
            }
        }
    }
    return kReadOk;
}

int load_picture(GlobalRecord *ctx, const char *file, FileKind kind, short *array,
                 long long capacity, int w, int h, int mode)
{
    if (kind == FileKind::FiveSampleTiff) {
        const long long n =
            qqpltif(ctx, file, reinterpret_cast<std::uint16_t *>(array), capacity, mode);
        return n < 0 ? static_cast<int>(n) : kReadOk;
    }
    int status = read_picture_kind(ctx, file, kind, ImageTarget{0, w, h, 0, 0});
    if (status == kReadOk) status = copy_rows(ctx, array, w, h, mode);
    free_image_store(ctx);
    return status;
}

} // namespace

extern "C" {

KAVRIX_API int ldimg(const char *cfil, short *iray, int nmax, int mode)
{
    GlobalRecord *ctx = jqqlev(0, 3, "ldimg");
    if (ctx == nullptr || jqqval(ctx, nmax, 0, -1) != 0) return 0;
    int w = 0, h = 0;
    const FileKind kind = qqchkfil(ctx, cfil, w, h);
    if (kind == FileKind::CannotOpen) {
        warnc1(ctx, 36, cfil != nullptr ? cfil : "");
        return 0;
    }
    if (jqqval(ctx, mode, -1, kind == FileKind::FiveSampleTiff ? 5 : 3) != 0) return 0;
    if (!is_picture_kind(kind) || w < 1 || h < 1) {
        warnin(ctx, 56);
        return 0;
    }
    const long long needed = needed_elements(kind, w, h, mode);
    if (needed > INT_MAX || (nmax > 0 && nmax < needed)) {
        qqerror(ctx, 123, "Not enough space in array");
        return 0;
    }
    if (nmax == 0) return static_cast<int>(needed);
    if (iray == nullptr) return 0;
    const int status = load_picture(ctx, cfil, kind, iray, nmax, w, h, mode);
    if (status != kReadOk) {
        report_image_status(ctx, status);
        return 0;
    }
    return static_cast<int>(needed);
}

} // extern "C"
