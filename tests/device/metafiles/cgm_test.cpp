// Binary CGM files read back element by element as a reader of ISO 8632-3
// sees them: the metafile and picture descriptors of both versions, strings,
// polylines and colours, pictures, the 80-byte records, and the settings.

#include <cmath>
#include <cstring>

#include "device/plot_fixture.h"

namespace kavrix {
namespace {

// One decoded CGM element: its class, its id and the raw bytes of its parameters, without the
// header and the pad byte.
struct Element {
    int elementClass, id;
    std::string params;

    // Reads the i-th parameter word as a big-endian 16-bit value starting at byte offset 2i.
    int word(std::size_t i) const
    {
        return static_cast<unsigned char>(params[2 * i]) << 8 |
               static_cast<unsigned char>(params[2 * i + 1]);
    }
    // A CGM string starts with a one-byte length below 255; a first byte of 255 means the length
    // is in the next two bytes. For example, 256 characters start FF 01 00.
    std::string string_param() const
    {
        const int n = static_cast<unsigned char>(params[0]);
        if (n < 255) return params.substr(1, static_cast<std::size_t>(n));
        const int length =
            (static_cast<unsigned char>(params[1]) << 8) | static_cast<unsigned char>(params[2]);
        return params.substr(3, static_cast<std::size_t>(length));
    }
};

// Each element kind is given as its class and id, as they are decoded from the element header.
constexpr std::pair<int, int> kBeginMetafile{0, 1}, kEndMetafile{0, 2}, kBeginPicture{0, 3},
    kBeginBody{0, 4}, kEndPicture{0, 5}, kVersion{1, 1}, kDescription{1, 2}, kRealPrecision{1, 5},
    kElementList{1, 11}, kScalingMode{2, 1}, kColourSelection{2, 2}, kVdcExtent{2, 6},
    kBackground{2, 7}, kPolyline{4, 1}, kLineColour{5, 4};

// Walks the elements up to END METAFILE; what follows must be blank padding.
std::vector<Element> read_elements(const std::string &bytes)
{
    std::vector<Element> elements;
    std::size_t at = 0;
    const auto word = [&](std::size_t i) {
        return static_cast<unsigned char>(bytes[i]) << 8 | static_cast<unsigned char>(bytes[i + 1]);
    };
    // The top 4 bits of a header word give the class, the next 7 the id, and the low 5 the length.
    // For example, 0x003F is class 0, id 1, length 31, which means the real length is in the
    // following word.
    while (at + 2 <= bytes.size()) {
        const int header = word(at);
        at += 2;
        std::size_t n = header & 31;
        if (n == 31) {
            const int length = word(at);
            // The top bit of the long-form length marks a partitioned element, which this reader
            // does not join.
            EXPECT_EQ(length & 0x8000, 0) << "partitioned element";
            n = static_cast<std::size_t>(length & 0x7FFF);
            at += 2;
        }
        if (at + n > bytes.size()) {
            ADD_FAILURE() << "element runs past the end of the file";
            break;
        }
        elements.push_back({header >> 12, (header >> 5) & 127, bytes.substr(at, n)});
        // Parameter lists of odd length carry a pad byte: 3 bytes move the reader 4 bytes on.
        at += n + n % 2;
        // The walk stops at END METAFILE, because after it the file is filled with spaces up to
        // the record size.
        if (std::make_pair(elements.back().elementClass, elements.back().id) == kEndMetafile) break;
    }
    EXPECT_EQ(bytes.find_first_not_of(' ', at), std::string::npos)
        << "more than padding at the end";
    return elements;
}

bool is(const Element &e, std::pair<int, int> kind)
{
    return e.elementClass == kind.first && e.id == kind.second;
}

// Fixture that writes a CGM plot to a file and decodes it; the raw bytes stay in bytes for checks
// on exact encodings.
class CgmTest : public test::PlotTest {
protected:
    // setfil is called only for a given name; otherwise the plot writes kavrix.cgm.
    void open_cgm(const char *file = nullptr)
    {
        metafl("CGM");
        if (file != nullptr) setfil(file);
        kavini();
        messages->attach();
        ctx = test::record();
        ctx->kernel.protocolMode = 0;
    }
    std::vector<Element> close_cgm(const char *file = "kavrix.cgm")
    {
        kavfin();
        bytes = read_file(file);
        std::filesystem::remove(file);
        // The file is made of 80-byte records, so its size is a multiple of 80.
        EXPECT_EQ(bytes.size() % 80, 0u);
        return read_elements(bytes);
    }
    std::string bytes;
};

TEST_F(CgmTest, EmptyPlotInBothVersions)
{
    for (int version : {1, 4}) {
        SCOPED_TRACE(version);
        cgmver(version);
        open_cgm();
        const std::vector<Element> e = close_cgm();
        std::vector<std::pair<int, int>> expected = {kBeginMetafile, kVersion, kDescription,
                                                     kElementList};
        // Version 4 adds REAL PRECISION after the element list and SCALING MODE after BEGIN
        // PICTURE; version 1 has neither.
        if (version == 4) expected.push_back(kRealPrecision);
        expected.push_back(kBeginPicture);
        if (version == 4) expected.push_back(kScalingMode);
        for (auto k : {kColourSelection, kVdcExtent, kBackground, kBeginBody, kLineColour,
                       kEndPicture, kEndMetafile})
            expected.push_back(k);
        ASSERT_EQ(e.size(), expected.size());
        for (std::size_t i = 0; i < e.size(); ++i)
            EXPECT_TRUE(is(e[i], expected[i])) << "element " << i;

        EXPECT_EQ(e[0].string_param(), "kavrix.cgm");
        EXPECT_EQ(e[1].word(0), version);
        const std::string profile = version == 4 ? "WebCGM" : "CALS";
        const std::string description = e[2].string_param();
        EXPECT_EQ(description.rfind("\"ProfileId:" + profile +
                                        "\",\"ProfileEd:1.0\",\"Source:KAVRIX 11.5\",\"Date:",
                                    0),
                  0u)
            << description;
        EXPECT_TRUE(description.ends_with("\",\"ColourClass:colour\"")) << description;
        EXPECT_EQ(e[3].params, std::string("\x00\x01\xFF\xFF\x00\x01", 6));
        std::size_t at = 4;
        if (version == 4) {
            // REAL PRECISION: 32-bit floating point (9 exponent, 23 fraction bits),
            // so that the scale factor is read as the 0.05 mm it is.
            EXPECT_EQ(e[at++].params, std::string("\x00\x00\x00\x09\x00\x17", 6));
        }
        EXPECT_EQ(e[at++].string_param(), "Picture 1");
        if (version == 4) {
            const std::string scale = e[at++].params;
            ASSERT_EQ(scale.size(), 6u);
            EXPECT_EQ(scale.substr(0, 2), std::string("\x00\x01", 2)); // metric
            float factor = 0;
            const unsigned char *b = reinterpret_cast<const unsigned char *>(scale.data() + 2);
            // The four bytes are assembled big-endian and copied into a float, which reads them as
            // an IEEE single-precision value.
            const std::uint32_t bits = std::uint32_t{b[0]} << 24 | b[1] << 16 | b[2] << 8 | b[3];
            std::memcpy(&factor, &bits, 4);
            EXPECT_NEAR(factor, 0.05, 1e-6);
        }
        EXPECT_EQ(e[at++].word(0), 1); // direct colour
        const Element &extent = e[at++];
        // Words 2 and 3 are the upper corner of the extent: the default page in units of 0.05 mm,
        // twice its size in tenths of a millimetre.
        EXPECT_EQ(extent.word(2), 2 * 2969);
        EXPECT_EQ(extent.word(3), 2 * 2099);
        EXPECT_EQ(e[at++].params, "\xFF\xFF\xFF"); // three components, then a pad byte
        // Skips BEGIN PICTURE BODY, whose parameters are empty.
        ++at;
        EXPECT_EQ(e[at++].params, std::string(3, '\0')); // the foreground: black on paper
    }
}

// The file name is the string of BEGIN METAFILE. "ab" gives a parameter length of 3 (count byte
// and two characters) plus a pad byte; "abc" gives 4 with no pad.
TEST_F(CgmTest, StringsOfTwoThreeAndMoreThan254Characters)
{
    open_cgm("ab");
    close_cgm("ab");
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x00\x3F\x00\x03\x02"
                                              "ab\x00",
                                              8));
    open_cgm("abc");
    close_cgm("abc");
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x00\x3F\x00\x04\x03"
                                              "abc",
                                              8));

    cgmpic(std::string(300, 'p').c_str()); // kept to 256 characters
    open_cgm();
    const std::vector<Element> e = close_cgm("abc"); // the setfil name stays for later plots
    ASSERT_GE(e.size(), 5u);
    const Element &picture = e[4];
    ASSERT_TRUE(is(picture, kBeginPicture));
    // The long form of the string: FF, then the length 0x0100, which is 256.
    EXPECT_EQ(picture.params.substr(0, 3), std::string("\xFF\x01\x00", 3));
    EXPECT_EQ(picture.string_param(), std::string(256, 'p'));
}

