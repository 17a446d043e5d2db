// Vertical bar and line charts drawn whole, checked against the geometry the
// chart types are documented with. Every expected position is worked out
// here from the rooms, the axis and the item count of the document.
#include "charts/vertical_chart.h"

#include <cmath>

#include "chart_test_support.h"

namespace charvo::test {
namespace {

class VerticalChartTest : public ChartTest {
  protected:
    VerticalChartTest() { ThinLines(); }
};

// Round as the charts do: halves away from zero.
int R(double v) {
    return static_cast<int>(std::lround(v));
}

// Default rooms: top 45, bottom 45, left 60, right 70; the plot bottom B.
constexpr int kLeft = 60;
constexpr int kBottomY = 349 - 45;
constexpr int kPlotHeight = 349 - 45 - 45;
constexpr int kPlotWidth = 639 - 60 - 70;

int PatternPixel(int pattern, int color, int x, int y) {
    return (StandardFillPattern(pattern)[y & 7] & (0x80 >> (x & 7))) ? color : 0;
}

// The leftmost pixel of `color` in row y, -1 when there is none.
int LeftmostOf(const GraphicsFrame& f, int y, int color) {
    for (int x = 0; x < GraphicsFrame::kWidth; ++x)
        if (f.At(x, y) == color) return x;
    return -1;
}

TEST_F(VerticalChartTest, OneSetGivesEveryBarItsItemsColourAndPattern) {
    p.doc[slots::ChartTypeLetter] = "A";
    for (int i = 1; i <= 12; ++i) {
        p.doc[slots::Value(1, i)] = std::to_string(10 * i);
        p.doc[slots::ItemPattern(i)] = std::to_string(i % 11 + 1);  // patterns 2..11, 1, 2
    }
    Draw();
    // Data 10..120: step 25, axis 0..125.
    const double perItem = kPlotWidth / 12.0;
    const double perUnit = kPlotHeight / 125.0;
    const int barW = R(perItem - 10 - 3);
    for (int i = 1; i <= 12; ++i) {
        const int color = i;  // item colours 1..15 by default
        const int pattern = i % 11 + 1;
        const int x1 = kLeft + R((i - 1) * perItem) + 6;
        const int x2 = x1 + barW + 2;
        const int y1 = kBottomY - R(10 * i * perUnit) - 1;
        SCOPED_TRACE(i);
        EXPECT_TRUE(AllOf(x1, y1, x2, y1, color));
        EXPECT_TRUE(AllOf(x1, y1, x1, kBottomY - 1, color));
        EXPECT_TRUE(AllOf(x2, y1, x2, kBottomY - 1, color));
        EXPECT_TRUE(AllOf(x1, kBottomY, x2, kBottomY, 15));  // the zero line over the bar
        EXPECT_EQ(Px(x1 - 1, y1 + 2), 0);
        EXPECT_EQ(Px(x2 + 1, y1 + 2), 0);
        EXPECT_EQ(Px(x1, y1 - 1), 0);
        for (int y = y1 + 1; y < kBottomY; ++y) {
            for (int x = x1 + 1; x < x2; ++x)
                ASSERT_EQ(Px(x, y), PatternPixel(pattern, color, x, y)) << x << "," << y;
        }
    }
    // One set: no legend row.
    EXPECT_TRUE(AllOf(1, 330, 638, 347, 0));
}

TEST_F(VerticalChartTest, ThreeSetsStandSideBySideWithALegendRow) {
    p.doc[slots::ChartTypeLetter] = "A";
    doc.Values(1, {"10", "20", "30", "40"});
    doc.Values(2, {"15", "25", "35", "45"});
    doc.Values(3, {"5", "10", "15", "20"});
    Draw();
    // Data up to 45: step 5, axis 0..50.
    const double perItem = kPlotWidth / 4.0;
    const double perUnit = kPlotHeight / 50.0;
    const int barW = R((perItem - 10 - 3 * 3) / 3);
    const int values[3][4] = {{10, 20, 30, 40}, {15, 25, 35, 45}, {5, 10, 15, 20}};
    for (int i = 1; i <= 4; ++i) {
        const int boundary = kLeft + R((i - 1) * perItem);
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE(testing::Message() << "item " << i << " set " << k);
            const int x1 = boundary + 6 + (k - 1) * (barW + 3);
            const int x2 = x1 + barW + 2;
            const int y1 = kBottomY - R(values[k - 1][i - 1] * perUnit) - 1;
            EXPECT_EQ(Px(x1, y1), k);
            EXPECT_EQ(Px(x2, y1), k);
            EXPECT_EQ(Px(x1 + 1, kBottomY - 1), k);
            // Set 1 starts 6 pixels right of the boundary; the others touch their left neighbour.
            EXPECT_EQ(Px(x1 - 1, kBottomY - 2), k == 1 ? 0 : k - 1);
        }
        // Several sets: the item's total above the plot, over its middle.
        const int total = values[0][i - 1] + values[1][i - 1] + values[2][i - 1];
        const int itemX = kLeft + R((i - 1) * perItem) + R(perItem / 2);
        int top = kBottomY;
        for (int t = 0; t < 10; ++t)
            top = R(top - 5 * perUnit);
        EXPECT_TRUE(TextAt({itemX, top, TextJustify::kCenter, TextJustify::kBottom},
                           std::to_string(total), 15));
    }
    for (int k = 1; k <= 3; ++k) {
        const int L = 105 * (k - 1);
        SCOPED_TRACE(k);
        EXPECT_TRUE(AllOf(L + 10, 349 - 15, L + 30, 349 - 5, k));
        EXPECT_EQ(Px(L + 9, 339), 0);
        EXPECT_EQ(Px(L + 31, 339), 0);
        EXPECT_EQ(Px(L + 20, 349 - 16), 0);
        EXPECT_TRUE(TextAt({L + 37, 349 - 5, TextJustify::kLeft, TextJustify::kBottom},
                           "Label #" + std::to_string(k), 15));
    }
}

TEST_F(VerticalChartTest, ThreeDPlatformWithSetLabelsAtTheSlotDepths) {
    p.doc[slots::ChartTypeLetter] = "C";
    p.doc[slots::AnnotationMode(Annotation::Labels)] =
        "4";  // set labels beside the platform, and the legend row
    doc.Values(1, {"1", "1"});
    doc.Values(2, {"1", "1"});
    doc.Values(3, {"1", "1"});
    Draw();
    // Depth 60, three slots of 20, no front plane depth: the front left edge
    // lies at LeftRoom - 10, from the top tick down to 10 below the plot.
    const int P = 60;
    const double perUnit = (kPlotHeight - P) / 2.0;  // axis 0..2
    int T = kBottomY;
    for (int t = 0; t < 2; ++t)
        T = R(T - perUnit);
    EXPECT_TRUE(AllOf(kLeft - 10, T, kLeft - 10, kBottomY + 10, 15));
    EXPECT_EQ(Px(kLeft - 11, 250), 0);
    EXPECT_EQ(Px(kLeft - 8, 250), 8);  // the platform's fill, between two ticks
    const int W = R(2 * ((kPlotWidth - P) / 2.0));
    for (int k = 1; k <= 3; ++k) {
        const int d = P - (k - 1) * 20;
        // S(W - 2, B + 10 + 10, d) with O - h = LeftRoom.
        SCOPED_TRACE(d);
        EXPECT_TRUE(
            TextAt({kLeft + d + W - 2, kBottomY + 20 - d}, "Label #" + std::to_string(k), k));
    }
    // The legend boxes of 3D charts have checkered faces.
    EXPECT_EQ(Px(20, 332), 1);
    EXPECT_EQ(Px(21, 332), 0);
    EXPECT_EQ(Px(32, 336), 1);
    EXPECT_EQ(Px(32, 337), 0);
}

// The item axis has a tick at every boundary, the last one at its right end
// too; in 3D the floor line runs back from there as from every boundary.
TEST_F(VerticalChartTest, ItemAxisEndsWithATickAtItsRightEnd) {
    p.doc[slots::ChartTypeLetter] = "A";
    doc.Values(1, {"0", "0", "0", "0"});
    Draw();
    const int right = kLeft + kPlotWidth;  // R(4 * 509 / 4)
    EXPECT_TRUE(AllOf(right, kBottomY, right, kBottomY + 10, 15));
    EXPECT_EQ(Px(right + 1, kBottomY + 5), 0);
    EXPECT_EQ(Px(right - 1, kBottomY + 5), 0);

    ResetDocument(p.doc, p.run);
    ThinLines();
    p.doc[slots::ChartTypeLetter] = "C";
    doc.Values(1, {"0", "0", "0", "0"});
    Draw();
    const int P = 60;
    const int back = kLeft + (kPlotWidth - P);  // S(W, B, 0) with W = R(4 * 449 / 4)
    EXPECT_TRUE(AllOf(back, kBottomY, back, kBottomY + 10, 15));
    for (int d = 1; d < P; ++d)
        ASSERT_EQ(Px(back + d, kBottomY - d), 15) << "the floor line, " << d << " deep";
}

TEST_F(VerticalChartTest, PlatformIsNotFilledForThePrinter) {
    p.doc[slots::ChartTypeLetter] = "C";
    doc.Values(1, {"1"});
    display.AddKeys({KeyEvent{false, 27}});  // no go-ahead for the print
    Enter(0);
    p.request.print = true;
    p.Draw();
    EXPECT_EQ(display.KeysRead(), 1u);
    EXPECT_EQ(Px(kLeft - 8, 250), 0);
    EXPECT_EQ(Px(kLeft - 10, 250), 15);  // the outline is there all the same
}

TEST_F(VerticalChartTest, PlatformDepthRules) {
    struct Case {
        std::string_view type;
        std::string_view depth;
        int P;
    };
    for (const Case c :
         {Case{"C", "60", 60}, Case{"C", "61", 62}, Case{"C", "0", 60}, Case{"C", "350", 60},
          Case{"C", "-5", 60}, Case{"C", "ab", 60}, Case{"C", "12", 12}, Case{"K", "61", 62},
          Case{"D", "0", 12}, Case{"D", "30", 30}, Case{"M", "350", 12}}) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.depth);
        ResetDocument(p.doc, p.run);
        ThinLines();
        p.doc[slots::ChartTypeLetter] = c.type;
        p.doc[slots::PlatformDepth] = c.depth;
        p.doc[slots::Value(1, 1)] = "0";  // no bar in front of the back wall
        p.doc[slots::StepSize] = "1000";  // one tick: the top tick is the plot bottom
        Draw();
        // The top edge of the back wall, S(0, T - 10, P), starts where the
        // left wall's top line ends.
        const int row = kBottomY - 10 - c.P;
        const int W = kPlotWidth - c.P;  // one item
        EXPECT_EQ(LeftmostOf(Frame(), row, 15), kLeft + c.P);
        EXPECT_TRUE(AllOf(kLeft + c.P, row, kLeft + c.P + W + 10, row, 15));
        EXPECT_EQ(Px(kLeft + c.P + W + 11, row), 0);
    }
}

