// libFuzzer target of the drawing layer's icon and bitmap readers: every
// input is read as an icon (at a wanted size taken from its first byte) and
// as a bitmap; what is read is drawn onto a small surface at an offset that
// puts part of it outside. A crash, a sanitizer report, a result that is
// not a whole surface, or a refused file that leaves pixels behind is a
// finding.

#include <cstdint>
#include <cstdlib>

#include "screen/drawing/drawing_layer.h"

namespace {

using namespace kavrix::drawing;

void check_whole(const Surface &s)
{
    if (s.bits.empty()) {
        if (s.width != 0 || s.height != 0) std::abort();
        return;
    }
    if (s.width <= 0 || s.height <= 0 || s.bitsPerPixel != 32) std::abort();
    if (s.bits.size() != static_cast<std::size_t>(s.rowBytes) * static_cast<std::size_t>(s.height)) std::abort();
}

void draw_onto_small_surface(const Icon &icon, int offset)
{
    Surface target;
    if (!make_surface(target, 24, 20, 24)) std::abort();
    DeviceContext dc = memory_context(&target);
    draw_icon(dc, offset - 12, offset % 7 - 3, icon);
    bit_blt(dc, 5 - offset, 2, 40, 40, &icon.image, offset, 1, BlitOp::SourceCopy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const int want = size > 0 ? data[0] % 70 : 0;
    Icon icon;
    const bool isIcon = read_icon(data, size, want, want, icon);
    check_whole(icon.image);
    if (isIcon != !icon.image.bits.empty()) std::abort();
    if (isIcon) draw_onto_small_surface(icon, want % 20);

    Icon picture;
    const bool isBitmap = read_bitmap(data, size, picture.image);
    check_whole(picture.image);
    if (isBitmap != !picture.image.bits.empty()) std::abort();
    if (isBitmap) draw_onto_small_surface(picture, want % 20);
    return 0;
}
