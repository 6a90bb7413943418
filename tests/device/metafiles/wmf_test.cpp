// Windows metafiles read back record by record as the published WMF and EMF
// formats describe them: the placeable header and its checksum, the headers'
// sizes and counts, pens, brushes, lines and rectangles; libwmf renders the
// picture; wmfmod and failures to make the file.

#include <cstring>

#include "device/rendered_picture.h"
#include "device/metafiles/wmf.h"
#include "device/plot_fixture.h"

namespace kavrix {
namespace {

struct Record {
    int function;       // WMF function or EMF type
    std::string params; // after the size and function or type

    int u16(std::size_t i) const
    {
        return static_cast<unsigned char>(params[2 * i]) |
               static_cast<unsigned char>(params[2 * i + 1]) << 8;
    }
    std::int32_t i32(std::size_t i) const
    {
        std::uint32_t v = 0;
        for (int b = 3; b >= 0; --b) v = v << 8 | static_cast<unsigned char>(params[4 * i + b]);
        return static_cast<std::int32_t>(v);
    }
};

std::uint32_t le32(const std::string &bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int b = 3; b >= 0; --b) v = v << 8 | static_cast<unsigned char>(bytes[at + b]);
    return v;
}
int le16(const std::string &bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// WMF records after the 18-byte header; the last one must be the end record
// and must end the file.
std::vector<Record> read_wmf_records(const std::string &bytes, std::size_t header)
{
    std::vector<Record> records;
    std::size_t at = header + 18;
    while (at + 6 <= bytes.size()) {
        const std::size_t words = le32(bytes, at);
        if (words < 3 || at + 2 * words > bytes.size()) {
            ADD_FAILURE() << "record of " << words << " words at " << at;
            break;
        }
        records.push_back({le16(bytes, at + 4), bytes.substr(at + 6, 2 * words - 6)});
        at += 2 * words;
        if (records.back().function == 0) break;
    }
    EXPECT_EQ(at, bytes.size());
    EXPECT_TRUE(!records.empty() && records.back().function == 0);
    return records;
}

std::vector<Record> read_emf_records(const std::string &bytes)
{
    std::vector<Record> records;
    std::size_t at = 0;
    while (at + 8 <= bytes.size()) {
        const std::size_t size = le32(bytes, at + 4);
        if (size < 8 || size % 4 != 0 || at + size > bytes.size()) {
            ADD_FAILURE() << "record of " << size << " bytes at " << at;
            break;
        }
        records.push_back({static_cast<int>(le32(bytes, at)), bytes.substr(at + 8, size - 8)});
        at += size;
    }
    EXPECT_EQ(at, bytes.size());
    EXPECT_TRUE(!records.empty() && records.back().function == 14); // EMR_EOF
    return records;
}

std::vector<Record> of_kind(const std::vector<Record> &records, int function)
{
    std::vector<Record> found;
    for (const Record &r : records)
        if (r.function == function) found.push_back(r);
    return found;
}

class WmfTest : public test::PlotTest {
protected:
    void open_metafile(const char *device)
    {
        metafl(device);
        kavini();
        messages->attach();
        ctx = test::record();
        ctx->kernel.protocolMode = 0;
    }
    std::string close_metafile(const char *file)
    {
        kavfin();
        const std::string text = read_file(file);
        std::filesystem::remove(file);
        return text;
    }
};

TEST_F(WmfTest, PlaceableHeaderOnlyForPlaceableWmf)
{
    struct Case {
        const char *device, *format;
        int width, height; // page of page(): coordinates 0 to width - 1
        bool placeable;
        int right, bottom, inch;
    } cases[] = {
        {"WMF", "PLAC", 2970, 2100, true, 16832, 11900, 1440},
        {"WMF", "PLAC", 6001, 4001, true, 6000, 4000, 254}, // beyond 32700 twips
        {"WMF", "STAN", 2970, 2100, false, 0, 0, 0},
        {"EMF", "PLAC", 2970, 2100, false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.device << " " << c.format << " " << c.width);
        wmfmod(c.format, "FORM");
        page(c.width, c.height);
        open_metafile(c.device);
        const std::string file = c.device[0] == 'W' ? "kavrix.wmf" : "kavrix.emf";
        const std::string bytes = close_metafile(file.c_str());
        ASSERT_GT(bytes.size(), 40u);
        EXPECT_EQ(le32(bytes, 0) == 0x9AC6CDD7u, c.placeable);
        if (!c.placeable) continue;
        EXPECT_EQ(le16(bytes, 10), c.right);
        EXPECT_EQ(le16(bytes, 12), c.bottom);
        EXPECT_EQ(le16(bytes, 14), c.inch);
        int checksum = 0;
        for (std::size_t i = 0; i < 20; i += 2) checksum ^= le16(bytes, i);
        EXPECT_EQ(le16(bytes, 20), checksum);
        EXPECT_EQ(le16(bytes, 22), 1); // the WMF header follows at once
    }
}

TEST_F(WmfTest, WmfRecordsAndTheirHeader)
{
    wmfmod("STAN", "FORM");
    open_metafile("WMF");
    ctx->device.deviceScale = 1.0;
    line(10, 20, 300, 400);
    setrgb(1, 0.5, 0);
    line(5, 6, 7, 8);
    const std::string bytes = close_metafile("kavrix.wmf");
    const std::vector<Record> records = read_wmf_records(bytes, 0);
    EXPECT_EQ(le16(bytes, 0), 1);      // a metafile of the standard kind
    EXPECT_EQ(le16(bytes, 2), 9);      // header words
    EXPECT_EQ(le16(bytes, 4), 0x0300); // version
    EXPECT_EQ(le32(bytes, 6), bytes.size() / 2);
    std::uint32_t largest = 0;
    for (const Record &r : records)
        largest = std::max<std::uint32_t>(largest, 3 + r.params.size() / 2);
    EXPECT_EQ(le32(bytes, 12), largest);

    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records[0].function, 0x0103); // SetMapMode anisotropic
    EXPECT_EQ(records[0].u16(0), 8);
    EXPECT_EQ(records[2].function, 0x020C); // SetWindowExt: Y first
    EXPECT_EQ(records[2].u16(0), 11900 + 20);
    EXPECT_EQ(records[2].u16(1), 16832 + 20);

    const auto moves = of_kind(records, 0x0214), lines = of_kind(records, 0x0213);
    ASSERT_EQ(moves.size(), 2u);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(moves[0].u16(1), 10);
    EXPECT_EQ(moves[0].u16(0), 20);
    EXPECT_EQ(lines[0].u16(1), 300);
    EXPECT_EQ(lines[0].u16(0), 400);

    // Pens: the one of every colour is 2.5 plot units wide (14 twips at the
    // scale of kavini), the last one orange; each replaced pen is deleted.
    const auto pens = of_kind(records, 0x02FA);
    ASSERT_GE(pens.size(), 3u);
    const Record &orange = pens.back();
    EXPECT_EQ(orange.u16(1), 14);
    EXPECT_EQ(static_cast<std::uint32_t>(orange.u16(3) | orange.u16(4) << 16), 0x0080FFu);
    EXPECT_EQ(of_kind(records, 0x0209).size(), pens.size() - 2); // text colour with each colour
    const int table_size = le16(bytes, 10);
    EXPECT_GE(table_size, 3);
    EXPECT_LE(table_size, 4); // deleted pens give their index back
}

TEST_F(WmfTest, EmfRecordsAndTheirHeader)
{
    scrmod("ERASE"); // a black page first
    open_metafile("EMF");
    const int w = trunc_to_int(2969 * ctx->device.deviceScale);
    const int h = trunc_to_int(2099 * ctx->device.deviceScale);
    line(100, 200, 300, 400);
    const std::string bytes = close_metafile("kavrix.emf");
    scrmod("AUTO");
    const std::vector<Record> records = read_emf_records(bytes);
    ASSERT_FALSE(records.empty());
    const Record &header = records[0];
    EXPECT_EQ(header.function, 1);
    EXPECT_EQ(header.i32(2), w);
    EXPECT_EQ(header.i32(3), h);
    EXPECT_EQ(header.i32(6), w * 2540 / 96); // frame in 0.01 mm at 96 pixels per inch
    EXPECT_EQ(static_cast<std::uint32_t>(header.i32(8)), 0x464D4520u);
    EXPECT_EQ(static_cast<std::size_t>(header.i32(10)), bytes.size());
    EXPECT_EQ(static_cast<std::size_t>(header.i32(11)), records.size());
    const std::size_t description = static_cast<std::size_t>(header.i32(14));
    EXPECT_EQ(bytes.substr(description, 12), std::string("K\0A\0V\0R\0I\0X\0", 12));

    const auto rectangles = of_kind(records, 43);
    ASSERT_EQ(rectangles.size(), 1u);
    EXPECT_EQ(rectangles[0].i32(2), w + 1);
    EXPECT_EQ(rectangles[0].i32(3), h + 1);
    const auto brushes = of_kind(records, 39);
    ASSERT_EQ(brushes.size(), 2u); // white, then black for the page
    EXPECT_EQ(brushes[1].i32(2), 0);
    const auto moves = of_kind(records, 27);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].i32(0), trunc_to_int(100 * ctx->device.deviceScale));
}

