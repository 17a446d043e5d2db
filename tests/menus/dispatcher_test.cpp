// Menu choices through the dispatcher: what they start, store and leave in
// the menu path.
#include "shell/dispatcher.h"

#include <gtest/gtest.h>

#include <string>

#include "menus/key_legends.h"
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
    EXPECT_EQ(typed.p().doc.Slot9[121], "12");
}

TEST(DispatcherTest, LeavingAFormWithF2KeepsThePathToIt) {
    MenuRun popped("n4l<F2>");
    EXPECT_EQ(popped.p().menus.ContextPath.view().size(), 3u);
    EXPECT_EQ(popped.p().menus.ContextPath, "N4L");
    EXPECT_EQ(popped.p().windows.WindowCount, 1);
    // Esc on the Data Screen replays the path into the same form.
    MenuRun back("n4l<F2><Esc>7<Enter>");
    EXPECT_EQ(back.p().doc.Slot3[49], "7");
    // Left normally, the path is the note's sub-menu.
    MenuRun normal("n4l<Esc>");
    EXPECT_EQ(normal.p().menus.ContextPath, "n4");
}

TEST(DispatcherTest, AnnotationModes) {
    MenuRun labels("ealb");
    EXPECT_EQ(labels.p().doc.Slot1[136], "4");
    MenuRun values("eavd");
    EXPECT_EQ(values.p().doc.Slot1[135], "1");
}

TEST(DispatcherTest, ViewAndFilesShowTheirLegendAndGraphEndsThePass) {
    MenuRun data("vd");
    EXPECT_EQ(data.run.Text(2, 24, 78), KeyLegends()[8]);
    // The chart waits for a key on the graphics screen.
    MenuRun onChart("vg");
    EXPECT_EQ(onChart.run.display.GraphicsPresentCount(), 1);
    EXPECT_EQ(onChart.p().windows.WindowCount, 0);
    MenuRun graph("vgx");
    // The pass ended and the next one reopened the View menu by itself.
    EXPECT_EQ(graph.p().menus.CurrentTopMenu, 6);
    EXPECT_EQ(graph.p().windows.WindowCount, 2);
    EXPECT_EQ(graph.run.Text(58, 3, 5), "Graph");
}

}  // namespace
}  // namespace charvo
