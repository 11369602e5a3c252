// A small application on the engine for the black-box tests: it runs frames until the engine
// ends the loop and records what it saw, one line per event, in "runtime_app_trace.txt".
//
// Environment:
//   RUNTIME_TEST_APP_FRAMES=n      call System::Exit() after n frames (default: run until an exit event)
//   RUNTIME_TEST_APP_STYLE=n       set the window style (1, 3, 7) before the first frame
//   RUNTIME_TEST_APP_MAXIMIZE=n    maximize at frame n
//   RUNTIME_TEST_APP_TRACE_KEYS=1  trace the key, mouse and wheel states of every frame
//   RUNTIME_TEST_APP_HOLD=path     before the first frame step, create path + ".held" and wait
//                                  until the test creates path
//   RUNTIME_TEST_APP_RESTYLE=n     at frame n set the style given by RUNTIME_TEST_APP_RESTYLE_TYPE
//   RUNTIME_TEST_APP_RESTYLE_AFTER_GROWTH=k
//                                  restyle k frames after the window is first seen maximized and
//                                  larger than at the first frame (RUNTIME_TEST_APP_RESTYLE stays
//                                  the latest frame), and end the run 20 frames after restyling
#include "Orbel.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::atoi(v) : fallback;
}

} // namespace

void Main() {
    std::ofstream trace("runtime_app_trace.txt", std::ios::trunc);
    auto line = [&](const std::string& text) {
        trace << text << '\n';
        trace.flush();
    };

    const int frames = EnvInt("RUNTIME_TEST_APP_FRAMES", -1);
    const int style = EnvInt("RUNTIME_TEST_APP_STYLE", 0);
    const int maximizeAt = EnvInt("RUNTIME_TEST_APP_MAXIMIZE", -1);
    const bool traceKeys = EnvInt("RUNTIME_TEST_APP_TRACE_KEYS", 0) != 0;

    const char* hold = std::getenv("RUNTIME_TEST_APP_HOLD");
    const int restyleAt = EnvInt("RUNTIME_TEST_APP_RESTYLE", -1);
    const int restyleType = EnvInt("RUNTIME_TEST_APP_RESTYLE_TYPE", 3);
    const int restyleAfterGrowth = EnvInt("RUNTIME_TEST_APP_RESTYLE_AFTER_GROWTH", -1);
    int firstWidth = 0;
    int firstHeight = 0;
    int restyleFrame = restyleAt;
    bool grown = false;
    int lastFrame = frames;
    if (style != 0) {
        orb::Window::SetStyle(static_cast<orb::WindowType>(style));
    }
    line("main started");
    if (hold != nullptr && *hold != '\0') {
        std::ofstream(std::string(hold) + ".held").put('1');
        while (!std::ifstream(hold)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        line("hold over");
    }
    int frame = 0;
    while (orb::System::Update()) {
        ++frame;
        const orb::WindowState& s = orb::Window::GetState();
        char buf[512];
        std::snprintf(buf, sizeof buf, "frame %d client %dx%d max %d min %d focus %d type %d", frame, s.clientWidth,
                      s.clientHeight, s.maximized ? 1 : 0, s.minimized ? 1 : 0, s.focused ? 1 : 0, s.windowType);
        line(buf);
        if (frame == 1) {
            firstWidth = s.clientWidth;
            firstHeight = s.clientHeight;
        }
        if (restyleAfterGrowth >= 0 && !grown && frame > maximizeAt && s.maximized && s.clientWidth > firstWidth &&
            s.clientHeight > firstHeight) {
            grown = true;
            restyleFrame = std::min(restyleFrame, frame + restyleAfterGrowth);
        }
        if (traceKeys) {
            std::string keys;
            for (int code = 1; code < 256; ++code) {
                const orb::Key key{code};
                if (key.clicked())
                    keys += " C" + std::to_string(code);
                if (key.pressed())
                    keys += " P" + std::to_string(code);
                if (key.released())
                    keys += " R" + std::to_string(code);
            }
            if (orb::KeyCombination(orb::Input::KeyControl, orb::Key('c')).clicked()) {
                keys += " CtrlC";
            }
            const orb::Point pos = orb::Mouse::Pos();
            std::snprintf(buf, sizeof buf, "input %d wheel %d hwheel %d pos %d,%d delta %d,%d%s", frame,
                          orb::Mouse::Wheel(), orb::Mouse::HorizontalWheel(), pos.x, pos.y, orb::Mouse::Delta().x,
                          orb::Mouse::Delta().y, keys.c_str());
            line(buf);
            const std::wstring typed = orb::TypedText();
            if (!typed.empty()) {
                std::string hex;
                for (wchar_t c : typed) {
                    hex += " " + std::to_string(static_cast<unsigned>(c));
                }
                line("text " + std::to_string(frame) + hex);
            }
        }
        if (frame == maximizeAt) {
            orb::Window::Maximize();
            line("maximize requested");
        }
        if (frame == restyleFrame) {
            orb::Window::SetStyle(static_cast<orb::WindowType>(restyleType));
            const orb::WindowState& after = orb::Window::GetState();
            std::snprintf(buf, sizeof buf, "restyled max %d type %d at %d", after.maximized ? 1 : 0, after.windowType,
                          frame);
            line(buf);
            if (restyleAfterGrowth >= 0) {
                lastFrame = frame + 20;
            }
        }
        if (lastFrame >= 0 && frame >= lastFrame) {
            orb::System::Exit();
        }
    }
    line("main ended");
}
