// The page every bar and line chart starts from: room checks, background,
// outline; the running totals of FetchValue and how they are written.
#include "charts/plot_area.h"

#include <cmath>
#include <limits>

#include "chart_test_support.h"
#include "textui/text_screen.h"

namespace charvo::test {
namespace {

using PlotAreaTest = ChartTest;

// Writes the rooms into the document as texts; they become numbers in p.geometry only once
// PreparePlotPage has run. All four parameters have the same type, so a swapped pair still
// compiles: the order is top, bottom, left, right.
void SetRooms(ChartRig& p, std::string_view top, std::string_view bottom, std::string_view left,
              std::string_view right) {
    p.doc[slots::RoomSize(Room::Top)] = top;
    p.doc[slots::RoomSize(Room::Bottom)] = bottom;
    p.doc[slots::RoomSize(Room::Left)] = left;
    p.doc[slots::RoomSize(Room::Right)] = right;
}

// Both limits are inclusive: 150 + 160 = 310 and 300 + 300 = 600 still pass. No key read and no
// tone sounded shows that neither warning came up.
TEST_F(PlotAreaTest, RoomsUpToTheLimitsNeedNoKey) {
    SetRooms(p, "150", "160", "300", "300");
    Enter(0);
    PreparePlotPage(p);
    EXPECT_EQ(display.KeysRead(), 0u);
    EXPECT_TRUE(display.Tones().empty());
    EXPECT_EQ(p.geometry.TopRoom, 150);
    EXPECT_EQ(p.geometry.BottomRoom, 160);
    EXPECT_EQ(p.geometry.LeftRoom, 300);
    EXPECT_EQ(p.geometry.RightRoom, 300);
}

// One over the limit: 150 + 161 = 311. Both rooms of the failing pair are reset, while the side
// rooms, 60 + 70, keep their values.
TEST_F(PlotAreaTest, TopAndBottomRoomsTooLargeAreResetAfterAKey) {
    SetRooms(p, "150", "161", "60", "70");
    Enter(1);
    PreparePlotPage(p);
    EXPECT_EQ(display.KeysRead(), 1u);
    ASSERT_EQ(display.frames.size(), 1u);
    // The recorded frame holds the page while the message is waiting for its key; Frame() further
    // down is the finished page, so the two can differ.
    const GraphicsFrame& shown = *display.frames[0];
    EXPECT_EQ(ConsoleRow(shown, 0), " TopRoom plus BottomRoom exceed acceptable limits (310).");
    EXPECT_EQ(ConsoleRow(shown, 1), " They have been temporarily reset to their defaults (45).");
    EXPECT_EQ(ConsoleRow(shown, 2), " Press any key to continue...");
    EXPECT_EQ(ConsoleRow(shown, 3), "");
    // The beep comes before the message is waited on.
    ASSERT_FALSE(display.Tones().empty());
    EXPECT_EQ(display.Tones()[0].hertz, 2000);
    EXPECT_EQ(p.geometry.TopRoom, 45);
    EXPECT_EQ(p.geometry.BottomRoom, 45);
    EXPECT_EQ(p.geometry.LeftRoom, 60);
    EXPECT_EQ(p.geometry.RightRoom, 70);
    // The page is cleared: the message is gone, the outline drawn.
    EXPECT_EQ(ConsoleRow(Frame(), 1), "");
    EXPECT_EQ(p.doc[slots::RoomSize(Room::Bottom)], "161");  // the document keeps its texts
}

// 300 + 301 = 601 is one over the limit for the sides. Only this pair is reset, and to 60 rather
// than the 45 used for top and bottom.
TEST_F(PlotAreaTest, SideRoomsTooLargeBothBecomeSixty) {
    SetRooms(p, "45", "45", "300", "301");
    Enter(1);
    PreparePlotPage(p);
    ASSERT_EQ(display.frames.size(), 1u);
    const GraphicsFrame& shown = *display.frames[0];
    // A line end comes first.
    EXPECT_EQ(ConsoleRow(shown, 0), "");
    EXPECT_EQ(ConsoleRow(shown, 1), " LeftRoom plus RightRoom exceed acceptable limits (600).");
    EXPECT_EQ(ConsoleRow(shown, 2), " They have been temporarily reset to their defaults (60).");
    EXPECT_EQ(ConsoleRow(shown, 3), " Press any key to continue...");
    EXPECT_EQ(p.geometry.LeftRoom, 60);
    EXPECT_EQ(p.geometry.RightRoom, 60);
    EXPECT_EQ(p.geometry.TopRoom, 45);
}

// The checks are independent, so each one waits for its own key. The page is not cleared between
// them: the line end that leaves row 0 empty when the side check fails alone here closes the first
// prompt in row 2, and the second message fills rows 3 to 5.
TEST_F(PlotAreaTest, BothChecksFailingTakeTwoKeysAndTwoMessages) {
    SetRooms(p, "150", "161", "300", "301");
    Enter(2);
    PreparePlotPage(p);
    EXPECT_EQ(display.KeysRead(), 2u);
    ASSERT_EQ(display.frames.size(), 2u);
    const GraphicsFrame& second = *display.frames[1];
    EXPECT_EQ(ConsoleRow(second, 2), " Press any key to continue...");
    EXPECT_EQ(ConsoleRow(second, 3), " LeftRoom plus RightRoom exceed acceptable limits (600).");
    EXPECT_EQ(ConsoleRow(second, 5), " Press any key to continue...");
}

// Only the sum of a pair is checked, not each room: -99 + 400 = 301 and -99 + 600 = 501 pass,
// although 400 alone is above 310.
TEST_F(PlotAreaTest, NegativeRoomSumsPass) {
    SetRooms(p, "-99", "400", "-99", "600");
    Enter(0);
    PreparePlotPage(p);
    EXPECT_EQ(p.geometry.BottomRoom, 400);
    EXPECT_EQ(p.geometry.RightRoom, 600);
}

TEST_F(PlotAreaTest, OutlineOnlyForYes) {
    struct Case {
        std::string_view exist;
        bool drawn;
    };
    // All cases share one page, so "N" straight after "y" also shows that the earlier outline is
    // wiped before the next page is drawn.
    for (const Case c :
         {Case{"Y", true}, Case{"y", true}, Case{"N", false}, Case{"", false}, Case{"x", false}}) {
        p.doc[slots::LineExists(ChartLine::Outline)] = c.exist;
        p.doc[slots::LineColor(ChartLine::Outline)] = "12";
        p.doc[slots::LineThickness(ChartLine::Outline)] = "0";  // one pixel wide
        Enter(0);
        PreparePlotPage(p);
        const int edge = c.drawn ? 12 : 0;
        // Two opposite corners and two edge midpoints place the outline on the outermost pixels of
        // the 640 by 350 screen; (1, 1) staying 0 shows that it is one pixel wide and not filled.
        EXPECT_EQ(Px(0, 0), edge) << c.exist;
        EXPECT_EQ(Px(639, 349), edge) << c.exist;
        EXPECT_EQ(Px(320, 0), edge) << c.exist;
        EXPECT_EQ(Px(0, 175), edge) << c.exist;
        EXPECT_EQ(Px(1, 1), 0) << c.exist;
    }
}

TEST_F(PlotAreaTest, OutlineTakesStyleAndThickness) {
    p.doc[slots::LineThickness(ChartLine::Outline)] = "2";  // thickness code 2: three pixels
    p.doc[slots::LineStyle(ChartLine::Outline)] = "4";      // user pattern AAAA: every other pixel
    Enter(0);
    PreparePlotPage(p);
    EXPECT_EQ(Px(0, 0), 15);
    EXPECT_EQ(Px(1, 0), 0);
    EXPECT_EQ(Px(2, 0), 15);
    EXPECT_EQ(Px(2, 1), 15);  // thick: the row below too
}

// Background 1 swaps two palette entries: entry 0 shows colour 1, and entry 1 shows black.
// Anything later drawn in colour 1 therefore stays visible against the background.
TEST_F(PlotAreaTest, BackgroundShowsThroughEntryZeroAndItsOwnNumberShowsBlack) {
    p.doc[slots::BackgroundColor] = "1";
    Enter(0);
    PreparePlotPage(p);
    EXPECT_EQ(Frame().palette[0], 1);
    EXPECT_EQ(Frame().palette[1], 0);
    // Px gives the palette entry, not the colour shown, so an empty spot is 0 even on a coloured
    // background.
    EXPECT_EQ(Px(100, 100), 0);
    // Preparing the page also leaves these text settings behind, which hold for whatever is
    // written next until it changes them.
    const TextSettingsType text = p.graphics.gettextsettings();
    EXPECT_EQ(text.font, FontId::kDefault);
    EXPECT_EQ(text.charsize, 1);
    EXPECT_EQ(text.horiz, TextJustify::kCenter);
    EXPECT_EQ(text.vert, TextJustify::kCenter);
}

TEST_F(PlotAreaTest, ThreeDTypesAreTheDepthLetters) {
    for (char type : std::string_view("ABCDEFGHJKLM")) {
        p.doc[slots::ChartTypeLetter] = std::string(1, type);
        Enter(0);
        // Set beforehand so that the check below proves the flag is cleared for each new page,
        // rather than merely never set.
        p.geometry.ZeroFound = true;
        PreparePlotPage(p);
        EXPECT_EQ(p.geometry.ThreeDType,
                  std::string_view("CDGHKM").find(type) != std::string_view::npos)
            << type;
        EXPECT_FALSE(p.geometry.ZeroFound);
    }
}

// currentSet and currentItem choose the value to fetch. CurrentValue holds just the last one,
// -0.25, while the total gathers 1.5 + 2 - 0.25 = 3.25.
TEST_F(PlotAreaTest, FetchValueKeepsTheRunningTotalOfAnItem) {
    doc.Values(1, {"1.5"});
    doc.Values(2, {"2"});
    doc.Values(3, {"-0.25"});
    Enter(0);
    // The total has to start from 0 before the first set of an item, or the sum would include what
    // was there before.
    p.geometry.RunningTotal = 0;
    p.geometry.currentItem = 1;
    for (int k = 1; k <= 3; ++k) {
        p.geometry.currentSet = k;
        FetchValue(p.geometry, p.chart);
    }
    EXPECT_DOUBLE_EQ(p.geometry.CurrentValue, -0.25);
    EXPECT_DOUBLE_EQ(p.geometry.RunningTotal, 3.25);
    EXPECT_EQ(p.geometry.RunningTotalText, "3.25");
}

// A step of .5 has one decimal, so values are scaled by 10 for the axis: 1.5 becomes 15 and 2
// becomes 20. The total stays in the document's own units, 1.5 + 2 = 3.5, because it is written
// out as text.
TEST_F(PlotAreaTest, FetchValueScalesTheValueButNotTheTotal) {
    p.doc[slots::StepSize] = ".5";
    doc.Values(1, {"1.5"});
    doc.Values(2, {"2"});
    Enter(0);
    p.geometry.RunningTotal = 0;
    p.geometry.currentItem = 1;
    p.geometry.currentSet = 1;
    FetchValue(p.geometry, p.chart);
    EXPECT_DOUBLE_EQ(p.geometry.CurrentValue, 15);
    p.geometry.currentSet = 2;
    FetchValue(p.geometry, p.chart);
    EXPECT_DOUBLE_EQ(p.geometry.CurrentValue, 20);
    EXPECT_DOUBLE_EQ(p.geometry.RunningTotal, 3.5);
    EXPECT_EQ(p.geometry.RunningTotalText, "3.5");
}

TEST(TotalTextTest, FixedWithSixDecimalsTrimmed) {
    struct Case {
        double total;
        std::string_view text;
    };
    // For example, 1234567.125 is first 1234567.125000, is cut to 1234567.1250 and then loses its
    // last zero. The exponent form takes over once sign and whole digits need more than 12
    // characters, as with the 13 of -123456789012.
    for (const Case c : {
             Case{12.5, "12.5"},
             Case{100, "100"},
             Case{-3.25, "-3.25"},
             Case{0, "0"},
             Case{0.0000004, "0"},
             Case{1.0 / 3, "0.333333"},
             // Cut to 12 characters before trimming.
             Case{123456.25, "123456.25"},
             Case{1234567.125, "1234567.125"},
             Case{12345678.5, "12345678.5"},
             Case{10000000000.0, "10000000000"},
             Case{-10000000000.0, "-10000000000"},
             // Twelve digits: their zeros are not decimals.
             Case{100000000000.0, "100000000000"},
             // Too long for the fixed form: the magnitude is kept.
             Case{1e12, "1E+12"},
             Case{-123456789012.0, "-1.23457E+11"},
             Case{1e30, "1E+30"},
             Case{-1.5e300, "-1.5E+300"},
         }) {
        EXPECT_EQ(TotalText(c.total), c.text) << c.total;
        EXPECT_LE(TotalText(c.total).size(), 12u) << c.total;
    }
    // For infinity and NaN only the length limit is fixed here; the wording is left open.
    EXPECT_LE(TotalText(std::numeric_limits<double>::infinity()).size(), 12u);
    EXPECT_LE(TotalText(std::nan("")).size(), 12u);
}

// Results are held to -32767..32767, the same distance on both sides of zero, so -32768 does not
// occur. Infinity ends at the limit, and NaN, which has no nearest pixel, gives 0.
TEST(RoundPixelTest, HalvesAwayFromZeroWithinSixteenBits) {
    EXPECT_EQ(RoundPixel(2.5), 3);
    EXPECT_EQ(RoundPixel(-2.5), -3);
    EXPECT_EQ(RoundPixel(2.49), 2);
    EXPECT_EQ(RoundPixel(1e30), 32767);
    EXPECT_EQ(RoundPixel(-1e30), -32767);
    EXPECT_EQ(RoundPixel(std::numeric_limits<double>::infinity()), 32767);
    EXPECT_EQ(RoundPixel(std::nan("")), 0);
}

// The last argument is a minimum width for the digits, not counting the point: 5 in width 2 is
// padded first and then pointed, giving " .5". A longer number such as -100 is not cut.
TEST(TickLabelTextTest, PaddedAndPointed) {
    PreparedChart chart;
    EXPECT_EQ(TickLabelText(chart, 25, 3), " 25");
    EXPECT_EQ(TickLabelText(chart, -100, 2), "-100");
    chart.HasDecimals = true;
    chart.StepDecimals = 1;
    EXPECT_EQ(TickLabelText(chart, 5, 2), " .5");
    EXPECT_EQ(TickLabelText(chart, 15, 2), "1.5");
    EXPECT_EQ(TickLabelText(chart, 0, 0), ".0");
    chart.StepDecimals = 3;
    // Positions below 1 count as 1.
    EXPECT_EQ(TickLabelText(chart, 5, 0), ".5");
    // Three decimals leave 5 - 3 = 2 digits before the point.
    EXPECT_EQ(TickLabelText(chart, 12345, 0), "12.345");
}

// Ticks are counted in steps, not axis units. The low tick is high / step less span / step: 60 /
// 10 - 90 / 10 = -3. Both ends have a tick, so the count is 90 / 10 + 1 = 10.
TEST(ValueAxisTicksTest, LowTickFromTheHighEnd) {
    PreparedChart chart;
    chart.AxisStep = 10;
    chart.AxisSpan = 90;
    chart.AxisHigh = 60;
    const TickRange ticks = ValueAxisTicks(chart);
    EXPECT_EQ(ticks.LowTick, -3);
    EXPECT_EQ(ticks.Count, 10);
    // The low tick need not be at or below zero: 100 / 10 - 50 / 10 = 5 stands for 50, and 50 / 10
    // + 1 = 6 ticks reach 100.
    chart.AxisHigh = 100;  // a manual axis from 50 to 100
    chart.AxisSpan = 50;
    EXPECT_EQ(ValueAxisTicks(chart).LowTick, 5);
    EXPECT_EQ(ValueAxisTicks(chart).Count, 6);
}

}  // namespace
}  // namespace charvo::test
