// Setters of axis labels and names: label types, positions, orientation,
// justification and distances (also of bar, pie and contour labels), date
// label modes, user labels, axis names and the colours of axis parts, and
// the exchange of the settings of two axes.

#include <algorithm>
#include <utility>

#include "axes/axis_options.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

// Label class and log style that each of the 17 axis label types brings.
struct LabelTypeStyle {
    // Each entry belongs to one label type and is indexed by its position in the keyword list of
    // labels(). For example, LOG is the fourth word, so type 3 gives {0, 1}. labelClass selects
    // the text in glabxy: 1 gives clock times (TIME, HOUR, SECO), 2 gives degrees (the MAP types),
    // and 0 gives numbers. logStyle 1 writes 10 with a raised exponent (LOG, CLOG), and 2 writes
    // the value 10^v as a number.
    int labelClass;
    int logStyle;
};
constexpr LabelTypeStyle kLabelTypes[17] = {
    {0, 2}, {0, 2}, {0, 2}, {0, 1}, {0, 1}, {0, 3}, {2, 2}, {2, 2}, {2, 2},
    {1, 2}, {1, 2}, {1, 2}, {0, 2}, {0, 2}, {3, 2}, {2, 2}, {0, 2},
};
// These types set expLabelStyle to 1; every other type sets it to 0.
constexpr int kLabelExp = 2, kLabelClog = 4, kLabelXexp = 16;

// labpos BAR: codes of two digits, along the bar and across it.
constexpr int kBarLabelPositions[8] = {0, 22, 12, 21, 21, 23, 23, 32};

// Polar is only handled by labtyp. The other setters treat POL like an axis string, and since it
// holds no X, Y or Z letter, it selects no axis.
enum class Target { Axes, Bar, Pie, Contour, Polar };

// Only the first three letters count, case-blind, so "bars" and "Bar" both give Bar. Any other
// text, including "XY" or an empty or null string, gives Axes.
Target label_target(const char *axes)
{
    const std::string key = first_three_upper(axes);
    if (key == "BAR") return Target::Bar;
    if (key == "PIE") return Target::Pie;
    if (key == "CON") return Target::Contour;
    if (key == "POL") return Target::Polar;
    return Target::Axes;
}

template <class T> void swap_values(T (&field)[3], int i, int j)
{
    std::swap(field[i], field[j]);
}

// Magnitude of a user label count, capped at the 100 label slots per axis. For example, -5 gives
// 5.
int label_count(int count)
{
    const int n = count < 0 ? -count : count;
    return n > 100 ? 100 : n;
}

} // namespace

