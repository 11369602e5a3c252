/*
 * Owns the subsystems and serves as the process-wide lookup for them. Each subsystem sits behind
 * its interface in a unique_ptr, and a static accessor reads the slot through the published engine
 * address. Callers borrow the pointer: the engine keeps ownership, and the pointer is good only
 * until that slot is emptied. The order of the slots is a rule that construction and teardown both
 * follow, because later subsystems are handed pointers to earlier ones.
 */
#pragma once

#include <memory>

namespace orb {

// Forward declarations are enough here, because the accessors only copy pointers. Deleting through
// a unique_ptr needs the complete type, which is why the constructor, the destructor and
// destroySlots are defined in the source file that includes the concrete classes.
class IOrbelLogger;
class IOrbelSystem;
class IOrbelConfig;
class IOrbelRandom;
class IOrbelSplash;
class IOrbelWindow;
class IOrbelNotifier;
class IOrbelGDIPlus;
class IOrbelWave;
class IOrbelMP3;
class IOrbelMF;
class IOrbelFFT;
class IOrbelInternet;
class IOrbelMidi;
class IOrbelClipboard;
class IOrbelDragdrop;
class IOrbelDialog;
class IOrbelMessageBox;
class IOrbelProfiler;
class IOrbelRecorder;
class IOrbelInput;
class IOrbelWebcam;
class IOrbelARMarker;
class IOrbelKinect;
class IOrbelSound;
class IOrbelGraphics;
class IOrbelShader;
class IOrbelTexture;
class IOrbelSprite;
class IOrbelFont;
class IOrbelScreen;
class IOrbelMesh;
class IOrbelRenderer;
class IOrbelScene;
class IOrbelGUI;
class IOrbelAsset;
class IOrbelAddon;

// The engine object: one owning slot per subsystem, created in slot order and destroyed in
// reverse slot order (`engine` builds it). While it exists its address is published
// process-wide, and the public API's forwarding files (Src/Api) and the runtime reach a
// subsystem through one of the static accessors below (null when no engine object exists, as
// in unit tests of a single subsystem). Subsystems themselves never do: they are handed their
// collaborators at start-up.
class OrbelEngine {
public:
    // Fills all 37 slots, publishes the address and connects the subsystems. If a subsystem's
    // constructor throws, the slots filled so far are emptied and the exception reaches the
    // caller.
    OrbelEngine();
    // Empties the slots before it clears the published address, so accessors called during
    // teardown return null for slots already emptied instead of a dangling pointer.
    ~OrbelEngine();
    // A copy could not share the uniquely owned slots, and the published address refers to one
    // particular object. Declaring these also suppresses the implicit moves, so the engine stays
    // where it was built.
    OrbelEngine(const OrbelEngine&) = delete;
    OrbelEngine& operator=(const OrbelEngine&) = delete;

    // Null before the constructor has filled every slot and after the destructor has emptied them.
    static OrbelEngine* Instance() { return s_instance; }

    // This accessor and those below work alike: null without a published engine, otherwise
    // whatever the slot holds, which is null again once teardown has passed it. Callers therefore
    // test the result at each use, and neither delete it nor keep it beyond the engine's life.
    static IOrbelLogger* GetLogger() { return s_instance ? s_instance->m_logger.get() : nullptr; }
    static IOrbelSystem* GetSystem() { return s_instance ? s_instance->m_system.get() : nullptr; }
    static IOrbelConfig* GetConfig() { return s_instance ? s_instance->m_config.get() : nullptr; }
    static IOrbelRandom* GetRandom() { return s_instance ? s_instance->m_random.get() : nullptr; }
    static IOrbelSplash* GetSplash() { return s_instance ? s_instance->m_splash.get() : nullptr; }
    static IOrbelWindow* GetWindow() { return s_instance ? s_instance->m_window.get() : nullptr; }
    static IOrbelNotifier* GetNotifier() { return s_instance ? s_instance->m_notifier.get() : nullptr; }
    static IOrbelGDIPlus* GetGDIPlus() { return s_instance ? s_instance->m_gDIPlus.get() : nullptr; }
    static IOrbelWave* GetWave() { return s_instance ? s_instance->m_wave.get() : nullptr; }
    static IOrbelMP3* GetMP3() { return s_instance ? s_instance->m_mP3.get() : nullptr; }
    static IOrbelMF* GetMF() { return s_instance ? s_instance->m_mF.get() : nullptr; }
    static IOrbelFFT* GetFFT() { return s_instance ? s_instance->m_fFT.get() : nullptr; }
    static IOrbelInternet* GetInternet() { return s_instance ? s_instance->m_internet.get() : nullptr; }
    static IOrbelMidi* GetMidi() { return s_instance ? s_instance->m_midi.get() : nullptr; }
    static IOrbelClipboard* GetClipboard() { return s_instance ? s_instance->m_clipboard.get() : nullptr; }
    static IOrbelDragdrop* GetDragdrop() { return s_instance ? s_instance->m_dragdrop.get() : nullptr; }
    static IOrbelDialog* GetDialog() { return s_instance ? s_instance->m_dialog.get() : nullptr; }
    static IOrbelMessageBox* GetMessageBox() { return s_instance ? s_instance->m_messageBox.get() : nullptr; }
    static IOrbelProfiler* GetProfiler() { return s_instance ? s_instance->m_profiler.get() : nullptr; }
    static IOrbelRecorder* GetRecorder() { return s_instance ? s_instance->m_recorder.get() : nullptr; }
    static IOrbelInput* GetInput() { return s_instance ? s_instance->m_input.get() : nullptr; }
    static IOrbelWebcam* GetWebcam() { return s_instance ? s_instance->m_webcam.get() : nullptr; }
    static IOrbelARMarker* GetARMarker() { return s_instance ? s_instance->m_aRMarker.get() : nullptr; }
    static IOrbelKinect* GetKinect() { return s_instance ? s_instance->m_kinect.get() : nullptr; }
    static IOrbelSound* GetSound() { return s_instance ? s_instance->m_sound.get() : nullptr; }
    static IOrbelGraphics* GetGraphics() { return s_instance ? s_instance->m_graphics.get() : nullptr; }
    static IOrbelShader* GetShader() { return s_instance ? s_instance->m_shader.get() : nullptr; }
    static IOrbelTexture* GetTexture() { return s_instance ? s_instance->m_texture.get() : nullptr; }
    static IOrbelSprite* GetSprite() { return s_instance ? s_instance->m_sprite.get() : nullptr; }
    static IOrbelFont* GetFont() { return s_instance ? s_instance->m_font.get() : nullptr; }
    static IOrbelScreen* GetScreen() { return s_instance ? s_instance->m_screen.get() : nullptr; }
    static IOrbelMesh* GetMesh() { return s_instance ? s_instance->m_mesh.get() : nullptr; }
    static IOrbelRenderer* GetRenderer() { return s_instance ? s_instance->m_renderer.get() : nullptr; }
    static IOrbelScene* GetScene() { return s_instance ? s_instance->m_scene.get() : nullptr; }
    static IOrbelGUI* GetGUI() { return s_instance ? s_instance->m_gUI.get() : nullptr; }
    static IOrbelAsset* GetAsset() { return s_instance ? s_instance->m_asset.get() : nullptr; }
    static IOrbelAddon* GetAddon() { return s_instance ? s_instance->m_addon.get() : nullptr; }

private:
    // Gives this struct access to the private slots and to the published address.
    friend struct OrbelEngineAccess;
    // Being inline, it is one variable shared by every source file that includes this header. It
    // has room for one engine: constructing a second would replace the address, and destroying
    // either would clear it, so at most one should exist at a time.
    inline static OrbelEngine* s_instance = nullptr;
    // Empties the slots from 36 down to 0 and withdraws the installed logger just before slot 0
    // goes. It accepts empty slots, so the constructor can call it after a partial build.
    void destroySlots();

