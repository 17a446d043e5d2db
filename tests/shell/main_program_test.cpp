/*
 * Checks how the program starts and how its main loop handles keys, without a real screen. StartUp
 * is called directly to see which document it loads and which menu path it leaves: "f" when no
 * file was found, "v" when one was loaded. The loop tests either feed InnerLoopKey by hand or let
 * HeadlessRun play a whole session from a key script, then look at the program's state and the
 * text screen. Files come from a TempDir that must outlive the run using it.
 */
#include "shell/main_program.h"

#include <gtest/gtest.h>

#include <string>

#include "menus/menu_tree.h"
#include "support/doc_builder.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

using test::Doc;
using test::HeadlessRun;
using test::TempDir;

TEST(StartUpTest, NoArgumentAndNoFileOffersFilesMenu) {
    HeadlessRun run("");
    StartUp(*run.program, std::nullopt);
    // With no argument the name part is empty and only the extension is left.
    EXPECT_EQ(run.program->files.StartupFileName, ".CVO");
    EXPECT_EQ(run.program->menus.ContextPath, "f");
    EXPECT_TRUE(run.program->run.CurrentFileName.empty());
    EXPECT_EQ(run.program->doc[slots::SetLabel(1)], "Label #1");
}

TEST(StartUpTest, NameWithExtensionIsCutToTwelveAndNotFound) {
    TempDir dir;
    dir.Write("SALES.CVO", Doc::Empty().Name(1, "North").Bytes());
    HeadlessRun run("", dir.path());
    StartUp(*run.program, std::string("SALES.CVO"));
    // The extension is added even to a name that has one: SALES.CVO.CVO is 13 characters and loses
    // its last. No such file exists, so the document on disk stays unread.
    EXPECT_EQ(run.program->files.StartupFileName, "SALES.CVO.CV");
    EXPECT_EQ(run.program->menus.ContextPath, "f");
    EXPECT_TRUE(run.program->doc[slots::ItemName(1)].empty());
}

TEST(StartUpTest, ExistingDocumentIsLoadedAndNamed) {
    TempDir dir;
    dir.Write("SALES.CVO", Doc::Empty().Name(1, "North").Set(slots::ItemNameFont(1), "5").Bytes());
    HeadlessRun run("", dir.path());
    // A nonzero offset is set first, so that the 0 checked below proves loading resets it.
    run.program->run.ScrollOffset = 30;
    StartUp(*run.program, std::string("SALES"));
    EXPECT_EQ(run.program->doc[slots::ItemName(1)], "North");
    EXPECT_EQ(run.program->doc[slots::ItemNameFont(1)], "5");
    EXPECT_EQ(run.program->run.CurrentFileName, "SALES.CVO");
    EXPECT_EQ(run.program->files.WorkFileName, "SALES.CVO");
    EXPECT_EQ(run.program->menus.ContextPath, "v");
    EXPECT_EQ(run.program->run.ScrollOffset, 0);
    // The version read, for a later Save to tell another program's change.
    ASSERT_TRUE(run.program->files.ReadFile.has_value());
    EXPECT_EQ(run.program->files.ReadFile->path, dir.path() / "SALES.CVO");
    EXPECT_EQ(run.program->files.ReadFile->stamp, StampOf(dir.path() / "SALES.CVO"));
}

TEST(StartUpTest, ShortAndOddFilesLoadWithoutComplaint) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string binary;
    // As 7919 is odd, every 256 steps run through all byte values, so the data includes NUL, line
    // ends and Ctrl-Z.
    for (int i = 0; i < 5000; ++i)
        binary += static_cast<char>((i * 7919) % 256);
    // The ctrl-z bytes are written as two literals because the hex escape would otherwise take the
    // following 2 as another digit.
    const Case cases[] = {
        {"empty", ""},
        {"short", "1\r\n2\r\n"},
        {"lf only", std::string(2000, 'x') + "\n"},
        {"ctrl-z",
         "1\r\n\x1a"
         "2\r\n"},
        {"binary", binary},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.Write("DOC.CVO", c.bytes);
        HeadlessRun run("<Down><F6><End><Esc>", dir.path());
        EXPECT_EQ(run.Run("DOC"), 3) << c.what;
        EXPECT_EQ(run.program->run.CurrentFileName, "DOC.CVO") << c.what;
    }
}

