// A window with a picture and text: the smallest program that shows something of its own.
//   sample_hello [--frames=N]

#include "Orbel.hpp"

#include <string>

using namespace orb;

namespace {

// The frame count after which the sample quits by itself (--frames=N); 0: never.
std::int32_t FramesToRun() {
    for (const std::wstring& argument : System::Arguments()) {
        if (argument.rfind(L"--frames=", 0) == 0) {
            return std::stoi(argument.substr(9));
        }
    }
    return 0;
}

} // namespace

void Main() {
    const std::int32_t frames = FramesToRun();
    Window::SetTitle(L"Hello");
    Graphics::SetBackground(Color(24, 32, 48, 255));
    const Texture picture(L"engine/icon.png"); // paths are relative to the program's folder
    const Font title(32);
    const Font small(16);
    while (System::Update()) {
        const WindowState& window = Window::GetState();
        picture.drawAt(window.clientWidth / 2.0, window.clientHeight / 2.0 - 40.0);
        title.drawCenter(L"Hello, Orbel", window.clientWidth / 2.0, window.clientHeight / 2.0 + 90.0);
        small.draw(L"Escape quits", 12, window.clientHeight - 28.0, Color(160, 170, 190, 255));
        if (frames > 0 && System::FrameCount() >= frames) {
            System::Exit();
        }
    }
}
