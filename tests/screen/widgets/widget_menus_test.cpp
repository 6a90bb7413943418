// The menus of main widgets: the bar of "&Exit" and "&Help" with the
// program's pull-down menus before "&Help" (after it once swgpop has left
// it out), a window wide enough for a person to click every menu of its
// bar, command items in the bar, sub-menus, image items, entries chosen by
// a person running their callbacks, greyed entries, the help text, and the
// boxes of the routines.

#include "widget_fixture.h"

#include "screen/widgets/widget_procedures.h"

namespace kavrix::widget_test {
namespace {

// Notes of chosen entries, in a static vector shared by the callback and the tests and cleared in
// SetUp.
std::vector<std::string> &menu_calls()
{
    static std::vector<std::string> calls;
    return calls;
}

void chosen(int id)
{
    menu_calls().push_back("chose " + std::to_string(id));
}

class WidgetMenusTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        menu_calls().clear();
    }
};

std::vector<std::string> item_texts(ws::MenuHandle menu)
{
    std::vector<std::string> texts;
    for (int i = 0; i < ws::menu_item_count(menu); ++i) {
        ws::MenuItem item;
        ws::menu_item_at(menu, i, item);
        // Items with a bitmap are listed as "(image)", so image entries can be compared in lists
        // of texts.
        texts.push_back(item.bitmap != 0 ? "(image)" : item.text);
    }
    return texts;
}

ws::ScriptAction choose(int id)
{
    // A widget's menu command is its table index, its ID minus one.
    return ws::script::menu(id - 1);
}

TEST_F(WidgetMenusTest, PullDownMenusGoBeforeHelpAndTheirEntriesCallBack)
{
    const int main = wgini("VERT");
    const int file = wgpop(main, "&File");
    const int open = wgapp(file, "&Open");
    const int more = wgpop(file, "&More");
    const int deep = wgapp(more, "Deep");
    // After STRI, a pull-down is a plain bar item, and the entries under it go into the bar itself
    // after &Help.
    swgtyp("STRI", "POP");
    const int run = wgpop(main, "&Run");
    const int atEnd = wgapp(run, "At the end");
    for (int id : {open, deep, run, atEnd}) swgcbk(id, chosen);
    const ws::MenuHandle bar = ws::window_menu(widgets().mainClientWindow);
    // &Exit comes first, the program's pull-downs go before &Help, and the entry of the bar item
    // &Run is appended at the end.
    EXPECT_EQ(item_texts(bar),
              (std::vector<std::string>{"&Exit", "&File", "&Run", "&Help", "At the end"}))
        << "an entry of a bar item goes to the bar itself";
    // For a pull-down widget, window_of_widget gives the handle of its menu.
    EXPECT_EQ(item_texts(window_of_widget(file)), (std::vector<std::string>{"&Open", "&More"}));
    EXPECT_EQ(item_texts(window_of_widget(more)), std::vector<std::string>{"Deep"});
    run_dialog(
        {choose(open), choose(deep), choose(run), choose(atEnd), ws::script::menu(kMenuOkId)});
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{
                                "chose " + std::to_string(open), "chose " + std::to_string(deep),
                                "chose " + std::to_string(run), "chose " + std::to_string(atEnd)}));
}

