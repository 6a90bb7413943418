// Message boxes of the window layer are painted by the drawing layer: the
// presenter receives the box's text with the framed buttons inside it.

#include <algorithm>
#include <map>

#include "screen/drawing/drawing_layer.h"
#include "windowing_fixture.h"

namespace kavrix::windowing {
namespace {

struct Shown {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    int dark(int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1 && y < height; ++y)
            for (int x = x0; x < x1 && x < width; ++x)
                n += (pixels[static_cast<std::size_t>(y) * width + x] & 0xFF) < 128;
        return n;
    }
    int pixels_of(std::uint32_t colour, int y0) const
    {
        return static_cast<int>(
            std::count(pixels.begin() + std::min<std::ptrdiff_t>(y0 * width, pixels.size()),
                       pixels.end(), colour));
    }
};

std::map<std::string, Shown> &shown_windows()
{
    static std::map<std::string, Shown> shown;
    return shown;
}

void keep_pixels(WindowHandle window, const PresenterImage &image)
{
    shown_windows()[window_text(window)] =
        Shown{image.width, image.height, test::shown_pixels(image)};
}

// Keeps every window's pixels as it is shown.
class BoxPaintingTest : public test::WindowingTest {
protected:
    void SetUp() override
    {
        test::WindowingTest::SetUp();
        static const Presenter keeper = [] {
            Presenter p = headless_presenter;
            p.name = "keeper";
            p.present = keep_pixels;
            return p;
        }();
        set_presenter(&keeper);
    }
    void TearDown() override
    {
        set_presenter(nullptr);
        shown_windows().clear();
        test::WindowingTest::TearDown();
    }
};

// The buttons' own pictures, as they painted them.
void keep_button_pictures()
{
    for (const char *label : {"OK", "Cancel"}) {
        const WindowPicture picture = client_picture(find_window("KavrixBoxButton", label));
        shown_windows()[label] = Shown{picture.width, picture.height, picture.pixels};
    }
}

TEST_F(BoxPaintingTest, TheBoxShowsItsLinesAndFramedButtons)
{
    install_script({script::run(keep_button_pictures), script::answer_box(BoxAnswer::Cancel)});
    BoxRequest request;
    request.caption = "Question";
    request.text = "A first line of text\nSecond";
    request.buttons = BoxButtons::OkCancel;
    request.defaultButton = 1;
    EXPECT_EQ(message_box(request), BoxAnswer::Cancel);

    const Shown &box = shown_windows()["Question"];
    ASSERT_GT(box.width, 0);
    EXPECT_GT(box.dark(12, 12, box.width, 28), 30); // the first line
    EXPECT_GT(box.dark(12, 28, 60, 44), 10);        // the second, under it
    EXPECT_EQ(box.dark(100, 28, box.width, 44), 0); // which is short
    const Shown &ok = shown_windows()["OK"], &cancel = shown_windows()["Cancel"];
    ASSERT_EQ(ok.width, 80);
    ASSERT_EQ(cancel.width, 80);
    EXPECT_EQ(ok.pixels[0], 0x646464u);      // the frame
    EXPECT_NE(ok.pixels[81], 0x646464u);     // a single one on OK
    EXPECT_EQ(cancel.pixels[81], 0x646464u); // a double one on the default
    EXPECT_GT(ok.dark(20, 4, 60, 20), 5);    // the label in the middle
    // Both buttons with their frames (a ring of 80 by 24 pixels each, and a
    // second one inside it on the default) are part of the box the presenter
    // was shown.
    EXPECT_GE(box.pixels_of(0x646464u, box.height - 40), 2 * (2 * 80 + 2 * 22) + (2 * 78 + 2 * 20));
}

// Wide letters measure far more than an average character: the box is as
// wide as the measured line, so its last letter is drawn inside the margin.
TEST_F(BoxPaintingTest, ALongLineOfWideLettersFitsInsideTheBox)
{
    install_script({script::answer_box(BoxAnswer::Ok)});
    BoxRequest request;
    request.caption = "Wide";
    request.text = "short\n" + std::string(60, 'W') + "M";
    request.buttons = BoxButtons::Ok;
    EXPECT_EQ(message_box(request), BoxAnswer::Ok);

    const Shown &box = shown_windows()["Wide"];
    ASSERT_GT(box.width, 61 * 7 + 24);
    EXPECT_GT(box.dark(box.width - 30, 28, box.width - 12, 44),
              5); // the line reaches the right margin
    EXPECT_EQ(box.dark(box.width - 11, 0, box.width, box.height), 0); // and stays inside it
}

TEST(DrawingUtf8Test, DecodesSequencesAndReplacesBrokenBytes)
{
    EXPECT_EQ(drawing::utf8_text("A\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"),
              std::u32string(U"A\u00E4\u20AC\U0001F600"));
    EXPECT_EQ(drawing::utf8_text("\xC3"), std::u32string(U"\uFFFD"));
    EXPECT_EQ(drawing::utf8_text("\xE2\x28\xA1x"), std::u32string(U"\uFFFD(\uFFFDx"));
}

} // namespace
} // namespace kavrix::windowing
