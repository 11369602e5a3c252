#pragma once

#include <functional>

namespace orb::platform {

// The window thread is the process's first thread: it owns SDL's video subsystem, every SDL
// window and the event pump. Other threads hand work to it through a queue that its loop
// drains once per turn.

// Makes the calling thread the window thread (called once by the program entry).
void MarkWindowThread();
// Forgets the window thread: later tasks run on the thread that hands them over.
void UnmarkWindowThread();
bool IsWindowThread();
// True while some thread is the window thread.
bool HasWindowThread();

// Queues a task for the window thread and returns at once. Without a window thread the task
// runs at once on the calling thread.
void PostToWindowThread(std::function<void()> task);

// Runs a task on the window thread and waits until it has run. On the window thread itself
// (or without one) the task runs at once.
void RunOnWindowThread(const std::function<void()>& task);

// Runs every task queued so far, in order. Window thread only.
void RunWindowThreadTasks();

} // namespace orb::platform
