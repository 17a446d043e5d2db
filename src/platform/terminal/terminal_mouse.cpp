#include "platform/terminal/terminal_mouse.h"

namespace charvo::terminal {

namespace {

constexpr char kEsc = '\x1b';
constexpr std::string_view kSgrStart = "\x1b[<";
constexpr std::string_view kX10Start = "\x1b[M";
constexpr std::size_t kX10Length = 6;

// Bit values of the SGR button number.
constexpr int kShiftBit = 4;
constexpr int kMotionBit = 32;
constexpr int kWheelBit = 64;
constexpr int kExtraButtonBit = 128;

bool IsPrefix(std::string_view of, std::string_view rest) {
    return rest.size() < of.size() && of.substr(0, rest.size()) == rest;
}

enum class Found { NotAReport, Unfinished, Dropped, Event };

struct Report {
    Found found = Found::NotAReport;
    std::size_t length = 0;
    MouseEvent mouse{};
};

// What the SGR button number and final byte say, or false for a report the
// program has no use for (other buttons, motion without a button).
bool Describe(int b, bool release, MouseEvent& mouse) {
    mouse.shift = (b & kShiftBit) != 0;
    if ((b & kExtraButtonBit) != 0) return false;
    const int button = b & 3;
    if ((b & kWheelBit) != 0) {
        if ((b & kMotionBit) != 0 || button > 1) return false;
        mouse.action = button == 0 ? MouseAction::WheelUp : MouseAction::WheelDown;
        mouse.button = 0;
        return !release;
    }
    if (button == 3) return false;  // motion with no button held
    mouse.button = button + 1;
    mouse.action = (b & kMotionBit) != 0 ? MouseAction::Drag
                   : release             ? MouseAction::Release
                                         : MouseAction::Press;
    return true;
}

// Three numbers, each of at most four digits, between semicolons.
bool SgrNumbers(std::string_view parameters, int (&numbers)[3]) {
    int count = 0;
    int digits = 0;
    for (const char c : parameters) {
        if (c >= '0' && c <= '9') {
            if (++digits > 4) return false;
            numbers[count] = numbers[count] * 10 + (c - '0');
        } else if (c == ';' && digits > 0 && count < 2) {
            ++count;
            digits = 0;
        } else {
            return false;
        }
    }
    return count == 2 && digits > 0;
}

// A control sequence runs to its final byte (0x40 to 0x7E) through
// parameter and intermediate bytes; any other byte cuts it off there. Only
// one that ends in M or m with three numbers is a report.
Report SgrAt(std::string_view input, std::size_t at) {
    Report r;
    const std::size_t first = at + kSgrStart.size();
    for (std::size_t i = first; i < input.size(); ++i) {
        const auto c = static_cast<unsigned char>(input[i]);
        if (c >= 0x20 && c <= 0x3F) continue;
        r.found = Found::Dropped;
        if (c < 0x40 || c > 0x7E) {
            r.length = i - at;
            return r;
        }
        r.length = i - at + 1;
        int numbers[3] = {0, 0, 0};
        if ((c != 'M' && c != 'm') || !SgrNumbers(input.substr(first, i - first), numbers))
            return r;
        r.mouse.column = numbers[1];
        r.mouse.row = numbers[2];
        const bool onScreen = r.mouse.column >= 1 && r.mouse.column <= kScreenColumns &&
                              r.mouse.row >= 1 && r.mouse.row <= kScreenRows;
        if (onScreen && Describe(numbers[0], c == 'm', r.mouse)) r.found = Found::Event;
        return r;
    }
    r.found = Found::Unfinished;
    r.length = input.size() - at;
    return r;
}

Report ReportAt(std::string_view input, std::size_t at) {
    const std::string_view rest = input.substr(at);
    if (rest.starts_with(kSgrStart)) return SgrAt(input, at);
    if (rest.starts_with(kX10Start)) {
        if (rest.size() >= kX10Length) return {Found::Dropped, kX10Length, {}};
        return {Found::Unfinished, rest.size(), {}};
    }
    if (IsPrefix(kSgrStart, rest) || IsPrefix(kX10Start, rest))
        return {Found::Unfinished, rest.size(), {}};
    return {};
}

}  // namespace

MouseScan ScanMouse(std::string_view input, bool inputEnded) {
    MouseScan scan;
    std::string typed;
    auto flush = [&] {
        if (!typed.empty()) scan.pieces.push_back(InputPiece{false, typed, {}});
        typed.clear();
    };
    std::size_t i = 0;
    while (i < input.size()) {
        const Report r = input[i] == kEsc ? ReportAt(input, i) : Report{};
        if (r.found == Found::NotAReport) {
            typed += input[i++];
            continue;
        }
        if (r.found == Found::Unfinished) {
            // A lone Esc at the end is the Esc key, not the start of a report;
            // Esc and "[" may begin anything, so they stay typed bytes.
            const std::size_t left = input.size() - i;
            if (!inputEnded && left > 1) {
                scan.unfinished = left;
            } else if (left <= 2) {
                typed += input.substr(i);
            }
            break;
        }
        // Typed bytes on either side of a report are pieces of their own,
        // so that nothing reads across it.
        flush();
        if (r.found == Found::Event) scan.pieces.push_back(InputPiece{true, {}, r.mouse});
        i += r.length;
    }
    flush();
    return scan;
}

void ClickCounter::Count(MouseEvent& mouse, std::int64_t nowMs) {
    if (mouse.action != MouseAction::Press) return;
    const bool again = havePress_ && mouse.button == last_.button && mouse.column == last_.column &&
                       mouse.row == last_.row && nowMs - lastMs_ <= kDoubleClickMs &&
                       last_.clicks == 1;
    mouse.clicks = again ? 2 : 1;
    havePress_ = true;
    last_ = mouse;
    lastMs_ = nowMs;
}

}  // namespace charvo::terminal
