// The test engine object: slots released in reverse slot order, as the engine's own destructor
// does, before the object stops being published.

#include "runtime/TestEngine.hpp"

#include "Audio/Midi/IOrbelMidi.hpp"
#include "Audio/Wave/IOrbelMF.hpp"
#include "Audio/Wave/IOrbelMP3.hpp"
#include "Core/Config/IOrbelConfig.hpp"
#include "Core/EngineLogger.hpp"
#include "Core/IOrbelLogger.hpp"
#include "Core/IOrbelNotifier.hpp"
#include "Runtime/OrbelEngine.hpp"
#include "Dialog/IOrbelDialog.hpp"
#include "Dialog/IOrbelMessageBox.hpp"
#include "Graphics/Font/IOrbelFont.hpp"
#include "Graphics/IOrbelGraphics.hpp"
#include "Graphics/IOrbelShader.hpp"
#include "Graphics/IOrbelSprite.hpp"
#include "Graphics/IOrbelTexture.hpp"
#include "Image/IOrbelGDIPlus.hpp"
#include "Input/IOrbelInput.hpp"
#include "Profiler/IOrbelProfiler.hpp"
#include "Runtime/IOrbelSplash.hpp"
#include "Runtime/IOrbelSystem.hpp"
#include "Stubs/Asset/IOrbelAddon.hpp"
#include "Stubs/Asset/IOrbelAsset.hpp"
#include "Stubs/Camera/IOrbelARMarker.hpp"
#include "Stubs/Camera/IOrbelKinect.hpp"
#include "Stubs/Camera/IOrbelWebcam.hpp"
#include "Stubs/Desktop/IOrbelClipboard.hpp"
#include "Stubs/Desktop/IOrbelDragdrop.hpp"
#include "Stubs/Desktop/IOrbelInternet.hpp"
#include "Stubs/Desktop/IOrbelRandom.hpp"
#include "GUI/IOrbelGUI.hpp"
#include "GUI/IOrbelScreen.hpp"
#include "Stubs/Scene/IOrbelMesh.hpp"
#include "Stubs/Scene/IOrbelRenderer.hpp"
#include "Stubs/Scene/IOrbelScene.hpp"
#include "Stubs/Sound/IOrbelFFT.hpp"
#include "Stubs/Sound/IOrbelRecorder.hpp"
#include "Stubs/Sound/IOrbelSound.hpp"
#include "Stubs/Sound/IOrbelWave.hpp"
#include "Window/IOrbelWindow.hpp"

namespace orb {

// Publishes this object through s_instance. An engine object built later takes that place over,
// which the destructor allows for.
OrbelEngine::OrbelEngine() { s_instance = this; }

// Resets by hand in a fixed order, so that slots released early go while the system and logger
// slots, released late, are still filled and s_instance still points here.
OrbelEngine::~OrbelEngine() {
    m_addon.reset();
    m_asset.reset();
    m_gUI.reset();
    m_screen.reset();
    m_sprite.reset();
    m_texture.reset();
    m_shader.reset();
    m_graphics.reset();
    m_kinect.reset();
    m_input.reset();
    m_profiler.reset();
    m_internet.reset();
    m_notifier.reset();
    m_window.reset();
    m_splash.reset();
    m_system.reset();
    // LoggerSlot installs a plain pointer to this logger, so it is withdrawn before the object it
    // points to is destroyed. The comparison leaves a logger installed by something else in place.
    if (InstalledEngineLogger() == m_logger.get()) {
        InstallEngineLogger(nullptr);
    }
    m_logger.reset();
    // Withdraws the pointer only while it is still this object's: if engine A is built and then B,
    // s_instance points at B, and destroying A must leave it so.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

} // namespace orb
