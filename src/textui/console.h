// The console layer under the program: a cursor, a text window, a current
// attribute, writing at the cursor with wrap and scroll, key reading with the
// pending scan code of an extended key, and the speaker. It writes into the
// same TextScreen cells as the screen primitives.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "textui/text_roles.h"

namespace charvo {

// The graphics screen while it is shown, as the console needs it: BIOS
// output draws its characters into it (in 8x14 cells, 0-based), and every
// key wait presents its frame.
class ConsoleGraphics {
  public:
    virtual void DrawGlyph(int column, int row, std::uint8_t ch, int colour) = 0;
    // A line feed on the last row moves the whole picture up one row.
    virtual void ScrollUp() = 0;
    virtual const GraphicsFrame& Frame() const = 0;

  protected:
    ~ConsoleGraphics() = default;
};

// Screen coordinates, 1-based and inclusive.
struct TextWindow {
    int x1 = 1;
    int y1 = 1;
    int x2 = kScreenColumns;
    int y2 = kScreenRows;
    bool operator==(const TextWindow&) const = default;
};

// What a press or a wheel turn means on the screen that is reading keys:
// the keys it stands for, appended to `keys` (none: it means nothing there).
using ClickMeaning = std::function<void(const MouseEvent&, std::vector<KeyEvent>&)>;
// What a paste means there, in keys. Only fields and the data table take a
// paste: anywhere else its letters would be commands, so it means nothing.
using PasteMeaning = std::function<void(std::string_view, std::vector<KeyEvent>&)>;

// A stretch of a row that a click turns into a key for as long as the row
// still shows `text` there: the key legends of the bottom row. A part that
// names no single key takes the click and means nothing.
struct KeyCell {
    int row = 0;
    int column = 0;
    std::string text;
    std::optional<KeyEvent> key;
};

struct Console {
    explicit Console(Display& d) : display(&d) {}

    Display* display;
    TextScreen screen;
    TextWindow window;
    int cursorX = 1;  // absolute screen column
    int cursorY = 1;  // absolute screen row
    std::uint8_t ConsoleAttr = AttrOf(TextRole::Console);
    int cursorStart = 6;
    int cursorEnd = 7;
    int pendingScan = -1;  // second half of an extended key, -1 when none
    bool ConsoleBiosOutput = false;
    // Set while the graphics screen is shown: key waits present its frame, and
    // BIOS output draws characters into it.
    ConsoleGraphics* graphics = nullptr;
    // The meaning of a click on the screen now reading keys (ClickScope).
    const ClickMeaning* clicks = nullptr;
    const PasteMeaning* paste = nullptr;
    std::vector<KeyCell> keyCells;
    // Keys read ahead: those a click or a paste stood for, and those taken
    // from the display while looking whether a key waits.
    struct AheadKey {
        KeyEvent key;
        std::uint32_t paste = 0;  // the paste it came from, 0 for none
    };
    std::deque<AheadKey> readAhead;
    std::uint32_t pastes = 0;
    // While the keys of one paste are read (pasteNow, 0 for none), its first
    // refusal beeps, the rest are silent.
    std::uint32_t pasteNow = 0;
    bool pasteBeeped = false;
    // What BIOS output wrote on the graphics screen, for runs without a screen
    // to show it (bounded; whoever reads it clears it).
    std::string biosTranscript;
};

// The console as it is when the program starts: blank cells in light grey on
// black, cursor at the top left, the current attribute the one under it.
void ConsoleStart(Console& con);

void ConsoleSetWindow(Console& con, int x1, int y1, int x2, int y2);
void ConsoleSetWindow(Console& con, const TextWindow& w);
void ConsoleClearWindow(Console& con);
void ConsoleGoto(Console& con, int x, int y);
int ConsoleWhereX(const Console& con);
int ConsoleWhereY(const Console& con);
void ConsoleWrite(Console& con, std::string_view text);
void ConsoleWrite(Console& con, std::int32_t number);
void ConsoleWriteLine(Console& con);
void ConsoleInsertLine(Console& con);
void ConsoleDeleteLine(Console& con);
std::uint8_t ConsoleReadChar(Console& con);
// The next whole key: mouse events become the keys they mean on the screen
// (the key cells first, then the reading screen's ClickScope); those that
// mean nothing are dropped. Presents the screen before it waits.
KeyEvent ConsoleReadKey(Console& con);
// What a left press or a wheel turn means where it is, in keys.
std::vector<KeyEvent> ClickKeys(const Console& con, const MouseEvent& mouse);
bool ConsoleKeyWaiting(Console& con);
void ConsoleTone(Console& con, int hertz);
void ConsoleSilence(Console& con);
void ConsoleDelay(Console& con, int milliseconds);

// Gives clicks a meaning while a screen reads keys; the one before is back
// when it ends, so a dialog's meaning never outlives it. An empty meaning
// keeps the screens below from taking clicks meant for what is on top.
class ClickScope {
  public:
    ClickScope(Console& con, ClickMeaning meaning, PasteMeaning paste = {})
        : con_(con),
          previous_(con.clicks),
          previousPaste_(con.paste),
          meaning_(std::move(meaning)),
          paste_(std::move(paste)) {
        con_.clicks = &meaning_;
        con_.paste = paste_ ? &paste_ : nullptr;
    }
    ~ClickScope() {
        con_.clicks = previous_;
        con_.paste = previousPaste_;
    }
    ClickScope(const ClickScope&) = delete;
    ClickScope& operator=(const ClickScope&) = delete;

  private:
    Console& con_;
    const ClickMeaning* previous_;
    const PasteMeaning* previousPaste_;
    ClickMeaning meaning_;
    PasteMeaning paste_;
};

// Up and Down for a wheel turn, PgUp and PgDn with Shift; nothing for a press.
void WheelKeys(const MouseEvent& mouse, std::vector<KeyEvent>& keys);

// A click's walk to where it points, one arrow at a time: `steps` presses of
// `more`, or of `less` when steps is negative, added to keys.
void StepKeys(std::vector<KeyEvent>& keys, int steps, std::uint8_t less, std::uint8_t more);

// Pasted text as it is typed: each character its code page 437 key, the
// first line only, and no more than one past the widest field holds. A
// character without one, or a control character, is kept as a key no field
// takes (so that the field refuses it), never as the command its code would
// be.
void TypedPasteKeys(std::string_view text, std::vector<KeyEvent>& keys);

// A key that every field refuses and no screen takes for a command (the
// end-of-file byte, which no slot may hold): what a pasted character without
// a key becomes.
inline constexpr KeyEvent kRefusedKey{false, 0x1A};

// The rows and cells of pasted text, as a spreadsheet copies them: lines,
// split at tabs, or at commas in a line without tabs.
std::vector<std::vector<std::string>> PastedCells(std::string_view text);

// Hands the cells and the cursor to the display; every wait for a key does
// this first.
void ConsolePresent(Console& con);

}  // namespace charvo
