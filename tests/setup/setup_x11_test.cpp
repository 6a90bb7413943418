// The directory window on a virtual X server without a window manager: the
// X window shows the controls' picture, and a person at a second X
// connection answers it with X events, Return at once or a click into the
// field, typing and a click on OK. The welcome box is answered from the
// keyboard: Tab to Cancel and Space. On a desktop with a window manager a
// person types at the server's keyboard, where the keys go to the window
// that has the focus: into the field at once, Return and Escape in it, and
// into it again after an error box. The program as a container's first
// process ends on a signal at each of its windows.

#include <atomic>
#include <csignal>
#include <functional>
#include <optional>
#include <thread>

#include "setup_fixture.h"

#include "screen/x11/fake_input.h"
#include "screen/x11/idle_loop.h"
#include "screen/x11/window_manager.h"
#include "screen/x11/x11_peer.h"
#include "screen/x11/x11_presenter.h"
#include "screen/x11/xvfb_server.h"

namespace kavrix::setup::test {
namespace {

using x11::test::kIdleTimer;
using x11::test::look_whether_idle;
using x11::test::ScopedVariable;
using x11::test::wait_for_idle_loop;

// One step of the person: a click at a point of the window, or a key.
struct Gesture {
    ws::Point at;
    KeySym key = NoSymbol;
};

struct PersonReport {
    bool labelShown = false;
};

bool has_ink_inside(const std::vector<std::uint32_t> &pixels, int width, const ws::Rect &box)
{
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            if (at < pixels.size() && (pixels[at] & 0xFF) < 64 && (pixels[at] >> 8 & 0xFF) < 64)
                return true;
        }
    return false;
}

// The viewable X window with the setup's title that shows the label's
// text, 0 while there is none (the window of an earlier run may still be
// going away).
Window window_showing_label(Display *peer, const ws::Rect &label)
{
    for (Window window : x11::test::top_level_windows(peer)) {
        XWindowAttributes attributes{};
        if (x11::test::text_property(peer, window, "_NET_WM_NAME") != kSetupTitle ||
            !XGetWindowAttributes(peer, window, &attributes) || attributes.map_state != IsViewable)
            continue;
        if (has_ink_inside(
                x11::test::read_pixels(peer, window, attributes.width, attributes.height),
                attributes.width, label))
            return window;
    }
    return 0;
}

// A person who finds the run still going closes its windows until it has
// ended, so that a failing test does not wait for ever; then leaves.
void close_setup_windows(Display *peer, const std::atomic<bool> &done)
{
    if (peer)
        kavrix::test::wait_until([&] {
            if (const Window shown = x11::test::window_titled(peer, kSetupTitle))
                x11::test::send_close(peer, shown);
            return done.load();
        });
    x11::test::close_peer(peer);
}

// Waits for the window to show the label, then takes the steps, each once
// the loop has taken the one before, as a person who sees it taken: a key
// goes to the window that has the focus when the library reads it. When
// the label does not show, or the run has not ended once the steps had
// their time, the person closes the window, so that a failing test does
// not wait for ever.
void answer_directory_window(const std::string &display, const std::vector<Gesture> &gestures,
                             const ws::Rect &label, const std::atomic<bool> &done,
                             PersonReport &report)
{
    Display *peer = x11::test::open_peer(display);
    Window window = 0;
    if (peer)
        kavrix::test::wait_until([&] {
            window = window_showing_label(peer, label);
            return window != 0;
        });
    report.labelShown = window != 0;
    for (const Gesture &gesture : window ? gestures : std::vector<Gesture>{}) {
        wait_for_idle_loop(done);
        if (gesture.key != NoSymbol) {
            x11::test::send_key(peer, window, gesture.key, 0);
        } else {
            x11::test::send_button(peer, window, Button1, true, gesture.at.x, gesture.at.y);
            x11::test::send_button(peer, window, Button1, false, gesture.at.x, gesture.at.y);
        }
    }
    if (window) kavrix::test::wait_until([&] { return done.load(); });
    if (peer && !done) {
        const Window shown = x11::test::window_titled(peer, kSetupTitle);
        if (shown) x11::test::send_close(peer, shown);
    }
    x11::test::close_peer(peer);
}

// The setup's windows on the suite's X server (Server: WithXvfbServer or
// WithManagedDesktop), through the X11 presenter.
template <template <class> class Server> class SetupOnDisplay : public Server<SetupTest> {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        ASSERT_TRUE(this->started_) << this->display_problem();
        display_.emplace("DISPLAY", this->server_->display().c_str());
        headless_.emplace(x11::kHeadlessVariable, nullptr);
        ASSERT_TRUE(x11::select_presenter(true));
    }
    void TearDown() override
    {
        ws::set_presenter(nullptr);
        headless_.reset();
        display_.reset();
        SetupTest::TearDown();
    }

