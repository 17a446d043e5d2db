// The window's keyboard: SDL's key presses and typed text as the PC's keys.
#include "platform/window/window_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace charvo::window {
namespace {

namespace sc = sdl_scancode;
namespace md = sdl_mod;

// These constants use the left-hand bits; the cases for Ctrl+Right, Ctrl+Z and NumLock with Shift
// pass the right-hand ones, so both sides have to count.
constexpr int kShift = md::kLeftShift;
constexpr int kCtrl = md::kLeftCtrl;
constexpr int kAlt = md::kLeftAlt;
constexpr int kNum = md::kNumLock;

// Expected result for a key known by a scan code, such as 59 for F1. The true in KeyEvent keeps it
// apart from a character with the same number, which Chr builds with false.
WindowKey Ext(int scan) {
    return {KeyAction::Key, KeyEvent{true, static_cast<std::uint8_t>(scan)}, false};
}
WindowKey Chr(int code) {
    return {KeyAction::Key, KeyEvent{false, static_cast<std::uint8_t>(code)}, false};
}
// The key comes in by value, so NoText(kIgnored) gives a changed copy and leaves the constant as
// it is.
WindowKey NoText(WindowKey key) {
    key.dropText = true;
    return key;
}
// A press that maps to Text carries no KeyEvent; the characters themselves are checked separately,
// through CharactersOfText.
constexpr WindowKey kText{KeyAction::Text, {}, false};
constexpr WindowKey kFullscreen{KeyAction::Fullscreen, {}, false};
constexpr WindowKey kIgnored{KeyAction::Ignored, {}, false};

TEST(WindowKeys, KeyPressesBecomePcKeys) {
    struct Case {
        const char* what;
        int scancode;
        // The layout's character for the key, which need not match its place: 'a' comes with kA +
        // 16 in the AZERTY case. It is 0 in rows whose result has to follow from the scancode
        // alone.
        int keycode;
        int modifiers;
        WindowKey expected;
    };
    // Letter scancodes count up from kA, so kA + 16 is Q's place. Ctrl with a letter gives the
    // letter's number in the alphabet: 'v' is 21 past 'a', so Ctrl+Shift+V gives 22. Alt with a
    // letter gives the code of a key instead, 30 for A and 16 for Q. Alt alone drops the text, but
    // right Alt together with Ctrl must stay Text, or AltGr characters could not be typed.
    const Case cases[] = {
        {"F1", sc::kF1, 0, 0, Ext(59)},
        {"F2", sc::kF1 + 1, 0, 0, Ext(60)},
        {"F3", sc::kF1 + 2, 0, 0, Ext(61)},
        {"F6", sc::kF1 + 5, 0, 0, Ext(64)},
        {"F10", sc::kF10, 0, 0, Ext(68)},
        {"Shift+F1", sc::kF1, 0, kShift, Ext(84)},
        {"Ctrl+F1", sc::kF1, 0, kCtrl, NoText(Ext(94))},
        {"Alt+F10", sc::kF10, 0, kAlt, NoText(Ext(113))},
        {"Home", sc::kHome, 0, 0, Ext(71)},
        {"Up", sc::kUp, 0, 0, Ext(72)},
        {"PgUp", sc::kPageUp, 0, 0, Ext(73)},
        {"Left", sc::kLeft, 0, 0, Ext(75)},
        {"Right", sc::kRight, 0, 0, Ext(77)},
        {"End", sc::kEnd, 0, 0, Ext(79)},
        {"Down", sc::kDown, 0, 0, Ext(80)},
        {"PgDn", sc::kPageDown, 0, 0, Ext(81)},
        {"Ins", sc::kInsert, 0, 0, Ext(82)},
        {"Shift+Ins pastes", sc::kInsert, 0, kShift, {KeyAction::Paste, {}, true}},
        {"Ctrl+V pastes", sc::kA + ('v' - 'a'), 'v', kCtrl, {KeyAction::Paste, {}, true}},
        {"Ctrl+Shift+V does not", sc::kA + ('v' - 'a'), 'v', kCtrl | kShift, NoText(Chr(22))},
        {"Ctrl+Ins is Ctrl+Ins", sc::kInsert, 0, kCtrl, Ext(146)},
        {"Del", sc::kDelete, 0, 0, Ext(83)},
        {"Shift+Up is Up", sc::kUp, 0, kShift, Ext(72)},
        {"Up with NumLock on", sc::kUp, 0, kNum, Ext(72)},
        {"Ctrl+Left", sc::kLeft, 0, kCtrl, Ext(115)},
        {"Ctrl+Right", sc::kRight, 0, md::kRightCtrl, Ext(116)},
        {"Ctrl+Home", sc::kHome, 0, kCtrl, Ext(119)},
        {"Ctrl+End", sc::kEnd, 0, kCtrl, Ext(117)},
        {"Ctrl+PgUp", sc::kPageUp, 0, kCtrl, Ext(132)},
        {"Ctrl+PgDn", sc::kPageDown, 0, kCtrl, Ext(118)},
        {"Esc", sc::kEscape, 27, 0, Chr(27)},
        {"Enter", sc::kReturn, 13, 0, Chr(13)},
        {"keypad Enter", sc::kKpEnter, 0, kNum, Chr(13)},
        {"Ctrl+Enter", sc::kReturn, 13, kCtrl, Chr(10)},
        {"Backspace", sc::kBackspace, 8, 0, Chr(8)},
        {"Tab", sc::kTab, 9, 0, Chr(9)},
        {"Shift+Tab", sc::kTab, 9, kShift, Ext(15)},
        {"Ctrl+A", sc::kA, 'a', kCtrl, NoText(Chr(1))},
        {"Ctrl+Z", sc::kZ, 'z', md::kRightCtrl, NoText(Chr(26))},
        // A letter's control character follows the layout: AZERTY's A key is at Q's place.
        {"Ctrl+A on AZERTY", sc::kA + 16, 'a', kCtrl, NoText(Chr(1))},
        {"Alt+A", sc::kA, 'a', kAlt, NoText(Ext(30))},
        {"Alt+Q", sc::kA + 16, 'q', kAlt, NoText(Ext(16))},
        {"Alt+M", sc::kA + 12, 'm', kAlt, NoText(Ext(50))},
        {"Alt+1", sc::k1, '1', kAlt, NoText(Ext(120))},
        {"Alt+0", sc::k0, '0', kAlt, NoText(Ext(129))},
        {"a", sc::kA, 'a', 0, kText},
        {"Shift+a", sc::kA, 'a', kShift, kText},
        {"/", sc::kA + 52, '/', 0, kText},
        {"space", sc::kSpace, ' ', 0, kText},
        {"AltGr+Q types the layout's @", sc::kA + 16, 'q', md::kRightAlt | kCtrl, kText},
        {"Mode_switch+E", sc::kA + 4, 'e', md::kMode, kText},
        {"Ctrl+1 types nothing", sc::k1, '1', kCtrl, NoText(kIgnored)},
        {"F11", sc::kF11, 0, 0, kFullscreen},
        {"Shift+F11", sc::kF11, 0, kShift, kFullscreen},
        {"Alt+Enter", sc::kReturn, 13, kAlt, kFullscreen},
        {"Alt+keypad Enter", sc::kKpEnter, 13, kAlt | kNum, kFullscreen},
        {"F12", sc::kF12, 0, 0, kIgnored},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapWindowKey(c.scancode, c.keycode, c.modifiers), c.expected) << c.what;
}

// The keypad types digits while NumLock is on and Shift is not held (or
// held with NumLock off), and is the cursor block otherwise.
TEST(WindowKeys, KeypadFollowsTheRealNumLock) {
    struct Case {
        int scancode;
        // Expected when the keypad acts as the cursor block. Keypad 5 has no cursor key, so it is
        // ignored there.
        WindowKey withoutNumLock;
    };
    const Case cases[] = {
        {sc::kKp7, Ext(71)},  {sc::kKp8, Ext(72)}, {sc::kKp9, Ext(73)},      {sc::kKp4, Ext(75)},
        {sc::kKp5, kIgnored}, {sc::kKp6, Ext(77)}, {sc::kKp1, Ext(79)},      {sc::kKp2, Ext(80)},
        {sc::kKp3, Ext(81)},  {sc::kKp0, Ext(82)}, {sc::kKpPeriod, Ext(83)},
    };
    for (const Case& c : cases) {
        // NumLock and Shift cancel each other: one of them alone gives digits, neither or both
        // give the cursor block. For keypad 7 the four checks expect text, text, 71 and 71.
        EXPECT_EQ(MapWindowKey(c.scancode, 0, kNum), kText) << c.scancode;
        EXPECT_EQ(MapWindowKey(c.scancode, 0, kShift), kText) << c.scancode;
        EXPECT_EQ(MapWindowKey(c.scancode, 0, 0), c.withoutNumLock) << c.scancode;
        EXPECT_EQ(MapWindowKey(c.scancode, 0, kNum | md::kRightShift), c.withoutNumLock)
            << c.scancode;
    }
    // Ctrl wins over NumLock: keypad 4 becomes Ctrl+Left, code 115, although NumLock alone would
    // make it a digit.
    EXPECT_EQ(MapWindowKey(sc::kKp4, 0, kNum | kCtrl), Ext(115));
    EXPECT_EQ(MapWindowKey(sc::kKp6, 0, kCtrl), Ext(116));
    for (int op : {sc::kKpDivide, sc::kKpMultiply, sc::kKpMinus, sc::kKpPlus}) {
        EXPECT_EQ(MapWindowKey(op, 0, 0), kText) << op;
        EXPECT_EQ(MapWindowKey(op, 0, kNum), kText) << op;
    }
}

TEST(WindowKeys, TypedTextBecomesCodePage437) {
    auto chr = [](int code) {
        return TypedCharacter{false, KeyEvent{false, static_cast<std::uint8_t>(code)}};
    };
    // The leading true marks a character that has no code page 437 byte, and the event stays
    // empty.
    const TypedCharacter refused{true, {}};
    struct Case {
        std::string text;
        // One entry per character, not per byte: the three UTF-8 bytes of € give a single refused
        // entry, and so do the four of the emoji.
        std::vector<TypedCharacter> expected;
    };
    // The literal with € between a and b is split because a hex escape takes in the hex digits
    // that follow it, so a b directly after \xAC would become part of the escape. That case also
    // shows that a refused character does not stop the ones after it.
    const Case cases[] = {
        {"a", {chr('a')}},
        {"Z", {chr('Z')}},
        {"/", {chr('/')}},
        {"\xC3\xA9", {chr(0x82)}},      // é
        {"\xC3\x9C", {chr(0x9A)}},      // Ü
        {"\xC2\xA3", {chr(0x9C)}},      // £
        {"\xE2\x96\x91", {chr(0xB0)}},  // ░
        {"\xCE\xB1", {chr(0xE0)}},      // α
        {"\xE2\x82\xAC", {refused}},    // € has no code page 437 byte
        {"\xC5\x93", {refused}},        // œ neither
        {"a\xE2\x82\xAC"
         "b",
         {chr('a'), refused, chr('b')}},
        {"\xF0\x9F\x98\x80", {refused}},  // an emoji
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharactersOfText(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace charvo::window
