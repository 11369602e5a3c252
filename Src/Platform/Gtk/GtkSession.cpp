#include "Platform/Gtk/GtkModal.hpp"
#include "Platform/DialogToolkit.hpp"
#include "Platform/Gtk/GtkTestSync.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <gdk/gdkx.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace orb::platform {

namespace {

enum class GtkState { NotTried, Ready, Unavailable };

std::atomic<GtkState> g_state{GtkState::NotTried};
std::thread::id g_gtkThread;

// Raised by CloseOpenDialogs; every modal loop that started before the raise ends.
std::atomic<unsigned> g_closeGeneration{0};

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

bool SdlVideoRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// Lets SDL read its own window's events while a dialog is open (so the application window
// keeps answering the desktop); the input among them is dropped when the dialog closes.
void PumpSdl() {
    if (SdlVideoRunning()) {
        SDL_PumpEvents();
    }
}

void HandleGtkEvents() {
    while (gtk_events_pending()) {
        gtk_main_iteration_do(FALSE);
    }
}

GdkWindow* ForeignOwner(void* sdlOwner) {
    if (sdlOwner == nullptr) {
        return nullptr;
    }
    GdkDisplay* display = gdk_display_get_default();
    if (!GDK_IS_X11_DISPLAY(display)) {
        return nullptr;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlOwner), &info) || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return gdk_x11_window_foreign_new_for_display(display, info.info.x11.window);
}

// Places the realized dialog over the centre of the owner's area, kept inside its monitor's
// work area.
void CentreOver(GtkWindow* dialog, GdkWindow* owner, int w, int h) {
    int ox = 0, oy = 0;
    gdk_window_get_origin(owner, &ox, &oy);
    const int ow = gdk_window_get_width(owner);
    const int oh = gdk_window_get_height(owner);
    int x = ox + (ow - w) / 2;
    int y = oy + (oh - h) / 2;
    GdkDisplay* display = gdk_window_get_display(owner);
    if (GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, owner)) {
        GdkRectangle area;
        gdk_monitor_get_workarea(monitor, &area);
        x = std::max(area.x, std::min(x, area.x + area.width - w));
        y = std::max(area.y, std::min(y, area.y + area.height - h));
    }
    gtk_window_move(dialog, x, y);
}

// Some dialogs (the file chooser) take their size only once they are shown: the dialog is
// centred again whenever its size changes, until the user first presses a key or button in it
// (a size the user gives it is left alone).
struct Placement {
    GdkWindow* owner = nullptr;
    int width = 0;
    int height = 0;
    bool touched = false;
};

gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer data) {
    auto* placement = static_cast<Placement*>(data);
    if (!placement->touched && (event->width != placement->width || event->height != placement->height)) {
        placement->width = event->width;
        placement->height = event->height;
        CentreOver(GTK_WINDOW(widget), placement->owner, event->width, event->height);
    }
    return FALSE;
}

gboolean OnPress(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<Placement*>(data)->touched = true;
    return FALSE;
}

bool AnyButtonHeld(GdkDisplay* display) {
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer == nullptr) {
        return false;
    }
    GdkModifierType mask{};
    gdk_device_get_state(pointer, gdk_screen_get_root_window(gdk_display_get_default_screen(display)), nullptr, &mask);
    return (mask & (GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK)) != 0;
}

bool AnyKeyHeld(GdkDisplay* display) {
    if (!GDK_IS_X11_DISPLAY(display)) {
        return false;
    }
    char keys[32] = {};
    XQueryKeymap(GDK_DISPLAY_XDISPLAY(display), keys);
    for (char k : keys) {
        if (k != 0) {
            return true;
        }
    }
    return false;
}

// Waits (at most a few seconds) until the stroke that closed the dialog has ended, so the
// release lands while the application is still waiting for the dialog.
void WaitForInputReleased() {
    GdkDisplay* display = gdk_display_get_default();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < limit && (AnyButtonHeld(display) || AnyKeyHeld(display))) {
        HandleGtkEvents();
        PumpSdl();
        Pause();
    }
}

// Presses and motion that reached the application window while the dialog was open are not the
// application's input. Releases are kept, so that keys held before the dialog read released;
// the motion gives way to one move to where the pointer is now.
void DropInputPressedMeanwhile(void* sdlOwner) {
    if (!SdlVideoRunning()) {
        return;
    }
    SDL_PumpEvents();
    for (Uint32 type : {SDL_KEYDOWN, SDL_TEXTEDITING, SDL_TEXTINPUT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEWHEEL,
                        SDL_MOUSEMOTION, SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_MULTIGESTURE}) {
        SDL_FlushEvent(type);
    }
    auto* owner = static_cast<SDL_Window*>(sdlOwner);
    if (owner != nullptr && SDL_GetMouseFocus() == owner) {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.windowID = SDL_GetWindowID(owner);
        move.motion.state = SDL_GetMouseState(&move.motion.x, &move.motion.y);
        SDL_PushEvent(&move);
    }
}

void GiveFocusBack(void* sdlOwner) {
    if (sdlOwner == nullptr || !SdlVideoRunning()) {
        return;
    }
    auto* window = static_cast<SDL_Window*>(sdlOwner);
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0) {
        SDL_RaiseWindow(window);
    }
}

struct ModalLoop {
    bool responded = false;
    int response = GTK_RESPONSE_NONE;
};

