// Menu choices through the dispatcher: what they start, store and leave in
// the menu path.
#include "shell/dispatcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "menus/key_legends.h"
#include "menus/menu_tree.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

using test::HeadlessRun;

struct MenuRun {
    explicit MenuRun(const std::string& keys) : run("<Esc>" + keys) { code = run.Run(); }
    Program& p() { return *run.program; }
    HeadlessRun run;
    int code;
};

TEST(DispatcherTest, ValuesOfSetThreeOpenTheirForm) {
    MenuRun r("dv3");
    // The Multiple Entry window stands at column 42, row 6.
    EXPECT_EQ(r.p().windows.WindowCount, 3);
    EXPECT_EQ(r.p().windows.FrameLevel, 5);
    MenuRun typed("dv312<Enter>");
    EXPECT_EQ(typed.p().doc[slots::Value(3, 1)], "12");
}

TEST(DispatcherTest, LeavingAFormWithF2KeepsThePathToIt) {
    MenuRun popped("n4l<F2>");
    EXPECT_EQ(popped.p().menus.ContextPath.view().size(), 3u);
    EXPECT_EQ(popped.p().menus.ContextPath, "N4L");
    EXPECT_EQ(popped.p().windows.WindowCount, 1);
    // Esc on the Data Screen replays the path into the same form.
    MenuRun back("n4l<F2><Esc>7<Enter>");
    EXPECT_EQ(back.p().doc[slots::NoteLine(4, NoteLinePoint::X1)], "7");
    // Left normally, the path is the note's sub-menu.
    MenuRun normal("n4l<Esc>");
    EXPECT_EQ(normal.p().menus.ContextPath, "n4");
}

TEST(DispatcherTest, AnnotationModes) {
    MenuRun labels("ealb");
    EXPECT_EQ(labels.p().doc[slots::AnnotationMode(Annotation::Labels)], "4");
    MenuRun values("eavd");
    EXPECT_EQ(values.p().doc[slots::AnnotationMode(Annotation::Values)], "1");
}

TEST(DispatcherTest, ViewAndFilesShowTheirLegendAndGraphEndsThePass) {
    MenuRun data("vd");
    EXPECT_EQ(data.run.Text(2, 24, 78), test::LegendText(Legend::SubProcess));
    // The chart waits for a key on the graphics screen.
    MenuRun onChart("vg");
    EXPECT_EQ(onChart.run.display.GraphicsPresentCount(), 1);
    EXPECT_EQ(onChart.p().windows.WindowCount, 0);
    MenuRun graph("vgx");
    // The pass ended and the next one reopened the View menu by itself.
    EXPECT_EQ(graph.p().menus.CurrentTopMenu, TopMenu::View);
    EXPECT_EQ(graph.p().windows.WindowCount, 2);
    EXPECT_EQ(graph.run.Text(58, 3, 5), "Graph");
}

TEST(DispatcherTest, FilesRows) {
    // Save completed: the file name shows and the Files menu reopens on Save.
    MenuRun saved("fsabc<Enter>");
    EXPECT_EQ(saved.p().run.CurrentFileName, "abc.CVO");
    EXPECT_TRUE(std::filesystem::exists(saved.run.ownDir.path() / "abc.CVO"));
    EXPECT_EQ(saved.run.Text(47, 22, 22), " Current File: abc.CVO");
    EXPECT_EQ(saved.p().menus.CurrentTopMenu, TopMenu::Files);
    EXPECT_EQ(saved.p().menus.TopMenus[TopMenu::Files].highlightedItem, 2);
    EXPECT_EQ(saved.p().windows.WindowCount, 2);

    // Reset answered with n: the window closes, the Files menu stays open.
    MenuRun kept("tftHi<Enter><Esc><Esc>frn");
    EXPECT_EQ(kept.p().doc[slots::TitleText(Title::First)], "Hi");
    EXPECT_EQ(kept.p().windows.WindowCount, 2);
    EXPECT_EQ(kept.p().windows.FrameLevel, 3);
    // Answered with y: the defaults, and the View menu opens by itself.
    MenuRun reset("tftHi<Enter><Esc><Esc>fry");
    EXPECT_TRUE(reset.p().doc[slots::TitleText(Title::First)].empty());
    EXPECT_EQ(reset.p().menus.CurrentTopMenu, TopMenu::View);

    // Get of a file that is not there: the Files menu stays, nothing changes.
    MenuRun missing("fgnothere<Enter>x");
    EXPECT_EQ(missing.p().menus.CurrentTopMenu, TopMenu::Files);
    EXPECT_EQ(missing.p().windows.WindowCount, 2);
    EXPECT_TRUE(missing.p().run.CurrentFileName.empty());
}

}  // namespace
}  // namespace charvo
