#include "platform/window/window_keys.h"

#include <array>
#include <optional>

#include "platform/cp437.h"

namespace charvo::window {

namespace {

namespace sc = sdl_scancode;
namespace mod = sdl_mod;

// The PC's codes of the keys the program reads.
namespace Scan {
constexpr std::uint8_t F1 = 59, Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79,
                       Down = 80, PgDn = 81, Ins = 82, Del = 83, CtrlLeft = 115, CtrlRight = 116;
}  // namespace Scan
namespace Key {
constexpr std::uint8_t Backspace = 8, Tab = 9, Enter = 13, Esc = 27, Slash = '/';
}  // namespace Key

WindowKey Extended(std::uint8_t scan, bool dropText = false) {
    return {KeyAction::Key, KeyEvent{true, scan}, dropText};
}
WindowKey Ordinary(std::uint8_t character, bool dropText = false) {
    return {KeyAction::Key, KeyEvent{false, character}, dropText};
}
constexpr WindowKey kText{KeyAction::Text, {}, false};
constexpr WindowKey kIgnored{KeyAction::Ignored, {}, false};
constexpr WindowKey kIgnoredNoText{KeyAction::Ignored, {}, true};

// The PC's scan codes of the letter keys A to Z, by their place on the
// keyboard (SDL's scan codes name places too), and of the digit row.
constexpr std::array<std::uint8_t, 26> kLetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                      36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                      31, 20, 22, 47, 17, 45, 21, 44};
constexpr std::uint8_t kAltDigitOne = 120;  // Alt+1 .. Alt+9, Alt+0: 120..129
constexpr std::uint8_t kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104;
constexpr std::uint8_t kShiftTab = 15;

// The cursor block and the keypad without NumLock, plain and with Ctrl.
struct CursorKey {
    std::uint8_t plain;
    std::uint8_t ctrl;
};

std::optional<CursorKey> CursorBlockKey(int scancode) {
    switch (scancode) {
        case sc::kHome:
            return CursorKey{Scan::Home, 119};
        case sc::kUp:
            return CursorKey{Scan::Up, 141};
        case sc::kPageUp:
            return CursorKey{Scan::PgUp, 132};
        case sc::kLeft:
            return CursorKey{Scan::Left, Scan::CtrlLeft};
        case sc::kRight:
            return CursorKey{Scan::Right, Scan::CtrlRight};
        case sc::kEnd:
            return CursorKey{Scan::End, 117};
        case sc::kDown:
            return CursorKey{Scan::Down, 145};
        case sc::kPageDown:
            return CursorKey{Scan::PgDn, 118};
        case sc::kInsert:
            return CursorKey{Scan::Ins, 146};
        case sc::kDelete:
            return CursorKey{Scan::Del, 147};
        default:
            return std::nullopt;
    }
}

// The keypad's digit keys as the cursor keys printed on them; 5 has none.
std::optional<int> KeypadAsCursorBlock(int scancode) {
    switch (scancode) {
        case sc::kKp7:
            return sc::kHome;
        case sc::kKp8:
            return sc::kUp;
        case sc::kKp9:
            return sc::kPageUp;
        case sc::kKp4:
            return sc::kLeft;
        case sc::kKp6:
            return sc::kRight;
        case sc::kKp1:
            return sc::kEnd;
        case sc::kKp2:
            return sc::kDown;
        case sc::kKp3:
            return sc::kPageDown;
        case sc::kKp0:
            return sc::kInsert;
        case sc::kKpPeriod:
            return sc::kDelete;
        default:
            return std::nullopt;
    }
}

bool IsKeypadDigitOrPoint(int scancode) {
    return scancode >= sc::kKp1 && scancode <= sc::kKpPeriod;
}

WindowKey FunctionKey(int scancode, bool shift, bool ctrl, bool alt) {
    const auto n = static_cast<std::uint8_t>(scancode - sc::kF1);
    if (alt) return Extended(static_cast<std::uint8_t>(kAltF1 + n), true);
    if (ctrl) return Extended(static_cast<std::uint8_t>(kCtrlF1 + n), true);
    if (shift) return Extended(static_cast<std::uint8_t>(kShiftF1 + n));
    return Extended(static_cast<std::uint8_t>(Scan::F1 + n));
}

// Alt with a letter or digit key is an extended key of its own on the PC,
// named by the key's place.
WindowKey AltKey(int scancode) {
    if (scancode >= sc::kA && scancode <= sc::kZ)
        return Extended(kLetterScan[scancode - sc::kA], true);
    if (scancode >= sc::k1 && scancode <= sc::k0)
        return Extended(static_cast<std::uint8_t>(kAltDigitOne + (scancode - sc::k1)), true);
    return kIgnoredNoText;
}

}  // namespace

