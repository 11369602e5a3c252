// An application for the presentation tests: every frame the background and a "canvas" in the
// middle half of the client area, as big as the client area is now, so that a frame drawn for
// another size shows at once. It ends when the file "stop" appears in its folder.
//
// Environment:
//   PRESENT_APP_SIZEABLE=1   a frame the user can resize
//   PRESENT_APP_ICON=1       sets a green 16 × 16 window icon (scaled to 32 × 32)
//   PRESENT_APP_HOLD=1       writes the file "holding" when start-up has finished and waits for
//                            the file "go" before the first frame step (the splash stays up)

#include "Orbel.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

bool Flag(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && std::string(value) == "1";
}

} // namespace

void Main() {
    if (Flag("PRESENT_APP_HOLD")) {
        std::ofstream("holding") << ""; // start-up has finished
        while (!std::filesystem::exists("go")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    orb::Window::SetTitle(L"PresentApp");
    if (Flag("PRESENT_APP_ICON")) {
        orb::Window::SetIcon(orb::Image(16, 16, orb::Color(10, 200, 30, 255)));
    }
    if (Flag("PRESENT_APP_SIZEABLE")) {
        orb::Window::SetStyle(orb::WindowType::Sizeable);
    }
    orb::Graphics::SetBackground(orb::Color(200, 100, 50, 255));
    while (orb::System::Update()) {
        const orb::WindowState& state = orb::Window::GetState();
        const float w = static_cast<float>(state.clientWidth);
        const float h = static_cast<float>(state.clientHeight);
        orb::Graphics2D::DrawRect(orb::RectF{w / 4, h / 4, w / 2, h / 2}, orb::Color(40, 160, 220, 255));
        if (std::filesystem::exists("stop")) {
            orb::System::Exit();
        }
    }
}
