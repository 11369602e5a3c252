#pragma once

// Subsystems that write each per-frame operation they receive into one shared trace, so that
// a test sees the order in which the frame step drives them. Queries (state, handles,
// records) are answered without a trace line. Operations that can fail take their result
// from the trace's failure set.

#include <set>
#include <string>
#include <vector>

#include "Core/IOrbelNotifier.hpp"
#include "Graphics/IOrbelGraphics.hpp"
#include "Input/IOrbelInput.hpp"
#include "Orbel/Image.hpp"
#include "Profiler/IOrbelProfiler.hpp"
#include "Stubs/Asset/IOrbelAsset.hpp"
#include "Stubs/Camera/IOrbelKinect.hpp"
#include "Stubs/Desktop/IOrbelInternet.hpp"
#include "GUI/IOrbelGUI.hpp"
#include "GUI/IOrbelScreen.hpp"
#include "Window/IOrbelWindow.hpp"

namespace orb::test {

struct Trace {
    // Grows until a test clears it; the doubles only append.
    std::vector<std::string> lines;
    // Matched against the whole line, arguments included. An entry stays in force until the test
    // removes it.
    std::set<std::string> failing; // operations that report failure

    // Records the line and returns the result the operation should report: true unless the line is
    // in the failing set. A failing operation is still recorded, so the trace shows where the
    // frame step stopped.
    bool add(const std::string& line) {
        lines.push_back(line);
        return failing.count(line) == 0;
    }
};

// Records the drawing steps and collects screenshot requests; the many state setters are accepted
// and ignored. Handles come back as null, so this double suits only code that does not draw
// through the GPU context.
class RecordingGraphics final : public IOrbelGraphics {
public:
    explicit RecordingGraphics(Trace& trace) : m_trace(trace) {}
    bool init(void*, std::int32_t, std::int32_t, bool) override { return true; }
    std::vector<Size> getFullscreenResolutions() override { return {}; }
    bool changeScreenMode(bool, std::int32_t, std::int32_t) override {
        return m_trace.add("graphics.changeScreenMode");
    }
    bool ResizeBuffer(std::int32_t, std::int32_t) override { return m_trace.add("graphics.ResizeBuffer"); }
    bool present() override { return m_trace.add("graphics.present"); }
    void clear() override { m_trace.add("graphics.clear"); }
    void drawGUI() override { m_trace.add("graphics.drawGUI"); }
    bool renderSpritesToFinalized() override { return m_trace.add("graphics.renderSpritesToFinalized"); }
    bool render() override { return m_trace.add("graphics.render"); }
    void setClearColor(const std::wstring&, const ColorF&) override {}
    const Size& getRenderTargetSize() const override { return m_size; }
    // Requests are kept apart from the trace, so a screenshot does not disturb a comparison of
    // step order.
    void requestScreenshot(const std::optional<std::wstring>& path) override { screenshots.push_back(path); }
    const Image& getCapturedScreen() const override { return m_image; }
    void setBlendState(const BlendState&) override {}
    void setRasterizerState(std::uint32_t) override {}
    void setDepthState(const DepthState&) override {}
    void setStencilState(const StencilState&) override {}
    void setStencilValue(std::uint8_t) override {}
    void setVSSamplerState(std::uint32_t, const SamplerState&) override {}
    void setPSSamplerState(std::uint32_t, const SamplerState&) override {}
    void setInputLayout(const std::wstring&) override {}
    platform::GpuInputLayout* inputLayout(const std::wstring&) override { return nullptr; }
    void setInputLayout(platform::GpuInputLayout*) override {}
    bool setLightAccumulationQuality(std::uint32_t) override { return true; }
    void setRenderHook(RenderHook, std::uint32_t, std::uintptr_t) override {}
    platform::GpuContext* getContext() override { return nullptr; }

