/*
 * Tests input from the window system up to the game's view of it, in layers. SDL key and button
 * codes become virtual-key codes; the platform functions record key and pointer events and give
 * them out as a 256-byte buffer and a pointer state; TakeKeyboardSnapshot turns such buffers into
 * current and previous records; CInput passes characters, wheel steps and touches from one thread
 * to another. The platform functions work on state shared by the whole process, so the tests that
 * record events there call ClearKeyboardState first.
 */
#include "Input/CInput.hpp"
#include "Input/InputRecords.hpp"
#include "Orbel/Input.hpp"
#include "Platform/Sdl/KeyMapping.hpp"
#include "Platform/Sdl/SdlState.hpp"
#include "Platform/WindowSystem.hpp"
#include "Text/Unicode.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include <set>
#include <string>
#include <thread>

namespace orb {
namespace {

using platform::VirtualKeyFromSdl;

// Virtual-key codes as the Windows documentation lists them.
struct KeyCase {
    // The symbol the layout gives the key, which can differ from the key's position in scan; the
    // rows where the two disagree show which of them decides the code.
    SDL_Keycode key;
    SDL_Scancode scan;
    Uint16 mods;
    int vk;
};

// Besides the plain pairs, the table fixes how ties are settled. A keypad digit is 0x60 to 0x69
// with Num Lock and a navigation code without it (keypad 0: 0x60 or 0x2D, the code of Insert).
// Ctrl turns Pause from 0x13 into 0x03. The extra key beside left Shift follows its symbol when it
// has one ('<' gives 0xBC, as comma does) and falls back to its scancode, 0xE2, when the key code
// is unknown.
TEST(KeyMapping, SdlKeysGiveTheirVirtualKeyCodes) {
    const KeyCase cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 0, 0x41},
        {SDLK_z, SDL_SCANCODE_Z, 0, 0x5A},
        // A French layout: the key at the Q position types 'a', and Ctrl+Z follows the letter.
        {SDLK_a, SDL_SCANCODE_Q, 0, 0x41},
        {SDLK_z, SDL_SCANCODE_W, KMOD_LCTRL, 0x5A},
        {SDLK_0, SDL_SCANCODE_0, 0, 0x30},
        {SDLK_9, SDL_SCANCODE_9, 0, 0x39},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, 0x08},
        {SDLK_TAB, SDL_SCANCODE_TAB, 0, 0x09},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 0, 0x0D},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, 0x0D},
        {SDLK_PAUSE, SDL_SCANCODE_PAUSE, 0, 0x13},
        {SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LCTRL, 0x03},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, 0x1B},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 0, 0x20},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0, 0x21},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, 0x22},
        {SDLK_END, SDL_SCANCODE_END, 0, 0x23},
        {SDLK_HOME, SDL_SCANCODE_HOME, 0, 0x24},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 0, 0x25},
        {SDLK_UP, SDL_SCANCODE_UP, 0, 0x26},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, 0x27},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 0, 0x28},
        {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 0, 0x2C},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, 0, 0x2D},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 0, 0x2E},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0, 0xA0},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0, 0xA1},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0, 0xA2},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0, 0xA3},
        {SDLK_LALT, SDL_SCANCODE_LALT, 0, 0xA4},
        {SDLK_RALT, SDL_SCANCODE_RALT, 0, 0xA5},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM, 0x60},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, KMOD_NUM, 0x69},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 0, 0x2D},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, 0, 0x0C},
        {SDLK_KP_8, SDL_SCANCODE_KP_8, 0, 0x26},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, 0x6E},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0, 0x2E},
        {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 0, 0x6A},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0, 0x6B},
        {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 0, 0x6D},
        {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 0, 0x6F},
        {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, 0, 0x90},
        {SDLK_F1, SDL_SCANCODE_F1, 0, 0x70},
        {SDLK_F10, SDL_SCANCODE_F10, 0, 0x79},
        {SDLK_F12, SDL_SCANCODE_F12, 0, 0x7B},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0, 0xBA},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0, 0xBB},
        {SDLK_COMMA, SDL_SCANCODE_COMMA, 0, 0xBC},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, 0, 0xBD},
        {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 0, 0xBE},
        {SDLK_SLASH, SDL_SCANCODE_SLASH, 0, 0xBF},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0, 0xC0},
        {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 0, 0xDB},
        {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 0, 0xDC},
        {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 0, 0xDD},
        {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0, 0xDE},
        {SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, 0, 0xBC},
        {SDLK_UNKNOWN, SDL_SCANCODE_NONUSBACKSLASH, 0, 0xE2},
        {SDLK_UNKNOWN, SDL_SCANCODE_INTERNATIONAL1, 0, 0xE2},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(VirtualKeyFromSdl(c.key, c.scan, c.mods), c.vk)
            << SDL_GetKeyName(c.key) << " / " << SDL_GetScancodeName(c.scan);
    }
}

