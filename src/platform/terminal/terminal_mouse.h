// The terminal's mouse reports, told apart from typed bytes: pure functions
// on bytes, so that any input, cut or malformed, can be tested without a
// terminal. Reports are asked for in the SGR form (CSI < b ; x ; y M or m);
// the older X10 form (CSI M and three bytes) is recognised only to be dropped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"

namespace charvo::terminal {

// Switches the reports on: button presses and releases, motion while a
// button is held, the wheel, all in the SGR form; and off again.
inline constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
inline constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// Bracketed paste: pasted text comes between kPasteStart and kPasteEnd, so
// that it is told from typing (its line ends and tabs are no keys).
inline constexpr std::string_view kPasteOn = "\x1b[?2004h";
inline constexpr std::string_view kPasteOff = "\x1b[?2004l";
inline constexpr std::string_view kPasteStart = "\x1b[200~";
inline constexpr std::string_view kPasteEnd = "\x1b[201~";
// The most of one paste that is kept; the rest is read and dropped.
inline constexpr std::size_t kLongestPaste = 1 << 20;

// One piece of what the terminal sent, in order: typed bytes (as they
// stand between reports), or a mouse event on the program's screen.
struct InputPiece {
    bool isMouse = false;
    std::string typed;
    MouseEvent mouse{};
    bool operator==(const InputPiece&) const = default;
};

struct MouseScan {
    std::vector<InputPiece> pieces;
    // Bytes at the end that may begin a report: wait for the rest.
    std::size_t unfinished = 0;
};

// Splits `input` into typed bytes and mouse events. A report that is
// malformed, or cut off when `inputEnded`, is dropped whole: none of its
// bytes becomes a key. So are reports of the X10 form, of buttons the program
// has no use for, and of cells past the 80x25 screen.
MouseScan ScanMouse(std::string_view input, bool inputEnded);

// Terminals report no double clicks: a second press of the same button on
// the same cell soon after the first is one (its `clicks` becomes 2).
class ClickCounter {
  public:
    static constexpr std::int64_t kDoubleClickMs = 400;
    void Count(MouseEvent& mouse, std::int64_t nowMs);

  private:
    bool havePress_ = false;
    MouseEvent last_{};
    std::int64_t lastMs_ = 0;
};

}  // namespace charvo::terminal
