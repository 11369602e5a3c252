// Feeds arbitrary bytes to the configuration file reader: it must never crash, read outside its
// buffers or hang, and the lookups the engine makes at start-up must answer on whatever it read.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Core/Config/INIReader.hpp"
#include "../support/FuzzInputFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orb::INIReader reader;
    if (!reader.open(orb::fuzz::WriteInput(data, size, ".ini"))) {
        if (reader.isOpened()) {
            std::abort(); // a failed read leaves the reader closed
        }
        return 0;
    }
    (void)reader.get(L"Window.iWidth", std::int32_t{640});
    (void)reader.get(L"Window.bFullscreen", false);
    (void)reader.get(L"D3D11.eDriverType", L"Hardware");
    (void)reader.getOptional(L"top");
    (void)reader.getOptional(L"T.U.z");
    reader.close();
    if (reader.isOpened() || reader.getOptional(L"Window.iWidth")) {
        std::abort();
    }
    return 0;
}
