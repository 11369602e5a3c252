/*
 * Declares the queue of dropped paths that the window thread fills and the main thread empties.
 */
#pragma once

#include <mutex>

#include "Stubs/Desktop/IOrbelDragdrop.hpp"

namespace orb {

class CDragdrop final : public IOrbelDragdrop {
public:
    void setWindow(void* window) override { m_window = window; }
    void addDroppedFile(const std::wstring& path) override;
    std::vector<std::wstring> takeDroppedFiles() override;

private:
    void* m_window = nullptr;
    // Guards m_files only; setWindow writes m_window without it.
    std::mutex m_lock;
    std::vector<std::wstring> m_files;
};

} // namespace orb
