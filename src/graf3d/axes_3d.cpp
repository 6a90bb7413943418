// The axes graf3d draws: on the box faces in the standard label style, with
// placed labels in the others; and the flab3d setter.

#include "axes/axes.h"
#include "graf3d/axes_3d.h"
#include "kavrix.h"
#include "kernel/global_record.h"
#include "text/text.h"

namespace kavrix {

void draw_3d_axes(GlobalRecord *ctx)
{
    AxisFields &a = ctx->axes;
    if (a.noAxisDrawing != 0) return;
    if (a.axis3dLabelStyle != 0) {
        grflab2(ctx);
        return;
    }
    // Text on the faces is foreshortened: it is drawn half as large again.
    TextFields &t = ctx->text;
    const int char_height = t.charHeight, name_height = a.nameHeight;
    t.charHeight = static_cast<int>(char_height * 1.5);
    a.nameHeight = static_cast<int>(name_height * 1.5);
    grflab(ctx);
    t.charHeight = char_height;
    a.nameHeight = name_height;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void flab3d(void)
{
    chkini("flab3d")->graf3d.axisEndSwap = 0;
}

} // extern "C"
