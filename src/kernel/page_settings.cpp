// Page, unit and origin settings: the named page formats and free page
// sizes, the plot unit, the page mode and scaling, the hardware page of
// PostScript output, the origin shift and the direction of Y, the page fill
// and the page header line.
//
// Page sizes are kept in base units of 0.1 mm minus one (the largest
// coordinate); defvar turns them into plot units at kavini.

#include <cstring>
#include <string>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "kernel/parameters.h"

namespace kavrix {

namespace {

// Width and height are in the base units of the file header, as stored for the landscape form;
// setpag swaps them for the portrait form.
struct PageFormat {
    const char *name; // landscape form; the portrait form ends with P
    double width;
    double height;
};

// setpag scans this table with a four-letter key whose last letter is L and takes the first exact
// match. The names are all distinct, so at most one entry fits.
constexpr PageFormat kPageFormats[] = {
    {"DA4L", 2969, 2099},  {"DA3L", 4199, 2969},  {"DA2L", 5939, 4199},  {"DA1L", 8409, 5939},
    {"DA0L", 11889, 8409}, {"HP4L", 2716, 1899},  {"HP3L", 3989, 2716},  {"HP2L", 5339, 3359},
    {"HP1L", 7569, 5339},  {"KY4L", 2869, 1999},  {"PS4L", 2799, 1949},  {"USAL", 2789, 2159},
    {"USBL", 4319, 2789},  {"USCL", 5589, 4319},  {"USDL", 8639, 5589},  {"USEL", 11179, 8639},
};

// Plot unit sizes in base units, as single-precision values: 0.1 mm,
// 1/100 inch, 1/10 point and one twip.
constexpr double kUnitFactors[4] = {1.0, 2.5399999618530273, 0.35277798771858215,
                                    0.17638899385929108};

// Converts ASCII letters only and leaves every other byte as it is, so no locale is involved.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// "dd.mm.yyyy" rearranged to "mm/dd/yyyy".
std::string month_first(const std::string &date)
{
    // Any other length is returned unchanged. For ten characters, positions 3–4, 0–1 and 6–9 are
    // taken as month, day and year with no check of the separators.
    if (date.size() != 10) return date;
    return date.substr(3, 2) + "/" + date.substr(0, 2) + "/" + date.substr(6, 4);
}

} // namespace

// Builds the date part in a 40-character buffer: date, time, ", KAVRIX", then the version with one
// decimal (qqfcat puts a space before it) and a trailing space. The header is then text1, a space,
// that part and text2, each step capped at 132 characters.
std::string page_header_text(const char *text1, const char *text2, int corner)
{
    constexpr int kHeaderLength = 132;
    char part[41] = {};
    const std::string date = corner < 0 ? month_first(dddate()) : dddate();
    qqscpy(part, date.c_str(), 40);
    qqscat(part, ", ", 40);
    qqscat(part, ddtime().c_str(), 40);
    qqscat(part, ", KAVRIX", 40);
    qqfcat(part, getver(), 1, 40);
    qqscat(part, " ", 40);

    char header[kHeaderLength + 1] = {};
    qqscpy(header, text1 != nullptr ? text1 : "", kHeaderLength);
    qqscat(header, " ", kHeaderLength);
    qqscat(header, part, kHeaderLength);
    // The header holds kHeaderLength plus one bytes, so appending at most kHeaderLength - used
    // characters leaves room for the NUL that strncat writes.
    if (text2 != nullptr && std::strlen(header) < kHeaderLength) {
        const std::size_t used = std::strlen(header);
        std::strncat(header, text2, kHeaderLength - used);
    }
    return header;
}

// Places the header 100 units in from a side edge and 15 from the top or bottom edge. With
// direction 0 the angle is 0; otherwise it is 90 for corners 1 and 4 and 270 for corners 2 and 3.
// For corner 2 horizontal on a page 2969 wide, x is 2869 - w. Any corner outside 2..4 takes the
// corner 1 branch.
PageHeaderPlace page_header_place(const GlobalRecord *ctx, int corner, int direction, int h,
                                  int w)
{
    const int W = ctx->kernel.pageWidth, H = ctx->kernel.pageHeight;
    if (direction == 0) {
        switch (corner) {
        case 2: return {W - 100 - w, H - 15 - h, 0};
        case 3: return {W - 100 - w, 15, 0};
        case 4: return {100, 15, 0};
        default: return {100, H - 15 - h, 0};
        }
    }
    switch (corner) {
    case 2: return {W - 15, H - 100 - w, 270};
    case 3: return {W - 15, 100, 270};
    case 4: return {15, 100 + w, 90};
    default: return {15, H - 100, 90};
    }
}

void count_new_page(GlobalRecord *ctx) { ++ctx->kernel.pageCount; }

} // namespace kavrix

