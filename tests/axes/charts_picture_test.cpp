// Bar and pie charts as PostScript, rendered by ghostscript and read back
// by a real PNG reader: the areas of bars and segments, counted in pixels
// of each colour, are in proportion to the values; a tilted pie keeps the
// proportion in projected area.

#include <cstdlib>
#include <string>
#include <vector>

#include "support/kavrix_test.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

// Explicit colours: 1 in the top byte, red in byte 0, green in 1, blue in 2.
constexpr int kRed = 0x010000FF, kGreen = 0x0100FF00, kBlue = 0x01FF0000;

struct Counts {
    long red = 0, green = 0, blue = 0;
};

Counts count_colours(const test::DecodedImage &image)
{
    Counts c;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t *p = image.pixel(x, y);
            if (p[0] > 200 && p[1] < 60 && p[2] < 60) ++c.red;
            if (p[1] > 200 && p[0] < 60 && p[2] < 60) ++c.green;
            if (p[2] > 200 && p[0] < 60 && p[1] < 60) ++c.blue;
        }
    }
    return c;
}

class ChartPictureTest : public test::TempDirTest {
protected:
    void open(const char *format)
    {
        metafl(format);
        setpag("DA4L");
        kavini();
        errmod("PROT", "OFF");
        errmod("WARN", "OFF");
    }
    static void bar_chart()
    {
        nograf();
        graf(0, 4, 0, 1, 0, 10, 0, 2);
        const int colours[3] = {kRed, kGreen, kBlue};
        for (int i = 0; i < 3; ++i) {
            double x = i + 1, y1 = 0, y2 = 2.0 * (i + 1);
            qqsclr(test::record(), colours[i]);
            shdpat(16);
            bars(&x, &y1, &y2, 1);
        }
        endgrf();
    }
    static void pie_chart(bool three_d)
    {
        const int c1[3] = {kRed, kGreen, kBlue}, c2[3] = {kRed, kGreen, kBlue};
        pieclr(c1, c2, 3);
        chnpie("NONE");
        labels("NONE", "PIE");
        if (three_d) {
            pietyp("3D");
            pieopt(0.001, 90); // seen from above, hardly any wall
        }
        shdpat(16);
        const double values[3] = {1, 2, 3};
        piegrf(" ", 0, values, 3);
        endgrf();
    }
};

TEST_F(ChartPictureTest, AreasFollowTheValues)
{
    open("POST");
    bar_chart();
    newpag();
    pie_chart(false);
    newpag();
    pie_chart(true);
    kavfin();
    const int status = std::system("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -r40 "
                                   "-sOutputFile=page%d.png kavrix.psc > gs.log 2>&1");
    ASSERT_EQ(status, 0) << read_file("gs.log");
    for (const char *page : {"page1.png", "page2.png", "page3.png"}) {
        SCOPED_TRACE(page);
        const test::DecodedImage image = test::decode_png(page);
        ASSERT_TRUE(image.error.empty()) << image.error;
        const Counts c = count_colours(image);
        ASSERT_GT(c.red, 500);
        EXPECT_NEAR(double(c.green) / c.red, 2.0, 0.1);
        EXPECT_NEAR(double(c.blue) / c.red, 3.0, 0.15);
    }
}

// The segments a pie routine saw, and the segment it leaves out.
struct SeenSegment {
    int segment;
    double value, percentage;
};
std::vector<SeenSegment> seen_segments;

void leave_out_segment_two(int iseg, double xdat, double xper, int *, int *, double *, int *,
                           int *, int *idrw, int *)
{
    seen_segments.push_back({iseg, xdat, xper});
    if (iseg == 2) *idrw = 0;
}

TEST_F(ChartPictureTest, APieRoutineSeesEverySegmentAndMayLeaveOneOut)
{
    open("POST");
    seen_segments.clear();
    piecbk(leave_out_segment_two);
    pie_chart(false);
    kavfin();
    ASSERT_EQ(seen_segments.size(), 3u);
    for (const SeenSegment &s : seen_segments) {
        SCOPED_TRACE(s.segment);
        EXPECT_DOUBLE_EQ(s.value, s.segment);
        EXPECT_NEAR(s.percentage, 100.0 * s.segment / 6, 1e-9);
    }
    const int status = std::system("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -r40 "
                                   "-sOutputFile=pie.png kavrix.psc > gs.log 2>&1");
    ASSERT_EQ(status, 0) << read_file("gs.log");
    const test::DecodedImage image = test::decode_png("pie.png");
    ASSERT_TRUE(image.error.empty()) << image.error;
    const Counts c = count_colours(image);
    EXPECT_GT(c.red, 500);
    EXPECT_EQ(c.green, 0);
    EXPECT_NEAR(double(c.blue) / c.red, 3.0, 0.15);

    // The next plot forgets the routine; a missing routine is refused.
    open("POST");
    EXPECT_EQ(test::record()->axes.pieCallbackOn, 0);
    errmod("WARN", "ON");
    test::MessageCapture messages;
    messages.attach();
    piecbk(nullptr);
    EXPECT_NE(messages.take().find("Warning 2:"), std::string::npos);
    EXPECT_EQ(test::record()->axes.pieCallbackOn, 0);
    kavfin();
}

} // namespace
} // namespace kavrix
