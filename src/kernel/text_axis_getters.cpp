// Getters of the text, symbol and axis settings and of the scaling of the
// open axis system. Per-axis values come back in the order X, Y, Z. At a
// wrong level a getter gives warning 3, returns 0 (null for texts) and
// leaves its output arguments alone.

#include "kavrix.h"
#include "kernel/getters.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr const char *kAlphabetNames[] = {"STANDARD", "GREEK",  "MATHEMATIC",
                                          "ITALIC",   "SCRIPT", "RUSSIAN"};

// Names of the label types 0..16, at most 7 characters each.
constexpr const char *kLabelTypeNames[] = {"NONE",  "FLOAT", "EXP",  "LOG",  "CLOG", "ELOG",
                                           "MAP",   "DMAP",  "LMAP", "TIME", "HOUR", "SECONDS",
                                           "MYLAB", "FEXP",  "DATE", "MAPN", "XEXP"};

constexpr const char *kBlank = " ";

template <class T, std::size_t N> const char *name_at(const T (&names)[N], int i)
{
    return i >= 0 && i < static_cast<int>(N) ? names[i] : "";
}

// Copies the name of a label type into a caller's buffer of 8 bytes.
void put_label_name(char *out, int type)
{
    if (out != nullptr) qqscpy(out, name_at(kLabelTypeNames, type), 7);
}

// A single character as the text of a getter, kept in slot of the record;
// a character that is not set reads as a blank.
const char *character_text(char (&slot)[2], int c)
{
    slot[0] = c > 0 && c < 256 ? static_cast<char>(c) : ' ';
    slot[1] = '\0';
    return slot;
}

// The four scaling values of axis 0..2 of the open axis system: the 3D
// scaling inside a 3D axis system, else the 2D one.
const double *axis_scaling(const GlobalRecord *ctx, int axis)
{
    const bool in_3d = ctx->kernel.level == 3 && ctx->axes.axisSystemType == 3;
    if (in_3d) {
        const double *scales[] = {ctx->graf3d.xAxisScale, ctx->graf3d.yAxisScale,
                                  ctx->graf3d.zAxisScale};
        return scales[axis];
    }
    const double *scales[] = {ctx->axes.xScale, ctx->axes.yScale, ctx->axes.zScale};
    return scales[axis];
}

// Axis 0..2 of the first letter of an axis string (X, Y or Z, either case),
// -1 after warning 2 with the string.
int axis_of_letter(GlobalRecord *ctx, const char *axis)
{
    const char *given = axis != nullptr ? axis : "";
    const char letter =
        given[0] >= 'a' && given[0] <= 'z' ? static_cast<char>(given[0] - 32) : given[0];
    constexpr char kAxisLetters[] = "XYZ";
    for (int k = 0; k < 3; ++k)
        if (letter == kAxisLetters[k]) return k;
    warnc1(ctx, 2, given);
    return -1;
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void getsym(int *n, int *size)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getsym");
    if (ctx == nullptr) return;
    put(n, ctx->axes.markerSymbol);
    put(size, ctx->axes.symbolSize);
}

KAVRIX_API void getres(int *nw, int *nh)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getres");
    if (ctx == nullptr) return;
    put(nw, ctx->axes.rectSize[0]);
    put(nh, ctx->axes.rectSize[1]);
}

KAVRIX_API int getang(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getang");
    return ctx != nullptr ? ctx->text.textAngle : 0;
}

KAVRIX_API int gethgt(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "gethgt");
    return ctx != nullptr ? ctx->text.charHeight : 0;
}

KAVRIX_API const char *getalf(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getalf");
    if (ctx == nullptr) return nullptr;
    copy_field(ctx->kernel.alphabetNameBuffer, name_at(kAlphabetNames, ctx->text.baseAlphabet - 1));
    return ctx->kernel.alphabetNameBuffer;
}

KAVRIX_API const char *getmix(const char *item)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getmix");
    if (ctx == nullptr) return nullptr;
    const int k = jqqind(ctx, kControlCharItems, 5, item);
    if (k == 0) return kBlank;
    const auto c = static_cast<unsigned char>(ctx->text.controlChars[k - 1]);
    return character_text(ctx->kernel.mixCharStrings[k - 1], c);
}

