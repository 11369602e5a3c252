#pragma once

// Include from exactly one file of a test program.
// An engine object holding only a logger (and optionally a configuration), so that the public
// logging functions reach a real logger in tests. It stands in for the full engine object,
// whose constructor lives in the runtime module that these tests do not link.

#include <memory>

#include "Runtime/Core/OrbelEngine.hpp"
#include "Asset/IOrbelAddon.hpp"
#include "Asset/IOrbelAsset.hpp"
#include "Audio/Midi/IOrbelMidi.hpp"
#include "Audio/Sound/IOrbelFFT.hpp"
#include "Audio/Sound/IOrbelRecorder.hpp"
#include "Audio/Sound/IOrbelSound.hpp"
#include "Audio/Sound/IOrbelWave.hpp"
#include "Audio/Wave/IOrbelMF.hpp"
#include "Audio/Wave/IOrbelMP3.hpp"
#include "Camera/IOrbelARMarker.hpp"
#include "Camera/IOrbelKinect.hpp"
#include "Camera/IOrbelWebcam.hpp"
#include "Desktop/IOrbelClipboard.hpp"
#include "Desktop/IOrbelDragdrop.hpp"
#include "Desktop/IOrbelInternet.hpp"
#include "Desktop/IOrbelRandom.hpp"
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
#include "Runtime/Config/IOrbelConfig.hpp"
#include "Runtime/IOrbelNotifier.hpp"
#include "Runtime/IOrbelSplash.hpp"
#include "Runtime/IOrbelSystem.hpp"
#include "Runtime/Log/IOrbelLogger.hpp"
#include "Runtime/Profiler/IOrbelProfiler.hpp"
#include "Scene/IOrbelMesh.hpp"
#include "Scene/IOrbelRenderer.hpp"
#include "Scene/IOrbelScene.hpp"
#include "Window/IOrbelWindow.hpp"

namespace orb {

OrbelEngine::OrbelEngine() { s_instance = this; }

OrbelEngine::~OrbelEngine() {
    if (s_instance == this)
        s_instance = nullptr;
    m_config.reset();
    m_logger.reset();
}

struct OrbelEngineAccess {
    static void SetLogger(OrbelEngine& engine, std::unique_ptr<IOrbelLogger> logger) {
        engine.m_logger = std::move(logger);
    }
    static void SetConfig(OrbelEngine& engine, std::unique_ptr<IOrbelConfig> config) {
        engine.m_config = std::move(config);
    }
};

} // namespace orb
