#pragma once

#include "Orbel/Image.hpp"

#include <cstddef>
#include <vector>

namespace tessel {

// Whole-picture snapshots taken at the end of strokes, with the two stacks the user steps
// through. The top of the undo stack is the picture right after the last stroke, so the first
// step back after a stroke shows the same picture; the redo stack is never cleared by strokes.
class EditHistory {
public:
    // Appends a copy of the canvas to the undo stack.
    void record(const orb::Image& canvas);

    // The canvas takes the top of the undo (redo) stack, a copy goes onto the other stack and
    // the top is removed. False, with the canvas untouched, when the stack is empty.
    bool stepBack(orb::Image& canvas);
    bool stepForward(orb::Image& canvas);

    std::size_t undoCount() const { return m_undo.size(); }
    std::size_t redoCount() const { return m_redo.size(); }

private:
    static bool step(std::vector<orb::Image>& from, std::vector<orb::Image>& to, orb::Image& canvas);

    std::vector<orb::Image> m_undo;
    std::vector<orb::Image> m_redo;
};

} // namespace tessel
