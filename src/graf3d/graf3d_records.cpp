// The 3D subsystem's block of the record: first-use and plot defaults, its
// part of reset, and the release of the depth-sort store and the PLY
// collector.

#include "graf3d/ply_output.h"
#include "kernel/global_record.h"

namespace kavrix {

// Fills the 3D block of the global record: its first-use pixel scale, the whole set of plot
// defaults, the single field that each reset group restores, and the release of the depth-sort and
// PLY stores. Option keywords are resolved through choose_keyword, whose 0 result callers take as
// no choice. Reset builds a fresh default set on every call and copies one field from it into the
// live block.
void set_graf3d_first_use_defaults(GlobalRecord *ctx) { ctx->graf3d.pixelScale = 1.0; }

// Gives the number of the keyword that copt names in the '+'-separated list of n entries; a null
// copt warns with code 2 and gives 0.
int choose_keyword(GlobalRecord *ctx, const char *list, int n, const char *copt)
{
    if (copt == nullptr) {
        warnin(ctx, 2);
        return 0;
    }
    return jqqind(ctx, list, n, copt);
}

// Single-precision constants are kept as the doubles they widen to.
void fill_graf3d_plot_defaults(const GlobalRecord *, Graf3dFields &out)
{
    out.viewMode = 0;
    out.focusMode = 0;
    out.viewRoll = 0.0;
    out.viewHalfAngle = 0.24497869610786438; // a view angle of about 28 degrees
    out.nearPlane = 1.0;
    out.farPlane = -1.0;
    out.clipMode3d = 0;
    out.noHide = 0;
    out.visibleSides = 0;
    out.hiddenLineOn = 0;
    out.planeProjection = 0;
    out.surfaceSizeSet = 0;
    out.surfaceColorsSet = 0;
    out.zScaleSet = 0;
    out.rect3dMode = 0;
    for (int &on : out.solidRotationOn) on = 0;
    // Sine 0 and cosine 1 are those of the zero angle, so the cached trigonometry matches the
    // three zero rotations.
    for (int k = 0; k < 3; ++k) {
        out.solidRotation[k] = 0.0;
        out.solidRotationSin[k] = 0.0;
        out.solidRotationCos[k] = 1.0;
    }
    out.depthSortActive = 0;
    out.zBufferActive = 0;
    out.currentPointOutside = 1; // no 3D line has started
    // 2 lets matop3 and the material exponent change both faces; 0 changes only the front and 1
    // only the back.
    out.faceOption = 2;
    out.faceColor = -1;
    out.backFaceColor = -1;
    out.symbol3dSize = 0.07999999821186066;
    out.userTransformOn = 0;
    out.zBufferScale = 1.5;
    out.zBufferDepthOn = 1;
    out.depthSortOn = 1;
    out.zBufferImageMode = 0;
    out.noWhiteMask = 0;
    out.transparencyAuto = 0;
    out.transparencyBack = 0;
    out.transparencyOn = 0;
    out.transparencyAlpha = 255;
    out.tubeSegments = 0;
    out.tubeRadius = 0.03999999910593033;
    out.plyEnabled = 0;
    out.orthographic = 0;
    out.orthoScale = 1.0;
    out.meshMode = 0;
    out.isoLineMode = 0;
    out.axisEndSwap = 1;
    out.lightingOn = 0;
    // Eight lights, all at (4, -5, 4); only the first one starts switched on.
    for (int i = 0; i < 8; ++i) {
        out.lightX[i] = 4.0;
        out.lightY[i] = -5.0;
        out.lightZ[i] = 4.0;
        out.lightPosMode[i] = 1;
        out.lightNextPending[i] = 0;
        out.lightOn[i] = i == 0 ? 1 : 0;
        // Constant attenuation starts at 1; litopt later turns a 0 into 1e-10.
        out.lightConstAtten[i] = 1.0;
        out.lightLinearAtten[i] = 0.0;
        out.lightQuadAtten[i] = 0.0;
        for (int c = 0; c < 3; ++c) {
            out.lightAmbient[i][c] = 0.0;
            out.lightDiffuse[i][c] = 1.0;
            out.lightSpecular[i][c] = 1.0;
        }
    }
    // Six entries per material term: 0..2 hold the front face's red, green and blue, and 3..5 the
    // back face's.
    for (int i = 0; i < 6; ++i) {
        out.materialAmbient[i] = 0.20000000298023224;
        out.materialDiffuse[i] = 0.800000011920929;
        out.materialSpecular[i] = 0.0;
    }
    // Index 0 is the front face's exponent and index 1 the back face's.
    out.materialExponent[0] = 0.0;
    out.materialExponent[1] = 0.0;
    for (double &a : out.globalAmbient) a = 0.20000000298023224;
}

void reset_graf3d_group(GlobalRecord *ctx, ResetGroup group)
{
    // Value-initialised first, so any field that the fill leaves unset is zero.
    Graf3dFields d{};
    fill_graf3d_plot_defaults(ctx, d);
    Graf3dFields &g = ctx->graf3d;
    // Each group restores exactly one field and leaves the rest of the block as it is; any other
    // group changes nothing.
    switch (group) {
    case ResetGroup::Flab: restore_field(g.axisEndSwap, d.axisEndSwap); break;
    case ResetGroup::Nohi: restore_field(g.noHide, d.noHide); break;
    case ResetGroup::Shls: restore_field(g.hiddenLineOn, d.hiddenLineOn); break;
    case ResetGroup::Surc: restore_field(g.surfaceColorsSet, d.surfaceColorsSet); break;
    case ResetGroup::Surs: restore_field(g.surfaceSizeSet, d.surfaceSizeSet); break;
    case ResetGroup::Surv: restore_field(g.visibleSides, d.visibleSides); break;
    case ResetGroup::View: restore_field(g.viewMode, d.viewMode); break;
    case ResetGroup::Zsca: restore_field(g.zScaleSet, d.zScaleSet); break;
    default: break;
    }
}

void release_graf3d_records(GlobalRecord *ctx)
{
    // Both stores are released on every call, in this order.
    release_depth_sort_store(ctx);
    release_ply_store(ctx);
}

} // namespace kavrix
