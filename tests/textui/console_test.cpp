/*
 * Drives the text console through its calls and reads the results back from `con` and the headless
 * display. Window corners, `con.cursorX` and `con.cursorY` are screen positions counted from 1,
 * while ConsoleGoto, ConsoleWhereX and ConsoleWhereY count from the window's own top left cell.
 * Writing, scrolling, line moves and clearing stay inside the window and fill freed cells with
 * `con.ConsoleAttr`.
 */
#include "textui/console.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_display.h"
#include "support/console_fixture.h"
#include "support/headless_run.h"
#include "textui/text_screen.h"

namespace charvo {
namespace {

class ConsoleTest : public test::ConsoleFixture {};

TEST_F(ConsoleTest, StartsOnBlankScreenWithAttributeUnderCursor) {
    EXPECT_EQ(con.ConsoleAttr, 0x07);
    EXPECT_EQ(con.window, (TextWindow{1, 1, 80, 25}));
    EXPECT_EQ(Text(1, 1, 80), std::string(80, ' '));
}

TEST_F(ConsoleTest, SetWindowIgnoresInvalidRectangles) {
    ConsoleSetWindow(con, 10, 5, 40, 12);
    ASSERT_EQ(con.window, (TextWindow{10, 5, 40, 12}));
    const TextWindow bad[] = {{20, 5, 10, 12}, {10, 12, 40, 5}, {0, 5, 40, 12},
                              {10, 0, 40, 12}, {10, 5, 81, 12}, {10, 5, 40, 26}};
    // In turn: left past right, top past bottom, column 0, row 0, column 81, row 26. A refused
    // call keeps the whole earlier window; nothing is clamped.
    for (const TextWindow& w : bad) {
        ConsoleSetWindow(con, w);
        EXPECT_EQ(con.window, (TextWindow{10, 5, 40, 12}));
    }
}

TEST_F(ConsoleTest, GotoCountsInsideWindowAndIgnoresOutside) {
    ConsoleSetWindow(con, 10, 5, 40, 12);
    // Window column 3 is screen column 10 + 3 - 1 = 12, and window row 2 is screen row 5 + 2 - 1 =
    // 6.
    ConsoleGoto(con, 3, 2);
    EXPECT_EQ(con.cursorX, 12);
    EXPECT_EQ(con.cursorY, 6);
    ConsoleGoto(con, 32, 1);  // one past the right edge
    ConsoleGoto(con, 1, 9);   // one past the bottom
    ConsoleGoto(con, 0, 1);
    EXPECT_EQ(ConsoleWhereX(con), 3);
    EXPECT_EQ(ConsoleWhereY(con), 2);
}

TEST_F(ConsoleTest, WriteWrapsAtRightEdgeAndScrollsAtBottom) {
    ConsoleSetWindow(con, 5, 2, 8, 3);  // 4 columns, 2 rows
    con.ConsoleAttr = 0x1E;
    ConsoleWrite(con, "abcdefghij");
    // "abcd" scrolled off, "efgh" moved up, "ij" on the last row.
    EXPECT_EQ(Text(5, 2, 4), "efgh");
    EXPECT_EQ(Text(5, 3, 4), "ij  ");
    // Column 8 is a blank left by the scroll, so this is the attribute given to the freed row.
    EXPECT_EQ(con.screen.Attr(8, 3), 0x1E);
    EXPECT_EQ(Text(4, 2, 1), " ");  // outside the window untouched
    EXPECT_EQ(ConsoleWhereX(con), 3);
    EXPECT_EQ(ConsoleWhereY(con), 2);
}

TEST_F(ConsoleTest, ControlCharactersMoveTheCursor) {
    ConsoleSetWindow(con, 5, 2, 20, 6);
    ConsoleWrite(con, "abc\rX");
    EXPECT_EQ(Text(5, 2, 3), "Xbc");
    ConsoleWrite(con, "\b\bY");
    EXPECT_EQ(Text(5, 2, 3), "Ybc");  // backspace stops at the left edge
    // A line feed keeps the column: Y left the cursor in window column 2, so Z lands in screen
    // column 6.
    ConsoleWrite(con, "\nZ");
    EXPECT_EQ(Text(6, 3, 1), "Z");
    ConsoleWrite(con, "\a");
    ASSERT_FALSE(display.Tones().empty());
    EXPECT_GT(display.Tones().front().hertz, 0);
    EXPECT_EQ(display.Tones().back().hertz, 0);
    EXPECT_EQ(Text(7, 3, 1), " ");  // the bell is not written
}

TEST_F(ConsoleTest, WriteLineAndNumbers) {
    ConsoleSetWindow(con, 5, 2, 20, 3);
    ConsoleWrite(con, std::int32_t{-42});
    ConsoleWriteLine(con);
    ConsoleWrite(con, "x");
    EXPECT_EQ(Text(5, 2, 3), "-42");
    EXPECT_EQ(Text(5, 3, 1), "x");
    ConsoleWriteLine(con);  // at the bottom: scrolls
    EXPECT_EQ(Text(5, 2, 1), "x");
    EXPECT_EQ(ConsoleWhereY(con), 2);
}

TEST_F(ConsoleTest, InsertAndDeleteLineStayInsideWindow) {
    for (int r = 1; r <= 5; ++r)
        WriteAt(con.screen, std::string(10, static_cast<char>('0' + r)), 1, r, 0x07);
    ConsoleSetWindow(con, 3, 2, 6, 4);
    con.ConsoleAttr = 0x2F;
    ConsoleGoto(con, 1, 2);  // screen row 3
    // Columns 3 to 6 of row 3 move to row 4, whose own part is lost, not pushed into row 5. The
    // delete further down therefore brings the 3s back but leaves a blank where the 4s were.
    ConsoleInsertLine(con);
    EXPECT_EQ(Text(1, 2, 10), "2222222222");
    EXPECT_EQ(Text(1, 3, 10), "33    3333");
    EXPECT_EQ(con.screen.Attr(3, 3), 0x2F);
    EXPECT_EQ(Text(1, 4, 10), "4433334444");
    EXPECT_EQ(Text(1, 5, 10), "5555555555");  // below the window
    ConsoleDeleteLine(con);
    EXPECT_EQ(Text(1, 3, 10), "3333333333");
    EXPECT_EQ(Text(1, 4, 10), "44    4444");
}

TEST_F(ConsoleTest, ClearWindowUsesCurrentAttribute) {
    ConsoleSetWindow(con, 2, 2, 3, 3);
    con.ConsoleAttr = 0x60;
    // The window is two cells wide, so z wraps to the second row and the cursor has to come home
    // from there.
    ConsoleWrite(con, "xyz");
    ConsoleClearWindow(con);
    EXPECT_EQ(Text(2, 2, 2), "  ");
    EXPECT_EQ(con.screen.Attr(3, 3), 0x60);
    EXPECT_EQ(con.screen.Attr(4, 3), 0x07);
    EXPECT_EQ(ConsoleWhereX(con), 1);
    EXPECT_EQ(ConsoleWhereY(con), 1);
}

TEST_F(ConsoleTest, DelayAdvancesVirtualClockOnly) {
    ConsoleDelay(con, 400);
    EXPECT_EQ(display.ClockMs(), 400);
}

}  // namespace
}  // namespace charvo
