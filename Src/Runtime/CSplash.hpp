/*
 * Declares the splash and its state: m_shown guards m_window, which show() sets and close()
 * clears, and the picture's size is kept so that each redraw can compute the centre again.
 */
#pragma once

#include <string>

#include "Runtime/IOrbelSplash.hpp"
#include "Runtime/SplashBitmap.hpp"

namespace orb {

class CSplash final : public IOrbelSplash {
public:
    CSplash() = default;
    ~CSplash() override;
    bool show() override;
    void setOpacity(std::int32_t delayMilliseconds, std::int32_t opacity) override;
    void close() override;

    bool isShown() const { return m_shown; }

private:
    SplashPosition centredPosition() const;

    std::wstring m_className;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    void* m_window = nullptr;
    bool m_shown = false;
};

} // namespace orb
