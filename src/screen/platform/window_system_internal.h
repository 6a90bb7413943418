// Records of the window-system layer shared by its files: the process-wide
// table of windows, menus and classes under one lock, and the queue of each
// thread. Lock order: the table lock before a queue lock, never the other
// way; no lock is held while a procedure, routine or presenter slot runs.
#pragma once
#ifndef KAVRIX_BUILDING
#error "window_system_internal.h is internal to the Kavrix library"
#endif

#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "screen/drawing/drawing_layer.h"
#include "screen/platform/scripted_input.h"
#include "screen/platform/window_system.h"

namespace kavrix::windowing {

struct ThreadQueue;

// The sizes of window decorations, in pixels, as the layer draws them.
inline constexpr int kCaptionHeight = 23;
inline constexpr int kSizingFrame = 4;
inline constexpr int kBorderWidth = 1;
inline constexpr int kMenuHeight = 20;
inline constexpr int kScrollBarWidth = 17;

// Window positions and sizes are kept within this many pixels either way:
// far beyond any screen, and small enough that a frame's edges, its
// decorations and the client origins of its ancestors add up within an int,
// whatever a caller asked for.
inline constexpr int kCoordinateLimit = 1 << 28;
int bounded_coordinate(long long value);
// The frame at (x, y) of the given size, kept within the limit; a negative
// size is taken as 0.
Rect bounded_frame(long long x, long long y, long long width, long long height);

// What the presenter was last shown of a top-level window (window_pictures.cpp).
struct ShownPicture;

struct WindowRecord {
    std::uint32_t generation = 0; // bumped when the slot is freed
    bool used = false;
    bool destroying = false; // Destroy messages are under way
    std::string className;
    WindowProcedure procedure = nullptr;
    int classStyle = 0;
    std::weak_ptr<ThreadQueue> queue; // the owner thread's queue
    std::thread::id thread;
    WindowHandle parent = 0;
    WindowHandle owner = 0;
    std::vector<WindowHandle> children; // in creation order
    std::uint32_t style = 0;
    Rect frame;        // in the parent's client area, or on the screen
    Rect restoreFrame; // the frame before minimising or maximising
    bool minimised = false;
    bool maximised = false;
    std::string text;
    ScrollState bars[3];
    MenuHandle menu = 0;
    int controlId = 0;
    std::intptr_t userData = 0;
    Rect invalid; // empty when valid
    bool closeEnabled = true;
    std::uint64_t zOrder = 0; // top-level windows: higher is further in front
    // The client pixels it presented last, a 32-bit surface. Pictures being
    // put together share it; it is lent for drawing only when they do not.
    std::shared_ptr<drawing::Surface> picture;
    // Top-level windows: what the presenter was last shown, so that a repaint
    // puts together and hands over only what it changed.
    std::shared_ptr<ShownPicture> shown;
};

struct MenuRecord {
    std::uint32_t generation = 0;
    bool used = false;
    bool bar = false;
    std::vector<MenuItem> items;
};

struct ClassRecord {
    WindowClass windowClass;
};

// Everything of the layer that is shared by the threads, guarded by `lock`.
struct WindowTables {
    std::mutex lock;
    std::vector<WindowRecord> windows; // slot i has handle number i + 1
    std::vector<MenuRecord> menus;
    std::map<std::string, ClassRecord> classes;
    int screenWidth = kHeadlessScreenWidth;
    int screenHeight = kHeadlessScreenHeight;
    int screenDepth = kHeadlessScreenDepth;
    int headlessWidth = kHeadlessScreenWidth; // the screen of the headless presenter
    int headlessHeight = kHeadlessScreenHeight;
    int headlessDepth = kHeadlessScreenDepth;
    Point cursor{960, 540};
    std::uint64_t nextZOrder = 1;
    int placedWindows = 0; // cascade counter for windows placed by the layer
};
WindowTables &tables();

// A message sent from another thread, waiting to be served.
struct SentRequest {
    Message message;
    std::intptr_t result = 0;
    bool done = false; // guarded by the sender queue's lock
    std::shared_ptr<ThreadQueue> sender;
};

struct TimerEntry {
    WindowHandle window = 0;
    int id = 0;
    int intervalMs = 0;
    std::int64_t due = 0;
    TimerRoutine routine = nullptr;
};

// How the last get_message that returned false ended.
enum class LoopEnd : int { Quit, ScriptRanOut, Unattended, Interrupted };

// Waits ask the host's interrupt check (set_interrupt_check) at least this often.
inline constexpr int kInterruptPollMs = 50;

// Whether the host program installed an interrupt check, and whether it
// wants the running routine broken off (false without a check).
bool interrupt_check_installed();
bool interrupt_requested();

struct ThreadQueue {
    // Guarded by `lock`: written by other threads too.
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Message> posted;
    std::deque<std::shared_ptr<SentRequest>> incoming;
    bool quitPosted = false;
    int quitCode = 0;
    bool alive = true;
    std::vector<TimerEntry> timers;

