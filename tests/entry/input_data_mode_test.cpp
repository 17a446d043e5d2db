/*
 * Drives InputDataMode, the form over item names, set labels and set values, with scripted keys,
 * then checks the cursor, the slots and the screen. A FormRun builds the program and places the
 * form cursor; a test may then change the document before Run plays the script until the form is
 * left or the keys run out. Typed text is held back until a moving key stores it, so scripts that
 * expect a stored text go on to such a key. The two F3 tests enter the form through the main loop
 * instead.
 */
#include "entry/input_data_mode.h"

#include <gtest/gtest.h>

#include <string>

#include "menus/help.h"
#include "menus/menu_tree.h"
#include "shell/data_screen.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

using test::HeadlessRun;
using test::Repeat;

// Where the form cursor stands: item, column, screen row, scroll offset.
struct Cursor {
    // Item 0 is the label line on row 4, and items 1 to 60 are the data lines. Column 1 holds the
    // names and columns 2 to 7 hold sets 1 to 6. For a data line, row = item - scroll + 5, within
    // rows 6 to 20: item 16 at scroll 1 stands on row 20.
    int item, column, row, scroll;
    bool operator==(const Cursor&) const = default;
};

// Lets GoogleTest print a Cursor when a comparison fails. It must stay in the namespace of Cursor,
// where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Cursor& c) {
    return out << "item " << c.item << " column " << c.column << " row " << c.row << " scroll "
               << c.scroll;
}

// The Data Screen with a reset document, the form cursor set to `start`.
struct FormRun {
    // `start` is taken as given, so its row has to agree with its item and scroll offset. The form
    // is not run yet, which leaves room to fill slots first.
    explicit FormRun(const std::string& keys, Cursor start = {1, 1, 6, 0}) : run(keys) {
        Program& p = *run.program;
        ConsoleStart(p.console);
        FillHelpLines(p.help);
        StartUp(p, std::nullopt);
        BuildMenuTree(p, p.doc);
        p.run.FormItem = start.item;
        p.run.FormColumn = start.column;
        p.run.FormRow = start.row;
        p.run.ScrollOffset = start.scroll;
        ShowBanner(p);
    }
    // Runs the form once; false when the key script ran out inside it.
    bool Run() {
        // A script without a leaving key ends in NoMoreKeys while the form is still open. That is
        // a normal way to stop: the cursor, slots and presented screen can then be checked in
        // mid-form.
        try {
            InputDataMode(p());
            return true;
        } catch (const NoMoreKeys&) {
            return false;
        }
    }
    Program& p() { return *run.program; }
    Cursor At() const {
        const DocumentRunState& r = run.program->run;
        return {r.FormItem, r.FormColumn, r.FormRow, r.ScrollOffset};
    }
    int Beeps() const { return test::BeepCount(run.display); }
    // Reads the screen as last presented, not console.screen, which may have been drawn on since.
    std::string Shown(int column, int row, int length) const {
        return test::CellText(run.display.PresentedScreen(), column, row, length);
    }
    std::uint8_t ShownAttr(int column, int row) const {
        return run.display.PresentedScreen().Attr(column, row);
    }
    HeadlessRun run;
};