TEST_F(WmfTest, PensFollowWidthCapAndJoin)
{
    open_metafile("EMF");
    ctx->device.deviceScale = 2.0;
    linwid(5); // the device draws it: 10 pixels
    lncap("ROUND");
    lnjoin("SHARP");
    line(0, 0, 10, 10);
    const std::vector<Record> records = read_emf_records(close_metafile("kavrix.emf"));
    const auto pens = of_kind(records, 95);
    ASSERT_FALSE(pens.empty());
    const Record &last = pens.back();
    EXPECT_EQ(last.i32(6), 10);
    const std::uint32_t style = static_cast<std::uint32_t>(last.i32(5));
    EXPECT_EQ(style & 0x0F00u, 0x0000u);   // round cap
    EXPECT_EQ(style & 0xF000u, 0x2000u);   // miter join
    EXPECT_EQ(style & 0x10000u, 0x10000u); // geometric
    EXPECT_EQ(test::record()->kernel.lineWidth, -5);
}

// Windows fonts: the font record of a name, widths from the face's metrics,
// and characters placed by the top of their cell.
TEST_F(WmfTest, FontsAndCharacters)
{
    std::int16_t widths[233] = {};
    EXPECT_EQ(metafile_select_font(test::record(), "Arial", 40, 0, widths, 0), 1); // no plot

    const struct {
        const char *device, *name, *face;
        int angle, weight, italic;
        int width_a; // ten times the advance of "A" in a 40-unit cell
    } cases[] = {
        {"WMF", "Times New Roman Bold", "Times New Roman", 90, 700, 0, 261},
        {"EMF", "Arial Italic", "Arial", 0, 0, 1, 239},
        {"EMF", "Courier", "Courier New", 30, 0, 0, 212},
        {"WMF", "Arial Unicode MS", "Arial Unicode MS", 0, 0, 0, 239},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const bool wmf = c.device[0] == 'W';
        open_metafile(c.device);
        ctx->device.deviceScale = 1.0;
        ASSERT_EQ(metafile_select_font(ctx, c.name, 40, c.angle, widths, 0), 0);
        EXPECT_EQ(widths['A' - 32], c.width_a);
        EXPECT_EQ(widths[127 - 32], c.width_a); // the library's A umlaut is as wide as A
        EXPECT_EQ(metafile_character_width(ctx, 'A', 0), c.width_a);
        metafile_draw_character(ctx, 127, 100, 200, 0);
        const std::string file = wmf ? "kavrix.wmf" : "kavrix.emf";
        const std::string bytes = close_metafile(file.c_str());
        const std::vector<Record> records =
            wmf ? read_wmf_records(bytes, 0) : read_emf_records(bytes);
        const auto fonts = of_kind(records, wmf ? 0x02FB : 82);
        const auto texts = of_kind(records, wmf ? 0x0521 : 84);
        ASSERT_EQ(fonts.size(), 1u);
        ASSERT_EQ(texts.size(), 1u);
        const Record &f = fonts[0];
        // Height, escapement, weight, italic and face of the logical font.
        const std::size_t at = wmf ? 0 : 4;
        const auto field = [&](int i) {
            return wmf ? static_cast<std::int16_t>(f.u16(static_cast<std::size_t>(i)))
                       : f.i32(static_cast<std::size_t>(i) + 1);
        };
        EXPECT_EQ(field(0), 40);
        EXPECT_EQ(field(2), c.angle * 10);
        EXPECT_EQ(field(4), c.weight);
        const std::size_t flags = at + (wmf ? 10 : 20);
        EXPECT_EQ(f.params[flags], c.italic);
        std::string face;
        for (std::size_t i = flags + 8; i < f.params.size() && f.params[i] != 0; i += wmf ? 1 : 2)
            face += f.params[i];
        EXPECT_EQ(face, c.face);
        // The character: Latin-1 A umlaut, moved up (along the turned cell) by the leading.
        const Record &t = texts[0];
        int x = 0, y = 0, code = 0;
        if (wmf) {
            code = static_cast<unsigned char>(t.params[2]);
            y = t.u16(2);
            x = t.u16(3);
        } else {
            x = t.i32(7);
            y = t.i32(8);
            code = t.u16(34);
        }
        EXPECT_EQ(code, 0xC4);
        const int leading = 5; // 0.133 em (Courier New) or 0.15 em of a 40-unit cell
        const double a = c.angle * kDegToRad;
        EXPECT_EQ(x, trunc_to_int(100 - leading * std::sin(a)));
        EXPECT_EQ(y, trunc_to_int(200 - leading * std::cos(a)));
    }
}

