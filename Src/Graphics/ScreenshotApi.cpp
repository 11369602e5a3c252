/*
 * Builds a timestamped PNG path in the user's screenshot folder and passes screenshot requests on
 * to the graphics subsystem.
 */
#include "Orbel/Screenshot.hpp"

#include "Graphics/IOrbelGraphics.hpp"
#include "FileSystem/UserFolders.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Text.hpp"
#include "Core/OrbelEngine.hpp"

namespace orb::Graphics {

std::wstring AutomaticScreenshotPath() {
    return UserFiles().screenshotFolder + L"/" + DateTime::Now().format(L"yyyyMMdd-HHmmss-SSS") + L".png";
}

// An empty path selects the automatic one; without a graphics subsystem the request is dropped.
void SaveScreenshot(const std::wstring& path) {
    if (IOrbelGraphics* graphics = OrbelEngine::GetGraphics()) {
        graphics->requestScreenshot(path.empty() ? AutomaticScreenshotPath() : path);
    }
}

} // namespace orb::Graphics
