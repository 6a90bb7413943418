// Main widgets and containers: wgini opens a main widget (nested up to
// eight levels inside the callbacks of running dialogs) with its window,
// menu bar and layout area, optionally inside a scrolled frame window;
// wgbas adds a container to a main widget or container; reawgt sizes and
// shows the current main widget before its loop.

#include <memory>
#include <new>

#include "kavrix.h"
#include "screen/widgets/text_coding.h"
#include "screen/widgets/widget_layout.h"
#include "screen/widgets/widget_procedures.h"
#include "screen/widgets/widget_record.h"
#include "screen/x11/x11_presenter.h"

namespace kavrix {
namespace {

namespace ws = windowing;

// The layout of a keyword of "VERT+HORI+FORM"; -1 after the box.
int layout_of_keyword(const char *keyword, const char *routine)
{
    switch (qqGetOptionIndex("VERT+HORI+FORM", 3, keyword, routine)) {
    case 1:
        return kLayoutVertical;
    case 2:
        return kLayoutHorizontal;
    case 3:
        return kLayoutForm;
    default:
        return -1;
    }
}

std::unique_ptr<WidgetFrame> new_frame(WidgetState *s)
{
    std::unique_ptr<WidgetFrame> frame(new (std::nothrow) WidgetFrame());
    if (frame == nullptr) show_widget_error(s, "Not enough memory");
    return frame;
}

// Releases the entries from first on, closing the windows of main widgets
// among them that are still open (made by wgini without a loop of their
// own); closing them ends no loop.
void release_entries(WidgetState *s, int first)
{
    const std::uint8_t quitPosted = s->quitPosted;
    s->quitPosted = 1;
    for (int i = first; i < s->widgetCount; ++i)
        if (s->widgetTable[static_cast<std::size_t>(i)].widgetType == kWidgetMain &&
            ws::is_window(main_frame_of(*s, i)))
            ws::destroy_window(main_frame_of(*s, i));
    s->quitPosted = quitPosted;
    qqFreeWidgets(s, first);
    s->widgetCount = first;
}

// The level of the new main widget (step 4 of wgini): a fresh table after
// the outermost loop ended; one level deeper inside an open one, reusing
// the entries of earlier dialogs of that depth when the current level's
// loop runs.
void enter_new_level(WidgetState *s)
{
    if (s->widgetsClosed == 1) {
        release_entries(s, 0);
        s->widgetLevel = 1;
        s->widgetsClosed = 0;
        for (std::uint8_t &running : s->levelLoopRunning) running = 0;
        return;
    }
    if (s->widgetsOpen == 0) {
        s->widgetLevel = 1;
        return;
    }
    // Without a running loop the level's first entry is not known yet, and
    // every entry still belongs to an open main widget.
    const int current = s->widgetLevel - 1;
    if (current >= 0 && s->levelLoopRunning[current] == 1)
        release_entries(s, s->levelFirstWidget[current]);
    // The new level's first field or button takes the focus as the level
    // opens; the enclosing level's comes back when it ends.
    if (current >= 0) s->levelFocusWidgets[current] = s->focusWidget;
    s->focusWidget = 0;
    s->widgetLevel += 1;
}

// Where the new main widget's frame goes (step 9).
ws::Point main_position(const WidgetState &s)
{
    if (s.mainPositionSet == 1) return ws::Point{s.mainX, s.mainY};
    if (s.widgetLevel <= 1) {
        // The top left corner of what the desktop leaves to windows, so that
        // no panel or dock covers the caption.
        const ws::Rect area = ws::placement_area(ws::kStyleOverlapped);
        return ws::Point{area.left, area.top};
    }
    const int enclosing = s.levelMainIds[s.widgetLevel - 2] - 1;
    ws::Point origin{0, 0};
    if (enclosing >= 0 && enclosing < s.widgetCount) {
        const ws::Rect frame = ws::window_rect(main_frame_of(s, enclosing));
        origin = ws::Point{frame.left, frame.top};
    }
    return ws::Point{layout_pixels(origin.x + 3LL * s.contentWidth / 4),
                     layout_pixels(origin.y + 2LL * s.contentHeight / 3)};
}

// The menu bar of a main widget: "&Exit" with "&OK" and "&Quit", and
// "&Help", as swgpop leaves them.
ws::MenuHandle make_main_menu(const WidgetState &s)
{
    const ws::MenuHandle bar = ws::create_menu_bar();
    const ws::MenuHandle exit = ws::create_popup_menu();
    if (s.menuOk == 1) ws::append_menu_item(exit, ws::MenuItem{kMenuOkId, "&OK"});
    if (s.menuQuit == 1) ws::append_menu_item(exit, ws::MenuItem{kMenuQuitId, "&Quit"});
    if (ws::menu_item_count(exit) > 0)
        ws::append_menu_item(bar, ws::MenuItem{0, "&Exit", ws::kMenuPopup, exit});
    else
        ws::destroy_menu(exit);
    if (s.menuHelp == 1) ws::append_menu_item(bar, ws::MenuItem{kMenuHelpId, "&Help"});
    return bar;
}

ws::WindowHandle make_main_window(const WidgetState &s, std::uint32_t style, ws::Point at,
                                  int width, int height, ws::MenuHandle menu)
{
    ws::WindowParams params;
    params.className = kMainWidgetClass;
    params.title = utf8_of(s.mainTitle);
    params.style = style;
    params.x = at.x;
    params.y = at.y;
    params.width = width;
    params.height = height;
    params.menu = menu;
    return ws::create_window(params);
}

// Steps 12 to 16 of wgini: menus and windows of the main widget at index d,
// its frame at `at` unless it is centred.
void open_main_windows(WidgetState *s, int d, ws::Point at)
{
    WidgetEntry &e = s->widgetTable[static_cast<std::size_t>(d)];
    WidgetFrame &f = *e.frame;
    s->menuBar = make_main_menu(*s);
    s->mainShown = 0;
    int width = f.areaWidth, height = f.areaHeight;
    if (s->mainScrolled == 1) {
        width = s->mainSizeSet == 1 ? s->mainWidth : 2 * s->screenWidth / 3;
        height = s->mainSizeSet == 1 ? s->mainHeight : 2 * s->screenHeight / 3;
    }
    std::uint32_t style = ws::kStyleOverlapped;
    if (s->mainResizable == 1) style &= ~ws::kStyleSizingBorder;
    s->centreThisMain = s->mainCentred;
    e.placedByLayer = s->mainPositionSet == 0 || s->mainCentred == 1;
    if (s->mainCentred == 1) {
        const ws::Rect centred = ws::centred_frame(style, width, height);
        at = ws::Point{centred.left, centred.top};
        width = centred.width();
        height = centred.height();
    }
    if (s->mainScrolled == 1) {
        const ws::WindowHandle outer =
            make_main_window(*s, style | ws::kStyleHorizontalScroll | ws::kStyleVerticalScroll, at,
                             width, height, s->menuBar);
        ws::WindowParams inner;
        inner.className = kMainWidgetClass;
        inner.style = ws::kStyleChild | ws::kStyleVisible;
        inner.x = 0;
        inner.y = 0;
        inner.width = f.areaWidth;
        inner.height = f.areaHeight;
        inner.parent = outer;
        s->mainFrameWindow = outer;
        s->mainClientWindow = ws::create_window(inner);
        e.outerWindow = outer;
        ws::show_window(outer, ws::ShowCommand::Show);
        ws::update_window(outer);
    } else {
        s->mainFrameWindow = 0;
        s->mainClientWindow = make_main_window(*s, style, at, width, height, s->menuBar);
    }
    s->widgetWindows[static_cast<std::size_t>(d)] = s->mainClientWindow;
    if (s->mainSizeSet == 1)
        f.areaWidth = layout_pixels(s->mainWidth - 2LL * (s->firstWidgetX + s->frameWidth));
}

int open_main_widget(WidgetState *s, int layout)
{
    enter_new_level(s);
    const int level = s->widgetLevel;
    const int d = s->widgetCount;
    const auto slot = static_cast<std::size_t>(d);
    s->widgetTable[slot] = WidgetEntry{};
    s->widgetWindows[slot] = 0;
    s->widgetOldProcs[slot] = nullptr;
    WidgetEntry &e = s->widgetTable[slot];
    e.widgetType = kWidgetMain;
    e.layout = static_cast<std::uint8_t>(layout);
    e.parentIndex = -1;
    e.nestLevel = static_cast<std::uint8_t>(level);
    e.extra = s->closeMode;
    e.coding = s->widgetCoding;
    s->levelMainIds[level - 1] = d + 1;
    s->levelClientWidths[level - 1] = s->levelClientHeights[level - 1] = 0;
    if (s->colourSet[kColourBackground] == 1) {
        e.colourFlags = kOwnBackground;
        s->widgetBackColours[slot] = s->defaultColours[kColourBackground];
        s->widgetBrushes[slot] = drawing::Brush{drawing::BrushStyle::Solid,
                                                s->defaultColours[kColourBackground], nullptr};
    }
    s->fileMenuCreated[level - 1] = 0;
    qqInitApp(s);
    s->widgetCount += 1;
    s->widgetsOpen = 1;
    s->drawWidgetsPresent = 0;
    s->levelHelpTexts[level - 1] = s->helpText;
    s->levelTitles[level - 1] = s->mainTitle;
    e.frame = new_frame(s);
    if (e.frame == nullptr) {
        s->widgetCount -= 1;
        return -1;
    }
    WidgetFrame &f = *e.frame;
    const ws::Point at = main_position(*s);
    if (s->mainSizeSet == 1 && s->mainScrolled == 0) {
        f.areaWidth = s->mainWidth;
        f.areaHeight = s->mainHeight;
        e.fixedSize = 1;
    } else {
        f.areaWidth = width_of_setting(*s, s->defaultWidgetWidth);
        f.areaHeight = s->lineHeight;
    }
    if (layout != kLayoutForm) {
        f.nextX = s->firstWidgetX;
        f.nextY = s->firstWidgetY;
    }
    s->contentWidth = s->contentHeight = 0;
    open_main_windows(s, d, at);
    return s->widgetCount;
}

// Steps 4 and 5 of wgbas: the area of container c in parent p.
void place_container(WidgetState *s, int p, WidgetFrame &c, std::uint8_t &fixedSize)
{
    const WidgetEntry &parent = s->widgetTable[static_cast<std::size_t>(p)];
    WidgetFrame &f = *parent.frame;
    if (parent.layout == kLayoutForm) {
        long long x = s->mainX, y = s->mainY;
        if (parent.widgetType == kWidgetContainer) {
            x += f.areaX;
            y += f.areaY;
        }
        c.areaX = c.nextX = layout_pixels(x);
        c.areaY = c.nextY = layout_pixels(y);
        c.areaWidth = s->mainWidth;
        c.areaHeight = s->mainHeight;
        fixedSize = 1;
        return;
    }
    // A container after a container starts a spacing beyond its area, and
    // beyond what nested in it reaches into the strip below the new one's
    // first place, where its first widgets will go.
    c.areaWidth = width_of_setting(*s, s->defaultWidgetWidth);
    const int sibling = previous_sibling(*s, p, s->widgetCount - 1);
    if (const WidgetFrame *area = area_of(*s, sibling)) {
        const bool column = parent.layout == kLayoutVertical;
        if (column)
            f.nextY = layout_pixels(static_cast<long long>(f.nextY) + s->vSpacingPixels +
                                    area->areaHeight);
        else
            f.nextX = layout_pixels(static_cast<long long>(f.nextX) + s->hSpacingPixels +
                                    area->areaWidth);
        const long long left = static_cast<long long>(f.nextX) + s->widgetMargins[0];
        const ws::Rect strip{layout_pixels(left),
                             layout_pixels(static_cast<long long>(f.nextY) + s->widgetMargins[1]),
                             layout_pixels(left + c.areaWidth), layout_pixels(kLayoutLimit)};
        move_past_container(*s, f, sibling, column, strip, 2);
    }
    c.areaX = c.nextX = f.nextX;
    c.areaY = c.nextY = f.nextY;
    c.areaHeight = 0;
    fixedSize = 0;
}

} // namespace
} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int wgini(const char *layout)
{
    WidgetState *s = qqInitWidgets("wgini");
    if (s == nullptr || qqCheckSpace(s, 1) != 0) return -1;
    if (s->widgetsOpen == 1 && s->widgetsClosed == 0 && s->widgetLevel >= kWidgetLevels) {
        show_widget_error(s, "Too many nested widgets");
        return -1;
    }
    const int kind = layout_of_keyword(layout, "wgini");
    if (kind < 0) return -1;
    // Windows reach a person when a display can be used.
    x11::select_presenter(true);
    return open_main_widget(s, kind);
}