    // Public so that tests can read it. An empty optional records a request made without a path,
    // which stays distinct from one with a path. PrintScreenTest keeps a pointer to this vector,
    // so it is valid only while this object stays in the engine's slot.
    std::vector<std::optional<std::wstring>> screenshots;

private:
    Trace& m_trace;
    // Backs the reference returned by getRenderTargetSize(), which therefore stays valid as long
    // as this object lives. The value-initialised size is never changed here.
    Size m_size{};
    Image m_image;
};

// Records showing, updating and destroying the window. Resizing and mode changes report success
// without a trace line and leave the state as it is.
class RecordingWindow final : public IOrbelWindow {
public:
    explicit RecordingWindow(Trace& trace) : m_trace(trace) {}
    bool init() override { return true; }
    void show() override { m_trace.add("window.show"); }
    // Returns a reference to the public member, so a change a test makes to state is visible at
    // the next read.
    const WindowState& getState() override { return state; }
    void setTitle(const std::wstring&) override {}
    bool setIcon(const Image&) override { return true; }
    void setCursorPos(const Point&) override {}
    void showCursor(bool) override {}
    void setPos(const Point&) override {}
    // Putting "window.update" in the failing set makes this return false, which ends the frame
    // step at this point.
    bool update() override { return m_trace.add("window.update"); }
    std::int32_t updateTaskbar() override { return 0; }
    void destroyWindow() override { m_trace.add("window.destroyWindow"); }
    void* getHandle() override { return nullptr; }
    void requestResize() override {}
    void minimize() override {}
    void restore() override {}
    void maximize() override {}
    void setStyle(WindowType) override {}
    bool resize(std::int32_t, std::int32_t) override { return true; }
    bool changeScreenMode(bool, std::int32_t, std::int32_t) override { return true; }

