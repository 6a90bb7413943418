// Helpers of the controls' tests: a dialog window that records the
// notifications its controls send ("id:notice" lines), scripts run in a
// message loop that ends after their last step, and pixel counts of what a
// person sees of a window.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screen/controls/controls.h"
#include "screen/drawing/standard_look.h"
#include "screen/platform/windowing_fixture.h"

namespace kavrix::controls::test {

using windowing::Point;
using windowing::ScriptAction;
using windowing::WindowPicture;
namespace script = windowing::script;

inline std::string notice_name(int code)
{
    switch (code) {
    case notify::kClicked:
        return "clicked";
    case notify::kEditChange:
        return "change";
    case notify::kEditUpdate:
        return "update";
    case notify::kSetFocus:
        return "setfocus";
    case notify::kKillFocus:
        return "killfocus";
    case notify::kEditMaxText:
        return "maxtext";
    case notify::kSelectionChange:
        return "selchange";
    case notify::kDoubleClick:
        return "dblclk";
    case notify::kDropDown:
        return "dropdown";
    case notify::kCloseUp:
        return "closeup";
    default:
        return std::to_string(code);
    }
}

// What the dialog saw: notifications as "id:notice", scroll requests as
// "h:request:position" or "v:...", menu commands as "menu:id".
inline std::vector<std::string> &notices()
{
    static std::vector<std::string> lines;
    return lines;
}

// A test's own answers of the dialog's procedure, tried first; true when
// the message was taken.
inline std::function<bool(const windowing::Message &, std::intptr_t &)> &dialog_hook()
{
    static std::function<bool(const windowing::Message &, std::intptr_t &)> hook;
    return hook;
}

inline std::intptr_t dialog_procedure(const windowing::Message &message)
{
    std::intptr_t result = 0;
    if (dialog_hook() && dialog_hook()(message, result)) return result;
    using windowing::MessageKind;
    if (message.kind == MessageKind::Command) {
        if (message.source)
            notices().push_back(std::to_string(message.first) + ":" +
                                notice_name(static_cast<int>(message.second)));
        else
            notices().push_back("menu:" + std::to_string(message.first));
        return 0;
    }
    if (message.kind == MessageKind::HorizontalScroll ||
        message.kind == MessageKind::VerticalScroll) {
        notices().push_back(
            std::string(message.kind == MessageKind::HorizontalScroll ? "h:" : "v:") +
            std::to_string(message.first) + ":" + std::to_string(message.second));
        return 0;
    }
    return windowing::default_procedure(message);
}

// Notices of one kind only ("selchange", "clicked", ...).
inline std::vector<std::string> notices_of(const std::string &name)
{
    std::vector<std::string> found;
    for (const std::string &line : notices())
        if (line.size() > name.size() &&
            line.compare(line.size() - name.size(), name.size(), name) == 0 &&
            line[line.size() - name.size() - 1] == ':')
            found.push_back(line);
    return found;
}

class ControlsTest : public windowing::test::WindowingTest {
protected:
    void SetUp() override
    {
        WindowingTest::SetUp();
        register_controls();
        notices().clear();
        dialog_hook() = nullptr;
    }
    void TearDown() override
    {
        dialog_hook() = nullptr;
        WindowingTest::TearDown();
        notices().clear();
    }

    // A visible top-level window with a client area of the size, and an
    // optional menu bar.
    static WindowHandle open_dialog(int width = 320, int height = 240,
                                    windowing::MenuHandle menu = 0)
    {
        if (!windowing::window_class_exists("TestDialog"))
            windowing::register_window_class(
                windowing::WindowClass{"TestDialog", dialog_procedure});
        windowing::WindowParams params;
        params.className = "TestDialog";
        params.title = "dialog";
        params.style = windowing::kStyleOverlapped | windowing::kStyleVisible;
        params.menu = menu;
        const Rect frame = windowing::frame_for_client(params.style, menu != 0, width, height);
        params.x = 50;
        params.y = 40;
        params.width = frame.width();
        params.height = frame.height();
        return windowing::create_window(params);
    }

    // Runs the steps in a message loop that ends after the last one.
    static void run_script(std::vector<ScriptAction> actions)
    {
        actions.push_back(script::run([] { windowing::post_quit_message(0); }));
        windowing::install_script(std::move(actions));
        EXPECT_EQ(windowing::run_message_loop(), 0);
        const windowing::ScriptReport report = windowing::script_report();
        EXPECT_TRUE(report.errors.empty()) << report.errors.front();
        windowing::remove_script();
    }

    // Paints whatever waits to be painted.
    static void settle() { run_script({}); }
};

// The pixel of a picture; 0 outside.
inline std::uint32_t pixel_at(const WindowPicture &picture, int x, int y)
{
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return 0;
    return picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
}

// Pixels inside a box of the picture that the test accepts.
template <typename Accept>
int count_pixels(const WindowPicture &picture, const Rect &box, Accept accept)
{
    int n = 0;
    for (int y = std::max(0, box.top); y < std::min(picture.height, box.bottom); ++y)
        for (int x = std::max(0, box.left); x < std::min(picture.width, box.right); ++x)
            n += accept(picture.pixels[static_cast<std::size_t>(y) * picture.width + x]) ? 1 : 0;
    return n;
}

inline int ink(const WindowPicture &picture, const Rect &box)
{
    return count_pixels(picture, box, [](std::uint32_t p) {
        return ((p >> 16 & 255) + (p >> 8 & 255) + (p & 255)) < 3 * 96;
    });
}

inline int pixels_of(const WindowPicture &picture, const Rect &box, std::uint32_t colour)
{
    return count_pixels(picture, box, [colour](std::uint32_t p) { return p == colour; });
}

// A control's frame inside a picture of its top-level window's client area.
inline Rect box_of(WindowHandle control)
{
    const WindowHandle top = windowing::top_level_window(control);
    const Rect screen = windowing::screen_rect(control);
    const windowing::FrameParts parts = windowing::frame_parts(top);
    const Point origin = windowing::client_to_screen(top, Point{parts.shown.left, parts.shown.top});
    return Rect{screen.left - origin.x, screen.top - origin.y, screen.right - origin.x,
                screen.bottom - origin.y};
}

// The centre of a control, in its own client coordinates.
inline Point middle_of(WindowHandle control)
{
    const Rect client = windowing::client_rect(control);
    return Point{client.width() / 2, client.height() / 2};
}

// The height of a line of the standard font, as lists give their items.
inline int standard_line_height()
{
    drawing::DeviceContext dc = drawing::memory_context(nullptr);
    drawing::select_font(dc, drawing::standard_font());
    return drawing::text_metrics(dc).height;
}

// The colour of the standard look as the pictures hold it (0xRRGGBB).
inline std::uint32_t look(drawing::SystemColour which)
{
    return drawing::system_colour_rgb(which);
}

} // namespace kavrix::controls::test
