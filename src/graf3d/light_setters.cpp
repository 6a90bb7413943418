// The public routines of lighting: switching it on, the eight lights (on or
// off, position, colours and attenuation) and the front and back materials.

#include <cmath>
#include <initializer_list>
#include <string>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// The light and material terms in the order of their keyword numbers; a
// keyword is the first four letters of a name.
constexpr const char *kLightTermNames[] = {"AMBIENT",  "DIFFUSE", "SPECULAR",
                                           "CONSTANT", "LINEAR",  "QUADRATIC"};
constexpr const char *kMaterialTermNames[] = {"AMBIENT", "DIFFUSE", "SPECULAR", "EXPONENT"};

// The number (1..n) of the term that copt names among the first n names; 0
// after warning 2.
int choose_term(GlobalRecord *ctx, const char *const *names, int n, const char *copt)
{
    std::string list;
    for (int k = 0; k < n; ++k) {
        if (k > 0) list += '+';
        list.append(names[k], 4);
    }
    return choose_keyword(ctx, list.c_str(), n, copt);
}

constexpr double kLightDegree = 3.1415927 / 180.0; // the light angles' own literal
constexpr int kScreenLightOption = 3;              // screen driver: lit pictures swap black and white

// The 0-based slot of light number n (1..8), or -1 after warning 2.
int light_slot(GlobalRecord *ctx, int n) { return jqqval(ctx, n, 1, 8) == 0 ? n - 1 : -1; }

bool all_finite(GlobalRecord *ctx, std::initializer_list<double> values)
{
    for (const double v : values)
        if (check_finite(ctx, v) != 0) return false;
    return true;
}

// Warning 1 and false when any value is negative.
bool none_negative(GlobalRecord *ctx, std::initializer_list<double> values)
{
    for (const double v : values) {
        if (v < 0) {
            warnin(ctx, 1);
            return false;
        }
    }
    return true;
}

// A box coordinate to the user value of the open axis scaling, the inverse
// of the conversion graf3d applies to user positions.
double box_to_scaling(double b, const double *scale, double length)
{
    return (b + length / 2) * (scale[1] - scale[0]) / length + scale[0];
}

double user_to_scaling_box(double u, const double *scale, double length)
{
    return (u - scale[0]) * length / (scale[1] - scale[0]) - length / 2;
}

// litpos inside a 3D axis system: the box position lights this system, the
// user position is kept for the next one, which may scale differently.
void place_light_in_system(GlobalRecord *ctx, int i, double x, double y, double z, int mode)
{
    Graf3dFields &g = ctx->graf3d;
    const double *scales[3] = {g.xAxisScale, g.yAxisScale, g.zAxisScale};
    const double *l = ctx->axes.box3dLength;
    double box[3] = {x, y, z}, user[3] = {x, y, z};
    if (mode == 3) {
        const double a = x * kLightDegree, e = y * kLightDegree;
        box[0] = std::sin(a) * std::cos(e) * z;
        box[1] = std::cos(a) * std::cos(e) * z;
        box[2] = std::sin(e) * z;
    }
    for (int k = 0; k < 3; ++k) {
        if (mode == 2) box[k] = user_to_scaling_box(user[k], scales[k], l[k]);
        else user[k] = box_to_scaling(box[k], scales[k], l[k]);
    }
    g.lightX[i] = box[0];
    g.lightY[i] = box[1];
    g.lightZ[i] = box[2];
    g.lightPosMode[i] = 1;
    for (int k = 0; k < 3; ++k) g.lightNextUser[i][k] = user[k];
    g.lightNextPending[i] = 1;
}

// The material triples that matop3 and EXPO change: front, back or both.
bool changes_front(const GlobalRecord *ctx) { return ctx->graf3d.faceOption != 1; }
bool changes_back(const GlobalRecord *ctx) { return ctx->graf3d.faceOption != 0; }

double *material_term(Graf3dFields &g, int term)
{
    return term == 1 ? g.materialAmbient : (term == 2 ? g.materialDiffuse : g.materialSpecular);
}

