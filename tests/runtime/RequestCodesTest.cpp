// The request channel of a whole engine object: every request code posted from the main
// thread runs the operation its subsystem registered, on the thread that serves the channel,
// and passes back that operation's result. The subsystems that would open windows (splash,
// dialogs, message box, camera) are replaced by doubles that record the thread they ran on.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "Core/IOrbelNotifier.hpp"
#include "Runtime/OrbelEngine.hpp"
#include "Dialog/CDialog.hpp"
#include "Dialog/CMessageBox.hpp"
#include "Platform/Dialogs.hpp"
#include "Platform/WindowSystem.hpp"
#include "Runtime/CNotifier.hpp"
#include "Runtime/IOrbelSplash.hpp"
#include "Runtime/SubsystemLinks.hpp"
#include "Stubs/Camera/IOrbelWebcam.hpp"
#include "runtime/EngineSlots.hpp"

namespace orb {

namespace {

// Which operation ran, and on which thread.
struct Calls {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::thread::id>> list;

    // Runs on the serving thread while the test body calls take() on the main thread, which is why
    // both lock.
    void add(const std::string& what) {
        std::lock_guard lock(mutex);
        list.emplace_back(what, std::this_thread::get_id());
    }
    // Moves the entries out and leaves the list empty under one lock, so a test sees what ran
    // since its previous take and no entry is lost or read twice.
    std::vector<std::pair<std::string, std::thread::id>> take() {
        std::lock_guard lock(mutex);
        return std::exchange(list, {});
    }
};

class RecordingSplash final : public IOrbelSplash {
public:
    explicit RecordingSplash(Calls& calls) : m_calls(calls) {}
    bool show() override { return false; }
    void setOpacity(std::int32_t, std::int32_t) override {}
    void close() override { m_calls.add("splash.close"); }

private:
    Calls& m_calls;
};

class ScriptedWebcam final : public IOrbelWebcam {
public:
    explicit ScriptedWebcam(Calls& calls) : m_calls(calls) {}
    // The flag comes back through the channel as a number: false gives the 0 and true the 1 that
    // the two CameraInit rows of the table expect.
    bool initCamera() override {
        m_calls.add("webcam.initCamera");
        return opens.load();
    }
    std::atomic<bool> opens{false};

private:
    Calls& m_calls;
};

// Every dialog is confirmed with a fixed answer.
class AnsweringDialogs final : public platform::IPlatformDialogs {
public:
    explicit AnsweringDialogs(Calls& calls) : m_calls(calls) {}
    std::optional<std::string> openFile(const platform::OpenFileOptions&) override {
        m_calls.add("dialog.open");
        return "/tmp/opened.png";
    }
    std::optional<std::string> saveFile(const platform::SaveFileOptions&) override {
        m_calls.add("dialog.save");
        return "/tmp/saved.png";
    }
    std::optional<platform::Color> chooseColor(const platform::ColorOptions&) override {
        m_calls.add("dialog.color");
        return platform::Color{0x11, 0x22, 0x33, 255};
    }
    // Plays the cancelled dialog: the call is recorded as usual, but there is no value, so
    // chooseFont() must come back empty.
    std::optional<platform::ChosenFont> chooseFont(const platform::FontOptions&) override {
        m_calls.add("dialog.font");
        return std::nullopt;
    }
    std::optional<std::string> chooseFolder(const platform::FolderOptions&) override {
        m_calls.add("dialog.folder");
        return "/tmp";
    }

private:
    Calls& m_calls;
};

// Differs from the 0 that the dialog codes give, so a result dropped on the way back shows up as a
// failure.
constexpr std::int32_t kMessageBoxAnswer = 6; // the "yes" button

class RequestCodes : public ::testing::Test {
protected:
    // The doubles go into their slots first, then the wiring is made, and the serving thread
    // starts last, so it cannot dispatch a request before the wiring is done.
    RequestCodes() {
        OrbelEngineAccess::splash(engine) = std::make_unique<RecordingSplash>(calls);
        auto webcam = std::make_unique<ScriptedWebcam>(calls);
        camera = webcam.get();
        OrbelEngineAccess::webcam(engine) = std::move(webcam);
        OrbelEngineAccess::dialog(engine) =
            std::make_unique<CDialog>(std::make_unique<AnsweringDialogs>(calls), nullptr);
        OrbelEngineAccess::messageBox(engine) = std::make_unique<CMessageBox>(
            [this](const std::wstring&, const std::wstring&, std::uint32_t) {
                calls.add("messageBox");
                return kMessageBoxAnswer;
            },
            nullptr);
        // The start-up wiring again, now with the doubles in their slots.
        ConnectSubsystems();

        // The window thread's loop: serve the channel once per turn.
        std::atomic<bool> ready{false};
        // ready is a local of this constructor, taken by reference. That works because the
        // constructor stays in its wait loop until the flag is set, and the thread does not touch
        // it afterwards.
        windowThread = std::thread([this, &ready] {
            platform::MarkWindowThread();
            // Written before the store to ready, so the main thread, having seen ready become
            // true, can read this plain variable without a lock.
            servingThread = std::this_thread::get_id();
            ready = true;
            while (!stop.load()) {
                DispatchPendingRequest();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            platform::UnmarkWindowThread();
        });
        while (!ready.load()) {
            std::this_thread::yield();
        }
    }
    // The thread must end before the members go: its loop reads stop, and the requests it serves
    // reach the engine's doubles and calls. Destroying a std::thread that is still joinable would
    // also terminate the program.
    ~RequestCodes() override {
        stop = true;
        windowThread.join();
    }

    // Declared ahead of engine so that it is destroyed after it; the doubles owned by the engine's
    // slots hold references to it.
    Calls calls;
    OrbelEngine engine;
    // Not owned: it points at the double in the engine's webcam slot and is valid while that slot
    // keeps it.
    ScriptedWebcam* camera = nullptr;
    std::atomic<bool> stop{false};
    std::thread windowThread;
    std::thread::id servingThread;
};

TEST_F(RequestCodes, EachCodeRunsItsSubsystemsOperationOnTheServingThread) {
    struct Case {
        std::int32_t code;
        bool cameraOpens;
        std::int32_t result;
        std::vector<std::string> ran;
    };
    // Rows without an operation expect 0 and an empty ran list. Dialogs report 0 whether confirmed
    // or cancelled, as the chosen value is not the channel's result. CameraInit appears twice to
    // show both outcomes.
    const Case cases[] = {
        {NotifierRequest::CloseSplash, false, 0, {"splash.close"}},
        {NotifierRequest::OpenFileDialog, false, 0, {"dialog.open"}},
        {NotifierRequest::SaveFileDialog, false, 0, {"dialog.save"}},
        {NotifierRequest::ColorDialog, false, 0, {"dialog.color"}},
        {NotifierRequest::FolderDialog, false, 0, {"dialog.folder"}},
        {NotifierRequest::FontDialog, false, 0, {"dialog.font"}},
        {NotifierRequest::CameraInit, false, 0, {"webcam.initCamera"}},
        {NotifierRequest::CameraInit, true, 1, {"webcam.initCamera"}},
        {NotifierRequest::MessageBox, false, kMessageBoxAnswer, {"messageBox"}},
        {0, false, 0, {}},
        {9, false, 0, {}},
        {15, false, 0, {}},
        {16, false, 0, {}},
        {-1, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        camera->opens = c.cameraOpens;
        EXPECT_EQ(RequestOnWindowThread(c.code), c.result);
        const auto ran = calls.take();
        // ASSERT, not EXPECT: the loop below indexes c.ran with positions from ran, so unequal
        // sizes must end the test here.
        ASSERT_EQ(ran.size(), c.ran.size());
        for (std::size_t i = 0; i < ran.size(); ++i) {
            EXPECT_EQ(ran[i].first, c.ran[i]);
            EXPECT_EQ(ran[i].second, servingThread) << "runs on the thread that serves the channel";
        }
    }
    EXPECT_EQ(engine.GetNotifier()->pendingRequest(), 0) << "every request was completed";
}

// Uses the public interfaces instead of raw codes: the chosen values must reach the calling
// thread, while the recorded ids show that the doubles ran on the serving thread.
TEST_F(RequestCodes, DialogsAndMessageBoxAskThroughTheEnginesChannel) {
    IOrbelDialog* dialog = OrbelEngine::GetDialog();
    IOrbelMessageBox* box = OrbelEngine::GetMessageBox();
    EXPECT_EQ(dialog->openFile(L"Open", L"PNG|*.png"), std::optional<std::wstring>(L"/tmp/opened.png"));
    EXPECT_EQ(dialog->saveFile(L"Save", L"PNG|*.png"), std::optional<std::wstring>(L"/tmp/saved.png"));
    EXPECT_EQ(dialog->chooseFolder(L"/"), std::optional<std::wstring>(L"/tmp"));
    EXPECT_FALSE(dialog->chooseFont().has_value()) << "a cancelled dialog gives nothing";
    EXPECT_EQ(box->messageBox(L"caption", L"text", 4), kMessageBoxAnswer);
    const auto ran = calls.take();
    ASSERT_EQ(ran.size(), 5u);
    for (const auto& [what, thread] : ran) {
        EXPECT_EQ(thread, servingThread) << what;
    }
}

// The first frame step (and a screen-mode change) posts "close the splash" without waiting; a
// request that follows at once must not take its place.
TEST_F(RequestCodes, RequestPostedWithoutWaitingIsNotLostToTheNextOne) {
    // Repeated because the outcome can depend on where the serving loop is in its 1 ms sleep when
    // the two requests arrive.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        engine.GetNotifier()->request(NotifierRequest::CloseSplash);
        EXPECT_EQ(OrbelEngine::GetMessageBox()->messageBox(L"caption", L"text", 0), kMessageBoxAnswer);
        std::vector<std::string> ran;
        // Bounds the wait: if a call were lost, the loop would otherwise never reach two entries
        // and would hang instead of failing.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (ran.size() < 2 && std::chrono::steady_clock::now() < deadline) {
            for (const auto& [what, thread] : calls.take()) {
                ran.push_back(what);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(ran, (std::vector<std::string>{"splash.close", "messageBox"}));
    }
}

} // namespace
} // namespace orb
