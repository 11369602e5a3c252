#pragma once

// Running GTK dialogs modally on the window thread (internal to the GTK layer).

#include <gtk/gtk.h>

#include <functional>

namespace orb::platform {

// Shows the dialog and handles events until it gives a response that `accept` takes (every
// response when `accept` is empty), then hides it and returns that response; a dialog closed
// by CloseOpenDialogs returns GTK_RESPONSE_DELETE_EVENT without asking `accept`. The dialog is
// placed above and centred on its owner: `sdlOwner` (an SDL_Window*, the application window)
// or `gtkParent` (another dialog); centred on the screen without either. Over the application
// window it is centred again when its size changes before the user first presses a key or
// button in it (the file chooser takes its size only once shown).
// After a top-level dialog (no `gtkParent`) the layer waits for the mouse buttons and keys
// that closed it to be released, drops the mouse and key presses and the motion that reached
// the application window meanwhile (one move to where the pointer is now takes the motion's
// place), and gives the focus back to the application window.
int RunModal(GtkWidget* dialog, void* sdlOwner, GtkWindow* gtkParent, const std::function<bool(int)>& accept = {});

// Gives the dialog's button for a response another label ("_" marks the mnemonic).
void RelabelButton(GtkWidget* dialog, int response, const char* label);

// Destroys a dialog and handles the events its destruction raised.
void DestroyDialog(GtkWidget* dialog);

} // namespace orb::platform
