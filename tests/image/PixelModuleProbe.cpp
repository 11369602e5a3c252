// Resamples and paints a line twice in a program whose pixel module may be missing or of
// another build (PixelModuleTest runs a copy of it beside an engine folder of its own), and
// prints what came of each, and every notice meant for the user.

#include "Image/PixelModuleNotice.hpp"
#include "Orbel/Image.hpp"
#include "Orbel/Text.hpp"

#include <cstdio>

namespace {

int g_notices = 0;

void Record(const std::wstring& text) {
    ++g_notices;
    std::printf("notice: %s\n", orb::WideToNarrow(text).c_str());
}

} // namespace

int main() {
    orb::SetPixelModuleNotice(&Record);
    const orb::Color white(255, 255, 255, 255);
    const orb::Image blank(8, 8, white);
    orb::Image picture = blank;
    for (int round = 0; round < 2; ++round) {
        std::printf("resized: %s\n", picture.resized(4, 4).isEmpty() ? "nothing" : "made");
        orb::Line(0, 0, 7, 7).paint(picture, 1, orb::Color(0, 0, 0, 255));
        std::printf("painted: %s\n", picture == blank ? "nothing" : "line");
    }
    std::printf("notices: %d\n", g_notices);
    return 0;
}