// Collects the codes the mapping can give into a set, then looks up the entries of AnyKeyCodes in
// it, so a code added to that table without a key that produces it fails here.
TEST(KeyMapping, EveryAnyKeyCodeButThePrintKeyIsReachable) {
    // The codes an SDL key can produce, over every key code and scancode SDL knows, with and
    // without Num Lock and Ctrl.
    std::set<int> reachable;
    for (int scan = 0; scan < SDL_NUM_SCANCODES; ++scan) {
        // This macro sets the scancode bit, which gives the real key code of keys without a
        // character, such as arrows and function keys. Letters and digits need the layout lookup
        // below, as their key codes are characters.
        const SDL_Keycode key = SDL_SCANCODE_TO_KEYCODE(scan);
        // All three states are needed: the keypad digits need Num Lock, 0x0C comes from keypad 5
        // without it, and 0x03 comes from Pause with Ctrl.
        for (Uint16 mods : {Uint16{0}, Uint16{KMOD_NUM}, Uint16{KMOD_LCTRL}}) {
            reachable.insert(VirtualKeyFromSdl(key, scan, mods));
            reachable.insert(VirtualKeyFromSdl(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scan)), scan, mods));
        }
    }
    // Key codes of printable and control characters are the characters themselves.
    for (int c = 1; c < 128; ++c) {
        // With the scancode unknown, the key code alone has to decide.
        reachable.insert(VirtualKeyFromSdl(c, SDL_SCANCODE_UNKNOWN, 0));
    }
    for (const std::uint8_t code : AnyKeyCodes) {
        if (code == 0x2A || code == 0x10 || code == 0x11 || code == 0x12) {
            continue; // no Print key on these keyboards; generic modifiers come from the sided ones
        }
        // The cast makes the stream print a number; a uint8_t would come out as a character.
        EXPECT_TRUE(reachable.count(code)) << std::hex << int(code);
    }
    for (int button = SDL_BUTTON_LEFT; button <= SDL_BUTTON_X2; ++button) {
        EXPECT_NE(platform::VirtualKeyFromMouseButton(static_cast<std::uint8_t>(button)), 0);
    }
    // The two numberings differ, so a button number can't be passed through: SDL counts middle as
    // 2 and right as 3, while the virtual-key codes have right at 0x02 and middle at 0x04, and
    // 0x03 is no button.
    EXPECT_EQ(platform::VirtualKeyFromMouseButton(SDL_BUTTON_LEFT), 0x01);
    EXPECT_EQ(platform::VirtualKeyFromMouseButton(SDL_BUTTON_RIGHT), 0x02);
    EXPECT_EQ(platform::VirtualKeyFromMouseButton(SDL_BUTTON_MIDDLE), 0x04);
    EXPECT_EQ(platform::VirtualKeyFromMouseButton(SDL_BUTTON_X1), 0x05);
    EXPECT_EQ(platform::VirtualKeyFromMouseButton(SDL_BUTTON_X2), 0x06);
}

