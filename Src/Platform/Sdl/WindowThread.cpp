/*
 * Hands work from other threads to one marked thread through a mutex-guarded queue, and keeps a
 * registry of hooks for a loop to run. Posting queues a task and wakes the marked thread; the
 * blocking form also sleeps on a condition variable until its task has reported back. Draining
 * takes the whole queue under the lock and runs it unlocked, so a task may queue further tasks,
 * which wait for the next drain. While no thread is marked, tasks run on the thread that brings
 * them.
 */
#include "Platform/WindowSystem.hpp"

#include "Platform/Sdl/SdlState.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace orb::platform {

namespace {

struct TaskQueue {
    std::mutex mutex;
    std::condition_variable done;
    std::deque<std::function<void()>> tasks;
    // Changed only under the mutex, but read without it, so a turn with nothing queued costs no
    // lock.
    std::atomic<bool> hasTasks{false};
    std::atomic<bool> marked{false};
    std::thread::id owner;
};

TaskQueue& Queue() {
    static TaskQueue queue;
    return queue;
}

} // namespace

void MarkWindowThread() {
    TaskQueue& q = Queue();
    std::lock_guard lock(q.mutex);
    q.owner = std::this_thread::get_id();
    q.marked.store(true);
}

void UnmarkWindowThread() {
    TaskQueue& q = Queue();
    std::deque<std::function<void()>> rest;
    {
        // Clearing the mark and taking the tasks under one lock leaves no gap: a task posted
        // earlier is in the batch, and one posted later runs on its poster.
        std::lock_guard lock(q.mutex);
        q.marked.store(false);
        q.owner = std::thread::id();
        rest.swap(q.tasks);
        q.hasTasks.store(false);
    }
    // Tasks handed over before the window thread stopped still run, here.
    for (auto& task : rest) {
        task();
    }
}

bool IsWindowThread() {
    TaskQueue& q = Queue();
    std::lock_guard lock(q.mutex);
    return q.marked.load() && q.owner == std::this_thread::get_id();
}

bool HasWindowThread() { return Queue().marked.load(); }

void PostToWindowThread(std::function<void()> task) {
    TaskQueue& q = Queue();
    bool queued = false;
    {
        std::lock_guard lock(q.mutex);
        if (q.marked.load()) {
            q.tasks.push_back(std::move(task));
            q.hasTasks.store(true, std::memory_order_release);
            queued = true;
        }
    }
    if (queued) {
        WakeWindowThread();
        return;
    }
    task();
}

void RunOnWindowThread(const std::function<void()>& task) {
    TaskQueue& q = Queue();
    auto finished = std::make_shared<bool>(false);
    {
        std::unique_lock lock(q.mutex);
        // The owner must not wait for itself, since the queue is drained on its own turns.
        if (!q.marked.load() || q.owner == std::this_thread::get_id()) {
            lock.unlock();
            task();
            return;
        }
        // The task is held by reference, which works because the caller stays blocked here until
        // it has run.
        q.tasks.push_back([&task, finished, &q] {
            task();
            // The caller may read the window's geometry as soon as it is released.
            PublishAppWindowGeometry();
            // Setting the flag under the mutex keeps the wake-up from falling between the caller's
            // check and its sleep.
            std::lock_guard inner(q.mutex);
            *finished = true;
            q.done.notify_all();
        });
        q.hasTasks.store(true, std::memory_order_release);
        lock.unlock();
        WakeWindowThread();
        lock.lock();
        // All waiting callers share one condition variable, so each checks its own flag after a
        // wake-up.
        q.done.wait(lock, [&] { return *finished; });
    }
}

void RunWindowThreadTasks() {
    TaskQueue& q = Queue();
    if (!q.hasTasks.load(std::memory_order_acquire)) {
        return;
    }
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(q.mutex);
        batch.swap(q.tasks);
        q.hasTasks.store(false, std::memory_order_release);
    }
    for (auto& task : batch) {
        task();
    }
}

} // namespace orb::platform

namespace orb::platform {

namespace {

struct HookEntry {
    int id = 0;
    WindowThreadHooks::Hook hook;
    WindowThreadHooks::NeedsTurns needsTurns;
};

struct HookRegistry {
    std::mutex mutex;
    std::vector<HookEntry> hooks;
    int lastId = 0;
    unsigned long long version = 0;
};

HookRegistry& Hooks() {
    static HookRegistry r;
    return r;
}

bool g_hooksNeedTurns = false; // window thread only

} // namespace

int WindowThreadHooks::add(Hook hook, NeedsTurns needsTurns) {
    HookRegistry& r = Hooks();
    std::lock_guard lock(r.mutex);
    const int id = ++r.lastId;
    r.hooks.push_back({id, std::move(hook), std::move(needsTurns)});
    r.version++;
    return id;
}

void WindowThreadHooks::remove(int id) {
    HookRegistry& r = Hooks();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.hooks, [id](const HookEntry& entry) { return entry.id == id; });
    r.version++;
}

void WindowThreadHooks::runAll() {
    HookRegistry& r = Hooks();
    thread_local std::vector<HookEntry> snapshot;
    thread_local unsigned long long seenVersion = ~0ULL;
    {
        std::lock_guard lock(r.mutex);
        // The list is copied only after an add or remove. Hooks then run without the lock, so they
        // may change the registry themselves; the change shows on the next pass.
        if (r.version != seenVersion) {
            snapshot = r.hooks;
            seenVersion = r.version;
        }
    }
    bool needTurns = false;
    for (HookEntry& entry : snapshot) {
        entry.hook();
        // A hook without a needsTurns function counts as needing turns. Once one needs them, later
        // functions are not asked.
        needTurns = needTurns || !entry.needsTurns || entry.needsTurns();
    }
    g_hooksNeedTurns = needTurns;
}

bool WindowThreadHooks::needTurns() { return g_hooksNeedTurns; }

} // namespace orb::platform
