// Classes, handles, the window tree with its destroy order, geometry, the
// window under a point, text, the subclass chain, scroll-bar state and menus.

#include <limits>

#include "screen/platform/window_system_internal.h"
#include "windowing_fixture.h"

namespace kavrix::windowing {
namespace {

using test::journal;
using test::journal_of;
using test::open_recorder;

// Every test here uses the shared fixture, whose teardown destroys each top-level window still
// open, drains the queue and clears the journal, so no window carries over between tests.
class WindowTreeTest : public test::WindowingTest {};

TEST_F(WindowTreeTest, ClassesAreRegisteredOnceAndNeedAProcedure)
{
    // Making sure the recorder class exists first turns the next registration into a duplicate,
    // which must be refused.
    test::register_recorder_class();
    EXPECT_FALSE(register_window_class(WindowClass{"TestRecorder", test::recording_procedure}));
    // An empty class name and a null procedure are both refused.
    EXPECT_FALSE(register_window_class(WindowClass{"", test::recording_procedure}));
    EXPECT_FALSE(register_window_class(WindowClass{"NoProcedure", nullptr}));
    WindowParams params;
    params.className = "NoSuchClass";
    // An unregistered class name makes create_window return the null handle 0.
    EXPECT_EQ(create_window(params), 0u);
    WindowHandle window = open_recorder("main");
    EXPECT_FALSE(unregister_window_class("TestRecorder")) << "a window still uses it";
    // The icon and background are changed on the class after its window exists, and the window
    // reads the new values back through its class.
    ASSERT_TRUE(set_class_icon("TestRecorder", 1234));
    ASSERT_TRUE(set_class_background("TestRecorder", 0x102030));
    EXPECT_EQ(window_icon(window), 1234) << "a class change reaches its windows";
    EXPECT_EQ(window_background(window), 0x102030u);
    // Classes stay registered after teardown and later tests open windows of this class, so its
    // icon and background are put back here.
    set_class_icon("TestRecorder", 0);
    set_class_background("TestRecorder", 0xF0F0F0);
    destroy_window(window);
}

TEST_F(WindowTreeTest, StaleHandlesNeverReachTheWindowThatReusesTheSlot)
{
    WindowHandle first = open_recorder("first");
    ASSERT_TRUE(destroy_window(first));
    WindowHandle second = open_recorder("second");
    // The low 32 bits of a handle pick the slot: the second window reuses the first one's slot,
    // and the two handles differ only in their upper bits.
    EXPECT_EQ(first & 0xFFFFFFFFu, second & 0xFFFFFFFFu) << "the slot is reused";
    EXPECT_NE(first, second);
    EXPECT_FALSE(is_window(first));
    // The old handle is refused by every call: text, post, send (answering 0) and destroy.
    EXPECT_FALSE(set_window_text(first, "taken"));
    EXPECT_FALSE(post_message(Message{first, MessageKind::User}));
    EXPECT_FALSE(post_message(Message{second, MessageKind::SetText})) << "a pointer must be sent";
    EXPECT_EQ(send_message(Message{first, MessageKind::User}), 0);
    EXPECT_FALSE(destroy_window(first));
    EXPECT_EQ(window_text(second), "second");
    // A made-up handle that no window was given is not a window either.
    EXPECT_FALSE(is_window(0x7FFFFFFF00000042ull));
}

TEST_F(WindowTreeTest, CreationSendsCreateSizeAndMoveAndPaintsLater)
{
    WindowHandle window = open_recorder("main");
    Rect client = client_rect(window);
    // The names read "?" because open_recorder names the window only after create_window returns,
    // so messages sent during creation find no name yet.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Create:?:0", "Size:?:0", "Move:?:0"}))
        << "all three come inside create_window";
    // Client size: frame width 300 minus a 4-pixel border on each side gives 292; height 200 minus
    // 8 for the borders and 23 above the client gives 169.
    EXPECT_EQ(client.width(), 300 - 2 * 4);
    EXPECT_EQ(client.height(), 200 - 2 * 4 - 23);
    EXPECT_FALSE(invalid_area(window).empty()) << "a visible new window waits for its paint";
}

TEST_F(WindowTreeTest, ChildrenMadeWhileTheirParentWasHiddenArePaintedWhenItShows)
{
    WindowHandle main = open_recorder("main", 0, kStyleOverlapped);
    WindowHandle shown = open_recorder("shown", main, kStyleVisible);
    WindowHandle hidden = open_recorder("hidden", main, 0);
    EXPECT_TRUE(invalid_area(shown).empty()) << "nothing to paint while out of sight";
    // Showing the parent invalidates it and its visible child, but not the child whose style lacks
    // kStyleVisible.
    show_window(main, ShowCommand::Show);
    EXPECT_FALSE(invalid_area(main).empty());
    EXPECT_FALSE(invalid_area(shown).empty());
    EXPECT_TRUE(invalid_area(hidden).empty());
}

TEST_F(WindowTreeTest, ChildrenKeepTheirOrderAndAreFoundByTheirId)
{
    WindowHandle main = open_recorder("main");
    WindowHandle a = open_recorder("a", main, kStyleVisible);
    WindowHandle b = open_recorder("b", main, kStyleVisible);
    // Siblings keep the order in which they were created; top_level_window climbs from b up to
    // main.
    EXPECT_EQ(first_child(main), a);
    EXPECT_EQ(next_sibling(a), b);
    EXPECT_EQ(next_sibling(b), 0u);
    EXPECT_EQ(parent_window(b), main);
    EXPECT_EQ(top_level_window(b), main);

    WindowParams params;
    params.className = "TestRecorder";
    params.style = kStyleChild | kStyleVisible;
    params.parent = main;
    params.controlId = 77;
    WindowHandle control = create_window(params);
    // child_with_id searches main's children for the controlId given at creation.
    EXPECT_EQ(child_with_id(main, 77), control);
    EXPECT_EQ(control_id_of(control), 77);
    params.parent = 0;
    EXPECT_EQ(create_window(params), 0u) << "a child needs a parent";
}

TEST_F(WindowTreeTest, DestroyGoesToOwnedWindowsFirstThenParentsBeforeChildren)
{
    WindowHandle main = open_recorder("main");
    // Tree: main has children a and b, and a has child a1; the owned window below is owned by main
    // but is not its child.
    WindowHandle a = open_recorder("a", main, kStyleVisible);
    open_recorder("a1", a, kStyleVisible);
    open_recorder("b", main, kStyleVisible);
    register_window_class(WindowClass{"TestOwned", test::recording_procedure});
    WindowParams params;
    params.className = "TestOwned";
    params.owner = main;
    WindowHandle owned = create_window(params);
    test::name_window(owned, "owned");
    // Focus and capture are put on a descendant to check that destroying the tree clears both.
    set_focus(a);
    set_capture(a);

    ASSERT_TRUE(destroy_window(main));
    // Owned windows get Destroy before their owner; the tree is then walked parent before child,
    // depth first: main, a, a1, then b.
    EXPECT_EQ(journal_of("Destroy"),
              (std::vector<std::string>{"Destroy:owned:0", "Destroy:main:0", "Destroy:a:0",
                                        "Destroy:a1:0", "Destroy:b:0"}));
    EXPECT_FALSE(is_window(a));
    EXPECT_FALSE(is_window(owned));
    EXPECT_EQ(focus_window(), 0u);
    EXPECT_EQ(capture_window(), 0u);
}

// A procedure that refuses to be made.
std::intptr_t refusing_procedure(const Message &message)
{
    // Answering Create with -1 makes create_window fail; every other message takes the default
    // path.
    return message.kind == MessageKind::Create ? -1 : default_procedure(message);
}

TEST_F(WindowTreeTest, ACreateResultOfMinusOneRefusesTheWindow)
{
    register_window_class(WindowClass{"TestRefusing", refusing_procedure});
    WindowParams params;
    params.className = "TestRefusing";
    // The refused window is not left behind: a search by its class finds nothing.
    EXPECT_EQ(create_window(params), 0u);
    EXPECT_EQ(find_window("TestRefusing", ""), 0u);
}

TEST_F(WindowTreeTest, GeometryFollowsTheDecorationsAndTheParents)
{
    struct Case {
        std::uint32_t style;
        bool menu;
        int clientWidth, clientHeight;
    };
    // Worked cases: a menu takes 20 pixels of height (169 to 149), each scroll bar takes 17 (292
    // to 275 and 169 to 152), a plain border takes 1 on each side, and a popup has no decoration.
    const Case cases[] = {
        {kStyleOverlapped, false, 292, 169},
        {kStyleOverlapped, true, 292, 149},
        {kStyleOverlapped | kStyleVerticalScroll | kStyleHorizontalScroll, false, 275, 152},
        {kStyleBorder, false, 298, 198},
        {kStylePopup, false, 300, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        WindowParams params;
        params.className = "TestRecorder";
        params.style = c.style;
        params.x = 10;
        params.y = 20;
        params.width = 300;
        params.height = 200;
        params.menu = c.menu ? create_menu_bar() : 0;
        test::register_recorder_class();
        WindowHandle window = create_window(params);
        Rect client = client_rect(window);
        EXPECT_EQ(client.width(), c.clientWidth);
        EXPECT_EQ(client.height(), c.clientHeight);
        // frame_for_client undoes the subtraction, giving back the 300 x 200 frame for each case.
        Rect frame = frame_for_client(c.style, c.menu, c.clientWidth, c.clientHeight);
        EXPECT_EQ(frame.width(), 300);
        EXPECT_EQ(frame.height(), 200);
        destroy_window(window);
    }
    WindowHandle main = open_recorder("main");
    WindowHandle child = open_recorder("child", main, kStyleVisible);
    move_window(child, 5, 6, 50, 40);
    Point screen = client_to_screen(child, Point{1, 2});
    // x = main's left 10 + border 4 + child's x 5 + point 1 = 20; y = 20 + 4 + 23 + child's y 6 +
    // point 2 = 55.
    EXPECT_EQ(screen.x, 10 + 4 + 5 + 1);
    EXPECT_EQ(screen.y, 20 + 4 + 23 + 6 + 2);
    EXPECT_EQ(screen_to_client(child, screen).x, 1);
    EXPECT_EQ(window_at(screen), child);
    // x = 12 lies in main's left border (10 to 14), outside the client area, so the frame itself
    // answers.
    EXPECT_EQ(window_at(Point{12, 60}), main);
}

// A child larger than its parent's client area, as the inner window of a
// scrolled main widget or a table's cells are, is found under the pointer
// only where it shows: not under the parent's scroll bars or edges.
TEST_F(WindowTreeTest, AChildIsFoundOnlyWhereItsParentsClientAreaShowsIt)
{
    const WindowHandle main = open_recorder("main", 0,
                                            kStyleOverlapped | kStyleVisible |
                                                kStyleVerticalScroll | kStyleHorizontalScroll);
    const WindowHandle inner = open_recorder("inner", main, kStyleVisible);
    const WindowHandle deeper = open_recorder("deeper", inner, kStyleVisible);
    const Rect client = client_rect(main);
    // inner reaches 100 pixels past main's client area on the right and at the bottom, under the
    // scroll bars and the corner.
    move_window(inner, 0, 0, client.right + 100, client.bottom + 100);
    // deeper straddles the right edge of main's client area, so only its leftmost 10 pixels lie
    // inside it.
    move_window(deeper, client.right - 10, 0, 50, 50);
    // The bar rectangles are used in main's client coordinates, the same ones the at lambda
    // converts to screen points.
    const FrameParts parts = frame_parts(main);
    const auto at = [main](int x, int y) { return window_at(client_to_screen(main, Point{x, y})); };
    EXPECT_EQ(at(5, 5), inner);
    // client.right - 5 falls inside deeper's visible 10-pixel strip, so the deepest window there
    // is found.
    EXPECT_EQ(at(client.right - 5, 5), deeper);
    EXPECT_EQ(at(parts.verticalBar.left + 3, 5), main) << "the vertical bar";
    EXPECT_EQ(at(parts.verticalBar.left + 3, parts.verticalBar.bottom - 3), main);
    EXPECT_EQ(at(5, parts.horizontalBar.top + 3), main) << "the horizontal bar";
    EXPECT_EQ(at(client.right + 20, client.bottom + 20), main) << "the corner";
    EXPECT_EQ(at(5, client.bottom + 200), 0u) << "beyond the frame";
}

TEST_F(WindowTreeTest, FramesAndPointsFarBeyondTheScreenStayWithinTheLimit)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    test::register_recorder_class();
    WindowParams params;
    params.className = "TestRecorder";
    params.style = kStyleOverlapped | kStyleVisible;
    // Both x and height are given as INT_MAX, and the frame reads them back clamped to
    // kCoordinateLimit.
    params.x = kMax;
    params.y = 500;
    params.width = 300;
    params.height = kMax;
    const WindowHandle main = create_window(params);
    ASSERT_NE(main, 0u);
    const Rect frame = window_rect(main);
    EXPECT_EQ(std::vector<int>({frame.left, frame.top, frame.width(), frame.height()}),
              std::vector<int>({kCoordinateLimit, 500, 300, kCoordinateLimit}));
    // A child far out in a far parent: its origins add up within the limit.
    const WindowHandle child = open_recorder("child", main, kStyleVisible);
    // Each of the child's four values is clamped to the limit, so its width equals the limit.
    ASSERT_TRUE(move_window(child, kMax, kMax, kMax, kMax));
    EXPECT_EQ(window_rect(child).width(), kCoordinateLimit);
    // The child's left edge (the limit) is added to main's left (the limit), giving exactly twice
    // the limit without overflowing int.
    EXPECT_EQ(screen_rect(child).left, 2 * kCoordinateLimit);
    // A converted point is clamped to the limit as well, and a point that far out has no window
    // under it.
    EXPECT_EQ(client_to_screen(child, Point{kMax, kMax}).x, kCoordinateLimit);
    EXPECT_EQ(window_at(Point{kMax, kMax}), 0u);
    // INT_MIN values clamp to -kCoordinateLimit; the negative width and height leave the rectangle
    // empty.
    ASSERT_TRUE(move_window(main, kMin, kMin, kMin, kMin));
    EXPECT_EQ(window_rect(main).left, -kCoordinateLimit);
    EXPECT_TRUE(window_rect(main).empty());
    EXPECT_EQ(screen_to_client(main, Point{kMin, kMax}).x, -kCoordinateLimit);
    // A huge client size with a menu still gives a frame height no larger than the limit.
    EXPECT_EQ(frame_for_client(kStyleOverlapped, true, kMax, kMax).height(), kCoordinateLimit);
}

TEST_F(WindowTreeTest, ShowingMinimisingAndMaximisingReportTheirSizes)
{
    WindowHandle main = open_recorder("main", 0, kStyleOverlapped);
    EXPECT_FALSE(is_window_visible(main));
    WindowHandle child = open_recorder("child", main, kStyleVisible);
    EXPECT_FALSE(is_window_visible(child)) << "a hidden parent hides its children";
    // Clearing the journal keeps only the messages that the three show commands cause.
    journal().clear();
    show_window(main, ShowCommand::Maximise);
    EXPECT_TRUE(is_maximised(main));
    EXPECT_EQ(window_rect(main).width(), screen_metric(Metric::ScreenWidth));
    show_window(main, ShowCommand::Minimise);
    EXPECT_TRUE(client_rect(main).empty());
    show_window(main, ShowCommand::Restore);
    EXPECT_EQ(window_rect(main).width(), 300);
    // The Size messages' first values show the kind of change: 2 after maximise, 1 after minimise,
    // 0 after restore.
    EXPECT_EQ(journal_of("Size"),
              (std::vector<std::string>{"Size:main:2", "Size:main:1", "Size:main:0"}));
    // The three commands produce only one Show message, with first value 1.
    EXPECT_EQ(journal_of("Show"), (std::vector<std::string>{"Show:main:1"}));
}

TEST_F(WindowTreeTest, DisablingAParentDisablesItsChildren)
{
    WindowHandle main = open_recorder("main");
    WindowHandle child = open_recorder("child", main, kStyleVisible);
    enable_window(main, false);
    // The child reports itself disabled through its parent, yet the journal shows Enable sent only
    // to main.
    EXPECT_FALSE(is_window_enabled(child));
    enable_window(main, true);
    EXPECT_TRUE(is_window_enabled(child));
    EXPECT_EQ(journal_of("Enable"), (std::vector<std::string>{"Enable:main:0", "Enable:main:1"}));
}

// A subclass that answers GetText itself and passes the rest on to the
// procedure it replaced.
WindowProcedure replaced_procedure = nullptr;
// The "subclass:" prefix in the journal tells its lines apart from the recorder's, and 10 is the
// length of "SUBCLASSED".
std::intptr_t upper_case_procedure(const Message &message)
{
    test::journal().push_back("subclass:" + test::describe(message));
    if (message.kind == MessageKind::GetText) {
        // For GetText, message.first carries a pointer to the std::string that receives the text.
        auto *out = reinterpret_cast<std::string *>(message.first);
        *out = "SUBCLASSED";
        return 10;
    }
    return call_procedure(replaced_procedure, message);
}

TEST_F(WindowTreeTest, SubclassesSeeMessagesFirstAndPassTheRestOn)
{
    WindowHandle window = open_recorder("main");
    // set_window_procedure returns the procedure it displaced; keeping it in the global lets
    // upper_case_procedure pass messages on.
    replaced_procedure = set_window_procedure(window, upper_case_procedure);
    EXPECT_EQ(replaced_procedure, &test::recording_procedure);
    journal().clear();
    set_window_text(window, "new title");
    // window_text asks through GetText, so the subclass's answer wins even though SetText stored
    // "new title".
    EXPECT_EQ(window_text(window), "SUBCLASSED");
    // The subclass saw SetText first and passed it on; it answered GetText alone.
    ASSERT_EQ(journal().size(), 3u);
    // rfind(prefix, 0) == 0 checks that the line starts with the prefix.
    EXPECT_EQ(journal()[0].rfind("subclass:SetText:main:", 0), 0u);
    EXPECT_EQ(journal()[1].rfind("SetText:main:", 0), 0u);
    EXPECT_EQ(journal()[2].rfind("subclass:GetText:main:", 0), 0u);
    // Once the recorder is back, GetText shows that SetText, passed on earlier, really stored the
    // new title.
    set_window_procedure(window, replaced_procedure);
    EXPECT_EQ(window_text(window), "new title");
}

TEST_F(WindowTreeTest, ScrollPositionsStayInsideTheirRange)
{
    WindowHandle window =
        open_recorder("main", 0, kStyleOverlapped | kStyleVerticalScroll | kStyleVisible);
    set_scroll_range(window, ScrollBar::Vertical, 0, 50);
    // 70 lies above the maximum 50, so the stored position is clamped to 50; the call itself
    // returns 0 here.
    EXPECT_EQ(set_scroll_position(window, ScrollBar::Vertical, 70), 0);
    EXPECT_EQ(scroll_state(window, ScrollBar::Vertical).position, 50);
    set_scroll_position(window, ScrollBar::Vertical, -3);
    EXPECT_EQ(scroll_state(window, ScrollBar::Vertical).position, 0);
    set_scroll_position(window, ScrollBar::Vertical, 30);
    // Narrowing the range to 0..20 pulls the stored position 30 down to the new maximum 20.
    set_scroll_range(window, ScrollBar::Vertical, 0, 20);
    EXPECT_EQ(scroll_state(window, ScrollBar::Vertical).position, 20);
    // The horizontal bar keeps a maximum of 100, untouched by the vertical bar's changes.
    EXPECT_EQ(scroll_state(window, ScrollBar::Horizontal).maximum, 100) << "bars are apart";
}

TEST_F(WindowTreeTest, MenusOfferEnabledItemsInSubmenusAndGoWithTheirWindow)
{
    MenuHandle bar = create_menu_bar();
    MenuHandle exit = create_popup_menu();
    ASSERT_TRUE(append_menu_item(exit, MenuItem{901, "&OK"}));
    ASSERT_TRUE(append_menu_item(exit, MenuItem{900, "&Quit"}));
    // A popup item has id 0 and opens the submenu exit.
    ASSERT_TRUE(append_menu_item(bar, MenuItem{0, "&Exit", kMenuPopup, exit}));
    ASSERT_TRUE(append_menu_item(bar, MenuItem{999, "&Help"}));
    // Inserting at index 1 places the separator between OK and Quit, so Quit moves to index 2 and
    // the count becomes 3.
    ASSERT_TRUE(insert_menu_item(exit, 1, MenuItem{0, "", kMenuSeparator}));
    // A menu may not hold itself as its own submenu.
    EXPECT_FALSE(append_menu_item(bar, MenuItem{0, "self", kMenuPopup, bar}));
    EXPECT_EQ(menu_item_count(exit), 3);
    MenuItem item;
    ASSERT_TRUE(menu_item_at(exit, 2, item));
    EXPECT_EQ(item.text, "&Quit");

    // menu_offers looks into submenus: id 900 lives in exit but is found from bar.
    EXPECT_TRUE(menu_offers(bar, 900));
    enable_menu_item(bar, 900, false);
    EXPECT_FALSE(menu_offers(bar, 900));
    EXPECT_FALSE(menu_offers(bar, 12345));
    EXPECT_TRUE(check_menu_item(bar, 999, true));

    WindowHandle window = open_recorder("main");
    int before = client_rect(window).height();
    ASSERT_TRUE(set_window_menu(window, bar));
    // Attaching a menu shrinks the client area by the menu height.
    EXPECT_EQ(client_rect(window).height(), before - screen_metric(Metric::MenuHeight));
    destroy_window(window);
    // Destroying the window also destroys its menu; a count of -1 marks a menu handle that is
    // gone.
    EXPECT_EQ(menu_item_count(bar), -1);
    EXPECT_EQ(menu_item_count(exit), -1) << "submenus go with their menu";
}

} // namespace
} // namespace kavrix::windowing
