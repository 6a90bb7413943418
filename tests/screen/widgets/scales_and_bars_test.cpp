// Scales and progress bars: the positions and steps of a new scale, the
// value and label that a person's scroll requests give it with the
// callbacks of each SCRO mode, clicks after a scale's routine that takes
// what waits, and progress bars painted in blocks with their percentage (two
// without a step), smoothly from their minimum, or refused for bad ranges.

#include "widget_fixture.h"

#include "screen/widgets/scales_and_bars.h"
#include "screen/widgets/widget_procedures.h"

namespace kavrix::widget_test {
namespace {

// Reads the scale's current position from the scroll state of its window's Control bar; the first
// test expects value 5 on a 0..10 scale with 100 positions to stand at 50.
int bar_position(int scale)
{
    return ws::scroll_state(window_of_widget(scale), ws::ScrollBar::Control).position;
}

// The number of positions the scale has: with the automatic step a 0..10 scale gets 100, and with
// a step of 0.5 it gets (10 - 0) / 0.5 = 20.
int bar_maximum(int scale)
{
    return ws::scroll_state(window_of_widget(scale), ws::ScrollBar::Control).maximum;
}

// A function-local static, because a callback passed to swgcbk is a plain function with no context
// to record into; SetUp and each loop case clear it.
std::vector<double> &scale_calls()
{
    static std::vector<double> calls;
    return calls;
}

// Callback for swgcbk that records the value gwgscl reports at the moment of the call, so a test
// can check both the order and the values of the calls.
void note_scale_value(int id)
{
    scale_calls().push_back(gwgscl(id));
}

class ScalesAndBarsTest : public WidgetTest {
protected:
    // Clearing after the base SetUp keeps calls recorded by one test from showing up in the next.
    void SetUp() override
    {
        WidgetTest::SetUp();
        scale_calls().clear();
    }
};

TEST_F(ScalesAndBarsTest, ANewScaleTakesItsPositionsFromTheStepAndStandsAtItsValue)
{
    struct Case {
        const char *name;
        const char *orientation;
        float step; // -1: automatic
        double v0;
        int positions;
        int position;
        std::vector<std::string> boxes;
    };
    // Worked cases: half steps give 20 positions, so value 5 stands at 10. A step that is too
    // small raises the box and the scale still gets the automatic 100 positions. A vertical scale
    // puts its maximum at the top, so value 8 stands at position 20, not 80.
    const Case cases[] = {
        {"automatic", "HORI", -1.0f, 5.0, 100, 50, {}},
        {"half steps", "HORI", 0.5f, 5.0, 20, 10, {}},
        {"too small a step",
         "HORI",
         0.0001f,
         5.0,
         100,
         50,
         {error_box("wgscl", "Too small step size")}},
        {"vertical: the maximum at the top", "VERT", -1.0f, 8.0, 100, 20, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        swgtyp(c.orientation, "SCALE");
        // The step is set in the widget state before wgini, so the scale created next takes it; -1
        // asks for the automatic step.
        widgets().scaleStep = c.step;
        const int main = wgini("VERT");
        int scale = -1;
        // boxes_of collects every error box the call raises, and an empty list means none was
        // raised.
        EXPECT_EQ(boxes_of([&] { scale = wgscl(main, "level", 0.0, 10.0, c.v0, 1); }), c.boxes);
        ASSERT_GT(scale, 0);
        EXPECT_EQ(bar_maximum(scale), c.positions);
        EXPECT_EQ(bar_position(scale), c.position);
        EXPECT_EQ(gwgscl(scale), c.v0);
        EXPECT_EQ(gwgscl(-scale), c.v0) << "either sign names the scale";
        // Each case closes its dialog with OK before the next case's wgini opens another.
        run_dialog({ws::script::menu(kMenuOkId)});
    }
}

TEST_F(ScalesAndBarsTest, ScaleLabelsAndTheirAbsence)
{
    const int main = wgini("VERT");
    // The label's control has the ID just before the scale and the value text the ID just after
    // it; with 2 digits, 2.5 shows as "2.50".
    const int titled = wgscl(main, "speed", 0.0, 10.0, 2.5, 2);
    const int blank = wgscl(main, "   ", 0.0, 10.0, 1.0, -1);
    // NOVA is set only before the third scale, and that scale's value text is then checked to be
    // empty.
    swgopt("NOVA", "SLID");
    const int silent = wgscl(main, "quiet", 0.0, 10.0, 1.0, 0);
    EXPECT_EQ(ws::window_text(window_of_widget(titled - 1)), "speed");
    EXPECT_EQ(ws::window_text(window_of_widget(titled + 1)), "2.50");
    EXPECT_EQ(window_of_widget(blank - 1), 0u) << "a blank label makes no control";
    // With -1 digits, the value 1.0 shows as "1".
    EXPECT_EQ(ws::window_text(window_of_widget(blank + 1)), "1");
    EXPECT_EQ(ws::window_text(window_of_widget(silent + 1)), "");
    // 11 lies above the maximum 10, so wgscl returns -1 and raises one box.
    EXPECT_EQ(boxes_of([&] { EXPECT_EQ(wgscl(main, "x", 0.0, 10.0, 11.0, 1), -1); }),
              std::vector<std::string>{error_box("wgscl", "Value out of range")});
    run_dialog({ws::script::menu(kMenuOkId)});
}

TEST_F(ScalesAndBarsTest, ScrollRequestsMoveTheScaleAndCallBackAsTheModeSays)
{
    struct Case {
        const char *mode;
        std::vector<double> calls;
    };
    // To the end, dragging the thumb to 30 and letting it go, the end of the
    // press, and a page back.
    const Case cases[] = {
        {"BUTT", {10.0, 3.0, 2.0}},
        {"TRAC", {10.0, 3.0, 3.0, 2.0}},
        {"END", {3.0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        scale_calls().clear();
        swgopt(c.mode, "SCRO");
        const int main = wgini("VERT");
        const int scale = wgscl(main, "level", 0.0, 10.0, 5.0, 1);
        swgcbk(scale, note_scale_value);
        // The requests are sent as horizontal scroll requests to the scale's window; position only
        // matters for the thumb requests.
        const auto request = [scale](ws::ScrollRequest r, int position = 0) {
            return ws::script::scroll(window_of_widget(scale), ws::ScrollBar::Horizontal, r,
                                      position);
        };
        run_dialog({request(ws::ScrollRequest::ToEnd), request(ws::ScrollRequest::ThumbTrack, 30),
                    request(ws::ScrollRequest::ThumbPosition, 30),
                    request(ws::ScrollRequest::EndScroll), request(ws::ScrollRequest::PageBack),
                    ws::script::run([scale] {
                        EXPECT_EQ(bar_position(scale), 20);
                        // With 1 digit the label shows the value after PageBack as "2.0".
                        EXPECT_EQ(ws::window_text(window_of_widget(scale + 1)), "2.0");
                    }),
                    ws::script::menu(kMenuOkId)});
        EXPECT_EQ(scale_calls(), c.calls);
        // The value stays readable after the dialog has ended.
        EXPECT_FLOAT_EQ(gwgscl(scale), 2.0f) << "kept after the loop";
    }
}

TEST_F(ScalesAndBarsTest, AVerticalScaleGivesItsMaximumAtTheTop)
{
    swgtyp("VERT", "SCALE");
    const int main = wgini("VERT");
    // The range -4..6 shows that ToStart on a vertical scale gives the maximum 6 and ToEnd the
    // minimum -4.
    const int scale = wgscl(main, "", -4.0, 6.0, 0.0, 0);
    run_dialog({ws::script::scroll(window_of_widget(scale), ws::ScrollBar::Vertical,
                                   ws::ScrollRequest::ToStart),
                ws::script::run([scale] { EXPECT_EQ(gwgscl(scale), 6.0); }),
                ws::script::scroll(window_of_widget(scale), ws::ScrollBar::Vertical,
                                   ws::ScrollRequest::ToEnd),
                ws::script::menu(kMenuOkId)});
    EXPECT_EQ(gwgscl(scale), -4.0);
}

// The progress bar a scale's routine moves.
int movedBar = 0;

void move_the_bar(int scale)
{
    // Copies the scale's value into the progress bar whose ID movedBar holds; swgval is called
    // from inside the scale's callback.
    swgval(movedBar, gwgscl(scale));
}

// Calls doevnt from inside the callback, so the dialog handles waiting events while the routine is
// still running.
void answer_meanwhile(int)
{
    doevnt();
}

// A scale's routine that moves a progress bar (swgval) or lets the dialog
// answer (doevnt) takes what waits, the release of the click on the scale's
// arrow among it; the person's next click still reaches its widget.
TEST_F(ScalesAndBarsTest, NoClickIsLostAfterAScaleRoutineThatTakesWhatWaits)
{
    struct Case {
        const char *name;
        void (*routine)(int);
    };
    // Both routines take events from the queue while the click on the arrow is still being
    // handled; the check click that follows must still arrive.
    for (const Case &c : {Case{"swgval", move_the_bar}, Case{"doevnt", answer_meanwhile}}) {
        SCOPED_TRACE(c.name);
        const int main = wgini("VERT");
        const int check = wgbut(main, "check", 0);
        const int scale = wgscl(main, "level", 0.0, 10.0, 0.0, 1);
        movedBar = wgpbar(main, 0.0, 10.0, 1.0);
        swgcbk(scale, c.routine);
        // reawgt shows the widgets, so the client rect below has a real size to click in.
        reawgt();
        const ws::Rect r = ws::client_rect(window_of_widget(scale));
        // Five pixels from the right edge at half height, where the scale's arrow is; the same
        // action is used for both arrow clicks.
        const ws::ScriptAction arrow =
            ws::script::click(window_of_widget(scale), ws::Point{r.right - 5, r.bottom / 2});
        run_dialog({arrow, ws::script::click(window_of_widget(check), ws::Point{5, 5}), arrow,
                    ws::script::menu(kMenuOkId)});
        EXPECT_EQ(gwgbut(check), 1) << "the click on the check button";
        // The automatic 100 positions on a 0..10 scale make each arrow click a step of 0.1, so two
        // clicks give 0.2.
        EXPECT_FLOAT_EQ(static_cast<float>(gwgscl(scale)), 0.2f) << "two steps of the arrow";
    }
}

// ---- Progress bars ---------------------------------------------------------

constexpr std::uint32_t kGreen = 0x00FF00, kWhite = 0xFFFFFF, kBlack = 0;

std::uint32_t picture_pixel(const ws::WindowPicture &p, int x, int y)
{
    // Pixels are stored row by row, so (x, y) is found at y * width + x; callers keep x and y
    // inside the picture.
    return p.pixels[static_cast<std::size_t>(y) * p.width + x];
}

struct BarPlace {
    int x, y, w, h;
};

BarPlace place_of_bar(int bar)
{
    // Widget IDs start at 1, so the bar's record is at index bar - 1; its place is read back as
    // the bar's rectangle in the main client window.
    const ProgressBarRecord &r =
        *test::record()
             ->screen.widgetState->widgetTable[static_cast<std::size_t>(bar - 1)]
             .progressBar;
    return BarPlace{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                    static_cast<int>(r.height)};
}

// A progress bar of the given range and step alone in a main widget, moved
// to value: its ID, the picture the dialog shows and its place there.
struct ShownBar {
    int bar;
    ws::WindowPicture picture;
    BarPlace place;
};

// Creates a bar in a fresh dialog, shows it with reawgt, then sets the value, so the picture taken
// afterwards includes the drawn fill.
ShownBar show_bar(double xmin, double xmax, double xstep, double value)
{
    const int main = wgini("VERT");
    const int bar = wgpbar(main, xmin, xmax, xstep);
    reawgt();
    swgval(bar, value);
    return ShownBar{bar, ws::client_picture(test::record()->screen.widgetState->mainClientWindow),
                    place_of_bar(bar)};
}

TEST_F(ScalesAndBarsTest, ABarAtHalfIsFilledInBlocksUpToItsMiddleWithItsPercentage)
{
    swgwth(60);
    swgopt("LABE", "PBAR");
    const ShownBar shown = show_bar(0.0, 100.0, 10.0, 50.0);
    const ws::WindowPicture &p = shown.picture;
    const BarPlace b = shown.place;
    // Block pitch is the inner width (w - 4) divided by the 10 blocks of a 0..100 range in steps
    // of 10, rounded up: w = 204 gives 20 and w = 205 gives 21.
    const int q = (b.w - 4) / 10 + ((b.w - 4) % 10 != 0 ? 1 : 0);
    // Three pixels below the bar's top edge, inside the frame, where the blocks are drawn.
    const int row = b.y + 3;
    EXPECT_EQ(picture_pixel(p, b.x, b.y), kBlack) << "the frame";
    EXPECT_EQ(picture_pixel(p, b.x + 2, row), kGreen) << "the first block";
    EXPECT_EQ(picture_pixel(p, b.x + q, row), kWhite) << "the gap after it";
    EXPECT_EQ(picture_pixel(p, b.x + q + 2, row), kGreen) << "the second block";
    // At 50 % the fill ends near the middle, so three quarters of the width is still background.
    EXPECT_EQ(picture_pixel(p, b.x + b.w * 3 / 4, row), kWhite) << "beyond the indicator";
    int ink = 0; // the label "50 %" in black (smoothed) round the middle
    // Counts pixels that are neither green nor white within 20 pixels on each side of the middle;
    // smoothed text adds grey shades, and more than 40 such pixels show that the label is there.
    for (int x = b.x + b.w / 2 - 20; x < b.x + b.w / 2 + 20; ++x)
        for (int y = b.y + 2; y < b.y + b.h - 2; ++y) {
            const std::uint32_t c = picture_pixel(p, x, y);
            ink += c != kGreen && c != kWhite;
        }
    EXPECT_GT(ink, 40);
    EXPECT_EQ(picture_pixel(p, b.x + b.w / 2 - 30, row), kGreen) << "filled up to the middle";
    EXPECT_EQ(picture_pixel(p, b.x + b.w / 2 + 30, row), kWhite);
    run_dialog({ws::script::menu(kMenuOkId)});
}

// A step of 0 divides the bar into the fewest blocks, two.
TEST_F(ScalesAndBarsTest, ABarWithoutAStepIsFilledInTwoBlocks)
{
    swgwth(60);
    const ShownBar shown = show_bar(0.0, 100.0, 0.0, 50.0);
    const ws::WindowPicture &p = shown.picture;
    const BarPlace b = shown.place;
    // With step 0 there are two blocks, each the inner width over 2 rounded up: w = 204 gives q =
    // 100, so the block runs to x + 98 and x + 99 is the gap.
    const int q = (b.w - 4) / 2 + ((b.w - 4) % 2 != 0 ? 1 : 0);
    const int row = b.y + 3;
    EXPECT_EQ(picture_pixel(p, b.x + 2, row), kGreen) << "the first block";
    EXPECT_EQ(picture_pixel(p, b.x + q - 2, row), kGreen) << "its end";
    EXPECT_EQ(picture_pixel(p, b.x + q - 1, row), kWhite) << "the gap after it";
    EXPECT_EQ(picture_pixel(p, b.x + b.w * 3 / 4, row), kWhite) << "beyond the indicator";
    run_dialog({ws::script::menu(kMenuOkId)});
}

TEST_F(ScalesAndBarsTest, ABarOfMoreBlocksThanItHasRoomForFillsUpToItsIndicator)
{
    // A thousand blocks on a bar some two hundred pixels wide.
    swgwth(30);
    const ShownBar shown = show_bar(0.0, 1000.0, 1.0, 500.0);
    const ws::WindowPicture &p = shown.picture;
    const BarPlace b = shown.place;
    // A range of 1000 in steps of 1 asks for more blocks than the inner width has pixels, and the
    // fill must still reach the middle without gaps.
    ASSERT_LT(b.w - 4, 1000);
    const int row = b.y + 3;
    EXPECT_EQ(picture_pixel(p, b.x + 2, row), kGreen) << "the start";
    EXPECT_EQ(picture_pixel(p, b.x + b.w / 2 - 2, row), kGreen) << "up to the indicator";
    EXPECT_EQ(picture_pixel(p, b.x + b.w * 3 / 4, row), kWhite) << "beyond it";
    run_dialog({ws::script::menu(kMenuOkId)});
}

TEST_F(ScalesAndBarsTest, ASmoothBarAtItsMinimumShowsASliverAndBadRangesAreRefused)
{
    swgopt("SMOO", "PBAR");
    const int main = wgini("VERT");
    const int bar = wgpbar(main, 0.0, 1.0, 0.0);
    reawgt();
    // settle_widgets lets the pending painting finish before the picture is taken.
    settle_widgets();
    const ws::WindowPicture p = ws::client_picture(widgets().mainClientWindow);
    const BarPlace b = place_of_bar(bar);
    // At the minimum a smooth bar still paints a one-pixel sliver of green just inside the frame,
    // with background right after it.
    EXPECT_EQ(picture_pixel(p, b.x + 1, b.y + b.h / 2), kGreen);
    EXPECT_EQ(picture_pixel(p, b.x + 2, b.y + b.h / 2), kWhite);
    const std::string bad = error_box("wgpbar", "Bad scaling values");
    // Each bad range returns -1 and raises the same single box: a negative minimum, a step as
    // large as the whole range, and a maximum too large for a float.
    EXPECT_EQ(boxes_of([&] { EXPECT_EQ(wgpbar(main, -1.0, 1.0, 0.1), -1); }),
              std::vector<std::string>{bad});
    EXPECT_EQ(boxes_of([&] { EXPECT_EQ(wgpbar(main, 0.0, 1.0, 1.0), -1); }),
              std::vector<std::string>{bad});
    EXPECT_EQ(boxes_of([&] { EXPECT_EQ(wgpbar(main, 0.0, 1e300, 0.0), -1); }),
              std::vector<std::string>{bad})
        << "a range single precision cannot hold";
    run_dialog({ws::script::menu(kMenuOkId)});
}

TEST_F(ScalesAndBarsTest, AVerticalBarFillsFromTheBottomWithItsPercentageBesideIt)
{
    swgtyp("VERT", "PBAR");
    swgopt("SMOO", "PBAR");
    swgopt("LABE", "PBAR");
    const ShownBar shown = show_bar(0.0, 1.0, 0.0, 0.25);
    const ws::WindowPicture &p = shown.picture;
    const BarPlace b = shown.place;
    // Three pixels above the bottom is filled, and the middle is not: 0.25 fills only the lower
    // quarter.
    EXPECT_EQ(picture_pixel(p, b.x + b.w / 2, b.y + b.h - 3), kGreen);
    EXPECT_EQ(picture_pixel(p, b.x + b.w / 2, b.y + b.h / 2), kWhite);
    // The percentage label is the widget created just before the bar, with the ID bar - 1.
    EXPECT_EQ(ws::window_text(window_of_widget(shown.bar - 1)), "25 %");
    run_dialog({ws::script::menu(kMenuOkId)});
}

} // namespace
} // namespace kavrix::widget_test
