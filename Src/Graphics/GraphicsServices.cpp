/*
 * Forwards the graphics code's logging, settings, message boxes and asset counting to the rest of
 * the engine, using the installed links or fallbacks where none are set.
 */
#include "Graphics/GraphicsServices.hpp"

#include "Orbel/Log.hpp"
#include "Orbel/Text.hpp"
#include "Platform/MessageBox.hpp"
#include "Core/LogFlush.hpp"
#include "Text/Unicode.hpp"
#include "Core/Config/INIReader.hpp"

namespace orb {

namespace {
GraphicsLinks g_links;
} // namespace

void InstallGraphicsLinks(GraphicsLinks links) { g_links = std::move(links); }

// Returns a reference to the stored links, so a later install shows through it.
const GraphicsLinks& InstalledGraphicsLinks() { return g_links; }

void GraphicsLog(int level, const std::wstring& text) { Log(level, text); }

void GraphicsLogOnce(int level, const std::wstring& text, std::uint32_t key) {
    // The key and text swap places for LogOnce; the cast keeps different keys different.
    LogOnce(level, static_cast<std::int32_t>(key), text);
}

std::wstring GraphicsConfigString(const std::wstring& key, const std::wstring& fallback) {
    return g_links.config ? g_links.config->get(key, fallback) : fallback;
}

bool GraphicsConfigBool(const std::wstring& key, bool fallback) {
    return g_links.config ? g_links.config->get(key, fallback) : fallback;
}

void GraphicsMessageBox(const std::wstring& text, const std::wstring& caption) {
    FlushLog(); // the box may point the user to the log
    platform::ShowMessageBox(unicode::ToUtf8(text), unicode::ToUtf8(caption), platform::MessageButtons::Ok,
                             platform::MessageIcon::Plain);
}

std::wstring GraphicsDataSize(std::uint64_t bytes) { return FormatDataSize(static_cast<std::int64_t>(bytes)); }

void NotifyAssetCreated() {
    // Calling an empty std::function throws, so an unset counter is skipped, here and in
    // NotifyAssetReleased.
    if (g_links.assetCreated) {
        g_links.assetCreated();
    }
}

void NotifyAssetReleased() {
    if (g_links.assetReleased) {
        g_links.assetReleased();
    }
}

} // namespace orb
