#pragma once

#include "Orbel/Image.hpp"

#include <cstddef>
#include <deque>

namespace tessel {

// Whole-picture snapshots taken at the end of strokes, with the two stacks the user steps
// through. The top of the undo stack is the picture right after the last stroke, so the first
// step back after a stroke shows the same picture; the redo stack is never cleared by strokes.
//
// The snapshots of both stacks together stay within a memory budget: when a new snapshot takes
// them past it, the oldest steps go (the bottom of the undo stack first, then the bottom of the
// redo stack), never the snapshot just recorded.
class EditHistory {
public:
    static constexpr std::size_t DefaultBudget = std::size_t{256} << 20; // 256 MiB

    explicit EditHistory(std::size_t budgetBytes = DefaultBudget) : m_budget(budgetBytes) {}

    // Appends a copy of the canvas to the undo stack, then drops the oldest steps while the
    // snapshots take more than the budget.
    void record(const orb::Image& canvas);
    // Empties both stacks and records the canvas: the history of a newly opened picture.
    void restart(const orb::Image& canvas);

    // The canvas takes the top of the undo (redo) stack, a copy goes onto the other stack and
    // the top is removed. False, with the canvas untouched, when the stack is empty.
    bool stepBack(orb::Image& canvas);
    bool stepForward(orb::Image& canvas);

    std::size_t undoCount() const { return m_undo.size(); }
    std::size_t redoCount() const { return m_redo.size(); }
    // Bytes of pixels held by both stacks.
    std::size_t bytes() const { return m_bytes; }
    // Steps dropped for the budget since the history was made.
    std::size_t droppedSteps() const { return m_dropped; }

private:
    static bool step(std::deque<orb::Image>& from, std::deque<orb::Image>& to, orb::Image& canvas);
    void dropOldest(std::deque<orb::Image>& stack);

    std::size_t m_budget;
    std::size_t m_bytes = 0;
    std::size_t m_dropped = 0;
    std::deque<orb::Image> m_undo;
    std::deque<orb::Image> m_redo;
};

} // namespace tessel
