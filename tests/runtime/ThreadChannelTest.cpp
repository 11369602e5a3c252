/*
 * Checks how work and results pass between a requesting thread and the window thread. The request
 * channel is shared by separate CNotifier objects: request() posts a code, the serving side reads
 * it with pendingRequest(), and complete() stores the answer and clears the code. The task queue
 * needs a thread that marks itself as the window thread and then runs tasks and hooks in a loop;
 * when there is none, the caller runs the task itself.
 */
#include "Platform/WindowSystem.hpp"
#include "Runtime/CNotifier.hpp"
#include "Runtime/RequestDispatch.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace orb {
namespace {

TEST(Notifier, RequestCompleteAndResult) {
    CNotifier n;
    n.complete(1); // start from the channel's initial state
    EXPECT_EQ(n.pendingRequest(), 0);
    ASSERT_TRUE(n.result().has_value());

    n.request(4);
    EXPECT_EQ(n.pendingRequest(), 4);
    EXPECT_FALSE(n.result().has_value()) << "no result while the request is pending";

    n.complete(77);
    EXPECT_EQ(n.pendingRequest(), 0);
    ASSERT_TRUE(n.result().has_value());
    EXPECT_EQ(*n.result(), 77);
}

TEST(Notifier, CodesWithoutAnOperationCompleteWithZero) {
    for (int code : {0, 9, 42, -1, 1000}) {
        EXPECT_EQ(RunRequest(code), 0) << code;
    }
    // Closing the splash and the dialogs report 0 as well; without a camera, code 7 reports failure.
    EXPECT_EQ(RunRequest(1), 0);
    EXPECT_EQ(RunRequest(7), 0);
}

TEST(Notifier, RequesterSeesTheResultOfItsOwnRequest) {
    CNotifier requester;
    requester.complete(1);
    std::atomic<bool> stop{false};
    // The serving thread answers each code with code * 10, the way the window thread's loop
    // dispatches requests.
    std::thread server([&] {
        // A second notifier object sees the codes posted through requester, since both work on the
        // same channel.
        CNotifier runner;
        while (!stop.load()) {
            if (const int code = runner.pendingRequest()) {
                runner.complete(code * 10);
            }
            std::this_thread::yield();
        }
    });
    // The answers run from 10 to 80 and differ per code, so a result left over from the previous
    // request would be caught, such as 10 for code 2.
    for (int code = 1; code <= 8; ++code) {
        EXPECT_EQ(requester.requestAndWait(code), code * 10);
    }
    stop = true;
    server.join();
}

TEST(WindowThreadQueue, TasksRunOnTheWindowThreadInOrder) {
    std::atomic<bool> stop{false};
    std::thread::id windowThreadId;
    std::atomic<bool> ready{false};
    std::thread windowThread([&] {
        platform::MarkWindowThread();
        windowThreadId = std::this_thread::get_id();
        ready = true;
        while (!stop.load()) {
            platform::RunWindowThreadTasks();
            platform::WindowThreadHooks::runAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        platform::UnmarkWindowThread();
    });
    while (!ready.load()) {
        std::this_thread::yield();
    }

    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        platform::PostToWindowThread([&order, i] { order.push_back(i); });
    }
    std::thread::id ranOn;
    // Waits for its task, so once it returns, ranOn and the five earlier pushes to order can be
    // read here without a lock.
    platform::RunOnWindowThread([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, windowThreadId);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4})) << "posted tasks run before the waiting one, in order";

    std::atomic<int> hookRuns{0};
    const int id = platform::WindowThreadHooks::add([&] { hookRuns++; });
    while (hookRuns.load() < 3) {
        std::this_thread::yield();
    }
    platform::WindowThreadHooks::remove(id);
    platform::RunOnWindowThread([] {}); // one more turn: the hook is gone after this
    const int after = hookRuns.load();
    platform::RunOnWindowThread([] {});
    platform::RunOnWindowThread([] {});
    // A turn of the loop may be under way when the hook is removed or the count is read, so one
    // further run is allowed.
    EXPECT_LE(hookRuns.load(), after + 1);

    stop = true;
    windowThread.join();
    // Without a window thread, tasks run at once on the caller.
    bool ran = false;
    platform::RunOnWindowThread([&] { ran = true; });
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace orb
