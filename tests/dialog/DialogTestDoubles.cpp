#include "DialogTestDoubles.hpp"

#include <chrono>

namespace orb::test {

void FakeNotifier::request(std::int32_t code) {
    m_code.store(code);
    m_pending.store(1);
}

std::int32_t FakeNotifier::pendingRequest() { return m_pending.load() == 1 ? m_code.load() : 0; }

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

bool ScriptedPlatformDialogs::getOpenFileName(platform::PlatformFileRequest& request) {
    m_calls.open.push_back(request);
    m_calls.threads.push_back(std::this_thread::get_id());
    if (!fileAnswer) {
        return false;
    }
    request.file = *fileAnswer;
    return true;
}

bool ScriptedPlatformDialogs::getSaveFileName(platform::PlatformFileRequest& request) {
    m_calls.save.push_back(request);
    m_calls.threads.push_back(std::this_thread::get_id());
    if (!fileAnswer) {
        return false;
    }
    request.file = *fileAnswer;
    return true;
}

bool ScriptedPlatformDialogs::chooseColor(platform::PlatformColorRequest& request) {
    m_calls.color.push_back(request);
    m_calls.customColorsSeen.push_back(*request.customColors);
    m_calls.threads.push_back(std::this_thread::get_id());
    if (editCustomColors) {
        editCustomColors(*request.customColors);
    }
    if (!colorAnswer) {
        return false;
    }
    request.color = *colorAnswer;
    return true;
}

bool ScriptedPlatformDialogs::chooseFont(platform::PlatformFontRequest& request) {
    m_calls.font.push_back(request);
    m_calls.threads.push_back(std::this_thread::get_id());
    if (!fontAnswer) {
        return false;
    }
    request.logFont.faceName = fontAnswer->first;
    request.pointSizeTenths = fontAnswer->second;
    return true;
}

std::optional<std::wstring> ScriptedPlatformDialogs::browseForFolder(const platform::PlatformFolderRequest& request) {
    m_calls.folder.push_back(request);
    m_calls.threads.push_back(std::this_thread::get_id());
    return folderAnswer;
}

} // namespace orb::test
