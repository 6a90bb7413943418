// The message queue of each thread: posting, sending (at once on the same
// thread, through the owner's queue across threads), the order in which
// get_message hands messages out, the key translation, dispatching, timers
// and what a loop does when it would wait: feed the script, end in the
// unattended mode, or wait for input, a timer or another thread.

#include <algorithm>
#include <atomic>
#include <chrono>

#include "screen/platform/window_system_internal.h"
#include "screen/screen.h"

namespace kavrix::windowing {
namespace {

// The host program's interrupt check, for the whole process (atomic).
std::atomic<bool (*)()> host_interrupt_check{nullptr};

// Marks the queue dead at thread exit: messages sent to it come back with
// 0, and the windows the thread left behind are freed without messages.
void retire_queue(ThreadQueue &q)
{
    std::deque<std::shared_ptr<SentRequest>> pending;
    {
        std::lock_guard lock(q.lock);
        q.alive = false;
        pending.swap(q.incoming);
    }
    for (auto &request : pending) {
        std::lock_guard lock(request->sender->lock);
        request->done = true;
        request->sender->wake.notify_all();
    }
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    for (WindowRecord &w : t.windows) {
        if (!w.used || w.thread != q.thread) continue;
        if (w.menu) destroy_menu_locked(t, w.menu);
        std::uint32_t generation = w.generation + 1 == 0 ? 1 : w.generation + 1;
        w = WindowRecord{};
        w.generation = generation;
    }
}

struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder()
    {
        if (queue) retire_queue(*queue);
    }
};

thread_local QueueHolder queue_holder;

std::shared_ptr<ThreadQueue> queue_of(WindowHandle window)
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    WindowRecord *w = find_window_locked(t, window);
    return w ? w->queue.lock() : nullptr;
}

void complete_request(SentRequest &request, std::intptr_t result)
{
    std::lock_guard lock(request.sender->lock);
    request.result = result;
    request.done = true;
    request.sender->wake.notify_all();
}

// Serves the messages other threads sent to this one.
void serve_incoming(ThreadQueue &q)
{
    for (;;) {
        std::shared_ptr<SentRequest> request;
        {
            std::lock_guard lock(q.lock);
            if (q.incoming.empty()) return;
            request = q.incoming.front();
            q.incoming.pop_front();
        }
        complete_request(*request, call_window(request->message));
    }
}

std::intptr_t send_across(ThreadQueue &target, const Message &message)
{
    auto request = std::make_shared<SentRequest>();
    request->message = message;
    request->sender = this_queue_shared();
    {
        std::lock_guard lock(target.lock);
        if (!target.alive) return 0;
        target.incoming.push_back(request);
        target.wake.notify_all();
    }
    ThreadQueue &own = *request->sender;
    for (;;) {
        serve_incoming(own);
        std::unique_lock lock(own.lock);
        if (request->done) return request->result;
        own.wake.wait(lock, [&] { return request->done || !own.incoming.empty(); });
        if (request->done) return request->result;
    }
}

WindowHandle window_needing_paint()
{
    WindowTables &t = tables();
    std::lock_guard lock(t.lock);
    for (std::size_t i = 0; i < t.windows.size(); ++i) {
        WindowRecord &w = t.windows[i];
        if (!w.used || w.destroying || w.thread != std::this_thread::get_id()) continue;
        if (!w.invalid.empty() && visible_locked(t, w)) return make_handle(i, w.generation);
    }
    return 0;
}

// The due timer with the earliest deadline, restarted when taken.
bool take_due_timer(ThreadQueue &q, Message &out, bool remove)
{
    std::int64_t now = clock_now();
    std::lock_guard lock(q.lock);
    TimerEntry *due = nullptr;
    for (TimerEntry &timer : q.timers)
        if (timer.due <= now && (!due || timer.due < due->due)) due = &timer;
    if (!due) return false;
    out = Message{due->window, MessageKind::Timer, due->id,
                  reinterpret_cast<std::intptr_t>(due->routine)};
    if (remove) due->due = now + due->intervalMs;
    return true;
}

