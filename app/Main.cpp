// Tessel: a pixel editor for one picture, a new one 128 × 128 opaque white.

#include "CanvasView.hpp"
#include "EditHistory.hpp"
#include "OpenFlow.hpp"
#include "PictureFile.hpp"
#include "PlacementFollower.hpp"
#include "RecoveryCopy.hpp"
#include "SaveFlow.hpp"

#include "Orbel.hpp"

#include <optional>

using namespace orb;

namespace {

const Color kCanvasWhite(255, 255, 255, 255);
const Color kBackgroundGrey(128, 128, 128, 255);
const Color kInitialPen(0, 0, 0, 255);

// The events that end Tessel only once unsaved work has been asked about.
constexpr std::int32_t kQuitEvents = ExitEvent::CloseButton | ExitEvent::EscapeKey;
constexpr std::int32_t kHistoryDroppedLogKey = 0x7E55E0;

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
    tessel::PictureFile file;
    std::wstring shownTitle;
    std::uint64_t version = 0; // changes with every change of the canvas
    tessel::RecoveryCopy recovery{tessel::RecoveryFolder()};

    void refresh() {
        texture.fill(canvas);
        ++version;
    }

    void changed() {
        file.markChanged();
        showTitle();
    }

    void showTitle() {
        const std::wstring title = file.windowTitle();
        if (title != shownTitle) {
            Window::SetTitle(title);
            shownTitle = title;
        }
    }

    // A picture of another size gets a texture of its own and is centred in the window.
    void takePicture(Image picture) {
        const bool sameSize = picture.width() == canvas.width() && picture.height() == canvas.height();
        canvas = std::move(picture);
        view.setCanvasSize(static_cast<std::int32_t>(canvas.width()), static_cast<std::int32_t>(canvas.height()));
        if (sameSize) {
            refresh();
        } else {
            texture = DynamicTexture(canvas);
            ++version;
        }
        const WindowState& window = Window::GetState();
        view.centre = tessel::WindowCentre(window.clientWidth, window.clientHeight);
    }

    // Saves through the save dialog; true when the picture was written.
    bool save() {
        const auto saved = tessel::SaveCanvas(canvas, file.path());
        if (saved) {
            file.belongsTo(*saved);
            showTitle();
            recovery.remove();
        }
        return saved.has_value();
    }

    // True when the picture may be replaced or the program may end: nothing unsaved, or the
    // user said No, or Yes and the save succeeded.
    bool unsavedWorkSettled() {
        if (!file.changed()) {
            return true;
        }
        switch (Dialog::AskYesNoCancel(L"変更を保存しますか？", L"Tessel")) {
        case Dialog::Answer::Yes: return save();
        case Dialog::Answer::No: return true;
        default: return false;
        }
    }

    // Opens the picture at `path` in place of the current one, after asking about unsaved work.
    void open(const std::wstring& path) {
        if (!unsavedWorkSettled()) {
            return;
        }
        tessel::OpenedPicture opened = tessel::ReadPicture(path);
        if (opened.image.isEmpty()) {
            Dialog::ShowError(opened.refusal, tessel::OpenErrorCaption);
            return;
        }
        takePicture(std::move(opened.image));
        history.restart(canvas);
        file.belongsTo(path);
        showTitle();
        recovery.remove();
    }

    void recordSnapshot() {
        const std::size_t droppedBefore = history.droppedSteps();
        history.record(canvas);
        if (history.droppedSteps() != droppedBefore) {
            LogOnce(LogLevel::Info, kHistoryDroppedLogKey,
                    L"Tessel: 編集履歴のスナップショットが 256 MiB を超えたため、古い手順を捨てました。");
        }
    }

