// The text formats as their readers see them: GKSLIN fields and colour
// records, the 80-column line buffer, HPGL records, Java class names, the
// colour selection per device with the first colour record of every plot,
// and the external checkers (hp2xx, javac).

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "device/writer.h"
#include "plot_fixture.h"
#include "rendered_picture.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

// The colour record of index 255, the foreground of the rainbow table, with
// which every GKSLIN plot begins.
const std::string kGkslinForeground = "99.000000099.000000086.0000000";

class TextFormatsTest : public test::PlotTest {
protected:
    void open(const char *device)
    {
        metafl(device);
        kavini();
        messages->attach();
        ctx = test::record();
        ctx->kernel.protocolMode = 0;
    }
    static std::vector<std::string> lines_of(const std::string &text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(TextFormatsTest, GkslinModeFieldsOnlyWhereTheModeChanges)
{
    open("GKSL");
    strtqq(ctx, 0, ctx->kernel.pageHeight);
    connqq(ctx, ctx->kernel.pageWidth, ctx->kernel.pageHeight);
    connqq(ctx, ctx->kernel.pageWidth, 0);
    kavfin();
    const auto lines = lines_of(read_file("kavrix.met"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "      29.7      21.0");
    EXPECT_EQ(lines[1], kGkslinForeground + " 0.0000000 0.0000000 3.0000000 1.0000000 0.0000000");
    EXPECT_EQ(lines[2], " 2.0000000 1.0000000 0.7069720 9.0000000");
}

TEST_F(TextFormatsTest, GkslinColourRecords)
{
    struct Case {
        int index;
        const char *fields;
    } cases[] = {
        {1, "10.0000000"},
        {89, "98.0000000"},
        {90, "99.000000010.0000000"},
        {0, "99.000000099.000000087.0000000"},
        {-1, "99.000000099.000000086.0000000"}, // 255
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        open("GKSL");
        qqsclr(ctx, c.index);
        kavfin();
        const auto lines = lines_of(read_file("kavrix.met"));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], kGkslinForeground + c.fields + " 9.0000000");
        std::filesystem::remove("kavrix.met");
    }
}

TEST_F(TextFormatsTest, LineBufferLinesAndRecords)
{
    open("GKSL");
    for (int i = 0; i < 10; ++i) qqsbuf(ctx, "abcdefghij", 10);
    messages->take();
    qqsbuf(ctx, std::string(81, 'x').c_str(), 81);
    EXPECT_NE(messages->take().find("Warning 176: Internal overflow in qqsbuf"), std::string::npos);
    qpsbuf(ctx, "alpha  beta ", 12);
    qpsbuf(ctx, nullptr, -1);
    const std::string words = std::string(30, 'w') + " " + std::string(30, 'v') + " " +
                              std::string(30, 'u');
    qpsbuf(ctx, words.c_str(), static_cast<int>(words.size()));
    qpsbuf(ctx, nullptr, -1);
    ctx->device.deviceCode = 211; // CGM records: an element runs on into the next record
    qqsbuf(ctx, std::string(77, 'c').c_str(), 77);
    qqsbuf(ctx, "ABCDEF", 6);
    kavfin();
    const std::string text = read_file("kavrix.met");
    const auto lines = lines_of(text);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[1].size(), 80u);
    EXPECT_EQ(lines[1].substr(0, 30), kGkslinForeground);
    EXPECT_EQ(lines[2], "abcdefghijabcdefghijabcdefghijabcdefghijabcdefghij");
    EXPECT_EQ(lines[3], "alpha beta ");
    EXPECT_EQ(lines[4], std::string(30, 'w') + " " + std::string(30, 'v') + " ");
    EXPECT_EQ(lines[5], std::string(30, 'u'));
    const std::string records = text.substr(text.size() - 160);
    EXPECT_EQ(records.substr(0, 80), std::string(77, 'c') + "ABC");
    // kavfin ends the picture and the metafile: END PICTURE, END METAFILE.
    EXPECT_EQ(records.substr(80), "DEF" + std::string("\0\xA0\0\x40", 4) + std::string(73, ' '));
}

TEST_F(TextFormatsTest, ColourPerDevice)
{
    open("HPGL");
    RasterFields &t = ctx->raster;
    t.colourTableKind = 0; // SMAL: only entries 0..8 are candidates
    for (int i = 0; i < 256; ++i) t.colourTable[i] = 0x808080;
    t.colourTable[2] = 0xF00000;
    t.colourTable[20] = 0xFF0000;
    const int red = 0x1000000 + 255;
    qqsclr(ctx, red);
    EXPECT_EQ(ctx->device.currentColour, red);
    kavfin();
    EXPECT_NE(read_file("kavrix.hpg").find("SP2;"), std::string::npos);

    open("JAVA");
    t.colourTable[5] = 0x102030;
    t.colourTable[255] = 0x0A0B0C;
    qqsclr(ctx, 5);
    qqsclr(ctx, red);
    qqsclr(ctx, -1);
    kavfin();
    const std::string java = read_file("kavrix.java");
    EXPECT_NE(java.find("  g.setColor (new Color (16,32,48));\n"
                        "  g.setColor (new Color (255,0,0));\n"
                        "  g.setColor (new Color (10,11,12));\n"),
              std::string::npos);
}

