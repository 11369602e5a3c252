// Tessel: a pixel editor for one picture, a new one 128 × 128 opaque white.

#include "CanvasDrawing.hpp"
#include "CanvasEdits.hpp"
#include "CanvasView.hpp"
#include "EditHistory.hpp"
#include "EndingSignals.hpp"
#include "NewPicturePanel.hpp"
#include "OpenFlow.hpp"
#include "Pen.hpp"
#include "PenFootprint.hpp"
#include "PictureFile.hpp"
#include "PlacementFollower.hpp"
#include "RecentColours.hpp"
#include "RecoveryCopy.hpp"
#include "SaveFlow.hpp"
#include "StatusLine.hpp"
#include "ToolChoice.hpp"
#include "ToolPanel.hpp"
#include "ViewOptions.hpp"

#include "Orbel.hpp"

#include <mutex>
#include <optional>
#include <utility>

using namespace orb;

namespace {

const Color kCanvasWhite(255, 255, 255, 255);
const Color kBackgroundGrey(128, 128, 128, 255);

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
    tessel::Pen pen;
    tessel::ToolChoice tools;
    tessel::RecentColours recentColours;
    tessel::ViewOptions viewOptions;
    tessel::CanvasDrawing drawing;
    tessel::StatusLine status;
    // What the status line shows (its facts but the file name, and the file's path): its text is
    // made again only when they change.
    tessel::StatusFacts statusFacts;
    std::wstring statusPath;
    std::wstring statusText;
    tessel::ToolPanel toolPanel;
    tessel::NewPicturePanel newPicture;
    std::optional<tessel::PenFootprint> footprint; // made when the outline first shows
    bool strokeActive = false;
    // The press of the left button under way picks or fills rather than painting a stroke.
    bool pressWithoutStroke = false;
    // The end of the last painted segment, in picture pixels: where a Shift+click line starts.
    std::optional<Vec2> lastPainted;
    // The footprint's outline follows the pointer while it moves with no button down in the
    // focused window, and steps aside from a press of any button until the pointer moves again.
    bool outlineShown = false;
    std::optional<Point> lastPointer;
    // At the start and after a dialog: until the pointer has stayed put for a frame while the
    // window has the focus (its place may reach the snapshots some frames late).
    bool pointerSettling = true;
    Size lastClientSize;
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

