/*
 * Asks the graphics service to save a screenshot, choosing an automatic path when the given one is
 * empty.
 */
#include "Orbel/Screenshot.hpp"

#include "Graphics/IOrbelGraphics.hpp"
#include "Runtime/OrbelEngine.hpp"

namespace orb::Graphics {

void SaveScreenshot(const std::wstring& path) {
    if (IOrbelGraphics* graphics = OrbelEngine::GetGraphics()) {
        graphics->requestScreenshot(path.empty() ? AutomaticScreenshotPath() : path);
    }
}

} // namespace orb::Graphics
