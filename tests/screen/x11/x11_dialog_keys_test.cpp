// A person at a desktop with a window manager, typing and clicking through
// the X server's test extension: what they type replaces the text of the
// field a dialog opens with the focus in, Escape cancels the list and text
// dialogs, Alt+F opens the "File" menu, Tab goes on from a widget they
// clicked that Tab itself passes by, the focus comes back after every
// dialog and box, and the file dialog gives back the bytes of file names.

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/kavrix_test.h"

#include "kavrix.h"
#include "screen/platform/window_system.h"
#include "screen/widgets/widget_record.h"
#include "screen/x11/fake_input.h"
#include "screen/x11/idle_loop.h"
#include "screen/x11/window_manager.h"
#include "screen/x11/x11_dialog_fixture.h"
#include "screen/x11/x11_peer.h"
#include "screen/x11/x11_presenter.h"

namespace kavrix::x11::test {

namespace {

namespace ws = windowing;
namespace fs = std::filesystem;

// One thing the person does once the loop has taken what came before.
using Gesture = std::function<void(Display *)>;

struct DesktopReport {
    bool sawDialog = false; // the dialog came and had the keyboard focus
    bool fellBack = false;  // the program still waited afterwards
};

// Whether the client window titled so has the keyboard focus.
bool has_focus(Display *peer, const std::string &title)
{
    const Window window = window_titled(peer, title);
    return window != 0 && focus_window(peer) == window;
}

// Waits for the dialog titled so to be shown with the keyboard focus, then
// makes the gestures one after the other, each once the loop has taken the
// one before. A program still waiting afterwards has its windows of that
// title closed (the test then fails), so that a failing test does not wait
// for ever.
void desktop_person(const std::string &display, const std::string &title,
                    const std::vector<Gesture> &gestures, const std::atomic<bool> &done,
                    DesktopReport &report)
{
    Display *peer = open_peer(display);
    if (peer == nullptr) return;
    report.sawDialog = wait_until([&] { return done || has_focus(peer, title); }) && !done;
    for (const Gesture &gesture : report.sawDialog ? gestures : std::vector<Gesture>{}) {
        wait_for_idle_loop(done);
        if (done) break;
        gesture(peer);
    }
    wait_until([&] { return done.load(); });
    if (!done) {
        report.fellBack = true;
        for (Window window : top_level_windows(peer))
            if (text_property(peer, window, "_NET_WM_NAME") == title) send_close(peer, window);
    }
    close_peer(peer);
}

// Runs the program's step, which opens the dialog and waits for its answer,
// on this thread while the person works on another connection.
DesktopReport run_at_desktop(const std::string &display, const std::string &title,
                             const std::vector<Gesture> &gestures,
                             const std::function<void()> &step)
{
    std::atomic<bool> done{false};
    DesktopReport report;
    std::thread person(desktop_person, display, title, std::cref(gestures), std::cref(done),
                       std::ref(report));
    ws::set_timer(0, kIdleTimer, 5, look_whether_idle);
    step();
    ws::kill_timer(0, kIdleTimer);
    done = true;
    person.join();
    return report;
}

Gesture typing(const std::string &text)
{
    return [text](Display *peer) { type_text(peer, text); };
}

Gesture pressing(KeySym key, std::initializer_list<KeySym> modifiers = {})
{
    const std::vector<KeySym> held(modifiers);
    return [key, held](Display *peer) {
        for (KeySym modifier : held)
            XTestFakeKeyEvent(peer, XKeysymToKeycode(peer, modifier), True, CurrentTime);
        press_key(peer, key);
        for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier)
            XTestFakeKeyEvent(peer, XKeysymToKeycode(peer, *modifier), False, CurrentTime);
        XSync(peer, False);
    };
}

// Waits for another window titled so to take the keyboard focus.
Gesture awaiting_focus_of(const std::string &title)
{
    return [title](Display *peer) { wait_until([&] { return has_focus(peer, title); }); };
}

// Waits for a window of the layer's class (the class of its WM_CLASS) to
// take the keyboard focus: a box in front of a dialog of the same title.
Gesture awaiting_focus_of_class(const std::string &layerClass)
{
    return [layerClass](Display *peer) {
        wait_until([&] {
            XClassHint hint{};
            const Window focus = focus_window(peer);
            if (focus == 0 || focus == PointerRoot || !XGetClassHint(peer, focus, &hint))
                return false;
            const bool found = hint.res_class != nullptr && layerClass == hint.res_class;
            XFree(hint.res_name);
            XFree(hint.res_class);
            return found;
        });
    };
}

// A click at a point of the X window titled so.
Gesture clicking(const std::string &title, ws::Point at)
{
    return [title, at](Display *peer) {
        int x = 0, y = 0;
        screen_position(peer, window_titled(peer, title), x, y);
        click_at(peer, x + at.x, y + at.y);
    };
}

// A point near the top left of a widget's window, in the X window of its
// main widget, which shows the menu bar above the client area.
ws::Point inside_widget(int id)
{
    const WidgetState &s = *kavrix::test::record()->screen.widgetState;
    const ws::Rect r = ws::window_rect(s.widgetWindows[static_cast<std::size_t>(id - 1)]);
    const ws::Rect shown = ws::frame_parts(s.mainClientWindow).shown;
    return ws::Point{r.left + 8 - shown.left, r.top + 8 - shown.top};
}

std::string taken_text(char *text)
{
    std::string copy = text != nullptr ? text : "(none)";
    std::free(text);
    return copy;
}

// What the callback of a test's push button does.
std::function<void()> pressedStep;

void run_pressed_step(int)
{
    pressedStep();
}

} // namespace

