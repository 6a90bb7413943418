// The window-system layer under the screen driver and the widgets: window
// classes and procedures, a tree of windows addressed by checked handles,
// per-thread message queues with posted and sent messages, paint, focus,
// capture, cursor shapes, timers on a replaceable clock, menus, scroll-bar
// state, modal message boxes, the presenters that show windows to a person,
// scripted input for tests and the unattended mode, and the parts of windows
// the layer draws itself: frames, window scroll bars, menu bars and pop-up
// menus, over the pictures windows present. design_notes.md lists the
// operations the screen driver and the widgets rely on.
#pragma once
#ifndef KAVRIX_BUILDING
#error "window_system.h is internal to the Kavrix library"
#endif

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kavrix::drawing {
struct Surface; // the drawing layer's pixels, which keep what windows present
}

namespace kavrix::windowing {

// Handles carry a slot number (low 32 bits, from 1) and the slot's
// generation (high 32 bits), so a handle kept after its window was destroyed
// never reaches the window that reuses the slot. 0 is no window.
using WindowHandle = std::uint64_t;
using MenuHandle = std::uint64_t;

struct Point {
    int x = 0;
    int y = 0;
};

// Right and bottom are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

// The smallest rectangle holding both (the other one when one is empty).
inline Rect united(const Rect &a, const Rect &b)
{
    if (a.empty()) return b;
    if (b.empty()) return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// The part of `a` inside `bounds`: an empty rectangle of zeros when none.
inline Rect clipped(const Rect &a, const Rect &bounds)
{
    const Rect r{std::max(a.left, bounds.left), std::max(a.top, bounds.top),
                 std::min(a.right, bounds.right), std::min(a.bottom, bounds.bottom)};
    return r.empty() ? Rect{} : r;
}

enum class MessageKind : std::uint32_t {
    Create = 1,       // sent by create_window, first: the parameters' userData; -1 refuses the window
    Destroy,          // sent to a window and then to each descendant, parents first
    Close,            // the close box or system close; the default destroys the window
    Size,             // first: SizeType; point: new client width and height
    Move,             // point: new client origin (parent client or screen coordinates)
    SizeMoveEnd,      // a resize or move by the user has ended
    Show,             // first: 1 shown, 0 hidden
    Enable,           // first: 1 enabled, 0 disabled
    Paint,            // the window has an invalid area; see begin_paint
    SetText,          // first: const char * (UTF-8); the default stores it as the window text
    GetText,          // first: std::string * to fill; the default copies the window text
    GainedFocus,      // source: the window that lost the focus
    LostFocus,        // source: the window that gains the focus
    CaptureLost,      // the mouse capture moved away from this window
    KeyDown,          // first: KeyCode, second: Modifier bits
    KeyUp,            // first: KeyCode, second: Modifier bits
    Character,        // first: Unicode code point, second: Modifier bits
    MouseMove,        // second: Modifier bits; point: client position
    ButtonDown,       // first: MouseButton, second: Modifier bits; point: client position
    ButtonUp,         // first: MouseButton, second: Modifier bits; point: client position
    MouseWheel,       // first: +1 away from the user, -1 towards; point: screen position
    HorizontalScroll, // first: ScrollRequest, second: thumb position; source: bar control or 0
    VerticalScroll,   // as HorizontalScroll
    Command,          // first: control or menu item ID, second: notification; source: control or 0
    Timer,            // first: timer ID, second: TimerRoutine (may be 0)
    SelectItem,       // scripted list selection: first: 0-based item; controls act on it
    Quit,             // taken by get_message, which then returns false; first: exit code
    FrameMouse,       // mouse input on the frame: first: its MessageKind, second: MouseButton
    ParentNotify,     // a child takes ButtonDown: first: MouseButton; source: the child
    QueuedMouse,      // in the queue only: mouse input whose receiver is not chosen yet
    QueuedKey,        // in the queue only: key input whose receiver is not chosen yet
    Control = 0x0800, // first kind of the controls' messages (screen/controls/controls.h)
    User = 0x1000     // first kind free for the private messages of procedures
};
// FrameMouse comes instead of a mouse message whose point (client
// coordinates) lies on the frame of the window under the pointer: its menu
// bar, scroll bars or border; the default procedure works the menu bar and
// the scroll bars. ParentNotify is sent to each ancestor of a child, nearest
// first, before the child takes a ButtonDown; its point is in the
// receiver's client area.

enum class SizeType : int { Restored = 0, Minimised = 1, Maximised = 2 };
enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };

// Modifier bits of key and mouse messages.
inline constexpr int kModifierShift = 1;
inline constexpr int kModifierControl = 2;
inline constexpr int kModifierAlt = 4;

// Key codes: printable keys are the ASCII code of their upper-case letter,
// digit or sign; the others have codes above 255.
namespace key {
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kReturn = 13;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kLeft = 256;
inline constexpr int kUp = 257;
inline constexpr int kRight = 258;
inline constexpr int kDown = 259;
inline constexpr int kHome = 260;
inline constexpr int kEnd = 261;
inline constexpr int kPageUp = 262;
inline constexpr int kPageDown = 263;
inline constexpr int kInsert = 264;
inline constexpr int kDelete = 265;
inline constexpr int kShift = 266;
inline constexpr int kControl = 267;
inline constexpr int kAlt = 268;
inline constexpr int kF1 = 270; // F1 to F12 follow in order
} // namespace key

// What a scroll message asks for.
enum class ScrollRequest : int {
    LineBack = 0,    // line left or up
    LineForward = 1, // line right or down
    PageBack = 2,    // page left or up
    PageForward = 3, // page right or down
    ThumbPosition = 4,
    ThumbTrack = 5,
    ToStart = 6, // left or top end
    ToEnd = 7,   // right or bottom end
    EndScroll = 8
};

struct Message {
    Message() = default;
    Message(WindowHandle window_, MessageKind kind_, std::intptr_t first_ = 0,
            std::intptr_t second_ = 0, Point point_ = {}, WindowHandle source_ = 0)
        : window(window_), kind(kind_), first(first_), second(second_), point(point_),
          source(source_)
    {
    }

