/*
 * Checks the calls that write to the 80 by 25 screen without regard to the console window, then
 * the beep and the reading of keys. WriteAt and WriteNumberAt work on a bare TextScreen and take
 * the column before the row. WriteText, FillBlock, FillAttr and GotoScreen work on the console and
 * take the row first. Key tests hand the display its keys up front, and reading past the last one
 * throws NoMoreKeys.
 */
#include "textui/text_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_display.h"
#include "support/console_fixture.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

class TextScreenTest : public test::ConsoleFixture {};

TEST_F(TextScreenTest, WriteAtStoresCharacterAndAttributeAtDocumentedOffset) {
    WriteAt(con.screen, "AB", 3, 2, 0x1E);
    // A cell is two bytes, character then attribute, and a row is 160 bytes. Column 3 of row 2
    // thus starts at (2 - 1) * 160 + (3 - 1) * 2 = 164.
    EXPECT_EQ(con.screen.bytes[160 + 4], 'A');
    EXPECT_EQ(con.screen.bytes[160 + 5], 0x1E);
    EXPECT_EQ(con.screen.bytes[160 + 6], 'B');
    EXPECT_EQ(con.screen.bytes[160 + 7], 0x1E);
}

TEST_F(TextScreenTest, EmptyTextWritesNothing) {
    const TextScreen before = con.screen;
    WriteAt(con.screen, "", 10, 10, 0x4F);
    EXPECT_EQ(con.screen, before);
}

TEST_F(TextScreenTest, LongTextIsCutTo80Characters) {
    // Text that passes column 80 runs on into the next row, so without the cut the five y's would
    // show in row 6.
    WriteAt(con.screen, std::string(80, 'x') + "yyyyy", 1, 5, 0x1F);
    EXPECT_EQ(Text(1, 5, 80), std::string(80, 'x'));
    EXPECT_EQ(Text(1, 6, 5), "     ");
    EXPECT_EQ(con.screen.Attr(1, 6), 0x07);
}

TEST_F(TextScreenTest, TextPastColumn80ContinuesOnNextRow) {
    WriteAt(con.screen, "0123456789", 75, 3, 0x1F);
    EXPECT_EQ(Text(75, 3, 6), "012345");
    EXPECT_EQ(Text(1, 4, 4), "6789");
    EXPECT_EQ(Text(5, 4, 1), " ");
}

TEST_F(TextScreenTest, TextOnLastRowStopsAtLastCell) {
    const TextScreen before = con.screen;
    WriteAt(con.screen, "0123456789", 78, 25, 0x1F);
    EXPECT_EQ(Text(78, 25, 3), "012");
    // Nothing else changed: nothing wrapped to the top of the screen.
    TextScreen expected = before;
    WriteAt(expected, "012", 78, 25, 0x1F);
    EXPECT_EQ(con.screen, expected);
}

TEST_F(TextScreenTest, WriteNumberAtPadsToWidthAndGrowsWhenNeeded) {
    // The arguments after the number are width, column and row. The width is a minimum: 123 in a
    // width of 2 keeps its three digits.
    WriteNumberAt(con.screen, 7, 2, 1, 1, 0x1F);
    EXPECT_EQ(Text(1, 1, 2), " 7");
    WriteNumberAt(con.screen, 123, 2, 1, 2, 0x1F);
    EXPECT_EQ(Text(1, 2, 3), "123");
    WriteNumberAt(con.screen, -45, 5, 1, 3, 0x1F);
    EXPECT_EQ(Text(1, 3, 5), "  -45");
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is
    // applied only after the literal has its type.
    EXPECT_EQ(NumberText(-2147483647 - 1), "-2147483648");
}

TEST_F(TextScreenTest, WriteTextResolvesAttributeCodes) {
    struct Case {
        std::uint8_t consoleAttr;
        int code;
        std::uint8_t expected;
    };
    // AttrHighlight is worked out from the console attribute: 0x1E and 0xF8 each go up by 12, the
    // second wrapping within the byte to 0x04, while 0x74 goes up by 5. AttrCurrent takes the
    // console attribute as it is, and a plain value such as 0x4F stands for itself.
    const Case cases[] = {
        {0x74, AttrHighlight, 0x79}, {0x1E, AttrHighlight, 0x2A}, {0xF8, AttrHighlight, 0x04},
        {0x1E, AttrCurrent, 0x1E},   {0x1E, 0x4F, 0x4F},
    };
    for (const Case& c : cases) {
        con.ConsoleAttr = c.consoleAttr;
        WriteText(con, 7, 2, c.code, "Hi");
        EXPECT_EQ(con.screen.Attr(2, 7), c.expected) << "console attr " << int(c.consoleAttr);
        EXPECT_EQ(Text(2, 7, 2), "Hi");
    }
}

