/*
 * Writes unsaved work to a recovery file of this run and hands out the files that ended runs left
 * behind. The lock taken in the constructor marks the name as in use, and takeLeftOver() takes a
 * copy's lock before it reads the copy. update() gives a copy of the canvas to a writer thread,
 * which reports its end through m_writing; writeNow(), remove() and the destructor join that
 * thread before they go on.
 */
#include "RecoveryCopy.hpp"

#include "RecoveryFile.hpp"

#include "Orbel/Log.hpp"
#include "Orbel/Text.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tessel {

namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "recovery-";
// The form of earlier versions: one copy for every run, the picture and its file's path apart.
constexpr const char* kOldPicture = "recovery.png";
constexpr const char* kOldSource = "recovery-source";
constexpr const char* kOldStem = "recovery";

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Candidate {
    std::string stem;
    fs::file_time_type written;
};

} // namespace

std::wstring RecoveryFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        return orb::NarrowToWide(state) + L"/tessel";
    }
    const char* home = std::getenv("HOME");
    return orb::NarrowToWide(home != nullptr ? home : "/tmp") + L"/.local/state/tessel";
}

void LeftOverCopy::discard() {
    // The files go before the lock, so that no other start can take the lock and still find the
    // picture.
    for (const std::string& file : m_files) {
        ::unlink(file.c_str());
    }
    m_lock.removeAndRelease();
}

RecoveryCopy::RecoveryCopy(std::wstring folder, std::chrono::steady_clock::duration interval)
    : m_folder(std::move(folder)), m_interval(interval) {
    const std::string where = orb::WideToNarrow(m_folder);
    std::error_code ignored;
    fs::create_directories(where, ignored);
    const auto since =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    const std::string base = kPrefix + std::to_string(::getpid()) + "-" + std::to_string(since.count());
    // A name no other copy has: a second copy in the same process and millisecond counts on.
    m_stem = base;
    // The lock is tried under the plain name first, then with "-1", "-2" and so on appended, until
    // one is held.
    for (int n = 1; n < 100; ++n) {
        m_lock = FileLock::TryTake(where + "/" + m_stem + ".lock", FileLock::Create::New);
        if (m_lock.held()) {
            break;
        }
        m_stem = base + "-" + std::to_string(n);
    }
    m_path = m_folder + L"/" + orb::NarrowToWide(m_stem) + L".png";
}

RecoveryCopy::~RecoveryCopy() {
    waitForWrite();
    m_lock.removeAndRelease();
}

void RecoveryCopy::waitForWrite() {
    if (m_writer.joinable()) {
        m_writer.join();
    }
}

// Runs on the writer thread or on the caller's, so it reads only members fixed since the
// constructor and gets `source` as an argument: setSource() may change m_source meanwhile.
bool RecoveryCopy::write(const orb::Image& canvas, const std::wstring& source) const {
    const std::string where = orb::WideToNarrow(m_folder);
    std::error_code ignored;
    fs::create_directories(where, ignored);
    const bool written =
        WriteRecoveryFile(orb::WideToNarrow(m_path), where + "/" + m_stem + ".tmp", canvas, orb::WideToNarrow(source));
    if (!written) {
        orb::LogOnce(orb::LogLevel::Warning, 0x7E55E1, L"復元用のコピー \"" + m_path + L"\" を書けませんでした。");
    }
    return written;
}

void RecoveryCopy::update(const orb::Image& canvas, std::uint64_t version, bool unsaved,
                          std::chrono::steady_clock::time_point now) {
    // m_writing is tested without blocking, so a slow write delays the next write and not the
    // frame.
    if (!unsaved || (m_haveVersion && version == m_writtenVersion) || m_writing.load()) {
        return;
    }
    // With an interval of 30 s, a change 10 s after the last write waits 20 s more; the first
    // write after construction or remove() does not wait.
    if (m_wroteOnce && now - m_lastWrite < m_interval) {
        return;
    }
    // The previous writer has finished but its thread may still be joinable, and assigning to a
    // joinable std::thread ends the process.
    waitForWrite();
    m_wroteOnce = true;
    m_lastWrite = now;
    m_writtenVersion = version;
    m_haveVersion = true;
    // Set before the thread starts: set afterwards, it could overwrite the false of a writer that
    // had already finished, and hold up every later write.
    m_writing = true;
    m_writer = std::thread([this, copy = orb::Image(canvas), source = m_source] {
        write(copy, source);
        m_writing = false;
    });
}

