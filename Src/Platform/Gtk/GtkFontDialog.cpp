/*
 * Lets the user pick a font in GTK's chooser, turning the caller's pixel height into points on the
 * way in and the choice into tenths of a point on the way out. The screen resolution is read once
 * per call and serves both conversions, so they agree. Cancelling gives nothing.
 */
#include "Platform/Gtk/GtkDialogs.hpp"
#include "Platform/Gtk/GtkModal.hpp"
#include "Platform/DialogToolkit.hpp"

#include <cmath>

namespace orb::platform {

namespace {

// GDK reports a negative resolution when none is set; 96 then stands in, as the callers divide by
// the result.
double ScreenDpi() {
    const double dpi = gdk_screen_get_resolution(gdk_screen_get_default());
    return dpi > 0 ? dpi : 96.0;
}

bool FamilyExists(const std::string& family) {
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        found = g_ascii_strcasecmp(pango_font_family_get_name(families[i]), family.c_str()) == 0;
    }
    // Only the array is freed; the families in it belong to the font map.
    g_free(families);
    return found;
}

// Keeps out families whose name starts with '@', and those without a name.
gboolean NotVertical(const PangoFontFamily* family, const PangoFontFace*, gpointer) {
    const char* name = pango_font_family_get_name(const_cast<PangoFontFamily*>(family));
    return name != nullptr && name[0] != '@';
}

} // namespace

std::optional<ChosenFont> GtkChooseFont(const FontOptions& options) {
    if (!EnsureGtk()) {
        return std::nullopt;
    }
    GtkWidget* dialog = gtk_font_chooser_dialog_new("フォント", nullptr);
    GtkFontChooser* chooser = GTK_FONT_CHOOSER(dialog);
    if (options.hideVerticalFonts) {
        gtk_font_chooser_set_filter_func(chooser, NotVertical, nullptr, nullptr);
    }

    const double dpi = ScreenDpi();
    PangoFontDescription* initial = pango_font_description_new();
    if (!options.initialFamily.empty() && FamilyExists(options.initialFamily)) {
        pango_font_description_set_family(initial, options.initialFamily.c_str());
    } else {
        pango_font_description_set_family(initial, "Sans");
    }
    if (options.initialPixelHeight != 0) {
        // The sign is dropped: 16 or -16 pixels at 96 dpi is 12 points, stored as 12 * 1024 =
        // 12288 Pango units.
        const double points = std::abs(options.initialPixelHeight) * 72.0 / dpi;
        pango_font_description_set_size(initial, static_cast<gint>(std::lround(points * PANGO_SCALE)));
    }
    gtk_font_chooser_set_font_desc(chooser, initial);
    pango_font_description_free(initial);

    RelabelButton(dialog, GTK_RESPONSE_OK, "OK");
    RelabelButton(dialog, GTK_RESPONSE_CANCEL, "キャンセル(_C)");
    const int response = RunModal(dialog, options.owner, nullptr);
    // This description is a copy owned here, so it outlives the dialog. It must be freed on both
    // paths, and only after the family name has been copied out.
    PangoFontDescription* chosen = gtk_font_chooser_get_font_desc(chooser);
    DestroyDialog(dialog);
    if (response != GTK_RESPONSE_OK || chosen == nullptr) {
        if (chosen != nullptr) {
            pango_font_description_free(chosen);
        }
        return std::nullopt;
    }
    const char* family = pango_font_description_get_family(chosen);
    double points = pango_font_description_get_size(chosen) / static_cast<double>(PANGO_SCALE);
    // An absolute size is in device units, not points: 16 at 96 dpi becomes 12.
    if (pango_font_description_get_size_is_absolute(chosen)) {
        points = points * 72.0 / dpi;
    }
    ChosenFont font;
    font.family = family ? family : "";
    // Tenths of a point, truncated (10.55 points are 105 tenths).
    font.pointSizeTenths = static_cast<std::int32_t>(std::floor(points * 10.0 + 1e-6));
    pango_font_description_free(chosen);
    return font;
}

} // namespace orb::platform
