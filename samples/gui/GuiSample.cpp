// The GUI sample: one panel with every widget, over a surface the program paints on with the left
// mouse button (a click on the panel never paints). While P is held a console line is shown.
//
//   gui_sample [--frames N] [--state FILE]
//     --frames N    ends by itself after N frames
//     --state FILE  writes the widgets' places and every change of their state to FILE, one line
//                   each, as the frames go ("place NAME x y w h", "FRAME EVENT ...")
#include "Orbel.hpp"

#include <cstdio>
#include <fstream>
#include <exception>
#include <map>
#include <string>
#include <vector>

using namespace orb;

namespace {

struct Options {
    int frames = -1;
    std::wstring statePath;
};

// A count given as an argument of its own: the engine makes every argument that does not start
// with "-" an absolute path, so the number is the path's last part.
int Count(const std::wstring& argument) {
    const std::wstring digits = argument.substr(argument.find_last_of(L'/') + 1);
    try {
        return std::stoi(digits);
    } catch (const std::exception&) {
        return -1;
    }
}

Options ReadOptions() {
    Options options;
    const std::vector<std::wstring>& args = System::Arguments();
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == L"--frames") {
            options.frames = Count(args[i + 1]);
        } else if (args[i] == L"--state") {
            options.statePath = args[i + 1];
        }
    }
    return options;
}

// The state file: widget places when they change, and the frame's events.
class StateFile {
public:
    explicit StateFile(const std::wstring& path) {
        if (!path.empty()) {
            m_out.open(WideToNarrow(path), std::ios::trunc);
        }
    }
    void place(const std::string& name, const Rect& r) {
        auto& known = m_places[name];
        if (m_out && !(known == r)) {
            known = r;
            m_out << "place " << name << ' ' << r.x << ' ' << r.y << ' ' << r.w << ' ' << r.h << '\n';
        }
    }
    void event(int frame, const std::string& text) {
        if (m_out) {
            m_out << frame << ' ' << text << '\n';
        }
    }
    void flush() {
        if (m_out) {
            m_out.flush();
        }
    }

private:
    std::ofstream m_out;
    std::map<std::string, Rect> m_places;
};

std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    return buffer;
}

Image Checker() {
    Image image(16, 16);
    for (std::int32_t y = 0; y < 16; ++y) {
        for (std::int32_t x = 0; x < 16; ++x) {
            const bool light = ((x / 4) + (y / 4)) % 2 == 0;
            image[static_cast<std::size_t>(y)][x] = light ? Color(230, 230, 230, 255) : Color(120, 120, 120, 255);
        }
    }
    return image;
}

const Color kPalette[] = {Color(0, 0, 0, 255),     Color(255, 255, 255, 255), Color(220, 50, 47, 255),
                          Color(133, 153, 0, 255), Color(38, 139, 210, 255),  Color(181, 137, 0, 255),
                          Color(211, 54, 130, 255), Color(42, 161, 152, 255)};

} // namespace

