#pragma once

// Test doubles for the dialog subsystem: a request channel, a small window-thread loop that
// serves it, and a scripted platform dialog that records what it was asked.

#include <atomic>
#include <functional>
#include <map>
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
    void setHandler(std::int32_t code, Handler handler) override;
    std::int32_t run(std::int32_t code) override;

private:
    std::mutex m_handlersMutex;
    std::map<std::int32_t, Handler> m_handlers;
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
        std::vector<platform::OpenFileOptions> open;
        std::vector<platform::SaveFileOptions> save;
        std::vector<platform::ColorOptions> color;
        std::vector<platform::CustomColors> customColorsSeen;
        std::vector<platform::FontOptions> font;
        std::vector<platform::FolderOptions> folder;
        std::vector<std::thread::id> threads;
    };

    // Answers: nothing means the user cancelled.
    std::optional<std::string> fileAnswer; // bytes
    std::optional<platform::Color> colorAnswer;
    std::function<void(platform::CustomColors&)> editCustomColors;
    std::optional<platform::ChosenFont> fontAnswer;
    std::optional<std::string> folderAnswer; // bytes

    explicit ScriptedPlatformDialogs(Calls& calls) : m_calls(calls) {}

    std::optional<std::string> openFile(const platform::OpenFileOptions& options) override;
    std::optional<std::string> saveFile(const platform::SaveFileOptions& options) override;
    std::optional<platform::Color> chooseColor(const platform::ColorOptions& options) override;
    std::optional<platform::ChosenFont> chooseFont(const platform::FontOptions& options) override;
    std::optional<std::string> chooseFolder(const platform::FolderOptions& options) override;

private:
    Calls& m_calls;
};

} // namespace orb::test
