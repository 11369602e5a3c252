#pragma once

// Test doubles for the dialog subsystem: a request channel, a small window-thread loop that
// serves it, and a scripted platform dialog that records what it was asked.

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "Platform/Dialogs.hpp"
#include "Core/IOrbelNotifier.hpp"

namespace orb::test {

class FakeNotifier final : public IOrbelNotifier {
public:
    void request(std::int32_t code) override;
    std::int32_t pendingRequest() override;
    void complete(std::int32_t result) override;
    std::optional<std::int32_t> result() override;

private:
    std::atomic<std::int32_t> m_pending{0};
    std::atomic<std::int32_t> m_code{0};
    std::atomic<std::int32_t> m_result{1};
};

// Serves the channel on a thread of its own, one turn per millisecond, like the window thread:
// `run` gets each pending code and returns the request's result.
class FakeWindowThread {
public:
    FakeWindowThread(IOrbelNotifier& notifier, std::function<std::int32_t(std::int32_t)> run);
    ~FakeWindowThread();
    std::thread::id id() const { return m_thread.get_id(); }
    // Runs a callable on the loop's thread and waits for it (used to call init there).
    void runOnThread(const std::function<void()>& work);

private:
    IOrbelNotifier& m_notifier;
    std::function<std::int32_t(std::int32_t)> m_run;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::function<void()> m_work;
    std::atomic<bool> m_workPending{false};
    std::thread m_thread;
};

// A platform dialog whose answers are scripted and whose calls are recorded.
class ScriptedPlatformDialogs final : public platform::IPlatformDialogs {
public:
    struct Calls {
        std::vector<platform::PlatformFileRequest> open;
        std::vector<platform::PlatformFileRequest> save;
        std::vector<platform::PlatformColorRequest> color;
        std::vector<std::array<std::uint32_t, 16>> customColorsSeen;
        std::vector<platform::PlatformFontRequest> font;
        std::vector<platform::PlatformFolderRequest> folder;
        std::vector<std::thread::id> threads;
    };

    // Answers: nothing means the user cancelled.
    std::optional<std::wstring> fileAnswer;
    std::optional<std::uint32_t> colorAnswer;
    std::function<void(std::array<std::uint32_t, 16>&)> editCustomColors;
    std::optional<std::pair<std::wstring, std::int32_t>> fontAnswer; // face, tenths of a point
    std::optional<std::wstring> folderAnswer;

    explicit ScriptedPlatformDialogs(Calls& calls) : m_calls(calls) {}

    bool getOpenFileName(platform::PlatformFileRequest& request) override;
    bool getSaveFileName(platform::PlatformFileRequest& request) override;
    bool chooseColor(platform::PlatformColorRequest& request) override;
    bool chooseFont(platform::PlatformFontRequest& request) override;
    std::optional<std::wstring> browseForFolder(const platform::PlatformFolderRequest& request) override;

private:
    Calls& m_calls;
};

} // namespace orb::test
