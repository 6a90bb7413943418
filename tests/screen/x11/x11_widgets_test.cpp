// A widget dialog on a virtual X server: wgfin shows the main widget as an
// X window with the picture the window layer composes, and a person at a
// second X connection answers it with clicks: a check button, a push
// button whose callback runs, then OK, which ends wgfin with the values; a
// table scrolled with its bar; a click after a scale's routine moved a bar;
// a scale's thumb dragged and let go just before a click elsewhere; keys
// typed behind a click or Tab while a routine runs.

#include <atomic>
#include <optional>
#include <thread>

#include "support/kavrix_test.h"

#include "kavrix.h"
#include "kernel/global_record.h"
#include "screen/drawing/standard_look.h"
#include "screen/platform/window_system.h"
#include "screen/widgets/table_widget.h"
#include "screen/widgets/widget_procedures.h"
#include "screen/widgets/widget_record.h"
#include "screen/x11/x11_dialog_fixture.h"
#include "screen/x11/x11_peer.h"
#include "screen/x11/x11_presenter.h"
#include "screen/x11/xvfb_server.h"

namespace kavrix::x11::test {

namespace {

namespace ws = windowing;

std::atomic<int> pushes{0};

void count_push(int)
{
    pushes.fetch_add(1);
}

// What the person does: presses, releases and moves of the first button at
// points in the X window of the dialog, which shows the client area below
// the menu bar, and keys; each waits until a count the dialog keeps has come
// so far.
struct PersonInput {
    enum Kind { Press, Release, Move, Hover, Key } kind; // Hover: a move with no button held
    ws::Point at;
    const std::atomic<int> *waitFor = nullptr;
    int atLeast = 0;
    KeySym key = NoSymbol;
};

struct DialogPlan {
    std::string title;
    std::vector<std::uint32_t> picture;
    int width = 0, height = 0;
    std::vector<PersonInput> inputs;
    ws::WindowHandle window = 0;
    ws::Point origin; // the layer's screen point of the X window's corner
    // The point of the X window over a point of a window of the dialog.
    ws::Point on_screen(ws::WindowHandle of, ws::Point p) const
    {
        const ws::Point at = ws::client_to_screen(of, p);
        return ws::Point{at.x - origin.x, at.y - origin.y};
    }
    void click(ws::WindowHandle on, ws::Point p, const std::atomic<int> *waitFor = nullptr,
               int atLeast = 0)
    {
        inputs.push_back(PersonInput{PersonInput::Press, on_screen(on, p), waitFor, atLeast});
        inputs.push_back(PersonInput{PersonInput::Release, on_screen(on, p), nullptr, 0});
    }
    void drag(ws::WindowHandle on, ws::Point from, ws::Point to)
    {
        inputs.push_back(PersonInput{PersonInput::Press, on_screen(on, from), nullptr, 0});
        inputs.push_back(PersonInput{PersonInput::Move, on_screen(on, to), nullptr, 0});
        inputs.push_back(PersonInput{PersonInput::Release, on_screen(on, to), nullptr, 0});
    }
    void press(KeySym key, const std::atomic<int> *waitFor = nullptr, int atLeast = 0)
    {
        inputs.push_back(PersonInput{PersonInput::Key, {}, waitFor, atLeast, key});
    }
};

// The plan of the dialog of the thread's current main widget as it shows
// now, titled so.
DialogPlan plan_of_dialog(const std::string &title)
{
    const ws::WindowHandle top = kavrix::test::record()->screen.widgetState->mainClientWindow;
    // Paint what waits, so that the plan holds what the display shows.
    ws::Message message;
    while (ws::peek_message(message, true)) ws::dispatch_message(message);
    DialogPlan plan;
    plan.title = title;
    plan.window = top;
    const ws::WindowPicture picture = ws::window_picture(top);
    plan.picture = picture.pixels;
    plan.width = picture.width;
    plan.height = picture.height;
    const ws::Rect shown = ws::frame_parts(top).shown;
    plan.origin = ws::client_to_screen(top, ws::Point{shown.left, shown.top});
    return plan;
}

// How many of the planned inputs the person has sent so far.
std::atomic<int> inputsSent{0};

struct PersonReport {
    bool found = false;
    bool pictureShown = false;
};

// Finds the dialog, waits for it to show the planned picture and gives the
// planned input one after the other; X events reach the dialog in the
// order they were sent. When the dialog is not shown, or has not ended
// once the input had its time, it is ended with OK through the window
// layer, so that a failing test does not wait for ever.
void answer_dialog(const std::string &display, const DialogPlan &plan,
                   const std::atomic<bool> &done, PersonReport &report)
{
    Display *peer = open_peer(display);
    const Window window = peer ? find_by_title(peer, plan.title) : 0;
    report.found = window != 0;
    if (window != 0)
        report.pictureShown = shows_picture(peer, window, plan.picture, plan.width, plan.height);
    if (report.pictureShown) {
        for (const PersonInput &input : plan.inputs) {
            if (input.waitFor)
                wait_until([&] { return input.waitFor->load() >= input.atLeast || done.load(); });
            if (input.kind == PersonInput::Key)
                send_key(peer, window, input.key, 0);
            else if (input.kind == PersonInput::Move || input.kind == PersonInput::Hover)
                send_motion(peer, window, input.at.x, input.at.y,
                            input.kind == PersonInput::Move ? Button1Mask : 0);
            else
                send_button(peer, window, Button1, input.kind == PersonInput::Press, input.at.x,
                            input.at.y);
            inputsSent.fetch_add(1);
        }
        wait_until([&] { return done.load(); });
    }
    if (!done) ws::post_message(ws::Message{plan.window, ws::MessageKind::Command, kMenuOkId, 0});
    close_peer(peer);
}

// Runs the dialog of the thread's current main widget (wgfin) while the
// person carries out the plan on another X connection.
PersonReport run_dialog_with_person(const std::string &display, const DialogPlan &plan)
{
    std::atomic<bool> done{false};
    PersonReport report;
    inputsSent = 0;
    std::thread person(answer_dialog, display, std::cref(plan), std::cref(done), std::ref(report));
    wgfin();
    done = true;
    person.join();
    return report;
}

} // namespace

class X11WidgetsTest : public X11DialogTest {};

TEST_F(X11WidgetsTest, APersonAnswersADialogThroughXEvents)
{
    swgtit("Widget dialog");
    const int main = wgini("VERT");
    const int check = wgbut(main, "Check", 0);
    const int push = wgpbut(main, "Push");
    const int ok = wgok(main);
    swgcbk(push, count_push);
    pushes = 0;
    reawgt();
    const WidgetState &s = *kavrix::test::record()->screen.widgetState;
    const ws::WindowHandle top = s.mainClientWindow;
    ASSERT_FALSE(ws::unattended()) << "the dialog is on the display";
    DialogPlan plan = plan_of_dialog("Widget dialog");
    for (int id : {check, push, ok})
        plan.click(s.widgetWindows[static_cast<std::size_t>(id - 1)], ws::Point{6, 6});

    const PersonReport report = run_dialog_with_person(server_->display(), plan);
    EXPECT_TRUE(report.found) << "no X window with the dialog's title";
    EXPECT_TRUE(report.pictureShown) << "the X window does not show the composed picture";
    EXPECT_EQ(s.widgetTable[static_cast<std::size_t>(check - 1)].value, 1);
    EXPECT_EQ(pushes.load(), 1);
    EXPECT_EQ(s.dialogAccepted, 1) << "the OK button ended the dialog";
    EXPECT_FALSE(ws::is_window(top));
}

std::atomic<int> cellClicks{0};

void count_cell_click(int, int, int)
{
    cellClicks.fetch_add(1);
}

// A table's vertical bar worked with clicks through the X server: three on
// its down arrow, one on its track and a drag of its thumb scroll the
// table (a line, a page, as dragged), and no click reaches the cells that
// lie beneath the bar.
TEST_F(X11WidgetsTest, APersonScrollsATableWithItsBarThroughXEvents)
{
    swgtit("Table dialog");
    const int main = wgini("VERT");
    const int table = wgtbl(main, 20, 2);
    for (int row = 1; row <= 20; ++row) swgtbi(table, row, row, 1, "VALU");
    swgcb2(table, count_cell_click);
    const int okButton = wgok(main);
    cellClicks = 0;
    reawgt();
    const WidgetState &s = *kavrix::test::record()->screen.widgetState;
    const ws::WindowHandle window = s.widgetWindows[static_cast<std::size_t>(table - 1)];
    const ws::WindowHandle ok = s.widgetWindows[static_cast<std::size_t>(okButton - 1)];
    ASSERT_FALSE(ws::unattended()) << "the dialog is on the display";
    DialogPlan plan = plan_of_dialog("Table dialog");
    const ws::Rect v = ws::frame_parts(window).verticalBar;
    const ws::Point down{v.left + v.width() / 2, v.bottom - 5};
    for (int i = 0; i < 3; ++i) plan.click(window, down);
    plan.click(window, ws::Point{down.x, v.top + v.height() * 3 / 4});
    // The thumb at 13 (three lines and a page), dragged 30 pixels down.
    const ws::ScrollState at13{0, 100, 13};
    const drawing::ScrollBarParts thumb13 = drawing::scroll_bar_parts(v, true, at13);
    const ws::Point grab{down.x, thumb13.thumb.top + 5};
    plan.drag(window, grab, ws::Point{grab.x, grab.y + 30});
    plan.click(ok, ws::Point{6, 6});
    const int dragged =
        drawing::scroll_position_for_thumb(thumb13, true, at13, thumb13.thumb.top + 30);

    const PersonReport report = run_dialog_with_person(server_->display(), plan);
    EXPECT_TRUE(report.pictureShown) << "the X window does not show the composed picture";
    const TableRecord &t = *s.widgetTable[static_cast<std::size_t>(table - 1)].table;
    EXPECT_GT(dragged, 13);
    EXPECT_EQ(t.verticalScroll, dragged);
    EXPECT_EQ(cellClicks.load(), 0) << "a click on the bar reached a cell";
    EXPECT_EQ(s.dialogAccepted, 1) << "the OK button ended the dialog";
}

int progressBar = 0;
std::atomic<int> scaleMoves{0};
std::atomic<int> checkClicks{0};

void move_progress(int scale)
{
    swgval(progressBar, gwgscl(scale));
    scaleMoves.fetch_add(1);
}

void count_check(int)
{
    checkClicks.fetch_add(1);
}

// A quick click on a scale's arrow whose routine moves a progress bar (and
// so takes what waits, the click's release among it), then a click on a
// check button: the second click reaches the check button.
TEST_F(X11WidgetsTest, AClickAfterAScaleRoutineThatMovesABarReachesItsWidget)
{
    swgtit("Scale dialog");
    const int main = wgini("VERT");
    const int check = wgbut(main, "Check", 0);
    const int scale = wgscl(main, "Level", 0.0, 10.0, 0.0, 1);
    progressBar = wgpbar(main, 0.0, 10.0, 1.0);
    const int ok = wgok(main);
    swgcbk(scale, move_progress);
    swgcbk(check, count_check);
    scaleMoves = 0;
    checkClicks = 0;
    reawgt();
    const WidgetState &s = *kavrix::test::record()->screen.widgetState;
    const auto window_of = [&s](int id) {
        return s.widgetWindows[static_cast<std::size_t>(id - 1)];
    };
    ASSERT_FALSE(ws::unattended()) << "the dialog is on the display";
    DialogPlan plan = plan_of_dialog("Scale dialog");
    const ws::Rect bar = ws::client_rect(window_of(scale));
    plan.click(window_of(scale), ws::Point{bar.right - 5, bar.bottom / 2});
    // The second click comes once the routine has taken what waited.
    plan.click(window_of(check), ws::Point{6, 6}, &scaleMoves, 1);
    plan.click(window_of(ok), ws::Point{6, 6}, &checkClicks, 1);

    const PersonReport report = run_dialog_with_person(server_->display(), plan);
    EXPECT_TRUE(report.pictureShown) << "the X window does not show the composed picture";
    EXPECT_EQ(scaleMoves.load(), 1);
    EXPECT_EQ(checkClicks.load(), 1) << "the click on the check button was lost";
    EXPECT_EQ(s.widgetTable[static_cast<std::size_t>(check - 1)].value, 1);
    EXPECT_EQ(s.dialogAccepted, 1) << "the OK button ended the dialog";
}

namespace {

std::vector<double> scaleValuesSeen;
bool scaleMovesBar = false;
int scaleWaitsForInputs = 0;
std::atomic<int> scaleCallsAfterPush{0};

// The first call waits until the person has done all that is planned to
// wait in the queue meanwhile.
void note_scale(int scale)
{
    if (scaleValuesSeen.empty())
        wait_until([] { return inputsSent.load() >= scaleWaitsForInputs; });
    scaleValuesSeen.push_back(gwgscl(scale));
    if (scaleMovesBar) swgval(progressBar, gwgscl(scale));
    if (pushes.load() > 0) scaleCallsAfterPush.fetch_add(1);
}

} // namespace

// A person drags a scale's thumb with three quick moves, lets go and at once
// clicks a push button below it: all of it waits in the queue while the
// scale's routine (called on the first move) runs. The scale ends where the
// thumb was let go, its routine never sees the thumb at the place of the
// later click, and the click reaches the button: when the routine moves a
// progress bar (and so takes the release and the click that wait), and when
// the thumb is let go over an inactive button (no window takes the release).
TEST_F(X11WidgetsTest, AThumbLetGoJustBeforeAClickEndsWhereItWasLetGo)
{
    struct Case {
        const char *name;
        bool routineMovesBar;
        bool releasedOverInactiveButton;
    };
    const Case cases[] = {
        {"the routine moves a bar", true, false},
        {"let go over an inactive button", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        swgtit("Drag dialog");
        swgopt("TRAC", "SCRO");
        const int main = wgini("VERT");
        const int scale = wgscl(main, "Level", 0.0, 100.0, 50.0, 1);
        const int off = wgpbut(main, "Off");
        const int push = wgpbut(main, "Push");
        progressBar = wgpbar(main, 0.0, 100.0, 10.0);
        const int ok = wgok(main);
        swgatt(off, "INAC", "STATUS");
        swgcbk(scale, note_scale);
        swgcbk(push, count_push);
        scaleMovesBar = c.routineMovesBar;
        scaleValuesSeen.clear();
        pushes = 0;
        scaleCallsAfterPush = 0;
        reawgt();
        const WidgetState &s = *kavrix::test::record()->screen.widgetState;
        const auto window_of = [&s](int id) {
            return s.widgetWindows[static_cast<std::size_t>(id - 1)];
        };
        ASSERT_FALSE(ws::unattended()) << "the dialog is on the display";
        DialogPlan plan = plan_of_dialog("Drag dialog");
        const ws::WindowHandle bar = window_of(scale);
        const ws::Rect area = ws::client_rect(bar);
        const ws::ScrollState at50{0, 100, 50};
        const drawing::ScrollBarParts parts = drawing::scroll_bar_parts(area, false, at50);
        const ws::Point grab{(parts.thumb.left + parts.thumb.right) / 2, area.bottom / 2};
        const int along = 24;
        const int expected =
            drawing::scroll_position_for_thumb(parts, false, at50, parts.thumb.left + along);
        ASSERT_GT(expected, 55);
        ASSERT_LT(expected, 100);
        ws::Point letGo = plan.on_screen(bar, {grab.x + along, grab.y});
        if (c.releasedOverInactiveButton) letGo.y = plan.on_screen(window_of(off), {6, 6}).y;
        plan.inputs.push_back({PersonInput::Press, plan.on_screen(bar, grab)});
        for (int step = 1; step <= 2; ++step)
            plan.inputs.push_back(
                {PersonInput::Move, plan.on_screen(bar, {grab.x + along * step / 3, grab.y})});
        plan.inputs.push_back({PersonInput::Move, letGo});
        plan.inputs.push_back({PersonInput::Release, letGo});
        const ws::Point pushAt = plan.on_screen(window_of(push), {6, 6});
        plan.inputs.push_back({PersonInput::Hover, pushAt});
        plan.click(window_of(push), ws::Point{6, 6});
        scaleWaitsForInputs = static_cast<int>(plan.inputs.size());
        // OK once the drag has ended: a routine that takes what waits would
        // take an OK sent earlier too.
        plan.click(window_of(ok), ws::Point{6, 6},
                   c.routineMovesBar ? &scaleCallsAfterPush : &pushes, 1);

        const PersonReport report = run_dialog_with_person(server_->display(), plan);
        EXPECT_TRUE(report.pictureShown) << "the X window does not show the composed picture";
        EXPECT_EQ(pushes.load(), 1) << "the click on the push button was lost";
        EXPECT_EQ(gwgscl(scale), expected) << "where the thumb was let go";
        ASSERT_FALSE(scaleValuesSeen.empty());
        for (double value : scaleValuesSeen)
            EXPECT_GE(value, 50.0) << "the thumb was seen at the place of the later click";
        EXPECT_EQ(s.dialogAccepted, 1) << "the OK button ended the dialog";
        kavrix::test::reset_record();
    }
}

namespace {

std::atomic<int> busyRoutines{0};
int busyWaitsForInputs = 0;

// The routine of a busy button: it keeps the loop from the queue until the
// person has sent all that is planned to wait there meanwhile.
void wait_for_planned_inputs(int)
{
    busyRoutines.fetch_add(1);
    wait_until([] { return inputsSent.load() >= busyWaitsForInputs; });
}

} // namespace

// Keys a person types while a routine still runs go to the widget that the
// input before them gives the focus: behind a click into a field, into the
// field; behind Tab, to the widget Tab goes to. All of it waits in the queue
// while the routine of the button clicked first runs.
TEST_F(X11WidgetsTest, KeysTypedAheadGoWhereTheInputBeforeThemPutsTheFocus)
{
    struct Case {
        const char *name;
        bool clickIntoField; // else Tab from the busy button
    };
    const Case cases[] = {{"behind a click into the field", true}, {"behind Tab", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        swgtit("Busy dialog");
        const int main = wgini("VERT");
        const int busy = wgpbut(main, "Busy");
        const int field = wgtxt(main, "");
        const int ok = wgok(main);
        swgcbk(busy, wait_for_planned_inputs);
        busyRoutines = 0;
        reawgt();
        const WidgetState &s = *kavrix::test::record()->screen.widgetState;
        const auto window_of = [&s](int id) {
            return s.widgetWindows[static_cast<std::size_t>(id - 1)];
        };
        ASSERT_FALSE(ws::unattended()) << "the dialog is on the display";
        DialogPlan plan = plan_of_dialog("Busy dialog");
        plan.click(window_of(busy), ws::Point{6, 6});
        if (c.clickIntoField)
            plan.click(window_of(field), ws::Point{6, 6}, &busyRoutines, 1);
        else
            plan.press(XK_Tab, &busyRoutines, 1);
        plan.press(XK_a);
        plan.press(XK_b);
        busyWaitsForInputs = static_cast<int>(plan.inputs.size());
        plan.click(window_of(ok), ws::Point{6, 6});

        const PersonReport report = run_dialog_with_person(server_->display(), plan);
        EXPECT_TRUE(report.pictureShown) << "the X window does not show the composed picture";
        char text[257] = "";
        gwgtxt(field, text);
        EXPECT_STREQ(text, "ab");
        EXPECT_EQ(s.dialogAccepted, 1) << "the OK button ended the dialog";
        kavrix::test::reset_record();
    }
}

// swgval draws a progress bar and its label on the dialog's window: the
// server is sent the bar and the label, not the window, so a square another
// client drew in the window's corner stays, and the rest of the window shows
// the picture the layer composes, the new label included.
TEST_F(X11WidgetsTest, SwgvalSendsTheServerOnlyTheProgressBar)
{
    swgtit("Progress dialog");
    swgopt("LABE", "PBAR");
    const int main = wgini("VERT");
    const int bar = wgpbar(main, 0.0, 100.0, 10.0);
    wgok(main);
    reawgt();
    const WidgetState &s = *kavrix::test::record()->screen.widgetState;
    const ws::WindowHandle top = s.mainClientWindow;
    Display *peer = open_peer(server_->display());
    ASSERT_NE(peer, nullptr);
    const Window shown = find_by_title(peer, "Progress dialog");
    ASSERT_NE(shown, 0u);
    // The paints that wait, and the Expose events of the mapping, are taken.
    ws::WindowPicture before;
    EXPECT_TRUE(wait_until([&] {
        ws::Message message;
        while (ws::peek_message(message, true)) ws::dispatch_message(message);
        before = ws::window_picture(top);
        return read_pixels(peer, shown, before.width, before.height) == before.pixels;
    }));
    constexpr std::uint32_t kMark = 0x123456;
    const int x = before.width - 12, y = before.height - 12;
    fill_rectangle(peer, shown, x, y, 12, 12, kMark);

    swgval(bar, 90.0);

    const ws::WindowPicture after = ws::window_picture(top);
    EXPECT_NE(after.pixels, before.pixels) << "the bar moved";
    // The bar reaches the server as swgval ends, which shows it in its own time.
    AroundRectangle found;
    wait_until([&] {
        found = compare_around(peer, shown, after.pixels, after.width, after.height, x, y, x + 12,
                               y + 12, kMark);
        return found.kept == 12 * 12 && found.differing == 0;
    });
    EXPECT_EQ(found.kept, 12 * 12) << "the square was drawn over";
    EXPECT_EQ(found.differing, 0);
    close_peer(peer);
    ws::post_message(ws::Message{top, ws::MessageKind::Command, kMenuOkId, 0});
    wgfin();
    EXPECT_FALSE(ws::is_window(top));
}

} // namespace kavrix::x11::test
