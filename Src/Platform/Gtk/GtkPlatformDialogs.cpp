/*
 * Puts the GTK dialogs behind the IPlatformDialogs interface: a stateless class forwards its calls
 * to the layer's free functions, and a factory creates it. The module's entry table carries that
 * factory for the engine's side.
 */
#include "Platform/Gtk/GtkDialogs.hpp"
#include "Platform/DialogToolkit.hpp"
#include "Platform/Dialogs.hpp"

namespace orb::platform {

namespace {

class GtkPlatformDialogs final : public IPlatformDialogs {
public:
    void processPendingEvents() override { ProcessPendingEvents(); }
    std::optional<std::string> openFile(const OpenFileOptions& options) override { return GtkOpenFile(options); }
    std::optional<std::string> saveFile(const SaveFileOptions& options) override { return GtkSaveFile(options); }
    std::optional<Color> chooseColor(const ColorOptions& options) override { return GtkChooseColor(options); }
    std::optional<ChosenFont> chooseFont(const FontOptions& options) override { return GtkChooseFont(options); }
    std::optional<std::string> chooseFolder(const FolderOptions& options) override { return GtkChooseFolder(options); }
};

} // namespace

// The caller owns the object; it holds no dialog, so destroying it closes nothing.
std::unique_ptr<IPlatformDialogs> CreatePlatformDialogs() { return std::make_unique<GtkPlatformDialogs>(); }

} // namespace orb::platform
