/*
 * Measures frames per second and detects assets being both created and released in every slot of a
 * 30-entry history. New counts gather in slot 0 until checkAssets judges the histories and shifts
 * them, so a slot stands for one frame only if that check runs once per frame.
 */
#include "Profiler/CProfiler.hpp"

#include "Orbel/Log.hpp"
#include "Core/Config/INIReader.hpp"
#include "Dialog/IOrbelMessageBox.hpp"

#include <algorithm>
#include <chrono>

namespace orb {

namespace {

const wchar_t* const kChurnCaption = L"Orbel アセットエラー";
const wchar_t* const kChurnText =
    L"アセットの生成と破棄を大量に繰り返しています。コードが間違っている可能性があります。"
    L"この動作が意図的であり、アプリを終了させたくない場合は engine/config.ini の [Asset] "
    L"bEnableWarning を false に設定してください。";

} // namespace

std::uint32_t MillisecondTicks() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(ms);
}

CProfiler::CProfiler() : CProfiler(&MillisecondTicks) {}

CProfiler::CProfiler(Clock clock) : m_clock(std::move(clock)) {}

void CProfiler::init() {
    if (m_links.config != nullptr) {
        m_warningEnabled = m_links.config->get(L"Asset.bEnableWarning", true);
    }
}

void CProfiler::countFrame() {
    const std::uint32_t now = m_clock();
    // Unsigned difference: the wrap of the millisecond counter does no harm.
    if (static_cast<std::uint32_t>(now - m_periodStart) >= 1000u) {
        // The call that closes a period is the first of the next: with calls every 20 ms, 1 plus
        // the 49 up to 980 ms publishes 50 at 1000 ms.
        m_framesPerSecond = m_framesThisSecond;
        m_framesThisSecond = 1;
        m_periodStart = now;
    } else {
        ++m_framesThisSecond;
    }
}

void CProfiler::afterRender() {}

std::int32_t CProfiler::fps() const { return m_framesPerSecond; }

void CProfiler::assetCreated() { ++m_creations[0]; }

void CProfiler::assetReleased() { ++m_releases[0]; }

bool CProfiler::checkAssets() {
    // A minimum above zero means no slot is empty, so one quiet frame prevents the warning until
    // it has shifted out.
    const bool churnInEveryFrame = *std::min_element(m_creations.begin(), m_creations.end()) > 0 &&
        *std::min_element(m_releases.begin(), m_releases.end()) > 0;
    if (m_warningEnabled && churnInEveryFrame) {
        Log(LogLevel::Error, std::wstring(kChurnText));
        if (IOrbelMessageBox* box = m_links.messageBox) {
            box->messageBox(kChurnCaption, kChurnText, 0 /* OK button */);
        }
        // Returns before the shift, so the full histories remain and the next check reports again.
        return false;
    }
    // Copies from the back because the ranges overlap; the oldest count drops out.
    std::copy_backward(m_creations.begin(), m_creations.end() - 1, m_creations.end());
    std::copy_backward(m_releases.begin(), m_releases.end() - 1, m_releases.end());
    m_creations[0] = 0;
    m_releases[0] = 0;
    return true;
}

} // namespace orb
