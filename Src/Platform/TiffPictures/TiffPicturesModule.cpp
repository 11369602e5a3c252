/*
 * Passes TIFF reading and writing on through the function table of a module loaded on first use,
 * turning a null table into the same false or empty result as a failed picture.
 */
#include "Platform/TiffPictures.hpp"
#include "Platform/EngineModules.hpp"

namespace orb::platform {

namespace {

EngineModule<TiffPicturesTable> g_module(TiffModuleFileName, "TIFF 画像のモジュールを読み込めません");

} // namespace

bool DecodeTiffPictures(const std::uint8_t* bytes, std::size_t size, bool everyDirectory, const TiffPictureSink& sink) {
    const TiffPicturesTable* table = g_module.table();
    // With a null table the sink is never called, so no picture has been begun that the caller
    // would need to drop.
    return table != nullptr && table->decode(bytes, size, everyDirectory, sink);
}

bool ReadTiffPictureSize(const std::uint8_t* bytes, std::size_t size, std::uint32_t& width, std::uint32_t& height) {
    const TiffPicturesTable* table = g_module.table();
    return table != nullptr && table->readSize(bytes, size, width, height);
}

std::vector<std::uint8_t> EncodeTiffPicture(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height) {
    const TiffPicturesTable* table = g_module.table();
    return table != nullptr ? table->encode(rgba, width, height) : std::vector<std::uint8_t>();
}

std::string TiffLibraryVersion() {
    // Uses tableIfOpen because asking for the version must not itself load the module.
    const TiffPicturesTable* table = g_module.tableIfOpen();
    return table != nullptr ? table->version() : std::string();
}

ModuleFileCheck CheckTiffModuleFile() { return g_module.checkFile(); }

} // namespace orb::platform
