// Text of the drawing layer: faces resolved by fontconfig onto the pinned
// free fonts (Liberation for "Arial", "Courier" and "Times"), measured and
// drawn by FreeType.

#include <gtest/gtest.h>

#include <string>

#include "screen/drawing/drawing_layer.h"

namespace kavrix::drawing {
namespace {

// Builds a non-italic request (the last FontRequest field is the one the bold-italic case sets to
// true). It uses EXPECT rather than ASSERT so the helper can return a value. A failed lookup is
// reported with the face name and hands back an empty pointer, which callers may ASSERT on.
std::shared_ptr<const Font> font_of_face(const std::string &face, int height, int escapement = 0, int weight = 400)
{
    auto font = create_font(FontRequest{face, height, escapement, weight, false});
    EXPECT_TRUE(font) << face;
    return font;
}

// A 200 by 200, 32-bit memory surface painted white, so black ink shows against it. The background
// is transparent, so text_out marks only glyph pixels until a test switches that off.
struct TextCanvas {
    Surface surface;
    DeviceContext dc;
    TextCanvas()
    {
        make_surface(surface, 200, 200, 32);
        dc = memory_context(&surface);
        fill_rect(dc, Rect{0, 0, 200, 200}, Brush{BrushStyle::Solid, rgb(255, 255, 255), nullptr});
        dc.state.transparentBackground = true;
    }
};

// A face name to ask for, and a file name that the resolved font path must contain somewhere.
struct FaceCase {
    const char *asked;
    const char *file;
};

TEST(DrawingFontTest, WindowsFaceNamesResolveToThePinnedFreeFonts)
{
    const FaceCase cases[] = {
        {"Arial", "LiberationSans-Regular.ttf"},
        {"Courier", "LiberationMono-Regular.ttf"},
        {"Times", "LiberationSerif-Regular.ttf"},
    };
    for (const FaceCase &c : cases) {
        const auto font = font_of_face(c.asked, 20);
        ASSERT_TRUE(font);
        // The check is a substring search, so the directory fontconfig finds the file in does not
        // matter.
        EXPECT_NE(font->file.find(c.file), std::string::npos) << c.asked << " gave " << font->file;
    }
    // Weight 700 with the last flag set must land on the bold italic file, not merely on a bold
    // one.
    const auto bold = create_font(FontRequest{"Arial", 20, 0, 700, true});
    ASSERT_TRUE(bold);
    EXPECT_NE(bold->file.find("LiberationSans-BoldItalic"), std::string::npos) << bold->file;
    // A 300-character face name that matches nothing yields no font at all.
    EXPECT_FALSE(create_font(FontRequest{std::string(300, 'x'), 20, 0, 400, false}));
}

TEST(DrawingFontTest, MetricsFollowTheRequestedHeight)
{
    TextCanvas canvas;
    select_font(canvas.dc, font_of_face("Arial", 30));
    // With a positive request the cell height is ascent plus descent and comes to about 30 pixels.
    const TextMetrics cell = text_metrics(canvas.dc);
    EXPECT_EQ(cell.height, cell.ascent + cell.descent);
    EXPECT_NEAR(cell.height, 30, 1);  // a positive height is the cell
    EXPECT_GT(cell.ascent, cell.descent);
    EXPECT_GT(cell.internalLeading, 0);
    // A negative height asks for the em, so the cell grows by its internal leading. Asking -30
    // gives height minus leading near 30, which makes the cell taller than the one asked as +30.
    select_font(canvas.dc, font_of_face("Arial", -30));
    const TextMetrics em = text_metrics(canvas.dc);
    EXPECT_NEAR(em.height - em.internalLeading, 30, 1);  // a negative one the em
    EXPECT_GT(em.height, cell.height);
    EXPECT_GT(em.averageCharWidth, 0);
    EXPECT_GE(em.maxCharWidth, em.averageCharWidth);
}

TEST(DrawingFontTest, ExtentsGrowWithTheTextAndAddUp)
{
    TextCanvas canvas;
    select_font(canvas.dc, font_of_face("Arial", 20));
    const TextSize narrow = text_extent(canvas.dc, U"iiii");
    const TextSize wide = text_extent(canvas.dc, U"WWWW");
    EXPECT_GT(wide.width, narrow.width);
    EXPECT_EQ(wide.height, text_metrics(canvas.dc).height);
    // Exact equality: the advances of "ab" and "cd" must add up to those of "abcd" with nothing
    // carried across the split.
    EXPECT_EQ(text_extent(canvas.dc, U"abcd").width,
              text_extent(canvas.dc, U"ab").width + text_extent(canvas.dc, U"cd").width);
    // The empty string measures zero wide.
    EXPECT_EQ(text_extent(canvas.dc, U"").width, 0);
    // Courier is monospaced; bold is wider than regular.
    select_font(canvas.dc, font_of_face("Courier", 20));
    EXPECT_EQ(text_extent(canvas.dc, U"iiii").width, text_extent(canvas.dc, U"WWWW").width);
    select_font(canvas.dc, font_of_face("Arial", 20));
    const int regular = text_extent(canvas.dc, U"abcdefgh").width;
    select_font(canvas.dc, font_of_face("Arial", 20, 0, 700));
    EXPECT_GT(text_extent(canvas.dc, U"abcdefgh").width, regular);
}

TEST(DrawingTextTest, InkLiesInTheCellAndTurnsWithTheEscapement)
{
    TextCanvas flat;
    select_font(flat.dc, font_of_face("Arial", 24));
    // text_out returns the bounding box of the ink it laid down, not the cell.
    const Rect a = text_out(flat.dc, 20, 50, U"HHHHHH");
    const TextSize size = text_extent(flat.dc, U"HHHHHH");
    ASSERT_FALSE(a.empty());
    // Six H's at 24 pixels are more than twice as wide as they are tall.
    EXPECT_GT(a.width(), 2 * a.height());
    EXPECT_GE(a.left, 20);
    EXPECT_LE(a.right, 20 + size.width + 1);
    EXPECT_GE(a.top, 50);  // top alignment: the cell hangs below the point
    EXPECT_LE(a.bottom, 50 + size.height);
    // One pixel inside the left edge, half way down, falls on the first H's left stem. It is drawn
    // in the default black.
    EXPECT_EQ(surface_pixel(flat.surface, a.left + 1, a.top + a.height() / 2), rgb(0, 0, 0));

    TextCanvas turned;
    // An escapement of 900 turns the text by a quarter turn.
    select_font(turned.dc, font_of_face("Arial", 24, 900));
    turned.dc.state.textAlign = kAlignLeft | kAlignBaseline;
    const Rect b = text_out(turned.dc, 100, 150, U"HHHHHH");
    ASSERT_FALSE(b.empty());
    EXPECT_GT(b.height(), 2 * b.width());
    // Turned, the ink is as tall as the flat run was wide, within 3 pixels.
    EXPECT_NEAR(b.height(), a.width(), 3);
    EXPECT_LE(b.bottom, 151);  // at 90 degrees the text runs up from the point
    EXPECT_LE(b.right, 101);   // and its ascent lies to the left of it
}

TEST(DrawingTextTest, AlignmentsPlaceTheTextAroundThePoint)
{
    TextCanvas canvas;
    select_font(canvas.dc, font_of_face("Arial", 20));
    // With right and bottom alignment the ink must end at the point and lie above it, no farther
    // left than one extent.
    canvas.dc.state.textAlign = kAlignRight | kAlignBottom;
    const Rect r = text_out(canvas.dc, 150, 100, U"Wide");
    EXPECT_LE(r.right, 151);
    EXPECT_GT(r.left, 150 - text_extent(canvas.dc, U"Wide").width - 2);
    EXPECT_LE(r.bottom, 100);
    canvas.dc.state.textAlign = kAlignCenter | kAlignBaseline;
    const Rect c = text_out(canvas.dc, 100, 150, U"HH");
    EXPECT_NEAR((c.left + c.right) / 2.0, 100, 2);
    // H has no descender, so its ink ends exactly at the baseline through the point.
    EXPECT_EQ(c.bottom, 150);  // H sits on the baseline
}

// Given advances place each character (as metafile text is spaced), and the
// alignment measures the text by them.
TEST(DrawingTextTest, GivenAdvancesPlaceTheCharacters)
{
    TextCanvas canvas;
    select_font(canvas.dc, font_of_face("Arial", 20));
    const Rect own = text_out(canvas.dc, 10, 10, U"II");
    // Each character is advanced 60 pixels instead of its own width.
    const Rect spread = text_out(canvas.dc, 10, 50, U"II", {60, 60});
    EXPECT_EQ(spread.left, own.left);
    EXPECT_NEAR(spread.right - spread.left, own.right - own.left + 60 - text_extent(canvas.dc, U"I").width, 1);
    canvas.dc.state.textAlign = kAlignRight | kAlignTop;
    const Rect right = text_out(canvas.dc, 190, 100, U"II", {60, 60});
    // Right alignment measures the text by the given advances, 60 + 60 = 120. The ink then starts
    // at 190 - 120 = 70, plus the I's own ink offset seen in the plain run.
    EXPECT_NEAR(right.left, 190 - 120 + (own.left - 10), 1);  // the first I starts 120 pixels back
}

TEST(DrawingTextTest, OpaqueBackgroundFillsTheCellTransparentLeavesIt)
{
    TextCanvas canvas;
    select_font(canvas.dc, font_of_face("Arial", 20));
    canvas.dc.state.textColour = rgb(255, 255, 255);
    canvas.dc.state.backgroundColour = rgb(0, 0, 255);
    // White text on a white canvas: with a transparent background, the top-left corner of the cell
    // stays white.
    text_out(canvas.dc, 10, 10, U"..");
    EXPECT_EQ(surface_pixel(canvas.surface, 11, 11), rgb(255, 255, 255));
    canvas.dc.state.transparentBackground = false;
    text_out(canvas.dc, 10, 10, U"..");
    // An opaque background paints the whole cell in the background colour, blue.
    EXPECT_EQ(surface_pixel(canvas.surface, 11, 11), rgb(0, 0, 255));
    const TextSize size = text_extent(canvas.dc, U"..");
    // The fill spans exactly the extent: the column at 10 plus its width is still white.
    EXPECT_EQ(surface_pixel(canvas.surface, 10 + size.width, 11), rgb(255, 255, 255));
}

TEST(DrawingTextTest, TextIsClippedAndLatinBytesAreCodePoints)
{
    TextCanvas canvas;
    select_font(canvas.dc, font_of_face("Arial", 20));
    intersect_clip(canvas.dc, Rect{0, 0, 30, 200});
    const Rect r = text_out(canvas.dc, 10, 10, U"WWWWWWWW");
    // The returned box is cut by the clip too, not only the pixels.
    EXPECT_LE(r.right, 30);
    // latin1_text takes each byte as its own code point, so byte 0xC4 becomes U+00C4.
    EXPECT_EQ(latin1_text("\xC4x"), std::u32string(U"\u00C4x"));
}

}  // namespace
}  // namespace kavrix::drawing