    WindowHandle window = 0; // 0 for messages of the thread
    MessageKind kind = MessageKind::User;
    std::intptr_t first = 0;
    std::intptr_t second = 0;
    Point point;
    WindowHandle source = 0;
};

using WindowProcedure = std::intptr_t (*)(const Message &message);
using TimerRoutine = void (*)(WindowHandle window, int timerId);

// ---- Window classes ----------------------------------------------------

enum class CursorShape : int { None = 0, Cross = 1, Arrow = 2, UpArrow = 3, Wait = 4 };

inline constexpr int kClassRedrawOnResize = 1; // the whole window is invalid after a size change

struct WindowClass {
    std::string name;
    WindowProcedure procedure = nullptr;
    int classStyle = kClassRedrawOnResize;
    std::uint32_t background = 0xF0F0F0; // 0xRRGGBB
    CursorShape cursor = CursorShape::Arrow;
    std::intptr_t icon = 0; // an icon of the drawing layer, 0 the standard one
};

// Registers a class for the whole process; false when the name is taken,
// empty or the class has no procedure.
bool register_window_class(const WindowClass &windowClass);
bool unregister_window_class(const std::string &name);
bool window_class_exists(const std::string &name);
bool set_class_background(const std::string &name, std::uint32_t background);
bool set_class_icon(const std::string &name, std::intptr_t icon);
// The icon and background of a window's class, for presenters and painters.
std::intptr_t window_icon(WindowHandle window);
std::uint32_t window_background(WindowHandle window);

// ---- Windows -----------------------------------------------------------

inline constexpr std::uint32_t kStyleChild = 1u << 0;
inline constexpr std::uint32_t kStyleVisible = 1u << 1;
inline constexpr std::uint32_t kStyleCaption = 1u << 2;
inline constexpr std::uint32_t kStyleSystemMenu = 1u << 3;
inline constexpr std::uint32_t kStyleSizingBorder = 1u << 4;
inline constexpr std::uint32_t kStyleMinimiseBox = 1u << 5;
inline constexpr std::uint32_t kStyleMaximiseBox = 1u << 6;
inline constexpr std::uint32_t kStyleBorder = 1u << 7;
inline constexpr std::uint32_t kStyleHorizontalScroll = 1u << 8;
inline constexpr std::uint32_t kStyleVerticalScroll = 1u << 9;
inline constexpr std::uint32_t kStylePopup = 1u << 10;
inline constexpr std::uint32_t kStyleDisabled = 1u << 11;
inline constexpr std::uint32_t kStyleTopmost = 1u << 12;
// A popup the presenter shows without the window manager's frame or focus:
// pop-up menus, dropped lists, tool tips.
inline constexpr std::uint32_t kStyleFloating = 1u << 13;
// The first window of a group of controls (radio buttons check within theirs).
inline constexpr std::uint32_t kStyleGroup = 1u << 14;
// Bits 16 to 31 belong to the window's class (the styles of the controls).
inline constexpr std::uint32_t kStyleClassMask = 0xFFFF0000u;
inline constexpr std::uint32_t kStyleOverlapped =
    kStyleCaption | kStyleSystemMenu | kStyleSizingBorder | kStyleMinimiseBox | kStyleMaximiseBox;

// A position or size chosen by the layer (top-level windows only).
inline constexpr int kDefaultPlace = -0x40000000;

struct WindowParams {
    std::string className;
    std::string title;
    std::uint32_t style = kStyleOverlapped;
    int x = kDefaultPlace; // outer frame, in the parent's client area or on the screen
    int y = kDefaultPlace;
    int width = kDefaultPlace;
    int height = kDefaultPlace;
    WindowHandle parent = 0; // with kStyleChild
    WindowHandle owner = 0;  // top-level windows: stays above and goes with its owner
    MenuHandle menu = 0;     // menu bar of a top-level window
    int controlId = 0;       // children: the ID of their Command messages
    std::intptr_t userData = 0;
};

// Creates the window on the calling thread, which then owns it: its messages
// go to that thread's queue. Sends Create, then Size and Move; 0 on failure.
WindowHandle create_window(const WindowParams &params);
// Destroys the window, its owned windows and its children (owner thread
// only): owned windows first, then Destroy to the window and to each
// descendant, parents first. False for a bad handle or another thread.
bool destroy_window(WindowHandle window);
bool is_window(WindowHandle window);
bool is_window_of_this_thread(WindowHandle window);

WindowHandle parent_window(WindowHandle window);
WindowHandle owner_window(WindowHandle window);
WindowHandle first_child(WindowHandle window); // the earliest created child
WindowHandle next_sibling(WindowHandle window);
WindowHandle child_with_id(WindowHandle parent, int controlId);
WindowHandle top_level_window(WindowHandle window); // the root of its tree
WindowHandle find_window(const std::string &className, const std::string &title);
std::string class_name_of(WindowHandle window);
int control_id_of(WindowHandle window);

std::uint32_t window_style(WindowHandle window);
bool set_window_style(WindowHandle window, std::uint32_t style); // recomputes the client area
std::intptr_t window_user_data(WindowHandle window);
bool set_window_user_data(WindowHandle window, std::intptr_t value);

// Geometry: the frame rectangle in the parent's client coordinates (screen
// coordinates for top-level windows), the client rectangle from (0, 0).
Rect window_rect(WindowHandle window);
Rect screen_rect(WindowHandle window); // the frame on the screen
Rect client_rect(WindowHandle window);
Point client_to_screen(WindowHandle window, Point p);
Point screen_to_client(WindowHandle window, Point p);
// Moves and sizes the frame; Move and Size follow when they changed. A child
// moved without `redraw` is shown at its new place when the picture of its
// top-level window is next put together, by the repaint of its parent the
// caller asks for: many children moved together (a table's cells scrolled)
// then make one new picture with their parent's, not one each.
bool move_window(WindowHandle window, int x, int y, int width, int height, bool redraw = true);
// The frame that gives a client area of the given size under a style and
// an optional menu bar.
Rect frame_for_client(std::uint32_t style, bool hasMenu, int clientWidth, int clientHeight);
// The parts of a window's frame, in its client coordinates (the client area
// starts at (0, 0), so the menu bar lies above it). `shown` is what the layer
// shows of the window: a top-level window without the edges and caption
// (the window manager's), a child or floating window with its whole frame.
// Parts a window does not have are empty.
struct FrameParts {
    Rect shown;
    Rect caption;
    Rect menuBar;
    Rect client;
    Rect verticalBar;
    Rect horizontalBar;
};
FrameParts frame_parts(WindowHandle window);
// The deepest visible, enabled window of the thread under a screen point.
WindowHandle window_at(Point screenPoint);

bool set_window_text(WindowHandle window, const std::string &text); // sends SetText
std::string window_text(WindowHandle window);                       // sends GetText

enum class ShowCommand : int { Hide, Show, Minimise, Maximise, Restore };
bool show_window(WindowHandle window, ShowCommand command);
bool is_window_visible(WindowHandle window); // it and all its ancestors are shown
bool is_minimised(WindowHandle window);
bool is_maximised(WindowHandle window);
// Sends Enable; enabled again, the window and its children not disabled on
// their own are invalidated, since they draw themselves greyed meanwhile.
bool enable_window(WindowHandle window, bool enable);
bool is_window_enabled(WindowHandle window);
bool set_topmost(WindowHandle window, bool topmost);
// Raises the top level of the window to the front and gives it the focus.
bool bring_to_front(WindowHandle window);
WindowHandle front_window(); // the front visible top-level window of the thread

// The system menu's close command: while greyed, close requests of the user
// (and of scripts) are ignored.
bool set_close_enabled(WindowHandle window, bool enabled);
bool close_enabled(WindowHandle window);

// Procedures and the subclass chain: set_window_procedure returns the
// previous procedure, which the new one calls for what it does not handle.
WindowProcedure window_procedure(WindowHandle window);
WindowProcedure set_window_procedure(WindowHandle window, WindowProcedure procedure);
std::intptr_t call_procedure(WindowProcedure procedure, const Message &message);
// What the layer does with a message nobody handles.
std::intptr_t default_procedure(const Message &message);

// ---- Scroll bars -------------------------------------------------------

// A window's own bars, or the bar a scroll-bar control window is.
enum class ScrollBar : int { Horizontal = 0, Vertical = 1, Control = 2 };

struct ScrollState {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
};

// A bar whose maximum is not above its minimum has nothing to scroll and is
// shown greyed. Changes show at once: a window's own bars in its frame, a
// scroll-bar control by painting again.
bool set_scroll_range(WindowHandle window, ScrollBar bar, int minimum, int maximum);
// Sets the position, kept inside the range; returns the previous one (0 for a bad handle).
int set_scroll_position(WindowHandle window, ScrollBar bar, int position);
ScrollState scroll_state(WindowHandle window, ScrollBar bar);
// Works a press of the left button on a bar as a person expects, until the
// button is released: the arrows ask for a line, the track beside the thumb
// for a page, the thumb follows the pointer (ThumbTrack while it moves,
// ThumbPosition where it is let go), and EndScroll ends every press. `area`
// is the bar in the window's client coordinates. The requests go to the
// window itself for its own bars, to its parent with the bar as source for
// a scroll-bar control. Other messages are dispatched meanwhile.
void track_scroll_bar(WindowHandle window, ScrollBar bar, bool vertical, const Rect &area,
                      Point press);

// ---- Menus -------------------------------------------------------------

inline constexpr int kMenuSeparator = 1;
inline constexpr int kMenuPopup = 2; // the item opens `submenu`
inline constexpr int kMenuDisabled = 4;
inline constexpr int kMenuChecked = 8;

struct MenuItem {
    int id = 0;
    std::string text;
    int flags = 0;
    MenuHandle submenu = 0;
    std::intptr_t bitmap = 0; // a bitmap of the drawing layer shown instead of text
};

MenuHandle create_menu_bar();
MenuHandle create_popup_menu();
bool destroy_menu(MenuHandle menu); // with its submenus; menus of windows go with them
bool append_menu_item(MenuHandle menu, const MenuItem &item);
bool insert_menu_item(MenuHandle menu, int position, const MenuItem &item); // before position
int menu_item_count(MenuHandle menu);
bool menu_item_at(MenuHandle menu, int position, MenuItem &out);
std::vector<MenuItem> menu_items(MenuHandle menu); // all of them, none for a bad handle
bool enable_menu_item(MenuHandle menu, int id, bool enable); // searches submenus
bool check_menu_item(MenuHandle menu, int id, bool checked);
bool set_window_menu(WindowHandle window, MenuHandle menu);
MenuHandle window_menu(WindowHandle window);
// True when the menu or one of its submenus holds an enabled item with the ID.
bool menu_offers(MenuHandle menu, int id);
// A window's menu bar is drawn above its client area and changes with its
// menu. A press on a bar item opens its pop-up menu (a floating window of the
// class kMenuWindowClass) or arms a command item; choosing an item posts
// Command with its ID to the window, greyed items cannot be chosen. Keys in
// an open menu: arrows, Return, Escape. The bar works from the keyboard as
// well: dispatch_message gives Alt with a bar item's underlined letter (its
// menu opens, a command item is chosen) and F10 (the first item is
// selected; Left and Right move along the bar, Down and Return open the
// menu, Escape leaves) to the focus window's top-level window's bar instead
// of the focus window.
inline constexpr const char *kMenuWindowClass = "KavrixMenu";
// The box of a bar item in the window's client coordinates (empty for none).
Rect menu_bar_item_rect(WindowHandle window, int position);
// The box of an item in an open pop-up menu window, in its client coordinates.
Rect menu_item_rect(WindowHandle popup, int position);
// Opens a pop-up menu at a screen point and runs it until an item is chosen
// (its ID is returned and posted to the owner as Command) or the menu is
// left (0).
int track_popup_menu(MenuHandle menu, WindowHandle owner, Point screenPoint);

// ---- Messages and queues -----------------------------------------------

// Each thread that touches the layer has one queue. Posting appends to the
// queue of the window's thread (SetText and GetText carry pointers and
// must be sent, so posting them is refused); sending calls the procedure at once on the
// same thread (re-entrant) and waits for the owner thread otherwise, serving
// messages sent to its own thread meanwhile.
bool post_message(const Message &message);
bool post_thread_message(MessageKind kind, std::intptr_t first, std::intptr_t second);
std::intptr_t send_message(const Message &message);
// Posts the quit message to the calling thread: the next get_message of the
// thread takes it and returns false, which ends that loop only.
void post_quit_message(int exitCode);

// Waits for the next message of the thread: first messages sent from other
// threads (served inside), then posted messages, then the quit message,
// then timers, then paint. False when it took the quit message (exit code in
// first), when a script ran out while the loop waits, in the unattended
// mode when the loop would wait for a person who is not there, or when the
// host's interrupt check breaks the routine off (set_interrupt_check). The
// interrupt ends the loops around as well, out to the routine the host
// called: a quit message waiting in the queue goes with them, so that it
// cannot end a loop the thread runs later.
bool get_message(Message &out);
// For a loop of its own that get_message ended (a box, a chooser, a menu):
// the quit message it took is posted again for the enclosing loop; a loop
// that ended for any other reason took none, and nothing is posted.
void pass_quit_on(const Message &ended);
// The same without waiting: false when nothing is ready. With remove false
// a posted message stays in the queue.
bool peek_message(Message &out, bool remove);
// Key-down messages of printable keys add a Character message for the key.
bool translate_message(const Message &message);
std::intptr_t dispatch_message(const Message &message);

inline constexpr int kQueueSent = 1;
inline constexpr int kQueuePosted = 2; // posted messages, input among them
inline constexpr int kQueuePaint = 4;
inline constexpr int kQueueTimer = 8;
inline constexpr int kQueueQuit = 16;
// What is waiting in the calling thread's queue, as kQueue bits.
int queue_status();

// Runs the usual loop (get, translate, dispatch) until it ends; returns the
// exit code of the quit message, -1 when it ended otherwise.
int run_message_loop();

// ---- Paint -------------------------------------------------------------

// Adds the rectangle (the whole client area for null) to the invalid area.
bool invalidate(WindowHandle window, const Rect *area);
bool validate(WindowHandle window, const Rect *area);
// Sends Paint at once when the window has an invalid area.
bool update_window(WindowHandle window);
// Inside Paint: the area to paint (the invalid area), which becomes valid.
Rect begin_paint(WindowHandle window);
void end_paint(WindowHandle window);
Rect invalid_area(WindowHandle window);

// ---- Focus, capture and cursor -----------------------------------------

WindowHandle set_focus(WindowHandle window); // returns the previous focus of the thread
WindowHandle focus_window();
WindowHandle set_capture(WindowHandle window);
bool release_capture();
WindowHandle capture_window();
CursorShape set_cursor_shape(CursorShape shape); // returns the previous shape of the thread
CursorShape cursor_shape();
// On the screen: where the presenter finds the pointer when it can ask,
// else where the layer's last input or set_cursor_position left it.
Point cursor_position();
bool set_cursor_position(Point screenPoint);
// A short signal, for example for a rejected key; counted per thread.
void beep();
int beep_count();

// ---- Screen metrics ----------------------------------------------------

enum class Metric : int {
    ScreenWidth,
    ScreenHeight,
    CaptionHeight,
    SizingFrameWidth,
    SizingFrameHeight,
    BorderWidth,
    MenuHeight,
    VerticalScrollWidth,
    HorizontalScrollHeight,
    ColourDepth // bits per pixel of the screen
};
int screen_metric(Metric metric);
// The part of the screen that a desktop's task bars and docks leave to
// windows, as the presenter finds it; the whole screen when it finds none.
Rect work_area();
// Where the frame of a top-level window of the style goes when the layer or
// the library places the window itself (centred, at an edge or filling the
// screen): the work area, wider or narrower on each side by what the window
// manager's decorations around the shown window differ from the layer's
// caption and edges (its own unless the presenter tells others), so that
// what a person sees of the window, decorations included, lies in the work
// area. Child and floating windows get the work area itself.
Rect placement_area(std::uint32_t style);
// The frame moved into the placement area of its style, and made no wider
// or taller than the area where it would not fit, so that it lies wholly
// in what the desktop leaves to windows.
Rect frame_in_placement_area(std::uint32_t style, const Rect &frame);
// Moves (and cuts) a top-level window's frame so, when it does not lie so
// already.
void keep_in_placement_area(WindowHandle window);
// A top-level frame of the style and size centred in its placement area,
// cut to the area where it is larger.
Rect centred_frame(std::uint32_t style, int width, int height);
// Replaces the screen size and depth (the presenter does this for a real screen).
void set_screen_size(int width, int height, int depth = 24);
// The screen the headless presenter stands for, until set_headless_screen
// gives another (tests ask for the depths of other screens this way).
// Installing the headless presenter makes it the layer's screen, and so does
// this call while the headless presenter is installed.
inline constexpr int kHeadlessScreenWidth = 1920;
inline constexpr int kHeadlessScreenHeight = 1080;
inline constexpr int kHeadlessScreenDepth = 24;
void set_headless_screen(int width, int height, int depth);

// ---- Timers and the clock ----------------------------------------------

// Starts or restarts a timer of the window (or of the thread for window 0).
// A due timer gives one Timer message however late the loop comes.
bool set_timer(WindowHandle window, int timerId, int intervalMs, TimerRoutine routine);
bool kill_timer(WindowHandle window, int timerId);

// Milliseconds and waiting. Tests install a clock whose wait moves time on
// at once, so timers and delays cost no real time.
struct Clock {
    std::int64_t (*now)(void *context);
    void (*wait_until)(void *context, std::int64_t deadline);
    void *context;
};
void set_clock(const Clock *clock); // null restores the steady clock
std::int64_t clock_now();
void pause_for(int milliseconds); // a plain wait through the clock (no messages)

// ---- Message boxes and file choosers -----------------------------------

enum class BoxButtons : int { Ok, OkCancel, YesNo, YesNoCancel };
enum class BoxAnswer : int { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct BoxRequest {
    WindowHandle owner = 0; // disabled while the box runs
    std::string text;       // lines separated by '\n'
    std::string caption;
    BoxButtons buttons = BoxButtons::Ok;
    int defaultButton = 0; // 0-based among the box's buttons
    bool topmost = false;
};

// A modal window of the layer with its own loop, wide enough for its text,
// its buttons and its caption in a window manager's title bar: the answer
// of the button pressed; Tab and Shift+Tab move the focus between the
// buttons (it starts on the default one) and Return or Space answers the
// one that has it; Escape and the close box answer Cancel (or the only
// button). Afterwards the window that had the focus has it again (with an
// owner: when it lies in the owner's window, else the owner has it).
// In the unattended mode the caption and text go to standard error and the
// default button answers.
BoxAnswer message_box(const BoxRequest &request);
// The text of a running box's window, for the painter that draws it.
std::string message_box_text(WindowHandle box);
// The buttons of a box and its default answer.
int box_button_count(BoxButtons buttons);
BoxAnswer box_button_answer(BoxButtons buttons, int index);
BoxAnswer box_default_answer(const BoxRequest &request);

struct FileRequest {
    WindowHandle owner = 0;
    bool save = false;
    std::string title;
    std::string initialName; // a name ending in '/' is the folder to start in
    std::string filter;      // pairs of description and pattern, each ended by '\0'
    bool topmost = false;    // the chooser stays above every window
};

// Asks for a file name; false when none was chosen (cancelled, unattended,
// or no chooser is offered). The presenter's chooser comes first, else the
// file dialog of set_file_dialog; a script answers with its AnswerFile
// action when that comes next, and otherwise plays that dialog. Afterwards
// the window that had the focus has it again, as after a message box.
bool choose_file(const FileRequest &request, std::string &chosen);

// A file dialog built on the layer (the widgets' own), for presenters
// without a chooser; null offers none.
using FileDialogRoutine = bool (*)(const FileRequest &request, std::string &chosen);
void set_file_dialog(FileDialogRoutine routine);

// ---- Input of a person ---------------------------------------------------

// The ways a person's input enters the queues, used by the presenter for
// real input and by scripts in tests, on the thread of the windows.
// The pointer moved to a screen point (the presenter is not told back).
void report_pointer(Point screenPoint);
// A mouse message at a client point of the target: the pointer moves there,
// and the message goes to the capture window, else to the window under the
// pointer in the target's tree (as FrameMouse when it lies on that window's
// frame), else to the target. The receiver is chosen when the message is
// taken from the queue, as input queued behind a press goes to the window
// that press captured the mouse for; disabled windows take no input (the
// message is dropped then). False for a target of another thread.
bool deliver_mouse(WindowHandle target, MessageKind kind, Point client, MouseButton button,
                   int modifiers);
// Key down and up, or a character, for an enabled window.
bool deliver_key(WindowHandle target, MessageKind kind, int code, int modifiers);
// Key down and up, or a character, that the window system gave a top-level
// window: it goes to the focus window when that lies in the window's tree,
// else to the top-level window. The receiver is chosen when the message is
// taken from the queue, as keys typed behind a click or a Tab go to the
// window that click or Tab gave the focus; a disabled receiver takes none.
// False for a window of another thread.
bool deliver_key_to_focus(WindowHandle top, MessageKind kind, int code, int modifiers);
// The close box: Close is posted unless the close command is greyed.
bool request_close(WindowHandle window);

// ---- Presenters and the unattended mode --------------------------------

struct PresenterImage {
    const std::uint32_t *pixels; // 0x00RRGGBB, rows top first
    int width;
    int height;
    int rowPixels;
};

// How windows reach a person. Every slot is Optional: a null slot means the
// presenter does nothing there. The headless presenter has none at all.
struct Presenter {
    const char *name;
    // True when a person can see the windows and give input.
    bool hasUser;
    // A top-level window appeared, changed (title, geometry, visibility,
    // topmost, icon) or went away. Called on the window's thread without the
    // layer's lock held.
    void (*windowChanged)(WindowHandle window);
    void (*windowDestroyed)(WindowHandle window);
    // Shows the picture of a top-level window (window_picture: its shown
    // frame parts, client and children), after a paint of the window or of
    // one of its children (drawing is always done by the library, so every
    // presenter shows the same pixels).
    void (*present)(WindowHandle window, const PresenterImage &image);
    // Shows a part of the picture of a top-level window, width x height as a
    // whole, whose pixels outside the part are those present (or presentPart)
    // was last handed: the part's top left goes to `at` in the picture. A
    // repaint of a control hands over its own rectangle only, so it costs
    // what it changed rather than the window's size. False when the presenter
    // keeps no picture of the window of that size; the layer then hands
    // present the whole picture, as it does for a presenter without the slot.
    bool (*presentPart)(WindowHandle window, int width, int height, Point at,
                        const PresenterImage &part);
    void (*cursorChanged)(CursorShape shape);
    void (*pointerMoved)(Point screenPoint);
    // Moves waiting input of the calling thread's windows into its queue, for
    // at most timeoutMs (0: do not wait); true when it moved any.
    bool (*pumpInput)(int timeoutMs);
    // Shows a file chooser; null means choosing is not offered.
    bool (*chooseFile)(const FileRequest &request, std::string &chosen);
    void (*beep)();
    // Where the pointer is on the screen now, which input taken so far need
    // not tell (the person may have moved it since); false when unknown.
    bool (*pointerPosition)(Point &screenPoint);
    // The desktop's work area on the screen: what its task bars and docks
    // leave to windows; false when the desktop gives none.
    bool (*workArea)(Rect &area);
    // The widths of the decorations the window manager puts around a
    // top-level window of the style, in the fields of the same names (left,
    // top, right, bottom); false when it does not tell.
    bool (*frameExtents)(std::uint32_t style, Rect &widths);
};

extern const Presenter headless_presenter;

// The presenter for the whole process; null restores the headless one.
void set_presenter(const Presenter *presenter);
const Presenter &current_presenter();
// Keeps the pixels of a window's client area as its picture and hands the
// picture of its top-level window (below) to the presenter.
void present_window(WindowHandle window, const PresenterImage &image);

// ---- Pictures ----------------------------------------------------------

// Pixels 0x00RRGGBB, rows top first, width apart.
struct WindowPicture {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
};
// The client pixels a window presented last, as they were (empty before).
WindowPicture client_picture(WindowHandle window);
// The same pixels as the layer keeps them, a 32-bit surface (null before).
std::shared_ptr<const drawing::Surface> client_surface(WindowHandle window);
// Keeps a 32-bit surface as a window's client pixels, taking it over, and
// hands the presenter the picture as present_window does.
void present_window_surface(WindowHandle window, drawing::Surface &&surface);
// Lends those pixels as a 32-bit surface to be drawn on where they are, so
// that a repaint costs what it draws, not the window's size; false (and
// nothing lent) when the window presented none of its client area's present
// size. They come back with give_back_window_surface, which presents what
// changed of them (`changed`, in client coordinates); meanwhile the window
// has none, and the presenter is shown no picture of the thread's windows
// until everything lent is back.
bool lend_window_surface(WindowHandle window, drawing::Surface &surface);
void give_back_window_surface(WindowHandle window, drawing::Surface &&surface, const Rect &changed);
// What a person sees of a window: its shown frame parts as the layer draws
// them, its client picture (its class background where it has presented
// none), and its visible children on top, clipped to the client areas. The
// presenter is handed this picture of top-level windows.
WindowPicture window_picture(WindowHandle window);

enum class UnattendedSetting : int { Automatic, On, Off };
// Automatic: unattended when the presenter has no user and the calling
// thread has no script of input.
void set_unattended(UnattendedSetting setting);
bool unattended();

} // namespace kavrix::windowing