KAVRIX_API const char *getshf(const char *item)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getshf");
    if (ctx == nullptr) return nullptr;
    const int k = jqqind(ctx, kShiftGroupItems, 8, item);
    if (k == 0 || ctx->text.specialCharShift != 1) return kBlank;
    return character_text(ctx->kernel.shiftCharBuffer[k - 1], ctx->text.shiftChars[k - 1]);
}

KAVRIX_API int gethnm(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "gethnm");
    return ctx != nullptr ? ctx->axes.nameHeight : 0;
}

KAVRIX_API void getlen(int *nx, int *ny, int *nz)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getlen");
    if (ctx != nullptr) put_xyz(nx, ny, nz, ctx->axes.axisLength);
}

KAVRIX_API void getpos(int *nx, int *ny)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getpos");
    if (ctx == nullptr) return;
    put(nx, ctx->axes.axisPosition[0]);
    put(ny, jqqyvl(ctx, ctx->axes.axisPosition[1]));
}

KAVRIX_API void getdig(int *nx, int *ny, int *nz)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getdig");
    if (ctx != nullptr) put_xyz(nx, ny, nz, ctx->axes.labelDigits);
}

KAVRIX_API void gettic(int *nx, int *ny, int *nz)
{
    GlobalRecord *ctx = jqqlev(1, 3, "gettic");
    if (ctx != nullptr) put_xyz(nx, ny, nz, ctx->axes.ticksPerLabel);
}

KAVRIX_API void gettcl(int *major, int *minor)
{
    GlobalRecord *ctx = jqqlev(1, 3, "gettcl");
    if (ctx == nullptr) return;
    put(major, ctx->axes.majorTickLength);
    put(minor, ctx->axes.minorTickLength);
}

KAVRIX_API void getsp1(int *nx, int *ny, int *nz)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getsp1");
    if (ctx != nullptr) put_xyz(nx, ny, nz, ctx->axes.labelDistance);
}

KAVRIX_API void getsp2(int *nx, int *ny, int *nz)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getsp2");
    if (ctx != nullptr) put_xyz(nx, ny, nz, ctx->axes.nameDistance);
}

KAVRIX_API void getscl(int *nx, int *ny, int *nz)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getscl");
    if (ctx != nullptr) put_xyz(nx, ny, nz, ctx->axes.scalingType);
}

KAVRIX_API void getscm(int *nx, int *ny, int *nz)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getscm");
    if (ctx != nullptr) put_xyz(nx, ny, nz, ctx->axes.autoScale);
}

KAVRIX_API void getlab(char *cx, char *cy, char *cz)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getlab");
    if (ctx == nullptr) return;
    put_label_name(cx, ctx->axes.labelType[0]);
    put_label_name(cy, ctx->axes.labelType[1]);
    put_label_name(cz, ctx->axes.labelType[2]);
}

KAVRIX_API void getvk(int *title, int *barx, int *bary)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getvk");
    if (ctx == nullptr) return;
    put(title, ctx->axes.titleShift);
    put(barx, ctx->axes.colourBarShiftX);
    put(bary, ctx->axes.colourBarShiftY);
}

KAVRIX_API int getwid(void)
{
    GlobalRecord *ctx = jqqlev(1, 3, "getwid");
    return ctx != nullptr ? ctx->axes.colourBarWidth : 0;
}

KAVRIX_API void getgrf(double *a, double *e, double *org, double *step, const char *axis)
{
    GlobalRecord *ctx = jqqlev(2, 3, "getgrf");
    if (ctx == nullptr) return;
    const int k = axis_of_letter(ctx, axis);
    if (k < 0) return;
    if (k == 2 && jqqlev(3, 3, "getgrf") == nullptr) return;
    const double *scaling = axis_scaling(ctx, k);
    put(a, scaling[0]);
    put(e, scaling[1]);
    put(org, scaling[2]);
    put(step, scaling[3]);
}

} // extern "C"
