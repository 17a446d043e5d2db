/*
 * Fills slots of a ChartDocument with text, runs PrepareChartData and compares the numbers in the
 * resulting PreparedChart with worked values. Input goes in as text because reading that text is
 * part of what is checked: blanks, points, exponents and words decide whether a value, a limit or
 * a step counts. The fixture shares one document and one chart across the cases of a test, so
 * loops reset the document before each case, and stale chart results would show up as failures.
 * The axis tables run through one parameterised test, and a common helper checks the bounds that
 * hold for any axis. The later tests cover fitting the step to a pixel height and the colour,
 * font, size and line settings.
 */
#include "document/chart_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "document/chart_document.h"

namespace charvo {
namespace {

using Values = std::vector<std::string>;

// Gives each test a document at its defaults. The chart is not reset between calls to Prepare
// within a test, so values left over from an earlier case are noticed.
class ChartDataTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetDocument(doc, run); }

    // Item numbers start at 1 while the list starts at 0. Only as many slots are written as the
    // list has entries: a shorter list leaves later items as they were, and an empty string in the
    // list does write an empty slot.
    void SetValues(int set, const Values& values) {
        for (std::size_t i = 0; i < values.size(); ++i)
            doc[slots::Value(set, 1 + static_cast<int>(i))] = values[i];
    }
    void Prepare() { PrepareChartData(doc, chart); }

    ChartDocument doc;
    DocumentRunState run;
    PreparedChart chart;
};

// What the renderers rely on: a positive step and span, a bounded tick loop,
// and every tick value t * AxisStep a 32-bit integer (worked out in 64 bits).
void ExpectAxisUsable(const PreparedChart& chart) {
    // These two stop the helper rather than just record a failure, because the divisions by
    // AxisStep below would fail on 0. ASSERT leaves only this helper; the calling test goes on.
    ASSERT_GE(chart.AxisStep, 1);
    ASSERT_GE(chart.AxisSpan, 1);
    EXPECT_LE(ValueAxisTickCount(chart), kMaxValueAxisTicks);
    // Tick numbers count in whole steps with truncating division. For high 12, span 18 and step 2
    // this gives 6 - 9 = -3 up to 6, so the tick values run from -6 to 12.
    const std::int64_t lowTick = chart.AxisHigh / chart.AxisStep - chart.AxisSpan / chart.AxisStep;
    const std::int64_t topTick = lowTick + chart.AxisSpan / chart.AxisStep;
    // The third value is the low end of the axis itself, which need not lie on a tick. It is
    // widened to 64 bits before subtracting, so a low end outside the 32-bit range is reported
    // instead of overflowing in the check.
    for (const std::int64_t value : {lowTick * chart.AxisStep, topTick * chart.AxisStep,
                                     std::int64_t{chart.AxisHigh} - chart.AxisSpan}) {
        EXPECT_GE(value, std::numeric_limits<std::int32_t>::min());
        EXPECT_LE(value, std::numeric_limits<std::int32_t>::max());
    }
}

// Preparing writes to the document too: the empty first value of set 1 becomes the text "1" in its
// slot, and the counts and the maximum follow from it.
TEST_F(ChartDataTest, EmptyDocumentIsOneItemOfValueOne) {
    Prepare();
    EXPECT_EQ(doc[slots::Value(1, 1)].view(), "1");
    EXPECT_EQ(chart.SetCount, 1);
    EXPECT_EQ(chart.ItemCount, 1);
    EXPECT_EQ(chart.ChartValues[1][1], 1.0);
    EXPECT_EQ(chart.MaxValue, 1.0);
    EXPECT_EQ(chart.MinValue, 0.0);
    ExpectAxisUsable(chart);
}

