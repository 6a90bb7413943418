// The readers that are heavy to install and slow to start, in their own
// executable and test label: LibreOffice opens the CGM (both versions), WMF
// (both forms) and EMF files, and ipe reads the IPE file (labels through
// LaTeX); each rendering must show the reference picture as ghostscript
// shows it written in PostScript.

#include "device/rendered_picture.h"
#include "kernel/global_record.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

class OfficeAndIpeTest : public test::TempDirTest {
protected:
    // LibreOffice turns each file into a PDF beside it, with a profile of
    // its own in the test's folder: no shared state, no lock.
    static bool convert_to_pdf(const std::string &files)
    {
        return test::run("HOME=$PWD soffice -env:UserInstallation=file://$PWD/office "
                         "--headless --convert-to pdf " +
                         files);
    }

    // ipe turns an IPE file into PDF, running LaTeX for its labels in a
    // folder of the test's own: by default every ipe run of a user shares
    // one folder, and two at once spoil each other's labels.
    static bool ipe_to_pdf(const std::string &ipe, const std::string &pdf)
    {
        return test::run("mkdir -p latexrun && IPELATEXDIR=$PWD/latexrun ipetoipe -pdf " + ipe +
                         " " + pdf);
    }

    // Page number page of a PDF file as Ghostscript renders it.
    static bool render_pdf_page(const std::string &pdf, int page, test::Image &image)
    {
        const std::string number = std::to_string(page);
        return test::run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r40 -dFirstPage=" +
                         number + " -dLastPage=" + number + " -sOutputFile=page.ppm " + pdf) &&
               test::read_ppm("page.ppm", image);
    }

    // The red line is horizontal and the blue one vertical: LibreOffice fits
    // a CGM picture to the width of a presentation slide and may cut its
    // lower part, so only what is left of the page can be measured.
    static void expect_lines(const test::Image &image)
    {
        int red[4] = {image.width, image.height, -1, -1},
            blue[4] = {image.width, image.height, -1, -1};
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const test::Rgb c = image.at(x, y);
                int *box = test::is_red(c) ? red : (test::is_blue(c) ? blue : nullptr);
                if (box == nullptr) continue;
                box[0] = std::min(box[0], x);
                box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x);
                box[3] = std::max(box[3], y);
            }
        ASSERT_GE(red[2], 0) << "no red line";
        ASSERT_GE(blue[2], 0) << "no blue line";
        EXPECT_GT(red[2] - red[0], 5 * (red[3] - red[1] + 1));
        EXPECT_GT(blue[3] - blue[1], 5 * (blue[2] - blue[0] + 1));
        // The blue line crosses the red one at 1000 of its 1900 units.
        const double at = (blue[0] + blue[2]) / 2.0 - red[0];
        EXPECT_NEAR(at / (red[2] - red[0]), 1000.0 / 1900.0, 0.03);
    }
};

TEST_F(OfficeAndIpeTest, LibreOfficeOpensCgmWmfAndEmf)
{
    if (!test::have_programs("soffice gs")) GTEST_SKIP() << "LibreOffice or gs missing";
    const struct {
        const char *device, *file, *option;
        bool whole_page;
    } cases[] = {
        {"CGM", "cgm_v1.cgm", "1", false},
        {"CGM", "cgm_v4.cgm", "4", false},
        {"WMF", "wmf_standard.wmf", "STAN", true},
        {"WMF", "wmf_placeable.wmf", "PLAC", true},
        {"EMF", "emf.emf", "", true},
    };
    std::string files;
    for (const auto &c : cases) {
        if (c.device[0] == 'C') cgmver(c.option[0] - '0');
        if (c.device[0] == 'W') wmfmod(c.option, "FORM");
        test::draw_reference_picture(c.device, c.file);
        files += std::string(" ") + c.file;
    }
    cgmver(1);
    wmfmod("STAN", "FORM");
    ASSERT_TRUE(convert_to_pdf(files)) << read_file("reader.log");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = c.file;
        const std::string pdf = file.substr(0, file.find('.')) + ".pdf";
        test::Image image;
        ASSERT_TRUE(test::render_page(pdf, 60, image)) << read_file("reader.log");
        if (c.whole_page) {
            test::expect_reference_picture(image);
            test::expect_as_postscript_renders(image);
        } else
            expect_lines(image);
    }
}

