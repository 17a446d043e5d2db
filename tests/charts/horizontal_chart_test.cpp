// Horizontal bar charts drawn whole: bands from the bottom up, bars to the
// right of the zero line, totals, labels and the value axis along the bottom.
#include "charts/horizontal_chart.h"

#include <cmath>

#include "chart_test_support.h"

namespace charvo::test {
namespace {

class HorizontalChartTest : public ChartTest {
  protected:
    HorizontalChartTest() { ThinLines(); }
};

int R(double v) {
    return static_cast<int>(std::lround(v));
}

// Default rooms: top 45, bottom 45, left 60, right 70.
constexpr int kLeft = 60;
constexpr int kAxisY = 349 - 45;
constexpr int kAxisWidth = 639 - 60 - 70;
constexpr int kBandHeight = 349 - 45 - 45;

// The centre line of each item's band, from the bottom up.
std::vector<int> ItemCentres(int items) {
    const double perItem = double(kBandHeight) / items;
    const int D = static_cast<int>(std::trunc(perItem * 0.25));
    std::vector<int> centres;
    int bandBottom = kAxisY;
    for (int i = 0; i < items; ++i) {
        centres.push_back(bandBottom - (R(perItem) / 2 + D / 2));
        bandBottom = R(bandBottom - perItem);
    }
    return centres;
}

TEST_F(HorizontalChartTest, OneSetBarsInTheirItemsColoursWithTotalsAtTheirEnds) {
    p.doc[slots::ChartTypeLetter] = "E";
    doc.Values(1, {"10", "20", "30"});
    Draw();
    // Data 30: step 5, axis 0..35.
    const double perUnit = kAxisWidth / 35.0;
    const double perItem = kBandHeight / 3.0;
    const int half = R(perItem / 2);
    const int D = static_cast<int>(std::trunc(perItem * 0.25));
    const std::vector<int> centres = ItemCentres(3);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const int y = centres[i - 1];
        const int bottom = y + half - D / 2 - 2;
        const int top = bottom + 1 - (half + D);
        const int endX = kLeft + R(10 * i * perUnit);
        EXPECT_TRUE(AllOf(kLeft + 1, top, endX + 1, top, i));
        EXPECT_TRUE(AllOf(endX + 1, top, endX + 1, bottom, i));
        EXPECT_TRUE(AllOf(kLeft + 1, bottom, endX + 1, bottom, i));
        EXPECT_EQ(Px(endX + 2, y + 8), 0);
        EXPECT_EQ(Px(kLeft + 5, top - 1), 0);
        EXPECT_EQ(Px(kLeft + 5, bottom + 1), 0);
        EXPECT_EQ(Px(kLeft, y + 8), 15);  // the zero line, over the bar
        EXPECT_EQ(Px(kLeft - 3, y), 15);  // the item's tick
        EXPECT_TRUE(TextAt({endX + 6, y - 1, TextJustify::kLeft, TextJustify::kCenter},
                           std::to_string(10 * i), i));
    }
    // The value axis along the bottom, its labels under the ticks.
    EXPECT_TRUE(AllOf(kLeft, kAxisY, 639 - 70, kAxisY, 15));
    int x = kLeft;
    for (int t = 0; t <= 7; ++t) {
        EXPECT_TRUE(AllOf(x, kAxisY, x, kAxisY + 5, 15)) << t;
        EXPECT_TRUE(TextAt({x, kAxisY + 9, TextJustify::kCenter, TextJustify::kTop},
                           std::to_string(5 * t), 15))
            << t;
        x = R(x + 5 * perUnit);
    }
    EXPECT_TRUE(AllOf(1, 330, 638, 347, 0));  // one set: no legend
}

TEST_F(HorizontalChartTest, ThreeSetsShareTheBandWithTotalsInOneColumn) {
    p.doc[slots::ChartTypeLetter] = "E";
    doc.Values(1, {"10", "20"});
    doc.Values(2, {"5", "15"});
    doc.Values(3, {"30", "25"});
    Draw();
    const double perUnit = kAxisWidth / 35.0;  // data 30: step 5, axis 0..35
    const double perItem = kBandHeight / 2.0;
    const int half = R(perItem / 2);
    const int D = static_cast<int>(std::trunc(perItem * 0.25));
    const std::vector<int> centres = ItemCentres(2);
    const int totals[] = {45, 60};
    const int height = (half + D) / 3;
    for (int i = 1; i <= 2; ++i) {
        const int y = centres[i - 1];
        int below = y + half - D / 2 - 1;
        // Set 1 lowest, each next set right above it.
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE(testing::Message() << "item " << i << " set " << k);
            const int y2 = below - 1;
            const int y1 = y2 + 1 - height;
            EXPECT_TRUE(AllOf(kLeft + 2, y1, kLeft + 2, y2, k));
            below = y1;
        }
        EXPECT_EQ(Px(kLeft + 2, below - 1), 0);
        // Right of the longest bar any item could have.
        const int M = kLeft + R(30 * perUnit) + D / 3;
        EXPECT_TRUE(TextAt({M + 9, y, TextJustify::kLeft, TextJustify::kCenter},
                           std::to_string(totals[i - 1]), 15));
    }
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(AllOf(105 * (k - 1) + 10, 334, 105 * (k - 1) + 30, 344, k)) << k;
}

