/*
 * Runs the frame step of the program and decides when its loop ends. The first update() after
 * start-up shows the window and fixes the mode, plain update or WaitKey; later calls draw the GUI
 * and console, render and present, then check for exit and refresh window, assets and input for
 * the next frame. exit() and raiseEvent() just set bits in a process-wide word, which checkExit()
 * takes once per step. update() returns false on an exit event, on a failed step or when the two
 * modes are mixed.
 */
#include "Runtime/CSystem.hpp"

#include "Stubs/Asset/IOrbelAddon.hpp"
#include "Stubs/Asset/IOrbelAsset.hpp"
#include "Stubs/Camera/IOrbelKinect.hpp"
#include "Stubs/Desktop/IOrbelInternet.hpp"
#include "GUI/IOrbelGUI.hpp"
#include "GUI/IOrbelScreen.hpp"
#include "Graphics/IOrbelGraphics.hpp"
#include "Input/IOrbelInput.hpp"
#include "Orbel/Log.hpp"
#include "Orbel/Text.hpp"
#include "Platform/WindowSystem.hpp"
#include "Runtime/OrbelEngine.hpp"
#include "Runtime/ExitEvents.hpp"
#include "Runtime/StartupClock.hpp"
#include "Core/IOrbelNotifier.hpp"
#include "Runtime/IOrbelSplash.hpp"
#include "Profiler/IOrbelProfiler.hpp"
#include "Window/IOrbelWindow.hpp"

namespace orb {

CSystem::~CSystem() {
    // Nothing to uninitialise for COM on this platform.
    Log(LogLevel::Info, L"エンジンを終了しました。");
    Log(LogLevel::Info, DateTime::Now());
}

// Ends nothing by itself: the next checkExit() finds the bit and returns true, whatever mask is
// set.
void CSystem::exit() { PendingExitEvents().requestExit(); }

void CSystem::raiseEvent(std::int32_t flags) { PendingExitEvents().raise(flags); }

// The mask is applied when events are checked, not when they are raised, so a change also affects
// events that are still waiting.
void CSystem::setExitEvent(std::int32_t flags) { m_exitEventMask = flags; }

// The splash can still be up here if the program ends before its first update(), which is where
// its closing is requested.
void CSystem::endWindow() {
    if (IOrbelSplash* splash = OrbelEngine::GetSplash()) {
        splash->close();
    }
    if (IOrbelWindow* window = OrbelEngine::GetWindow()) {
        window->destroyWindow();
    }
}

bool CSystem::checkExit() {
    TakenExitEvents& taken = TakenOverExitEvents();
    // With the default mask 3 and nothing taken over, a word of 5 gives exit 1, and bit 4 survives
    // only in m_previousEvent. If the application has taken over bit 1, the mask becomes 2, exit
    // is 0 and the loop goes on, while noteSeen() records 1.
    const ExitEventWord::Check check = PendingExitEvents().check(taken.exitMask(m_exitEventMask));
    m_previousEvent = check.seen;
    taken.noteSeen(check.seen);
    if (check.exit == 0) {
        return false;
    }
    if (const wchar_t* text = ExitEventLogText(check.exit)) {
        Log(LogLevel::Info, text);
    }
    return true;
}

bool CSystem::update(bool waitKeyMode) {
    if ((m_state == 2 && waitKeyMode) || (m_state == 3 && !waitKeyMode)) {
        Log(LogLevel::Error, L"WaitKey() と System::Update() は同時に使えません。");
        return false;
    }

    IOrbelGraphics* graphics = OrbelEngine::GetGraphics();
    IOrbelWindow* window = OrbelEngine::GetWindow();
    IOrbelProfiler* profiler = OrbelEngine::GetProfiler();

    // State 1 means start-up is done and no step has run yet. This step presents nothing; it moves
    // to state 2 for update mode or 3 for WaitKey mode, which the test at the top then enforces.
    if (m_state == 1) {
        StartupClock::step(L"アプリケーションの準備");
        // The always-on-top splash goes in every start; a full-screen window has to be shown
        // too, or its frames never reach the screen.
        if (window != nullptr) {
            if (IOrbelNotifier* notifier = OrbelEngine::GetNotifier()) {
                notifier->request(NotifierRequest::CloseSplash);
            }
            window->show();
        }
        m_state = waitKeyMode ? 3 : 2;
        // The clear near the end of the step is skipped in WaitKey mode, so this is the only one
        // update() makes in that mode.
        if (waitKeyMode && graphics != nullptr) {
            graphics->clear();
        }
    } else {
        if (graphics != nullptr) {
            graphics->drawGUI();
        }
        // The program's panels, then the console over everything.
        if (IOrbelGUI* gui = OrbelEngine::GetGUI()) {
            gui->draw();
        }
        if (IOrbelScreen* screen = OrbelEngine::GetScreen()) {
            screen->draw(!waitKeyMode);
        }
        if (graphics != nullptr) {
            if (!graphics->render()) {
                return false;
            }
            if (profiler != nullptr) {
                profiler->afterRender();
            }
            if (!graphics->present()) {
                return false;
            }
            if (m_frameCount == 1) { // the first update only showed the window
                StartupClock::step(L"最初のフレームの表示");
            }
        }
    }

    if (window != nullptr && window->getState().fullScreen) {
        const WindowState& s = window->getState();
        void* handle = window->getHandle();
        const std::int32_t w = s.clientWidth;
        const std::int32_t h = s.clientHeight;
        // Repeated in every full-screen step. The handle and size are captured by value, so the
        // task does not depend on this step's locals.
        platform::RunOnWindowThread([handle, w, h] { platform::ConfineCursor(handle, true, w, h); });
    }

    if (profiler != nullptr) {
        profiler->countFrame();
    }
    ++m_frameCount;

    // Checked after present(), so the finished frame is shown even when the program ends here; the
    // updates below are then skipped.
    if (checkExit()) {
        return false;
    }
    if (IOrbelInternet* internet = OrbelEngine::GetInternet()) {
        internet->update();
    }
    if (IOrbelAsset* asset = OrbelEngine::GetAsset()) {
        asset->update();
    }
    // The frame just presented is complete; what follows reads the window and input anew.
    platform::FrameStepBoundary();
    if (window != nullptr && !window->update()) {
        return false;
    }
    if (profiler != nullptr && !profiler->checkAssets()) {
        return false;
    }
    // Has to follow present() and come before the return to the program, which draws the next
    // frame between two calls.
    if (!waitKeyMode && graphics != nullptr) {
        graphics->clear();
    }
    if (IOrbelAddon* addon = OrbelEngine::GetAddon()) {
        if (!addon->update()) {
            return false;
        }
    }
    if (IOrbelKinect* kinect = OrbelEngine::GetKinect()) {
        kinect->update();
    }
    if (IOrbelInput* input = OrbelEngine::GetInput()) {
        input->update();
    }
    // The GUI takes what is its own of the new snapshot before the program reads it.
    if (IOrbelGUI* gui = OrbelEngine::GetGUI()) {
        gui->beginFrame();
    }
    return true;
}

} // namespace orb
