// A small application on the engine that asks for a dialog from `Main` and writes what came
// back, and which input the frames after it saw, to "dialog_app_result.txt".
//
// Environment: DIALOG_APP_ACTION=save | color

#include "Orbel.hpp"

#include <cstdlib>
#include <fstream>
#include <string>

void Main() {
    std::ofstream out("dialog_app_result.txt", std::ios::trunc);
    const char* action = std::getenv("DIALOG_APP_ACTION");
    const std::string what = action != nullptr ? action : "";
    for (int i = 0; i < 5 && orb::System::Update(); ++i) {
    }
    out << "asking" << std::endl;
    if (what == "save") {
        const std::vector<orb::FileFilter> filters{orb::FileFilter(orb::FileFilterKind::PNG),
                                                   orb::FileFilter(orb::FileFilterKind::BMP)};
        const auto path = orb::Dialog::GetSavePath(filters, L"名前をつけて保存");
        out << "path " << (path ? orb::WideToNarrow(*path) : std::string("none")) << std::endl;
    } else if (what == "color") {
        const orb::Color c = orb::Dialog::GetColor(orb::Color(10, 20, 30, 128));
        out << "color " << int(c.r) << ' ' << int(c.g) << ' ' << int(c.b) << ' ' << int(c.a) << std::endl;
    }
    // The frames after the dialog: no button or key pressed meanwhile may show up.
    int pressedFrames = 0;
    for (int i = 0; i < 30 && orb::System::Update(); ++i) {
        if (orb::Input::MouseL.pressed() || orb::Input::MouseL.clicked() || orb::AnyKey::Clicked()) {
            ++pressedFrames;
        }
    }
    out << "pressed frames " << pressedFrames << std::endl;
}
