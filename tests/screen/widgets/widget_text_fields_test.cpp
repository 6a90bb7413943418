// Text, labelled, scrolled and file fields as a person uses them: the
// verify masks on what is given and typed (a refused key beeps and leaves
// the text), the callbacks of Return and changes, the label beside a field,
// the lines a scrolled text keeps, the texts read as numbers and put in,
// the text a field the keyboard comes to shows selected, and file fields
// that share a level's "File" menu and take the name the file dialog gave
// exactly as given, as the file system's bytes in every coding.

#include "widget_fixture.h"

#include "screen/controls/controls.h"
#include "screen/widgets/text_coding.h"
#include "screen/widgets/text_fields.h"
#include "screen/widgets/widget_procedures.h"

namespace kavrix::widget_test {
namespace {

std::vector<int> &field_calls()
{
    static std::vector<int> calls;
    return calls;
}

void note_field(int id)
{
    field_calls().push_back(id);
}

class WidgetTextFieldsTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        field_calls().clear();
    }
    void TearDown() override
    {
        swgopt("NONE", "VERI");
        swgopt("RETU", "CALL");
        swgopt("FIEL", "FILE");
        WidgetTest::TearDown();
    }
    static std::string shown(int id) { return ws::window_text(window_of_widget(id)); }
    static std::string text_of(int id)
    {
        char buffer[257] = "unchanged";
        gwgtxt(id, buffer);
        return buffer;
    }
};

TEST_F(WidgetTextFieldsTest, VerifyMasksTestOnlyTheCharacters)
{
    struct Case {
        int mask;
        const char16_t *text;
        int refused;
    };
    const Case cases[] = {
        {1, u"12a", 1},
        {1, u"-12+", 0},
        {2, u"1.2.3", 0},
        {2, u"--5", 0},
        {3, u"1.5D3", 0},
        {4, u"1.5D3", 1},
        {4, u"2e-3", 0},
        {5, u"-1", 1},
        {6, u"Ab cd", 0},
        {6, u"\u00e9", 1},
        {7, u"a1 B", 0},
        {8, u"a.b-c@d.org", 0},
        {8, u"a b", 1},
        {9, u"12:30", 0},
        {10, u"31.12.2023", 0},
        {10, u"12/31/2023", 0},
        {11, u"030-12 34/5", 0},
        {12, u"0x1F", 0},
        {12, u"ff", 0},
        {12, u"0g", 1},
        {13, u"0o17", 0},
        {13, u"8", 1},
        {0, u"any \u20ac", 0},
        {14, u"any", 0},
        {1, u"", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.mask) + " " + utf8_of(c.text));
        EXPECT_EQ(qqVerifyText(c.text, c.mask), c.refused);
    }
}

TEST_F(WidgetTextFieldsTest, AFieldRefusesTextItsMaskDoesNotTakeAndBeepsAtKeys)
{
    swgopt("INTE", "VERI");
    swgopt("BOTH", "CALL");
    const int main = wgini("VERT");
    int field = 0;
    EXPECT_EQ(boxes_of([&] { field = wgtxt(main, "12a"); }),
              (std::vector<std::string>{error_box("wgtxt", "String does not match verify mask")}));
    EXPECT_EQ(shown(field), "") << "the field starts empty";
    swgcbk(field, note_field);
    const int beeps = ws::beep_count();
    std::string afterLetter;
    run_dialog({ws::script::type("4", window_of_widget(field)),
                ws::script::type("x", window_of_widget(field)),
                ws::script::run([&] { afterLetter = shown(field); }),
                ws::script::type("2", window_of_widget(field)),
                ws::script::key(ws::key::kReturn, 0, window_of_widget(field)),
                ws::script::menu(kMenuOkId)});
    EXPECT_EQ(afterLetter, "4");
    EXPECT_EQ(ws::beep_count(), beeps + 1);
    EXPECT_EQ(text_of(field), "42");
    EXPECT_EQ(gwgint(field), 42);
    // Two accepted changes and Return call back; the restore after the
    // refused letter does not.
    EXPECT_EQ(field_calls(), (std::vector<int>{field, field, field}));
}

