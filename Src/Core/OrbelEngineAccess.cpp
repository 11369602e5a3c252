/*
 * Gives static access to the subsystems held by the one published OrbelEngine object. Each getter
 * follows the same path: it reads s_instance, then returns the raw pointer from that object's
 * slot. The pointer is borrowed, since the slot's unique_ptr keeps ownership, so callers must not
 * delete it or keep it past the engine's life. Forward declarations are enough here, because get()
 * needs no complete type, and so no subsystem header is included.
 */
#include "Core/OrbelEngine.hpp"

namespace orb {

// Null from static initialisation on, so a getter called before an engine exists returns null
// instead of reaching into a missing object. The pointer is not atomic: setting or clearing it
// must not overlap with getter calls on other threads.
OrbelEngine* OrbelEngine::s_instance = nullptr;

OrbelEngine* OrbelEngine::Instance() { return s_instance; }

// Null can mean that there is no engine or that the slot is empty, as a unique_ptr is until it is
// filled; Instance() tells the two apart. The same holds for the getters below, so a caller that
// may run without an engine has to test the result.
IOrbelLogger* OrbelEngine::GetLogger() { return s_instance ? s_instance->m_logger.get() : nullptr; }
IOrbelSystem* OrbelEngine::GetSystem() { return s_instance ? s_instance->m_system.get() : nullptr; }
IOrbelConfig* OrbelEngine::GetConfig() { return s_instance ? s_instance->m_config.get() : nullptr; }
IOrbelRandom* OrbelEngine::GetRandom() { return s_instance ? s_instance->m_random.get() : nullptr; }
IOrbelSplash* OrbelEngine::GetSplash() { return s_instance ? s_instance->m_splash.get() : nullptr; }
IOrbelWindow* OrbelEngine::GetWindow() { return s_instance ? s_instance->m_window.get() : nullptr; }
IOrbelNotifier* OrbelEngine::GetNotifier() { return s_instance ? s_instance->m_notifier.get() : nullptr; }
IOrbelGDIPlus* OrbelEngine::GetGDIPlus() { return s_instance ? s_instance->m_gDIPlus.get() : nullptr; }
IOrbelWave* OrbelEngine::GetWave() { return s_instance ? s_instance->m_wave.get() : nullptr; }
IOrbelMP3* OrbelEngine::GetMP3() { return s_instance ? s_instance->m_mP3.get() : nullptr; }
IOrbelMF* OrbelEngine::GetMF() { return s_instance ? s_instance->m_mF.get() : nullptr; }
IOrbelFFT* OrbelEngine::GetFFT() { return s_instance ? s_instance->m_fFT.get() : nullptr; }
IOrbelInternet* OrbelEngine::GetInternet() { return s_instance ? s_instance->m_internet.get() : nullptr; }
IOrbelMidi* OrbelEngine::GetMidi() { return s_instance ? s_instance->m_midi.get() : nullptr; }
IOrbelClipboard* OrbelEngine::GetClipboard() { return s_instance ? s_instance->m_clipboard.get() : nullptr; }
IOrbelDragdrop* OrbelEngine::GetDragdrop() { return s_instance ? s_instance->m_dragdrop.get() : nullptr; }
IOrbelDialog* OrbelEngine::GetDialog() { return s_instance ? s_instance->m_dialog.get() : nullptr; }
IOrbelMessageBox* OrbelEngine::GetMessageBox() { return s_instance ? s_instance->m_messageBox.get() : nullptr; }
IOrbelProfiler* OrbelEngine::GetProfiler() { return s_instance ? s_instance->m_profiler.get() : nullptr; }
IOrbelRecorder* OrbelEngine::GetRecorder() { return s_instance ? s_instance->m_recorder.get() : nullptr; }
IOrbelInput* OrbelEngine::GetInput() { return s_instance ? s_instance->m_input.get() : nullptr; }
IOrbelWebcam* OrbelEngine::GetWebcam() { return s_instance ? s_instance->m_webcam.get() : nullptr; }
IOrbelARMarker* OrbelEngine::GetARMarker() { return s_instance ? s_instance->m_aRMarker.get() : nullptr; }
IOrbelKinect* OrbelEngine::GetKinect() { return s_instance ? s_instance->m_kinect.get() : nullptr; }
IOrbelSound* OrbelEngine::GetSound() { return s_instance ? s_instance->m_sound.get() : nullptr; }
IOrbelGraphics* OrbelEngine::GetGraphics() { return s_instance ? s_instance->m_graphics.get() : nullptr; }
IOrbelShader* OrbelEngine::GetShader() { return s_instance ? s_instance->m_shader.get() : nullptr; }
IOrbelTexture* OrbelEngine::GetTexture() { return s_instance ? s_instance->m_texture.get() : nullptr; }
IOrbelSprite* OrbelEngine::GetSprite() { return s_instance ? s_instance->m_sprite.get() : nullptr; }
IOrbelFont* OrbelEngine::GetFont() { return s_instance ? s_instance->m_font.get() : nullptr; }
IOrbelScreen* OrbelEngine::GetScreen() { return s_instance ? s_instance->m_screen.get() : nullptr; }
IOrbelMesh* OrbelEngine::GetMesh() { return s_instance ? s_instance->m_mesh.get() : nullptr; }
IOrbelRenderer* OrbelEngine::GetRenderer() { return s_instance ? s_instance->m_renderer.get() : nullptr; }
IOrbelScene* OrbelEngine::GetScene() { return s_instance ? s_instance->m_scene.get() : nullptr; }
IOrbelGUI* OrbelEngine::GetGUI() { return s_instance ? s_instance->m_gUI.get() : nullptr; }
IOrbelAsset* OrbelEngine::GetAsset() { return s_instance ? s_instance->m_asset.get() : nullptr; }
// This is the last slot, 36: by the slot order it is created after the others and destroyed before
// them, so the lower slots outlive it.
IOrbelAddon* OrbelEngine::GetAddon() { return s_instance ? s_instance->m_addon.get() : nullptr; }

} // namespace orb
