/*
 * Turns a key script in UTF-8 into a list of key events. ParseKeyScript decodes the text and walks
 * it once, looking up names in angle brackets in a fixed table and mapping other characters to
 * code page 437 bytes. The first item without a key throws KeyScriptError, so a caller never gets
 * a partial list.
 */
#include "platform/headless/key_script.h"

#include <array>
#include <string>

#include "platform/cp437.h"

namespace charvo {

namespace {

struct NamedKey {
    std::string_view name;
    KeyEvent key;
};

constexpr std::array<NamedKey, 27> kNamedKeys = {{
    {"Esc", {false, 27}},  {"Enter", {false, 13}},  {"BS", {false, 8}},       {"Tab", {false, 9}},
    {"lt", {false, '<'}},  {"Del", {true, 83}},     {"Ins", {true, 82}},      {"F1", {true, 59}},
    {"F2", {true, 60}},    {"F3", {true, 61}},      {"F4", {true, 62}},       {"F5", {true, 63}},
    {"F6", {true, 64}},    {"F7", {true, 65}},      {"F8", {true, 66}},       {"F9", {true, 67}},
    {"F10", {true, 68}},   {"Up", {true, 72}},      {"Down", {true, 80}},     {"Left", {true, 75}},
    {"Right", {true, 77}}, {"Home", {true, 71}},    {"End", {true, 79}},      {"PgUp", {true, 73}},
    {"PgDn", {true, 81}},  {"C-Left", {true, 115}}, {"C-Right", {true, 116}},
}};

KeyEvent NamedKeyEvent(std::u32string_view name) {
    // Characters outside ASCII become a question mark, which no name in the table contains, so
    // they cannot match by accident.
    std::string ascii;
    for (char32_t c : name)
        ascii += c < 0x80 ? static_cast<char>(c) : '?';
    for (const NamedKey& k : kNamedKeys)
        if (k.name == ascii) return k.key;
    throw KeyScriptError("unknown key name <" + EscapeForMessage(ascii) + "> in key script");
}

}  // namespace

std::vector<KeyEvent> ParseKeyScript(std::string_view text) {
    const std::u32string chars = DecodeUtf8(text);
    std::vector<KeyEvent> keys;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        // Line ends only lay out the script; pressing Enter has to be written as <Enter>.
        if (c == '\n' || c == '\r') continue;
        if (c == '<') {
            const std::size_t close = chars.find('>', i + 1);
            if (close == std::u32string::npos)
                throw KeyScriptError("unclosed \"<\" in key script (write <lt> for a \"<\")");
            // In "<F1>" at i = 0, close is 3 and the name is the two characters from index 1.
            keys.push_back(NamedKeyEvent(std::u32string_view(chars).substr(i + 1, close - i - 1)));
            // The loop's own increment then steps past the closing bracket.
            i = close;
            continue;
        }
        const auto byte = UnicodeToCp437(c);
        if (!byte || *byte == 0) {
            std::string shown;
            AppendUtf8(shown, c);
            throw KeyScriptError("character " + EscapeForMessage(shown) +
                                 " in key script has no key");
        }
        keys.push_back(KeyEvent{false, *byte});
    }
    return keys;
}

}  // namespace charvo
