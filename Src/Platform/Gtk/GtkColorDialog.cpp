#include "Platform/Gtk/GtkDialogs.hpp"
#include "Platform/Gtk/GtkModal.hpp"
#include "Platform/Gtk/GtkPlatform.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orb::gtkui {

namespace {

// The basic colours offered above the custom ones: eight hues in a light, a full and a dark
// shade, and a row of greys (0x00BBGGRR).
constexpr std::uint32_t kBasicColors[] = {
    0x8080FF, 0x80C0FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8080, 0xFF80C0, 0xFF80FF,
    0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF0080, 0xFF00FF,
    0x000080, 0x004080, 0x008080, 0x008000, 0x808000, 0x800000, 0x800040, 0x800080,
    0x000000, 0x202020, 0x404040, 0x606060, 0x808080, 0xA0A0A0, 0xC0C0C0, 0xFFFFFF,
};
constexpr int kColumns = 8;

GdkRGBA ToRgba(std::uint32_t value)
{
    return GdkRGBA{(value & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, ((value >> 16) & 0xFF) / 255.0, 1.0};
}

std::uint32_t FromRgba(const GdkRGBA& rgba)
{
    auto channel = [](double v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    };
    return channel(rgba.red) | (channel(rgba.green) << 8) | (channel(rgba.blue) << 16);
}

void AddPalette(GtkColorChooser* chooser, const std::uint32_t* values, int count)
{
    std::vector<GdkRGBA> colors;
    for (int i = 0; i < count; ++i) {
        colors.push_back(ToRgba(values[i]));
    }
    gtk_color_chooser_add_palette(chooser, GTK_ORIENTATION_HORIZONTAL, kColumns, count, colors.data());
}

// A colour made by the user (not one of the basic colours) joins the custom colours at the
// front, unless it is there already; the oldest custom colour makes room.
void KeepCustomColor(std::array<std::uint32_t, 16>& custom, std::uint32_t chosen)
{
    if (std::find(std::begin(kBasicColors), std::end(kBasicColors), chosen) != std::end(kBasicColors) ||
        std::find(custom.begin(), custom.end(), chosen) != custom.end()) {
        return;
    }
    std::move_backward(custom.begin(), custom.end() - 1, custom.end());
    custom.front() = chosen;
}

} // namespace

bool GtkChooseColor(PlatformColorRequest& request)
{
    if (!EnsureGtk()) {
        return false;
    }
    GtkWidget* dialog = gtk_color_chooser_dialog_new("色の設定", nullptr);
    GtkColorChooser* chooser = GTK_COLOR_CHOOSER(dialog);
    gtk_color_chooser_set_use_alpha(chooser, FALSE);
    AddPalette(chooser, kBasicColors, static_cast<int>(std::size(kBasicColors)));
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

} // namespace orb::gtkui