WindowKey MapWindowKey(int scancode, int keycode, int modifiers) {
    const bool shift = (modifiers & (mod::kLeftShift | mod::kRightShift)) != 0;
    const bool altGr = (modifiers & (mod::kRightAlt | mod::kMode)) != 0;
    const bool alt = (modifiers & mod::kLeftAlt) != 0 && !altGr;
    const bool ctrl = (modifiers & (mod::kLeftCtrl | mod::kRightCtrl)) != 0 && !altGr;

    if (scancode == sc::kF11) return {KeyAction::Fullscreen, {}, false};
    if (scancode == sc::kF12) return kIgnored;  // not on the PC keyboards the program knew
    if ((scancode == sc::kReturn || scancode == sc::kKpEnter) && alt)
        return {KeyAction::Fullscreen, {}, false};
    if (scancode >= sc::kF1 && scancode <= sc::kF10) return FunctionKey(scancode, shift, ctrl, alt);
    // The desktop's paste keys, not the PC's Ctrl+V and Shift+Ins.
    const bool pasteKeys = (ctrl && !alt && !shift && keycode == 'v') ||
                           (shift && !ctrl && !alt && scancode == sc::kInsert);
    if (pasteKeys) return {KeyAction::Paste, {}, true};

    // NumLock turns the keypad into digits; Shift turns it back, as on the PC.
    const bool numLock = ((modifiers & mod::kNumLock) != 0) != shift;
    int place = scancode;
    if (IsKeypadDigitOrPoint(scancode)) {
        if (numLock && !ctrl && !alt) return kText;
        const std::optional<int> cursor = KeypadAsCursorBlock(scancode);
        if (!cursor) return kIgnored;  // keypad 5
        place = *cursor;
    }
    if (const std::optional<CursorKey> key = CursorBlockKey(place)) {
        if (alt) return kIgnoredNoText;
        return Extended(ctrl ? key->ctrl : key->plain);
    }
    switch (scancode) {
        case sc::kEscape:
            return alt ? kIgnored : Ordinary(Key::Esc);
        case sc::kReturn:
        case sc::kKpEnter:
            return Ordinary(ctrl ? 10 : Key::Enter);  // Ctrl+Enter is a line feed
        case sc::kBackspace:
            return Ordinary(ctrl ? 127 : Key::Backspace);
        case sc::kTab:
            if (alt) return kIgnored;
            if (ctrl) return Extended(148);
            return shift ? Extended(kShiftTab) : Ordinary(Key::Tab);
        default:
            break;
    }
    if (alt) return AltKey(scancode);
    if (ctrl) {
        // Ctrl with a letter types its control character (Ctrl+A is 1).
        if (keycode >= 'a' && keycode <= 'z')
            return Ordinary(static_cast<std::uint8_t>(keycode - 'a' + 1), true);
        return kIgnoredNoText;
    }
    // Everything else, the keypad's operators too, types what the layout says.
    return kText;
}

std::vector<TypedCharacter> CharactersOfText(std::string_view utf8) {
    std::vector<TypedCharacter> typed;
    for (const char32_t character : DecodeUtf8(utf8)) {
        const std::optional<std::uint8_t> byte = UnicodeToCp437(character);
        if (byte) {
            typed.push_back({false, KeyEvent{false, *byte}});
        } else {
            typed.push_back({true, {}});
        }
    }
    return typed;
}

std::vector<KeyEvent> QuitMenuKeys() {
    // Two reach the menus from the deepest place known (help over a text
    // field); the rest are to spare. Past the menus, more only move between
    // the Data Screen and the menu bar.
    constexpr int kEscapes = 9;
    std::vector<KeyEvent> keys(kEscapes, KeyEvent{false, Key::Esc});
    keys.push_back(KeyEvent{false, Key::Slash});
    keys.push_back(KeyEvent{false, 'Q'});
    return keys;
}

}  // namespace charvo::window
