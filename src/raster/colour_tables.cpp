// Colour tables and colour conversions: the predefined tables and the
// colours derived from them (setvlt), tables of the caller (myvlt), the
// attribute colour cycle, the screen colour mode, and the conversions
// between colour values, components and HSV, and the colours of values on
// the colour scale of the current axis system (colray).
//
// A colour value is a table index 0..255 or an explicit colour 0x01BBGGRR;
// table entries are 0x00RRGGBB.

#include <array>
#include <cmath>
#include <cstdlib>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

enum TableKind { kSmall = 0, kRainbow, kSpectrum, kGrey, kRevRainbow, kRevSpectrum, kRevGrey,
                 kVga, kTemperature, kTableKinds };

// The tables by name, in TableKind order. setvlt knows a name by its first
// four letters, as it knows every keyword.
constexpr const char *kTableNames[kTableKinds] = {
    "SMALL", "RAINBOW", "SPECTRUM", "GREY", "RRAINBOW", "RSPECTRUM", "RGREY", "VGA", "TEMPERATURE"};

// The keyword list of setvlt made from those names: four letters each,
// padded with blanks, joined by '+'.
constexpr std::array<char, 5 * kTableKinds> table_keywords()
{
    std::array<char, 5 * kTableKinds> list{};
    for (int k = 0; k < kTableKinds; ++k) {
        const char *name = kTableNames[k];
        for (int i = 0; i < 4; ++i) list[5 * k + i] = *name != '\0' ? *name++ : ' ';
        list[5 * k + 4] = k + 1 < kTableKinds ? '+' : '\0';
    }
    return list;
}
constexpr std::array<char, 5 * kTableKinds> kTableKeywords = table_keywords();

} // namespace

std::string colour_table_short_name(int kind)
{
    if (kind < 0 || kind >= kTableKinds) return "";
    // Names of up to five letters stand whole; longer ones by their first
    // four letters, after the R of a reversed table.
    const std::string name = kTableNames[kind];
    if (name.size() <= 5) return name;
    const bool reversed = kind == kRevRainbow || kind == kRevSpectrum || kind == kRevGrey;
    return reversed ? name.substr(0, 5) : name.substr(0, 4);
}

namespace {

// Named colours in the keyword order WHIT, RED, GREE, YELL, BLUE, ORAN, CYAN, MAGE, BLAC.
constexpr int kWhite = 0, kBlack = 8;
constexpr int kExplicitWhite = 0x01FFFFFF;
constexpr int kExplicitBlack = 0x01000000;
constexpr int kNamedColours[9] = {0x01FFFFFF, 0x010000FF, 0x0100FF00, 0x0100FFFF, 0x01FF0000,
                                  0x010080FF, 0x01FFFF00, 0x01FF00FF, 0x01000000};
constexpr int kNamedGreys[9] = {0x01FFFFFF, 0x01E6E6E6, 0x01B9B9B9, 0x01969696, 0x015F5F5F,
                                0x01D7D7D7, 0x01AFAFAF, 0x016E6E6E, 0x01000000};
constexpr int kSmallTable[9] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF,
                                0xFFFF00, 0xFF8000, 0x00FFFF, 0xFF00FF};
