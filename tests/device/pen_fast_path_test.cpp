// The fast paths of the pen (connqq_run), the stroke (a centre line inside
// the clipping area in one piece) and the device dispatch (xjdraw_polyline)
// against the plain paths: every drawing is made twice, with
// device.fastPathsOff 0 and 1, and the files must be the same byte for byte
// (PNG pixels, PDF, PostScript and SVG points at their precision) with the
// same vector count. The polylines are random (a printed seed) and
// adversarial: steps within a pixel, points on pixel and hundredth halves,
// lines along and across the clipping edges, non-finite and huge points.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/kavrix_test.h"

namespace kavrix {
namespace {

struct Polyline {
    std::vector<double> x, y;
};

struct OutputFormat {
    const char *metafl;
    const char *file;
    const char *image; // imgfmt of raster files, null for the others
    bool smooth;       // linmod SMOOTH (anti-aliased raster lines)
    bool turned;       // pagmod PORT: the page turned on the device
};

constexpr OutputFormat kFormats[] = {
    {"PNG", "plot.png", "RGB", true, false},    {"PNG", "plot.png", "RGB", false, false},
    {"PNG", "plot.png", "IND", false, false},   {"PDF", "plot.pdf", nullptr, false, false},
    {"POST", "plot.ps", nullptr, false, false}, {"SVG", "plot.svg", nullptr, false, false},
    {"PNG", "plot.png", "RGB", true, true},     {"PDF", "plot.pdf", nullptr, false, true},
};

// Line settings drawn one after the other in each plot: the fast path takes
// only the first, the others must leave it cleanly.
enum class Pen { kSolid, kDashed, kThick, kClipped, kBeyondPage };

class PenFastPathTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        platform::set_clock_for_testing(test::fixed_clock);
    }
    void TearDown() override
    {
        platform::set_clock_for_testing(nullptr);
        TempDirTest::TearDown();
    }

    struct Drawn {
        std::string file;
        int vectors = 0;
    };

    // The plot of the polylines with every pen setting, its file and vector count.
    static Drawn draw(const OutputFormat &format, const std::vector<Polyline> &lines, int off)
    {
        std::filesystem::remove(format.file);
        metafl(format.metafl);
        setfil(format.file);
        if (format.image != nullptr) imgfmt(format.image);
        pagmod(format.turned ? "PORT" : "LAND");
        kavini();
        errmod("ALL", "OFF");
        GlobalRecord *ctx = test::record();
        ctx->kernel.protocolMode = 0;
        ctx->device.fastPathsOff = off;
        if (format.smooth) linmod("ON", "SMOOTH");
        for (const Pen pen :
             {Pen::kSolid, Pen::kDashed, Pen::kThick, Pen::kClipped, Pen::kBeyondPage}) {
            set_pen(ctx, pen);
            color(pen == Pen::kSolid ? "RED" : "BLUE");
            for (const Polyline &line : lines) {
                strtqq(ctx, line.x[0], line.y[0]);
                connqq_run(ctx, line.x.data() + 1, line.y.data() + 1,
                           static_cast<int>(line.x.size()) - 1);
            }
        }
        Drawn drawn;
        drawn.vectors = ctx->device.vectorCount;
        kavfin();
        drawn.file = read_file(format.file);
        return drawn;
    }

    static void set_pen(GlobalRecord *ctx, Pen pen)
    {
        KernelFields &k = ctx->kernel;
        k.clipXmin = 0;
        k.clipYmin = 0;
        k.clipXmax = k.pageWidth;
        k.clipYmax = k.pageHeight;
        solid();
        linwid(1);
        if (pen == Pen::kDashed) dash();
        if (pen == Pen::kThick) linwid(7);
        if (pen == Pen::kBeyondPage) {
            // Points left of and above the page reach the devices as
            // negative coordinates.
            k.clipXmin = -400;
            k.clipYmin = -400;
        }
        if (pen == Pen::kClipped) {
            // Edges the random lines run along and across.
            k.clipXmin = 700;
            k.clipYmin = 500;
            k.clipXmax = 1800;
            k.clipYmax = 1400;
        }
    }
};

