// What a terminal says about itself when asked, and how its answers are told
// apart from the keys typed at the same time. Pure functions on bytes, so
// they can be tested (and fed anything) without a terminal.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace charvo::terminal {

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// Everything the terminal answered; what it did not answer stays 0 or false.
struct TerminalAnswers {
    bool primaryAttributes = false;  // the DA1 answer came (the last one asked)
    std::vector<int> attributes;     // its numbers, the terminal's class first
    bool sixel = false;              // attribute 4 from a VT200-class terminal or later
    int colourRegisters = 0;         // XTSMGRAPHICS: sixel colour registers
    PixelSize sixelLimit;            // XTSMGRAPHICS: the largest sixel image it shows
    bool kitty = false;              // our kitty graphics query was answered OK
    PixelSize cell;                  // CSI 16 t: one cell in pixels
    PixelSize textArea;              // CSI 14 t: the text area in pixels
};

// The id of the kitty query's 1x1 test image; the answer names it.
inline constexpr int kKittyQueryId = 31;

// The questions, to be written in one piece. Primary device attributes go
// last: every terminal answers them, and answers come in the order asked, so
// that answer ends the exchange. `askKitty` is false for terminals known to
// print the kitty query's text instead of ignoring it (the Linux console).
std::string CapabilityQueries(bool askKitty);

struct AnswerScan {
    TerminalAnswers answers;
    std::string typed;           // every byte that belongs to no answer, in order
    std::size_t unfinished = 0;  // bytes at the end that may begin an answer
};

// Splits what the terminal sent into its answers and typed bytes. A sequence
// cut off at the end counts as `unfinished` (in neither part) unless `inputEnded`:
// then one that only an answer can begin with is dropped and any other goes
// to the typed bytes. Scanning a longer input again gives the same result for
// the part seen before.
AnswerScan ScanAnswers(std::string_view input, bool inputEnded);

// One key as the key reader delivers it: a key code of the terminal's key
// table (isKeyCode) or a Unicode character; -1 for a byte that is not UTF-8.
struct TypedKey {
    bool isKeyCode = false;
    int code = 0;
    bool operator==(const TypedKey&) const = default;
};

// What the terminal's key table makes of a byte sequence: a key code when it
// is a key or begins with one, -1 when it begins a longer sequence of the
// table, 0 when it is none (as ncurses' key_defined answers).
using KeyTable = std::function<int(std::string_view)>;

// Bytes typed during the exchange as the keys the key reader would have made
// of them: the first sequence the key table completes, else one character.
std::vector<TypedKey> DecodeTypedBytes(std::string_view typed, const KeyTable& table);

}  // namespace charvo::terminal
