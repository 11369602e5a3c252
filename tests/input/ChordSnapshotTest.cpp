// Key combinations typed faster than the snapshots are taken: every key held when another key
// or button goes down reads down in the snapshot that takes the new one, so the combination
// reads whole however the events fall between two snapshots.

#include "Input/InputRecords.hpp"
#include "Platform/WindowSystem.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orb {
namespace {

constexpr std::uint8_t kCtrl = 0x11;
constexpr std::uint8_t kLeftCtrl = 0xA2;
constexpr std::uint8_t kShift = 0x10;
constexpr std::uint8_t kLeftShift = 0xA0;
constexpr std::uint8_t kS = 0x53;
constexpr std::uint8_t kZ = 0x5A;
constexpr std::uint8_t kMouseL = 0x01;

struct Event {
    std::uint8_t key;
    bool down;
};

// Events, then a snapshot, for each step; whether `modifier` + `key` (modifier pressed, key
// clicked) read in each snapshot.
std::string Combinations(const std::vector<std::vector<Event>>& steps, std::uint8_t modifier, std::uint8_t key) {
    platform::ClearKeyboardState();
    KeyboardRecord record;
    std::uint8_t buffer[256];
    platform::ReadKeyboardState(buffer);
    TakeKeyboardSnapshot(record, buffer, true);
    std::string seen;
    for (const std::vector<Event>& events : steps) {
        for (const Event& e : events) {
            platform::SetKeyState(e.key, e.down);
        }
        platform::ReadKeyboardState(buffer);
        TakeKeyboardSnapshot(record, buffer, true);
        const bool clicked = record.current[key] != 0 && record.previous[key] == 0;
        seen += record.current[modifier] != 0 && clicked ? 'C' : '.';
    }
    return seen;
}

TEST(ChordSnapshot, ACombinationReadsWholeHoweverItsEventsFallBetweenSnapshots) {
    struct Case {
        const char* name;
        std::uint8_t modifier;
        std::uint8_t key;
        std::vector<std::vector<Event>> steps;
        const char* combinations; // per snapshot: 'C' read, '.' not
    };
    const std::vector<Case> cases = {
        {"the whole chord between two snapshots",
         kCtrl,
         kS,
         {{{kLeftCtrl, true}, {kS, true}, {kS, false}, {kLeftCtrl, false}}, {}},
         "C."},
        {"Ctrl down before a snapshot, the rest before the next",
         kCtrl,
         kS,
         {{{kLeftCtrl, true}}, {{kS, true}, {kS, false}, {kLeftCtrl, false}}, {}},
         ".C."},
        {"Ctrl and S down before a snapshot, both up before the next",
         kCtrl,
         kS,
         {{{kLeftCtrl, true}, {kS, true}}, {{kS, false}, {kLeftCtrl, false}}, {}},
         "C.."},
        {"Ctrl up before S",
         kCtrl,
         kS,
         {{{kLeftCtrl, true}}, {{kS, true}, {kLeftCtrl, false}, {kS, false}}, {}},
         ".C."},
        {"Ctrl held over several snapshots",
         kCtrl,
         kZ,
         {{{kLeftCtrl, true}}, {}, {{kZ, true}, {kZ, false}}, {}, {{kZ, true}, {kZ, false}}, {{kLeftCtrl, false}}, {}},
         "..C.C.."},
        {"Ctrl and Shift held, then S and both let go",
         kShift,
         kS,
         {{{kLeftCtrl, true}, {kLeftShift, true}}, {{kS, true}, {kS, false}, {kLeftShift, false}, {kLeftCtrl, false}}},
         ".C"},
        {"Ctrl let go before S goes down is no combination",
         kCtrl,
         kS,
         {{{kLeftCtrl, true}}, {{kLeftCtrl, false}, {kS, true}, {kS, false}}, {}},
         "..."},
        {"a click with Ctrl held",
         kCtrl,
         kMouseL,
         {{{kLeftCtrl, true}}, {{kMouseL, true}, {kMouseL, false}, {kLeftCtrl, false}}, {}},
         ".C."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Combinations(c.steps, c.modifier, c.key), c.combinations) << c.name;
    }
}

TEST(ChordSnapshot, AHeldKeyLetGoWithNoOtherKeyIsReadUpInTheNextSnapshot) {
    platform::ClearKeyboardState();
    std::uint8_t buffer[256];
    platform::SetKeyState(kLeftCtrl, true);
    platform::ReadKeyboardState(buffer);
    EXPECT_EQ(buffer[kCtrl], 0x80);
    platform::SetKeyState(kLeftCtrl, false);
    platform::ReadKeyboardState(buffer);
    EXPECT_EQ(buffer[kCtrl], 0);
    // Held while a key went down, it is read down once more, then up.
    platform::SetKeyState(kLeftCtrl, true);
    platform::ReadKeyboardState(buffer);
    platform::SetKeyState(kS, true);
    platform::SetKeyState(kLeftCtrl, false);
    platform::ReadKeyboardState(buffer);
    EXPECT_EQ(buffer[kCtrl], 0x80);
    platform::ReadKeyboardState(buffer);
    EXPECT_EQ(buffer[kCtrl], 0);
    EXPECT_EQ(buffer[kS], 0x80) << "S is still held";
    platform::ClearKeyboardState();
}

} // namespace
} // namespace orb
