// Draws a known picture every frame: the background colour and a 16 × 16 pattern drawn four
// times magnified at (8, 8) with point sampling.
//
// Environment:
//   PROFILER_APP_SHOT=n    at frame n, Graphics::SaveScreenshot("shot_api.png")
//   PROFILER_APP_CHURN=1   create and release one texture in every frame
//   PROFILER_APP_FRAMES=n  end after n frames (default: when the file "quit" appears)
// On leaving the loop it writes the number of frames run to "frames.txt".
#include "Orbel.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::atoi(v) : fallback;
}

} // namespace

void Main() {
    using namespace orb;
    const int shotAt = EnvInt("PROFILER_APP_SHOT", -1);
    const bool churn = EnvInt("PROFILER_APP_CHURN", 0) != 0;
    const int frames = EnvInt("PROFILER_APP_FRAMES", 3000);

    Window::SetTitle(L"ProfilerTest");
    Graphics::SetBackground(Color(10, 20, 30, 255));
    SamplerState point;
    point.filter = D3D11_FILTER_MIN_MAG_MIP_POINT;
    Graphics2D::SetSamplerState(point, 0);

    Image pattern(16, 16);
    for (std::uint32_t y = 0; y < 16; ++y) {
        for (std::uint32_t x = 0; x < 16; ++x) {
            pattern[y][x] = Color(static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 200, 255);
        }
    }
    const Texture texture(pattern);

    int frame = 0;
    while (System::Update()) {
        ++frame;
        if (churn) {
            Texture temporary(pattern); // created and released within the frame
        }
        texture.scale(4).draw(8, 8);
        if (frame == shotAt) {
            Graphics::SaveScreenshot(L"shot_api.png");
        }
        if (frame >= frames || std::filesystem::exists("quit")) {
            break;
        }
    }
    std::ofstream("frames.txt") << frame << '\n';
}