    std::optional<ScopedVariable> display_;
    std::optional<ScopedVariable> headless_;
};

class SetupX11Test : public SetupOnDisplay<x11::test::WithXvfbServer> {};

TEST_F(SetupX11Test, APersonChoosesTheDirectoryThroughXEvents)
{
    // Client points of the window's controls, in its layout units.
    const LayoutUnits u = setup_layout_units();
    const ws::Rect label{3 * u.charWidth, 2 * u.lineHeight, 20 * u.charWidth,
                         2 * u.lineHeight + 3 * u.lineHeight / 2};
    const ws::Point field{3 * u.charWidth + 4, 4 * u.lineHeight + 4};
    const ws::Point ok{6 * u.charWidth + 5, 7 * u.lineHeight + 5};
    struct Case {
        const char *name;
        std::vector<Gesture> gestures;
        std::string chosen;
    } const cases[] = {
        {"Return right away", {{{}, XK_Return}}, install_dir()},
        {"typing and OK", {{field}, {{}, XK_End}, {{}, XK_2}, {ok}}, install_dir() + "2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> done{false};
        PersonReport report;
        std::thread person(answer_directory_window, server_->display(), std::cref(c.gestures),
                           std::cref(label), std::cref(done), std::ref(report));
        ws::set_timer(0, kIdleTimer, 5, look_whether_idle);
        const std::optional<std::string> chosen = ask_install_dir(install_dir(), {});
        ws::kill_timer(0, kIdleTimer);
        done = true;
        person.join();
        EXPECT_TRUE(report.labelShown) << "no X window with the setup's title shows the label";
        EXPECT_EQ(chosen.value_or("(cancelled)"), c.chosen);
    }
}

// Tab moves the welcome box's focus from OK to Cancel, and Space presses
// Cancel: the setup ends without asking for a directory. A box still there
// once the keys had their time is closed (its Cancel, too), which the report
// tells.
void cancel_welcome_with_keys(const std::string &display, const std::atomic<bool> &done,
                              bool &fellBack)
{
    Display *peer = x11::test::open_peer(display);
    const Window box = peer ? x11::test::find_by_title(peer, kSetupTitle) : 0;
    for (const KeySym key : box ? std::vector<KeySym>{XK_Tab, XK_space} : std::vector<KeySym>{}) {
        wait_for_idle_loop(done);
        x11::test::send_key(peer, box, key, 0);
    }
    kavrix::test::wait_until([&] { return done.load(); });
    fellBack = !done;
    close_setup_windows(peer, done);
}

TEST_F(SetupX11Test, APersonCancelsTheWelcomeBoxWithTabAndSpace)
{
    const SetupOptions options =
        options_for(make_distribution({{"file", "lib/libdemo.so.1.0", "L"}}), install_dir());
    std::atomic<bool> done{false};
    bool fellBack = false;
    std::thread person(cancel_welcome_with_keys, server_->display(), std::cref(done),
                       std::ref(fellBack));
    ws::set_timer(0, kIdleTimer, 5, look_whether_idle);
    const int code = run_setup(options);
    ws::kill_timer(0, kIdleTimer);
    done = true;
    person.join();
    EXPECT_FALSE(fellBack) << "Tab and Space did not answer the box";
    EXPECT_EQ(code, kExitDone);
    EXPECT_FALSE(std::filesystem::exists(install_dir())) << "nothing was installed";
}

// The viewable top-level X window of the window class (of the layer: the
// class part of WM_CLASS); 0 while there is none.
Window shown_window_of_class(Display *peer, const std::string &windowClass)
{
    for (Window window : x11::test::top_level_windows(peer)) {
        XWindowAttributes attributes{};
        XClassHint hint{};
        if (!XGetWindowAttributes(peer, window, &attributes) ||
            attributes.map_state != IsViewable || !XGetClassHint(peer, window, &hint))
            continue;
        const bool found = hint.res_class && windowClass == hint.res_class;
        XFree(hint.res_name);
        XFree(hint.res_class);
        if (found) return window;
    }
    return 0;
}

// `docker stop` on a setup that shows a window: SIGTERM (or SIGINT, SIGHUP)
// sent from outside to the first process of a PID namespace, which the
// kernel drops there while the signal's action is the default, ends the run
// at each of its windows with 128 + the signal, and its windows go.
TEST_F(SetupX11Test, ASignalEndsTheSetupOfAContainerAtEachWindow)
{
    const std::filesystem::path dist = make_distribution({{"file", "lib/libdemo.so.1.0", "L"}});
    const std::string boxClass = "KavrixMessageBox";
    enum class At { WelcomeBox, DirectoryWindow, FinalBox };
    struct Case {
        const char *name;
        At at;
        int signal;
    } const cases[] = {
        {"SIGTERM at the welcome box", At::WelcomeBox, SIGTERM},
        {"SIGINT at the directory window", At::DirectoryWindow, SIGINT},
        {"SIGHUP at the directory window", At::DirectoryWindow, SIGHUP},
        {"SIGTERM at the final box", At::FinalBox, SIGTERM},
    };
    const std::filesystem::path output = dir() / "setup.out";
    Display *peer = x11::test::open_peer(server_->display());
    ASSERT_TRUE(peer);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(install_dir());
        {
            FirstProcess setup({"--source", dist.string(), "--prefix", install_dir()}, output);
            ASSERT_TRUE(setup.started());
            // Return presses OK, the welcome box's default button, and takes the
            // preset directory in the directory window.
            Window shown = 0;
            const auto show = [&](const std::string &windowClass, const std::string &printed) {
                kavrix::test::wait_until([&] {
                    if (contents_of(output).find(printed) == std::string::npos) return false;
                    shown = shown_window_of_class(peer, windowClass);
                    return shown != 0 || setup.ended();
                });
                return shown;
            };
            show(boxClass, "");
            if (c.at != At::WelcomeBox && shown) {
                x11::test::send_key(peer, shown, XK_Return, 0);
                show("instdir", "");
            }
            if (c.at == At::FinalBox && shown) {
                x11::test::send_key(peer, shown, XK_Return, 0);
                // The final text goes to standard output before the box shows.
                show(boxClass, "The installation of KAVRIX");
            }
            ASSERT_NE(shown, 0u) << "the window did not show: " << contents_of(output);
            ::kill(setup.pid(), c.signal);
            EXPECT_TRUE(kavrix::test::wait_until([&] { return setup.ended(); }))
                << "the run went on";
            EXPECT_EQ(setup.status(), 128 + c.signal) << contents_of(output);
        }
        EXPECT_EQ(x11::test::find_by_title(peer, kSetupTitle, true), 0u);
    }
    x11::test::close_peer(peer);
}

