/*
 * Scrolls through the document's slots as numbered lines in a framed window, by key or mouse
 * wheel, until Esc. A single number, the count of lines above the window, is all the scrolling
 * state: MovedTop proposes a new one, the loop clamps it, and DrawViewerLines repaints the sixteen
 * rows from it.
 */
#include "entry/save_order_viewer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "document/chart_document.h"
#include "textui/text_roles.h"
#include "textui/text_screen.h"
#include "textui/text_ui.h"
#include "textui/window_stack.h"

namespace charvo {

namespace {

constexpr int kVisibleLines = 16;
constexpr int kLastTop = kStoreLines - kVisibleLines;  // 869
constexpr std::uint8_t kViewerAttr = AttrOf(TextRole::Viewer);
constexpr std::uint8_t kFrameAttr = AttrOf(TextRole::ViewerFrame);

void DrawViewerLines(TextScreen& s, const ChartDocument& doc, int top) {
    for (int j = 1; j <= kVisibleLines; ++j) {
        const int k = top + j;
        const int row = j + 4;
        WriteNumberAt(s, k, 3, 10, row, kViewerAttr);
        // The blanks go down first, or a shorter text would leave the tail of the line shown here
        // before the scroll. They begin at column 15, where the text starts after the two
        // characters of ". ".
        WriteAt(s, std::string(40, ' '), 15, row, kViewerAttr);
        WriteAt(s, ". " + std::string(StoreText(doc, k)), 13, row, kViewerAttr);
    }
}

// The result may lie outside the list, such as -1 for Up at the top or 880 for PgDn at 864; the
// caller must clamp it.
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

void SaveOrderViewer(TextUi p, const ChartDocument& doc) {
    Console& con = p.console;
    OpenFrame(con, p.windows,
              {.rect = {9, 4, 58, 21},
               .attr = kViewerAttr,
               .frameAttr = kFrameAttr,
               .style = FrameStyle::kDouble,
               .shadow = true,
               .explode = true,
               .title = "DATA - (Save File Format)"});
    WriteAt(con.screen, " Use \x18/\x19/PgUp/PgDn to scroll ", 11, 21, kFrameAttr);
    WriteAt(con.screen, " Esc to Exit ", 43, 21, kFrameAttr);
    int top = 0;
    const ClickScope clicks(
        con, [](const MouseEvent& mouse, std::vector<KeyEvent>& keys) { WheelKeys(mouse, keys); });
    for (;;) {
        DrawViewerLines(con.screen, doc, top);
        const KeyEvent key = ReadKeyEvent(con);
        if (key.extended) {
            top = std::clamp(MovedTop(top, key.code), 0, kLastTop);
        } else if (key.code == Key::Esc) {
            break;
        }
    }
    CloseFrame(con, p.windows);
}

}  // namespace charvo
