/*
 * Translates SDL key and mouse-button values into one-byte virtual-key codes, the indices of the
 * key-state table, with 0 meaning that there is no code. A key is looked up first by what it types
 * or is called and only then by its place on the keyboard, so the user's layout decides wherever
 * it can. Modifiers come out as separate left and right codes, which GenericKeyCode folds together
 * when an input snapshot is taken. Nothing here keeps state; the result depends on the arguments
 * alone.
 */
#include "Platform/Sdl/KeyMapping.hpp"

#include <SDL.h>

namespace orb::platform {

namespace {

// Only the digits and the period depend on NumLock. A key that is not on the keypad gives 0, which
// tells the caller to go on with its other tables.
std::uint8_t FromKeypad(SDL_Keycode key, bool numLock) {
    if (numLock) {
        switch (key) {
        case SDLK_KP_0: return 0x60;
        case SDLK_KP_1: return 0x61;
        case SDLK_KP_2: return 0x62;
        case SDLK_KP_3: return 0x63;
        case SDLK_KP_4: return 0x64;
        case SDLK_KP_5: return 0x65;
        case SDLK_KP_6: return 0x66;
        case SDLK_KP_7: return 0x67;
        case SDLK_KP_8: return 0x68;
        case SDLK_KP_9: return 0x69;
        case SDLK_KP_PERIOD: return 0x6E;
        default: break;
        }
    } else {
        // Without NumLock these share the codes of the dedicated navigation keys, so keypad 0 and
        // Insert both give 0x2D.
        switch (key) {
        case SDLK_KP_0: return 0x2D; // Insert
        case SDLK_KP_1: return 0x23; // End
        case SDLK_KP_2: return 0x28; // Down
        case SDLK_KP_3: return 0x22; // Page Down
        case SDLK_KP_4: return 0x25; // Left
        case SDLK_KP_5: return 0x0C; // Clear
        case SDLK_KP_6: return 0x27; // Right
        case SDLK_KP_7: return 0x24; // Home
        case SDLK_KP_8: return 0x26; // Up
        case SDLK_KP_9: return 0x21; // Page Up
        case SDLK_KP_PERIOD: return 0x2E; // Delete
        default: break;
        }
    }
    // Reached from both branches above, for the keys that mean the same with NumLock on or off.
    // Enter gives the same 0x0D as the main Return key, so the code alone cannot tell the two
    // apart.
    switch (key) {
    case SDLK_KP_MULTIPLY: return 0x6A;
    case SDLK_KP_PLUS: return 0x6B;
    case SDLK_KP_COMMA: return 0x6C;
    case SDLK_KP_MINUS: return 0x6D;
    case SDLK_KP_DECIMAL: return 0x6E;
    case SDLK_KP_DIVIDE: return 0x6F;
    case SDLK_KP_ENTER: return 0x0D;
    case SDLK_KP_EQUALS: return 0xBB;
    case SDLK_KP_CLEAR: return 0x0C;
    default: return 0;
    }
}

// Punctuation by the character the key types (unshifted).
std::uint8_t FromPunctuation(SDL_Keycode key) {
    // Pairs such as semicolon and colon share a code because some layouts type the second
    // character without Shift, and SDL then reports that one as the key.
    switch (key) {
    case SDLK_SEMICOLON: return 0xBA;
    case SDLK_COLON: return 0xBA;
    case SDLK_EQUALS: return 0xBB;
    case SDLK_PLUS: return 0xBB;
    case SDLK_COMMA: return 0xBC;
    case SDLK_LESS: return 0xBC;
    case SDLK_MINUS: return 0xBD;
    case SDLK_UNDERSCORE: return 0xBD;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_GREATER: return 0xBE;
    case SDLK_SLASH: return 0xBF;
    case SDLK_QUESTION: return 0xBF;
    case SDLK_BACKQUOTE: return 0xC0;
    case SDLK_AT: return 0xC0;
    case SDLK_LEFTBRACKET: return 0xDB;
    case SDLK_BACKSLASH: return 0xDC;
    case SDLK_RIGHTBRACKET: return 0xDD;
    case SDLK_QUOTE: return 0xDE;
    case SDLK_CARET: return 0xDE;
    default: return 0;
    }
}

// Punctuation by position, for keys whose character is none of the above.
std::uint8_t FromPosition(SDL_Scancode scancode) {
    // Scancodes name places on a US keyboard whatever the layout. On a German one the key right of
    // L and its neighbour types ä, which no character table here has, so its apostrophe position
    // gives 0xDE.
    switch (scancode) {
    case SDL_SCANCODE_SEMICOLON: return 0xBA;
    case SDL_SCANCODE_EQUALS: return 0xBB;
    case SDL_SCANCODE_COMMA: return 0xBC;
    case SDL_SCANCODE_MINUS: return 0xBD;
    case SDL_SCANCODE_PERIOD: return 0xBE;
    case SDL_SCANCODE_SLASH: return 0xBF;
    case SDL_SCANCODE_GRAVE: return 0xC0;
    case SDL_SCANCODE_LEFTBRACKET: return 0xDB;
    case SDL_SCANCODE_BACKSLASH: return 0xDC;
    case SDL_SCANCODE_INTERNATIONAL3: return 0xDC; // yen
    case SDL_SCANCODE_RIGHTBRACKET: return 0xDD;
    case SDL_SCANCODE_APOSTROPHE: return 0xDE;
    case SDL_SCANCODE_NONUSBACKSLASH: return 0xE2;
    case SDL_SCANCODE_INTERNATIONAL1: return 0xE2; // ro
    case SDL_SCANCODE_NONUSHASH: return 0xDE;
    default: return 0;
    }
}

} // namespace

// The order of the steps is the rule: each returns at its first match, and the tests by position
// come last so that they cannot override a character the layout supplies.
std::uint8_t VirtualKeyFromSdl(std::int32_t keycode, std::int32_t scancode, std::uint16_t modifiers) {
    const auto key = static_cast<SDL_Keycode>(keycode);
    const auto scan = static_cast<SDL_Scancode>(scancode);

    // SDL letter key codes are the lowercase characters, and the result is the capital: SDLK_c
    // gives 'C'. On a French layout the key that types a gives 'A', though it sits where a US
    // keyboard has Q.
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<std::uint8_t>('A' + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<std::uint8_t>('0' + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<std::uint8_t>(0x70 + (key - SDLK_F1));
    }
    // SDL's codes for F13 to F24 do not follow on from F12, hence a second range; the results do
    // run on, with F12 at 0x7B and F13 at 0x7C.
    if (key >= SDLK_F13 && key <= SDLK_F24) {
        return static_cast<std::uint8_t>(0x7C + (key - SDLK_F13));
    }
    if (const std::uint8_t pad = FromKeypad(key, (modifiers & KMOD_NUM) != 0)) {
        return pad;
    }
    switch (key) {
    case SDLK_CANCEL: return 0x03;
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_CLEAR: return 0x0C;
    case SDLK_RETURN: return 0x0D;
    case SDLK_RETURN2: return 0x0D;
    case SDLK_PAUSE: return (modifiers & KMOD_CTRL) ? 0x03 : 0x13; // Ctrl+Break is Cancel
    case SDLK_CAPSLOCK: return 0x14;
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_SPACE: return 0x20;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_SELECT: return 0x29;
    case SDLK_EXECUTE: return 0x2B;
    case SDLK_PRINTSCREEN: return 0x2C;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    case SDLK_HELP: return 0x2F;
    case SDLK_LGUI: return 0x5B;
    case SDLK_RGUI: return 0x5C;
    case SDLK_APPLICATION: return 0x5D;
    case SDLK_SLEEP: return 0x5F;
    case SDLK_NUMLOCKCLEAR: return 0x90;
    case SDLK_SCROLLLOCK: return 0x91;
    // The side is kept here. ReadInputSnapshot sets the generic code as well, so readers can ask
    // for either form.
    case SDLK_LSHIFT: return 0xA0;
    case SDLK_RSHIFT: return 0xA1;
    case SDLK_LCTRL: return 0xA2;
    case SDLK_RCTRL: return 0xA3;
    case SDLK_LALT: return 0xA4;
    case SDLK_RALT: return 0xA5;
    case SDLK_MODE: return 0xA5; // AltGr on layouts that report it as a mode switch
    case SDLK_AC_BACK: return 0xA6;
    case SDLK_AC_FORWARD: return 0xA7;
    case SDLK_AC_REFRESH: return 0xA8;
    case SDLK_AC_STOP: return 0xA9;
    case SDLK_AC_SEARCH: return 0xAA;
    case SDLK_AC_BOOKMARKS: return 0xAB;
    case SDLK_AC_HOME: return 0xAC;
    case SDLK_MUTE: return 0xAD;
    case SDLK_VOLUMEDOWN: return 0xAE;
    case SDLK_VOLUMEUP: return 0xAF;
    case SDLK_AUDIONEXT: return 0xB0;
    case SDLK_AUDIOPREV: return 0xB1;
    case SDLK_AUDIOSTOP: return 0xB2;
    case SDLK_AUDIOPLAY: return 0xB3;
    case SDLK_MAIL: return 0xB4;
    case SDLK_MEDIASELECT: return 0xB5;
    default: break;
    }
    // Comes before the position table, so a key that types a listed character gets that
    // character's code wherever it sits.
    if (const std::uint8_t punct = FromPunctuation(key)) {
        return punct;
    }
    if (const std::uint8_t pos = FromPosition(scan)) {
        return pos;
    }
    // Letters and digits of layouts whose key codes are not Latin: fall back on the position.
    if (scan >= SDL_SCANCODE_A && scan <= SDL_SCANCODE_Z) {
        // On a Russian layout the key that types ф sits at the A position and gives 'A', so
        // shortcuts on Latin letters still work.
        return static_cast<std::uint8_t>('A' + (scan - SDL_SCANCODE_A));
    }
    // Scancodes run from 1 to 9 with 0 after them, unlike the characters, so 0 needs its own test.
    if (scan >= SDL_SCANCODE_1 && scan <= SDL_SCANCODE_9) {
        return static_cast<std::uint8_t>('1' + (scan - SDL_SCANCODE_1));
    }
    if (scan == SDL_SCANCODE_0) {
        return '0';
    }
    return 0;
}

// Codes other than the six sided modifiers pass through unchanged. ReadInputSnapshot uses the
// result as a table index.
std::uint8_t GenericKeyCode(std::uint8_t virtualKey) {
    switch (virtualKey) {
    case 0xA0:
    case 0xA1: return 0x10;
    case 0xA2:
    case 0xA3: return 0x11;
    case 0xA4:
    case 0xA5: return 0x12;
    default: return virtualKey;
    }
}

// The codes skip 0x03, which is Cancel in the key table. IsMouseButton in the input state lists
// the same five values, so the two have to change together.
std::uint8_t VirtualKeyFromMouseButton(std::uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 0x01;
    case SDL_BUTTON_RIGHT: return 0x02;
    case SDL_BUTTON_MIDDLE: return 0x04;
    case SDL_BUTTON_X1: return 0x05;
    case SDL_BUTTON_X2: return 0x06;
    default: return 0;
    }
}

// Alt in its generic and sided forms and F10 (0x70 + 9 = 0x79) count as system keys whatever
// modifiers are held.
bool IsSystemKey(std::uint8_t virtualKey, std::uint16_t modifiers) {
    if (virtualKey == 0x12 || virtualKey == 0xA4 || virtualKey == 0xA5 || virtualKey == 0x79) {
        return true;
    }
    // A held Alt makes every key a system key, unless Ctrl is held too (Ctrl+Alt, AltGr).
    return (modifiers & KMOD_ALT) != 0 && (modifiers & KMOD_CTRL) == 0;
}

} // namespace orb::platform
