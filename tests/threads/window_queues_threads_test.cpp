// The window layer's queues across threads: each thread's loop serves its
// own windows; posts and sends from other threads reach them; a send whose
// receiver sends back does not deadlock; a quit ends one thread's loop only;
// windows of a thread that ended are gone.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "screen/platform/window_system.h"
#include "support/waiting.h"

namespace kavrix::windowing {
namespace {

MessageKind queue_kind(int n)
{
    return static_cast<MessageKind>(static_cast<int>(MessageKind::User) + n);
}

// Per window the numbers of User+2 in the order they came; only the owner
// thread writes, and the test reads after joining it.
std::vector<std::intptr_t> received_numbers;
WindowHandle partner_window = 0; // written before the threads start

std::intptr_t echo_procedure(const Message &message)
{
    if (message.kind == queue_kind(1)) return message.first * 2;
    if (message.kind == queue_kind(2)) {
        received_numbers.push_back(message.first);
        return 0;
    }
    if (message.kind == queue_kind(3)) {
        post_quit_message(static_cast<int>(message.first));
        return 0;
    }
    if (message.kind == queue_kind(5)) // ask the partner, which is waiting in its own send
        return send_message(Message{partner_window, queue_kind(1), 7}) + 1;
    return default_procedure(message);
}

class WindowQueuesThreadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Loops wait for the other threads instead of ending for want of a person.
        set_unattended(UnattendedSetting::Off);
        if (!window_class_exists("ThreadEcho"))
            register_window_class(WindowClass{"ThreadEcho", echo_procedure});
        received_numbers.clear();
    }
    void TearDown() override { set_unattended(UnattendedSetting::Automatic); }

    // Starts a thread that opens an echo window and runs its loop; the
    // future gives the loop's exit code.
    std::future<int> start_window_thread(std::promise<WindowHandle> &opened)
    {
        return std::async(std::launch::async, [&opened] {
            WindowParams params;
            params.className = "ThreadEcho";
            WindowHandle window = create_window(params);
            opened.set_value(window);
            int code = run_message_loop();
            destroy_window(window);
            return code;
        });
    }
};

TEST_F(WindowQueuesThreadsTest, PostsAndSendsReachTheOwnerThread)
{
    std::promise<WindowHandle> opened;
    std::future<int> loop = start_window_thread(opened);
    WindowHandle window = opened.get_future().get();
    EXPECT_FALSE(is_window_of_this_thread(window));
    EXPECT_FALSE(destroy_window(window)) << "only the owner destroys a window";

    EXPECT_EQ(send_message(Message{window, queue_kind(1), 21}), 42);
    for (int i = 1; i <= 200; ++i) post_message(Message{window, queue_kind(2), i});
    EXPECT_EQ(send_message(Message{window, queue_kind(1), 5}), 10);
    post_message(Message{window, queue_kind(3), 11});
    EXPECT_EQ(loop.get(), 11);

    ASSERT_EQ(received_numbers.size(), 200u);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(received_numbers[i], i + 1) << "posts keep their order";
}

TEST_F(WindowQueuesThreadsTest, ASendAnsweredWithASendBackDoesNotDeadlock)
{
    // This thread's own window is the partner the other thread sends back to.
    WindowParams params;
    params.className = "ThreadEcho";
    partner_window = create_window(params);
    std::promise<WindowHandle> opened;
    std::future<int> loop = start_window_thread(opened);
    WindowHandle window = opened.get_future().get();

    EXPECT_EQ(send_message(Message{window, queue_kind(5)}), 15);
    post_message(Message{window, queue_kind(3), 0});
    EXPECT_EQ(loop.get(), 0);
    destroy_window(partner_window);
}

TEST_F(WindowQueuesThreadsTest, AQuitEndsOnlyTheLoopOfItsThread)
{
    std::promise<WindowHandle> firstOpened, secondOpened;
    std::future<int> first = start_window_thread(firstOpened);
    std::future<int> second = start_window_thread(secondOpened);
    WindowHandle firstWindow = firstOpened.get_future().get();
    WindowHandle secondWindow = secondOpened.get_future().get();

    post_message(Message{firstWindow, queue_kind(3), 1});
    EXPECT_EQ(first.get(), 1);
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    EXPECT_EQ(send_message(Message{secondWindow, queue_kind(1), 4}), 8) << "still serving";
    post_message(Message{secondWindow, queue_kind(3), 2});
    EXPECT_EQ(second.get(), 2);
}

TEST_F(WindowQueuesThreadsTest, WindowsOfAnEndedThreadAreGone)
{
    WindowHandle left = 0;
    std::thread([&left] {
        WindowParams params;
        params.className = "ThreadEcho";
        left = create_window(params);
    }).join();
    ASSERT_NE(left, 0u);
    EXPECT_FALSE(is_window(left));
    EXPECT_EQ(send_message(Message{left, queue_kind(1), 3}), 0);
    EXPECT_FALSE(post_message(Message{left, queue_kind(2), 1}));
}

TEST_F(WindowQueuesThreadsTest, ASendToAThreadThatEndsUnservedComesBackWithZero)
{
    std::promise<WindowHandle> opened;
    bool sendWaited = false;
    std::thread owner([&opened, &sendWaited] {
        WindowParams params;
        params.className = "ThreadEcho";
        opened.set_value(create_window(params));
        // Ends without a loop once the send is waiting.
        sendWaited = kavrix::test::wait_until([] { return (queue_status() & kQueueSent) != 0; });
    });
    WindowHandle window = opened.get_future().get();
    EXPECT_EQ(send_message(Message{window, queue_kind(1), 50}), 0);
    owner.join();
    EXPECT_TRUE(sendWaited) << "the send never reached the owner's queue";
}

int timer_window_fired = 0; // written and read by the thread that owns the timer
void stop_on_timer(WindowHandle, int timerId)
{
    timer_window_fired = timerId;
    post_quit_message(0);
}

TEST_F(WindowQueuesThreadsTest, ALoopWaitsOnTheSteadyClockForItsTimer)
{
    std::async(std::launch::async, [] {
        WindowParams params;
        params.className = "ThreadEcho";
        WindowHandle window = create_window(params);
        set_timer(window, 3, 5, stop_on_timer);
        EXPECT_EQ(run_message_loop(), 0);
        EXPECT_EQ(timer_window_fired, 3);
        destroy_window(window);
    }).get();
}

} // namespace
} // namespace kavrix::windowing