// One step of a person at the desktop, given the directory window.
using DeskStep = std::function<void(Display *peer, Window directory)>;

// The window that has the keyboard focus when it carries the title, else 0.
Window focused_window_titled(Display *peer, const std::string &title)
{
    const Window focus = x11::test::focus_window(peer);
    return x11::test::text_property(peer, focus, "_NET_WM_NAME") == title ? focus : 0;
}

Window focused_setup_window(Display *peer)
{
    return focused_window_titled(peer, kSetupTitle);
}

// Waits for the directory window to have the keyboard focus, then takes the
// steps, each once the loop has taken the one before. When the run has not
// ended once the steps had their time, the person closes what the setup
// shows, which the report tells.
void act_at_desktop(const std::string &display, const std::vector<DeskStep> &steps,
                    const std::atomic<bool> &done, bool &fellBack)
{
    Display *peer = x11::test::open_peer(display);
    Window directory = 0;
    if (peer)
        kavrix::test::wait_until([&] {
            directory = focused_setup_window(peer);
            return directory != 0;
        });
    for (const DeskStep &step : directory ? steps : std::vector<DeskStep>{}) {
        wait_for_idle_loop(done);
        step(peer, directory);
    }
    if (directory) kavrix::test::wait_until([&] { return done.load(); });
    fellBack = !done;
    close_setup_windows(peer, done);
}

