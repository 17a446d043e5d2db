#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace charvo {
namespace {

// The 256 glyphs of the PC character set, 16 bytes per line, written out as
// they look. Byte 0 is shown as a blank, byte 0xFF as a no-break space.
const std::string kExpectedGlyphs =
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼"
    "►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~⌂"
    "ÇüéâäàåçêëèïîìÄÅ"
    "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    "áíóúñÑªº¿⌐¬½¼¡«»"
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    "αßΓπΣσ\u00B5τΦΘΩδ∞φε∩"
    "≡±≥≤⌠⌡÷≈°\u2219\u00B7√ⁿ²■\u00A0";

std::string AllBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

TEST(Cp437, EveryByteShowsItsPcGlyph) {
    const std::u32string expected = DecodeUtf8(kExpectedGlyphs);
    ASSERT_EQ(expected.size(), 256u);
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(b)), expected[b])
            << "byte 0x" << std::hex << b;
    }
    EXPECT_EQ(Cp437ToUtf8(AllBytes()), kExpectedGlyphs);
}

TEST(Cp437, EveryGlyphTypesBackToItsByte) {
    for (int b = 1; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(byte)), byte) << "byte 0x" << std::hex << b;
    }
}

TEST(Cp437, KeyboardMappingOutsideTheGlyphs) {
    struct Case {
        char32_t typed;
        std::optional<std::uint8_t> byte;
    };
    const Case cases[] = {
        {U' ', 0x20},               // a typed blank is never the blank-looking byte 0
        {0, std::nullopt},          // would read as the prefix of an extended key
        {1, 1},                     // Ctrl+A
        {8, 8},                     // Backspace
        {13, 13},                   // Enter
        {27, 27},                   // Esc
        {31, 31},                   // last control character
        {127, 127},                 // Delete as a key
        {U'\u00A0', 0xFF},          // no-break space
        {U'\u20AC', std::nullopt},  // euro sign: not in the code page
        {U'\u0080', std::nullopt},  // C1 control
        {U'\U0001F600', std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnicodeToCp437(c.typed), c.byte) << "U+" << std::hex << +c.typed;
    }
}

TEST(Cp437, Utf8OutputHoldsNoControlCode) {
    for (int b = 0; b < 256; ++b) {
        const std::string text(1, static_cast<char>(b));
        const std::string utf8 = Cp437ToUtf8(text);
        for (char c : utf8) {
            const auto u = static_cast<unsigned char>(c);
            EXPECT_TRUE(u >= 0x20 && u != 0x7F) << "byte 0x" << std::hex << b;
        }
        for (char32_t cp : DecodeUtf8(utf8)) {
            EXPECT_FALSE(cp >= 0x80 && cp <= 0x9F) << "C1 control for byte 0x" << std::hex << b;
        }
    }
}

TEST(Cp437, EscapeForMessageShowsControlBytesVisibly) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"SALES.CVO", "SALES.CVO"},
        {"a b~", "a b~"},
        {std::string("\x1B]0;X\x07", 6), "\\x1B]0;X\\x07"},
        {std::string("\x1B[2J", 4), "\\x1B[2J"},
        {std::string("A\rB", 3), "A\\x0DB"},
        {std::string("A\0B", 3), "A\\x00B"},
        {std::string("\x7F\x80\xFF", 3), "\\x7F\\x80\\xFF"},
        {"C:\\DATA", "C:\\\\DATA"},  // a literal backslash cannot be mistaken for an escape
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapeForMessage(c.in), c.out);
}

TEST(Cp437, DecodeUtf8ReplacesMalformedSequences) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    const Case cases[] = {
        {"A\xC3\xA9", U"A\u00E9"},
        {"\xE2\x94\x82", U"\u2502"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\x80", U"\uFFFD"},              // stray continuation byte
        {"\xC0\x80", U"\uFFFD"},          // overlong NUL
        {"\xED\xA0\x80", U"\uFFFD"},      // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD"},  // beyond U+10FFFF
        {"\xE2\x94"
         "A",
         U"\uFFFD"
         "A"},                    // cut short: the next byte is kept
        {"\xE2\x94", U"\uFFFD"},  // cut short at the end
        {"\xFF"
         "b",
         U"\uFFFD"
         "b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeUtf8(c.in), c.out) << EscapeForMessage(c.in);
}

TEST(Cp437, AppendUtf8EncodesEveryLength) {
    struct Case {
        char32_t cp;
        std::string utf8;
    };
    const Case cases[] = {
        {U'A', "A"},
        {U'\u00E9', "\xC3\xA9"},
        {U'\u2302', "\xE2\x8C\x82"},
        {U'\U0001F600', "\xF0\x9F\x98\x80"},
        {0xD800, "\xEF\xBF\xBD"},  // a lone surrogate cannot be encoded
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        std::string out = "x";
        AppendUtf8(out, c.cp);
        EXPECT_EQ(out, "x" + c.utf8);
    }
}

}  // namespace
}  // namespace charvo
