// Runs one writer of the user's files while the fault shim (FaultShim.c) is armed, then checks
// what a failure must leave behind and that the same writer works again afterwards.
//
//   fault_target picture FOLDER EXT existing|new   the editor's save (tessel::SaveCanvasTo)
//   fault_target recovery FOLDER                   the crash-recovery copy (tessel::RecoveryCopy)
//   fault_target config FOLDER                     a new configuration file (CConfig::initFrom)
//   fault_target log FOLDER                        the log (CLogger), run in FOLDER
//
// Without the shim, FAULT_FILL=FILE fills the file system of FILE instead while armed.
//
// Prints "outcome: ..." (what the user was told, or "written"), "told: TEXT" for a text that must
// be on the standard error stream, and "broken: ..." for every rule that did not hold; the exit
// status is 1 when any did not.

#include "Core/Config/CConfig.hpp"
#include "Core/EngineLogger.hpp"
#include "Core/Log/CLogger.hpp"
#include "Orbel/FileSystem.hpp"
#include "Orbel/Log.hpp"
#include "Orbel/Text.hpp"
#include "RecoveryCopy.hpp"
#include "RecoveryFile.hpp"
#include "SaveFlow.hpp"

#include <dlfcn.h>
#include <cstdlib>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

int g_broken = 0;

void Broken(const std::string& what) {
    std::cout << "broken: " << what << "\n";
    ++g_broken;
}

// With FAULT_FILL naming a file on a small file system of its own, arming fills that file
// system up to the last byte (a real full disk) and disarming frees the space again.
void Fill(bool on) {
    const char* filler = std::getenv("FAULT_FILL");
    if (filler == nullptr) {
        return;
    }
    if (!on) {
        std::remove(filler);
        return;
    }
    std::FILE* file = std::fopen(filler, "wb");
    if (file == nullptr) {
        Broken("cannot make the filler file");
        return;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);
    static const char block[4096] = {};
    for (std::size_t size = sizeof block; size > 0; size /= 2) {
        while (std::fwrite(block, 1, size, file) == size) {
        }
        std::clearerr(file);
    }
    std::fclose(file);
}

void Arm(bool on) {
    using ArmFunction = void (*)(int);
    static const auto arm = reinterpret_cast<ArmFunction>(dlsym(RTLD_DEFAULT, "fault_shim_arm"));
    if (arm != nullptr) {
        arm(on ? 1 : 0);
    }
    Fill(on);
}

std::optional<std::string> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Narrow(const std::wstring& text) { return orb::WideToNarrow(text); }

// A picture that differs for every `seed`, with few colours (GIF keeps them exactly).
orb::Image Canvas(int seed) {
    orb::Image image(128, 128, orb::Color(255, 255, 255));
    for (std::uint32_t y = 0; y < 128; ++y) {
        for (std::uint32_t x = 0; x < 128; ++x) {
            if ((x / 8 + y / 8 + static_cast<std::uint32_t>(seed)) % 3 == 0) {
                image[y][x] = orb::Color(static_cast<std::uint8_t>(40 * seed), 0, 200);
            }
        }
    }
    return image;
}

// Every entry of the folder other than the expected ones (a temporary file left behind).
void ExpectOnly(const fs::path& folder, const std::set<std::string>& allowed) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (allowed.count(name) == 0) {
            Broken("left behind: " + name);
        }
    }
}

void ExpectSame(const std::optional<std::string>& now, const std::optional<std::string>& before, const std::string& what) {
    if (now != before) {
        Broken(what + (before ? " changed (" + std::to_string(now ? now->size() : 0) + " bytes, were " +
                                    std::to_string(before->size()) + ")"
                              : " appeared"));
    }
}

int Picture(const fs::path& folder, const std::string& extension, bool existing) {
    const fs::path target = folder / ("picture." + extension);
    const fs::path reference = folder.parent_path() / (folder.filename().string() + "-reference");
    fs::create_directories(reference);
    const std::wstring wideTarget = orb::NarrowToWide(target.string());
    if (existing && !Canvas(1).save(wideTarget)) {
        Broken("the earlier picture could not be written");
    }
    const std::optional<std::string> before = Bytes(target);
    // What a save that succeeds writes, for comparison.
    const fs::path expected = reference / ("expected." + extension);
    Canvas(2).save(orb::NarrowToWide(expected.string()));
    Canvas(3).save(orb::NarrowToWide((reference / ("next." + extension)).string()));

    std::wstring told;
    const auto report = [&told](const std::wstring& text, const std::wstring& caption) {
        told = caption + L": " + text;
    };
    Arm(true);
    const bool saved = tessel::SaveCanvasTo(Canvas(2), wideTarget, report);
    Arm(false);
    if (saved) {
        std::cout << "outcome: written\n";
        ExpectSame(Bytes(target), Bytes(expected), "the picture written");
        if (!told.empty()) {
            Broken("a save that succeeded was reported as failed");
        }
    } else {
        const std::wstring reason = orb::FileSystem::LastSaveError();
        std::cout << "outcome: refused: " << Narrow(reason) << "\n";
        ExpectSame(Bytes(target), before, "the earlier picture");
        if (told.find(L"保存できませんでした") == std::wstring::npos || reason.empty() ||
            told.find(reason) == std::wstring::npos) {
            Broken("the error box would say \"" + Narrow(told) + "\"");
        }
    }
    ExpectOnly(folder, {target.filename().string()});

    if (!tessel::SaveCanvasTo(Canvas(3), wideTarget, report)) {
        Broken("the next save failed");
    }
    ExpectSame(Bytes(target), Bytes(reference / ("next." + extension)), "the next save's picture");
    ExpectOnly(folder, {target.filename().string()});
    return g_broken == 0 ? 0 : 1;
}