DeskStep keys(std::vector<KeySym> pressed)
{
    return [pressed](Display *peer, Window) {
        for (const KeySym key : pressed) x11::test::press_key(peer, key);
    };
}

DeskStep text(std::string typed)
{
    return [typed](Display *peer, Window) { x11::test::type_text(peer, typed); };
}

DeskStep click(ws::Point at)
{
    return [at](Display *peer, Window directory) {
        int x = 0, y = 0;
        x11::test::screen_position(peer, directory, x, y);
        x11::test::click_at(peer, x + at.x, y + at.y);
    };
}

// Return, once a box with the caption has the focus, and once the directory
// window has it again afterwards: the keys a person sends next go to it.
DeskStep answer_box_with_return(std::string caption = kSetupTitle)
{
    return [caption](Display *peer, Window directory) {
        kavrix::test::wait_until([&] {
            const Window focus = focused_window_titled(peer, caption);
            return focus != 0 && focus != directory;
        });
        x11::test::press_key(peer, XK_Return);
        kavrix::test::wait_until([&] { return x11::test::focus_window(peer) == directory; });
    };
}

// Ctrl+A: the field's whole text is selected, and typing replaces it.
DeskStep select_all()
{
    return [](Display *peer, Window) { x11::test::press_key(peer, XK_a, {XK_Control_L}); };
}

// The texts of the message boxes with the caption that the loop's thread
// showed, noted by a timer of that thread (kBoxTimer, calling note_box_text).
constexpr int kBoxTimer = 4245;
constexpr const char *kFolderCaption = "Kavrix Setup";
std::vector<std::string> boxTexts;

void note_box_text(ws::WindowHandle, int)
{
    const std::string text = ws::message_box_text(ws::find_window("", kFolderCaption));
    if (!text.empty() && (boxTexts.empty() || boxTexts.back() != text)) boxTexts.push_back(text);
}

class SetupDesktopTest : public SetupOnDisplay<x11::test::WithManagedDesktop> {};

