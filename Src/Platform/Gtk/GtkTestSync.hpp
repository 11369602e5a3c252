#pragma once

// Input handshake for dialogs driven by test scripts (internal to the GTK layer).

namespace orb::platform {

// With ORB_TEST_SYNC=1 in the environment: a driver that sets the property _ORB_SYNC_MARK
// (32-bit CARDINAL) on a dialog's window gets the same value back in _ORB_SYNC_ACK on that
// window once GTK has handled every event that reached the display before the mark (the
// property change is handled in its turn, after the keys and clicks sent ahead of it). The
// driver then knows its typing went into the dialog, however busy the machine is. Before the
// acknowledgement the window's _ORB_SYNC_ENTRY (UTF8_STRING) is set to the text of its focused
// entry up to the entry's selection (so a completion put in after the typed text, selected,
// is left out), or removed when the focus is not in an entry: the driver can tell that a path
// it typed arrived whole. Without the variable this does nothing. Called once, after GTK is
// initialised.
void InstallTestSync();

} // namespace orb::platform
