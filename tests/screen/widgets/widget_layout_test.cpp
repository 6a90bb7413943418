// The layout of widgets: columns, rows and FORM parents with containers
// and margins, the width rule of swgwth, the spacings of swgspc, the size a
// main widget takes from its contents, the position of nested, centred and
// scrolled main widgets (their bars worked by clicks), and the boxes of the
// layout setters.

#include "widget_fixture.h"

#include <cmath>
#include <limits>

namespace kavrix::widget_test {
namespace {

// Fixture for every layout test here. Each expected box is built from the units in u, so the same
// expectations hold whatever the standard units come to.
class WidgetLayoutTest : public WidgetTest {
protected:
    // The base setup runs before the units are read, so u is taken only after the base fixture has
    // prepared its state.
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The units are read once per test. Tests that change spacing or width through setters do
        // not refresh u; their expectations are computed without it.
        u = standard_layout_units();
    }

    // A main widget of 200 x 150 whose frame scrolls over 20 labels: its
    // frame, and how far its inner window reaches beyond the frame's view.
    struct ScrolledMain {
        ws::WindowHandle frame;
        // This is the client window's full height minus the height of the frame's client view. It
        // is positive only when the labels are taller than the view, and it is the furthest the
        // contents can move up.
        int hidden;
    };
    // The type, SCRO with MAIN, and the 200 x 150 size are set before wgini, as every setter in
    // these tests is. reawgt then sizes the main widget, so the heights compared below are the
    // final ones. The caller must call wgfin.
    static ScrolledMain open_scrolled_main()
    {
        swgtyp("SCRO", "MAIN");
        swgsiz(200, 150);
        const int main = wgini("VERT");
        // Twenty labels make a column meant to be taller than the 150-pixel frame. Callers assert
        // hidden > 0 rather than rely on it.
        for (int i = 0; i < 20; ++i) wglab(main, "line");
        reawgt();
        const WidgetState &s = widgets();
        // The client window's outer height is compared with the frame's client height. With a
        // 600-pixel column in a 120-pixel view, hidden is 480.
        return ScrolledMain{s.mainFrameWindow, ws::window_rect(s.mainClientWindow).height() -
                                                   ws::client_rect(s.mainFrameWindow).height()};
    }

