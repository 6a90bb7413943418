// The order in which a thread's loop sees its messages: sent before posted,
// posted before quit, timers, then paint; quit in nested loops; the key
// translation; peeking; timers on a clock the test moves.

#include <functional>

#include "windowing_fixture.h"

namespace kavrix::windowing {
namespace {

using test::journal;
using test::open_recorder;

// Forms the kind n past MessageKind::User; user(2) is the kind the journal writes as "User+2", as
// in "User+2:main:5", whose last field is the message's first value.
MessageKind user(int n)
{
    return static_cast<MessageKind>(static_cast<int>(MessageKind::User) + n);
}

class MessageOrderTest : public test::WindowingTest {
protected:
    // The manual clock is installed before any timer is set, so set_timer and get_message read it.
    // Validating main and clearing the journal keep the creation of the window from adding a Paint
    // or other entries to each case.
    void SetUp() override
    {
        WindowingTest::SetUp();
        set_clock(clock.clock());
        main = open_recorder("main");
        validate(main, nullptr);
        journal().clear();
    }
    // Tests move clock.now by hand; a loop that waits only on a timer moves it forward itself.
    test::ManualClock clock;
    WindowHandle main = 0;
};

// One scenario: setUp queues work for main, and expected is the journal left once the loop below
// has run dry or taken a quit.
struct OrderCase {
    const char *name;
    std::function<void(WindowHandle, test::ManualClock &)> setUp;
    std::vector<std::string> expected;
    int exitCode; // of the loop: -1 when it ended with nothing left to do
};

TEST_F(MessageOrderTest, LoopsTakeSentThenPostedThenQuitThenTimersThenPaint)
{
    const OrderCase cases[] = {
        {"posted messages keep their order and paint comes last",
         [](WindowHandle w, test::ManualClock &) {
             invalidate(w, nullptr);
             post_message(Message{w, user(1)});
             post_message(Message{w, user(2)});
         },
         {"User+1:main:0", "User+2:main:0", "Paint:main:0"},
         -1},
        {"a send on the thread runs at once, ahead of what was posted",
         [](WindowHandle w, test::ManualClock &) {
             post_message(Message{w, user(1)});
             // A send runs the procedure before it returns, so its User+2 (first value 5) is
             // journaled ahead of the User+1 posted before it; the recorder's procedure returns 0.
             EXPECT_EQ(send_message(Message{w, user(2), 5}), 0);
         },
         {"User+2:main:5", "User+1:main:0"},
         -1},
        {"quit waits for the posted messages and ends the loop before paint",
         [](WindowHandle w, test::ManualClock &) {
             post_message(Message{w, user(1)});
             // Quit is taken only once the posted queue is empty, so User+2, posted after it,
             // still arrives; the loop then ends with code 3 and the pending Paint is never
             // dispatched.
             post_quit_message(3);
             post_message(Message{w, user(2)});
             invalidate(w, nullptr);
         },
         {"User+1:main:0", "User+2:main:0"},
         3},
        {"a due timer comes after posted messages and before paint",
         [](WindowHandle w, test::ManualClock &manual) {
             set_timer(w, 5, 100, nullptr);
             post_message(Message{w, user(1)});
             invalidate(w, nullptr);
             // Moving the clock by exactly the 100 interval makes timer 5 due; User+2, posted
             // after that, still comes before the Timer.
             manual.now += 100;
             post_message(Message{w, user(2)});
         },
         {"User+1:main:0", "User+2:main:0", "Timer:main:5", "Paint:main:0"},
         -1},
        {"messages for a window destroyed meanwhile are dropped",
         [](WindowHandle w, test::ManualClock &) {
             WindowHandle other = open_recorder("other");
             post_message(Message{other, user(1)});
             post_message(Message{w, user(2)});
             destroy_window(other);
             // Cleared after the destroy so that only what main receives from here on is counted;
             // the User+1 queued for the destroyed window must never appear.
             journal().clear();
         },
         {"User+2:main:0"},
         -1},
    };
    for (const OrderCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty journal, whatever the case before it left behind.
        journal().clear();
        c.setUp(main, clock);
        std::vector<std::string> seen;
        Message message;
        int exitCode = -1;
        for (;;) {
            if (!get_message(message)) {
                exitCode = static_cast<int>(message.first);
                break;
            }
            // A dispatched timer restarts, and a loop holding only a timer waits on the clock for
            // it, so the loop would never run dry; killing timer 5 first lets it end.
            if (message.kind == MessageKind::Timer) kill_timer(message.window, 5);
            dispatch_message(message);
        }
        EXPECT_EQ(journal(), c.expected);
        EXPECT_EQ(exitCode, c.exitCode == -1 ? 0 : c.exitCode);
        // Clears any Paint or message a case left pending, such as the Paint after the quit case,
        // so the next case cannot see it.
        validate(main, nullptr);
        while (peek_message(message, true)) {
        }
    }
}

// On User+5 this procedure runs a loop of its own, in which a quit is
// posted; only that loop may end. Then it posts User+8, on which it ends the
// outer loop.
std::intptr_t nesting_procedure(const Message &message)
{
    test::journal().push_back(test::describe(message));
    if (message.kind == user(5)) {
        post_message(Message{message.window, user(7)});
        post_quit_message(9);
        // The nested loop first dispatches User+6, which the outer loop had already queued, and
        // then User+7. Only then does it take quit 9, because a quit waits for the posted queue to
        // empty.
        int code = run_message_loop();
        test::journal().push_back("nested loop ended with " + std::to_string(code));
        // Posted after the nested loop has returned, so the outer loop is the one that dispatches
        // it, and its quit 4 is the one the outer loop ends with.
        post_message(Message{message.window, user(8)});
    }
    if (message.kind == user(8)) post_quit_message(4);
    return default_procedure(message);
}

TEST_F(MessageOrderTest, AQuitEndsOnlyTheLoopThatTakesIt)
{
    WindowHandle window = test::open_window_of("TestNesting", nesting_procedure, "nest");
    journal().clear();
    post_message(Message{window, user(5)});
    post_message(Message{window, user(6)});

    EXPECT_EQ(run_message_loop(), 4) << "the outer loop keeps going until its own quit";
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"User+5:nest:0", "User+6:nest:0", "User+7:nest:0",
                                        "nested loop ended with 9", "User+8:nest:0"}))
        << "the nested loop dispatches what the outer one posted, then takes the one quit";
}

