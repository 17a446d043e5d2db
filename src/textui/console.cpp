/*
 * Holds the text console: characters go into a buffer of cells inside a window, or as glyphs onto
 * the graphics screen while a chart is shown, and events from the display come back as keys. Text
 * written to the buffer reaches the display only through ConsolePresent, which ConsoleReadKey
 * calls when it is about to wait. Keys, clicks and pastes all pass through one queue, readAhead,
 * so they are handed out in the order they arrived. The stored cursor and window count from 1 in
 * screen coordinates; ConsoleGoto and the two Where functions translate to and from positions
 * within the window.
 */
#include "textui/console.h"

#include <string>

#include "platform/cp437.h"
#include "textui/text_screen.h"

namespace charvo {

namespace {

// A cell is two bytes, the character and then its attribute. The position is not checked here, so
// callers must pass one on the screen.
void PutCell(Console& con, int column, int row, std::uint8_t ch, std::uint8_t attr) {
    const int offset = TextScreen::Offset(column, row);
    con.screen.bytes[offset] = ch;
    con.screen.bytes[offset + 1] = attr;
}

void BlankRow(Console& con, int row) {
    for (int x = con.window.x1; x <= con.window.x2; ++x)
        PutCell(con, x, row, ' ', con.ConsoleAttr);
}

// Only the window's columns are copied, so text to its left and right stays put when the window
// scrolls.
void CopyRow(Console& con, int from, int to) {
    for (int x = con.window.x1; x <= con.window.x2; ++x) {
        const int src = TextScreen::Offset(x, from);
        const int dst = TextScreen::Offset(x, to);
        con.screen.bytes[dst] = con.screen.bytes[src];
        con.screen.bytes[dst + 1] = con.screen.bytes[src + 1];
    }
}

// Removes `row` from the window; the rows below move up, a blank enters at the bottom.
void DeleteRow(Console& con, int row) {
    // Going downwards, each row is read before it is overwritten. When `row` is the last one
    // nothing is copied and it is simply blanked.
    for (int y = row; y < con.window.y2; ++y)
        CopyRow(con, y + 1, y);
    BlankRow(con, con.window.y2);
}

// Bounds the transcript of text written on the graphics screen; beyond it characters are still
// drawn but no longer recorded.
constexpr std::size_t kTranscriptLimit = 4096;

// Moves down one row and keeps the column. In the transcript a line end becomes a single space,
// never at the start and never after another space, so that words on neighbouring lines do not run
// together.
void LineFeed(Console& con) {
    if (con.ConsoleBiosOutput && con.graphics != nullptr && !con.biosTranscript.empty() &&
        con.biosTranscript.back() != ' ' && con.biosTranscript.size() < kTranscriptLimit)
        con.biosTranscript += ' ';
    if (con.cursorY < con.window.y2) {
        ++con.cursorY;
    } else if (con.ConsoleBiosOutput && con.graphics != nullptr) {
        // On the graphics screen the messages scroll as text does.
        con.graphics->ScrollUp();
    } else {
        // Dropping the top row scrolls the window, and the cursor stays on the bottom row.
        DeleteRow(con, con.window.y1);
    }
}

// The BIOS bell of a written character 7.
void Bell(Console& con) {
    ConsoleTone(con, 800);
    ConsoleDelay(con, 120);
    ConsoleSilence(con);
}

// Codes 7, 8, 10 and 13 act and return before anything is drawn, recorded or advanced; any other
// code is a glyph, even one below 32.
void WriteChar(Console& con, std::uint8_t c) {
    switch (c) {
        case 7:
            Bell(con);
            return;
        case 8:
            // A backspace only moves the cursor: the character stays, and the window's left edge
            // stops it.
            if (con.cursorX > con.window.x1) --con.cursorX;
            return;
        case 10:
            LineFeed(con);
            return;
        case 13:
            con.cursorX = con.window.x1;
            return;
        default:
            break;
    }
    if (con.ConsoleBiosOutput && con.graphics != nullptr) {
        // The graphics screen counts columns and rows from 0. It gets just the low four bits of
        // the attribute, the foreground: 0x1F gives colour 15.
        con.graphics->DrawGlyph(con.cursorX - 1, con.cursorY - 1, c, con.ConsoleAttr & 0x0F);
        if (con.biosTranscript.size() < kTranscriptLimit)
            con.biosTranscript += static_cast<char>(c);
    } else {
        PutCell(con, con.cursorX, con.cursorY, c, con.ConsoleAttr);
    }
    // The wrap comes at once, not with the next character: in a window ending at column 80 a
    // character written there leaves the cursor at the left edge one row down. Filling the bottom
    // right cell therefore scrolls the window.
    if (++con.cursorX > con.window.x2) {
        con.cursorX = con.window.x1;
        LineFeed(con);
    }
}

}  // namespace

void ConsoleStart(Console& con) {
    for (int i = 0; i < kScreenColumns * kScreenRows; ++i) {
        con.screen.bytes[i * 2] = ' ';
        con.screen.bytes[i * 2 + 1] = AttrOf(TextRole::Console);
    }
    con.window = TextWindow{};
    con.cursorX = 1;
    con.cursorY = 1;
    // The mask drops the top bit, which in a text attribute means blinking.
    con.ConsoleAttr = con.screen.Attr(1, 1) & 0x7F;
    con.cursorStart = 6;
    con.cursorEnd = 7;
    // -1 means that no second half of an extended key is owed to ConsoleReadChar.
    con.pendingScan = -1;
}

void ConsoleSetWindow(Console& con, int x1, int y1, int x2, int y2) {
    // An impossible window is ignored as a whole, leaving the old window and cursor in force; a
    // window of a single cell is allowed.
    if (x1 > x2 || y1 > y2 || x1 < 1 || y1 < 1 || x2 > kScreenColumns || y2 > kScreenRows) return;
    con.window = TextWindow{x1, y1, x2, y2};
    con.cursorX = x1;
    con.cursorY = y1;
}

void ConsoleSetWindow(Console& con, const TextWindow& w) {
    ConsoleSetWindow(con, w.x1, w.y1, w.x2, w.y2);
}

void ConsoleClearWindow(Console& con) {
    for (int y = con.window.y1; y <= con.window.y2; ++y)
        BlankRow(con, y);
    con.cursorX = con.window.x1;
    con.cursorY = con.window.y1;
}

// Takes a position within the window: with the left edge at 10, x = 3 is screen column 12. A
// position outside the window leaves the cursor where it was.
void ConsoleGoto(Console& con, int x, int y) {
    const int column = con.window.x1 + x - 1;
    const int row = con.window.y1 + y - 1;
    if (x < 1 || y < 1 || column > con.window.x2 || row > con.window.y2) return;
    con.cursorX = column;
    con.cursorY = row;
}

int ConsoleWhereX(const Console& con) {
    return con.cursorX - con.window.x1 + 1;
}
int ConsoleWhereY(const Console& con) {
    return con.cursorY - con.window.y1 + 1;
}

void ConsoleWrite(Console& con, std::string_view text) {
    for (char c : text)
        WriteChar(con, static_cast<std::uint8_t>(c));
}

void ConsoleWrite(Console& con, std::int32_t number) {
    ConsoleWrite(con, std::to_string(number));
}

void ConsoleWriteLine(Console& con) {
    con.cursorX = con.window.x1;
    LineFeed(con);
}

void ConsoleInsertLine(Console& con) {
    // Rows are moved from the bottom up, so that none is overwritten before it has been copied;
    // the window's last row is lost.
    for (int y = con.window.y2; y > con.cursorY; --y)
        CopyRow(con, y - 1, y);
    BlankRow(con, con.cursorY);
}

void ConsoleDeleteLine(Console& con) {
    DeleteRow(con, con.cursorY);
}

void ConsolePresent(Console& con) {
    // While a graphics screen is attached its frame is shown instead of the cells, and no text
    // cursor is sent.
    if (con.graphics != nullptr) {
        con.display->PresentGraphics(con.graphics->Frame());
        return;
    }
    con.display->Present(con.screen,
                         CursorState{con.cursorX, con.cursorY, con.cursorStart, con.cursorEnd});
}

namespace {

// A key cell counts only while its text is still on the screen, so a legend that has been
// overwritten no longer answers to clicks.
bool CellsShow(const TextScreen& screen, const KeyCell& cell) {
    for (std::size_t i = 0; i < cell.text.size(); ++i) {
        const int column = cell.column + static_cast<int>(i);
        if (column > kScreenColumns) return false;
        if (screen.Char(column, cell.row) != static_cast<std::uint8_t>(cell.text[i])) return false;
    }
    return true;
}

bool Meant(const MouseEvent& mouse) {
    const bool wheel =
        mouse.action == MouseAction::WheelUp || mouse.action == MouseAction::WheelDown;
    return wheel || (mouse.action == MouseAction::Press && mouse.button == 1);
}

// Takes one event from the display: a key goes to the read-ahead as it is,
// the mouse as the keys it means.
void TakeEvent(Console& con) {
    const InputEvent event = con.display->ReadInput();
    if (event.IsKey()) {
        con.readAhead.push_back({event.key});
        return;
    }
    if (event.kind == InputEvent::Kind::Paste) {
        std::vector<KeyEvent> keys;
        // Without a paste handler the text is dropped. The paste is numbered all the same, and its
        // keys carry that number so that ConsoleReadKey can tell one paste from the next.
        if (con.paste != nullptr) (*con.paste)(event.text, keys);
        ++con.pastes;
        for (const KeyEvent& key : keys)
            con.readAhead.push_back({key, con.pastes});
        return;
    }
    for (const KeyEvent& key : ClickKeys(con, event.mouse))
        con.readAhead.push_back({key});
}

}  // namespace

// Key cells come before the click handler: text of two characters at column 5 answers at columns 5
// and 6. The wheel skips the cells and goes straight to the handler.
std::vector<KeyEvent> ClickKeys(const Console& con, const MouseEvent& mouse) {
    std::vector<KeyEvent> keys;
    if (!Meant(mouse)) return keys;
    if (mouse.action == MouseAction::Press) {
        for (const KeyCell& cell : con.keyCells) {
            const int length = static_cast<int>(cell.text.size());
            if (mouse.row == cell.row && mouse.column >= cell.column &&
                mouse.column < cell.column + length && CellsShow(con.screen, cell)) {
                // A cell without a key still swallows the click, which then does not reach the
                // handler.
                if (cell.key) keys.push_back(*cell.key);
                return keys;
            }
        }
    }
    if (con.clicks != nullptr && *con.clicks) (*con.clicks)(mouse, keys);
    return keys;
}

void WheelKeys(const MouseEvent& mouse, std::vector<KeyEvent>& keys) {
    if (mouse.action == MouseAction::WheelUp)
        keys.push_back(KeyEvent{true, mouse.shift ? Scan::PgUp : Scan::Up});
    if (mouse.action == MouseAction::WheelDown)
        keys.push_back(KeyEvent{true, mouse.shift ? Scan::PgDn : Scan::Down});
}

void StepKeys(std::vector<KeyEvent>& keys, int steps, std::uint8_t less, std::uint8_t more) {
    // The sign picks the key and the size the count: -3 gives three presses of `less`, 0 gives
    // none.
    for (int i = 0; i < (steps < 0 ? -steps : steps); ++i)
        keys.push_back(KeyEvent{true, steps < 0 ? less : more});
}

void TypedPasteKeys(std::string_view text, std::vector<KeyEvent>& keys) {
    std::size_t typed = 0;
    for (const char32_t c : DecodeUtf8(text)) {
        // Only the first line is typed, and at most one key more than kMaxTextLength.
        if (c == '\r' || c == '\n' || ++typed > kMaxTextLength + 1) return;
        // Control characters, and those with no code page 437 byte, become kRefusedKey, so a
        // pasted Esc or tab cannot act as the key of that name.
        const auto byte = c < 0x20 || c == 0x7F ? std::nullopt : UnicodeToCp437(c);
        keys.push_back(byte && *byte != 0 ? KeyEvent{false, *byte} : kRefusedKey);
    }
}

std::vector<std::vector<std::string>> PastedCells(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // The separator is chosen for each line, and a tab beats a comma: "1,5", a tab and "2"
        // make the two cells "1,5" and "2".
        const char separator = line.find('\t') != std::string_view::npos ? '\t' : ',';
        std::vector<std::string> cells;
        std::size_t from = 0;
        for (;;) {
            const std::size_t at = line.find(separator, from);
            // At the last cell `at` is npos; the count is then larger than what remains, and
            // substr stops at the end of the line.
            cells.emplace_back(line.substr(from, at - from));
            if (at == std::string_view::npos) break;
            from = at + 1;
        }
        rows.push_back(std::move(cells));
        // A CR LF line end is one.
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    return rows;
}

KeyEvent ConsoleReadKey(Console& con) {
    // The screen is sent only when the queue is empty, so a run of pasted keys is worked off
    // without a redraw before each one.
    if (con.readAhead.empty()) ConsolePresent(con);
    // One event may yield no key at all, such as a click on nothing, hence the loop.
    while (con.readAhead.empty())
        TakeEvent(con);
    const Console::AheadKey ahead = con.readAhead.front();
    con.readAhead.pop_front();
    // Moving to another paste, or between pasted and typed keys, clears pasteBeeped; within one
    // paste it keeps its value.
    if (ahead.paste != con.pasteNow) con.pasteBeeped = false;
    con.pasteNow = ahead.paste;
    return ahead.key;
}

// Hands out an extended key in two calls, first 0 and then its scan code. A caller that gets 0
// must call again, or the code is left for the next reader of characters.
std::uint8_t ConsoleReadChar(Console& con) {
    if (con.pendingScan >= 0) {
        const auto scan = static_cast<std::uint8_t>(con.pendingScan);
        con.pendingScan = -1;
        return scan;
    }
    const KeyEvent key = ConsoleReadKey(con);
    if (key.extended) {
        con.pendingScan = key.code;
        return 0;
    }
    return key.code;
}

bool ConsoleKeyWaiting(Console& con) {
    if (con.pendingScan >= 0) return true;
    // Events that mean no key are used up here, so that a mere mouse movement is not reported as a
    // key. It stops as soon as the display has nothing more, and so does not wait for the user.
    while (con.readAhead.empty() && con.display->InputWaiting())
        TakeEvent(con);
    return !con.readAhead.empty();
}

void ConsoleTone(Console& con, int hertz) {
    con.display->Tone(hertz);
}

void ConsoleSilence(Console& con) {
    con.display->Silence();
}

void ConsoleDelay(Console& con, int milliseconds) {
    con.display->Delay(milliseconds);
}

}  // namespace charvo
