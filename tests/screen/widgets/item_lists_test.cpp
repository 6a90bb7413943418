// Item lists: counting, picking and appending items with the vertical bar
// and with another separator, in the widget codings, and appends that
// never write past the caller's buffer (the buffers are exactly as large
// as the call says, so that AddressSanitizer sees any byte beyond) nor cut
// a list that fills it already.

#include <cstdlib>
#include <cstring>
#include <memory>

#include "widget_fixture.h"

namespace kavrix::widget_test {
namespace {

class ItemListTest : public WidgetTest {};

// A buffer of exactly size bytes holding text.
std::unique_ptr<char[]> list_buffer(const std::string &text, std::size_t size)
{
    // Filling with '#' keeps bytes past the text from being zeros. Copying at most size bytes
    // leaves a text longer than the buffer without a terminator: "ABCDEF" in 4 bytes becomes
    // "ABCD".
    auto buffer = std::make_unique<char[]>(size);
    std::memset(buffer.get(), '#', size);
    std::memcpy(buffer.get(), text.c_str(), std::min(size, text.size() + 1));
    return buffer;
}

// itmstr's item as a string; "(none)" when it gave none.
std::string picked_item(const char *list, int n)
{
    // The text itmstr returns belongs to the caller, which releases it here with std::free.
    char *item = itmstr(list, n);
    if (item == nullptr) return "(none)";
    std::string text = item;
    std::free(item);
    return text;
}

TEST_F(ItemListTest, ItemsAreCountedAndPicked)
{
    struct Case {
        const char *list;
        int count;
        std::vector<std::string> items;
    };
    // An empty list counts as one empty item, and each separator adds one item, so "|" holds two
    // empty items.
    const Case cases[] = {
        {"A|B|C", 3, {"A", "B", "C"}}, {"", 1, {""}},      {"A|", 2, {"A", ""}},
        {"A||C", 3, {"A", "", "C"}},   {"|", 2, {"", ""}}, {"one item", 1, {"one item"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(itmcnt(c.list), c.count);
        for (std::size_t i = 0; i < c.items.size(); ++i)
            EXPECT_EQ(picked_item(c.list, static_cast<int>(i) + 1), c.items[i]);
    }
    // Only indices from 1 to the count are allowed. Each other index gives one error box and no
    // text.
    for (int n : {0, 4, -1, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(boxes_of([&] { EXPECT_EQ(picked_item("A|B|C", n), "(none)"); }),
                  std::vector<std::string>{error_box("itmstr", "Not allowed index")});
    }
}

TEST_F(ItemListTest, AnotherSeparatorSplitsTheListsBoxesAndHelpTexts)
{
    // Once ';' is the separator, '|' is an ordinary character in lists, in message boxes, which
    // put one item per line, and in help texts.
    swgmix(";", "SEP");
    EXPECT_EQ(itmcnt("A|B"), 1);
    EXPECT_EQ(itmcnt("A;B"), 2);
    EXPECT_EQ(picked_item("x|y;z", 1), "x|y");
    char list[16] = "A";
    itmcat(list, "B");
    EXPECT_STREQ(list, "A;B");
    EXPECT_EQ(boxes_of([] { msgbox("one;two|three"); }),
              std::vector<std::string>{": one\ntwo|three"});
    swghlp("first;second");
    EXPECT_EQ(widgets().helpText, std::optional<std::u16string>(u"first\nsecond"));
    struct Refused {
        const char *character;
        int coding;
    };
    // An empty or missing text, and byte 0xA6, which is no whole character in UTF-8, are refused;
    // the separator stays ';'.
    for (const Refused r :
         {Refused{"", kCodingAnsi}, Refused{nullptr, kCodingAnsi}, Refused{"\xA6", kCodingUtf8}}) {
        widgets().widgetCoding = static_cast<std::uint8_t>(r.coding);
        EXPECT_EQ(boxes_of([&] { swgmix(r.character, "SEP"); }),
                  std::vector<std::string>{error_box("swgmix", "Not allowed parameter")});
        EXPECT_EQ(widgets().itemSeparator, ';');
    }
    // Only the keyword SEP is accepted, so the longer word is refused and the separator stays ';'.
    EXPECT_EQ(boxes_of([] { swgmix("/", "SEPARATOR"); }),
              std::vector<std::string>{error_box("swgmix", "Not allowed parameter SEPARATOR")});
    EXPECT_EQ(widgets().itemSeparator, ';');
}

TEST_F(ItemListTest, ItemsFollowTheWidgetCoding)
{
    swgopt("UTF8", "CODI");
    EXPECT_EQ(itmcnt("Grüße|€|\xF0\x9F\x98\x80"), 3);
    EXPECT_EQ(picked_item("Grüße|€|\xF0\x9F\x98\x80", 3), "\xF0\x9F\x98\x80");
    // A list that ends inside a character is refused: itmcnt gives -1 and one error box.
    EXPECT_EQ(boxes_of([] { EXPECT_EQ(itmcnt("A|\xC3"), -1); }),
              std::vector<std::string>{error_box("itmcnt", "Syntax error in UTF string")});
    EXPECT_EQ(boxes_of([] {
                  EXPECT_EQ(itmstr("A|\xC0\xBC"
                                   "B",
                                   2),
                            nullptr);
              }),
              std::vector<std::string>{error_box("itmstr", "Syntax error in UTF string")})
        << "an overlong bar is no separator and no character";
    swgopt("RUSS", "CODI");
    swgmix("\xA6", "SEP"); // the broken bar, U+00A6 in Windows-1251 too
    EXPECT_EQ(itmcnt("\xC4\xE0\xA6\xCD\xE5\xF2"), 2);
    EXPECT_EQ(picked_item("\xC4\xE0\xA6\xCD\xE5\xF2", 2), "\xCD\xE5\xF2");
    swgopt("UTF8", "CODI");
    EXPECT_EQ(itmcnt("x\xC2\xA6y"), 1) << "a byte above 127 separates nothing in UTF-8 texts";
    // An item cut to fit its buffer is cut between two characters.
    swgmix("|", "SEP");
    // "A|x" plus the two-byte character and the terminator needs 6 bytes and the buffer has 5, so
    // the whole character is left out and "A|x" stays terminated.
    auto buffer = list_buffer("A", 5);
    EXPECT_EQ(
        boxes_of([&] { itmncat(buffer.get(), 5, "x\xC3\xA9"); }),
        std::vector<std::string>{error_box("itmncat", "Not enough space in first parameter")});
    EXPECT_STREQ(buffer.get(), "A|x");
}

TEST_F(ItemListTest, ItemsAreAppendedAfterTheListsLastCharacter)
{
    struct Case {
        const char *list;
        const char *item;
        const char *result;
    };
    // Blanks at the end of the list and of the item are dropped before they are joined, so two
    // blank texts make an empty list. The exact buffer below leaves room for one separator and the
    // terminator.
    const Case cases[] = {
        {"", "X", "X"},     {"A  ", "B", "A|B"}, {"A|B", "C  ", "A|B|C"},
        {"   ", "   ", ""}, {"A", "", "A|"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        auto exact = list_buffer(c.list, std::strlen(c.list) + std::strlen(c.item) + 2);
        itmcat(exact.get(), c.item);
        EXPECT_STREQ(exact.get(), c.result);
        auto sized = list_buffer(c.list, 64);
        itmncat(sized.get(), 64, c.item);
        EXPECT_STREQ(sized.get(), c.result);
    }
}

TEST_F(ItemListTest, AppendsStayInsideTheCallersBuffer)
{
    struct Case {
        const char *list;
        int size;
        const char *item;
        const char *result;
        bool box;
    };
    // The result counts the terminator: "AB|" needs 4 bytes, so size 4 has no room for C, and size
    // 6 fits "AB|CD" whole. The result is read only up to the buffer's size, so a list that came
    // unterminated is compared too.
    const Case cases[] = {
        {"AB", 4, "CD", "AB|", true},
        {"AB", 5, "CD", "AB|C", true},
        {"AB", 6, "CD", "AB|CD", false},
        {"", 2, "X", "X", false}, // no separator before the first item
        {"", 2, "XY", "X", true},
        {"AB", 3, "CD", "AB", true}, // no room for the separator
        // A list that fills the buffer already is left whole, unterminated as it came.
        {"ABCDEF", 4, "X", "ABCD", true},
        {"AB", 2, "CD", "AB", true},
        {"AB", 1, "CD", "A", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.list << " in " << c.size << " + " << c.item);
        const auto size = static_cast<std::size_t>(c.size);
        auto buffer = list_buffer(c.list, size);
        const auto boxes = boxes_of([&] { itmncat(buffer.get(), c.size, c.item); }, c.box ? 1 : 0);
        EXPECT_EQ(boxes, c.box ? std::vector<std::string>{error_box(
                                     "itmncat", "Not enough space in first parameter")}
                               : std::vector<std::string>{});
        EXPECT_EQ(std::string(buffer.get(), strnlen(buffer.get(), size)), c.result);
    }
    // A size below 1 leaves no room even for the terminator: nothing is written.
    for (int size : {0, -1, INT_MIN}) {
        // The box is reported and the one byte passed in keeps its '#'.
        char byte = '#';
        EXPECT_EQ(
            boxes_of([&] { itmncat(&byte, size, "X"); }),
            std::vector<std::string>{error_box("itmncat", "Not enough space in first parameter")});
        EXPECT_EQ(byte, '#');
    }
}

TEST_F(ItemListTest, ItmcatKeepsToItsDocumentedListSize)
{
    // The list is held to 4096 bytes: "A|" and 4093 x's fill 4095 characters, and the terminator
    // takes the last byte.
    const std::string item(5000, 'x');
    auto buffer = list_buffer("A", 4096);
    EXPECT_EQ(boxes_of([&] { itmcat(buffer.get(), item.c_str()); }),
              std::vector<std::string>{error_box("itmcat", "Not enough space in first parameter")});
    EXPECT_EQ(std::strlen(buffer.get()), 4095u);
    EXPECT_EQ(std::string(buffer.get(), 3), "A|x");
    // A list that holds the documented size already gets nothing and loses nothing,
    // and nothing past its first 4096 bytes is read.
    const std::string full(5000, 'L');
    auto longer = list_buffer(full, full.size() + 1);
    EXPECT_EQ(boxes_of([&] { itmcat(longer.get(), "NEW"); }),
              std::vector<std::string>{error_box("itmcat", "Not enough space in first parameter")});
    EXPECT_EQ(longer.get(), full);
    // The buffer ends exactly at 4096 bytes without a terminator, so AddressSanitizer sees any
    // read past it, and its bytes must come back unchanged.
    auto unterminated = list_buffer(full, 4096);
    boxes_of([&] { itmcat(unterminated.get(), "B"); });
    EXPECT_EQ(std::string(unterminated.get(), 4096), full.substr(0, 4096));
}

TEST_F(ItemListTest, MissingTextsAreRefused)
{
    char list[8] = "A";
    // Each missing text gives one "Not allowed parameter" box, and the list passed in keeps its
    // "A".
    EXPECT_EQ(boxes_of([&] { itmcat(nullptr, "B"); }),
              std::vector<std::string>{error_box("itmcat", "Not allowed parameter")});
    EXPECT_EQ(boxes_of([&] { itmcat(list, nullptr); }),
              std::vector<std::string>{error_box("itmcat", "Not allowed parameter")});
    EXPECT_EQ(boxes_of([&] { itmncat(list, 8, nullptr); }),
              std::vector<std::string>{error_box("itmncat", "Not allowed parameter")});
    EXPECT_STREQ(list, "A");
    // With no list, itmcnt gives -1 and itmstr gives no text.
    EXPECT_EQ(boxes_of([] { EXPECT_EQ(itmcnt(nullptr), -1); }),
              std::vector<std::string>{error_box("itmcnt", "Not allowed parameter")});
    EXPECT_EQ(boxes_of([] { EXPECT_EQ(itmstr(nullptr, 1), nullptr); }),
              std::vector<std::string>{error_box("itmstr", "Not allowed parameter")});
}

} // namespace
} // namespace kavrix::widget_test