TEST_F(WmfTest, LibwmfRendersThePicture)
{
    if (!test::have_programs("wmf2eps wmf2svg gs"))
        GTEST_SKIP() << "libwmf-bin or gs missing (scripts/install-deps.sh)";
    for (const char *format : {"PLAC", "STAN"}) {
        SCOPED_TRACE(format);
        wmfmod(format, "FORM");
        test::draw_reference_picture("WMF", "picture.wmf");
        // libwmf's PostScript output keeps the colours (its SVG output
        // draws filled polygons half transparent).
        ASSERT_TRUE(test::run("wmf2eps -o picture.eps picture.wmf")) << read_file("reader.log");
        test::Image image;
        ASSERT_TRUE(test::render_page("picture.eps", 100, image));
        test::expect_reference_picture(image);
        test::expect_as_postscript_renders(image);
        std::filesystem::remove("picture.wmf");
    }
    // A character in a Windows font becomes text of that face.
    setfil("text.wmf");
    open_metafile("WMF");
    std::int16_t widths[233];
    ASSERT_EQ(metafile_select_font(ctx, "Arial", 300, 0, widths, 0), 0);
    metafile_draw_character(ctx, 'H', 1000, 1000, 0);
    kavfin();
    ASSERT_TRUE(test::run("wmf2svg -o text.svg text.wmf")) << read_file("reader.log");
    const std::string svg = read_file("text.svg");
    EXPECT_NE(svg.find(">H</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("font-family:Helvetica"), std::string::npos) << svg; // Arial's stand-in
}

TEST_F(WmfTest, ModeSettingAndFileErrors)
{
    messages->attach();
    wmfmod("PLAC", "FORMAT");
    EXPECT_EQ(test::record()->device.wmfFormat, 1);
    wmfmod("STAN", "SIZE");
    wmfmod("BIG", "FORM");
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in wmfmod!   (SIZE)\n"
                                " <<<< Warning 2: Incorrect parameter in wmfmod!   (BIG)\n");
    EXPECT_EQ(test::record()->device.wmfFormat, 1);

    setfil("missing/picture.wmf");
    metafl("WMF");
    kavini();
    EXPECT_EQ(test::record()->kernel.level, 0);
    EXPECT_EQ(test::record()->device.wmfWriter, nullptr);
    EXPECT_NE(messages->take().find("Warning 36: File error in kavini!   (missing/picture.wmf)"),
              std::string::npos);
    wmfmod("STAN", "FORM");
}

TEST_F(WmfTest, SolidAreasAreMetafilePolygons)
{
    wmfmod("STAN", "FORM");
    open_metafile("WMF");
    ctx->device.deviceScale = 1.0;
    origin(5, 7);
    const int xs[3] = {10, 200, 100}, ys[3] = {20, 20, 300};
    shdpat(16);
    areaf(xs, ys, 3);
    clpwin(0, 0, 150, 2000); // the triangle reaches past the clip: hatched by the pen
    areaf(xs, ys, 3);
    const std::vector<Record> records = read_wmf_records(close_metafile("kavrix.wmf"), 0);
    const auto polygons = of_kind(records, 0x0324);
    ASSERT_EQ(polygons.size(), 1u);
    const Record &p = polygons[0];
    EXPECT_EQ(p.u16(0), 3);
    const int expected[6] = {15, 27, 205, 27, 105, 307}; // origin added
    for (int i = 0; i < 6; ++i) EXPECT_EQ(p.u16(1 + i), expected[i]) << i;
}

// What a screen draws on the metafile's device context reaches the file: a
// clip inside a save, text with its font, escapement and alignment, a wider
// clip (the context's own save is given back first), the restore, and a
// polygon with a hole as one record. A font replaced inside a save is
// deleted only once the save is restored.
TEST_F(WmfTest, ScreenTextAndClipsReachTheMetafile)
{
    struct Kind {
        const char *device, *file;
        int save, restore, clip, font, align, text, polyPolygon, remove;
    };
    const Kind kinds[] = {
        {"WMF", "kavrix.wmf", 0x001E, 0x0127, 0x0416, 0x02FB, 0x012E, 0x0A32, 0x0538, 0x01F0},
        {"EMF", "kavrix.emf", 33, 34, 30, 82, 22, 84, 8, 40}};
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.device);
        wmfmod("STAN", "FORM");
        open_metafile(k.device);
        drawing::DeviceContext &dc = ctx->device.wmfWriter->meta.dc;
        drawing::save_context(dc);
        drawing::intersect_clip(dc, drawing::Rect{100, 100, 400, 300});
        auto font = std::make_shared<drawing::Font>();
        font->request = drawing::FontRequest{"Arial", 200, 450, 700, true};
        drawing::select_font(dc, font);
        drawing::set_text_align(dc, drawing::kAlignCenter | drawing::kAlignBaseline);
        drawing::text_out(dc, 250, 200, U"Hi", {60, 30});
        const drawing::Rect wider{50, 50, 500, 500};
        drawing::select_clip(dc, &wider);
        drawing::restore_context(dc, -1);
        const drawing::Point rings[8] = {{0, 0},   {90, 0},  {90, 90}, {0, 90},
                                         {30, 30}, {60, 30}, {60, 60}, {30, 60}};
        const int counts[2] = {4, 4};
        drawing::poly_polygon(dc, rings, counts, 2);
        const std::string bytes = close_metafile(k.file);
        const bool wmf = k.file[7] == 'w';
        const std::vector<Record> all = wmf ? read_wmf_records(bytes, 0) : read_emf_records(bytes);

        std::vector<Record> seen;
        for (const Record &r : all)
            if (r.function == k.save || r.function == k.restore || r.function == k.clip ||
                r.function == k.align || r.function == k.text || r.function == k.polyPolygon ||
                r.function == k.remove)
                seen.push_back(r);
        // Removals before the drawing are the writer's own pens.
        std::vector<int> functions;
        bool started = false;
        for (const Record &r : seen) {
            started = started || r.function == k.save;
            if (started) functions.push_back(r.function);
        }
        // The restore of the clip's save takes the alignment back, so it is
        // set again.
        const std::vector<int> expected = {k.save, k.save,    k.clip,   k.align,
                                           k.text, k.restore, k.align,  k.save,
                                           k.clip, k.restore, k.remove, k.polyPolygon};
        ASSERT_EQ(functions, expected);
        const auto clips = of_kind(all, k.clip), restores = of_kind(all, k.restore);
        const auto fonts = of_kind(all, k.font), texts = of_kind(all, k.text);
        ASSERT_EQ(clips.size(), 2u);
        ASSERT_EQ(restores.size(), 2u);
        ASSERT_EQ(fonts.size(), 1u);
        if (wmf) {
            EXPECT_EQ(clips[1].u16(3), 50);  // left, last of bottom, right, top, left
            EXPECT_EQ(clips[1].u16(1), 500); // right
            EXPECT_EQ(static_cast<std::int16_t>(restores[1].u16(0)), -2);
            EXPECT_EQ(fonts[0].u16(2), 450); // escapement
            EXPECT_EQ(fonts[0].u16(4), 700); // weight
            EXPECT_EQ(of_kind(all, k.align)[0].u16(0), 6 | 24);
            EXPECT_EQ(texts[0].params.substr(8, 2), "Hi");
            EXPECT_EQ(texts[0].u16(5), 60); // the advances after the text
            EXPECT_EQ(texts[0].u16(6), 30);
            EXPECT_EQ(of_kind(all, k.polyPolygon)[0].u16(0), 2);
        } else {
            EXPECT_EQ(clips[1].i32(0), 50);
            EXPECT_EQ(clips[1].i32(2), 500);
            EXPECT_EQ(restores[1].i32(0), -2);
            EXPECT_EQ(fonts[0].i32(3), 450);
            EXPECT_EQ(fonts[0].i32(5), 700);
            EXPECT_EQ(of_kind(all, k.align)[0].i32(0), 6 | 24);
            EXPECT_EQ(texts[0].params.substr(68, 4), std::string("H\0i\0", 4));
            EXPECT_EQ(texts[0].i32(18), 60);
            EXPECT_EQ(texts[0].i32(19), 30);
            EXPECT_EQ(of_kind(all, k.polyPolygon)[0].i32(4), 2);
        }
    }
}