TEST_F(SetupDesktopTest, APersonTypesIntoTheFieldWithoutClicking)
{
    const LayoutUnits u = setup_layout_units();
    const ws::Point field{3 * u.charWidth + 4, 4 * u.lineHeight + 4};
    const ws::Point ok{6 * u.charWidth + 5, 7 * u.lineHeight + 5};
    struct Case {
        const char *name;
        std::string preset;
        std::vector<DeskStep> steps;
        std::optional<std::string> chosen;
    } const cases[] = {
        {"typing at once, then Return",
         install_dir(),
         {text("2"), keys({XK_Return})},
         install_dir() + "2"},
        {"Escape", install_dir(), {keys({XK_Escape})}, std::nullopt},
        {"Return after a click into the field",
         install_dir(),
         {click(field), keys({XK_End}), text("3"), keys({XK_Return})},
         install_dir() + "3"},
        // OK had the focus last, before the box.
        {"typing on after the box of a refused directory",
         "x",
         {click(ok), answer_box_with_return(), keys({XK_BackSpace}), text(install_dir()),
          keys({XK_Return})},
         install_dir()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> done{false};
        bool fellBack = false;
        std::thread person(act_at_desktop, server_->display(), std::cref(c.steps), std::cref(done),
                           std::ref(fellBack));
        ws::set_timer(0, kIdleTimer, 5, look_whether_idle);
        const std::optional<std::string> chosen = ask_install_dir(c.preset, {});
        ws::kill_timer(0, kIdleTimer);
        done = true;
        person.join();
        EXPECT_FALSE(fellBack) << "the keys did not answer the window";
        EXPECT_EQ(chosen, c.chosen);
        // The next case's person must not find this window.
        Display *peer = x11::test::open_peer(server_->display());
        x11::test::find_by_title(peer, kSetupTitle, true);
        x11::test::close_peer(peer);
    }
}

// A directory whose folders cannot be made or written into is named in a
// box under its own caption, and then the directory window has the keyboard
// focus again, in its field, where the person chooses another directory:
// Return on another user's folder (an ordinary user's on the preset), and on
// a directory whose parent is missing. The person runs without the
// administrator's rights, as an ordinary user does.
TEST_F(SetupDesktopTest, APersonChoosesAnotherDirectoryAfterARefusedFolder)
{
    const std::filesystem::path theirs = dir() / "theirs";
    std::filesystem::create_directories(theirs / KAVRIX_SETUP_SYSCONFDIR);
    std::filesystem::permissions(theirs / KAVRIX_SETUP_SYSCONFDIR, std::filesystem::perms(0555));
    const std::vector<DeskStep> steps = {keys({XK_Return}), answer_box_with_return(kFolderCaption),
                                         select_all(), text(install_dir()), keys({XK_Return})};
    struct Case {
        const char *name;
        std::string preset;
        std::string box;
    } const cases[] = {
        {"another user's folder", theirs.string(),
         "Cannot write into directory " + (theirs / KAVRIX_SETUP_SYSCONFDIR).string() +
             ": Permission denied"},
        {"a missing parent", (dir() / "missing/inst").string(),
         "Cannot create directory " + (dir() / "missing/inst").string() +
             ": No such file or directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(install_dir());
        boxTexts.clear();
        std::atomic<bool> done{false};
        bool fellBack = false;
        std::optional<std::string> chosen;
        without_administrator_rights([&] {
            std::thread person(act_at_desktop, server_->display(), std::cref(steps),
                               std::cref(done), std::ref(fellBack));
            ws::set_timer(0, kIdleTimer, 5, look_whether_idle);
            ws::set_timer(0, kBoxTimer, 5, note_box_text);
            chosen = ask_install_dir(c.preset, {});
            ws::kill_timer(0, kBoxTimer);
            ws::kill_timer(0, kIdleTimer);
            done = true;
            person.join();
        });
        EXPECT_FALSE(fellBack) << "the keys did not answer the window";
        EXPECT_EQ(chosen, install_dir());
        EXPECT_EQ(boxTexts, std::vector<std::string>{c.box});
        EXPECT_TRUE(std::filesystem::is_directory(install_dir() + "/" KAVRIX_SETUP_SYSCONFDIR));
        Display *peer = x11::test::open_peer(server_->display());
        x11::test::find_by_title(peer, kSetupTitle, true);
        x11::test::close_peer(peer);
    }
    std::filesystem::permissions(theirs / KAVRIX_SETUP_SYSCONFDIR, std::filesystem::perms(0755));
}

} // namespace
} // namespace kavrix::setup::test