void Main() {
    const Options options = ReadOptions();
    StateFile state(options.statePath);
    Window::SetTitle(L"Orbel GUI sample");
    Graphics::SetBackground(Color(70, 96, 120, 255));
    const orb::Texture checker(Checker());

    bool grid = false;
    bool preview = true;
    std::int32_t tool = 0;
    std::int32_t pen = 10;
    double opacity = 1.0;
    int swatch = 0;
    bool checkerChosen = false;
    bool wantsMouse = false;
    bool wantsKeyboard = false;
    std::vector<Point> dots;
    const std::pair<Key, int> programKeys[] = {
        {Input::KeySpace, 0x20}, {Input::KeyEnter, 0x0D}, {Input::KeyTab, 0x09},  {Input::KeyLeft, 0x25},
        {Input::KeyUp, 0x26},    {Input::KeyRight, 0x27}, {Input::KeyDown, 0x28}, {Input::KeyHome, 0x24},
        {Input::KeyEnd, 0x23},   {Key('P'), 'P'}};

    int frame = 0;
    bool scaleWritten = false;
    while (System::Update()) {
        ++frame;
        if (options.frames >= 0 && frame > options.frames) {
            break;
        }
        // The program's own input first: the GUI has already taken what is its own.
        if (Input::MouseL.clicked()) {
            const Point p = Mouse::Pos();
            state.event(frame, "program-click " + std::to_string(p.x) + " " + std::to_string(p.y));
        }
        if (Input::MouseL.pressed()) {
            dots.push_back(Mouse::Pos());
        }
        for (const auto& [key, code] : programKeys) {
            if (key.clicked()) {
                state.event(frame, "program-key " + std::to_string(code));
            }
        }
        if (Key('P').pressed()) {
            Console::Print(L"コンソール: P が押されています");
            Console::Print(L"2 行目");
        }
        for (const Point& p : dots) {
            Graphics2D::DrawRect(RectF{p.x - 2.0, p.y - 2.0, 4.0, 4.0}, kPalette[swatch]);
        }

        GUI::BeginPanel(L"sample", Point{16, 48});
        GUI::Text(L"Orbel GUI サンプル");
        state.place("title", GUI::LastWidgetRect());
        GUI::NewLine();
        if (GUI::Button(L"保存")) {
            state.event(frame, "click save");
        }
        state.place("save", GUI::LastWidgetRect());
        if (GUI::Button(L"開く")) {
            state.event(frame, "click open");
        }
        state.place("open", GUI::LastWidgetRect());
        GUI::NewLine();
        if (GUI::CheckBox(L"グリッド", grid)) {
            state.event(frame, std::string("check grid ") + (grid ? "1" : "0"));
        }
        state.place("grid", GUI::LastWidgetRect());
        if (GUI::Toggle(L"プレビュー", preview)) {
            state.event(frame, std::string("toggle preview ") + (preview ? "1" : "0"));
        }
        state.place("preview", GUI::LastWidgetRect());
        GUI::NewLine();
        const std::pair<const wchar_t*, const char*> tools[] = {
            {L"鉛筆", "pencil"}, {L"消しゴム", "eraser"}, {L"塗りつぶし", "fill"}};
        for (std::int32_t i = 0; i < 3; ++i) {
            if (GUI::RadioButton(tools[i].first, tool, i)) {
                state.event(frame, "radio tool " + std::to_string(tool));
            }
            state.place(tools[i].second, GUI::LastWidgetRect());
        }
        GUI::NewLine();
        // A label of its own before a slider without one (the slider's rectangle is then its track
        // and value).
        GUI::Text(L"ペン");
        if (GUI::Slider(L"", pen, 1, 100, L"pen")) {
            state.event(frame, "slider pen " + std::to_string(pen));
        }
        state.place("pen", GUI::LastWidgetRect());
        GUI::NewLine();
        if (GUI::Slider(L"不透明度", opacity, 0.0, 1.0)) {
            state.event(frame, "slider opacity " + Number(opacity));
        }
        state.place("opacity", GUI::LastWidgetRect());
        GUI::HorizontalRule();
        for (int i = 0; i < 8; ++i) {
            if (GUI::Texture(kPalette[i], Vec2{}, !checkerChosen && swatch == i, L"swatch")) {
                swatch = i;
                checkerChosen = false;
                state.event(frame, "swatch " + std::to_string(i));
            }
            state.place("swatch" + std::to_string(i), GUI::LastWidgetRect());
        }
        GUI::Space();
        if (GUI::Texture(checker, Vec2{24.0, 24.0}, checkerChosen, L"checker")) {
            checkerChosen = true;
            state.event(frame, "texture checker");
        }
        state.place("checker", GUI::LastWidgetRect());
        GUI::NewLine();
        GUI::BeginDisabled(!grid);
        if (GUI::Button(L"グリッドの設定")) {
            state.event(frame, "click gridsettings");
        }
        state.place("gridsettings", GUI::LastWidgetRect());
        GUI::EndDisabled();
        GUI::Text(L"ペンの太さ: " + std::to_wstring(pen));
        GUI::EndPanel();
        state.place("panel", GUI::PanelRect(L"sample"));
        if (!scaleWritten) {
            scaleWritten = true;
            state.event(frame, "scale " + Number(GUI::Scale()));
        }

        if (GUI::WantsMouse() != wantsMouse) {
            wantsMouse = GUI::WantsMouse();
            state.event(frame, std::string("wants-mouse ") + (wantsMouse ? "1" : "0"));
        }
        if (GUI::WantsKeyboard() != wantsKeyboard) {
            wantsKeyboard = GUI::WantsKeyboard();
            state.event(frame, std::string("wants-keyboard ") + (wantsKeyboard ? "1" : "0"));
        }
        state.flush();
    }
}