TEST_F(VerticalChartTest, StackedSegmentsAndTheirTotalAboveTheStack) {
    p.doc[slots::ChartTypeLetter] = "B";
    doc.Values(1, {"20", "30"});
    doc.Values(2, {"10", "20"});
    Draw();
    // Totals up to 50: step 10, axis 0..60.
    const double perItem = kPlotWidth / 2.0;
    const double perUnit = kPlotHeight / 60.0;
    const int barW = R(perItem / 2);
    const int x1 = kLeft + R(perItem / 2) - barW / 2;
    const int x2 = x1 + barW;
    const int y2 = kBottomY - 1;
    const int y1 = y2 - R(20 * perUnit) + 1;
    const int top = (y1 - 1) - R(10 * perUnit) + 1;
    EXPECT_EQ(Px(x1 + 5, y2), 1);
    EXPECT_EQ(Px(x1 + 5, y1), 1);
    EXPECT_EQ(Px(x1 + 5, y1 - 1), 2);
    EXPECT_EQ(Px(x1 + 5, top), 2);
    EXPECT_EQ(Px(x1 + 5, top - 1), 0);
    EXPECT_EQ(Px(x2, (y1 + y2) / 2), 1);
    EXPECT_EQ(Px(x2 + 1, (y1 + y2) / 2), 0);
    EXPECT_EQ(Px(x1 + 5, kBottomY), 15);
    EXPECT_TRUE(
        TextAt({(x1 + x2) / 2, top - 3, TextJustify::kCenter, TextJustify::kBottom}, "30", 15));
}