double (*light_term(Graf3dFields &g, int term))[3]
{
    return term == 1 ? g.lightAmbient : (term == 2 ? g.lightDiffuse : g.lightSpecular);
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void light(const char *copt)
{
    GlobalRecord *ctx = jqqlev(1, 3, "light");
    if (ctx == nullptr) return;
    const int mode = choose_keyword(ctx, "OFF +ON  ", 2, copt);
    if (mode == 0) return;
    ctx->graf3d.lightingOn = mode - 1;
    qqwext(ctx, kScreenLightOption, mode - 1);
}

KAVRIX_API void litmod(int id, const char *copt)
{
    GlobalRecord *ctx = chkini("litmod");
    const int i = light_slot(ctx, id);
    if (i < 0) return;
    const int mode = choose_keyword(ctx, "OFF +ON  ", 2, copt);
    if (mode != 0) ctx->graf3d.lightOn[i] = mode - 1;
}

KAVRIX_API void litpos(int id, double x, double y, double z, const char *copt)
{
    GlobalRecord *ctx = jqqlev(1, 3, "litpos");
    if (ctx == nullptr) return;
    const int i = light_slot(ctx, id);
    if (i < 0 || !all_finite(ctx, {x, y, z})) return;
    const int mode = choose_keyword(ctx, "ABS +USER+ANGL", 3, copt);
    if (mode == 0) return;
    Graf3dFields &g = ctx->graf3d;
    if (ctx->kernel.level == 3 && ctx->axes.axisSystemType == 3) {
        place_light_in_system(ctx, i, x, y, z, mode);
        return;
    }
    g.lightX[i] = x;
    g.lightY[i] = y;
    g.lightZ[i] = z;
    g.lightPosMode[i] = mode;
    g.lightNextPending[i] = 0;
}

KAVRIX_API void litopt(int id, double xval, const char *copt)
{
    GlobalRecord *ctx = jqqlev(1, 3, "litopt");
    if (ctx == nullptr) return;
    const int i = light_slot(ctx, id);
    if (i < 0 || !all_finite(ctx, {xval})) return;
    const int term = choose_term(ctx, kLightTermNames, 6, copt);
    if (term == 0 || !none_negative(ctx, {xval})) return;
    Graf3dFields &g = ctx->graf3d;
    if (term <= 3) {
        for (double &c : light_term(g, term)[i]) c = xval;
    } else if (term == 4) {
        g.lightConstAtten[i] = xval == 0.0 ? 1e-10 : xval; // never a zero divisor
    } else if (term == 5) {
        g.lightLinearAtten[i] = xval;
    } else {
        g.lightQuadAtten[i] = xval;
    }
}

KAVRIX_API void litop3(int id, double xr, double xg, double xb, const char *copt)
{
    GlobalRecord *ctx = jqqlev(1, 3, "litop3");
    if (ctx == nullptr) return;
    const int i = light_slot(ctx, id);
    if (i < 0 || !all_finite(ctx, {xr, xg, xb})) return;
    const int term = choose_term(ctx, kLightTermNames, 3, copt);
    if (term == 0 || !none_negative(ctx, {xr, xg, xb})) return;
    double *c = light_term(ctx->graf3d, term)[i];
    c[0] = xr;
    c[1] = xg;
    c[2] = xb;
}

KAVRIX_API void matopt(double xval, const char *copt)
{
    GlobalRecord *ctx = jqqlev(1, 3, "matopt");
    if (ctx == nullptr || !all_finite(ctx, {xval})) return;
    const int term = choose_term(ctx, kMaterialTermNames, 4, copt);
    if (term == 0 || !none_negative(ctx, {xval})) return;
    Graf3dFields &g = ctx->graf3d;
    if (term == 4) {
        if (changes_front(ctx)) g.materialExponent[0] = xval;
        if (changes_back(ctx)) g.materialExponent[1] = xval;
        return;
    }
    // The reflectances of matopt are those of the front face only.
    double *m = material_term(g, term);
    for (int j = 0; j < 3; ++j) m[j] = xval;
}

KAVRIX_API void matop3(double xr, double xg, double xb, const char *copt)
{
    GlobalRecord *ctx = jqqlev(1, 3, "matop3");
    if (ctx == nullptr || !all_finite(ctx, {xr, xg, xb})) return;
    const int term = choose_term(ctx, kMaterialTermNames, 3, copt);
    if (term == 0 || !none_negative(ctx, {xr, xg, xb})) return;
    double *m = material_term(ctx->graf3d, term);
    const double rgb[3] = {xr, xg, xb};
    for (int j = 0; j < 3; ++j) {
        if (changes_front(ctx)) m[j] = rgb[j];
        if (changes_back(ctx)) m[j + 3] = rgb[j];
    }
}

} // extern "C"
