// Tessel: a pixel editor for one picture, a new one 128 × 128 opaque white.

#include "CanvasView.hpp"
#include "EditHistory.hpp"
#include "EndingSignals.hpp"
#include "OpenFlow.hpp"
#include "PictureFile.hpp"
#include "PlacementFollower.hpp"
#include "RecoveryCopy.hpp"
#include "SaveFlow.hpp"

#include "Orbel.hpp"

#include <mutex>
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
    // The editor's state belongs to the main thread, which holds this lock while it works and
    // lets it go while it waits (the frame step, dialogs and message boxes), so that the last
    // words of an ending signal can write the recovery copy even while a dialog is open.
    std::mutex stateMutex;
    std::unique_lock<std::mutex> stateHeld{stateMutex};

    // Runs `wait` (a frame step, a dialog) with the state lock let go.
    template <class Wait>
    auto waiting(Wait&& wait) {
        struct Relock {
            std::unique_lock<std::mutex>& held;
            ~Relock() { held.lock(); }
        };
        stateHeld.unlock();
        const Relock relock{stateHeld};
        return wait();
    }

    // Writes the picture, with the file it belongs to, into the recovery copy at once; false
    // when it could not be written.
    bool keepInRecoveryCopy() {
        recovery.setSource(file.path());
        return recovery.writeNow(canvas, version);
    }

    // Before the program ends by a signal (on a thread of the signal's own): unsaved work
    // goes into the recovery copy.
    void lastWords(int signal) {
        const std::lock_guard lock(stateMutex);
        if (file.changed()) {
            const bool kept = keepInRecoveryCopy();
            Log(LogLevel::Warning, L"Tessel: シグナル ", signal, L" で終了します。",
                kept ? L"保存されていない作業は復元用のコピーに残しました。" : L"復元用のコピーを書けませんでした。");
        } else {
            Log(LogLevel::Warning, L"Tessel: シグナル ", signal, L" で終了します。");
        }
    }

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
        const auto saved = waiting([this] { return tessel::SaveCanvas(canvas, file.path()); });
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
        switch (waiting([] { return Dialog::AskYesNoCancel(L"変更を保存しますか？", L"Tessel"); })) {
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
            waiting([&opened] { Dialog::ShowError(opened.refusal, tessel::OpenErrorCaption); });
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

    // Steps back or forward through the history; a step that leaves the picture as it is (the
    // picture just opened, or the first step back after a stroke) changes nothing.
    void stepThroughHistory(bool (tessel::EditHistory::*step)(Image&)) {
        const Image before = canvas;
        if ((history.*step)(canvas) && !(canvas == before)) {
            refresh();
            changed();
        }
    }

    // True when the program is to end: a quit event came and unsaved work is settled. The
    // work goes into the recovery copy first, in case the end comes before the answer (a
    // session that ends sends SIGKILL some time after SIGTERM).
    bool quitAsked() {
        if ((System::TakenExitEvents() & kQuitEvents) == 0) {
            return false;
        }
        if (file.changed()) {
            keepInRecoveryCopy();
        }
        if (!unsavedWorkSettled()) {
            return false;
        }
        recovery.remove();
        return true;
    }

    // One frame of input, painting and drawing; false when the frame loop should end.
    bool frame() {
        // Painting first: a stroke is unsaved work from its first pixel, for whatever else this
        // snapshot holds (a quit event, Ctrl+O, a drop).
        paint();
        if (quitAsked()) {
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
            penColor = waiting([this] { return Dialog::GetColor(penColor); });
        }
        if ((Input::KeyControl + Key('S')).clicked()) {
            save();
        }
        if ((Input::KeyControl + Key('O')).clicked()) {
            if (const auto path = waiting([] { return tessel::AskPictureToOpen(); })) {
                open(*path);
            }
        }
        for (const std::wstring& dropped : Dragdrop::TakeDroppedFiles()) {
            open(dropped);
            break; // one picture at a time: the first file dropped
        }
        if ((Input::KeyControl + Key('Z')).clicked()) {
            stepThroughHistory(&tessel::EditHistory::stepBack);
        }
        if ((Input::KeyControl + Key('Y')).clicked()) {
            stepThroughHistory(&tessel::EditHistory::stepForward);
        }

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
        TextureRegion(texture, FloatRect{shown.uLeft, shown.vTop, shown.uRight, shown.vBottom}, shown.rect.w,
                      shown.rect.h)
            .draw(shown.rect.x, shown.rect.y, kCanvasWhite);
        return waiting([] { return System::Update(); });
    }

    // Paints from the previous to the current cursor position while the left button is down
    // over the canvas, and records a snapshot when the stroke ends. The picture has changed
    // from the stroke's first painted pixel on.
    void paint() {
        bool paintedThisFrame = false;
        const Point now = Mouse::Pos();
        if (Input::MouseL.pressed() && tessel::Contains(view.canvasRect(), now)) {
            const Point from = Input::MouseL.clicked() ? now : Mouse::PreviousPos();
            Line(view.toCanvas(from), view.toCanvas(now)).paint(canvas, view.penSize, penColor);
            refresh();
            changed();
            strokeActive = true;
            paintedThisFrame = true;
        }
        if ((paintedThisFrame || strokeActive) && Input::MouseL.released()) {
            strokeActive = false;
            recordSnapshot();
            changed();
        }
    }

    // The next copy left by a run that did not end normally that can be offered (one that
    // decodes), or nothing.
    std::optional<tessel::LeftOverCopy> nextLeftOver() {
        while (std::optional<tessel::LeftOverCopy> left = recovery.takeLeftOver()) {
            if (!left->picture.isEmpty()) {
                return left;
            }
        }
        return std::nullopt;
    }

    // Copies left by runs that did not end normally are offered back one after another, the
    // newest first (`first`, then the rest), as unsaved changes of the file each belonged to,
    // until one is taken; each one declined goes. One taken becomes this run's copy; the rest
    // stay for a later start.
    void offerRecovery(std::optional<tessel::LeftOverCopy> first) {
        for (std::optional<tessel::LeftOverCopy> left = std::move(first); left; left = nextLeftOver()) {
            const bool yes = waiting(
                [] { return Dialog::AskYesNo(L"前回保存されなかった作業が残っています。復元しますか？", L"Tessel"); });
            if (yes && left->picture.width() <= tessel::MaxPictureSide &&
                left->picture.height() <= tessel::MaxPictureSide) {
                takePicture(std::move(left->picture));
                history.restart(canvas);
                file.belongsTo(left->source);
                changed();
                if (keepInRecoveryCopy()) {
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

    // Ending signals write unsaved work into the recovery copy first.
    const tessel::EndingSignals signals([&editor](int signal) { editor.lastWords(signal); });

    // The first frame step shows the window; a question about left work waits until the
    // window shows its first frame.
    if (!editor.waiting([] { return System::Update(); })) {
        return;
    }
    if (std::optional<tessel::LeftOverCopy> left = editor.nextLeftOver()) {
        if (!editor.frame()) {
            return;
        }
        editor.offerRecovery(std::move(left));
    }
    editor.openArgument();
    while (editor.frame()) {
    }
}