// A 3D stack of 20 and 10 on the default depth 60, one item.
struct StackedThreeD {
    int x1, x2, mx, D;
};
StackedThreeD StackOfOneItem() {
    const int P = 60;
    const double perItem = kPlotWidth - P;
    const int barW = R(perItem / 3);
    const int D = std::max(std::min(barW / 2, P - 4), 4);
    const int margin = std::max(P / 2 - D / 2, 1);
    const int itemX = kLeft + R(perItem / 2);
    const int x1 = itemX - barW / 2 + P / 2 + margin - P + P / 2;
    return {x1, x1 + barW, x1 + barW / 2, D};
}

TEST_F(VerticalChartTest, StackedTotalHasABlackShadowOnTheGreyPlatform) {
    p.doc[slots::ChartTypeLetter] = "D";
    doc.Values(1, {"20"});
    doc.Values(2, {"10"});
    Draw();
    const StackedThreeD s = StackOfOneItem();
    const int P = 60;
    const double perUnit = (kPlotHeight - P) / 35.0;  // totals to 30: step 5, axis 0..35
    const int margin = std::max(P / 2 - s.D / 2, 1);
    const int firstTop = (kBottomY - margin) - R(20 * perUnit) + 1;
    const int top = (firstTop + margin - 1 - margin) - R(10 * perUnit) + 1;
    const TextPlace text{s.mx + s.D, top - s.D - 3, TextJustify::kCenter, TextJustify::kBottom};
    EXPECT_TRUE(TextAt(text, "30", 15));
    // The shadow, 5 right and 3 down, shows black on the box in the platform's grey.
    const TextPlace shadow{s.mx + s.D + 5, top - s.D, TextJustify::kCenter, TextJustify::kBottom};
    EXPECT_TRUE(TextAt(shadow, "30", 0, &text));
    // The box behind the text is in the platform's colour, right of the shadow too.
    EXPECT_EQ(Px(s.mx + s.D + 13, top - s.D - 10), 8);
    EXPECT_EQ(Px(s.x1 + 3, top + 3), 2);
    EXPECT_EQ(Px(s.x1 + 3, firstTop + 3), 1);
}

