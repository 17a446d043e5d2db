// A chart drawn straight on the kernel, recorded as it is drawn, and drawn
// only as a display list and then replayed, gives one frame every way.
#include "graphics/display_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "charts/chart_session.h"
#include "charts/chart_test_support.h"
#include "charts/graphics_screen.h"
#include "document/chart_type.h"
#include "document/document_slots.h"

namespace charvo {
namespace {

using test::AnnotatedSession;
using test::QuietUser;

// Every annotation, notes with lines, titles in stroked fonts and negative
// values, so that every kind of call is made.
std::unique_ptr<ChartSession> Session(char type) {
    return AnnotatedSession(type, "Recorded once", 4, 7, type == 'A' ? -20 : 0);
}

TEST(DisplayListTest, RecordedOnlyAndReplayedDrawsWhatTheKernelDraws) {
    for (int item = 1; item <= kChartTypeCount; ++item) {
        const char type = LetterOf(ChartTypeOfMenuItem(item));
        for (const bool print : {false, true}) {
            SCOPED_TRACE(std::string(1, type) + (print ? " print" : ""));
            QuietUser user;
            const ChartRequest request{print, print};
            // Straight on the kernel, recorded on the way.
            auto direct = Session(type);
            DisplayList recorded;
            direct->graphics.Record(&recorded);
            PrepareChartData(direct->doc, direct->chart);
            ASSERT_TRUE(EnterGraphics(direct->graphics, direct->geometry, user));
            ASSERT_TRUE(DrawChart(direct->Context(user, request)));
            direct->graphics.Record(nullptr);
            // Only recorded, then replayed.
            auto replayed = Session(type);
            ASSERT_EQ(DrawSessionChart(*replayed, user, request), ChartOutcome::Drawn);
            EXPECT_TRUE(replayed->graphics.frame() == direct->graphics.frame());
            EXPECT_EQ(replayed->drawing.ops.size(), recorded.ops.size());
            // The list recorded while drawing, on a kernel that drew before.
            auto other = std::make_unique<GraphicsKernel>();
            other->setcolor(3);
            other->bar(0, 0, 100, 100);
            Replay(recorded, *other);
            EXPECT_TRUE(other->frame() == direct->graphics.frame());
        }
    }
}

TEST(DisplayListTest, TheKernelsOwnCallsAreNotRecorded) {
    auto g = std::make_unique<GraphicsKernel>();
    DisplayList list;
    g->Record(&list);
    g->rectangle(1, 2, 30, 40);  // four lines inside
    g->bar3d(10, 10, 20, 20, 4, true);
    g->lineto(5, 5);
    g->Record(nullptr);
    g->line(0, 0, 9, 9);
    ASSERT_EQ(list.ops.size(), 3u);
    EXPECT_EQ(list.ops[0].call, DrawCall::Rectangle);
    EXPECT_EQ(list.ops[1].call, DrawCall::Bar3d);
    EXPECT_EQ(list.ops[1].n[4], 4);
    EXPECT_EQ(list.ops[2].call, DrawCall::LineTo);
}

TEST(DisplayListTest, RecordingOnlyKeepsTheSettingsAndDrawsNothing) {
    auto g = std::make_unique<GraphicsKernel>();
    DisplayList list;
    g->Record(&list, /*drawPixels=*/false);
    g->setcolor(4);
    g->moveto(10, 10);
    g->lineto(50, 60);
    g->settextstyle(FontId::kTriplex, TextDirection::kVertical, 4);
    g->settextjustify(TextJustify::kLeft, TextJustify::kBottom);
    g->setfillstyle(FillStyle::kSolid, 2);
    g->bar(0, 0, 639, 349);
    g->outtext("abc");
    g->Record(nullptr);
    EXPECT_EQ(g->getcolor(), 4);
    EXPECT_EQ(g->getx(), 50);
    EXPECT_LT(g->gety(), 60);  // moved up the vertical text
    EXPECT_EQ(g->gettextsettings().font, FontId::kTriplex);
    for (std::uint8_t pixel : g->frame().pixels)
        ASSERT_EQ(pixel, 0);
    EXPECT_EQ(list.ops.size(), 8u);
}

}  // namespace
}  // namespace charvo
