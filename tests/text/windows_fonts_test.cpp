// Windows fonts on metafiles (winfnt), the refused X11 fonts, and hwfont's
// standard font of each output: what the selectors set, how strings are
// measured, and the text a metafile reader finds.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "device/rendered_picture.h"
#include "support/kavrix_test.h"
#include "text/code_set_samples.h"
#include "text/device_fonts.h"

namespace kavrix::test {
namespace {

// The text records (EMR_EXTTEXTOUTW) of an EMF file, one after another.
std::string emf_text_records(const std::string &emf)
{
    const auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(emf[at + i]);
        return v;
    };
    std::string text;
    for (std::size_t at = 0; at + 8 <= emf.size();) {
        const std::uint32_t size = u32(at + 4);
        if (size < 8 || size > emf.size() - at) break;
        if (u32(at) == 84) text += emf.substr(at, size);
        at += size;
    }
    return text;
}

class WindowsFontTest : public MessageCaptureTest {
protected:
    GlobalRecord *ctx = nullptr;

    void open(const char *device, const char *file = "plot.out")
    {
        metafl(device);
        setfil(file);
        kavini();
        messages->attach();
        ctx = record();
        ctx->kernel.protocolMode = 0;
        messages->take();
    }
};

TEST_F(WindowsFontTest, MetafileStringsTakeTheFaceAndItsWidths)
{
    open("WMF", "text.wmf");
    height(60);
    const int vector = nlmess("Kavrix");
    winfnt("Arial");
    EXPECT_EQ(ctx->text.fontMode, kWindowsOutput);
    EXPECT_STREQ(ctx->text.fontName, "Arial");
    EXPECT_EQ(messages->take(), "");
    // Proportional widths of the face, not the vector font's.
    EXPECT_GT(nlmess("WWW"), 2 * nlmess("iii"));
    EXPECT_NE(nlmess("Kavrix"), vector);
    messag("Kavrix", 400, 400);
    kavfin();
    if (!have_programs("wmf2svg")) GTEST_SKIP() << "libwmf-bin missing (scripts/install-deps.sh)";
    ASSERT_TRUE(run("wmf2svg -o text.svg text.wmf")) << read_file("reader.log");
    const std::string svg = read_file("text.svg");
    for (const char *letter : {">K</text>", ">x</text>"})
        EXPECT_NE(svg.find(letter), std::string::npos) << letter << "\n" << svg;
}

TEST_F(WindowsFontTest, SingleByteCodeSetsReachTheMetafileAsTheLettersOfTheirBytes)
{
    for (const CodeSetSample &c : kCodeSetSamples) {
        SCOPED_TRACE(c.codeSet);
        const char *codeSets[] = {c.codeSet, "UTF8"};
        const char *texts[] = {c.bytes, c.utf8};
        std::string records[2];
        int lengths[2] = {};
        for (int k = 0; k < 2; ++k) {
            open("EMF", "text.emf");
            chacod(codeSets[k]);
            winfnt("Arial");
            height(60);
            lengths[k] = nlmess(texts[k]);
            messag(texts[k], 400, 400);
            kavfin();
            records[k] = emf_text_records(read_file("text.emf"));
            std::filesystem::remove("text.emf");
        }
        EXPECT_GT(lengths[1], 0);
        EXPECT_EQ(lengths[0], lengths[1]);
        EXPECT_FALSE(records[1].empty());
        EXPECT_TRUE(records[0] == records[1]);
    }
    EXPECT_EQ(messages->take(), "");
}

// A code set chosen after the font measures and places its characters as
// one chosen before: the widths follow chacod, not the code set of the
// font's selection.
TEST_F(WindowsFontTest, WidthsFollowACodeSetChosenAfterTheFont)
{
    const struct {
        const char *fontCodeSet, *codeSet, *text;
    } cases[] = {
        {"STAN", "ISO5", "\xb6\xe6\xef\xa0"}, // Жця and a no-break space
        {"STAN", "ISO1", "\xa9\xb0"},         // ©°
        {"ISO1", "STAN", "\x85\x7f"},         // ßÄ
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.fontCodeSet) + " to " + c.codeSet);
        std::string records[2];
        int lengths[2] = {};
        for (int k = 0; k < 2; ++k) {
            open("EMF", "text.emf");
            chacod(k == 0 ? c.fontCodeSet : c.codeSet);
            winfnt("Arial");
            height(60);
            chacod(c.codeSet);
            lengths[k] = nlmess(c.text);
            messag(c.text, 400, 400);
            kavfin();
            records[k] = emf_text_records(read_file("text.emf"));
            std::filesystem::remove("text.emf");
        }
        EXPECT_EQ(lengths[0], lengths[1]);
        EXPECT_FALSE(records[1].empty());
        EXPECT_TRUE(records[0] == records[1]);
    }
    EXPECT_EQ(messages->take(), "");
}

TEST_F(WindowsFontTest, OutputsWithoutWindowFontsRefuseThemAndKeepTheFont)
{
    open("PNG");
    winfnt("Arial");
    EXPECT_NE(messages->take().find("Window fonts cannot be used"), std::string::npos);
    EXPECT_EQ(ctx->text.fontMode, kVectorOutput);
    x11fnt("-*-helvetica-*", "STAN");
    EXPECT_NE(messages->take().find("X11 fonts cannot be used"), std::string::npos);
    winfnt(nullptr);
    x11fnt(nullptr, nullptr);
    EXPECT_EQ(ctx->text.fontMode, kVectorOutput);
    kavfin();
}

TEST_F(WindowsFontTest, HwfontTakesTheStandardFontOfEachOutput)
{
    const struct {
        const char *device;
        int fontMode;
    } cases[] = {
        {"POST", kPostScriptOutput}, // Times-Roman
        {"PDF", kPostScriptOutput},
        {"PNG", kVectorOutput},      // the complex vector font
        {"WMF", kWindowsOutput},     // Times New Roman
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.device);
        open(c.device);
        psfont("Courier");
        hwfont();
        EXPECT_EQ(ctx->text.fontMode, c.fontMode);
        if (c.fontMode == kPostScriptOutput) {
            EXPECT_EQ(ctx->text.psFontIndex, 0);
        } else if (c.fontMode == kWindowsOutput) {
            EXPECT_STREQ(ctx->text.fontName, "Times New Roman");
        }
        EXPECT_EQ(messages->take().find("Warning 1"), std::string::npos); // no level or font error
        kavfin();
    }
    hwfont(); // outside a plot: the level warning, nothing changed
    EXPECT_NE(messages->take().find("Warning"), std::string::npos);
}

} // namespace
} // namespace kavrix::test