TEST_F(WidgetMenusTest, TheBarFollowsSwgpopAndShowsImages)
{
    // Without Help and Quit, the bar holds &Exit and the image menu, and &Exit offers only &OK.
    swgpop("NOHE");
    swgpop("NOQU");
    const int main = wgini("VERT");
    // Two by two pixels with three bytes each, row by row, so the pixel at 1,0 is the second
    // triple, 0,255,0.
    const unsigned char rgb[3 * 4] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    const int pictures = wgpopb(main, rgb, 2, 2);
    const int entry = wgappb(pictures, rgb, 2, 2);
    ASSERT_GT(entry, 0);
    const ws::MenuHandle bar = ws::window_menu(widgets().mainClientWindow);
    EXPECT_EQ(item_texts(bar), (std::vector<std::string>{"&Exit", "(image)"}));
    ws::MenuItem exit;
    ws::menu_item_at(bar, 0, exit);
    EXPECT_EQ(item_texts(exit.submenu), std::vector<std::string>{"&OK"});
    ws::MenuItem item;
    ws::menu_item_at(window_of_widget(pictures), 0, item);
    const auto *bitmap = reinterpret_cast<const drawing::Surface *>(item.bitmap);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width, 2);
    EXPECT_EQ(drawing::surface_pixel(*bitmap, 1, 0), drawing::rgb(0, 255, 0));
    // Null pixel data cannot make a bitmap, so the entry is refused with -1 and a box.
    EXPECT_EQ(boxes_of([pictures] { EXPECT_EQ(wgappb(pictures, nullptr, 2, 2), -1); }),
              std::vector<std::string>{error_box("wgappb", "Cannot create bitmap")});
    wgfin();
    // wgfin frees the entry's bitmap and clears the pointer.
    EXPECT_EQ(widgets().widgetTable[static_cast<std::size_t>(entry - 1)].bitmap, nullptr);
    // Switches Help and Quit back on for later tests.
    swgpop("HELP");
    swgpop("QUIT");
}

TEST_F(WidgetMenusTest, BarItemsGoAfterAHelpItemSwitchedOffMeanwhile)
{
    const int main = wgini("VERT");
    swgpop("NOHE");
    wgpop(main, "&Late");
    // With help off, &Late and the &File item that wgfil brings are appended after &Help; once
    // HELP is back, &Again goes before it.
    wgfil(main, "Open", "a.txt", "*.txt");
    swgpop("HELP");
    wgpop(main, "&Again");
    EXPECT_EQ(item_texts(ws::window_menu(widgets().mainClientWindow)),
              (std::vector<std::string>{"&Exit", "&Again", "&Help", "&Late", "&File"}));
    wgfin();
}

// The menu bar does not wrap: a main widget is made at least as wide as its
// bar, whatever its contents, size or position, and also when a menu comes
// after it is shown, so that a person can click every menu.
TEST_F(WidgetMenusTest, EveryMenuOfTheBarLiesInsideTheWindowAndTakesAClick)
{
    struct Case {
        const char *name;
        // Sets the options for the next main widget before its wgini.
        std::function<void()> options;
        bool menuAfterShowing;
    };
    const Case cases[] = {
        {"sized to a narrow content", [] {}, false},
        {"centred", [] { swgopt("CENT", "POSI"); }, false},
        {"of a given size", [] { swgsiz(120, 200); }, false},
        {"centred, of a given size",
         [] {
             swgopt("CENT", "POSI");
             swgsiz(120, 200);
         },
         false},
        {"scrolled, of a given size",
         [] {
             swgtyp("SCRO", "MAIN");
             swgsiz(120, 200);
         },
         false},
        {"a menu added when shown", [] {}, true},
    };
    // The title and help text make a click on &Help show the box "Menus: the help".
    swgtit("Menus");
    swghlp("the help");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.options();
        const int main = wgini("VERT");
        wgpop(main, "Settings");
        // In the last case, Tools is added only after reawgt has shown the window.
        if (!c.menuAfterShowing) wgpop(main, "Tools");
        wglab(main, "x");
        reawgt();
        const WidgetState &s = widgets();
        // Frame and menu bar belong to the frame window when there is one, otherwise to the client
        // window.
        const ws::WindowHandle frame =
            s.mainFrameWindow != 0 ? s.mainFrameWindow : s.mainClientWindow;
        if (c.menuAfterShowing) wgpop(main, "Tools");
        const ws::Rect at = ws::window_rect(frame);
        if (s.centreThisMain == 1) {
            // Centring divides by two, so a difference of one pixel is allowed.
            EXPECT_NEAR(at.left, (ws::screen_metric(ws::Metric::ScreenWidth) - at.width()) / 2, 1);
        }
        const int items = ws::menu_item_count(ws::window_menu(frame));
        // Four items: &Exit, Settings, Tools and &Help.
        ASSERT_EQ(items, 4);
        const ws::Rect bar = ws::frame_parts(frame).menuBar;
        for (int i = 0; i < items; ++i) {
            EXPECT_LE(ws::menu_bar_item_rect(frame, i).right, bar.right);
        }
        // &Help is the last item, and it is clicked at the middle of its rectangle.
        const ws::Rect help = ws::menu_bar_item_rect(frame, items - 1);
        const ws::ScriptReport report =
            run_dialog({ws::script::click(frame, ws::Point{(help.left + help.right) / 2,
                                                           (help.top + help.bottom) / 2}),
                        ws::script::answer_box(ws::BoxAnswer::Ok), ws::script::menu(kMenuOkId)});
        EXPECT_EQ(report.boxes, std::vector<std::string>{"Menus: the help"});
        // Sets the position and main kind back after each case, so the next case starts from the
        // standard ones.
        swgopt("STAN", "POSI");
        swgtyp("NOSC", "MAIN");
    }
    // Empties the help text and title so later tests do not show them.
    swghlp("");
    swgtit("");
}