TEST_F(VerticalChartTest, NegativeStackTotalIsWrittenBelowItsEnd) {
    p.doc[slots::ChartTypeLetter] = "D";
    doc.Values(1, {"-20"});
    doc.Values(2, {"-10"});
    Draw(2);  // the warning about negative stacks takes a key
    const StackedThreeD s = StackOfOneItem();
    const int P = 60;
    // Totals down to -30: step 5, axis -35..5, the zero tick the 8th of 9.
    const double perUnit = (kPlotHeight - P) / 40.0;
    int zeroY = kBottomY;
    for (int t = 0; t < 7; ++t)
        zeroY = R(zeroY - 5 * perUnit);
    const int margin = std::max(P / 2 - s.D / 2, 1);
    const int firstEnd = (zeroY - margin) - R(-20 * perUnit) + 1;
    const int end = (firstEnd + margin - 1 - margin) - R(-10 * perUnit) + 1;
    EXPECT_TRUE(TextAt({s.mx + s.D, end - s.D / 2 + 15, TextJustify::kCenter, TextJustify::kBottom},
                       "-30", 15));
    // With negative values the 3D zero line is drawn again, over the bars.
    EXPECT_EQ(Px(s.x1 + 10, zeroY), 15);
    EXPECT_EQ(Px(s.x1 + 10, zeroY + 3), 1);
}

TEST_F(VerticalChartTest, ManualAxisAboveZeroShortensTheBars) {
    p.doc[slots::ChartTypeLetter] = "A";
    p.doc[slots::LowLimit] = "50";
    p.doc[slots::HighLimit] = "100";
    doc.Values(1, {"80"});
    Draw();
    // Axis 50..100 in steps of 10: the bar rises 30 units from the bottom tick.
    const double perUnit = kPlotHeight / 50.0;
    const int x1 = kLeft + 6;
    const int y1 = kBottomY - R(30 * perUnit) - 1;
    EXPECT_EQ(Px(x1, y1), 1);
    EXPECT_EQ(Px(x1, y1 - 1), 0);
    EXPECT_EQ(Px(x1, kBottomY - 1), 1);
    EXPECT_TRUE(
        TextAt({kLeft - 12, kBottomY, TextJustify::kRight, TextJustify::kCenter}, " 50", 15));
    EXPECT_TRUE(TextAt(
        {kLeft - 12, kBottomY - 5 * R(10 * perUnit), TextJustify::kRight, TextJustify::kCenter},
        "100", 15));
}

