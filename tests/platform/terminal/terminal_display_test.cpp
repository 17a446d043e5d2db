/*
 * Table-driven checks of the functions that translate between a curses terminal and the PC's keys
 * and text attributes, none of which needs a real terminal. Key codes and typed characters go in
 * and come out as PC key events or as a reason to drop them. Attributes go in and come out as a
 * pair number with bold, blink and reverse flags; a shared helper looks that number up in the
 * mode's pair definitions to see which colours would show.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/terminal/terminal_mapping.h"

namespace charvo::terminal {
namespace {

namespace k = curses_key;

// Codes assumed for the two keys that have no fixed curses constant: the first must give scan code
// 115, the second 116, and the neighbouring 0x7102 nothing.
constexpr DynamicKeys kDynamic{0x7100, 0x7101};

// The flag tells a scan code from a character: Ext(71) is Home, while Chr(71) would be the letter
// G.
KeyEvent Ext(int scan) {
    return KeyEvent{true, static_cast<std::uint8_t>(scan)};
}
KeyEvent Chr(int code) {
    return KeyEvent{false, static_cast<std::uint8_t>(code)};
}

TEST(TerminalKeys, KeysBecomePcKeys) {
    struct Case {
        bool isKeyCode;
        int code;
        KeyEvent expected;
    };
    // Several inputs share one result: Home, the keypad's upper left and Find all give 71, codes
    // 10 and 13 both give 13, and 127 and 8 both give 8.
    const Case cases[] = {
        {true, k::kF0 + 1, Ext(59)},
        {true, k::kF0 + 2, Ext(60)},
        {true, k::kF0 + 3, Ext(61)},
        {true, k::kF0 + 6, Ext(64)},
        {true, k::kF0 + 10, Ext(68)},
        {true, k::kHome, Ext(71)},
        {true, k::kUp, Ext(72)},
        {true, k::kPreviousPage, Ext(73)},
        {true, k::kLeft, Ext(75)},
        {true, k::kRight, Ext(77)},
        {true, k::kEnd, Ext(79)},
        {true, k::kDown, Ext(80)},
        {true, k::kNextPage, Ext(81)},
        {true, k::kInsertChar, Ext(82)},
        {true, k::kDeleteChar, Ext(83)},
        {true, 0x7100, Ext(115)},
        {true, 0x7101, Ext(116)},
        {true, k::kKeypadUpperLeft, Ext(71)},
        {true, k::kKeypadUpperRight, Ext(73)},
        {true, k::kKeypadLowerLeft, Ext(79)},
        {true, k::kKeypadLowerRight, Ext(81)},
        {true, k::kFind, Ext(71)},
        {true, k::kSelect, Ext(79)},
        {true, k::kBackTab, Ext(15)},
        {true, k::kEnter, Chr(13)},
        {false, 13, Chr(13)},
        {false, 10, Chr(13)},
        {true, k::kBackspace, Chr(8)},
        {false, 127, Chr(8)},
        {false, 8, Chr(8)},
        {false, 27, Chr(27)},
        {false, 9, Chr(9)},
        {false, '/', Chr(47)},
        {false, 'y', Chr(121)},
        {false, U'\u00E9', Chr(0x82)},  // é typed on a UTF-8 keyboard
        {false, U'\u00FC', Chr(0x81)},  // ü
        {false, U'\u2591', Chr(0xB0)},  // ░ pasted
        {false, 3, Chr(3)},             // Ctrl+C arrives as a key only when not a signal
    };
    for (const Case& c : cases) {
        const MappedKey mapped = MapTerminalKey(c.isKeyCode, c.code, kDynamic);
        EXPECT_EQ(mapped.kind, KeyKind::Key) << c.code;
        EXPECT_EQ(mapped.event, c.expected) << c.code;
    }
}

TEST(TerminalKeys, KeysWithoutAPcMeaning) {
    struct Case {
        bool isKeyCode;
        int code;
        KeyKind expected;
    };
    // Ignored is for key codes without a PC meaning, NoByte for characters without a PC byte.
    // 0x1F600 cut to eight bits would be 0, so the range has to be checked before narrowing.
    const Case cases[] = {
        {true, k::kResize, KeyKind::Resize},
        {true, k::kF0 + 11, KeyKind::Ignored},
        {true, k::kF0 + 13, KeyKind::Ignored},  // Shift+F1 on xterm
        {true, 0x7102, KeyKind::Ignored},
        {false, U'\u20AC', KeyKind::NoByte},  // €: the PC cannot type it
        {false, 0, KeyKind::NoByte},          // Ctrl+Space: would fake an extended key
        {false, 0x1F600, KeyKind::NoByte},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapTerminalKey(c.isKeyCode, c.code, kDynamic).kind, c.expected) << c.code;
    }
}

TEST(TerminalKeys, UnfoundCtrlArrowsMatchNoKey) {
    const DynamicKeys none{};
    // A code of -1 must not match fields left at their defaults, or a key the terminal lacks would
    // act as a Ctrl+arrow.
    EXPECT_EQ(MapTerminalKey(true, -1, none).kind, KeyKind::Ignored);
    EXPECT_EQ(MapTerminalKey(true, k::kLeft, none).event, Ext(75));
}

TEST(TerminalColors, ModeFollowsWhatTheTerminalHas) {
    struct Case {
        bool hasColors;
        int colors;
        int pairs;
        ColorMode expected;
    };
    // Colours and pairs must both suffice, otherwise the next lower mode is taken: 16 colours with
    // 128 pairs drop to Eight, 8 colours with 32 pairs to Monochrome. Without colour support the
    // counts don't matter.
    const Case cases[] = {
        {true, 256, 65536, ColorMode::Sixteen},  // xterm-256color
        {true, 16, 256, ColorMode::Sixteen},
        {true, 16, 128, ColorMode::Eight},  // pairs 1..128 need 129
        {true, 8, 64, ColorMode::Eight},    // TERM=screen
        {true, 8, 32, ColorMode::Monochrome},
        {false, 256, 65536, ColorMode::Monochrome},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseColorMode(c.hasColors, c.colors, c.pairs), c.expected)
            << c.colors << " colours, " << c.pairs << " pairs";
    }
}

TEST(TerminalColors, PcColorOrderBecomesAnsiOrder) {
    // black blue green cyan red magenta brown grey, then the bright ones
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    // The PC keeps blue in bit 0 and red in bit 2, ANSI the other way round, so those bits swap
    // and the bright bit stays: 3 (011) becomes 6 (110), 9 becomes 12.
    for (int pc = 0; pc < 16; ++pc)
        EXPECT_EQ(TerminalColor(pc), ansi[pc]) << pc;
}

// Draws every attribute through the pairs of a mode and checks the colours
// a terminal would show: bold brightens the foreground in the 8-colour mode.
void ExpectEveryAttributeShowsItsColors(ColorMode mode, int pairLimit) {
    const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    std::map<int, PairDefinition> pairs;
    for (const PairDefinition& p : PairDefinitions(mode)) {
        EXPECT_GT(p.pair, 0) << "pair 0 cannot be redefined";
        EXPECT_LT(p.pair, pairLimit);
        EXPECT_TRUE(pairs.emplace(p.pair, p).second) << "pair " << p.pair << " defined twice";
    }
    // Added after the loop, which rejects a defined pair 0, so that attributes may still use it
    // for grey on black.
    pairs.emplace(0, PairDefinition{0, 7, 0});  // what the terminal takes pair 0 to be
    std::set<std::pair<int, bool>> looks;
    for (int attr = 0; attr < 256; ++attr) {
        const CellLook look = LookForAttr(static_cast<std::uint8_t>(attr), mode);
        // Must stop here on an unknown pair, because the lookup below would insert an empty entry
        // for it.
        ASSERT_TRUE(pairs.count(look.pair)) << "attr " << attr;
        const PairDefinition& p = pairs[look.pair];
        const int fg = attr & 15;
        // For attribute 0x1E the foreground is 14, so ansi[6] + 8 = 11 is expected: either the
        // pair holds 11 itself, or it holds 3 and bold adds 8.
        EXPECT_EQ(p.foreground + (look.bold ? 8 : 0), ansi[fg & 7] + (fg & 8)) << "attr " << attr;
        // Only three bits select the background; the top bit means blink, so 0xF0 is blinking
        // black on grey, not on white.
        EXPECT_EQ(p.background, ansi[(attr >> 4) & 7]) << "attr " << attr;
        EXPECT_EQ(look.blink, (attr & 0x80) != 0) << "attr " << attr;
        EXPECT_FALSE(look.reverse);
        looks.insert({look.pair, look.bold});
    }
    // Blink is left out of the set, so the 256 attributes must fall onto exactly half as many
    // looks.
    EXPECT_EQ(looks.size(), 128u);  // 16 x 8 different colourings
}

TEST(TerminalColors, SixteenColorTerminal) {
    ExpectEveryAttributeShowsItsColors(ColorMode::Sixteen, 129);
    EXPECT_FALSE(LookForAttr(0x1F, ColorMode::Sixteen).bold);  // white is a colour here
}

TEST(TerminalColors, EightColorTerminalFitsIn64Pairs) {
    ExpectEveryAttributeShowsItsColors(ColorMode::Eight, 64);
    // 8 x 8 combinations make 64, and grey on black is left to pair 0.
    EXPECT_EQ(PairDefinitions(ColorMode::Eight).size(), 63u);
    // The shadow attribute, dark grey on black, is the black pair in bold.
    EXPECT_TRUE(LookForAttr(0x08, ColorMode::Eight).bold);
}

TEST(TerminalColors, MonochromeTerminalStillShowsBarsAndHighlights) {
    struct Case {
        std::uint8_t attr;
        bool bold, blink, reverse;
    };
    // Blue counts as a dark background: 0x1F is not reversed, while green and grey ones are. Bold
    // follows the foreground's bright bit and blink the top bit, so 0x8E has both.
    const Case cases[] = {
        {0x70, false, false, true},  // key legend: black on light grey
        {0x74, false, false, true},  // top menus
        {0x1F, true, false, false},  // main window text
        {0x20, false, false, true},  // sub-menu: black on green
        {0x07, false, false, false}, {0x8E, true, true, false},
    };
    for (const Case& c : cases) {
        const CellLook look = LookForAttr(c.attr, ColorMode::Monochrome);
        EXPECT_EQ(look.pair, 0);
        // The plus promotes the byte to int, so a failure prints a number and not a character.
        EXPECT_EQ(look.bold, c.bold) << +c.attr;
        EXPECT_EQ(look.blink, c.blink) << +c.attr;
        EXPECT_EQ(look.reverse, c.reverse) << +c.attr;
    }
}

TEST(TerminalRestore, PaddingIsRemovedFromCapabilities) {
    // Terminfo writes delays as $<...>, which would appear as text if sent unprocessed. Star and
    // slash flags go with the delay, but a lone dollar or an unclosed $< stays.
    EXPECT_EQ(StripPadding("\x1b[?5h$<100/>\x1b[?5l"), "\x1b[?5h\x1b[?5l");
    EXPECT_EQ(StripPadding("\x1b(B\x1b[m"), "\x1b(B\x1b[m");
    EXPECT_EQ(StripPadding("a$<5*>b$<2>"), "ab");
    EXPECT_EQ(StripPadding("$5 and $<open"), "$5 and $<open");
}

TEST(TerminalSize, NoticeSaysWhatIsNeededAndWhatThereIs) {
    // Width and height differ, so swapped arguments would be noticed.
    const std::string notice = SizeNotice(70, 20);
    EXPECT_NE(notice.find("80x25"), std::string::npos);
    EXPECT_NE(notice.find("70x20"), std::string::npos);
    // How else to have the screen, and how to leave.
    EXPECT_NE(notice.find("--window"), std::string::npos);
    EXPECT_NE(notice.find("q or Esc quits"), std::string::npos);
}

}  // namespace
}  // namespace charvo::terminal
