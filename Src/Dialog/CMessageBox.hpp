#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Dialog/IOrbelMessageBox.hpp"
#include "Dialog/WindowThreadRequests.hpp"

namespace orb {

class IOrbelNotifier;

class CMessageBox final : public IOrbelMessageBox {
public:
    // Shows the box (text, caption, style) and returns the button's result.
    using Runner = std::function<std::int32_t(const std::wstring&, const std::wstring&, std::uint32_t)>;

    // The platform's message box over the engine's request channel.
    CMessageBox();
    // For tests: a given box and channel (null: the engine's channel).
    CMessageBox(Runner runner, IOrbelNotifier* notifier);
    ~CMessageBox() override;
    void connect(IOrbelNotifier* channel) override;

    void init(void* ownerWindow) override;
    std::int32_t messageBox(const std::wstring& caption, const std::wstring& text, std::uint32_t style) override;

private:
    Runner m_runner;
    IOrbelNotifier* m_notifier = nullptr;
    WindowThreadRequests m_requests;
};

} // namespace orb