TEST_F(VerticalChartTest, StepWithOneDecimalPadsAndPointsTheTickLabels) {
    p.doc[slots::ChartTypeLetter] = "A";
    p.doc[slots::StepSize] = ".5";
    doc.Values(1, {"0.5", "1", "1.5"});
    Draw();
    // Scaled by 10: data to 15, axis 0..16 with the step 5, ticks 0, 5, 10, 15.
    const double perUnit = kPlotHeight / 16.0;
    const char* labels[] = {" .0", " .5", "1.0", "1.5"};
    int y = kBottomY;
    for (const char* label : labels) {
        EXPECT_TRUE(TextAt({kLeft - 12, y, TextJustify::kRight, TextJustify::kCenter}, label, 15))
            << label;
        y = R(y - 5 * perUnit);
    }
    EXPECT_EQ(p.geometry.TickLabelWidth, 16);  // "15" in the 8x8 font
}

TEST_F(VerticalChartTest, LineOfOneItemDrawsNoSegmentButItsTexts) {
    p.doc[slots::ChartTypeLetter] = "J";
    p.doc[slots::AnnotationMode(Annotation::Values)] = "2";
    p.doc[slots::AnnotationMode(Annotation::Labels)] = "2";
    doc.Values(1, {"5"});
    Draw();
    // Data 5: step 1, axis 0..6. The point sits over the item's middle.
    const double perItem = kPlotWidth;
    const int x = kLeft + R(perItem / 2);
    const int y = kBottomY - R(5 * kPlotHeight / 6.0) - 1;
    EXPECT_TRUE(TextAt({x + 5, y - 5, TextJustify::kCenter, TextJustify::kCenter}, "5", 1));
    EXPECT_TRUE(TextAt({x + 35, y, TextJustify::kLeft, TextJustify::kCenter}, "Label #1", 1));
    const int inTexts = CountOf(x + 5 - 5, y - 5 - 5, x + 5 + 5, y - 5 + 5, 1) +
                        CountOf(x + 34, y - 5, x + 100, y + 5, 1);
    EXPECT_EQ(CountOf(0, 0, 639, 349, 1), inTexts);
}

TEST_F(VerticalChartTest, TwoDLinesJoinThePointsInTheSetsLineStyle) {
    p.doc[slots::ChartTypeLetter] = "J";
    p.doc[slots::ItemPattern(1)] = "0";  // set 1 solid
    doc.Values(1, {"10", "10"});
    Draw();
    // Data 10: step 2.5 -> 2, axis 0..12; both points at the same height.
    const double perItem = kPlotWidth / 2.0;
    const int y = kBottomY - R(10 * kPlotHeight / 12.0) - 1;
    const int xa = kLeft + R(perItem / 2);
    const int xb = kLeft + R(perItem) + R(perItem / 2);
    EXPECT_TRUE(AllOf(xa, y - 1, xb, y + 1, 1));  // thick: three rows
    EXPECT_EQ(Px((xa + xb) / 2, y - 2), 0);
    EXPECT_EQ(Px((xa + xb) / 2, y + 2), 0);
}

TEST_F(VerticalChartTest, ThreeDLineRibbonWithItsShadow) {
    p.doc[slots::ChartTypeLetter] = "K";
    doc.Values(1, {"10", "20"});
    Draw();
    // Depth 60, one set: items 224.5 wide, bars 75, ribbon depth 37, margin 12.
    const int P = 60, h = 30, D = 37, margin = 12, barW = 75;
    const double perItem = (kPlotWidth - P) / 2.0;
    const double perUnit = (kPlotHeight - P) / 25.0;  // data 20: step 5, axis 0..25
    PointType pts[2];
    for (int i = 0; i < 2; ++i) {
        const int itemX = kLeft + h + R(i * perItem) + R(perItem / 2) - h;
        const int x1 = itemX - barW / 2 + h + margin - P + h;
        const int y2 = kBottomY - margin;
        pts[i] = {(2 * x1 + barW) / 2, y2 + margin - R(10 * (i + 1) * perUnit) - 3};
    }
    const PointType middle{(pts[0].x + pts[1].x + pts[1].x + D + pts[0].x + D) / 4,
                           (pts[0].y + pts[1].y + pts[1].y - D + pts[0].y - D) / 4};
    EXPECT_EQ(Px(middle.x, middle.y), 1);
    EXPECT_EQ(Px(pts[0].x + 2, pts[0].y - 1), 1);
    // Just under the ribbon's lower edge lies its shadow, then the platform.
    const int x = (pts[0].x + pts[1].x) / 2;
    const double edgeY =
        pts[0].y + double(x - pts[0].x) * (pts[1].y - pts[0].y) / (pts[1].x - pts[0].x);
    const int below = static_cast<int>(std::ceil(edgeY)) + 2;
    EXPECT_EQ(Px(x, below), 0);
    EXPECT_EQ(Px(x, below + 2), 0);
    // The shadow is the ribbon moved 7 right and 4 down.
    const double shadowEdgeY =
        pts[0].y + 4 + double(x - pts[0].x - 7) * (pts[1].y - pts[0].y) / (pts[1].x - pts[0].x);
    EXPECT_EQ(Px(x, static_cast<int>(std::floor(shadowEdgeY)) - 1), 0);
    EXPECT_EQ(Px(x, static_cast<int>(std::ceil(shadowEdgeY)) + 1), 8);
}

