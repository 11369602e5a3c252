#pragma once

// What the graphics subsystems use of the rest of the engine: the log, the configuration,
// message boxes, data-size text and the profiler's asset counters.

#include <cstdint>
#include <functional>
#include <string>

namespace orb {

class INIReader;
class IOrbelMesh;
class IOrbelRenderer;
class IOrbelScene;

// The rest of the engine as graphics sees it, installed by the engine's start-up (tests and
// benchmarks run without: defaults for settings, no counting, no scene subsystems).
struct GraphicsLinks {
    const INIReader* config = nullptr;
    std::function<void()> assetCreated;  // the profiler's asset counters
    std::function<void()> assetReleased;
    IOrbelMesh* meshes = nullptr;        // initialised with the device
    IOrbelRenderer* renderers = nullptr;
    IOrbelScene* scene = nullptr;
    // Changes whenever the window system may have changed what the window shows.
    std::function<std::uint64_t()> windowContentEpoch;
};
void InstallGraphicsLinks(GraphicsLinks links);
const GraphicsLinks& InstalledGraphicsLinks();

enum GraphicsLogLevel : int { LogError = 0, LogFail = 1, LogWarning = 2, LogInfo = 5 };

void GraphicsLog(int level, const std::wstring& text);
void GraphicsLogOnce(int level, const std::wstring& text, std::uint32_t key);
std::wstring GraphicsConfigString(const std::wstring& key, const std::wstring& fallback);
bool GraphicsConfigBool(const std::wstring& key, bool fallback);
void GraphicsMessageBox(const std::wstring& text, const std::wstring& caption);
std::wstring GraphicsDataSize(std::uint64_t bytes);
void NotifyAssetCreated();
void NotifyAssetReleased();

} // namespace orb
