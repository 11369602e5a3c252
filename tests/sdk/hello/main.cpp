/*
 * Draws a rectangle and a greeting each pass until Update returns false.
 */
#include "Orbel.hpp"
using namespace orb;

void Main() {
    const Font font(24);
    while (System::Update()) {
        Graphics2D::DrawRect({40, 40, 200, 120}, Color(40, 120, 220, 255));
        font.draw(L"Hello, Orbel", 48, 180);
    }
}
