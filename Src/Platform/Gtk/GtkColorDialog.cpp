/*
 * Runs GTK's colour chooser as a modal dialog and converts between the program's 8-bit channels
 * and GTK's 0 to 1 doubles. The caller's custom colours go in as a second palette, and an accepted
 * choice is handed back to that list. Any response other than OK gives nothing and leaves the list
 * alone.
 */
#include "Platform/Gtk/ColorPalette.hpp"
#include "Platform/Gtk/GtkDialogs.hpp"
#include "Platform/Gtk/GtkModal.hpp"
#include "Platform/DialogToolkit.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace orb::platform {

namespace {

// Opaque whatever the colour's own alpha (the dialog takes no transparency).
GdkRGBA ToRgba(Color color) { return GdkRGBA{color.r / 255.0, color.g / 255.0, color.b / 255.0, 1.0}; }

// Clamping keeps the narrowing cast in range, and rounding lets 8-bit values survive the trip
// through doubles; 0.5 gives 127.5, so 128.
Color FromRgba(const GdkRGBA& rgba) {
    auto channel = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return Color{channel(rgba.red), channel(rgba.green), channel(rgba.blue), 255};
}

void AddPalette(GtkColorChooser* chooser, std::span<const Color> values) {
    std::vector<GdkRGBA> colors;
    for (const Color value : values) {
        colors.push_back(ToRgba(value));
    }
    // The first palette added also removes GTK's default ones.
    gtk_color_chooser_add_palette(chooser, GTK_ORIENTATION_HORIZONTAL, kPaletteColumns, static_cast<int>(colors.size()),
                                  colors.data());
}

} // namespace

std::optional<Color> GtkChooseColor(const ColorOptions& options) {
    if (!EnsureGtk()) {
        return std::nullopt;
    }
    GtkWidget* dialog = gtk_color_chooser_dialog_new("色の設定", nullptr);
    GtkColorChooser* chooser = GTK_COLOR_CHOOSER(dialog);
    gtk_color_chooser_set_use_alpha(chooser, FALSE);
    AddPalette(chooser, BasicColors());
    if (options.customColors != nullptr) {
        AddPalette(chooser, *options.customColors);
    }
    const GdkRGBA initial = ToRgba(options.initial);
    gtk_color_chooser_set_rgba(chooser, &initial);

    RelabelButton(dialog, GTK_RESPONSE_OK, "OK");
    RelabelButton(dialog, GTK_RESPONSE_CANCEL, "キャンセル(_C)");
    const int response = RunModal(dialog, options.owner, nullptr);
    GdkRGBA chosen{};
    // Read before DestroyDialog, because the chooser is the dialog itself.
    gtk_color_chooser_get_rgba(chooser, &chosen);
    DestroyDialog(dialog);
    if (response != GTK_RESPONSE_OK) {
        return std::nullopt;
    }
    const Color color = FromRgba(chosen);
    if (options.customColors != nullptr) {
        KeepCustomColor(*options.customColors, color);
    }
    return color;
}

} // namespace orb::platform