using namespace kavrix;

extern "C" {

// The key is the first four characters, upper-cased and padded with spaces, so "da4" becomes "DA4
// " and matches nothing. An unknown name gives warning 2 and leaves the page as it was.
KAVRIX_API void setpag(const char *name)
{
    GlobalRecord *ctx = jqqlev(0, 0, "setpag");
    if (ctx == nullptr) return;
    const char *given = name != nullptr ? name : "";
    char key[5] = {' ', ' ', ' ', ' ', '\0'};
    for (int i = 0; i < 4 && given[i] != '\0'; ++i) key[i] = upper(given[i]);
    const bool portrait = key[3] == 'P';
    if (portrait) key[3] = 'L';
    for (const PageFormat &format : kPageFormats) {
        if (std::strcmp(format.name, key) != 0) continue;
        KernelFields &k = ctx->kernel;
        k.pageWidthReal = portrait ? format.height : format.width;
        k.pageHeightReal = portrait ? format.width : format.height;
        // Puts back the P that was replaced for the lookup, so the stored name keeps the requested
        // orientation.
        key[3] = portrait ? 'P' : 'L';
        copy_field(k.pageFormatName, key);
        select_default_device(ctx);
        return;
    }
    warnc1(ctx, 2, given);
}

// The sizes are stored as (n - 1) times the unit factor, following the minus-one convention. For
// example, nx 2970 in units of 0.1 mm gives 2969, the width of DA4L.
KAVRIX_API void page(int nx, int ny)
{
    GlobalRecord *ctx = jqqlev(0, 0, "page");
    if (ctx == nullptr) return;
    // A side of one unit would make a page of width 0.
    if (nx < 2 || ny < 2) {
        warnin(ctx, 2);
        return;
    }
    KernelFields &k = ctx->kernel;
    k.pageWidthReal = (nx - 1.0) * k.unitFactor;
    k.pageHeightReal = (ny - 1.0) * k.unitFactor;
    copy_field(k.pageFormatName, "PAGE");
}

// The factor is read when page and hwpage are called, so units must come before them. A later call
// does not rescale sizes already set.
KAVRIX_API void units(const char *name)
{
    GlobalRecord *ctx = jqqlev(0, 0, "units");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, "CM  +INCH+POIN+TWIP", 4, name);
    if (k != 0) ctx->kernel.unitFactor = kUnitFactors[k - 1];
}

// The Y shift is negated according to the page origin at the moment of this call. A later pagorg
// does not change a shift already stored.
KAVRIX_API void origin(int nx, int ny)
{
    GlobalRecord *ctx = jqqlev(1, 1, "origin");
    if (ctx == nullptr) return;
    ctx->kernel.plotOffsetX = nx;
    ctx->kernel.plotOffsetY = ctx->kernel.pageOriginBottom == 1 ? negate_saturating(ny) : ny;
}

KAVRIX_API void pagorg(const char *name)
{
    GlobalRecord *ctx = jqqlev(1, 3, "pagorg");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, "TOP +BOTT", 2, name);
    if (k != 0) ctx->kernel.pageOriginBottom = k - 1;
}

KAVRIX_API void pagmod(const char *name)
{
    GlobalRecord *ctx = jqqlev(0, 0, "pagmod");
    if (ctx == nullptr) return;
    constexpr int kOrientation[5] = {0, 1, 0, 1, 2}; // COMI, MOVI, LAND, PORT, NONE
    const int k = jqqind(ctx, "COMI+MOVI+LAND+PORT+NONE", 5, name);
    if (k != 0) ctx->kernel.pageOrientation = kOrientation[k - 1];
}

// DOWN, FULL and NONE become 0, 1 and 2. sclfac sets the mode back to 0.
KAVRIX_API void sclmod(const char *name)
{
    GlobalRecord *ctx = jqqlev(0, 0, "sclmod");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, "DOWN+FULL+NONE", 3, name);
    if (k != 0) ctx->kernel.pageScaleMode = k - 1;
}

// Non-finite values are refused by check_finite and values of zero or below get warning 2. An
// accepted factor also selects scale mode 0.
KAVRIX_API void sclfac(double x)
{
    GlobalRecord *ctx = jqqlev(0, 0, "sclfac");
    if (ctx == nullptr || check_finite(ctx, x) != 0) return;
    if (x <= 0) {
        warnin(ctx, 2);
        return;
    }
    ctx->kernel.scalingFactor = x;
    ctx->kernel.pageScaleMode = 0;
}