bool RecoveryCopy::writeNow(const orb::Image& canvas, std::uint64_t version) {
    waitForWrite();
    if (m_haveVersion && version == m_writtenVersion) {
        return true;
    }
    // The version and time change only after a successful write, so a failed one is tried again at
    // the next call.
    if (!write(canvas, m_source)) {
        return false;
    }
    m_wroteOnce = true;
    m_lastWrite = std::chrono::steady_clock::now();
    m_writtenVersion = version;
    m_haveVersion = true;
    return true;
}

void RecoveryCopy::remove() {
    // A writer still running would rename its file into place after the unlink and bring the copy
    // back.
    waitForWrite();
    m_haveVersion = false;
    m_wroteOnce = false;
    ::unlink(orb::WideToNarrow(m_path).c_str());
}

std::optional<LeftOverCopy> RecoveryCopy::takeLeftOver() {
    const std::string where = orb::WideToNarrow(m_folder);
    std::vector<Candidate> candidates;
    std::vector<std::string> lockFiles;
    std::error_code error;
    for (fs::directory_iterator it(where, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::string stem;
        if (name == kOldPicture) {
            stem = kOldStem;
        } else if (name.starts_with(kPrefix) && EndsWith(name, ".png")) {
            // "recovery-12-345.png" gives the stem "recovery-12-345": the ending has 4 characters
            // here and 5 for ".lock" below.
            stem = name.substr(0, name.size() - 4);
        } else if (name.starts_with(kPrefix) && EndsWith(name, ".lock")) {
            lockFiles.push_back(name.substr(0, name.size() - 5));
            continue;
        } else {
            continue;
        }
        if (stem == m_stem || m_offered.count(stem) != 0) {
            continue;
        }
        std::error_code noTime;
        // When the time cannot be read, the error result is the smallest file time, so the copy
        // sorts last instead of being dropped.
        candidates.push_back({stem, fs::last_write_time(it->path(), noTime)});
    }
    // The locks of runs that ended with their work safe but could not remove them.
    for (const std::string& stem : lockFiles) {
        // A live run that has written nothing yet also has a lock without a picture; trying to
        // take the lock tells it from an ended run.
        if (stem != m_stem && !fs::exists(where + "/" + stem + ".png")) {
            FileLock stale = FileLock::TryTake(where + "/" + stem + ".lock", FileLock::Create::Never);
            stale.removeAndRelease();
        }
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.written > b.written; });

    for (const Candidate& candidate : candidates) {
        const std::string base = where + "/" + candidate.stem;
        LeftOverCopy left;
        // IfMissing also lets a picture be claimed when no lock file lies beside it.
        left.m_lock = FileLock::TryTake(base + ".lock", FileLock::Create::IfMissing);
        if (!left.m_lock.held()) {
            continue; // its run is still running, or another start is offering it
        }
        // Noted only once the lock is held, so a copy that is locked now can still be offered by a
        // later call.
        m_offered.insert(candidate.stem);
        if (candidate.stem == kOldStem) {
            const std::string picture = where + "/" + kOldPicture;
            const std::string source = where + "/" + kOldSource;
            // Another start may have taken the work over and removed it between the listing and
            // the lock, so the picture is looked for again under the lock.
            if (!fs::exists(picture)) {
                left.m_lock.removeAndRelease();
                continue;
            }
            left.picture = orb::Image::load(orb::NarrowToWide(picture));
            left.source = orb::NarrowToWide(ReadBytes(source));
            left.m_files = {picture, source};
        } else {
            if (!fs::exists(base + ".png")) {
                left.m_lock.removeAndRelease(); // made safe meanwhile
                continue;
            }
            RecoveredWork work = ReadRecoveryFile(base + ".png");
            left.picture = std::move(work.picture);
            left.source = std::move(work.source);
            // A run that ended in the middle of a write may have left its temporary file, so
            // discard() is given that one too.
            left.m_files = {base + ".png", base + ".tmp"};
        }
        return left;
    }
    return std::nullopt;
}

} // namespace tessel
