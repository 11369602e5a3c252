// The engine's start-up sequence (CSystem::init), run on the window thread.
#include "Runtime/CSystem.hpp"
#include "Runtime/StartupClock.hpp"

#include "Stubs/Asset/IOrbelAsset.hpp"
#include "Stubs/Sound/IOrbelFFT.hpp"
#include "Stubs/Sound/IOrbelSound.hpp"
#include "Stubs/Sound/IOrbelWave.hpp"
#include "Audio/Wave/IOrbelMF.hpp"
#include "Audio/Wave/IOrbelMP3.hpp"
#include "Stubs/Desktop/IOrbelClipboard.hpp"
#include "Stubs/Desktop/IOrbelDragdrop.hpp"
#include "Dialog/IOrbelDialog.hpp"
#include "GUI/IOrbelGUI.hpp"
#include "GUI/IOrbelScreen.hpp"
#include "Graphics/Font/IOrbelFont.hpp"
#include "Graphics/IOrbelGraphics.hpp"
#include "Image/IOrbelGDIPlus.hpp"
#include "Input/IOrbelInput.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Log.hpp"
#include "Orbel/Text.hpp"
#include "Platform/GpuPlatform.hpp"
#include "Dialog/ShowMessageBox.hpp"
#include "Platform/WindowSystem.hpp"
#include "Core/Config/IOrbelConfig.hpp"
#include "Runtime/OrbelEngine.hpp"
#include "Runtime/IOrbelSplash.hpp"
#include "Profiler/IOrbelProfiler.hpp"
#include "Runtime/ValidateEngineFolder.hpp"
#include "Window/IOrbelWindow.hpp"

