// Message boxes are modal windows with their own loop: answered by buttons,
// keys, the close box and script responders, inside window procedures, and
// printed on standard error in the unattended mode.

#include "windowing_fixture.h"

namespace kavrix::windowing {
namespace {

using test::journal;
using test::open_recorder;

// No members of its own; each test uses the windowing fixture's setup and teardown.
class MessageBoxTest : public test::WindowingTest {};

// The caption and the two-line text are fixed. The report, stderr and responder checks all compare
// against "Title" and this text. defaultButton indexes the box's buttons in order: for Yes/No, 1
// is No.
BoxRequest box(BoxButtons buttons, int defaultButton = 0, WindowHandle owner = 0)
{
    BoxRequest request;
    request.caption = "Title";
    request.text = "Line one\nline two";
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    request.owner = owner;
    return request;
}

TEST_F(MessageBoxTest, BoxesAnswerByButtonKeyCloseBoxAndResponder)
{
    // A script target names a window class and title, so a button is found by its label.
    const ScriptTarget okButton{"KavrixBoxButton", "OK"};
    const ScriptTarget noButton{"KavrixBoxButton", "No"};
    struct Case {
        const char *name;
        BoxButtons buttons;
        int defaultButton;
        std::vector<ScriptAction> actions;
        BoxAnswer expected;
    };
    const Case cases[] = {
        {"responder",
         BoxButtons::YesNoCancel,
         0,
         {script::run([] {
              // The responder first reads the open box's text back, then answers it.
              EXPECT_EQ(message_box_text(find_window("KavrixMessageBox", "Title")),
                        "Line one\nline two");
          }),
          script::answer_box(BoxAnswer::No)},
         BoxAnswer::No},
        {"click on OK", BoxButtons::OkCancel, 1, {script::click(okButton, {5, 5})}, BoxAnswer::Ok},
        {"click on No", BoxButtons::YesNo, 0, {script::click(noButton, {5, 5})}, BoxAnswer::No},
        {"Return takes the default",
         BoxButtons::YesNo,
         1,
         {script::key(key::kReturn)},
         BoxAnswer::No},
        {"Escape cancels", BoxButtons::OkCancel, 0, {script::key(key::kEscape)}, BoxAnswer::Cancel},
        {"Escape closes a box with only OK",
         BoxButtons::Ok,
         0,
         {script::key(key::kEscape)},
         BoxAnswer::Ok},
        {"a Yes/No box ignores Escape and its close box",
         BoxButtons::YesNo,
         0,
         {script::key(key::kEscape), script::close(), script::answer_box(BoxAnswer::Yes)},
         BoxAnswer::Yes},
        {"the close box cancels", BoxButtons::YesNoCancel, 0, {script::close()}, BoxAnswer::Cancel},
        {"a responder for a button the box lacks is ignored",
         BoxButtons::OkCancel,
         0,
         {script::answer_box(BoxAnswer::Yes), script::answer_box(BoxAnswer::Cancel)},
         BoxAnswer::Cancel},
    };
    // Each case installs its actions and calls message_box. The box runs its own message loop, in
    // which the script plays the actions, until an answer ends it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        install_script(c.actions);
        EXPECT_EQ(message_box(box(c.buttons, c.defaultButton)), c.expected);
        ScriptReport report = script_report();
        // The script must not run out and every action must be taken. So the box ended on exactly
        // the last action; in the Yes/No case, Escape and the close box are passed over.
        EXPECT_FALSE(report.ranOut);
        EXPECT_EQ(report.actionsTaken, static_cast<int>(c.actions.size()));
        // The box is recorded once, as caption, colon and text.
        EXPECT_EQ(report.boxes, (std::vector<std::string>{"Title: Line one\nline two"}));
        EXPECT_EQ(find_window("KavrixMessageBox", ""), 0u) << "the box is gone";
    }
}

// A box whose text is larger than the work area (the whole screen without
// a desktop) is as large as the area lets: its OK button stays in view at
// the bottom, and the text above it scrolls by its bars, the keys and the
// wheel, the buttons staying where they are. A text that fits scrolls not.
TEST_F(MessageBoxTest, ABoxLargerThanTheScreenScrollsItsTextAboveItsButtons)
{
    const ScriptTarget boxWindow{"KavrixMessageBox", "Title"};
    const ScriptTarget okButton{"KavrixBoxButton", "OK"};
    // The box exists only while message_box runs, so it is looked up afresh inside each scripted
    // step.
    const auto the_box = [] { return find_window("KavrixMessageBox", "Title"); };
    const auto position = [&](ScrollBar bar) { return scroll_state(the_box(), bar).position; };
    // The rows of the client picture above or from a row on.
    const auto rows = [&](bool above, int row) {
        const WindowPicture picture = client_picture(the_box());
        const auto split =
            picture.pixels.begin() + static_cast<std::ptrdiff_t>(row) * picture.width;
        return above ? std::vector<std::uint32_t>(picture.pixels.begin(), split)
                     : std::vector<std::uint32_t>(split, picture.pixels.end());
    };
    std::string tall;
    // Three hundred numbered lines plus "the last line" make 301 lines.
    for (int i = 1; i <= 300; ++i) tall += "Line " + std::to_string(i) + "\n";
    tall += "the last line";
    BoxRequest request = box(BoxButtons::Ok);
    request.text = tall;
    Rect frame, button;
    ScrollState bar;
    int textBottom = 0;
    std::vector<std::uint32_t> firstText, buttons, endText;
    std::vector<int> positions;
    install_script({
        script::run([&] {
            frame = screen_rect(the_box());
            button = screen_rect(find_window("KavrixBoxButton", "OK"));
            bar = scroll_state(the_box(), ScrollBar::Vertical);
            // The row taken as the border between the scrolling text and the button strip below
            // it.
            textBottom = client_rect(the_box()).bottom - 2 * 12 - 24;
            firstText = rows(true, textBottom);
            buttons = rows(false, textBottom);
        }),
        script::key(key::kEnd),
        script::run([&] {
            positions.push_back(position(ScrollBar::Vertical));
            endText = rows(true, textBottom);
            // After End has scrolled the text, everything from the border down, the buttons, is
            // pixel for pixel unchanged.
            EXPECT_EQ(rows(false, textBottom), buttons) << "the buttons stay";
        }),
        script::key(key::kPageUp),
        script::run([&] { positions.push_back(position(ScrollBar::Vertical)); }),
        script::key(key::kHome),
        script::run([&] {
            positions.push_back(position(ScrollBar::Vertical));
            EXPECT_EQ(rows(true, textBottom), firstText) << "back at the first line";
        }),
        script::scroll(boxWindow, ScrollBar::Vertical, ScrollRequest::LineForward),
        script::key(key::kDown),
        script::run([&] { positions.push_back(position(ScrollBar::Vertical)); }),
        script::click(okButton, {5, 5}),
    });
    EXPECT_EQ(message_box(request), BoxAnswer::Ok) << "its OK button answered";
    EXPECT_FALSE(script_report().ranOut);
    // The screen here is 1920 by 1080. The box must fit inside it and take the full height.
    EXPECT_TRUE(frame.left >= 0 && frame.top >= 0 && frame.right <= 1920 && frame.bottom <= 1080)
        << "the box is not on the screen";
    EXPECT_EQ(frame.height(), 1080) << "not as tall as the screen";
    EXPECT_TRUE(button.top >= frame.top && button.bottom <= frame.bottom) << "OK out of view";
    // The number of whole lines of 16 pixels that fit above the border.
    const int shown = (textBottom - 12) / 16;
    // The bar's maximum leaves the last screenful in view. Were 60 lines shown, it would be 301 -
    // 60 = 241.
    EXPECT_EQ(bar.maximum, 301 - shown) << "the bar reaches the last line";
    // End goes to the maximum. PageUp goes back one screenful less a line, so 241 would become 182
    // with 60 lines shown. Home goes to 0. A line-forward bar scroll and then Down reach 2.
    EXPECT_EQ(positions, (std::vector<int>{bar.maximum, bar.maximum - shown + 1, 0, 2}));
    EXPECT_NE(endText, firstText) << "the text did not move";

    // A line wider than the screen scrolls sideways; a text that fits not.
    request.text = std::string(600, 'W') + "\nshort";
    int wide = -1, high = -1, right = -1;
    install_script({script::key(key::kRight), script::run([&] {
                        wide = scroll_state(the_box(), ScrollBar::Horizontal).maximum;
                        high = (window_style(the_box()) & kStyleVerticalScroll) ? 1 : 0;
                        right = position(ScrollBar::Horizontal);
                    }),
                    script::key(key::kReturn)});
    EXPECT_EQ(message_box(request), BoxAnswer::Ok);
    EXPECT_GT(wide, 0);
    // Right scrolls by 16 pixels.
    EXPECT_EQ(right, 16) << "Right moves the text by a step";
    EXPECT_EQ(high, 0) << "two lines need no vertical bar";
    int style = -1;
    install_script({script::run([&] { style = static_cast<int>(window_style(the_box())); }),
                    script::key(key::kReturn)});
    message_box(box(BoxButtons::Ok));
    // The short default text gets neither scroll style.
    EXPECT_EQ(style & static_cast<int>(kStyleVerticalScroll | kStyleHorizontalScroll), 0);
}

// User+1 opens a box owned by the window and records the answer.
std::intptr_t box_opening_procedure(const Message &message)
{
    // Every message is journalled before handling, so the journal shows the order in which the
    // nested box's loop dispatched them.
    test::journal().push_back(test::describe(message));
    if (message.kind == static_cast<MessageKind>(static_cast<int>(MessageKind::User) + 1)) {
        BoxAnswer answer = message_box(box(BoxButtons::OkCancel, 0, message.window));
        // The answer is journalled as its numeric value once message_box returns; Cancel gives 2
        // in the expected list.
        test::journal().push_back("answer " + std::to_string(static_cast<int>(answer)));
    }
    return default_procedure(message);
}

TEST_F(MessageBoxTest, ABoxInsideAProcedureDisablesItsOwnerAndKeepsTheThreadRunning)
{
    WindowHandle main = test::open_window_of("TestBoxOpener", box_opening_procedure, "main");
    // The window is validated here; any Paint or Move lines still journalled are dropped before
    // comparing.
    validate(main, nullptr);
    set_focus(main);
    journal().clear();
    // User+2 is posted behind User+1, so it waits in the queue while the box opens inside the
    // User+1 handling.
    post_message(Message{main, static_cast<MessageKind>(static_cast<int>(MessageKind::User) + 1)});
    post_message(Message{main, static_cast<MessageKind>(static_cast<int>(MessageKind::User) + 2)});
    bool ownerDisabled = false;
    // While the box is up, the owner must be disabled. The script then cancels and posts quit 5
    // after the box is gone.
    install_script({script::run([&] { ownerDisabled = !is_window_enabled(main); }),
                    script::answer_box(BoxAnswer::Cancel),
                    script::run([] { post_quit_message(5); })});

    EXPECT_EQ(run_message_loop(), 5);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(is_window_enabled(main)) << "enabled again after the box";
    EXPECT_EQ(focus_window(), main);
    // The box disables its owner and takes the focus, then dispatches User+2 from its own loop. On
    // Cancel it re-enables the owner and gives the focus back, and only then does the handler
    // record the answer.
    const std::vector<std::string> expected{"User+1:main:0", "Enable:main:0", "LostFocus:main:0",
                                            "User+2:main:0", "Enable:main:1", "GainedFocus:main:0",
                                            "answer 2"};
    std::vector<std::string> seen;
    for (const std::string &line : journal())
        if (line.rfind("Paint", 0) != 0 && line.rfind("Move", 0) != 0) seen.push_back(line);
    EXPECT_EQ(seen, expected) << "the box's loop dispatched the message posted before it";
}

TEST_F(MessageBoxTest, AQuitInsideABoxEndsItAndReachesTheEnclosingLoop)
{
    // The quit arrives while the box is waiting, with no answer scripted.
    install_script({script::run([] { post_quit_message(7); })});
    // Default index 1 of Yes/No is No.
    EXPECT_EQ(message_box(box(BoxButtons::YesNo, 1)), BoxAnswer::No) << "the default answers";
    EXPECT_EQ(run_message_loop(), 7) << "the quit is posted again";
}

TEST_F(MessageBoxTest, UnattendedBoxesPrintCaptionAndTextAndAnswerTheDefault)
{
    // In unattended mode no window is made.
    ASSERT_TRUE(unattended());
    ::testing::internal::CaptureStderr();
    // Each box prints "caption: text" and a newline to standard error. Index 2 of Yes/No/Cancel
    // answers Cancel.
    EXPECT_EQ(message_box(box(BoxButtons::YesNoCancel, 2)), BoxAnswer::Cancel);
    // Index 5 is past the only button, yet the answer is still Ok.
    EXPECT_EQ(message_box(box(BoxButtons::Ok, 5)), BoxAnswer::Ok) << "a default out of range";
    std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "Title: Line one\nline two\nTitle: Line one\nline two\n");
    EXPECT_EQ(find_window("", ""), 0u) << "no window was made";
}

