#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>

namespace orb {

// One event of a loaded file, a node of a singly linked list.
struct MidiEvent {
    std::uint8_t status = 0; // 0x80-0xEF channel message, 0xF0 system exclusive, 0xFF meta event
    std::uint8_t data1 = 0; // note, controller, program ...
    std::uint8_t data2 = 0; // 0 for messages with one data byte
    std::uint8_t metaType = 0; // the type of a meta event
    std::uint32_t length = 0; // bytes at data
    std::uint8_t* data = nullptr; // meta or system-exclusive bytes (system exclusive: 0xF0 first)
    std::uint32_t delta = 0; // ticks since the previous event of the same list
    MidiEvent* next = nullptr;
};

// The private heap of a loaded file: every node and data block of it, released at once.
class MidiEventHeap {
public:
    MidiEventHeap() : m_resource(kInitialSize) {}
    MidiEventHeap(const MidiEventHeap&) = delete;
    MidiEventHeap& operator=(const MidiEventHeap&) = delete;

    // A zero-filled node; null when memory runs out.
    MidiEvent* newEvent();
    // An uninitialised block of `size` bytes (at least one); null when memory runs out.
    std::uint8_t* newBytes(std::size_t size);

private:
    static constexpr std::size_t kInitialSize = 4096;
    std::pmr::monotonic_buffer_resource m_resource;
};

} // namespace orb
