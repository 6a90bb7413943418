// The standard PostScript fonts as device fonts: psfont selects one by name
// on PostScript, PDF, SVG and IPE output, fills the width table that lays
// out strings, and writes the selection into a PostScript file (a copy of
// the font re-encoded for the library's accented letters, then its size);
// pschar places one character on PostScript and PDF pages.
//
// Widths: an entry e stands for an advance of e / 40 x 0.28346458 times the
// font size. The font size is chosen so that the font's capitals (its scale,
// in thousandths of the size) are as high as the character height.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "text/fonts.h"
#include "text/postscript_fonts.h"
#include "text/text_pipeline.h"

namespace kavrix {

const PsFontEntry kPsFonts[kPsFontCount] = {
    {"Times-Roman", 1, 683},
    {"Times-Bold", 2, 676},
    {"Times-Italic", 3, 683},
    {"Times-BoldItalic", 4, 699},
    {"Helvetica", 5, 718},
    {"Helvetica-Bold", 6, 718},
    {"Helvetica-Oblique", 5, 718},
    {"Helvetica-BoldOblique", 6, 718},
    {"Helvetica-Narrow", 7, 718},
    {"Helvetica-Narrow-Bold", 8, 718},
    {"Helvetica-Narrow-Oblique", 7, 718},
    {"Helvetica-Narrow-BoldOblique", 8, 718},
    {"NewCenturySchlbk-Roman", 9, 737},
    {"NewCenturySchlbk-Italic", 10, 737},
    {"NewCenturySchlbk-Bold", 11, 737},
    {"NewCenturySchlbk-BoldItalic", 12, 737},
    {"ZapfChancery-MediumItalic", 13, 748},
    {"ZapfDingbats", 14, 685},
    {"Courier", 0, 629},
    {"Courier-Bold", 0, 626},
    {"Courier-Oblique", 0, 629},
    {"Courier-BoldOblique", 0, 626},
    {"AvantGarde-Book", 15, 740},
    {"AvantGarde-Demi", 16, 740},
    {"AvantGarde-BookOblique", 15, 740},
    {"AvantGarde-DemiOblique", 16, 740},
    {"Bookman-Light", 22, 717},
    {"Bookman-LightItalic", 23, 717},
    {"Bookman-Demi", 24, 725},
    {"Bookman-DemiItalic", 25, 732},
    {"Palatino-Roman", 17, 726},
    {"Palatino-Italic", 18, 733},
    {"Palatino-Bold", 19, 720},
    {"Palatino-BoldItalic", 20, 726},
    {"Symbol", 21, 685},
};

namespace {

constexpr int kIpeFontLimit = 3; // IPE's LaTeX preamble loads the Times fonts only
constexpr double kPointsPerPlotUnit = 0.28346456692913385;
constexpr const char *kGermanSuffix = "-German";

// Fonts and their italic variants, by table index.
constexpr int kItalicVariants[][2] = {
    {0, 2},   {1, 3},   {4, 6},   {5, 7},   {8, 10},  {9, 11},  {12, 13}, {14, 15},
    {18, 20}, {19, 21}, {22, 24}, {23, 25}, {26, 27}, {28, 29}, {30, 31}, {32, 33},
};

// The accented letters 134..186 take the width of their base letters.
constexpr char kBaseLetters[] = "AOAaoaNnCcEIeiAEIOUaeiouAEIOUaeiouAEIOUaeiouAaOoYyy!?";
static_assert(sizeof kBaseLetters == 53 + 1);

std::string upper_name(const char *name)
{
    std::string s(name == nullptr ? "" : name, 0,
                  name == nullptr ? 0 : strnlen(name, kPsFontNameLength));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string one_decimal(double v)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 1);
    return std::string(buffer, result.ptr);
}

void append_word(GlobalRecord *ctx, const std::string &word)
{
    const std::string text = word + " ";
    qpsbuf(ctx, text.data(), static_cast<int>(text.size()));
}

} // namespace

int find_ps_font(const char *name)
{
    const std::string wanted = upper_name(name);
    for (int k = 0; k < kPsFontCount; ++k)
        if (upper_name(kPsFonts[k].name) == wanted) return k;
    return -1;
}

int ps_italic_variant(int index)
{
    for (const auto &pair : kItalicVariants)
        if (pair[0] == index) return pair[1];
    return -1;
}

void fill_ps_char_widths(int index, std::int16_t *widths)
{
    const int set = kPsFonts[index].widthSet;
    if (set == 0) {
        std::fill_n(widths, kPsWidthCodes, static_cast<std::int16_t>(kPsCourierWidth));
        return;
    }
    const std::uint16_t *words = kPsWidthSets[set - 1];
    for (int j = 0; j < kPsWidthWords; ++j) {
        widths[2 * j] = static_cast<std::int16_t>(words[j] >> 8);
        widths[2 * j + 1] = static_cast<std::int16_t>(words[j] & 0xFF);
    }
    auto width_of = [widths](char c) { return widths[static_cast<unsigned char>(c) - 32]; };
    for (int e = 102; e <= 154; ++e) widths[e] = width_of(kBaseLetters[e - 102]);
    widths[104] = static_cast<std::int16_t>(width_of('A') / 2 + width_of('E'));     // Æ
    widths[107] = static_cast<std::int16_t>(2 * width_of('a') / 3 + width_of('e')); // æ
    widths[155] = static_cast<std::int16_t>(5 * width_of('C') / 4);                 // ©
}

