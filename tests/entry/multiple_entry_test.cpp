#include "entry/multiple_entry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "menus/help.h"
#include "menus/key_legends.h"
#include "menus/menu_tree.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

using test::HeadlessRun;
using test::Repeat;

// A form by its first slot, whose table its entries' width follows.
struct EntryArgs {
    SlotRef first;
    int count, left, top, memory;
    char mode;
};

EntryForm FormOf(const EntryArgs& a) {
    return {.first = a.first,
            .count = a.count,
            .left = a.left,
            .top = a.top,
            .rowMemory = a.memory,
            .mode = a.mode};
}

constexpr EntryArgs kSet1{slots::Value(1, 1), 15, 42, 4, 1, 'r'};
constexpr EntryArgs kSet3{slots::Value(3, 1), 15, 42, 6, 3, 'r'};
constexpr EntryArgs kSet6{slots::Value(6, 1), 15, 42, 9, 6, 'r'};
constexpr EntryArgs kNames{slots::ItemName(1), 15, 38, 5, 9, 'n'};
constexpr EntryArgs kFonts{slots::ItemNameFont(1), 15, 38, 7, 11, 'i'};
constexpr EntryArgs kNote1Position{slots::NoteX(1), 2, 59, 8, 5, 'i'};
constexpr EntryArgs kNote2Position{slots::NoteX(2), 2, 59, 9, 6, 'i'};
constexpr EntryArgs kNote1Line{slots::NoteLine(1, NoteLinePoint::X1), 4, 59, 9, 6, 'i'};

// A program on the Data Screen's document, with set 1 holding 10, 20, ... 600.
struct FormRun {
    explicit FormRun(const std::string& keys) : run(keys) {
        Program& p = *run.program;
        ConsoleStart(p.console);
        FillHelpLines(p.help);
        StartUp(p, std::nullopt);
        BuildMenuTree(p, p.doc);
        ShowLegend(p.console, Legend::Form);  // as the dispatcher does before a form
        for (int i = 1; i <= 60; ++i)
            p.doc[slots::Value(1, i)] = std::to_string(10 * i);
    }
    // Runs one form; false when the key script ran out while it was open.
    bool Open(const EntryArgs& a) {
        try {
            MultipleEntry(p(), FormOf(a));
            return true;
        } catch (const NoMoreKeys&) {
            return false;
        }
    }
    Program& p() { return *run.program; }
    int Beeps() const { return test::BeepCount(run.display); }
    // Cells as they were presented for the last key read.
    std::string Shown(int column, int row, int length) const {
        return test::CellText(run.display.PresentedScreen(), column, row, length);
    }
    bool ShownSomewhere(const std::string& text) const {
        for (int row = 1; row <= kScreenRows; ++row)
            if (Shown(1, row, kScreenColumns).find(text) != std::string::npos) return true;
        return false;
    }
    std::uint8_t ShownAttr(int column, int row) const {
        return run.display.PresentedScreen().Attr(column, row);
    }
    HeadlessRun run;
};

TEST(MultipleEntryTest, ValuesFormKeys) {
    struct Case {
        const char* keys;
        int item;  // of set 1
        const char* expected;
        int beeps;
    };
    const Case cases[] = {
        {"12-.<Enter>", 1, "12-.", 0},
        {"1x2<Enter>", 1, "12", 1},
        {"1234567890<Enter>", 1, "123456789", 1},
        {"<Enter>", 1, "10", 0},         // an untouched line keeps its slot
        {"<Enter>5<Enter>", 2, "5", 0},  // and Enter moves on
        {"<Down>5<Down>", 2, "5", 0},    // Down is Enter
        {"<BS>", 1, "", 0},              // emptied at once, without Enter
        {"45<Esc>", 1, "10", 0},         // typed but never stored
        {"45<BS><Esc>", 1, "10", 0},     // something is still typed
        {"45<BS><BS>", 1, "", 0},        // nothing typed remains
        {"<Down>3<Up>", 2, "3", 0},      // Up stores too
        {"<Down>3<Up>9<Enter>", 1, "9", 0},
        {"7<Up>", 1, "7", 1},          // stored, then the move is refused
        {"4<F5><Enter>", 1, "10", 1},  // an unknown key drops the text
        {"4<Del>", 1, "10", 1},
        {"4/", 1, "10", 0},
        {"4<F2>", 1, "10", 0},
        {"<Tab>a ,<Enter>", 1, "10", 4},
    };
    for (const Case& c : cases) {
        FormRun f(c.keys);
        f.Open(kSet1);
        EXPECT_EQ(f.p().doc[slots::Value(1, c.item)].view(), c.expected) << c.keys;
        EXPECT_EQ(f.Beeps(), c.beeps) << c.keys;
        // No other value of the set moved.
        for (int i = 3; i <= 60; ++i)
            EXPECT_EQ(f.p().doc[slots::Value(1, i)].view(), std::to_string(10 * i));
    }
}