// A reader starts each CGM picture in its default colour, in which
// LibreOffice draws nothing on a white page: every picture must name the
// colour of the plot before its first line.
TEST_F(OfficeAndIpeTest, LibreOfficeDrawsEveryCgmPictureInThePlotsColour)
{
    if (!test::have_programs("soffice gs")) GTEST_SKIP() << "LibreOffice or gs missing";
    metafl("CGM");
    setfil("pictures.cgm");
    scrmod("REVERS");
    kavini();
    errmod("PROT", "OFF");
    linwid(20);
    color("RED");
    line(100, 1000, 2000, 1000);
    newpag();
    line(100, 1000, 2000, 1000);
    kavfin();
    ASSERT_TRUE(convert_to_pdf("pictures.cgm")) << read_file("reader.log");
    for (int page : {1, 2}) {
        SCOPED_TRACE("picture " + std::to_string(page));
        test::Image image;
        ASSERT_TRUE(render_pdf_page("pictures.pdf", page, image)) << read_file("reader.log");
        int red = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) red += test::is_red(image.at(x, y)) ? 1 : 0;
        EXPECT_GT(red, 100);
    }
}

TEST_F(OfficeAndIpeTest, IpeReadsTheDocument)
{
    if (!test::have_programs("ipetoipe gs")) GTEST_SKIP() << "ipe or gs missing";
    test::draw_reference_picture("IPE", "picture.ipe");
    ASSERT_TRUE(ipe_to_pdf("picture.ipe", "picture.pdf")) << read_file("reader.log");
    test::Image image;
    ASSERT_TRUE(test::render_page("picture.pdf", 100, image)) << read_file("reader.log");
    test::expect_reference_picture(image);
    test::expect_as_postscript_renders(image);

    // Labels go through LaTeX: its special characters, accented letters
    // and turned labels must all be accepted.
    metafl("IPE");
    setfil("labels.ipe");
    kavini();
    errmod("PROT", "OFF");
    GlobalRecord *ctx = qqgglb();
    TextFields &t = ctx->text;
    t.stringBaselineShift = t.stringRaise = 0;
    t.stringFixedSpacing = 0;
    const int codes[] = {'A', '&', '<', '>', '\\', '~', '^', '#',
                         '_', '%', '{', '}', '$',  127, 186};
    double x = 100;
    for (int code : codes) qqipe5(ctx, code, x += 100, 500, 50, 683);
    t.textAngle = 90;
    t.textSin = 1;
    t.textCos = 0;
    for (int code : {66, 95, 128}) qqipe5(ctx, code, x += 100, 800, 50, 683);
    kavfin();
    ASSERT_TRUE(ipe_to_pdf("labels.ipe", "labels.pdf")) << read_file("reader.log");
    ASSERT_TRUE(test::render_page("labels.pdf", 50, image)) << read_file("reader.log");
    int ink = 0;
    for (int y = 0; y < image.height; ++y)
        for (int px = 0; px < image.width; ++px) ink += test::is_dark(image.at(px, y)) ? 1 : 0;
    EXPECT_GT(ink, 50);
}

// Labels stand at the text angle and turn with a turned page, as its lines
// do, on paper turned with it: ipe shows the bar of a "T" where the turn
// puts it, on an upright sheet for the turned page.
TEST_F(OfficeAndIpeTest, IpeTurnsLabelsAndPaperWithThePage)
{
    if (!test::have_programs("ipetoipe gs")) GTEST_SKIP() << "ipe or gs missing";
    for (const test::TurnedLetter &c : test::kTurnedLetters) {
        SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.angle));
        test::write_turned_letter("IPE", "turned.ipe", c);
        ASSERT_TRUE(ipe_to_pdf("turned.ipe", "turned.pdf")) << read_file("reader.log");
        test::Image image;
        ASSERT_TRUE(test::render_page("turned.pdf", 50, image)) << read_file("reader.log");
        EXPECT_EQ(image.height > image.width, c.page[0] == 'P');
        EXPECT_EQ(test::bar_side(image), c.bar);
    }
}

} // namespace
} // namespace kavrix
