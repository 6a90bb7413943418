// Draw widgets: their size in the layout and their scroll bars, a screen
// plot sent into one with setxid("WIDG") that stays in it after kavfin and
// comes back when the widget is painted again, the scroll setting setxid
// learns from the widget, what the widget showed before a plot staying
// under its lines, and a dialog of every kind run with nobody to answer.

#include "widget_fixture.h"

#include <map>

#include "screen/controls/controls.h"
#include "screen/screen_windows.h"
#include "screen/widgets/widget_procedures.h"

namespace kavrix::widget_test {
namespace {

class DrawWidgetsTest : public WidgetTest {
protected:
    void TearDown() override
    {
        // Resets the plot target so that a later plot is not sent into this test's draw widget.
        setxid(0, "NONE");
        WidgetTest::TearDown();
    }
};

// Pixel at the middle of the window's last client picture; for 100 by 50 pixels that is index 25 *
// 100 + 50 = 2550. When there is no picture it returns 0xFFFFFFFF, which differs from each colour
// the tests compare.
std::uint32_t centre_of(ws::WindowHandle window)
{
    const ws::WindowPicture p = ws::client_picture(window);
    if (p.pixels.empty()) return 0xFFFFFFFF;
    return p.pixels[static_cast<std::size_t>(p.height / 2) * p.width + p.width / 2];
}

// How many pixels of each colour the window presented last.
std::map<std::uint32_t, int> colours_of(ws::WindowHandle window)
{
    std::map<std::uint32_t, int> counts;
    for (std::uint32_t pixel : ws::client_picture(window).pixels) ++counts[pixel];
    return counts;
}

// Returns 0 for a colour that is missing, without adding it to the map.
int pixels_in(const std::map<std::uint32_t, int> &counts, std::uint32_t colour)
{
    const auto found = counts.find(colour);
    return found == counts.end() ? 0 : found->second;
}

// A main widget holding one draw widget, shown; the draw widget's ID.
int shown_draw_widget()
{
    // reawgt shows the dialog without running its loop, so the caller can plot into the widget
    // before run_dialog.
    const int main = wgini("VERT");
    const int draw = wgdraw(main);
    wgok(main);
    reawgt();
    return draw;
}

// The screen plot of sine axes into the draw widget, in the screen mode.
void plot_axes_into(int draw, const char *screenMode)
{
    // setxid must come before kavini so that the plot opens in the widget. The protocol mode is
    // set to 0 after kavini, as the fixture does.
    setxid(draw, "WIDG");
    scrmod(screenMode);
    metafl("CONS");
    kavini();
    test::record()->kernel.protocolMode = 0;
    graf(0.0, 6.3, 0.0, 1.0, -1.0, 1.0, -1.0, 0.5);
    endgrf();
}

TEST_F(DrawWidgetsTest, ADrawWidgetTakesItsContainersWidthAndItsScaleOfHeight)
{
    // Each draw widget takes the column's area width. swgdrw(0.5) applies only to draw widgets
    // made after it, so the first stays square and the second is half as high as it is wide.
    const int main = wgini("HORI");
    const int column = wgbas(main, "VERT");
    const int square = wgdraw(column);
    swgdrw(0.5);
    swgtyp("SCRO", "DRAW");
    const int flat = wgdraw(column);
    int width = 0, height = 0;
    gwgsiz(square, &width, &height);
    EXPECT_EQ(width, widgets().widgetTable[static_cast<std::size_t>(column - 1)].frame->areaWidth);
    EXPECT_EQ(height, width);
    gwgsiz(flat, &width, &height);
    EXPECT_EQ(height, width / 2);
    EXPECT_EQ(ws::scroll_state(window_of_widget(flat), ws::ScrollBar::Vertical).maximum, 100);
    // qqdcxid gives 1 only for the window of the scrolling draw widget, and 0 for the plain one
    // and for a handle that is no draw widget's window.
    EXPECT_EQ(qqdcxid(test::record(), static_cast<long>(window_of_widget(flat))), 1);
    EXPECT_EQ(qqdcxid(test::record(), static_cast<long>(window_of_widget(square))), 0);
    EXPECT_EQ(qqdcxid(test::record(), 12345), 0) << "no draw widget's window";
    run_dialog({ws::script::menu(kMenuOkId)});
}

TEST_F(DrawWidgetsTest, APlotInADrawWidgetStaysAfterItsEndAndIsPaintedAgain)
{
    // Windows that went before: the widget's window may take a slot over,
    // which only its whole handle tells apart from the window that had it.
    ws::register_window_class(ws::WindowClass{"WidgetTestControl", recording_control});
    std::vector<ws::WindowHandle> earlier;
    for (int i = 0; i < 8; ++i) {
        ws::WindowParams params;
        params.className = "WidgetTestControl";
        params.style = ws::kStylePopup;
        earlier.push_back(ws::create_window(params));
    }
    for (ws::WindowHandle window : earlier) ws::destroy_window(window);
    const int main = wgini("VERT");
    const int draw = wgdraw(main);
    const int menu = wgpop(main, "Menu");
    reawgt();
    const ws::WindowHandle window = window_of_widget(draw);
    ASSERT_NE(window >> 32, 0u) << "the widget's window took a slot over";
    // A popup menu cannot take the plot, so the window table then has no external screen set.
    setxid(menu, "WIDG");
    const WindowTable *before = window_table(test::record());
    EXPECT_TRUE(before == nullptr || !before->screenExternalFlag) << "a menu is no window";
    setxid(draw, "WIDG");
    EXPECT_EQ(window_table(test::record())->externalWindowHandle, window);
    metafl("XWIN");
    kavini();
    test::record()->kernel.protocolMode = 0;
    EXPECT_EQ(window_table(test::record())->currentWindowHandle, window);
    color("RED");
    shdpat(16);
    // Corners 0 to 2969 and 0 to 2099 fill the whole page, so the widget's centre must turn red.
    int xs[] = {0, 2969, 2969, 0}, ys[] = {0, 0, 2099, 2099};
    areaf(xs, ys, 4);
    kavfin();
    EXPECT_EQ(test::record()->kernel.level, 0);
    EXPECT_EQ(centre_of(window), 0xFF0000u) << "the plot shows in the widget";
    {
        // Something covers the widget; its paint brings the plot back.
        controls::WindowCanvas canvas(window);
        drawing::fill_box(canvas.dc(), canvas.area(), drawing::rgb(0, 0, 255));
    }
    EXPECT_EQ(centre_of(window), 0x0000FFu);
    // After the blue fill, invalidating the window and letting the widgets settle makes its paint
    // draw the kept plot again, so the centre is red once more.
    ws::invalidate(window, nullptr);
    settle_widgets();
    EXPECT_EQ(centre_of(window), 0xFF0000u);
    run_dialog({ws::script::menu(kMenuOkId)});
}

TEST_F(DrawWidgetsTest, APlotDrawsItsLinesOverWhatTheWidgetShowedBefore)
{
    const std::uint32_t face = drawing::system_colour_rgb(drawing::SystemColour::Face);
    struct Case {
        const char *name;
        const char *screenMode;
        const char *backingStore;
        bool ownBackground; // blue, from swgclr BACK
        std::uint32_t background;
        std::uint32_t lines;
    };
    // swgclr BACK applies to widgets made after it, so it comes before shown_draw_widget, and RESE
    // right after keeps it from reaching the next case's widget. x11mod picks whether the plot is
    // drawn through a back buffer.
    const Case cases[] = {
        {"black lines of screen mode REVERS", "REVERS", "STOR", false, face, 0x000000},
        {"white lines of the default screen mode", "AUTO", "STOR", false, face, 0xFFFFFF},
        {"a background of the widget's own", "REVERS", "STOR", true, 0x0000FF, 0x000000},
        {"drawing without back buffer", "REVERS", "NOST", false, face, 0x000000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        x11mod(c.backingStore);
        if (c.ownBackground) swgclr(0.0, 0.0, 1.0, "BACK");
        const int draw = shown_draw_widget();
        swgclr(0.0, 0.0, 0.0, "RESE");
        const ws::WindowHandle window = window_of_widget(draw);
        const ws::WindowPicture seen = ws::window_picture(window);
        ASSERT_FALSE(seen.pixels.empty());
        EXPECT_EQ(
            seen.pixels[static_cast<std::size_t>(seen.height / 2) * seen.width + seen.width / 2],
            c.background)
            << "before the plot";
        plot_axes_into(draw, c.screenMode);
        sendbf();
        const std::map<std::uint32_t, int> shown = colours_of(window);
        // Exactly two colours, with the background covering more than ten times as many pixels as
        // the lines: the plot draws only its lines and keeps what the widget showed before.
        EXPECT_EQ(shown.size(), 2u) << "the background and the lines, during the plot";
        EXPECT_GT(pixels_in(shown, c.lines), 0);
        EXPECT_GT(pixels_in(shown, c.background), 10 * pixels_in(shown, c.lines));
        kavfin();
        settle_widgets();
        // Painting the widget again after kavfin must show the same picture as during the plot.
        EXPECT_EQ(colours_of(window), shown) << "after the plot";
        run_dialog({ws::script::menu(kMenuOkId)});
    }
}

TEST_F(DrawWidgetsTest, ASecondPlotInTheWidgetDrawsOverTheFirst)
{
    const std::uint32_t face = drawing::system_colour_rgb(drawing::SystemColour::Face);
    const int draw = shown_draw_widget();
    const ws::WindowHandle window = window_of_widget(draw);
    plot_axes_into(draw, "REVERS");
    kavfin();
    // Counts the first plot's black pixels, so that the check below can show that the red lines
    // covered some of them.
    const int firstLines = pixels_in(colours_of(window), 0x000000);
    ASSERT_GT(firstLines, 0);
    setxid(draw, "WIDG");
    metafl("CONS");
    kavini();
    test::record()->kernel.protocolMode = 0;
    color("RED");
    graf(0.0, 6.3, 0.0, 3.0, -2.0, 2.0, -2.0, 1.0);
    endgrf();
    kavfin();
    settle_widgets();
    const std::map<std::uint32_t, int> shown = colours_of(window);
    EXPECT_GT(pixels_in(shown, 0xFF0000), 0) << "the second plot";
    EXPECT_GT(pixels_in(shown, 0x000000), 0) << "the first plot's lines where the second drew none";
    EXPECT_LT(pixels_in(shown, 0x000000), firstLines);
    // Three colours only: the face colour, the first plot's black lines and the second plot's red
    // ones, with the face still far the largest.
    EXPECT_GT(pixels_in(shown, face),
              10 * (pixels_in(shown, 0xFF0000) + pixels_in(shown, 0x000000)));
    EXPECT_EQ(shown.size(), 3u);
    run_dialog({ws::script::menu(kMenuOkId)});
}

TEST_F(DrawWidgetsTest, ADialogOfEveryKindRunsToItsEndWithNobodyToAnswer)
{
    // With no script left, wgfin must end the dialog alone; the widgets keep their values, and the
    // table cell still reads 0.
    ws::remove_script();
    const int main = wgini("VERT");
    const int scale = wgscl(main, "scale", 0.0, 1.0, 0.5, 1);
    const int bar = wgpbar(main, 0.0, 1.0, 0.1);
    wgdraw(main);
    const int table = wgtbl(main, 2, 2);
    swgval(bar, 0.5);
    wgfin();
    EXPECT_EQ(widgets().widgetsClosed, 1);
    EXPECT_EQ(gwgscl(scale), 0.5);
    EXPECT_EQ(gwgtbi(table, 1, 1), 0);
}

} // namespace
} // namespace kavrix::widget_test
