// Pictures of windows: what a child presents shows inside its parent's
// picture, clipped to the parent's client area, with the border the layer
// draws; hidden, moved and destroyed children leave the picture, and the
// presenter is handed the picture of the top-level window after each
// change. A press in a child is told to its ancestors first.

#include "windowing_fixture.h"

#include "screen/drawing/drawing_layer.h"

namespace kavrix::windowing {
namespace {

using test::journal_of;

// The pictures the presenter was handed, by window.
std::map<WindowHandle, WindowPicture> &presented()
{
    static std::map<WindowHandle, WindowPicture> pictures;
    return pictures;
}

void keep_presented(WindowHandle window, const PresenterImage &image)
{
    presented()[window] = WindowPicture{test::shown_pixels(image), image.width, image.height};
}

// What a presenter that takes parts was handed, in order: "whole WxH" or
// "part left,top,right,bottom".
std::vector<std::string> &handed()
{
    static std::vector<std::string> lines;
    return lines;
}

void keep_whole(WindowHandle window, const PresenterImage &image)
{
    keep_presented(window, image);
    handed().push_back("whole " + std::to_string(image.width) + "x" + std::to_string(image.height));
}

// Pastes the part into the picture kept, as a presenter with pixels of its
// own would.
bool keep_part(WindowHandle window, int width, int height, Point at, const PresenterImage &part)
{
    auto found = presented().find(window);
    if (found == presented().end() || found->second.width != width ||
        found->second.height != height)
        return false;
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            found->second.pixels[static_cast<std::size_t>(at.y + y) * width + at.x + x] =
                part.pixels[static_cast<std::ptrdiff_t>(y) * part.rowPixels + x];
    handed().push_back("part " + std::to_string(at.x) + "," + std::to_string(at.y) + "," +
                       std::to_string(at.x + part.width) + "," +
                       std::to_string(at.y + part.height));
    return true;
}

class WindowPicturesTest : public test::WindowingTest {
protected:
    void SetUp() override
    {
        WindowingTest::SetUp();
        presented().clear();
        handed().clear();
        presenter_ = headless_presenter;
        presenter_.name = "keeper";
        presenter_.present = keep_presented;
        set_presenter(&presenter_);
    }
    void TearDown() override
    {
        set_presenter(nullptr);
        WindowingTest::TearDown();
        presented().clear();
    }

    // Presents a window's whole client area in one colour.
    static void present_colour(WindowHandle window, std::uint32_t colour)
    {
        const Rect client = client_rect(window);
        std::vector<std::uint32_t> pixels(
            static_cast<std::size_t>(client.width()) * client.height(), colour);
        present_window(
            window, PresenterImage{pixels.data(), client.width(), client.height(), client.width()});
    }

