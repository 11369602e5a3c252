/*
 * Hands out nodes and byte blocks from one monotonic resource, which frees nothing singly, and
 * turns std::bad_alloc into null so that callers handle failure without exceptions.
 */
#include "Audio/Midi/MidiEvent.hpp"

#include <new>

namespace orb {

MidiEvent* MidiEventHeap::newEvent() {
    try {
        void* memory = m_resource.allocate(sizeof(MidiEvent), alignof(MidiEvent));
        return new (memory) MidiEvent{};
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::uint8_t* MidiEventHeap::newBytes(std::size_t size) {
    try {
        return static_cast<std::uint8_t*>(m_resource.allocate(size == 0 ? 1 : size, 1));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace orb
