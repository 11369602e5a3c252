/*
 * Runs the window's graphics from the making of the device to the presenting of each frame. initOn
 * builds the device, swap chain, targets and state caches in that order, then hands the device and
 * context to the shader, texture, sprite and scene subsystems. In a frame, clear only leaves a
 * mark, render draws or finds that the frame repeats the last one, and present shows it and serves
 * a screenshot request. render leaves its decision in m_skipFrame, m_frameRepeatable and
 * m_frameInputs for present, so the two must run in that order. A size change releases the
 * targets, resizes the buffers and makes the targets again.
 */
#include "Graphics/CD3D11Graphics.hpp"

#include <cmath>
#include <chrono>
#include <string>
#include <thread>

#include "Graphics/GraphicsAccess.hpp"
#include "Graphics/GraphicsServices.hpp"
#include "Graphics/IOrbelShader.hpp"
#include "Graphics/IOrbelSprite.hpp"
#include "Graphics/IOrbelTexture.hpp"
#include "Platform/GpuPlatform.hpp"
#include "Stubs/Scene/IOrbelMesh.hpp"
#include "Stubs/Scene/IOrbelRenderer.hpp"
#include "Stubs/Scene/IOrbelScene.hpp"

namespace orb {

CD3D11Graphics::CD3D11Graphics() = default;

// Everything made from the device goes before the device: hooks with whatever they captured, the
// caches, the targets, the swap chain and at last the platform. The device and context pointers
// point into the platform, so nothing that uses them may outlive it.
CD3D11Graphics::~CD3D11Graphics() {
    for (auto& hook : m_hooks) {
        hook = nullptr;
    }
    m_inputLayouts = InputLayoutCache();
    m_samplers = SamplerCache();
    m_depthStencil = DepthStencilCache();
    m_rasterizer = RasterizerStates();
    m_blend = BlendStateCache();
    m_targets.release();
    if (m_swapChain.swapChain) {
        // Full screen is left first, because DXGI does not allow a swap chain to be released while
        // it is full screen.
        m_swapChain.swapChain->setFullscreenState(false);
        m_swapChain.swapChain.reset();
    }
    m_device.platform.reset();
}

std::wstring CD3D11Graphics::FeatureLevelName(std::uint32_t level) {
    switch (level) {
    case 0xb000: return L"11_0";
    case 0xa100: return L"10_1";
    case 0xa000: return L"10_0";
    default: return L"UNKNOWN";
    }
}

// Picks the highest sample count up to maxCount that the colour and the depth format both support.
// With support for 1, 2, 4 and 8 and a maxCount of 4 the result is 4. If nothing is supported the
// count stays 1 with quality 0.
void CD3D11Graphics::ChooseMultisample(platform::GpuDevice& device, std::uint32_t maxCount, std::uint32_t& count,
                                       std::uint32_t& quality) {
    count = 1;
    quality = 0;
    for (std::uint32_t i = 1; i <= 32; ++i) {
        if (device.checkMultisampleQualityLevels(platform::GpuFormat::Rgba8, i) == 0) {
            continue;
        }
        // Colour and depth targets are bound together and must have the same sample count, so a
        // count that only one of them supports is passed over.
        const std::uint32_t n = device.checkMultisampleQualityLevels(platform::GpuFormat::Depth24Stencil8, i);
        if (n == 0) {
            continue;
        }
        if (i <= maxCount) {
            count = i;
            // Valid qualities run from 0 to n - 1. With a single level the quality is 0; with 17
            // levels at 4 samples it is 4.
            quality = std::min(n - 1, i);
        }
    }
}

// Takes ownership of the platform. A null one is how a failed creation arrives, and only then is
// `error` logged.
bool CD3D11Graphics::createDevice(std::unique_ptr<platform::GpuPlatform> platform, const std::wstring& error) {
    const std::wstring driverType = GraphicsConfigString(L"D3D11.eDriverType", L"");
    // The platform exists already when this setting is read, so it does not choose a driver here.
    // It makes m_device.hardware false, and initOn then allows only one sample.
    const bool warp = driverType == L"WARP";
    if (warp) {
        GraphicsLog(LogInfo, L"D3D_DRIVER_TYPE_WARP デバイスの作成を試みます。");
    }
    m_device.platform = std::move(platform);
    if (!m_device.platform) {
        GraphicsLog(LogFail, L"D3D11 デバイスの作成に失敗しました。");
        if (!error.empty()) {
            GraphicsLog(LogFail, error);
        }
        return false;
    }
    // Both pointers are borrowed from the platform and are valid as long as it is kept.
    m_device.device = &m_device.platform->device();
    m_device.context = &m_device.platform->context();
    const platform::GpuAdapterInfo adapter = m_device.platform->adapterInfo();
    GraphicsLog(LogInfo, L"1 個のグラフィックスアダプターを検出しました。");
    GraphicsLog(LogInfo,
                L"[0] " + adapter.description + L" (VRAM " + GraphicsDataSize(adapter.dedicatedVideoMemory) +
                    L" System " + GraphicsDataSize(adapter.dedicatedSystemMemory) + L" Shared " +
                    GraphicsDataSize(adapter.sharedSystemMemory) + L")");
    GraphicsLog(LogInfo, L"デフォルトのグラフィックスアダプターのグラフィックスデバイスを作成します。");
    // The hardware driver is what a GPU runs. Mesa's software rasteriser, whether configured or
    // the only thing the display offers, stands where the software driver stands.
    m_device.hardware = !warp && !adapter.software;
    GraphicsLog(LogInfo,
                std::wstring(L"Direct3D 11 driver type: ") + (m_device.hardware ? L"Hardware" : L"WARP") +
                    L" ( feature level " + FeatureLevelName(0xb000) + L" )");
    if (!m_device.hardware) {
        // The notice is logged, not shown: a box here would hold up every start on a machine
        // (or virtual display) without a GPU.
        GraphicsLog(LogWarning,
                    L"GPU が Direct3D 11 に対応していないため、WARP ドライバーでグラフィックスを処理します。"
                    L"アプリケーションの動作が遅くなる場合があります。");
    }
    return true;
}

bool CD3D11Graphics::createSwapChain(std::int32_t width, std::int32_t height, bool windowed) {
    const platform::GpuAdapterInfo adapter = m_device.platform->adapterInfo();
    GraphicsLog(LogInfo,
                L"使用するグラフィックスアダプター: " + adapter.description + L" (VRAM " +
                    GraphicsDataSize(adapter.dedicatedVideoMemory) + L" System " +
                    GraphicsDataSize(adapter.dedicatedSystemMemory) + L" Shared " +
                    GraphicsDataSize(adapter.sharedSystemMemory) + L")");
    // The sample count and quality go into the buffers, so ChooseMultisample has to run before
    // this.
    m_swapChain.swapChain = m_device.platform->createSwapChain(width, height, m_sampleCount, m_sampleQuality, windowed);
    if (!m_swapChain.swapChain) {
        GraphicsLog(LogFail, L"スワップチェーンの作成に失敗しました。");
        return false;
    }
    m_swapChain.modes = m_swapChain.swapChain->displayModes();
    // A missing list of modes is logged but does not stop the start. A window can do without it;
    // changeScreenMode then finds no mode and returns false.
    if (m_swapChain.modes.empty()) {
        GraphicsLog(LogFail, L"failed: EnumOutputs");
    }
    return true;
}

bool CD3D11Graphics::createTargets(std::int32_t width, std::int32_t height) {
    platform::GpuTexture* back = m_swapChain.swapChain ? m_swapChain.swapChain->backBuffer() : nullptr;
    // New targets hold nothing yet: the next frame is cleared and drawn whatever it records.
    m_unchanged.forget();
    m_clearPending = true;
    // restoreTargets sets this flag after its call to this method, so the reset here does not hide
    // buffers that failed to follow.
    m_buffersBehind = false;
    platform::GpuTexture* backDepth = m_swapChain.swapChain ? m_swapChain.swapChain->depthStencilBuffer() : nullptr;
    return m_targets.create(m_device.device, m_device.context, back, backDepth, width, height, m_sampleCount,
                            m_sampleQuality);
}

// Making the platform is kept apart from the rest, so that initOn can be given one that was made
// elsewhere.
bool CD3D11Graphics::init(void* window, std::int32_t width, std::int32_t height, bool windowed) {
    std::wstring error;
    std::unique_ptr<platform::GpuPlatform> platform = platform::GpuPlatform::Create(window, error);
    return initOn(std::move(platform), error, width, height, windowed);
}

bool CD3D11Graphics::initOn(std::unique_ptr<platform::GpuPlatform> platform, const std::wstring& error, std::int32_t width,
                            std::int32_t height, bool windowed) {
    if (!createDevice(std::move(platform), error)) {
        GraphicsMessageBox(L"コンピューターが Direct3D 11 に対応していません", L"初期化エラー");
        return false;
    }
    // A hardware device may use up to 4 samples, a software one only 1. The swap chain and the
    // targets below are both made with the result.
    ChooseMultisample(*m_device.device, m_device.hardware ? 4 : 1, m_sampleCount, m_sampleQuality);
    if (!createSwapChain(width, height, windowed) || !createTargets(width, height)) {
        // The early returns also let go of the context, which would otherwise stay with this
        // thread.
        m_device.platform->releaseCurrent();
        return false;
    }
    m_blend.init(m_device.device, m_device.context);
    if (!m_rasterizer.init(m_device.device, m_device.context)) {
        m_device.platform->releaseCurrent();
        return false;
    }
    m_depthStencil.init(m_device.device, m_device.context);
    m_samplers.init(m_device.device, m_device.context);

    // From here on a failure only clears `ok` and the steps after it are skipped, so that every
    // path reaches the release of the context at the end.
    bool ok = true;
    IOrbelShader* shaders = ShaderSubsystem();
    if (!shaders || !shaders->init(m_device.device, m_device.context)) {
        GraphicsLog(LogFail, L"シェーダマネージャーの初期化に失敗しました。");
        ok = false;
    }
    // The test of `ok` comes first for a reason: `shaders` is dereferenced only after it is known
    // to be there and initialised.
    ok = ok && m_inputLayouts.init(m_device.device, m_device.context, *shaders);
    if (ok) {
        m_hookArguments.fill(0);
        m_device.context->setTriangleListTopology();
        IOrbelTexture* textures = TextureSubsystem();
        IOrbelSprite* sprites = SpriteSubsystem();
        if (!textures || !textures->init(m_device.device, m_device.context)) {
            GraphicsLog(LogFail, L"テクスチャマネージャーの初期化に失敗しました。");
            ok = false;
        } else if (!sprites || !sprites->init(m_device.device, m_device.context)) {
            GraphicsLog(LogFail, L"スプライトマネージャーの初期化に失敗しました。");
            ok = false;
        }
    }
    ok = ok && initSceneSubsystems();
    // The context was made on the window thread; the main thread takes it at its first use.
    m_device.platform->releaseCurrent();
    return ok;
}

bool CD3D11Graphics::initSceneSubsystems() {
    // Absent where no engine runs (tests and benchmarks).
    const GraphicsLinks& links = InstalledGraphicsLinks();
    // A link that is not set is skipped and does not count as a failure. One that is set must
    // initialise, and the first that fails ends the chain, so the later ones are not started.
    if (IOrbelMesh* meshes = links.meshes; meshes && !meshes->init(m_device.device, m_device.context)) {
        GraphicsLog(LogFail, L"メッシュマネージャーの初期化に失敗しました。");
        return false;
    }
    if (IOrbelRenderer* renderers = links.renderers;
        renderers && !renderers->init(m_device.device, m_device.context)) {
        GraphicsLog(LogFail, L"レンダラーマネージャーの初期化に失敗しました。");
        return false;
    }
    if (IOrbelScene* scene = links.scene; scene && !scene->init(m_device.device, m_device.context)) {
        GraphicsLog(LogFail, L"シーンマネージャーの初期化に失敗しました。");
        return false;
    }
    return true;
}

// Lists the sizes that can be shown at about 60 Hz. 60000/1001, about 59.94, is kept and 75 is
// dropped; a mode with a zero denominator counts as 0 Hz and is dropped too.
std::vector<Size> CD3D11Graphics::FullscreenResolutions(const std::vector<platform::DisplayMode>& modes) {
    std::vector<Size> sizes;
    for (const platform::DisplayMode& mode : modes) {
        const double rate =
            mode.refreshDenominator ? static_cast<double>(mode.refreshNumerator) / mode.refreshDenominator : 0.0;
        if (std::abs(rate - 60.0) >= 2.0) {
            continue;
        }
        const Size size{mode.width, mode.height};
        // Only a repeat of the size just added is left out, so modes of one size should stand
        // together in the list. Equal sizes further apart would each appear.
        if (sizes.empty() || sizes.back() != size) {
            sizes.push_back(size);
        }
    }
    return sizes;
}

// Finds the mode of exactly this size whose rate is nearest to 60 Hz, or null if no mode has the
// size. The result points into `modes`, so it is valid only while that list is unchanged.
const platform::DisplayMode* CD3D11Graphics::ChooseDisplayMode(const std::vector<platform::DisplayMode>& modes, std::int32_t width,
                                                     std::int32_t height) {
    const platform::DisplayMode* best = nullptr;
    double bestScore = 0.0;
    for (const platform::DisplayMode& mode : modes) {
        if (mode.width != width || mode.height != height) {
            continue;
        }
        const double rate =
            mode.refreshDenominator ? static_cast<double>(mode.refreshNumerator) / mode.refreshDenominator : 0.0;
        double score = std::abs(60.0 - rate);
        if (mode.scaling == platform::GpuModeScaling::Centered) {
            // These amounts only settle ties between equal rates: other scalings come first, then
            // unspecified, then centred. They are far smaller than a real difference in rate, such
            // as the 0.06 between 60 and 59.94.
            score += 0.0002;
        } else if (mode.scaling == platform::GpuModeScaling::Unspecified) {
            score += 0.0001;
        }
        // The strict comparison keeps the first of several equal modes.
        if (!best || score < bestScore) {
            best = &mode;
            bestScore = score;
        }
    }
    return best;
}

std::vector<Size> CD3D11Graphics::getFullscreenResolutions() { return FullscreenResolutions(m_swapChain.modes); }

bool CD3D11Graphics::isFullscreen() const { return m_swapChain.swapChain && m_swapChain.swapChain->isFullscreen(); }

// The caller must have checked that there is a swap chain and must have released the targets: DXGI
// refuses to resize buffers that are still referenced.
bool CD3D11Graphics::optimizeBuffer(std::int32_t width, std::int32_t height) {
    if (!m_swapChain.swapChain->resizeBuffers(width, height)) {
        GraphicsLog(LogFail, L"D3D11SwapChain::optimizeBuffer : failed : m_swapChain->ResizeBuffers");
        return false;
    }
    return true;
}

// Changes the mode in steps: buffers, full-screen state, window size, then buffers and targets
// once more. Each failure has its own way back, so that there are targets to draw into whether or
// not the change worked.
bool CD3D11Graphics::changeScreenMode(bool fullscreen, std::int32_t width, std::int32_t height) {
    const platform::DisplayMode* chosen = ChooseDisplayMode(m_swapChain.modes, width, height);
    if (!chosen || !m_swapChain.swapChain) {
        return false;
    }
    // A copy is taken because `chosen` points into the stored list of modes.
    const platform::DisplayMode mode = *chosen;
    // What the window had: a step that fails below leaves it (or puts it back) so.
    const Size before = m_targets.size();
    const bool wasFullscreen = m_swapChain.swapChain->isFullscreen();
    // The targets must go before the buffers are resized, and their size has to be read before
    // that.
    m_targets.release();
    if (!optimizeBuffer(width, height)) {
        restoreTargets(before);
        return false;
    }
    if (!m_swapChain.swapChain->setFullscreenState(fullscreen)) {
        GraphicsLog(LogFail, L"D3D11SwapChain::changeScreenMode : failed : m_swapChain->SetFullscreenState()");
        restoreTargets(before);
        return false;
    }
    if (!m_swapChain.swapChain->resizeTarget(mode)) {
        GraphicsLog(LogFail, L"D3D11SwapChain::changeScreenMode : failed : m_swapChain->ResizeTarget()");
        // The state is put back only if this call changed it, so a failed change from one
        // full-screen mode to another stays full screen.
        if (fullscreen != wasFullscreen) {
            m_swapChain.swapChain->setFullscreenState(wasFullscreen);
        }
        restoreTargets(before);
        return false;
    }
    // The change of state and size can leave the buffers out of step with the window, so they are
    // resized again before the new targets are built on them.
    if (!optimizeBuffer(width, height) || !createTargets(width, height)) {
        // The window has the new mode; the frame is drawn at its size into whatever buffer
        // there is, scaled over the window when presented.
        restoreTargets(Size{width, height});
        return false;
    }
    GraphicsLog(LogInfo,
                L"解像度を " + std::to_wstring(width) + L"x" + std::to_wstring(height) +
                    (fullscreen ? L"(Fullscreen)" : L"(Windowed)") + L" に変更しました。");
    return true;
}

bool CD3D11Graphics::ResizeBuffer(std::int32_t width, std::int32_t height) {
    // Nothing is done for an unchanged size, unless "Main" is missing or an earlier failure left
    // the buffers behind. In those cases the same size is a fresh attempt.
    if (m_targets.size() == Size{width, height} && m_targets.target(L"Main") != nullptr &&
        !m_buffersBehind) {
        return true;
    }
    if (!m_swapChain.swapChain) {
        return false;
    }
    m_targets.release();
    // The window has its new size already; only the buffers follow it.
    if (!optimizeBuffer(width, height) || !createTargets(width, height)) {
        restoreTargets(Size{width, height});
        return false;
    }
    return true;
}

// After a failed change the frame still needs somewhere to go: the targets are made again at
// the window's size, on a back buffer of that size where the swap chain gives one, else on the
// buffer it has (presenting scales it over the window). A later resize to the same size tries
// the buffers again.
void CD3D11Graphics::restoreTargets(const Size& size) {
    // A window with no area can have no buffers, so whatever targets there are stay as they are.
    if (!m_swapChain.swapChain || size.width < 1 || size.height < 1) {
        return;
    }
    m_targets.release();
    // A failed resize does not end the method: the targets are still made, on the buffer the swap
    // chain has.
    const bool resized = m_swapChain.swapChain->resizeBuffers(size.width, size.height);
    const bool made = createTargets(size.width, size.height);
    // This has to come after createTargets, which clears the flag. Once set, it keeps ResizeBuffer
    // from returning early for the same size.
    m_buffersBehind = !resized || !made;
}

// Copies the back buffer into capturedScreen. Without a back buffer the image is blackened; when
// the read fails, the earlier picture is left in place. Both return false, and saveScreenshot then
// writes no file.
bool CD3D11Graphics::captureScreen() {
    platform::GpuTexture* back = m_swapChain.swapChain ? m_swapChain.swapChain->backBuffer() : nullptr;
    Image& image = m_swapChain.capturedScreen;
    if (!back) {
        GraphicsLog(LogFail, L"D3D11SwapChain::captureScreen() : m_swapChain->GetBuffer() Failed");
        image.fill(Color(0, 0, 0, 255));
        return false;
    }
    std::vector<std::uint8_t> rgba;
    // The copy below relies on exactly 4 bytes per pixel, 8294400 for 1920 by 1080; any other
    // amount is treated as a failed read. The cast comes first so that the product is worked out
    // in std::size_t.
    if (!m_device.context->readPixels(*back, rgba) ||
        rgba.size() != static_cast<std::size_t>(back->width) * back->height * 4) {
        GraphicsLog(LogFail, L"GraphicsD3D11Screen::present() : m_context->Map) Failed");
        return false;
    }
    image.resize(static_cast<std::uint32_t>(back->width), static_cast<std::uint32_t>(back->height));
    std::copy(rgba.begin(), rgba.end(), image.dataAsByte());
    // The alpha in the back buffer is left over from blending and means nothing on screen. Made
    // opaque, the saved picture looks as the window did.
    for (Color& pixel : image) {
        pixel.a = 255;
    }
    return true;
}

// Ends the frame in one of two ways. A skipped frame only waits its turn, and a drawn one is
// presented; either can serve a screenshot request. False means that nothing was shown.
bool CD3D11Graphics::present() {
    if (!m_swapChain.swapChain) {
        return false;
    }
    if (m_skipFrame) {
        // The screen shows this frame already; only the pace is kept.
        m_skipFrame = false;
        IOrbelSprite* batch = SpriteSubsystem();
        if (m_swapChain.screenshotRequest && !backBufferKeepsFrame()) {
            // The window's back buffer lost the frame with the last present: the same frame is
            // drawn into it again for the capture, and not presented (the screen has it).
            drawRecordedFrame();
        } else if (batch != nullptr) {
            // render kept the recording when it skipped the frame. Nobody needs it now, so it is
            // dropped and does not run into the next frame.
            batch->discardRecorded();
        }
        // No present happens on this path to hold the loop back, so the wait takes its place.
        m_unchanged.waitForTurn();
        if (m_swapChain.screenshotRequest) {
            saveScreenshot(captureScreen());
        }
        return true;
    }
    // The frame is read before it is presented: the window's own back buffer holds nothing
    // defined afterwards. Another back buffer keeps it until the next clear.
    const bool captured = m_swapChain.screenshotRequest && captureScreen();
    if (!presentDrawnFrame()) {
        return false; // the request waits for a frame that is shown
    }
    if (m_swapChain.screenshotRequest) {
        saveScreenshot(captured);
    }
    return true;
}

// A swap chain with a depth buffer of its own draws straight into the window's buffer, which is
// undefined after a present. Without one the back buffer is separate and keeps its picture.
bool CD3D11Graphics::backBufferKeepsFrame() {
    return m_swapChain.swapChain == nullptr || m_swapChain.swapChain->depthStencilBuffer() == nullptr;
}

// Call this only while a request is set, as the optional is read without a test. The path is
// copied before the reset destroys it, and the request is used up even if the capture failed. An
// empty path writes no file, but the picture can still be had from getCapturedScreen.
void CD3D11Graphics::saveScreenshot(bool captured) {
    const std::wstring path = *m_swapChain.screenshotRequest;
    m_swapChain.screenshotRequest.reset();
    // Only a successful capture is saved; a failed one has been logged.
    if (captured && !m_swapChain.capturedScreen.isEmpty() && !path.empty()) {
        m_swapChain.capturedScreen.save(path);
    }
}

// Repeats the last pass of render. The hooks can be left out because a frame with hooks is never
// skipped. The clear that the skipped render left pending is carried out first.
void CD3D11Graphics::drawRecordedFrame() {
    clearIfPending();
    m_targets.bind(ColorTarget::Main, DepthTarget::Main);
    m_targets.bindTextures(ColorTarget::None, ColorTarget::None);
    if (IOrbelSprite* sprites = SpriteSubsystem()) {
        sprites->draw();
    }
}

// Presents and records what the screen now shows. Only a frame that was shown and is repeatable is
// remembered; in every other case the memory is dropped, so that the next frame is drawn in full.
bool CD3D11Graphics::presentDrawnFrame() {
    const platform::PresentResult result = m_swapChain.swapChain->present(1);
    if (result == platform::PresentResult::Failed) {
        m_unchanged.forget();
        GraphicsLog(LogError, L"D3D11SwapChain::present() : m_swapChain->Present() Failed");
        return false;
    }
    if (result == platform::PresentResult::Occluded) {
        m_unchanged.forget();
        // A hidden window has nothing to wait for, and without this pause the loop would spin. 13
        // ms limits it to about 77 frames a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(13));
    } else if (m_frameRepeatable) {
        m_unchanged.presented(m_frameInputs, UnchangedFrames::Clock::now());
    } else {
        m_unchanged.forget();
    }
    return true;
}

// The clear waits for the next drawn frame, so that a frame left undrawn keeps the one on screen
// in "Main" (screen captures read it).
void CD3D11Graphics::clear() { m_clearPending = true; }

// Whichever method draws first in a frame does the clearing, and the flag keeps later ones from
// wiping what it drew. Every path that draws to the targets must therefore call this first.
void CD3D11Graphics::clearIfPending() {
    if (m_clearPending) {
        m_targets.clear();
        m_clearPending = false;
    }
}

// Gathers what can change the picture besides the recorded sprites: texture contents, the window's
// content, the clear colour, the size and the sample count. Anything new that affects the picture
// has to be added here, or an outdated frame could stay on screen. Parts that are not connected
// keep their default and so compare equal.
FrameInputs CD3D11Graphics::currentFrameInputs() const {
    FrameInputs inputs;
    if (IOrbelTexture* textures = TextureSubsystem()) {
        inputs.textureEpoch = textures->contentEpoch();
    }
    if (const auto& epoch = InstalledGraphicsLinks().windowContentEpoch) {
        inputs.windowEpoch = epoch();
    }
    if (const ColorF* clear = m_targets.clearColor(L"Main")) {
        inputs.mainClearColor = {clear->r, clear->g, clear->b, clear->a};
    }
    inputs.size = m_targets.size();
    inputs.sampleCount = m_sampleCount;
    return inputs;
}

void CD3D11Graphics::drawGUI() {
    IOrbelSprite* sprites = SpriteSubsystem();
    if (!sprites) {
        return;
    }
    sprites->saveState();
    sprites->setBlendState(BlendState{true, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_OP_ADD});
    sprites->setSamplerState(0, SamplerState{D3D11_FILTER_MIN_MAG_MIP_LINEAR, D3D11_TEXTURE_ADDRESS_WRAP, 0});
    sprites->setStencilState(StencilState{false, false, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_ALWAYS});
    // The GUI subsystem records its panels here once it draws any.
    sprites->restoreState();
}

// Sends the sprites recorded so far to Finalized instead of Main. With no sprite subsystem there
// is nothing to do, and that counts as success.
bool CD3D11Graphics::renderSpritesToFinalized() {
    IOrbelSprite* sprites = SpriteSubsystem();
    if (!sprites) {
        return true;
    }
    // Drawn before the frame's own render: that frame is not compared with the next one.
    clearIfPending();
    // render reads this mark and clears it, so it affects only the frame being made.
    m_drewBeforeRender = true;
    // The bindings are left alone when nothing is waiting to be drawn.
    if (sprites->hasPendingDraws()) {
        m_targets.bind(ColorTarget::Finalized, DepthTarget::GBuffer);
        m_targets.bindTextures(ColorTarget::None, ColorTarget::None);
    }
    sprites->draw();
    return true;
}

// `stage` must be 0 to 3, since it is not checked here. A stage without a hook is passed over.
void CD3D11Graphics::runHook(std::uint32_t stage) {
    if (m_hooks[stage]) {
        m_hooks[stage](m_hookArguments[stage]);
    }
}

bool CD3D11Graphics::render() {
    // No 3D scene content exists in this build: only hooks ask for the 3D passes.
    const bool hooked = m_hooks[0] || m_hooks[1] || m_hooks[2] || m_hooks[3];
    IOrbelSprite* batch = SpriteSubsystem();
    // What hooks draw is not known here; a screenshot wants a frame of its own.
    m_frameRepeatable = !hooked && !m_drewBeforeRender && batch != nullptr && !m_swapChain.screenshotRequest;
    // The mark is cleared only after the line above has used it, so the next frame starts without
    // it.
    m_drewBeforeRender = false;
    if (m_frameRepeatable) {
        m_frameInputs = currentFrameInputs();
        // Two things must match the last frame: the inputs from outside and the sprites recorded
        // in the batch. Either alone could miss a change.
        m_skipFrame = m_unchanged.canSkip(m_frameInputs) && batch->repeatsLastFrame();
        if (m_skipFrame) {
            // The recording is kept until present: a screenshot asked for before then may need
            // the frame drawn again (see present).
            return true;
        }
    }
    // This comes after the skip test on purpose: clearing earlier would destroy the picture that a
    // skipped frame relies on.
    clearIfPending();
    const bool deferred = hooked;
    const bool forward = hooked;
    if (deferred) {
        // Hook 0 draws into three colour targets at once, with the depth buffer that hook 1 uses
        // again below.
        m_targets.bind(ColorTarget::Albedo, ColorTarget::Depth, ColorTarget::Normal, DepthTarget::GBuffer);
        m_targets.bindTextures(ColorTarget::None, ColorTarget::None);
    }
    runHook(0);
    if (deferred) {
        // Light accumulation has a size of its own, so the viewport is set to it here and back to
        // full before Finalized is bound.
        const Size light = m_targets.lightAccumulationSize();
        m_targets.setViewport(light.width, light.height);
        m_targets.bind(ColorTarget::LightAccumulation, DepthTarget::None);
        m_targets.bindTextures(ColorTarget::Depth, ColorTarget::Normal);
        m_targets.setFullViewport();
        m_targets.bind(ColorTarget::Finalized, DepthTarget::None);
        m_targets.bindTextures(ColorTarget::Albedo, ColorTarget::LightAccumulation);
    }
    if (forward) {
        m_targets.bind(ColorTarget::Finalized, DepthTarget::GBuffer);
        m_targets.bindTextures(ColorTarget::None, ColorTarget::None);
    }
    runHook(1);
    if (deferred || forward) {
        // Main now reads Finalized as a texture, which can no longer be bound for output. Hook 2
        // runs in this state.
        m_targets.bind(ColorTarget::Main, DepthTarget::None);
        m_targets.bindTextures(ColorTarget::Finalized, ColorTarget::None);
        runHook(2);
    } else {
        runHook(2);
    }
    // Sprites are drawn on Main after hooks 0 to 2, and hook 3 follows, so what it draws lies over
    // them. Unbinding the textures frees Finalized to be a target again in the next frame.
    m_targets.bind(ColorTarget::Main, DepthTarget::Main);
    m_targets.bindTextures(ColorTarget::None, ColorTarget::None);
    if (IOrbelSprite* sprites = SpriteSubsystem()) {
        sprites->draw();
    }
    runHook(3);
    return true;
}

// The colour of "Main" is one of the frame inputs, so changing it makes the next frame be drawn
// even if the sprites are the same.
void CD3D11Graphics::setClearColor(const std::wstring& name, const ColorF& color) {
    m_targets.setClearColor(name, color);
}

// The reference follows the targets through every resize. Copy it, as changeScreenMode does, to
// keep an old size.
const Size& CD3D11Graphics::getRenderTargetSize() const { return m_targets.size(); }

// A new request replaces one still waiting, and an empty optional cancels it. The request is
// served by the next present that succeeds, even if it is made between render and present.
void CD3D11Graphics::requestScreenshot(const std::optional<std::wstring>& path) {
    m_swapChain.screenshotRequest = path;
}

// The next capture overwrites this image, so a caller that wants to keep the picture must copy it.
const Image& CD3D11Graphics::getCapturedScreen() const { return m_swapChain.capturedScreen; }

// This and the setters below go to the caches that receive the device and context in initOn, so
// they are meant for use after it has succeeded.
void CD3D11Graphics::setBlendState(const BlendState& state) { m_blend.set(state); }

void CD3D11Graphics::setRasterizerState(std::uint32_t index) { m_rasterizer.set(index); }

void CD3D11Graphics::setDepthState(const DepthState& state) { m_depthStencil.setDepth(state); }

void CD3D11Graphics::setStencilState(const StencilState& state) { m_depthStencil.setStencil(state); }

void CD3D11Graphics::setStencilValue(std::uint8_t value) { m_depthStencil.setStencilValue(value); }

// Each shader stage has its own sampler slots in Direct3D 11, so slot 0 here and slot 0 of the
// pixel stage do not affect each other.
void CD3D11Graphics::setVSSamplerState(std::uint32_t slot, const SamplerState& state) {
    m_samplers.set(platform::GpuShaderStage::Vertex, slot, state);
}

void CD3D11Graphics::setPSSamplerState(std::uint32_t slot, const SamplerState& state) {
    m_samplers.set(platform::GpuShaderStage::Pixel, slot, state);
}

void CD3D11Graphics::setInputLayout(const std::wstring& name) { m_inputLayouts.set(name); }

bool CD3D11Graphics::setLightAccumulationQuality(std::uint32_t percent) {
    return m_targets.setLightAccumulationQuality(percent);
}

// A stage above 3 is ignored. An empty hook removes the one at that stage, and once none is left
// render goes back to the plain path, on which unchanged frames can be skipped.
void CD3D11Graphics::setRenderHook(RenderHook hook, std::uint32_t stage, std::uintptr_t argument) {
    if (stage > 3) {
        return;
    }
    m_hooks[stage] = std::move(hook);
    m_hookArguments[stage] = argument;
}

// The context still belongs to the platform, so the caller must not delete it or keep it longer
// than this object.
platform::GpuContext* CD3D11Graphics::getContext() { return m_device.context; }

} // namespace orb
