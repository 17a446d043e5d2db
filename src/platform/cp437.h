// Code page 437 at the display and keyboard edge. Inside the program all text
// is code page 437 bytes; only here does it become Unicode. Bytes 0-31 and 127
// are glyphs on the PC (smileys, arrows, the house), never control codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace charvo {

// The glyph the PC shows for a byte. Byte 0 shows as a blank.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The byte for a typed or scripted character: every glyph of the table maps
// back to its byte, and the ASCII control characters map to themselves
// (they are keys such as Enter, Esc and Backspace). Nothing else has a byte.
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

// Code page 437 text as UTF-8 glyphs; the result never holds a control code.
std::string Cp437ToUtf8(std::string_view text);

// UTF-8 text decoded to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t character);

// For messages outside the screen cells (stderr, titles): printable ASCII
// stays, everything else is shown as \xHH so no byte can act on a terminal.
std::string EscapeForMessage(std::string_view text);

}  // namespace charvo