// Points per plot unit of the PDF page, whose landscape page takes the
// plot's Y as its X.
double pdf_scale()
{
    metafl("PDF");
    setfil("scale.pdf");
    kavini();
    const double scale = test::record()->device.deviceScale;
    kavfin();
    std::filesystem::remove("scale.pdf");
    return scale;
}

// Polylines whose points fall within a pixel (or a hundredth of a point) of
// each other, and the awkward cases of the rounding and the clipping.
std::vector<Polyline> make_polylines(std::mt19937 &random, double pdf_scale)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Polyline> lines;
    auto walk = [&](double x, double y, int n, double step) {
        Polyline p;
        for (int i = 0; i < n; ++i) {
            p.x.push_back(x);
            p.y.push_back(y);
            x += step * (2 * unit(random) - 1);
            y += step * (2 * unit(random) - 1);
        }
        lines.push_back(p);
    };
    walk(1485, 1050, 1500, 0.3);      // within a pixel of each other
    walk(1485, 1050, 700, 2.0);       // a few pixels a step
    walk(700.0005, 1000, 400, 0.002); // along the clipping edge, within its tolerance
    walk(-150, -120, 600, 0.4);       // beyond the page's top left corner
    walk(-4, 1000, 400, 0.8);         // across the page's left edge

    // A dense damped sine across the page and the clipping rectangle.
    Polyline sine;
    for (int i = 0; i < 5000; ++i) {
        const double t = i * 0.02;
        sine.x.push_back(200 + t * 25);
        sine.y.push_back(1050 - 800 * std::exp(-t / 40) * std::sin(t));
    }
    lines.push_back(sine);

    // Points on pixel halves at the device scales in use, and repeated points
    // past a buffer's length.
    Polyline halves;
    for (int i = 0; i < 260; ++i) {
        const double half = (i / 3 + 0.5) / 3.4;
        halves.x.push_back(900 + half);
        halves.y.push_back(900 + (i % 2 == 0 ? half : 0.5 / 3.4));
    }
    for (int i = 0; i < 150; ++i) {
        halves.x.push_back(1000);
        halves.y.push_back(1000);
    }
    lines.push_back(halves);

    // Across a half hundredth of a point on the PDF page in steps of a
    // ten-millionth: runs equal in single precision, yet rounded to either
    // side or too near the half to round on the fast way.
    Polyline straddle;
    for (int i = 0; i < 600; ++i) {
        straddle.x.push_back(1200);
        straddle.y.push_back((400.004965 + i * 1e-7) / pdf_scale);
    }
    lines.push_back(straddle);

    // Non-finite, huge and far-off points between ordinary ones.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    lines.push_back({{500, 510, nan, 530, 540, inf, 560, 1e300, 580, -1e300, 600, 610},
                     {500, 520, 530, nan, 550, 560, -inf, 580, 1e300, 600, 610, 620}});
    // Short lines: one point, two equal points, a closed square.
    lines.push_back({{1200}, {1200}});
    lines.push_back({{1300, 1300}, {1300, 1300}});
    lines.push_back({{600, 1900, 1900, 600, 600}, {400, 400, 1500, 1500, 400}});
    return lines;
}

TEST_F(PenFastPathTest, FastAndPlainPathsWriteTheSameFiles)
{
    const unsigned seed = 20261215;
    std::mt19937 random(seed);
    const double scale = pdf_scale();
    for (int round = 0; round < 3; ++round) {
        const std::vector<Polyline> lines = make_polylines(random, scale);
        for (const OutputFormat &format : kFormats) {
            SCOPED_TRACE(testing::Message()
                         << "seed " << seed << " round " << round << " " << format.metafl << " "
                         << (format.image ? format.image : "") << (format.smooth ? " smooth" : "")
                         << (format.turned ? " turned" : ""));
            const Drawn fast = draw(format, lines, 0);
            const Drawn plain = draw(format, lines, 1);
            EXPECT_EQ(fast.vectors, plain.vectors);
            ASSERT_FALSE(plain.file.empty());
            ASSERT_TRUE(fast.file == plain.file) << "the files differ";
        }
    }
}