void write_ps_font_size(GlobalRecord *ctx, const char *name)
{
    const TextFields &t = ctx->text;
    const float size = static_cast<float>(0.5 * (1000.0 / t.psFontScale) * t.charHeight *
                                          ctx->device.deviceScale * kPointsPerPlotUnit);
    std::string words = std::string("(") + name + ") " + one_decimal(size) + " ";
    if (std::fabs(t.charWidthFactor - 1) < ctx->kernel.epsilon)
        words += "font ";
    else
        words += one_decimal(size * t.charWidthFactor) + " font2 ";
    qpsbuf(ctx, words.data(), static_cast<int>(words.size()));
}

void select_ps_font(GlobalRecord *ctx, const char *name)
{
    TextFields &t = ctx->text;
    const int device = ctx->device.deviceCode;
    if (!takes_postscript_fonts(device)) {
        warnin(ctx, 49);
        return;
    }
    int k = find_ps_font(name);
    if (device == 802 && k > kIpeFontLimit) {
        warnin(ctx, 49);
        return;
    }
    if (k < 0) {
        qqserr(ctx, "Not a standard PostScript font");
        warnc1(ctx, 192, name == nullptr ? "" : name);
        k = 0;
    }
    const PsFontEntry &font = kPsFonts[k];
    copy_field(t.fontName, font.name);
    t.psFontIndex = k;
    t.psFontScale = font.scale;
    // The characters that the device font lacks (other alphabets) come from
    // the complex vector font; loading it also leaves the device-font mode.
    load_font(t, kFontComplex);
    fill_ps_char_widths(k, t.charWidths);
    if (is_postscript_file(device) && t.textMeasureOnly != 1) {
        qqstrk(ctx);
        drwpsc(ctx, 0, 0, 9);
        const std::string german = std::string(font.name) + kGermanSuffix;
        append_word(ctx, std::string("(") + font.name + ")");
        append_word(ctx, "(" + german + ")");
        append_word(ctx, "GermanVec ReEncodeSmall");
        write_ps_font_size(ctx, german.c_str());
        copy_field(t.fontName, german.c_str());
    }
    t.fontMode = 1;
}

void pschar(GlobalRecord *ctx, int code, double x, double y, double w)
{
    const TextFields &t = ctx->text;
    const KernelFields &k = ctx->kernel;
    const double scale = ctx->device.deviceScale;
    const bool pdf = ctx->device.deviceCode == 511;
    const double cell = fixed_cell_width(ctx);
    const bool fixed = t.stringFixedSpacing == 1;
    const double s = t.stringBaselineShift + t.stringRaise;
    double px = 0, py = 0;
    if (pdf) {
        // PDF places the left end of the character on the base line.
        qqstrk(ctx);
        const double d = fixed ? (cell - w) / 2 : 0;
        px = x - s * t.textSin + d * t.textCos;
        py = y - s * t.textCos - d * t.textSin;
    } else {
        // The prolog's "c" centres the character on the point.
        const double half = (fixed ? cell : w) / 2;
        px = x + half * t.textCos - s * t.textSin;
        py = y - half * t.textSin - s * t.textCos;
    }
    double angle = t.textAngle;
    if (k.pageWidth > k.pageHeight && k.pageOrientation != 2) {
        std::swap(px, py);
        angle += 90;
    } else {
        py = k.pageHeight - py;
    }
    if (pdf) {
        PdfTextMatrix m{};
        if (angle != 0 && angle != 90) {
            const double a = angle * kDegToRad;
            m = {std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0, 0};
        }
        m.x = px * scale;
        m.y = py * scale;
        m.widthFactor = t.charWidthFactor;
        const int size = trunc_to_int(10 * scale * t.charHeight * (1000.0 / t.psFontScale));
        qqpdf5(ctx, code, m, angle, t.psFontIndex, size);
        return;
    }
    qqstrk(ctx);
    drwpsc(ctx, 0, 0, 9);
    const std::string words = std::to_string(code) + " " +
                              std::to_string(trunc_to_int(px * scale)) + " " +
                              std::to_string(trunc_to_int(py * scale)) + " " +
                              std::to_string(truncate_to_int(angle)) + " c ";
    qpsbuf(ctx, words.data(), static_cast<int>(words.size()));
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void psfont(const char *name)
{
    GlobalRecord *ctx = jqqlev(1, 3, "psfont");
    if (ctx != nullptr) select_ps_font(ctx, name);
}

} // extern "C"
