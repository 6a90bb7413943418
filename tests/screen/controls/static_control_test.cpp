// Static controls: aligned and wrapped text, icons and bitmaps, grooves,
// the colours a parent gives, and the click a notifying static reports.

#include "controls_fixture.h"

namespace kavrix::controls::test {
namespace {

// Adds nothing to ControlsTest; it only gives these tests their own fixture name.
class StaticTest : public ControlsTest {};

// The columns of a picture's box that hold ink: first and last.
std::pair<int, int> ink_columns(const WindowPicture &picture, const Rect &box)
{
    // Both stay -1 when no column of the box holds ink, so an empty box comes back as (-1, -1).
    int first = -1, last = -1;
    // Tests one-pixel-wide columns from left to right: the first column with ink sets first, and
    // each later one moves last. Ink in columns 12 to 40 gives (12, 40).
    for (int x = box.left; x < box.right; ++x)
        if (ink(picture, Rect{x, box.top, x + 1, box.bottom}) > 0) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}

TEST_F(StaticTest, TextIsAlignedLeftCentredOrRightAndWrappedAtBlanks)
{
    const WindowHandle dialog = open_dialog();
    const WindowHandle left =
        create_control(kStaticClass, "Label", kStaticLeft, Rect{10, 10, 210, 30}, dialog, 1);
    const WindowHandle centre =
        create_control(kStaticClass, "Label", kStaticCenter, Rect{10, 40, 210, 60}, dialog, 2);
    const WindowHandle right =
        create_control(kStaticClass, "Label", kStaticRight, Rect{10, 70, 210, 90}, dialog, 3);
    const WindowHandle wrapped = create_control(kStaticClass, "several words that wrap",
                                                kStaticLeft, Rect{10, 100, 90, 160}, dialog, 4);
    settle();
    const WindowPicture picture = windowing::window_picture(dialog);
    const auto [leftFirst, leftLast] = ink_columns(picture, box_of(left));
    const auto [centreFirst, centreLast] = ink_columns(picture, box_of(centre));
    const auto [rightFirst, rightLast] = ink_columns(picture, box_of(right));
    // Left text starts within 2 pixels of the box's left edge.
    EXPECT_LE(leftFirst - box_of(left).left, 2);
    // Centred text has its ink midpoint within 3 pixels of the box's midpoint.
    EXPECT_NEAR((centreFirst + centreLast) / 2.0,
                (box_of(centre).left + box_of(centre).right) / 2.0, 3);
    // Right is exclusive, so right - 1 is the last column; right-aligned ink ends within 2 pixels
    // of it.
    EXPECT_LE(box_of(right).right - 1 - rightLast, 2);
    // The three labels hold the same text, so their ink widths must match whatever the alignment.
    EXPECT_EQ(leftLast - leftFirst, rightLast - rightFirst) << "the same text";
    const Rect lines = box_of(wrapped);
    // The one-line static's ideal height serves as the line height. More than 10 ink pixels in the
    // band one line down show that the long text broke onto a second line.
    const int lineHeight = ideal_size(left).height;
    EXPECT_GT(ink(picture, Rect{lines.left, lines.top + lineHeight, lines.right,
                                lines.top + 2 * lineHeight}),
              10)
        << "a second line";
    // The ideal size ignores wrapping, so the wrapped static still asks for less than two lines.
    EXPECT_LT(ideal_size(wrapped).height, 2 * lineHeight) << "the ideal size is one unwrapped line";
}

TEST_F(StaticTest, IconsBitmapsAndGroovesShow)
{
    const WindowHandle dialog = open_dialog();
    const WindowHandle iconStatic =
        create_control(kStaticClass, "", kStaticIcon, Rect{10, 10, 60, 60}, dialog, 1);
    const WindowHandle bitmapStatic = create_control(
        kStaticClass, "", kStaticBitmap | kStaticCenterImage, Rect{70, 10, 130, 60}, dialog, 2);
    const WindowHandle groove =
        create_control(kStaticClass, "", kStaticEtchedHorizontal, Rect{10, 70, 200, 72}, dialog, 3);
    drawing::Icon icon;
    // Asks for a 32-pixel system icon. The test stops here if there is none, since nothing could
    // be shown.
    ASSERT_TRUE(drawing::system_icon(drawing::kFirstSystemIcon + 1, 32, icon));
    drawing::Surface bitmap;
    // A 20 by 10, 32-bit surface filled with rgb(0, 200, 0), which reads back as 0x00C800 in the
    // picture.
    ASSERT_TRUE(drawing::make_surface(bitmap, 20, 10, 32));
    drawing::DeviceContext dc = drawing::memory_context(&bitmap);
    drawing::fill_box(dc, Rect{0, 0, 20, 10}, drawing::rgb(0, 200, 0));
    EXPECT_TRUE(set_control_icon(iconStatic, &icon));
    EXPECT_TRUE(set_control_bitmap(bitmapStatic, &bitmap));
    // The icon static's ideal width follows the 32-pixel icon.
    EXPECT_EQ(ideal_size(iconStatic).width, 32);
    settle();
    const WindowPicture picture = windowing::window_picture(dialog);
    const std::uint32_t face = look(drawing::SystemColour::Face);
    const Rect iconBox = box_of(iconStatic);
    // More than 300 of the 1024 pixels in the icon's 32 by 32 corner differ from the face colour.
    EXPECT_GT(count_pixels(picture,
                           Rect{iconBox.left, iconBox.top, iconBox.left + 32, iconBox.top + 32},
                           [face](std::uint32_t p) { return p != face; }),
              300);
    const Rect bitmapBox = box_of(bitmapStatic);
    // 60 by 50 with a 20 by 10 bitmap in the middle.
    EXPECT_EQ(pixels_of(picture, bitmapBox, 0x00C800), 200);
    EXPECT_EQ(pixel_at(picture, bitmapBox.left + 20, bitmapBox.top + 20), 0x00C800u);
    EXPECT_EQ(pixel_at(picture, bitmapBox.left + 19, bitmapBox.top + 19), face);
    const Rect grooveBox = box_of(groove);
    // The 2-pixel-high etched groove is a shadow row over a light row.
    EXPECT_EQ(pixel_at(picture, grooveBox.left + 50, grooveBox.top),
              look(drawing::SystemColour::Shadow));
    EXPECT_EQ(pixel_at(picture, grooveBox.left + 50, grooveBox.top + 1),
              look(drawing::SystemColour::Light));
}

// Answers the control-colours message for statics only. The message's first field carries a
// pointer to the ControlColours to fill, and for any other message or control kind the hook
// returns false.
bool pink_statics(const windowing::Message &message, std::intptr_t &)
{
    if (message.kind != message::kControlColours) return false;
    auto *colours = reinterpret_cast<ControlColours *>(message.first);
    if (colours->kind != ControlKind::Static) return false;
    // Background and text background are both pink, so the whole box, behind the letters too,
    // reads 0xFFC8C8.
    colours->background.colour = drawing::rgb(255, 200, 200);
    colours->textBackground = drawing::rgb(255, 200, 200);
    colours->text = drawing::rgb(0, 0, 255);
    return true;
}

TEST_F(StaticTest, TheParentsColoursAndTheGreyOfADisabledStatic)
{
    dialog_hook() = pink_statics;
    const WindowHandle dialog = open_dialog();
    const WindowHandle label =
        create_control(kStaticClass, "Coloured", kStaticLeft, Rect{10, 10, 150, 30}, dialog, 1);
    settle();
    WindowPicture picture = windowing::window_picture(dialog);
    const Rect box = box_of(label);
    // The bottom-right inner corner lies clear of the text, so it shows the background alone.
    EXPECT_EQ(pixel_at(picture, box.right - 2, box.bottom - 2), 0xFFC8C8u);
    // The predicate takes a pixel as blue when its low byte is over 200 and its high byte is under
    // 100. More than 10 such pixels is the parent's blue text.
    EXPECT_GT(count_pixels(picture, box,
                           [](std::uint32_t p) { return (p & 255) > 200 && (p >> 16) < 100; }),
              10)
        << "blue text";
    windowing::enable_window(label, false);
    settle();
    picture = windowing::window_picture(dialog);
    // Once the static is disabled, the same predicate finds no pixel: the parent's blue text
    // colour is not used.
    EXPECT_EQ(count_pixels(picture, box,
                           [](std::uint32_t p) { return (p & 255) > 200 && (p >> 16) < 100; }),
              0)
        << "grey when disabled";
}

TEST_F(StaticTest, OnlyANotifyingStaticReportsClicks)
{
    const WindowHandle dialog = open_dialog();
    const WindowHandle quiet =
        create_control(kStaticClass, "Quiet", kStaticLeft, Rect{10, 10, 100, 30}, dialog, 1);
    const WindowHandle told = create_control(kStaticClass, "Told", kStaticLeft | kStaticNotify,
                                             Rect{10, 40, 100, 60}, dialog, 2);
    // Both statics are clicked at the same spot. Only id 2, which has kStaticNotify, reports a
    // click.
    run_script({script::click(quiet, Point{5, 5}), script::click(told, Point{5, 5})});
    EXPECT_EQ(notices(), (std::vector<std::string>{"2:clicked"}));
}

} // namespace
} // namespace kavrix::controls::test
