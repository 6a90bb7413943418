// window and winsiz: the size they store becomes the picture size of the
// raster and window-sized vector devices at the next kavini; bad values are
// refused with warning 2 and leave the request as it was.

#include <string>

#include "support/kavrix_test.h"
#include "support/real_readers.h"

namespace kavrix {
namespace {

// Fixture for tests that capture library messages; plot() opens a plot on a named device and file,
// and screen() reads the stored window request back from the test record.
class WindowSizeTest : public test::MessageCaptureTest {
protected:
    // One plot with a line on the device; the messages it gave.
    std::string plot(const char *device, const char *file)
    {
        metafl(device);
        setfil(file);
        kavini();
        messages->attach();
        // kavini may refuse to open the plot; getlev() stays 0 then, and only the captured
        // messages are returned, with no line drawn and no kavfin.
        if (getlev() == 1) {
            test::record()->kernel.protocolMode = 0;
            // Runs from corner to corner of the page, so it reaches both ends of whatever picture
            // size the device takes.
            line(0, 0, 2969, 2099);
            kavfin();
        }
        return messages->take();
    }
    const ScreenFields &screen() { return test::record()->screen; }
};

TEST_F(WindowSizeTest, TheRasterTakesTheSizeOfWinsizAndWindow)
{
    winsiz(200, 100);
    EXPECT_EQ(plot("PNG", "sized.png"), "");
    const test::DecodedImage sized = test::decode_image("pillow", "sized.png");
    ASSERT_EQ(sized.error, "");
    EXPECT_EQ(sized.width, 200);
    EXPECT_EQ(sized.height, 100);
    // The line from corner to corner reaches both ends of the smaller picture.
    EXPECT_NE(test::rgb_at(sized, 1, 1), 0);

    // Gives both a position (30, 40) and a size (120 x 90); only the size becomes the picture
    // size, and the position goes to the device record.
    window(30, 40, 120, 90);
    EXPECT_EQ(plot("GIF", "placed.gif"), "");
    const test::DecodedImage placed = test::decode_image("pillow", "placed.gif");
    EXPECT_EQ(placed.width, 120);
    EXPECT_EQ(placed.height, 90);
    EXPECT_EQ(test::record()->device.windowX, 30);
    EXPECT_EQ(test::record()->device.windowY, 40);
}

TEST_F(WindowSizeTest, SvgPicturesTakeTheWindowSizeToo)
{
    winsiz(400, 300);
    EXPECT_EQ(plot("SVG", "sized.svg"), "");
    const std::string svg = read_file("sized.svg");
    EXPECT_NE(svg.find("<svg width=\"400\" height=\"300\""), std::string::npos)
        << svg.substr(0, 400);
}

TEST_F(WindowSizeTest, BadValuesGiveWarningTwoAndStoreNothing)
{
    // Each case has a label for the trace, a call with one bad argument, and the text its warning
    // must contain, which shows the first bad value found.
    struct Case {
        const char *what;
        void (*call)();
        const char *message;
    } cases[] = {
        {"negative y", [] { window(10, -5, 400, 300); },
         "Warning 2: Incorrect parameter in window!   ( -5)"},
        {"negative x before size", [] { window(-7, 5, 0, 300); }, "in window!   ( -7)"},
        {"empty width", [] { window(10, 5, 0, 300); }, "in window!   ( 0)"},
        {"smaller of sizes", [] { window(10, 5, 400, -3); }, "in window!   ( -3)"},
        {"winsiz width", [] { winsiz(0, 300); },
         "Warning 2: Incorrect parameter in winsiz!   ( 0)"},
        {"winsiz height", [] { winsiz(300, -20); }, "in winsiz!   ( -20)"},
    };
    // Stores a valid request first, so each refused call can be seen to leave it unchanged.
    winsiz(321, 123);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        EXPECT_NE(messages->take().find(c.message), std::string::npos);
        EXPECT_EQ(screen().windowPlacement, 2);
        EXPECT_EQ(screen().windowUserWidth, 321);
        EXPECT_EQ(screen().windowUserHeight, 123);
        // Stays 0 because winsiz stores no position, and the refused window calls store none
        // either.
        EXPECT_EQ(screen().windowUserX, 0);
    }
}

TEST_F(WindowSizeTest, TheRequestHoldsForLaterPlotsAndResetForgetsIt)
{
    winsiz(64, 48);
    EXPECT_EQ(plot("PPM", "first.ppm"), "");
    // At page level the request waits for the next plot.
    metafl("PNG");
    setfil("second.png");
    kavini();
    test::record()->kernel.protocolMode = 0;
    // With a plot already open, the new size is only stored; the open PNG keeps 64, as the next
    // check and second.png show.
    winsiz(80, 60);
    EXPECT_EQ(test::record()->device.windowWidth, 64);
    kavfin();
    EXPECT_EQ(test::decode_image("pillow", "second.png").width, 64);
    EXPECT_EQ(plot("PNG", "third.png"), "");
    EXPECT_EQ(test::decode_image("pillow", "third.png").width, 80);

    metafl("PNG");
    setfil("fourth.png");
    kavini();
    test::record()->kernel.protocolMode = 0;
    // Reset during an open plot leaves that plot at 80 wide, but the next plot falls back to the
    // page's own width of 853.
    reset("WINS");
    kavfin();
    EXPECT_EQ(test::decode_image("pillow", "fourth.png").width, 80);
    EXPECT_EQ(plot("PNG", "page.png"), "");
    EXPECT_EQ(test::decode_image("pillow", "page.png").width, 853);
}

TEST_F(WindowSizeTest, ARasterTooLargeToHoldLeavesNoPlotAndNoFile)
{
    // A size of 2^30 on each side cannot be held, so kavini gives warning 53, the level stays 0
    // and no file is written.
    winsiz(1 << 30, 1 << 30);
    EXPECT_NE(plot("PNG", "huge.png").find("Warning 53"), std::string::npos);
    EXPECT_EQ(getlev(), 0);
    EXPECT_FALSE(exists("huge.png"));
}

} // namespace
} // namespace kavrix
