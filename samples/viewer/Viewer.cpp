// A picture viewer: opens a picture named on the command line, chosen with Ctrl+O or dropped on
// the window; the wheel zooms around the cursor, the right button drags the view, 0 fits the
// picture to the window, Ctrl+S saves a copy in the format its name's extension gives.
//   sample_viewer [picture] [--frames=N]

#include "Orbel.hpp"

#include <algorithm>
#include <cmath>
#include <string>

using namespace orb;

namespace {

// Gives the number after the first "--frames=" argument; 0 means that the viewer runs until it is
// closed.
std::int32_t FramesToRun() {
    for (const std::wstring& argument : System::Arguments()) {
        if (argument.rfind(L"--frames=", 0) == 0) {
            return std::stoi(argument.substr(9));
        }
    }
    return 0;
}

// The picture shown and its view. open() replaces image, texture and path together: image supplies
// the size and the data to save, texture is what gets drawn. A picture point p appears in the
// window at offset + p * zoom.
struct Viewer {
    Texture texture;
    std::wstring path;
    Image image;
    double zoom = 1.0;
    Vec2 offset; // the picture's top left in the window

    void fit() {
        const WindowState& window = Window::GetState();
        if (image.isEmpty()) {
            return;
        }
        // The smaller ratio lets both sides fit within 90 % of the window. A 2000 x 600 picture in
        // a 1000 x 600 client area gives min(0.45, 0.9) = 0.45 and the offset (50, 165). The
        // limits of zoomAround() do not apply here.
        zoom = std::min(window.clientWidth * 0.9 / image.width(), window.clientHeight * 0.9 / image.height());
        offset = {(window.clientWidth - image.width() * zoom) / 2.0, (window.clientHeight - image.height() * zoom) / 2.0};
    }

    void open(const std::wstring& file) {
        // Loaded into a local first, so a file that fails to open leaves the current picture and
        // view untouched.
        Image opened(file);
        if (opened.isEmpty()) {
            Dialog::ShowError(L"This file could not be opened as a picture:\n" + file, L"Viewer");
            return;
        }
        image = std::move(opened);
        // Must be built from the member, since the move above has emptied the local of its
        // contents.
        texture = Texture(image);
        path = file;
        Window::SetTitle(path + L" - Viewer");
        fit();
    }

    // Saves the picture itself, without the zoom or offset. A dialog that gives no path ends it
    // silently; only a failed save shows an error.
    void saveAs() {
        if (image.isEmpty()) {
            return;
        }
        const auto target = Dialog::GetSavePath({FileFilter(FileFilterKind::PNG), FileFilter(FileFilterKind::BMP)},
                                                L"Save a copy", path);
        if (target && !image.save(*target)) {
            Dialog::ShowError(L"The copy could not be saved:\n" + *target, L"Viewer");
        }
    }

    // Zooms by `factor`, keeping the picture's point under the cursor where it is.
    void zoomAround(const Point& cursor, double factor) {
        const double next = std::clamp(zoom * factor, 1.0 / 16.0, 64.0);
        // Uses the old zoom, so zoom may change only after both offsets. With the cursor at 100,
        // offset 20 and zoom going from 1 to 1.25, the offset becomes 100 - 80 * 1.25 = 0, and
        // picture point 80 is still at 100. At a zoom limit, next equals zoom and nothing moves.
        offset.x = cursor.x - (cursor.x - offset.x) * next / zoom;
        offset.y = cursor.y - (cursor.y - offset.y) * next / zoom;
        zoom = next;
    }
};

} // namespace

void Main() {
    const std::int32_t frames = FramesToRun();
    Window::SetTitle(L"Viewer");
    Graphics::SetBackground(Color(40, 40, 40, 255));
    const Font font(16);
    Viewer viewer;
    for (const std::wstring& argument : System::Arguments()) {
        // The first argument without a leading dash is the picture; later ones are ignored.
        if (argument.rfind(L"-", 0) != 0) {
            viewer.open(argument);
            break;
        }
    }
    while (System::Update()) {
        // Files are opened in turn, so the last readable one stays on view.
        for (const std::wstring& dropped : Dragdrop::TakeDroppedFiles()) {
            viewer.open(dropped);
        }
        if ((Input::KeyControl + Input::KeyO).clicked()) {
            if (const auto chosen = Dialog::GetOpenPath({FileFilter(FileFilterKind::AllImages)}, L"Open a picture")) {
                viewer.open(*chosen);
            }
        }
        if ((Input::KeyControl + Input::KeyS).clicked()) {
            viewer.saveAs();
        }
        if (Input::Key0.clicked()) {
            viewer.fit();
        }
        if (const std::int32_t steps = Mouse::Wheel(); steps != 0) {
            // The minus sign makes positive steps shrink the picture: 2 steps give a factor of
            // 0.64, -1 gives 1.25.
            viewer.zoomAround(Mouse::Pos(), std::pow(1.25, -steps));
        }
        if (Input::MouseR.pressed()) {
            viewer.offset.x += Mouse::Delta().x;
            viewer.offset.y += Mouse::Delta().y;
        }
        // The texture stays empty until the first successful open().
        if (!viewer.texture.isEmpty()) {
            viewer.texture.scale(viewer.zoom).draw(viewer.offset.x, viewer.offset.y);
            font.draw(std::to_wstring(viewer.image.width()) + L" x " + std::to_wstring(viewer.image.height()) + L"  " +
                          std::to_wstring(static_cast<int>(std::lround(viewer.zoom * 100))) + L" %",
                      8, 8);
        } else {
            font.draw(L"Ctrl+O opens a picture, or drop one here", 8, 8);
        }
        if (frames > 0 && System::FrameCount() >= frames) {
            System::Exit();
        }
    }
}
