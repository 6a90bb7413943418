// Settings that take any int or any finite number, and counts at the ends of
// the int range, used by the plots that read them: origins, title shifts,
// frames, legend positions, inverse conversions, shaded curves, pie label
// lines and labels of a huge character spacing. The sums they enter stay
// defined (the AddressSanitizer and UndefinedBehaviorSanitizer build fails on
// any overflow), and the plot goes on and closes.

#include <climits>
#include <cmath>
#include <string>

#include "device/plot_fixture.h"

namespace kavrix {
namespace {

class ExtremeSettingsTest : public test::PlotTest {};

const double kValues[3] = {1.0, 2.0, 3.0};

// A legend of two lines in the axis system, drawn after the settings.
void draw_legend(char *cbuf)
{
    graf(0, 10, 0, 2, 0, 10, 0, 2);
    legini(cbuf, 2, 12);
    leglin(cbuf, "first", 1);
    leglin(cbuf, "second", 2);
    curve(kValues, kValues, 3);
    curve(kValues, kValues, 3);
    legend(cbuf, 3);
    endgrf();
}

// A pie of three values labelled from a legend buffer of two lines.
void draw_pie(char *cbuf, int lines_per_segment)
{
    legini(cbuf, 2, 12);
    leglin(cbuf, "first", 1);
    leglin(cbuf, "second", 2);
    piegrf(cbuf, lines_per_segment, kValues, 3);
    endgrf();
}

TEST_F(ExtremeSettingsTest, PlotsUsingThemStayDefined)
{
    const struct Case {
        const char *what;
        void (*draw)(char *cbuf);
    } cases[] = {
        {"origin INT_MIN, then an axis system",
         [](char *) {
             origin(INT_MIN, INT_MIN);
             graf(0, 10, 0, 2, 0, 10, 0, 2);
             endgrf();
         }},
        {"origin INT_MIN, then a colour axis system",
         [](char *) {
             origin(INT_MIN, INT_MIN);
             graf3(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
             endgrf();
         }},
        {"origin INT_MAX, then a legend at a page corner",
         [](char *cbuf) {
             origin(INT_MAX, INT_MAX);
             draw_legend(cbuf);
         }},
        {"origin INT_MIN, then a polar axis system",
         [](char *) {
             origin(INT_MIN, INT_MIN);
             grafp(1, 0, 0.5, 0, 30);
             endgrf();
         }},
        // Labels measure as wide as the largest text, not beyond an int.
        {"character spacing 2^70, then axis systems with labels",
         [](char *) {
             chaspc(std::ldexp(1.0, 70));
             EXPECT_EQ(nlmess("wide"), 1000000);
             grafp(1, 0, 0.5, 0, 30);
             endgrf();
             graf3(0, 10, 0, 2, 0, 10, 0, 2, 0, 10, 0, 2);
             endgrf();
         }},
        {"title shift INT_MIN",
         [](char *) {
             vkytit(INT_MIN);
             titlin("Title", 1);
             graf(0, 10, 0, 2, 0, 10, 0, 2);
             title();
             endgrf();
         }},
        {"frame INT_MAX around a legend",
         [](char *cbuf) {
             frame(INT_MAX);
             draw_legend(cbuf);
         }},
        {"frame INT_MIN around a legend",
         [](char *cbuf) {
             frame(INT_MIN);
             draw_legend(cbuf);
         }},
        {"frame INT_MAX around pie labels",
         [](char *cbuf) {
             frame(INT_MAX);
             draw_pie(cbuf, 1);
         }},
        {"frame INT_MIN around outside pie labels",
         [](char *cbuf) {
             frame(INT_MIN);
             labpos("EXTE", "PIE");
             draw_pie(cbuf, 1);
         }},
        {"legend position INT_MAX",
         [](char *cbuf) {
             graf(0, 10, 0, 2, 0, 10, 0, 2);
             legini(cbuf, 2, 12);
             legpos(INT_MAX, INT_MAX);
             leglin(cbuf, "first", 1);
             curve(kValues, kValues, 3);
             legend(cbuf, 3);
             endgrf();
         }},
        {"inverse of plot X INT_MIN",
         [](char *) {
             graf(0, 10, 0, 2, 0, 10, 0, 2);
             EXPECT_TRUE(std::isfinite(xinvrs(INT_MIN)));
             EXPECT_TRUE(std::isfinite(yinvrs(INT_MIN)));
             endgrf();
         }},
        {"shaded curve of null arrays with counts INT_MAX",
         [](char *) {
             graf(0, 10, 0, 2, 0, 10, 0, 2);
             shdcrv(nullptr, nullptr, INT_MAX, nullptr, nullptr, INT_MAX);
             endgrf();
         }},
        // Only the two lines of the buffer exist, however many a segment may
        // own; counting through a billion lines per segment took minutes.
        {"a billion pie label lines per segment", [](char *cbuf) { draw_pie(cbuf, 1000000000); }},
        {"INT_MAX pie label lines per segment", [](char *cbuf) { draw_pie(cbuf, INT_MAX); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open_svg();
        char cbuf[2 * 12 + 1];
        c.draw(cbuf);
        EXPECT_EQ(test::record()->kernel.level, 1);
        close_svg();
        EXPECT_EQ(test::record()->kernel.level, 0);
        messages->take();
    }
}

} // namespace
} // namespace kavrix
