// The one interface between the program and whatever shows its screen: a
// terminal, a window, or memory in a headless run. The program owns the text
// cells; a backend only presents them, reads keys and the mouse, and makes
// sounds.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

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

// What the mouse did, at a text cell (1-based, as TextScreen counts). A
// backend that knows the pixel (the window) gives it on the 640x350 picture,
// else -1. Presses and releases name their button (1 left, 2 middle, 3 right);
// `clicks` is 2 for the second press of a double click.
enum class MouseAction : std::uint8_t { Press, Release, Drag, WheelUp, WheelDown };

struct MouseEvent {
    MouseAction action = MouseAction::Press;
    int button = 1;
    int column = 1;
    int row = 1;
    int pixelX = -1;
    int pixelY = -1;
    int clicks = 1;
    bool shift = false;
    bool operator==(const MouseEvent&) const = default;
};

// One thing the user did: a key, the mouse, or a paste of text (UTF-8, as
// the clipboard or the terminal gave it, control characters and all).
struct InputEvent {
    enum class Kind : std::uint8_t { Key, Mouse, Paste };
    Kind kind = Kind::Key;
    KeyEvent key{};
    MouseEvent mouse{};
    std::string text;

    static InputEvent Of(KeyEvent k) { return InputEvent{Kind::Key, k, {}, {}}; }
    static InputEvent Of(MouseEvent m) { return InputEvent{Kind::Mouse, {}, m, {}}; }
    static InputEvent Pasted(std::string t) {
        return InputEvent{Kind::Paste, {}, {}, std::move(t)};
    }
    bool IsKey() const { return kind == Kind::Key; }
    bool IsMouse() const { return kind == Kind::Mouse; }
    bool operator==(const InputEvent&) const = default;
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
    // Waits for one key or mouse event; the caller has presented the screen
    // just before.
    virtual InputEvent ReadInput() = 0;
    // True when an event can be read without waiting.
    virtual bool InputWaiting() = 0;
    // The speaker: a tone runs until the next Tone or Silence.
    virtual void Tone(int hertz) = 0;
    virtual void Silence() = 0;
    // Waits; headless runs only advance a virtual clock.
    virtual void Delay(int milliseconds) = 0;
};

}  // namespace charvo