TEST(MultipleEntryTest, AcceptedCharactersPerMode) {
    struct Case {
        EntryArgs form;
        const char* keys;
        SlotRef slot;
        const char* expected;
        int beeps;
    };
    using namespace slots;
    const Case cases[] = {
        {kNote1Position, "-5.<Enter>", NoteX(1), "-5", 1},        // whole numbers: no point
        {kNote1Position, "1234<Enter>", NoteX(1), "123", 1},      // width 3
        {kFonts, "23<Enter>", ItemNameFont(1), "2", 1},           // width 1, table Slot1
        {kNames, "Lemon 1<Enter>2/", ItemName(1), "Lemon 1", 0},  // letters and L; "/" leaves
        {kNames, "a.b-C<Enter>", ItemName(1), "a.b-C", 0},
        // "◙" and "→" are the line feed and the Ctrl-Z: the save file
        // could not give them back, nor anything after a Ctrl-Z.
        {kNames, "a◙b→c<Enter>", ItemName(1), "abc", 2},
    };
    for (const Case& c : cases) {
        FormRun f(std::string(c.keys) + "<Esc>");
        EXPECT_TRUE(f.Open(c.form)) << c.keys;
        EXPECT_EQ(f.p().doc.Text(c.slot), c.expected) << c.keys;
        EXPECT_EQ(f.Beeps(), c.beeps) << c.keys;
    }
}

TEST(MultipleEntryTest, EveryDispatcherFormEditsItsOwnSlots) {
    struct Case {
        EntryArgs form;
        SlotRef last;  // the slot of the last reachable line
    };
    using namespace slots;
    const Case cases[] = {
        {{PieCentreX(1), 2, 20, 13, 1, 'i'}, PieCentreY(1)},  // pie 1 centre
        {{PieCentreX(6), 2, 20, 18, 6, 'i'}, PieCentreY(6)},  // pie 6 centre
        {kSet1, Value(1, 60)},
        {kSet6, Value(6, 60)},
        {{ItemColor(1), 15, 42, 3, 7, 'i'}, ItemColor(60)},      // colours
        {{ItemPattern(1), 15, 42, 3, 8, 'i'}, ItemPattern(60)},  // patterns
        {kNames, ItemName(60)},
        {{ItemTextColor(1), 15, 38, 6, 10, 'i'}, ItemTextColor(60)},  // name colours
        {kFonts, ItemNameFont(60)},
        {{ItemNameSize(1), 15, 38, 8, 12, 'i'}, ItemNameSize(60)},  // sizes
        {kNote1Position, NoteY(1)},
        {{NoteX(9), 2, 59, 16, 13, 'i'}, NoteY(9)},  // note 9 position
        {kNote1Line, NoteLine(1, NoteLinePoint::Y2)},
        {{NoteLine(9, NoteLinePoint::X1), 4, 59, 17, 14, 'i'},
         NoteLine(9, NoteLinePoint::Y2)},  // note 9 line
    };
    for (const Case& c : cases) {
        // First line, then Up: straight to the last line or, scrolling, a refusal.
        const std::string toLast = c.form.count == 15 ? Repeat("<Down>", 59) : std::string("<Up>");
        FormRun f("7<Enter><Up>" + toLast + "8<Enter><Esc>");
        EXPECT_TRUE(f.Open(c.form));
        EXPECT_EQ(f.p().doc.Text(c.form.first), "7");
        EXPECT_EQ(f.p().doc.Text(c.last), "8");
        EXPECT_EQ(f.p().windows.FrameLevel, 1);  // the form's frame is closed again
    }
}

