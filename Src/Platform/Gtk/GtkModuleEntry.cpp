#include "Platform/Dialogs.hpp"
#include "Platform/DialogToolkit.hpp"
#include "Platform/EngineModules.hpp"
#include "Platform/LibraryVersions.hpp"

// The stamp the engine reads from this file before it loads it (see EngineModules.hpp).
[[gnu::used, gnu::section(ORB_ENGINE_MODULE_SECTION)]] constexpr orb::platform::EngineModuleStamp OrbelModuleStamp =
    orb::platform::MakeEngineModuleStamp("orbel-gtk.so", sizeof(orb::platform::DialogToolkitTable), ORB_MODULE_BUILD_ID);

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
