/*
 * Checks the stack of framed windows: what opening one draws, and that closing it brings back the
 * cells, window, cursor and attribute from before. OpenFrame takes a screen rectangle and a style;
 * OpenWindow takes row, column, height, width and a frame kind, with shadow and explode read from
 * the stack's settings. Both raise `FrameLevel`, which is 1 with nothing open, and count what they
 * turn away in `refusedOpens`. The stack must be initialised before the first open, and windows
 * close in reverse order.
 */
#include "textui/window_stack.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_display.h"
#include "support/console_fixture.h"
#include "support/headless_run.h"
#include "textui/text_screen.h"

namespace charvo {
namespace {

class WindowStackTest : public test::ConsoleFixture {
  protected:
    WindowStackTest() {
        // A busy screen, so a restore that misses anything shows.
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) {
                const char ch = static_cast<char>('A' + (r * 7 + c) % 26);
                // The attribute r * 3 + c is at most 155, so it fits a byte. It equals the
                // shadow's 0x08 only at two cells in rows 1 and 2, so lower down 0x08 can be taken
                // as proof of a shadow.
                WriteAt(con.screen, std::string(1, ch), c, r, static_cast<std::uint8_t>(r * 3 + c));
            }
        // The console attribute is still 0x07 here. Closing the last window returns to that, not
        // to the 0x0E passed in.
        InitWindows(con, stack, 0x0E);
    }
    // The console state that a window changes and must give back. The cursor is kept in screen
    // positions, so it can be compared whatever the window.
    struct Snapshot {
        TextScreen screen;
        TextWindow window;
        int x, y;
        std::uint8_t attr;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() const {
        return {con.screen, con.window, con.cursorX, con.cursorY, con.ConsoleAttr};
    }

