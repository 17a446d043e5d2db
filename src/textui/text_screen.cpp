/*
 * Draws text, numbers and fills into the console's cells, and handles the cursor shape, the beep
 * and key waits. Functions taking a Console first turn an attribute code into a byte; the cell
 * writes then end in WriteAt or SetCellAttr, which do the bounds check.
 */
#include "textui/text_screen.h"

#include <algorithm>

#include "textui/text_roles.h"

namespace charvo {

namespace {

constexpr int kCellCount = kScreenColumns * kScreenRows;

// Knows only AttrCurrent; AttrHighlight would be cast to 0xFE, so WriteText handles that code
// before calling this.
std::uint8_t ResolveAttr(const Console& con, int attrOrCode) {
    if (attrOrCode == AttrCurrent) return con.ConsoleAttr;
    return static_cast<std::uint8_t>(attrOrCode);
}

}  // namespace

void WriteAt(TextScreen& screen, std::string_view text, int column, int row, std::uint8_t attr) {
    text = text.substr(0, std::min<std::size_t>(text.size(), kMaxTextLength));
    // Cells run on from one row into the next; whatever falls off the screen is dropped.
    int cell = (row - 1) * kScreenColumns + (column - 1);
    // "ABC" at column 79 of row 1 takes cells 78, 79 and 80, so C lands in column 1 of row 2.
    // Characters before cell 0 still advance the position.
    for (char c : text) {
        if (cell >= 0 && cell < kCellCount) {
            screen.bytes[cell * 2] = static_cast<std::uint8_t>(c);
            screen.bytes[cell * 2 + 1] = attr;
        }
        ++cell;
    }
}

void SetCellAttr(TextScreen& screen, int column, int row, std::uint8_t attr) {
    const int cell = (row - 1) * kScreenColumns + (column - 1);
    if (cell >= 0 && cell < kCellCount) screen.bytes[cell * 2 + 1] = attr;
}

std::string NumberText(std::int32_t value) {
    return std::to_string(value);
}

void WriteNumberAt(TextScreen& screen, std::int32_t value, int width, int column, int row,
                   std::uint8_t attr) {
    std::string text = NumberText(value);
    // Width is a minimum: 7 in width 3 becomes two spaces and 7, while 1234 keeps all four digits.
    // The signed comparison keeps a negative width from padding.
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
    WriteAt(screen, text, column, row, attr);
}

void WriteText(Console& con, int row, int column, int attrOrCode, std::string_view text) {
    std::uint8_t attr;
    if (attrOrCode == AttrHighlight) {
        // The hot letter of a pull-down's item turns blue, elsewhere brighter.
        const int add = con.ConsoleAttr == AttrOf(TextRole::TopMenu) ? 5 : 12;
        // 0x74 becomes 0x79, and 0x20 becomes 0x2C. The background survives only while the sum
        // stays within the low four bits.
        attr = static_cast<std::uint8_t>(con.ConsoleAttr + add);
    } else {
        attr = ResolveAttr(con, attrOrCode);
    }
    WriteAt(con.screen, text, column, row, attr);
}

void FillBlock(Console& con, int row, int column, int height, int width, int attrOrCode, char ch) {
    const std::uint8_t attr = ResolveAttr(con, attrOrCode);
    const char cell[1] = {ch};
    for (int r = row; r < row + height; ++r)
        for (int c = column; c < column + width; ++c)
            WriteAt(con.screen, std::string_view(cell, 1), c, r, attr);
}

void FillAttr(Console& con, int row, int column, int height, int width, int attrOrCode) {
    const std::uint8_t attr = ResolveAttr(con, attrOrCode);
    for (int r = row; r < row + height; ++r)
        for (int c = column; c < column + width; ++c)
            SetCellAttr(con.screen, c, r, attr);
}

void GotoScreen(Console& con, int row, int column) {
    // The full-screen window stays set afterwards. ConsoleGoto takes the column first, the reverse
    // of this function's order.
    ConsoleSetWindow(con, 1, 1, kScreenColumns, kScreenRows);
    ConsoleGoto(con, column, row);
}

std::uint8_t MakeAttr(int foreground, int background) {
    // The mask drops the blink bit: 15 on 12 gives 0xCF, stored as 0x4F.
    return static_cast<std::uint8_t>((foreground + background * 16) & 0x7F);
}

void SetCursorShape(Console& con, int startLine, int endLine) {
    con.cursorStart = startLine;
    con.cursorEnd = endLine;
}

void HideCursor(Console& con) {
    // Bit 5 of the start line is the BIOS way to switch the cursor off.
    SetCursorShape(con, 0x20, 0);
}
void ShowCursor(Console& con) {
    SetCursorShape(con, 6, 7);
}

void SetCursorVisible(Console& con, int flag) {
    if (flag == 1) {
        ShowCursor(con);
    } else {
        HideCursor(con);
    }
}

void Beep(Console& con) {
    // Without this check a long refused paste would spend 50 ms of delays on each refusal.
    if (con.pasteNow != 0) {
        if (con.pasteBeeped) return;
        con.pasteBeeped = true;
    }
    ConsoleTone(con, 2000);
    ConsoleDelay(con, 25);
    ConsoleTone(con, 1000);
    ConsoleDelay(con, 25);
    ConsoleSilence(con);
}

void WaitAnyKey(Console& con) {
    // The BIOS read-key service takes a whole key, both halves of an extended
    // one; a press of any button is a key here too.
    if (!con.readAhead.empty()) {
        // One entry holds a whole key, so a single pop never leaves half of an extended key
        // behind.
        con.readAhead.pop_front();
        return;
    }
    ConsolePresent(con);
    for (;;) {
        // Mouse events other than a press are read and dropped, and the wait goes on.
        const InputEvent event = con.display->ReadInput();
        if (event.IsKey() || (event.IsMouse() && event.mouse.action == MouseAction::Press)) return;
    }
}

KeyEvent ReadKeyEvent(Console& con) {
    const std::uint8_t c = ConsoleReadChar(con);
    // Up arrives as 0, then 72, and becomes {true, 72}. A 0 with nothing waiting is returned as a
    // plain key instead of blocking on a second read.
    if (c == 0 && ConsoleKeyWaiting(con)) return KeyEvent{true, ConsoleReadChar(con)};
    return KeyEvent{false, c};
}

}  // namespace charvo