// Left and Right run on from line to line, and there is no label over the names. A page is 15
// items and the scroll offset ends at 45. PgDn from item 43 at scroll 40 can scroll only 5, so it
// keeps row 8 and lands on item 48; once the offset is 45, it goes to item 60. A refused move
// beeps and leaves the cursor where it was.
TEST(InputDataModeTest, Moves) {
    struct Case {
        Cursor start;
        std::string keys;
        Cursor end;
        int beeps;
    };
    const Cursor home{1, 1, 6, 0};
    const Case cases[] = {
        {home, "<Up>", home, 1},                 // no label over the names
        {home, "<Right><Up>", {0, 2, 4, 0}, 0},  // the label of set 2
        {home, "<Right><Up><Up>", {0, 2, 4, 0}, 1},
        {home, "<Right><Up><Left>", {0, 2, 4, 0}, 1},
        {home, "<Right><Up><PgUp>", {0, 2, 4, 0}, 1},
        {home, "<Right><Up><Down>", {1, 2, 6, 0}, 0},
        {home, "<Left>", {0, 7, 4, 0}, 0},             // the label of set 6
        {{5, 7, 10, 0}, "<Right>", {6, 1, 11, 0}, 0},  // set 6 of item 5 to the name of item 6
        {{0, 7, 4, 0}, "<Right>", {1, 1, 6, 0}, 0},
        {home, "<Enter>", {2, 1, 7, 0}, 0},
        {home, Repeat("<Down>", 15), {16, 1, 20, 1}, 0},
        {{6, 1, 6, 5}, "<Up>", {5, 1, 6, 4}, 0},  // scrolls up
        {{6, 1, 6, 5}, "<Left>", {5, 7, 6, 4}, 0},
        {{8, 2, 12, 1}, "<Left><Left>", {7, 7, 11, 1}, 0},
        {home, "<Down><Down><PgDn>", {18, 1, 8, 15}, 0},
        {{43, 3, 8, 40}, "<PgDn>", {48, 3, 8, 45}, 0},
        {{50, 3, 10, 45}, "<PgDn>", {60, 3, 20, 45}, 0},
        {{0, 4, 4, 0}, "<PgDn>", {16, 4, 6, 15}, 0},
        {{20, 2, 15, 10}, "<PgUp>", {10, 2, 15, 0}, 0},
        {{21, 2, 6, 20}, "<PgUp>", {6, 2, 6, 5}, 0},
        {{5, 2, 10, 0}, "<PgUp>", {1, 2, 6, 0}, 0},
        {home, "<Down><PgUp>", home, 0},
        {home, "<PgUp>", home, 1},
        {home, "<End>", {60, 7, 20, 45}, 0},
        {home, "<End><Down>", {60, 7, 20, 45}, 1},
        {home, "<End><Right>", {60, 7, 20, 45}, 1},
        {home, "<End><PgDn>", {60, 7, 20, 45}, 1},
        {home, "<End><Left>", {60, 6, 20, 45}, 0},
        {home, "<End><Up>", {59, 7, 19, 45}, 0},
        {home, "<End><PgUp>", {45, 7, 20, 30}, 0},
        {home, "<End><Home>", home, 0},
        {{33, 5, 9, 29}, "<Home>", home, 0},
        {home, "<F5><Ins><C-Left>", home, 3},  // other extended keys
    };
    for (const Case& c : cases) {
        FormRun f(c.keys, c.start);
        // None of these keys leaves the form, so the script has to run out inside it.
        EXPECT_FALSE(f.Run()) << c.keys;
        EXPECT_EQ(f.At(), c.end) << c.keys << " from " << c.start;
        EXPECT_EQ(f.Beeps(), c.beeps) << c.keys << " from " << c.start;
    }
}

// A moving key stores the typed text before it moves, even if the move is then refused, as with
// Down on item 60. Esc, "/" and an unknown key drop the text. A slot takes 9 characters, and the
// tenth beeps and is lost.
TEST(InputDataModeTest, Storing) {
    struct Case {
        const char* keys;
        Slot<9> slot;
        const char* expected;
        int beeps;
    };
    const Case cases[] = {
        {"<Right><Down><Down>12<Down>", slots::Value(1, 3), "12", 0},  // set 1, item 3
        {"<Right>1x-.<Down>", slots::Value(1, 1), "1-.", 1},           // a letter in a value beeps
        {"Apple pie<Down>", slots::ItemName(1), "Apple pie", 0},  // names take letters and blanks
        {"Up→down<Down>", slots::ItemName(1), "Updown", 1},  // no Ctrl-Z: it would end the file
        {"1234567890<Down>", slots::ItemName(1), "123456789", 1},
        {"<Right>1234567890<Down>", slots::Value(1, 1), "123456789", 1},
        {"<Right><Up>Sales<Enter>", slots::SetLabel(1), "Sales", 0},
        {"<Left>Q<Down>", slots::SetLabel(6), "Q", 0},
        {"<Right><Right><Right>7<Right>", slots::Value(3, 1), "7", 0},  // Right stores too
        {"<Down>Pear<Up>", slots::ItemName(2), "Pear", 0},
        {"<Right>45<Esc>", slots::Value(1, 1), "", 0},       // never stored
        {"<Right>45<F6><Down>", slots::Value(1, 1), "", 1},  // dropped by an unknown key
        {"<Right>45<BS><Down>", slots::Value(1, 1), "4", 0},
        {"<End>9<Down>", slots::Value(6, 60), "9", 1},  // stored, the move refused
        {"<Right>9/", slots::Value(1, 1), "", 0},
    };
    for (const Case& c : cases) {
        FormRun f(c.keys);
        // The result is ignored because the table mixes scripts that leave the form with scripts
        // that run out.
        f.Run();
        EXPECT_EQ(f.p().doc[c.slot].view(), c.expected) << c.keys;
        EXPECT_EQ(f.Beeps(), c.beeps) << c.keys;
    }
}

