#include "Runtime/EngineMain.hpp"

#include "Orbel/Log.hpp"
#include "Dialog/ShowMessageBox.hpp"
#include "Platform/WindowSystem.hpp"
#include "Runtime/CNotifier.hpp"
#include "Runtime/OrbelEngine.hpp"
#include "Runtime/IOrbelSplash.hpp"
#include "Runtime/IOrbelSystem.hpp"
#include "Core/IOrbelLogger.hpp"
#include "Runtime/MainThread.hpp"
#include "Runtime/StartupClock.hpp"

#include <clocale>
#include <cstdlib>
#include <locale>
#include <memory>

namespace orb {

namespace {

const wchar_t* const Separator = L"<hr width=\"76%\">";

void SetProcessLocale() {
    // Japanese where installed, else a UTF-8 locale; numbers keep "." as decimal point.
    const char* names[] = {"ja_JP.UTF-8", "C.UTF-8", ""};
    for (const char* name : names) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            break;
        }
    }
    std::setlocale(LC_NUMERIC, "C");
    try {
        std::locale::global(std::locale(std::locale(""), "C", std::locale::numeric));
    } catch (const std::exception&) {
        // The C library's locale is set; the C++ global locale stays as it was.
    }
}

void ShowStartupFailure(const wchar_t* text) {
    if (IOrbelSplash* splash = OrbelEngine::GetSplash()) {
        splash->close(); // it stays on top of everything, the box included
    }
    ShowMessageBoxNow(text, L"Orbel 初期化エラー", MB_OK);
}

constexpr int MaxEventsPerTurn = 4096;

// One turn's worth of window work: the request, the event, the idle hooks.
void ServeWindowThread() {
    platform::RunWindowThreadTasks();
    platform::WindowThreadHooks::runAll();
}

} // namespace

int RunEngine(void (*appMain)()) {
    SetProcessLocale();
    platform::MarkWindowThread();

    auto engine = std::make_unique<OrbelEngine>();
    if (IOrbelLogger* logger = OrbelEngine::GetLogger()) {
        logger->init();
        // ORB_LOG_LEVEL=2 writes debug entries too (the start-up steps' times among them).
        if (const char* level = std::getenv("ORB_LOG_LEVEL"); level != nullptr && *level != '\0') {
            logger->setOutputLevel(std::atoi(level));
        }
    }
    StartupClock::step(L"ログ");

    IOrbelSystem* system = OrbelEngine::GetSystem();
    if (system == nullptr || !system->init()) {
        Log(LogLevel::Error, L"エンジンの初期化に失敗したため、アプリケーションを終了します。");
        ShowStartupFailure(L"エンジンの初期化に失敗しました。詳細は生成されたログファイルを確認してください。");
        engine.reset();
        platform::UnmarkWindowThread();
        platform::QuitVideo();
        return -1;
    }

    MainThread mainThread;
    if (!mainThread.start(appMain)) {
        Log(LogLevel::Error, L"メインスレッドの作成に失敗したため、アプリケーションを終了します。");
        ShowStartupFailure(L"メインスレッドの作成に失敗したため、アプリケーションを終了します。");
        engine.reset();
        platform::UnmarkWindowThread();
        platform::QuitVideo();
        return -1;
    }

    for (;;) {
        DispatchPendingRequest();
        const bool mainFinished = mainThread.finished();
        // Every event that is waiting, so that input never queues behind itself, however fast
        // the mouse reports; the bound keeps requests and tasks served during a flood.
        bool quit = false;
        for (int n = 0; n < MaxEventsPerTurn; ++n) {
            const platform::PumpResult result = platform::PumpOneEvent();
            quit = result == platform::PumpResult::Quit;
            if (result != platform::PumpResult::Handled) {
                break;
            }
        }
        if (quit) {
            break;
        }
        platform::SamplePointer();
        ServeWindowThread();
        if (mainFinished) {
            break;
        }
        platform::WaitForWindowWork();
    }

    LogRaw(Separator);
    Log(LogLevel::Info, L"メインスレッドを終了しました");

    // Exit drain.
    system->endWindow();
    Log(LogLevel::Info, L"ウィンドウメッセージの終了を待機中です。");
    for (int dots = 0; dots < 16;) {
        platform::RunWindowThreadTasks();
        if (platform::PumpOneEvent() == platform::PumpResult::Quit) {
            break;
        }
        Log(LogLevel::Info, L".");
        ++dots;
    }
    Log(LogLevel::Info, L"ウィンドウ表示を終了しました。");

    mainThread.join();
    engine.reset();
    platform::UnmarkWindowThread();
    platform::QuitVideo();
    return 0;
}

} // namespace orb
