// The vector fonts: loading into the record, the glyph records of every
// alphabet, glyph shapes and bounds against their sources (the Hershey files
// and the filled outlines' properties), the special-character mapping, and
// every code of every code set reaching a drawable glyph.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/kavrix_test.h"
#include "text/code_sets.h"
#include "text/fonts.h"

namespace kavrix {
namespace {

using Strokes = std::vector<std::vector<GlyphPoint>>;

// Each row gives one font's selector, its table and the values the tests expect after loading it.
// The two arrays are indexed by alphabet minus one, so alphabet 1 sits in slot 0.
struct FontCase {
    const char *name;
    const FontTables *font;
    void (*select)();
    int type;
    int records[6];    // glyph records per alphabet (0 for the slanted italic)
    // The expected alphabetCharCount of each alphabet. It may exceed the record count: kavalf
    // alphabet 1 claims 132 characters but has 101 records, and positions past the last record are
    // allowed not to decode.
    int charCounts[6];
};

// The filled-outline fonts here are the four whose type exceeds 10 (helve, helves, helvet, serif).
// A zero record count in slot 3 marks an italic that is expected to reuse alphabet 1's index
// table.
const FontCase kFonts[] = {
    {"kavalf", &kFontKavalf, kavalf, 1, {101, 52, 88, 0, 59, 66}, {132, 95, 131, 102, 102, 95}},
    {"simplx", &kFontSimplex, simplx, 4, {101, 52, 88, 0, 59, 66}, {132, 95, 131, 102, 102, 95}},
    {"duplx", &kFontDuplex, duplx, 5, {101, 73, 88, 0, 59, 66}, {132, 116, 131, 102, 102, 95}},
    {"triplx", &kFontTriplex, triplx, 6, {101, 73, 88, 0, 59, 66}, {132, 116, 131, 102, 102, 95}},
    {"complx", &kFontComplex, complx, 3, {232, 73, 88, 29, 59, 66}, {233, 116, 131, 102, 102, 95}},
    {"gothic", &kFontGothic, gothic, 7, {94, 73, 88, 52, 59, 66}, {95, 116, 131, 95, 102, 95}},
    {"helve", &kFontHelve, helve, 11, {101, 73, 88, 0, 59, 66}, {132, 116, 131, 102, 102, 95}},
    {"helves", &kFontHelves, helves, 12, {101, 73, 88, 0, 59, 66}, {132, 116, 131, 102, 102, 95}},
    {"helvet", &kFontHelvet, helvet, 13, {101, 73, 88, 0, 59, 66}, {132, 116, 131, 102, 102, 95}},
    {"serif", &kFontSerif, serif, 14, {101, 73, 88, 0, 59, 66}, {132, 116, 131, 102, 102, 95}},
};

bool filled_font(const FontCase &f)
{
    // Types 11 to 14 in kFonts pass this check; the stroke fonts (1, 3 to 7) do not.
    return f.type > 10;
}

// Counts consecutive records from position 2 until find_glyph_record first fails. If positions 2
// through 102 succeed and 103 fails, s ends at 103 and 101 is returned. A gap in the records would
// hide every record after it.
int count_records(const TextFields &t, int alphabet)
{
    // Position 2 is the first printable character, since positions are codes minus 31 and '!' (33)
    // maps to 2.
    int s = 2;
    int first = 0;
    int length = 0;
    while (find_glyph_record(t, alphabet, s, first, length)) ++s;
    return s - 2;
}

// Each test gets a temporary directory and the shared global record.
class Fonts : public test::TempDirTest {
protected:
    GlobalRecord *ctx_ = nullptr;
    void SetUp() override
    {
        TempDirTest::SetUp();
        ctx_ = test::record();
        // Level 1 is needed by the selectors: BaseAlphabetAndLevels shows that complx warns at
        // level 0.
        ctx_->kernel.level = 1;
    }
};

TEST_F(Fonts, SelectorsLoadEveryAlphabet)
{
    for (const FontCase &f : kFonts) {
        SCOPED_TRACE(f.name);
        f.select();
        const TextFields &t = ctx_->text;
        EXPECT_EQ(t.fontType, f.type);
        EXPECT_EQ(t.fontMode, 0);
        EXPECT_EQ(t.fontLoadCounts[1], 6);
        EXPECT_EQ(t.alphabetSelfContained[0], 1);
        for (int a = 1; a <= 6; ++a) {
            SCOPED_TRACE(a);
            EXPECT_EQ(t.alphabetCharCount[a - 1], f.charCounts[a - 1]);
            // A zero record count means the italic is the slanted standard alphabet. It must then
            // walk alphabet 1's records and share its index table at offset 0.
            const bool slanted = f.records[a - 1] == 0;
            // A slanted italic walks the standard records and reads its points.
            EXPECT_EQ(count_records(t, a), slanted ? f.records[0] : f.records[a - 1]);
            if (slanted) {
                EXPECT_EQ(t.alphabetIndexTable[a - 1], t.alphabetIndexTable[0]);
                EXPECT_EQ(t.alphabetIndexOffset[a - 1], 0);
            } else if (a > 1) {
                EXPECT_GT(t.alphabetIndexOffset[a - 1], 0);
            }
        }
        // The expected x divisor of alphabet 1 is 6 for the grid font kavalf, 200 for filled fonts
        // and 20 for stroke fonts. For example, simplx (type 4) gives 20 and helve (type 11) gives
        // 200.
        const int units = f.type == 1 ? 6 : filled_font(f) ? 200 : 20;
        EXPECT_EQ(t.alphabetXDivisor[0], units);
        // The italic follows alphabet 1's divisor only in the grid and filled fonts. complx and
        // gothic keep 20 for their own italic records.
        EXPECT_EQ(t.alphabetXDivisor[3], f.type == 1 || filled_font(f) ? units : 20);
        EXPECT_EQ(t.alphabetXDivisor[2], 20);
        EXPECT_EQ(t.alphabetPacked[0], filled_font(f) ? 0 : 1);
        // 0.20000000298023224 is exactly 0.2 in single precision widened to double, so the filled
        // fonts' spacing passes through a float.
        EXPECT_EQ(t.alphabetSpacing[0], f.type == 1 ? 0.0 : filled_font(f) ? 0.20000000298023224 : 0.25);
        // Script letters join; the gothic script keeps its gap.
        EXPECT_EQ(t.alphabetSpacing[4], f.type == 7 ? 0.25 : 0.0);
        // The blank is 6, 60 or 9 units wide for the grid, filled and stroke fonts.
        EXPECT_EQ(t.blankWidth, f.type == 1 ? 6 : filled_font(f) ? 60 : 9);
    }
    // The Greek alphabets of kavalf and simplx index the standard points.
    kavalf();
    EXPECT_EQ(ctx_->text.alphabetCoordTable[1], ctx_->text.alphabetCoordTable[0]);
    simplx();
    EXPECT_EQ(ctx_->text.alphabetCoordTable[1], ctx_->text.alphabetCoordTable[0]);
}

// Every position from 2 to the character count must either decode with all points inside a box
// scaled by the y divisor, or lie past the last record.
TEST_F(Fonts, EveryGlyphDecodesWithinItsBox)
{
    for (const FontCase &f : kFonts) {
        load_font(ctx_->text, *f.font);
        const TextFields &t = ctx_->text;
        for (int a = 1; a <= 6; ++a) {
            // Capital height is the y divisor: glyphs stay within generous multiples.
            const double unit = t.alphabetYDivisor[a - 1];
            for (int s = 2; s <= t.alphabetCharCount[a - 1]; ++s) {
                SCOPED_TRACE(testing::Message() << f.name << " alphabet " << a << " s " << s);
                Strokes strokes;
                if (!decode_glyph(t, a, s, strokes)) {
                    // With 101 records, positions 2 to 102 must decode and failure is accepted
                    // only from 103 on (s - 1 = 102 > 101).
                    EXPECT_GT(s - 1, count_records(t, a)); // only beyond the last record
                    continue;
                }
                // right is the largest x of any point. It is compared with the advance width, so
                // stroke glyphs are expected to end exactly at their rightmost ink.
                double right = 0.0;
                for (const auto &line : strokes) {
                    ASSERT_FALSE(line.empty());
                    for (const GlyphPoint &p : line) {
                        EXPECT_GE(p.x, -0.5);
                        EXPECT_LE(p.x, 2.0 * unit);
                        EXPECT_GE(p.y, -1.5 * unit);
                        EXPECT_LE(p.y, 2.5 * unit);
                        right = std::max(right, p.x);
                    }
                }
                int first = 0;
                int length = 0;
                ASSERT_TRUE(find_glyph_record(t, a, s, first, length));
                const double width = glyph_width_units(t, a, first, length);
                // In kavalf, alphabets read at index offset 0 are fixed pitch, so their ink may
                // stop short of the 6-unit cell.
                if (f.type == 1 && t.alphabetIndexOffset[a - 1] == 0) {
                    EXPECT_EQ(width, 6.0); // the grid font is fixed pitch
                    EXPECT_LE(right, 6.0);
                } else {
                    EXPECT_EQ(width, right);
                }
            }
        }
    }
}

TEST_F(Fonts, SimplexCapitalA)
{
    simplx();
    Strokes strokes;
    // 'A' - 31 is position 34 of alphabet 1.
    ASSERT_TRUE(decode_glyph(ctx_->text, 1, 'A' - 31, strokes));
    // The legs come as one polyline and the crossbar as a second. The advance of 16 equals the
    // rightmost x of the legs.
    ASSERT_EQ(strokes.size(), 2u);
    auto as_pairs = [](const std::vector<GlyphPoint> &line) {
        std::vector<std::pair<double, double>> out;
        for (const GlyphPoint &p : line) out.emplace_back(p.x, p.y);
        return out;
    };
    using P = std::vector<std::pair<double, double>>;
    EXPECT_EQ(as_pairs(strokes[0]), (P{{0, 0}, {8, 21}, {16, 0}}));
    EXPECT_EQ(as_pairs(strokes[1]), (P{{3, 7}, {13, 7}}));
    int first = 0;
    int length = 0;
    ASSERT_TRUE(find_glyph_record(ctx_->text, 1, 'A' - 31, first, length));
    EXPECT_EQ(glyph_width_units(ctx_->text, 1, first, length), 16.0);
}

// The segments of one glyph of a Hershey file (.jhf), moved as the font
// tables hold them: leftmost point at x = 0, base line at y = 0, y up.
using GlyphSegment = std::tuple<double, double, double, double>;

// Reads a Hershey .jhf file, where each non-blank line is one glyph numbered from code 32. It
// returns an empty set when the file cannot be read or the character is not reached; the caller
// asserts that the set is not empty.
std::set<GlyphSegment> hershey_segments(const std::string &file, char c)
{
    std::ifstream in("/usr/share/hershey-fonts/" + file + ".jhf");
    std::string line;
    // Blank lines are skipped before k is counted, so they do not shift the numbering.
    for (int k = 32; std::getline(in, line);) {
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        if (k++ != static_cast<unsigned char>(c)) continue;
        // The count in columns 5 to 7 includes the leading pair of left and right bounds, which
        // the loop skips by starting at i = 1. Coordinate pair i sits at columns 8 + 2i and 9 +
        // 2i.
        const int count = std::stoi(line.substr(5, 3));
        std::vector<std::vector<GlyphPoint>> strokes(1);
        for (int i = 1; i < count; ++i) {
            const char a = line[8 + 2 * i], b = line[9 + 2 * i];
            // The pair " R" lifts the pen, so the next points open a new stroke.
            if (a == ' ' && b == 'R')
                strokes.emplace_back();
            else
                strokes.back().push_back({a - 82.0, 9.0 - (b - 82)});
        }
        // Shifting by the smallest x puts the leftmost ink at x = 0, as in the tables. A glyph
        // with no points yields no segments, so the 1e9 start value never reaches the result.
        double left = 1e9;
        for (const auto &s : strokes)
            for (const GlyphPoint &p : s) left = std::min(left, p.x);
        // Only consecutive points within one stroke form segments, so a single-point stroke adds
        // nothing.
        std::set<GlyphSegment> out;
        for (const auto &s : strokes)
            for (std::size_t i = 1; i < s.size(); ++i)
                out.insert({s[i - 1].x - left, s[i - 1].y, s[i].x - left, s[i].y});
        return out;
    }
    return {};
}

// Every segment of the source glyph is a segment of the table's glyph (in
// either direction): the tables join strokes but keep every line.
TEST_F(Fonts, HersheyGlyphsKeepEverySegmentOfTheirSource)
{
    // alphabet and s give the position in the font's own alphabet. For alphabets 4 and 5 this
    // differs from the file's character code, for example 'z' at 53.
    struct Case {
        const FontTables *font;
        int alphabet;
        int s;
        const char *file;
        char c;
    } cases[] = {
        {&kFontSimplex, 1, 'A' - 31, "rowmans", 'A'}, {&kFontTriplex, 1, '&' - 31, "rowmant", '&'},
        {&kFontGothic, 1, 'A' - 31, "gothgbt", 'A'},  {&kFontGothic, 1, 'g' - 31, "gothgbt", 'g'},
        {&kFontGothic, 1, '7' - 31, "gothgbt", '7'},  {&kFontGothic, 4, 2, "gothitt", 'A'},
        {&kFontGothic, 4, 53, "gothitt", 'z'},        {&kFontGothic, 5, 2, "gothgrt", 'A'},
        {&kFontGothic, 5, 28, "gothgrt", 'a'},        {&kFontComplex, 4, 2, "timesi", 'a'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << c.c);
        const std::set<GlyphSegment> source = hershey_segments(c.file, c.c);
        ASSERT_FALSE(source.empty());
        load_font(ctx_->text, *c.font);
        Strokes strokes;
        ASSERT_TRUE(decode_glyph(ctx_->text, c.alphabet, c.s, strokes));
        std::set<GlyphSegment> table;
        for (const auto &line : strokes)
            for (std::size_t i = 1; i < line.size(); ++i) {
                // Each table segment is stored both ways, so a source segment matches whichever
                // direction the table draws it.
                table.insert({line[i - 1].x, line[i - 1].y, line[i].x, line[i].y});
                table.insert({line[i].x, line[i].y, line[i - 1].x, line[i - 1].y});
            }
        // Only inclusion is checked. The table may hold extra segments, such as the lines that
        // join strokes.
        for (const GlyphSegment &s : source)
            EXPECT_EQ(table.count(s), 1u) << std::get<0>(s) << "," << std::get<1>(s) << " "
                                          << std::get<2>(s) << "," << std::get<3>(s);
    }
}

// The filled glyphs: closed contours whose joined polygon (with a bridge
// point after every contour but the first) fits the outline of 200 points
// with room to spare, the capital height of 200 units, and the contours of
// the source letters (O and D one hole, B and 8 two, i a dot).
TEST_F(Fonts, FilledGlyphsAreClosedOutlinesOfTheirLetters)
{
    for (const FontCase &f : kFonts) {
        if (!filled_font(f)) continue;
        SCOPED_TRACE(f.name);
        load_font(ctx_->text, *f.font);
        const TextFields &t = ctx_->text;
        // These are the 101 positions that the filled fonts' alphabet 1 has records for.
        for (int s = 2; s <= 102; ++s) {
            SCOPED_TRACE(s);
            Strokes strokes;
            ASSERT_TRUE(decode_glyph(t, 1, s, strokes));
            ASSERT_FALSE(strokes.empty());
            // points starts at the contour count minus one, one bridge point for each contour
            // after the first. A 'B' with contours of 40, 10 and 10 points counts 62.
            std::size_t points = strokes.size() - 1;
            for (const auto &contour : strokes) {
                // A closed contour repeats its first point, so at least a triangle needs 4 points.
                ASSERT_GE(contour.size(), 4u);
                EXPECT_EQ(contour.front().x, contour.back().x);
                EXPECT_EQ(contour.front().y, contour.back().y);
                points += contour.size();
            }
            EXPECT_LE(points, 157u);
        }
        struct Letter {
            char c;
            std::size_t contours;
        } letters[] = {{'H', 1}, {'O', 2}, {'D', 2}, {'B', 3}, {'8', 3}, {'i', 2}, {'%', 5}};
        for (const Letter &l : letters) {
            Strokes strokes;
            ASSERT_TRUE(decode_glyph(t, 1, l.c - 31, strokes));
            EXPECT_EQ(strokes.size(), l.contours) << l.c;
        }
        // H stands on the base line and is 200 units high; p hangs below it.
        double top = -1e9, bottom = 1e9;
        Strokes h;
        ASSERT_TRUE(decode_glyph(t, 1, 'H' - 31, h));
        for (const auto &c : h)
            for (const GlyphPoint &p : c) {
                top = std::max(top, p.y);
                bottom = std::min(bottom, p.y);
            }
        EXPECT_EQ(top, 200.0);
        EXPECT_EQ(bottom, 0.0);
        Strokes p;
        ASSERT_TRUE(decode_glyph(t, 1, 'p' - 31, p));
        // Starting at 0 means only points below the base line can lower the result.
        double lowest = 0;
        for (const auto &c : p)
            for (const GlyphPoint &q : c) lowest = std::min(lowest, q.y);
        EXPECT_LT(lowest, -40.0);
    }
}

TEST_F(Fonts, AccentedLettersReuseTheirBaseLetter)
{
    // complx is used because its alphabet 1 holds accented letters at codes above 126.
    complx();
    const TextFields &t = ctx_->text;
    struct Case {
        int code;
        char base;
        bool above; // accent above the cap or x-height, else below the base line
    } cases[] = {{127, 'A', true}, {154, 'e', true}, {142, 'C', false}, {191, 'A', false},
                 {215, 'C', true}, {261, 'S', true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        Strokes base;
        Strokes accented;
        ASSERT_TRUE(decode_glyph(t, 1, c.base - 31, base));
        ASSERT_TRUE(decode_glyph(t, 1, c.code - 31, accented));
        // The accented glyph must begin with the base letter's strokes unchanged and in the same
        // order, followed by at least one stroke for the accent.
        ASSERT_GT(accented.size(), base.size());
        double base_top = -100;
        double base_bottom = 100;
        for (const auto &line : base)
            for (const GlyphPoint &p : line) {
                base_top = std::max(base_top, p.y);
                base_bottom = std::min(base_bottom, p.y);
            }
        for (std::size_t k = 0; k < base.size(); ++k) {
            ASSERT_EQ(accented[k].size(), base[k].size());
            for (std::size_t i = 0; i < base[k].size(); ++i) {
                EXPECT_EQ(accented[k][i].x, base[k][i].x);
                EXPECT_EQ(accented[k][i].y, base[k][i].y);
            }
        }
        for (std::size_t k = base.size(); k < accented.size(); ++k)
            for (const GlyphPoint &p : accented[k]) {
                // A below-accent may touch the base line within half a unit.
                if (c.above) EXPECT_GT(p.y, base_top);
                else EXPECT_LE(p.y, base_bottom + 0.5);
            }
    }
}

// map_special_character returns the position to draw and sets special to 1 when the glyph comes
// from alphabet 1. For example, a '1' in alphabet 6 yields position 18 with special 1.
TEST_F(Fonts, SpecialCharacterMapping)
{
    complx();
    const TextFields &t = ctx_->text;
    struct Case {
        int alphabet, code, own, special;
    } cases[] = {
        {1, 'A', 'A' - 31, 0},  {6, '$', 2, 0},   {6, '<', 5, 0},   {6, 'A', 8, 0},
        {6, 'a', 38, 0},        {6, '~', 67, 0},  {6, '1', '1' - 31, 1}, {6, 130, 32, 1},
        {2, 'A', 2, 0},         {2, 'z', 53, 0},  {2, 127, 54, 0},  {2, '1', '1' - 31, 1},
        {3, 162, 89, 0},        {3, 163, 32, 1},  {4, 'a', 2, 0},   {4, 132, 30, 0},
        {4, 'A', 'A' - 31, 1},  {5, 'Z', 27, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "alphabet " << c.alphabet << " code " << c.code);
        // special is preset to -1 so that each case also checks the call writes it.
        int special = -1;
        EXPECT_EQ(map_special_character(t, c.alphabet, c.code - 31, special), c.own);
        EXPECT_EQ(special, c.special);
    }
    simplx(); // its italic is the slanted standard alphabet
    int special = -1;
    EXPECT_EQ(map_special_character(ctx_->text, 4, 'a' - 31, special), 'a' - 31);
    EXPECT_EQ(special, 0);
}

// What the character output will do with a code: translate it, map it into
// its alphabet, and draw the glyph or a blank. Returns false when the glyph
// cannot be read although the alphabet claims the character.
bool reaches_a_glyph(const TextFields &t, int codeSet, int code, int startAlphabet, bool &drawn)
{
    // Mirrors the output path. A character that ends as a blank also counts as reached, with drawn
    // left false.
    int alphabet = startAlphabet;
    const int position = translate_code(codeSet, code, alphabet, t.alphabetCharCount[2]);
    // Translated positions use the same offset: code 33 becomes position 2.
    int s = position - 31;
    drawn = false;
    // Positions at or below 1, or past the alphabet's character count, draw a blank.
    if (s > t.alphabetCharCount[alphabet - 1] || s <= 1) return true;
    // Mapping is skipped for alphabet 4 except in complx (3) and gothic (7). These are the only
    // fonts in kFonts with italic records of their own; elsewhere the italic is the slanted
    // standard alphabet.
    if (!(alphabet == 4 && t.fontType != 3 && t.fontType != 7)) {
        int special = 0;
        s = map_special_character(t, alphabet, s, special);
        // A borrowed character is drawn from alphabet 1 at the returned position.
        if (special == 1) alphabet = 1;
    }
    Strokes strokes;
    // As in EveryGlyphDecodesWithinItsBox, a glyph may be unreadable only past the last record.
    if (!decode_glyph(t, alphabet, s, strokes)) return s - 1 > count_records(t, alphabet);
    drawn = !strokes.empty();
    return true;
}

// Covers every font, every code set from kCodeSetStan to kCodeSetIso7, every start alphabet and
// codes 0 to 0x4FF. The first failure stops the test.
TEST_F(Fonts, EveryCodeOfEveryCodeSetReachesAGlyph)
{
    for (const FontCase &f : kFonts) {
        load_font(ctx_->text, *f.font);
        for (int codeSet = kCodeSetStan; codeSet <= kCodeSetIso7; ++codeSet)
            for (int start = 1; start <= 6; ++start)
                for (int code = 0; code < 0x500; ++code) {
                    bool drawn = false;
                    ASSERT_TRUE(reaches_a_glyph(ctx_->text, codeSet, code, start, drawn))
                        << f.name << " set " << codeSet << " alphabet " << start << " code " << code;
                }
    }
    // With complx every library character, Greek and Cyrillic letter written
    // in UTF-8 draws ink.
    complx();
    std::vector<int> letters;
    for (int code = 33; code <= 126; ++code) letters.push_back(code);
    for (int k = 0; k < kLibraryCodeCount; ++k) letters.push_back(static_cast<int>(kLibraryCodePoints[k]));
    // U+0391 to U+03C9 spans the Greek capitals and small letters. U+03A2 is skipped because
    // Unicode leaves it unassigned.
    for (int cp = 0x391; cp <= 0x3C9; ++cp)
        if (cp != 0x3A2) letters.push_back(cp);
    // This is the basic Cyrillic block; U+0401 and U+0451 add the two letters that lie outside it.
    for (int cp = 0x410; cp <= 0x44F; ++cp) letters.push_back(cp);
    letters.push_back(0x401);
    letters.push_back(0x451);
    for (int cp : letters) {
        bool drawn = false;
        ASSERT_TRUE(reaches_a_glyph(ctx_->text, kCodeSetUtf8, cp, 1, drawn));
        EXPECT_TRUE(drawn) << "U+" << std::hex << cp;
    }
}

TEST_F(Fonts, MalformedTablesGiveBlanks)
{
    // Record 2 claims more words than the table holds; record 3 starts a
    // stroke beyond the points; record 4 misses its displacement word.
    static const std::int16_t coords[] = {0x0000, 0x0505};
    static const std::int16_t broken_length[] = {3, 2, 1, 9, 2};
    static const std::int16_t bad_start[] = {3, 2, 1, 3, 2, 2};
    static const std::int16_t no_shift[] = {3, 2, 1, 3, -2, 1};
    static const std::int16_t zero_length[] = {0, 3, 2, 1};
    const TextFields &t = ctx_->text;
    struct Case {
        const std::int16_t *index;
        int words, s;
    } cases[] = {{broken_length, 5, 3}, {bad_start, 6, 3}, {no_shift, 6, 3}, {zero_length, 4, 2},
                 {zero_length, 4, 3}};
    for (const Case &c : cases) {
        // The font is reinitialised before each case, so tables from earlier cases cannot leak
        // into a decode.
        lcinit(ctx_, 4);
        lcsets(ctx_, coords, nullptr, 2, c.index, c.words, 10);
        Strokes strokes;
        EXPECT_FALSE(decode_glyph(t, 1, c.s, strokes)) << c.s;
    }
    lcinit(ctx_, 4);
    lcsets(ctx_, coords, nullptr, 2, broken_length, 5, 10);
    Strokes strokes;
    // The same broken table still decodes position 2, so a bad record blanks only its own glyph.
    ASSERT_TRUE(decode_glyph(t, 1, 2, strokes));
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].size(), 2u);
    EXPECT_EQ(strokes[0][1].x, 5.0);
    // Separate x and y tables without the y table are refused.
    lcinit(ctx_, 11);
    lcsets(ctx_, coords, nullptr, -2, broken_length, 5, 10);
    // strokes still holds the previous glyph; only the return value is checked.
    EXPECT_FALSE(decode_glyph(t, 1, 2, strokes));
}

TEST_F(Fonts, BaseAlphabetAndLevels)
{
    test::MessageCapture messages;
    // A four-letter lowercase prefix selects alphabet 2, for both the base and the current
    // character alphabet.
    basalf("gree");
    EXPECT_EQ(ctx_->text.baseAlphabet, 2);
    EXPECT_EQ(ctx_->text.charAlphabet, 2);
    // An unknown name leaves both alphabets unchanged and gives warning 2.
    basalf("LATIN");
    EXPECT_EQ(ctx_->text.baseAlphabet, 2);
    EXPECT_NE(messages.take().find("Warning 2"), std::string::npos);
    // Level 0 makes the selector refuse with warning 3.
    ctx_->kernel.level = 0;
    complx();
    EXPECT_NE(messages.take().find("Warning 3: Incorrect level in complx"), std::string::npos);
}

} // namespace
} // namespace kavrix
