// Edit fields: typing with its update-then-change notices, the editing keys
// and the mouse, a parent that puts the old text back inside the update
// notice (as a field with a verify mask does), limits, read-only and
// password fields, the caret and the selection in the picture, and fields
// of many lines with their scroll bar.

#include "controls_fixture.h"

namespace kavrix::controls::test {
namespace {

namespace key = windowing::key;
using windowing::kModifierControl;
using windowing::kModifierShift;

// Each test gets a fresh dialog with one field in it; further controls are created in `dialog_`
// beside that field.
class EditTest : public ControlsTest {
protected:
    // Every call opens a new dialog and overwrites `dialog_`, so a caller that opens several
    // fields in turn must destroy the previous dialog itself. The field is 200 by 24 pixels at
    // (10,10) and always gets a border. The default `kEditAutoHScroll` keeps typing from being cut
    // off at the field's width.
    WindowHandle open_field(const std::string &text, std::uint32_t style = kEditAutoHScroll,
                            int id = 5)
    {
        dialog_ = open_dialog();
        return create_control(kEditClass, text, style | windowing::kStyleBorder,
                              Rect{10, 10, 210, 34}, dialog_, id);
    }
    WindowHandle dialog_ = 0;
    windowing::test::ManualClock clock_; // outlives the fixture's clean-up, which reads the clock
};

TEST_F(EditTest, TypingTellsTheParentBeforeAndAfterEachChangeShows)
{
    const WindowHandle field = open_field("");
    std::vector<std::string> seenInUpdate;
    // The hook returns false, so after it has looked at the text, each notice still falls through
    // to `dialog_procedure` and is recorded in `notices()`.
    dialog_hook() = [&](const windowing::Message &message, std::intptr_t &) {
        if (message.kind == MessageKind::Command && message.second == notify::kEditUpdate)
            seenInUpdate.push_back(windowing::window_text(field));
        return false;
    };
    // The string holds two characters in three bytes, and each typed character yields its own
    // update-then-change pair. The caret ends at 2, not 3, which is how the test shows that
    // positions count characters rather than bytes.
    run_script({script::type("a\xC3\xA9", field)});
    EXPECT_EQ(windowing::window_text(field), "a\xC3\xA9");
    EXPECT_EQ(notices(),
              (std::vector<std::string>{"5:update", "5:change", "5:update", "5:change"}));
    EXPECT_EQ(seenInUpdate, (std::vector<std::string>{"a", "a\xC3\xA9"}))
        << "the update sees the new text";
    EXPECT_EQ(edit_selection(field).start, 2) << "positions count characters";
    notices().clear();
    windowing::set_window_text(field, "set");
    EXPECT_EQ(notices(), (std::vector<std::string>{"5:update", "5:change"}))
        << "setting the text notifies too";
}

TEST_F(EditTest, TheEditingKeysMoveTheCaretAndChangeTheText)
{
    struct Case {
        const char *name;
        std::vector<ScriptAction> actions;
        const char *text;
        int start;
        int end;
    };
    // Keys built by this shorthand name no window, which is why each case gives the field the
    // focus before its script runs.
    const auto k = [](int code, int modifiers = 0) { return script::key(code, modifiers); };
    // Worked cases, all starting with the caret at 11: Left twice puts it at 9, and "X" goes in
    // there with the caret at 10. Control+Left goes back to 6, the start of "world", so "_" makes
    // "hello _world" with the caret at 7. Home and two Shift+Right select 0 to 2 ("he"), and
    // Delete leaves "llo world".
    const Case cases[] = {
        {"typing at the end", {script::type("!")}, "hello world!", 12, 12},
        {"Backspace", {k(key::kBackspace), k(key::kBackspace)}, "hello wor", 9, 9},
        {"Home, Delete", {k(key::kHome), k(key::kDelete)}, "ello world", 0, 0},
        {"Left twice, typing",
         {k(key::kLeft), k(key::kLeft), script::type("X")},
         "hello worXld",
         10,
         10},
        {"Shift+Home selects, typing replaces",
         {k(key::kHome, kModifierShift), script::type("Z")},
         "Z",
         1,
         1},
        {"Control+Left steps over a word",
         {k(key::kLeft, kModifierControl), script::type("_")},
         "hello _world",
         7,
         7},
        {"Control+A selects everything", {k('A', kModifierControl)}, "hello world", 0, 11},
        {"Shift+Left then Right collapses",
         {k(key::kLeft, kModifierShift), k(key::kRight)},
         "hello world",
         11,
         11},
        {"Delete of a selection",
         {k(key::kHome), k(key::kRight, kModifierShift), k(key::kRight, kModifierShift),
          k(key::kDelete)},
         "llo world",
         0,
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WindowHandle field = open_field("hello world");
        windowing::set_focus(field);
        // 11 is the length of "hello world", so every case starts with a collapsed caret at the
        // end of the text.
        set_edit_selection(field, 11, 11);
        run_script(c.actions);
        EXPECT_EQ(windowing::window_text(field), c.text);
        EXPECT_EQ(edit_selection(field).start, c.start);
        EXPECT_EQ(edit_selection(field).end, c.end);
        // `open_field` makes a new dialog on each pass, so the old one is destroyed here before
        // `dialog_` is overwritten.
        windowing::destroy_window(dialog_);
    }
}

// A parent that accepts only digits: on the update notice of anything else
// it beeps and puts the old text and selection back, as a widget with an
// integer mask does.
struct DigitsOnly {
    WindowHandle field = 0;
    // The last text that passed the check. It starts empty to match the field, and an empty text
    // also passes, because `find_first_not_of` finds nothing in it.
    std::string kept;
    // True while `kept` is being put back. The update and change notices that `set_window_text`
    // sends in that time are passed on as not taken, so they neither re-enter the check nor count
    // as changes.
    bool restoring = false;
    // Set when an update is refused, so that the change notice following the refused keystroke is
    // swallowed instead of being recorded in `changes`.
    bool rejected = false;
    std::vector<std::string> changes;

    bool take(const windowing::Message &message)
    {
        if (message.kind != MessageKind::Command || message.source != field || restoring)
            return false;
        if (message.second == notify::kEditUpdate) {
            const std::string text = windowing::window_text(field);
            if (text.find_first_not_of("0123456789") == std::string::npos) {
                kept = text;
                return true;
            }
            windowing::beep();
            const TextSelection selection = edit_selection(field);
            rejected = true;
            restoring = true;
            windowing::set_window_text(field, kept);
            restoring = false;
            // Moves the selection back by one, to where the refused character went in. For
            // example, typing "x" after "1" makes "1x" with the caret at 2, and the caret is put
            // back at 1. This assumes exactly one character was typed.
            set_edit_selection(field, selection.start - 1, selection.end - 1);
        } else if (message.second == notify::kEditChange) {
            if (rejected)
                rejected = false;
            else
                changes.push_back(windowing::window_text(field));
        }
        return true;
    }
};

TEST_F(EditTest, AParentMayPutTheOldTextBackInsideTheUpdateNotice)
{
    const WindowHandle field = open_field("");
    DigitsOnly parent;
    parent.field = field;
    dialog_hook() = [&](const windowing::Message &message, std::intptr_t &) {
        return parent.take(message);
    };
    const int beeps = windowing::beep_count();
    // For "1x2": "1" is kept, "x" is refused with a beep and "1" is put back, then "2" goes in at
    // 1. That gives "12" with the caret at 2 and one beep.
    run_script({script::type("1x2", field)});
    EXPECT_EQ(windowing::window_text(field), "12");
    EXPECT_EQ(windowing::beep_count(), beeps + 1);
    EXPECT_EQ(parent.changes, (std::vector<std::string>{"1", "12"}))
        << "no change is reported for the restore";
    EXPECT_EQ(edit_selection(field).start, 2);
}

TEST_F(EditTest, LimitsReadOnlyAndPasswordFields)
{
    const WindowHandle limited = open_field("");
    // With a limit of 3, typing "abcd" keeps "abc", and only the refused "d" produces a `maxtext`
    // notice.
    limit_edit_text(limited, 3);
    run_script({script::type("abcd", limited)});
    EXPECT_EQ(windowing::window_text(limited), "abc");
    EXPECT_EQ(notices_of("maxtext"), (std::vector<std::string>{"5:maxtext"}));

    const WindowHandle readOnly =
        create_control(kEditClass, "fixed", kEditReadOnly, Rect{10, 40, 210, 64}, dialog_, 6);
    run_script({script::key(key::kBackspace, 0, readOnly), script::type("x", readOnly)});
    EXPECT_EQ(windowing::window_text(readOnly), "fixed");
    // The keys are ignored by the read-only field, but the program's replacement still lands at
    // the caret, which is at 0, giving ">fixed".
    replace_edit_selection(readOnly, ">");
    EXPECT_EQ(windowing::window_text(readOnly), ">fixed") << "the program may still change it";

    // Without sideways scrolling a field takes what fits.
    const WindowHandle narrow = create_control(kEditClass, "", 0, Rect{10, 70, 40, 94}, dialog_, 7);
    // The field is only 30 pixels wide and has no sideways scrolling, so characters that do not
    // fit are refused like characters over a limit.
    run_script({script::type("wwwwwwwwww", narrow)});
    EXPECT_LT(windowing::window_text(narrow).size(), 10u);
    // Together with the notice from the limited field, at least one more `maxtext` notice must
    // have come from the narrow field.
    EXPECT_FALSE(notices_of("maxtext").size() < 2);

    const WindowHandle secret =
        create_control(kEditClass, "", kEditPassword, Rect{10, 100, 210, 124}, dialog_, 8);
    const WindowHandle shown =
        create_control(kEditClass, "", 0, Rect{10, 130, 210, 154}, dialog_, 9);
    // Both fields have the same size and no other style differences. If the password field draws a
    // star for each character, typing "WWW" into it must look exactly like "***" typed into a
    // plain field.
    run_script({script::type("WWW", secret), script::type("***", shown)});
    EXPECT_EQ(windowing::window_text(secret), "WWW");
    const WindowPicture picture = windowing::window_picture(dialog_);
    Rect a = box_of(secret), b = box_of(shown);
    // Despite its name, this counts single pixels that are equal in both boxes, not rows.
    int sameRows = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sameRows += pixel_at(picture, a.left + x, a.top + y) ==
                        pixel_at(picture, b.left + x, b.top + y);
    EXPECT_EQ(sameRows, a.width() * a.height()) << "the password field shows stars";
}

TEST_F(EditTest, TheCaretAndTheSelectionShowOnlyWithTheFocus)
{
    const WindowHandle field = open_field("select me");
    set_edit_selection(field, 0, 6);
    settle();
    const Rect box = box_of(field);
    const std::uint32_t selection = look(drawing::SystemColour::Selection);
    // Before the field has the focus, the selected range 0 to 6 shows no pixels in the selection
    // colour.
    EXPECT_EQ(pixels_of(windowing::window_picture(dialog_), box, selection), 0);
    windowing::set_focus(field);
    settle();
    EXPECT_GT(pixels_of(windowing::window_picture(dialog_), box, selection), 100);
    // 9 is the length of "select me", so the caret sits just after the text.
    set_edit_selection(field, 9, 9);
    settle();
    const WindowPicture picture = windowing::window_picture(dialog_);
    // The caret: a dark column right of the text.
    int caretColumn = -1;
    // The scan stays 3 pixels inside the sides and 4 inside the top and bottom, which gives 16
    // rows in a 24-pixel field. It keeps the rightmost column with at least 10 dark pixels, which
    // must be the caret after the text.
    for (int x = box.left + 3; x < box.right - 3; ++x)
        if (ink(picture, Rect{x, box.top + 4, x + 1, box.bottom - 4}) >= 10) caretColumn = x;
    EXPECT_GT(caretColumn, box.left + 20);
    EXPECT_EQ(notices_of("setfocus"), (std::vector<std::string>{"5:setfocus"}));
}

TEST_F(EditTest, TheMouseSetsTheCaretAndSelectsByDraggingAndDoubleClicks)
{
    // The manual clock makes the double-click timing depend only on the script's waits.
    windowing::set_clock(clock_.clock());
    const WindowHandle field = open_field("one two three");
    run_script({script::click(field, Point{3, 10})});
    EXPECT_EQ(windowing::focus_window(), field);
    EXPECT_EQ(edit_selection(field).start, 0);
    // Later, or the press would make a double click with the click.
    run_script({script::wait(1000), script::drag(field, Point{3, 10}, Point{190, 10})});
    EXPECT_EQ(edit_selection(field).start, 0);
    EXPECT_EQ(edit_selection(field).end, 13);
    // Two clicks at once on "two".
    const int twoAt =
        ideal_size(create_control(kStaticClass, "one t", 0, Rect{}, dialog_, 9)).width + 2;
    run_script({script::click(field, Point{twoAt, 10}), script::click(field, Point{twoAt, 10})});
    EXPECT_EQ(edit_selection(field).start, 4);
    EXPECT_EQ(edit_selection(field).end, 7);
}

TEST_F(EditTest, ManyLinesScrollWithTheirBar)
{
    const WindowHandle field = open_field("", kEditMultiLine | windowing::kStyleVerticalScroll, 5);
    // At 60 pixels high, the eight lines cannot all show, so the vertical bar gets a range to
    // scroll.
    windowing::move_window(field, 10, 10, 200, 60);
    run_script({script::type("1\n2\n3\n4\n5\n6\n7\n8", field)});
    EXPECT_EQ(windowing::window_text(field), "1\n2\n3\n4\n5\n6\n7\n8");
    EXPECT_EQ(windowing::send_message(windowing::Message{field, message::kGetLineCount}), 8);
    const windowing::ScrollState bar =
        windowing::scroll_state(field, windowing::ScrollBar::Vertical);
    EXPECT_GT(bar.maximum, 0);
    EXPECT_EQ(bar.position, bar.maximum) << "the last line shows";
    run_script({script::key(key::kHome, kModifierControl, field)});
    EXPECT_EQ(windowing::scroll_state(field, windowing::ScrollBar::Vertical).position, 0);
    run_script({script::scroll(field, windowing::ScrollBar::Vertical,
                               windowing::ScrollRequest::LineForward)});
    EXPECT_EQ(windowing::scroll_state(field, windowing::ScrollBar::Vertical).position, 1);
    // A click on the bar's lower arrow scrolls as well.
    const windowing::FrameParts parts = windowing::frame_parts(field);
    run_script(
        {script::click(field, Point{parts.verticalBar.left + 5, parts.verticalBar.bottom - 5})});
    EXPECT_EQ(windowing::scroll_state(field, windowing::ScrollBar::Vertical).position, 2);
    // Up from the first line stays there, though it is scrolled out of sight.
    run_script({script::key(key::kUp, 0, field), script::type("<", field)});
    EXPECT_EQ(windowing::window_text(field), "<1\n2\n3\n4\n5\n6\n7\n8");
    run_script({script::key(key::kEnd, kModifierControl, field), script::key(key::kUp, 0, field),
                script::type("x", field)});
    EXPECT_EQ(windowing::window_text(field), "<1\n2\n3\n4\n5\n6\n7x\n8");
}

} // namespace
} // namespace kavrix::controls::test