// Backspace with nothing typed acts on the slot at once: the script ends right after it, with no
// moving key to store anything.
TEST(InputDataModeTest, BackspaceOnUntouchedFieldEmptiesTheSlot) {
    FormRun f("<Down><BS>");
    f.p().doc[slots::ItemName(2)] = "Old";
    f.p().doc[slots::ItemName(1)] = "Keep";
    f.Run();
    EXPECT_EQ(f.p().doc[slots::ItemName(2)].view(), "");
    EXPECT_EQ(f.p().doc[slots::ItemName(1)].view(), "Keep");
    EXPECT_EQ(f.Shown(8, 7, 9), std::string(9, ' '));

    // Taking back the only typed character also empties the slot, instead of bringing "Old" back.
    FormRun typed("<Down>x<BS>");
    typed.p().doc[slots::ItemName(2)] = "Old";
    typed.Run();
    EXPECT_EQ(typed.p().doc[slots::ItemName(2)].view(), "");
}

TEST(InputDataModeTest, LeavingKeysAndFlags) {
    struct Case {
        const char* keys;
        KeyEvent last;
        bool leaveMenus, toMainMenu;
    };
    // In the F1 case the first Esc closes the help and only the second leaves the form. The first
    // member of KeyEvent is true for the extended key F2 and false for plain characters.
    const Case cases[] = {
        {"<Esc>", {false, 27}, false, false},
        {"<Right>5<F2>", {true, 60}, true, false},
        {"<Right>5/", {false, '/'}, false, true},
        {"ab/", {false, '/'}, false, true},  // "/" leaves even from the names
        {"<F1><Esc><Esc>", {false, 27}, false, false},
    };
    for (const Case& c : cases) {
        FormRun f(c.keys);
        EXPECT_TRUE(f.Run()) << c.keys;
        EXPECT_EQ(f.p().flags.LastKey, c.last) << c.keys;
        EXPECT_EQ(f.p().flags.LeaveMenus, c.leaveMenus) << c.keys;
        EXPECT_EQ(f.p().flags.ToMainMenu, c.toMainMenu) << c.keys;
        EXPECT_EQ(f.Beeps(), 0) << c.keys;
        // Looks at console.screen because the title is cleared on the way out, after the last key
        // was read.
        EXPECT_EQ(f.p().console.screen.Char(3, 2), ' ') << c.keys;  // the title is gone
        EXPECT_EQ(f.p().console.screen.Attr(3, 2), 0x1F) << c.keys;
    }
}