    // Set directly by tests, for example focused for the Print Screen key or fullScreen for a
    // full-screen start.
    WindowState state;

private:
    Trace& m_trace;
};

// Records the three calls the frame step makes and measures nothing. A test that needs real asset
// counting puts a CProfiler in the slot instead.
class RecordingProfiler final : public IOrbelProfiler {
public:
    explicit RecordingProfiler(Trace& trace) : m_trace(trace) {}
    void connect(const ProfilerLinks&) override {}
    void init() override {}
    void countFrame() override { m_trace.add("profiler.countFrame"); }
    void afterRender() override { m_trace.add("profiler.afterRender"); }
    // A fixed value, so nothing that reads it depends on how fast the test runs.
    std::int32_t fps() const override { return 60; }
    // Creations and releases are not counted, so checkAssets() fails only when the trace says so.
    void assetCreated() override {}
    void assetReleased() override {}
    bool checkAssets() override { return m_trace.add("profiler.checkAssets"); }

private:
    Trace& m_trace;
};

// Records that the input snapshot was taken, without reading a device. Characters, wheel turns and
// touches handed in are dropped, so the records stay as they were initialised.
class RecordingInput final : public IOrbelInput {
public:
    explicit RecordingInput(Trace& trace) : m_trace(trace) {}
    void init(void*) override {}
    void update() override { m_trace.add("input.update"); }
    const KeyboardRecord& keyboard() override { return m_keyboard; }
    void addChar(char32_t) override {}
    void addText(std::string_view) override {}
    const std::wstring& text() override { return m_text; }
    void addWheel(std::int32_t) override {}
    void addHorizontalWheel(std::int32_t) override {}
    void devicesChanged() override {}
    const MouseRecord& mouse() override { return m_mouse; }
    const PenTabletRecord& penTablet() override { return m_pen; }
    const ControllerRecord& controllers() override { return m_controllers; }
    void setVibration(std::int32_t, std::uint16_t, std::uint16_t) override {}
    const JoystickRecord& joysticks() override { return m_joysticks; }
    void addTouches(const RawTouchPoint*, std::int32_t) override {}
    const std::vector<TouchEntry>& touches() override { return m_touches; }

private:
    Trace& m_trace;
    // The empty braces value-initialise this and the other records, so a reader gets defined
    // contents and not leftover memory.
    KeyboardRecord m_keyboard{};
    std::wstring m_text;
    MouseRecord m_mouse{};
    PenTabletRecord m_pen{};
    ControllerRecord m_controllers{};
    JoystickRecord m_joysticks{};
    std::vector<TouchEntry> m_touches;
};

class RecordingScreen final : public IOrbelScreen {
public:
    explicit RecordingScreen(Trace& trace) : m_trace(trace) {}
    bool init() override { return true; }
    void addLine(const std::wstring&) override {}
    // The force flag is part of the recorded line because the two modes differ in it: update mode
    // draws with force, key-wait mode without. Each variant is also a separate key for the failure
    // set.
    void draw(bool force) override { m_trace.add(force ? "screen.draw(force)" : "screen.draw"); }

private:
    Trace& m_trace;
};

// Records the frame step's two calls; the program's widget calls are answered with nothing.
class RecordingGui final : public IOrbelGUI {
public:
    explicit RecordingGui(Trace& trace) : m_trace(trace) {}
    bool init() override { return true; }
    void beginFrame() override { m_trace.add("gui.beginFrame"); }
    void draw() override { m_trace.add("gui.draw"); }
    // False together with the empty answers below means that no widget is ever open, clicked or
    // changed, and the values passed by reference are left untouched.
    bool beginPanel(const std::wstring&, const Point&) override { return false; }
    void endPanel() override {}
    std::optional<RectF> panelRect(const std::wstring&) const override { return std::nullopt; }
    RectF lastWidgetRect() const override { return {}; }
    bool button(const std::wstring&, const std::wstring&) override { return false; }
    bool checkBox(const std::wstring&, bool&, const std::wstring&) override { return false; }
    bool radioButton(const std::wstring&, std::int32_t&, std::int32_t, const std::wstring&) override { return false; }
    bool toggle(const std::wstring&, bool&, const std::wstring&) override { return false; }
    bool slider(const std::wstring&, std::int32_t&, std::int32_t, std::int32_t, const std::wstring&) override {
        return false;
    }
    bool slider(const std::wstring&, double&, double, double, const std::wstring&) override { return false; }
    void text(const std::wstring&) override {}
    bool picture(const Texture*, Color, const Vec2&, bool, const std::wstring&) override { return false; }
    void space(double) override {}
    void newLine() override {}
    void horizontalRule() override {}
    void beginDisabled(bool) override {}
    void endDisabled() override {}
    // Reports that the GUI claims neither mouse nor keyboard, so it never holds input back from
    // the program.
    bool wantsMouse() const override { return false; }
    bool wantsKeyboard() const override { return false; }
    double scale() const override { return 1.0; }
    void setScale(double) override {}

private:
    Trace& m_trace;
};

// Leaves one line per update and contacts no network.
class RecordingInternet final : public IOrbelInternet {
public:
    explicit RecordingInternet(Trace& trace) : m_trace(trace) {}
    void update() override { m_trace.add("internet.update"); }

private:
    Trace& m_trace;
};

// Marks the asset step in the trace and keeps no names: registerName() succeeds every time, yet
// contains() still answers false afterwards.
class RecordingAsset final : public IOrbelAsset {
public:
    explicit RecordingAsset(Trace& trace) : m_trace(trace) {}
    void init() override {}
    void update() override { m_trace.add("asset.update"); }
    bool registerName(const std::wstring&, const std::wstring&) override { return true; }
    void unregisterName(const std::wstring&, const std::wstring&) override {}
    bool contains(const std::wstring&, const std::wstring&) const override { return false; }

private:
    Trace& m_trace;
};

// Leaves one line per update, so the step's place between the add-ons and the input snapshot can
// be checked without a device.
class RecordingKinect final : public IOrbelKinect {
public:
    explicit RecordingKinect(Trace& trace) : m_trace(trace) {}
    void update() override { m_trace.add("kinect.update"); }

private:
    Trace& m_trace;
};

// Records the codes posted on the channel; nothing serves them.
class RecordingNotifier final : public IOrbelNotifier {
public:
    explicit RecordingNotifier(Trace& trace) : m_trace(trace) {}
    // The code becomes part of the line, so request(1) appears as "notifier.request(1)". A second
    // request overwrites the one still pending.
    void request(std::int32_t code) override {
        m_trace.add("notifier.request(" + std::to_string(code) + ")");
        m_pending = code;
    }
    std::int32_t pendingRequest() override { return m_pending; }
    // Clears the pending code and keeps the result, after which result() has a value again.
    // Nothing in this class calls it, so a request stays pending until a test completes it.
    void complete(std::int32_t result) override {
        m_pending = 0;
        m_result = result;
    }
    std::optional<std::int32_t> result() override {
        // Zero means that nothing is pending, so a request with code 0 would look finished at
        // once. While another code is pending the result is empty.
        return m_pending != 0 ? std::nullopt : std::optional<std::int32_t>(m_result);
    }

private:
    Trace& m_trace;
    std::int32_t m_pending = 0;
    // Returned by result() before any request has been completed.
    std::int32_t m_result = 1;
};

} // namespace orb::test
