#include "Platform/Dialogs.hpp"
#include "Platform/DialogToolkit.hpp"
#include "Platform/LibraryVersions.hpp"

// The table the engine's side of the dialog toolkit finds when it loads this module.
// Every module's entry has the same type, whatever its table (the opener calls it as such).
extern "C" __attribute__((visibility("default"))) const void* OrbelModuleEntry() {
    using namespace orb::platform;
    static const DialogToolkitTable table{
        sizeof(DialogToolkitTable), &CreatePlatformDialogs, &EnsureGtk,        &ProcessPendingEvents,
        &CloseOpenDialogs,          &ShowMessageDialog,     &GtkLibraryVersion,
    };
    return &table;
}
