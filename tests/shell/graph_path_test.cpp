// The way from the Data Screen to the chart and back: what the chart is
// drawn for, and the print or key that ends it.
#include "shell/graph_path.h"

#include <gtest/gtest.h>

#include <vector>

#include "charts/chart_test_support.h"
#include "document/document_slots.h"
#include "platform/headless/key_script.h"
#include "shell/program.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

TEST(GraphPathTest, OnlyALaserPrintDrawsTheLaserForm) {
    struct Case {
        bool print;
        char mode;
        bool laser;
    };
    test::HeadlessRun run("");
    Program& p = *run.program;
    for (const Case c : {Case{true, '1', false}, Case{true, '2', false}, Case{true, '3', true},
                         Case{true, '4', true}, Case{false, '3', false}}) {
        p.flags.PrintRequested = c.print;
        p.run.PrintMode = c.mode;
        const ChartRequest request = RequestFor(p);
        EXPECT_EQ(request.print, c.print) << c.print << " " << c.mode;
        EXPECT_EQ(request.laser, c.laser) << c.print << " " << c.mode;
    }
}

TEST(GraphPathTest, APrintRequestEndsWithTheChartAndAKeyOrNoneAtAll) {
    // A chart type: one key closes it (the print's, declined), and the request is gone.
    test::HeadlessRun drawn("x");
    Program& p = *drawn.program;
    ResetDocument(p.doc, p.run);
    p.flags.PrintRequested = true;
    p.printer = nullptr;
    ASSERT_TRUE(EnterChartScreen(p));
    EXPECT_TRUE(DrawAndFinishChart(p));
    EXPECT_EQ(drawn.display.KeysRead(), 1u);
    EXPECT_FALSE(p.flags.PrintRequested);
    LeaveGraphics(p);
    EXPECT_EQ(p.console.graphics, nullptr);

    // No chart type: nothing drawn, no key taken, the request stays.
    test::HeadlessRun none("x");
    Program& q = *none.program;
    ResetDocument(q.doc, q.run);
    q.doc[slots::ChartTypeLetter] = "Z";
    q.flags.PrintRequested = true;
    ASSERT_TRUE(EnterChartScreen(q));
    EXPECT_FALSE(DrawAndFinishChart(q));
    EXPECT_EQ(none.display.KeysRead(), 0u);
    EXPECT_TRUE(q.flags.PrintRequested);
}

// Every graphics screen the program showed, as it was shown.
class FrameLog : public HeadlessDisplay {
  public:
    using HeadlessDisplay::HeadlessDisplay;
    void PresentGraphics(const GraphicsFrame& frame) override {
        HeadlessDisplay::PresentGraphics(frame);
        frames.push_back(std::make_unique<GraphicsFrame>(frame));
    }
    std::vector<std::unique_ptr<GraphicsFrame>> frames;
};

TEST(GraphPathTest, RoomMessagesStandAtTheTopEachTimeTheChartIsDrawn) {
    // Twelve drawings of a chart whose rooms are too large: one key for the
    // message, one for the chart, each time.
    FrameLog display(ParseKeyScript(test::Repeat("xx", 12)));
    test::TempDir dir;
    Program p(display, dir.path());
    ResetDocument(p.doc, p.run);
    p.doc[slots::ChartTypeLetter] = "C";
    p.doc[slots::RoomSize(Room::Top)] = "150";
    p.doc[slots::RoomSize(Room::Bottom)] = "161";
    p.console.cursorX = 30, p.console.cursorY = 12;  // wherever the text screen left it
    for (int drawing = 1; drawing <= 12; ++drawing) {
        display.frames.clear();
        ASSERT_TRUE(EnterChartScreen(p));
        ASSERT_TRUE(DrawAndFinishChart(p));
        LeaveGraphics(p);
        ASSERT_FALSE(display.frames.empty());
        // The screen the message key was read on.
        const GraphicsFrame& shown = *display.frames.front();
        EXPECT_EQ(test::ChartTest::ConsoleRow(shown, 0),
                  " TopRoom plus BottomRoom exceed acceptable limits (310).")
            << "drawing " << drawing;
        EXPECT_EQ(test::ChartTest::ConsoleRow(shown, 2), " Press any key to continue...")
            << "drawing " << drawing;
        // The text screen's cursor is where it was.
        EXPECT_EQ(p.console.cursorX, 30);
        EXPECT_EQ(p.console.cursorY, 12);
    }
}

TEST(GraphPathTest, LinesPastTheLastRowScrollTheGraphicsScreen) {
    test::HeadlessRun run("");
    Program& p = *run.program;
    ResetDocument(p.doc, p.run);
    ASSERT_TRUE(EnterChartScreen(p));
    p.console.cursorY = p.console.window.y2;
    ConsoleWrite(p.console, "first");
    ConsoleWriteLine(p.console);
    ConsoleWrite(p.console, "second");
    const GraphicsFrame& frame = p.graphics.frame();
    EXPECT_EQ(test::ChartTest::ConsoleRow(frame, 23), "first");
    EXPECT_EQ(test::ChartTest::ConsoleRow(frame, 24), "second");
    LeaveGraphics(p);
}

}  // namespace
}  // namespace charvo