// The PDF path writer decides most draws before it looks at single
// precision (continue_path, and continue_path_run for the pen's runs);
// line_to_plain takes the rules in their order. Device points straight into
// the page, both ways, point by point and in runs: runs equal in single
// precision across half hundredths, random walks of a few hundredths, and
// points beyond the fast rounding (near 1e9, infinite, NaN).
TEST_F(PenFastPathTest, PdfPathWriterMatchesItsPlainForm)
{
    const unsigned seed = 7741;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> step(-0.012, 0.012);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::string pages[2];
    for (int off = 0; off <= 1; ++off) {
        pdfmod("OFF", "COMP");
        metafl("PDF");
        setfil("path.pdf");
        kavini();
        GlobalRecord *ctx = test::record();
        ctx->device.fastPathsOff = off;
        random.seed(seed);
        std::vector<double> xs, ys;
        for (const double start : {400.004965, 250.015, 99.99497}) {
            xs.assign(1, start);
            ys.assign(1, 316);
            for (int i = 0; i < 700; ++i) {
                xs.push_back(start + i * 1e-7);
                ys.push_back(316);
            }
            double x = start, y = 200;
            for (int i = 0; i < 3000; ++i) {
                x += step(random);
                y += i % 5 == 0 ? step(random) : 0;
                xs.push_back(x);
                ys.push_back(y);
                if (i % 700 == 0) {
                    for (const double far : {999999999.99, 1e9, inf, nan, -1e9 + 0.004}) {
                        xs.push_back(far);
                        ys.push_back(y);
                        xs.push_back(x);
                        ys.push_back(far);
                    }
                }
            }
            // The first half point by point, the rest in the pen's runs.
            const std::size_t half = xs.size() / 2;
            qqpdf2(ctx, xs[0], ys[0], 3);
            for (std::size_t i = 1; i < half; ++i) qqpdf2(ctx, xs[i], ys[i], 2);
            for (std::size_t i = half - 1; i + 1 < xs.size(); i += kPolylineCapacity - 1) {
                const int n =
                    static_cast<int>(std::min<std::size_t>(kPolylineCapacity, xs.size() - i));
                qqpdf2_polyline(ctx, xs.data() + i, ys.data() + i, n);
            }
        }
        kavfin();
        pages[off] = read_file("path.pdf");
        std::filesystem::remove("path.pdf");
    }
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    ASSERT_NE(pages[1].find(" l\n"), std::string::npos);
    EXPECT_TRUE(pages[0] == pages[1]) << "the documents differ";
}

// The curve routine hands whole runs to the pen: a dense curve with NaN
// points in an axis system, with and without gaps, fast and plain.
TEST_F(PenFastPathTest, CurvesWithGapsAndNanPointsMatchThePlainPath)
{
    const int n = 20000;
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[i] = 100.0 * i / (n - 1);
        y[i] = std::exp(-x[i] / 25.0) * std::sin(x[i] * 7);
    }
    // NaN points alone, in a row, and either side of the curve's blocks.
    for (const int i : {777, 511, 512, 1023, 1024, 1025, n - 1})
        y[i] = std::numeric_limits<double>::quiet_NaN();
    x[5000] = x[4999] + 30; // a jump the gap setting breaks
    y[13000] = 5;           // beyond the axis scaling: clipped
    for (const OutputFormat &format : {kFormats[0], kFormats[3]})
        for (const bool gaps : {true, false}) {
            SCOPED_TRACE(testing::Message() << format.metafl << (gaps ? " gaps" : ""));
            std::string files[2];
            for (int off = 0; off <= 1; ++off) {
                std::filesystem::remove(format.file);
                metafl(format.metafl);
                setfil(format.file);
                if (format.image != nullptr) imgfmt(format.image);
                kavini();
                errmod("ALL", "OFF");
                test::record()->device.fastPathsOff = off;
                if (format.smooth) linmod("ON", "SMOOTH");
                if (gaps) gapcrv(10.0);
                graf(0.0, 100.0, 0.0, 10.0, -1.0, 1.0, -1.0, 0.5);
                color("RED");
                curve(x.data(), y.data(), n);
                endgrf();
                kavfin();
                files[off] = read_file(format.file);
            }
            ASSERT_FALSE(files[1].empty());
            EXPECT_TRUE(files[0] == files[1]) << "the files differ";
        }
}

} // namespace
} // namespace kavrix
