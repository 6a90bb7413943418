// The stand-alone dialogs as a person answers them: the list dialog with a
// selection out of range, long and short lists, OK, Return and Cancel with
// what dwgerr tells afterwards; the text dialog; the answers given at once
// when nobody can answer; dwgfil with the names a chooser gives; and the
// library's own file dialog played by a script: filters, folders, typed
// names, names as the file system's bytes, and the current directory left
// alone.

#include <filesystem>
#include <fstream>

#include "widget_fixture.h"

#include "screen/platform/windowing_fixture.h"

#include "screen/controls/controls.h"
#include "screen/controls/controls_fixture.h"
#include "screen/widgets/widget_procedures.h"

namespace kavrix::widget_test {
namespace {

namespace fs = std::filesystem;

class WidgetDialogsTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // swgtit sets the title that starts every box text and every printed answer below, as in
        // "Pick: Sure?".
        swgtit("Pick");
        // Dialogs lend table entries starting at the current count. base_ records that count so
        // lent(k) can find the entries.
        base_ = widgets().widgetCount;
    }

    // The control of the running dialog lent the entry base + k (list or
    // field, OK, Cancel).
    ws::WindowHandle lent(int k) const
    {
        // For dwglis and dwgtxt, k = 0 is the list or field, 1 is OK and 2 is Cancel.
        return widgets().widgetWindows[static_cast<std::size_t>(base_ + k)];
    }
    ws::ScriptAction press(int k) const
    {
        // Clicks the control from inside the script rather than through mouse coordinates.
        return ws::script::run([this, k] { controls::click_button(lent(k)); });
    }
    static ws::ScriptReport finish_script()
    {
        const ws::ScriptReport report = ws::script_report();
        // The script is removed after each dialog. A script that ran out or recorded errors fails
        // the test.
        ws::remove_script();
        EXPECT_FALSE(report.ranOut);
        EXPECT_TRUE(report.errors.empty());
        return report;
    }
    static std::string take_text(char *text)
    {
        // dwgtxt and dwgfil return strings that the caller must free. This copies and frees them,
        // and shows a null result as "(null)".
        std::string copy = text == nullptr ? "(null)" : text;
        std::free(text);
        return copy;
    }

    int base_ = 0;
};

TEST_F(WidgetDialogsTest, ASelectionOutOfRangeStartsAtTheFirstItemAndReturnIsOk)
{
    int shown = -2;
    // Selection 0 is out of range for the 1-based list. The box is answered first, then the list
    // shows its first item (index 0), and Return acts as OK.
    ws::install_script({ws::script::answer_box(ws::BoxAnswer::Ok),
                        ws::script::run([&] { shown = controls::selected_item(lent(0)); }),
                        ws::script::key(ws::key::kReturn)});
    // The result is 1-based, so the first item gives 1.
    EXPECT_EQ(dwglis("Choose", "A|B|C", 0), 1);
    const ws::ScriptReport report = finish_script();
    EXPECT_EQ(report.boxes, (std::vector<std::string>{
                                error_box("dwglis", "Selected list element out of range")}));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(dwgerr(), 0);
    EXPECT_EQ(widgets().widgetCount, base_) << "the lent entries went back";
    EXPECT_EQ(widgets().exitOnDestroy, 1) << "closing a main widget still ends the program";
    EXPECT_EQ(ws::find_window("", ""), 0u) << "the dialog window is gone";
}

TEST_F(WidgetDialogsTest, TheListShowsAtMostTwelveLinesAndCancelKeepsTheSelection)
{
    const LayoutUnits u = standard_layout_units();
    std::string twenty = "1";
    // Builds "1|2|...|20", twenty items.
    for (int i = 2; i <= 20; ++i) twenty += "|" + std::to_string(i);
    struct Case {
        std::string items;
        int lines;
        bool bar; // a scroll bar only when the items need it
    };
    // Twenty items are capped at 12 lines with a scroll bar. Three items give a height of 4 line
    // heights and no bar.
    for (const Case &c : {Case{twenty, 12, true}, Case{"A|B|C", 4, false}}) {
        SCOPED_TRACE(c.items);
        int height = 0;
        bool bar = false;
        // The height and style are read while the dialog is up, then Cancel (k = 2) ends it.
        ws::install_script({ws::script::run([&] {
                                height = ws::window_rect(lent(0)).height();
                                bar = (ws::window_style(lent(0)) & ws::kStyleVerticalScroll) != 0;
                            }),
                            press(2)});
        // Cancel gives back the given selection 2 and sets dwgerr to 1.
        EXPECT_EQ(dwglis("Choose", c.items.c_str(), 2), 2) << "the given selection";
        finish_script();
        EXPECT_EQ(height, c.lines * u.lineHeight);
        EXPECT_EQ(bar, c.bar);
        EXPECT_EQ(dwgerr(), 1);
    }
}