// A release of the left button: queued, or given to its window or frame.
bool is_left_release(const Message &m)
{
    const auto left = static_cast<std::intptr_t>(MouseButton::Left);
    const auto up = static_cast<std::intptr_t>(MessageKind::ButtonUp);
    switch (m.kind) {
    case MessageKind::QueuedMouse:
        return m.first == up && (m.second & 0xFF) == left;
    case MessageKind::FrameMouse:
        return m.first == up && m.second == left;
    case MessageKind::ButtonUp:
        return m.first == left;
    default:
        return false;
    }
}

// Counts a release of the left button taken from the queue (outside the
// queue's lock: its point is read from the window tables).
void note_taken(ThreadQueue &q, const Message &m)
{
    if (!is_left_release(m)) return;
    ++q.leftReleasesTaken;
    q.leftReleasePoints[q.leftReleasesTaken % q.leftReleasePoints.size()] =
        m.kind == MessageKind::QueuedMouse ? m.point : client_to_screen(m.window, m.point);
}

bool is_queued_input(const Message &m)
{
    return m.kind == MessageKind::QueuedMouse || m.kind == MessageKind::QueuedKey;
}

// The next message in the order: posted, quit, timers, paint. Queued mouse
// and key input gets its receiver here, outside the queue's lock (choosing
// it reads the window tables), and is dropped when no window takes it. A
// release of the left button counts as taken when it leaves the queue,
// dropped or not.
bool take_ready(ThreadQueue &q, Message &out, bool remove)
{
    for (;;) {
        Message queued;
        {
            std::lock_guard lock(q.lock);
            if (q.posted.empty()) {
                if (!q.quitPosted) break;
                out = Message{0, MessageKind::Quit, q.quitCode};
                if (remove) q.quitPosted = false;
                return true;
            }
            out = q.posted.front();
            queued = out;
            if (remove || is_queued_input(out)) q.posted.pop_front();
        }
        if (!is_queued_input(out)) {
            if (remove) note_taken(q, out);
            return true;
        }
        const bool received = queued.kind == MessageKind::QueuedMouse
                                  ? choose_mouse_receiver(queued, out)
                                  : choose_key_receiver(queued, out);
        // A peeked release goes back as its window's message, counted when taken.
        if (remove || !received) note_taken(q, queued);
        if (!received) continue;
        if (!remove) {
            std::lock_guard lock(q.lock);
            q.posted.push_front(out);
        }
        return true;
    }
    if (take_due_timer(q, out, remove)) return true;
    if (WindowHandle window = window_needing_paint()) {
        out = Message{window, MessageKind::Paint};
        return true;
    }
    return false;
}

bool next_timer_due(ThreadQueue &q, std::int64_t &due)
{
    std::lock_guard lock(q.lock);
    if (q.timers.empty()) return false;
    due = q.timers.front().due;
    for (const TimerEntry &timer : q.timers) due = std::min(due, timer.due);
    return true;
}

// Waits until a message may be ready: input through the presenter, a
// timer's deadline, or a post or send from another thread.
void wait_for_input(ThreadQueue &q)
{
    std::int64_t due = 0;
    bool timed = next_timer_due(q, due);
    std::int64_t left = timed ? std::max<std::int64_t>(0, due - clock_now()) : -1;
    const Presenter &presenter = current_presenter();
    if (presenter.pumpInput) {
        presenter.pumpInput(static_cast<int>(timed ? std::min<std::int64_t>(left, 50) : 50));
        return;
    }
    if (timed && !steady_clock_in_use()) {
        clock_wait_until(due);
        return;
    }
    if (interrupt_check_installed()) {
        left = timed ? std::min<std::int64_t>(left, kInterruptPollMs) : kInterruptPollMs;
        timed = true;
    }
    std::unique_lock lock(q.lock);
    auto ready = [&] { return !q.posted.empty() || q.quitPosted || !q.incoming.empty(); };
    if (timed)
        q.wake.wait_for(lock, std::chrono::milliseconds(left), ready);
    else
        q.wake.wait(lock, ready);
}

bool has_timers(ThreadQueue &q)
{
    std::lock_guard lock(q.lock);
    return !q.timers.empty();
}

