/*
 * Finds the configuration file, creates it if needed and loads it into the reader. When user files
 * live outside the program folder, init first seeds the user's copy from the installed one.
 * initFrom then writes the built-in text if there is still no file, so both routes end in the same
 * open call.
 */
#include "Core/Config/CConfig.hpp"

#include <boost/version.hpp>

#include "FileSystem/ReplacingFile.hpp"
#include "FileSystem/UserFolders.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Log.hpp"
#include "Core/Log/LibraryCredits.hpp"
#include "FileSystem/NativePath.hpp"

#include <fstream>
#include <iterator>

namespace orb {

namespace {

void CopyInstalledConfig(const std::wstring& target) {
    std::ifstream in(NativePath(L"engine/config.ini"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A failed open sets only the fail bit, so neither test holds and no empty file is put at the
    // target.
    if (in.good() || in.eof())
        WriteFileReplacing(target, bytes.data(), bytes.size());
}

} // namespace

const wchar_t* CConfig::DefaultText() {
    return L"; Orbel Engine Config\n"
           L"; May 2014 v2\n"
           L"[Window]\n"
           L"iWidth = 640\n"
           L"iHeight = 480\n"
           L"bFullscreen = false\n"
           L"bDisplaySplash = true\n"
           L"bSaveScreenshot = true\n"
           L"\n"
           L"[D3D11]\n"
           L"eDriverType = Hardware\n"
           L"bPreloadShader = false\n"
           L"\n"
           L"[Asset]\n"
           L"bEnableWarning = true\n";
}

bool CConfig::init() {
    // Boost is header-only here: the version compiled in is the one that runs.
    AddLibraryCredit(L"Boost",
                     Format(BOOST_VERSION / 100000, L'.', BOOST_VERSION / 100 % 1000, L'.', BOOST_VERSION % 100));
    const UserFileLocations places = UserFiles();
    if (!places.inProgramFolder) {
        // The user's own copy starts as the installed configuration.
        const std::wstring folder = FileSystem::ParentPath(places.configFile);
        // An existing user file is never overwritten, which keeps the user's edits. The folder is
        // made first because the copy needs it.
        if (MakeFolders(folder) && !FileSystem::Exists(places.configFile) && FileSystem::Exists(L"engine/config.ini"))
            CopyInstalledConfig(places.configFile);
    }
    return initFrom(places.configFile);
}

bool CConfig::initFrom(const std::wstring& path) {
    if (!FileSystem::Exists(path)) {
        Log(LogLevel::Info, L"config が見つからなかったので、デフォルトの config を作成しました。");
        // UTF-8 with its byte order mark, put in place whole (never a half-written file).
        std::string bytes = "\xEF\xBB\xBF";
        bytes += WideToNarrow(DefaultText());
        // The result is not checked here: if no file came of it, the open below fails and the
        // caller gets false.
        WriteFileReplacing(path, bytes.data(), bytes.size());
    }
    if (m_reader.open(path))
        return true;
    Log(LogLevel::Warning, L"config の読み込みに失敗しました。");
    return false;
}

} // namespace orb
