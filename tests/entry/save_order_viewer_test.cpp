/*
 * Runs the viewer of a document's store lines on scripted keys and checks the screen it last
 * presented: sixteen numbered lines, how far they scroll and which slot each line shows. ViewerRun
 * starts the program, fills a few slots and lets the viewer run until it returns or the script
 * ends; the checks then read cells from the headless display. Two tests do without it: one
 * compares the screen before and after Esc, the other opens the viewer with F6 from the Data
 * Screen.
 */
#include "entry/save_order_viewer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/headless_run.h"

namespace charvo {
namespace {

using test::HeadlessRun;

// Runs the viewer on a reset document with `keys` and returns the run, with
// the screen as it was presented for the last key read.
struct ViewerRun {
    explicit ViewerRun(const std::string& keys) : run(keys) {
        // The slots are filled after StartUp, so whatever start-up puts into the document cannot
        // replace them.
        StartUp(*run.program, std::nullopt);
        Program& p = *run.program;
        p.doc[slots::NoteText(9)] = "Note nine";
        p.doc[slots::TitleText(Title::First)] = std::string(40, 'T');
        p.doc[slots::Value(1, 1)] = "42";
        p.doc[slots::ItemColor(1)] = "AB";
        // A script without Esc ends in NoMoreKeys, which leaves `closed` false and the last screen
        // in place for the checks.
        try {
            SaveOrderViewer(p, p.doc);
            closed = true;
        } catch (const NoMoreKeys&) {
        }
    }
    // Line number and text of viewer row j (1..16) as last presented.
    std::string Number(int j) const { return Presented(10, j + 4, 3); }
    std::string Line(int j) const { return Presented(13, j + 4, 42); }
    std::string Presented(int column, int row, int length) const {
        return test::CellText(run.display.PresentedScreen(), column, row, length);
    }
    HeadlessRun run;
    bool closed = false;
};

// The text may have at most 40 characters, as the number of blanks is an unsigned difference. With
// the ". " before it the result fills the 42 cells that Line reads.
std::string Shown(const std::string& text) {
    return ". " + text + std::string(40 - text.size(), ' ');
}

TEST(SaveOrderViewerTest, OpensOnFirstSixteenLines) {
    ViewerRun v("");
    EXPECT_EQ(v.Number(1), "  1");
    EXPECT_EQ(v.Line(1), Shown("0"));
    EXPECT_EQ(v.Number(16), " 16");
    EXPECT_EQ(v.Line(16), Shown("0"));
    EXPECT_EQ(v.Presented(11, 21, 29), " Use \x18/\x19/PgUp/PgDn to scroll ");
    EXPECT_EQ(v.Presented(43, 21, 13), " Esc to Exit ");
    EXPECT_EQ(v.Presented(11, 4, 27), " DATA - (Save File Format) ");
    EXPECT_EQ(v.run.display.PresentedScreen().Attr(20, 10), 0x20);
    EXPECT_EQ(v.run.display.PresentedScreen().Char(9, 4), 0xC9);
}

// The last line is 885, so the top line can be 870 at most: 870 + 15 = 885. A page is sixteen
// lines: PgDn goes from 1 to 17, and two PgUp go from 870 to 838.
TEST(SaveOrderViewerTest, ScrollingIsClampedToTheDocument) {
    struct Case {
        const char* keys;
        int firstLine;
    };
    const Case cases[] = {
        {"<Up>", 1},          {"<PgUp>", 1},
        {"<End>", 870},       {"<End><Down>", 870},
        {"<End><PgDn>", 870}, {"<End><Up>", 869},
        {"<Down><Down>", 3},  {"<PgDn>", 17},
        {"<End><Home>", 1},   {"<End><PgUp><PgUp>", 838},
        {"x<Enter>a", 1},
    };
    for (const Case& c : cases) {
        ViewerRun v(c.keys);
        EXPECT_EQ(std::stoi(v.Number(1)), c.firstLine) << c.keys;
        EXPECT_FALSE(v.closed);
    }
}

TEST(SaveOrderViewerTest, PageDownFrom860StopsAtLastPage) {
    std::string keys;
    for (int i = 0; i < 860; ++i)
        keys += "<Down>";
    ViewerRun v(keys + "<PgDn>");
    EXPECT_EQ(v.Number(1), "870");
    EXPECT_EQ(v.Number(16), "885");
    EXPECT_EQ(v.Line(16), Shown("Note nine"));
}

TEST(SaveOrderViewerTest, LinesFollowStoreOrder) {
    // Line 170 is the chart type, 171 the first Slot2, 443 the first value, 872 the first title.
    std::string keys;
    for (int i = 0; i < 169; ++i)
        keys += "<Down>";
    ViewerRun v(keys);
    EXPECT_EQ(v.Number(1), "170");
    EXPECT_EQ(v.Line(1), Shown("A"));
    EXPECT_EQ(v.Line(2), Shown("AB"));
    EXPECT_EQ(v.Line(3), Shown(" 2"));
    std::string toValues;
    for (int i = 0; i < 442; ++i)
        toValues += "<Down>";
    ViewerRun values(toValues);
    EXPECT_EQ(values.Number(1), "443");
    EXPECT_EQ(values.Line(1), Shown("42"));
    ViewerRun end("<End>");
    // A 40-character title fills columns 15 to 54.
    EXPECT_EQ(end.Number(3), "872");
    EXPECT_EQ(end.Presented(15, 7, 40), std::string(40, 'T'));
}

TEST(SaveOrderViewerTest, EscClosesAndRestoresTheScreen) {
    HeadlessRun run("<End><Esc>");
    StartUp(*run.program, std::nullopt);
    Program& p = *run.program;
    ConsoleStart(p.console);
    const TextScreen before = p.console.screen;
    SaveOrderViewer(p, p.doc);
    EXPECT_EQ(p.console.screen, before);
    EXPECT_EQ(p.windows.FrameLevel, 1);
}

// The script ends with the viewer still open on its second page; the 17 is right-aligned in the
// three cells of the line number.
TEST(SaveOrderViewerTest, F6OnDataScreenOpensItOverTheTable) {
    HeadlessRun run("<Esc><Esc><F6><PgDn>");
    EXPECT_EQ(run.Run(), 3);
    const TextScreen& shown = run.display.PresentedScreen();
    EXPECT_EQ(shown.Char(10, 5), ' ');
    EXPECT_EQ(shown.Char(11, 5), '1');
    EXPECT_EQ(shown.Char(12, 5), '7');
}

}  // namespace
}  // namespace charvo