// Every plot draws in the foreground colour from its start: its first colour
// record comes before anything is drawn, whatever the reader's default pen.
TEST_F(TextFormatsTest, EveryPlotBeginsWithTheForegroundColour)
{
    struct Case {
        const char *device, *file, *colour, *first_drawing;
    } cases[] = {
        {"GKSL", "kavrix.met", "      21.0\n99.000000099.000000086.0000000", " 3.0000000"},
        {"HPGL", "kavrix.hpg", " SP1;\nSP255;", "PU"},
        {"JAVA", "kavrix.java", "{\n  g.setColor (new Color (0,0,0));\n", "g.drawLine"},
        {"POST", "kavrix.psc", "2 setlinecap 2 setlinejoin\n0 0 0 f ", " u "},
        {"PDF", "kavrix.pdf", "2 j\n0 0 0 RG\n0 0 0 rg\n", " m\n"},
    };
    pdfmod("OFF", "COMP");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.device);
        open(c.device);
        EXPECT_EQ(ctx->device.currentColour, ctx->raster.foregroundColour);
        line(100, 100, 500, 500);
        kavfin();
        const std::string text = read_file(c.file);
        const std::size_t colour = text.find(c.colour);
        ASSERT_NE(colour, std::string::npos) << text.substr(0, 300);
        EXPECT_LT(colour, text.find(c.first_drawing));
    }
}

// A table that myvlt leaves for the plot gives the foreground its colour,
// and every setvlt makes the foreground of its table current.
TEST_F(TextFormatsTest, ForegroundOfTheLoadedTable)
{
    std::vector<double> red(256, 0.0), green(256, 0.0), blue(256, 0.0);
    red[0] = 0.2, green[0] = 0.4, blue[0] = 0.6; // the foreground of the rainbow on Java
    myvlt(red.data(), green.data(), blue.data(), 256);
    open("JAVA");
    setvlt("SMAL"); // foreground 1, white
    EXPECT_EQ(ctx->device.currentColour, 1);
    kavfin();
    EXPECT_NE(read_file("kavrix.java").find("{\n  g.setColor (new Color (51,102,153));\n"
                                            "  g.setColor (new Color (255,255,255));\n  }"),
              std::string::npos)
        << read_file("kavrix.java");
}

TEST_F(TextFormatsTest, ColourChangeInTheMiddleOfALineKeepsTheLine)
{
    open_plot();
    strtqq(ctx, 100, 100);
    connqq(ctx, 200, 100);
    qqsclr(ctx, 3);
    connqq(ctx, 300, 100);
    kavfin();
    EXPECT_NE(read_file("kavrix.hpg").find("PU6400,127936;PD12800,127936;SP3;PU12800,127936;PD19200,127936;"),
              std::string::npos)
        << read_file("kavrix.hpg");
}

TEST_F(TextFormatsTest, JavaClassNames)
{
    struct Case {
        const char *file, *name;
    } cases[] = {
        {"kavrix.java", "kavrix"},
        {"c:\\plots\\fig.1.java", "fig"},
        {"/tmp/out/plot_2.java", "plot_2"},
        {"my-plot.java", "myplot"},
        {"x {} static { System.exit(1); } class y.java", "xstaticSystem"},
        {"2020.java", "_2020"},
        {".java", "_"},
    };
    for (const Case &c : cases) EXPECT_EQ(java_class_name(c.file), c.name) << c.file;
}

TEST_F(TextFormatsTest, HpglPlotterAndJavaCompilerAcceptOurFiles)
{
    if (std::system("command -v hp2xx > /dev/null && command -v javac > /dev/null") != 0)
        GTEST_SKIP() << "hp2xx or javac missing (scripts/install-deps.sh installs them)";
    for (const char *device : {"HPGL", "JAVA"}) {
        metafl(device);
        setfil(std::string(device[0] == 'J' ? "Picture.java" : "picture.hpg").c_str());
        kavini();
        messages->attach();
        test::record()->kernel.protocolMode = 0;
        lintyp(2);
        line(100, 100, 2800, 2000);
        qqsclr(test::record(), 3);
        line(100, 2000, 2800, 100);
        kavfin();
    }
    EXPECT_EQ(std::system("hp2xx -q -m pbm -f picture.pbm picture.hpg > /dev/null 2>&1"), 0);
    EXPECT_GT(std::filesystem::file_size("picture.pbm"), 100u);
    EXPECT_EQ(std::system("javac -d classes Picture.java > javac.log 2>&1"), 0)
        << read_file("javac.log");
    EXPECT_TRUE(exists("classes/Picture.class"));
}

// Runs the paint method of a compiled Java picture class on a white image
// of the picture's size and writes the image as PNG. The applet is never
// constructed (a system without a display refuses to make one, and paint
// needs nothing of it).
constexpr const char *kJavaPainter = R"(import java.awt.*;
import java.awt.image.BufferedImage;
import java.io.File;
import java.lang.reflect.Field;
import javax.imageio.ImageIO;

