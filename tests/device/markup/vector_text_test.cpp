// Device-font characters of SVG and IPE: escapes for XML and LaTeX, the
// Latin-1 letters, and no code that could break the document.

#include "device/markup/vector_text.h"
#include "support/kavrix_test.h"

namespace kavrix {
namespace {

TEST(VectorTextTest, CharactersAsEachFormatWritesThem)
{
    const struct {
        int code;
        const char *svg, *ipe;
    } cases[] = {
        {'A', "A", "A"},
        {'&', "&amp;", "\\&amp;"},
        {'<', "&lt;", "\\textless"},
        {'>', "&gt;", "\\textgreater"},
        {'\\', "\\", "\\textbackslash"},
        {'~', "~", "\\textasciitilde"},
        {'^', "^", "\\textasciicircum"},
        {'#', "#", "\\#"},
        {'_', "_", "\\_"},
        {'%', "%", "\\%"},
        {'{', "{", "\\{"},
        {'"', "\"", "\""},
        {127, "\xC4", "\xC3\x84"}, // the library's A umlaut
        {186, "\xBF", "\xC2\xBF"}, // inverted question mark
        {187, " ", " "},           // beyond the Latin-1 letters: a blank
        {0, " ", " "},             // control codes too
        {9, " ", " "},
        {-5, " ", " "},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(svg_character_data(c.code), c.svg) << c.code;
        EXPECT_EQ(ipe_character_text(c.code), c.ipe) << c.code;
    }
}

} // namespace
} // namespace kavrix
