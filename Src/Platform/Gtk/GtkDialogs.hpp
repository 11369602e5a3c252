#pragma once

// The toolkit's dialogs behind the platform dialogs (window thread only).

#include "Platform/Dialogs.hpp"

namespace orb::platform {

std::optional<std::string> GtkOpenFile(const OpenFileOptions& options);
std::optional<std::string> GtkSaveFile(const SaveFileOptions& options);
std::optional<Color> GtkChooseColor(const ColorOptions& options);
std::optional<ChosenFont> GtkChooseFont(const FontOptions& options);
std::optional<std::string> GtkChooseFolder(const FolderOptions& options);

} // namespace orb::platform