// A key counts as a system key when it is Alt itself, F10, or pressed with Alt but without Ctrl.
// Ctrl+Alt is left out; Windows keyboards report AltGr as that pair.
TEST(KeyMapping, SystemKeys) {
    EXPECT_TRUE(platform::IsSystemKey(0x12, KMOD_LALT));
    EXPECT_TRUE(platform::IsSystemKey(0x79, 0)); // F10
    EXPECT_TRUE(platform::IsSystemKey(0x41, KMOD_LALT)); // Alt+A
    EXPECT_FALSE(platform::IsSystemKey(0x41, KMOD_LALT | KMOD_LCTRL));
    EXPECT_FALSE(platform::IsSystemKey(0x1B, 0));
    EXPECT_FALSE(platform::IsSystemKey(0x43, KMOD_LCTRL));
}

// Events carry the sided codes, and the read derives 0x10, 0x11 and 0x12 from them. The derivation
// goes one way: with right Shift down, 0x10 and 0xA1 read down while left Shift, 0xA0, stays up.
TEST(KeyboardState, GenericModifiersAreTheOrOfBothSides) {
    platform::ClearKeyboardState();
    std::uint8_t buffer[256];
    platform::SetKeyState(0xA1, true); // right Shift
    platform::SetKeyState(0xA2, true); // left Ctrl
    platform::ReadKeyboardState(buffer);
    EXPECT_EQ(buffer[0x10], 0x80);
    EXPECT_EQ(buffer[0x11], 0x80);
    EXPECT_EQ(buffer[0x12], 0);
    EXPECT_EQ(buffer[0xA0], 0);
    EXPECT_EQ(buffer[0xA1], 0x80);
    // Right Shift was held when left Ctrl went down, which would keep it down for one more read;
    // the read above has already used that up, so the release shows at once.
    platform::SetKeyState(0xA1, false);
    platform::ReadKeyboardState(buffer);
    EXPECT_EQ(buffer[0x10], 0);
    // Left Ctrl is still down here, so the 0 read below comes from the clear and not from a
    // release.
    platform::ClearKeyboardState();
    platform::ReadKeyboardState(buffer);
    EXPECT_EQ(buffer[0x11], 0);
}

