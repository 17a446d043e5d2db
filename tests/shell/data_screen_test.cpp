#include "shell/data_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "menus/key_legends.h"
#include "menus/menu_tree.h"
#include "support/doc_builder.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

using test::Doc;
using test::HeadlessRun;
using test::TempDir;

// The table line from column 3: `left`, three `fill`, then 7 x (`cross`, nine `fill`), `right`.
std::string Line(char left, char cross, char right, char fill) {
    std::string s(1, left);
    s.append(3, fill);
    for (int i = 0; i < 7; ++i)
        s += cross + std::string(9, fill);
    return s + right;
}

TEST(DataScreenTest, DefaultsAsLaidOut) {
    // Start-up opens the Files menu; Esc closes it and a second Esc leaves the menu bar.
    HeadlessRun run("<Esc><Esc>");
    EXPECT_EQ(run.Run(), 3);
    // Row 1: frame with the menu bar from column 3.
    EXPECT_EQ(run.Text(1, 1, 2), "\xC9\xCD");  // frame kind 3: double line
    EXPECT_EQ(run.Text(3, 1, 76), run.program->menus.MenuBarText);
    EXPECT_EQ(run.Text(3, 1, 18), "   ChartType   Dat");
    EXPECT_EQ(run.Attr(3, 1), 0x4F);
    EXPECT_EQ(run.Text(80, 1, 1), "\xBB");
    // The table frame at its documented columns.
    EXPECT_EQ(run.Text(3, 3, 75), Line('\xDA', '\xC2', '\xBF', '\xC4'));
    EXPECT_EQ(run.Text(3, 5, 75), Line('\xC3', '\xC5', '\xB4', '\xC4'));
    EXPECT_EQ(run.Text(3, 21, 75), Line('\xC0', '\xC1', '\xD9', '\xC4'));
    for (int column : {3, 7, 17, 27, 37, 47, 57, 67, 77}) {
        EXPECT_EQ(run.Text(column, 13, 1), "\xB3") << column;
        EXPECT_EQ(run.Attr(column, 13), 0x1F) << column;
    }
    // Labels and names row.
    EXPECT_EQ(run.Text(8, 4, 5), "NAMES");
    const char* labels[] = {"Label #1", "Label #2", "Label #3", "Label #4", "Label #5", "Label #6"};
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(run.Text(10 * k + 8, 4, 8), labels[k - 1]);
        EXPECT_EQ(run.Attr(10 * k + 8, 4), 0x1E);
    }
    // Item numbers 1 to 15.
    EXPECT_EQ(run.Text(4, 6, 3), " 1.");
    EXPECT_EQ(run.Text(4, 20, 3), "15.");
    // Chart type and file.
    EXPECT_EQ(run.Text(4, 22, 26), "Chart Type :  Vertical Bar");
    EXPECT_EQ(run.Text(47, 22, 16), " Current File:  ");
    EXPECT_EQ(run.Attr(4, 22), 0x1F);
    // Legend 1 on row 24, banner on the bottom frame.
    EXPECT_EQ(run.Text(2, 24, 78), test::LegendText(Legend::DataScreen));
    EXPECT_EQ(run.Attr(2, 24), 0x70);
    EXPECT_EQ(run.Text(3, 25, static_cast<int>(BannerText().size())), BannerText());
    EXPECT_EQ(run.Attr(3, 25), 0x4F);
    EXPECT_EQ(run.Attr(40, 2), 0x1F);
    EXPECT_EQ(run.Attr(40, 23), 0x1F);
}

TEST(DataScreenTest, StartupDocumentIsShownWithItsName) {
    TempDir dir;
    dir.Write("SALES.CVO", Doc::Empty()
                               .Values(1, {"123456789", "-2.5"})
                               .Value(2, 1, "7")
                               .Names({"North", "South"})
                               .Label(1, "Revenue")
                               .Type(ChartType::Pie)
                               .Bytes());
    HeadlessRun run("", dir.path());
    run.Run("SALES");
    EXPECT_EQ(run.Text(47, 22, 24), " Current File: SALES.CVO");
    EXPECT_EQ(run.Text(8, 6, 9), "North    ");
    EXPECT_EQ(run.Text(8, 7, 5), "South");
    EXPECT_EQ(run.Text(18, 6, 10), "123456789\xB3");  // fills its column up to the line
    EXPECT_EQ(run.Text(18, 7, 4), "-2.5");
    EXPECT_EQ(run.Text(28, 6, 1), "7");
    EXPECT_EQ(run.Text(18, 4, 7), "Revenue");
    EXPECT_EQ(run.Text(4, 22, 17), "Chart Type :  Pie");
    EXPECT_EQ(run.program->menus.ContextPath, "v");
}

TEST(DataScreenTest, LongerChartTypeNameLeavesNoRemainsWhenShorterFollows) {
    HeadlessRun run("");
    run.Run();
    Program& p = *run.program;
    p.doc[slots::ChartTypeLetter] = "H";
    DrawDataScreen(p);
    EXPECT_EQ(run.Text(4, 22, 39), "Chart Type :  Horizontal Stacked 3D Bar");
    p.doc[slots::ChartTypeLetter] = "I";
    DrawDataScreen(p);
    EXPECT_EQ(run.Text(4, 22, 43), "Chart Type :  Pie" + std::string(26, ' '));
    // A letter outside A to M shows no name.
    p.doc[slots::ChartTypeLetter] = "Z";
    DrawDataScreen(p);
    EXPECT_EQ(run.Text(4, 22, 20), "Chart Type : " + std::string(7, ' '));
}

TEST(DataScreenTest, LongerFileNameIsErasedBeforeShorterOne) {
    HeadlessRun run("");
    run.Run();
    Program& p = *run.program;
    p.run.CurrentFileName = "ABCDEFGH.CVO";
    DrawDataScreen(p);
    EXPECT_EQ(run.Text(47, 22, 27), " Current File: ABCDEFGH.CVO");
    p.run.CurrentFileName = "A.CVO";
    DrawDataScreen(p);
    EXPECT_EQ(run.Text(47, 22, 31), " Current File: A.CVO" + std::string(11, ' '));
}

}  // namespace
}  // namespace charvo