int Recovery(const fs::path& folder) {
    const std::wstring source = L"/pictures/drawing.png";
    tessel::RecoveryCopy copy(orb::NarrowToWide(folder.string()), std::chrono::seconds(0));
    copy.setSource(source);
    copy.update(Canvas(1), 1, true);
    copy.waitForWrite();
    // The picture and the file it belongs to are one file; the lock beside it lives as long as
    // the copy does.
    const fs::path png = orb::WideToNarrow(copy.path());
    const fs::path lock = fs::path(png).replace_extension(".lock");
    const std::optional<std::string> before = Bytes(png);
    if (!before) {
        Broken("the earlier copy could not be written");
    }

    Arm(true);
    copy.update(Canvas(2), 2, true);
    copy.waitForWrite();
    Arm(false);
    const tessel::RecoveredWork left = tessel::ReadRecoveryFile(png.string());
    if (Bytes(png) == before) {
        std::cout << "outcome: kept the earlier copy\n";
        std::cout << "told: 復元用のコピー\n";
        if (!(left.picture == Canvas(1))) {
            Broken("the earlier copy no longer reads back");
        }
    } else {
        std::cout << "outcome: written\n";
        if (!(left.picture == Canvas(2))) {
            Broken("the new copy does not read back");
        }
    }
    if (left.source != source) {
        Broken("the copy belongs to \"" + Narrow(left.source) + "\"");
    }
    ExpectOnly(folder, {png.filename().string(), lock.filename().string()});

    copy.update(Canvas(3), 3, true);
    copy.waitForWrite();
    const tessel::RecoveredWork next = tessel::ReadRecoveryFile(png.string());
    if (!(next.picture == Canvas(3)) || next.source != source) {
        Broken("the next copy was not written");
    }
    ExpectOnly(folder, {png.filename().string(), lock.filename().string()});
    return g_broken == 0 ? 0 : 1;
}

int Config(const fs::path& folder) {
    const fs::path file = folder / "config.ini";
    const std::wstring path = orb::NarrowToWide(file.string());
    const std::string expected = "\xEF\xBB\xBF" + orb::WideToNarrow(orb::CConfig::DefaultText());
    bool read = false;
    {
        orb::CConfig config;
        Arm(true);
        read = config.initFrom(path);
        Arm(false);
    }
    const std::optional<std::string> now = Bytes(file);
    if (now && *now != expected) {
        Broken("the configuration holds " + std::to_string(now->size()) + " bytes, not the default text");
    }
    if (read) {
        std::cout << "outcome: written\n";
    } else {
        std::cout << "outcome: " << (now ? "written, not read" : "not written") << "\n";
        std::cout << "told: config の読み込みに失敗しました\n";
        if (!now) {
            std::cout << "told: の保存に失敗しました\n";
        }
    }
    ExpectOnly(folder, {file.filename().string()});
    orb::CConfig next;
    if (!next.initFrom(path) || Bytes(file) != expected) {
        Broken("the next start did not write and read the configuration");
    }
    ExpectOnly(folder, {file.filename().string()});
    return g_broken == 0 ? 0 : 1;
}

int LogRun(const fs::path& folder) {
    if (::chdir(folder.c_str()) != 0) {
        Broken("cannot enter the folder");
        return 1;
    }
    const fs::path file = folder / "robustlog_log.html";
    {
        orb::CLogger logger;
        orb::InstallEngineLogger(&logger);
        Arm(true);
        logger.initFor(L"/programs/robustlog");
        orb::Log(orb::LogLevel::Error, L"the first entry");
        orb::Log(orb::LogLevel::Info, L"the second entry");
        logger.flush();
        Arm(false);
        orb::Log(orb::LogLevel::Error, L"an entry after the fault");
        const std::optional<std::string> now = Bytes(file);
        if (!now) {
            std::cout << "outcome: no log file\n";
            std::cout << "told: のオープンに失敗しました\n";
        } else if (now->find("an entry after the fault") == std::string::npos) {
            Broken("an entry after the fault did not reach the log");
        } else if (now->find("the first entry") == std::string::npos ||
                   now->find("the second entry") == std::string::npos) {
            std::cout << "outcome: entries lost, the log goes on\n";
        } else {
            std::cout << "outcome: written\n";
        }
        std::cout << "told: an entry after the fault\n";
        Arm(true);
        orb::InstallEngineLogger(nullptr);
    }
    Arm(false);
    ExpectOnly(folder, {file.filename().string()});
    return g_broken == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[1] : "";
    const fs::path folder = argc > 2 ? fs::absolute(argv[2]) : fs::path();
    if (!folder.empty()) {
        fs::create_directories(folder);
    }
    if (mode == "picture" && argc > 4) {
        return Picture(folder, argv[3], std::string(argv[4]) == "existing");
    }
    if (mode == "recovery") {
        return Recovery(folder);
    }
    if (mode == "config") {
        return Config(folder);
    }
    if (mode == "log") {
        return LogRun(folder);
    }
    std::cerr << "usage: fault_target picture FOLDER EXT existing|new | recovery FOLDER | config FOLDER | log FOLDER\n";
    return 2;
}
