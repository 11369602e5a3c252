/*
 * Asks the loaded GTK at run time, so the numbers can differ from the build's headers.
 */
#include "Platform/LibraryVersions.hpp"

#include <gtk/gtk.h>

namespace orb::platform {

std::string GtkLibraryVersion() {
    return std::to_string(gtk_get_major_version()) + "." + std::to_string(gtk_get_minor_version()) + "." +
        std::to_string(gtk_get_micro_version());
}

} // namespace orb::platform
