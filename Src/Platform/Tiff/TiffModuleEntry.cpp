// The entry of "orbel-tiff.so": its stamp and the table the engine's TIFF pictures find.

#include "Platform/EngineModules.hpp"
#include "Platform/Tiff/TiffCodec.hpp"
#include "Platform/TiffPictures.hpp"

// The stamp the engine reads from this file before it loads it (see EngineModules.hpp).
[[gnu::used, gnu::section(ORB_ENGINE_MODULE_SECTION)]] constexpr orb::platform::EngineModuleStamp OrbelModuleStamp =
    orb::platform::MakeEngineModuleStamp("orbel-tiff.so", sizeof(orb::platform::TiffPicturesTable), ORB_MODULE_BUILD_ID);

// Every module's entry has the same type, whatever its table (the opener calls it as such).
extern "C" __attribute__((visibility("default"))) const void* OrbelModuleEntry() {
    using namespace orb::platform;
    static const TiffPicturesTable table{sizeof(TiffPicturesTable), &DecodeTiff, &ReadTiffSize, &EncodeTiff,
                                         &TiffVersion};
    return &table;
}