class X11DialogKeysTest : public DialogsOnDisplay<WithManagedDesktop> {};

// The field that has the focus when its dialog opens shows its proposed
// text selected, so that typing replaces it: dwgtxt's field, and the first
// field of a main widget (taken with Tab to OK and Return there).
TEST_F(X11DialogKeysTest, TypingReplacesTheTextOfTheFieldFocusedAtOpening)
{
    const std::string title = "Typing over";
    swgtit(title.c_str());
    swgopt("OK", "CLOS"); // a main widget closed by the fall-back keeps the test program
    const auto in_main_widget = [](const std::function<int(int)> &make, bool file) {
        return [make, file] {
            const int main = wgini("VERT");
            const int field = make(main);
            wgok(main);
            wgfin();
            char text[257] = "";
            if (file)
                gwgfil(field, text);
            else
                gwgtxt(field, text);
            return std::string(text);
        };
    };
    struct Case {
        const char *name;
        std::function<std::string()> step;
        std::vector<Gesture> gestures;
        std::string expected;
    };
    const Case cases[] = {
        {"dwgtxt",
         [] { return taken_text(dwgtxt("Your name:", "Bob")); },
         {typing("Alice"), pressing(XK_Return)},
         "Alice"},
        {"wgtxt",
         in_main_widget([](int main) { return wgtxt(main, "hello"); }, false),
         {typing("abc"), pressing(XK_Tab), pressing(XK_Return)},
         "abc"},
        {"wgltxt",
         in_main_widget([](int main) { return wgltxt(main, "Word:", "hello", 60); }, false),
         {typing("abc"), pressing(XK_Tab), pressing(XK_Return)},
         "abc"},
        {"wgfil",
         in_main_widget([](int main) { return wgfil(main, "&Data ...", "hello", "*.csv"); }, true),
         {typing("abc"), pressing(XK_Tab), pressing(XK_Return)},
         "abc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string answer;
        const DesktopReport report =
            run_at_desktop(server_->display(), title, c.gestures, [&] { answer = c.step(); });
        EXPECT_TRUE(report.sawDialog);
        EXPECT_FALSE(report.fellBack) << "the keys did not end the dialog";
        EXPECT_EQ(answer, c.expected);
    }
    EXPECT_EQ(dwgerr(), 0);
}

// Escape in the list and text dialogs cancels them, from the list, the
// field or a button: the given selection or text comes back and dwgerr
// tells 1.
TEST_F(X11DialogKeysTest, EscapeCancelsTheListAndTextDialogs)
{
    const std::string title = "Cancel me";
    swgtit(title.c_str());
    struct Case {
        const char *name;
        bool list;
        std::vector<Gesture> gestures;
    };
    const Case cases[] = {
        {"dwglis on OK", true, {pressing(XK_Escape)}},
        {"dwglis in the list after a choice",
         true,
         {pressing(XK_Tab, {XK_Shift_L}), pressing(XK_Down), pressing(XK_Escape)}},
        {"dwgtxt in the field after typing", false, {typing("Alice"), pressing(XK_Escape)}},
        {"dwgtxt on Cancel", false, {pressing(XK_Tab), pressing(XK_Tab), pressing(XK_Escape)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string answer;
        const DesktopReport report = run_at_desktop(server_->display(), title, c.gestures, [&] {
            answer = c.list ? std::to_string(dwglis("Choose:", "A|B|C", 2))
                            : taken_text(dwgtxt("Your name:", "Bob"));
        });
        EXPECT_TRUE(report.sawDialog);
        EXPECT_FALSE(report.fellBack) << "Escape did not end the dialog";
        EXPECT_EQ(answer, c.list ? "2" : "Bob");
        EXPECT_EQ(dwgerr(), 1);
    }
}

// Alt+F opens the "File" menu of wgfil, whose entry's letter opens the file
// dialog; the name typed there comes into the field.
TEST_F(X11DialogKeysTest, AltFOpensTheFileMenu)
{
    const std::string title = "Files";
    const std::string folder = fs::canonical(dir()).string();
    swgtit(title.c_str());
    swgopt("OK", "CLOS");
    const int main = wgini("VERT");
    const int field = wgfil(main, "&Data ...", (folder + "/a.csv").c_str(), "*.csv");
    const DesktopReport report = run_at_desktop(
        server_->display(), title,
        {pressing(XK_f, {XK_Alt_L}), pressing(XK_d), awaiting_focus_of("Open"), typing("c.csv"),
         pressing(XK_Return), awaiting_focus_of(title), pressing(XK_e, {XK_Alt_L}), pressing(XK_o)},
        [] { wgfin(); });
    EXPECT_TRUE(report.sawDialog);
    EXPECT_FALSE(report.fellBack) << "the menu's OK did not end the dialog";
    char name[257] = "";
    gwgfil(field, name);
    EXPECT_EQ(std::string(name), folder + "/c.csv");
}

// A click into a drop-down list, a radio button, a command button or a
// scrolled text gives it the focus, though Tab passes it by; Tab then goes
// on from there to the next widget that Tab reaches.
TEST_F(X11DialogKeysTest, TabGoesOnFromAClickedWidgetThatTabPassesBy)
{
    const std::string title = "Tab on";
    swgtit(title.c_str());
    swgopt("OK", "CLOS");
    struct Case {
        const char *name;
        std::function<int(int)> make;
    };
    const Case cases[] = {
        {"drop-down list", [](int main) { return wgdlis(main, "red|green|blue", 1); }},
        {"radio button", [](int main) { return wgbox(main, "small|large", 1); }},
        {"command button", [](int main) { return wgcmd(main, "Run", "true"); }},
        {"scrolled text", [](int main) { return wgstxt(main, 2, 10); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int main = wgini("VERT");
        const int clicked = c.make(main);
        const int field = wgtxt(main, "");
        wgok(main);
        const DesktopReport report =
            run_at_desktop(server_->display(), title,
                           {clicking(title, inside_widget(clicked)), pressing(XK_Tab),
                            typing("one"), pressing(XK_e, {XK_Alt_L}), pressing(XK_o)},
                           [] { wgfin(); });
        EXPECT_TRUE(report.sawDialog);
        EXPECT_FALSE(report.fellBack) << "the menu's OK did not end the dialog";
        char text[257] = "";
        gwgtxt(field, text);
        EXPECT_STREQ(text, "one");
    }
}

// A dialog or box that a callback opens takes the keyboard focus (a dialog
// in its first field), and when it ends the widget of the dialog below that
// had the focus has it again: what the person types goes to the dialog in
// front. So also after the file dialog of the "File" menu, which no
// callback opens.
TEST_F(X11DialogKeysTest, ADialogOrBoxTakesTheFocusAndGivesItBack)
{
    swgopt("OK", "CLOS");
    std::string inner;
    struct Case {
        const char *name;
        std::function<std::string()> ask; // the callback's; none: the "File" menu's dialog
        std::vector<Gesture> answer;      // in the inner dialog, ending it
        std::string expected;             // what ask returns
        const char *title = "Inner";      // the inner dialog's
    };
    const Case cases[] = {
        {"a nested main widget",
         [] {
             const int main = wgini("VERT");
             const int field = wgtxt(main, "hello");
             wgok(main);
             wgfin();
             char text[257] = "";
             gwgtxt(field, text);
             return std::string(text);
         },
         {typing("abc"), pressing(XK_Tab), pressing(XK_Return)},
         "abc"},
        {"dwgtxt",
         [] { return taken_text(dwgtxt("Your name:", "Bob")); },
         {typing("abc"), pressing(XK_Return)},
         "abc"},
        {"msgbox",
         [] {
             msgbox("Done");
             return std::string("shown");
         },
         {pressing(XK_Return)},
         "shown"},
        {"dwgbut", [] { return std::to_string(dwgbut("Sure?", 1)); }, {pressing(XK_Return)}, "1"},
        {"the error box of a widget routine",
         [] { return std::to_string(gwgint(999)); },
         {pressing(XK_Return)},
         "0",
         "gwgint"},
        {"dwgfil",
         [] { return taken_text(dwgfil("Inner", "x.svg", "*.svg")); },
         {pressing(XK_Escape)},
         "x.svg"},
        {"the file dialog of the File menu", nullptr, {pressing(XK_Escape)}, "", "Open"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        swgtit("Outer");
        const int main = wgini("VERT");
        const int field = wgtxt(main, "outer");
        swgcbk(wgpbut(main, "Ask"), run_pressed_step);
        wgfil(main, "&Data ...", "x.svg", "*.svg");
        wgok(main);
        inner.clear();
        pressedStep = [&] {
            swgtit("Inner");
            inner = c.ask();
        };
        // Tab goes from the field to the push button, which Return presses.
        std::vector<Gesture> gestures{pressing(XK_Tab)};
        if (c.ask)
            gestures.push_back(pressing(XK_Return));
        else
            gestures.insert(gestures.end(), {pressing(XK_f, {XK_Alt_L}), pressing(XK_d)});
        gestures.push_back(awaiting_focus_of(c.title));
        gestures.insert(gestures.end(), c.answer.begin(), c.answer.end());
        gestures.insert(gestures.end(),
                        {awaiting_focus_of("Outer"), pressing(XK_Tab, {XK_Shift_L}), typing("xyz"),
                         pressing(XK_e, {XK_Alt_L}), pressing(XK_o)});
        const DesktopReport report =
            run_at_desktop(server_->display(), "Outer", gestures, [] { wgfin(); });
        EXPECT_TRUE(report.sawDialog);
        EXPECT_FALSE(report.fellBack) << "the menu's OK did not end the dialog";
        EXPECT_EQ(inner, c.expected);
        char text[257] = "";
        gwgtxt(field, text);
        EXPECT_STREQ(text, "xyz") << "the keys after the inner dialog went elsewhere";
    }
    pressedStep = nullptr;
}

// A name picked in the file dialog comes back as the file system's bytes
// under the default widget coding, from dwgfil and into a file field alike,
// also a name that is no UTF-8.
TEST_F(X11DialogKeysTest, TheFileDialogGivesBackTheBytesOfTheNamePicked)
{
    const std::string title = "Files";
    swgtit(title.c_str());
    swgopt("OK", "CLOS");
    struct Case {
        const char *name;
        bool field; // a file field's dialog, else dwgfil's
        std::string file;
    };
    const Case cases[] = {
        {"dwgfil", false, "Größe.svg"},
        {"a file field", true, "Größe.svg"},
        {"dwgfil, a name that is no UTF-8", false, "bad\xFF.svg"},
    };
    int folders = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A folder with the one file, which End picks in the dialog's list.
        const fs::path folder = dir() / ("fd" + std::to_string(++folders));
        fs::create_directory(folder);
        std::ofstream(folder / c.file) << "x";
        const std::string start = fs::canonical(folder).string() + "/x.svg";
        const std::vector<Gesture> pick{pressing(XK_Tab, {XK_Shift_L}), pressing(XK_End),
                                        pressing(XK_Return)};
        std::string answer;
        DesktopReport report;
        if (c.field) {
            const int main = wgini("VERT");
            const int field = wgfil(main, "&Data ...", start.c_str(), "*.svg");
            std::vector<Gesture> gestures{pressing(XK_f, {XK_Alt_L}), pressing(XK_d),
                                          awaiting_focus_of("Open")};
            gestures.insert(gestures.end(), pick.begin(), pick.end());
            gestures.insert(gestures.end(),
                            {awaiting_focus_of(title), pressing(XK_e, {XK_Alt_L}), pressing(XK_o)});
            report = run_at_desktop(server_->display(), title, gestures, [] { wgfin(); });
            char name[257] = "";
            gwgfil(field, name);
            answer = name;
        } else {
            report = run_at_desktop(server_->display(), title, pick, [&] {
                answer = taken_text(dwgfil(title.c_str(), start.c_str(), "*.svg"));
            });
        }
        EXPECT_TRUE(report.sawDialog);
        EXPECT_FALSE(report.fellBack) << "the keys did not end the dialog";
        EXPECT_EQ(answer, fs::canonical(folder).string() + "/" + c.file);
    }
}

// A name longer than the widgets take (255 bytes) is refused by the file
// dialog's box, never given cut: dwgfil's proposed name, whole in its
// field, and a name of two-byte characters picked in the list of a file
// field's dialog. After the box (Return) the dialog is cancelled (Escape):
// dwgfil gives the name as given, and the field keeps its own.
TEST_F(X11DialogKeysTest, TheFileDialogRefusesANameLongerThanTheWidgetsTake)
{
    const std::string title = "Long names";
    const std::string folder = fs::canonical(dir()).string();
    swgtit(title.c_str());
    swgopt("OK", "CLOS");
    const std::string proposed = folder + "/" + std::string(251, 'p') + ".txt";
    std::string accents;
    for (int i = 0; i < 120; ++i) accents += "\xC3\xA9"; // é
    std::ofstream(dir() / (accents + ".txt")) << "x";
    const std::vector<Gesture> refuseAndCancel{
        pressing(XK_Return), awaiting_focus_of_class("KavrixMessageBox"), pressing(XK_Return),
        awaiting_focus_of_class("KavrixFileDialog"), pressing(XK_Escape)};

    std::string answer;
    DesktopReport report = run_at_desktop(server_->display(), title, refuseAndCancel, [&] {
        answer = taken_text(dwgfil(title.c_str(), proposed.c_str(), "*.txt"));
    });
    EXPECT_TRUE(report.sawDialog);
    EXPECT_FALSE(report.fellBack) << "the keys did not end the dialog";
    EXPECT_EQ(answer, proposed);
    EXPECT_EQ(dwgerr(), 1);

    const int main = wgini("VERT");
    const std::string start = folder + "/a.txt";
    const int field = wgfil(main, "&Data ...", start.c_str(), "*.txt");
    std::vector<Gesture> gestures{pressing(XK_f, {XK_Alt_L}), pressing(XK_d),
                                  awaiting_focus_of("Open"), pressing(XK_Tab, {XK_Shift_L}),
                                  pressing(XK_End)};
    gestures.insert(gestures.end(), refuseAndCancel.begin(), refuseAndCancel.end());
    gestures.insert(gestures.end(),
                    {awaiting_focus_of(title), pressing(XK_e, {XK_Alt_L}), pressing(XK_o)});
    report = run_at_desktop(server_->display(), title, gestures, [] { wgfin(); });
    EXPECT_TRUE(report.sawDialog);
    EXPECT_FALSE(report.fellBack) << "the menu's OK did not end the dialog";
    char name[257] = "";
    gwgfil(field, name);
    EXPECT_EQ(std::string(name), start);
}

} // namespace kavrix::x11::test