TEST_F(VerticalChartTest, PlatformThatCannotFitIsResetToTwelve) {
    p.doc[slots::ChartTypeLetter] = "C";
    p.doc[slots::PlatformDepth] = "300";
    doc.Values(1, {"5"});
    Draw(2);
    ASSERT_EQ(display.frames.size(), 2u);
    const GraphicsFrame& warned = *display.frames[0];
    EXPECT_EQ(ConsoleRow(warned, 0), "Platform cannot fit into current \"room\" settings.");
    EXPECT_EQ(ConsoleRow(warned, 1), "Temporarily resetting Platform to 12.");
    EXPECT_EQ(ConsoleRow(warned, 2), "Press any key to continue ...");
    // Drawn again with depth 12: data 5 has step 1, axis 0..6.
    const int P = 12;
    int T = kBottomY;
    for (int t = 0; t < 6; ++t)
        T = R(T - (kPlotHeight - P) / 6.0);
    EXPECT_EQ(LeftmostOf(Frame(), T - 10 - P, 15), kLeft + P);
    EXPECT_TRUE(AllOf(kLeft + P, T - 10 - P, kLeft + kPlotWidth + 10, T - 10 - P, 15));
    // The page is not prepared again: the outline went with the message.
    EXPECT_EQ(Px(0, 0), 0);
    EXPECT_EQ(Px(639, 349), 0);
}

TEST_F(VerticalChartTest, ZeroOnTheLastSetLeavesTheItemWithoutTotal) {
    p.doc[slots::ChartTypeLetter] = "A";
    doc.Values(1, {"10", "10"});
    doc.Values(2, {"20", "0"});
    Draw();
    // Data 20: step 5, axis 0..25; the totals stand in a row at the top tick.
    const double perItem = kPlotWidth / 2.0;
    int top = kBottomY;
    for (int t = 0; t < 5; ++t)
        top = R(top - 5 * kPlotHeight / 25.0);
    const int item1 = kLeft + R(perItem / 2);
    const int item2 = kLeft + R(perItem) + R(perItem / 2);
    EXPECT_TRUE(TextAt({item1, top, TextJustify::kCenter, TextJustify::kBottom}, "30", 15));
    EXPECT_EQ(CountOf(item2 - 20, top - 10, item2 + 20, top, 15), 0);
}

TEST_F(VerticalChartTest, HorizontalGridInTwoDSkipsTheBottomTick) {
    p.doc[slots::ChartTypeLetter] = "A";
    p.doc[slots::LineExists(ChartLine::HorizontalGrid)] = "Y";
    p.doc[slots::LineColor(ChartLine::HorizontalGrid)] = "4";
    p.doc[slots::LineExists(ChartLine::YAxis)] = "N";
    doc.Values(1, {"5"});
    Draw();
    // Data 5: step 1, axis 0..6; the bar covers the middle of the plot.
    const int W = kPlotWidth;
    int y = kBottomY;
    for (int t = 1; t <= 6; ++t) {
        y = R(y - kPlotHeight / 6.0);
        EXPECT_EQ(Px(kLeft + 2, y), 4) << t;
        EXPECT_EQ(Px(kLeft + W - 2, y), 4) << t;
    }
    EXPECT_EQ(Px(kLeft + 2, kBottomY - 1), 0);
}

