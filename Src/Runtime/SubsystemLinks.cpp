/*
 * Wires the subsystems together so that they need not look each other up. ConnectSubsystems reads
 * the published engine's slots, gives each subsystem its collaborators through connect(), and
 * installs process-wide links for the graphics, image and audio code. Some links are plain
 * pointers, others are callbacks that look up their target when called. DisconnectSubsystems
 * withdraws only the process-wide part, since links held by the subsystems end with those objects.
 */
#include "Runtime/SubsystemLinks.hpp"

#include "Audio/Midi/IOrbelMidi.hpp"
#include "Audio/Wave/AudioCodecs.hpp"
#include "Core/Config/IOrbelConfig.hpp"
#include "Core/IOrbelNotifier.hpp"
#include "Runtime/OrbelEngine.hpp"
#include "Dialog/IOrbelDialog.hpp"
#include "Dialog/IOrbelMessageBox.hpp"
#include "Graphics/GraphicsAccess.hpp"
#include "Graphics/GraphicsServices.hpp"
#include "Graphics/IOrbelGraphics.hpp"
#include "GUI/IOrbelGUI.hpp"
#include "GUI/IOrbelScreen.hpp"
#include "Image/CGDIPlus.hpp"
#include "Image/PixelModuleNotice.hpp"
#include "Input/IOrbelInput.hpp"
#include "Orbel/Screenshot.hpp"
#include "Platform/DisplayScale.hpp"
#include "Platform/EngineModules.hpp"
#include "Platform/WindowSystem.hpp"
#include "Runtime/IOrbelSplash.hpp"
#include "Runtime/IOrbelSystem.hpp"
#include "Profiler/IOrbelProfiler.hpp"
#include "Stubs/Camera/IOrbelWebcam.hpp"
#include "Window/IOrbelWindow.hpp"
#include "Dialog/ShowMessageBox.hpp"
#include "Orbel/Log.hpp"
#include "Orbel/Text.hpp"

