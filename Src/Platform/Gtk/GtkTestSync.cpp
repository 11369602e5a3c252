#include "Platform/Gtk/GtkTestSync.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace orb::platform {

namespace {

GdkAtom g_markAtom = GDK_NONE;

// The text of the window's focused entry up to its selection (what was typed, without a
// completion put in after it, selected); nothing when the focus is not in an entry.
std::optional<std::string> FocusedEntryText(GdkWindow* window) {
    gpointer data = nullptr;
    gdk_window_get_user_data(window, &data);
    if (data == nullptr || !GTK_IS_WINDOW(data)) {
        return std::nullopt;
    }
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(data));
    if (focus == nullptr || !GTK_IS_ENTRY(focus) || !gtk_widget_get_mapped(focus)) {
        return std::nullopt;
    }
    const gchar* text = gtk_entry_get_text(GTK_ENTRY(focus));
    gint start = 0;
    gint end = 0;
    if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(focus), &start, &end)) {
        return std::string(text);
    }
    return std::string(text, static_cast<std::size_t>(g_utf8_offset_to_pointer(text, start) - text));
}

// Copies the window's mark to its acknowledgement, after the focused entry's text (see
// GtkTestSync.hpp).
void Acknowledge(GdkWindow* window) {
    Display* display = GDK_WINDOW_XDISPLAY(window);
    const ::Window xid = GDK_WINDOW_XID(window);
    const Atom entry = XInternAtom(display, "_ORB_SYNC_ENTRY", False);
    if (const std::optional<std::string> text = FocusedEntryText(window)) {
        XChangeProperty(display, xid, entry, XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text->data()), static_cast<int>(text->size()));
    } else {
        XDeleteProperty(display, xid, entry);
    }
    const Atom mark = XInternAtom(display, "_ORB_SYNC_MARK", False);
    const Atom ack = XInternAtom(display, "_ORB_SYNC_ACK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, xid, mark, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
            Success ||
        data == nullptr) {
        return;
    }
    long value = count == 1 && format == 32 ? *reinterpret_cast<long*>(data) : 0;
    XFree(data);
    XChangeProperty(display, xid, ack, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&value), 1);
    XFlush(display);
}

// GTK's own handler comes after: events are handled in the order they came, so a mark is seen
// only after the input sent before it.
void HandleEvent(GdkEvent* event, gpointer) {
    // GDK passes property changes on only to windows that ask for them; every top-level window
    // asks from its first event on (the driver sets the mark again until it is answered).
    if (event->any.window != nullptr && GDK_IS_X11_WINDOW(event->any.window)) {
        GdkWindow* top = gdk_window_get_toplevel(event->any.window);
        const GdkEventMask mask = gdk_window_get_events(top);
        if ((mask & GDK_PROPERTY_CHANGE_MASK) == 0 && gdk_window_get_window_type(top) != GDK_WINDOW_FOREIGN) {
            gdk_window_set_events(top, static_cast<GdkEventMask>(mask | GDK_PROPERTY_CHANGE_MASK));
        }
    }
    if (event->type == GDK_PROPERTY_NOTIFY && event->property.atom == g_markAtom &&
        event->property.state == GDK_PROPERTY_NEW_VALUE && event->property.window != nullptr &&
        GDK_IS_X11_WINDOW(event->property.window)) {
        Acknowledge(event->property.window);
    }
    gtk_main_do_event(event);
}

} // namespace

void InstallTestSync() {
    const char* value = std::getenv("ORB_TEST_SYNC");
    if (value == nullptr || std::strcmp(value, "1") != 0 || !GDK_IS_X11_DISPLAY(gdk_display_get_default())) {
        return;
    }
    g_markAtom = gdk_atom_intern_static_string("_ORB_SYNC_MARK");
    gdk_event_handler_set(HandleEvent, nullptr, nullptr);
}

} // namespace orb::platform
