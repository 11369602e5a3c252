#include "Platform/Gtk/ColorPalette.hpp"
#include "Platform/Gtk/GtkDialogs.hpp"
#include "Platform/Gtk/GtkModal.hpp"
#include "Platform/DialogToolkit.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orb::platform {

namespace {

GdkRGBA ToRgba(std::uint32_t value) {
    return GdkRGBA{(value & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, ((value >> 16) & 0xFF) / 255.0, 1.0};
}

std::uint32_t FromRgba(const GdkRGBA& rgba) {
    auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return channel(rgba.red) | (channel(rgba.green) << 8) | (channel(rgba.blue) << 16);
}

void AddPalette(GtkColorChooser* chooser, const std::uint32_t* values, int count) {
    std::vector<GdkRGBA> colors;
    for (int i = 0; i < count; ++i) {
        colors.push_back(ToRgba(values[i]));
    }
    gtk_color_chooser_add_palette(chooser, GTK_ORIENTATION_HORIZONTAL, kPaletteColumns, count, colors.data());
}

} // namespace

bool GtkChooseColor(PlatformColorRequest& request) {
    if (!EnsureGtk()) {
        return false;
    }
    GtkWidget* dialog = gtk_color_chooser_dialog_new("色の設定", nullptr);
    GtkColorChooser* chooser = GTK_COLOR_CHOOSER(dialog);
    gtk_color_chooser_set_use_alpha(chooser, FALSE);
    AddPalette(chooser, BasicColors().data(), static_cast<int>(BasicColors().size()));
    if (request.customColors != nullptr) {
        AddPalette(chooser, request.customColors->data(), static_cast<int>(request.customColors->size()));
    }
    const GdkRGBA initial = ToRgba(request.color);
    gtk_color_chooser_set_rgba(chooser, &initial);

    RelabelButton(dialog, GTK_RESPONSE_OK, "OK");
    RelabelButton(dialog, GTK_RESPONSE_CANCEL, "キャンセル(_C)");
    const int response = RunModal(dialog, request.owner, nullptr);
    GdkRGBA chosen{};
    gtk_color_chooser_get_rgba(chooser, &chosen);
    DestroyDialog(dialog);
    if (response != GTK_RESPONSE_OK) {
        return false;
    }
    request.color = FromRgba(chosen);
    if (request.customColors != nullptr) {
        KeepCustomColor(*request.customColors, request.color);
    }
    return true;
}

} // namespace orb::platform