TEST(MultipleEntryTest, ArgumentsOutsideTheTablesAreRefused) {
    FormRun f("");
    // Texts have no form; 15 lines from item 40's name and 4 from note 9's Y1
    // would run past the end of their tables (to Slot9[459], Slot3[73]).
    EXPECT_THROW(f.Open({slots::TitleText(Title::First), 15, 42, 4, 1, 'r'}),
                 std::invalid_argument);
    EXPECT_THROW(f.Open({slots::ItemName(40), 15, 42, 4, 1, 'r'}), std::invalid_argument);
    EXPECT_THROW(f.Open({slots::NoteLine(9, NoteLinePoint::Y1), 4, 59, 17, 14, 'i'}),
                 std::invalid_argument);
    EXPECT_THROW(f.Open({slots::NoteX(1), 2, 59, 8, 15, 'i'}), std::invalid_argument);  // memory 15
    EXPECT_THROW(f.Open({slots::NoteX(1), 3, 59, 8, 5, 'i'}), std::invalid_argument);
    EXPECT_EQ(f.p().windows.FrameLevel, 1);
}

TEST(MultipleEntryTest, ValuesWindowAndLabels) {
    FormRun f("");
    f.Open(kSet1);
    // Frame style 3 from (42, 4) to (58, 20).
    EXPECT_EQ(f.Shown(42, 4, 1), "\xD5");
    EXPECT_EQ(f.Shown(58, 4, 1), "\xB8");
    EXPECT_EQ(f.Shown(42, 20, 1), "\xD4");
    EXPECT_EQ(f.Shown(58, 12, 1), "\xB3");
    EXPECT_EQ(f.Shown(43, 5, 14),
              " 1.\xAF"
              "10       \xAE");
    EXPECT_EQ(f.Shown(43, 19, 14),
              "15.\xAF"
              "150      \xAE");
    EXPECT_EQ(f.Shown(43, 4, 15), "\xCD\xCD\xCD Label #1 \xCD\xCD");
    EXPECT_EQ(f.Shown(45, 20, 13), " L for Label ");
    EXPECT_EQ(f.ShownAttr(47, 5), 0x76);
    EXPECT_EQ(f.ShownAttr(55, 5), 0x76);
    EXPECT_EQ(f.ShownAttr(56, 5), 0x6F);
    EXPECT_EQ(f.ShownAttr(47, 6), 0x6F);
    EXPECT_EQ(f.ShownAttr(59, 5), 0x08);  // shadow
    const CursorState& cursor = f.run.display.PresentedCursor();
    EXPECT_EQ(cursor.column, 47);
    EXPECT_EQ(cursor.row, 5);
    EXPECT_TRUE(cursor.Visible());
    EXPECT_EQ(f.Shown(70, 24, 7), "NUMLOCK");
    EXPECT_TRUE(f.p().help.HelpCursorShown);
}

TEST(MultipleEntryTest, TypedTextReplacesTheFieldAndCursorFollows) {
    FormRun f("<Down>45");
    f.Open(kSet1);
    EXPECT_EQ(f.Shown(47, 6, 9), "45       ");
    EXPECT_EQ(f.run.display.PresentedCursor().column, 49);
    EXPECT_EQ(f.ShownAttr(47, 5), 0x6F);  // the line left behind is plain again
    EXPECT_EQ(f.ShownAttr(47, 6), 0x76);
}

TEST(MultipleEntryTest, ShortFormLabels) {
    FormRun position("");
    position.Open(kNote1Position);
    EXPECT_EQ(position.Shown(59, 9, 5), "\xB3 X \xAF");
    EXPECT_EQ(position.Shown(59, 10, 5), "\xB3 Y \xAF");
    EXPECT_EQ(position.Shown(59, 11, 11), "\xD4\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBE");
    FormRun line("");
    line.Open(kNote1Line);
    EXPECT_EQ(line.Shown(60, 10, 4), "X1.\xAF");
    EXPECT_EQ(line.Shown(60, 13, 4), "Y2.\xAF");
}

TEST(MultipleEntryTest, ShortFormsWrap) {
    FormRun two("<Up>5<Enter>6<Enter><Down>");
    two.Open(kNote1Position);
    EXPECT_EQ(two.p().doc[slots::NoteY(1)].view(), "5");  // up from line 1 is line 2
    EXPECT_EQ(two.p().doc[slots::NoteX(1)].view(), "6");  // down from line 2 is line 1
    EXPECT_EQ(two.run.display.PresentedCursor().row, 9);
    EXPECT_EQ(two.Beeps(), 0);
    FormRun four("<Up>1<Enter>2<Down><Down>3<Down>");
    four.Open(kNote1Line);
    EXPECT_EQ(four.p().doc[slots::NoteLine(1, NoteLinePoint::Y2)].view(), "1");
    EXPECT_EQ(four.p().doc[slots::NoteLine(1, NoteLinePoint::X1)].view(), "2");
    EXPECT_EQ(four.p().doc[slots::NoteLine(1, NoteLinePoint::X2)].view(), "3");
}

