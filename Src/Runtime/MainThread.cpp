#include "Runtime/MainThread.hpp"

#include "Orbel/Log.hpp"
#include "Platform/GpuPlatform.hpp"
#include "Platform/WindowSystem.hpp"

#include <system_error>

namespace orb {

int MainThreadRoutine(void (*appMain)()) {
    Log(LogLevel::Info, L"メインスレッドを開始しました");
    LogRaw(L"<hr width=\"76%\">");
    if (appMain != nullptr) {
        appMain();
    }
    // The GL context was current here for every frame; let go of it before shutdown.
    platform::ReleaseCurrentGpuContext();
    return 0;
}

bool MainThread::start(void (*appMain)()) {
    try {
        m_thread = std::thread([this, appMain] {
            MainThreadRoutine(appMain);
            m_finished.store(true);
            platform::WakeWindowThread();
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void MainThread::join() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

} // namespace orb
