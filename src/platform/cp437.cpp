/*
 * Converts text between code page 437 bytes, Unicode code points and UTF-8. One table of 256
 * glyphs serves both directions: Cp437ToUnicode indexes it by byte, and UnicodeToCp437 searches it
 * for the character. Cp437ToUtf8 chains the table lookup with AppendUtf8, while DecodeUtf8 goes
 * the other way as far as code points. Input that cannot be decoded or encoded becomes U+FFFD
 * instead of an error, and the functions keep no state between calls.
 */
#include "platform/cp437.h"

#include <array>

namespace charvo {

namespace {

// What the PC adapter's character generator shows for each byte. The low 32
// bytes and 127 are pictures on the PC, so they get their picture here too.
// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    // 0x00-0x0F
    U' ', U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    // 0x10-0x1F
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    // 0x20-0x7F: ASCII, except that 0x7F is the house
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'',
    U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',
    U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G',
    U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W',
    U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g',
    U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w',
    U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    // 0x80-0x8F
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    // 0x90-0x9F
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    // 0xA0-0xAF
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 0xB0-0xBF
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    // 0xC0-0xCF
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    // 0xD0-0xDF
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 0xE0-0xEF
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    // 0xF0-0xFF
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};
// clang-format on

static_assert(kGlyphs[0x41] == U'A' && kGlyphs[0x7E] == U'~' && kGlyphs[0x7F] == U'\u2302');
// Too few initialisers would still compile and leave zeros at the end, so checking entry 0xFF
// catches a glyph dropped from the table.
static_assert(kGlyphs[0x80] == U'\u00C7' && kGlyphs[0xFF] == U'\u00A0');

// The glyph table does not hold this character, so UnicodeToCp437 finds no byte for it.
constexpr char32_t kReplacement = U'\uFFFD';

// A continuation byte has 10 as its top two bits (0x80-0xBF) and carries six bits of the value.
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) {
    // The index needs no range check: a byte cannot go past the 256 entries.
    return kGlyphs[byte];
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t character) {
    // Control characters are keys (Enter, Esc, Backspace, Ctrl+letters), so
    // they keep their code; 0 would be taken for the prefix of an extended key.
    if ((character >= 1 && character < 0x20) || character == 0x7F) {
        // Byte 13 is thus reached in two ways: U+000D returns it here, and its glyph U+266A finds
        // it in the search below.
        return static_cast<std::uint8_t>(character);
    }
    // Byte 0 also shows as a blank, but a typed blank is 0x20: search from 1.
    for (int byte = 1; byte < 256; ++byte) {
        // For example, U+00E9 is found at entry 0x82.
        if (kGlyphs[byte] == character) return static_cast<std::uint8_t>(byte);
    }
    // U+0000 ends here as well, since no entry of the table is zero, so a returned byte is never
    // 0.
    return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t character) {
    // Surrogates and values above U+10FFFF have no UTF-8 form; replacing them first keeps the
    // output well formed.
    if (character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) {
        character = kReplacement;
    }
    if (character < 0x80) {
        out += static_cast<char>(character);
    } else if (character < 0x800) {
        // U+00E9 gives C3 A9: the upper bits go into the lead byte, the low six into the
        // continuation byte.
        out += static_cast<char>(0xC0 | (character >> 6));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        // U+2665 gives E2 99 A5: 2 from the top four bits, then 0x19 and 0x25.
        out += static_cast<char>(0xE0 | (character >> 12));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        // The check at the top limits the shifted value to 4, so the lead byte stays within F0-F4.
        out += static_cast<char>(0xF0 | (character >> 18));
        out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
}

std::string Cp437ToUtf8(std::string_view text) {
    std::string out;
    // Every glyph in the table lies below U+10000 and takes at most three bytes, so the string
    // need not grow in the loop.
    out.reserve(text.size() * 3);
    // The cast matters where char is signed: bytes from 0x80 up must index the upper half of the
    // table.
    for (char c : text)
        AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
    return out;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t value = 0;
        char32_t smallest = 0;  // below this the form is overlong
        if (lead < 0x80) {
            out += lead;
            ++i;
            continue;
        }
        // The high bits of the lead byte give the sequence length, and its remaining bits start
        // the value.
        if ((lead & 0xE0) == 0xC0) {
            length = 2, value = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, value = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, value = lead & 0x07, smallest = 0x10000;
        } else {
            out += kReplacement;  // a stray continuation byte or 0xF8-0xFF
            ++i;
            continue;
        }
        // Counts the lead byte too, so the loop moves on by at least one byte even when no
        // continuation follows.
        int taken = 1;
        // The bounds test must come before the byte is read, as the text may end inside a
        // sequence.
        while (taken < length && i + taken < text.size() &&
               IsContinuation(static_cast<unsigned char>(text[i + taken]))) {
            // For E2 99 A5 the value grows from 2 to 0x99 to 0x2665.
            value = (value << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
            ++taken;
        }
        // C0 AF has the right length but decodes to 0x2F, below 0x80, so it is refused as
        // overlong.
        const bool valid = taken == length && value >= smallest && value <= 0x10FFFF &&
                           !(value >= 0xD800 && value <= 0xDFFF);
        out += valid ? value : kReplacement;
        // A cut-off sequence is one error; the byte that broke it starts anew.
        i += taken;
    }
    return out;
}

std::string EscapeForMessage(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Doubling the backslash keeps a literal \x41 in the text distinct from an escaped byte.
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte >= 0x20 && byte <= 0x7E) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

}  // namespace charvo
