// Tessel: a pixel editor for one 128 × 128 picture.

#include "CanvasView.hpp"
#include "EditHistory.hpp"
#include "PlacementFollower.hpp"
#include "SaveFlow.hpp"

#include "Orbel.hpp"

using namespace orb;

namespace {

const Color kCanvasWhite(255, 255, 255, 255);
const Color kBackgroundGrey(128, 128, 128, 255);
const Color kInitialPen(0, 0, 0, 255);

int Clicked(const Key& key) { return key.clicked() ? 1 : 0; }

struct Editor {
    // Declared so that leaving Main releases the texture first, then the history, then the
    // canvas (members go in reverse order); the font outlives the editor.
    Image canvas{tessel::CanvasView::CanvasSize, tessel::CanvasView::CanvasSize, kCanvasWhite};
    tessel::EditHistory history;
    tessel::CanvasView view;
    DynamicTexture texture{canvas};
    Color penColor = kInitialPen;
    bool strokeActive = false;
    tessel::PlacementFollower placement;

    void refresh() { texture.fill(canvas); }

    // One frame of input, painting and drawing; false when the frame loop should end.
    bool frame() {
        const WindowState window = Window::GetState();

        view.changeZoom(Clicked(Input::KeyUp), Clicked(Input::KeyDown));
        view.changePen(Clicked(Input::KeyLeft), Clicked(Input::KeyRight));

        if (Key('R').clicked()) {
            canvas.mirror();
            refresh();
        }
        if (Key('F').clicked()) {
            canvas.flip();
            refresh();
        }
        if (Key('D').clicked()) {
            view.centre = tessel::WindowCentre(window.clientWidth, window.clientHeight);
            placement.viewMovedByUser();
        }
        if ((Input::KeyControl + Key('C')).clicked()) {
            penColor = Dialog::GetColor(penColor);
        }
        if ((Input::KeyControl + Key('S')).clicked()) {
            tessel::SaveCanvas(canvas);
        }
        if ((Input::KeyControl + Key('Z')).clicked() && history.stepBack(canvas)) {
            refresh();
        }
        if ((Input::KeyControl + Key('Y')).clicked() && history.stepForward(canvas)) {
            refresh();
        }

        paint();

        // Maximizing or restoring re-centres the canvas on the new client size.
        if (placement.update(window.maximized, window.clientWidth, window.clientHeight)) {
            view.centre = tessel::WindowCentre(window.clientWidth, window.clientHeight);
        }
        if (Input::MouseR.pressed()) {
            const Point delta = Mouse::Delta();
            view.centre.x += delta.x;
            view.centre.y += delta.y;
            if (delta.x != 0 || delta.y != 0) {
                placement.viewMovedByUser();
            }
        }

        texture.scale(view.zoom).drawAt(view.centre.x, view.centre.y, kCanvasWhite);
        return System::Update();
    }

    // Paints from the previous to the current cursor position while the left button is down
    // over the canvas, and records a snapshot when the stroke ends.
    void paint() {
        bool paintedThisFrame = false;
        const Point now = Mouse::Pos();
        if (Input::MouseL.pressed() && tessel::Contains(view.canvasRect(), now)) {
            const Point from = Input::MouseL.clicked() ? now : Mouse::PreviousPos();
            Line(view.toCanvas(from), view.toCanvas(now)).paint(canvas, view.penSize, penColor);
            refresh();
            strokeActive = true;
            paintedThisFrame = true;
        }
        if ((paintedThisFrame || strokeActive) && Input::MouseL.released()) {
            strokeActive = false;
            history.record(canvas);
        }
    }
};

} // namespace

void Main() {
    Window::SetTitle(L"Tessel");
    Window::SetStyle(WindowType::Sizeable);
    Graphics::SetBackground(kBackgroundGrey);
    const Font font(15, Typeface(0));

    Editor editor;
    const WindowState& window = Window::GetState();
    editor.view.centre = tessel::WindowCentre(window.clientWidth, window.clientHeight);

    SamplerState pointSampling;
    pointSampling.filter = D3D11_FILTER_MIN_MAG_MIP_POINT;
    pointSampling.address = D3D11_TEXTURE_ADDRESS_WRAP;
    Graphics2D::SetSamplerState(pointSampling, 0);

    if (!System::Update()) {
        return;
    }
    while (editor.frame()) {
    }
}
