// Input through the application window on the virtual display: key events as the window
// procedure hands them on, typed characters from real key presses, and the pointer the input
// subsystem starts from.

#include "Input/CInput.hpp"
#include "Platform/Sdl/KeyMapping.hpp"
#include "Platform/WindowSystem.hpp"

#include <gtest/gtest.h>

#include <SDL.h>
// After the test framework: the X headers it brings in define names the framework uses.
#include <SDL_syswm.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace orb {
namespace {

// What the window procedure was handed, and the input subsystem typed text goes to.
std::vector<platform::WindowEvent> g_events;
CInput* g_textTarget = nullptr;

void RecordingProcedure(const platform::WindowEvent& event) {
    g_events.push_back(event);
    if (event.type == platform::WindowEvent::Type::Text && g_textTarget != nullptr) {
        g_textTarget->addText(event.text);
    }
}

void DrainEvents() {
    while (platform::PumpOneEvent() == platform::PumpResult::Handled) {
    }
}

class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::InitVideo()) << SDL_GetError();
        window = platform::CreateAppWindow("Orbel App", 300, 260, 320, 240, 3);
        ASSERT_NE(window, nullptr);
        platform::ShowAppWindow(window);
        platform::SetWindowProcedure(&RecordingProcedure);
        DrainEvents();
        g_events.clear();
        platform::ClearKeyboardState();
    }
    void TearDown() override {
        g_textTarget = nullptr;
        platform::SetWindowProcedure(nullptr);
        if (window != nullptr) {
            platform::DestroyAppWindow(window);
        }
        DrainEvents();
        platform::QuitVideo();
    }

    SDL_Window* sdlWindow() const { return static_cast<SDL_Window*>(window); }

    std::string xWindowId() const {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(sdlWindow(), &info) == SDL_FALSE || info.subsystem != SDL_SYSWM_X11) {
            return {};
        }
        return std::to_string(info.info.x11.window);
    }

    // Serves the window's events as the window thread does until `done` holds (or a long while
    // has passed, so that a broken build fails instead of hanging).
    template <class Condition>
    bool serveUntil(Condition done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            DrainEvents();
            if (done()) {
                return true;
            }
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            platform::WaitForWindowWork();
        }
    }

    void* window = nullptr;
};

bool SawKeyUp(std::uint8_t code) {
    for (const platform::WindowEvent& e : g_events) {
        if (e.type == platform::WindowEvent::Type::KeyUp && e.virtualKey == code) {
            return true;
        }
    }
    return false;
}

