// Menus at work: the menu bar drawn above the client area, a click on a bar
// item opening its pop-up menu, items chosen by the mouse and the keys,
// greyed, checked and separator items, submenus and command items in the
// bar; the choice reaches the window as Command.

#include "screen/drawing/standard_look.h"
#include "windowing_fixture.h"

namespace kavrix::windowing {
namespace {

using test::journal_of;

class MenuWindowsTest : public test::WindowingTest {
protected:
    void SetUp() override
    {
        WindowingTest::SetUp();
        bar_ = create_menu_bar();
        file_ = create_popup_menu();
        more_ = create_popup_menu();
        append_menu_item(more_, MenuItem{31, "&Deeper"});
        append_menu_item(file_, MenuItem{11, "&Open"});
        append_menu_item(file_, MenuItem{0, "", kMenuSeparator});
        append_menu_item(file_, MenuItem{12, "&Greyed", kMenuDisabled});
        append_menu_item(file_, MenuItem{13, "&Checked", kMenuChecked});
        append_menu_item(file_, MenuItem{0, "&More", kMenuPopup, more_});
        append_menu_item(bar_, MenuItem{0, "&File", kMenuPopup, file_});
        append_menu_item(bar_, MenuItem{99, "&Help"});
        test::register_recorder_class();
        WindowParams params;
        params.className = "TestRecorder";
        params.title = "menus";
        params.style = kStyleOverlapped | kStyleVisible;
        params.menu = bar_;
        params.x = 100;
        params.y = 100;
        params.width = 300;
        params.height = 200;
        window_ = create_window(params);
        test::name_window(window_, "menus");
    }