TEST_F(WidgetTextFieldsTest, TheCallModeChoosesReturnChangesOrBoth)
{
    struct Case {
        const char *mode;
        std::size_t calls; // for one typed character and Return
    };
    const Case cases[] = {{"RETU", 1}, {"CHAN", 1}, {"BOTH", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        field_calls().clear();
        swgopt(c.mode, "CALL");
        const int main = wgini("VERT");
        const int field = wgtxt(main, "");
        swgcbk(field, note_field);
        run_dialog({ws::script::type("a", window_of_widget(field)),
                    ws::script::key(ws::key::kReturn, 0, window_of_widget(field)),
                    ws::script::menu(kMenuOkId)});
        EXPECT_EQ(field_calls().size(), c.calls);
    }
}

// Tab and Shift+Tab into a field show its text selected, so that what the
// person types replaces the value instead of running into it.
TEST_F(WidgetTextFieldsTest, TheKeyboardSelectsTheTextOfTheFieldItComesTo)
{
    const int main = wgini("VERT");
    const int first = wgtxt(main, "first");
    const int second = wgltxt(main, "Step", "0.5", 50);
    ws::set_focus(window_of_widget(first));
    run_dialog({ws::script::key(ws::key::kTab), ws::script::type("0.7"),
                ws::script::key(ws::key::kTab, ws::kModifierShift), ws::script::type("1st"),
                ws::script::menu(kMenuOkId)});
    EXPECT_EQ(text_of(first), "1st");
    EXPECT_EQ(text_of(second), "0.7");
}

TEST_F(WidgetTextFieldsTest, FieldsAreEditableReadOnlyOrHidden)
{
    const int main = wgini("VERT");
    swgtyp("NOED", "TEXT");
    const int readOnly = wgtxt(main, "fixed");
    swgtyp("PASS", "TEXT");
    const int password = wgtxt(main, "secret");
    swgtyp("EDIT", "TEXT");
    EXPECT_NE(ws::window_style(window_of_widget(readOnly)) & controls::kEditReadOnly, 0u);
    EXPECT_NE(ws::window_style(window_of_widget(password)) & controls::kEditPassword, 0u);
    run_dialog({ws::script::type("x", window_of_widget(readOnly)), ws::script::menu(kMenuOkId)});
    EXPECT_EQ(text_of(readOnly), "fixed");
    EXPECT_EQ(text_of(password), "secret");
}

TEST_F(WidgetTextFieldsTest, ALabelledFieldCoversItsShareOfTheLabel)
{
    const int main = wgini("VERT");
    const int field = wgltxt(main, "Name:", "Ada", 50);
    const ws::Rect label = frame_of_widget(field - 1);
    const ws::Rect box = frame_of_widget(field);
    EXPECT_EQ(ws::window_text(window_of_widget(field - 1)), "Name:");
    EXPECT_EQ(box.width(), label.width() / 2);
    EXPECT_EQ(box.right, label.right);
    EXPECT_EQ(box.top, label.top);
    EXPECT_EQ(widgets().widgetTable[static_cast<std::size_t>(field - 1)].pixelWidth, label.width());
    EXPECT_EQ(text_of(field), "Ada");
    // A share outside 0 to 100 keeps the field inside the label's frame.
    for (const int share : {150, -5}) {
        SCOPED_TRACE(share);
        const int other = wgltxt(main, "Other:", "", share);
        const ws::Rect within = frame_of_widget(other - 1);
        EXPECT_EQ(frame_of_widget(other).width(), share > 100 ? within.width() : 0);
        EXPECT_EQ(frame_of_widget(other).right, within.right);
    }
}

TEST_F(WidgetTextFieldsTest, AScrolledTextKeepsItsLastLines)
{
    const int main = wgini("VERT");
    EXPECT_EQ(boxes_of([&] { EXPECT_EQ(wgstxt(main, 0, 3), -1); }),
              (std::vector<std::string>{error_box("wgstxt", "Non positive paramter")}));
    const int lines = wgstxt(main, 2, 3);
    for (const char *line : {"one", "two", "three", "four"}) swgtxt(lines, line);
    const ws::WindowHandle list = window_of_widget(lines);
    ASSERT_EQ(controls::item_count(list), 3);
    EXPECT_EQ(controls::item_text(list, 0), "two");
    EXPECT_EQ(controls::item_text(list, 2), "four");
    EXPECT_EQ(controls::selected_item(list), 2) << "the last line is shown";
    // The lines scroll sideways over 1280 pixels; downwards only when they
    // are more than the text shows.
    const std::uint32_t bars = ws::kStyleVerticalScroll | ws::kStyleHorizontalScroll;
    const int longer = wgstxt(main, 2, 10);
    EXPECT_EQ(ws::window_style(window_of_widget(longer)) & bars, ws::kStyleHorizontalScroll);
    for (int i = 0; i < 6; ++i) swgtxt(longer, "line");
    EXPECT_EQ(ws::window_style(window_of_widget(longer)) & bars, bars);
    EXPECT_EQ(boxes_of([&] { gwgtxt(lines, nullptr); }),
              (std::vector<std::string>{error_box("gwgtxt", "Not allowed ID")}));
}

TEST_F(WidgetTextFieldsTest, TextsAreReadAsNumbersAndNumbersPutIn)
{
    const int main = wgini("VERT");
    const int field = wgtxt(main, "");
    struct Case {
        const char *text;
        int integer;
        double real;
    };
    const Case cases[] = {{"12abc", 12, 12.0},  {"abc", 0, 0.0},      {" -7", -7, -7.0},
                          {"1.5D3", 1, 1500.0}, {"1.5d3", 1, 1500.0}, {"", 0, 0.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        swgtxt(field, c.text);
        EXPECT_EQ(gwgint(field), c.integer);
        EXPECT_DOUBLE_EQ(gwgflt(field), c.real);
    }
    swgint(field, -15);
    EXPECT_EQ(shown(field), "-15");
    swgflt(field, 2.345, 2);
    EXPECT_EQ(text_of(field), "2.35");
    EXPECT_EQ(boxes_of([&] { swgflt(field, 1.0, -3); }),
              (std::vector<std::string>{error_box("swgflt", "Bad number of digits")}));
    swgopt("DIGI", "VERI");
    const int digits = wgtxt(main, "7");
    EXPECT_EQ(boxes_of([&] { swgint(digits, -1); }),
              (std::vector<std::string>{error_box("swgint", "String does not match verify mask")}));
    EXPECT_EQ(boxes_of([&] { swgtxt(digits, "x"); }),
              (std::vector<std::string>{error_box("swgtxt", "String does not match verify mask")}));
    EXPECT_EQ(text_of(digits), "7") << "refused texts change nothing";
}

std::string &read_in_callback()
{
    static std::string text;
    return text;
}

void read_field(int id)
{
    char buffer[257] = "";
    gwgtxt(id, buffer);
    read_in_callback() = buffer;
}

TEST_F(WidgetTextFieldsTest, AFieldHoldsAtMost255Characters)
{
    const std::string longest(255, 'a'), over(300, 'b');
    const std::string cut(255, 'b');
    const int main = wgini("VERT");
    const int typed = wgtxt(main, "");
    const int labelled = wgltxt(main, "Name:", over.c_str(), 50);
    const int set = wgtxt(main, "");
    const int whole = wgtxt(main, "");
    EXPECT_EQ(shown(labelled), cut) << "a creator keeps the first 255";
    swgtxt(set, over.c_str());
    EXPECT_EQ(shown(set), cut);
    EXPECT_EQ(text_of(set), cut);
    swgtxt(whole, longest.c_str());
    EXPECT_EQ(shown(whole), longest);
    swgcbk(typed, read_field);
    read_in_callback().clear();
    std::string live;
    run_dialog({ws::script::type(std::string(300, 'c'), window_of_widget(typed)),
                ws::script::key(ws::key::kReturn, 0, window_of_widget(typed)),
                // A window given more than a field holds is read up to the bound.
                ws::script::run([&] {
                    ws::set_window_text(window_of_widget(set), std::string(300, 'd'));
                    live = text_of(set);
                }),
                ws::script::menu(kMenuOkId)});
    EXPECT_EQ(read_in_callback(), std::string(255, 'c')) << "typing stops at 255";
    EXPECT_EQ(live, std::string(255, 'd'));
    EXPECT_EQ(text_of(typed), std::string(255, 'c'));
    EXPECT_EQ(text_of(set), std::string(255, 'd')) << "the saved value";
    EXPECT_EQ(text_of(whole), longest);
}

// A name reaches a file field from wgfil, swgfil, the file dialog and the
// keys. One of 255 bytes is taken whole in each way, also one of two-byte
// characters (130 units); one of more bytes, which gwgfil could only give
// cut, is refused: after a box by wgfil (the field starts empty) and swgfil
// (the field keeps its name), as if not chosen from the dialog, and with a
// beep when typed, the field keeping what it showed.
TEST_F(WidgetTextFieldsTest, AFileFieldTakesNamesOfAtMost255BytesAndRefusesLongerOnes)
{
    std::string fits = "/tmp/";
    for (int i = 0; i < 125; ++i) fits += "\xC3\xA9"; // é
    const std::string over = fits + "x";
    const std::string refused = error_box("", "File name is longer than 255 bytes");
    const auto name_of = [](int id) {
        char name[257] = "";
        gwgfil(id, name);
        return std::string(name);
    };
    const int main = wgini("VERT");
    int given = 0, tooLong = 0;
    EXPECT_TRUE(boxes_of([&] { given = wgfil(main, "Given", fits.c_str(), "*"); }).empty());
    EXPECT_EQ(boxes_of([&] { tooLong = wgfil(main, "Too long", over.c_str(), "*"); }),
              (std::vector<std::string>{"wgfil" + refused}));
    const int set = wgfil(main, "Set", "/tmp/kept", "*");
    const int chosen = wgfil(main, "Chosen", "/tmp/start", "*");
    const int typed = wgfil(main, "Typed", "", "*");
    swgcbk(chosen, note_field);
    EXPECT_EQ(shown(given), fits);
    EXPECT_EQ(shown(tooLong), "");
    EXPECT_EQ(boxes_of([&] { swgfil(set, over.c_str()); }),
              (std::vector<std::string>{"swgfil" + refused}));
    EXPECT_EQ(shown(set), "/tmp/kept");
    const int beeps = ws::beep_count();
    std::string typedShows;
    run_dialog({ws::script::menu(chosen - 2), ws::script::answer_file(over),
                ws::script::run([&] { EXPECT_EQ(name_of(chosen), "/tmp/start"); }),
                ws::script::menu(chosen - 2), ws::script::answer_file(fits),
                ws::script::type(over + "y", window_of_widget(typed)),
                ws::script::run([&] { typedShows = shown(typed); }), ws::script::menu(kMenuOkId)});
    EXPECT_EQ(field_calls(), (std::vector<int>{chosen})) << "only the name that fits is chosen";
    EXPECT_EQ(typedShows, fits) << "typing stops at 255 bytes";
    EXPECT_EQ(ws::beep_count(), beeps + 2) << "the two keys past them beep";
    const std::pair<int, std::string> names[] = {
        {given, fits}, {tooLong, ""}, {set, "/tmp/kept"}, {chosen, fits}};
    for (const auto &[id, name] : names) EXPECT_EQ(name_of(id), name) << id;
    EXPECT_EQ(name_of(typed), typedShows);
}

TEST_F(WidgetTextFieldsTest, FileFieldsShareTheLevelsFileMenu)
{
    const int main = wgini("VERT");
    const int first = wgfil(main, "Open data", "data.txt", "*.txt");
    const int second = wgfil(main, "Open log", "", "*.log");
    const ws::MenuHandle bar = ws::window_menu(window_of_widget(main));
    int fileMenus = 0;
    ws::MenuHandle fileMenu = 0;
    for (int i = 0; i < ws::menu_item_count(bar); ++i) {
        ws::MenuItem item;
        if (ws::menu_item_at(bar, i, item) && item.text == "&File") {
            ++fileMenus;
            fileMenu = item.submenu;
        }
    }
    EXPECT_EQ(fileMenus, 1);
    EXPECT_EQ(ws::menu_item_count(fileMenu), 2);
    ws::MenuItem last;
    ASSERT_TRUE(ws::menu_item_at(bar, ws::menu_item_count(bar) - 1, last));
    EXPECT_EQ(last.id, kMenuHelpId) << "the File menu goes before Help";
    EXPECT_EQ(shown(first), "data.txt");
    EXPECT_EQ(shown(second), "");
}

TEST_F(WidgetTextFieldsTest, AFileFieldTakesTheChosenNameAsGivenAndRefusesOverlongOnes)
{
    swgopt("NOFI", "FILE");
    const int main = wgini("VERT");
    const int field = wgfil(main, "Pick", "start.dat", "*.dat");
    EXPECT_EQ(window_of_widget(field), 0u) << "NOFI: no field";
    EXPECT_EQ(widgets().widgetTable[static_cast<std::size_t>(field - 1)].pixelHeight, 0);
    swgcbk(field, note_field);
    const std::string odd = "/tmp/a b/$HOME;'x'.dat";
    const std::string overlong = "/tmp/" + std::string(300, 'n');
    run_dialog({ws::script::menu(field - 2), ws::script::answer_file(odd),
                ws::script::menu(field - 2), ws::script::answer_file(overlong),
                ws::script::menu(kMenuOkId)});
    char name[257] = "";
    gwgfil(field, name);
    EXPECT_EQ(std::string(name), odd);
    EXPECT_EQ(field_calls(), (std::vector<int>{field})) << "only the accepted name calls back";
    swgopt("FIEL", "FILE");
}

// A file field holds the file system's bytes whatever the widget coding:
// it shows a UTF-8 name as its characters, and gwgfil gives back the bytes
// given by wgfil, swgfil or the file dialog, also those of a name that is
// no UTF-8, during the dialog as after it.
TEST_F(WidgetTextFieldsTest, AFileFieldKeepsTheBytesOfItsNameInEveryCoding)
{
    static const std::string umlauts = "/tmp/Größe.svg";
    static const std::string broken = "/tmp/bad\xFF.svg";
    static int set = 0;
    static std::string setDuringDialog;
    const auto name_of = [](int id) {
        char name[257] = "";
        gwgfil(id, name);
        return std::string(name);
    };
    for (const char *coding : {"ANSI", "UTF8"}) {
        SCOPED_TRACE(coding);
        swgopt(coding, "CODI");
        const int main = wgini("VERT");
        const int given = wgfil(main, "Given", umlauts.c_str(), "*.svg");
        set = wgfil(main, "Set", "", "*.svg");
        const int chosen = wgfil(main, "Chosen", "", "*.svg");
        swgfil(set, broken.c_str());
        EXPECT_EQ(shown(given), umlauts) << "its characters";
        EXPECT_EQ(shown(set), "/tmp/bad\uFFFD.svg");
        swgcbk(chosen, [](int) {
            char name[257] = "";
            gwgfil(set, name);
            setDuringDialog = name;
        });
        run_dialog({ws::script::menu(chosen - 2), ws::script::answer_file(broken),
                    ws::script::menu(kMenuOkId)});
        EXPECT_EQ(setDuringDialog, broken);
        EXPECT_EQ(name_of(given), umlauts);
        EXPECT_EQ(name_of(set), broken);
        EXPECT_EQ(name_of(chosen), broken);
    }
    swgopt("ANSI", "CODI");
}

// A getter whose text is longer than the caller's buffer takes (256 bytes
// and the end, 80 for a table cell) cuts it between two characters: the
// last byte that fits lies inside a character in each of these. (A file
// name is never cut: a file field takes none that gwgfil cannot give.)
TEST_F(WidgetTextFieldsTest, GettersCutLongTextsBetweenCharacters)
{
    const auto accents = [](int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += "\xC3\xA9"; // é
        return text;
    };
    swgopt("UTF8", "CODI");
    const int main = wgini("VERT");
    const int field = wgtxt(main, ("a" + accents(128)).c_str());
    const int table = wgtbl(main, 1, 1);
    swgtbs(table, ("a" + accents(78)).c_str(), 1, 1, "VALU");
    const struct {
        const char *getter;
        std::function<void(char *)> get;
        std::string expected;
    } cases[] = {
        {"gwgtxt", [&](char *buffer) { gwgtxt(field, buffer); }, "a" + accents(127)},
        {"gwgtbs", [&](char *buffer) { gwgtbs(table, 1, 1, buffer); }, "a" + accents(39)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.getter);
        char buffer[300] = {};
        c.get(buffer);
        EXPECT_EQ(std::string(buffer), c.expected);
    }
    swgopt("ANSI", "CODI");
}

TEST_F(WidgetTextFieldsTest, ANestedMainWidgetHasAFileMenuOfItsOwn)
{
    static int nestedField = 0;
    static std::size_t nestedItems = 0;
    const int main = wgini("VERT");
    wgfil(main, "Outer", "", "*");
    const int button = wgpbut(main, "nested");
    swgcbk(button, [](int) {
        const int inner = wgini("VERT");
        nestedField = wgfil(inner, "Inner", "", "*");
        WidgetState &s = *test::record()->screen.widgetState;
        nestedItems = static_cast<std::size_t>(ws::menu_item_count(s.fileMenus[1]));
        EXPECT_NE(s.fileMenus[1], s.fileMenus[0]);
        sendok();
        wgfin();
    });
    run_dialog({ws::script::click(window_of_widget(button), ws::Point{3, 3}),
                ws::script::menu(kMenuOkId)});
    EXPECT_GT(nestedField, 0);
    EXPECT_EQ(nestedItems, 1u);
}

} // namespace
} // namespace kavrix::widget_test