// A key is released under the code it went down with, whatever the modifiers and lock keys are
// when it comes up; its repeats keep that code too.
TEST_F(WindowInput, AKeyGoesUpUnderTheCodeItWentDownWith) {
    struct Key {
        bool down;
        SDL_Keycode key;
        SDL_Scancode scan;
        Uint16 mods;
        bool repeat = false;
    };
    const Key ctrlDown{true, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL};
    const Key ctrlUp{false, SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0};
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::set<int> wentDown; // the codes the first snapshot reads down (sided modifiers as such)
    };
    const Case cases[] = {
        {"Ctrl+Pause, Ctrl released first",
         {ctrlDown, {true, SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LCTRL}, ctrlUp,
          {false, SDLK_PAUSE, SDL_SCANCODE_PAUSE, 0}},
         {0xA2, 0x03}},
        {"Pause, Ctrl pressed before its release",
         {{true, SDLK_PAUSE, SDL_SCANCODE_PAUSE, 0}, ctrlDown, {false, SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LCTRL},
          ctrlUp},
         {0x13, 0xA2}},
        {"Pause repeating after Ctrl went down",
         {{true, SDLK_PAUSE, SDL_SCANCODE_PAUSE, 0}, ctrlDown,
          {true, SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LCTRL, true},
          {false, SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LCTRL}, ctrlUp},
         {0x13, 0xA2}},
        {"keypad 8 with Num Lock, released after Num Lock went off",
         {{true, SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM}, {false, SDLK_KP_8, SDL_SCANCODE_KP_8, 0}},
         {0x68}},
        {"keypad 8 without Num Lock, released after Num Lock went on",
         {{true, SDLK_KP_8, SDL_SCANCODE_KP_8, 0}, {false, SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM}},
         {0x26}},
        {"keypad period with Num Lock, released without",
         {{true, SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM},
          {false, SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0}},
         {0x6E}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ClearKeyboardState();
        g_events.clear();
        for (const Key& k : c.keys) {
            SDL_Event event{};
            event.type = k.down ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.windowID = SDL_GetWindowID(sdlWindow());
            event.key.state = k.down ? SDL_PRESSED : SDL_RELEASED;
            event.key.repeat = k.repeat ? 1 : 0;
            event.key.keysym.sym = k.key;
            event.key.keysym.scancode = k.scan;
            event.key.keysym.mod = k.mods;
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }
        DrainEvents();

        std::set<int> expected;
        for (const int code : c.wentDown) {
            expected.insert(code);
            expected.insert(platform::GenericKeyCode(static_cast<std::uint8_t>(code)));
        }
        std::uint8_t keys[256];
        platform::ReadKeyboardState(keys);
        for (int code = 0; code < 256; ++code) {
            EXPECT_EQ(keys[code] != 0, expected.count(code) == 1) << "first snapshot, key 0x" << std::hex << code;
        }
        platform::ReadKeyboardState(keys);
        for (int code = 0; code < 256; ++code) {
            EXPECT_EQ(keys[code], 0) << "still down after its release: key 0x" << std::hex << code;
        }
        // The window procedure is told of each release under the code of its press.
        std::multiset<int> pressed;
        std::multiset<int> released;
        for (const platform::WindowEvent& e : g_events) {
            if (e.type == platform::WindowEvent::Type::KeyDown && !e.repeat) {
                pressed.insert(e.virtualKey);
            } else if (e.type == platform::WindowEvent::Type::KeyDown) {
                EXPECT_EQ(pressed.count(e.virtualKey), 1u) << "repeat under another code: " << int(e.virtualKey);
            } else if (e.type == platform::WindowEvent::Type::KeyUp) {
                released.insert(e.virtualKey);
            }
        }
        EXPECT_EQ(released, pressed);
    }
}

// Characters typed before the application has asked for any typed text are kept: the first
// snapshot after them hands them over.
TEST_F(WindowInput, CharactersTypedBeforeTextIsAskedForAreKept) {
    CInput input;
    g_textTarget = &input;
    const std::string id = xWindowId();
    ASSERT_FALSE(id.empty());
    int typed = -1;
    std::thread typist([&] { typed = std::system(("xdotool windowfocus --sync " + id + " key a b c").c_str()); });
    const bool served = serveUntil([] { return SawKeyUp('C'); });
    typist.join();
    ASSERT_EQ(typed, 0) << "xdotool failed";
    ASSERT_TRUE(served) << "the key presses did not reach the window";
    input.update();
    EXPECT_EQ(input.text(), L"abc");
}

// The input subsystem starts from where the pointer is: its first snapshot moves nothing.
TEST_F(WindowInput, TheFirstSnapshotStartsFromThePointersPlace) {
    // Outside the window, where the window thread reads the pointer's place itself every turn.
    SDL_WarpMouseGlobal(40, 30);
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(sdlWindow(), &wx, &wy);
    const Point expected{40 - wx, 30 - wy};

    CInput input;
    input.init(window);
    // A turn of the window thread before the first frame step.
    DrainEvents();
    platform::SamplePointer();
    input.update();
    EXPECT_EQ(input.mouse().clientPos, expected);
    EXPECT_EQ(input.mouse().previousClientPos, expected) << "the first snapshot moved the pointer";
}

} // namespace
} // namespace orb
