/*
 * Translates between what curses reports and what the program expects: key codes become PC scan
 * codes or CP437 bytes, and PC text colours become curses pairs and attributes. The functions keep
 * no state between calls; their results depend on the arguments and on constant tables. For
 * colours, a mode is chosen first, its pair definitions are listed, and cells are then looked up
 * by pair number. The definitions and the lookups share the same numbering functions, so both must
 * be used with the same mode. Two small helpers clean terminal capability strings and word the
 * notice for a window that is too small.
 */
#include "platform/terminal/terminal_mapping.h"

#include <optional>

#include "platform/cp437.h"

namespace charvo::terminal {

namespace {

// PC scan codes of the extended keys.
constexpr std::uint8_t kScanF1 = 59;
constexpr std::uint8_t kScanHome = 71;
constexpr std::uint8_t kScanUp = 72;
constexpr std::uint8_t kScanPgUp = 73;
constexpr std::uint8_t kScanLeft = 75;
constexpr std::uint8_t kScanRight = 77;
constexpr std::uint8_t kScanEnd = 79;
constexpr std::uint8_t kScanDown = 80;
constexpr std::uint8_t kScanPgDn = 81;
constexpr std::uint8_t kScanIns = 82;
constexpr std::uint8_t kScanDel = 83;
constexpr std::uint8_t kScanShiftTab = 15;
constexpr std::uint8_t kScanCtrlLeft = 115;
constexpr std::uint8_t kScanCtrlRight = 116;

// The flag set to true marks the number as a scan code, so 72 here means Up and not the character
// with byte 72.
MappedKey Extended(std::uint8_t scan) {
    return {KeyKind::Key, KeyEvent{true, scan}};
}
MappedKey Ordinary(std::uint8_t character) {
    return {KeyKind::Key, KeyEvent{false, character}};
}

std::optional<std::uint8_t> FixedScanCode(int code) {
    namespace k = curses_key;
    // F1 to F10 have consecutive codes on both sides, so an offset is enough: F3 gives 59 + 2 =
    // 61. Higher function keys fall outside this range.
    if (code >= k::kF0 + 1 && code <= k::kF0 + 10) {
        return static_cast<std::uint8_t>(kScanF1 + (code - k::kF0 - 1));
    }
    switch (code) {
        case k::kHome:
        case k::kFind:
        case k::kKeypadUpperLeft:
            return kScanHome;
        case k::kUp:
            return kScanUp;
        case k::kPreviousPage:
        case k::kKeypadUpperRight:
            return kScanPgUp;
        case k::kLeft:
            return kScanLeft;
        case k::kRight:
            return kScanRight;
        case k::kEnd:
        case k::kSelect:
        case k::kKeypadLowerLeft:
            return kScanEnd;
        case k::kDown:
            return kScanDown;
        case k::kNextPage:
        case k::kKeypadLowerRight:
            return kScanPgDn;
        case k::kInsertChar:
            return kScanIns;
        case k::kDeleteChar:
            return kScanDel;
        case k::kBackTab:
            return kScanShiftTab;
        default:
            return std::nullopt;
    }
}

constexpr int kLightGrey = 7;

}  // namespace

// Key codes and characters are separate number ranges told apart only by isKeyCode, so the first
// block returns on every path and a key code never reaches the character conversion below.
MappedKey MapTerminalKey(bool isKeyCode, int code, const DynamicKeys& dynamic) {
    if (isKeyCode) {
        if (code == curses_key::kResize) return {KeyKind::Resize, {}};
        if (code == curses_key::kEnter) return Ordinary(13);
        if (code == curses_key::kBackspace) return Ordinary(8);
        // Checked before the fixed codes: a terminal may report its own codes.
        if (code > 0 && code == dynamic.ctrlLeft) return Extended(kScanCtrlLeft);
        // The test for a positive code keeps a zero or negative entry in dynamic from matching
        // anything.
        if (code > 0 && code == dynamic.ctrlRight) return Extended(kScanCtrlRight);
        if (auto scan = FixedScanCode(code)) return Extended(*scan);
        return {KeyKind::Ignored, {}};
    }
    // The keyboard sends LF or CR for Enter and DEL or BS for Backspace,
    // depending on the terminal; the program knows only CR and BS.
    if (code == 10 || code == 13) return Ordinary(13);
    if (code == 127 || code == 8) return Ordinary(8);
    if (code < 0) return {KeyKind::NoByte, {}};
    // Control characters other than the four handled above also come through here; a character
    // without a CP437 byte is reported as NoByte, unlike an unknown key code, which is Ignored.
    if (auto byte = UnicodeToCp437(static_cast<char32_t>(code))) return Ordinary(*byte);
    return {KeyKind::NoByte, {}};
}

ColorMode ChooseColorMode(bool hasColors, int colors, int colorPairs) {
    if (!hasColors) return ColorMode::Monochrome;
    // Pairs run from 1 to 1 + 15 + 16 * 7 = 128, so at least 129 must exist, counting pair 0. A
    // terminal with 16 colours but only 64 pairs drops to the 8-colour mode.
    if (colors >= 16 && colorPairs > 128) return ColorMode::Sixteen;
    if (colors >= 8 && colorPairs >= 64) return ColorMode::Eight;
    return ColorMode::Monochrome;
}

int TerminalColor(int pcColor) {
    // Bits 0 and 2 (blue and red) trade places; the intensity bit stays.
    const int low = pcColor & 7;
    // Blue 1 becomes 4 and cyan 3 becomes 6, while green 2 stays. Bright red 12 has low bits 4,
    // which become 1, and with the intensity bit gives 9.
    const int swapped = ((low & 1) << 2) | (low & 2) | ((low & 4) >> 2);
    return (pcColor & 8) | swapped;
}

namespace {

// In the 8-colour mode a pair is foreground + 8 x background, except that
// light grey on black takes pair 0 (the terminal's own default pair) and
// black on black takes the free number 7.
int EightColorPair(int foreground, int background) {
    // The formula gives light grey on black 7 and black on black 0. Swapping these two keeps the
    // numbers one-to-one within 0 to 63.
    const int pair = foreground + 8 * background;
    if (pair == kLightGrey) return 0;
    if (pair == 0) return kLightGrey;
    return pair;
}

// Starts at 1 so that no combination lands on pair 0, the terminal's default pair.
int SixteenColorPair(int foreground, int background) {
    return 1 + foreground + 16 * background;
}

}  // namespace

std::vector<PairDefinition> PairDefinitions(ColorMode mode) {
    std::vector<PairDefinition> pairs;
    if (mode == ColorMode::Sixteen) {
        for (int bg = 0; bg < 8; ++bg) {
            for (int fg = 0; fg < 16; ++fg) {
                pairs.push_back({SixteenColorPair(fg, bg), TerminalColor(fg), TerminalColor(bg)});
            }
        }
    } else if (mode == ColorMode::Eight) {
        for (int bg = 0; bg < 8; ++bg) {
            for (int fg = 0; fg < 8; ++fg) {
                const int pair = EightColorPair(fg, bg);
                // Pair 0 is left to the terminal, so this mode yields 63 definitions for 64
                // combinations.
                if (pair != 0) pairs.push_back({pair, TerminalColor(fg), TerminalColor(bg)});
            }
        }
    }
    return pairs;
}

// Splits a PC text attribute: bits 0-3 foreground, 4-6 background, 7 blink. For 0x1E, yellow on
// blue, the 16-colour mode gives pair 1 + 14 + 16 = 31; the 8-colour mode gives pair 6 + 8 = 14
// with bold.
CellLook LookForAttr(std::uint8_t attr, ColorMode mode) {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    CellLook look;
    look.blink = (attr & 0x80) != 0;
    switch (mode) {
        case ColorMode::Sixteen:
            look.pair = SixteenColorPair(fg, bg);
            break;
        case ColorMode::Eight:
            look.pair = EightColorPair(fg & 7, bg);
            // Only eight foregrounds have pairs here, so bold carries the intensity that the mask
            // removed.
            look.bold = fg >= 8;
            break;
        // Attribute 0x70 is reversed for its light background and 0x20 for black text on green;
        // 0x1E is only bold.
        case ColorMode::Monochrome:
            // Light backgrounds (legend, menus) and dark-on-coloured text
            // stand out in reverse; bright text in bold.
            look.reverse = bg == kLightGrey || (bg != 0 && (fg & 7) == 0);
            look.bold = fg >= 8;
            break;
    }
    return look;
}

bool HasBrightBackgrounds(ColorMode mode, int colorPairs) {
    // The highest bright pair is 1 + 15 + 16 * 15 = 256, so 257 pairs are needed, counting pair 0.
    return mode == ColorMode::Sixteen && colorPairs > SixteenColorPair(15, 15);
}

std::vector<PairDefinition> BrightBackgroundPairs() {
    std::vector<PairDefinition> pairs;
    // Continues the numbering where the 16-colour definitions end: the first pair here is 1 + 16 *
    // 8 = 129.
    for (int bg = 8; bg < 16; ++bg) {
        for (int fg = 0; fg < 16; ++fg) {
            pairs.push_back({SixteenColorPair(fg, bg), TerminalColor(fg), TerminalColor(bg)});
        }
    }
    return pairs;
}

CellLook LookForColours(int foreground, int background, ColorMode mode, bool brightBackgrounds) {
    if (brightBackgrounds && mode == ColorMode::Sixteen) {
        return CellLook{SixteenColorPair(foreground & 15, background & 15), false, false, false};
    }
    // Without bright backgrounds the background loses its intensity, so 12 shows as 4. The mask
    // also keeps that bit out of bit 7, where it would turn on blinking.
    return LookForAttr(static_cast<std::uint8_t>((foreground & 15) | ((background & 7) << 4)),
                       mode);
}

// Removes the delay marks of terminfo strings, which would otherwise be printed as text: "ab$<5>c"
// becomes "abc". A "$<" without a closing ">" is kept as it stands.
std::string StripPadding(std::string_view capability) {
    std::string out;
    for (std::size_t i = 0; i < capability.size(); ++i) {
        if (capability[i] == '$' && i + 1 < capability.size() && capability[i + 1] == '<') {
            const std::size_t close = capability.find('>', i + 2);
            if (close != std::string_view::npos) {
                // Stops on the ">" itself; the loop's increment then steps past it.
                i = close;
                continue;
            }
        }
        out += capability[i];
    }
    return out;
}

std::string SizeNotice(int columns, int rows) {
    return "Charvo needs a terminal of at least 80x25 - please enlarge this window (now " +
           std::to_string(columns) + "x" + std::to_string(rows) +
           "), or start it with --window. q or Esc quits.";
}

}  // namespace charvo::terminal