TEST_F(WidgetMenusTest, GreyedEntriesCannotBeChosenAndHelpShowsTheLevelsText)
{
    swgtit("Title");
    swghlp("line one|line two");
    const int main = wgini("VERT");
    const int menu = wgpop(main, "Menu");
    const int entry = wgapp(menu, "Entry");
    swgcbk(entry, chosen);
    // INAC makes the entry greyed, so the script cannot choose it.
    swgatt(entry, "INAC", "STAT");
    ws::install_script({choose(entry), ws::script::menu(kMenuHelpId),
                        ws::script::answer_box(ws::BoxAnswer::Ok), ws::script::menu(kMenuOkId)});
    wgfin();
    const ws::ScriptReport report = ws::script_report();
    ws::remove_script();
    ASSERT_EQ(report.errors.size(), 1u);
    // The script reports the greyed entry as not offered, and its callback never runs.
    EXPECT_NE(report.errors[0].find("not offered"), std::string::npos);
    EXPECT_TRUE(menu_calls().empty());
    // The help box shows the title before the text, with each "|" turned into a line break.
    EXPECT_EQ(report.boxes, std::vector<std::string>{"Title: line one\nline two"});
    swghlp("");
    swgtit("");
}

TEST_F(WidgetMenusTest, MenuRoutinesCheckTheirParents)
{
    EXPECT_EQ(boxes_of([] { EXPECT_EQ(wgpop(1, "x"), -1); }),
              std::vector<std::string>{error_box("wgpop", "No call between wgini and wgfin")});
    const int main = wgini("VERT");
    const int label = wglab(main, "label");
    const int box = wgbas(main, "VERT");
    wglab(box, "in the box");
    const int menu = wgpop(main, "Menu");
    const int entry = wgapp(menu, "Entry");
    struct Case {
        const char *routine;
        std::function<int()> call;
    };
    // Each of these parents is refused: a label, a base, the main widget or an entry for wgapp, a
    // label or an unknown ID for wgpop, and a base for wgpopb.
    const Case cases[] = {
        {"wgapp", [label] { return wgapp(label, "x"); }},
        {"wgapp", [box] { return wgapp(box, "x"); }},
        {"wgapp", [main] { return wgapp(main, "x"); }},
        {"wgapp", [entry] { return wgapp(entry, "x"); }},
        {"wgpop", [label] { return wgpop(label, "x"); }},
        {"wgpop", [] { return wgpop(99, "x"); }},
        {"wgpopb", [box] { return wgpopb(box, nullptr, 1, 1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.routine);
        EXPECT_EQ(boxes_of([&] { EXPECT_EQ(c.call(), -1); }),
                  std::vector<std::string>{error_box(c.routine, "Not allowed parent ID")});
    }
    // Menus take no room: a label after them starts below the box before them.
    const int after = wglab(main, "after");
    const WidgetFrame &area = *widgets().widgetTable[static_cast<std::size_t>(box - 1)].frame;
    // The bottom of the box's area is areaY + areaHeight, and the label starts exactly there, so
    // the menus took no height.
    EXPECT_EQ(frame_of_widget(after).top, area.areaY + area.areaHeight);
    wgfin();
}

} // namespace
} // namespace kavrix::widget_test
