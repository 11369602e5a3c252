#pragma once

#include "Orbel/Image.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace tessel {

// The folder of Tessel's crash-recovery copy: $XDG_STATE_HOME/tessel (an absolute value only),
// else ~/.local/state/tessel.
std::wstring RecoveryFolder();

// A copy of unsaved work, kept so that a crash loses at most the last interval. While the
// picture has changes that are not in the copy yet, update() writes it at most once per
// interval; the writing runs on a thread of its own on a private copy of the canvas, so a frame
// waits only for that copy. A normal end removes the file.
class RecoveryCopy {
public:
    static constexpr std::chrono::seconds DefaultInterval{30};

    RecoveryCopy(std::wstring folder, std::chrono::steady_clock::duration interval = DefaultInterval);
    // Waits for a write in progress.
    ~RecoveryCopy();
    RecoveryCopy(const RecoveryCopy&) = delete;
    RecoveryCopy& operator=(const RecoveryCopy&) = delete;

    // "recovery.png" in the folder.
    const std::wstring& path() const { return m_path; }

    // The file the picture belongs to (empty for a new picture), kept with the copy
    // ("recovery-source" beside it) from the next write on.
    void setSource(const std::wstring& sourcePath) { m_source = sourcePath; }

    // Called every frame. `version` changes whenever the canvas does; `unsaved` is whether it
    // holds changes that are in no file.
    void update(const orb::Image& canvas, std::uint64_t version, bool unsaved,
                std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
    // The work is safe (saved, or the user let it go): waits for a write in progress and
    // removes the copy.
    void remove();

    // A copy left by an earlier run that did not end normally (an empty picture when there is
    // none or it does not decode) and the file it belonged to.
    struct LeftOver {
        orb::Image picture;
        std::wstring source;
    };
    LeftOver leftOver() const;

    // Waits for a write in progress.
    void waitForWrite();

private:

    std::wstring m_folder;
    std::wstring m_path;
    std::wstring m_sourceFile; // where the source path is kept
    std::wstring m_source;
    std::chrono::steady_clock::duration m_interval;
    std::chrono::steady_clock::time_point m_lastWrite{};
    bool m_wroteOnce = false;
    std::uint64_t m_writtenVersion = 0;
    bool m_haveVersion = false;
    std::thread m_writer;
    std::atomic<bool> m_writing{false};
};

} // namespace tessel
