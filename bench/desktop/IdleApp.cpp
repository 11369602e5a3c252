// A bare engine application that draws the same small scene every frame until it is stopped:
// the engine's own cost while nothing changes.

#include "Orbel.hpp"

void Main() {
    while (orb::System::Update()) {
        orb::Graphics2D::DrawRect(orb::RectF{10, 10, 20, 20}, orb::Color(0, 0, 255, 255));
    }
}
