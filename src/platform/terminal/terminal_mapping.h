// The pure rules of the terminal backend, kept apart from ncurses so they can
// be tested without a terminal: how a PC attribute becomes a colour pair and
// video attributes, and how ncurses key codes become PC keys. Codes here are
// plain ints; terminal_display.cpp checks them against <curses.h>.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"

namespace charvo::terminal {

// The ncurses key codes (from <curses.h>, a fixed part of its interface).
namespace curses_key {
inline constexpr int kCodeYes = 0400;
inline constexpr int kDown = 0402;
inline constexpr int kUp = 0403;
inline constexpr int kLeft = 0404;
inline constexpr int kRight = 0405;
inline constexpr int kHome = 0406;
inline constexpr int kBackspace = 0407;
inline constexpr int kF0 = 0410;
inline constexpr int kDeleteChar = 0512;
inline constexpr int kInsertChar = 0513;
inline constexpr int kNextPage = 0522;
inline constexpr int kPreviousPage = 0523;
inline constexpr int kEnter = 0527;
inline constexpr int kKeypadUpperLeft = 0534;
inline constexpr int kKeypadUpperRight = 0535;
inline constexpr int kKeypadLowerLeft = 0537;
inline constexpr int kKeypadLowerRight = 0540;
inline constexpr int kBackTab = 0541;
inline constexpr int kEnd = 0550;
inline constexpr int kFind = 0552;    // where Home is on a VT220 keyboard
inline constexpr int kSelect = 0601;  // where End is
inline constexpr int kResize = 0632;
}  // namespace curses_key

// Key codes that differ between terminal types and are looked up at start.
struct DynamicKeys {
    int ctrlLeft = -1;
    int ctrlRight = -1;
};

enum class KeyKind {
    Key,      // `event` is the PC key
    Resize,   // the terminal changed size
    NoByte,   // a character the PC keyboard cannot type (no code page 437 byte)
    Ignored,  // a function key the program has no use for
};

struct MappedKey {
    KeyKind kind = KeyKind::Ignored;
    KeyEvent event{};
};

// One result of get_wch: `isKeyCode` when it returned KEY_CODE_YES, then
// `code` is a KEY_ value; otherwise `code` is the Unicode character.
MappedKey MapTerminalKey(bool isKeyCode, int code, const DynamicKeys& dynamic);

// How colours can be shown on this terminal.
enum class ColorMode {
    Monochrome,  // no usable colours: reverse and bold only
    Eight,       // 8 colours, 64 pairs: bright foregrounds through bold
    Sixteen,     // 16 colours and more than 128 pairs
};

ColorMode ChooseColorMode(bool hasColors, int colors, int colorPairs);

// The terminal (ANSI) colour number for a PC colour 0-15: the PC counts
// blue as 1 and red as 4, ANSI the other way round.
int TerminalColor(int pcColor);

struct PairDefinition {
    int pair;
    int foreground;  // terminal colour numbers
    int background;
};

// The colour pairs to define with init_pair. In the 8-colour mode pair 0,
// which cannot be redefined, is taken to be light grey on black.
std::vector<PairDefinition> PairDefinitions(ColorMode mode);

// How one cell attribute is drawn.
struct CellLook {
    int pair = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};

CellLook LookForAttr(std::uint8_t attr, ColorMode mode);

// Chart symbols may also sit on the bright backgrounds 8-15, which a text
// attribute never asks for (its bit 7 is blink). They get pairs of their own
// where the terminal has 16 colours and pairs to spare.
bool HasBrightBackgrounds(ColorMode mode, int colorPairs);
std::vector<PairDefinition> BrightBackgroundPairs();

// How a chart symbol in PC colours is drawn. Without bright backgrounds a
// background 8-15 is shown as its dark half.
CellLook LookForColours(int foreground, int background, ColorMode mode, bool brightBackgrounds);

// A terminfo string without its "$<...>" padding, so that it can be written
// straight to the terminal from a signal handler.
std::string StripPadding(std::string_view capability);

// The notice shown while the terminal is smaller than the 80x25 screen.
std::string SizeNotice(int columns, int rows);

}  // namespace charvo::terminal
