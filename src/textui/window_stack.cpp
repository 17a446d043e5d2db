/*
 * Draws framed pop-up windows on the text screen and saves what they cover. OpenWindow turns a
 * position and size into corners for OpenFrame, which stores the screen and cursor in the current
 * level, draws the frame and then makes the next level current. CloseWindow goes back one level
 * through CloseFrame, so windows close in the reverse of the order they opened. Level 1 stands for
 * the bare screen, and InitFrameStack or InitWindows has to fill it in before the first open.
 */
#include "textui/window_stack.h"

#include <algorithm>
#include <string>

#include "textui/text_roles.h"
#include "textui/text_screen.h"

namespace charvo {

namespace {

constexpr int kStyleBars = FrameStyle::kBars;

// Corner and edge characters: top-left, top, top-right, left, right,
// bottom-left, bottom, bottom-right; 0 = the edge is not drawn.
constexpr std::uint8_t kFrameChars[11][8] = {
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
    {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9},
    {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC},
    {0xD5, 0xCD, 0xB8, 0xB3, 0xB3, 0xD4, 0xCD, 0xBE},
    {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB},
    {0xDB, 0xDF, 0xDB, 0xDB, 0xDB, 0xDB, 0xDC, 0xDB},
    {0xDE, 0xDF, 0xDD, 0xDE, 0xDD, 0xDE, 0xDC, 0xDD},
    {0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0},
    {0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1},
    {0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2},
    {0xDB, 0xDB, 0xDB, 0, 0, 0xDB, 0xDB, 0xDB},
};

// Kinds 2 to 11 give the style one lower, so kind 2 is style 1; kind 1 gives the bars style, as
// kind 11 does.
constexpr int kStyleForKind[12] = {0, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// The area left for text. Corners (10,5) and (20,9) give (11,6) to (19,8); bars have no side
// edges, so there the text keeps columns 10 to 20.
TextWindow Interior(const TextWindow& r, int style) {
    if (style == kStyleBars) return {r.x1, r.y1 + 1, r.x2, r.y2 - 1};
    return {r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1};
}

void PutChar(Console& con, std::uint8_t ch, int column, int row, std::uint8_t attr) {
    const char cell[1] = {static_cast<char>(ch)};
    WriteAt(con.screen, std::string_view(cell, 1), column, row, attr);
}

// Shadow cells off the screen are left alone rather than wrapping onto the next row.
void ShadeCell(Console& con, int column, int row) {
    if (column >= 1 && column <= kScreenColumns && row >= 1 && row <= kScreenRows)
        SetCellAttr(con.screen, column, row, AttrOf(TextRole::Shadow));
}

// The shadow falls two columns right and one row down. For (10,5) to (20,9) it shades columns 21
// and 22 in rows 6 to 10, then columns 12 to 20 in row 10.
void DrawShadow(Console& con, const TextWindow& r) {
    for (int y = r.y1 + 1; y <= r.y2 + 1; ++y) {
        ShadeCell(con, r.x2 + 1, y);
        ShadeCell(con, r.x2 + 2, y);
    }
    for (int x = r.x1 + 2; x <= r.x2; ++x)
        ShadeCell(con, x, r.y2 + 1);
}

// Grows the rectangle from the centre, one frame per step, until it is whole.
int DrawExploding(Console& con, const TextWindow& r, std::uint8_t frameAttr, int style) {
    TextWindow step{(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2, (r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2};
    int steps = 0;
    // A side moves two columns or one row per step and then snaps to its target, so step is sure
    // to end equal to r. With x from 10 to 20 the left side goes 15, 13, 11, 10; with y from 5 to
    // 9 the top goes 7, 6, 5 and waits, which makes three steps.
    do {
        step.x1 = step.x1 > r.x1 + 1 ? step.x1 - 2 : r.x1;
        step.y1 = step.y1 > r.y1 ? step.y1 - 1 : r.y1;
        step.x2 = step.x2 < r.x2 - 1 ? step.x2 + 2 : r.x2;
        step.y2 = step.y2 < r.y2 ? step.y2 + 1 : r.y2;
        DrawFrame(con, step, frameAttr, style);
        ++steps;
    } while (!(step == r));
    return steps;
}

}  // namespace

// A kind outside 0 to 11 gets the blank style instead of reading past the table.
int FrameStyleForKind(int frameKind) {
    return frameKind >= 0 && frameKind <= 11 ? kStyleForKind[frameKind] : 0;
}

void InitFrameStack(Console& con, WindowStack& stack, int rows) {
    // The colour text buffer is the only one here, so there is no adapter to detect.
    stack.FrameLevel = 1;
    stack.levels[1].attr = con.ConsoleAttr;
    stack.levels[1].window = TextWindow{1, 1, kScreenColumns, rows};
}

// Forgets open windows without restoring their screens. The shadow and explode settings and the
// refusal counters keep their values.
void InitWindows(Console& con, WindowStack& stack, std::uint8_t attr) {
    InitFrameStack(con, stack, kScreenRows);
    con.ConsoleAttr = attr;
    stack.WindowCount = 0;
}

void DrawFrame(Console& con, const TextWindow& r, std::uint8_t frameAttr, int style) {
    style = std::clamp(style, 0, 10);
    const std::uint8_t* ch = kFrameChars[style];
    PutChar(con, ch[0], r.x1, r.y1, frameAttr);
    PutChar(con, ch[2], r.x2, r.y1, frameAttr);
    PutChar(con, ch[5], r.x1, r.y2, frameAttr);
    PutChar(con, ch[7], r.x2, r.y2, frameAttr);
    for (int x = r.x1 + 1; x <= r.x2 - 1; ++x)
        PutChar(con, ch[1], x, r.y1, frameAttr);
    for (int x = r.x1 + 1; x <= r.x2 - 1; ++x)
        PutChar(con, ch[6], x, r.y2, frameAttr);
    if (style != kStyleBars) {
        for (int y = r.y1 + 1; y <= r.y2 - 1; ++y)
            PutChar(con, ch[3], r.x1, y, frameAttr);
        for (int y = r.y1 + 1; y <= r.y2 - 1; ++y)
            PutChar(con, ch[4], r.x2, y, frameAttr);
    }
    const TextWindow inside = Interior(r, style);
    // A frame too small to have an interior clears nothing.
    if (inside.x1 > inside.x2 || inside.y1 > inside.y2) return;
    // The console stays confined to the interior afterwards, so text written after an open lands
    // inside the frame.
    ConsoleSetWindow(con, inside);
    ConsoleClearWindow(con);
}

void OpenFrame(Console& con, WindowStack& stack, const FrameSpec& frame) {
    const std::uint8_t attr = frame.attr;
    const std::uint8_t frameAttr = frame.frameAttr;
    const int style = frame.style;
    const int level = stack.FrameLevel;
    // Six saved screens are all there is; a seventh open would overwrite memory.
    if (level > kMaxWindows) {
        ++stack.refusedOpens;
        return;
    }
    FrameLevelState& saved = stack.levels[level];
    saved.savedX = ConsoleWhereX(con);
    saved.savedY = ConsoleWhereY(con);
    // Has to be copied before any drawing, because CloseFrame puts this whole screen back.
    saved.savedScreen = con.screen;

    // Rows are clamped to this screen's 25, not to the 50 of a tall text mode.
    const TextWindow rect{std::max(frame.rect.x1, 1), std::max(frame.rect.y1, 1),
                          std::min(frame.rect.x2, kScreenColumns),
                          std::min(frame.rect.y2, kScreenRows)};
    // Set before drawing, since DrawFrame is given just the frame's attribute and clears the
    // interior through the console.
    con.ConsoleAttr = attr;
    if (frame.explode) {
        stack.explodeSteps = DrawExploding(con, rect, frameAttr, style);
    } else {
        DrawFrame(con, rect, frameAttr, style);
        stack.explodeSteps = 1;
    }
    // Written after the frame because it replaces part of the top edge. With x1 at 10, the leading
    // blank is in column 12 and the text starts in column 13.
    if (!frame.title.empty()) {
        const std::string framed = " " + std::string(frame.title.substr(0, kMaxTextLength)) + " ";
        WriteAt(con.screen, framed, rect.x1 + 2, rect.y1, frameAttr);
    }
    if (frame.shadow) DrawShadow(con, rect);

    // The new level records its own window and attribute now, so that closing a window opened
    // above it can bring them back.
    stack.FrameLevel = level + 1;
    stack.levels[level + 1].window = Interior(rect, style);
    stack.levels[level + 1].attr = attr;
}

void CloseFrame(Console& con, WindowStack& stack) {
    if (stack.FrameLevel <= 1) return;
    // The level stepped down to holds the screen and cursor saved when the closing window was
    // opened.
    const int level = --stack.FrameLevel;
    const FrameLevelState& saved = stack.levels[level];
    con.ConsoleAttr = saved.attr;
    con.screen = saved.savedScreen;
    // The saved cursor position is relative to this window, so the window is set first.
    ConsoleSetWindow(con, saved.window);
    ConsoleGoto(con, saved.savedX, saved.savedY);
}

void OpenWindow(Console& con, WindowStack& stack, const WindowSpec& w) {
    // Refusing before WindowCount changes means a refused open must not be paired with a
    // CloseWindow.
    if (stack.WindowCount >= kMaxWindows) {
        ++stack.refusedOpens;
        ConsoleWrite(con, "\a\aToo many Windows!");
        ConsoleWriteLine(con);
        return;
    }
    ++stack.WindowCount;
    con.ConsoleAttr = w.attr;
    OpenFrame(con, stack,
              {.rect = {w.column, w.row, w.column + w.width - 1, w.row + w.height - 1},
               .attr = w.attr,
               .frameAttr = w.frameAttr,
               .style = FrameStyleForKind(w.frameKind),
               .shadow = stack.WindowShadow == 9,
               .explode = stack.WindowExplode != 0,
               .title = w.title});
}

void CloseWindow(Console& con, WindowStack& stack) {
    if (stack.WindowCount == 0) {
        ++stack.refusedCloses;
        ConsoleWrite(con, "\a\aNo Window To Remove!");
        ConsoleWriteLine(con);
        return;
    }
    --stack.WindowCount;
    CloseFrame(con, stack);
}

}  // namespace charvo
