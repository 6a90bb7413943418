// Scroll bars, as controls and as a window's own: presses on the arrows, the
// track and the thumb become the requests a person means, ending with
// EndScroll; scripted requests reach the parent; the thumb shows the
// position the parent keeps; a window's bars take the presses over a child
// beneath them, and a press ends with its release whoever takes it.

#include "controls_fixture.h"

namespace kavrix::controls::test {
namespace {

using windowing::ScrollBar;
using windowing::ScrollRequest;

// A parent that keeps the position of its scroll-bar controls as a scale's
// window procedure does: lines of 1, pages of 10, thumbs where they go.
bool keep_positions(const windowing::Message &message, std::intptr_t &)
{
    if ((message.kind != MessageKind::HorizontalScroll &&
         message.kind != MessageKind::VerticalScroll) ||
        !message.source)
        return false;
    notices().push_back(std::string(message.kind == MessageKind::HorizontalScroll ? "h:" : "v:") +
                        std::to_string(message.first) + ":" + std::to_string(message.second));
    const windowing::ScrollState state =
        windowing::scroll_state(message.source, ScrollBar::Control);
    int position = state.position;
    switch (static_cast<ScrollRequest>(message.first)) {
    case ScrollRequest::LineBack:
        position -= 1;
        break;
    case ScrollRequest::LineForward:
        position += 1;
        break;
    case ScrollRequest::PageBack:
        position -= 10;
        break;
    case ScrollRequest::PageForward:
        position += 10;
        break;
    case ScrollRequest::ThumbTrack:
    case ScrollRequest::ThumbPosition:
        position = static_cast<int>(message.second);
        break;
    default:
        return true;
    }
    windowing::set_scroll_position(message.source, ScrollBar::Control, position);
    return true;
}

std::string request(char bar, ScrollRequest r, int position = 0)
{
    return std::string(1, bar) + ":" + std::to_string(static_cast<int>(r)) + ":" +
           std::to_string(position);
}

class ScrollBarTest : public ControlsTest {
protected:
    WindowHandle open_bar(std::uint32_t style, const Rect &frame)
    {
        dialog_hook() = keep_positions;
        dialog_ = open_dialog();
        const WindowHandle bar = create_control(kScrollBarClass, "", style, frame, dialog_, 6);
        windowing::set_scroll_range(bar, ScrollBar::Control, 0, 100);
        return bar;
    }
    WindowHandle dialog_ = 0;
};

TEST_F(ScrollBarTest, PressesOnArrowsTrackAndThumbAskTheParent)
{
    // 217 wide: arrows of 17, a track of 183 with a thumb of 17.
    const WindowHandle bar = open_bar(kScrollBarHorizontal, Rect{10, 10, 227, 27});
    run_script({script::click(bar, Point{210, 8}), script::click(bar, Point{150, 8}),
                script::click(bar, Point{5, 8})});
    EXPECT_EQ(notices(), (std::vector<std::string>{request('h', ScrollRequest::LineForward, 0),
                                                   request('h', ScrollRequest::EndScroll),
                                                   request('h', ScrollRequest::PageForward, 1),
                                                   request('h', ScrollRequest::EndScroll),
                                                   request('h', ScrollRequest::LineBack, 11),
                                                   request('h', ScrollRequest::EndScroll)}));
    EXPECT_EQ(windowing::scroll_state(bar, ScrollBar::Control).position, 10);
    notices().clear();
    // The thumb at position 10 starts 17 + 10 * 166 / 100 = 33 pixels in;
    // dragged by 83 pixels it stands for position 60.
    run_script({script::drag(bar, Point{40, 8}, Point{123, 8})});
    ASSERT_GE(notices().size(), 3u);
    EXPECT_EQ(notices()[notices().size() - 2], request('h', ScrollRequest::ThumbPosition, 60));
    EXPECT_EQ(notices().back(), request('h', ScrollRequest::EndScroll));
    EXPECT_EQ(notices().front().rfind("h:5:", 0), 0u) << "ThumbTrack while it moves";
    EXPECT_EQ(windowing::scroll_state(bar, ScrollBar::Control).position, 60);
}

TEST_F(ScrollBarTest, AScriptedRequestAndTheKeysReachTheParent)
{
    const WindowHandle bar = open_bar(kScrollBarVertical, Rect{10, 10, 27, 150});
    windowing::set_focus(bar);
    run_script({script::scroll(bar, ScrollBar::Vertical, ScrollRequest::ThumbPosition, 42),
                script::key(windowing::key::kDown, 0, bar)});
    EXPECT_EQ(notices(), (std::vector<std::string>{request('v', ScrollRequest::ThumbPosition, 42),
                                                   request('v', ScrollRequest::LineForward, 42),
                                                   request('v', ScrollRequest::EndScroll)}));
    EXPECT_EQ(windowing::scroll_state(bar, ScrollBar::Control).position, 43);
}

TEST_F(ScrollBarTest, TheThumbShowsThePositionAndAnEmptyRangeGreysTheBar)
{
    const WindowHandle bar = open_bar(kScrollBarHorizontal, Rect{10, 10, 227, 27});
    settle();
    const Rect box = box_of(bar);
    const std::uint32_t track = look(drawing::SystemColour::ScrollTrack);
    auto thumb_left = [&] {
        const WindowPicture picture = windowing::window_picture(dialog_);
        for (int x = box.left + 17; x < box.right - 17; ++x)
            if (pixel_at(picture, x, box.top + 8) != track) return x - box.left;
        return -1;
    };
    EXPECT_EQ(thumb_left(), 17);
    windowing::set_scroll_position(bar, ScrollBar::Control, 100);
    settle();
    EXPECT_EQ(thumb_left(), 217 - 17 - 17) << "the layer's new position shows at the next paint";
    windowing::set_scroll_range(bar, ScrollBar::Control, 0, 0);
    settle();
    EXPECT_EQ(thumb_left(), -1) << "no thumb";
    run_script({script::click(bar, Point{210, 8})});
    EXPECT_TRUE(notices().empty()) << "nothing to scroll";
}

TEST_F(ScrollBarTest, AWindowsOwnBarsAskTheWindowItselfAndShowInItsFrame)
{
    const WindowHandle dialog = open_dialog();
    windowing::set_window_style(dialog, windowing::window_style(dialog) |
                                            windowing::kStyleVerticalScroll |
                                            windowing::kStyleHorizontalScroll);
    windowing::set_scroll_range(dialog, ScrollBar::Vertical, 0, 50);
    windowing::set_scroll_range(dialog, ScrollBar::Horizontal, 0, 0);
    const windowing::FrameParts parts = windowing::frame_parts(dialog);
    ASSERT_FALSE(parts.verticalBar.empty());
    run_script(
        {script::click(dialog, Point{parts.verticalBar.left + 8, parts.verticalBar.bottom - 8}),
         script::click(dialog, Point{parts.horizontalBar.right - 8, parts.horizontalBar.top + 8})});
    EXPECT_EQ(notices(), (std::vector<std::string>{request('v', ScrollRequest::LineForward, 0),
                                                   request('v', ScrollRequest::EndScroll)}))
        << "the horizontal bar has nothing to scroll";
    const WindowPicture picture = windowing::window_picture(dialog);
    EXPECT_EQ(picture.width, parts.shown.width());
    EXPECT_EQ(picture.width, parts.client.width() +
                                 windowing::screen_metric(windowing::Metric::VerticalScrollWidth));
    EXPECT_GT(pixels_of(picture,
                        Rect{parts.verticalBar.left, 0, picture.width, parts.client.height()},
                        look(drawing::SystemColour::ScrollTrack)),
              100);
}

// A child reaching under its parent's own bars (the inner window of a
// scrolled main widget, a table's cells) is hidden there: presses on the
// arrows, the track and the thumb scroll and reach nothing beneath.
TEST_F(ScrollBarTest, PressesOnAWindowsBarsReachNoChildBeneathThem)
{
    const WindowHandle dialog = open_dialog();
    windowing::set_window_style(dialog, windowing::window_style(dialog) |
                                            windowing::kStyleVerticalScroll |
                                            windowing::kStyleHorizontalScroll);
    const windowing::FrameParts parts = windowing::frame_parts(dialog);
    const Rect v = parts.verticalBar, h = parts.horizontalBar;
    create_control(kButtonClass, "beneath", kButtonPush,
                   Rect{0, 0, parts.client.right + 40, parts.client.bottom + 40}, dialog, 7);
    run_script({script::click(dialog, Point{v.left + 8, v.bottom - 8}),
                script::click(dialog, Point{v.left + 8, v.top + v.height() / 2}),
                script::drag(dialog, Point{v.left + 8, v.top + 20}, Point{v.left + 8, v.top + 60}),
                script::click(dialog, Point{h.right - 8, h.top + 8})});
    const std::vector<std::string> &n = notices();
    EXPECT_TRUE(notices_of("clicked").empty());
    ASSERT_GE(n.size(), 9u) << ::testing::PrintToString(n);
    EXPECT_EQ(std::vector<std::string>(n.begin(), n.begin() + 4),
              (std::vector<std::string>{request('v', ScrollRequest::LineForward, 0),
                                        request('v', ScrollRequest::EndScroll),
                                        request('v', ScrollRequest::PageForward, 0),
                                        request('v', ScrollRequest::EndScroll)}));
    EXPECT_EQ(n[4].rfind("v:5:", 0), 0u) << "ThumbTrack while it moves";
    EXPECT_EQ(n[n.size() - 4].rfind("v:4:", 0), 0u) << "ThumbPosition when it is let go";
    EXPECT_EQ(std::vector<std::string>(n.end() - 3, n.end()),
              (std::vector<std::string>{request('v', ScrollRequest::EndScroll),
                                        request('h', ScrollRequest::LineForward, 0),
                                        request('h', ScrollRequest::EndScroll)}));
}

// Takes and dispatches what waits, as swgval and doevnt do in a callback.
void take_what_waits()
{
    windowing::Message message;
    while (windowing::peek_message(message, true)) {
        if (message.kind == MessageKind::Quit) {
            windowing::post_quit_message(static_cast<int>(message.first));
            return;
        }
        windowing::translate_message(message);
        windowing::dispatch_message(message);
    }
}

// A routine that a request runs may take what waits in the queue, the
// release of the press among it: the press has then ended, and the
// person's next click goes to its own window instead of ending the press.
TEST_F(ScrollBarTest, AReleaseTakenByTheRoutineOfARequestEndsThePress)
{
    const WindowHandle bar = open_bar(kScrollBarHorizontal, Rect{10, 10, 227, 27});
    const WindowHandle next =
        create_control(kButtonClass, "next", kButtonPush, Rect{10, 40, 110, 65}, dialog_, 7);
    dialog_hook() = [](const windowing::Message &message, std::intptr_t &result) {
        if (!keep_positions(message, result)) return false;
        if (message.first != static_cast<int>(ScrollRequest::EndScroll)) take_what_waits();
        return true;
    };
    // The thumb at position 1 starts 17 + 166 / 100 = 18 pixels in; taken 4
    // pixels into it and let go at 104 it starts at 100: position 50.
    run_script({script::click(bar, Point{210, 8}), script::click(next, Point{5, 5}),
                script::drag(bar, Point{22, 8}, Point{104, 8}), script::click(next, Point{5, 5})});
    EXPECT_EQ(notices_of("clicked").size(), 2u) << ::testing::PrintToString(notices());
    ASSERT_GE(notices().size(), 6u);
    EXPECT_EQ(std::vector<std::string>(notices().begin(), notices().begin() + 3),
              (std::vector<std::string>{request('h', ScrollRequest::LineForward, 0),
                                        request('h', ScrollRequest::EndScroll), "7:clicked"}));
    EXPECT_EQ(std::vector<std::string>(notices().end() - 3, notices().end()),
              (std::vector<std::string>{request('h', ScrollRequest::ThumbPosition, 50),
                                        request('h', ScrollRequest::EndScroll), "7:clicked"}))
        << "the thumb where the button was let go";
    EXPECT_EQ(windowing::scroll_state(bar, ScrollBar::Control).position, 50);
}

} // namespace
} // namespace kavrix::controls::test
