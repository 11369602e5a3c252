#pragma once

// Include from exactly one file of a test program.
// An engine object holding only a logger (and optionally a configuration), the logger installed
// as the engine installs its own, so that the public logging functions reach a real logger in
// tests. It stands in for the full engine object, whose constructor lives in the module `engine`
// that these tests do not link.

#include <memory>

#include "Runtime/OrbelEngine.hpp"
#include "Stubs/Asset/IOrbelAddon.hpp"
#include "Stubs/Asset/IOrbelAsset.hpp"
#include "Audio/Midi/IOrbelMidi.hpp"
#include "Stubs/Sound/IOrbelFFT.hpp"
#include "Stubs/Sound/IOrbelRecorder.hpp"
#include "Stubs/Sound/IOrbelSound.hpp"
#include "Stubs/Sound/IOrbelWave.hpp"
#include "Audio/Wave/IOrbelMF.hpp"
#include "Audio/Wave/IOrbelMP3.hpp"
#include "Stubs/Camera/IOrbelARMarker.hpp"
#include "Stubs/Camera/IOrbelKinect.hpp"
#include "Stubs/Camera/IOrbelWebcam.hpp"
#include "Stubs/Desktop/IOrbelClipboard.hpp"
#include "Stubs/Desktop/IOrbelDragdrop.hpp"
#include "Stubs/Desktop/IOrbelInternet.hpp"
#include "Stubs/Desktop/IOrbelRandom.hpp"
#include "Dialog/IOrbelDialog.hpp"
#include "Dialog/IOrbelMessageBox.hpp"
#include "GUI/IOrbelGUI.hpp"
#include "GUI/IOrbelScreen.hpp"
#include "Graphics/Font/IOrbelFont.hpp"
#include "Graphics/IOrbelGraphics.hpp"
#include "Graphics/IOrbelShader.hpp"
#include "Graphics/IOrbelSprite.hpp"
#include "Graphics/IOrbelTexture.hpp"
#include "Image/IOrbelGDIPlus.hpp"
#include "Input/IOrbelInput.hpp"
#include "Core/Config/IOrbelConfig.hpp"
#include "Core/IOrbelNotifier.hpp"
#include "Runtime/IOrbelSplash.hpp"
#include "Runtime/IOrbelSystem.hpp"
#include "Core/EngineLogger.hpp"
#include "Core/IOrbelLogger.hpp"
#include "Profiler/IOrbelProfiler.hpp"
#include "Stubs/Scene/IOrbelMesh.hpp"
#include "Stubs/Scene/IOrbelRenderer.hpp"
#include "Stubs/Scene/IOrbelScene.hpp"
#include "Window/IOrbelWindow.hpp"

namespace orb {

OrbelEngine::OrbelEngine() { s_instance = this; }

OrbelEngine::~OrbelEngine() {
    if (s_instance == this)
        s_instance = nullptr;
    m_config.reset();
    InstallEngineLogger(nullptr);
    m_logger.reset();
}

struct OrbelEngineAccess {
    static void SetLogger(OrbelEngine& engine, std::unique_ptr<IOrbelLogger> logger) {
        InstallEngineLogger(nullptr);
        engine.m_logger = std::move(logger);
        InstallEngineLogger(engine.m_logger.get());
    }
    static void SetConfig(OrbelEngine& engine, std::unique_ptr<IOrbelConfig> config) {
        engine.m_config = std::move(config);
    }
};

} // namespace orb