constexpr int kVgaTable[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                               0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                               0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Component bounds of the colour routines: 0..1 with a tolerance of 0.001,
// as single-precision values.
constexpr double kLowComponent = -0.0010000000474974513;
constexpr double kHighComponent = 1.0010000467300415;

constexpr int pack(int r, int g, int b) { return (r << 16) | (g << 8) | b; }
constexpr int red_of(int entry) { return (entry >> 16) & 0xFF; }
constexpr int green_of(int entry) { return (entry >> 8) & 0xFF; }
constexpr int blue_of(int entry) { return entry & 0xFF; }

// round = add 0.5 and truncate
constexpr int round_positive(double v) { return static_cast<int>(v + 0.5); }

// A table through anchor entries: between two anchors every channel moves
// linearly (only one of them changes), so each channel is monotonic there.
struct Anchor {
    int index;
    int rgb;
};

template <std::size_t N>
constexpr std::array<int, 256> interpolate_table(const Anchor (&anchors)[N])
{
    std::array<int, 256> t{};
    t[0] = 0x000000;
    t[255] = 0xFFFFFF;
    for (std::size_t a = 0; a + 1 < N; ++a) {
        const Anchor lo = anchors[a], hi = anchors[a + 1];
        for (int i = lo.index; i <= hi.index; ++i) {
            const double f = static_cast<double>(i - lo.index) / (hi.index - lo.index);
            auto mix = [f](int from, int to) { return round_positive(from + (to - from) * f); };
            t[i] = pack(mix(red_of(lo.rgb), red_of(hi.rgb)),
                        mix(green_of(lo.rgb), green_of(hi.rgb)),
                        mix(blue_of(lo.rgb), blue_of(hi.rgb)));
        }
    }
    return t;
}

// The rainbow starts dark violet; red first rises to 0x33 (entry 13) and
// falls again while blue rises to full.
constexpr Anchor kRainbowAnchors[] = {{1, 0x220044},  {13, 0x33009E},  {26, 0x1100FF},
                                      {30, 0x0000FF}, {96, 0x00FFFF},  {138, 0x00FF00},
                                      {192, 0xFFFF00}, {254, 0xFF0000}};
constexpr Anchor kSpectrumAnchors[] = {{1, 0xFF00FF},   {52, 0x0000FF},  {102, 0x00FFFF},
                                       {153, 0x00FF00}, {204, 0xFFFF00}, {254, 0xFF0000}};

constexpr std::array<int, 256> kRainbowTable = interpolate_table(kRainbowAnchors);
constexpr std::array<int, 256> kSpectrumTable = interpolate_table(kSpectrumAnchors);

constexpr std::array<int, 256> make_temperature_table()
{
    std::array<int, 256> t{};
    for (int i = 0; i < 256; ++i) {
        const int r = i > 149 ? 255 : round_positive(1.7 * i);
        const int g = i < 120 ? 0 : round_positive(1.8888888888888888 * (i - 120));
        const int b = i < 190 ? 0 : round_positive(3.923076923076923 * (i - 190));
        t[i] = pack(r, g, b);
    }
    return t;
}
constexpr std::array<int, 256> kTemperatureTable = make_temperature_table();

bool is_paper_device(int device) { return device == 501 || device == 211 || device == 221; }

bool is_reversed_kind(int kind)
{
    return kind == kRevRainbow || kind == kRevSpectrum || kind == kRevGrey;
}

bool component_in_range(double c) { return c >= kLowComponent && c <= kHighComponent; }

void swap_ints(int &a, int &b)
{
    const int t = a;
    a = b;
    b = t;
}

int entries_in_use(int kind) { return kind == kSmall ? 9 : (kind == kVga ? 16 : 256); }

void fill_named_colours(RasterFields &r, int kind, int device, int bitsPerPixel)
{
    const int *source = (kind == kGrey || kind == kRevGrey) ? kNamedGreys : kNamedColours;
    for (int i = 0; i < 9; ++i) r.namedColours[i] = source[i];
    if (kind == kSmall || kind == kGrey || kind == kRevGrey)
        r.namedColours[kBlack] = r.namedColours[kWhite];

    // White drawn on paper and on white metafile backgrounds would vanish.
    int &white = r.namedColours[kWhite];
    int &black = r.namedColours[kBlack];
    if (kind == kRainbow || kind == kSpectrum || kind == kGrey || kind == kTemperature) {
        if (device == 211 || device == 221) white = kExplicitBlack;
    } else if (is_reversed_kind(kind)) {
        if (is_paper_device(device)) {
            white = kExplicitBlack;
            black = kExplicitBlack;
        } else if (bitsPerPixel <= 8) {
            swap_ints(white, black);
        }
    } else if (kind == kVga && is_paper_device(device)) {
        white = kExplicitBlack;
        black = kExplicitWhite;
    } else if (kind == kSmall && is_paper_device(device)) {
        white = kExplicitBlack;
        black = kExplicitBlack;
    }
}

void fill_table_entries(RasterFields &r, int kind, int device)
{
    switch (kind) {
    case kSmall:
        for (int i = 0; i < 9; ++i) r.colourTable[i] = kSmallTable[i];
        if (is_paper_device(device)) swap_ints(r.colourTable[0], r.colourTable[1]);
        return;
    case kVga:
        for (int i = 0; i < 16; ++i) r.colourTable[i] = kVgaTable[i];
        if (is_paper_device(device)) swap_ints(r.colourTable[0], r.colourTable[15]);
        return;
    case kRainbow:
    case kRevRainbow:
        for (int i = 0; i < 256; ++i) r.colourTable[i] = kRainbowTable[i];
        break;
    case kSpectrum:
    case kRevSpectrum:
        for (int i = 0; i < 256; ++i) r.colourTable[i] = kSpectrumTable[i];
        break;
    case kGrey:
    case kRevGrey:
        for (int i = 0; i < 256; ++i) r.colourTable[i] = pack(i, i, i);
        break;
    default:
        for (int i = 0; i < 256; ++i) r.colourTable[i] = kTemperatureTable[i];
        break;
    }
    if (is_reversed_kind(kind))
        for (int i = 0; i < 128; ++i) swap_ints(r.colourTable[i], r.colourTable[255 - i]);
}

void set_foreground_and_range(RasterFields &r, int kind, int device, int bitsPerPixel)
{
    r.foregroundColour = 255;
    r.colourUnderOver[0] = 0;
    r.colourUnderOver[1] = 255;
    r.backgroundIndex = 0;
    const bool plain =
        kind == kRainbow || kind == kSpectrum || kind == kGrey || kind == kTemperature;
    if ((is_paper_device(device) || device == 701) && plain) {
        r.foregroundColour = 0;
        r.backgroundIndex = 255;
    } else if (kind == kSmall) {
        r.colourUnderOver[1] = 9; // one beyond the last entry
        r.foregroundColour = 1;
    } else if (kind == kVga) {
        r.colourUnderOver[1] = 15;
        r.foregroundColour = 15;
    } else if (is_reversed_kind(kind) && bitsPerPixel > 8 && !is_paper_device(device) &&
               device != 231) {
        r.foregroundColour = 0;
        r.backgroundIndex = 255;
    }
    r.colourRangeStart = r.colourUnderOver[0] + 1;
    r.colourRangeEnd = r.colourUnderOver[1] - 1;
}

// A white background (reverse screen mode) on screens, the PostScript
// variants, PDF, EMF and raster devices: black and white change places.
void apply_reverse_mode(RasterFields &r, int kind, int device, int screenMode)
{
    if (screenMode != 2) return;
    const bool reversible = device <= 100 || device == 502 || device == 503 || device == 504 ||
                            device == 511 || device == 231 || device > 600;
    if (!reversible) return;
    const int last = kind == kSmall ? 1 : (kind == kVga ? 15 : 255);
    swap_ints(r.colourTable[0], r.colourTable[last]);
    swap_ints(r.colourUnderOver[0], r.colourUnderOver[1]);
    if (kind == kSmall || kind == kGrey || kind == kRevGrey) {
        r.namedColours[kWhite] = kExplicitBlack;
        r.namedColours[kBlack] = kExplicitBlack;
    } else {
        swap_ints(r.namedColours[kWhite], r.namedColours[kBlack]);
    }
}

} // namespace