TEST_F(WidgetDialogsTest, OkReturnsTheItemChosen)
{
    ws::install_script({ws::script::run([this] {
                            // SelectItem with 2 selects the third item (0-based). OK then returns
                            // 3.
                            ws::post_message(ws::Message{lent(0), ws::MessageKind::SelectItem, 2});
                        }),
                        press(1)});
    EXPECT_EQ(dwglis("Choose", "A|B|C", 1), 3);
    finish_script();
    EXPECT_EQ(dwgerr(), 0);
}

// A label of more lines than the screen (the work area without a desktop)
// leaves room for shows its first lines, an ellipsis as the last, and a
// width setting wider than the screen gives way to it: the
// dialog lies on the screen with its list or field and both buttons inside.
TEST_F(WidgetDialogsTest, ADialogLargerThanTheScreenShowsTheFirstLinesOfItsLabel)
{
    const LayoutUnits u = standard_layout_units();
    std::string label = "Line 1";
    for (int i = 2; i <= 120; ++i) label += "|Line " + std::to_string(i);
    struct Case {
        const char *name;
        int width; // swgwth
        std::function<void()> ask;
    };
    // The first two cases give a label too tall for the screen. The third gives a short label with
    // swgwth set to 400.
    const Case cases[] = {
        {"dwglis", 20, [&] { dwglis(label.c_str(), "A|B|C", 1); }},
        {"dwgtxt", 20, [&] { std::free(dwgtxt(label.c_str(), "text")); }},
        {"dwgtxt, wider than the screen", 400, [] { std::free(dwgtxt("Name", "text")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        swgwth(c.width);
        ws::Rect frame;
        std::vector<ws::Rect> parts;
        std::string lastLabel, beforeLast;
        int labels = 0;
        ws::install_script({ws::script::run([&] {
                                // The dialog is the parent of its list or field. Each static child
                                // is a label line counted in order, so lastLabel ends as the final
                                // line shown and beforeLast as the one above it.
                                const ws::WindowHandle dialog = ws::parent_window(lent(0));
                                frame = ws::screen_rect(dialog);
                                for (int k = 0; k < 3; ++k)
                                    parts.push_back(ws::window_rect(lent(k)));
                                // parts[3] is the client rectangle, and the three controls are
                                // checked against it.
                                parts.push_back(ws::client_rect(dialog));
                                for (ws::WindowHandle w = ws::first_child(dialog); w;
                                     w = ws::next_sibling(w)) {
                                    if (ws::class_name_of(w) != controls::kStaticClass) continue;
                                    ++labels;
                                    beforeLast = lastLabel;
                                    lastLabel = ws::window_text(w);
                                }
                            }),
                            press(2)});
        c.ask();
        finish_script();
        // The dialog must lie within a screen of 1920 by 1080.
        EXPECT_TRUE(frame.left >= 0 && frame.top >= 0 && frame.right <= 1920 &&
                    frame.bottom <= 1080)
            << "the dialog is not on the screen";
        ASSERT_EQ(parts.size(), 4u);
        for (int k = 0; k < 3; ++k) {
            const ws::Rect &r = parts[static_cast<std::size_t>(k)];
            EXPECT_TRUE(r.left >= 0 && r.right <= parts[3].right && r.bottom <= parts[3].bottom)
                << "control " << k << " lies outside the dialog";
        }
        if (c.width == 20) {
            EXPECT_GT(labels, 30);
            EXPECT_LT(labels, 120);
            EXPECT_EQ(beforeLast, "Line " + std::to_string(labels - 1));
            EXPECT_EQ(lastLabel, "\u2026");
        }
        if (std::string(c.name) == "dwglis") {
            // The list of three items still gets 4 line heights, as in the earlier test.
            EXPECT_EQ(parts[0].height(), 4 * u.lineHeight) << "the list shows all its items";
        }
    }
    // swgwth keeps its value for later calls, so it is set back to 20.
    swgwth(20);
}

TEST_F(WidgetDialogsTest, TheTextDialogTakesReturnAsOkAndCancelKeepsTheDefault)
{
    // The field starts with the default, so it is emptied before typing. Return then acts as OK.
    ws::install_script({ws::script::run([this] { ws::set_window_text(lent(0), ""); }),
                        ws::script::type("typed text"), ws::script::key(ws::key::kReturn)});
    EXPECT_EQ(take_text(dwgtxt("Name", "default")), "typed text");
    finish_script();
    EXPECT_EQ(dwgerr(), 0);

    // Typing changes the field, but Cancel returns the default and sets dwgerr to 1.
    ws::install_script({ws::script::type("more"), press(2)});
    EXPECT_EQ(take_text(dwgtxt("Name", "default")), "default");
    finish_script();
    EXPECT_EQ(dwgerr(), 1);
}

TEST_F(WidgetDialogsTest, TheTextDialogHoldsAtMost255Characters)
{
    std::string shown;
    // The 300-character default shows cut to 255 characters, and typing 300 characters leaves 255.
    ws::install_script({ws::script::run([&] {
                            shown = ws::window_text(lent(0));
                            ws::set_window_text(lent(0), "");
                        }),
                        ws::script::type(std::string(300, 't')), press(1)});
    EXPECT_EQ(take_text(dwgtxt("Name", std::string(300, 'd').c_str())), std::string(255, 't'));
    finish_script();
    EXPECT_EQ(shown, std::string(255, 'd'));
}

TEST_F(WidgetDialogsTest, EveryLabelLineAddsALineToTheDialog)
{
    const LayoutUnits u = standard_layout_units();
    const auto dialog_height = [this](const char *label) {
        int height = 0;
        int lines = 0;
        // Reads the dialog's height and counts its static children as label lines, then presses
        // OK.
        ws::install_script({ws::script::run([&] {
                                const ws::WindowHandle dialog = ws::parent_window(lent(0));
                                height = ws::window_rect(dialog).height();
                                for (ws::WindowHandle c = ws::first_child(dialog); c != 0;
                                     c = ws::next_sibling(c))
                                    lines += ws::class_name_of(c) == controls::kStaticClass;
                            }),
                            press(1)});
        take_text(dwgtxt(label, ""));
        finish_script();
        return std::make_pair(height, lines);
    };
    const auto one = dialog_height("one");
    const auto three = dialog_height("one|two|three");
    EXPECT_EQ(one.second, 1);
    EXPECT_EQ(three.second, 3);
    // Two extra label lines add exactly two line heights: "one|two|three" against "one".
    EXPECT_EQ(three.first - one.first, 2 * u.lineHeight) << one.first << " " << three.first;
}

TEST_F(WidgetDialogsTest, ReturnInTheQuestionAnswersItsDefault)
{
    // The first two questions are answered by Return and the third by the box answer No.
    ws::install_script({ws::script::key(ws::key::kReturn), ws::script::key(ws::key::kReturn),
                        ws::script::answer_box(ws::BoxAnswer::No)});
    // With 0 as the default, Return gives No. With 1, it gives Yes.
    EXPECT_EQ(dwgbut("Sure?", 0), 0) << "No is the default button";
    EXPECT_EQ(dwgbut("Sure?", 1), 1);
    EXPECT_EQ(dwgbut("Sure?", 1), 0) << "the person says No";
    const ws::ScriptReport report = finish_script();
    // Each box shows the title and the question as "Pick: Sure?".
    EXPECT_EQ(report.boxes, std::vector<std::string>(3, "Pick: Sure?"));
}

// A box whose caption is wider than its text is made wide enough for the
// caption as well: its client holds the caption, measured in the layer's
// caption font, and the title bar's boxes beside it. msgbox, dwgmsg, dwgbut
// and the Help menu's box alike.
TEST_F(WidgetDialogsTest, MessageBoxesAreWideEnoughForTheirCaption)
{
    const std::string caption = "Standalone";
    // "Standalone" becomes the title and thus the caption of every box below.
    swgtit(caption.c_str());
    // Gives the Help menu a text, so its box appears.
    swghlp("OK");
    int width = 0;
    const ws::ScriptAction measure = ws::script::run(
        [&] { width = ws::client_rect(ws::find_window("KavrixMessageBox", caption)).width(); });
    struct Case {
        const char *name;
        std::function<void()> step;
        std::vector<ws::ScriptAction> actions;
    };
    const Case cases[] = {
        {"msgbox", [] { msgbox("OK"); }, {measure, ws::script::answer_box(ws::BoxAnswer::Ok)}},
        {"dwgmsg", [] { dwgmsg("OK"); }, {measure, ws::script::answer_box(ws::BoxAnswer::Ok)}},
        {"dwgbut", [] { dwgbut("OK?", 1); }, {measure, ws::script::answer_box(ws::BoxAnswer::Yes)}},
        {"Help",
         [] {
             // The Help case makes a dialog with an OK button. The script opens the Help box from
             // the menu, measures and answers it, then ends the dialog with OK.
             wgok(wgini("VERT"));
             wgfin();
         },
         {ws::script::menu(kMenuHelpId), measure, ws::script::answer_box(ws::BoxAnswer::Ok),
          ws::script::menu(kMenuOkId)}},
    };
    drawing::DeviceContext dc = drawing::memory_context(nullptr);
    drawing::select_font(dc, drawing::standard_font());
    // needed is the caption's width in the standard font plus three caption heights for the title
    // bar's boxes.
    const int needed = drawing::text_extent(dc, drawing::utf8_text(caption)).width +
                       3 * ws::screen_metric(ws::Metric::CaptionHeight);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // width is reset so that a box that was never measured fails with 0.
        width = 0;
        ws::install_script(c.actions);
        c.step();
        finish_script();
        EXPECT_GE(width, needed);
    }
    // The help text is set back to empty.
    swghlp("");
}

TEST_F(WidgetDialogsTest, NobodyToAnswerGivesTheDefaultsAtOnce)
{
    // With nobody to answer, each dialog returns at once and prints its title and text to standard
    // error instead.
    ASSERT_TRUE(ws::unattended());
    ::testing::internal::CaptureStderr();
    // dwglis returns the given selection 2 with dwgerr 0. dwgfil below returns the proposed name
    // and sets dwgerr to 1.
    EXPECT_EQ(dwglis("Choose", "A|B|C", 2), 2);
    EXPECT_EQ(dwgerr(), 0);
    EXPECT_EQ(take_text(dwgtxt("Name", "default")), "default");
    EXPECT_EQ(dwgbut("Sure?", 0), 0) << "No is the default";
    EXPECT_EQ(dwgbut("Sure?", 1), 1);
    EXPECT_EQ(take_text(dwgfil("Open", "kept.dat", "*.dat")), "kept.dat");
    EXPECT_EQ(dwgerr(), 1) << "no file was chosen";
    dwgmsg("Done|twice");
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // dwgfil prints under its own title "Open", and dwgmsg turns '|' into a line break.
    EXPECT_EQ(printed, "Pick: Choose\nPick: Name\nPick: Sure?\nPick: Sure?\nOpen: kept.dat\n"
                       "Pick: Done\ntwice\n");
    EXPECT_EQ(ws::find_window("", ""), 0u) << "no window was made";
}

// A dialog or box that ended because nobody answered it (its script ran out)
// took no quit message, and passes none on to the loop after it.
TEST_F(WidgetDialogsTest, DialogsLeftUnansweredLeaveNoQuitBehind)
{
    struct Case {
        const char *name;
        void (*call)();
    } cases[] = {
        {"dwgfil", [] { std::free(dwgfil("Open", "start.dat", "*.dat")); }},
        {"dwgbut", [] { dwgbut("Sure?", 1); }},
        {"dwgtxt", [] { std::free(dwgtxt("Name", "x")); }},
    };
    // The ran-out handler is cleared so that an empty script can run out. ranOut is then read
    // straight from the report, because finish_script expects it to be false.
    ws::set_script_ran_out_handler(nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ws::install_script({});
        c.call();
        EXPECT_TRUE(ws::script_report().ranOut);
        ws::remove_script();
        // No quit may be left queued after any of the three dialogs.
        EXPECT_EQ(ws::queue_status() & ws::kQueueQuit, 0);
    }
}

TEST_F(WidgetDialogsTest, DwgfilReturnsTheChosenNameAsGivenAndRefusesOverlongOnes)
{
    // A name with a blank and shell characters comes back byte for byte.
    const std::string odd = "/data/a b/$HOME;`x`.png";
    ws::install_script(
        {ws::script::answer_file(odd), ws::script::answer_file("/data/" + std::string(300, 'n'))});
    EXPECT_EQ(take_text(dwgfil("Open", "start.png", "*.png")), odd);
    EXPECT_EQ(dwgerr(), 0);
    EXPECT_EQ(take_text(dwgfil("Open", "start.png", "*.png")), "start.png");
    EXPECT_EQ(dwgerr(), 1);
    finish_script();
}

// The library's own dialog, found by its class and the title dwgfil gives.
ws::ScriptTarget chooser(int controlId)
{
    // Script target for a control of the dialog by its number. Here 1 shows the folder, 2 is the
    // list, 3 the name field and 4 the file types; clicking 5 enters the selected folder and 6
    // cancels.
    return ws::ScriptTarget("KavrixFileDialog", "Open", controlId);
}

std::vector<std::string> items_of(ws::WindowHandle list)
{
    std::vector<std::string> items;
    for (int i = 0; i < controls::item_count(list); ++i)
        items.push_back(controls::item_text(list, i));
    return items;
}

ws::WindowHandle chooser_control(int controlId)
{
    // Finds the control directly while the dialog is up, for reading rather than as a script
    // target.
    return ws::child_with_id(ws::find_window("KavrixFileDialog", "Open"), controlId);
}

TEST_F(WidgetDialogsTest, TheOwnFileDialogFiltersOpensFoldersAndReturnsTheTypedName)
{
    // The canonical path is used so that it matches the folder texts the dialog builds.
    const std::string folder = fs::canonical(dir()).string();
    fs::create_directory(dir() / "sub");
    std::ofstream(dir() / "a.png") << "x";
    std::ofstream(dir() / "b.txt") << "x";
    // The hidden file never appears in any list below.
    std::ofstream(dir() / ".hidden.png") << "x";
    const fs::path here = fs::current_path();
    std::vector<std::string> types, masked, all, inSub;
    // The first step reads the type list and the masked list. Selecting type 1 ("All Files") adds
    // b.txt. Selecting item 1 ("sub/") and pressing Return enters sub, where only "../" is listed.
    // A typed name with Return ends the dialog with that name in sub.
    ws::install_script({ws::script::run([&] {
                            types = items_of(chooser_control(4));
                            masked = items_of(chooser_control(2));
                        }),
                        ws::script::select(chooser(4), 1),
                        ws::script::run([&] { all = items_of(chooser_control(2)); }),
                        ws::script::select(chooser(2), 1), ws::script::key(ws::key::kReturn),
                        ws::script::run([&] { inSub = items_of(chooser_control(2)); }),
                        ws::script::type("new file.png"), ws::script::key(ws::key::kReturn)});
    // The start name is the folder with a trailing slash, so the dialog starts in that folder.
    EXPECT_EQ(take_text(dwgfil("Open", (folder + "/").c_str(), "*.png")),
              folder + "/sub/new file.png");
    finish_script();
    EXPECT_EQ(dwgerr(), 0);
    EXPECT_EQ(types, (std::vector<std::string>{"Mask (*.png)", "All Files (*.*)"}));
    EXPECT_EQ(masked, (std::vector<std::string>{"../", "sub/", "a.png"}));
    EXPECT_EQ(all, (std::vector<std::string>{"../", "sub/", "a.png", "b.txt"}));
    EXPECT_EQ(inSub, (std::vector<std::string>{"../"}));
    // Entering folders moves only the dialog's own folder, not the process's current directory.
    EXPECT_EQ(fs::current_path(), here) << "the current directory stays";
}

// What the own dialog shows: its folder list and its name field.
struct ChooserView {
    std::vector<std::string> listed;
    std::string name;
};

ws::ScriptAction look_at_chooser(ChooserView &view)
{
    // Both values are read inside the script while the dialog is up, so view must outlive the
    // dialog call.
    return ws::script::run([&view] {
        view.listed = items_of(chooser_control(2));
        view.name = ws::window_text(chooser_control(3));
    });
}

TEST_F(WidgetDialogsTest, TheOwnFileDialogKeepsATypedFilterInTheFoldersItEnters)
{
    const std::string folder = fs::canonical(dir()).string();
    fs::create_directories(dir() / "sub" / "deeper");
    for (const char *name : {"a.csv", "b.txt", "sub/c.csv", "sub/d.txt", "sub/deeper/e.csv"})
        std::ofstream(dir() / name) << "x";
    // A double click on the list: two presses at once on the clock.
    ws::test::ManualClock clock;
    // The dialog reads time from this clock. As it is never advanced, two clicks in a row fall at
    // the same instant and count as a double click.
    ws::set_clock(clock.clock());
    const int row = standard_layout_units().lineHeight;
    // Item i is hit in the middle of its row. Item 1 lies at y = row + row / 2, so a row height of
    // 16 gives y = 24.
    const auto double_click = [row](int item) {
        const ws::Point at{5, item * row + row / 2};
        return std::vector<ws::ScriptAction>{ws::script::click(chooser(2), at),
                                             ws::script::click(chooser(2), at)};
    };
    ChooserView typed, entered, chosenAndOpened, typedFolder, otherType;
    // "*.csv" typed with Return becomes the filter: a.csv is listed, b.txt is not, and the field
    // keeps "*.csv".
    std::vector<ws::ScriptAction> actions{
        ws::script::type("*.csv"), ws::script::key(ws::key::kReturn), look_at_chooser(typed)};
    // Double-clicking item 1 ("sub/") enters sub with the filter kept.
    for (ws::ScriptAction &a : double_click(1)) actions.push_back(std::move(a));
    actions.push_back(look_at_chooser(entered));
    // Selecting "deeper/" and clicking control 5 enters that folder, still filtered.
    actions.push_back(ws::script::select(chooser(2), 1));
    actions.push_back(ws::script::click(chooser(5), ws::Point{3, 3}));
    actions.push_back(look_at_chooser(chosenAndOpened));
    // ".." set in the field, with Return pressed in it, goes back up to sub.
    actions.push_back(ws::script::run([] { ws::set_window_text(chooser_control(3), ".."); }));
    actions.push_back(ws::script::key(ws::key::kReturn, 0, chooser(3)));
    actions.push_back(look_at_chooser(typedFolder));
    // Choosing type 1 replaces the typed filter: d.txt shows and the field is emptied.
    actions.push_back(ws::script::select(chooser(4), 1));
    actions.push_back(look_at_chooser(otherType));
    // Control 6 cancels and ends the dialog.
    actions.push_back(ws::script::click(chooser(6), ws::Point{3, 3}));
    ws::install_script(std::move(actions));
    take_text(dwgfil("Open", (folder + "/").c_str(), "*.txt"));
    finish_script();
    ws::set_clock(nullptr);
    EXPECT_EQ(typed.listed, (std::vector<std::string>{"../", "sub/", "a.csv"}));
    EXPECT_EQ(typed.name, "*.csv");
    EXPECT_EQ(entered.listed, (std::vector<std::string>{"../", "deeper/", "c.csv"}));
    EXPECT_EQ(entered.name, "*.csv");
    EXPECT_EQ(chosenAndOpened.listed, (std::vector<std::string>{"../", "e.csv"}));
    EXPECT_EQ(chosenAndOpened.name, "*.csv");
    EXPECT_EQ(typedFolder.listed, (std::vector<std::string>{"../", "deeper/", "c.csv"}));
    EXPECT_EQ(typedFolder.name, "*.csv");
    // Another type of file replaces the typed filter.
    EXPECT_EQ(otherType.listed, (std::vector<std::string>{"../", "deeper/", "c.csv", "d.txt"}));
    EXPECT_EQ(otherType.name, "");
}

// A pattern typed with a folder before it, relative to the folder shown or
// absolute, enters that folder and filters it; it is no file name.
TEST_F(WidgetDialogsTest, TheOwnFileDialogEntersTheFolderOfATypedPattern)
{
    const std::string folder = fs::canonical(dir()).string();
    fs::create_directories(dir() / "sub");
    fs::create_directories(dir() / "other");
    for (const char *name : {"a.csv", "sub/c1.csv", "sub/c22.csv", "sub/d.txt", "other/e.csv"})
        std::ofstream(dir() / name) << "x";
    // Each entry sets the name field and then presses Return in it.
    const auto enter = [](const std::string &typed) {
        return std::vector<ws::ScriptAction>{
            ws::script::run([typed] { ws::set_window_text(chooser_control(3), typed); }),
            ws::script::key(ws::key::kReturn, 0, chooser(3))};
    };
    ChooserView oneCharacter, absolute, upAndDown, missing;
    std::vector<ws::ScriptAction> actions;
    const auto add = [&actions](std::vector<ws::ScriptAction> more) {
        for (ws::ScriptAction &a : more) actions.push_back(std::move(a));
    };
    // "?" matches exactly one character, so c1.csv is listed and c22.csv is not. The folder part
    // enters sub, and the field keeps only the pattern.
    add(enter("sub/c?.csv"));
    actions.push_back(look_at_chooser(oneCharacter));
    // An absolute folder works too: other with "*" lists e.csv.
    add(enter(folder + "/other/*"));
    actions.push_back(look_at_chooser(absolute));
    add(enter("../sub/*.csv"));
    actions.push_back(look_at_chooser(upAndDown));
    // A missing folder raises one box, which is answered Ok, and the list stays as it was.
    add(enter("missing/*.csv"));
    actions.push_back(ws::script::answer_box(ws::BoxAnswer::Ok));
    actions.push_back(look_at_chooser(missing));
    actions.push_back(ws::script::click(chooser(6), ws::Point{3, 3}));
    ws::install_script(std::move(actions));
    // The dialog is cancelled, so the start name comes back. No typed pattern was taken for a
    // file.
    EXPECT_EQ(take_text(dwgfil("Open", (folder + "/").c_str(), "*.txt")), folder + "/");
    const ws::ScriptReport report = finish_script();
    EXPECT_EQ(dwgerr(), 1) << "cancelled: no pattern was taken for a file";
    EXPECT_EQ(oneCharacter.listed, (std::vector<std::string>{"../", "c1.csv"}));
    EXPECT_EQ(oneCharacter.name, "c?.csv");
    EXPECT_EQ(absolute.listed, (std::vector<std::string>{"../", "e.csv"}));
    EXPECT_EQ(absolute.name, "*");
    EXPECT_EQ(upAndDown.listed, (std::vector<std::string>{"../", "c1.csv", "c22.csv"}));
    EXPECT_EQ(upAndDown.name, "*.csv");
    EXPECT_EQ(report.boxes, (std::vector<std::string>{"Open: The folder does not exist."}));
    EXPECT_EQ(missing.listed, upAndDown.listed) << "the dialog stays where it was";
}

TEST_F(WidgetDialogsTest, TheOwnFileDialogStartsAtTheGivenNameAndCancels)
{
    std::ofstream(dir() / "one.dat") << "x";
    std::string field;
    ws::install_script({ws::script::run([&] { field = ws::window_text(chooser_control(3)); }),
                        ws::script::click(chooser(6), ws::Point{3, 3})});
    // The proposed name's folder does not exist. The field still shows its last part, and
    // cancelling returns the name whole.
    EXPECT_EQ(take_text(dwgfil("Open", "sub/missing/start.dat", "*.dat")), "sub/missing/start.dat");
    finish_script();
    EXPECT_EQ(field, "start.dat");
    EXPECT_EQ(dwgerr(), 1);
}

// A name the widgets cannot take whole (more than 255 bytes) is refused by
// the dialog's box, typed or picked, and the dialog stays for another: one
// of 255 bytes is taken. A proposed name that long stays whole too: it
// shows in the field, and Cancel gives it back as it was given.
TEST_F(WidgetDialogsTest, TheOwnFileDialogRefusesNamesLongerThanTheWidgetsTake)
{
    const std::string folder = fs::canonical(dir()).string();
    // Keeps the name lengths below positive. A folder of 40 bytes gives longer 215 and fits 214,
    // which make paths of 40 + 1 + 215 = 256 and 255 bytes.
    ASSERT_LT(folder.size(), 200u);
    // Names that make a path of 256 and of 255 bytes in the folder.
    const std::string longer(255 - folder.size(), 'n'), fits(254 - folder.size(), 'n');
    const std::string tooLong = "The file name is longer than 255 bytes.";
    // The listed file has the same length as longer, so picking it also makes a 256-byte path.
    const std::string listed = longer.substr(0, longer.size() - 4) + ".txt";
    std::ofstream(dir() / listed) << "x";
    // proposed is the folder plus 256 more bytes, so it is longer than 255.
    const std::string proposed = folder + "/" + std::string(251, 'p') + ".txt";
    // A double click on the list's second item: two presses at once on the clock.
    ws::test::ManualClock clock;
    ws::set_clock(clock.clock());
    const int row = standard_layout_units().lineHeight;
    // The middle of the list's second row.
    const ws::Point secondItem{5, row + row / 2};
    struct Case {
        const char *name;
        std::string start;
        std::vector<ws::ScriptAction> actions;
        std::string answer;
        int status;
    };
    // Each case raises exactly one box. "typed" ends with the fitting name and status 0. "picked"
    // is refused and then cancelled, which gives the start folder. "proposed" shows whole, is
    // refused on Return, and Escape gives it back.
    const Case cases[] = {
        {"typed, then one that fits",
         folder + "/",
         {ws::script::type(longer), ws::script::key(ws::key::kReturn),
          ws::script::answer_box(ws::BoxAnswer::Ok),
          ws::script::run([&] { ws::set_window_text(chooser_control(3), fits); }),
          ws::script::key(ws::key::kReturn, 0, chooser(3))},
         folder + "/" + fits,
         0},
        {"picked in the list",
         folder + "/",
         {ws::script::run([&] {
              // The list holds only "../" and the long-named file, so the second row is that file.
              EXPECT_EQ(items_of(chooser_control(2)), (std::vector<std::string>{"../", listed}));
          }),
          ws::script::click(chooser(2), secondItem), ws::script::click(chooser(2), secondItem),
          ws::script::answer_box(ws::BoxAnswer::Ok), ws::script::click(chooser(6), {3, 3})},
         folder + "/",
         1},
        {"proposed, then cancelled",
         proposed,
         {ws::script::run([&] {
              // The field shows the proposed name's last part whole, even though it makes a path
              // longer than 255 bytes.
              EXPECT_EQ(ws::window_text(chooser_control(3)), std::string(251, 'p') + ".txt");
          }),
          ws::script::key(ws::key::kReturn, 0, chooser(3)),
          ws::script::answer_box(ws::BoxAnswer::Ok),
          ws::script::key(ws::key::kEscape, 0, chooser(3))},
         proposed,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ws::install_script(c.actions);
        // The mask "*" lists every file.
        EXPECT_EQ(take_text(dwgfil("Open", c.start.c_str(), "*")), c.answer);
        const ws::ScriptReport report = finish_script();
        EXPECT_EQ(report.boxes, (std::vector<std::string>{"Open: " + tooLong}));
        EXPECT_EQ(dwgerr(), c.status);
    }
    ws::set_clock(nullptr);
}

// Names are the file system's bytes whatever the widget coding: the folder
// shown, the proposed name and the names listed show their characters (a
// name that is no UTF-8 a replacement character), and the name proposed or
// picked comes back as its bytes.
TEST_F(WidgetDialogsTest, TheOwnFileDialogShowsAndGivesBackTheBytesOfNames)
{
    // The folder name itself holds a non-ASCII character.
    const std::string folder = fs::canonical(dir()).string() + "/Ordner-ä";
    const std::string umlauts = "Größe.svg", broken = "bad\xFF.svg";
    fs::create_directory(folder);
    std::ofstream(folder + "/" + umlauts) << "x";
    std::ofstream(folder + "/" + broken) << "x";
    std::string shownFolder, shownName;
    std::vector<std::string> listed;
    // In the first dialog the folder, the proposed name and the list are read, and Return takes
    // the proposed name. In the second, item 2 (broken) is selected and Return takes it. In the
    // third, Return takes the proposed broken name with UTF-8 coding set.
    ws::install_script({ws::script::run([&] {
                            shownFolder = ws::window_text(chooser_control(1));
                            shownName = ws::window_text(chooser_control(3));
                            listed = items_of(chooser_control(2));
                        }),
                        ws::script::key(ws::key::kReturn), ws::script::select(chooser(2), 2),
                        ws::script::key(ws::key::kReturn), ws::script::key(ws::key::kReturn)});
    EXPECT_EQ(take_text(dwgfil("Open", (folder + "/" + umlauts).c_str(), "*.svg")),
              folder + "/" + umlauts);
    EXPECT_EQ(take_text(dwgfil("Open", (folder + "/x.svg").c_str(), "*.svg")),
              folder + "/" + broken);
    // swgopt sets the widget coding for later calls, and it is set back to "ANSI" right after.
    swgopt("UTF8", "CODI");
    EXPECT_EQ(take_text(dwgfil("Open", (folder + "/" + broken).c_str(), "*.svg")),
              folder + "/" + broken);
    swgopt("ANSI", "CODI");
    finish_script();
    EXPECT_EQ(shownFolder, folder);
    EXPECT_EQ(shownName, umlauts);
    // The byte that is no UTF-8 shows as the replacement character, while the name given back
    // keeps the byte.
    EXPECT_EQ(listed, (std::vector<std::string>{"../", umlauts, "bad\uFFFD.svg"}));
}

// The box of a name in a folder that does not exist disables the dialog
// while it is up; afterwards the name field looks enabled again (its inside
// white, not the grey face of a disabled field).
TEST_F(WidgetDialogsTest, TheOwnFileDialogsFieldLooksEnabledAfterItsBox)
{
    std::uint32_t inside = 0;
    // The typed name's folder does not exist, so Return raises the box. After it is answered, a
    // pixel inside the field is read, then the dialog is cancelled.
    ws::install_script({ws::script::type("missing/name.dat"), ws::script::key(ws::key::kReturn),
                        ws::script::answer_box(ws::BoxAnswer::Ok), ws::script::run([&] {
                            const ws::WindowHandle field = chooser_control(3);
                            const ws::WindowPicture p = ws::client_picture(field);
                            // A point 4 pixels in from the right edge at mid height lies inside
                            // the field's client area.
                            inside = controls::test::pixel_at(p, p.width - 4, p.height / 2);
                        }),
                        ws::script::click(chooser(6), ws::Point{3, 3})});
    // The start name is empty, so cancelling gives back an empty name.
    EXPECT_EQ(take_text(dwgfil("Open", "", "*")), "");
    const ws::ScriptReport report = finish_script();
    EXPECT_EQ(report.boxes.size(), 1u);
    EXPECT_EQ(inside, drawing::system_colour_rgb(drawing::SystemColour::Window));
}

} // namespace
} // namespace kavrix::widget_test
