// The ways a person ends the program from a dialog: the Quit entry of the
// menu, the Quit button and the close box of a dialog whose values are not
// taken end the process with exit code 0 once the plot file that is open is
// complete; a close box that takes the values, a Quit that nobody chose, and
// the close box of a stand-alone dialog (which cancels it) let the program go
// on. Each case runs in a child process.

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "widget_fixture.h"

#include "screen/widgets/widget_procedures.h"

namespace kavrix::widget_test {
namespace {

// The child's exit code when wgfin returned.
constexpr int kProgramWentOn = 7;

struct QuitCase {
    const char *what;
    const char *closeMode;
    bool person; // a script acts, else nobody can answer
    int expectedExit;
};

// What the person does in the dialog of main widget 1 with its Quit button 2.
std::vector<ws::ScriptAction> quit_actions(const QuitCase &c)
{
    const std::string what = c.what;
    if (what == "menu") return {ws::script::menu(kMenuQuitId)};
    if (what == "button") return {ws::script::click(window_of_widget(2), ws::Point{5, 5})};
    return {ws::script::close()};
}

[[noreturn]] void run_child(const QuitCase &c)
{
    setfil("quit.ps");
    metafl("PS");
    kavini();
    test::record()->kernel.protocolMode = 0;
    line(100, 100, 2000, 1500);
    swgopt(c.closeMode, "CLOS");
    const int main = wgini("VERT");
    wgquit(main);
    if (c.person) {
        ws::install_script(quit_actions(c));
    } else {
        ws::post_message(ws::Message{test::record()->screen.widgetState->mainClientWindow,
                                     ws::MessageKind::Command, kMenuQuitId, 0});
    }
    wgfin();
    std::fflush(nullptr);
    _exit(kProgramWentOn);
}

std::string file_text(const char *name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class WidgetQuitTest : public WidgetTest {};

TEST_F(WidgetQuitTest, APersonsQuitEndsTheProgramWithItsPlotFileComplete)
{
    const QuitCase cases[] = {
        {"menu", "QUIT", true, 0},
        {"button", "OK", true, 0},
        {"close box", "QUIT", true, 0},
        {"close box", "OK", true, kProgramWentOn},
        {"menu", "QUIT", false, kProgramWentOn},
    };
    for (const QuitCase &c : cases) {
        SCOPED_TRACE(std::string(c.what) + " with close mode " + c.closeMode +
                     (c.person ? "" : ", nobody there"));
        std::remove("quit.ps");
        test::reset_record();
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) run_child(c);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), c.expectedExit);
        if (c.expectedExit == 0) {
            const std::string ps = file_text("quit.ps");
            EXPECT_NE(ps.find("%%EOF"), std::string::npos) << "the plot file was finished";
        }
    }
}

// The child's exit code when a stand-alone dialog returned something else
// than its answer to Cancel.
constexpr int kWrongAnswer = 9;

bool closed_list_dialog_cancels()
{
    return dwglis("Choose", "A|B|C", 2) == 2;
}

bool closed_text_dialog_cancels()
{
    char *text = dwgtxt("Name", "default");
    const bool kept = text != nullptr && std::string(text) == "default";
    std::free(text);
    return kept;
}

bool closed_file_dialog_cancels()
{
    char *name = dwgfil("Open", "kept.dat", "*.dat");
    const bool kept = name != nullptr && std::string(name) == "kept.dat";
    std::free(name);
    return kept;
}

TEST_F(WidgetQuitTest, TheCloseBoxOfAStandAloneDialogCancelsIt)
{
    const struct {
        const char *what;
        bool (*call)();
    } cases[] = {{"dwglis", closed_list_dialog_cancels},
                 {"dwgtxt", closed_text_dialog_cancels},
                 {"dwgfil", closed_file_dialog_cancels}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        test::reset_record();
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ws::install_script({ws::script::close()});
            const bool cancelled =
                c.call() && dwgerr() == 1 && test::record()->screen.widgetState->exitOnDestroy == 1;
            std::fflush(nullptr);
            _exit(cancelled ? kProgramWentOn : kWrongAnswer);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), kProgramWentOn) << "0: the close box ended the program";
    }
}

} // namespace
} // namespace kavrix::widget_test