    // One frame of input, painting and drawing; false when the frame loop should end.
    bool frame() {
        if ((System::TakenExitEvents() & kQuitEvents) != 0 && unsavedWorkSettled()) {
            recovery.remove();
            return false;
        }
        const WindowState window = Window::GetState();

        view.changeZoom(Clicked(Input::KeyUp), Clicked(Input::KeyDown));
        view.changePen(Clicked(Input::KeyLeft), Clicked(Input::KeyRight));

        if (Key('R').clicked()) {
            canvas.mirror();
            refresh();
            changed();
        }
        if (Key('F').clicked()) {
            canvas.flip();
            refresh();
            changed();
        }
        if (Key('D').clicked()) {
            view.centre = tessel::WindowCentre(window.clientWidth, window.clientHeight);
            placement.viewMovedByUser();
        }
        if ((Input::KeyControl + Key('C')).clicked()) {
            penColor = Dialog::GetColor(penColor);
        }
        if ((Input::KeyControl + Key('S')).clicked()) {
            save();
        }
        if ((Input::KeyControl + Key('O')).clicked()) {
            if (const auto path = tessel::AskPictureToOpen()) {
                open(*path);
            }
        }
        for (const std::wstring& dropped : Dragdrop::TakeDroppedFiles()) {
            open(dropped);
            break; // one picture at a time: the first file dropped
        }
        if ((Input::KeyControl + Key('Z')).clicked() && history.stepBack(canvas)) {
            refresh();
            changed();
        }
        if ((Input::KeyControl + Key('Y')).clicked() && history.stepForward(canvas)) {
            refresh();
            changed();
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

        recovery.setSource(file.path());
        recovery.update(canvas, version, file.changed());
        const tessel::CanvasView::PictureOnScreen shown = view.pictureOnScreen();
        TextureRegion(texture, FloatRect{shown.uLeft, shown.vTop, shown.uRight, shown.vBottom}, shown.rect.w, shown.rect.h)
            .draw(shown.rect.x, shown.rect.y, kCanvasWhite);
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
            recordSnapshot();
            changed();
        }
    }

    // Copies left by runs that did not end normally are offered back one after another, the
    // newest first, as unsaved changes of the file each belonged to, until one is taken; each
    // one declined goes. One taken becomes this run's copy; the rest stay for a later start.
    void offerRecovery() {
        while (std::optional<tessel::LeftOverCopy> left = recovery.takeLeftOver()) {
            if (left->picture.isEmpty()) {
                continue;
            }
            if (Dialog::AskYesNo(L"前回保存されなかった作業が残っています。復元しますか？", L"Tessel") &&
                left->picture.width() <= tessel::MaxPictureSide && left->picture.height() <= tessel::MaxPictureSide) {
                takePicture(std::move(left->picture));
                history.restart(canvas);
                file.belongsTo(left->source);
                changed();
                recovery.setSource(file.path());
                if (recovery.writeNow(canvas, version)) {
                    left->discard();
                }
                return;
            }
            left->discard();
        }
    }

    // A picture named on the command line (the first argument that is not an option).
    void openArgument() {
        for (const std::wstring& argument : System::Arguments()) {
            if (!argument.empty() && argument.front() != L'-') {
                open(argument);
                return;
            }
        }
    }
};

} // namespace

void Main() {
    Window::SetTitle(L"Tessel");
    Window::SetStyle(WindowType::Sizeable);
    Graphics::SetBackground(kBackgroundGrey);
    const Font font(15, Typeface(0));
    System::TakeOverExitEvents(kQuitEvents);

    Editor editor;
    editor.shownTitle = L"Tessel";
    const WindowState& window = Window::GetState();
    editor.view.centre = tessel::WindowCentre(window.clientWidth, window.clientHeight);

    SamplerState pointSampling;
    pointSampling.filter = D3D11_FILTER_MIN_MAG_MIP_POINT;
    pointSampling.address = D3D11_TEXTURE_ADDRESS_WRAP;
    Graphics2D::SetSamplerState(pointSampling, 0);

    if (!System::Update()) {
        return;
    }
    editor.offerRecovery();
    editor.openArgument();
    while (editor.frame()) {
    }
}
