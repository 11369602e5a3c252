/*
 * Moves whole pictures between two stacks under one shared byte count, which recording raises and
 * dropping lowers but a step leaves alone, because the snapshot only changes stacks.
 */
#include "EditHistory.hpp"

namespace tessel {

namespace {

// A picture of 128 × 128 pixels takes 65,536 bytes.
std::size_t SnapshotBytes(const orb::Image& image) { return static_cast<std::size_t>(image.width()) * image.height() * 4; }

} // namespace

void EditHistory::record(const orb::Image& canvas) {
    m_undo.push_back(canvas);
    m_bytes += SnapshotBytes(canvas);
    // The newest snapshot stays even when it alone exceeds the budget, so the count can remain
    // above it.
    while (m_bytes > m_budget && m_undo.size() > 1) {
        dropOldest(m_undo);
    }
    while (m_bytes > m_budget && !m_redo.empty()) {
        dropOldest(m_redo);
    }
}

void EditHistory::restart(const orb::Image& canvas) {
    m_undo.clear();
    m_redo.clear();
    m_bytes = 0;
    record(canvas);
}

void EditHistory::dropOldest(std::deque<orb::Image>& stack) {
    m_bytes -= SnapshotBytes(stack.front());
    stack.pop_front();
    ++m_dropped;
}

bool EditHistory::stepBack(orb::Image& canvas) { return step(m_undo, m_redo, canvas); }

bool EditHistory::stepForward(orb::Image& canvas) { return step(m_redo, m_undo, canvas); }

bool EditHistory::step(std::deque<orb::Image>& from, std::deque<orb::Image>& to, orb::Image& canvas) {
    if (from.empty()) {
        return false;
    }
    canvas = from.back();
    to.push_back(std::move(from.back()));
    from.pop_back();
    return true;
}

} // namespace tessel
