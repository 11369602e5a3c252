#include "Runtime/ValidateEngineFolder.hpp"

#include "Orbel/FileSystem.hpp"
#include "Orbel/Log.hpp"
#include "Dialog/ShowMessageBox.hpp"

#include <cstdint>

namespace orb {

namespace {

bool Refuse(const wchar_t* text) {
    Log(LogLevel::Error, text);
    ShowMessageBoxNow(text, L"Orbel エラー", MB_OK);
    return false;
}

} // namespace

bool ValidateEngineFolder() {
    BinaryReader reader(L"engine/OrbelVersion");
    if (!reader.isOpened()) {
        return Refuse(L"Orbel Version Validation ファイルがありません。");
    }
    std::uint8_t bytes[4] = {0, 0, 0, 0};
    reader.read(bytes, 4);
    reader.close();
    const std::uint32_t version = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
        (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    if (version != EngineFolderVersion) {
        return Refuse(L"engine フォルダのバージョンが異なります。");
    }
    return true;
}

} // namespace orb
