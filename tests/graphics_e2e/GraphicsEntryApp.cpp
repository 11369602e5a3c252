// An application on the engine's program entry: a grey background, a blue square at (10, 10)
// of 20 × 20 pixels, a screenshot to "frame.png" at frame 5, and the end at frame 8.

#include "Orbel.hpp"

void Main() {
    orb::Graphics::SetBackground(orb::Color(200, 100, 50, 255));
    int frame = 0;
    while (orb::System::Update()) {
        ++frame;
        orb::Graphics2D::DrawRect(orb::RectF{10, 10, 20, 20}, orb::Color(0, 0, 255, 255));
        if (frame == 5) {
            orb::Graphics::SaveScreenshot(L"frame.png");
        }
        if (frame == 8) {
            orb::System::Exit();
        }
    }
}
