/*
 * Builds and tears down the engine's subsystems. The constructor fills the slots from the logger
 * up to the add-ons, then publishes the engine's address, installs the logger and lets
 * ConnectSubsystems hand out the links. The destructor runs the other way: slots first, then the
 * address, then the process-wide links. Both the failure path of the constructor and the
 * destructor go through destroySlots, so the teardown order is written once and has to mirror the
 * creation order.
 */
#include "Runtime/SubsystemLinks.hpp"
#include "Runtime/OrbelEngine.hpp"
#include "Core/EngineLogger.hpp"

#include "Core/Log/CLogger.hpp"
#include "Runtime/CSystem.hpp"
#include "Core/Config/CConfig.hpp"
#include "Stubs/Desktop/CRandom.hpp"
#include "Runtime/CSplash.hpp"
#include "Window/CWindow.hpp"
#include "Runtime/CNotifier.hpp"
#include "Image/CGDIPlus.hpp"
#include "Stubs/Sound/CWave.hpp"
#include "Audio/Wave/CMP3.hpp"
#include "Audio/Wave/CMF.hpp"
#include "Stubs/Sound/CFFT.hpp"
#include "Stubs/Desktop/CInternet.hpp"
#include "Audio/Midi/CMidi.hpp"
#include "Stubs/Desktop/CClipboard.hpp"
#include "Stubs/Desktop/CDragdrop.hpp"
#include "Dialog/CDialog.hpp"
#include "Dialog/CMessageBox.hpp"
#include "Profiler/CProfiler.hpp"
#include "Stubs/Sound/CRecorder.hpp"
#include "Input/CInput.hpp"
#include "Stubs/Camera/CWebcam.hpp"
#include "Stubs/Camera/CARMarker.hpp"
#include "Stubs/Camera/CKinect.hpp"
#include "Stubs/Sound/CSoundXAudio2.hpp"
#include "Graphics/CD3D11Graphics.hpp"
#include "Graphics/CShaderD3D11.hpp"
#include "Graphics/CD3D11Texture.hpp"
#include "Graphics/CD3D11Sprite.hpp"
#include "Graphics/Font/CFont.hpp"
#include "GUI/CScreen.hpp"
#include "Stubs/Scene/CD3D11Mesh.hpp"
#include "Stubs/Scene/CD3D11Renderer.hpp"
#include "Stubs/Scene/CD3D11Scene.hpp"
#include "GUI/CGUI.hpp"
#include "Stubs/Asset/CAsset.hpp"
#include "Stubs/Asset/CAddon.hpp"

namespace orb {

OrbelEngine::OrbelEngine() {
    // Each slot is filled as soon as its subsystem exists; a throwing constructor leaves the
    // earlier slots to be destroyed in reverse order before the exception goes on.
    try {
        m_logger = std::make_unique<CLogger>();
        m_system = std::make_unique<CSystem>();
        m_config = std::make_unique<CConfig>();
        m_random = std::make_unique<CRandom>();
        m_splash = std::make_unique<CSplash>();
        m_window = std::make_unique<CWindow>();
        m_notifier = std::make_unique<CNotifier>();
        m_gDIPlus = std::make_unique<CGDIPlus>();
        m_wave = std::make_unique<CWave>();
        m_mP3 = std::make_unique<CMP3>();
        m_mF = std::make_unique<CMF>();
        m_fFT = std::make_unique<CFFT>();
        m_internet = std::make_unique<CInternet>();
        m_midi = std::make_unique<CMidi>();
        m_clipboard = std::make_unique<CClipboard>();
        m_dragdrop = std::make_unique<CDragdrop>();
        m_dialog = std::make_unique<CDialog>();
        m_messageBox = std::make_unique<CMessageBox>();
        m_profiler = std::make_unique<CProfiler>();
        m_recorder = std::make_unique<CRecorder>();
        m_input = std::make_unique<CInput>();
        m_webcam = std::make_unique<CWebcam>();
        m_aRMarker = std::make_unique<CARMarker>();
        m_kinect = std::make_unique<CKinect>();
        m_sound = std::make_unique<CSoundXAudio2>();
        m_graphics = std::make_unique<CD3D11Graphics>();
        m_shader = std::make_unique<CShaderD3D11>();
        m_texture = std::make_unique<CD3D11Texture>();
        m_sprite = std::make_unique<CD3D11Sprite>();
        m_font = std::make_unique<CFont>();
        m_screen = std::make_unique<CScreen>();
        m_mesh = std::make_unique<CD3D11Mesh>();
        m_renderer = std::make_unique<CD3D11Renderer>();
        m_scene = std::make_unique<CD3D11Scene>();
        m_gUI = std::make_unique<CGUI>();
        m_asset = std::make_unique<CAsset>();
        m_addon = std::make_unique<CAddon>();
    } catch (...) {
        // Works on a half-built engine, because resetting an empty slot does nothing. If the
        // CConfig constructor throws, for example, only the system and the logger are there to be
        // destroyed.
        destroySlots();
        // The destructor does not run for an object whose constructor threw, so the cleanup above
        // has to happen here. The engine's address has not been published at this point.
        throw;
    }
    // Must come before ConnectSubsystems, which finds every subsystem through the static accessors
    // and would get null from all of them otherwise. Until this line the constructors above cannot
    // reach this engine's slots through those accessors either.
    s_instance = this;
    InstallEngineLogger(m_logger.get());
    ConnectSubsystems();
}

OrbelEngine::~OrbelEngine() {
    // The address is still published while the slots empty. A subsystem's destructor that uses an
    // accessor therefore gets null for itself and for slots already gone, since reset() clears the
    // pointer before deleting, and a live object for lower slots.
    destroySlots();
    s_instance = nullptr;
    // No accessor finds a subsystem any more, so this call can only put nulls and empty links in
    // place of what was installed.
    DisconnectSubsystems();
}

// A new subsystem needs its line here at the mirrored place of its line in the constructor.
void OrbelEngine::destroySlots() {
    m_addon.reset();
    m_asset.reset();
    m_gUI.reset();
    m_scene.reset();
    m_renderer.reset();
    m_mesh.reset();
    m_screen.reset();
    m_font.reset();
    m_sprite.reset();
    m_texture.reset();
    m_shader.reset();
    m_graphics.reset();
    m_sound.reset();
    m_kinect.reset();
    m_aRMarker.reset();
    m_webcam.reset();
    m_input.reset();
    m_recorder.reset();
    m_profiler.reset();
    m_messageBox.reset();
    m_dialog.reset();
    m_dragdrop.reset();
    m_clipboard.reset();
    m_midi.reset();
    m_internet.reset();
    m_fFT.reset();
    m_mF.reset();
    m_mP3.reset();
    m_wave.reset();
    m_gDIPlus.reset();
    m_notifier.reset();
    m_window.reset();
    m_splash.reset();
    m_random.reset();
    m_config.reset();
    m_system.reset();
    // The installed logger is a borrowed pointer to slot 0, so it is withdrawn before that object
    // is deleted. It stays installed while the other 36 slots are destroyed.
    InstallEngineLogger(nullptr);
    m_logger.reset();
}

} // namespace orb
