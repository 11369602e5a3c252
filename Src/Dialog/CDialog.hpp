#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Dialog/IOrbelDialog.hpp"
#include "Dialog/WindowThreadRequests.hpp"
#include "Platform/Dialogs.hpp"

namespace orb {

class IOrbelNotifier;

class CDialog final : public IOrbelDialog {
public:
    // The platform's dialogs over the engine's request channel.
    CDialog();
    // For tests: given platform dialogs and channel (null: the engine's channel).
    CDialog(std::unique_ptr<platform::IPlatformDialogs> platform, IOrbelNotifier* notifier);
    ~CDialog() override;
    void connect(IOrbelNotifier* channel) override;

    void init(void* ownerWindow) override;
    std::optional<std::wstring> openFile(const std::wstring& title, const std::wstring& filterText) override;
    std::optional<std::wstring> saveFile(const std::wstring& title, const std::wstring& filterText) override;
    std::optional<std::wstring> saveFileAt(const std::wstring& title, const std::wstring& filterText,
                                           const std::wstring& startPath) override;
    std::optional<Color> chooseColor() override;
    std::optional<std::wstring> chooseFolder(const std::wstring& startPath) override;
    std::optional<DialogFont> chooseFont() override;

private:
    // The dialogs themselves (window thread).
    std::optional<std::wstring> showOpenFile(const std::wstring& title, const std::wstring& filterText);
    std::optional<std::wstring> showSaveFile(const std::wstring& title, const std::wstring& filterText,
                                             const std::wstring& startPath);
    std::optional<Color> showColor();
    std::optional<std::wstring> showFolder(const std::wstring& fullStartPath);
    std::optional<DialogFont> showFont();

    // Has the window thread run `show` as the request `code` and returns what it gave.
    template <typename Show>
    auto ask(std::int32_t code, Show show) -> decltype(show());

    void* m_owner = nullptr;
    platform::CustomColors m_customColors; // offered and kept by the colour dialog for the run

    std::unique_ptr<platform::IPlatformDialogs> m_platform;
    IOrbelNotifier* m_notifier = nullptr;
    WindowThreadRequests m_requests;
    int m_idleHook = 0;
};

} // namespace orb
