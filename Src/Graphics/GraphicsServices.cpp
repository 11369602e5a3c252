#include "Graphics/GraphicsServices.hpp"

#include "Orbel/Log.hpp"
#include "Orbel/Text.hpp"
#include "Platform/MessageBox/PlatformMessageBox.hpp"
#include "Runtime/Config/INIReader.hpp"
#include "Runtime/Config/IOrbelConfig.hpp"
#include "Runtime/Core/OrbelEngine.hpp"
#include "Runtime/Profiler/IOrbelProfiler.hpp"

namespace orb {

void GraphicsLog(int level, const std::wstring& text) { Log(level, text); }

void GraphicsLogOnce(int level, const std::wstring& text, std::uint32_t key) {
    LogOnce(level, static_cast<std::int32_t>(key), text);
}

std::wstring GraphicsConfigString(const std::wstring& key, const std::wstring& fallback) {
    IOrbelConfig* config = OrbelEngine::GetConfig();
    return config ? config->reader().get(key, fallback) : fallback;
}

bool GraphicsConfigBool(const std::wstring& key, bool fallback) {
    IOrbelConfig* config = OrbelEngine::GetConfig();
    return config ? config->reader().get(key, fallback) : fallback;
}

void GraphicsMessageBox(const std::wstring& text, const std::wstring& caption) {
    ShowPlatformMessageBox(text, caption, MB_OK);
}

std::wstring GraphicsDataSize(std::uint64_t bytes) { return FormatDataSize(static_cast<std::int64_t>(bytes)); }

void NotifyAssetCreated() {
    if (IOrbelProfiler* profiler = OrbelEngine::GetProfiler()) {
        profiler->assetCreated();
    }
}

void NotifyAssetReleased() {
    if (IOrbelProfiler* profiler = OrbelEngine::GetProfiler()) {
        profiler->assetReleased();
    }
}

} // namespace orb
