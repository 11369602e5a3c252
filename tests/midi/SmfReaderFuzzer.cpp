// Feeds arbitrary bytes to the file reader: it must never read outside them, and whatever it
// accepts must be a well-formed list.

#include "Audio/Midi/SmfReader.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orb::MidiEventHeap heap;
    orb::MidiSong song;
    if (orb::ParseStandardMidiFile(std::span<const std::uint8_t>(data, size), heap, song)) {
        std::size_t bytes = 0;
        for (const orb::MidiEvent* event = song.head; event; event = event->next) {
            for (std::uint32_t i = 0; i < event->length; ++i) {
                bytes += event->data[i]; // touches every data byte the list claims to hold
            }
        }
        (void)orb::PlayingTimeMilliseconds(song.head, song.division);
        if (song.division == 0) {
            std::abort();
        }
        (void)bytes;
    }
    return 0;
}
