#include "entry/save_order_viewer.h"

#include <algorithm>
#include <string>

#include "shell/program.h"
#include "textui/text_screen.h"
#include "textui/window_stack.h"

namespace charvo {

namespace {

constexpr int kVisibleLines = 16;
constexpr int kLastTop = kStoreLines - kVisibleLines;  // 869
constexpr std::uint8_t kViewerAttr = 0x20;

void DrawViewerLines(Program& p, int top) {
    TextScreen& s = p.console.screen;
    for (int j = 1; j <= kVisibleLines; ++j) {
        const int k = top + j;
        const int row = j + 4;
        WriteNumberAt(s, k, 3, 10, row, kViewerAttr);
        WriteAt(s, std::string(40, ' '), 15, row, kViewerAttr);
        WriteAt(s, ". " + std::string(StoreText(p.doc, k)), 13, row, kViewerAttr);
    }
}

int MovedTop(int top, std::uint8_t scan) {
    switch (scan) {
        case Scan::Down:
            return top + 1;
        case Scan::Up:
            return top - 1;
        case Scan::PgDn:
            return top + kVisibleLines;
        case Scan::PgUp:
            return top - kVisibleLines;
        case Scan::Home:
            return 0;
        case Scan::End:
            return kLastTop;
        default:
            return top;
    }
}

}  // namespace

void SaveOrderViewer(Program& p) {
    Console& con = p.console;
    OpenFrame(con, p.windows, 9, 4, 58, 21, 0x20, 0x70, 2, 1, 1, "DATA - (Save File Format)");
    WriteAt(con.screen, " Use \x18/\x19/PgUp/PgDn to scroll ", 11, 21, 0x70);
    WriteAt(con.screen, " Esc to Exit ", 43, 21, 0x70);
    int top = 0;
    for (;;) {
        DrawViewerLines(p, top);
        const std::uint8_t c = ConsoleReadChar(con);
        if (c == 0) {
            top = std::clamp(MovedTop(top, ConsoleReadChar(con)), 0, kLastTop);
        } else if (c == Key::Esc) {
            break;
        }
    }
    CloseFrame(con, p.windows);
}

}  // namespace charvo