// Ellipses, arcs, chords and pixels drawn on the context are records with
// their boxes and end points; a pen or brush set straight in the context
// serves that shape only.
TEST_F(WmfTest, ShapesAndPixelsOfTheContextAreRecords)
{
    struct Kind {
        const char *device, *file;
        int ellipse, arc, chord, pixel, pen, remove, rectangle, select;
    };
    const Kind kinds[] = {
        {"WMF", "kavrix.wmf", 0x0418, 0x0817, 0x0830, 0x041F, 0x02FA, 0x01F0, 0x041B, 0x012D},
        {"EMF", "kavrix.emf", 42, 45, 46, 15, 95, 40, 43, 37}};
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.device);
        const bool wmf = k.file[7] == 'w';
        wmfmod("STAN", "FORM");
        open_metafile(k.device);
        drawing::DeviceContext &dc = ctx->device.wmfWriter->meta.dc;
        drawing::ellipse(dc, drawing::Rect{10, 20, 110, 80});
        drawing::arc(dc, drawing::Rect{10, 20, 110, 80}, drawing::Point{110, 50}, drawing::Point{60, 20});
        dc.state.pen.colour = drawing::rgb(0, 0, 255);
        drawing::chord(dc, drawing::Rect{0, 0, 40, 40}, drawing::Point{40, 20}, drawing::Point{0, 20});
        drawing::set_pixel(dc, 7, 9, drawing::rgb(1, 2, 3));
        dc.state.pen.style = drawing::PenStyle::Null;  // a stock object in EMF
        drawing::rectangle(dc, drawing::Rect{1, 2, 3, 4});
        const std::string bytes = close_metafile(k.file);
        const std::vector<Record> all = wmf ? read_wmf_records(bytes, 0) : read_emf_records(bytes);
        const auto ellipses = of_kind(all, k.ellipse), arcs = of_kind(all, k.arc);
        const auto chords = of_kind(all, k.chord), pixels = of_kind(all, k.pixel);
        ASSERT_EQ(ellipses.size(), 1u);
        ASSERT_EQ(arcs.size(), 1u);
        ASSERT_EQ(chords.size(), 1u);
        ASSERT_EQ(pixels.size(), 1u);
        // The chord's blue pen is made before it and deleted after it.
        std::size_t chordAt = 0;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].function == k.chord) chordAt = i;
        ASSERT_GE(chordAt, 2u);
        EXPECT_EQ(all[chordAt - 2].function, k.pen);
        EXPECT_EQ(all[chordAt + 2].function, k.remove);
        // The null pen of the rectangle is selected for it only.
        std::size_t boxAt = 0;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].function == k.rectangle) boxAt = i;
        ASSERT_GT(boxAt, chordAt);
        EXPECT_EQ(all[boxAt - 1].function, k.select);
        EXPECT_EQ(all[boxAt + 1].function, k.select);
        EXPECT_NE(all[boxAt - 1].params, all[boxAt + 1].params);
        if (wmf) {
            EXPECT_EQ(ellipses[0].u16(0), 80);  // bottom, right, top, left
            EXPECT_EQ(ellipses[0].u16(3), 10);
            EXPECT_EQ(arcs[0].u16(0), 20);  // end y, end x, start y, start x, then the box
            EXPECT_EQ(arcs[0].u16(3), 110);
            EXPECT_EQ(arcs[0].u16(4), 80);
            EXPECT_EQ(pixels[0].u16(2), 9);
            EXPECT_EQ(pixels[0].u16(3), 7);
            EXPECT_EQ(pixels[0].u16(0), 0x0201);
        } else {
            EXPECT_EQ(ellipses[0].i32(0), 10);  // left, top, right, bottom
            EXPECT_EQ(ellipses[0].i32(3), 80);
            EXPECT_EQ(arcs[0].i32(4), 110);  // the box, then start and end
            EXPECT_EQ(arcs[0].i32(7), 20);
            EXPECT_EQ(pixels[0].i32(0), 7);
            EXPECT_EQ(pixels[0].i32(2), 0x030201);
        }
    }
}

