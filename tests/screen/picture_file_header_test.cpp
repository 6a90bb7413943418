// The header of the library's picture file: the fields in five characters,
// the tags of the writers, and what the reader accepts.

#include <cstdio>
#include <string>

#include "screen/screen.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

// Writes headers with format_picture_header and reads them back from a file in the test's
// temporary directory.
class PictureFileHeaderTest : public test::TempDirTest {
protected:
    static std::string header(const int (&fields)[kPictureHeaderFields], int kind)
    {
        char out[kPictureHeaderBytes];
        // A refused header comes back as the empty string, so the failing cases below compare
        // against "".
        if (!format_picture_header(out, fields, kind)) return "";
        return std::string(out, sizeof out);
    }

    // Reads the header of a file holding text; the fields, or the result 1.
    static int read(const std::string &text, int (&fields)[kPictureHeaderFields])
    {
        std::FILE *f = std::fopen("header.img", "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        // The file is closed after writing and opened again for reading, so qqReadImageHeader
        // starts at the first byte of the text.
        f = std::fopen("header.img", "rb");
        const int status = qqReadImageHeader(f, fields);
        std::fclose(f);
        return status;
    }
};

TEST_F(PictureFileHeaderTest, FieldsAreRightAlignedInFiveCharacters)
{
    const int fields[kPictureHeaderFields] = {853, 603, 24, 2559, 24, 32, 0, 5, 0};
    EXPECT_EQ(header(fields, kPictureMemoryRaster),
              "!Bitmap KAVRIX VIRT   853   603    24  2559    24    32     0     5     0       ");
    const int extremes[kPictureHeaderFields] = {99999, -9999, 8, 1, 8, 32, 0, 1, 0};
    // At offset 15 come the five-character tag "WIN  " and the first two fields; 99999 and -9999
    // are the widest values five characters hold, so this substring is 5 + 6 + 6 = 17 characters.
    EXPECT_EQ(header(extremes, kPictureGdiWindow).substr(15, 17), "WIN  99999 -9999 ");
    // Six characters would shift every later field.
    const int wide[kPictureHeaderFields] = {100000, 1, 8, 1, 8, 32, 0, 1, 0};
    EXPECT_EQ(header(wide, kPictureMemoryRaster), "");
    // A kind of 5 has no writer tag, so the header is refused as well.
    EXPECT_EQ(header(fields, 5), "");

    int read_back[kPictureHeaderFields] = {};
    // A header with the OpenGL tag reads back, so the reader takes the extreme fields too.
    ASSERT_EQ(read(header(extremes, kPictureOpenGl), read_back), 0);
    EXPECT_EQ(read_back[0], 99999);
    EXPECT_EQ(read_back[1], -9999);
}

TEST_F(PictureFileHeaderTest, TheReaderComparesFourteenCharacters)
{
    int fields[kPictureHeaderFields] = {};
    // Only "!Bitmap KAVRIX" is compared, so "#ANY" passes in place of a tag, and fields separated
    // by single spaces still read back, 7 through 15.
    std::string text = "!Bitmap KAVRIX#ANY  7 8 9 10 11 12 13 14 15";
    text.resize(kPictureHeaderBytes, ' ');
    ASSERT_EQ(read(text, fields), 0);
    EXPECT_EQ(fields[0], 7);
    EXPECT_EQ(fields[8], 15);

    int untouched[kPictureHeaderFields] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::string other = "!Bitmap kavrix VIRT   1 1 8 1 8 32 0 1 0";
    other.resize(kPictureHeaderBytes, ' ');
    std::string few = "!Bitmap KAVRIX VIRT   1 1 8 1 8";
    few.resize(kPictureHeaderBytes, ' ');
    // A lower-case name, only five of nine fields, and a file of 60 bytes each give 1, and the
    // first field keeps its old value.
    for (const std::string &bad : {other, few, text.substr(0, 60)}) {
        EXPECT_EQ(read(bad, untouched), 1);
        EXPECT_EQ(untouched[0], 1);
    }
}

TEST(PictureRowsTest, FourBytePixelsByKind)
{
    const std::uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::uint8_t rgb[6] = {};
    // Kind 6 takes bytes 0, 1, 2 of each four-byte pixel, so {5,6,7,8} gives 5,6,7; kind 4 takes
    // them reversed, giving 7,6,5; kind 3 is refused.
    EXPECT_TRUE(qqGetRowRGB(pixels, rgb, 2, 6));
    EXPECT_EQ(std::string(rgb, rgb + 6), std::string("\1\2\3\5\6\7"));
    EXPECT_TRUE(qqGetRowRGB(pixels, rgb, 2, 4));
    EXPECT_EQ(std::string(rgb, rgb + 6), std::string("\3\2\1\7\6\5"));
    EXPECT_FALSE(qqGetRowRGB(pixels, rgb, 2, 3));
}

} // namespace
} // namespace kavrix
