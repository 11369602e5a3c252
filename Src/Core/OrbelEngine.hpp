#pragma once

#include <memory>

namespace orb {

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
// reverse slot order. While it exists its address is published process-wide, and every
// engine function reaches its subsystem through one of the static accessors below (null
// when no engine object exists, as in unit tests of a single subsystem).
class OrbelEngine {
public:
    OrbelEngine();
    ~OrbelEngine();
    OrbelEngine(const OrbelEngine&) = delete;
    OrbelEngine& operator=(const OrbelEngine&) = delete;

    static OrbelEngine* Instance();

    static IOrbelLogger* GetLogger();
    static IOrbelSystem* GetSystem();
    static IOrbelConfig* GetConfig();
    static IOrbelRandom* GetRandom();
    static IOrbelSplash* GetSplash();
    static IOrbelWindow* GetWindow();
    static IOrbelNotifier* GetNotifier();
    static IOrbelGDIPlus* GetGDIPlus();
    static IOrbelWave* GetWave();
    static IOrbelMP3* GetMP3();
    static IOrbelMF* GetMF();
    static IOrbelFFT* GetFFT();
    static IOrbelInternet* GetInternet();
    static IOrbelMidi* GetMidi();
    static IOrbelClipboard* GetClipboard();
    static IOrbelDragdrop* GetDragdrop();
    static IOrbelDialog* GetDialog();
    static IOrbelMessageBox* GetMessageBox();
    static IOrbelProfiler* GetProfiler();
    static IOrbelRecorder* GetRecorder();
    static IOrbelInput* GetInput();
    static IOrbelWebcam* GetWebcam();
    static IOrbelARMarker* GetARMarker();
    static IOrbelKinect* GetKinect();
    static IOrbelSound* GetSound();
    static IOrbelGraphics* GetGraphics();
    static IOrbelShader* GetShader();
    static IOrbelTexture* GetTexture();
    static IOrbelSprite* GetSprite();
    static IOrbelFont* GetFont();
    static IOrbelScreen* GetScreen();
    static IOrbelMesh* GetMesh();
    static IOrbelRenderer* GetRenderer();
    static IOrbelScene* GetScene();
    static IOrbelGUI* GetGUI();
    static IOrbelAsset* GetAsset();
    static IOrbelAddon* GetAddon();

private:
    friend struct OrbelEngineAccess;
    static OrbelEngine* s_instance;
    void destroySlots();

    std::unique_ptr<IOrbelLogger> m_logger; // slot 0
    std::unique_ptr<IOrbelSystem> m_system; // slot 1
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
    std::unique_ptr<IOrbelScreen> m_screen; // slot 30
    std::unique_ptr<IOrbelMesh> m_mesh; // slot 31
    std::unique_ptr<IOrbelRenderer> m_renderer; // slot 32
    std::unique_ptr<IOrbelScene> m_scene; // slot 33
    std::unique_ptr<IOrbelGUI> m_gUI; // slot 34
    std::unique_ptr<IOrbelAsset> m_asset; // slot 35
    std::unique_ptr<IOrbelAddon> m_addon; // slot 36
};

} // namespace orb
