/*
 * Merges several track lists into a new one by repeatedly taking the earliest pending event from a
 * priority queue that holds at most one candidate per track. Events are copied, so the source
 * lists stay unchanged, and deltas are recomputed against the previous merged event.
 */
#include "Audio/Midi/TrackMerge.hpp"

#include <cstring>
#include <functional>
#include <queue>
#include <utility>

namespace orb {

namespace {

// Leaves out `delta` and `next`, which only have meaning within the source track; MergeTracks sets
// them itself.
bool CopyInto(const MidiEvent& source, MidiEvent& target, MidiEventHeap& heap) {
    target.status = source.status;
    target.data1 = source.data1;
    target.data2 = source.data2;
    target.metaType = source.metaType;
    target.length = source.length;
    if (source.data && source.length > 0) {
        target.data = heap.newBytes(source.length);
        if (!target.data) {
            return false;
        }
        std::memcpy(target.data, source.data, source.length);
    }
    return true;
}

} // namespace

MidiEvent* MergeTracks(const std::vector<MidiEvent*>& tracks, MidiEventHeap& heap) {
    // Candidates keyed by (absolute time of the track's current node, track index): the
    // smallest key is the next event, so equal times keep the track order.
    using Key = std::pair<std::uint64_t, std::size_t>;
    std::priority_queue<Key, std::vector<Key>, std::greater<Key>> candidates;
    std::vector<MidiEvent*> current(tracks);
    std::vector<std::uint64_t> trackTime(tracks.size(), 0);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        // A node without a successor is the end of its track, so a track holding nothing else adds
        // no candidate.
        if (current[i] && current[i]->next) {
            candidates.emplace(current[i]->delta, i);
        }
    }

    MidiEvent* head = heap.newEvent();
    MidiEvent* tail = head;
    std::uint64_t lastTime = 0;
    bool empty = true;
    while (tail && !candidates.empty()) {
        const auto [time, index] = candidates.top();
        candidates.pop();
        MidiEvent* target = tail;
        // The first event fills the head node allocated above; later ones get a node of their own.
        if (!empty) {
            target = heap.newEvent();
            if (!target) {
                return nullptr;
            }
            tail->next = target;
        }
        if (!CopyInto(*current[index], *target, heap)) {
            return nullptr;
        }
        // Events at 0 and 480 in one track and 240 in another get deltas 0, 240 and 240. The gap
        // is never larger than the taken event's own delta, so it fits 32 bits.
        target->delta = static_cast<std::uint32_t>(time - lastTime);
        lastTime = time;
        tail = target;
        empty = false;

        trackTime[index] = time;
        current[index] = current[index]->next;
        if (current[index]->next) {
            candidates.emplace(trackTime[index] + current[index]->delta, index);
        }
    }
    if (!tail) {
        return nullptr;
    }
    // With no events, the untouched head already serves as the zero-filled end node.
    if (!empty) {
        tail->next = heap.newEvent(); // the zero-filled node that ends a merged list
        if (!tail->next) {
            return nullptr;
        }
    }
    return head;
}

} // namespace orb
