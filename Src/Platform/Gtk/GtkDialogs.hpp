#pragma once

// The toolkit's dialogs behind the platform dialog requests (window thread only).

#include "Platform/Dialogs.hpp"

namespace orb::platform {

bool GtkGetOpenFileName(PlatformFileRequest& request);
bool GtkGetSaveFileName(PlatformFileRequest& request);
bool GtkChooseColor(PlatformColorRequest& request);
bool GtkChooseFont(PlatformFontRequest& request);
std::optional<std::wstring> GtkBrowseForFolder(const PlatformFolderRequest& request);

} // namespace orb::platform