    Presenter presenter_{};
};

std::uint32_t at(const WindowPicture &picture, int x, int y)
{
    return picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
}

TEST_F(WindowPicturesTest, ChildrenShowInTheirParentsPictureClippedToIt)
{
    const WindowHandle top = test::open_recorder("top");
    const Rect client = client_rect(top);
    const WindowHandle inside = test::open_recorder("inside", top, kStyleVisible);
    move_window(inside, 10, 10, 50, 40);
    const WindowHandle over = test::open_recorder("over", top, kStyleVisible | kStyleBorder);
    move_window(over, client.width() - 20, 20, 60, 30); // reaches beyond the right edge
    present_colour(top, 0x0000FF);
    present_colour(inside, 0xFF0000);
    present_colour(over, 0x00FF00);
    const WindowPicture picture = presented()[top];
    ASSERT_EQ(picture.width, client.width());
    EXPECT_EQ(at(picture, 5, 5), 0x0000FFu);
    EXPECT_EQ(at(picture, 10, 10), 0xFF0000u);
    EXPECT_EQ(at(picture, 59, 49), 0xFF0000u);
    EXPECT_EQ(at(picture, 60, 50), 0x0000FFu);
    EXPECT_EQ(at(picture, client.width() - 20, 20), 0x646464u) << "the border of a child with one";
    EXPECT_EQ(at(picture, client.width() - 1, 30), 0x00FF00u);
    EXPECT_TRUE(presented().count(inside) == 0) << "only top-level windows reach the presenter";
    show_window(inside, ShowCommand::Hide);
    EXPECT_EQ(at(presented()[top], 20, 20), 0x0000FFu) << "a hidden child leaves the picture";
    show_window(inside, ShowCommand::Show);
    move_window(inside, 100, 10, 50, 40);
    EXPECT_EQ(at(presented()[top], 20, 20), 0x0000FFu);
    EXPECT_EQ(at(presented()[top], 100, 10), 0xFF0000u) << "it moved";
    destroy_window(over);
    EXPECT_EQ(at(presented()[top], client.width() - 1, 30), 0x0000FFu);
    EXPECT_EQ(window_picture(top).pixels, presented()[top].pixels) << "the same picture on demand";
    const Rect frame = window_rect(top);
    move_window(top, frame.left, frame.top, frame.width() + 40, frame.height());
    EXPECT_EQ(presented()[top].width, client.width() + 40) << "a resize shows at once";
    EXPECT_EQ(at(presented()[top], 100, 10), 0xFF0000u) << "with the children";
    EXPECT_EQ(client_picture(inside).width, 50);
}

TEST_F(WindowPicturesTest, AWindowThatNeverPresentedShowsItsClassBackground)
{
    if (!window_class_exists("TestPink")) {
        WindowClass pink{"TestPink", default_procedure};
        pink.background = 0xFFC0C0;
        register_window_class(pink);
    }
    WindowParams params;
    params.className = "TestPink";
    params.style = kStyleOverlapped | kStyleVisible;
    params.width = 200;
    params.height = 100;
    const WindowHandle window = create_window(params);
    const WindowPicture picture = window_picture(window);
    ASSERT_GT(picture.width, 0);
    EXPECT_EQ(at(picture, picture.width / 2, picture.height / 2), 0xFFC0C0u);
    EXPECT_EQ(client_picture(window).width, 0);
}

// A window's pixels are lent to be drawn on where they are and come back
// as its picture; while they are out the window has none and the presenter
// is shown nothing of the thread's windows, but every change made meanwhile
// shows once they are back. Pixels of another size than the client area's
// are not lent.
TEST_F(WindowPicturesTest, LentPixelsComeBackAsThePicture)
{
    constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;
    const WindowHandle top = test::open_recorder("top");
    const WindowHandle child = test::open_recorder("child", top, kStyleVisible);
    const WindowHandle other = test::open_recorder("other", top, kStyleVisible);
    move_window(child, 10, 10, 40, 30);
    move_window(other, 100, 10, 20, 20);
    drawing::Surface surface;
    EXPECT_FALSE(lend_window_surface(child, surface)) << "nothing presented yet";
    present_colour(child, kBlue);
    presented().clear();
    ASSERT_TRUE(lend_window_surface(child, surface));
    ASSERT_EQ(surface.width, 40);
    ASSERT_EQ(surface.height, 30);
    EXPECT_EQ(drawing::surface_pixel(surface, 39, 29), drawing::rgb(0, 0, 255));
    EXPECT_EQ(client_picture(child).width, 0) << "lent";
    drawing::DeviceContext dc = drawing::memory_context(&surface);
    drawing::set_pixel(dc, 3, 4, drawing::rgb(255, 0, 0));
    present_colour(other, kGreen);
    EXPECT_TRUE(presented().empty()) << "nothing shown while pixels are out";
    give_back_window_surface(child, std::move(surface), Rect{3, 4, 4, 5});
    const WindowPicture picture = client_picture(child);
    ASSERT_EQ(picture.width, 40);
    EXPECT_EQ(at(picture, 3, 4), kRed);
    EXPECT_EQ(at(picture, 4, 4), kBlue);
    ASSERT_EQ(presented().count(top), 1u);
    EXPECT_EQ(at(presented()[top], 10 + 3, 10 + 4), kRed);
    EXPECT_EQ(at(presented()[top], 100, 10), kGreen);

    move_window(child, 10, 10, 50, 30);
    EXPECT_FALSE(lend_window_surface(child, surface)) << "pixels of the size before";
    EXPECT_EQ(client_picture(child).width, 40) << "kept";
}

// A presenter that takes parts is handed a window's whole picture once and
// then the rectangle each repaint changed, so that a repaint costs what it
// drew; whatever changed meanwhile of what the layer draws (a caption), or
// while the window was hidden, brings the whole picture again. What the
// presenter holds is always the picture the layer puts together.
TEST_F(WindowPicturesTest, ARepaintHandsThePresenterOnlyTheRectangleItChanged)
{
    constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;
    presenter_.present = keep_whole;
    presenter_.presentPart = keep_part;
    const WindowHandle top = test::open_recorder("top");
    const WindowHandle child = test::open_recorder("child", top, kStyleVisible);
    const WindowHandle titled =
        test::open_recorder("titled", top, kStyleVisible | kStyleBorder | kStyleCaption);
    move_window(child, 10, 10, 40, 30);
    move_window(titled, 100, 10, 80, 60);
    present_colour(top, kBlue);
    present_colour(child, kGreen);
    present_colour(titled, kRed);
    const auto shows_its_picture = [&] {
        return presented()[top].pixels == window_picture(top).pixels;
    };
    ASSERT_TRUE(shows_its_picture());
    const Rect client = client_rect(top);
    const std::string whole =
        "whole " + std::to_string(client.width()) + "x" + std::to_string(client.height());
    const auto part_of = [&](WindowHandle window, const Rect &r) {
        const Point o = client_to_screen(window, Point{r.left, r.top});
        const Point t = client_to_screen(top, Point{0, 0});
        return "part " + std::to_string(o.x - t.x) + "," + std::to_string(o.y - t.y) + "," +
               std::to_string(o.x - t.x + r.width()) + "," + std::to_string(o.y - t.y + r.height());
    };
    handed().clear();

    drawing::Surface surface;
    ASSERT_TRUE(lend_window_surface(child, surface));
    drawing::DeviceContext dc = drawing::memory_context(&surface);
    drawing::set_pixel(dc, 3, 4, drawing::rgb(255, 0, 0));
    give_back_window_surface(child, std::move(surface), Rect{3, 4, 4, 5});
    EXPECT_TRUE(shows_its_picture()) << "a pixel drawn in place";
    present_colour(titled, kBlue);
    EXPECT_TRUE(shows_its_picture()) << "a child presenting anew";
    set_window_text(titled, "renamed");
    present_colour(child, kRed);
    EXPECT_TRUE(shows_its_picture()) << "a caption changed before a repaint elsewhere";
    show_window(top, ShowCommand::Hide);
    present_colour(child, kGreen);
    show_window(top, ShowCommand::Show);
    present_colour(titled, kGreen);
    EXPECT_TRUE(shows_its_picture()) << "a child changed while its window was hidden";
    EXPECT_EQ(handed(),
              (std::vector<std::string>{part_of(child, Rect{3, 4, 4, 5}),
                                        part_of(titled, client_rect(titled)), whole, whole}));
}

TEST_F(WindowPicturesTest, APressInAChildIsToldToItsAncestorsFirst)
{
    const WindowHandle top = test::open_recorder("top");
    const WindowHandle middle = test::open_recorder("middle", top, kStyleVisible);
    const WindowHandle inner = test::open_recorder("inner", middle, kStyleVisible);
    move_window(middle, 20, 20, 200, 150);
    move_window(inner, 5, 5, 100, 50);
    test::journal().clear();
    install_script({script::click(inner, Point{7, 9}), script::run([] { post_quit_message(0); })});
    EXPECT_EQ(run_message_loop(), 0);
    const std::vector<std::string> notified = journal_of("ParentNotify");
    EXPECT_EQ(notified, (std::vector<std::string>{"ParentNotify:middle:0", "ParentNotify:top:0"}));
    std::vector<std::string> order;
    for (const std::string &line : test::journal())
        if (line.rfind("ParentNotify", 0) == 0 || line.rfind("ButtonDown", 0) == 0)
            order.push_back(line);
    EXPECT_EQ(order.back(), "ButtonDown:inner:0")
        << "the child takes the press after its ancestors heard of it";
}

} // namespace
} // namespace kavrix::windowing