// A clip made before a save and widened after it: EMF resets the clip and
// sets the wider one in a save of its own; WMF has no reset, so the clip
// can only narrow there.
TEST_F(WmfTest, AClipWidenedAfterASaveIsResetInEmf)
{
    for (const char *device : {"EMF", "WMF"}) {
        SCOPED_TRACE(device);
        const bool emf = device[0] == 'E';
        wmfmod("STAN", "FORM");
        open_metafile(device);
        drawing::DeviceContext &dc = ctx->device.wmfWriter->meta.dc;
        drawing::intersect_clip(dc, drawing::Rect{10, 10, 20, 20});
        drawing::save_context(dc);
        const drawing::Rect wider{0, 0, 100, 100};
        drawing::select_clip(dc, &wider);
        const std::string bytes = close_metafile(emf ? "kavrix.emf" : "kavrix.wmf");
        const std::vector<Record> all = emf ? read_emf_records(bytes) : read_wmf_records(bytes, 0);
        std::vector<int> clipping;
        for (const Record &r : all)
            if (emf ? (r.function == 33 || r.function == 30 || r.function == 67)
                    : (r.function == 0x001E || r.function == 0x0416))
                clipping.push_back(r.function);
        if (emf)
            EXPECT_EQ(clipping,
                      (std::vector<int>{33, 30, 33, 67, 33,
                                        30})); // own save, clip; save; reset; own save, clip
        else
            EXPECT_EQ(clipping, (std::vector<int>{0x001E, 0x0416, 0x001E, 0x0416}));
    }
}