    LayoutUnits u;
};

// Converts a position and size into edges; right and bottom lie one past the last pixel. box(10,
// 20, 100, 30) gives left 10, top 20, right 110, bottom 50.
ws::Rect box(int x, int y, int width, int height)
{
    return ws::Rect{x, y, x + width, y + height};
}

::testing::AssertionResult placed(int id, const ws::Rect &expected)
{
    // All four edges must match exactly. On failure both boxes are printed as position and size,
    // so a shift can be told apart from a resize.
    const ws::Rect got = frame_of_widget(id);
    if (got.left == expected.left && got.top == expected.top && got.right == expected.right &&
        got.bottom == expected.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "widget " << id << " at (" << got.left << ", " << got.top << ") " << got.width()
           << " x " << got.height() << " instead of (" << expected.left << ", " << expected.top
           << ") " << expected.width() << " x " << expected.height();
}

TEST_F(WidgetLayoutTest, AColumnStartsAtTheFirstPlaceAndStepsDownBySpacingAndHeight)
{
    // The first widget of a fresh table gets ID 1. The test relies on this when it reads
    // widgetTable[0] as the main widget's entry.
    const int main = wgini("VERT");
    ASSERT_EQ(main, 1);
    const int first = wglab(main, "one");
    const int second = wgbut(main, "two", 0);
    const int third = wgpbut(main, "three");
    // The left inset is half a horizontal spacing. The default width is 20 characters, matching
    // the defaultWidgetWidth of 20 checked in the setter test.
    const int x = u.hSpacing / 2, width = 20 * u.charWidth, h = u.lineHeight;
    EXPECT_TRUE(placed(first, box(x, u.vSpacing, width, h)));
    EXPECT_TRUE(placed(second, box(x, 2 * u.vSpacing + h, width, h)));
    // A push button is one and a half lines tall, with integer division: h = 15 gives 22, h = 16
    // gives 24.
    EXPECT_TRUE(placed(third, box(x, 3 * u.vSpacing + 2 * h, width, h * 3 / 2)));
    const WidgetFrame &f = *widgets().widgetTable[0].frame;
    // The main area's height is expected to be one line height beyond the third widget's bottom
    // edge (3v + 2h + 3h/2).
    EXPECT_EQ(f.areaHeight, h + 3 * u.vSpacing + 2 * h + h * 3 / 2);
}

TEST_F(WidgetLayoutTest, ARowGivesEachWidgetTheDefaultWidthAndAPercentOfTheScreen)
{
    const int main = wgini("HORI");
    const int first = wglab(main, "one");
    const int second = wglab(main, "two");
    const int w = 20 * u.charWidth;
    EXPECT_TRUE(placed(first, box(u.hSpacing / 2, u.vSpacing, w, u.lineHeight)));
    // The second widget starts one full spacing after the first's right edge. With x = 4, w = 160
    // and hSpacing 8, it starts at 172.
    EXPECT_TRUE(placed(second, box(u.hSpacing / 2 + u.hSpacing + w, u.vSpacing, w, u.lineHeight)));
    // A negative width is taken as a percentage of the screen width, so -50 gives half. It affects
    // only widgets created after the call.
    swgwth(-50);
    const int half = wglab(main, "half");
    // On a 1000-pixel-wide screen the label is 500 wide.
    EXPECT_EQ(frame_of_widget(half).width(), ws::screen_metric(ws::Metric::ScreenWidth) / 2);
}

TEST_F(WidgetLayoutTest, ContainersStackWithSpacingAndWidgetsFollowTheirArea)
{
    const int main = wgini("VERT");
    const int column = wgbas(main, "VERT");
    const int inside = wglab(column, "inside");
    const int second = wgbas(main, "VERT");
    const int inSecond = wglab(second, "in second");
    const int after = wglab(main, "after");
    const int x = u.hSpacing / 2, h = u.lineHeight, v = u.vSpacing;
    EXPECT_TRUE(placed(inside, box(x, v, 20 * u.charWidth, h)));
    // The first column's area is its child and one spacing; the second
    // starts a spacing below it, and a widget directly below the second.
    EXPECT_TRUE(placed(inSecond, box(x, 3 * v + h, 20 * u.charWidth, h)));
    // The second column's area starts at 3v + h, and its area is v + h tall. The label after it
    // therefore sits at 3v + h + (v + h).
    EXPECT_TRUE(placed(after, box(x, 3 * v + h + (v + h), 20 * u.charWidth, h)));
    // Widget IDs start at 1 while table indexes start at 0, hence column - 1.
    const WidgetFrame &f = *widgets().widgetTable[static_cast<std::size_t>(column - 1)].frame;
    EXPECT_EQ(f.areaY, v);
    // A container's area is one spacing plus its child's height. It is v + h here, so its bottom
    // edge is at 2v + h.
    EXPECT_EQ(f.areaHeight, v + h);
}

TEST_F(WidgetLayoutTest, ARowInAColumnPushesTheColumnBelowItsTallestWidget)
{
    const int main = wgini("VERT");
    const int row = wgbas(main, "HORI");
    const int left = wglab(row, "left");
    const int right = wgpbut(row, "right");
    const int below = wglab(main, "below");
    const int x = u.hSpacing / 2, w = 20 * u.charWidth, h = u.lineHeight, v = u.vSpacing;
    EXPECT_TRUE(placed(left, box(x, v, w, h)));
    // The push button sits one spacing past the label and is 3h/2 tall. That makes it the tallest
    // widget in the row.
    EXPECT_TRUE(placed(right, box(x + u.hSpacing + w, v, w, h * 3 / 2)));
    // The next widget in the column starts a spacing below the tallest widget in the row. With v =
    // 5 and h = 16 that is 5 + 24 + 5 = 34.
    EXPECT_TRUE(placed(below, box(x, v + h * 3 / 2 + v, w, h)));
}

TEST_F(WidgetLayoutTest, FormParentsPlaceWidgetsByTheirSettingsAndMargins)
{
    const int main = wgini("FORM");
    // In a FORM parent the next widget takes its position and size from swgwin instead of from the
    // column or row flow.
    swgwin(10, 20, 100, 30);
    const int plain = wglab(main, "plain");
    // The margins are set after plain is created, so plain lands exactly on its swgwin box while
    // shifted moves by them.
    swgmrg(5, "LEFT");
    swgmrg(7, "TOP");
    swgwin(200, 50, 80, 40);
    const int shifted = wglab(main, "shifted");
    EXPECT_TRUE(placed(plain, box(10, 20, 100, 30)));
    // The left margin 5 and top margin 7 move shifted's origin from (200, 50) to (205, 57). Its
    // size stays 80 x 40.
    EXPECT_TRUE(placed(shifted, box(205, 57, 80, 40)));
    swgwin(30, 100, 300, 200);
    const int panel = wgbas(main, "FORM");
    // The margins set earlier are still in effect for the panel's child.
    swgwin(4, 6, 50, 20);
    const int inPanel = wglab(panel, "in panel");
    // The child's place is the panel's origin plus its own swgwin offset plus the margins. That
    // gives x = 30 + 4 + 5 and y = 100 + 6 + 7.
    EXPECT_TRUE(placed(inPanel, box(30 + 4 + 5, 100 + 6 + 7, 50, 20)));
    const WidgetState &s = widgets();
    const WidgetFrame &f = *s.widgetTable[0].frame;
    // The margins count in the content, not in the growth of the area.
    EXPECT_EQ(f.areaWidth, std::max(20 * u.charWidth, 200 + 80 + u.hSpacing));
    EXPECT_EQ(f.areaHeight, std::max(u.lineHeight, 50 + 40 + u.vSpacing));
    // The container made in a FORM parent is flagged fixedSize 1. The next check shows its area
    // keeps the height given by swgwin.
    EXPECT_EQ(s.widgetTable[static_cast<std::size_t>(panel - 1)].fixedSize, 1);
    // A container in a FORM parent keeps the size it was given.
    EXPECT_EQ(s.widgetTable[static_cast<std::size_t>(panel - 1)].frame->areaHeight, 200);
}

TEST_F(WidgetLayoutTest, AMainWidgetTakesTheSizeOfItsContentsWithFrameCaptionAndMenu)
{
    const int main = wgini("VERT");
    const int label = wglab(main, "label");
    reawgt();
    const WidgetState &s = widgets();
    // window_rect gives the outer box of the main window, including its frame, caption and menu,
    // not just its client area.
    const ws::Rect frame = ws::window_rect(s.mainClientWindow);
    const ws::Rect labelBox = frame_of_widget(label);
    const int caption = ws::screen_metric(ws::Metric::CaptionHeight);
    const int border = ws::screen_metric(ws::Metric::SizingFrameWidth);
    // The right edge of the content is the label's right edge plus half a spacing, mirroring the
    // left inset. A sizing border is added on each side.
    EXPECT_EQ(frame.width(), labelBox.right + u.hSpacing / 2 + 2 * border);
    // Below the label come one spacing, two caption heights and two border widths. With bottom 21,
    // v 5, caption 23 and border 4, the height is 80.
    EXPECT_EQ(frame.height(), labelBox.bottom + u.vSpacing + 2 * (caption + border));
    EXPECT_TRUE(ws::is_window_visible(s.mainClientWindow));
    EXPECT_EQ(frame.left, 0) << "a first main widget without a position sits at the corner";
    // A second reawgt must not resize a main widget that has already been sized.
    reawgt(); // sized once
    EXPECT_EQ(ws::window_rect(s.mainClientWindow).width(), frame.width());
}

TEST_F(WidgetLayoutTest, AGivenSizeIsKeptAndNarrowsTheColumn)
{
    swgsiz(400, 300);
    // An explicit position is kept exactly, as the left and top checks show.
    swgpos(30, 40);
    const int main = wgini("VERT");
    const int label = wglab(main, "label");
    reawgt();
    const ws::Rect frame = ws::window_rect(widgets().mainClientWindow);
    EXPECT_EQ(frame.width(), 400);
    EXPECT_EQ(frame.height(), 300);
    EXPECT_EQ(frame.left, 30);
    EXPECT_EQ(frame.top, 40);
    const int border = ws::screen_metric(ws::Metric::SizingFrameWidth);
    // The label narrows to fit the given width: 400 less both half-spacing insets and both
    // borders. With hSpacing 8 and border 4, that is 400 - 2 * (4 + 4) = 384.
    EXPECT_EQ(frame_of_widget(label).width(), 400 - 2 * (u.hSpacing / 2 + border));
}

TEST_F(WidgetLayoutTest, CentredAndScrolledMainWidgets)
{
    // The CENT value of POSI centres the next main widget on the screen instead of placing it at
    // the corner.
    swgopt("CENT", "POSI");
    int main = wgini("VERT");
    wglab(main, "centred");
    reawgt();
    const int sw = ws::screen_metric(ws::Metric::ScreenWidth);
    const int sh = ws::screen_metric(ws::Metric::ScreenHeight);
    ws::Rect frame = ws::window_rect(widgets().mainClientWindow);
    // The centring uses integer division. A 301-pixel-wide window on a 1000-pixel screen starts at
    // 349.
    EXPECT_EQ(frame.left, (sw - frame.width()) / 2);
    EXPECT_EQ(frame.top, (sh - frame.height()) / 2);
    wgfin();

    // After wgfin a new main widget can be built. This one scrolls, so an outer frame window holds
    // the client window.
    swgtyp("SCRO", "MAIN");
    main = wgini("VERT");
    wglab(main, "scrolled");
    const WidgetState &s = widgets();
    // The frame window exists straight after wgini, before reawgt sizes anything.
    const ws::WindowHandle outer = s.mainFrameWindow;
    ASSERT_NE(outer, 0u);
    frame = ws::window_rect(outer);
    // Without a given size the scrolled frame takes two-thirds of the screen in each direction and
    // is centred. A 1200-wide screen gives 800, starting at 200.
    EXPECT_EQ(frame.width(), 2 * sw / 3);
    EXPECT_EQ(frame.height(), 2 * sh / 3);
    EXPECT_EQ(frame.left, (sw - 2 * sw / 3) / 2);
    // The client window is a child of the frame, so scrolling moves it inside the frame rather
    // than on the screen.
    EXPECT_EQ(ws::parent_window(s.mainClientWindow), outer);
    reawgt();
    // After reawgt the client window is as wide as the laid-out content, not as wide as the frame.
    EXPECT_EQ(ws::window_rect(s.mainClientWindow).width(), s.contentWidth);
    wgfin();
    // wgfin takes the frame window down with the main widget.
    EXPECT_FALSE(ws::is_window(outer)) << "the frame goes with the dialog";
}

TEST_F(WidgetLayoutTest, AScrolledMainWidgetMovesItsContentsWithItsFramesBars)
{
    const ScrolledMain m = open_scrolled_main();
    const ws::WindowHandle outer = m.frame;
    const int hidden = m.hidden;
    ASSERT_GT(hidden, 0);
    // Scroll messages go to the frame, whose bars move the client window. The client's top then
    // turns negative as the contents move up.
    const auto scroll = [outer](ws::ScrollRequest request) {
        ws::send_message(
            ws::Message{outer, ws::MessageKind::VerticalScroll, static_cast<int>(request)});
        return ws::window_rect(widgets().mainClientWindow).top;
    };
    // Scrolling to the end moves the contents up by exactly hidden.
    EXPECT_EQ(scroll(ws::ScrollRequest::ToEnd), -hidden);
    // The expectations treat the bar as running 0 to 100 with a page of 10. One page back from 100
    // gives 90, so hidden 480 gives a top of -432.
    EXPECT_EQ(scroll(ws::ScrollRequest::PageBack), -hidden * 90 / 100);
    EXPECT_EQ(scroll(ws::ScrollRequest::ToStart), 0);
    // A line back at position 0 stays at 0 instead of going negative.
    EXPECT_EQ(scroll(ws::ScrollRequest::LineBack), 0) << "kept at the start";
    EXPECT_EQ(ws::scroll_state(outer, ws::ScrollBar::Vertical).position, 0);
    wgfin();
}

// The frame's bars take a person's clicks, not the inner window that
// reaches beneath them: an arrow scrolls a line, the track a page, the
// thumb as far as it is dragged.
TEST_F(WidgetLayoutTest, AScrolledMainWidgetsBarsTakeThePersonsClicks)
{
    const ScrolledMain m = open_scrolled_main();
    const ws::WindowHandle outer = m.frame;
    const int hidden = m.hidden;
    ASSERT_GT(hidden, 0);
    // The vertical bar's box is taken from the frame window's parts, so the clicks below land on
    // the frame's bar.
    const ws::Rect v = ws::frame_parts(outer).verticalBar;
    // This is the state the bar reaches after the first two clicks, at position 11. It is used
    // only to find where the thumb then sits and how far a drag carries it.
    const ws::ScrollState at11{0, 100, 11};
    const drawing::ScrollBarParts thumb11 = drawing::scroll_bar_parts(v, true, at11);
    // The grab point is in the middle of the bar, 5 pixels below the thumb's top at position 11.
    const ws::Point grab{v.left + v.width() / 2, thumb11.thumb.top + 5};
    // This is the position the bar should report when the thumb's top is dragged 25 pixels down
    // from where it sits at 11. It must exceed 11, so the drag is seen to move forward.
    const int dragged =
        drawing::scroll_position_for_thumb(thumb11, true, at11, thumb11.thumb.top + 25);
    ASSERT_GT(dragged, 11);
    std::vector<int> positions, tops;
    // Each call makes a script step. When the dialog runs that step, it records the bar's position
    // and the client window's top at that moment.
    const auto note = [&] {
        return ws::script::run([&] {
            positions.push_back(ws::scroll_state(outer, ws::ScrollBar::Vertical).position);
            tops.push_back(ws::window_rect(widgets().mainClientWindow).top);
        });
    };
    // In order: a click 5 pixels above the bar's bottom hits the arrow and moves one line, to
    // position 1. A click 25 above the bottom hits the track and moves a page, to 11. The drag
    // then carries the thumb. The OK menu ends the dialog.
    run_dialog({ws::script::click(outer, ws::Point{grab.x, v.bottom - 5}), note(),
                ws::script::click(outer, ws::Point{grab.x, v.bottom - 25}), note(),
                ws::script::drag(outer, grab, ws::Point{grab.x, grab.y + 25}), note(),
                ws::script::menu(kMenuOkId)});
    EXPECT_EQ(positions, (std::vector<int>{1, 11, dragged}));
    // Each top is -hidden * position / 100 with integer division. With hidden 480 and position 11
    // that gives -52.
    EXPECT_EQ(tops, (std::vector<int>{-hidden / 100, -hidden * 11 / 100, -hidden * dragged / 100}));
}

// Nested layouts whose widgets lie apart keep every place and size they
// had, and what follows a container clears everything inside it however
// deep it lies. Each layout is built from a fresh table; its widgets are
// the IDs the builder returns.
struct LayoutCase {
    const char *what;
    // Must call wgini itself and return the IDs of the widgets whose boxes are compared. The loop
    // calls wgfin after each case.
    std::function<std::vector<int>()> build;
};

::testing::AssertionResult apart(const std::vector<int> &ids)
{
    // Every pair of widgets is compared once, so n widgets take n(n-1)/2 checks.
    for (std::size_t i = 0; i < ids.size(); ++i)
        for (std::size_t k = i + 1; k < ids.size(); ++k) {
            const ws::Rect a = frame_of_widget(ids[i]), b = frame_of_widget(ids[k]);
            // The inequalities are strict, so boxes that only share an edge count as apart. A box
            // ending at right 100 does not overlap one starting at left 100.
            if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                return ::testing::AssertionFailure()
                       << "widget " << ids[i] << " at (" << a.left << ", " << a.top << ") "
                       << a.width() << " x " << a.height() << " overlaps widget " << ids[k]
                       << " at (" << b.left << ", " << b.top << ") " << b.width() << " x "
                       << b.height();
        }
    return ::testing::AssertionSuccess();
}

void no_margins()
{
    // The margins set by one case must not reach the next case or the rest of the test, so the
    // loops clear all four before each build and once at the end.
    for (const char *side : {"LEFT", "TOP", "RIGH", "BOTT"}) swgmrg(0, side);
}

TEST_F(WidgetLayoutTest, WhatFollowsAContainerClearsEverythingInsideIt)
{
    const LayoutCase cases[] = {
        {"a row of two columns in a column, then a label and OK",
         [] {
             const int d = wgini("VERT");
             const int r = wgbas(d, "HORI");
             // Two columns side by side in the row. The label after the row must clear the deeper
             // left column of three labels.
             const int left = wgbas(r, "VERT"), right = wgbas(r, "VERT");
             std::vector<int> ids{wglab(left, "Left 1"), wglab(left, "Left 2"),
                                  wglab(left, "Left 3"), wglab(right, "Right 1")};
             ids.push_back(wglab(d, "Label after the row"));
             ids.push_back(wgok(d));
             return ids;
         }},
        {"a column in a column holding a row, then a label",
         [] {
             const int d = wgini("VERT");
             const int column = wgbas(d, "VERT");
             const int first = wglab(column, "first");
             const int row = wgbas(column, "HORI");
             const int a = wglab(row, "a"), b = wgpbut(row, "b");
             const int last = wglab(column, "last");
             // The column ends with a label after its inner row. That label and the one after the
             // column must both clear the row's taller push button.
             return std::vector<int>{first, a, b, last, wglab(d, "after"), wgok(d)};
         }},
        {"a column in a column holding a column, then a label",
         [] {
             const int d = wgini("VERT");
             const int outer = wgbas(d, "VERT");
             const int inner = wgbas(outer, "VERT");
             return std::vector<int>{wglab(inner, "1"), wglab(inner, "2"), wglab(inner, "3"),
                                     wglab(d, "after")};
         }},
        {"a row in a row, then a label and a column",
         [] {
             const int d = wgini("VERT");
             const int outer = wgbas(d, "HORI");
             const int inner = wgbas(outer, "HORI");
             const int a = wglab(inner, "a"), b = wgpbut(inner, "b");
             const int after = wglab(d, "after");
             const int column = wgbas(d, "VERT");
             return std::vector<int>{a, b, after, wglab(column, "in column")};
         }},
        {"two rows of columns, one after the other",
         [] {
             const int d = wgini("VERT");
             const int first = wgbas(d, "HORI");
             const int a = wgbas(first, "VERT");
             const int a1 = wglab(a, "a1"), a2 = wglab(a, "a2");
             const int second = wgbas(d, "HORI");
             const int b = wgbas(second, "VERT");
             return std::vector<int>{a1, a2, wglab(b, "b1"), wglab(b, "b2")};
         }},
        {"a column wider than the row's step beside another",
         [] {
             const int d = wgini("VERT");
             const int row = wgbas(d, "HORI");
             const int wide = wgbas(row, "VERT");
             const int title = wglab(wide, "title");
             const int buttons = wgbas(wide, "HORI");
             // Two push buttons make the wide column wider than one default width. The next column
             // must start beyond them, not one step from the row's start.
             const int one = wgpbut(buttons, "one"), two = wgpbut(buttons, "two");
             const int next = wgbas(row, "VERT");
             const int n1 = wglab(next, "n1"), n2 = wglab(next, "n2");
             return std::vector<int>{title, one, two, n1, n2, wglab(d, "below")};
         }},
        {"a column with wide margins, then a label",
         [] {
             // The 20-pixel top and bottom margins are set before wgini. The label after the
             // column must clear the column's enlarged contents.
             swgmrg(20, "TOP");
             swgmrg(20, "BOTT");
             const int d = wgini("VERT");
             const int column = wgbas(d, "VERT");
             return std::vector<int>{wglab(column, "1"), wglab(column, "2"), wglab(column, "3"),
                                     wglab(d, "after")};
         }},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.what);
        no_margins();
        const std::vector<int> ids = c.build();
        // Every widget must have been created with a positive ID before its box is read.
        for (int id : ids) ASSERT_GT(id, 0);
        EXPECT_TRUE(apart(ids));
        // wgfin closes each main widget so the next case starts from a fresh table with ID 1
        // again.
        wgfin();
    }
    no_margins();
}

TEST_F(WidgetLayoutTest, ARowIsAsTallAsItsTallestColumnAndAColumnAsWideAsItsWidestRow)
{
    const int d = wgini("VERT");
    const int row = wgbas(d, "HORI");
    const int wide = wgbas(row, "VERT");
    wglab(wide, "1");
    const int pair = wgbas(wide, "HORI");
    wglab(pair, "2a");
    const int right = wglab(pair, "2b");
    const int beside = wgbas(row, "VERT");
    const int next = wglab(beside, "beside");
    const int after = wglab(d, "after");
    const int ok = wgok(d);
    const int x = u.hSpacing / 2, w = 20 * u.charWidth, h = u.lineHeight, v = u.vSpacing;
    // The next column starts a spacing beyond the widest row (and one more,
    // as a container after a container does); what follows the row starts a
    // spacing below the tallest column.
    const int nextX = x + u.hSpacing + w + w + 2 * u.hSpacing;
    // 2b is the second widget of the pair row, which sits on the wide column's second line at 2v +
    // h.
    EXPECT_TRUE(placed(right, box(x + u.hSpacing + w, 2 * v + h, w, h)));
    EXPECT_TRUE(placed(next, box(nextX, v, w, h)));
    // The wide column holds two lines and is the tallest column in the row, so after starts at 3v
    // + 2h.
    EXPECT_TRUE(placed(after, box(x, 3 * v + 2 * h, w, h)));
    EXPECT_TRUE(placed(ok, box(x, 4 * v + 3 * h, w, h * 3 / 2)));
}

struct KeptLayout {
    const char *what;
    std::function<std::vector<int>()> build;
    // Given the fixture's units, returns the expected boxes in the same order as the IDs from
    // build.
    std::function<std::vector<ws::Rect>(const LayoutUnits &)> places;
};

TEST_F(WidgetLayoutTest, LayoutsWhoseWidgetsLieApartKeepTheirPlaces)
{
    const KeptLayout cases[] = {
        {"a column of widgets",
         [] {
             const int d = wgini("VERT");
             return std::vector<int>{wglab(d, "one"), wgbut(d, "two", 0), wgpbut(d, "three")};
         },
         [](const LayoutUnits &units) {
             const int x = units.hSpacing / 2, w = 20 * units.charWidth, h = units.lineHeight,
                       v = units.vSpacing;
             return std::vector<ws::Rect>{box(x, v, w, h), box(x, 2 * v + h, w, h),
                                          box(x, 3 * v + 2 * h, w, h * 3 / 2)};
         }},
        {"containers stacked in a column, a label after them",
         [] {
             const int d = wgini("VERT");
             const int first = wgbas(d, "VERT");
             const int inside = wglab(first, "inside");
             const int second = wgbas(d, "VERT");
             const int inSecond = wglab(second, "in second");
             return std::vector<int>{inside, inSecond, wglab(d, "after")};
         },
         [](const LayoutUnits &units) {
             const int x = units.hSpacing / 2, w = 20 * units.charWidth, h = units.lineHeight,
                       v = units.vSpacing;
             // The label after the two containers sits at 4v + 2h: one spacing past the second
             // container's area, which ends at 3v + 2h.
             return std::vector<ws::Rect>{box(x, v, w, h), box(x, 3 * v + h, w, h),
                                          box(x, 4 * v + 2 * h, w, h)};
         }},
        {"a row of widgets in a column, a label below",
         [] {
             const int d = wgini("VERT");
             const int row = wgbas(d, "HORI");
             const int left = wglab(row, "left");
             const int right = wgpbut(row, "right");
             return std::vector<int>{left, right, wglab(d, "below")};
         },
         [](const LayoutUnits &units) {
             const int x = units.hSpacing / 2, w = 20 * units.charWidth, h = units.lineHeight,
                       v = units.vSpacing;
             return std::vector<ws::Rect>{box(x, v, w, h),
                                          box(x + units.hSpacing + w, v, w, h * 3 / 2),
                                          box(x, 2 * v + h * 3 / 2, w, h)};
         }},
        {"a row of widgets in an inner column, a label below the row",
         [] {
             const int d = wgini("VERT");
             const int column = wgbas(d, "VERT");
             const int top = wglab(column, "top");
             const int row = wgbas(column, "HORI");
             const int a = wglab(row, "a"), b = wglab(row, "b");
             return std::vector<int>{top, a, b, wglab(column, "under")};
         },
         [](const LayoutUnits &units) {
             const int x = units.hSpacing / 2, w = 20 * units.charWidth, h = units.lineHeight,
                       v = units.vSpacing;
             // The row sits on the inner column's second line. The label under it goes back to the
             // column's left edge at 3v + 2h.
             return std::vector<ws::Rect>{box(x, v, w, h), box(x, 2 * v + h, w, h),
                                          box(x + units.hSpacing + w, 2 * v + h, w, h),
                                          box(x, 3 * v + 2 * h, w, h)};
         }},
        {"a row mixing a widget and a one-label column, a label below",
         [] {
             const int d = wgini("VERT");
             const int row = wgbas(d, "HORI");
             const int a = wglab(row, "a");
             const int column = wgbas(row, "VERT");
             const int b = wglab(column, "b");
             return std::vector<int>{a, b, wglab(d, "below")};
         },
         [](const LayoutUnits &units) {
             const int x = units.hSpacing / 2, w = 20 * units.charWidth, h = units.lineHeight,
                       v = units.vSpacing;
             return std::vector<ws::Rect>{box(x, v, w, h), box(x + units.hSpacing + w, v, w, h),
                                          box(x, 2 * v + h, w, h)};
         }},
        {"a row with a deep column right of a widget, a label below that widget",
         [] {
             const int d = wgini("VERT");
             const int row = wgbas(d, "HORI");
             const int a = wglab(row, "a");
             const int column = wgbas(row, "VERT");
             const int b1 = wglab(column, "b1"), b2 = wglab(column, "b2"), b3 = wglab(column, "b3");
             return std::vector<int>{a, b1, b2, b3, wglab(d, "below")};
         },
         [](const LayoutUnits &units) {
             const int x = units.hSpacing / 2, w = 20 * units.charWidth, h = units.lineHeight,
                       v = units.vSpacing;
             // The column starts one spacing plus a widget width to the right of a, so its three
             // labels share x.
             const int right = x + units.hSpacing + w;
             return std::vector<ws::Rect>{box(x, v, w, h), box(right, v, w, h),
                                          box(right, 2 * v + h, w, h),
                                          box(right, 3 * v + 2 * h, w, h), box(x, 2 * v + h, w, h)};
         }},
        {"columns side by side in a row, a label beside them",
         [] {
             // In a row main widget each column advances the row. The label after the second
             // column starts at that column's right edge, with no spacing.
             const int d = wgini("HORI");
             const int first = wgbas(d, "VERT");
             const int a1 = wglab(first, "a1"), a2 = wglab(first, "a2");
             const int second = wgbas(d, "VERT");
             const int b1 = wglab(second, "b1");
             return std::vector<int>{a1, a2, b1, wglab(d, "beside")};
         },
         [](const LayoutUnits &units) {
             const int x = units.hSpacing / 2, w = 20 * units.charWidth, h = units.lineHeight,
                       v = units.vSpacing;
             const int second = x + units.hSpacing + w;
             return std::vector<ws::Rect>{box(x, v, w, h), box(x, 2 * v + h, w, h),
                                          box(second, v, w, h), box(second + w, v, w, h)};
         }},
        {"margins in a column with an inner column and a row",
         [] {
             // All four margins are set before wgini and apply to every widget built in this case.
             swgmrg(3, "LEFT");
             swgmrg(2, "TOP");
             swgmrg(4, "RIGH");
             swgmrg(1, "BOTT");
             const int d = wgini("VERT");
             const int column = wgbas(d, "VERT");
             const int c1 = wglab(column, "c1"), c2 = wglab(column, "c2");
             const int row = wgbas(d, "HORI");
             const int r1 = wglab(row, "r1"), r2 = wgpbut(row, "r2");
             return std::vector<int>{c1, c2, r1, r2, wglab(d, "below")};
         },
         [](const LayoutUnits &units) {
             // The left margin 3 is added to the usual left inset.
             const int x = units.hSpacing / 2 + 3, w = 20 * units.charWidth, h = units.lineHeight,
                       v = units.vSpacing;
             // rowY is where the row's area is taken to start: v + 2(v + h) + v below the top.
             const int rowY = v + 2 * (v + h) + v;
             // c2 starts at c1's bottom plus c1's bottom margin 1, a spacing, and its own top
             // margin 2. r2 adds r1's right margin 4 and its own left margin 3. The label below
             // adds r2's bottom margin 1 and its own top margin 2 after a spacing.
             return std::vector<ws::Rect>{box(x, v + 2, w, h), box(x, v + 2 + v + h + 3, w, h),
                                          box(x, rowY + 2, w, h),
                                          box(x + units.hSpacing + w + 7, rowY + 2, w, h * 3 / 2),
                                          box(x, rowY + h * 3 / 2 + v + 3 + 2, w, h)};
         }},
    };
    for (const KeptLayout &c : cases) {
        SCOPED_TRACE(c.what);
        no_margins();
        const std::vector<int> ids = c.build();
        // The expected places are computed from the fixture's units, so margins and spacings set
        // by a case do not change them.
        const std::vector<ws::Rect> places = c.places(u);
        // Each case must give one expected box per widget; otherwise the indexed comparison would
        // read past the end.
        ASSERT_EQ(ids.size(), places.size());
        for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_TRUE(placed(ids[i], places[i]));
        EXPECT_TRUE(apart(ids));
        wgfin();
    }
    no_margins();
}

TEST_F(WidgetLayoutTest, SettersRefuseBadValuesWithTheirBoxes)
{
    struct Case {
        const char *what;
        std::function<void()> call;
        std::string box;
    };
    // Each refused value must raise exactly one box with that setter's name and message, and
    // nothing else.
    const Case cases[] = {
        {"width 0", [] { swgwth(0); }, error_box("swgwth", "Bad value")},
        {"width -101", [] { swgwth(-101); }, error_box("swgwth", "Bad value")},
        {"spacing -100.5", [] { swgspc(-100.5, 1.0); }, error_box("swgspc", "Bad value")},
        {"spacing NaN", [] { swgspc(1.0, std::nan("")); }, error_box("swgspc", "Bad value")},
        {"step 0", [] { swgstp(0.0); }, error_box("swgstp", "Non positive paramter")},
        {"draw scale -1", [] { swgdrw(-1.0); }, error_box("swgdrw", "Non positive paramter")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(boxes_of(c.call), std::vector<std::string>{c.box});
    }
    // The refused calls must leave the defaults as they were: width 20 and scale step -1.
    WidgetState &s = widgets();
    EXPECT_EQ(s.defaultWidgetWidth, 20);
    EXPECT_FLOAT_EQ(s.scaleStep, -1.0f);
    // -100 and 1 are the two accepted ends of the width's range; the 0 and -101 cases above fall
    // just outside it.
    swgwth(-100);
    swgwth(1);
    EXPECT_EQ(s.defaultWidgetWidth, 1);
    // A spacing of -100 is accepted and read as a percentage, so the horizontal spacing becomes
    // the whole screen width in pixels.
    swgspc(-100.0, 2.0);
    EXPECT_FLOAT_EQ(s.widgetSpacing[0], -100.0f);
    EXPECT_EQ(s.hSpacingPixels, ws::screen_metric(ws::Metric::ScreenWidth));
    swgstp(0.25);
    // A scale of 1e300 is not refused but clamped to the largest float.
    swgdrw(1e300);
    EXPECT_FLOAT_EQ(s.scaleStep, 0.25f);
    EXPECT_FLOAT_EQ(s.drawScale, std::numeric_limits<float>::max());
}

TEST_F(WidgetLayoutTest, HugeSettingsStayWithinTheLayoutsLimits)
{
    // The largest width and right margin must neither fail widget creation nor push the content
    // width past 1 << 28.
    swgwth(std::numeric_limits<int>::max());
    swgmrg(std::numeric_limits<int>::max(), "RIGH");
    const int main = wgini("HORI");
    const int a = wglab(main, "a");
    const int b = wglab(main, "b");
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_LE(widgets().contentWidth, 1 << 28);
    wgfin();
}

// A position the program gives stays, however far off the screen; a main
// widget the layer places keeps to the screen (the work area without a
// desktop), also with a size asked far beyond it.
TEST_F(WidgetLayoutTest, MainWidgetsAskedForFarBeyondTheScreenStayWhereTheProgramPutsThem)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Each request is paired with whether the program fixed the main widget's place. Only such
    // widgets may end up off the checked area.
    const struct {
        std::function<void()> ask;
        bool placedByProgram;
    } requests[] = {
        {[] { swgpos(kMax, 500); }, true},
        {[] { swgpos(kMin, kMin); }, true},
        {[] { swgwin(kMax, 500, 300, 300); }, true},
        {[] { swgwin(500, kMax, 300, 300); }, true},
        {[] { swgwin(500, 500, kMax, 300); }, true},
        {[] { swgwin(500, 500, 300, kMax); }, true},
        {[] { swgsiz(kMax, kMax); }, false},
        {[] {
             swgtyp("SCRO", "MAIN");
             swgopt("CENT", "POSI");
             swgsiz(kMin, kMin);
         },
         false},
    };
    for (std::size_t i = 0; i < std::size(requests); ++i) {
        SCOPED_TRACE(i);
        // The record is reset before each request.
        test::reset_record();
        requests[i].ask();
        const int main = wgini("VERT");
        EXPECT_GT(wglab(main, "Ab"), 0);
        reawgt();
        const WidgetState &s = widgets();
        // A scrolled main widget is checked by its frame window, and the others by their client
        // window.
        const ws::Rect frame =
            ws::window_rect(s.mainFrameWindow ? s.mainFrameWindow : s.mainClientWindow);
        // The checked area is the box from (0, 0) to (1920, 1080).
        const bool onScreen =
            frame.left >= 0 && frame.top >= 0 && frame.right <= 1920 && frame.bottom <= 1080;
        // A program-placed widget must fall outside that box, and a layer-placed one inside it.
        // The message prints the actual size and place.
        EXPECT_EQ(onScreen, !requests[i].placedByProgram)
            << frame.width() << " x " << frame.height() << " at (" << frame.left << ", "
            << frame.top << ")";
        wgfin();
    }
}

} // namespace
} // namespace kavrix::widget_test
