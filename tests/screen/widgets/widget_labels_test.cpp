// Labels, icons, images and separators as they show: aligned texts in the
// widget coding, images pixel for pixel, system icons at their size, tool
// tips, separator lines painted into the dialog in their styles and
// separators of menus, and the boxes of the creators.

#include "widget_fixture.h"

#include "screen/controls/controls.h"
#include "screen/controls/controls_fixture.h"

namespace kavrix::widget_test {
namespace {

// Tests how the widget creators show labels, images, icons and separators, and which error boxes
// they raise. Each test opens a vertical main widget with wgini and sets options with the swg
// setters before the creators they should affect. It then calls reawgt and settle_widgets so that
// paint messages are dispatched before any window picture is read, and ends with wgfin. Boxes are
// caught by boxes_of, which answers each with OK and fails on an extra one. Creator ids are
// 1-based, so table and window lookups subtract one.
class WidgetLabelsTest : public WidgetTest {};

std::uint32_t rgb_word(int r, int g, int b)
{
    // Packs the channels as 0xRRGGBB, the form pixel_at is compared with; (100, 100, 100) gives
    // 0x646464.
    return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}

// The columns of a picture that hold ink, as the first and the last.
std::pair<int, int> inked_columns(const ws::WindowPicture &picture)
{
    // Starts past both ends, so a picture without ink gives {width, -1}; each column is tested as
    // a one-pixel strip over the full height.
    int first = picture.width, last = -1;
    for (int x = 0; x < picture.width; ++x)
        if (controls::test::ink(picture, ws::Rect{x, 0, x + 1, picture.height}) > 0) {
            first = std::min(first, x);
            last = x;
        }
    return {first, last};
}

TEST_F(WidgetLabelsTest, LabelsShowTheirTextAlignedAndInTheWidgetCoding)
{
    const int main = wgini("VERT");
    const int left = wglab(main, "Text");
    // The justification setter acts only on later labels, so the first label keeps the default and
    // the second is right-aligned.
    swgjus("RIGH", "LABE");
    const int right = wglab(main, "Text");
    // From here texts are read as UTF-8; the window text is then checked byte for byte against the
    // input.
    swgopt("UTF8", "CODI");
    const int utf8 = wglab(main, "Gr\xC3\xB6\xC3\x9F"
                                 "e");
    int broken = 0;
    // A truncated multibyte sequence raises one box, yet the label is still created with a
    // positive id and empty text.
    EXPECT_EQ(boxes_of([&] { broken = wglab(main, "bad \xC3"); }),
              std::vector<std::string>{error_box("wglab", "Syntax error in UTF string")});
    EXPECT_GT(broken, 0) << "a text that cannot be converted leaves the label empty";
    EXPECT_EQ(ws::window_text(window_of_widget(broken)), "");
    EXPECT_EQ(ws::window_text(window_of_widget(utf8)), "Gr\xC3\xB6\xC3\x9F"
                                                       "e");
    reawgt();
    settle_widgets();
    const auto [leftFirst, leftLast] = inked_columns(ws::window_picture(window_of_widget(left)));
    const ws::WindowPicture rightPicture = ws::window_picture(window_of_widget(right));
    const auto [rightFirst, rightLast] = inked_columns(rightPicture);
    // Left ink starts within three columns and right ink ends within four of the edge; equal ink
    // spans show the same text shifted.
    EXPECT_LT(leftFirst, 3);
    EXPECT_GT(rightLast, rightPicture.width - 4);
    EXPECT_EQ(rightLast - rightFirst, leftLast - leftFirst) << "the same text";
    wgfin();
}

TEST_F(WidgetLabelsTest, ImagesShowTheirPixelsAndIconsTheirSize)
{
    const int main = wgini("VERT");
    // Two rows of RGB triples; the pixel checks below expect them in this order, row by row.
    const unsigned char rgb[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const int image = wgimg(main, "tip", rgb, 2, 2);
    // With this option wgicon takes a built-in icon by number, so its file argument is not read,
    // and the frame is 32 high.
    swgiop(32514, "ICON");
    const int icon = wgicon(main, "", 0, 0, "never read");
    ASSERT_GT(image, 0);
    ASSERT_GT(icon, 0);
    EXPECT_EQ(frame_of_widget(image).height(), 2);
    EXPECT_EQ(frame_of_widget(icon).height(), 32);
    // The image was given the text "tip" and gets a tool tip; the icon's empty text gives none.
    EXPECT_NE(controls::tool_tip_of(window_of_widget(image)), 0u);
    EXPECT_EQ(controls::tool_tip_of(window_of_widget(icon)), 0u);
    reawgt();
    settle_widgets();
    const ws::WindowPicture picture = ws::window_picture(window_of_widget(image));
    EXPECT_EQ(controls::test::pixel_at(picture, 0, 0), rgb_word(255, 0, 0));
    EXPECT_EQ(controls::test::pixel_at(picture, 1, 0), rgb_word(0, 255, 0));
    EXPECT_EQ(controls::test::pixel_at(picture, 0, 1), rgb_word(0, 0, 255));
    EXPECT_EQ(controls::test::pixel_at(picture, 1, 1), rgb_word(255, 255, 255));
    EXPECT_GT(
        controls::test::ink(ws::window_picture(window_of_widget(icon)), ws::Rect{0, 0, 32, 32}), 20)
        << "the question-mark icon";
    // A number for which the program has no icon makes wgicon return -1 with a box.
    swgiop(12, "ICON");
    EXPECT_EQ(boxes_of([main] { EXPECT_EQ(wgicon(main, "x", 0, 0, "x.ico"), -1); }),
              std::vector<std::string>{error_box("wgicon", "Icon could not be loaded")})
        << "programs carry no numbered icons";
    wgfin();
}

TEST_F(WidgetLabelsTest, SeparatorLinesArePaintedInTheirStyles)
{
    const int main = wgini("VERT");
    const int standard = wgsep(main);
    // The double style and vertical type apply to the next separator, which is 5.5 lines high with
    // style 2.
    swgopt("DOUB", "SEPA");
    swgtyp("VERT", "SEP");
    const int twin = wgsep(main);
    const LayoutUnits u = standard_layout_units();
    const WidgetState &s = widgets();
    const SeparatorRecord &line = *s.widgetTable[static_cast<std::size_t>(standard - 1)].separator;
    EXPECT_EQ(line.height, u.lineHeight / 2);
    EXPECT_EQ(line.orientation, 0);
    const SeparatorRecord &column = *s.widgetTable[static_cast<std::size_t>(twin - 1)].separator;
    EXPECT_EQ(column.height, static_cast<int>(u.lineHeight * 5.5));
    EXPECT_EQ(column.style, 2);
    // A separator has no window, so it is painted into the main client area, hence client_picture.
    EXPECT_EQ(s.widgetWindows[static_cast<std::size_t>(standard - 1)], 0u) << "no window";
    reawgt();
    settle_widgets();
    const ws::WindowPicture picture = ws::client_picture(s.mainClientWindow);
    const int y = line.y + line.height / 2, x = line.x + line.width / 2;
    // At the middle of the horizontal line a dark row lies above a light one.
    EXPECT_EQ(controls::test::pixel_at(picture, x, y), rgb_word(100, 100, 100));
    EXPECT_EQ(controls::test::pixel_at(picture, x, y + 1), rgb_word(250, 250, 250));
    const int cx = column.x + column.width / 2, cy = column.y + column.height / 2;
    // The double vertical line shows black, non-black, black across three columns.
    EXPECT_EQ(controls::test::pixel_at(picture, cx, cy), 0u);
    EXPECT_NE(controls::test::pixel_at(picture, cx + 1, cy), 0u);
    EXPECT_EQ(controls::test::pixel_at(picture, cx + 2, cy), 0u);
    wgfin();
}

TEST_F(WidgetLabelsTest, SeparatorsOfMenusAndTheBoxesOfTheCreators)
{
    // Before wgini a creator fails with this box and returns -1.
    EXPECT_EQ(boxes_of([] { EXPECT_EQ(wgsep(1), -1); }),
              std::vector<std::string>{error_box("wgsep", "No call between wgini and wgfin")});
    const int main = wgini("VERT");
    const int menu = wgpop(main, "Menu");
    wgapp(menu, "one");
    // Under a popup menu the separator becomes a menu separator, the item after "one".
    const int separator = wgsep(menu);
    EXPECT_EQ(widgets().widgetTable[static_cast<std::size_t>(separator - 1)].widgetType,
              kWidgetMenuSeparator);
    ws::MenuItem item;
    ASSERT_TRUE(ws::menu_item_at(window_of_widget(menu), 1, item));
    EXPECT_EQ(item.flags & ws::kMenuSeparator, ws::kMenuSeparator);
    const int label = wglab(main, "label");
    struct Case {
        const char *routine;
        std::function<int()> call;
    };
    // Each parent cannot take the child: an unknown id, zero, a negative id or a label; the count
    // check after the loop shows no entry was added.
    const Case cases[] = {
        {"wgsep", [] { return wgsep(99); }},
        {"wgsep", [label] { return wgsep(label); }},
        {"wglab", [label] { return wglab(label, "x"); }},
        {"wgbut", [] { return wgbut(0, "x", 0); }},
        {"wgok", [] { return wgok(-3); }},
        {"wgquit", [label] { return wgquit(label); }},
        {"wgpbut", [] { return wgpbut(1000, "x"); }},
        {"wgcmd", [label] { return wgcmd(label, "x", "true"); }},
        {"wgimg", [label] { return wgimg(label, "x", nullptr, 1, 1); }},
    };
    const int count = widgets().widgetCount;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.routine);
        EXPECT_EQ(boxes_of([&] { EXPECT_EQ(c.call(), -1); }),
                  std::vector<std::string>{error_box(c.routine, "Not allowed parent ID")});
    }
    EXPECT_EQ(widgets().widgetCount, count);
    // A null pixel buffer under a valid parent passes the parent check and fails at bitmap
    // creation.
    EXPECT_EQ(boxes_of([main] { EXPECT_EQ(wgimg(main, "x", nullptr, 2, 2), -1); }),
              std::vector<std::string>{error_box("wgimg", "Cannot create bitmap")});
    wgfin();
}

} // namespace
} // namespace kavrix::widget_test