TEST_F(MessageOrderTest, TranslationAddsTheCharacterOfPrintableKeys)
{
    struct Case {
        int keyCode;
        int modifiers;
        int character; // 0: none
    };
    // Shift turns 'A' into 'A' rather than 'a', Return and Escape give 13 and 27, and F1, the
    // arrow key and Control+A give no character.
    const Case cases[] = {
        {'A', 0, 'a'},         {'A', kModifierShift, 'A'}, {'7', 0, '7'},
        {key::kReturn, 0, 13}, {key::kEscape, 0, 27},      {key::kF1, 0, 0},
        {key::kLeft, 0, 0},    {'A', kModifierControl, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keyCode);
        post_message(Message{main, MessageKind::KeyDown, c.keyCode, c.modifiers});
        post_message(Message{main, MessageKind::KeyUp, c.keyCode, c.modifiers});
        std::vector<MessageKind> kinds;
        std::intptr_t character = 0;
        Message message;
        // No quit is posted, so get_message returns false once both key messages and any
        // translated character have been taken.
        while (get_message(message)) {
            translate_message(message);
            kinds.push_back(message.kind);
            if (message.kind == MessageKind::Character) character = message.first;
        }
        std::vector<MessageKind> expected{MessageKind::KeyDown, MessageKind::KeyUp};
        // The character is expected straight after KeyDown, ahead of the KeyUp that was posted
        // before translation.
        if (c.character) expected.insert(expected.begin() + 1, MessageKind::Character);
        EXPECT_EQ(kinds, expected);
        EXPECT_EQ(character, c.character);
    }
}

TEST_F(MessageOrderTest, PeekingLeavesMessagesUnlessAskedToRemove)
{
    EXPECT_EQ(queue_status(), 0);
    Message message;
    EXPECT_FALSE(peek_message(message, true));
    post_message(Message{main, user(1)});
    invalidate(main, nullptr);
    // Status bits combine: here one posted message and one window needing paint.
    EXPECT_EQ(queue_status(), kQueuePosted | kQueuePaint);
    ASSERT_TRUE(peek_message(message, false));
    ASSERT_TRUE(peek_message(message, true));
    EXPECT_EQ(message.kind, user(1));
    // Paint comes from the window's invalid area rather than the queue, so removing it by peeking
    // does not end it; only the dispatch below does.
    ASSERT_TRUE(peek_message(message, true));
    EXPECT_EQ(message.kind, MessageKind::Paint) << "paint stays until the window is valid";
    ASSERT_TRUE(peek_message(message, true));
    EXPECT_EQ(message.kind, MessageKind::Paint);
    dispatch_message(message);
    EXPECT_FALSE(peek_message(message, true));
    post_quit_message(2);
    // A pending quit shows as kQueueQuit alone, and the peeked Quit carries the code 2 in first.
    EXPECT_EQ(queue_status(), kQueueQuit);
    ASSERT_TRUE(peek_message(message, true));
    EXPECT_EQ(message.kind, MessageKind::Quit);
    EXPECT_EQ(message.first, 2);
}

// Incremented by count_timer and reset at the start of the test; a timer routine runs in place of
// the window procedure.
int timer_calls = 0;
void count_timer(WindowHandle, int)
{
    ++timer_calls;
}

