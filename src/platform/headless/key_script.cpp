/*
 * Turns the text of a key script into the input events a run is fed with. The text is decoded to
 * code points and scanned once from left to right: a paste is looked for first, then a bracketed
 * name, which is tried as a key before it is tried as a mouse form, and whatever is left becomes a
 * key through code page 437. Bad input throws KeyScriptError, so a caller gets the events of the
 * whole script or none.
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

// The flag is false where the number is a character's code and true for keys without one. The
// array's size has to match the entries: a spare one would have an empty name and match an empty
// pair of brackets.
constexpr std::array<NamedKey, 27> kNamedKeys = {{
    {"Esc", {false, 27}},  {"Enter", {false, 13}},  {"BS", {false, 8}},       {"Tab", {false, 9}},
    {"lt", {false, '<'}},  {"Del", {true, 83}},     {"Ins", {true, 82}},      {"F1", {true, 59}},
    {"F2", {true, 60}},    {"F3", {true, 61}},      {"F4", {true, 62}},       {"F5", {true, 63}},
    {"F6", {true, 64}},    {"F7", {true, 65}},      {"F8", {true, 66}},       {"F9", {true, 67}},
    {"F10", {true, 68}},   {"Up", {true, 72}},      {"Down", {true, 80}},     {"Left", {true, 75}},
    {"Right", {true, 77}}, {"Home", {true, 71}},    {"End", {true, 79}},      {"PgUp", {true, 73}},
    {"PgDn", {true, 81}},  {"C-Left", {true, 115}}, {"C-Right", {true, 116}},
}};

std::string Ascii(std::u32string_view name) {
    std::string ascii;
    for (char32_t c : name)
        ascii += c < 0x80 ? static_cast<char>(c) : '?';
    return ascii;
}

[[noreturn]] void Unknown(const std::string& ascii) {
    throw KeyScriptError("unknown key name <" + EscapeForMessage(ascii) + "> in key script");
}

// "x,y" of a cell on the screen, counted from 0.
bool ParseCell(std::string_view text, MouseEvent& mouse) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    int values[2] = {0, 0};
    const std::string_view parts[2] = {text.substr(0, comma), text.substr(comma + 1)};
    for (int i = 0; i < 2; ++i) {
        // Three digits at most keep each value under 1000, so the sum below cannot overflow.
        if (parts[i].empty() || parts[i].size() > 3) return false;
        for (char c : parts[i]) {
            if (c < '0' || c > '9') return false;
            values[i] = values[i] * 10 + (c - '0');
        }
    }
    if (values[0] >= kScreenColumns || values[1] >= kScreenRows) return false;
    // Scripts count cells from 0 but the event from 1: "12,0" becomes column 13, row 1. A refused
    // cell leaves the event untouched.
    mouse.column = values[0] + 1;
    mouse.row = values[1] + 1;
    return true;
}

struct MouseWord {
    std::string_view word;
    MouseAction action;
};

constexpr std::array<MouseWord, 3> kMouseWords = {{
    {"Press", MouseAction::Press},
    {"Release", MouseAction::Release},
    {"Drag", MouseAction::Drag},
}};

// The mouse forms; false when `ascii` is none of them (a key name then).
bool AppendMouse(const std::string& ascii, std::vector<InputEvent>& events) {
    const std::size_t space = ascii.find(' ');
    if (space == std::string::npos) return false;
    const std::string_view word = std::string_view(ascii).substr(0, space);
    const std::string_view rest = std::string_view(ascii).substr(space + 1);
    MouseEvent mouse;
    if (word == "Wheel" || word == "S-Wheel") {
        mouse.shift = word == "S-Wheel";
        // Without a second space the substr takes the whole rest and the event keeps its initial
        // cell: "down" alone is valid, "down 12,0" also sets the place.
        const std::size_t at = rest.find(' ');
        const std::string_view way = rest.substr(0, at);
        if (way != "up" && way != "down") Unknown(ascii);
        if (at != std::string_view::npos && !ParseCell(rest.substr(at + 1), mouse)) Unknown(ascii);
        mouse.action = way == "up" ? MouseAction::WheelUp : MouseAction::WheelDown;
        mouse.button = 0;
        events.push_back(InputEvent::Of(mouse));
        return true;
    }
    if (!ParseCell(rest, mouse)) Unknown(ascii);
    if (word == "Click" || word == "DoubleClick") {
        // The press relies on the action a new MouseEvent starts with. A double click makes four
        // events, and only its second press has clicks set to 2, as the release was copied
        // earlier.
        MouseEvent release = mouse;
        release.action = MouseAction::Release;
        events.push_back(InputEvent::Of(mouse));
        events.push_back(InputEvent::Of(release));
        if (word == "DoubleClick") {
            mouse.clicks = 2;
            events.push_back(InputEvent::Of(mouse));
            events.push_back(InputEvent::Of(release));
        }
        return true;
    }
    for (const MouseWord& w : kMouseWords) {
        if (w.word != word) continue;
        mouse.action = w.action;
        events.push_back(InputEvent::Of(mouse));
        return true;
    }
    Unknown(ascii);
}

void AppendNamed(std::u32string_view name, std::vector<InputEvent>& events) {
    const std::string ascii = Ascii(name);
    for (const NamedKey& k : kNamedKeys) {
        if (k.name == ascii) {
            events.push_back(InputEvent::Of(k.key));
            return;
        }
    }
    if (!AppendMouse(ascii, events)) Unknown(ascii);
}

constexpr std::u32string_view kPaste = U"<Paste ";

// The text of <Paste ...> from `at` (its "<"); `end` becomes its ">".
std::string PastedText(const std::u32string& chars, std::size_t at, std::size_t& end) {
    std::string text;
    for (std::size_t i = at + kPaste.size(); i < chars.size(); ++i) {
        char32_t c = chars[i];
        if (c == '>') {
            end = i;
            return text;
        }
        // The character after a backslash is taken here, past the test for the closing bracket, so
        // "a\>b" gives the text "a>b". One other than t or n stands for itself.
        if (c == '\\' && i + 1 < chars.size()) {
            c = chars[++i];
            if (c == 't') c = '\t';
            if (c == 'n') c = '\n';
        }
        AppendUtf8(text, c);
    }
    throw KeyScriptError("unclosed \"<Paste\" in key script");
}

}  // namespace

std::vector<InputEvent> ParseInputScript(std::string_view text) {
    const std::u32string chars = DecodeUtf8(text);
    std::vector<InputEvent> keys;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (c == '\n' || c == '\r') continue;
        // This has to come before the plain bracket case, which would stop at the first ">", even
        // an escaped one.
        if (std::u32string_view(chars).substr(i).starts_with(kPaste)) {
            std::size_t end = i;
            keys.push_back(InputEvent::Pasted(PastedText(chars, i, end)));
            i = end;
            continue;
        }
        if (c == '<') {
            const std::size_t close = chars.find('>', i + 1);
            if (close == std::u32string::npos)
                throw KeyScriptError("unclosed \"<\" in key script (write <lt> for a \"<\")");
            // For "<F2>" at 0, close is 3 and the name is the 2 characters from 1. Setting i to
            // the bracket then lets the loop step past it.
            AppendNamed(std::u32string_view(chars).substr(i + 1, close - i - 1), keys);
            i = close;
            continue;
        }
        const auto byte = UnicodeToCp437(c);
        // Byte 0 is refused like a missing one, so no ordinary key is made with code 0.
        if (!byte || *byte == 0) {
            std::string shown;
            AppendUtf8(shown, c);
            throw KeyScriptError("character " + EscapeForMessage(shown) +
                                 " in key script has no key");
        }
        keys.push_back(InputEvent::Of(KeyEvent{false, *byte}));
    }
    return keys;
}

std::vector<KeyEvent> ParseKeyScript(std::string_view text) {
    std::vector<KeyEvent> keys;
    for (const InputEvent& e : ParseInputScript(text)) {
        if (!e.IsKey()) throw KeyScriptError("the mouse or a paste in a script of keys only");
        keys.push_back(e.key);
    }
    return keys;
}

}  // namespace charvo