    WindowStack stack;
};

TEST_F(WindowStackTest, OpenAndCloseRestoresEverything) {
    ConsoleSetWindow(con, 5, 3, 70, 20);
    ConsoleGoto(con, 4, 6);
    con.ConsoleAttr = 0x0E;
    // Resetting the stack records the attribute in force as that of level 1, so it has to come
    // after 0x0E is set; otherwise the close would bring back 0x07.
    InitFrameStack(con, stack, 25);
    // Level 1 must also hold the smaller window set above, as that is the one expected back after
    // the close.
    stack.levels[1].window = con.window;
    const Snapshot before = Take();
    OpenFrame(con, stack,
              {.rect = {10, 5, 40, 12},
               .attr = 0x20,
               .frameAttr = 0x70,
               .style = 2,
               .shadow = true,
               .title = "Title"});
    EXPECT_NE(con.screen, before.screen);
    // The interior is the frame's rectangle less one cell on each side.
    EXPECT_EQ(con.window, (TextWindow{11, 6, 39, 11}));
    EXPECT_EQ(con.ConsoleAttr, 0x20);
    CloseFrame(con, stack);
    EXPECT_EQ(Take(), before);
    EXPECT_EQ(stack.FrameLevel, 1);
}

TEST_F(WindowStackTest, DrawsFrameTitleInteriorAndShadow) {
    OpenFrame(con, stack,
              {.rect = {10, 5, 40, 12},
               .attr = 0x20,
               .frameAttr = 0x70,
               .style = 1,
               .shadow = true,
               .title = "Hi"});
    // Style 1 is the single line box of code page 437: four corners, 0xC4 across and 0xB3 down.
    EXPECT_EQ(con.screen.Char(10, 5), 0xDA);
    EXPECT_EQ(con.screen.Char(40, 5), 0xBF);
    EXPECT_EQ(con.screen.Char(10, 12), 0xC0);
    EXPECT_EQ(con.screen.Char(40, 12), 0xD9);
    EXPECT_EQ(con.screen.Char(20, 12), 0xC4);
    EXPECT_EQ(con.screen.Char(10, 8), 0xB3);
    EXPECT_EQ(con.screen.Char(40, 8), 0xB3);
    // The title gets a blank on either side and starts two columns right of the corner, in the
    // frame's attribute.
    EXPECT_EQ(Text(12, 5, 4), " Hi ");
    EXPECT_EQ(con.screen.Attr(12, 5), 0x70);
    EXPECT_EQ(con.screen.Attr(10, 8), 0x70);
    // Interior: blanks in the window's attribute.
    EXPECT_EQ(Text(11, 6, 29), std::string(29, ' '));
    EXPECT_EQ(con.screen.Attr(11, 6), 0x20);
    EXPECT_EQ(con.screen.Attr(39, 11), 0x20);
    // Shadow: two columns right of the frame from row y1+1 to y2+1, one row below from x1+2.
    const std::uint8_t under = con.screen.Char(41, 6);
    EXPECT_EQ(con.screen.Attr(41, 6), 0x08);
    EXPECT_EQ(con.screen.Attr(42, 13), 0x08);
    EXPECT_EQ(con.screen.Attr(12, 13), 0x08);
    // These three cells lie just outside the shadow: left of its bottom row, above its right part,
    // and one column beyond it.
    EXPECT_NE(con.screen.Attr(11, 13), 0x08);
    EXPECT_NE(con.screen.Attr(41, 5), 0x08);
    EXPECT_NE(con.screen.Attr(43, 8), 0x08);
    // 6 * 7 + 41 is 83, and 83 % 26 is 5, so the constructor put an F here; the shadow changes the
    // attribute alone.
    EXPECT_EQ(under, static_cast<std::uint8_t>('A' + (6 * 7 + 41) % 26));  // character kept
}

TEST_F(WindowStackTest, NestedWindowsRestoreInReverseOrder) {
    const TextScreen s0 = con.screen;
    OpenFrame(
        con, stack,
        {.rect = {5, 5, 30, 10}, .attr = 0x20, .frameAttr = 0x20, .style = 2, .shadow = true});
    // Moves the cursor from the interior's first column, 6, to 11, so the inner close has to
    // restore a position that is not simply home.
    ConsoleWrite(con, "first");
    const TextScreen s1 = con.screen;
    const TextWindow w1 = con.window;
    const int x1 = con.cursorX;
    // Overlaps the first window in columns 20 to 30 of rows 8 to 10, so closing it must bring back
    // parts of that window and not just the background.
    OpenFrame(con, stack,
              {.rect = {20, 8, 60, 15},
               .attr = 0x30,
               .frameAttr = 0x30,
               .style = 3,
               .shadow = true,
               .title = "second"});
    CloseFrame(con, stack);
    EXPECT_EQ(con.screen, s1);
    EXPECT_EQ(con.window, w1);
    EXPECT_EQ(con.cursorX, x1);
    EXPECT_EQ(con.ConsoleAttr, 0x20);
    CloseFrame(con, stack);
    EXPECT_EQ(con.screen, s0);
    // Level 1 keeps the attribute that was in force when the stack was reset.
    EXPECT_EQ(con.ConsoleAttr, 0x07);
}

TEST_F(WindowStackTest, CornersAreClampedToTheScreen) {
    OpenFrame(con, stack, {.rect = {0, 3, 90, 8}, .attr = 0x20, .frameAttr = 0x70, .style = 2});
    // Left edge 0 becomes 1 and right edge 90 becomes 80. The corners are drawn there, and the
    // interior follows from the clamped values as columns 2 to 79.
    EXPECT_EQ(con.screen.Char(1, 3), 0xC9);
    EXPECT_EQ(con.screen.Char(80, 3), 0xBB);
    EXPECT_EQ(con.window, (TextWindow{2, 4, 79, 7}));
}

TEST_F(WindowStackTest, ShadowAtRightEdgeDarkensOnlyCellsOnScreen) {
    const TextScreen before = con.screen;
    OpenFrame(
        con, stack,
        {.rect = {60, 20, 79, 25}, .attr = 0x20, .frameAttr = 0x70, .style = 2, .shadow = true});
    // The frame ends in column 79, so of the shadow's two columns only 80 exists. The row below
    // the frame would be 26, which is off the screen as well.
    EXPECT_EQ(con.screen.Attr(80, 21), 0x08);
    // Column 81 would be row 22's first cell if it wrapped.
    EXPECT_EQ(con.screen.Attr(1, 22), before.Attr(1, 22));
    EXPECT_EQ(con.screen.Attr(1, 21), before.Attr(1, 21));
}

TEST_F(WindowStackTest, ExplodeStepCounts) {
    OpenFrame(
        con, stack,
        {.rect = {10, 10, 12, 12}, .attr = 0x20, .frameAttr = 0x70, .style = 2, .explode = true});
    EXPECT_EQ(stack.explodeSteps, 1);
    CloseFrame(con, stack);
    OpenFrame(
        con, stack,
        {.rect = {1, 5, 40, 12}, .attr = 0x20, .frameAttr = 0x70, .style = 2, .explode = true});
    // The width sets the count: 40 columns take 10 steps, while a window of the same height but 31
    // columns takes 8 in a later test. A tiny frame still takes one.
    EXPECT_EQ(stack.explodeSteps, 10);
    // The final frame is the same as one drawn at once.
    const TextScreen exploded = con.screen;
    // Closed first, so that the plain frame is drawn over the same background and the two screens
    // can be compared whole.
    CloseFrame(con, stack);
    OpenFrame(con, stack, {.rect = {1, 5, 40, 12}, .attr = 0x20, .frameAttr = 0x70, .style = 2});
    EXPECT_EQ(con.screen, exploded);
}

TEST_F(WindowStackTest, EveryStyleDrawsItsCharacters) {
    struct Case {
        int style;
        std::uint8_t topLeft, top, left, bottomRight;
    };
    // Four cells are probed because edges can differ within a style: 3 mixes double horizontal
    // with single vertical lines, and 6 has different left and right sides. Style 1 is checked
    // with the title and shadow above.
    const Case cases[] = {
        {0, 0x20, 0x20, 0x20, 0x20}, {2, 0xC9, 0xCD, 0xBA, 0xBC}, {3, 0xD5, 0xCD, 0xB3, 0xBE},
        {4, 0xDB, 0xDB, 0xDB, 0xDB}, {5, 0xDB, 0xDF, 0xDB, 0xDB}, {6, 0xDE, 0xDF, 0xDE, 0xDD},
        {7, 0xB0, 0xB0, 0xB0, 0xB0}, {8, 0xB1, 0xB1, 0xB1, 0xB1}, {9, 0xB2, 0xB2, 0xB2, 0xB2}};
    for (const Case& c : cases) {
        OpenFrame(con, stack,
                  {.rect = {5, 5, 15, 9}, .attr = 0x20, .frameAttr = 0x70, .style = c.style});
        EXPECT_EQ(con.screen.Char(5, 5), c.topLeft) << c.style;
        EXPECT_EQ(con.screen.Char(6, 5), c.top) << c.style;
        EXPECT_EQ(con.screen.Char(5, 6), c.left) << c.style;
        EXPECT_EQ(con.screen.Char(15, 9), c.bottomRight) << c.style;
        // Six frames fit on the stack and there are nine cases, so each must be closed or the
        // later ones would be refused.
        CloseFrame(con, stack);
    }
}

TEST_F(WindowStackTest, FrameKindOneIsBarsAboveAndBelowOnly) {
    EXPECT_EQ(FrameStyleForKind(1), 10);
    EXPECT_EQ(FrameStyleForKind(11), 10);
    EXPECT_EQ(FrameStyleForKind(3), 2);
    const std::uint8_t side = con.screen.Char(5, 7);
    // Rows 5 to 9 and columns 5 to 15. The bars take rows 5 and 9, so the interior is rows 6 to 8
    // at the full width.
    OpenWindow(con, stack,
               {.row = 5,
                .column = 5,
                .height = 5,
                .width = 11,
                .attr = 0x20,
                .frameAttr = 0x70,
                .frameKind = 1});
    EXPECT_EQ(con.screen.Char(5, 5), 0xDB);
    EXPECT_EQ(con.screen.Char(10, 9), 0xDB);
    // The side columns belong to the interior: cleared, not framed.
    EXPECT_EQ(con.window, (TextWindow{5, 6, 15, 8}));
    EXPECT_EQ(con.screen.Char(5, 7), ' ');
    EXPECT_EQ(con.screen.Attr(5, 7), 0x20);
    // The cell held a C before, from (7 * 7 + 5) % 26 = 2, so the blank found above was written by
    // the open.
    EXPECT_NE(side, ' ');
}

TEST_F(WindowStackTest, OpenWindowTakesShadowAndExplodeFromSettings) {
    // With these settings the window has a shadow and explodes; with 8 and 0 further down it does
    // neither.
    stack.WindowShadow = 9;
    stack.WindowExplode = 3;
    OpenWindow(con, stack,
               {.row = 5,
                .column = 10,
                .height = 8,
                .width = 31,
                .attr = 0x20,
                .frameAttr = 0x70,
                .frameKind = 3});
    EXPECT_EQ(stack.explodeSteps, 8);
    EXPECT_EQ(con.screen.Attr(41, 6), 0x08);
    CloseWindow(con, stack);
    // The settings are read at each open, so changing them between two windows affects the second.
    stack.WindowShadow = 8;
    stack.WindowExplode = 0;
    OpenWindow(con, stack,
               {.row = 5,
                .column = 10,
                .height = 8,
                .width = 31,
                .attr = 0x20,
                .frameAttr = 0x70,
                .frameKind = 3});
    EXPECT_EQ(stack.explodeSteps, 1);
    // The background attribute here is 6 * 3 + 41 = 59, so 0x08 could only come from a shadow.
    EXPECT_NE(con.screen.Attr(41, 6), 0x08);
}

TEST_F(WindowStackTest, SeventhWindowAndCloseWithNoneAreRefusedWithMessage) {
    // Messages go to the cursor, so it is put where the text can be found.
    GotoScreen(con, 1, 1);
    CloseWindow(con, stack);
    EXPECT_EQ(Text(1, 1, 20), "No Window To Remove!");
    EXPECT_EQ(stack.refusedCloses, 1);
    EXPECT_EQ(stack.FrameLevel, 1);
    EXPECT_EQ(display.Tones().size(), 4u);  // two bells, each tone then silence

    // Each window lies one row and column further on, which puts the sixth at row 7, column 7.
    for (int i = 0; i < 6; ++i)
        OpenWindow(con, stack,
                   {.row = 2 + i,
                    .column = 2 + i,
                    .height = 5,
                    .width = 20,
                    .attr = 0x20,
                    .frameAttr = 0x70,
                    .frameKind = 2});
    ASSERT_EQ(stack.WindowCount, 6);
    const TextScreen six = con.screen;
    const int level = stack.FrameLevel;
    OpenWindow(con, stack,
               {.row = 15,
                .column = 15,
                .height = 5,
                .width = 20,
                .attr = 0x30,
                .frameAttr = 0x70,
                .frameKind = 2});
    EXPECT_EQ(stack.WindowCount, 6);
    EXPECT_EQ(stack.FrameLevel, level);
    EXPECT_EQ(stack.refusedOpens, 1);
    // Only the message changed the screen, written at the cursor in the top window.
    TextScreen expected = six;
    // The first interior cell of the sixth window is 8, 8. The message has that window's 0x20, not
    // the 0x30 asked for by the refused one.
    WriteAt(expected, "Too many Windows!", 8, 8, 0x20);
    EXPECT_EQ(con.screen, expected);
}

TEST_F(WindowStackTest, OpenFrameBeyondSixLevelsDoesNotOverrun) {
    for (int i = 0; i < 8; ++i)
        OpenFrame(con, stack, {.rect = {2, 2, 20, 8}, .attr = 0x20, .frameAttr = 0x70, .style = 2});
    // Six opens take the level from 1 to 7, and the last two are refused. Of the nine closes that
    // follow, six bring it back to 1 and three find nothing to close.
    EXPECT_EQ(stack.FrameLevel, 7);
    EXPECT_EQ(stack.refusedOpens, 2);
    for (int i = 0; i < 9; ++i)
        CloseFrame(con, stack);
    EXPECT_EQ(stack.FrameLevel, 1);
}

}  // namespace
}  // namespace charvo
