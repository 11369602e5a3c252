#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "Dialog/IOrbelDialog.hpp"

namespace orb {

class IOrbelNotifier;
namespace platform {
class IPlatformDialogs;
} // namespace platform

class CDialog final : public IOrbelDialog {
public:
    // The platform's dialogs over the engine's request channel.
    CDialog();
    // For tests: given platform dialogs and channel (null: the engine's channel).
    CDialog(std::unique_ptr<platform::IPlatformDialogs> platform, IOrbelNotifier* notifier);
    ~CDialog() override;
    void connect(IOrbelNotifier* channel) override;

    void init(void* ownerWindow) override;
    void showOpenFile() override;
    std::optional<std::wstring> openFile(const std::wstring& title, const std::wstring& filterText) override;
    void showSaveFile() override;
    std::optional<std::wstring> saveFile(const std::wstring& title, const std::wstring& filterText) override;
    std::optional<std::wstring> saveFileAt(const std::wstring& title, const std::wstring& filterText,
                                           const std::wstring& startPath) override;
    void showColor() override;
    std::optional<Color> chooseColor() override;
    void showFolder() override;
    std::optional<std::wstring> chooseFolder(const std::wstring& startPath) override;
    void showFont() override;
    std::optional<DialogFont> chooseFont() override;

private:
    IOrbelNotifier* notifier() const;
    void ask(std::int32_t code, void (CDialog::*runningHalf)());

    void* m_owner = nullptr;
    std::optional<std::wstring> m_openFileResult;
    std::optional<std::wstring> m_saveFileResult;
    std::wstring m_openFileTitle;
    std::wstring m_openFileFilter;
    std::wstring m_saveFileTitle;
    std::wstring m_saveFileFilter;
    std::wstring m_saveFileStart; // the path the save dialog opens at (empty: none)
    std::wstring m_folderStartPath;
    std::optional<Color> m_colorResult;
    std::optional<std::wstring> m_folderResult;
    std::optional<DialogFont> m_fontResult;
    const std::uint32_t m_colorField = 0x00FFFFFF;
    std::array<std::uint32_t, 16> m_customColors;

    std::unique_ptr<platform::IPlatformDialogs> m_platform;
    IOrbelNotifier* m_notifier = nullptr;
    std::thread::id m_windowThread; // the thread that called init (serves the channel)
    int m_idleHook = 0;
};

} // namespace orb
