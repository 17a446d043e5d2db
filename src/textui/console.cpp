#include "textui/console.h"

#include <string>

namespace charvo {

namespace {

void PutCell(Console& con, int column, int row, std::uint8_t ch, std::uint8_t attr) {
    const int offset = TextScreen::Offset(column, row);
    con.screen.bytes[offset] = ch;
    con.screen.bytes[offset + 1] = attr;
}

void BlankRow(Console& con, int row) {
    for (int x = con.window.x1; x <= con.window.x2; ++x)
        PutCell(con, x, row, ' ', con.ConsoleAttr);
}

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
    for (int y = row; y < con.window.y2; ++y)
        CopyRow(con, y + 1, y);
    BlankRow(con, con.window.y2);
}

constexpr std::size_t kTranscriptLimit = 4096;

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
        DeleteRow(con, con.window.y1);
    }
}

// The BIOS bell of a written character 7.
void Bell(Console& con) {
    ConsoleTone(con, 800);
    ConsoleDelay(con, 120);
    ConsoleSilence(con);
}

void WriteChar(Console& con, std::uint8_t c) {
    switch (c) {
        case 7:
            Bell(con);
            return;
        case 8:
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
        con.graphics->DrawGlyph(con.cursorX - 1, con.cursorY - 1, c, con.ConsoleAttr & 0x0F);
        if (con.biosTranscript.size() < kTranscriptLimit)
            con.biosTranscript += static_cast<char>(c);
    } else {
        PutCell(con, con.cursorX, con.cursorY, c, con.ConsoleAttr);
    }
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
    con.ConsoleAttr = con.screen.Attr(1, 1) & 0x7F;
    con.cursorStart = 6;
    con.cursorEnd = 7;
    con.pendingScan = -1;
}

void ConsoleSetWindow(Console& con, int x1, int y1, int x2, int y2) {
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
    for (int y = con.window.y2; y > con.cursorY; --y)
        CopyRow(con, y - 1, y);
    BlankRow(con, con.cursorY);
}

void ConsoleDeleteLine(Console& con) {
    DeleteRow(con, con.cursorY);
}

void ConsolePresent(Console& con) {
    if (con.graphics != nullptr) {
        con.display->PresentGraphics(con.graphics->Frame());
        return;
    }
    con.display->Present(con.screen,
                         CursorState{con.cursorX, con.cursorY, con.cursorStart, con.cursorEnd});
}

std::uint8_t ConsoleReadChar(Console& con) {
    if (con.pendingScan >= 0) {
        const auto scan = static_cast<std::uint8_t>(con.pendingScan);
        con.pendingScan = -1;
        return scan;
    }
    ConsolePresent(con);
    const KeyEvent key = con.display->ReadKey();
    if (key.extended) {
        con.pendingScan = key.code;
        return 0;
    }
    return key.code;
}

bool ConsoleKeyWaiting(Console& con) {
    return con.pendingScan >= 0 || con.display->KeyWaiting();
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
