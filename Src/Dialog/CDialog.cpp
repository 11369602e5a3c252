#include "Dialog/CDialog.hpp"

#include "Dialog/FilterText.hpp"
#include "Dialog/RequestWait.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Text.hpp"
#include "Platform/LibraryVersions.hpp"
#include "Core/Log/LibraryCredits.hpp"
#include "Platform/Dialogs.hpp"
#include "Core/IOrbelNotifier.hpp"
#include "Platform/WindowSystem.hpp"

namespace orb {

namespace {

constexpr std::uint32_t kOpenFlags = platform::OFN_EXPLORER | platform::OFN_NONETWORKBUTTON | platform::OFN_FILEMUSTEXIST | platform::OFN_NOCHANGEDIR;
constexpr std::uint32_t kSaveFlags = kOpenFlags | platform::OFN_OVERWRITEPROMPT;
constexpr std::uint32_t kFontFlags = platform::CF_SCREENFONTS | platform::CF_INITTOLOGFONTSTRUCT | platform::CF_NOVERTFONTS;
static_assert(kOpenFlags == 0x000A1008 && kSaveFlags == 0x000A100A && kFontFlags == 0x01000041);

constexpr std::size_t kPathBufferSize = 260;

} // namespace

CDialog::CDialog() : CDialog(platform::CreatePlatformDialogs(), nullptr) {}

CDialog::CDialog(std::unique_ptr<platform::IPlatformDialogs> platform, IOrbelNotifier* notifier)
    : m_platform(std::move(platform)), m_notifier(notifier) {
    m_customColors.fill(0x00FFFFFF);
}

CDialog::~CDialog() {
    if (m_idleHook != 0) {
        platform::WindowThreadHooks::remove(m_idleHook);
    }
}

void CDialog::init(void* ownerWindow) {
    m_owner = ownerWindow;
    m_windowThread = std::this_thread::get_id();
    // The toolkit is loaded with the first dialog or message box; a run that shows none does
    // not name it.
    AddLibraryCreditOnUse(L"GTK", [] { return NarrowToWide(platform::GtkLibraryVersion()); });
    if (m_idleHook == 0) {
        // Between dialogs the toolkit's own events (selection requests, window teardown) are
        // handled on every turn of the window thread's loop.
        m_idleHook = platform::WindowThreadHooks::add([dialogs = m_platform.get()] { dialogs->processPendingEvents(); });
    }
}

void CDialog::connect(IOrbelNotifier* channel) {
    m_notifier = channel;
    if (channel == nullptr) {
        return;
    }
    const auto handler = [this](void (CDialog::*runningHalf)()) {
        return [this, runningHalf] {
            (this->*runningHalf)();
            return std::int32_t{0};
        };
    };
    channel->setHandler(NotifierRequest::OpenFileDialog, handler(&CDialog::showOpenFile));
    channel->setHandler(NotifierRequest::SaveFileDialog, handler(&CDialog::showSaveFile));
    channel->setHandler(NotifierRequest::ColorDialog, handler(&CDialog::showColor));
    channel->setHandler(NotifierRequest::FolderDialog, handler(&CDialog::showFolder));
    channel->setHandler(NotifierRequest::FontDialog, handler(&CDialog::showFont));
}

IOrbelNotifier* CDialog::notifier() const { return m_notifier; }

void CDialog::ask(std::int32_t code, void (CDialog::*runningHalf)()) {
    PostAndWait(notifier(), m_windowThread, code, [&] {
        (this->*runningHalf)();
        return 0;
    });
}

void CDialog::showOpenFile() {
    m_openFileResult.reset();
    platform::PlatformFileRequest request;
    request.owner = m_owner;
    request.filter = ToPlatformFilter(m_openFileFilter);
    request.filterIndex = 0;
    request.bufferSize = kPathBufferSize;
    request.title = m_openFileTitle;
    request.flags = kOpenFlags;
    if (m_platform->getOpenFileName(request)) {
        m_openFileResult = request.file;
    }
}

std::optional<std::wstring> CDialog::openFile(const std::wstring& title, const std::wstring& filterText) {
    m_openFileTitle = title;
    m_openFileFilter = filterText;
    ask(NotifierRequest::OpenFileDialog, &CDialog::showOpenFile);
    return m_openFileResult;
}

void CDialog::showSaveFile() {
    m_saveFileResult.reset();
    platform::PlatformFileRequest request;
    request.owner = m_owner;
    request.filter = ToPlatformFilter(m_saveFileFilter);
    request.filterIndex = 0;
    request.bufferSize = kPathBufferSize;
    request.title = m_saveFileTitle;
    request.flags = kSaveFlags;
    request.defaultExtension = std::wstring(); // present but empty: follow the selected filter
    request.startPath = m_saveFileStart;
    if (m_platform->getSaveFileName(request)) {
        m_saveFileResult = request.file;
    }
}

std::optional<std::wstring> CDialog::saveFile(const std::wstring& title, const std::wstring& filterText) {
    return saveFileAt(title, filterText, std::wstring());
}

std::optional<std::wstring> CDialog::saveFileAt(const std::wstring& title, const std::wstring& filterText,
                                                const std::wstring& startPath) {
    m_saveFileTitle = title;
    m_saveFileFilter = filterText;
    m_saveFileStart = startPath;
    ask(NotifierRequest::SaveFileDialog, &CDialog::showSaveFile);
    return m_saveFileResult;
}

void CDialog::showColor() {
    platform::PlatformColorRequest request;
    request.owner = m_owner;
    request.color = m_colorField;
    request.customColors = &m_customColors;
    request.flags = 0;
    if (m_platform->chooseColor(request)) {
        m_colorResult = Color(static_cast<std::uint32_t>(request.color | 0xFF000000u));
    } else {
        m_colorResult.reset();
    }
}

std::optional<Color> CDialog::chooseColor() {
    ask(NotifierRequest::ColorDialog, &CDialog::showColor);
    return m_colorResult;
}

void CDialog::showFolder() {
    m_folderResult.reset();
    platform::PlatformFolderRequest request;
    request.owner = m_owner;
    request.flags = platform::BIF_RETURNONLYFSDIRS;
    request.startPath = m_folderStartPath;
    m_folderResult = m_platform->browseForFolder(request);
}

std::optional<std::wstring> CDialog::chooseFolder(const std::wstring& startPath) {
    m_folderStartPath = FileSystem::FullPath(startPath);
    ask(NotifierRequest::FolderDialog, &CDialog::showFolder);
    return m_folderResult;
}

void CDialog::showFont() {
    m_fontResult.reset();
    platform::PlatformFontRequest request;
    request.owner = m_owner;
    request.logFont.height = -16;
    request.logFont.charSet = platform::SHIFTJIS_CHARSET;
    request.logFont.faceName = L"メイリオ";
    request.flags = kFontFlags;
    request.fontType = platform::SCREEN_FONTTYPE;
    if (m_platform->chooseFont(request)) {
        m_fontResult = DialogFont{request.logFont.faceName, request.pointSizeTenths / 10};
    }
}

std::optional<DialogFont> CDialog::chooseFont() {
    ask(NotifierRequest::FontDialog, &CDialog::showFont);
    return m_fontResult;
}

} // namespace orb