TEST(MultipleEntryTest, FifteenLinesScrollOverSixtyEntries) {
    FormRun onePast(Repeat("<Down>", 15));
    onePast.Open(kSet1);
    EXPECT_EQ(onePast.Shown(43, 5, 7),
              " 2.\xAF"
              "20 ");
    EXPECT_EQ(onePast.Shown(43, 19, 7),
              "16.\xAF"
              "160");

    FormRun toEnd(Repeat("<Down>", 15 + 44));
    toEnd.Open(kSet1);
    EXPECT_EQ(toEnd.Shown(43, 5, 7),
              "46.\xAF"
              "460");
    EXPECT_EQ(toEnd.Shown(43, 19, 7),
              "60.\xAF"
              "600");
    EXPECT_EQ(toEnd.Beeps(), 0);

    FormRun past(Repeat("<Down>", 15 + 44) + "1<Down>");
    past.Open(kSet1);
    EXPECT_EQ(past.Beeps(), 1);
    EXPECT_EQ(past.Shown(43, 5, 3), "46.");
    EXPECT_EQ(past.p().doc[slots::Value(1, 60)].view(), "1");

    // Up on the first line scrolls back, one entry at a time.
    FormRun back(Repeat("<Down>", 16) + Repeat("<Up>", 15) + "9<Enter>");
    back.Open(kSet1);
    EXPECT_EQ(back.Shown(43, 5, 3), " 2.");
    EXPECT_EQ(back.p().doc[slots::Value(1, 2)].view(), "9");
    EXPECT_EQ(back.Beeps(), 0);
}

TEST(MultipleEntryTest, LeavingRemembersTheRowAndPutsTheScreenBack) {
    FormRun f("<Down><Down><Esc>");
    Program& p = f.p();
    const TextScreen before = p.console.screen;
    const std::uint8_t numLock = p.menus.keyboardFlags;
    EXPECT_TRUE(f.Open(kSet1));
    EXPECT_EQ(p.entry.EntryRowMemory[1], 7);
    EXPECT_EQ(p.console.screen, before);
    EXPECT_EQ(p.console.cursorStart, 0x20);  // hidden
    EXPECT_EQ(p.menus.keyboardFlags, numLock);
    EXPECT_FALSE(p.flags.LeaveMenus);
    EXPECT_FALSE(p.flags.ToMainMenu);
}

TEST(MultipleEntryTest, F2AndSlashLeaveWithTheirFlags) {
    FormRun f2("<F2>");
    EXPECT_TRUE(f2.Open(kSet1));
    EXPECT_TRUE(f2.p().flags.LeaveMenus);
    EXPECT_FALSE(f2.p().flags.ToMainMenu);
    FormRun slash("/");
    EXPECT_TRUE(slash.Open(kNames));
    EXPECT_TRUE(slash.p().flags.ToMainMenu);
    EXPECT_FALSE(slash.p().flags.LeaveMenus);
    EXPECT_EQ(slash.Beeps(), 0);
}

TEST(MultipleEntryTest, RememberedRow) {
    struct Case {
        int remembered;
        EntryArgs form;
        int startRow;
    };
    const Case cases[] = {
        {0, kSet1, 5},
        {1, kSet1, 5},
        {16, kSet1, 5},
        {24, kSet6, 10},
        {10, kSet1, 10},
        {15, kSet1, 15},
        {3, kSet1, 5},             // above the first line
        {14, kNote2Position, 11},  // below the last line
        {2, kSet1, 5},
    };
    for (const Case& c : cases) {
        FormRun f("<Esc>");
        f.p().entry.EntryRowMemory[static_cast<std::size_t>(c.form.memory)] =
            static_cast<std::int16_t>(c.remembered);
        f.Open(c.form);
        EXPECT_EQ(f.run.display.PresentedCursor().row, c.startRow) << c.remembered;
        EXPECT_EQ(f.p().entry.EntryRowMemory[c.form.memory], c.startRow);
    }
}

