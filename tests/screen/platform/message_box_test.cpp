// Message boxes are modal windows with their own loop: answered by buttons,
// keys, the close box and script responders, inside window procedures, and
// printed on standard error in the unattended mode.

#include "windowing_fixture.h"

namespace kavrix::windowing {
namespace {

using test::journal;
using test::open_recorder;

class MessageBoxTest : public test::WindowingTest {};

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
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        install_script(c.actions);
        EXPECT_EQ(message_box(box(c.buttons, c.defaultButton)), c.expected);
        ScriptReport report = script_report();
        EXPECT_FALSE(report.ranOut);
        EXPECT_EQ(report.actionsTaken, static_cast<int>(c.actions.size()));
        EXPECT_EQ(report.boxes, (std::vector<std::string>{"Title: Line one\nline two"}));
        EXPECT_EQ(find_window("KavrixMessageBox", ""), 0u) << "the box is gone";
    }
}

// User+1 opens a box owned by the window and records the answer.
std::intptr_t box_opening_procedure(const Message &message)
{
    test::journal().push_back(test::describe(message));
    if (message.kind == static_cast<MessageKind>(static_cast<int>(MessageKind::User) + 1)) {
        BoxAnswer answer = message_box(box(BoxButtons::OkCancel, 0, message.window));
        test::journal().push_back("answer " + std::to_string(static_cast<int>(answer)));
    }
    return default_procedure(message);
}

TEST_F(MessageBoxTest, ABoxInsideAProcedureDisablesItsOwnerAndKeepsTheThreadRunning)
{
    WindowHandle main = test::open_window_of("TestBoxOpener", box_opening_procedure, "main");
    validate(main, nullptr);
    set_focus(main);
    journal().clear();
    post_message(Message{main, static_cast<MessageKind>(static_cast<int>(MessageKind::User) + 1)});
    post_message(Message{main, static_cast<MessageKind>(static_cast<int>(MessageKind::User) + 2)});
    bool ownerDisabled = false;
    install_script({script::run([&] { ownerDisabled = !is_window_enabled(main); }),
                    script::answer_box(BoxAnswer::Cancel),
                    script::run([] { post_quit_message(5); })});

    EXPECT_EQ(run_message_loop(), 5);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(is_window_enabled(main)) << "enabled again after the box";
    EXPECT_EQ(focus_window(), main);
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
    install_script({script::run([] { post_quit_message(7); })});
    EXPECT_EQ(message_box(box(BoxButtons::YesNo, 1)), BoxAnswer::No) << "the default answers";
    EXPECT_EQ(run_message_loop(), 7) << "the quit is posted again";
}

TEST_F(MessageBoxTest, UnattendedBoxesPrintCaptionAndTextAndAnswerTheDefault)
{
    ASSERT_TRUE(unattended());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(message_box(box(BoxButtons::YesNoCancel, 2)), BoxAnswer::Cancel);
    EXPECT_EQ(message_box(box(BoxButtons::Ok, 5)), BoxAnswer::Ok) << "a default out of range";
    std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "Title: Line one\nline two\nTitle: Line one\nline two\n");
    EXPECT_EQ(find_window("", ""), 0u) << "no window was made";
}

TEST_F(MessageBoxTest, FileChoosersTakeTheScriptsAnswerOrCancel)
{
    set_file_dialog(nullptr);
    std::string chosen = "unchanged";
    FileRequest request;
    EXPECT_FALSE(choose_file(request, chosen)) << "unattended: cancelled";
    install_script({script::answer_file("/data/picture.png"), script::cancel_file()});
    EXPECT_TRUE(choose_file(request, chosen));
    EXPECT_EQ(chosen, "/data/picture.png");
    EXPECT_FALSE(choose_file(request, chosen));
    EXPECT_FALSE(choose_file(request, chosen));
    EXPECT_EQ(script_report().errors.size(), 1u) << "the third chooser had no answer";
}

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
    install_script({script::answer_file("/scripted"), script::run([] {})});
    EXPECT_TRUE(choose_file(request, chosen));
    EXPECT_EQ(chosen, "/scripted") << "a scripted answer comes first";
    EXPECT_TRUE(choose_file(request, chosen));
    EXPECT_EQ(chosen, "dialog:start") << "else the script plays the dialog";
    set_file_dialog(nullptr);
}

} // namespace
} // namespace kavrix::windowing