void load_colour_table(GlobalRecord *ctx, int kind)
{
    const DeviceFields &d = ctx->device;
    RasterFields &r = ctx->raster;
    if (d.deviceCode >= 301 && d.deviceCode <= 400) kind = kSmall;

    fill_named_colours(r, kind, d.deviceCode, d.bitsPerPixel);
    if (r.userColourTable == 1) r.userColourTable = 0; // myvlt before the plot keeps its table
    else fill_table_entries(r, kind, d.deviceCode);
    r.colourTableKind = kind;
    set_foreground_and_range(r, kind, d.deviceCode, d.bitsPerPixel);
    apply_reverse_mode(r, kind, d.deviceCode, d.screenMode);
    for (int k = 0; k < 30; ++k) r.colourCycle[k] = r.namedColours[k % 8];
    shwvlt(ctx);
    // Every device draws in the foreground from here on: pictures in pixels
    // start as the background, and vector files get their first colour
    // record, so that nothing rests on a reader's default pen.
    qqsclr(ctx, r.foregroundColour);
}

void qqgrgb(const GlobalRecord *ctx, int colour, double *r, double *g, double *b)
{
    int red, green, blue;
    if (((colour >> 24) & 0xFF) == 1) {
        red = colour & 0xFF;
        green = (colour >> 8) & 0xFF;
        blue = (colour >> 16) & 0xFF;
    } else {
        const int entry = ctx->raster.colourTable[colour & 0xFF];
        red = red_of(entry);
        green = green_of(entry);
        blue = blue_of(entry);
    }
    *r = red / 255.0;
    *g = green / 255.0;
    *b = blue / 255.0;
}

