#pragma once

#include "Audio/Midi/MidiEvent.hpp"

#include <vector>

namespace orb {

// Merges track lists (each ending in its end-of-track node, which is not copied) into one
// list ordered by absolute time, the lower track index first at equal times. The merged
// list ends with one zero-filled node. Returns null when memory runs out.
MidiEvent* MergeTracks(const std::vector<MidiEvent*>& tracks, MidiEventHeap& heap);

} // namespace orb
