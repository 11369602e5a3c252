#pragma once

#include "Audio/Midi/MidiEvent.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orb {

// A Standard MIDI File read into one time-ordered event list.
struct MidiSong {
    MidiEvent* head = nullptr; // the first event; the list lives in the heap it was read into
    std::uint16_t format = 0;
    std::uint16_t trackCount = 0;
    std::uint16_t division = 0; // ticks per quarter note
};

// Reads a whole file held in memory into `heap`. A format-0 file gives its track's list;
// other formats the merge of all tracks. Logs the reader's warnings and failures; returns
// false for a file that cannot be played (then `song` is left unspecified).
bool ParseStandardMidiFile(std::span<const std::uint8_t> bytes, MidiEventHeap& heap, MidiSong& song);

// Opens and reads a file; an unreadable file logs its own failure.
bool ReadStandardMidiFile(const std::wstring& path, MidiEventHeap& heap, MidiSong& song);

// The playing time of a list in milliseconds at speed 1: every delta converted with the tempo
// in force, a tempo event changing the tempo after its own delta. The tempo starts at
// 500 000 microseconds per quarter note.
double PlayingTimeMilliseconds(const MidiEvent* head, std::uint16_t division);

// The tempo a tempo meta event sets; nothing for any other event.
std::optional<std::uint32_t> TempoOf(const MidiEvent& event);

} // namespace orb