void OnResponse(GtkDialog*, gint response, gpointer data) {
    auto* loop = static_cast<ModalLoop*>(data);
    loop->responded = true;
    loop->response = response;
}

// Closing the dialog (its close button, Escape) gives a response; the dialog itself stays
// until its owner has read it.
gboolean KeepOnDelete(GtkWidget*, GdkEvent*, gpointer) { return TRUE; }

// GTK asks some questions of its own (the file chooser's error messages) with gtk_dialog_run,
// a loop in which RunModal's turn does not come; a source on the default context is handled
// by whichever loop runs. Every visible dialog is answered as closed.
gboolean AnswerVisibleDialogs(gpointer) {
    GList* toplevels = gtk_window_list_toplevels();
    g_list_foreach(toplevels, reinterpret_cast<GFunc>(g_object_ref), nullptr);
    for (GList* item = toplevels; item != nullptr; item = item->next) {
        if (GTK_IS_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data))) {
            gtk_dialog_response(GTK_DIALOG(item->data), GTK_RESPONSE_DELETE_EVENT);
        }
    }
    g_list_free_full(toplevels, g_object_unref);
    return G_SOURCE_REMOVE;
}

} // namespace

bool EnsureGtk() {
    if (g_state == GtkState::NotTried) {
        g_gtkThread = std::this_thread::get_id();
        // The process locale belongs to the engine; GTK must not replace it.
        gtk_disable_setlocale();
        // Same display server as the application window (SDL prefers X11 too).
        gdk_set_allowed_backends("x11,*");
        g_state = gtk_init_check(nullptr, nullptr) ? GtkState::Ready : GtkState::Unavailable;
        if (g_state == GtkState::Ready) {
            InstallTestSync();
        }
    }
    return g_state == GtkState::Ready && std::this_thread::get_id() == g_gtkThread;
}

void CloseOpenDialogs() {
    g_closeGeneration.fetch_add(1);
    if (g_state == GtkState::Ready) {
        g_main_context_invoke(nullptr, AnswerVisibleDialogs, nullptr);
    }
}

void ProcessPendingEvents() {
    if (g_state == GtkState::Ready && std::this_thread::get_id() == g_gtkThread) {
        HandleGtkEvents();
    }
}

int RunModal(GtkWidget* dialog, void* sdlOwner, GtkWindow* gtkParent, const std::function<bool(int)>& accept) {
    GtkWindow* window = GTK_WINDOW(dialog);
    gtk_window_set_modal(window, TRUE);
    GdkWindow* owner = nullptr;
    if (gtkParent != nullptr) {
        gtk_window_set_transient_for(window, gtkParent);
        gtk_window_set_position(window, GTK_WIN_POS_CENTER_ON_PARENT);
    } else {
        owner = ForeignOwner(sdlOwner);
        gtk_window_set_position(window, owner ? GTK_WIN_POS_NONE : GTK_WIN_POS_CENTER);
    }
    gtk_widget_realize(dialog);
    if (owner != nullptr) {
        gdk_window_set_transient_for(gtk_widget_get_window(dialog), owner);
    }
    Placement placement;
    gulong placing[3] = {};
    if (owner != nullptr) {
        placement.owner = owner;
        gtk_window_get_size(window, &placement.width, &placement.height);
        CentreOver(window, owner, placement.width, placement.height);
        placing[0] = g_signal_connect(dialog, "configure-event", G_CALLBACK(OnConfigure), &placement);
        placing[1] = g_signal_connect(dialog, "button-press-event", G_CALLBACK(OnPress), &placement);
        placing[2] = g_signal_connect(dialog, "key-press-event", G_CALLBACK(OnPress), &placement);
    }

    ModalLoop loop;
    const unsigned generation = g_closeGeneration.load();
    const gulong handler = g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), &loop);
    const gulong keep = g_signal_connect(dialog, "delete-event", G_CALLBACK(KeepOnDelete), nullptr);
    gtk_window_present(window);
    for (;;) {
        HandleGtkEvents();
        if (loop.responded) {
            loop.responded = false;
            if (!accept || accept(loop.response)) {
                break;
            }
            continue;
        }
        if (g_closeGeneration.load() != generation) {
            loop.response = GTK_RESPONSE_DELETE_EVENT;
            break;
        }
        PumpSdl();
        Pause();
    }
    g_signal_handler_disconnect(dialog, handler);
    g_signal_handler_disconnect(dialog, keep);
    for (gulong id : placing) {
        if (id != 0) {
            g_signal_handler_disconnect(dialog, id);
        }
    }
    gtk_widget_hide(dialog);
    HandleGtkEvents();

    if (gtkParent == nullptr) {
        WaitForInputReleased();
        DropInputPressedMeanwhile(sdlOwner);
        GiveFocusBack(sdlOwner);
    }
    if (owner != nullptr) {
        g_object_unref(owner);
    }
    return loop.response;
}

void RelabelButton(GtkWidget* dialog, int response, const char* label) {
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
    if (button != nullptr && GTK_IS_BUTTON(button)) {
        gtk_button_set_use_underline(GTK_BUTTON(button), TRUE);
        gtk_button_set_label(GTK_BUTTON(button), label);
    }
}

void DestroyDialog(GtkWidget* dialog) {
    gtk_widget_destroy(dialog);
    HandleGtkEvents();
}

} // namespace orb::platform