TEST_F(MessageBoxTest, FileChoosersTakeTheScriptsAnswerOrCancel)
{
    // With no file dialog installed, only scripted answers can choose a file.
    set_file_dialog(nullptr);
    std::string chosen = "unchanged";
    FileRequest request;
    EXPECT_FALSE(choose_file(request, chosen)) << "unattended: cancelled";
    // The two scripted actions serve the next two choosers in order: a path, then a cancel.
    install_script({script::answer_file("/data/picture.png"), script::cancel_file()});
    EXPECT_TRUE(choose_file(request, chosen));
    EXPECT_EQ(chosen, "/data/picture.png");
    EXPECT_FALSE(choose_file(request, chosen));
    EXPECT_FALSE(choose_file(request, chosen));
    // The third chooser finds no scripted answer, returns false and logs one script error.
    EXPECT_EQ(script_report().errors.size(), 1u) << "the third chooser had no answer";
}

// Answers "dialog:" plus the initial name, so its answer can be told from a scripted path.
bool dialog_choosing_its_own_name(const FileRequest &request, std::string &chosen)
{
    chosen = "dialog:" + request.initialName;
    return true;
}

TEST_F(MessageBoxTest, TheLayersFileDialogServesWhereNoAnswerIsScripted)
{
    set_file_dialog(dialog_choosing_its_own_name);
    FileRequest request;
    request.initialName = "start";
    std::string chosen;
    EXPECT_FALSE(choose_file(request, chosen)) << "unattended: nobody to ask";
    // The trailing empty action keeps a script installed after the file answer is used, so the
    // second chooser runs with a script but no file answer.
    install_script({script::answer_file("/scripted"), script::run([] {})});
    EXPECT_TRUE(choose_file(request, chosen));
    EXPECT_EQ(chosen, "/scripted") << "a scripted answer comes first";
    EXPECT_TRUE(choose_file(request, chosen));
    EXPECT_EQ(chosen, "dialog:start") << "else the script plays the dialog";
    // The dialog is a shared setting, so it is cleared for the tests that follow.
    set_file_dialog(nullptr);
}

} // namespace
} // namespace kavrix::windowing