    // Used by the owner thread alone.
    std::thread::id thread;
    WindowHandle focus = 0;
    WindowHandle capture = 0;
    CursorShape cursor = CursorShape::Arrow;
    int beeps = 0;
    LoopEnd lastEnd = LoopEnd::Quit;
    // Releases of the left button taken from the queue, by any loop and
    // whether or not a window took them: a press followed in a loop of its
    // own ends when its release is taken, also by a loop a procedure ran.
    std::uint64_t leftReleasesTaken = 0;
    // Where the last of them were on the screen, release n at n modulo the
    // size: such a loop may also have taken the clicks that followed.
    std::array<Point, 8> leftReleasePoints;
    std::vector<WindowHandle> openBoxes; // message boxes running, innermost last
    std::unique_ptr<Script> script;
};

// The calling thread's queue, made on first use.
ThreadQueue &this_queue();
std::shared_ptr<ThreadQueue> this_queue_shared();

WindowHandle make_handle(std::size_t slot, std::uint32_t generation);
// The record of a live handle, or null; the table lock must be held.
WindowRecord *find_window_locked(WindowTables &t, WindowHandle window);
MenuRecord *find_menu_locked(WindowTables &t, MenuHandle menu);
// Client area of a record, in its own frame's coordinates.
Rect client_area_locked(const WindowRecord &w);
// The parts of a record's frame in its client coordinates.
FrameParts frame_parts_locked(const WindowRecord &w);
// The client origin of a window on the screen.
Point client_origin_on_screen_locked(WindowTables &t, const WindowRecord &w);
bool visible_locked(WindowTables &t, const WindowRecord &w);

// Reads a value of a window's record under the lock; fallback for a bad handle.
template <typename Value, typename Read>
Value read_window(WindowHandle window, Value fallback, Read read)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    WindowRecord *w = find_window_locked(t, window);
    return w ? read(*w) : fallback;
}

// Changes a window's record under the lock; false for a bad handle.
template <typename Change> bool change_window(WindowHandle window, Change change)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    WindowRecord *w = find_window_locked(t, window);
    if (!w) return false;
    change(*w);
    return true;
}

// The calling thread's window in front among those the filter accepts
// (topmost windows before the others), 0 for none.
template <typename Filter> WindowHandle front_window_locked(WindowTables &t, Filter accept)
{
    WindowHandle best = 0;
    std::uint64_t bestZ = 0;
    for (std::size_t i = 0; i < t.windows.size(); ++i) {
        const WindowRecord &w = t.windows[i];
        if (!w.used || w.destroying || w.thread != std::this_thread::get_id() || !accept(w))
            continue;
        std::uint64_t z = w.zOrder + ((w.style & kStyleTopmost) ? (1ull << 62) : 0);
        if (z > bestZ) {
            bestZ = z;
            best = make_handle(i, w.generation);
        }
    }
    return best;
}
bool enabled_locked(WindowTables &t, const WindowRecord &w);
void destroy_menu_locked(WindowTables &t, MenuHandle menu);

// The clock: whether it is the steady clock of the machine, and its wait.
bool steady_clock_in_use();
void clock_wait_until(std::int64_t deadline);

// Calls the procedure of the window directly (the caller is its thread).
std::intptr_t call_window(const Message &message);
// Tells the presenter that a top-level window changed.
void notify_presenter(WindowHandle window);
// Counts the presenters installed: a picture shown to an earlier one is not
// what the present one shows.
std::uint64_t presenter_epoch();
// Hands the presenter the picture of the window's top-level window again,
// after something the layer draws (a child's place or visibility, a scroll
// bar, a menu bar) changed.
void refresh_picture(WindowHandle window);
// The same for every window whose menu bar is the menu.
void refresh_menu_bar(MenuHandle menu);
// What the default procedure does with a mouse message on the frame.
std::intptr_t frame_mouse(const Message &message);
// Sends ParentNotify to the ancestors of a child about to take ButtonDown.
void notify_parents(const Message &buttonDown);
// Runs the thread's messages until `take` returns false: input messages
// (mouse, frame mouse, keys and characters of the thread's windows) go to
// `take` instead of their windows, everything else is dispatched. A quit
// message ends the run and is posted again for the enclosing loop; so does
// a script that runs out.
// `still`, when given, is asked before each wait and before input goes to
// `take`: false ends the run too, and that input is put back for the
// enclosing loop.
void run_modal_input(const std::function<bool(const Message &)> &take,
                     const std::function<bool()> &still = {});
// Menu tracking (menu_tracking.cpp): opens the bar item's pop-up menu, or
// arms a command item, and runs the menu until it is left.
void track_menu_bar(WindowHandle window, int position);
// Alt with the underlined letter of a bar item of the key's top-level
// window, or F10: runs that window's menu bar from the keyboard and returns
// true; false (nothing done) for other keys and windows without such an item.
bool take_menu_bar_key(const Message &keyDown);
// The bar item of the window shown pressed while its menu is open; -1 none.
int pressed_bar_item(WindowHandle window);
// True when the calling thread owns a window.
bool thread_owns_windows();
// Drops the timers of a window from the calling thread's queue.
void drop_window_timers(WindowHandle window);

// Scripted input: true when the thread has a script; feed_script gives the
// next action to the queue, false when the script has run out.
bool script_installed();
bool feed_script();
void report_script_ran_out();
void log_script_box(const BoxRequest &request);
// True when the script's next action answers a file chooser.
bool script_answers_file();
// The file answer at the head of the script, taken; false when there is none.
bool take_script_file_answer(bool &chosen, std::string &name);

// The count of left-button releases the calling thread has taken from its
// queue so far (ThreadQueue::leftReleasesTaken), and the screen point of
// release `number` of that count; false when it is not taken yet or so long
// ago that its point is no longer kept.
std::uint64_t left_releases_taken();
bool left_release_point(std::uint64_t number, Point &screenPoint);
// Puts a message taken from the calling thread's queue back at its front,
// to be the next one taken (a left release put back counts again then).
void put_back_message(const Message &message);

// The message a QueuedMouse of deliver_mouse becomes now that it is taken
// from the queue; false when no window takes it (gone or disabled).
bool choose_mouse_receiver(const Message &queued, Message &out);
// The same for a QueuedKey of deliver_key_to_focus.
bool choose_key_receiver(const Message &queued, Message &out);

} // namespace kavrix::windowing