int set_colour_table_entry(GlobalRecord *ctx, int index, double r, double g, double b)
{
    if (jqqval(ctx, index, 0, 255) != 0) return 1;
    const double eps = ctx->kernel.epsilon;
    for (double c : {r, g, b}) {
        if (!(c >= -eps && c <= 1.0 + eps)) {
            warnin(ctx, 2);
            return 1;
        }
    }
    const int entry =
        pack(round_positive(r * 255), round_positive(g * 255), round_positive(b * 255));
    ctx->raster.colourTable[index] = entry;
    // Devices that keep their own copy of the table (raster pages, screens)
    // draw indices through that copy; the others take the single entry.
    if (ctx->device.deviceCode > 70)
        shwvlt(ctx);
    else
        cmap(ctx, index, red_of(entry), green_of(entry), blue_of(entry));
    return 0;
}

void swap_background_and_foreground(GlobalRecord *ctx)
{
    RasterFields &r = ctx->raster;
    const int last = r.colourTableKind == kSmall ? 1 : (r.colourTableKind == kVga ? 15 : 255);
    swap_ints(r.colourTable[0], r.colourTable[last]);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int intrgb(double r, double g, double b)
{
    if (!component_in_range(r) || !component_in_range(g) || !component_in_range(b)) return -1;
    return 0x01000000 | (round_positive(b * 255) << 16) | (round_positive(g * 255) << 8) |
           round_positive(r * 255);
}

KAVRIX_API void setvlt(const char *name)
{
    GlobalRecord *ctx = jqqlev(1, 3, "setvlt");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, kTableKeywords.data(), kTableKinds, name);
    if (k == 0) return;
    load_colour_table(ctx, k - 1);
}

KAVRIX_API void myvlt(const double *red, const double *green, const double *blue, int n)
{
    GlobalRecord *ctx = jqqlev(0, 3, "myvlt");
    if (ctx == nullptr) return;
    if (jqqval(ctx, n, 1, 256) != 0) return;
    if (red == nullptr || green == nullptr || blue == nullptr) {
        warnin(ctx, 2);
        return;
    }
    const double eps = ctx->kernel.epsilon;
    for (int i = 0; i < n; ++i) {
        for (double c : {red[i], green[i], blue[i]}) {
            if (check_finite(ctx, c) != 0) return;
            if (!(c >= -eps && c <= 1.0 + eps)) {
                warnin(ctx, 2);
                return;
            }
        }
    }
    for (int i = 0; i < n; ++i)
        ctx->raster.colourTable[i] =
            (nintqq(red[i] * 255) << 16) + (nintqq(green[i] * 255) << 8) + nintqq(blue[i] * 255);
    // Before a plot the table is kept for the next setvlt of kavini.
    if (ctx->kernel.level == 0) ctx->raster.userColourTable = 1;
    else shwvlt(ctx);
}

KAVRIX_API void clrcyc(int index, int colour)
{
    GlobalRecord *ctx = chkini("clrcyc");
    const int bad_index = jqqval(ctx, index, 1, 30);
    const int bad_colour = jqqval(ctx, colour, 0, -1);
    if (bad_index != 0 || bad_colour != 0) return;
    ctx->raster.colourCycle[index - 1] = colour;
}