TEST_F(ChartDataTest, SetsCountUpToTheFirstSetWithAnEmptyFirstValue) {
    const struct {
        // Set k gets the value 10 * k, so a number read from the wrong set is recognisable.
        std::vector<int> filled;  // sets whose first value is filled
        int setCount;
    } cases[] = {
        {{1}, 1},       {{1, 2}, 2},          {{1, 3}, 1},  // set 2 empty: set 3 does not count
        {{1, 2, 4}, 2}, {{1, 2, 3, 5, 6}, 3}, {{1, 2, 3, 4, 5, 6}, 6},
        {{2, 3}, 3},  // set 1 is not asked; its empty first value becomes 1
    };
    for (const auto& c : cases) {
        // Without the reset, sets filled by an earlier case would still be in the document and
        // raise the count.
        ResetDocument(doc, run);
        for (int k : c.filled)
            SetValues(k, {std::to_string(10 * k)});
        Prepare();
        SCOPED_TRACE(testing::Message()
                     << "sets filled: " << c.filled.size() << ", first " << c.filled.front());
        EXPECT_EQ(chart.SetCount, c.setCount);
        // A filled set beyond the count is not read.
        for (int k = 1; k <= 6; ++k) {
            // Sets beyond the count must read 0. As the chart is reused, this also shows that
            // results of the previous case are cleared: sets 4 to 6 hold 40 to 60 in the six-set
            // case and must be 0 again in the next one.
            double expected = 0.0;
            if (k <= c.setCount) expected = doc[slots::Value(k, 1)].empty() ? 0.0 : 10.0 * k;
            // For {2, 3} the first slot of set 1 is no longer empty after Prepare, so the line
            // above would expect 10; the value put there is 1.
            if (k == 1 && c.filled.front() != 1) expected = 1.0;
            EXPECT_EQ(chart.ChartValues[k][1], expected) << "set " << k;
        }
    }
}

// Only set 1 decides how many items there are. A gap ends the count even when later items are
// filled, and with sixty values there is no empty one to stop at, so the end of the table must.
TEST_F(ChartDataTest, ItemsRunFromItemOneToTheFirstEmptyValueOfSetOne) {
    Values sixty;
    for (int i = 1; i <= 60; ++i)
        sixty.push_back(std::to_string(i));
    const struct {
        Values set1;
        Values set2;
        int itemCount;
    } cases[] = {
        {{"5", "", "7"}, {}, 1},
        {{"5", "6", "7"}, {}, 3},
        {{"1", "2"}, {"1", "2", "3", "4"}, 2},  // set 2 adds no items
        {{" "}, {}, 1},                         // a blank is a value (reading 0)
        {{"", "6"}, {}, 2},                     // the empty first value is made 1 first
        {sixty, {}, 60},
    };
    for (const auto& c : cases) {
        ResetDocument(doc, run);
        SetValues(1, c.set1);
        SetValues(2, c.set2);
        Prepare();
        EXPECT_EQ(chart.ItemCount, c.itemCount) << "first value \"" << c.set1.front() << '"';
    }
}

// A text that is not a number as a whole reads as 0, with no partial result: "12 " gives 0 because
// of its trailing blank, while the leading blank of " 12" is accepted. Item 1 reading 0 does not
// end the items, since its text is not empty.
TEST_F(ChartDataTest, ValuesAreRealReadingsOfTheirTexts) {
    SetValues(1, {"12 ", " 12", "1e2", "-.5", "abc", "2.75"});
    Prepare();
    // These numbers are exact in binary, so comparing for equality is sound. The array starts at
    // 0, the items at 1.
    const double expected[] = {0.0, 12.0, 100.0, -0.5, 0.0, 2.75};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(chart.ChartValues[1][i], expected[i - 1]) << "item " << i;
}

