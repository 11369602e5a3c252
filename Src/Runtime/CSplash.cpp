/*
 * Shows the splash picture in its own window, centred on the display, until it is closed. A
 * successful show() loads the picture, starts video, creates the window and draws it faintly;
 * start-up then raises the opacity through setOpacity(). Both setOpacity() and close() test
 * m_shown first, so they do nothing before a successful show() or after a close().
 */
#include "Runtime/CSplash.hpp"

#include "Orbel/FileSystem.hpp"
#include "Orbel/Image.hpp"
#include "Orbel/Log.hpp"
#include "Platform/WindowSystem.hpp"
#include "Platform/SplashWindow.hpp"
#include "Runtime/SplashBitmap.hpp"

#include <chrono>
#include <thread>

namespace orb {

namespace {
const wchar_t* const SplashPath = L"engine/splash.png";
const wchar_t* const SplashClassName = L"Orbel App Splash Window";
} // namespace

CSplash::~CSplash() {
    close();
    m_className.clear();
}

bool CSplash::show() {
    // A missing picture just means no splash and leaves no log entry; one that exists but cannot
    // be loaded is logged.
    if (!FileSystem::Exists(SplashPath)) {
        return false;
    }
    const Image picture = Image::load(SplashPath);
    if (picture.isEmpty()) {
        Log(LogLevel::Fail, L"スプラッシュ画像のロードに失敗しました。");
        return false;
    }
    m_width = static_cast<std::int32_t>(picture.width());
    m_height = static_cast<std::int32_t>(picture.height());

    // The window system of this platform has no class registry; starting its video stands in
    // for the registration.
    m_className = SplashClassName;
    if (!platform::InitVideo()) {
        m_className.clear();
        Log(LogLevel::Error, L"スプラッシュウィンドウクラスの登録に失敗しました。");
        return false;
    }
    const std::vector<std::uint8_t> bitmap = PremultipliedBitmap(picture);
    const SplashPosition pos = centredPosition();
    m_window = platform::CreateSplashWindow(bitmap.data(), m_width, m_height, pos.x, pos.y);
    if (m_window == nullptr) {
        m_className.clear();
        return false;
    }
    m_shown = true;
    // m_shown has to be true by now, or setOpacity() would return before presenting the new
    // window.
    setOpacity(0, 20);
    return true;
}

void CSplash::setOpacity(std::int32_t delayMilliseconds, std::int32_t opacity) {
    if (!m_shown) {
        return;
    }
    const SplashPosition pos = centredPosition();
    // The clamp comes before the cast: 300 becomes 255, where the bare cast to 8 bits would give
    // 44.
    platform::PresentSplashWindow(m_window, pos.x, pos.y,
                                  static_cast<std::uint8_t>(opacity < 0 ? 0 : (opacity > 255 ? 255 : opacity)));
    platform::PumpOneSplashEvent();
    if (delayMilliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMilliseconds));
    }
}

SplashPosition CSplash::centredPosition() const {
    const platform::DisplayInfo display = platform::QueryDisplay();
    const SplashPosition onDisplay = CentredSplashPosition(display.width, display.height, m_width, m_height);
    // The centred offset is relative to the display, so its origin is added: origin 1920,0 and
    // offset 500,300 give 2420,300.
    return {display.originX + onDisplay.x, display.originY + onDisplay.y};
}

void CSplash::close() {
    if (!m_shown) {
        return;
    }
    m_shown = false;
    platform::DestroySplashWindow(m_window);
    m_window = nullptr;
    m_className.clear();
}

} // namespace orb
