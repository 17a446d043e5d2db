// The one interface between the program and whatever shows its screen: a
// terminal, a window, or memory in a headless run. The program owns the text
// cells; a backend only presents them, reads keys and makes sounds.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>

#include "platform/graphics_frame.h"

namespace charvo {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

// The 80x25 screen as the PC text buffer holds it: per cell a code page 437
// character byte followed by its attribute byte, row-major, 4000 bytes.
struct TextScreen {
    std::array<std::uint8_t, kScreenColumns * kScreenRows * 2> bytes{};

    static constexpr int Offset(int column, int row) {
        return (row - 1) * kScreenColumns * 2 + (column - 1) * 2;
    }
    std::uint8_t Char(int column, int row) const { return bytes[Offset(column, row)]; }
    std::uint8_t Attr(int column, int row) const { return bytes[Offset(column, row) + 1]; }
    bool operator==(const TextScreen&) const = default;
};

// An ordinary key carries its character; an extended key its scan code.
struct KeyEvent {
    bool extended = false;
    std::uint8_t code = 0;
    bool operator==(const KeyEvent&) const = default;
};

// Hardware cursor: position on the whole screen and its scan-line shape.
// A start line with bit 5 set hides the cursor, as on the PC adapter.
struct CursorState {
    int column = 1;
    int row = 1;
    int startLine = 6;
    int endLine = 7;
    bool Visible() const { return (startLine & 0x20) == 0; }
    bool operator==(const CursorState&) const = default;
};

// Thrown by a backend when there will never be another key (the key script
// of a headless run is used up, or the terminal went away).
struct NoMoreKeys : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Display {
  public:
    virtual ~Display() = default;
    // Shows the given cells and cursor as the current text screen.
    virtual void Present(const TextScreen& screen, const CursorState& cursor) = 0;
    // Shows the graphics screen; the next Present returns to the text screen.
    virtual void PresentGraphics(const GraphicsFrame& frame) = 0;
    // Waits for one key; the caller has presented the screen just before.
    virtual KeyEvent ReadKey() = 0;
    // True when a key can be read without waiting.
    virtual bool KeyWaiting() = 0;
    // The speaker: a tone runs until the next Tone or Silence.
    virtual void Tone(int hertz) = 0;
    virtual void Silence() = 0;
    // Waits; headless runs only advance a virtual clock.
    virtual void Delay(int milliseconds) = 0;
};

}  // namespace charvo