// The form keeps its screen row, and the item follows from the scroll offset found on return: row
// 9 at scroll 3 gives item 9 - 5 + 3 = 7. Row 4 exists only at scroll 0, so a cursor left on a
// label moves to row 6 when the screen has scrolled.
TEST(InputDataModeTest, ResumesWhereItWasLeft) {
    struct Case {
        const char* keys;  // to where the form is left
        int scrollMeanwhile;
        Cursor resumed;
    };
    const Case cases[] = {
        {"<Right><Right><Right><Up><Esc>", 0, {0, 4, 4, 0}},  // the label of set 3
        {"<Right><Right><Right><Up><Esc>", 5, {6, 4, 6, 5}},  // no label row while scrolled
        {"<Down><Down><Down><Esc>", 3, {7, 1, 9, 3}},         // same row, another item
        {"<PgDn><Esc>", 0, {1, 1, 6, 0}},
    };
    for (const Case& c : cases) {
        // The added Esc ends the second run; the first run uses up the one in the table.
        FormRun f(std::string(c.keys) + "<Esc>");
        EXPECT_TRUE(f.Run());
        f.p().run.ScrollOffset = c.scrollMeanwhile;
        DrawDataScreen(f.p());
        EXPECT_TRUE(f.Run());
        EXPECT_EQ(f.At(), c.resumed) << c.keys << " scrolled to " << c.scrollMeanwhile;
    }
}

TEST(InputDataModeTest, FieldDisplay) {
    FormRun f("Ab<Down>ab");
    // The old text shows that typing replaces the whole field instead of adding to it.
    f.p().doc[slots::ItemName(2)] = "22";
    f.Run();
    EXPECT_EQ(f.Shown(2, 2, 78),
              "  INPUT DATA MODE (Use \x18/\x19/\x1A/\x1B/PgUp/PgDn/Home/End to move around the "
              "form.)   ");
    EXPECT_EQ(f.ShownAttr(2, 2), 0x70);
    EXPECT_EQ(f.Shown(8, 7, 9), "ab       ");  // the typed text replaces "22"
    EXPECT_EQ(f.ShownAttr(8, 7), 0x51);
    // The field fills columns 8 to 16, so the highlight must reach its ninth cell and stop before
    // the grid line.
    EXPECT_EQ(f.ShownAttr(16, 7), 0x51);
    EXPECT_EQ(f.ShownAttr(17, 7), 0x1F);  // grid line
    EXPECT_EQ(f.ShownAttr(8, 6), 0x1E);   // the field left behind
    EXPECT_EQ(f.Shown(8, 6, 9), "Ab       ");
    EXPECT_EQ(f.Shown(2, 24, 30), " F1-help\xB3 F2-pop \xB3 ESC-return\xB3");
    // The cursor stands after the two typed characters: 8 + 2 = 10.
    EXPECT_EQ(f.run.display.PresentedCursor().column, 10);
    EXPECT_EQ(f.run.display.PresentedCursor().row, 7);
    EXPECT_TRUE(f.run.display.PresentedCursor().Visible());
    EXPECT_EQ(f.Beeps(), 0);
}

TEST(InputDataModeTest, NumLockOnlyInValueFields) {
    FormRun names("x");
    names.Run();
    EXPECT_EQ(names.Shown(70, 24, 7), "       ");
    FormRun values("<Right>");
    values.Run();
    EXPECT_EQ(values.Shown(70, 24, 7), "NUMLOCK");
    // A set label shares its column with the values but takes any text, so NUMLOCK must go out
    // there.
    FormRun label("<Right><Up>");
    label.Run();
    EXPECT_EQ(label.Shown(70, 24, 7), "       ");
    FormRun left("<Right><Esc>");
    // Leaving from a value field, where NUMLOCK was on, must put the earlier keyboard flags back.
    const std::uint8_t before = left.p().menus.keyboardFlags;
    left.Run();
    EXPECT_EQ(left.p().menus.keyboardFlags, before);
}

TEST(InputDataModeTest, ScrollingRedrawsTheRows) {
    // 17 steps down from item 1 reach item 18. The window holds 15 lines, so the offset becomes 3:
    // row 6 shows item 4 and row 20 shows item 18.
    FormRun f(Repeat("<Down>", 17));
    for (int i = 1; i <= 60; ++i)
        f.p().doc[slots::ItemName(i)] = "N" + std::to_string(i);
    f.Run();
    EXPECT_EQ(f.Shown(3, 6, 15), "\xB3 4.\xB3N4       \xB3");
    // The literal is split because a hex escape takes in every hex digit after it, so "\xB318"
    // would not be \xB3 and "18".
    EXPECT_EQ(f.Shown(3, 20, 15),
              "\xB3"
              "18.\xB3N18      \xB3");
    EXPECT_EQ(f.ShownAttr(8, 20), 0x51);
    EXPECT_EQ(f.ShownAttr(8, 19), 0x1E);
    EXPECT_EQ(f.ShownAttr(4, 20), 0x1F);
}