// Documents far outside what the chart can show must still be drawn to the
// end without touching memory outside a table.
TEST_F(VerticalChartTest, ExtremeDocumentsAreDrawnToTheEnd) {
    struct Case {
        std::string_view name;
        std::vector<std::pair<SlotRef, std::string_view>> slots;
    };
    using namespace slots;
    const Slot<3> top = RoomSize(Room::Top), bottom = RoomSize(Room::Bottom);
    const Slot<3> left = RoomSize(Room::Left), right = RoomSize(Room::Right);
    const std::vector<Case> cases = {
        {"huge values",
         {{Value(1, 1), "1e30"},
          {Value(1, 2), "-1e30"},
          {Value(2, 1), "1e308"},
          {Value(2, 2), "1e308"}}},
        {"depth 348", {{Value(1, 1), "7"}, {PlatformDepth, "348"}}},
        {"depth 348 no rooms",
         {{Value(1, 1), "7"}, {PlatformDepth, "348"}, {top, "0"}, {bottom, "0"}}},
        {"rooms at the limits",
         {{Value(1, 1), "7"},
          {Value(1, 2), "-3"},
          {top, "150"},
          {bottom, "160"},
          {left, "300"},
          {right, "300"}}},
        {"negative rooms",
         {{Value(1, 1), "7"}, {top, "-99"}, {bottom, "-99"}, {left, "-99"}, {right, "-99"}}},
        {"equal limits", {{Value(1, 1), "7"}, {LowLimit, "5"}, {HighLimit, "5"}}},
        {"tiny step", {{Value(1, 1), "999999999"}, {StepSize, ".00000001"}}},
    };
    for (char type : std::string_view("ABCDEFGHJKLM")) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << type << ": " << c.name);
            ResetDocument(p.doc, p.run);
            ThinLines();
            p.doc[slots::ChartTypeLetter] = std::string(1, type);
            p.doc[slots::LineColor(ChartLine::XAxis)] = "16";  // item names in their own colours
            p.doc[slots::AnnotationMode(Annotation::Values)] = "4";
            p.doc[slots::AnnotationMode(Annotation::Labels)] = "4";
            for (const auto& [slot, text] : c.slots)
                p.doc.Store(slot, text);
            const std::size_t before = display.KeysRead();
            display.frames.clear();
            Enter(6);
            ASSERT_NO_THROW(p.Draw());
            // The chart's own key, and at most one for each warning.
            EXPECT_GE(display.KeysRead() - before, 1u);
            EXPECT_LE(display.KeysRead() - before, 5u);
        }
    }
}

TEST_F(VerticalChartTest, FullDocumentsOfEveryTypeStayInTheirTables) {
    for (char type : std::string_view("ABCDJKLMEFGH")) {
        SCOPED_TRACE(type);
        ResetDocument(p.doc, p.run);
        ThinLines();
        p.doc[slots::ChartTypeLetter] = std::string(1, type);
        p.doc[slots::LineColor(ChartLine::XAxis)] = "16";
        p.doc[slots::AnnotationMode(Annotation::Values)] = "4";
        p.doc[slots::AnnotationMode(Annotation::Labels)] = "4";
        p.doc[slots::LineExists(ChartLine::HorizontalGrid)] = "Y";
        p.doc[slots::LineExists(ChartLine::VerticalGrid)] = "Y";
        for (int k = 1; k <= 6; ++k) {
            for (int i = 1; i <= 60; ++i)
                p.doc[slots::Value(k, i)] = std::to_string((i * 7 + k * 13) % 50 + 1);
        }
        for (int i = 1; i <= 60; ++i)
            p.doc[slots::ItemName(i)] = "N" + std::to_string(i);
        ASSERT_NO_THROW(Draw());
    }
}

TEST_F(VerticalChartTest, ValuesFarOffTheAxisRunOffTheScreenInsteadOfWrapping) {
    p.doc[slots::ChartTypeLetter] = "A";
    doc.Values(1, {"1e30", "-1e30"});
    Draw();
    const double perItem = kPlotWidth / 2.0;
    const int up = kLeft + 6 + 20;
    const int down = kLeft + R(perItem) + 6 + 20;
    EXPECT_TRUE(AllOf(up, 0, up, 20, 1));
    EXPECT_TRUE(AllOf(down, 330, down, 349, 2));
}

}  // namespace
}  // namespace charvo::test