// Both extremes start from 0, and in stacked types the single values count as well as the totals.
// For type B with 10, -4 and 5, 5 the maximum 15 is the total of item 1, but the minimum -4 is a
// single value, as the total of item 2 is 1. For type L the single -9 lies below the total 3 - 9 =
// -6.
TEST_F(ChartDataTest, ExtremesIncludeZeroAndTheTotalsOfStackedTypes) {
    const struct {
        const char* type;
        Values set1;
        Values set2;
        Values set3;
        double maxValue;
        double minValue;
    } cases[] = {
        {"A", {"10", "-4"}, {}, {}, 10, -4},
        {"B", {"10", "-4"}, {"5", "5"}, {}, 15, -4},  // totals 15 and 1
        {"A", {"10", "-4"}, {"5", "5"}, {}, 10, -4},
        {"A", {"-3", "-8"}, {}, {}, 0, -8},  // all negative: the maximum stays 0
        {"F", {"-3"}, {"-4"}, {}, 0, -7},
        {"L", {"2", "3"}, {"4", "-9"}, {}, 6, -9},  // totals 6 and -6
        {"M", {"2"}, {"3"}, {"4"}, 9, 0},
        {"D", {"1"}, {}, {"500"}, 1, 0},        // set 3 is not in the chart
        {"H", {"1", "", "500"}, {}, {}, 1, 0},  // nor is item 3
        {"J", {"12 "}, {}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        ResetDocument(doc, run);
        doc[slots::ChartTypeLetter] = c.type;
        SetValues(1, c.set1);
        SetValues(2, c.set2);
        SetValues(3, c.set3);
        Prepare();
        EXPECT_EQ(chart.MaxValue, c.maxValue) << c.type << " " << c.set1.front();
        EXPECT_EQ(chart.MinValue, c.minValue) << c.type << " " << c.set1.front();
    }
}

// The step "0.5" scales by 10, so 7 becomes 70 and the axis ends at 80. A maximum of 5000 would
// mean the old extreme was kept, and 700 that scaling was applied twice. Both lists have two
// entries, so the second overwrites the whole of the first.
TEST_F(ChartDataTest, PreparingAgainStartsAfresh) {
    doc[slots::StepSize] = "0.5";
    SetValues(1, {"500", "-300"});
    Prepare();
    SetValues(1, {"7", "2"});
    Prepare();
    // Neither the old extremes nor a second scaling survive.
    EXPECT_EQ(chart.MaxValue, 70.0);
    EXPECT_EQ(chart.MinValue, 0.0);
    EXPECT_EQ(chart.AxisSpan, 80);
}

// One row of the axis tables: the values of set 1, the three texts of the axis slots, then the
// expected step, span and high end. The low end is not listed; it is axisHigh - axisSpan.
struct AxisCase {
    // Serves as the failure text and, with its punctuation replaced, as the test name, so it must
    // stay unique within a table after that replacement.
    const char* what;
    Values set1;
    const char* step;
    const char* low;
    const char* high;
    std::int32_t axisStep;
    std::int32_t axisSpan;
    std::int32_t axisHigh;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AxisCase. Otherwise a failing case is shown as raw bytes.
void PrintTo(const AxisCase& c, std::ostream* os) {
    *os << c.what;
}

// Joins the document fixture to the table rows. GoogleTest builds a new fixture for each row, so
// the rows need no reset between them.
class ValueAxisTest : public ChartDataTest, public ::testing::WithParamInterface<AxisCase> {};

// GoogleTest refuses parameter names with blanks or points, so "range 99.6" becomes "range_99_6".
std::string AxisCaseName(const ::testing::TestParamInfo<AxisCase>& info) {
    std::string name;
    // The cast matters: passing a negative char to isalnum is undefined behaviour.
    for (const char* p = info.param.what; *p != '\0'; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// A limit or step of "0" stands for "not given", which is why rows that leave a setting automatic
// still write "0" to its slot.
TEST_P(ValueAxisTest, GivesTheDocumentedAxis) {
    const AxisCase& c = GetParam();
    SetValues(1, c.set1);
    doc[slots::StepSize] = c.step;
    doc[slots::LowLimit] = c.low;
    doc[slots::HighLimit] = c.high;
    Prepare();
    EXPECT_EQ(chart.AxisStep, c.axisStep);
    EXPECT_EQ(chart.AxisSpan, c.axisSpan);
    EXPECT_EQ(chart.AxisHigh, c.axisHigh);
    ExpectAxisUsable(chart);
}

// The step follows the size of the range, and the axis goes one step past the last whole one: 85
// gives step 10 and (85 div 10 + 1) * 10 = 90. A maximum exactly on a tick gets the extra step as
// well, so 100 with step 25 ends at 125. A range of 0 still yields a step and a span of 1.
INSTANTIATE_TEST_SUITE_P(
    AutomaticFromZero, ValueAxisTest,
    ::testing::Values(AxisCase{"range 0", {"0"}, "0", "0", "0", 1, 1, 1},
                      AxisCase{"range 7", {"7"}, "0", "0", "0", 1, 8, 8},
                      AxisCase{"range 12", {"12"}, "0", "0", "0", 2, 14, 14},
                      AxisCase{"range 45", {"45"}, "0", "0", "0", 5, 50, 50},
                      AxisCase{"range 85", {"85"}, "0", "0", "0", 10, 90, 90},
                      AxisCase{"range 100", {"100"}, "0", "0", "0", 25, 125, 125},
                      AxisCase{"range 250", {"250"}, "0", "0", "0", 50, 300, 300},
                      AxisCase{"range 1000", {"1000"}, "0", "0", "0", 250, 1250, 1250},
                      // Rounded to the nearest whole before the digits are counted.
                      AxisCase{"range 99.6", {"99.6"}, "0", "0", "0", 25, 125, 125}),
    AxisCaseName);

// For 10 and -4 the high end is (10 div 2 + 1) * 2 = 12 and the span (14 div 2 + 1) * 2 + 2 = 18,
// so the axis starts at -6. For -50 alone the high end is one step above 0, at 10, and the span of
// 70 reaches down to -60.
INSTANTIATE_TEST_SUITE_P(
    Negative, ValueAxisTest,
    ::testing::Values(
        // Range 14, step 2; the high end covers 10, and the span grows a step to cover -4.
        AxisCase{"10 and -4", {"10", "-4"}, "0", "0", "0", 2, 18, 12},
        AxisCase{"all negative", {"-50"}, "0", "0", "0", 10, 70, 10}),
    AxisCaseName);

// Limits replace the ends of the axis, but the step still comes from the data, 10 for a value of
// 85. A high limit may cut the data off, as 50 does here. With only the low limit -20 the high end
// stays at the automatic 90, giving a span of 110. When high lies below low, the high limit is
// kept with the automatic span: 50 and 90, an axis from -40 to 50.
INSTANTIATE_TEST_SUITE_P(
    ManualLimits, ValueAxisTest,
    ::testing::Values(AxisCase{"low 0 high 200", {"85"}, "0", "0", "200", 10, 200, 200},
                      AxisCase{"only high", {"85"}, "0", "0", "50", 10, 50, 50},
                      AxisCase{"only low", {"85"}, "0", "-20", "0", 10, 110, 90},
                      AxisCase{"high below low", {"85"}, "0", "100", "50", 10, 90, 50},
                      // Equal limits would leave a span of 0: the automatic axis instead.
                      AxisCase{"low equals high", {"85"}, "0", "50", "50", 10, 90, 90},
                      AxisCase{"limits closer than 1", {"85"}, "0", "0.2", "0.4", 10, 90, 90}),
    AxisCaseName);

// A step given by the user replaces only the tick distance. The span keeps its automatic size, so
// step 20 leaves 90 instead of rounding up to 100. Decimals scale everything: with "1.25" the
// value 3 becomes 300, whose automatic step 50 gives a span of 350, and the step becomes 125.
// Steps that are zero, negative or unreadable fall back to the automatic one, though "-0.5" still
// scales 7 to 70.
INSTANTIATE_TEST_SUITE_P(
    StepSize, ValueAxisTest,
    ::testing::Values(AxisCase{"step 20", {"85"}, "20", "0", "0", 20, 90, 90},
                      AxisCase{"step with a leading blank", {"85"}, " 20", "0", "0", 20, 90, 90},
                      AxisCase{"step 0", {"85"}, "0", "0", "0", 10, 90, 90},
                      AxisCase{"empty step", {"85"}, "", "0", "0", 10, 90, 90},
                      AxisCase{"step not a number", {"85"}, "abc", "0", "0", 10, 90, 90},
                      AxisCase{"trailing blank", {"85"}, "20 ", "0", "0", 10, 90, 90},
                      AxisCase{"negative step", {"85"}, "-5", "0", "0", 10, 90, 90},
                      AxisCase{"step 0.5", {"7"}, "0.5", "0", "0", 5, 80, 80},
                      AxisCase{"step 1.25", {"3"}, "1.25", "0", "0", 125, 350, 350},
                      AxisCase{"negative decimal step", {"7"}, "-0.5", "0", "0", 10, 80, 80},
                      AxisCase{"point only", {"85"}, "0.", "0", "0", 10, 90, 90},
                      AxisCase{"limits are scaled too", {"7"}, "0.5", "0", "10", 5, 100, 100}),
    AxisCaseName);

INSTANTIATE_TEST_SUITE_P(
    TooManyTicks, ValueAxisTest,
    ::testing::Values(
        // 1250 div 2 + 1 = 626 ticks fit; 1251 ticks of step 1 do not.
        AxisCase{"step 2 over 1250", {"1000"}, "2", "0", "0", 2, 1250, 1250},
        AxisCase{"step 1 over 1250", {"1000"}, "1", "0", "0", 250, 1250, 1250},
        AxisCase{"640 ticks", {"85"}, "1", "1", "640", 1, 639, 640},
        AxisCase{"641 ticks", {"85"}, "1", "1", "641", 10, 640, 641},
        AxisCase{"step 0.01 over 100", {"100"}, "0.01", "0", "0", 2500, 12500, 12500},
        // The data's own step is too fine for these limits: the span's step.
        AxisCase{"wide limits", {"7"}, "0", "0", "100000", 25000, 100000, 100000}),
    AxisCaseName);

// The expected ends stay within 32 bits however large the input. In the inverted row a range of
// 1000000000 has step 250000000, and 4 + 1 steps plus one for the negative side make the span
// 1500000000. Its low end, -500000000 - 1500000000 = -2000000000, still fits.
INSTANTIATE_TEST_SUITE_P(
    BeyondThirtyTwoBits, ValueAxisTest,
    ::testing::Values(
        // Still held in 32 bits: exactly as the rule gives it.
        AxisCase{
            "largest value text", {"999999999"}, "0", "0", "0", 100000000, 1000000000, 1000000000},
        AxisCase{"huge values",
                 {"1e300", "-1e300"},
                 "9",
                 "-9e99",
                 "9e99",
                 250000000,
                 1000000000,
                 500000000},
        AxisCase{"huge inverted limits",
                 {"1e300", "-1e300"},
                 "0",
                 "9e99",
                 "-9e99",
                 250000000,
                 1500000000,
                 -500000000},
        // Four decimals scale 85 to 850000; the step itself cannot be held.
        AxisCase{"huge step", {"85"}, ".9e99", "0", "0", 100000, 900000, 900000},
        AxisCase{"huge limits", {"85"}, "0", "-1e20", "1e20", 250000000, 1000000000, 500000000}),
    AxisCaseName);

// Each value fits in 32 bits but their stacked total, 5999999994, does not. MaxValue is a double
// and keeps it, while the axis is held to 600000000.
TEST_F(ChartDataTest, StackedTotalsBeyondThirtyTwoBitsStillGiveAUsableAxis) {
    doc[slots::ChartTypeLetter] = "B";
    for (int k = 1; k <= 6; ++k)
        SetValues(k, {"999999999"});
    Prepare();
    EXPECT_EQ(chart.MaxValue, 6 * 999999999.0);  // the extreme itself is kept
    EXPECT_EQ(chart.AxisStep, 100000000);
    EXPECT_EQ(chart.AxisSpan, 600000000);
    EXPECT_EQ(chart.AxisHigh, 600000000);
    ExpectAxisUsable(chart);

    // Sets 3 to 6 still hold values from the first half and would join the total without this
    // reset.
    ResetDocument(doc, run);
    doc[slots::ChartTypeLetter] = "B";
    // Each text is a finite double, but the sum of 3.4e308 exceeds the largest double and becomes
    // infinite. The axis must come out the same as for the merely large total above.
    SetValues(1, {"1.7e308"});
    SetValues(2, {"1.7e308"});
    Prepare();
    EXPECT_TRUE(std::isinf(chart.MaxValue));
    EXPECT_EQ(chart.AxisSpan, 600000000);
    ExpectAxisUsable(chart);
}

// StepDecimals counts the characters after the first point, whatever they are, and ScaleFactor is
// that power of ten: "5.0.1" has three, so 1000. In "0." the point alone sets HasDecimals, with a
// scale of 1.
TEST_F(ChartDataTest, StepSizeTextSetsTheScale) {
    const struct {
        const char* step;
        bool hasDecimals;
        int stepDecimals;
        std::int32_t scaleFactor;
    } cases[] = {
        {"0.5", true, 1, 10}, {"1.25", true, 2, 100},   {".0000001", true, 7, 10000000},
        {"0.", true, 0, 1},   {"5.0.1", true, 3, 1000},  // the first point counts
        {"20", false, 0, 1},  {"0", false, 0, 1},       {"", false, 0, 1},
    };
    for (const auto& c : cases) {
        ResetDocument(doc, run);
        doc[slots::StepSize] = c.step;
        SetValues(1, {"4", "-2"});
        Prepare();
        EXPECT_EQ(chart.HasDecimals, c.hasDecimals) << c.step;
        EXPECT_EQ(chart.StepDecimals, c.stepDecimals) << c.step;
        EXPECT_EQ(chart.ScaleFactor, c.scaleFactor) << c.step;
        const double scale = c.hasDecimals ? c.scaleFactor : 1;
        EXPECT_EQ(chart.MaxValue, 4 * scale) << c.step;
        EXPECT_EQ(chart.MinValue, -2 * scale) << c.step;
        // Extremes and axis are in scaled units, values are not: with "0.5" the maximum is 40
        // while ChartValues holds 4. Code that sets one against the other has to apply the scale
        // first.
        EXPECT_EQ(chart.ChartValues[1][1], 4.0) << "values stay unscaled";
        ExpectAxisUsable(chart);
    }
}

// The step is coarsened in stages until the ticks fit: the current step, the automatic step for
// the data, the step for the span, then the smallest step that fits. For span 1250 on 3 pixels
// that last one is 417, as 1250 div 417 + 1 = 3, whereas 416 would give 4 ticks.
TEST_F(ChartDataTest, FitValueAxisStepKeepsTicksWithinThePixels) {
    const struct {
        const char* value;
        const char* step;
        const char* high;
        int pixels;
        std::int32_t fittedStep;
    } cases[] = {
        {"1000", "0", "0", 100, 250},  // 6 ticks fit
        {"300", "1", "0", 200, 50},    // 351 ticks: the automatic step
        {"7", "1", "600", 259, 100},   // the automatic step 1 is too fine for the span
        {"1000", "0", "0", 3, 417},    // even that is too fine: 3 ticks
        {"1000", "0", "0", 1, 1251},   // one tick only
        {"1000", "0", "0", 0, 1251},  {"1000", "0", "0", -20, 1251},
    };
    for (const auto& c : cases) {
        ResetDocument(doc, run);
        SetValues(1, {c.value});
        doc[slots::StepSize] = c.step;
        doc[slots::HighLimit] = c.high;
        Prepare();
        FitValueAxisStep(chart, c.pixels);
        EXPECT_EQ(chart.AxisStep, c.fittedStep) << c.value << " on " << c.pixels << " pixels";
        // An axis has at least one tick, so 0 and negative heights are judged as if there were one
        // pixel.
        EXPECT_LE(ValueAxisTickCount(chart), std::max(c.pixels, 1));
    }
}

TEST_F(ChartDataTest, ItemTablesCoverAllSixtyItems) {
    for (int x = 1; x <= 60; ++x) {
        // Each table gets its own formula, so reading one table in place of another shows up for
        // most items.
        doc[slots::ItemColor(x)] = std::to_string(x);
        doc[slots::ItemPattern(x)] = std::to_string(99 - x);
        doc[slots::ItemTextColor(x)] = std::to_string(x % 15);
        doc[slots::ItemNameFont(x)] = std::to_string(x % 10);
        doc[slots::ItemNameSize(x)] = std::to_string((x + 5) % 10);
    }
    doc[slots::ItemTextColor(7)] = "16";   // the colour of item 7 itself
    doc[slots::ItemTextColor(60)] = "16";  // also beyond the items in use
    doc[slots::ItemTextColor(8)] = " 16";  // cut to " 1": not the text "16"
    Prepare();
    // With a single item in use, the checks on items 2 to 60 prove that the tables are filled
    // regardless of ItemCount.
    ASSERT_EQ(chart.ItemCount, 1);
    for (int x = 1; x <= 60; ++x) {
        EXPECT_EQ(chart.ItemColor[x], x);
        EXPECT_EQ(chart.ItemPattern[x], 99 - x);
        EXPECT_EQ(chart.ItemFont[x], x % 10);
        EXPECT_EQ(chart.ItemSize[x], (x + 5) % 10);
    }
    EXPECT_EQ(chart.ItemTextColor[6], 6);
    EXPECT_EQ(chart.ItemTextColor[7], 7);
    EXPECT_EQ(chart.ItemTextColor[60], 60);
    EXPECT_EQ(chart.ItemTextColor[8], 1);
    // Item 15 was given 15 % 15 = 0, which is kept as a colour of its own and not taken as unset.
    EXPECT_EQ(chart.ItemTextColor[15], 0);
}

// With the text colour at "16", each item takes its own colour, and after a reset those repeat 1
// to 15: item 16 gives 15 % 15 + 1 = 1.
TEST_F(ChartDataTest, DefaultItemTextColourSixteenTakesTheResetColours) {
    for (int x = 1; x <= kItemCount; ++x)
        doc[slots::ItemTextColor(x)] = "16";
    Prepare();
    for (int x = 1; x <= 60; ++x)
        EXPECT_EQ(chart.ItemTextColor[x], (x - 1) % 15 + 1) << "item " << x;
}

// Colour, font and size of the same title or note come from different formulas, so most mix-ups
// between the three show. The prepared tables are indexed from 1, like the slots.
TEST_F(ChartDataTest, TitleNoteAndLineSettingsComeFromTheirSlots) {
    for (int t = 1; t <= 5; ++t) {
        doc[slots::TitleColor(static_cast<Title>(t))] = std::to_string(t);
        doc[slots::TitleFont(static_cast<Title>(t))] = std::to_string(t + 1);
        doc[slots::TitleSize(static_cast<Title>(t))] = std::to_string(t + 4);
    }
    for (int n = 1; n <= 9; ++n) {
        doc[slots::NoteColor(n)] = std::to_string(20 + n);
        doc[slots::NoteFont(n)] = std::to_string(n);
        doc[slots::NoteSize(n)] = std::to_string(9 - n);
    }
    Prepare();
    for (int t = 1; t <= 5; ++t) {
        EXPECT_EQ(chart.TitleColor[t], t);
        EXPECT_EQ(chart.TitleFont[t], t + 1);
        EXPECT_EQ(chart.TitleSize[t], t + 4);
    }
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(chart.NoteColor[n], 20 + n);
        EXPECT_EQ(chart.NoteFont[n], n);
        EXPECT_EQ(chart.NoteSize[n], 9 - n);
    }
}

TEST_F(ChartDataTest, ChartLineGroupsAndTheirSixteenRule) {
    const char* const colours[] = {" 3", " 4", " 5", " 6", " 7"};
    for (int line = 0; line < 5; ++line) {
        // ChartLine numbers its lines from 1, in the order in which the prepared groups are listed
        // below.
        const auto chartLine = static_cast<ChartLine>(line + 1);
        doc[slots::LineColor(chartLine)] = colours[line];
        doc[slots::LineThickness(chartLine)] = std::to_string(line);
        doc[slots::LineStyle(chartLine)] = std::to_string(9 - line);
    }
    doc[slots::BackgroundColor] = " 9";
    Prepare();
    // Holds copies of the fields as they are after this Prepare. A later Prepare does not change
    // them, so the second half of the test reads the chart directly.
    const struct {
        const char* group;
        std::int16_t colour, thick, style;
    } prepared[] = {
        {"outline", chart.OutlineColor, chart.OutlineThick, chart.OutlineStyle},
        {"x axis", chart.XAxisColor, chart.XAxisThick, chart.XAxisStyle},
        {"y axis", chart.YAxisColor, chart.YAxisThick, chart.YAxisStyle},
        {"h grid", chart.HGridColor, chart.HGridThick, chart.HGridStyle},
        {"v grid", chart.VGridColor, chart.VGridThick, chart.VGridStyle},
    };
    for (int line = 0; line < 5; ++line) {
        EXPECT_EQ(prepared[line].colour, 3 + line) << prepared[line].group;
        EXPECT_EQ(prepared[line].thick, line) << prepared[line].group;
        // Thickness runs 0 to 4 and style 9 down to 5, so the two differ in each group and a swap
        // is caught.
        EXPECT_EQ(prepared[line].style, 9 - line) << prepared[line].group;
    }
    EXPECT_EQ(chart.BackgroundColor, 9);

    // "16" on the X axis line means item names in their own colours; the
    // line itself is white. The other groups keep 16 for their renderers.
    for (int line = 1; line <= 5; ++line)
        doc[slots::LineColor(static_cast<ChartLine>(line))] = "16";
    Prepare();
    EXPECT_EQ(chart.XAxisColor, 15);
    EXPECT_EQ(chart.OutlineColor, 16);
    EXPECT_EQ(chart.YAxisColor, 16);
    EXPECT_EQ(chart.HGridColor, 16);
    EXPECT_EQ(chart.VGridColor, 16);
}

}  // namespace
}  // namespace charvo