TEST_F(MessageOrderTest, ALateTimerGivesOneMessageAndRoutinesReplaceTheProcedure)
{
    timer_calls = 0;
    ASSERT_TRUE(set_timer(main, 1, 100, count_timer));
    Message message;
    EXPECT_FALSE(peek_message(message, true));
    // Ten intervals pass, yet a single Timer message is due.
    clock.now += 1000;
    EXPECT_EQ(queue_status(), kQueueTimer);
    ASSERT_TRUE(peek_message(message, true));
    dispatch_message(message);
    EXPECT_FALSE(peek_message(message, true)) << "restarted from now, not once per interval missed";
    EXPECT_EQ(timer_calls, 1);
    EXPECT_TRUE(journal().empty()) << "the routine ran instead of the procedure";

    // A loop with nothing but the timer waits on the clock for it.
    ASSERT_TRUE(get_message(message));
    EXPECT_EQ(message.kind, MessageKind::Timer);
    // After the +1000 the clock stood at 2000 and dispatch restarted the timer from then, so
    // get_message waits until 2100.
    EXPECT_EQ(clock.now, 1000 + 1000 + 100);
    EXPECT_TRUE(kill_timer(main, 1));
    // Killing a timer succeeds once; a second kill of the same id reports false.
    EXPECT_FALSE(kill_timer(main, 1));
    pause_for(250);
    // pause_for moves the manual clock: 2100 plus 250.
    EXPECT_EQ(clock.now, 2350);
}

TEST_F(MessageOrderTest, PaintCoversTheInvalidAreaOnce)
{
    Rect a{10, 10, 20, 20}, b{30, 5, 40, 15};
    invalidate(main, &a);
    invalidate(main, &b);
    // Two invalid rectangles merge into their bounding box, here left 10, top 5, right 40, bottom
    // 20.
    Rect area = invalid_area(main);
    EXPECT_EQ(area.left, 10);
    EXPECT_EQ(area.top, 5);
    EXPECT_EQ(area.right, 40);
    EXPECT_EQ(area.bottom, 20);
    validate(main, &a);
    EXPECT_FALSE(invalid_area(main).empty()) << "a part leaves the whole invalid";
    Rect outside{-50, -50, 5000, 5000};
    invalidate(main, &outside);
    // Invalidation is clipped to the client area, so the huge rectangle ends at the client's right
    // edge.
    EXPECT_EQ(invalid_area(main).right, client_rect(main).right) << "kept inside the client area";
    // update_window dispatches the Paint at once and leaves the window valid.
    update_window(main);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Paint:main:0"}));
    EXPECT_TRUE(invalid_area(main).empty());
    invalidate(main, nullptr);
    // begin_paint hands back the whole invalid area, here the full client width, and validates the
    // window.
    EXPECT_EQ(begin_paint(main).width(), client_rect(main).width());
    EXPECT_TRUE(invalid_area(main).empty());
    Rect client = client_rect(main);
    Rect frame = window_rect(main);
    move_window(main, frame.left, frame.top, frame.width() - 10, frame.height());
    // With the fixture's class, narrowing the window by 10 invalidates the whole new client area.
    EXPECT_EQ(invalid_area(main).width(), client.width() - 10) << "redrawn whole on resize";
    validate(main, nullptr);

    WindowClass keeping{"TestKeepsOnResize", test::recording_procedure};
    // Under this class style a resize invalidates only what it uncovers: widening by 30 leaves the
    // strip from the old right edge to 30 past it.
    keeping.classStyle = 0;
    register_window_class(keeping);
    WindowParams params;
    params.className = "TestKeepsOnResize";
    params.style = kStyleOverlapped | kStyleVisible;
    WindowHandle other = create_window(params);
    validate(other, nullptr);
    Rect before = client_rect(other);
    Rect otherFrame = window_rect(other);
    move_window(other, otherFrame.left, otherFrame.top, otherFrame.width() + 30,
                otherFrame.height() - 5);
    Rect uncovered = invalid_area(other);
    EXPECT_EQ(uncovered.left, before.right) << "only the strip a wider window uncovers";
    EXPECT_EQ(uncovered.right, before.right + 30);
    destroy_window(other);

    show_window(main, ShowCommand::Hide);
    invalidate(main, nullptr);
    EXPECT_EQ(queue_status() & kQueuePaint, 0) << "hidden windows are not painted";
}

TEST_F(MessageOrderTest, FocusAndCaptureTellTheWindowsTheyLeave)
{
    WindowHandle other = open_recorder("other");
    journal().clear();
    set_focus(main);
    // set_focus returns the window that had the focus before.
    EXPECT_EQ(set_focus(other), main);
    EXPECT_EQ(focus_window(), other);
    set_capture(main);
    set_capture(other);
    release_capture();
    EXPECT_EQ(capture_window(), 0u);
    // Taking the capture for other tells main it lost it, and release_capture tells other.
    EXPECT_EQ(journal(), (std::vector<std::string>{"GainedFocus:main:0", "LostFocus:main:0",
                                                   "GainedFocus:other:0", "CaptureLost:main:0",
                                                   "CaptureLost:other:0"}));
    EXPECT_EQ(set_cursor_shape(CursorShape::Cross), CursorShape::Arrow);
    EXPECT_EQ(cursor_shape(), CursorShape::Cross);
    // The cursor is clamped to the screen: x to 0 and y to ScreenHeight - 1.
    set_cursor_position(Point{-5, 100000});
    EXPECT_EQ(cursor_position().x, 0);
    EXPECT_EQ(cursor_position().y, screen_metric(Metric::ScreenHeight) - 1);
}

} // namespace
} // namespace kavrix::windowing
