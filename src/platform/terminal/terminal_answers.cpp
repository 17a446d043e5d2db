#include "platform/terminal/terminal_answers.h"

#include <algorithm>

namespace charvo::terminal {

namespace {

constexpr char kEsc = '\033';
// Answers are short; anything longer is not one of them, and a terminal (or
// a stream of garbage) cannot make the scanner hold back input for ever.
constexpr std::size_t kLongestCsi = 64;
// A report (a private marker, a kitty answer, a DCS or OSC string) may be
// long, a 10 KB attributes answer say; it is still dropped as an answer,
// never typed, up to this length.
constexpr std::size_t kLongestReport = 16 * 1024;
constexpr std::size_t kLongestKey = 32;
constexpr int kLargestNumber = 1'000'000;
constexpr int kSixelAttribute = 4;
constexpr int kFirstVt200Class = 62;

// "a;b;c" as numbers; an empty or non-numeric field counts as 0.
std::vector<int> Numbers(std::string_view text) {
    std::vector<int> numbers;
    int value = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ';') {
            numbers.push_back(value);
            value = 0;
        } else if (text[i] >= '0' && text[i] <= '9') {
            value = std::min(kLargestNumber, value * 10 + (text[i] - '0'));
        }
    }
    return numbers;
}

void TakePrimaryAttributes(std::string_view numbers, TerminalAnswers& answers) {
    answers.primaryAttributes = true;
    answers.attributes = Numbers(numbers);
    // In a VT100-class answer ("?1;2c") the numbers after the first are
    // option bits, and a VT132 says "?4;6c": only from VT200 on is 4 sixel.
    const std::vector<int>& a = answers.attributes;
    answers.sixel = a.size() > 1 && a[0] >= kFirstVt200Class &&
                    std::find(a.begin() + 1, a.end(), kSixelAttribute) != a.end();
}

// XTSMGRAPHICS: "item;status;values"; status 0 is success.
void TakeGraphicsAttributes(std::string_view numbers, TerminalAnswers& answers) {
    const std::vector<int> n = Numbers(numbers);
    if (n.size() < 3 || n[1] != 0) return;
    if (n[0] == 1) answers.colourRegisters = n[2];
    if (n[0] == 2 && n.size() >= 4) answers.sixelLimit = {n[2], n[3]};
}

// Window reports: "4;height;width" for the text area, "6;height;width" for a cell.
void TakeWindowReport(std::string_view numbers, TerminalAnswers& answers) {
    const std::vector<int> n = Numbers(numbers);
    if (n.size() != 3) return;
    if (n[0] == 4) answers.textArea = {n[2], n[1]};
    if (n[0] == 6) answers.cell = {n[2], n[1]};
}

// "Gi=31;OK": the control keys, then the message.
void TakeKittyAnswer(std::string_view content, TerminalAnswers& answers) {
    const std::size_t semicolon = content.find(';');
    const std::string_view control = content.substr(1, semicolon - 1);
    const std::string_view message =
        semicolon == std::string_view::npos ? std::string_view() : content.substr(semicolon + 1);
    std::size_t start = 0;
    while (start <= control.size()) {
        const std::size_t comma = std::min(control.find(',', start), control.size());
        const std::string_view pair = control.substr(start, comma - start);
        if (pair.substr(0, 2) == "i=" &&
            Numbers(pair.substr(2)) == std::vector<int>{kKittyQueryId}) {
            answers.kitty = answers.kitty || message.substr(0, 2) == "OK";
        }
        start = comma + 1;
    }
}

enum class Kind {
    Typed,       // not an answer: its bytes are typed
    Answer,      // an answer, taken and dropped
    Unfinished,  // cut off by the end of the input
};

struct Sequence {
    Kind kind = Kind::Typed;
    std::size_t length = 0;
    bool onlyAnAnswer = false;  // for Unfinished: no key begins like this
};

// A control sequence "ESC [ params intermediates final" at `start`.
Sequence ControlSequence(std::string_view in, std::size_t start, TerminalAnswers& answers) {
    std::size_t i = start + 2;
    const std::size_t paramsStart = i;
    while (i < in.size() && in[i] >= 0x30 && in[i] <= 0x3F)
        ++i;
    const std::size_t paramsEnd = i;
    while (i < in.size() && in[i] >= 0x20 && in[i] <= 0x2F)
        ++i;
    const std::string_view params = in.substr(paramsStart, paramsEnd - paramsStart);
    const bool privateMarker =
        !params.empty() && (params[0] == '?' || params[0] == '>' || params[0] == '=');
    if (i - start > (privateMarker ? kLongestReport : kLongestCsi)) return {Kind::Typed, 1};
    if (i == in.size()) return {Kind::Unfinished, i - start, privateMarker};
    const char last = in[i];
    if (last < 0x40 || last > 0x7E) return {Kind::Typed, 1};
    const std::size_t length = i + 1 - start;
    const bool noIntermediates = i == paramsEnd;
    // Keys never carry a private marker: a sequence with one is a report.
    if (privateMarker) {
        if (params[0] == '?' && noIntermediates && last == 'c') {
            TakePrimaryAttributes(params.substr(1), answers);
        } else if (params[0] == '?' && noIntermediates && last == 'S') {
            TakeGraphicsAttributes(params.substr(1), answers);
        }
        return {Kind::Answer, length};
    }
    if (last == 't' && noIntermediates) {
        TakeWindowReport(params, answers);
        return {Kind::Answer, length};
    }
    return {Kind::Typed, length};
}

