/*
 * Implements a request channel, the thread loop that serves it and the scripted dialogs. A
 * requester stores a code; the loop polls for it about once a millisecond, runs it and stores the
 * result, which the requester then reads. The channel has a single slot made of three atomics, and
 * m_pending is the flag that publishes the other two, so the order of the stores matters. Direct
 * work for the loop goes through a second slot guarded by a mutex.
 */
#include "DialogTestDoubles.hpp"

#include <chrono>

namespace orb::test {

// m_pending goes last, so a loop that sees 1 finds the new code in place.
void FakeNotifier::request(std::int32_t code) {
    m_code.store(code);
    m_pending.store(1);
}

std::int32_t FakeNotifier::pendingRequest() { return m_pending.load() == 1 ? m_code.load() : 0; }

// The result is stored before m_pending drops, because result() reads it as soon as the flag is 0.
void FakeNotifier::complete(std::int32_t result) {
    m_code.store(0);
    m_result.store(result);
    m_pending.store(0);
}

std::optional<std::int32_t> FakeNotifier::result() {
    if (m_pending.load() == 1) {
        return std::nullopt;
    }
    return m_result.load();
}

void FakeNotifier::setHandler(std::int32_t code, Handler handler) {
    std::lock_guard lock(m_handlersMutex);
    m_handlers[code] = std::move(handler);
}

// The handler is copied under the lock and called after it is released, so it may itself call
// setHandler. An unknown code gives 0.
std::int32_t FakeNotifier::run(std::int32_t code) {
    Handler handler;
    {
        std::lock_guard lock(m_handlersMutex);
        if (const auto found = m_handlers.find(code); found != m_handlers.end()) {
            handler = found->second;
        }
    }
    return handler ? handler() : 0;
}

FakeWindowThread::FakeWindowThread(IOrbelNotifier& notifier, std::function<std::int32_t(std::int32_t)> run)
    : m_notifier(notifier), m_run(std::move(run)) {
    m_thread = std::thread([this] {
        while (!m_stop.load()) {
            if (const std::int32_t code = m_notifier.pendingRequest(); code != 0) {
                m_notifier.complete(m_run(code));
            }
            if (m_workPending.load()) {
                std::lock_guard lock(m_mutex);
                m_work();
                // Cleared after the work has run, since runOnThread waits for this flag.
                m_workPending.store(false);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

FakeWindowThread::~FakeWindowThread() {
    m_stop.store(true);
    m_thread.join();
}

// Must be called from another thread: the loop's own would wait for work that it alone can run.
void FakeWindowThread::runOnThread(const std::function<void()>& work) {
    {
        std::lock_guard lock(m_mutex);
        m_work = work;
        m_workPending.store(true);
    }
    while (m_workPending.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::optional<std::string> ScriptedPlatformDialogs::openFile(const platform::OpenFileOptions& options) {
    m_calls.open.push_back(options);
    m_calls.threads.push_back(std::this_thread::get_id());
    return fileAnswer;
}

std::optional<std::string> ScriptedPlatformDialogs::saveFile(const platform::SaveFileOptions& options) {
    m_calls.save.push_back(options);
    m_calls.threads.push_back(std::this_thread::get_id());
    return fileAnswer;
}

std::optional<platform::Color> ScriptedPlatformDialogs::chooseColor(const platform::ColorOptions& options) {
    m_calls.color.push_back(options);
    // Copied before the edit below, so the record holds what the dialog was given.
    m_calls.customColorsSeen.push_back(*options.customColors);
    m_calls.threads.push_back(std::this_thread::get_id());
    if (editCustomColors) {
        editCustomColors(*options.customColors);
    }
    return colorAnswer;
}

std::optional<platform::ChosenFont> ScriptedPlatformDialogs::chooseFont(const platform::FontOptions& options) {
    m_calls.font.push_back(options);
    m_calls.threads.push_back(std::this_thread::get_id());
    return fontAnswer;
}

std::optional<std::string> ScriptedPlatformDialogs::chooseFolder(const platform::FolderOptions& options) {
    m_calls.folder.push_back(options);
    m_calls.threads.push_back(std::this_thread::get_id());
    return folderAnswer;
}

} // namespace orb::test
