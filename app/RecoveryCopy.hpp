#pragma once

#include "FileLock.hpp"

#include "Orbel/Image.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tessel {

// The folder of Tessel's crash-recovery copies: $XDG_STATE_HOME/tessel (an absolute value only),
// else ~/.local/state/tessel.
std::wstring RecoveryFolder();

// Work left in the folder by a run that is no longer running, held while it is offered, so
// that no other copy of Tessel starting meanwhile offers it too.
class LeftOverCopy {
public:
    orb::Image picture; // empty when it does not decode
    std::wstring source; // the file it belonged to (empty for a new picture)

    // Removes its files (the work was taken over or let go) and lets it go.
    void discard();

private:
    friend class RecoveryCopy;
    FileLock m_lock;
    std::vector<std::string> m_files;
};

// A copy of unsaved work, kept so that a crash loses at most the last interval. While the
// picture has changes that are not in the copy yet, update() writes it at most once per
// interval; the writing runs on a thread of its own on a private copy of the canvas, so a frame
// waits only for that copy. A normal end removes the file.
//
// Every running copy of Tessel has a copy of its own, "recovery-<process>-<time>.png" in the
// folder, and holds the lock of "recovery-<process>-<time>.lock" beside it for as long as it
// runs; the picture and the file it belongs to are written together in that one file, which
// is replaced whole. A copy whose lock is free was left by a run that ended without making its
// work safe.
class RecoveryCopy {
public:
    static constexpr std::chrono::seconds DefaultInterval{30};

    // Makes the folder when it is missing and takes the copy's name and lock.
    RecoveryCopy(std::wstring folder, std::chrono::steady_clock::duration interval = DefaultInterval);
    // Waits for a write in progress and lets the name go. A copy that was not removed stays,
    // to be offered at the next start.
    ~RecoveryCopy();
    RecoveryCopy(const RecoveryCopy&) = delete;
    RecoveryCopy& operator=(const RecoveryCopy&) = delete;

    // This run's copy: "recovery-<process>-<time>.png" in the folder.
    const std::wstring& path() const { return m_path; }

    // The file the picture belongs to (empty for a new picture), kept in the copy from the next
    // write on.
    void setSource(const std::wstring& sourcePath) { m_source = sourcePath; }

    // Called every frame. `version` changes whenever the canvas does; `unsaved` is whether it
    // holds changes that are in no file.
    void update(const orb::Image& canvas, std::uint64_t version, bool unsaved,
                std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
    // Writes the copy at once, on the calling thread (after a write in progress), unless it
    // already holds this version. False when it could not be written.
    bool writeNow(const orb::Image& canvas, std::uint64_t version);
    // The work is safe (saved, or the user let it go): waits for a write in progress and
    // removes the copy.
    void remove();

    // The next copy left by a run that is no longer running, newest first, each once per run;
    // a copy in the form of earlier versions ("recovery.png" with "recovery-source") counts as
    // one. Nothing when none is left.
    std::optional<LeftOverCopy> takeLeftOver();

    // Waits for a write in progress.
    void waitForWrite();

private:
    bool write(const orb::Image& canvas, const std::wstring& source) const;

    std::wstring m_folder;
    std::string m_stem; // "recovery-<process>-<time>"
    std::wstring m_path;
    FileLock m_lock;
    std::wstring m_source;
    std::chrono::steady_clock::duration m_interval;
    std::chrono::steady_clock::time_point m_lastWrite{};
    bool m_wroteOnce = false;
    std::uint64_t m_writtenVersion = 0;
    bool m_haveVersion = false;
    std::thread m_writer;
    std::atomic<bool> m_writing{false};
    std::set<std::string> m_offered; // left-over stems already offered in this run
};

} // namespace tessel