// The character a key gives, 0 for none.
int character_of_key(int keyCode, int modifiers)
{
    if (modifiers & (kModifierControl | kModifierAlt)) return 0;
    if (keyCode >= 'A' && keyCode <= 'Z')
        return (modifiers & kModifierShift) ? keyCode : keyCode - 'A' + 'a';
    if (keyCode == key::kReturn || keyCode == key::kEscape || keyCode == key::kTab ||
        keyCode == key::kBackspace)
        return keyCode;
    if (keyCode >= 32 && keyCode < 127) return keyCode;
    return 0;
}

} // namespace

ThreadQueue &this_queue()
{
    return *this_queue_shared();
}

std::shared_ptr<ThreadQueue> this_queue_shared()
{
    if (!queue_holder.queue) {
        queue_holder.queue = std::make_shared<ThreadQueue>();
        queue_holder.queue->thread = std::this_thread::get_id();
    }
    return queue_holder.queue;
}

std::intptr_t call_window(const Message &message)
{
    WindowProcedure procedure;
    {
        WindowTables &t = tables();
        std::lock_guard lock(t.lock);
        WindowRecord *w = find_window_locked(t, message.window);
        if (!w) return 0;
        procedure = w->procedure;
    }
    return call_procedure(procedure, message);
}

bool post_message(const Message &message)
{
    // Their pointers would not outlive the caller.
    if (message.kind == MessageKind::SetText || message.kind == MessageKind::GetText) return false;
    std::shared_ptr<ThreadQueue> q = queue_of(message.window);
    if (!q) return false;
    std::lock_guard lock(q->lock);
    if (!q->alive) return false;
    q->posted.push_back(message);
    q->wake.notify_all();
    return true;
}

bool post_thread_message(MessageKind kind, std::intptr_t first, std::intptr_t second)
{
    ThreadQueue &q = this_queue();
    std::lock_guard lock(q.lock);
    q.posted.push_back(Message{0, kind, first, second});
    return true;
}

std::intptr_t send_message(const Message &message)
{
    std::shared_ptr<ThreadQueue> q = queue_of(message.window);
    if (!q) return 0;
    if (q->thread == std::this_thread::get_id()) return call_window(message);
    return send_across(*q, message);
}

void post_quit_message(int exitCode)
{
    ThreadQueue &q = this_queue();
    std::lock_guard lock(q.lock);
    q.quitPosted = true;
    q.quitCode = exitCode;
}

bool interrupt_check_installed()
{
    return host_interrupt_check.load() != nullptr;
}

bool interrupt_requested()
{
    bool (*check)() = host_interrupt_check.load();
    return check != nullptr && check();
}

bool get_message(Message &out)
{
    ThreadQueue &q = this_queue();
    for (;;) {
        // The loops end as when nobody can answer; no quit message goes on to
        // the loops around, which the next call ends as well. One that waits
        // was posted for a loop the interrupt ends (a dialog a callback closed
        // before it failed).
        if (interrupt_requested()) {
            q.lastEnd = LoopEnd::Interrupted;
            std::lock_guard lock(q.lock);
            q.quitPosted = false;
            out = Message{};
            return false;
        }
        serve_incoming(q);
        if (take_ready(q, out, true)) {
            if (out.kind != MessageKind::Quit) return true;
            q.lastEnd = LoopEnd::Quit;
            return false;
        }
        if (script_installed()) {
            if (feed_script()) continue;
            report_script_ran_out();
            q.lastEnd = LoopEnd::ScriptRanOut;
            out = Message{0, MessageKind::Quit, -1};
            return false;
        }
        // Nobody can click: a loop of a thread with windows and no timer
        // would wait for ever.
        if (unattended() && thread_owns_windows() && !has_timers(q)) {
            q.lastEnd = LoopEnd::Unattended;
            out = Message{0, MessageKind::Quit, 0};
            return false;
        }
        wait_for_input(q);
    }
}

void pass_quit_on(const Message &ended)
{
    if (this_queue().lastEnd == LoopEnd::Quit) post_quit_message(static_cast<int>(ended.first));
}

