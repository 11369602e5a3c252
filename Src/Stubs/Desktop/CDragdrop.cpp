/*
 * Queues dropped paths under a lock, and hands over the whole queue at once.
 */
#include "Stubs/Desktop/CDragdrop.hpp"

namespace orb {

void CDragdrop::addDroppedFile(const std::wstring& path) {
    std::lock_guard lock(m_lock);
    m_files.push_back(path);
}

std::vector<std::wstring> CDragdrop::takeDroppedFiles() {
    std::lock_guard lock(m_lock);
    std::vector<std::wstring> files;
    // Swapping empties the queue without copying the strings, so each path is taken once.
    files.swap(m_files);
    return files;
}

} // namespace orb