KAVRIX_API void clrmod(const char *mode)
{
    GlobalRecord *ctx = jqqlev(0, 0, "clrmod");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, "NONE+FULL+CONT", 3, mode);
    if (k != 0) ctx->raster.colourMode = k - 1;
}

KAVRIX_API int indrgb(double r, double g, double b)
{
    GlobalRecord *ctx = jqqlev(1, 3, "indrgb");
    if (ctx == nullptr) return -1;
    if (check_finite(ctx, r) != 0 || check_finite(ctx, g) != 0 || check_finite(ctx, b) != 0)
        return -1;
    if (!component_in_range(r) || !component_in_range(g) || !component_in_range(b)) {
        warnin(ctx, 2);
        return -1;
    }
    const int red = round_positive(r * 255), green = round_positive(g * 255),
              blue = round_positive(b * 255);
    const RasterFields &t = ctx->raster;
    int best = 0, best_distance = 1 << 30;
    for (int i = 0; i < entries_in_use(t.colourTableKind); ++i) {
        const int e = t.colourTable[i];
        const int distance = std::abs(red - red_of(e)) + std::abs(green - green_of(e)) +
                             std::abs(blue - blue_of(e));
        if (distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

KAVRIX_API void hsvrgb(double h, double s, double v, double *r, double *g, double *b)
{
    GlobalRecord *ctx = jqqlev(0, 3, "hsvrgb");
    if (ctx == nullptr) return;
    if (check_finite(ctx, h) != 0 || check_finite(ctx, s) != 0 || check_finite(ctx, v) != 0)
        return;
    const bool bad = !(h >= -0.0001 && h <= 360.0001) || !(s >= -0.0001 && s <= 1.0001) ||
                     !(v >= -0.0001 && v <= 1.0001);
    if (bad || r == nullptr || g == nullptr || b == nullptr) {
        warnin(ctx, 2);
        return;
    }
    const double m = h / 60.0;
    const int i = static_cast<int>(m);
    const double f = m - i;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 1: *r = q, *g = v, *b = p; break;
    case 2: *r = p, *g = v, *b = t; break;
    case 3: *r = p, *g = q, *b = v; break;
    case 4: *r = t, *g = p, *b = v; break;
    case 5: *r = v, *g = p, *b = q; break;
    default: *r = v, *g = t, *b = p; break; // 0 and 6 (360 degrees)
    }
}

KAVRIX_API void rgbhsv(double r, double g, double b, double *h, double *s, double *v)
{
    GlobalRecord *ctx = jqqlev(0, 3, "rgbhsv");
    if (ctx == nullptr) return;
    if (check_finite(ctx, r) != 0 || check_finite(ctx, g) != 0 || check_finite(ctx, b) != 0)
        return;
    const bool bad = !(r >= -0.0001 && r <= 1.0001) || !(g >= -0.0001 && g <= 1.0001) ||
                     !(b >= -0.0001 && b <= 1.0001);
    if (bad || h == nullptr || s == nullptr || v == nullptr) {
        warnin(ctx, 2);
        return;
    }
    const double top = std::fmax(r, std::fmax(g, b));
    const double low = std::fmin(r, std::fmin(g, b));
    *v = top;
    *s = top != 0.0 ? (top - low) / top : 0.0;
    if (*s == 0.0) {
        *h = 0.0;
        return;
    }
    const double dr = (top - r) / (top - low), dg = (top - g) / (top - low),
                 db = (top - b) / (top - low);
    double u;
    if (r == top) u = g == low ? 5 + db : 1 - dg;
    else if (g == top) u = b == low ? 1 + dr : 3 - db;
    else u = r == low ? 3 + dg : 5 - dr;
    *h = 60.0 * u; // pure red gives 360
}

KAVRIX_API void colray(const double *zvalues, int *colours, int n)
{
    GlobalRecord *ctx = jqqlev(3, 3, "colray");
    if (ctx == nullptr) return;
    if (jqqval(ctx, n, 0, -1) != 0) return;
    if (n > 0 && (zvalues == nullptr || colours == nullptr)) {
        warnin(ctx, 2);
        return;
    }
    for (int i = 0; i < n; ++i) colours[i] = jqqclr(ctx, zvalues[i]);
}

} // extern "C"