bool peek_message(Message &out, bool remove)
{
    ThreadQueue &q = this_queue();
    serve_incoming(q);
    if (current_presenter().pumpInput) current_presenter().pumpInput(0);
    return take_ready(q, out, remove);
}

bool translate_message(const Message &message)
{
    if (message.kind != MessageKind::KeyDown) return false;
    int character =
        character_of_key(static_cast<int>(message.first), static_cast<int>(message.second));
    if (!character) return false;
    std::shared_ptr<ThreadQueue> q = queue_of(message.window);
    if (!q) return false;
    std::lock_guard lock(q->lock);
    // The character comes next, before input that followed the key.
    q->posted.push_front(
        Message{message.window, MessageKind::Character, character, message.second});
    return true;
}

std::intptr_t dispatch_message(const Message &message)
{
    if (message.kind == MessageKind::Timer && message.second) {
        reinterpret_cast<TimerRoutine>(message.second)(message.window,
                                                       static_cast<int>(message.first));
        return 0;
    }
    if (message.window == 0) return 0;
    if (message.kind == MessageKind::ButtonDown) notify_parents(message);
    // The keys of the menu bar belong to the top-level window, whichever of
    // its controls has the focus.
    if (message.kind == MessageKind::KeyDown && take_menu_bar_key(message)) return 0;
    return call_window(message);
}

std::uint64_t left_releases_taken()
{
    return this_queue().leftReleasesTaken;
}

bool left_release_point(std::uint64_t number, Point &screenPoint)
{
    const ThreadQueue &q = this_queue();
    if (number == 0 || number > q.leftReleasesTaken ||
        q.leftReleasesTaken - number >= q.leftReleasePoints.size())
        return false;
    screenPoint = q.leftReleasePoints[number % q.leftReleasePoints.size()];
    return true;
}

void put_back_message(const Message &message)
{
    ThreadQueue &q = this_queue();
    std::lock_guard lock(q.lock);
    q.posted.push_front(message);
}

int queue_status()
{
    ThreadQueue &q = this_queue();
    int status = 0;
    {
        std::lock_guard lock(q.lock);
        if (!q.incoming.empty()) status |= kQueueSent;
        if (!q.posted.empty()) status |= kQueuePosted;
        if (q.quitPosted) status |= kQueueQuit;
        std::int64_t now = clock_now();
        for (const TimerEntry &timer : q.timers)
            if (timer.due <= now) status |= kQueueTimer;
    }
    if (window_needing_paint()) status |= kQueuePaint;
    return status;
}

int run_message_loop()
{
    Message message;
    while (get_message(message)) {
        translate_message(message);
        dispatch_message(message);
    }
    return this_queue().lastEnd == LoopEnd::Quit ? static_cast<int>(message.first) : -1;
}

bool set_timer(WindowHandle window, int timerId, int intervalMs, TimerRoutine routine)
{
    if (window && !is_window_of_this_thread(window)) return false;
    if (intervalMs < 1) intervalMs = 1;
    ThreadQueue &q = this_queue();
    std::int64_t due = clock_now() + intervalMs;
    std::lock_guard lock(q.lock);
    for (TimerEntry &timer : q.timers) {
        if (timer.window == window && timer.id == timerId) {
            timer = TimerEntry{window, timerId, intervalMs, due, routine};
            return true;
        }
    }
    q.timers.push_back(TimerEntry{window, timerId, intervalMs, due, routine});
    return true;
}

bool kill_timer(WindowHandle window, int timerId)
{
    ThreadQueue &q = this_queue();
    std::lock_guard lock(q.lock);
    auto at = std::find_if(q.timers.begin(), q.timers.end(), [&](const TimerEntry &timer) {
        return timer.window == window && timer.id == timerId;
    });
    if (at == q.timers.end()) return false;
    q.timers.erase(at);
    return true;
}

void drop_window_timers(WindowHandle window)
{
    ThreadQueue &q = this_queue();
    std::lock_guard lock(q.lock);
    std::erase_if(q.timers, [&](const TimerEntry &timer) { return timer.window == window; });
}

} // namespace kavrix::windowing

namespace kavrix {

void set_interrupt_check(bool (*check)())
{
    windowing::host_interrupt_check.store(check);
}

} // namespace kavrix
