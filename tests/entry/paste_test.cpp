// Pastes through key scripts: into the data table (on the Data Screen and
// in INPUT DATA MODE) against typing the same cells, and into text fields.
#include <gtest/gtest.h>

#include <string>

#include "document/chart_document.h"
#include "document/document_slots.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

using test::BeepCount;
using test::HeadlessRun;

// From start-up to the Data Screen.
const std::string kToDataScreen = "<Esc><Esc>";

std::string Document(const Program& p) {
    std::string text;
    for (int line = 1; line <= kStoreLines; ++line)
        text += std::string(StoreText(p.doc, line)) + "\n";
    return text;
}

struct Ran {
    explicit Ran(const std::string& script) : run(kToDataScreen + script) { run.Run(); }
    const Program& p() const { return *run.program; }
    HeadlessRun run;
};

TEST(PasteTest, ABlockFillsTheTableAsTypingItDoes) {
    struct Case {
        const char* what;
        const char* pasted;
        const char* typed;
    };
    const Case cases[] = {
        {"3x4 from the Data Screen, tabs",
         "<Paste North\\t1\\t2\\t3\\nSouth\\t4\\t5\\t6\\nEast\\t7\\t8\\t9>",
         "<F3>North<Right>1<Right>2<Right>3<Enter><Left><Left><Left>"
         "South<Right>4<Right>5<Right>6<Enter><Left><Left><Left>"
         "East<Right>7<Right>8<Right>9<Enter><Left><Left><Left>"},
        {"commas and CR LF, inside INPUT DATA MODE from a set's column",
         "<F3><Right><Right><Down><Paste 1.5,-2\r\n3,4\r\n>",
         "<F3><Right><Right><Down>1.5<Right>-2<Enter><Left>3<Right>4<Enter><Left>"},
        {"blanks around cells are left out", "<F3><Right><Paste  7 \\t 8 >",
         "<F3><Right>7<Right>8<Enter><Left>"},
        {"past the seventh column", "<F3><End><Up><Paste 1\\t2\\t3\\n4\\t5\\t6>",
         "<F3><End><Up>1<Enter>4<Up>"},
        {"past the sixtieth item", "<F3><End><Up><Paste 1\\n2\\n3>", "<F3><End><Up>1<Enter>2<Up>"},
    };
    for (const Case& c : cases) {
        const Ran pasted(c.pasted);
        const Ran typed(c.typed);
        EXPECT_EQ(Document(pasted.p()), Document(typed.p())) << c.what;
        // The form cursor ends where the typing left it.
        EXPECT_EQ(pasted.p().run.FormItem, typed.p().run.FormItem) << c.what;
        EXPECT_EQ(pasted.p().run.FormColumn, typed.p().run.FormColumn) << c.what;
        EXPECT_EQ(BeepCount(pasted.run.display), 0) << c.what;
    }
    const Ran block(cases[0].pasted);
    EXPECT_EQ(block.p().doc[slots::ItemName(3)], "East");
    EXPECT_EQ(block.p().doc[slots::Value(3, 3)], "9");
}

TEST(PasteTest, ARefusedCellStopsThePasteThereWithOneBeep) {
    const Ran pasted("<F3><Paste A\\t1\\t2\\nB\\tx3\\t4\\nC\\t5\\t6>");
    EXPECT_EQ(pasted.p().doc[slots::ItemName(2)], "B");
    EXPECT_EQ(pasted.p().doc[slots::Value(1, 2)], "");  // the refused cell
    EXPECT_EQ(pasted.p().doc[slots::Value(2, 2)], "");  // and what came after it
    EXPECT_EQ(pasted.p().doc[slots::ItemName(3)], "");
    EXPECT_EQ(pasted.p().doc[slots::Value(2, 1)], "2");
    EXPECT_EQ(BeepCount(pasted.run.display), 1);
    // A cell longer than its field is refused too.
    const Ran tooLong("<F3><Right><Paste 1234567890>");
    EXPECT_EQ(tooLong.p().doc[slots::Value(1, 1)], "");
    EXPECT_EQ(BeepCount(tooLong.run.display), 1);
}

TEST(PasteTest, ControlCharactersNeverActAsKeys) {
    // An Esc and a Ctrl character inside a name: the cell is refused, once.
    const Ran pasted("<F3><Paste ab\x1b\x01\\tz>");
    EXPECT_EQ(BeepCount(pasted.run.display), 1);
    EXPECT_EQ(pasted.p().doc[slots::ItemName(1)], "");
    EXPECT_EQ(pasted.run.Text(8, 6, 9), std::string(9, ' '));  // nothing of it typed
    // INPUT DATA MODE is still open: Esc was no key.
    EXPECT_NE(pasted.run.Row(2).find("INPUT DATA MODE"), std::string::npos);
}

TEST(PasteTest, IntoATextFieldTheFirstLineIsTyped) {
    // A note's text, from the Notes menu.
    HeadlessRun pasted("<Esc>N1T<Paste Sales 2024\\nsecond line><Enter>");
    pasted.Run();
    HeadlessRun typed("<Esc>N1TSales 2024<Enter>");
    typed.Run();
    EXPECT_EQ(Document(*pasted.program), Document(*typed.program));
    EXPECT_EQ(pasted.program->doc[slots::NoteText(1)], "Sales 2024");
}

TEST(PasteTest, WhatAFieldRefusesBeepsOncePerPaste) {
    // A set's values take digits: x and y are refused, with one beep.
    HeadlessRun pasted("<Esc>DV1<Paste 1x2y3><Enter>");
    pasted.Run();
    EXPECT_EQ(BeepCount(pasted.display), 1);
    EXPECT_EQ(pasted.program->doc[slots::Value(1, 1)], "123");
    // A refused key typed after the paste beeps again, as does a second paste,
    // even straight after the first.
    HeadlessRun after("<Esc>DV1<Paste xy>x<Paste y><Paste z>");
    after.Run();
    EXPECT_EQ(BeepCount(after.display), 4);
}

TEST(PasteTest, WhereNoFieldIsAPasteMeansNothing) {
    // On the menu bar "c" would open ChartType; in a pull-down "q" would quit.
    HeadlessRun bar("<Esc><Paste cq>");
    bar.Run();
    HeadlessRun none("<Esc>");
    none.Run();
    EXPECT_EQ(bar.program->console.screen, none.program->console.screen);
    EXPECT_EQ(BeepCount(bar.display), 0);
}

}  // namespace
}  // namespace charvo
