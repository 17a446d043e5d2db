// The keyboard of the window backend, kept apart from SDL so it can be tested
// as a table: which PC key a key press is, which typed text the program gets,
// and the keys that bring up the Quit menu when the window is closed. SDL's
// scan codes (the USB keyboard usages) and modifier bits are a fixed part of
// its interface; window_display.cpp checks them against <SDL.h>.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/display.h"

namespace charvo::window {

namespace sdl_scancode {
inline constexpr int kA = 4;  // to kZ = 29, in alphabetical order
inline constexpr int kZ = 29;
inline constexpr int k1 = 30;  // to k9 = 38, then k0
inline constexpr int k0 = 39;
inline constexpr int kReturn = 40;
inline constexpr int kEscape = 41;
inline constexpr int kBackspace = 42;
inline constexpr int kTab = 43;
inline constexpr int kSpace = 44;
inline constexpr int kMinus = 45;
inline constexpr int kEquals = 46;
inline constexpr int kF1 = 58;  // to kF12 = 69
inline constexpr int kF10 = 67;
inline constexpr int kF11 = 68;
inline constexpr int kF12 = 69;
inline constexpr int kInsert = 73;
inline constexpr int kHome = 74;
inline constexpr int kPageUp = 75;
inline constexpr int kDelete = 76;
inline constexpr int kEnd = 77;
inline constexpr int kPageDown = 78;
inline constexpr int kRight = 79;
inline constexpr int kLeft = 80;
inline constexpr int kDown = 81;
inline constexpr int kUp = 82;
inline constexpr int kKpDivide = 84;
inline constexpr int kKpMultiply = 85;
inline constexpr int kKpMinus = 86;
inline constexpr int kKpPlus = 87;
inline constexpr int kKpEnter = 88;
inline constexpr int kKp1 = 89;
inline constexpr int kKp2 = 90;
inline constexpr int kKp3 = 91;
inline constexpr int kKp4 = 92;
inline constexpr int kKp5 = 93;
inline constexpr int kKp6 = 94;
inline constexpr int kKp7 = 95;
inline constexpr int kKp8 = 96;
inline constexpr int kKp9 = 97;
inline constexpr int kKp0 = 98;
inline constexpr int kKpPeriod = 99;
}  // namespace sdl_scancode

namespace sdl_mod {
inline constexpr int kLeftShift = 0x0001;
inline constexpr int kRightShift = 0x0002;
inline constexpr int kLeftCtrl = 0x0040;
inline constexpr int kRightCtrl = 0x0080;
inline constexpr int kLeftAlt = 0x0100;
inline constexpr int kRightAlt = 0x0200;  // AltGr on most layouts
inline constexpr int kNumLock = 0x1000;
inline constexpr int kMode = 0x4000;  // AltGr where the layout calls it Mode_switch
}  // namespace sdl_mod

enum class KeyAction {
    Key,         // `event` is the PC key
    Text,        // the character arrives as typed text, in the layout's form
    Fullscreen,  // Alt+Enter or F11: the window toggles full screen
    Paste,       // Ctrl+V or Shift+Insert: the clipboard's text is pasted
    Ignored,     // a key the PC keyboard has not, or one no program reads
};

struct WindowKey {
    KeyAction action = KeyAction::Ignored;
    KeyEvent event{};
    // Alt and Ctrl combinations: text the same press brings is not typed
    // (Alt+A is the PC's extended key 30, never an "a").
    bool dropText = false;
    bool operator==(const WindowKey&) const = default;
};

// One key press: SDL's scan code (the key's place), its key code in the
// current layout (letters are their lower-case ASCII) and the modifier bits,
// NumLock among them.
WindowKey MapWindowKey(int scancode, int keycode, int modifiers);

// One character of typed text: its code page 437 byte, or refused when the
// PC has no such character (the program never gets a stand-in).
struct TypedCharacter {
    bool refused = false;
    KeyEvent event{};
    bool operator==(const TypedCharacter&) const = default;
};

std::vector<TypedCharacter> CharactersOfText(std::string_view utf8);

// What closing the window types: Esc until every dialog, form, help window
// and text field has backed out (their Esc never confirms or stores
// anything), then "/", which takes any menu and the Data Screen alike to the
// menu bar, and "Q" there: the Quit menu, which always opens on "Stay".
std::vector<KeyEvent> QuitMenuKeys();

}  // namespace charvo::window