// A press is kept until a read has taken it, even if the release came first; the read after that
// gives the true state.
TEST(KeyboardState, APressAndReleaseBetweenTwoReadsIsReadOnceAsDown) {
    struct Step {
        const char* events; // 'd' key down, 'u' key up, in order, then one read
        std::uint8_t read;
    };
    struct Case {
        const char* name;
        std::uint8_t key;
        std::vector<Step> steps;
    };
    // For "du" and then no events the reads are 0x80 and 0. In "ud" the key ends down, so the read
    // gives 0x80 and the short release can't be seen; likewise two taps with one read between them
    // give 0x80 twice, with no 0 in between.
    const std::vector<Case> cases = {
        {"quick click of the left button", 0x01, {{"du", 0x80}, {"", 0}}},
        {"quick tap of a letter", 0x41, {{"du", 0x80}, {"", 0}, {"", 0}}},
        {"two quick taps, a read between", 0x41, {{"du", 0x80}, {"du", 0x80}, {"", 0}}},
        {"held across reads, then released", 0x41, {{"d", 0x80}, {"", 0x80}, {"u", 0}, {"", 0}}},
        {"released and pressed again between reads", 0x41, {{"d", 0x80}, {"ud", 0x80}, {"u", 0}}},
        {"a quick tap of right Shift shows in the generic Shift", 0xA1, {{"du", 0x80}, {"", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ClearKeyboardState();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            for (const char* e = c.steps[i].events; *e != '\0'; ++e) {
                platform::SetKeyState(c.key, *e == 'd');
            }
            // Left uninitialised, so the values checked below have to be written by the read.
            std::uint8_t buffer[256];
            platform::ReadKeyboardState(buffer);
            EXPECT_EQ(buffer[c.key], c.steps[i].read) << "read " << i;
            // The sided code and the generic Shift must agree, also for a tap that is over before
            // the read.
            if (c.key == 0xA1) {
                EXPECT_EQ(buffer[0x10], c.steps[i].read) << "read " << i;
            }
        }
    }
    // Losing the focus forgets a press not yet read.
    platform::SetKeyState(0x41, true);
    platform::SetKeyState(0x41, false);
    // Without this call the two events above would read 0x80, as in the quick tap case.
    platform::ClearKeyboardState();
    std::uint8_t buffer[256];
    platform::ReadKeyboardState(buffer);
    EXPECT_EQ(buffer[0x41], 0);
}

// The pointer a snapshot takes goes with the button state it takes: a click is read down at the
// point where it was made, and after a release no snapshot reads the button down anywhere else.
TEST(InputSnapshot, ThePointerGoesWithTheButtonState) {
    struct Case {
        const char* name;
        // "m<x>" moves to (x, 0), "d"/"u" left button down/up, "a"/"A" key A down/up, "r" reads;
        // each read is checked against the next expectation
        std::vector<std::string> events;
        std::vector<std::pair<bool, int>> reads; // left button down, x
    };
    // An unread click holds the pointer where it was made: after m10, d, u, m20 the first read
    // gives down at 10 and the second gives up at 20. A press that was already read holds nothing,
    // so the stroke released at 3 and moved on to 5 reads up at 5. While the button stays down,
    // the latest position counts.
    const Case cases[] = {
        {"quick click, moved on before the read", {"m10", "d", "u", "m20", "r", "r"}, {{true, 10}, {false, 20}}},
        {"double click between two reads", {"m10", "d", "u", "d", "u", "m30", "r", "r"}, {{true, 10}, {false, 30}}},
        {"click, then pressed again elsewhere", {"m10", "d", "u", "m20", "d", "r", "r"}, {{true, 10}, {true, 20}}},
        {"stroke released during motion", {"m1", "d", "r", "m2", "m3", "u", "m4", "m5", "r"}, {{true, 1}, {false, 5}}},
        {"held stroke follows the pointer", {"m1", "d", "m5", "r", "m6", "r", "u", "r"},
         {{true, 5}, {true, 6}, {false, 6}}},
        {"a key tap holds nothing back", {"m10", "a", "A", "m20", "r"}, {{false, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ClearKeyboardState();
        std::uint8_t keys[256];
        platform::PointerState pointer;
        // One read before the events, its result unused, so that the case starts from a snapshot
        // already taken.
        platform::ReadInputSnapshot(keys, pointer);
        std::size_t read = 0;
        for (const std::string& e : c.events) {
            switch (e[0]) {
            case 'm': platform::RecordPointerMotion(std::stoi(e.substr(1)), 0, false); break;
            case 'd': platform::SetKeyState(0x01, true); break;
            case 'u': platform::SetKeyState(0x01, false); break;
            case 'a': platform::SetKeyState(0x41, true); break;
            case 'A': platform::SetKeyState(0x41, false); break;
            case 'r':
                platform::ReadInputSnapshot(keys, pointer);
                // Guards the indexing below: ASSERT leaves the test when a case has more reads
                // than expectations.
                ASSERT_LT(read, c.reads.size());
                EXPECT_EQ(keys[0x01] != 0, c.reads[read].first) << "read " << read;
                EXPECT_EQ(pointer.clientX, c.reads[read].second) << "read " << read;
                ++read;
                break;
            default: FAIL() << e;
            }
        }
        // The opposite check: a case with fewer reads than expectations would otherwise pass
        // unnoticed.
        EXPECT_EQ(read, c.reads.size());
    }
    // Losing the focus ends the hold: the next snapshot has the latest position.
    platform::RecordPointerMotion(10, 0, false);
    platform::SetKeyState(0x01, true);
    platform::SetKeyState(0x01, false);
    platform::RecordPointerMotion(40, 0, false);
    // Until this call the unread click would hold the pointer at 10, as in the first case above;
    // after it the position is 40.
    platform::ClearKeyboardState();
    EXPECT_EQ(platform::ReadPointerState().clientX, 40);
}

// Motion events that come one after the other are one move: the point before the move is where
// the pointer was before the run, not the second-last event of the run.
TEST(InputSnapshot, ARunOfMotionIsOneMove) {
    platform::ClearKeyboardState();
    platform::RecordPointerMotion(100, 100, false);
    // The last argument says that another motion event follows directly. The events at 101 and 102
    // carry true and the one at 103 ends the run, so the move goes from 100 to 103 and not from
    // 102 to 103.
    platform::RecordPointerMotion(101, 100, true);
    platform::RecordPointerMotion(102, 100, true);
    platform::RecordPointerMotion(103, 100, false);
    platform::PointerState p = platform::ReadPointerState();
    EXPECT_TRUE(p.hasPrevious);
    EXPECT_EQ(p.previousX, 100);
    EXPECT_EQ(p.clientX, 103);
    // A run of one event: the previous point is now 103, where the last run ended.
    platform::RecordPointerMotion(110, 100, false);
    p = platform::ReadPointerState();
    EXPECT_EQ(p.previousX, 103);
    EXPECT_EQ(p.clientX, 110);
}

// Joins the two layers: the buffer reads 0x80 and then 0 for the tap, and the record moves current
// into previous at each snapshot, so the click and the release fall into separate snapshots with
// no event between them.
TEST(KeyboardSnapshot, AQuickTapIsClickedInOneSnapshotAndReleasedInTheNext) {
    platform::ClearKeyboardState();
    KeyboardRecord k;
    std::uint8_t buffer[256];
    platform::SetKeyState(0x52, true); // R
    platform::SetKeyState(0x52, false);
    platform::ReadKeyboardState(buffer);
    TakeKeyboardSnapshot(k, buffer, true);
    EXPECT_TRUE(k.current[0x52] != 0 && k.previous[0x52] == 0) << "clicked";
    platform::ReadKeyboardState(buffer);
    TakeKeyboardSnapshot(k, buffer, true);
    EXPECT_TRUE(k.current[0x52] == 0 && k.previous[0x52] != 0) << "released";
}

// Feeds hand-made buffers to TakeKeyboardSnapshot, so the platform's key state plays no part. The
// last argument tells whether the program has the focus.
TEST(KeyboardSnapshot, ClickedOnceReleasedAfterAndAnyKeyFlags) {
    KeyboardRecord k;
    std::uint8_t down[256] = {};
    down[0x41] = 0x80;
    down[0x01] = 0x80; // a mouse button does not count as any key

    TakeKeyboardSnapshot(k, down, true);
    EXPECT_TRUE(k.current[0x41] && !k.previous[0x41]); // clicked
    EXPECT_TRUE(k.anyKeyClicked && k.anyKeyPressed && !k.anyKeyReleased);
    // The mouse button 0x01 is down as well but isn't listed here.
    EXPECT_EQ(k.activeKeys, std::vector<std::uint8_t>{0x41});

    TakeKeyboardSnapshot(k, down, true);
    EXPECT_TRUE(k.current[0x41] && k.previous[0x41]); // held: pressed, not clicked
    EXPECT_FALSE(k.anyKeyClicked);
    EXPECT_TRUE(k.anyKeyPressed);

    // Focus lost with the key still down: it reads released.
    TakeKeyboardSnapshot(k, down, false);
    // The buffer still holds 0x80 for the key; without focus its contents are ignored, and the
    // mouse button reads up too.
    EXPECT_TRUE(!k.current[0x41] && k.previous[0x41]);
    EXPECT_TRUE(k.anyKeyReleased && !k.anyKeyPressed);
    EXPECT_EQ(k.current[0x01], 0);

    // Presses the key again, so that the next snapshot shows a release that comes from the buffer
    // rather than from lost focus.
    TakeKeyboardSnapshot(k, down, true);
    std::uint8_t none[256] = {};
    TakeKeyboardSnapshot(k, none, true);
    EXPECT_TRUE(!k.current[0x41] && k.previous[0x41]);
    // A second empty snapshot is needed: after the first, the key is up but still set in previous,
    // which is the release itself. Now both are clear and all three flags drop.
    TakeKeyboardSnapshot(k, none, true);
    EXPECT_TRUE(k.activeKeys.empty());
    EXPECT_FALSE(k.anyKeyClicked || k.anyKeyPressed || k.anyKeyReleased);

    // Mouse buttons alone never raise the any-key flags.
    std::uint8_t mouseOnly[256] = {};
    mouseOnly[0x01] = mouseOnly[0x02] = mouseOnly[0x04] = 0x80;
    TakeKeyboardSnapshot(k, mouseOnly, true);
    EXPECT_FALSE(k.anyKeyClicked);
    // The button still reaches the record, though it raises no any-key flag.
    EXPECT_TRUE(k.current[0x02]);
}

TEST(KeyboardSnapshot, AnyKeyTableHoldsTheListedCodesOnce) {
    std::set<int> codes(AnyKeyCodes.begin(), AnyKeyCodes.end());
    // A set drops duplicates, so equal sizes mean that no code is listed twice.
    EXPECT_EQ(codes.size(), AnyKeyCodes.size());
    std::set<int> expected = {0x03, 0x08, 0x09, 0x0C, 0x0D, 0x10, 0x11, 0x12,
                              0x13, 0x1B, 0x20, 0x2A, 0x2D, 0x2E, 0x90, 0xE2};
    for (int c = 0x21; c <= 0x28; ++c)
        expected.insert(c);
    for (int c = 0xA0; c <= 0xA5; ++c)
        expected.insert(c);
    for (int c = 0x30; c <= 0x39; ++c)
        expected.insert(c);
    for (int c = 0x41; c <= 0x5A; ++c)
        expected.insert(c);
    for (int c = 0x60; c <= 0x6F; ++c)
        expected.insert(c);
    for (int c = 0x70; c <= 0x7B; ++c)
        expected.insert(c);
    for (int c = 0xBA; c <= 0xC0; ++c)
        expected.insert(c);
    for (int c = 0xDB; c <= 0xDE; ++c)
        expected.insert(c);
    // Compares whole sets, so both a missing and an extra code fail: 16 single codes and 89 from
    // the ranges, 105 in all.
    EXPECT_EQ(codes, expected);
}

// Virtual-key codes of letters are the upper-case characters. Unfolded, 'c' would be 0x63, which
// lies among the keypad digits (0x60 to 0x69).
TEST(Keys, LowerCaseLettersAreTheirUpperCaseKeys) {
    EXPECT_EQ(Key('c'), Key('C'));
    EXPECT_EQ(Key('c').code(), 0x43);
    EXPECT_EQ(Key(L'z').code(), 0x5A);
    EXPECT_EQ(Key('1').code(), 0x31);
    EXPECT_EQ(Input::KeyControl.code(), 0x11);
    // In a combination, key() gives the key after the modifier.
    EXPECT_EQ((Input::KeyControl + Key('c')).key(), Input::KeyC);
}

TEST(Input, CharactersWheelStepsAndTouchHandOver) {
    CInput input;
    std::thread windowThread([&] {
        for (char32_t c : std::u32string(U"ab\u3042c")) {
            input.addChar(c);
        }
        input.addWheel(1);
        input.addWheel(1);
        input.addWheel(1);
        input.addWheel(5); // not a step: ignored
        input.addHorizontalWheel(-1);
    });
    // Joining before the update makes sure that everything added is there for this one snapshot.
    windowThread.join();
    input.update();
    EXPECT_EQ(input.text(), L"ab\u3042c");
    EXPECT_EQ(input.mouse().wheel, 3);
    EXPECT_EQ(input.mouse().horizontalWheel, -1);
    // An update gives what came since the one before it, so with nothing new the text is empty and
    // the wheel is back at 0.
    input.update();
    EXPECT_EQ(input.text(), L"");
    EXPECT_EQ(input.mouse().wheel, 0);

    // A touch drives the left button and the cursor.
    const RawTouchPoint down[] = {{10, 20, 110, 120, 7, false}};
    // The first two numbers of the point come back as the client position. The same 7 appears in
    // both points, and the last field is true for the lifted finger.
    input.addTouches(down, 1);
    input.update();
    EXPECT_TRUE(input.keyboard().current[0x01]);
    EXPECT_EQ(input.mouse().clientPos, (Point{10, 20}));
    const RawTouchPoint up[] = {{12, 20, 112, 120, 7, true}};
    input.addTouches(up, 1);
    input.update();
    EXPECT_FALSE(input.mouse().touchActive);
}

// Typed text arrives as the window system delivers it, UTF-8, and is read as the lenient decoder
// reads it, bytes that are not UTF-8 included.
TEST(Input, TypedTextInUtf8IsDecodedLeniently) {
    struct Case {
        const char* name;
        std::string utf8;
    };
    // The literal with \xFF is split before "b" because b is a hex digit and would be read as part
    // of the escape.
    const Case cases[] = {
        {"letters", "ab"},
        {"a character of three bytes", "\xE3\x81\x82"},
        {"a character beyond the basic plane", "\xF0\x9F\x98\x80"},
        {"a control character typed with Ctrl", "\x03"},
        {"a byte that is not UTF-8", "a\xFF" "b"},
        {"a sequence cut short", "\xE3\x81"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInput input;
        input.addText(c.utf8);
        input.update();
        std::wstring expected;
        // The expected text comes from the decoder itself, so the test fixes that addText agrees
        // with it, not which characters malformed bytes turn into.
        unicode::DecodeUtf8Lenient(c.utf8, expected);
        EXPECT_EQ(input.text(), expected);
    }
}

// Characters added on one thread while the other takes snapshots arrive complete and in order.
TEST(Input, ConcurrentCharacterHandOverKeepsEveryCharacter) {
    CInput input;
    const int count = 20000;
    std::thread windowThread([&] {
        for (int i = 0; i < count; ++i) {
            input.addChar(static_cast<char32_t>(L'a' + i % 26));
            input.addWheel(1);
        }
    });
    std::wstring all;
    int wheel = 0;
    // Each update replaces the text and the wheel count, so both are summed here while the other
    // thread is still adding.
    while (static_cast<int>(all.size()) < count) {
        input.update();
        all += input.text();
        wheel += input.mouse().wheel;
    }
    windowThread.join();
    // A character and its wheel step are added by two calls, so the loop can end with the last
    // character taken and its step still to come. After the join this update collects it, along
    // with any surplus character, which the size check would catch.
    input.update();
    all += input.text();
    wheel += input.mouse().wheel;
    ASSERT_EQ(static_cast<int>(all.size()), count);
    for (int i = 0; i < count; ++i) {
        // The letters repeat every 26 characters (27 gives 'b'), so a swap of neighbours or a lost
        // character shows at its index.
        ASSERT_EQ(all[static_cast<std::size_t>(i)], static_cast<wchar_t>(L'a' + i % 26)) << i;
    }
    EXPECT_EQ(wheel, count);
}

} // namespace
} // namespace orb