    // Runs a dialog or message box with the state lock let go. The pointer may come back from
    // it anywhere over the window, and its place there may reach the snapshots some frames
    // later, before or after the focus: that is no move of the pointer over the canvas, so the
    // outline waits for a move after the pointer has settled (see followPointer).
    template <class Ask>
    auto asking(Ask&& ask) {
        pointerSettling = true;
        outlineShown = false;
        return waiting(std::forward<Ask>(ask));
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

    // After a change inside `changedRect`: only those pixels go to the GPU.
    void refresh(const Rect& changedRect) {
        if (changedRect.w > 0 && changedRect.h > 0) {
            texture.fill(canvas, changedRect);
        }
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
        view.centre = viewArea(window).centre;
        lastPainted.reset();
    }

    // Where the program's start picture is centred: the middle of the whole window, the panel
    // over its left edge.
    static Point startCentre(const WindowState& window) {
        return tessel::WindowCentre(window.clientWidth, window.clientHeight);
    }

    // The client area pictures are shown in: beside the panel, clear of the status line.
    tessel::ViewArea viewArea(const WindowState& window) const {
        return tessel::ViewAreaOf(window.clientWidth, window.clientHeight, viewOptions.leftMargin(),
                                  tessel::StatusLine::Height);
    }

    // The largest zoom at which the whole picture shows, centred.
    void fitPicture() {
        const tessel::ViewArea area = viewArea(Window::GetState());
        view.setZoom(tessel::FitZoom(view.canvasWidth, view.canvasHeight, area.width, area.height));
        view.centre = area.centre;
    }

    // Saves through the save dialog; true when the picture was written.
    bool save() {
        const auto saved = asking([this] { return tessel::SaveCanvas(canvas, file.path()); });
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
        switch (asking([] { return Dialog::AskYesNoCancel(L"変更を保存しますか？", L"Tessel"); })) {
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
            asking([&opened] { Dialog::ShowError(opened.refusal, tessel::OpenErrorCaption); });
            return;
        }
        takePicture(std::move(opened.image));
        fitPicture();
        history.restart(canvas);
        file.belongsTo(path);
        showTitle();
        recovery.remove();
    }

    // Ctrl+N: asks about unsaved work as opening does, then for the size in a panel of its own.
    void askForNewPicture() {
        if (unsavedWorkSettled()) {
            newPicture.open();
        }
    }

    // An opaque white picture of the size asked for, with a history of its own and no file: at
    // zoom 1 in the middle of the area beside the panel, or at the fit zoom when it is larger.
    void makeNewPicture(const tessel::NewPictureSize& size) {
        takePicture(Image(static_cast<std::uint32_t>(size.width), static_cast<std::uint32_t>(size.height), kCanvasWhite));
        const tessel::ViewArea area = viewArea(Window::GetState());
        view.setZoom(tessel::NewPictureZoom(size.width, size.height, area.width, area.height));
        view.centre = area.centre;
        history.restart(canvas);
        file.belongsTo(L"");
        showTitle();
        recovery.remove();
        Log(LogLevel::Info, L"Tessel: 新しい画像: ", size.width, L" × ", size.height);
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
    // `events`: the exit events that end the program now.
    bool quitAsked(std::int32_t events = kQuitEvents) {
        if ((System::TakenExitEvents() & events) == 0) {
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
        const WindowState window = Window::GetState();
        if (newPicture.isOpen()) {
            return frameAskingNewPicture(window);
        }
        // Painting first: a stroke is unsaved work from its first pixel, for whatever else this
        // snapshot holds (a quit event, Ctrl+O, a drop).
        useTools(window);
        if (quitAsked()) {
            return false;
        }

        view.changeZoom(Clicked(Input::KeyUp), Clicked(Input::KeyDown));
        pen.changeSize(Clicked(Input::KeyLeft), Clicked(Input::KeyRight));
        // The wheel counts +1 per step toward the user: that zooms out. Over the panel it does
        // nothing (the GUI keeps the wheel over the panel itself, this the column below it).
        if (const std::int32_t wheel = Mouse::Wheel();
            wheel != 0 && window.cursorInClient && !overPanelColumn(Mouse::Pos())) {
            view.zoomAround(Mouse::Pos(), wheel < 0 ? -wheel : 0, wheel > 0 ? wheel : 0);
        }
        chooseToolByKey();
        if ((Input::KeyControl + Key('G')).clicked()) {
            viewOptions.toggleGrid();
        }
        if ((Input::KeyControl + Input::Key0).clicked()) {
            fitPicture();
            placement.viewMovedByUser();
        }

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
            view.centre = viewArea(window).centre;
            placement.viewMovedByUser();
        }
        if ((Input::KeyControl + Key('C')).clicked()) {
            chooseColourInDialog();
        }
        // Tab reaches the program only while no panel widget has the keyboard focus (the GUI
        // moves the focus with it then).
        if (Input::KeyTab.clicked() && !GUI::WantsKeyboard()) {
            viewOptions.togglePanel();
        }
        if ((Input::KeyControl + Key('N')).clicked()) {
            askForNewPicture();
        }
        if ((Input::KeyControl + Key('S')).clicked()) {
            save();
        }
        if ((Input::KeyControl + Key('O')).clicked()) {
            if (const auto path = asking([] { return tessel::AskPictureToOpen(); })) {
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
            view.centre = viewArea(window).centre;
        }
        if (Input::MouseR.pressed()) {
            const Point delta = Mouse::Delta();
            view.centre.x += delta.x;
            view.centre.y += delta.y;
            if (delta.x != 0 || delta.y != 0) {
                placement.viewMovedByUser();
            }
        }

        usePanel(false);
        recovery.setSource(file.path());
        recovery.update(canvas, version, file.changed());
        draw(window);
        return waiting([] { return System::Update(); });
    }

    // A frame while the size of a new picture is asked for: the tools and keys rest (the tool
    // panel is shown greyed); Return is OK and Escape Cancel; the close button still asks
    // about unsaved work and ends the program; a dropped file is opened in place of the new
    // picture.
    bool frameAskingNewPicture(const WindowState& window) {
        // A stroke still under way (its release went to the question about unsaved work) ends
        // here, so that it becomes a step of the history of the picture it was painted on.
        if (strokeActive) {
            strokeActive = false;
            recordSnapshot();
        }
        if (quitAsked(ExitEvent::CloseButton)) {
            return false;
        }
        const bool escape = (System::TakenExitEvents() & ExitEvent::EscapeKey) != 0 || Input::KeyEscape.clicked();
        usePanel(true);
        const tessel::NewPicturePanel::Answer answer = newPicture.show(window.clientWidth, window.clientHeight);
        if (answer == tessel::NewPicturePanel::Answer::Ok ||
            (answer == tessel::NewPicturePanel::Answer::Open && Input::KeyEnter.clicked() && !escape)) {
            newPicture.close();
            makeNewPicture(newPicture.size());
        } else if (answer == tessel::NewPicturePanel::Answer::Cancel || escape) {
            newPicture.close();
        }
        for (const std::wstring& dropped : Dragdrop::TakeDroppedFiles()) {
            newPicture.close();
            open(dropped);
            break;
        }
        recovery.setSource(file.path());
        recovery.update(canvas, version, file.changed());
        draw(window);
        return waiting([] { return System::Update(); });
    }

    // Ctrl+C and the panel's button: the pen colour from the colour dialog.
    void chooseColourInDialog() {
        const Color chosen = asking([this] { return Dialog::GetColor(pen.colour()); });
        pen.setColour(chosen);
    }

    // Whether a client point is over the tool panel's column (while it is shown).
    bool overPanelColumn(const Point& client) const { return client.x < viewOptions.leftMargin(); }

    // Lays out the tool panel while it is shown and carries out what was asked on it through the
    // functions the keys use.
    void usePanel(bool disabled) {
        if (!viewOptions.panelShown()) {
            return;
        }
        tessel::PanelFacts facts;
        facts.tool = tools.current();
        facts.penSize = pen.size();
        facts.zoom = view.zoom;
        facts.colour = pen.colour();
        facts.recentColours = recentColours.colours();
        facts.disabled = disabled;
        const tessel::PanelRequests requests = toolPanel.show(facts);
        viewOptions.setPanelWidth(toolPanel.width());
        if (requests.tool) {
            tools.choose(*requests.tool);
        }
        if (requests.penSize) {
            pen.setSize(*requests.penSize);
        }
        view.changeZoom(requests.zoomIn, requests.zoomOut);
        if (requests.colour) {
            pen.setColour(*requests.colour);
        }
        if (requests.colourDialog) {
            chooseColourInDialog();
        }
    }

    // B, E, G and I choose the pen, the eraser, the fill and the picker (not with Ctrl: Ctrl+G
    // is the grid).
    void chooseToolByKey() {
        if (Input::KeyControl.pressed()) {
            return;
        }
        const std::pair<char, tessel::Tool> keys[] = {
            {'B', tessel::Tool::Pen}, {'E', tessel::Tool::Eraser}, {'G', tessel::Tool::Fill}, {'I', tessel::Tool::Picker}};
        for (const auto& [key, tool] : keys) {
            if (Key(key).clicked()) {
                tools.choose(tool);
            }
        }
    }

    // The picture pixel under a client point, if the point shows one (the status line covers
    // the bottom of the window).
    std::optional<Point> pixelAt(const Point& client, const WindowState& window) const {
        if (!tessel::Contains(view.canvasRect(), client) ||
            client.y >= window.clientHeight - tessel::StatusLine::Height) {
            return std::nullopt;
        }
        const Vec2 at = view.toCanvas(client);
        return Point{static_cast<std::int32_t>(at.x), static_cast<std::int32_t>(at.y)};
    }

    void followPointer(const WindowState& window) {
        const Point now = Mouse::Pos();
        const Size clientSize{window.clientWidth, window.clientHeight};
        const bool buttons = Input::MouseL.pressed() || Input::MouseR.pressed() || Input::MouseM.pressed() ||
            Input::MouseL.released() || Input::MouseR.released() || Input::MouseM.released();
        const bool moved = lastPointer && !(*lastPointer == now);
        if (pointerSettling) {
            pointerSettling = moved || !lastPointer || !window.focused;
        } else if (buttons || !(clientSize == lastClientSize)) {
            outlineShown = false;
        } else if (moved && window.focused) {
            outlineShown = true;
        }
        lastPointer = now;
        lastClientSize = clientSize;
    }

    void draw(const WindowState& window) {
        followPointer(window);
        drawing.drawPicture(view, texture);
        if (viewOptions.gridShownAt(view.zoom)) {
            drawing.drawGrid(view, window.clientWidth, window.clientHeight);
        }
        // The pixel shown under the pointer: none where the panel covers the picture.
        const std::optional<Point> under = window.cursorInClient && !overPanelColumn(Mouse::Pos())
            ? pixelAt(Mouse::Pos(), window)
            : std::nullopt;
        if (outlineShown && under && tools.paintsStrokes() && !Input::KeyAlt.pressed()) {
            if (!footprint || footprint->size() != pen.size()) {
                footprint.emplace(pen.size());
            }
            drawing.drawOutline(view, *footprint, *under);
        }
        if (viewOptions.panelShown()) {
            toolPanel.drawColumn(window.clientHeight - tessel::StatusLine::Height);
        }
        tessel::StatusFacts facts;
        facts.pixel = under;
        if (const std::optional<Color> colour = under ? tessel::ColourAt(canvas, *under) : std::nullopt) {
            facts.colour = *colour;
        }
        facts.width = static_cast<std::int32_t>(canvas.width());
        facts.height = static_cast<std::int32_t>(canvas.height());
        facts.zoom = view.zoom;
        facts.penSize = pen.size();
        facts.tool = tools.current();
        facts.changed = file.changed();
        // The file's name joins the facts only when they changed (a frame like the last builds nothing).
        if (!(facts == statusFacts) || file.path() != statusPath || statusText.empty()) {
            statusFacts = facts;
            statusPath = file.path();
            facts.fileName = tessel::FileNameOf(statusPath);
            statusText = tessel::StatusText(facts);
        }
        if (status.show(statusText, window.clientWidth, window.clientHeight)) {
            Log(LogLevel::Debug, L"Tessel: 状態表示: ", status.text());
        }
        status.draw();
    }

    // The left button with the chosen tool. The pen and the eraser paint from the previous to the
    // current cursor position while the button is down over the canvas, and record a snapshot
    // when the stroke ends; the picture has changed from the stroke's first painted pixel on.
    // Shift with the press first paints a straight line from the end of the last painted
    // segment. The fill changes the picture once per press (a snapshot); the picker, or any
    // tool with Alt, takes the pressed pixel's colour and changes nothing.
    void useTools(const WindowState& window) {
        const Point now = Mouse::Pos();
        const std::optional<Point> under = pixelAt(now, window);
        if (Input::MouseL.clicked()) {
            // A press on the panel never paints, picks or fills (the GUI keeps presses on the
            // panel itself, this the column below it). A stroke begun on the picture goes on
            // under the panel, as it would anywhere past the picture's edge.
            const bool onPanel = overPanelColumn(now);
            const bool pick = Input::KeyAlt.pressed() || tools.current() == tessel::Tool::Picker;
            pressWithoutStroke = onPanel || pick || !tools.paintsStrokes();
            const std::optional<Point> target = onPanel ? std::nullopt : under;
            if (target && pick) {
                if (const std::optional<Color> picked = tessel::ColourAt(canvas, *target)) {
                    pen.setColour(*picked);
                }
            } else if (target && tools.current() == tessel::Tool::Fill) {
                fill(*target);
            }
        }
        if (!pressWithoutStroke) {
            paintStroke(now, under.has_value());
        }
        if (Input::MouseL.released()) {
            pressWithoutStroke = false;
        }
    }

    void fill(const Point& at) {
        const Rect filled = tessel::FloodFill(canvas, at, pen.colour());
        if (filled.w == 0) {
            return; // the region has the colour already
        }
        recentColours.use(pen.colour());
        refresh(filled);
        recordSnapshot();
        changed();
    }

    void paintStroke(const Point& now, bool overPicture) {
        bool paintedThisFrame = false;
        if (Input::MouseL.pressed() && overPicture) {
            const Vec2 to = view.toCanvas(now);
            Vec2 from = view.toCanvas(Input::MouseL.clicked() ? now : Mouse::PreviousPos());
            if (Input::MouseL.clicked() && Input::KeyShift.pressed() && lastPainted) {
                from = *lastPainted;
            }
            const bool erasing = tools.current() == tessel::Tool::Eraser;
            const Color colour = erasing ? tessel::Transparent : pen.colour();
            if (!strokeActive && !erasing) {
                recentColours.use(colour);
            }
            refresh(tessel::PaintSegment(canvas, from, to, pen.size(), colour));
            lastPainted = to;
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
            const bool yes = asking(
                [] { return Dialog::AskYesNo(L"前回保存されなかった作業が残っています。復元しますか？", L"Tessel"); });
            if (yes && left->picture.width() <= tessel::MaxPictureSide &&
                left->picture.height() <= tessel::MaxPictureSide) {
                takePicture(std::move(left->picture));
                view.centre = startCentre(Window::GetState());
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
    editor.view.centre = Editor::startCentre(window);

    SamplerState pointSampling;
    pointSampling.filter = D3D11_FILTER_MIN_MAG_MIP_POINT;
    pointSampling.address = D3D11_TEXTURE_ADDRESS_WRAP;
    Graphics2D::SetSamplerState(pointSampling, 0);

    // Ending signals write unsaved work into the recovery copy first.
    const tessel::EndingSignals signals([&editor](int signal) { editor.lastWords(signal); });

    // The first frame step shows the window (with the tool panel, so that its width is known
    // to the fit of a picture opened at start); a question about left work waits until the
    // window shows its first frame.
    editor.usePanel(false);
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