TEST(InputDataModeTest, HelpDropsTheTypedText) {
    // The script ends with the help still open, so the presented screen is the help itself. The
    // row of its title is not fixed here, hence the search over all rows.
    FormRun during("<Right>45<F1>");
    during.Run();
    bool titled = false;
    for (int row = 1; row <= 25; ++row)
        titled = titled || during.Shown(1, row, 80).find("\"MultipleEntry\"") != std::string::npos;
    EXPECT_TRUE(titled);

    FormRun after("<Right>45<F1><Esc>");
    after.p().doc[slots::Value(1, 1)] = "8";
    after.Run();
    EXPECT_EQ(after.Shown(18, 6, 9), "8        ");
    EXPECT_EQ(after.ShownAttr(18, 6), 0x51);
    EXPECT_TRUE(after.run.display.PresentedCursor().Visible());

    // After the help, Down finds nothing typed and must leave the "8" alone. The 6 typed next is
    // stored by Up as usual.
    FormRun stored("<Right>45<F1><Esc><Down>6<Up>");
    stored.p().doc[slots::Value(1, 1)] = "8";
    stored.Run();
    EXPECT_EQ(stored.p().doc[slots::Value(1, 1)].view(), "8");
    EXPECT_EQ(stored.p().doc[slots::Value(1, 2)].view(), "6");
}

// F3 on the Data Screen, through the main loop; Esc twice first leaves the
// menus that the first pass opens by itself.
TEST(InputDataModeTest, F3OnTheDataScreen) {
    // Right stores "Apples", Down stores "12", Left goes back to the name of item 2, and the next
    // Right stores "Pears". F2 then leaves with "7.5" still unstored.
    HeadlessRun run("<Esc><Esc><F3>Apples<Right>12<Down><Left>Pears<Right>7.5<F2>");
    EXPECT_EQ(run.Run(), 3);
    const Program& p = *run.program;
    EXPECT_EQ(p.doc[slots::ItemName(1)].view(), "Apples");
    EXPECT_EQ(p.doc[slots::Value(1, 1)].view(), "12");
    EXPECT_EQ(p.doc[slots::ItemName(2)].view(), "Pears");
    EXPECT_EQ(p.doc[slots::Value(1, 2)].view(), "");  // typed but left with F2
    // The Data Screen is back with the new data.
    EXPECT_EQ(run.Text(8, 6, 9), "Apples   ");
    EXPECT_EQ(run.Text(18, 6, 9), "12       ");
    EXPECT_EQ(run.Text(8, 7, 9), "Pears    ");
    EXPECT_EQ(run.Attr(18, 6), 0x1E);
    EXPECT_EQ(run.Text(3, 2, 20), std::string(20, ' '));
    EXPECT_EQ(run.Text(2, 24, 9), " F1-help\xB3");
    // The form's own legend says "F2-pop", so "F2-pull" shows that the Data Screen's legend is
    // back.
    EXPECT_EQ(run.Text(12, 24, 8), "F2-pull\xB3");
}

TEST(InputDataModeTest, F3KeepsTheDataScreenScroll) {
    // The two Downs scroll the Data Screen by 2, so the form opens on item 3. Enter goes on to
    // item 4, and PgDn raises the offset from 2 to 17, which leaves item 18 on row 6.
    HeadlessRun run("<Esc><Esc><Down><Down><F3>x<Enter><PgDn><F2>");
    EXPECT_EQ(run.Run(), 3);
    const Program& p = *run.program;
    EXPECT_EQ(p.doc[slots::ItemName(3)].view(), "x");  // row 6 showed item 3
    EXPECT_EQ(p.run.ScrollOffset, 17);
    EXPECT_EQ(run.Text(4, 6, 3), "18.");
}

}  // namespace
}  // namespace charvo
