// The option setters of the widgets: what each stores, their keyword and
// name tables, the limits of colours and counts with their boxes, the font
// cache of swgfnt, the background bitmap, and msgbox with its title, its
// lines and its place on top.

#include <cmath>
#include <fstream>

#include "widget_fixture.h"

namespace kavrix::widget_test {
namespace {

class WidgetOptionTest : public WidgetTest {};

// The empty list of boxes that calls giving no box are compared with.
const std::vector<std::string> kNoBoxes;

// The expected output of a call that shows exactly one error box.
std::vector<std::string> one_box(const std::string &routine, const std::string &message)
{
    return {error_box(routine, message)};
}

TEST_F(WidgetOptionTest, DefaultColoursKeepTheirComponentsWithinZeroAndOne)
{
    WidgetState &s = widgets();
    swgclr(0.5, 0.25, 1.0, "BACK");
    // Each component is scaled to 0..255 and packed with blue highest: 1.0 gives FF, 0.25 rounds
    // 63.75 to 40 hex, and 0.5 rounds 127.5 to 80 hex.
    EXPECT_EQ(s.defaultColours[kColourBackground], 0xFF4080u);
    EXPECT_EQ(s.colourSet[kColourBackground], 1);
    // The lowercase name "pbar" is accepted, and 1.000005 still counts as full red.
    swgclr(1.000005, -0.000005, 0.0, "pbar");
    EXPECT_EQ(s.defaultColours[kColourProgressBar], 0x0000FFu)
        << "a float's rounding still counts as 1";
    const double refused[] = {1.0001, -0.0001, std::nan(""), HUGE_VAL, -HUGE_VAL};
    // Values outside 0..1, NaN and the infinities are refused, and the text colour stays unset.
    for (double c : refused) {
        SCOPED_TRACE(c);
        EXPECT_EQ(boxes_of([&] { swgclr(0.0, c, 0.0, "FORE"); }),
                  one_box("swgclr", "Not allowed parameter"));
        EXPECT_EQ(s.colourSet[kColourText], 0);
    }
    EXPECT_EQ(boxes_of([] { swgclr(std::nan(""), 2.0, -1.0, "RESE"); }, 0), kNoBoxes)
        << "RESE looks at no component";
    // RESE clears the set flags of the colours given before.
    EXPECT_EQ(s.colourSet[kColourBackground] + s.colourSet[kColourProgressBar], 0);
    EXPECT_EQ(boxes_of([] { swgclr(0.0, 0.0, 0.0, "GREY"); }),
              one_box("swgclr", "Not allowed parameter GREY"));
}

TEST_F(WidgetOptionTest, TheNextMainWidgetsPlaceMenuTitleHelpAndMargins)
{
    WidgetState &s = widgets();
    swgopt("CENT", "POSI");
    swgsiz(300, 200);
    EXPECT_EQ(s.mainSizeSet, 1);
    // A size set after CENT keeps the window centred, while a position set with swgpos ends the
    // centring.
    EXPECT_EQ(s.mainCentred, 1) << "a size keeps the centring";
    swgpos(10, 20);
    EXPECT_EQ(s.mainCentred, 0);
    EXPECT_EQ(s.mainPositionSet, 1);
    swgopt("CENT", "POSI");
    // swgwin sets position and size at once and also ends the centring.
    swgwin(1, 2, 3, 4);
    EXPECT_EQ(s.mainCentred, 0);
    EXPECT_EQ((std::vector<int>{s.mainX, s.mainY, s.mainWidth, s.mainHeight}),
              (std::vector<int>{1, 2, 3, 4}));
    // The keyword "full" for MAIN is accepted in lowercase and gives the whole screen that getscr
    // reports.
    swgopt("full", "MAIN");
    int width = 0, height = 0;
    getscr(&width, &height);
    EXPECT_EQ((std::vector<int>{s.mainX, s.mainY, s.mainWidth, s.mainHeight}),
              (std::vector<int>{0, 0, width, height}));

    // Each swgpop switches one item: NOOK and nohe turn off OK and Help, and later ok and NOQUIT
    // turn OK on and Quit off.
    swgpop("NOOK");
    swgpop("nohe");
    EXPECT_EQ((std::vector<int>{s.menuOk, s.menuQuit, s.menuHelp}), (std::vector<int>{0, 1, 0}));
    swgpop("ok");
    swgpop("NOQUIT");
    EXPECT_EQ((std::vector<int>{s.menuOk, s.menuQuit, s.menuHelp}), (std::vector<int>{1, 0, 0}));

    swgtit(std::string(200, 't').c_str());
    // A title of 200 characters is cut to 132.
    EXPECT_EQ(s.mainTitle, std::u16string(132, u't'));
    EXPECT_EQ(s.titleSet, 1);
    swgopt("UTF8", "CODI");
    // In UTF-8 coding, a lone lead byte is refused, and the title keeps its earlier value.
    EXPECT_EQ(boxes_of([] { swgtit("bad \xC3"); }),
              one_box("swgtit", "Syntax error in UTF string"));
    EXPECT_EQ(s.mainTitle, std::u16string(132, u't'))
        << "a text that cannot be converted changes nothing";
    swgtit("Übersicht");
    EXPECT_EQ(s.mainTitle, u"Übersicht");

    swghlp("Line 1|Line 2");
    EXPECT_EQ(s.helpText, std::optional<std::u16string>(u"Line 1\nLine 2"));
    // A help text that cannot be converted leaves no help text at all.
    boxes_of([] { swghlp("\xFF"); });
    EXPECT_FALSE(s.helpText.has_value()) << "no help text remains";

    swgmrg(7, "top");
    swgoff(9, 3);
    swgoff(11, 4);
    // Margin index 1 is set by swgmrg "top" and index 3 by swgoff 3; indices 4 and -1 change none
    // of the four margins.
    swgoff(11, -1);
    EXPECT_EQ((std::vector<int>{s.widgetMargins[0], s.widgetMargins[1], s.widgetMargins[2],
                                s.widgetMargins[3]}),
              (std::vector<int>{0, 7, 0, 9}));
    EXPECT_EQ(s.marginsSet, 1);
    EXPECT_EQ(boxes_of([] { swgmrg(1, "MIDDLE"); }),
              one_box("swgmrg", "Not allowed parameter MIDDLE"));
    swgmod("asci");
    // ASCII mode, given in lowercase, is stored as 2.
    EXPECT_EQ(s.widgetMode, 2);
}

TEST_F(WidgetOptionTest, KindsOfTheFollowingWidgetsAreChosenByClass)
{
    WidgetState &s = widgets();
    struct Case {
        const char *value;
        const char *widgetClass;
        // A pointer to member lets a single loop check the field that each class stores into.
        std::uint8_t WidgetState::*field;
        int stored;
    };
    // Classes match in either case and by their leading letters, as "LISTS" and "lis" do, while
    // "LI" is refused.
    const Case cases[] = {
        {"SCRO", "LISTS", &WidgetState::listScroll, 1},
        {"vscr", "lis", &WidgetState::listScroll, 3},
        {"GRID", "BOX", &WidgetState::boxLayout, 2},
        {"VERT", "SCALE", &WidgetState::scaleOrientation, 1},
        {"SCRO", "DRAW", &WidgetState::drawScroll, 1},
        {"VERT", "PBAR", &WidgetState::pbarOrientation, 1},
        {"NOSC", "TABLE", &WidgetState::tableScroll, 2},
        {"SCRO", "MAIN", &WidgetState::mainScrolled, 1},
        {"NORE", "MAIN", &WidgetState::mainResizable, 1},
        {"SAVE", "FILE", &WidgetState::fileDialogMode, 1},
        {"VERT", "SEP", &WidgetState::separatorOrientation, 1},
        {"STRI", "POPUP", &WidgetState::popupStyle, 1},
        {"PASS", "TEXT", &WidgetState::textFieldMode, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " for " << c.widgetClass);
        EXPECT_EQ(boxes_of([&] { swgtyp(c.value, c.widgetClass); }, 0), kNoBoxes);
        EXPECT_EQ(s.*c.field, c.stored);
    }
    swgtyp("NOSC", "MAIN");
    EXPECT_EQ(s.mainScrolled, 0);
    // MAIN keeps scrolling and resizing in separate fields, so NOSC clears only scrolling.
    EXPECT_EQ(s.mainResizable, 1) << "the two pairs are apart";
    EXPECT_EQ(boxes_of([] { swgtyp("SCRO", "LI"); }),
              one_box("swgtyp", "Not allowed parameter LI"));
    EXPECT_EQ(boxes_of([] { swgtyp("SCRO", "XYZ"); }),
              one_box("swgtyp", "Not allowed parameter XYZ"));
    EXPECT_EQ(boxes_of([] { swgtyp("DIAG", "BOX"); }),
              one_box("swgtyp", "Not allowed parameter DIAG"));
    // A refused layout leaves the GRID stored earlier.
    EXPECT_EQ(s.boxLayout, 2);

    swgjus("RIGH", "BUTT");
    swgjus("left", "TABLE");
    // RIGH for buttons is stored as 2 and left for tables as 0, and the label alignment stays 0.
    EXPECT_EQ((std::vector<int>{s.labelAlign, s.buttonAlign, s.tableAlign}),
              (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(boxes_of([] { swgjus("MIDDLE", "NOTHING"); }),
              one_box("swgjus", "Not allowed parameter MIDDLE"))
        << "only the alignment's box";
}

TEST_F(WidgetOptionTest, OptionsAreChosenByTheirFirstFourLetters)
{
    WidgetState &s = widgets();
    struct Case {
        const char *value;
        const char *option;
        std::uint8_t WidgetState::*field;
        int stored;
    };
    // Options are matched by their first four letters, so "Position" means POSI, while "pos" is
    // too short.
    const Case cases[] = {
        {"CENT", "Position", &WidgetState::mainCentred, 1},
        {"NOFI", "FILE", &WidgetState::fileField, 0},
        {"USER", "MASK", &WidgetState::fileMaskMode, 1},
        {"TOP", "DWGF", &WidgetState::dialogTopmost, 1},
        {"STAN", "DIALOG", &WidgetState::dialogTopmost, 0},
        {"BOTH", "CALL", &WidgetState::textCallbackMode, 2},
        {"END", "SCROLL", &WidgetState::scaleCallbackMode, 2},
        {"OK", "CLOSE", &WidgetState::closeMode, 1},
        {"ON", "EDIT", &WidgetState::tableEditable, 1},
        {"OFF", "FRAME", &WidgetState::widgetFrame, 0},
        {"ROWS", "HEAD", &WidgetState::tableHeaders, 2},
        {"COLU", "BORD", &WidgetState::tableBorders, 3},
        {"FLOA", "VERI", &WidgetState::verifyMode, 2},
        {"OCT", "VERIFY", &WidgetState::verifyMode, 13},
        {"DDAS", "SEPA", &WidgetState::separatorStyle, 4},
        {"NOVA", "SLIDER", &WidgetState::scaleShowValue, 1},
        {"GREE", "CODING", &WidgetState::widgetCoding, 3},
        {"SMOO", "PBAR", &WidgetState::pbarSmooth, 1},
        {"NOBA", "PBAR", &WidgetState::pbarBackground, 0},
        {"NOFR", "PBAR", &WidgetState::pbarFrame, 0},
        {"LABE", "PBAR", &WidgetState::pbarLabel, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " for " << c.option);
        EXPECT_EQ(boxes_of([&] { swgopt(c.value, c.option); }, 0), kNoBoxes);
        EXPECT_EQ(s.*c.field, c.stored);
    }
    EXPECT_EQ(boxes_of([] { swgopt("CENT", "pos"); }),
              one_box("swgopt", "Not allowed parameter pos"));
    EXPECT_EQ(boxes_of([] { swgopt("CENT", nullptr); }),
              one_box("swgopt", "Not allowed parameter "));
    EXPECT_EQ(boxes_of([] { swgopt("HUGE", "PBAR"); }),
              one_box("swgopt", "Not allowed parameter HUGE"));
    EXPECT_EQ(boxes_of([] { swgopt("HALF", "MAIN"); }),
              one_box("swgopt", "Not allowed parameter HALF"));
}

TEST_F(WidgetOptionTest, IntegerOptionsRefuseNonPositiveCounts)
{
    WidgetState &s = widgets();
    swgiop(12, "LIST");
    swgiop(3, "tabl");
    // DLIS accepts a negative width, and ICON accepts a large ID.
    swgiop(-40, "DLIS");
    swgiop(32514, "ICON");
    swgiop(5, "VMAR");
    swgiop(5, "HMAR");
    EXPECT_EQ((std::vector<int>{s.listVisibleLines, s.tableVisibleRows, s.dropListWidth, s.iconId}),
              (std::vector<int>{12, 3, -40, 32514}));
    // LIST and TABL refuse zero, negative values and INT_MIN, and keep their earlier counts.
    for (const char *option : {"LIST", "TABL"})
        for (int value : {0, -1, INT_MIN}) {
            SCOPED_TRACE(testing::Message() << option << " " << value);
            EXPECT_EQ(boxes_of([&] { swgiop(value, option); }),
                      one_box("swgiop", "Non positive parameter "));
        }
    EXPECT_EQ(s.listVisibleLines, 12);
    EXPECT_EQ(s.tableVisibleRows, 3);
    EXPECT_EQ(boxes_of([] { swgiop(1, "WIDTH"); }),
              one_box("swgiop", "Not allowed parameter WIDTH"));
}

TEST_F(WidgetOptionTest, TheBackgroundBitmapIsLoadedFromAFile)
{
    WidgetState &s = widgets();
    // A bitmap file of 2 x 1 pixels, 24 bits, rows of 8 bytes.
    const unsigned char bitmap[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0,   0,   54,  0, 0,  0, 40, 0,
                                    0,   0,   2,  0, 0, 0, 1, 0, 0,   0,   1,   0, 24, 0, 0,  0,
                                    0,   0,   8,  0, 0, 0, 0, 0, 0,   0,   0,   0, 0,  0, 0,  0,
                                    0,   0,   0,  0, 0, 0, 0, 0, 255, 255, 255, 0, 0,  0};
    // Writes the bitmap to the working directory so swgopt can load it by name.
    std::ofstream("back.bmp", std::ios::binary)
        .write(reinterpret_cast<const char *>(bitmap), sizeof bitmap);
    swgopt("back.bmp", "BACK");
    ASSERT_EQ(s.backgroundBitmapSet, 1);
    EXPECT_EQ(s.backgroundBitmap->width, 2);
    // An empty file is not a bitmap, so loading it fails.
    touch("not_a_bitmap.bmp");
    EXPECT_EQ(boxes_of([] { swgopt("not_a_bitmap.bmp", "BACK"); }),
              one_box("swgopt", "Cannot load bitmap file"));
    // A failed load also drops the bitmap loaded before.
    EXPECT_EQ(s.backgroundBitmapSet, 0) << "the bitmap before is gone";
    EXPECT_EQ(s.backgroundBitmap, nullptr);
}

TEST_F(WidgetOptionTest, FontsAreCachedByNameAndHeight)
{
    WidgetState &s = widgets();
    swgfnt("Arial Bold", 20);
    ASSERT_EQ(s.fontState, 1);
    ASSERT_NE(s.currentFont, nullptr);
    // "Arial Bold" is split into the face Arial and weight 700.
    EXPECT_EQ(s.currentFont->request.face, "Arial");
    EXPECT_EQ(s.currentFont->request.weight, 700);
    EXPECT_EQ(s.currentFont->request.height, 20);
    const auto arialBold = s.currentFont;
    const int lineHeight = s.lineHeight;
    // The line height covers at least the font height of 20.
    EXPECT_GE(lineHeight, 20);
    EXPECT_GT(s.charWidth, 0);
    swgfnt("Arial Unicode MS", 12);
    EXPECT_EQ(s.currentFont->request.face, "Arial Unicode MS");
    EXPECT_LT(s.lineHeight, lineHeight);
    swgfnt("Courier Italic", 14);
    // "Courier Italic" gives the face Courier New, set to italic.
    EXPECT_EQ(s.currentFont->request.face, "Courier New");
    EXPECT_TRUE(s.currentFont->request.italic);
    swgfnt(std::string(40, 'F').c_str(), 10);
    // A face name of 40 characters is cut to 30.
    EXPECT_EQ(s.currentFont->request.face, std::string(30, 'F'));
    swgfnt("Arial Bold", 20);
    // The same name and height give back the cached font with the same line height, and the cache
    // then holds four fonts.
    EXPECT_EQ(s.currentFont, arialBold) << "the cached font";
    EXPECT_EQ(s.lineHeight, lineHeight);
    EXPECT_EQ(s.fonts.size(), 4u);

    swgfnt("standard", 0);
    // The standard font puts fontState at 2 and uses the standard font.
    EXPECT_EQ(s.fontState, 2);
    EXPECT_EQ(s.currentFont, s.standardFont);
    swgfnt("STANDARD", 0);
    EXPECT_EQ(s.fontState, 2) << "only after a user font";
    swgfnt("Arial Bold", 20);
    EXPECT_EQ(s.fontState, 1);
    // Going back to a user font sets fontState to 1 and reuses the cached font.
    EXPECT_EQ(s.currentFont, arialBold);
    swgfnt("Arial Bold", 21);
    EXPECT_NE(s.currentFont, arialBold) << "another height is another font";
    for (int height : {INT_MIN, INT_MAX, 0}) {
        SCOPED_TRACE(height);
        swgfnt("Arial", height);
        ASSERT_NE(s.currentFont, nullptr);
        // Even extreme heights are kept in the cache entry unchanged, and still give a positive
        // line height.
        EXPECT_EQ(s.fonts.back().height, height) << "kept as given";
        EXPECT_GT(s.lineHeight, 0);
    }
}

TEST_F(WidgetOptionTest, TheHundredAndFirstFontReplacesTheHundredth)
{
    WidgetState &s = widgets();
    // With 101 heights and room for 100, the last one replaces slot 99, so height 100 is gone and
    // slot 98 still holds 99.
    for (int height = 1; height <= 101; ++height) swgfnt("Arial", height);
    ASSERT_EQ(s.fonts.size(), 100u);
    EXPECT_EQ(s.fonts[98].height, 99);
    EXPECT_EQ(s.fonts[99].height, 101);
    const auto first = s.fonts[0].font;
    swgfnt("Arial", 1);
    // Height 1 is still cached in slot 0, so asking for it again adds nothing.
    EXPECT_EQ(s.currentFont, first);
    EXPECT_EQ(s.fonts.size(), 100u);
}

TEST_F(WidgetOptionTest, MessageBoxesShowTheTitleAndLinesAndMayStayOnTop)
{
    // With no title the box text starts with ": ", and each "|" becomes a line break.
    EXPECT_EQ(boxes_of([] { msgbox("first|second"); }),
              std::vector<std::string>{": first\nsecond"});
    swgtit("Results");
    EXPECT_EQ(boxes_of([] { msgbox("done"); }), std::vector<std::string>{"Results: done"});
    // TOP for DIAL makes the boxes topmost; the script finds the box by its class and title before
    // answering it.
    swgopt("TOP", "DIAL");
    bool topmost = false;
    ws::install_script({ws::script::run([&] {
                            const ws::WindowHandle box =
                                ws::find_window("KavrixMessageBox", "Results");
                            topmost = (ws::window_style(box) & ws::kStyleTopmost) != 0;
                        }),
                        ws::script::answer_box(ws::BoxAnswer::Ok)});
    msgbox("on top");
    EXPECT_TRUE(topmost);
    EXPECT_EQ(ws::script_report().boxes, std::vector<std::string>{"Results: on top"});
    ws::remove_script();
    swgopt("UTF8", "CODI");
    // A UTF-8 sequence cut short shows only the error box, not the message.
    EXPECT_EQ(boxes_of([] { msgbox("\xE2\x82"); }), one_box("msgbox", "Syntax error in UTF string"))
        << "a text that cannot be converted shows only its error";
    swgtit("Ergebnis: €");
    // A title and text with non-ASCII characters come through in UTF-8.
    EXPECT_EQ(boxes_of([] { msgbox("Grüße"); }), std::vector<std::string>{"Ergebnis: €: Grüße"});
}

TEST_F(WidgetOptionTest, UnattendedBoxesPrintOnStandardErrorAndReturnAtOnce)
{
    testing::internal::CaptureStderr();
    msgbox("no one|is there");
    qqShowError("a fault", "swgtyp");
    const std::string printed = testing::internal::GetCapturedStderr();
    // Unattended, msgbox prints ": " and its lines, and qqShowError prints the routine, ">>>>",
    // the text and "!", each on standard error.
    EXPECT_EQ(printed, ": no one\nis there\nswgtyp: >>>> a fault!\n");
}

} // namespace
} // namespace kavrix::widget_test
