// Icon and bitmap files: files written by Pillow read back with the pixels
// Pillow put in, the AND mask of old icons, malformed files refused (every
// truncation included), and the system icons we draw.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "screen/drawing/drawing_layer.h"
#include "support/kavrix_test.h"
#include "support/real_readers.h"

namespace kavrix::drawing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low 16 bits of v at offset at, low byte first, which is the byte order of icon and
// bitmap headers. The caller must size b to hold at + 2 bytes; for example, put16(b, 4, 0x0102)
// stores 2 then 1.
void put16(Bytes &b, std::size_t at, unsigned v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// Writes v low byte first over the four bytes from offset at, which must already exist in b.
void put32(Bytes &b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A 1-bit 8 x 8 icon: palette black and red, the colour rows all red, the
// AND mask transparent in its left half.
Bytes mask_icon()
{
    // The image is a 40-byte info header, 8 bytes of palette (two 4-byte entries) and 8 colour
    // rows and 8 mask rows. Each row is 8 one-bit pixels in one byte, padded to 4 bytes, so the
    // image is 40 + 8 + 32 + 32 = 120 bytes.
    const std::size_t dib = 40 + 8 + 8 * 4 + 8 * 4;
    // The 6-byte icon header and one 16-byte directory entry come before the image, giving 142
    // bytes. The zero fill keeps every reserved and unset field 0.
    Bytes b(6 + 16 + dib, 0);
    // The type word at offset 2 is 1 and the image count at offset 4 is 1.
    put16(b, 2, 1);
    put16(b, 4, 1);
    // The directory entry's width and height bytes, then its bit count at entry offset 6, its
    // image size at 8 and its image offset at 12.
    b[6] = 8;
    b[7] = 8;
    put16(b, 6 + 6, 1);
    put32(b, 6 + 8, static_cast<std::uint32_t>(dib));
    // The image starts at 22, right after the header and the single directory entry.
    put32(b, 6 + 12, 22);
    const std::size_t h = 22;
    // The info header has size 40 and width 8, and its height field holds twice the icon height.
    put32(b, h, 40);
    put32(b, h + 4, 8);
    put32(b, h + 8, 16);  // colour rows and mask rows
    // One plane, one bit per pixel.
    put16(b, h + 12, 1);
    put16(b, h + 14, 1);
    b[h + 40 + 4 + 2] = 255;  // palette entry 1 is red (blue, green, red, 0)
    // Colour rows start after the header and palette at h + 48, and mask rows 32 bytes later. The
    // leftmost pixel is the high bit, so 0xF0 marks x = 0 to 3 in every mask row.
    for (int r = 0; r < 8; ++r) {
        b[h + 48 + 4 * static_cast<std::size_t>(r)] = 0xFF;       // colour: every pixel entry 1
        b[h + 48 + 32 + 4 * static_cast<std::size_t>(r)] = 0xF0;  // mask: left half transparent
    }
    return b;
}

// The relative names used by slurp and by the Python scripts must resolve to the same directory
// for the files to be found.
class DrawingIconFileTest : public test::TempDirTest {
protected:
    // Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector.
    Bytes slurp(const std::string &name)
    {
        // Binary mode, so no line-end translation changes the bytes.
        std::ifstream in(name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // The script is wrapped in double quotes for the shell, which is why the scripts use only
    // single quotes. Stderr is merged into the output so a Python error shows in the failure
    // message.
    void pillow(const std::string &script)
    {
        const auto run = test::run_tool("/usr/bin/python3 -c \"" + script + "\" 2>&1");
        ASSERT_TRUE(run.ok) << run.output;
    }
};

// Icon images as bitmaps with a mask and as PNG files, both with alpha.
TEST_F(DrawingIconFileTest, IconsWrittenByPillowKeepTheirPixelsAndAlpha)
{
    for (const std::string format : {"bmp", "png"}) {
        SCOPED_TRACE(format);
        // The picture is 32 x 32, fully transparent except an opaque red block over x 8 to 23 and
        // y 4 to 11, and one half-covered green pixel at (1, 30). It is saved with both a 16 and a
        // 32 pixel entry.
        pillow("from PIL import Image\n"
               "im = Image.new('RGBA', (32, 32), (0, 0, 0, 0))\n"
               "for x in range(8, 24):\n"
               "  for y in range(4, 12): im.putpixel((x, y), (200, 10, 20, 255))\n"
               "im.putpixel((1, 30), (0, 120, 0, 128))\n"
               "im.save('a.ico', sizes=[(16, 16), (32, 32)], bitmap_format='" + format + "')");
        const Bytes file = slurp("a.ico");
        Icon icon;
        // Asking for 32 x 32 must pick the larger of the two entries.
        ASSERT_TRUE(read_icon(file.data(), file.size(), 32, 32, icon));
        ASSERT_EQ(icon.image.width, 32);
        EXPECT_EQ(surface_pixel(icon.image, 10, 5), rgb(200, 10, 20));
        // Reads the fourth byte of the 4-byte pixel at (x, y) in row y, which the test takes as
        // the pixel's alpha.
        auto alpha = [&](int x, int y) { return icon.image.bits[static_cast<std::size_t>(y) * icon.image.rowBytes + x * 4u + 3]; };
        EXPECT_EQ(alpha(10, 5), 255);
        EXPECT_EQ(alpha(0, 0), 0);
        EXPECT_EQ(alpha(1, 30), 128);  // bitmaps store the bottom rows first
        // The same bytes asked for 16 x 16 must yield the other entry.
        ASSERT_TRUE(read_icon(file.data(), file.size(), 16, 16, icon));
        EXPECT_EQ(icon.image.width, 16);
        ASSERT_TRUE(load_icon_file("a.ico", 0, 0, icon));  // 0: the largest
        EXPECT_EQ(icon.image.width, 32);

        // Drawn with its alpha: the half-covered pixel is a mix.
        Surface s;
        // The icon lands at (2, 2), so icon pixel (x, y) appears at (x + 2, y + 2). The pixel (1,
        // 30), with alpha 128 over white, becomes 0·128/255 + 255·127/255 = 127 for red and blue,
        // and 120·128/255 + 127 ≈ 187 for green.
        make_surface(s, 40, 40, 32);
        DeviceContext dc = memory_context(&s);
        fill_rect(dc, Rect{0, 0, 40, 40}, Brush{BrushStyle::Solid, rgb(255, 255, 255), nullptr});
        draw_icon(dc, 2, 2, icon);
        EXPECT_EQ(surface_pixel(s, 12, 7), rgb(200, 10, 20));
        EXPECT_EQ(surface_pixel(s, 2, 2), rgb(255, 255, 255));
        EXPECT_EQ(surface_pixel(s, 3, 32), rgb(127, 187, 127));
    }
}

// A PNG image inside an icon is bounded like the bitmaps: too wide, cut
// short or damaged, the icon is refused.
TEST_F(DrawingIconFileTest, DamagedPngIconImagesAreRefused)
{
    pillow("from PIL import Image\n"
           "Image.new('RGBA', (32, 32), (9, 8, 7, 255)).save('p.ico', sizes=[(32, 32)])");
    const Bytes good = slurp("p.ico");
    // The directory entry's image offset, read low byte first, from its two low bytes only. Byte
    // png + 1 is the 'P' of the PNG signature, which shows Pillow stored this image as PNG.
    const std::size_t png = good[6 + 12] | good[6 + 13] << 8;
    ASSERT_EQ(good[png + 1], 'P');
    Icon icon;
    ASSERT_TRUE(read_icon(good.data(), good.size(), 32, 32, icon));
    EXPECT_EQ(surface_pixel(icon.image, 31, 31), rgb(9, 8, 7));
    struct PngDamage {
        const char *name;
        std::function<void(Bytes &)> apply;
    };
    // png + 16 is the big-endian IHDR width after the 8-byte signature and the chunk's length and
    // type. Setting its third byte turns 0x00000020 into 0x00001020. The cut-short case rewrites
    // the directory size so the entry still matches the file and only the PNG data is short. png +
    // 33 is the chunk after IHDR (8 + 25 bytes); + 8 skips that chunk's length and type.
    const PngDamage damage[] = {
        {"wider than an icon may be", [&](Bytes &b) { b[png + 16 + 2] = 0x10; }},  // width 4128
        {"image data cut short", [&](Bytes &b) { b.resize(b.size() - 40); put32(b, 6 + 8, static_cast<std::uint32_t>(b.size() - png)); }},
        {"compressed data damaged", [&](Bytes &b) { b[png + 33 + 8 + 1] ^= 0xFF; }},
    };
    // Each damage starts from an untouched copy, so exactly one fault is present per case.
    for (const PngDamage &d : damage) {
        Bytes file = good;
        d.apply(file);
        EXPECT_FALSE(read_icon(file.data(), file.size(), 32, 32, icon)) << d.name;
        // The icon still holds the good image read above, so a refusal must empty it rather than
        // leave the old pixels.
        EXPECT_TRUE(icon.image.bits.empty()) << d.name;
    }
}

TEST_F(DrawingIconFileTest, BitmapsWrittenByPillowReadBackInEveryDepth)
{
    // Width 7 makes every row need padding: 21 bytes become 24 at 24 bits, and 7 become 8 at 8
    // bits. The three marked pixels sit at two corners and inside the picture.
    pillow("from PIL import Image\n"
           "im = Image.new('RGB', (7, 5), (255, 255, 255))\n"
           "im.putpixel((0, 0), (255, 0, 0)); im.putpixel((6, 4), (0, 0, 255)); im.putpixel((3, 2), (0, 128, 0))\n"
           "im.save('c24.bmp')\n"
           "im.quantize(8).save('c8.bmp')\n"
           "im.convert('1').save('c1.bmp')\n"
           "im.convert('RGBA').save('c32.bmp')");
    // The 1-bit file cannot hold the three colours, so it is checked apart below with only white
    // and black.
    for (const char *name : {"c24.bmp", "c8.bmp", "c32.bmp"}) {
        Surface s;
        ASSERT_TRUE(load_bitmap_file(name, s)) << name;
        EXPECT_EQ(s.width, 7) << name;
        EXPECT_EQ(s.height, 5) << name;
        EXPECT_EQ(surface_pixel(s, 0, 0), rgb(255, 0, 0)) << name;
        EXPECT_EQ(surface_pixel(s, 6, 4), rgb(0, 0, 255)) << name;
        EXPECT_EQ(surface_pixel(s, 3, 2), rgb(0, 128, 0)) << name;
        EXPECT_EQ(surface_pixel(s, 1, 1), rgb(255, 255, 255)) << name;
    }
    Surface mono;
    ASSERT_TRUE(load_bitmap_file("c1.bmp", mono));
    EXPECT_EQ(surface_pixel(mono, 1, 1), rgb(255, 255, 255));
    EXPECT_EQ(surface_pixel(mono, 6, 4), rgb(0, 0, 0));
}

TEST_F(DrawingIconFileTest, TheAndMaskMakesOldIconsTransparent)
{
    const Bytes file = mask_icon();
    Icon icon;
    ASSERT_TRUE(read_icon(file.data(), file.size(), 8, 8, icon));
    EXPECT_EQ(surface_pixel(icon.image, 6, 3), rgb(255, 0, 0));
    // Every colour and mask row is alike, so row 3 is the same whether rows are stored bottom
    // first or not. x = 1 falls in the set mask bits and x = 6 outside them.
    EXPECT_EQ(icon.image.bits[3 * icon.image.rowBytes + 1 * 4 + 3], 0);
    EXPECT_EQ(icon.image.bits[3 * icon.image.rowBytes + 6 * 4 + 3], 255);
}

// A plain function pointer, so the tables can be constant arrays of captureless lambdas.
struct Damage {
    const char *name;
    void (*apply)(Bytes &);
};

// Each entry changes one field of mask_icon. Offsets 0, 2 and 4 are the icon header; 6 + 8 and 6 +
// 12 are the entry's size and offset. From 22 come the info header's size, and then at + 4 width,
// + 8 height, + 14 bit count, + 16 compression and + 32 palette count. Count 200 needs 6 + 200·16
// bytes of directory, far beyond 142. Height 15 cannot split into colour and mask halves, and 3
// palette entries exceed the 2 that 1 bit can index.
const Damage kIconDamage[] = {
    {"reserved word set", [](Bytes &b) { b[0] = 1; }},
    {"type 3", [](Bytes &b) { b[2] = 3; }},
    {"no images", [](Bytes &b) { put16(b, 4, 0); }},
    {"more images than the directory holds", [](Bytes &b) { put16(b, 4, 200); }},
    {"image past the end", [](Bytes &b) { put32(b, 6 + 12, 0xFFFFFFF0u); }},
    {"image size past the end", [](Bytes &b) { put32(b, 6 + 8, static_cast<std::uint32_t>(b.size())); }},
    {"image inside the directory", [](Bytes &b) { put32(b, 6 + 12, 6); }},
    {"header size past the image", [](Bytes &b) { put32(b, 22, 4000); }},
    {"odd height", [](Bytes &b) { put32(b, 22 + 8, 15); }},
    {"negative height", [](Bytes &b) { put32(b, 22 + 8, static_cast<std::uint32_t>(-16)); }},
    {"huge width", [](Bytes &b) { put32(b, 22 + 4, 0x7FFFFFFF); }},
    {"zero width", [](Bytes &b) { put32(b, 22 + 4, 0); }},
    {"run-length compression", [](Bytes &b) { put32(b, 22 + 16, 2); }},
    {"more palette entries than bits allow", [](Bytes &b) { put32(b, 22 + 32, 3); }},
    {"7 bits per pixel", [](Bytes &b) { put16(b, 22 + 14, 7); }},
    {"a PNG image", [](Bytes &b) { std::memcpy(b.data() + 22, "\x89PNG", 4); }},
};

TEST(DrawingIconDamageTest, MalformedIconsAreRefusedAndLeaveNothing)
{
    for (const Damage &d : kIconDamage) {
        Bytes file = mask_icon();
        d.apply(file);
        Icon icon;
        // A fresh Icon each time, so width 0 and empty bits show that the refused read stored
        // nothing.
        EXPECT_FALSE(read_icon(file.data(), file.size(), 8, 8, icon)) << d.name;
        EXPECT_EQ(icon.image.width, 0) << d.name;
        EXPECT_TRUE(icon.image.bits.empty()) << d.name;
    }
}

TEST(DrawingIconDamageTest, EveryTruncationIsRefusedOrReadWithinItsBytes)
{
    const Bytes whole = mask_icon();
    // Without its mask the icon is still an icon; shorter than that it is not.
    const std::size_t colourEnd = whole.size() - 32;
    // Every strict prefix from 0 to 141 bytes is tried.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        Icon icon;
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        // From 22 bytes on, the directory is whole, and its size is set to the bytes that remain.
        // A refusal then comes from the image being short, not from the entry pointing past the
        // end. For example, n = 110 keeps the last colour row whole and must be read, while n =
        // 109 lacks one byte of it and must be refused.
        if (n >= 22) put32(cut, 6 + 8, static_cast<std::uint32_t>(n - 22));  // the image ends with the file
        EXPECT_EQ(read_icon(cut.data(), cut.size(), 8, 8, icon), n >= colourEnd) << n;
    }
    Surface s;
    // Null data with size 0 must be refused for both readers.
    EXPECT_FALSE(read_bitmap(nullptr, 0, s));
    Icon none;
    EXPECT_FALSE(read_icon(nullptr, 0, 0, 0, none));
}

TEST_F(DrawingIconFileTest, MalformedBitmapsAreRefused)
{
    // A 9 x 3 palette image with every pixel index 1. At 8 bits each row is 9 bytes padded to 12.
    // The damage below uses offset 10 for where rows start and 14 for the info header.
    pillow("from PIL import Image\n"
           "Image.new('P', (9, 3), 1).save('p.bmp')");
    const Bytes good = slurp("p.bmp");
    Surface s;
    ASSERT_TRUE(read_bitmap(good.data(), good.size(), s));
    // Offset 20 lies inside the headers. Compression 2 is the 4-bit run code in a file of 8 bits
    // per pixel. 3000 rows of 12 bytes are far more than the file holds.
    const Damage damage[] = {
        {"magic", [](Bytes &b) { b[0] = 'X'; }},
        {"rows before the palette", [](Bytes &b) { put32(b, 10, 20); }},
        {"rows past the end", [](Bytes &b) { put32(b, 10, 0x7FFFFFF0u); }},
        {"header size 20", [](Bytes &b) { put32(b, 14, 20); }},
        {"4-bit runs in an 8-bit bitmap", [](Bytes &b) { put32(b, 14 + 16, 2); }},
        {"height past the rows", [](Bytes &b) { put32(b, 14 + 8, 3000); }},
        {"too many pixels", [](Bytes &b) {
             put32(b, 14 + 4, 16000);
             put32(b, 14 + 8, 16000);
         }},
    };
    for (const Damage &d : damage) {
        Bytes file = good;
        d.apply(file);
        EXPECT_FALSE(read_bitmap(file.data(), file.size(), s)) << d.name;
        // s still holds the good picture from the first read, so each refusal must empty it.
        EXPECT_TRUE(s.bits.empty()) << d.name;
    }
    // Every prefix short by even one byte must be refused.
    for (std::size_t n = 0; n + 1 < good.size(); ++n)
        EXPECT_FALSE(read_bitmap(good.data(), n, s)) << n;
    EXPECT_FALSE(load_bitmap_file("missing.bmp", s));
}

// A run-length encoded bitmap of 8 or 4 bits, 6 x 4 pixels, whose palette
// entry i is (i, 255 - i, 37 i).
Bytes run_length_bitmap(int bits, const std::vector<std::uint8_t> &codes)
{
    // There are 256 palette entries for 8 bits and 16 for 4 bits. rows is where the codes begin:
    // 14 + 40 + 1024 = 1078, or 14 + 40 + 64 = 118. bits must be 8 or 4, since any other value is
    // given compression 2.
    const std::size_t entries = std::size_t{1} << bits, rows = 14 + 40 + 4 * entries;
    Bytes b(rows, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 10, static_cast<std::uint32_t>(rows));
    put32(b, 14, 40);
    // Width 6 and a positive height 4, so rows are stored bottom first.
    put32(b, 14 + 4, 6);
    put32(b, 14 + 8, 4);
    put16(b, 14 + 12, 1);
    put16(b, 14 + 14, static_cast<unsigned>(bits));
    // Compression 1 marks 8-bit runs and 2 marks 4-bit runs. The image size field is the code byte
    // count.
    put32(b, 14 + 16, bits == 8 ? 1 : 2);
    put32(b, 14 + 20, static_cast<std::uint32_t>(codes.size()));
    for (std::size_t i = 0; i < entries; ++i) {
        // The uint8 cast wraps 37 i, for example i = 9 gives 333 - 256 = 77.
        b[54 + 4 * i] = static_cast<std::uint8_t>(37 * i);  // blue, green, red
        b[54 + 4 * i + 1] = static_cast<std::uint8_t>(255 - i);
        b[54 + 4 * i + 2] = static_cast<std::uint8_t>(i);
    }
    b.insert(b.end(), codes.begin(), codes.end());
    // The file size field is written last, once the codes are appended.
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

struct RunLengthCase {
    const char *name;
    int bits;
    std::vector<std::uint8_t> codes;
};

// Runs, ends of rows and pixels as they are (padded to a word): Pillow's
// reader must see the same pixels. (It reads jumps and odd 4-bit counts
// otherwise, and no picture that ends early; those are checked below.)
TEST_F(DrawingIconFileTest, RunLengthBitmapsReadAsPillowReadsThem)
{
    // Codes pair a count with an entry. For example, 3, 5 is three pixels of entry 5, and 0, 0
    // ends a row, and 0, 1 ends the picture. 0, n starts n pixels as they are, followed by a zero
    // byte when they fill an odd byte count, as after 10, 20, 30. A 4-bit run of 5 with 0x12 gives
    // 1, 2, 1, 2, 1.
    const RunLengthCase cases[] = {
        {"8-bit runs and ends of rows", 8, {3, 5, 3, 9, 0, 0, 6, 200, 0, 0, 2, 1, 4, 2, 0, 0, 6, 7, 0, 1}},
        {"8-bit pixels as they are", 8,
         {0, 3, 10, 20, 30, 0, 3, 40, 0, 0, 0, 6, 1, 2, 3, 4, 5, 6, 0, 0, 6, 9, 0, 0, 6, 11, 0, 1}},
        {"4-bit runs alternate their two pixels", 4,
         {5, 0x12, 0, 0, 6, 0x3F, 0, 0, 6, 0x45, 0, 0, 6, 0x67, 0, 1}},
        {"4-bit pixels as they are", 4,
         {0, 4, 0x12, 0x34, 2, 0x56, 0, 0, 6, 1, 0, 0, 6, 2, 0, 0, 6, 3, 0, 1}},
    };
    // One script decodes every case. Each picture is written as decimal r << 16 | g << 8 | b
    // values in Pillow's getdata order: top row first, left to right.
    std::string script = "from PIL import Image\n";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Bytes file = run_length_bitmap(cases[i].bits, cases[i].codes);
        std::ofstream("r" + std::to_string(i) + ".bmp", std::ios::binary)
            .write(reinterpret_cast<const char *>(file.data()), static_cast<std::streamsize>(file.size()));
        script += "im = Image.open('r" + std::to_string(i) + ".bmp').convert('RGB')\n"
                  "open('r" + std::to_string(i) + ".txt', 'w').write(' '.join('%d' % (r << 16 | g << 8 | b) for r, g, b in im.getdata()))\n";
    }
    // A single Python run serves all cases.
    pillow(script);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Rebuilds the same bytes rather than reading the file back.
        const Bytes file = run_length_bitmap(cases[i].bits, cases[i].codes);
        Surface s;
        ASSERT_TRUE(read_bitmap(file.data(), file.size(), s));
        std::ifstream seen("r" + std::to_string(i) + ".txt");
        // The top row comes first, matching the order of the values Pillow wrote.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                unsigned v = 0;
                ASSERT_TRUE(seen >> v);
                const Colour c = surface_pixel(s, x, y);
                EXPECT_EQ(static_cast<unsigned>(red_of(c) << 16 | green_of(c) << 8 | blue_of(c)), v) << x << ", " << y;
            }
    }
}

// The colour of palette entry i as run_length_bitmap stores it. The & 255 mirrors that function's
// byte wrap.
Colour run_length_entry(int i) { return rgb(i, 255 - i, (37 * i) & 255); }

// Jumps leave entry 0 behind them, an odd count of 4-bit pixels is padded,
// and a picture may end early.
TEST(DrawingRunLengthTest, JumpsAndOddCountsReachTheirPixels)
{
    // 2, 9 paints x 0 and 1 of the bottom row. The jump 0, 2, 2, 1 moves from x 2 to x 4 and one
    // row up, to y 2. 2, 8 then paints x 4 and 5.
    const Bytes jumps = run_length_bitmap(8, {2, 9, 0, 2, 2, 1, 2, 8, 0, 1});
    Surface s;
    ASSERT_TRUE(read_bitmap(jumps.data(), jumps.size(), s));
    EXPECT_EQ(surface_pixel(s, 1, 3), run_length_entry(9));  // bottom row first
    EXPECT_EQ(surface_pixel(s, 2, 3), run_length_entry(0));
    EXPECT_EQ(surface_pixel(s, 3, 2), run_length_entry(0));
    EXPECT_EQ(surface_pixel(s, 4, 2), run_length_entry(8));  // two right, one up
    EXPECT_EQ(surface_pixel(s, 5, 2), run_length_entry(8));
    EXPECT_EQ(surface_pixel(s, 0, 0), run_length_entry(0));
    // Five pixels as they are take three bytes (1, 2, 3, 4, 5 and an unused nibble), an odd count,
    // so the 0 that follows is padding. 2, 0xEE then paints x 5 with entry 14 and would paint x 6,
    // past the width of 6.
    const Bytes odd = run_length_bitmap(4, {0, 5, 0x12, 0x34, 0x50, 0, 2, 0xEE, 0, 1});
    ASSERT_TRUE(read_bitmap(odd.data(), odd.size(), s));
    EXPECT_EQ(surface_pixel(s, 4, 3), run_length_entry(5));
    EXPECT_EQ(surface_pixel(s, 5, 3), run_length_entry(14));  // the run after the padding
}

// Codes that run out of data are refused; runs past a row's end are dropped.
TEST(DrawingRunLengthTest, TruncatedCodesAreRefusedAndLongRunsClipped)
{
    // These codes lack, in turn: the end-of-picture code, six of nine promised pixels, the second
    // jump byte, and the entry byte of a run.
    const RunLengthCase refused[] = {
        {"no end of picture", 8, {3, 5, 0, 0}},
        {"pixels past the data", 8, {0, 9, 1, 2, 3}},
        {"a jump without its bytes", 4, {0, 2, 1}},
        {"half a code", 8, {3}},
    };
    for (const RunLengthCase &c : refused) {
        const Bytes file = run_length_bitmap(c.bits, c.codes);
        Surface s;
        EXPECT_FALSE(read_bitmap(file.data(), file.size(), s)) << c.name;
        EXPECT_TRUE(s.bits.empty()) << c.name;
    }
    // A run of 255 pixels of entry 3 fills only the bottom row's 6 pixels. After the end of that
    // row, one pixel of entry 4 starts row 2.
    const Bytes longRun = run_length_bitmap(8, {255, 3, 0, 0, 1, 4, 0, 1});
    Surface s;
    ASSERT_TRUE(read_bitmap(longRun.data(), longRun.size(), s));
    EXPECT_EQ(surface_pixel(s, 5, 3), run_length_entry(3));  // the bottom row, full
    EXPECT_EQ(surface_pixel(s, 0, 2), run_length_entry(4));  // the next row starts afresh
    EXPECT_EQ(surface_pixel(s, 1, 2), run_length_entry(0));  // entry 0 where no code reached
}

TEST(DrawingSystemIconTest, EverySystemIconIsDrawnWithTransparentCorners)
{
    for (int id = kFirstSystemIcon; id <= kLastSystemIcon; ++id) {
        Icon icon;
        ASSERT_TRUE(system_icon(id, 32, icon)) << id;
        const Surface &s = icon.image;
        int opaque = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) opaque += s.bits[static_cast<std::size_t>(y) * s.rowBytes + x * 4u + 3] != 0;
        EXPECT_GT(opaque, 200) << id;
        // Byte 3 is the alpha of pixel (0, 0).
        EXPECT_EQ(s.bits[3], 0) << id;  // the top left corner shows through
    }
    Icon big;
    ASSERT_TRUE(system_icon(32513, 64, big));
    EXPECT_EQ(surface_pixel(big.image, 10, 32), rgb(200, 30, 30));  // the error disc, scaled
    // An id the test expects refused, and then a size it expects refused.
    EXPECT_FALSE(system_icon(32519, 32, big));
    EXPECT_FALSE(system_icon(32512, 4096, big));
}

}  // namespace
}  // namespace kavrix::drawing