TEST_F(HorizontalChartTest, NegativeThreeDBarGrowsLeftOfTheZeroLine) {
    p.doc[slots::ChartTypeLetter] = "G";
    doc.Values(1, {"30", "-20", "50"});
    Draw();
    // Data -20..50: step 10, axis -30..60, ticks -3..6.
    const double perUnit = kAxisWidth / 90.0;
    int zeroX = kLeft;
    for (int t = 0; t < 3; ++t)
        zeroX = R(zeroX + 10 * perUnit);
    const double perItem = kBandHeight / 3.0;
    const int half = R(perItem / 2);
    const int D = static_cast<int>(std::trunc(perItem * 0.25));
    const int y = ItemCentres(3)[1];
    const int top = y + half - D / 2 - 1 - (half + D);
    const int endX = zeroX + R(-20 * perUnit);
    EXPECT_EQ(Px(endX + 1, y), 2);
    EXPECT_EQ(Px(endX, y), 0);
    EXPECT_EQ(Px((endX + zeroX) / 2, y), 2);
    EXPECT_EQ(Px(zeroX, y), 15);  // the zero line
    // The top face, checkered: row `top - 5`, a few pixels right of its left end.
    const int row = top - 5;
    for (int x = endX + 12; x < endX + 20; ++x) {
        const bool ink = (0xAA >> (row & 1)) & (0x80 >> (x & 7));
        EXPECT_EQ(Px(x, row), ink ? 2 : 0) << x;
    }
    EXPECT_TRUE(TextAt({endX - 1, y - 1, TextJustify::kRight, TextJustify::kCenter}, "-20", 2));
    // A positive total stands beyond the bar's side face.
    const int end1 = zeroX + R(30 * perUnit);
    EXPECT_TRUE(TextAt(
        {end1 + D + 6, ItemCentres(3)[0] - 1, TextJustify::kLeft, TextJustify::kCenter}, "30", 1));
    // With negative values there are no item ticks at the left.
    for (int centre : ItemCentres(3))
        EXPECT_EQ(Px(kLeft - 3, centre), 0);
}

TEST_F(HorizontalChartTest, WithoutTheYAxisLineTheValueAxisIsGone) {
    p.doc[slots::ChartTypeLetter] = "E";
    p.doc[slots::LineExists(ChartLine::YAxis)] = "N";
    doc.Values(1, {"10", "20", "30"});
    Draw();
    EXPECT_TRUE(AllOf(kLeft + 1, kAxisY, 638, kAxisY, 0));
    EXPECT_TRUE(AllOf(1, kAxisY + 1, 638, 330, 0));
    EXPECT_EQ(Px(kLeft, kAxisY), 15);  // the zero line still runs down to it
}

TEST_F(HorizontalChartTest, StackedSegmentsStartWhereTheLastEnded) {
    p.doc[slots::ChartTypeLetter] = "F";
    doc.Values(1, {"10"});
    doc.Values(2, {"20"});
    Draw();
    // Total 30: step 5, axis 0..35.
    const double perUnit = kAxisWidth / 35.0;
    const double perItem = kBandHeight;
    const int half = R(perItem / 2);
    const int D = static_cast<int>(std::trunc(perItem * 0.25));
    const int y = ItemCentres(1)[0];
    const int end1 = kLeft + R(10 * perUnit);
    const int end2 = end1 + R(20 * perUnit);
    EXPECT_EQ(Px(end1 - 1, y), 1);
    EXPECT_EQ(Px(end1, y), 2);  // set 2's bar covers set 1's last column
    EXPECT_EQ(Px(end2 + 1, y), 2);
    EXPECT_EQ(Px(end2 + 2, y + 8), 0);
    EXPECT_EQ(Px(end1 + 5, y - half + D / 2), 2);
    EXPECT_EQ(Px(end1 + 5, y - half + D / 2 - 1), 0);
    // Stacked: the total in the axis colour at the end of the stack.
    EXPECT_TRUE(TextAt({end2 + 6, y - 1, TextJustify::kLeft, TextJustify::kCenter}, "30", 15));
}

TEST_F(HorizontalChartTest, ItemNamesAtTheLeftSetTheLeftTitlesPlace) {
    p.doc[slots::ChartTypeLetter] = "E";
    p.doc[slots::LineColor(ChartLine::XAxis)] = "16";
    doc.Values(1, {"10", "20"});
    doc.Names({"North", "Southwest"});
    Draw();
    const std::vector<int> centres = ItemCentres(2);
    EXPECT_TRUE(
        TextAt({kLeft - 7, centres[0], TextJustify::kRight, TextJustify::kCenter}, "North", 1));
    EXPECT_TRUE(
        TextAt({kLeft - 7, centres[1], TextJustify::kRight, TextJustify::kCenter}, "Southwest", 2));
    EXPECT_EQ(p.geometry.TickLabelWidth, 9 * 8);
    EXPECT_EQ(p.geometry.PlotMidY, (centres[0] + centres[1]) / 2);
}

}  // namespace
}  // namespace charvo::test