KAVRIX_API int wgbas(int parent, const char *layout)
{
    WidgetState *s = qqInitWidgets("wgbas");
    if (s == nullptr) return -1;
    const int p = widget_index(parent);
    if (qqCheckParent(s, p) != 0 || qqCheckSpace(s, 1) != 0) return -1;
    const int kind = layout_of_keyword(layout, "wgbas");
    if (kind < 0) return -1;
    std::unique_ptr<WidgetFrame> frame = new_frame(s);
    if (frame == nullptr) return -1;
    const int d = s->widgetCount;
    const auto slot = static_cast<std::size_t>(d);
    s->widgetTable[slot] = WidgetEntry{};
    s->widgetWindows[slot] = 0;
    s->widgetOldProcs[slot] = nullptr;
    WidgetEntry &e = s->widgetTable[slot];
    e.widgetType = kWidgetContainer;
    e.layout = static_cast<std::uint8_t>(kind);
    e.parentIndex = p;
    e.nestLevel = static_cast<std::uint8_t>(s->widgetLevel);
    e.coding = s->widgetCoding;
    place_container(s, p, *frame, e.fixedSize);
    e.frame = std::move(frame);
    s->widgetCount += 1;
    return s->widgetCount;
}

KAVRIX_API void reawgt(void)
{
    WidgetState *s = qqInitWidgets("reawgt");
    if (s == nullptr || qqCheckLevel(s) != 0) return;
    size_and_show_main(s, false);
}

} // extern "C"