    // A click on the middle of a bar item.
    ScriptAction click_bar(int item) const
    {
        const Rect box = menu_bar_item_rect(window_, item);
        return script::click(window_,
                             Point{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    }

    // The items of a menu as its pop-up window shows them.
    static std::vector<MenuItem> items_of(MenuHandle menu)
    {
        std::vector<MenuItem> items(static_cast<std::size_t>(menu_item_count(menu)));
        for (std::size_t i = 0; i < items.size(); ++i)
            menu_item_at(menu, static_cast<int>(i), items[i]);
        return items;
    }

    // The middle of an item of a menu's pop-up window, the front one (the
    // window opens while the script runs; the target is found then).
    static Point item_middle(MenuHandle menu, int item)
    {
        const Rect box =
            drawing::popup_menu_item_boxes(items_of(menu))[static_cast<std::size_t>(item)];
        return Point{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    }
    static ScriptAction click_item(MenuHandle menu, int item)
    {
        return script::click(ScriptTarget{kMenuWindowClass, ""}, item_middle(menu, item));
    }

    int run(std::vector<ScriptAction> actions)
    {
        actions.push_back(script::run([] { post_quit_message(0); }));
        install_script(std::move(actions));
        return run_message_loop();
    }

    MenuHandle bar_ = 0, file_ = 0, more_ = 0;
    WindowHandle window_ = 0;
};

TEST_F(MenuWindowsTest, TheMenuBarIsDrawnAboveTheClientArea)
{
    const FrameParts parts = frame_parts(window_);
    EXPECT_EQ(parts.menuBar.bottom, 0);
    EXPECT_EQ(parts.menuBar.height(), screen_metric(Metric::MenuHeight));
    const WindowPicture picture = window_picture(window_);
    EXPECT_EQ(picture.height, parts.client.height() + parts.menuBar.height());
    const Rect help = menu_bar_item_rect(window_, 1);
    EXPECT_GT(help.left, menu_bar_item_rect(window_, 0).right - 1);
    int dark = 0;
    for (int y = 0; y < parts.menuBar.height(); ++y)
        for (int x = help.left; x < help.right; ++x)
            dark += (picture.pixels[static_cast<std::size_t>(y) * picture.width + x] & 255) < 100;
    EXPECT_GT(dark, 15) << "the item's label";
}

TEST_F(MenuWindowsTest, AClickOnABarItemOpensItsMenuAndAClickOnAnItemChoosesIt)
{
    EXPECT_EQ(run({click_bar(0), script::run([] {
                       EXPECT_NE(find_window(kMenuWindowClass, ""), 0u)
                           << "the pop-up menu is open";
                   }),
                   click_item(file_, 0)}),
              0);
    EXPECT_EQ(journal_of("Command"), (std::vector<std::string>{"Command:menus:11"}));
    EXPECT_EQ(find_window(kMenuWindowClass, ""), 0u);
    // The move and the press of the click on the bar came to the frame; the
    // release went to the open menu.
    EXPECT_EQ(journal_of("FrameMouse").size(), 2u);
    EXPECT_TRUE(journal_of("ButtonDown").empty()) << "and never as a press in the client area";
}

TEST_F(MenuWindowsTest, GreyedItemsAndSeparatorsCannotBeChosen)
{
    run({click_bar(0), click_item(file_, 2), click_item(file_, 1), script::key(key::kEscape)});
    EXPECT_TRUE(journal_of("Command").empty());
    EXPECT_EQ(find_window(kMenuWindowClass, ""), 0u) << "Escape closed it";
}

TEST_F(MenuWindowsTest, TheKeysWorkAnOpenMenu)
{
    // Down to the first item, past the separator to the greyed one and on
    // to "Checked", then Return.
    run({click_bar(0), script::key(key::kDown), script::key(key::kDown), script::key(key::kDown),
         script::key(key::kReturn)});
    EXPECT_EQ(journal_of("Command"), (std::vector<std::string>{"Command:menus:13"}));
    // The mnemonic of "More" opens the submenu, Return chooses its item.
    run({click_bar(0), script::type("m"), script::key(key::kReturn)});
    EXPECT_EQ(journal_of("Command"),
              (std::vector<std::string>{"Command:menus:13", "Command:menus:31"}));
    // Escape closes the submenu first, then the menu.
    run({click_bar(0), script::type("m"), script::key(key::kEscape),
         script::run([] { EXPECT_NE(find_window(kMenuWindowClass, ""), 0u); }),
         script::key(key::kEscape)});
    EXPECT_EQ(journal_of("Command").size(), 2u);
}

// The bar from the keyboard, whatever has the focus: Alt with an item's
// letter opens its menu on the first item or chooses a command item, F10
// selects the first item for the arrows, Return and Escape; the keys the bar
// takes never reach the window, and a letter no item has goes on to it.
TEST_F(MenuWindowsTest, TheBarWorksFromTheKeyboard)
{
    const auto alt = [](int letter) { return script::key(letter, kModifierAlt); };
    const ScriptAction f10 = script::key(key::kF1 + 9), ret = script::key(key::kReturn),
                       escape = script::key(key::kEscape);
    struct Case {
        const char *name;
        std::vector<ScriptAction> keys;
        std::vector<std::string> commands;
        std::size_t keysToWindow;
    };
    const Case cases[] = {
        {"Alt+F and Return", {alt('F'), ret}, {"Command:menus:11"}, 0},
        {"Alt+H chooses at once", {alt('H')}, {"Command:menus:99"}, 0},
        {"F10, Right and Return", {f10, script::key(key::kRight), ret}, {"Command:menus:99"}, 0},
        {"Up opens the menu on its last item",
         {f10, script::key(key::kUp), ret, ret},
         {"Command:menus:31"},
         0},
        {"Escape goes back to the bar, then leaves",
         {alt('F'), escape, escape, script::key('Q')},
         {},
         1},
        {"a letter no item has", {alt('Z')}, {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        set_focus(window_);
        test::journal().clear();
        run(c.keys);
        EXPECT_EQ(journal_of("Command"), c.commands);
        EXPECT_EQ(journal_of("KeyDown").size(), c.keysToWindow);
        EXPECT_EQ(find_window(kMenuWindowClass, ""), 0u);
    }
}

TEST_F(MenuWindowsTest, CheckedItemsShowTheTickAndGreyedOnesGreyText)
{
    std::vector<WindowPicture> shown;
    run({click_bar(0),
         script::run([&] { shown.push_back(window_picture(find_window(kMenuWindowClass, ""))); }),
         script::key(key::kEscape)});
    ASSERT_EQ(shown.size(), 1u);
    const WindowPicture &menu = shown[0];
    const std::vector<Rect> boxes = drawing::popup_menu_item_boxes(items_of(file_));
    // Pixels of an item darker than `below`, from x0 to x1 inside it.
    auto darker = [&](int item, int x0, int x1, unsigned below) {
        const Rect &box = boxes[static_cast<std::size_t>(item)];
        int n = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left + x0; x < box.left + x1; ++x)
                n += (menu.pixels[static_cast<std::size_t>(y) * menu.width + x] & 255) < below;
        return n;
    };
    EXPECT_GT(darker(3, 0, 18, 60), 10) << "the tick of the checked item";
    EXPECT_EQ(darker(0, 0, 18, 60), 0) << "none on the others";
    EXPECT_GT(darker(0, 20, 60, 60), 10) << "black text";
    EXPECT_EQ(darker(2, 20, 60, 60), 0) << "grey text";
    EXPECT_GT(darker(2, 20, 60, 200), 10);
}

TEST_F(MenuWindowsTest, SubmenusOpenUnderThePointerAndCommandItemsOfTheBarChooseAtOnce)
{
    const Point more = item_middle(file_, 4);
    run({click_bar(0), script::move(ScriptTarget{kMenuWindowClass, ""}, Point{more.x - 20, more.y}),
         click_item(more_, 0)});
    EXPECT_EQ(journal_of("Command"), (std::vector<std::string>{"Command:menus:31"}));
    run({click_bar(1)});
    EXPECT_EQ(journal_of("Command"),
              (std::vector<std::string>{"Command:menus:31", "Command:menus:99"}));
    enable_menu_item(bar_, 99, false);
    run({click_bar(1)});
    EXPECT_EQ(journal_of("Command").size(), 2u) << "a greyed bar item does nothing";
}

TEST_F(MenuWindowsTest, APressOutsideLeavesTheMenuAndAPopupMenuCanBeTracked)
{
    run({click_bar(0), script::click(window_, Point{150, 150})});
    EXPECT_TRUE(journal_of("Command").empty());
    EXPECT_TRUE(journal_of("ButtonDown").empty())
        << "the press that leaves the menu is taken by it";
    install_script({script::key(key::kDown), script::key(key::kReturn)});
    EXPECT_EQ(track_popup_menu(more_, window_, Point{400, 400}), 31);
    std::vector<std::intptr_t> commands;
    Message message;
    while (peek_message(message, true))
        if (message.kind == MessageKind::Command && message.window == window_)
            commands.push_back(message.first);
    EXPECT_EQ(commands, (std::vector<std::intptr_t>{31})) << "posted to the owner as well";
}

} // namespace
} // namespace kavrix::windowing