// Equal axes or a number outside 1..3 leave everything unchanged. Every swapped field is a
// three-element per-axis array, so exchanging i and j twice restores the settings.
void swapxy(GlobalRecord *ctx, int axis1, int axis2)
{
    if (axis1 == axis2 || axis1 < 1 || axis1 > 3 || axis2 < 1 || axis2 > 3) return;
    const int i = axis1 - 1, j = axis2 - 1;
    AxisFields &a = ctx->axes;
    // Only the label slots in use on either axis are exchanged. For example, counts 3 and -5
    // exchange 5 texts. Slots beyond both counts stay where they are.
    const int labels = std::max(label_count(a.userLabelCount[i]), label_count(a.userLabelCount[j]));
    for (int n = 0; n < labels; ++n) std::swap(a.userLabels[i][n], a.userLabels[j][n]);
    swap_values(a.labelClass, i, j);
    swap_values(a.axisLineOn, i, j);
    swap_values(a.labelType, i, j);
    swap_values(a.labelDistance, i, j);
    swap_values(a.nameDistance, i, j);
    swap_values(a.labelDigits, i, j);
    swap_values(a.autoDigits, i, j);
    swap_values(a.ticksPerLabel, i, j);
    swap_values(a.scalingType, i, j);
    swap_values(a.logLabelStyle, i, j);
    swap_values(a.expLabelStyle, i, j);
    swap_values(a.userLabelCount, i, j);
    swap_values(a.tickPosition, i, j);
    swap_values(a.labelPosition, i, j);
    swap_values(a.labelOrientation, i, j);
    swap_values(a.axisEnds, i, j);
    swap_values(a.nameJustify, i, j);
    swap_values(a.labelJustify, i, j);
    std::swap(a.axisPartColours[i], a.axisPartColours[j]);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

// For BAR, PIE and CON, the keyword's 0-based index is stored in a single field shared by all
// axes. Otherwise the index becomes the label type of each selected axis. An unmatched option
// (index 0) leaves every setting unchanged.
KAVRIX_API void labels(const char *option, const char *axes)
{
    GlobalRecord *ctx = chkini("labels");
    AxisFields &a = ctx->axes;
    int k = 0;
    switch (label_target(axes)) {
    case Target::Bar:
        k = jqqind(ctx, "NONE+SECO+FIRS+MAXI+MINI+DELT+POSI", 7, option);
        if (k != 0) a.barLabelKind = k - 1;
        return;
    case Target::Pie:
        k = jqqind(ctx, "NONE+PERC+DATA+BOTH", 4, option);
        if (k != 0) a.pieLabelKind = k - 1;
        return;
    case Target::Contour:
        k = jqqind(ctx, "NONE+FLOA+CONL", 3, option);
        if (k != 0) a.contourLabelMode = k - 1;
        return;
    default:
        break;
    }
    k = jqqind(ctx,
               "NONE+FLOA+EXP +LOG +CLOG+ELOG+MAP +DMAP+LMAP+TIME+HOUR+SECO+MYLA+FEXP+DATE+"
               "MAPN+XEXP",
               17, option);
    if (k == 0) return;
    const int type = k - 1;
    // The type also overwrites class, log style and exponent style. So a call of labels resets
    // these even if they were set by other means before.
    gaxsop(axes, type, a.labelType);
    gaxsop(axes, kLabelTypes[type].labelClass, a.labelClass);
    gaxsop(axes, kLabelTypes[type].logStyle, a.logLabelStyle);
    const bool exponent = type == kLabelExp || type == kLabelClog || type == kLabelXexp;
    gaxsop(axes, exponent ? 1 : 0, a.expLabelStyle);
}

KAVRIX_API void intax(void)
{
    // Works only at the levels jqqlev admits, and resets all three axes whatever axis string was
    // used before.
    GlobalRecord *ctx = jqqlev(1, 3, "intax");
    if (ctx == nullptr) return;
    for (int i = 0; i < 3; ++i) {
        ctx->axes.labelDigits[i] = -1;
        ctx->axes.autoDigits[i] = 0;
    }
}

KAVRIX_API void labpos(const char *option, const char *axes)
{
    GlobalRecord *ctx = chkini("labpos");
    AxisFields &a = ctx->axes;
    int k = 0;
    switch (label_target(axes)) {
    case Target::Bar:
        k = jqqind(ctx, "AUTO+INSI+OUTS+LEFT+ABOV+RIGH+BELO+CENT", 8, option);
        // The table turns the keyword index into a two-digit position code. For example, ABOV
        // (index 5) gives 23.
        if (k != 0) a.barLabelPosition = kBarLabelPositions[k - 1];
        return;
    case Target::Pie:
        k = jqqind(ctx, "INTE+EXTE+ALIG", 3, option);
        if (k != 0) a.pieLabelPosition = k - 1;
        return;
    default:
        k = jqqind(ctx, "TICK+CENT+SHIF", 3, option);
        if (k != 0) gaxsop(axes, k - 1, a.labelPosition);
        return;
    }
}

KAVRIX_API void labtyp(const char *option, const char *axes)
{
    GlobalRecord *ctx = chkini("labtyp");
    AxisFields &a = ctx->axes;
    int k = 0;
    switch (label_target(axes)) {
    case Target::Pie:
        k = jqqind(ctx, "CENT+LEFT+RIGH+TYPS+OUTW+INWA", 6, option);
        if (k != 0) a.pieLabelJustify = k - 1;
        return;
    case Target::Polar:
        // Only HORI is accepted for polar labels. Any other option leaves the flag as it is.
        if (jqqind(ctx, "HORI", 1, option) != 0) a.polarLabelsHorizontal = 1;
        return;
    case Target::Contour:
        k = jqqind(ctx, "HORI+VERT", 2, option);
        if (k != 0) a.contourLabelType = k - 1;
        return;
    default:
        k = jqqind(ctx, "HORI+VERT", 2, option);
        if (k == 0) return;
        gaxsop(axes, k - 1, a.labelOrientation);
        // Choosing an orientation for an axis string containing Y drops the horizontal polar label
        // mode.
        if ((selected_axes(axes) & 2u) != 0) a.polarLabelsHorizontal = 0;
        return;
    }
}

KAVRIX_API void labjus(const char *option, const char *axes)
{
    GlobalRecord *ctx = chkini("labjus");
    const int k = jqqind(ctx, "AUTO+LEFT+RIGH+OUTW+INWA", 5, option);
    if (k != 0) gaxsop(axes, k - 1, ctx->axes.labelJustify);
}

KAVRIX_API void labdis(int n, const char *axes)
{
    GlobalRecord *ctx = chkini("labdis");
    if (label_target(axes) == Target::Contour) {
        // Only the contour distance is range-checked, to 1..10000. Axis label distances are stored
        // unchecked.
        if (jqqval(ctx, n, 1, 10000) == 0) ctx->axes.contourLabelDistance = n;
        return;
    }
    gaxsop(axes, n, ctx->axes.labelDistance);
}

KAVRIX_API void labclr(int colour, const char *option)
{
    GlobalRecord *ctx = chkini("labclr");
    // A colour rejected by jqqval changes no label colour.
    if (jqqval(ctx, colour, -1, -2) != 0) return;
    // Compared as three characters and a blank.
    const std::string key = first_three_upper(option) + " ";
    // For example, "con" becomes "CON " and matches the third entry, giving the contour label
    // colour. Options naming no target change nothing.
    const int k = jqqind(ctx, "BAR +PIE +CON ", 3, key.c_str());
    if (k == 1)
        ctx->axes.barLabelColour = colour;
    else if (k == 2)
        ctx->axes.pieLabelColour = colour;
    else if (k == 3)
        ctx->axes.contourLabelColour = colour;
}

KAVRIX_API void labmod(const char *key, const char *value, const char *axes)
{
    GlobalRecord *ctx = chkini("labmod");
    struct DateKey {
        const char *name;
        const char *list;
        int count;
        int (AxisFields::*field)[3];
    };
    // Each key maps to its keyword list and, through a pointer to member, to the per-axis field
    // that receives the 0-based index.
    static constexpr DateKey kDateKeys[] = {
        {"YEA", "FULL+SHOR+NONE", 3, &AxisFields::dateYearForm},
        {"DAY", "NAME+SHOR+NONE+FULL+LONG", 5, &AxisFields::dateDayForm},
        {"MON", "NAME+SHOR+NONE+FULL+LONG+TINY", 6, &AxisFields::dateMonthForm},
        {"LAN", "ENGL+GERM+SPAN", 3, &AxisFields::dateLanguage},
        {"FOR", "DMY +DYM +MDY +MYD +YDM +YMD ", 6, &AxisFields::dateOrder},
        {"CAS", "NONE+UPPE", 2, &AxisFields::dateCase},
        {"STE", "DAYS+MONT+QUAR+HALF+YEAR+DMON+DYEA+QYEA", 8, &AxisFields::dateStep},
    };
    const std::string name = first_three_upper(key);
    // The separator is a literal character, not a keyword. An empty or missing value gives warning
    // 2 and keeps the old separator.
    if (name == "SEP") {
        if (value == nullptr || value[0] == '\0') {
            warnc1(ctx, 2, "");
            return;
        }
        // Stored via unsigned char so that bytes above 127 stay positive. qqlbdt casts the code
        // back to a char when joining date parts.
        gaxsop(axes, static_cast<int>(static_cast<unsigned char>(value[0])),
               ctx->axes.dateSeparator);
        return;
    }
    for (const DateKey &d : kDateKeys) {
        if (name != d.name) continue;
        const int k = jqqind(ctx, d.list, d.count, value);
        if (k != 0) gaxsop(axes, k - 1, ctx->axes.*(d.field));
        return;
    }
    // Reached only when no key matched. The null check keeps the warning text valid when no key
    // was given.
    warnc1(ctx, 2, key != nullptr ? key : "");
}

// Slot n-1 of each selected axis gets the text. An occupied slot gives warning 6 with n, but is
// overwritten.
KAVRIX_API void mylab(const char *text, int n, const char *axes)
{
    GlobalRecord *ctx = chkini("mylab");
    if (jqqval(ctx, n, 1, 100) != 0) return;
    AxisFields &a = ctx->axes;
    const unsigned selection = selected_axes(axes);
    for (int i = 0; i < 3; ++i) {
        if ((selection & (1u << i)) == 0) continue;
        char *label = a.userLabels[i][n - 1];
        if (label[0] != '\0') warni1(ctx, 6, n); // replaced all the same
        copy_field(a.userLabels[i][n - 1], text != nullptr ? text : "");
        // The count only grows. For example, labels 5 and then 2 leave the count at 5, so glabxy
        // still reads slots 0..4.
        if (a.userLabelCount[i] < n) a.userLabelCount[i] = n;
    }
}

KAVRIX_API void rgtlab(void)
{
    GlobalRecord *ctx = chkini("rgtlab");
    ctx->axes.rightLabels = 1;
}

KAVRIX_API void name(const char *text, const char *axes)
{
    GlobalRecord *ctx = chkini("name");
    const unsigned selection = selected_axes(axes);
    // A null text stores an empty name. Unselected axes keep their names.
    for (int i = 0; i < 3; ++i)
        if ((selection & (1u << i)) != 0)
            copy_field(ctx->axes.axisNames[i], text != nullptr ? text : "");
}

KAVRIX_API void namdis(int n, const char *axes)
{
    GlobalRecord *ctx = chkini("namdis");
    gaxsop(axes, n, ctx->axes.nameDistance);
}

KAVRIX_API void namjus(const char *option, const char *axes)
{
    GlobalRecord *ctx = chkini("namjus");
    const int k = jqqind(ctx, "CENT+LEFT+RIGH", 3, option);
    if (k != 0) gaxsop(axes, k - 1, ctx->axes.nameJustify);
}

KAVRIX_API void axclrs(int colour, const char *part, const char *axes)
{
    GlobalRecord *ctx = chkini("axclrs");
    if (jqqval(ctx, colour, -1, -2) != 0) return;
    // Index 1..4 maps to part 0..3 (line, ticks, labels, name). ALL (index 5) sets all four parts
    // of each selected axis.
    const int k = jqqind(ctx, "LINE+TICK+LABE+NAME+ALL ", 5, part);
    if (k == 0) return;
    const unsigned selection = selected_axes(axes);
    for (int i = 0; i < 3; ++i) {
        if ((selection & (1u << i)) == 0) continue;
        for (int p = 0; p < 4; ++p)
            if (k == 5 || k - 1 == p) ctx->axes.axisPartColours[i][p] = colour;
    }
}

} // extern "C"