namespace orb {

namespace {

// A module loaded on first use that cannot be opened: a fail entry naming it and the reason.
void LogModuleFailure(const std::string& text) { Log(LogLevel::Fail, NarrowToWide(text)); }

// The image operations cannot run: the user is told in a message box.
void ShowPixelModuleNotice(const std::wstring& text) {
    // Looked up at the time of the notice, so without a message box subsystem the text is dropped.
    if (IOrbelMessageBox* box = OrbelEngine::GetMessageBox()) {
        box->messageBox(L"Orbel エラー", text, MB_OK | MB_ICONERROR);
    }
}

} // namespace

// The engine's address must already be published, or every lookup below yields null. Each
// subsystem is tested before it is connected, while a missing collaborator is passed on as null.
void ConnectSubsystems() {
    platform::SetEngineModuleReport(&LogModuleFailure);
    SetPixelModuleNotice(&ShowPixelModuleNotice);
    IOrbelConfig* config = OrbelEngine::GetConfig();
    // Points into the config subsystem and is shared by several links below, so it is valid only
    // as long as that subsystem; null when there is none.
    const INIReader* settings = config != nullptr ? &config->reader() : nullptr;
    IOrbelNotifier* notifier = OrbelEngine::GetNotifier();
    IOrbelProfiler* profiler = OrbelEngine::GetProfiler();
    IOrbelWindow* window = OrbelEngine::GetWindow();

    if (notifier != nullptr) {
        // These handlers are what RunRequest reaches through the notifier. Their integer result
        // goes back to the requester, and they find their subsystem only when the request runs.
        notifier->setHandler(NotifierRequest::CloseSplash, [] {
            if (IOrbelSplash* splash = OrbelEngine::GetSplash()) {
                splash->close();
            }
            return 0;
        });
        notifier->setHandler(NotifierRequest::CameraInit, [] {
            IOrbelWebcam* webcam = OrbelEngine::GetWebcam();
            // A missing camera subsystem reports 0, the same as a failed initialisation.
            return webcam != nullptr && webcam->initCamera() ? 1 : 0;
        });
    }
    if (IOrbelDialog* dialog = OrbelEngine::GetDialog()) {
        dialog->connect(notifier);
    }
    if (IOrbelMessageBox* box = OrbelEngine::GetMessageBox()) {
        box->connect(notifier);
    }
    if (profiler != nullptr) {
        profiler->connect(ProfilerLinks{settings, OrbelEngine::GetMessageBox()});
    }
    if (IOrbelMidi* midi = OrbelEngine::GetMidi()) {
        midi->connect(settings);
    }

    if (window != nullptr) {
        WindowLinks links;
        links.config = settings;
        // Forwards the window's exit flags to the system subsystem, which the window is not given
        // directly.
        links.raiseExitEvents = [](std::int32_t flags) {
            if (IOrbelSystem* system = OrbelEngine::GetSystem()) {
                system->raiseEvent(flags);
            }
        };
        links.input = OrbelEngine::GetInput();
        links.graphics = OrbelEngine::GetGraphics();
        links.notifier = notifier;
        links.dragdrop = OrbelEngine::GetDragdrop();
        window->connect(std::move(links));
    }
    if (IOrbelInput* input = OrbelEngine::GetInput()) {
        InputLinks links;
        links.config = settings;
        // Without a window subsystem the input counts as focused, so it is not held back by a
        // window that does not exist.
        links.windowFocused = [window] { return window == nullptr || window->getState().focused; };
        links.saveScreenshot = [] {
            if (IOrbelGraphics* graphics = OrbelEngine::GetGraphics()) {
                graphics->requestScreenshot(Graphics::AutomaticScreenshotPath());
            }
        };
        input->connect(std::move(links));
    }

    GraphicsLinks graphics;
    graphics.config = settings;
    // Without a profiler both callbacks stay as GraphicsLinks initialises them.
    if (profiler != nullptr) {
        graphics.assetCreated = [profiler] { profiler->assetCreated(); };
        graphics.assetReleased = [profiler] { profiler->assetReleased(); };
    }
    graphics.meshes = OrbelEngine::GetMesh();
    graphics.renderers = OrbelEngine::GetRenderer();
    graphics.scene = OrbelEngine::GetScene();
    graphics.windowContentEpoch = [] { return platform::WindowContentEpoch(); };
    // The set is moved in, so nothing may be added to it after this line.
    InstallGraphicsLinks(std::move(graphics));
    InstallGraphicsSubsystems(OrbelEngine::GetGraphics(), OrbelEngine::GetShader(), OrbelEngine::GetTexture(),
                              OrbelEngine::GetSprite());

    if (IOrbelGUI* gui = OrbelEngine::GetGUI()) {
        GUILinks links;
        links.sprites = OrbelEngine::GetSprite();
        links.fonts = OrbelEngine::GetFont();
        links.input = OrbelEngine::GetInput();
        links.displayScale = [] { return platform::DisplayContentScale(); };
        gui->connect(std::move(links));
    }
    if (IOrbelScreen* screen = OrbelEngine::GetScreen()) {
        screen->connect(OrbelEngine::GetSprite(), OrbelEngine::GetFont());
    }

    InstallGdiPlus(OrbelEngine::GetGDIPlus());
    InstallAudioCodecs(OrbelEngine::GetMP3(), OrbelEngine::GetMF());
}

// Runs when the slots are empty and the engine's address is cleared, so it uses no accessor and
// only installs nulls and an empty set of links.
void DisconnectSubsystems() {
    SetPixelModuleNotice(nullptr);
    platform::SetEngineModuleReport(nullptr);
    InstallAudioCodecs(nullptr, nullptr);
    InstallGdiPlus(nullptr);
    InstallGraphicsSubsystems(nullptr, nullptr, nullptr, nullptr);
    InstallGraphicsLinks({});
}

} // namespace orb