public class Painter {
    public static void main(String[] args) throws Exception {
        Class<?> picture = Class.forName(args[0]);
        Field field = Class.forName("sun.misc.Unsafe").getDeclaredField("theUnsafe");
        field.setAccessible(true);
        Object unsafe = field.get(null);
        Object applet = unsafe.getClass().getMethod("allocateInstance", Class.class)
                            .invoke(unsafe, picture);
        int width = Integer.parseInt(args[1]), height = Integer.parseInt(args[2]);
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        Graphics g = image.createGraphics();
        g.setColor(Color.WHITE);
        g.fillRect(0, 0, width, height);
        picture.getMethod("paint", Graphics.class).invoke(applet, g);
        ImageIO.write(image, "png", new File(args[3]));
    }
}
)";

// A picture of many statements (6,000 thin red lines, then wide blue ones
// in their outlines) is more than one Java method holds: the class compiles,
// and drawn by Java it shows what the PNG device draws, the colour and
// the width carrying from one method to the next.
TEST_F(TextFormatsTest, JavaOfALargePictureCompilesAndDrawsLikeThePicture)
{
    if (!test::have_programs("javac java"))
        GTEST_SKIP() << "javac or java missing (scripts/install-deps.sh installs them)";
    for (const char *device : {"JAVA", "PNG"}) {
        metafl(device);
        setfil(std::string(device[0] == 'J' ? "Picture.java" : "picture.png").c_str());
        scrmod("REVERS");
        kavini();
        messages->attach();
        test::record()->kernel.protocolMode = 0;
        setrgb(1, 0, 0);
        for (int i = 0; i < 6000; ++i) {
            const int x = 100 + i % 60 * 45, y = 100 + i / 60 * 10;
            line(x, y, x + 25, y);
        }
        linwid(30);
        setrgb(0, 0, 1);
        for (int i = 0; i < 50; ++i) line(200 + 50 * i, 1300, 200 + 50 * i, 1900);
        kavfin();
    }
    const std::string java = read_file("Picture.java");
    EXPECT_NE(java.find("\n  paintPart8 (g);\n"), std::string::npos) << "too few methods";
    std::ofstream("Painter.java") << kJavaPainter;
    ASSERT_TRUE(test::run("javac -nowarn -d classes Picture.java Painter.java"))
        << read_file("reader.log");
    ASSERT_TRUE(test::run("java -Djava.awt.headless=true -cp classes Painter Picture 853 603 "
                          "java.png"))
        << read_file("reader.log");
    const test::DecodedImage drawn = test::decode_png("java.png");
    const test::DecodedImage expected = test::decode_png("picture.png");
    ASSERT_EQ(drawn.width, expected.width) << drawn.error;
    ASSERT_EQ(drawn.height, expected.height) << expected.error;
    // Each red or blue pixel of one picture has a pixel of its colour within
    // one pixel in the other: the two draw a line's pixels a little apart.
    const auto covered = [](const test::DecodedImage &a, const test::DecodedImage &b, int colour) {
        int total = 0, found = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                if (test::rgb_at(a, x, y) != colour) continue;
                ++total;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        const int u = x + dx, v = y + dy;
                        near = u >= 0 && v >= 0 && u < b.width && v < b.height &&
                               test::rgb_at(b, u, v) == colour;
                    }
                found += near ? 1 : 0;
            }
        return std::pair{total, found};
    };
    for (const int colour : {0xFF0000, 0x0000FF}) {
        SCOPED_TRACE(colour);
        for (const auto &[a, b] : {std::pair{&drawn, &expected}, std::pair{&expected, &drawn}}) {
            const auto [total, found] = covered(*a, *b, colour);
            EXPECT_GT(total, 5000);
            EXPECT_GE(found, total * 99 / 100);
        }
    }
}

} // namespace
} // namespace kavrix

namespace kavrix {
namespace {

TEST_F(TextFormatsTest, MetafileReaderBytes)
{
    int low = 0, high = 0;
    gbyt01(0x80FF, low, high);
    EXPECT_EQ(low, -1);
    EXPECT_EQ(high, -128);

    {
        std::FILE *out = std::fopen("words.cgm", "wb");
        const unsigned char bytes[] = {0x00, 0x20, 0xFF, 0xFE, 0x12};
        std::fwrite(bytes, 1, sizeof bytes, out);
        std::fclose(out);
    }
    std::FILE *in = std::fopen("words.cgm", "rb");
    std::uint16_t buffer[40];
    int word = 0, reload = 1, index = 0;
    ctx = test::record();
    ASSERT_TRUE(gbyte2(ctx, in, word, reload, index, buffer));
    EXPECT_EQ(word, 0x20);
    ASSERT_TRUE(gbyte2(ctx, in, word, reload, index, buffer));
    EXPECT_EQ(word, -2);
    index = 40; // the 40 words are used up: the file is at its end
    messages->take();
    EXPECT_FALSE(gbyte2(ctx, in, word, reload, index, buffer));
    EXPECT_NE(messages->take().find("Warning 194: Unexpected end of CGM file"), std::string::npos);
    std::fclose(in);
}

} // namespace
} // namespace kavrix