TEST_F(TextScreenTest, FillBlockAndFillAttrCoverTheRectangleOnly) {
    con.ConsoleAttr = 0x30;
    // Row 2, column 3, two rows high, four columns wide: rows 2 to 3, columns 3 to 6. The loops
    // also look at the cells around it.
    FillBlock(con, 2, 3, 2, 4, AttrCurrent, '#');
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 8; ++c) {
            const bool inside = r >= 2 && r <= 3 && c >= 3 && c <= 6;
            EXPECT_EQ(con.screen.Char(c, r), inside ? '#' : ' ') << c << "," << r;
            EXPECT_EQ(con.screen.Attr(c, r), inside ? 0x30 : 0x07) << c << "," << r;
        }
    FillAttr(con, 3, 4, 1, 2, 0x4F);
    EXPECT_EQ(con.screen.Attr(4, 3), 0x4F);
    EXPECT_EQ(con.screen.Char(4, 3), '#');
    EXPECT_EQ(con.screen.Attr(3, 3), 0x30);
    const TextScreen before = con.screen;
    // A height of 0, then a width of 0: either one makes the rectangle empty.
    FillBlock(con, 1, 1, 0, 5, 0x11, 'z');
    FillAttr(con, 1, 1, 5, 0, 0x11);
    EXPECT_EQ(con.screen, before);
}

TEST_F(TextScreenTest, MakeAttrClearsBlinkBit) {
    EXPECT_EQ(MakeAttr(14, 0), 0x0E);
    // Background 9 would set the top bit and give 0x9F; with that bit cleared it is 0x1F.
    EXPECT_EQ(MakeAttr(15, 9), 0x1F);
    EXPECT_EQ(MakeAttr(0, 15), 0x70);
}

TEST_F(TextScreenTest, CursorVisibilityOnlyForFlagOne) {
    SetCursorVisible(con, 0);
    EXPECT_EQ(con.cursorStart, 0x20);
    SetCursorVisible(con, 1);
    EXPECT_EQ(con.cursorStart, 6);
    EXPECT_EQ(con.cursorEnd, 7);
    // Visible was set just before, so this shows that 2 hides the cursor and is not taken as
    // merely nonzero.
    SetCursorVisible(con, 2);
    EXPECT_EQ(con.cursorStart, 0x20);
    EXPECT_EQ(con.cursorEnd, 0);
}

TEST_F(TextScreenTest, GotoScreenMakesWholeScreenTheWindow) {
    ConsoleSetWindow(con, 10, 5, 40, 12);
    // Column 33 lies outside the 31 columns of the old window, so the window has to be reset
    // before the cursor moves.
    GotoScreen(con, 7, 33);
    EXPECT_EQ(con.window, (TextWindow{1, 1, 80, 25}));
    EXPECT_EQ(ConsoleWhereX(con), 33);
    EXPECT_EQ(ConsoleWhereY(con), 7);
}

TEST_F(TextScreenTest, BeepIsTwoTonesOf25MsThenSilence) {
    Beep(con);
    const std::vector<ToneEvent> expected = {{0, 2000}, {25, 1000}, {50, 0}};
    EXPECT_EQ(display.Tones(), expected);
}

TEST(ReadKeyEventTest, ExtendedAndOrdinaryKeys) {
    HeadlessDisplay display({{true, 59}, {false, 13}, {true, 81}});
    Console con(display);
    EXPECT_EQ(ReadKeyEvent(con), (KeyEvent{true, 59}));
    EXPECT_EQ(ReadKeyEvent(con), (KeyEvent{false, 13}));
    // The raw reader splits an extended key into 0 and its scan code.
    EXPECT_EQ(ConsoleReadChar(con), 0);
    // The scan code of the split key is still owed, so a key counts as waiting although the script
    // has run out.
    EXPECT_TRUE(ConsoleKeyWaiting(con));
    EXPECT_EQ(ConsoleReadChar(con), 81);
    EXPECT_FALSE(ConsoleKeyWaiting(con));
    EXPECT_THROW(ReadKeyEvent(con), NoMoreKeys);
}

TEST(ReadKeyEventTest, PresentsScreenBeforeWaiting) {
    HeadlessDisplay display({{false, 'a'}});
    Console con(display);
    ConsoleStart(con);
    WriteAt(con.screen, "shown", 1, 1, 0x1F);
    con.cursorX = 9;
    ReadKeyEvent(con);
    EXPECT_EQ(display.PresentedScreen(), con.screen);
    EXPECT_EQ(display.PresentedCursor().column, 9);
}

TEST(WaitAnyKeyTest, DiscardsOneWholeKey) {
    HeadlessDisplay display({{true, 72}, {false, 'x'}});
    Console con(display);
    // Taking only the leading 0 would leave scan code 72 for the next read.
    WaitAnyKey(con);
    EXPECT_EQ(ReadKeyEvent(con), (KeyEvent{false, 'x'}));
}

}  // namespace
}  // namespace charvo
