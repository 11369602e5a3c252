/*
 * Builds a PNG path in the user's screenshot folder, named after the current time.
 */
#include "Orbel/Screenshot.hpp"

#include "FileSystem/UserFolders.hpp"
#include "Orbel/Text.hpp"

namespace orb::Graphics {

std::wstring AutomaticScreenshotPath() {
    return UserFiles().screenshotFolder + L"/" + DateTime::Now().format(L"yyyyMMdd-HHmmss-SSS") + L".png";
}

} // namespace orb::Graphics