// A reader honours the context's clip and its restore: a fill over the whole
// page shows only in its left half.
TEST_F(WmfTest, LibwmfHonoursTheClipOfTheContext)
{
    if (!test::have_programs("wmf2eps gs"))
        GTEST_SKIP() << "libwmf-bin or gs missing (scripts/install-deps.sh)";
    wmfmod("PLAC", "FORM");
    setfil("clip.wmf");
    scrmod("REVERS");
    open_metafile("WMF");
    linwid(12);
    pagera();
    const WmfWriter &w = *ctx->device.wmfWriter;
    drawing::DeviceContext &dc = ctx->device.wmfWriter->meta.dc;
    drawing::save_context(dc);
    drawing::intersect_clip(dc, drawing::Rect{0, 0, w.metaWidth / 2, w.metaHeight});
    // A polygon: libwmf's PostScript output garbles rectangles.
    dc.state.brush = drawing::Brush{drawing::BrushStyle::Solid, drawing::rgb(255, 0, 0), nullptr};
    const int right = w.metaWidth - 20, bottom = w.metaHeight - 20;
    const drawing::Point corners[4] = {{20, 20}, {right, 20}, {right, bottom}, {20, bottom}};
    drawing::polygon(dc, corners, 4);
    drawing::restore_context(dc, -1); // the page border, drawn at the end, is not clipped
    kavfin();
    scrmod("AUTO");
    wmfmod("STAN", "FORM");
    ASSERT_TRUE(test::run("wmf2eps -o clip.eps clip.wmf")) << read_file("reader.log");
    test::Image image;
    ASSERT_TRUE(test::render_page("clip.eps", 100, image));
    const test::PageFrame page = test::find_page(image, 2969, 2099);
    ASSERT_TRUE(page.found());
    EXPECT_TRUE(test::colour_near(image, page, 700, 1000, test::is_red, 0));
    EXPECT_TRUE(test::colour_near(image, page, 2200, 1000, test::is_white, 0));
}

} // namespace
} // namespace kavrix