KAVRIX_API void scrmod(const char *name)
{
    GlobalRecord *ctx = jqqlev(0, 0, "scrmod");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, "ERAS+NOER+REVE+NORE+AUTO", 5, name);
    // ERAS and NORE both store 0, NOER stores 1, REVE stores 2 and AUTO stores 4.
    if (k != 0) ctx->kernel.screenModeKeyword = k == 4 ? 0 : k - 1; // NORE erases
}

KAVRIX_API void hwpage(int nx, int ny)
{
    GlobalRecord *ctx = jqqlev(0, 0, "hwpage");
    if (ctx == nullptr) return;
    if (nx <= 0 || ny <= 0) {
        warnin(ctx, 2);
        return;
    }
    KernelFields &k = ctx->kernel;
    k.hwPageSet = 1;
    // Only the size is converted with the unit factor; hworig stores its offsets exactly as given.
    k.hwPageWidth = trunc_to_int(nx * k.unitFactor);
    k.hwPageHeight = trunc_to_int(ny * k.unitFactor);
}

KAVRIX_API void hworig(int nx, int ny)
{
    GlobalRecord *ctx = jqqlev(0, 0, "hworig");
    if (ctx == nullptr) return;
    ctx->kernel.hwOriginSet = 1;
    ctx->kernel.hwOriginX = nx;
    ctx->kernel.hwOriginY = ny;
}

KAVRIX_API void hwscal(double x)
{
    GlobalRecord *ctx = jqqlev(0, 0, "hwscal");
    if (ctx == nullptr || check_finite(ctx, x) != 0) return;
    if (x <= 0) {
        warnin(ctx, 2);
        return;
    }
    ctx->kernel.hardwareScale = x;
}

KAVRIX_API void pagfll(int colour)
{
    GlobalRecord *ctx = jqqlev(1, 3, "pagfll");
    if (ctx == nullptr) return;
    if (colour < 0) {
        warni1(ctx, 2, colour);
        return;
    }
    const KernelFields &k = ctx->kernel;
    // The current colour is read before the fill and set back with qqsclr afterwards, so a page
    // fill leaves the drawing colour unchanged.
    const int kept = ctx->device.currentColour;
    // dbox moves the box by the origin shift: it is taken off beforehand,
    // so that the whole page is filled wherever the origin lies.
    const double ox = k.plotOffsetX, oy = k.plotOffsetY;
    dbox(ctx, -ox, -oy, k.pageWidth - ox, k.pageHeight - oy, colour);
    qqsclr(ctx, kept);
}

// A corner outside ±1..±4 falls back to ±1 with its sign kept, and a bad direction falls back to
// 1. In both cases warning 2 is given with the value.
KAVRIX_API void paghdr(const char *text1, const char *text2, int corner, int direction)
{
    GlobalRecord *ctx = jqqlev(1, 3, "paghdr");
    if (ctx == nullptr) return;
    if (corner < -4 || corner > 4 || corner == 0) {
        warni1(ctx, 2, corner);
        // The lower left corner, with the date in the order the sign asks for.
        corner = corner < 0 ? -1 : 1;
    }
    if (direction < 0 || direction > 1) {
        warni1(ctx, 2, direction);
        direction = 1;
    }
    const std::string header = page_header_text(text1, text2, corner);
    // Only the magnitude chooses the corner; the sign was used by page_header_text for the date
    // order.
    const int n = corner < 0 ? -corner : corner;
    const int old_angle = ctx->text.textAngle;
    const int old_height = ctx->text.charHeight;
    // For example, a character height of 36 gives a header height of 21, since 0.6 × 36 = 21.6 is
    // truncated.
    const int h = static_cast<int>(0.6 * old_height);
    // The first placement uses width 0 only to get the angle, which does not depend on the width.
    // The text is measured after the angle and height are set, and both are restored afterwards.
    set_text_angle(ctx, page_header_place(ctx, n, direction, h, 0).angle);
    set_character_height(ctx, h);
    const PageHeaderPlace place =
        page_header_place(ctx, n, direction, h, measure_text(ctx, header.c_str()));
    qqmess(ctx, header.c_str(), place.x, place.y);
    set_text_angle(ctx, old_angle);
    set_character_height(ctx, old_height);
}

} // extern "C"
