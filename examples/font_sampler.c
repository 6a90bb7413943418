/* The Kavrix font sampler: draws every glyph of every alphabet of every
 * vector font, one page per font, in each output format given on the
 * command line (device keywords of metafl; by default the formats in
 * kDefaultFormats). Files are written into the current folder and named
 * font-<name>.<extension>; the formats are named by upper-case keywords.
 * The glyphs of the filled fonts are filled (shdcha).
 *
 * Each alphabet gets a header line and rows of 40 glyphs; every row starts
 * with the character number (code - 31) of its first glyph.
 *
 * With --layout FILE first, each page also starts with a line from (0, 0)
 * to (1000, 0), by which a checker finds the device scale, and FILE lists
 * the rows of glyphs: "font extension alphabet first-y last-y glyphs" in
 * plot units (the rows' cells from first-y to last-y). */
#include <stdio.h>
#include <string.h>

#include "kavrix.h"

static const char *const kDefaultFormats[] = {"PS"};

struct font {
    const char *name;
    void (*select)(void);
    /* The last character number of each alphabet STANDARD .. RUSSIAN with a
     * glyph: the standard alphabets of 132 characters hold glyphs up to code
     * 133 (number 102), the others fill their alphabets. */
    int counts[6];
};

static const struct font kFonts[] = {
    {"kavalf", kavalf, {102, 95, 131, 102, 102, 95}},
    {"simplx", simplx, {102, 95, 131, 102, 102, 95}},
    {"duplx", duplx, {102, 116, 131, 102, 102, 95}},
    {"triplx", triplx, {102, 116, 131, 102, 102, 95}},
    {"complx", complx, {233, 116, 131, 102, 102, 95}},
    {"gothic", gothic, {95, 116, 131, 95, 102, 95}},
    {"helve", helve, {102, 116, 131, 102, 102, 95}},
    {"helves", helves, {102, 116, 131, 102, 102, 95}},
    {"helvet", helvet, {102, 116, 131, 102, 102, 95}},
    {"serif", serif, {102, 116, 131, 102, 102, 95}},
};

static FILE *layout; /* --layout: the rows of each page, else NULL */

static const char *const kAlphabets[] = {"STANDARD", "GREEK", "MATH", "ITALIC", "SCRIPT", "RUSSIAN"};

enum { kColumns = 40, kCell = 68, kRow = 68, kLeft = 200, kGlyphHeight = 40 };

/* Codes above 255 cannot be written as one byte of the standard code set:
 * they are reached through the code set that holds their character. */
static void draw_code(int code, int x, int y)
{
    char text[2] = {0, 0};
    if (code <= 255) {
        chacod("STAN");
        text[0] = (char)code;
    } else if (code <= 262) {
        /* Ĉ ĉ Ċ ċ Ĝ ĝ Ŝ ŝ in ISO 8859-3 */
        static const unsigned char latin3[] = {0xC6, 0xE6, 0xC5, 0xE5, 0xD8, 0xF8, 0xDE, 0xFE};
        chacod("ISO3");
        text[0] = (char)latin3[code - 255];
    } else {
        chacod("ISO1");
        text[0] = (char)(code == 263 ? 0xA4 : 0xA9);
    }
    messag(text, x, y);
}

/* The grid font in the standard alphabet and code set, for the headers and
 * the row numbers. */
static void use_label_font(int h)
{
    kavalf();
    height(h);
    basalf("STAN");
    chacod("STAN");
}

static void use_sampled_font(const struct font *font, int alphabet)
{
    font->select();
    basalf(kAlphabets[alphabet]);
}

/* The file extension of a device keyword. */
static const char *extension(const char *device)
{
    static const char *const kExtensions[][2] = {
        {"HPGL", "hpg"}, {"GKSL", "met"}, {"POST", "psc"}, {"PS", "ps"}, {"EPS", "eps"},
        {"PDF", "pdf"},  {"SVG", "svg"},  {"PNG", "png"},  {"GIF", "gif"}, {"BMP", "bmp"},
    };
    int i;
    for (i = 0; i < (int)(sizeof kExtensions / sizeof kExtensions[0]); ++i)
        if (strcmp(kExtensions[i][0], device) == 0) return kExtensions[i][1];
    return "out";
}

static void sample_font(const char *device, const struct font *font)
{
    char file[64];
    int alphabet, s, y = 60;

    snprintf(file, sizeof file, "font-%s.%s", font->name, extension(device));
    metafl(device);
    setfil(file);
    filmod("DELETE");
    kavini();
    errmod("PROT", "OFF");
    shdcha();
    if (layout != NULL) line(0, 0, 1000, 0);
    font->select();
    height(50);
    messag(font->name, kLeft, y);
    y += 90;
    for (alphabet = 0; alphabet < 6; ++alphabet) {
        use_label_font(24);
        messag(kAlphabets[alphabet], 40, y);
        y += 40;
        use_sampled_font(font, alphabet);
        if (layout != NULL)
            fprintf(layout, "%s %s %s %d %d %d\n", font->name, extension(device), kAlphabets[alphabet],
                    y, y + ((font->counts[alphabet] - 2) / kColumns + 1) * kRow, font->counts[alphabet] - 1);
        for (s = 2; s <= font->counts[alphabet]; ++s) {
            const int column = (s - 2) % kColumns;
            if (column == 0) {
                if (s > 2) y += kRow;
                use_label_font(18);
                number(s, -1, 60, y + 12);
                use_sampled_font(font, alphabet);
                height(kGlyphHeight);
            }
            draw_code(s + 31, kLeft + column * kCell, y);
        }
        y += kRow + 20;
    }
    kavfin();
}

int main(int argc, char **argv)
{
    const char *const *formats = kDefaultFormats;
    int count = (int)(sizeof kDefaultFormats / sizeof kDefaultFormats[0]);
    int f, i;

    if (argc > 2 && strcmp(argv[1], "--layout") == 0) {
        layout = fopen(argv[2], "w");
        if (layout == NULL) return 1;
        argc -= 2;
        argv += 2;
    }
    if (argc > 1) {
        formats = (const char *const *)(argv + 1);
        count = argc - 1;
    }
    for (f = 0; f < count; ++f)
        for (i = 0; i < (int)(sizeof kFonts / sizeof kFonts[0]); ++i) sample_font(formats[f], &kFonts[i]);
    printf("Kavrix font sampler: %d fonts in %d formats\n", (int)(sizeof kFonts / sizeof kFonts[0]), count);
    if (layout != NULL) fclose(layout);
    return 0;
}
