#pragma once

// Input handshake for dialogs driven by test scripts (internal to the GTK layer).

namespace orb::platform {

// With ORB_TEST_SYNC=1 in the environment: a driver that sets the property _ORB_SYNC_MARK
// (32-bit CARDINAL) on a dialog's window gets the same value back in _ORB_SYNC_ACK on that
// window once GTK has handled every event that reached the display before the mark (the
// property change is handled in its turn, after the keys and clicks sent ahead of it). The
// driver then knows its typing went into the dialog, however busy the machine is. Without the
// variable this does nothing. Called once, after GTK is initialised.
void InstallTestSync();

} // namespace orb::platform