TEST(MultipleEntryTest, NotePositionOpensOnLastLineAfterFifteenLineFormOnRow14) {
    // Set 6 and note 2's position share row memory 6.
    FormRun f("<Down><Down><Down><Down><Esc>8<Enter><Esc>");
    EXPECT_TRUE(f.Open(kSet6));
    EXPECT_EQ(f.p().entry.EntryRowMemory[6], 14);
    EXPECT_TRUE(f.Open(kNote2Position));
    EXPECT_EQ(f.p().doc[slots::NoteY(2)].view(), "8");  // Y of note 2
    EXPECT_EQ(f.p().doc[slots::NoteX(2)].view(), "");
}

TEST(MultipleEntryTest, SetLabel) {
    struct Case {
        const char* keys;
        const char* label;
        int beeps;
    };
    const Case cases[] = {
        {"LSales<Enter><Esc>", "Sales", 0},
        {"l<Enter><Esc>", "Label #3", 0},  // nothing typed: unchanged
        {"LSales<Esc><Esc>", "Label #3", 0},
        {"LAB<BS><BS><BS>C<Enter><Esc>", "C", 1},
        {"L1234567890<Enter><Esc>", "123456789", 1},
        {"L<F1>x/y<Enter><Esc>", "x/y", 1},  // "/" is a character here
        {"4LQ<Enter>5<Enter><Esc>", "Q", 0},
        {"LA→B<Enter><Esc>", "AB", 1},  // no Ctrl-Z: it would end the file
    };
    for (const Case& c : cases) {
        FormRun f(c.keys);
        EXPECT_TRUE(f.Open(kSet3)) << c.keys;
        EXPECT_EQ(f.p().doc[slots::SetLabel(3)].view(), c.label) << c.keys;
        EXPECT_EQ(f.Beeps(), c.beeps) << c.keys;
        for (int k : {1, 2, 4, 5, 6})
            EXPECT_EQ(f.p().doc[slots::SetLabel(k)].view(), "Label #" + std::to_string(k));
    }
    // L drops a typed value; the next typing goes to the slot as usual.
    FormRun typed("4LQ<Enter>5<Enter><Esc>");
    typed.Open(kSet3);
    EXPECT_EQ(typed.p().doc[slots::Value(3, 1)].view(), "5");
    // In a names form L is a letter like any other.
    FormRun names("L<Enter><Esc>");
    names.Open(kNames);
    EXPECT_EQ(names.p().doc[slots::ItemName(1)].view(), "L");
    EXPECT_EQ(names.p().doc[slots::SetLabel(1)].view(), "Label #1");
}

TEST(MultipleEntryTest, SetLabelWindow) {
    FormRun f("LNe");
    f.p().doc[slots::Value(3, 1)] = "77";
    f.Open(kSet3);
    EXPECT_EQ(f.Shown(42, 6, 17),
              "\xC6\xCD\xCD\xCD\xAF"
              "Ne       \xAE\xCD\xB5");
    EXPECT_EQ(f.Shown(42, 7, 17),
              "\xB3 1.\xAF"
              "77       \xAE \xB3");
    EXPECT_EQ(f.Shown(42, 5, 1), "\xD5");
    EXPECT_EQ(f.ShownAttr(47, 6), 0x76);
    EXPECT_EQ(f.run.display.PresentedCursor().column, 49);
    EXPECT_EQ(f.run.display.PresentedCursor().row, 6);

    FormRun fresh("L");
    fresh.Open(kSet3);
    EXPECT_EQ(fresh.Shown(47, 6, 9), "Label #3 ");

    // Back in the values form the top edge shows the new label.
    FormRun after("LNew<Enter>");
    after.Open(kSet3);
    EXPECT_EQ(after.Shown(46, 6, 11), " New \xCD\xCD\xCD\xCD\xCD\xCD");
    EXPECT_EQ(after.Shown(42, 5, 1), " ");  // the label window is gone
}

TEST(MultipleEntryTest, HelpDropsTheTypedText) {
    FormRun during("45<F1>");
    during.Open(kSet1);
    EXPECT_TRUE(during.ShownSomewhere("\"MultipleEntry\""));

    FormRun f("45<F1><Esc>");
    f.Open(kSet1);
    EXPECT_EQ(f.Shown(47, 5, 9), "10       ");  // the dropped text is not left showing
    EXPECT_EQ(f.ShownAttr(47, 5), 0x76);

    FormRun after("45<F1><Esc><Enter>7<Enter><Esc>");
    EXPECT_TRUE(after.Open(kSet1));
    EXPECT_EQ(after.p().doc[slots::Value(1, 1)].view(), "10");
    EXPECT_EQ(after.p().doc[slots::Value(1, 2)].view(), "7");
}

}  // namespace
}  // namespace charvo