// An application program command "ESC _ ... ESC \" at `start`: how kitty
// answers. One that is not kitty's may be Alt+_ and what followed it.
Sequence ProgramCommand(std::string_view in, std::size_t start, TerminalAnswers& answers) {
    const bool kittyForm = in.size() > start + 2 && in[start + 2] == 'G';
    const std::size_t end = in.find(kEsc, start + 2);
    if (end == std::string_view::npos || end + 1 == in.size()) {
        if (in.size() - start > kLongestReport) return {Kind::Typed, 1};
        return {Kind::Unfinished, in.size() - start, kittyForm};
    }
    if (end - start > kLongestReport || !kittyForm) return {Kind::Typed, 1};
    if (in[end + 1] != '\\') return {Kind::Answer, end - start};  // cut short by a new sequence
    TakeKittyAnswer(in.substr(start + 2, end - start - 2), answers);
    return {Kind::Answer, end + 2 - start};
}

// A device control or operating system string, "ESC P ... ESC \\" or
// "ESC ] ... BEL": answers to nothing we asked, dropped once they end. Until
// then it may be Alt+P or Alt+] and what followed.
Sequence ControlString(std::string_view in, std::size_t start) {
    const bool osc = in[start + 1] == ']';
    for (std::size_t i = start + 2; i < in.size() && i - start <= kLongestReport; ++i) {
        if (osc && in[i] == '\a') return {Kind::Answer, i + 1 - start};
        if (in[i] != kEsc) continue;
        if (i + 1 == in.size()) return {Kind::Unfinished, in.size() - start, false};
        if (in[i + 1] == '\\') return {Kind::Answer, i + 2 - start};
        return {Kind::Typed, 1};  // a new sequence before any end: no string
    }
    if (in.size() - start > kLongestReport) return {Kind::Typed, 1};
    return {Kind::Unfinished, in.size() - start, false};
}

Sequence SequenceAt(std::string_view in, std::size_t start, TerminalAnswers& answers) {
    if (start + 1 == in.size()) return {Kind::Unfinished, 1, false};
    if (in[start + 1] == '[') return ControlSequence(in, start, answers);
    if (in[start + 1] == '_') return ProgramCommand(in, start, answers);
    if (in[start + 1] == 'P' || in[start + 1] == ']') return ControlString(in, start);
    return {Kind::Typed, 1};
}

}  // namespace

std::string CapabilityQueries(bool askKitty) {
    std::string queries;
    if (askKitty) {
        // A 1x1 RGB image with the query action: kitty answers, stores nothing.
        queries += "\033_Gi=" + std::to_string(kKittyQueryId) + ",s=1,v=1,a=q,t=d,f=24;AAAA\033\\";
    }
    queries += "\033[?1;1;0S";  // XTSMGRAPHICS: read the number of colour registers
    queries += "\033[?2;1;0S";  // and the largest sixel image
    queries += "\033[14t";      // the text area in pixels
    queries += "\033[16t";      // one cell in pixels
    queries += "\033[c";        // primary device attributes
    return queries;
}

AnswerScan ScanAnswers(std::string_view input, bool inputEnded) {
    AnswerScan scan;
    std::size_t i = 0;
    while (i < input.size()) {
        if (input[i] != kEsc) {
            scan.typed += input[i++];
            continue;
        }
        const Sequence found = SequenceAt(input, i, scan.answers);
        if (found.kind == Kind::Unfinished) {
            if (!inputEnded) {
                scan.unfinished = input.size() - i;
            } else if (!found.onlyAnAnswer) {
                scan.typed.append(input.substr(i));
            }
            break;
        }
        if (found.kind == Kind::Typed) scan.typed.append(input.substr(i, found.length));
        i += found.length;
    }
    return scan;
}

namespace {

// One UTF-8 character at `at`: its code point (-1 when the bytes are not
// UTF-8) and how many bytes it takes.
std::pair<int, std::size_t> Utf8At(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) return {lead, 1};
    const std::size_t length = lead >= 0xF0 && lead < 0xF5   ? 4
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                                                             : 0;
    if (length == 0 || at + length > bytes.size()) return {-1, 1};
    int code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[at + k]);
        if ((next & 0xC0) != 0x80) return {-1, 1};
        code = (code << 6) | (next & 0x3F);
    }
    const int smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {-1, 1};
    return {code, length};
}

}  // namespace

std::vector<TypedKey> DecodeTypedBytes(std::string_view typed, const KeyTable& table) {
    std::vector<TypedKey> keys;
    std::size_t i = 0;
    while (i < typed.size()) {
        // The first length the table completes: ncurses' table also calls
        // any longer sequence that begins with a key by that key's code.
        std::size_t matched = 0;
        int matchedCode = 0;
        for (std::size_t length = 1; length <= kLongestKey && i + length <= typed.size();
             ++length) {
            const int code = table(typed.substr(i, length));
            if (code == 0) break;
            if (code > 0) {
                matched = length;
                matchedCode = code;
                break;
            }
        }
        if (matched > 0) {
            keys.push_back({true, matchedCode});
            i += matched;
            continue;
        }
        const auto [code, length] = Utf8At(typed, i);
        keys.push_back({false, code});
        i += length;
    }
    return keys;
}

}  // namespace charvo::terminal