    // Created first and destroyed last, so the logger exists during the construction and
    // destruction of every other subsystem.
    std::unique_ptr<IOrbelLogger> m_logger; // slot 0
    std::unique_ptr<IOrbelSystem> m_system; // slot 1
    // ConnectSubsystems hands a pointer to this object's settings reader to the window, MIDI,
    // profiler and input subsystems. They all have higher slots, so they are destroyed before the
    // settings they were given.
    std::unique_ptr<IOrbelConfig> m_config; // slot 2
    std::unique_ptr<IOrbelRandom> m_random; // slot 3
    std::unique_ptr<IOrbelSplash> m_splash; // slot 4
    std::unique_ptr<IOrbelWindow> m_window; // slot 5
    std::unique_ptr<IOrbelNotifier> m_notifier; // slot 6
    std::unique_ptr<IOrbelGDIPlus> m_gDIPlus; // slot 7
    std::unique_ptr<IOrbelWave> m_wave; // slot 8
    std::unique_ptr<IOrbelMP3> m_mP3; // slot 9
    std::unique_ptr<IOrbelMF> m_mF; // slot 10
    std::unique_ptr<IOrbelFFT> m_fFT; // slot 11
    std::unique_ptr<IOrbelInternet> m_internet; // slot 12
    std::unique_ptr<IOrbelMidi> m_midi; // slot 13
    std::unique_ptr<IOrbelClipboard> m_clipboard; // slot 14
    std::unique_ptr<IOrbelDragdrop> m_dragdrop; // slot 15
    std::unique_ptr<IOrbelDialog> m_dialog; // slot 16
    std::unique_ptr<IOrbelMessageBox> m_messageBox; // slot 17
    // Is handed the message box of slot 17, which is destroyed after it.
    std::unique_ptr<IOrbelProfiler> m_profiler; // slot 18
    std::unique_ptr<IOrbelRecorder> m_recorder; // slot 19
    std::unique_ptr<IOrbelInput> m_input; // slot 20
    std::unique_ptr<IOrbelWebcam> m_webcam; // slot 21
    std::unique_ptr<IOrbelARMarker> m_aRMarker; // slot 22
    std::unique_ptr<IOrbelKinect> m_kinect; // slot 23
    std::unique_ptr<IOrbelSound> m_sound; // slot 24
    std::unique_ptr<IOrbelGraphics> m_graphics; // slot 25
    std::unique_ptr<IOrbelShader> m_shader; // slot 26
    std::unique_ptr<IOrbelTexture> m_texture; // slot 27
    std::unique_ptr<IOrbelSprite> m_sprite; // slot 28
    std::unique_ptr<IOrbelFont> m_font; // slot 29
    // Is handed the sprite and font subsystems, slots 28 and 29, which outlive it.
    std::unique_ptr<IOrbelScreen> m_screen; // slot 30
    std::unique_ptr<IOrbelMesh> m_mesh; // slot 31
    std::unique_ptr<IOrbelRenderer> m_renderer; // slot 32
    std::unique_ptr<IOrbelScene> m_scene; // slot 33
    // Is handed sprites, fonts and input (slots 28, 29 and 20), so it has to stay above them in
    // the order.
    std::unique_ptr<IOrbelGUI> m_gUI; // slot 34
    std::unique_ptr<IOrbelAsset> m_asset; // slot 35
    std::unique_ptr<IOrbelAddon> m_addon; // slot 36
};

} // namespace orb
