#include "RecoveryCopy.hpp"

#include "Orbel/FileSystem.hpp"
#include "Orbel/Log.hpp"
#include "Orbel/Text.hpp"

#include <cstdlib>

namespace tessel {

std::wstring RecoveryFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        return orb::NarrowToWide(state) + L"/tessel";
    }
    const char* home = std::getenv("HOME");
    return orb::NarrowToWide(home != nullptr ? home : "/tmp") + L"/.local/state/tessel";
}

RecoveryCopy::RecoveryCopy(std::wstring folder, std::chrono::steady_clock::duration interval)
    : m_folder(std::move(folder)), m_path(m_folder + L"/recovery.png"), m_interval(interval) {}

RecoveryCopy::~RecoveryCopy() { waitForWrite(); }

void RecoveryCopy::waitForWrite() {
    if (m_writer.joinable()) {
        m_writer.join();
    }
}

void RecoveryCopy::update(const orb::Image& canvas, std::uint64_t version, bool unsaved,
                          std::chrono::steady_clock::time_point now) {
    if (!unsaved || (m_haveVersion && version == m_writtenVersion) || m_writing.load()) {
        return;
    }
    if (m_wroteOnce && now - m_lastWrite < m_interval) {
        return;
    }
    waitForWrite();
    m_wroteOnce = true;
    m_lastWrite = now;
    m_writtenVersion = version;
    m_haveVersion = true;
    m_writing = true;
    m_writer = std::thread([this, copy = orb::Image(canvas)] {
        if (orb::FileSystem::CreateDirectories(m_folder) || orb::FileSystem::Exists(m_folder)) {
            if (!copy.save(m_path, orb::ImageFormat::PNG)) {
                orb::LogOnce(orb::LogLevel::Warning, 0x7E55E1, L"復元用のコピー \"" + m_path + L"\" を書けませんでした。");
            }
        }
        m_writing = false;
    });
}

void RecoveryCopy::remove() {
    waitForWrite();
    m_haveVersion = false;
    m_wroteOnce = false;
    if (orb::FileSystem::Exists(m_path)) {
        orb::FileSystem::Remove(m_path);
    }
}

orb::Image RecoveryCopy::leftOver() const {
    if (!orb::FileSystem::Exists(m_path)) {
        return orb::Image();
    }
    return orb::Image::load(m_path);
}

} // namespace tessel
