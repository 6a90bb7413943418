// A person with the keyboard alone, through X key events that a second
// connection sends: the menu bar of a widget dialog opened with Alt and an
// underlined letter and with F10; the library's file dialog worked with its
// keys (the name field, the list, Tab between them, the box of a missing
// folder); and dwgbut's question answered with Tab, Space and Return.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "support/kavrix_test.h"

#include "kavrix.h"
#include "screen/platform/window_system.h"
#include "screen/widgets/widget_procedures.h"
#include "screen/widgets/widget_record.h"
#include "screen/x11/idle_loop.h"
#include "screen/x11/x11_dialog_fixture.h"
#include "screen/x11/x11_peer.h"
#include "screen/x11/x11_presenter.h"
#include "screen/x11/xvfb_server.h"

// After the library's headers, whose names Xlib's macros would replace.
#include <X11/XKBlib.h>

namespace kavrix::x11::test {

namespace {

namespace ws = windowing;
namespace fs = std::filesystem;

// One step of the person: a key (with modifiers) or a text typed into the
// top-most window with the title, or, with neither, a wait until exactly
// that many windows with the title are on the screen.
struct Stroke {
    std::string title;
    KeySym key = NoSymbol;
    unsigned state = 0;
    std::string text;
    int windows = 0;
};

Stroke key_stroke(const std::string &title, KeySym key, unsigned state = 0)
{
    return Stroke{title, key, state, {}, 0};
}

Stroke typed_text(const std::string &title, const std::string &text)
{
    return Stroke{title, NoSymbol, 0, text, 0};
}

Stroke wait_for_windows(const std::string &title, int count)
{
    return Stroke{title, NoSymbol, 0, {}, count};
}

// The viewable top-level X windows titled so, lowest first.
std::vector<Window> shown_windows_titled(Display *peer, const std::string &title)
{
    std::vector<Window> shown;
    for (Window window : top_level_windows(peer)) {
        XWindowAttributes attributes{};
        if (text_property(peer, window, "_NET_WM_NAME") == title &&
            XGetWindowAttributes(peer, window, &attributes) && attributes.map_state == IsViewable)
            shown.push_back(window);
    }
    return shown;
}

// A printable ASCII character as a person types it: its key, with Shift
// when the character is the key's second symbol.
void type_character(Display *peer, Window window, char c)
{
    const auto sym = static_cast<KeySym>(static_cast<unsigned char>(c));
    const KeyCode code = XKeysymToKeycode(peer, sym);
    const unsigned state = XkbKeycodeToKeysym(peer, code, 0, 0) == sym ? 0 : ShiftMask;
    send_key(peer, window, sym, state);
}

struct KeyboardReport {
    bool allTaken = false; // every stroke found its window
    bool fellBack = false; // the program was still waiting afterwards
};

// Takes the strokes one after the other, each once the program's loop has
// taken the one before. When the program has not ended once they had their
// time, `fallBack` ends it (the test then fails), so that a failing test does
// not wait for ever.
void keyboard_person(const std::string &display, const std::vector<Stroke> &strokes,
                     const std::function<void(Display *)> &fallBack, const std::atomic<bool> &done,
                     KeyboardReport &report)
{
    Display *peer = open_peer(display);
    bool taken = peer != nullptr;
    for (const Stroke &stroke : taken ? strokes : std::vector<Stroke>{}) {
        if (stroke.windows > 0) {
            taken = wait_until([&] {
                return static_cast<int>(shown_windows_titled(peer, stroke.title).size()) ==
                       stroke.windows;
            });
        } else {
            wait_for_idle_loop(done);
            Window window = 0;
            taken = wait_until([&] {
                        const std::vector<Window> shown = shown_windows_titled(peer, stroke.title);
                        window = shown.empty() ? 0 : shown.back();
                        return window != 0 || done;
                    }) &&
                    window != 0;
            if (!taken) break;
            if (stroke.key != NoSymbol) send_key(peer, window, stroke.key, stroke.state);
            for (char c : stroke.text) type_character(peer, window, c);
        }
        if (!taken) break;
    }
    report.allTaken = taken;
    wait_until([&] { return done.load(); });
    if (!done) {
        report.fellBack = true;
        if (peer) fallBack(peer);
    }
    close_peer(peer);
}

// Runs the program's step (a dialog that waits for the person) on this
// thread while the person types the strokes on another X connection.
KeyboardReport run_with_person(const std::string &display, const std::vector<Stroke> &strokes,
                               const std::function<void(Display *)> &fallBack,
                               const std::function<void()> &step)
{
    std::atomic<bool> done{false};
    KeyboardReport report;
    std::thread person(keyboard_person, display, std::cref(strokes), std::cref(fallBack),
                       std::cref(done), std::ref(report));
    ws::set_timer(0, kIdleTimer, 5, look_whether_idle);
    step();
    ws::kill_timer(0, kIdleTimer);
    done = true;
    person.join();
    return report;
}

// Closes every window titled so, as the close box does.
void close_all_titled(Display *peer, const std::string &title)
{
    for (Window window : shown_windows_titled(peer, title)) send_close(peer, window);
}

std::atomic<int> applied{0};
std::atomic<int> resets{0};

void count_apply(int)
{
    applied.fetch_add(1);
}

void count_reset(int)
{
    resets.fetch_add(1);
}

} // namespace

class X11KeyboardTest : public X11DialogTest {};

// The focus is in a text field, where letters are typed: Alt+M opens the
// bar's "&More" and A chooses its "&Apply"; F10 selects "&Exit", Right moves
// to "&More", Down opens it on its first entry, Down and Return choose
// "&Reset"; F10 and Escape leave the bar, so that X goes to the field; Alt+E
// and O are the menu's OK.
TEST_F(X11KeyboardTest, AltWithALetterAndF10OpenTheMenuBar)
{
    swgtit("Keyboard menus");
    const int main = wgini("VERT");
    const int field = wgtxt(main, "");
    const int more = wgpop(main, "&More");
    swgcbk(wgapp(more, "&Apply"), count_apply);
    swgcbk(wgapp(more, "&Reset"), count_reset);
    applied = 0;
    resets = 0;
    const std::string title = "Keyboard menus";
    const std::vector<Stroke> strokes{
        wait_for_windows(title, 1),  key_stroke(title, XK_m, Mod1Mask),
        key_stroke(title, XK_a),     key_stroke(title, XK_F10),
        key_stroke(title, XK_Right), key_stroke(title, XK_Down),
        key_stroke(title, XK_Down),  key_stroke(title, XK_Return),
        key_stroke(title, XK_F10),   key_stroke(title, XK_Escape),
        key_stroke(title, XK_x),     key_stroke(title, XK_e, Mod1Mask),
        key_stroke(title, XK_o)};
    const WidgetState &s = *kavrix::test::record()->screen.widgetState;
    const ws::WindowHandle window = s.mainClientWindow;
    const KeyboardReport report = run_with_person(
        server_->display(), strokes,
        [window](Display *) {
            ws::post_message(ws::Message{window, ws::MessageKind::Command, kMenuOkId, 0});
        },
        [] { wgfin(); });
    EXPECT_TRUE(report.allTaken);
    EXPECT_FALSE(report.fellBack) << "the menu's OK did not end the dialog";
    EXPECT_EQ(applied.load(), 1);
    EXPECT_EQ(resets.load(), 1);
    char text[257] = "";
    gwgtxt(field, text);
    EXPECT_STREQ(text, "x") << "keys after leaving the bar go to the field, and only those";
    EXPECT_FALSE(ws::is_window(window));
}

// The library's file dialog answered from the keyboard: a preset name or
// a pattern left in the name field is replaced by what is typed; Shift+Tab
// goes to the list, where the arrows choose, Tab goes back to the field and
// Return and Escape are Open and Cancel; after the box of a missing folder
// the field has the focus again.
TEST_F(X11KeyboardTest, TheFileDialogWorksFromTheKeyboard)
{
    const std::string folder = fs::canonical(dir()).string();
    fs::create_directory(dir() / "sub");
    for (const char *name : {"data.csv", "other.txt", "sub/b.txt"})
        std::ofstream(dir() / name) << "x";
    const std::string title = "Pick a file";
    const auto back_tab = key_stroke(title, XK_Tab, ShiftMask);
    struct Case {
        const char *name;
        std::string start;
        std::vector<Stroke> strokes;
        std::string chosen; // empty: cancelled
    };
    const Case cases[] = {
        {"a pattern typed over the preset name, then the list and Tab",
         folder + "/data.csv",
         {typed_text(title, "sub/*.txt"), key_stroke(title, XK_Return), back_tab,
          key_stroke(title, XK_Down), key_stroke(title, XK_Down), key_stroke(title, XK_Tab),
          key_stroke(title, XK_Return)},
         folder + "/sub/b.txt"},
        {"Return in the list opens the file selected",
         folder + "/",
         {back_tab, key_stroke(title, XK_Down), key_stroke(title, XK_Down),
          key_stroke(title, XK_Down), key_stroke(title, XK_Return)},
         folder + "/data.csv"},
        {"Escape in the list cancels", folder + "/", {back_tab, key_stroke(title, XK_Escape)}, ""},
        {"typing goes on after the box of a missing folder",
         folder + "/",
         {typed_text(title, "missing/x.csv"), key_stroke(title, XK_Return),
          wait_for_windows(title, 2), key_stroke(title, XK_Return), wait_for_windows(title, 1),
          typed_text(title, "c.csv"), key_stroke(title, XK_Return)},
         folder + "/c.csv"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Stroke> strokes{wait_for_windows(title, 1)};
        strokes.insert(strokes.end(), c.strokes.begin(), c.strokes.end());
        std::string answer;
        const KeyboardReport report = run_with_person(
            server_->display(), strokes, [&](Display *peer) { close_all_titled(peer, title); },
            [&] {
                char *text = dwgfil(title.c_str(), c.start.c_str(), "*.csv");
                answer = text != nullptr ? text : "(none)";
                std::free(text);
            });
        EXPECT_TRUE(report.allTaken);
        EXPECT_FALSE(report.fellBack) << "the dialog waited on after the keys";
        EXPECT_EQ(answer, c.chosen.empty() ? c.start : c.chosen);
        EXPECT_EQ(dwgerr(), c.chosen.empty() ? 1 : 0);
    }
}

// Tab moves the focus between the question's buttons, and Space or Return
// press the one that has it.
TEST_F(X11KeyboardTest, TheQuestionIsAnsweredWithTabAndSpace)
{
    swgtit("Question");
    const std::string title = "Question";
    struct Case {
        int defaultAnswer;
        std::vector<Stroke> strokes;
        int expected;
    };
    const Case cases[] = {
        {1, {key_stroke(title, XK_Tab), key_stroke(title, XK_space)}, 0},
        {0, {key_stroke(title, XK_Tab), key_stroke(title, XK_Return)}, 1},
        {1,
         {key_stroke(title, XK_Tab), key_stroke(title, XK_Tab, ShiftMask),
          key_stroke(title, XK_space)},
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "default " << c.defaultAnswer << ", " << c.strokes.size() << " keys");
        std::vector<Stroke> strokes{wait_for_windows(title, 1)};
        strokes.insert(strokes.end(), c.strokes.begin(), c.strokes.end());
        int answer = -2;
        const KeyboardReport report = run_with_person(
            server_->display(), strokes,
            [&](Display *peer) {
                for (Window window : shown_windows_titled(peer, title))
                    send_key(peer, window, XK_Return, 0);
            },
            [&] { answer = dwgbut("Sure?", c.defaultAnswer); });
        EXPECT_TRUE(report.allTaken);
        EXPECT_FALSE(report.fellBack) << "the keys did not answer the question";
        EXPECT_EQ(answer, c.expected);
    }
}

} // namespace kavrix::x11::test
