#include "Platform/Gtk/GtkDialogs.hpp"
#include "Platform/Gtk/GtkModal.hpp"
#include "Platform/DialogToolkit.hpp"
#include "Platform/Gtk/Utf8.hpp"

#include <cmath>

namespace orb::platform {

namespace {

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
    g_free(families);
    return found;
}

gboolean NotVertical(const PangoFontFamily* family, const PangoFontFace*, gpointer) {
    const char* name = pango_font_family_get_name(const_cast<PangoFontFamily*>(family));
    return name != nullptr && name[0] != '@';
}

} // namespace

bool GtkChooseFont(PlatformFontRequest& request) {
    if (!EnsureGtk()) {
        return false;
    }
    GtkWidget* dialog = gtk_font_chooser_dialog_new("フォント", nullptr);
    GtkFontChooser* chooser = GTK_FONT_CHOOSER(dialog);
    if ((request.flags & CF_NOVERTFONTS) != 0) {
        gtk_font_chooser_set_filter_func(chooser, NotVertical, nullptr, nullptr);
    }

    const double dpi = ScreenDpi();
    if ((request.flags & CF_INITTOLOGFONTSTRUCT) != 0) {
        PangoFontDescription* initial = pango_font_description_new();
        const std::string family = ToUtf8(request.logFont.faceName);
        if (!family.empty() && FamilyExists(family)) {
            pango_font_description_set_family(initial, family.c_str());
        } else {
            pango_font_description_set_family(initial, "Sans");
        }
        if (request.logFont.height != 0) {
            const double points = std::abs(request.logFont.height) * 72.0 / dpi;
            pango_font_description_set_size(initial, static_cast<gint>(std::lround(points * PANGO_SCALE)));
        }
        gtk_font_chooser_set_font_desc(chooser, initial);
        pango_font_description_free(initial);
    }

    RelabelButton(dialog, GTK_RESPONSE_OK, "OK");
    RelabelButton(dialog, GTK_RESPONSE_CANCEL, "キャンセル(_C)");
    const int response = RunModal(dialog, request.owner, nullptr);
    PangoFontDescription* chosen = gtk_font_chooser_get_font_desc(chooser);
    DestroyDialog(dialog);
    if (response != GTK_RESPONSE_OK || chosen == nullptr) {
        if (chosen != nullptr) {
            pango_font_description_free(chosen);
        }
        return false;
    }
    const char* family = pango_font_description_get_family(chosen);
    double points = pango_font_description_get_size(chosen) / static_cast<double>(PANGO_SCALE);
    if (pango_font_description_get_size_is_absolute(chosen)) {
        points = points * 72.0 / dpi;
    }
    request.logFont.faceName = family ? FromUtf8(family) : std::wstring();
    request.logFont.height = -static_cast<std::int32_t>(std::lround(points * dpi / 72.0));
    request.logFont.weight = pango_font_description_get_weight(chosen);
    request.logFont.italic = pango_font_description_get_style(chosen) != PANGO_STYLE_NORMAL;
    // Tenths of a point, truncated (10.55 points are 105 tenths).
    request.pointSizeTenths = static_cast<std::int32_t>(std::floor(points * 10.0 + 1e-6));
    pango_font_description_free(chosen);
    return true;
}

} // namespace orb::platform
