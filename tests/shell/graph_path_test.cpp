// The way from the Data Screen to the chart and back: what the chart is
// drawn for, and the print or key that ends it.
#include "shell/graph_path.h"

#include <gtest/gtest.h>

#include "document/document_slots.h"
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

}  // namespace
}  // namespace charvo
