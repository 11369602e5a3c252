#pragma once

#include <string>

namespace tessel {

// Which file the picture belongs to and whether it has changed since it was opened or saved.
class PictureFile {
public:
    // The file's full path; empty for a new picture.
    const std::wstring& path() const { return m_path; }
    bool changed() const { return m_changed; }

    // A stroke, mirror, flip, undo or redo.
    void markChanged() { m_changed = true; }
    // The picture was opened from, or saved to, `path`.
    void belongsTo(const std::wstring& path) {
        m_path = path;
        m_changed = false;
    }

    // "*picture.png - Tessel" while changed, "picture.png - Tessel" when not; "Tessel" (or
    // "*Tessel") for a new picture.
    std::wstring windowTitle() const;

private:
    std::wstring m_path;
    bool m_changed = false;
};

// The last component of a path.
std::wstring FileNameOf(const std::wstring& path);

} // namespace tessel
