#include "EditHistory.hpp"

namespace tessel {

void EditHistory::record(const orb::Image& canvas) { m_undo.push_back(canvas); }

bool EditHistory::stepBack(orb::Image& canvas) { return step(m_undo, m_redo, canvas); }

bool EditHistory::stepForward(orb::Image& canvas) { return step(m_redo, m_undo, canvas); }

bool EditHistory::step(std::vector<orb::Image>& from, std::vector<orb::Image>& to, orb::Image& canvas) {
    if (from.empty()) {
        return false;
    }
    canvas = from.back();
    to.push_back(from.back());
    from.pop_back();
    return true;
}

} // namespace tessel
