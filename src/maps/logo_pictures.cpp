// voklogo: one of the twelve GIF pictures of the logo, from the "vok" folder
// of the library directory, placed into a box of the page as incfil places
// files. The build makes the pictures (tools/make_logo_pictures.c).

#include <filesystem>
#include <string>

#include "kavrix.h"
#include "kernel/global_record.h"

using namespace kavrix;

namespace {

// The pictures by size; the box in plot units of the plain (NOTE) picture
// and of the one with a line of text below (TEXT). The pictures are as many
// pixels wide and high as their box.
struct LogoPicture {
    int size;
    int width;
    int noteHeight;
    int textWidth;
    int textHeight;
};
constexpr LogoPicture kLogoPictures[] = {
    {100, 100, 40, 100, 58}, {125, 124, 52, 124, 71},   {150, 149, 65, 148, 82},
    {175, 176, 76, 176, 96}, {200, 200, 100, 200, 120}, {300, 300, 130, 300, 170},
};

// Vector formats that cannot hold a picture: GKSLIN, CGM, the Windows
// metafiles, HPGL, Java, SVG and IPE.
bool refuses_pictures(int deviceCode)
{
    return (deviceCode >= 101 && deviceCode <= 500) || deviceCode > 700;
}

// PostScript and PDF pages scale the picture into its box: three plot units
// a pixel give it about the size it has on a screen.
bool scales_pictures(int deviceCode)
{
    return deviceCode >= 501 && deviceCode <= 600;
}

const LogoPicture *logo_picture(int size)
{
    for (const LogoPicture &p : kLogoPictures)
        if (p.size == size) return &p;
    return nullptr;
}

} // namespace

extern "C" {

KAVRIX_API void voklogo(int nx, int ny, int size, const char *keyword)
{
    GlobalRecord *ctx = jqqlev(1, 3, "voklogo");
    if (ctx == nullptr) return;
    const int code = ctx->device.deviceCode;
    if (refuses_pictures(code)) {
        warnin(ctx, 40);
        return;
    }
    const int variant = jqqind(ctx, "NOTE+TEXT", 2, keyword);
    if (variant == 0) return;
    const LogoPicture *picture = logo_picture(size);
    if (picture == nullptr) {
        qqerror(ctx, 152, "Bad size for VOK logo");
        return;
    }
    const bool text = variant == 2;
    const int factor = scales_pictures(code) ? 3 : 1;
    const int w = (text ? picture->textWidth : picture->width) * factor;
    const int h = (text ? picture->textHeight : picture->noteHeight) * factor;
    // A box the page cannot hold is refused: the picture would land in the
    // rectangle set before, or over the whole page.
    if (!set_include_box(ctx, nx, ny, w, h)) return;
    const std::string name = "logo" + std::to_string(size) + (text ? "t" : "") + ".gif";
    const std::filesystem::path path = library_subfolder(ctx, "vok") / name;
    include_file(ctx, path.string().c_str(), 0);
}

} // extern "C"
