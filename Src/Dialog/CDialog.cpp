#include "Dialog/CDialog.hpp"

#include "Dialog/FilterText.hpp"
#include "Dialog/RequestWait.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Text.hpp"
#include "Platform/Gtk/GtkPlatform.hpp"
#include "Platform/Gtk/GtkVersion.hpp"
#include "Runtime/Log/LibraryCredits.hpp"
#include "Platform/Gtk/PlatformDialogs.hpp"
#include "Runtime/Core/OrbelEngine.hpp"
#include "Runtime/IOrbelNotifier.hpp"
#include "Runtime/WindowThreadHooks.hpp"

namespace orb {

namespace {

constexpr std::uint32_t kOpenFlags = OFN_EXPLORER | OFN_NONETWORKBUTTON | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
constexpr std::uint32_t kSaveFlags = kOpenFlags | OFN_OVERWRITEPROMPT;
constexpr std::uint32_t kFontFlags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_NOVERTFONTS;
static_assert(kOpenFlags == 0x000A1008 && kSaveFlags == 0x000A100A && kFontFlags == 0x01000041);

constexpr std::size_t kPathBufferSize = 260;

} // namespace

CDialog::CDialog() : CDialog(CreatePlatformDialogs(), nullptr) {}

CDialog::CDialog(std::unique_ptr<IPlatformDialogs> platform, IOrbelNotifier* notifier)
    : m_platform(std::move(platform)), m_notifier(notifier) {
    m_customColors.fill(0x00FFFFFF);
}

CDialog::~CDialog() {
    if (m_idleHook != 0) {
        WindowThreadHooks::remove(m_idleHook);
    }
}

void CDialog::init(void* ownerWindow) {
    m_owner = ownerWindow;
    m_windowThread = std::this_thread::get_id();
    AddLibraryCredit(L"GTK", NarrowToWide(platform::GtkLibraryVersion()));
    if (m_idleHook == 0) {
        // Between dialogs the toolkit's own events (selection requests, window teardown) are
        // handled on every turn of the window thread's loop.
        m_idleHook = WindowThreadHooks::add([] { gtkui::ProcessPendingEvents(); });
    }
}

IOrbelNotifier* CDialog::notifier() const { return m_notifier != nullptr ? m_notifier : OrbelEngine::GetNotifier(); }

void CDialog::ask(std::int32_t code, void (CDialog::*runningHalf)()) {
    PostAndWait(notifier(), m_windowThread, code, [&] {
        (this->*runningHalf)();
        return 0;
    });
}

void CDialog::showOpenFile() {
    m_openFileResult.reset();
    PlatformFileRequest request;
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
    PlatformFileRequest request;
    request.owner = m_owner;
    request.filter = ToPlatformFilter(m_saveFileFilter);
    request.filterIndex = 0;
    request.bufferSize = kPathBufferSize;
    request.title = m_saveFileTitle;
    request.flags = kSaveFlags;
    request.defaultExtension = std::wstring(); // present but empty: follow the selected filter
    if (m_platform->getSaveFileName(request)) {
        m_saveFileResult = request.file;
    }
}

std::optional<std::wstring> CDialog::saveFile(const std::wstring& title, const std::wstring& filterText) {
    m_saveFileTitle = title;
    m_saveFileFilter = filterText;
    ask(NotifierRequest::SaveFileDialog, &CDialog::showSaveFile);
    return m_saveFileResult;
}

void CDialog::showColor() {
    PlatformColorRequest request;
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
    PlatformFolderRequest request;
    request.owner = m_owner;
    request.flags = BIF_RETURNONLYFSDIRS;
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
    PlatformFontRequest request;
    request.owner = m_owner;
    request.logFont.height = -16;
    request.logFont.charSet = SHIFTJIS_CHARSET;
    request.logFont.faceName = L"メイリオ";
    request.flags = kFontFlags;
    request.fontType = SCREEN_FONTTYPE;
    if (m_platform->chooseFont(request)) {
        m_fontResult = DialogFont{request.logFont.faceName, request.pointSizeTenths / 10};
    }
}

std::optional<DialogFont> CDialog::chooseFont() {
    ask(NotifierRequest::FontDialog, &CDialog::showFont);
    return m_fontResult;
}

} // namespace orb