TEST(MainLoopTest, ScrollKeysMoveTheTable) {
    struct Case {
        int start;
        const char* keys;
        int expected;
    };
    // The table shows 15 of 60 items, so the offset runs from 0 to 60 - 15 = 45. A page moves by
    // 15 and stops at the ends: 29 goes to 44, but 44 only to 45.
    const Case cases[] = {
        {0, "<Up>", 0},     {45, "<Down>", 45}, {45, "<PgDn>", 45},    {29, "<PgDn>", 44},
        {44, "<PgDn>", 45}, {15, "<PgUp>", 0},  {16, "<PgUp>", 1},     {0, "<Down>", 1},
        {10, "<Up>", 9},    {30, "<PgDn>", 45}, {5, "<Home>x<F9>", 5},
    };
    for (const Case& c : cases) {
        HeadlessRun run(c.keys);
        StartUp(*run.program, std::nullopt);
        // The offset is set after StartUp, which may reset it.
        run.program->run.ScrollOffset = c.start;
        run.program->flags.LeaveMainLoop = false;
        try {
            // The loop has no exit of its own; NoMoreKeys ends it when the script is used up.
            for (;;)
                InnerLoopKey(*run.program);
        } catch (const NoMoreKeys&) {
        }
        EXPECT_EQ(run.program->run.ScrollOffset, c.expected) << c.start << " " << c.keys;
    }
}

TEST(MainLoopTest, TableShowsItemsFromScrollOffset) {
    TempDir dir;
    dir.Write("T.CVO",
              Doc::Empty().Name(46, "item46").Name(60, "item60").Value(1, 60, "v60").Bytes());
    // The two Esc keys leave the menu opened at start, so that PgDn reaches the table. Three pages
    // give 15, 30 and 45, and the fourth must change nothing.
    HeadlessRun run("<Esc><Esc><PgDn><PgDn><PgDn><PgDn>", dir.path());
    run.Run("T");
    EXPECT_EQ(run.program->run.ScrollOffset, 45);
    EXPECT_EQ(run.Text(4, 6, 3), "46.");
    EXPECT_EQ(run.Text(8, 6, 6), "item46");
    EXPECT_EQ(run.Text(4, 20, 3), "60.");
    EXPECT_EQ(run.Text(8, 20, 6), "item60");
    EXPECT_EQ(run.Text(18, 20, 3), "v60");
}

TEST(MainLoopTest, FirstPassReplaysIntoTheMenusAndThenReadsKeys) {
    HeadlessRun run("");
    EXPECT_EQ(run.Run(), 3);
    EXPECT_FALSE(run.program->flags.ReplayActive);
    // The replay of "f" opened the Files pull-down without reading a key.
    EXPECT_EQ(run.display.KeysRead(), 0u);
    EXPECT_EQ(run.program->menus.CurrentTopMenu, TopMenu::Files);
    EXPECT_EQ(run.program->windows.WindowCount, 2);
    EXPECT_EQ(run.Text(65, 3, 3), "Get");
    EXPECT_EQ(run.program->windows.WindowShadow, 9);
}

TEST(MainLoopTest, KeysThatDoNothingLeaveTheScreenAlone) {
    HeadlessRun run("<Esc><Esc>");
    run.Run();
    // This is a copy of the screen, compared below with that of a second, separate program given
    // the same two Esc keys first.
    const TextScreen before = run.program->console.screen;
    HeadlessRun again("<Esc><Esc>ab<F9><Left><Tab>");
    again.Run();
    EXPECT_EQ(again.program->console.screen, before);
}

}  // namespace
}  // namespace charvo
