/*
 * Checks the engine folder before it is relied on: first its version file, then the modules loaded
 * on demand. Both checks end at the first problem through Refuse, which logs, tells the user and
 * supplies the false result.
 */
#include "Runtime/ValidateEngineFolder.hpp"

#include "Orbel/FileSystem.hpp"
#include "Orbel/Log.hpp"
#include "Orbel/Text.hpp"
#include "Dialog/ShowMessageBox.hpp"
#include "Platform/DialogToolkit.hpp"
#include "Platform/EngineModules.hpp"
#include "Platform/PixelOperations.hpp"
#include "Platform/TiffPictures.hpp"

#include <cstdint>

namespace orb {

namespace {

// Returns false in every case, so a check can report and fail in one return statement.
bool Refuse(const std::wstring& text) {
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
    // Bytes that the read does not fill stay 0 and take part in the comparison.
    std::uint8_t bytes[4] = {0, 0, 0, 0};
    reader.read(bytes, 4);
    reader.close();
    // Widened before shifting, because a byte of 128 or more shifted by 24 would overflow a signed
    // int. The expected 20140501 is 0x013351D5, so the file starts with D5 51 33 01.
    const std::uint32_t version = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
        (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    if (version != EngineFolderVersion) {
        return Refuse(L"engine フォルダのバージョンが異なります。");
    }
    return true;
}

bool ValidateEngineModules() {
    struct Module {
        const char* fileName;
        platform::ModuleFileCheck (*check)();
    };
    const Module modules[] = {
        {platform::DialogToolkitModuleFileName, &platform::CheckDialogToolkitModuleFile},
        {platform::PixelModuleFileName, &platform::CheckPixelModuleFile},
        {platform::TiffModuleFileName, &platform::CheckTiffModuleFile},
    };
    // The first module that is not fine ends the check, so the user sees one message box even if
    // several are bad.
    for (const Module& module : modules) {
        const platform::ModuleFileCheck check = module.check();
        if (check.state == platform::ModuleFileState::Fine) {
            continue;
        }
        // The file and what is wrong with it first, then what the user is told.
        Log(LogLevel::Fail, NarrowToWide(check.reason));
        const std::wstring name = NarrowToWide(module.fileName);
        // Every state other than Missing is reported as a module from a different build.
        const std::wstring problem = check.state == platform::ModuleFileState::Missing
            ? L"engine フォルダに " + name + L" がありません。"
            : L"engine フォルダの " + name + L" はこのプログラムと同じビルドのものではありません。";
        return Refuse(problem + L"プログラムと同じビルドの engine フォルダを置いてください。");
    }
    return true;
}

} // namespace orb