// With a device scale of 1, Y is turned up from the bottom of the page, and coordinates are
// rounded: (30.6, h - 40.2) becomes 31 40.
TEST_F(CgmTest, PolylinesColoursAndPictures)
{
    cgmpic("Sun");
    cgmbgd(0.0, 0.5, 1.0);
    open_cgm();
    ctx->device.deviceScale = 1.0;
    const int h = ctx->kernel.pageHeight;
    strtqq(ctx, 10, h - 20);
    connqq(ctx, 30.6, h - 40.2);
    // The low byte of the colour value is red, so 0x804020 is written as the components 20 40 80.
    qqsclr(ctx, 0x1000000 + 0x804020);
    connqq(ctx, 50, h - 50);
    strtqq(ctx, 7, h - 7); // a lone move just before the page ends
    newpag();
    line(1, h - 2, 3, h - 4);
    const std::vector<Element> e = close_cgm();

    std::vector<const Element *> body;
    for (const Element &x : e)
        if (is(x, kPolyline) || is(x, kLineColour) || is(x, kEndPicture) || is(x, kBeginPicture) ||
            is(x, kBackground))
            body.push_back(&x);
    // The 13 elements are, per page: BEGIN PICTURE and BACKGROUND. The first page then has the
    // foreground colour, a polyline, a colour, a polyline, the lone move and END PICTURE; the
    // second has a colour, a polyline and END PICTURE.
    ASSERT_EQ(body.size(), 13u);
    EXPECT_TRUE(is(*body[0], kBeginPicture));
    EXPECT_EQ(body[0]->string_param(), "Sun");
    EXPECT_EQ(body[1]->params, std::string("\x00\x80\xFF", 3)); // the cgmbgd colour
    EXPECT_TRUE(is(*body[2], kLineColour)); // the foreground, at the start of the plot
    // Dropping the foreground colour makes the indices below count from the first polyline.
    body.erase(body.begin() + 2);
    const auto points = [](const Element &x) {
        std::vector<int> v;
        for (std::size_t i = 0; i < x.params.size() / 2; ++i) v.push_back(x.word(i));
        return v;
    };
    EXPECT_EQ(body[2]->params.size(), 8u); // two points: length 8
    EXPECT_EQ(points(*body[2]), (std::vector<int>{10, 20, 31, 40}));
    EXPECT_EQ(body[3]->params, "\x20\x40\x80");
    // The polyline after the colour change starts where the one before it ended, at 31 40.
    EXPECT_EQ(points(*body[4]), (std::vector<int>{31, 40, 50, 50}));
    EXPECT_EQ(points(*body[5]), (std::vector<int>{7, 7})); // a lone move is a polyline of one
    EXPECT_TRUE(is(*body[6], kEndPicture));
    EXPECT_TRUE(is(*body[7], kBeginPicture));
    EXPECT_EQ(body[7]->string_param(), "Sun");
    // A reader starts every picture in its default colour: the next picture
    // names the colour the plot goes on in before its first line.
    EXPECT_TRUE(is(*body[9], kLineColour));
    EXPECT_EQ(body[9]->params, "\x20\x40\x80");
    EXPECT_EQ(points(*body[10]), (std::vector<int>{1, 2, 3, 4})); // drawn after newpag
    EXPECT_TRUE(is(*body[11], kEndPicture));
}