namespace orb {

namespace {

// Marks start-up progress by making the splash more opaque, from 40 up to 255 in fixed steps that
// do not measure time. The delay is 0, so no sleep is added, and with no splash shown the call has
// no effect.
void SplashOpacity(std::int32_t opacity) {
    if (IOrbelSplash* splash = OrbelEngine::GetSplash()) {
        splash->setOpacity(0, opacity);
    }
}

} // namespace

// Brings the subsystems up in a fixed order and returns false at the first failure that counts.
// Configuration and window are required; most other objects may be absent and are then skipped. On
// failure the state is not moved to 1, and RunEngine() shows a message, destroys the engine and
// returns -1 without starting the main thread.
bool CSystem::init() {
    Log(LogLevel::Info, L"アプリケーションを開始します。");
    Log(LogLevel::Info, DateTime::Now());
    Log(LogLevel::Info, L"エンジンを初期化します。");
    Log(LogLevel::Info, L"Orbel Engine version May 2014 v2");

    // The path is relative, so the result depends on the current folder, which main() settles
    // before it calls RunEngine().
    if (!FileSystem::Exists(L"engine")) {
        Log(LogLevel::Error, L"engine フォルダがありません。");
        ShowMessageBoxNow(L"engine フォルダがありません。", L"Orbel エラー", MB_OK);
        return false;
    }
    if (!ValidateEngineFolder() || !ValidateEngineModules()) {
        return false;
    }
    // Step 7 (COM) has nothing to do on this platform.

    IOrbelConfig* config = OrbelEngine::GetConfig();
    if (config == nullptr || !config->init()) {
        return false;
    }
    StartupClock::step(L"設定");

    // Whether a splash was wanted and whether it appeared are kept apart, because the early
    // window->show() below depends on both.
    bool splashRequested = config->reader().get(L"Window.bDisplaySplash", true);
    bool splashShown = false;
    if (splashRequested) {
        if (IOrbelSplash* splash = OrbelEngine::GetSplash()) {
            splashShown = splash->show();
        }
    }
    StartupClock::step(L"スプラッシュ");

    IOrbelWindow* window = OrbelEngine::GetWindow();
    // The software rasteriser must be chosen before the window (and with it GL) exists; window
    // calls the graphics layer makes from the main thread come here to the window thread.
    platform::SelectSoftwareRasterizer(config->reader().get(L"D3D11.eDriverType", L"Hardware") == L"WARP");
    // The window must exist before the steps below, which take its handle and client size and use
    // the pointer without testing it again.
    if (window == nullptr || !window->init()) {
        Log(LogLevel::Error, L"ウィンドウの初期化でエラーが発生しました。");
        return false;
    }
    StartupClock::step(L"ウィンドウ");

    SplashOpacity(40);
    // Shows the window early only when a splash was wanted but failed, so that something is
    // visible during the rest of start-up. With the splash switched off, showing it is left to the
    // first update().
    if (splashRequested && !splashShown) {
        window->show();
    }

    SplashOpacity(70);
    // An absent object is skipped, but one whose init() fails ends start-up. The wave, MP3, sound,
    // font and screen steps follow the same pattern.
    if (IOrbelGDIPlus* gdiPlus = OrbelEngine::GetGDIPlus(); gdiPlus != nullptr && !gdiPlus->init()) {
        Log(LogLevel::Error, L"GDI+ の初期化でエラーが発生しました。");
        return false;
    }
    StartupClock::step(L"画像ライブラリ");

    SplashOpacity(100);
    if (IOrbelWave* wave = OrbelEngine::GetWave(); wave != nullptr && !wave->init()) {
        Log(LogLevel::Error, L"波形編集の初期化でエラーが発生しました。");
        Log(LogLevel::Error, L"PC を再起動すれば解決する可能性があります。");
        return false;
    }
    if (IOrbelMP3* mp3 = OrbelEngine::GetMP3(); mp3 != nullptr && !mp3->init()) {
        Log(LogLevel::Error, L"MP3 デコーダの初期化でエラーが発生しました。");
        Log(LogLevel::Error, L"PC を再起動すれば解決する可能性があります。");
        return false;
    }

    SplashOpacity(130);
    // Unlike the steps around it, an absent object or a failed init() only logs a warning here,
    // and start-up goes on without AAC and WMA files.
    if (IOrbelMF* mf = OrbelEngine::GetMF(); mf == nullptr || !mf->init()) {
        Log(LogLevel::Warning, L"Media Foundation に対応していないため AAC / WMA オーディオファイルを読み込めません。");
    }
    StartupClock::step(L"音声ライブラリ");

    SplashOpacity(160);
    if (IOrbelFFT* fft = OrbelEngine::GetFFT()) {
        fft->init();
    }

    SplashOpacity(190);
    // Valid only after window->init(); the same handle goes to the clipboard, drag and drop,
    // dialogs, input and graphics.
    void* handle = window->getHandle();
    if (IOrbelClipboard* clipboard = OrbelEngine::GetClipboard()) {
        clipboard->setWindow(handle);
    }
    if (IOrbelDragdrop* dragdrop = OrbelEngine::GetDragdrop()) {
        dragdrop->setWindow(handle);
    }
    if (IOrbelDialog* dialog = OrbelEngine::GetDialog()) {
        dialog->init(handle);
    }
    if (IOrbelProfiler* profiler = OrbelEngine::GetProfiler()) {
        profiler->init();
    }
    StartupClock::step(L"ダイアログとプロファイラ");

    SplashOpacity(220);
    if (IOrbelInput* input = OrbelEngine::GetInput()) {
        input->init(handle);
    }
    if (IOrbelSound* sound = OrbelEngine::GetSound(); sound != nullptr && !sound->init()) {
        return false;
    }
    StartupClock::step(L"入力とサウンド");

    SplashOpacity(255);
    if (IOrbelGraphics* graphics = OrbelEngine::GetGraphics()) {
        const WindowState& state = window->getState();
        // The last argument is the reverse of fullScreen: true for a windowed start, false for
        // full screen.
        if (!graphics->init(handle, state.clientWidth, state.clientHeight, !state.fullScreen)) {
            return false;
        }
    }
    StartupClock::step(L"グラフィックス");
    if (IOrbelFont* font = OrbelEngine::GetFont(); font != nullptr && !font->init()) {
        return false;
    }
    StartupClock::step(L"フォント");
    if (IOrbelScreen* screen = OrbelEngine::GetScreen(); screen != nullptr && !screen->init()) {
        return false;
    }
    if (IOrbelGUI* gui = OrbelEngine::GetGUI(); gui != nullptr) {
        if (!gui->init()) {
            return false;
        }
        if (IOrbelScreen* screen = OrbelEngine::GetScreen()) {
            // Read after gui->init(), so that the console takes over the scale the GUI has after
            // its own start-up.
            screen->setScale(gui->scale());
        }
    }
    if (IOrbelAsset* asset = OrbelEngine::GetAsset()) {
        asset->init();
    }

    // Set last, so that the first update() takes its window-showing branch only after a complete
    // start-up.
    setState(1);
    StartupClock::step(L"エンジンの初期化");
    Log(LogLevel::Info, L"エンジンの初期化が完了しました。");
    return true;
}

} // namespace orb
