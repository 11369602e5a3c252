/*
 * Shows the open, save, colour, folder and font dialogs on the window thread for whichever thread
 * asks. The asking methods wrap a show method in a closure and pass it through ask() to
 * m_requests, which either runs it at once or posts its code on the channel and blocks until it is
 * done. The show methods fill in the platform's options, convert the text both ways and give
 * nullopt when nothing was chosen. connect() registers the handlers and init(), called on the
 * window thread, records that thread and the owner window, so both belong before the first posted
 * request.
 */
#include "Dialog/CDialog.hpp"

#include "Core/IOrbelNotifier.hpp"
#include "Core/Log/LibraryCredits.hpp"
#include "Dialog/FilterText.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Text.hpp"
#include "Platform/LibraryVersions.hpp"
#include "Platform/WindowSystem.hpp"
#include "Text/Unicode.hpp"

namespace orb {

namespace {

constexpr platform::Color kWhite{255, 255, 255, 255};

// Paths travel to the toolkit as the engine's bytes, and come back the same way.
std::optional<std::wstring> PathFrom(const std::optional<std::string>& bytes) {
    if (!bytes) {
        return std::nullopt;
    }
    return NarrowToWide(*bytes);
}

// Font names come back as UTF-8 text rather than as path bytes, so they are decoded here and not
// with NarrowToWide() as PathFrom() does.
std::wstring FromUtf8(const std::string& text) {
    std::wstring wide;
    unicode::DecodeUtf8Lenient(text, wide);
    return wide;
}

} // namespace

CDialog::CDialog() : CDialog(platform::CreatePlatformDialogs(), nullptr) {}

// With a null notifier connect() registers nothing, and the dialogs run on the calling thread
// until a channel is connected.
CDialog::CDialog(std::unique_ptr<platform::IPlatformDialogs> platform, IOrbelNotifier* notifier)
    : m_platform(std::move(platform)) {
    m_customColors.fill(kWhite);
    connect(notifier);
}

// The hook's closures hold a raw pointer to the platform dialogs. Removing it in the destructor
// body comes before m_platform is destroyed, so no later turn of the loop can reach a dead object.
CDialog::~CDialog() {
    if (m_idleHook != 0) {
        platform::WindowThreadHooks::remove(m_idleHook);
    }
}

void CDialog::init(void* ownerWindow) {
    m_owner = ownerWindow;
    m_requests.setServingThread(std::this_thread::get_id());
    // The toolkit is loaded with the first dialog or message box; a run that shows none does
    // not name it.
    AddLibraryCreditOnUse(L"GTK", [] { return NarrowToWide(platform::GtkLibraryVersion()); });
    // A nonzero id means the hook is already in place, so calling init() again updates the owner
    // and thread without adding a second one.
    if (m_idleHook == 0) {
        // Between dialogs the toolkit's own events (selection requests, window teardown) are
        // handled on every turn of the window thread's loop.
        platform::IPlatformDialogs* dialogs = m_platform.get();
        m_idleHook = platform::WindowThreadHooks::add([dialogs] { dialogs->processPendingEvents(); },
                                                      [dialogs] { return dialogs->servesEvents(); });
    }
}

// The handlers capture `this`, so this object has to stay alive for as long as the channel can run
// them. A null channel is stored too, and makes later requests run on the calling thread.
void CDialog::connect(IOrbelNotifier* channel) {
    m_notifier = channel;
    if (channel == nullptr) {
        return;
    }
    // Posted on its own, a request shows its dialog with nothing filled in.
    const auto standalone = [](auto show) {
        // A request's result is a number, so the user's choice is dropped here and zero is
        // reported.
        return [show] {
            show();
            return std::int32_t{0};
        };
    };
    m_requests.serve(*channel, NotifierRequest::OpenFileDialog, standalone([this] { showOpenFile({}, {}); }));
    m_requests.serve(*channel, NotifierRequest::SaveFileDialog, standalone([this] { showSaveFile({}, {}, {}); }));
    m_requests.serve(*channel, NotifierRequest::ColorDialog, standalone([this] { showColor(); }));
    m_requests.serve(*channel, NotifierRequest::FolderDialog, standalone([this] { showFolder({}); }));
    m_requests.serve(*channel, NotifierRequest::FontDialog, standalone([this] { showFont(); }));
}

// Requests carry only an int32 result, so the real answer travels through `outcome`, captured by
// reference together with the caller's arguments. That works because run() does not return until
// the request is completed. If the closure is never run, `outcome` keeps its empty initial value
// and the caller sees the same as for a cancelled dialog.
template <typename Show>
auto CDialog::ask(std::int32_t code, Show show) -> decltype(show()) {
    decltype(show()) outcome;
    m_requests.run(m_notifier, code, [&] {
        outcome = show();
        return std::int32_t{0};
    });
    return outcome;
}

std::optional<std::wstring> CDialog::openFile(const std::wstring& title, const std::wstring& filterText) {
    return ask(NotifierRequest::OpenFileDialog, [&] { return showOpenFile(title, filterText); });
}

std::optional<std::wstring> CDialog::saveFile(const std::wstring& title, const std::wstring& filterText) {
    return saveFileAt(title, filterText, std::wstring());
}

std::optional<std::wstring> CDialog::saveFileAt(const std::wstring& title, const std::wstring& filterText,
                                                const std::wstring& startPath) {
    return ask(NotifierRequest::SaveFileDialog, [&] { return showSaveFile(title, filterText, startPath); });
}

std::optional<Color> CDialog::chooseColor() {
    return ask(NotifierRequest::ColorDialog, [&] { return showColor(); });
}

std::optional<std::wstring> CDialog::chooseFolder(const std::wstring& startPath) {
    // The path is made full on the asking thread, before the request is handed over; showFolder()
    // expects it in that form.
    const std::wstring fullStartPath = FileSystem::FullPath(startPath);
    return ask(NotifierRequest::FolderDialog, [&] { return showFolder(fullStartPath); });
}

std::optional<DialogFont> CDialog::chooseFont() {
    return ask(NotifierRequest::FontDialog, [&] { return showFont(); });
}

std::optional<std::wstring> CDialog::showOpenFile(const std::wstring& title, const std::wstring& filterText) {
    platform::OpenFileOptions options;
    options.owner = m_owner;
    options.title = unicode::ToUtf8(title);
    options.filters = ToDialogFilters(filterText);
    options.fileMustExist = true;
    return PathFrom(m_platform->openFile(options));
}

std::optional<std::wstring> CDialog::showSaveFile(const std::wstring& title, const std::wstring& filterText,
                                                  const std::wstring& startPath) {
    platform::SaveFileOptions options;
    options.owner = m_owner;
    options.title = unicode::ToUtf8(title);
    options.filters = ToDialogFilters(filterText);
    if (!startPath.empty()) {
        // Folder and name are handed over as their bytes: a name that is not UTF-8 must come
        // back as the same file when the user accepts it.
        const std::size_t slash = startPath.find_last_of(L'/');
        if (slash != std::wstring::npos) {
            options.startFolder = slash == 0 ? std::string("/") : WideToNarrow(startPath.substr(0, slash));
        }
        // For "/home/u/a.txt" the folder is "/home/u" and the name "a.txt"; for "/a.txt" the slash
        // is at 0 and the folder stays "/" instead of becoming empty. Without any slash, npos + 1
        // wraps to 0, so the whole text becomes the name and no folder is set.
        options.startName = WideToNarrow(startPath.substr(slash + 1));
    }
    options.askBeforeReplacing = true;
    options.followFilterExtension = true;
    return PathFrom(m_platform->saveFile(options));
}

std::optional<Color> CDialog::showColor() {
    platform::ColorOptions options;
    options.owner = m_owner;
    options.initial = kWhite;
    // The platform gets a pointer to the member, not a copy, so changes it makes to the custom
    // colours are there for the next colour dialog.
    options.customColors = &m_customColors;
    const std::optional<platform::Color> chosen = m_platform->chooseColor(options);
    if (!chosen) {
        return std::nullopt;
    }
    return Color(chosen->r, chosen->g, chosen->b, 255); // opaque
}

std::optional<std::wstring> CDialog::showFolder(const std::wstring& fullStartPath) {
    platform::FolderOptions options;
    options.owner = m_owner;
    options.startFolder = WideToNarrow(fullStartPath);
    return PathFrom(m_platform->chooseFolder(options));
}

std::optional<DialogFont> CDialog::showFont() {
    platform::FontOptions options;
    options.owner = m_owner;
    options.initialFamily = unicode::ToUtf8(L"メイリオ");
    options.initialPixelHeight = 16;
    options.hideVerticalFonts = true;
    const std::optional<platform::ChosenFont> chosen = m_platform->chooseFont(options);
    if (!chosen) {
        return std::nullopt;
    }
    // The size arrives in tenths of a point: 120 becomes 12.
    return DialogFont{FromUtf8(chosen->family), chosen->pointSizeTenths / 10};
}

} // namespace orb