// The page is 40000 units wide, beyond the 32767 of a signed 16-bit word, so the extent and the
// coordinates are cut to 32767. The warning comes once, at kavini, and not again when drawing.
TEST_F(CgmTest, CoordinatesBeyondSixteenBitsAreClampedOnce)
{
    page(20000, 10000); // 40000 units of 0.05 mm wide
    open_cgm();
    const std::string warnings = messages->take();
    line(19000, 100, 1000, 100);
    EXPECT_EQ(messages->take(), "");
    const std::vector<Element> e = close_cgm();
    EXPECT_NE(warnings.find("Warning 39"), std::string::npos) << warnings;
    // The warnings have exactly one line.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1);
    for (const Element &x : e) {
        if (is(x, kVdcExtent)) {
            EXPECT_EQ(x.word(2), 32767);
        }
        if (is(x, kPolyline)) {
            EXPECT_EQ(x.word(0), 32767);
        }
    }
}

// Settings called before kavini check their values: a version other than 1 or 4, a component
// outside 0 to 1 or NaN, and a null picture name each give Warning 2, and the settings stay at
// their defaults.
TEST_F(CgmTest, SettingsAndTheirChecks)
{
    messages->attach();
    cgmver(2);
    cgmbgd(0.5, 1.5, 0);
    cgmbgd(0.5, std::nan(""), 0);
    cgmpic(nullptr);
    EXPECT_EQ(messages->take(), " <<<< Warning 2: Incorrect parameter in cgmver!   ( 2)\n"
                                " <<<< Warning 2: Incorrect parameter in cgmbgd!\n"
                                " <<<< Warning 2: Incorrect parameter in cgmbgd!   (NaN)\n"
                                " <<<< Warning 2: Incorrect parameter in cgmpic!\n");
    EXPECT_EQ(test::record()->device.cgmVersion, 1);
    EXPECT_EQ(test::record()->device.cgmBackgroundSet, 0);
    open_cgm();
    // The version cannot change while a plot is open (Warning 3), and after the plot it is still
    // 1.
    cgmver(4);
    EXPECT_NE(messages->take().find("Warning 3: Incorrect level in cgmver"), std::string::npos);
    cgmbgd(1.0, 0.0, 0.25); // allowed in a plot: for the next picture
    // The component is turned into a byte: 0.25 × 255 = 63.75, which is rounded to 64.
    EXPECT_EQ(ctx->device.cgmBackground[2], 64);
    close_cgm();
    EXPECT_EQ(test::record()->device.cgmVersion, 1);
}

} // namespace
} // namespace kavrix
