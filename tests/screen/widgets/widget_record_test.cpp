// The widget record: made with its start values by whichever widget routine
// comes first, its table growing by hundreds, the checks and their boxes,
// the keyword matcher, the error box's length, and the release with the
// thread's record.

#include "widget_fixture.h"

#include "screen/widgets/widgets.h"

namespace kavrix::widget_test {
namespace {

// The fixture's record starts absent for each test, so every case here either calls a widget
// routine or uses widgets() to get a fresh record before touching its fields.
class WidgetRecordTest : public WidgetTest {};

TEST_F(WidgetRecordTest, AnyWidgetRoutineMakesTheRecordWithItsStartValues)
{
    // Before any widget routine runs, the thread's record holds no widget record, so this checks
    // that swgpos itself creates one.
    EXPECT_EQ(test::record()->screen.widgetState, nullptr);
    swgpos(5, 7);
    const WidgetState &s = *test::record()->screen.widgetState;
    // All six parallel tables are sized to the capacity of 100 up front, while widgetCount stays 0
    // until widgets are added.
    EXPECT_EQ(s.widgetCapacity, 100);
    for (std::size_t size :
         {s.widgetTable.size(), s.widgetWindows.size(), s.widgetOldProcs.size(),
          s.widgetBrushes.size(), s.widgetBackColours.size(), s.widgetForeColours.size()})
        EXPECT_EQ(size, 100u);
    EXPECT_EQ(s.widgetCount, 0);
    EXPECT_EQ(s.itemSeparator, '|');
    EXPECT_EQ(s.defaultWidgetWidth, 20);
    EXPECT_FLOAT_EQ(s.widgetSpacing[0], 4.0f);
    EXPECT_FLOAT_EQ(s.widgetSpacing[1], 0.5f);
    EXPECT_FLOAT_EQ(s.scaleStep, -1.0f);
    // Only the sum is checked, so the test holds as long as the three menu flags together add to
    // 3.
    EXPECT_EQ(s.menuOk + s.menuQuit + s.menuHelp, 3);
    EXPECT_EQ(s.buttonAlign, 1);
    EXPECT_EQ(s.tableAlign, 1);
    EXPECT_EQ(s.tableBorders, 1);
    EXPECT_EQ(s.widgetFrame, 1);
    EXPECT_EQ(s.pbarBackground + s.pbarFrame, 2);
    EXPECT_EQ(s.fileField, 1);
    EXPECT_EQ(s.exitOnDestroy, 1);
    EXPECT_EQ(s.listVisibleLines, 8);
    EXPECT_EQ(s.tableVisibleRows, 8);
    EXPECT_EQ(s.iconId, -1);
    EXPECT_FALSE(s.helpText.has_value());
    EXPECT_TRUE(s.mainTitle.empty());
    // The record is filled with its start values first and swgpos's own argument is applied
    // afterwards; otherwise mainX would read as its start value instead of 5.
    EXPECT_EQ(s.mainX, 5) << "the first routine's own setting is kept";
    EXPECT_STREQ(s.widgetRoutineName, "swgpos");
    msgbox(nullptr); // the routine name of the boxes follows the routine
    EXPECT_STREQ(s.widgetRoutineName, "msgbox");
}

// Each case starts from a reset record of capacity 100. Capacity becomes the smallest multiple of
// 100 that holds count plus adding: 100 + 1 = 101 needs 200, 0 + 250 needs 300, and 0 + 100 fits
// exactly, so it stays at 100.
TEST_F(WidgetRecordTest, TheTableGrowsByHundredsAndRefusesPastItsLimit)
{
    struct Case {
        int count, adding, capacity;
    };
    for (const Case c :
         {Case{100, 1, 200}, Case{0, 150, 200}, Case{0, 250, 300}, Case{0, 100, 100}}) {
        SCOPED_TRACE(testing::Message() << c.count << " entries + " << c.adding);
        test::reset_record();
        WidgetState &s = widgets();
        s.widgetCount = c.count;
        EXPECT_EQ(qqCheckSpace(&s, c.adding), 0);
        EXPECT_EQ(s.widgetCapacity, c.capacity);
        // The entry table and the colour table must grow with the capacity, since the entries are
        // indexed across the parallel tables.
        EXPECT_EQ(s.widgetTable.size(), static_cast<std::size_t>(c.capacity));
        EXPECT_EQ(s.widgetForeColours.size(), static_cast<std::size_t>(c.capacity));
    }
    // After the loop this is the last case's record, with capacity 100, and a marked entry shows
    // whether a refused request disturbs the table.
    WidgetState &s = widgets();
    s.widgetCount = 10;
    s.widgetTable[3].value = 42;
    EXPECT_EQ(boxes_of([&] { EXPECT_EQ(qqCheckSpace(&s, kMaxWidgetEntries), 1); }),
              std::vector<std::string>{error_box("swgmod", "Too many widgets")});
    // 10 + INT_MAX overflows an int, so this checks that such a request is refused with the same
    // box instead of wrapping to a small total.
    EXPECT_EQ(boxes_of([&] { EXPECT_EQ(qqCheckSpace(&s, INT_MAX), 1); }),
              std::vector<std::string>{error_box("swgmod", "Too many widgets")});
    EXPECT_EQ(s.widgetTable[3].value, 42);
    // A negative amount needs no room and passes without a box.
    EXPECT_EQ(qqCheckSpace(&s, -5), 0) << "nothing to add";
}

// Without an open main widget, every check returns 1 and shows exactly one box.
TEST_F(WidgetRecordTest, ChecksShowTheirBoxesCaptionedWithTheRoutine)
{
    WidgetState &s = widgets();
    struct Case {
        const char *name;
        std::function<int()> check;
        const char *message; // null: the check passes
    };
    const std::vector<Case> closed = {
        {"level", [&] { return qqCheckLevel(&s); }, "No call between wgini and wgfin"},
        {"parent", [&] { return qqCheckParent(&s, 0); }, "No call between wgini and wgfin"},
        {"init", [&] { return qqCheckInit(&s); }, "No call to wgini before"},
        {"ID", [&] { return qqCheckID(&s, 0); }, "Not allowed widget ID"},
        {"type", [&] { return qqCheckType(&s, 0, kWidgetMain); }, "Not allowed ID"},
    };
    for (const Case &c : closed) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(boxes_of([&] { EXPECT_EQ(c.check(), 1); }),
                  std::vector<std::string>{error_box("swgmod", c.message)});
    }
    // Opening a main widget and adding a label and a container gives IDs up to the container's; 3
    // lies past the last entry.
    OpenMainWidget open(s);
    const int label = open.add(kWidgetLabel);
    const int container = open.add(kWidgetContainer);
    // Only the main widget or a container can be a parent. A label is refused even though its ID
    // is valid.
    const std::vector<Case> opened = {
        {"level", [&] { return qqCheckLevel(&s); }, nullptr},
        {"init", [&] { return qqCheckInit(&s); }, nullptr},
        {"main widget as parent", [&] { return qqCheckParent(&s, open.main()); }, nullptr},
        {"container as parent", [&] { return qqCheckParent(&s, container); }, nullptr},
        {"label as parent", [&] { return qqCheckParent(&s, label); }, "Not allowed parent ID"},
        {"parent past the table", [&] { return qqCheckParent(&s, 3); }, "Not allowed parent ID"},
        {"last ID", [&] { return qqCheckID(&s, container); }, nullptr},
        {"ID past the table", [&] { return qqCheckID(&s, 3); }, "Not allowed widget ID"},
        {"negative ID", [&] { return qqCheckID(&s, -1); }, "Not allowed widget ID"},
        {"type", [&] { return qqCheckType(&s, label, kWidgetLabel); }, nullptr},
        {"other type", [&] { return qqCheckType(&s, label, kWidgetList); }, "Not allowed ID"},
    };
    for (const Case &c : opened) {
        SCOPED_TRACE(c.name);
        // A case with a message must fail with 1 and one box; a case without a message must pass
        // with 0 and no box, which is also the count handed to boxes_of.
        const int expected = c.message != nullptr ? 1 : 0;
        const std::vector<std::string> boxes =
            boxes_of([&] { EXPECT_EQ(c.check(), expected); }, expected);
        EXPECT_EQ(boxes, c.message != nullptr
                             ? std::vector<std::string>{error_box("swgmod", c.message)}
                             : std::vector<std::string>{});
    }
    // Setting widgetsClosed stands for the state after the outermost wgfin: calls needing an open
    // level are refused, but the wgini check still passes because wgini has run.
    s.widgetsClosed = 1;
    EXPECT_EQ(boxes_of([&] { EXPECT_EQ(qqCheckLevel(&s), 1); }),
              std::vector<std::string>{error_box("swgmod", "No call between wgini and wgfin")})
        << "after the outermost wgfin";
    EXPECT_EQ(boxes_of([&] { EXPECT_EQ(qqCheckInit(&s), 0); }, 0), std::vector<std::string>{});
}

// Matching compares the argument's first four letters, case-insensitively and padded with blanks,
// against the keywords, which are four characters each, separated by '+'. The result is the
// 1-based index of the keyword or 0 with a box. So "hor" becomes "HOR " and misses "HORI", while
// "ok" becomes "OK  " and matches.
TEST_F(WidgetRecordTest, KeywordsMatchTheirFirstFourLettersPaddedWithBlanks)
{
    widgets();
    struct Case {
        const char *list;
        int count;
        const char *argument;
        int expected;
    };
    const Case cases[] = {
        {"VERT+HORI+FORM", 3, "hori", 2},
        {"VERT+HORI+FORM", 3, "Horizontal", 2},
        {"VERT+HORI+FORM", 3, "HoRiZ", 2},
        {"VERT+HORI+FORM", 3, "hor", 0},
        {"VERT+HORI+FORM", 3, "", 0},
        {"VERT+HORI+FORM", 3, nullptr, 0},
        {"QUIT+OK  ", 2, "ok", 2},
        {"QUIT+OK  ", 2, "okay", 0},
        {"STAN+TOP ", 2, "top", 2},
        {"VERT+HORI+FORM", 2, "FORM", 0}, // only count words are looked at
        {"SEP ", 1, "sep", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument == nullptr ? "null" : c.argument);
        const auto boxes = boxes_of(
            [&] { EXPECT_EQ(qqGetOptionIndex(c.list, c.count, c.argument, "wgini"), c.expected); },
            c.expected == 0 ? 1 : 0);
        if (c.expected == 0) {
            // A null argument is reported as an empty parameter text.
            const std::string shown = c.argument == nullptr ? "" : c.argument;
            EXPECT_EQ(boxes, std::vector<std::string>{
                                 error_box("wgini", "Not allowed parameter " + shown)});
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST_F(WidgetRecordTest, ErrorBoxesKeepTo132CharactersAndShowArgumentsInTheWidgetCoding)
{
    WidgetState &s = widgets();
    const std::string argument(200, 'x');
    // The 200-character argument shows up only as its first 80 characters in the message.
    const auto boxes = boxes_of([&] { qqGetOptionIndex("VERT", 1, argument.c_str(), "wgini"); });
    ASSERT_EQ(boxes.size(), 1u);
    // The argument is cut at 80 characters; the whole text would fit.
    EXPECT_EQ(boxes[0], error_box("wgini", "Not allowed parameter " + std::string(80, 'x')));
    // The text after the caption is limited to 132 characters: ">>>> " takes 5 of them, leaving
    // 127 of the 200 characters.
    EXPECT_EQ(boxes_of([&] { qqShowError(argument.c_str(), "wgini"); }),
              std::vector<std::string>{"wgini: >>>> " + std::string(127, 'x')})
        << "a long text loses its end, the exclamation mark too";
    // With UTF-8 coding the argument's bytes are shown as the characters they encode.
    swgopt("UTF8", "CODI");
    EXPECT_EQ(boxes_of([&] { qqGetOptionIndex("VERT", 1, "Größe", "swgtyp"); }),
              std::vector<std::string>{error_box("swgtyp", "Not allowed parameter Größe")});
    EXPECT_EQ(boxes_of([&] {
                  qqGetOptionIndex("VERT", 1,
                                   "Gr\xF6\xDF"
                                   "e",
                                   "swgtyp");
              }),
              std::vector<std::string>{error_box("swgtyp", "Not allowed parameter Größe")})
        << "bytes that are no UTF-8 are read as ISO 8859-1";
    // Setting the coding field directly switches to the Russian coding, under which the two bytes
    // are shown as the Cyrillic text expected.
    s.widgetCoding = kCodingRussian;
    EXPECT_EQ(boxes_of([&] { qqGetOptionIndex("VERT", 1, "\xC4\xE0", "swgtyp"); }),
              std::vector<std::string>{error_box("swgtyp", "Not allowed parameter Да")});
}

TEST_F(WidgetRecordTest, TheRecordGoesWithTheThreadsRecordButNotWhileItsLoopRuns)
{
    WidgetState &s = widgets();
    // An entry owning a frame and a text lets the release below show that owned parts go with the
    // record.
    s.widgetCount = 1;
    s.widgetTable[0].frame = std::make_unique<WidgetFrame>();
    s.widgetTable[0].valueText = u"text";
    GlobalRecord *ctx = test::record();
    s.widgetLevel = 1;
    s.loopDepth = 1;
    // qqdfree leaves the record in place while loopDepth is nonzero; widgetLevel alone does not
    // keep it.
    qqdfree(ctx);
    EXPECT_EQ(ctx->screen.widgetState, &s) << "a running loop keeps its record";
    s.loopDepth = 0;
    qqdfree(ctx);
    EXPECT_EQ(ctx->screen.widgetState, nullptr) << "an open main widget without a loop goes";
    // Freeing an absent record, or passing a null thread record, must do nothing.
    qqdfree(ctx);
    qqdfree(nullptr);
    swgmix(";", "SEP");
    EXPECT_EQ(ctx->screen.widgetState->itemSeparator, ';')
        << "the next widget call makes a fresh record";
    EXPECT_EQ(ctx->screen.widgetState->widgetCount, 0);
    // The fresh record is then freed with the thread's record.
    delglb(); // with the thread's record
}

TEST_F(WidgetRecordTest, FreeingEntriesReleasesWhatTheyOwnFromTheFirstIndexOn)
{
    WidgetState &s = widgets();
    for (int i = 0; i < 3; ++i) {
        s.widgetTable[static_cast<std::size_t>(i)].widgetType = kWidgetContainer;
        s.widgetTable[static_cast<std::size_t>(i)].frame = std::make_unique<WidgetFrame>();
    }
    s.widgetTable[2].valueText = u"a field's text";
    s.widgetCount = 3;
    // Entries from index 1 up to widgetCount - 1 lose what they own, while entry 0 keeps its frame
    // and widgetCount is left unchanged.
    qqFreeWidgets(&s, 1);
    EXPECT_EQ(s.widgetCount, 3) << "the caller sets the count";
    EXPECT_NE(s.widgetTable[0].frame, nullptr);
    EXPECT_EQ(s.widgetTable[1].frame, nullptr);
    EXPECT_TRUE(s.widgetTable[2].valueText.empty());
}

TEST_F(WidgetRecordTest, WidgetsAreFoundByTheirWindows)
{
    WidgetState &s = widgets();
    EXPECT_EQ(qqGetWidgetID(&s, 5), -1) << "empty table";
    OpenMainWidget open(s);
    const int first = open.add(kWidgetPushButton);
    const int second = open.add(kWidgetPushButton);
    // Giving the second button the first's window shows that the lookup returns the lowest ID
    // whose window matches.
    s.widgetWindows[static_cast<std::size_t>(second)] = open.window(first);
    EXPECT_EQ(qqGetWidgetID(&s, open.window(first)), first) << "the first entry of the window";
    EXPECT_EQ(qqGetWidgetID(&s, open.window(open.main())), open.main());
    EXPECT_EQ(qqGetWidgetID(&s, 0), -1);
    // A null record, a window handle of 0, or an empty table all give -1.
    EXPECT_EQ(qqGetWidgetID(nullptr, open.window(first)), -1);
}

TEST_F(WidgetRecordTest, WindowNumbersOfWidgets)
{
    EXPECT_EQ(boxes_of([] { EXPECT_EQ(gwgxid(1), -1); }),
              std::vector<std::string>{error_box("gwgxid", "No call to wgini before")});
    WidgetState &s = widgets();
    OpenMainWidget open(s);
    const int button = open.add(kWidgetPushButton);
    // gwgxid takes 1-based IDs and returns the window handle with its top bit cleared, so the int
    // is never negative.
    EXPECT_EQ(gwgxid(button + 1), static_cast<int>(open.window(button) & 0x7FFFFFFF));
    // ID 0 and button + 2 lie just outside the 1-based range; INT_MIN and INT_MAX also test that
    // the conversion to a table index does not wrap.
    for (int id : {0, button + 2, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(boxes_of([&] { EXPECT_EQ(gwgxid(id), -1); }),
                  std::vector<std::string>{error_box("gwgxid", "Not allowed widget ID")});
    }
}

TEST_F(WidgetRecordTest, BindingsChooseWhetherCallbacksGetValuesOrAddresses)
{
    GlobalRecord *ctx = test::record();
    const unsigned char byValue = 1, byAddress = 0;
    // Without a record, qqdlang neither creates one nor changes anything.
    qqdlang(ctx, &byAddress); // no record: nothing
    EXPECT_EQ(ctx->screen.widgetState, nullptr);
    WidgetState &s = widgets();
    // A byte of 0 makes callbacks get addresses, a byte of 1 makes them get values, and a null
    // pointer leaves the setting as it was.
    qqdlang(ctx, &byAddress);
    EXPECT_EQ(s.callbackByAddress, 1);
    qqdlang(ctx, &byValue);
    EXPECT_EQ(s.callbackByAddress, 0);
    qqdlang(ctx, nullptr);
    EXPECT_EQ(s.callbackByAddress, 0);
}

} // namespace
} // namespace kavrix::widget_test
