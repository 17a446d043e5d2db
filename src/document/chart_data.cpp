/*
 * Turns the document's texts into the numbers a chart is drawn from and works out the scale of its
 * value axis. PrepareChartData runs the readers in a fixed order: the type and set count come
 * first because reading the values depends on them, and the axis comes last because it needs the
 * extremes found among the values. The axis is worked out in whole scaled units of 64 bits and
 * narrowed to 32 once it fits. A renderer that knows its axis length can then coarsen the step
 * with FitValueAxisStep.
 */
#include "document/chart_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "document/readings.h"

namespace charvo {

namespace {

using Int64 = std::int64_t;

constexpr Int64 kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr Int64 kInt32Min = std::numeric_limits<std::int32_t>::min();

// Far beyond any axis that can be held, small enough that every sum and
// product of the axis rule stays exact in 64 bits.
constexpr double kWorkLimit = 1e15;

// NaN would pass through std::clamp unchanged, and std::llround gives no defined result for it, so
// it becomes 0 here.
double Bounded(double x, double limit) {
    if (std::isnan(x)) return 0.0;
    return std::clamp(x, -limit, limit);
}

// The integer nearest to x, halves away from zero.
Int64 Nearest(double x) {
    return std::llround(Bounded(x, kWorkLimit));
}

int DecimalDigits(Int64 r) {
    int digits = 1;
    while (r >= 10) {
        r /= 10;
        ++digits;
    }
    return digits;
}

// The automatic step for a range of scaled units: a quarter, a half or a
// whole power of ten, depending on the range's leading digit.
Int64 AutomaticStepFor(double range) {
    // Example: range 230 has three digits, so q ends at 2.3 and step at 100; the halving below
    // gives 50. Range 150 gives 25, range 700 gives 100.
    range = Bounded(range, kWorkLimit);
    const int d = DecimalDigits(Nearest(range)) - 1;
    double q = range;
    Int64 step = 1;
    for (int i = 0; i < d; ++i) {
        q /= 10;
        step *= 10;
    }
    // One above the leading digit, so digits below 5 halve the step and digits below 2 quarter it.
    // Integer halving can reach 0 for small ranges, and WorkOutAxis divides by the step, hence the
    // lower bound of 1.
    const Int64 lead = static_cast<Int64>(std::floor(q)) + 1;
    if (lead < 6) step /= 2;
    if (lead < 3) step /= 2;
    return std::max<Int64>(step, 1);
}

// A step below 1 counts as too many ticks, so the fallbacks take over.
Int64 TickCount(Int64 span, Int64 step) {
    return step < 1 ? std::numeric_limits<Int64>::max() : span / step + 1;
}

// The step to use when `step` gives more ticks than maxTicks.
Int64 FittedStep(Int64 span, Int64 step, Int64 automatic, Int64 maxTicks) {
    maxTicks = std::max<Int64>(maxTicks, 1);
    if (TickCount(span, step) <= maxTicks) return step;
    if (TickCount(span, automatic) <= maxTicks) return automatic;
    // Wide manual limits: the data's own step is far too fine for them.
    const Int64 forSpan = AutomaticStepFor(static_cast<double>(span));
    // Data up to 10 under a manual high of 1,000,000 has an automatic step of 2 and so 500,001
    // ticks; the span's own step of 250,000 gives 5.
    if (TickCount(span, forSpan) <= maxTicks) return forSpan;
    // Going past span / maxTicks keeps the count within the bound: span 1000 with at most 3 ticks
    // gives step 334 and offsets 0, 334 and 668, where 333 would add a fourth. Raising maxTicks to
    // 1 above keeps this division off zero.
    return span / maxTicks + 1;
}

struct Axis {
    Int64 step = 1;
    Int64 span = 1;
    Int64 high = 1;
    Int64 automatic = 1;
};

// The inputs of the axis rule, all in scaled units; userStep 0 is automatic.
struct AxisInputs {
    double maxValue = 0.0;
    double minValue = 0.0;
    // A limit of 0 means automatic, so a typed 0 cannot be told from no limit at all.
    double low = 0.0;
    double high = 0.0;
    Int64 userStep = 0;
};

Axis WorkOutAxis(const AxisInputs& in) {
    const double maxValue = Bounded(in.maxValue, kWorkLimit);
    const double minValue = Bounded(in.minValue, kWorkLimit);
    const double range = maxValue - minValue;
    const Int64 r = Nearest(range);
    const Int64 maxR = Nearest(maxValue);
    const Int64 minAbs = std::abs(Nearest(minValue));

    Axis axis;
    const Int64 step = AutomaticStepFor(range);
    axis.automatic = step;
    // The next multiple of step strictly above the range, so an exact multiple still gets a step
    // of headroom: 200 with step 50 gives 250. All-zero data gives step 1 and span 1, not an empty
    // axis.
    axis.span = (r / step) * step + step;
    if (minValue < 0) {
        axis.high = (maxR / step) * step + step;
        // The parts above and below zero are each rounded up, which can take a step more than
        // rounding the whole range. Maximum 100 and minimum -30 give step 25, span 150 and high
        // 125; that leaves 25 below zero where 50 is needed, so span becomes 175 and the low end
        // -50.
        if (axis.span - axis.high < (minAbs / step) * step + step) axis.span += step;
    } else {
        axis.high = axis.span;
    }

    double low = Bounded(in.low, kWorkLimit);
    double high = Bounded(in.high, kWorkLimit);
    if (low != 0 || high != 0) {
        const Axis automaticAxis = axis;
        // A missing end is filled from the automatic axis before axis.high is overwritten below;
        // in the other order the low end would be derived from the manual high.
        if (high == 0) high = static_cast<double>(axis.high);
        if (low == 0) low = static_cast<double>(axis.high - axis.span);
        // Limits the wrong way round keep the automatic span, which then hangs from the given high
        // end.
        if (high >= low) axis.span = Nearest(high - low);
        axis.high = Nearest(high);
        // Equal (or all but equal) limits leave no axis to divide by.
        if (axis.span == 0) axis = automaticAxis;
    }

    // A negative step would run the tick loops backwards; one that cannot be
    // held in 32 bits is no step either.
    const bool usable = in.userStep >= 1 && in.userStep <= kInt32Max;
    axis.step = usable ? in.userStep : axis.automatic;
    axis.step = FittedStep(axis.span, axis.step, axis.automatic, kMaxValueAxisTicks);
    return axis;
}

// Every tick value lies between min(0, high) - span and max(0, high).
bool FitsIn32Bits(const Axis& axis) {
    return axis.span <= kInt32Max && axis.high <= kInt32Max && axis.high >= kInt32Min &&
           std::min<Int64>(0, axis.high) - axis.span >= kInt32Min && axis.step <= kInt32Max &&
           axis.automatic <= kInt32Max;
}

std::int16_t Reading16(std::string_view text) {
    return static_cast<std::int16_t>(IntegerReading(text));
}

// Set 1 always counts. A later set counts when its first value is filled and the sets before it
// counted, so a gap ends the count: sets 1, 2 and 4 give 2.
void CountSets(const ChartDocument& doc, PreparedChart& chart) {
    chart.SetCount = 1;
    for (int k = 2; k <= kMaxSets; ++k) {
        if (!doc[slots::Value(k, 1)].empty() && chart.SetCount == k - 1)
            chart.SetCount = static_cast<std::int16_t>(k);
    }
}

void ReadValues(const ChartDocument& doc, PreparedChart& chart) {
    chart.MaxValue = 0.0;
    chart.MinValue = 0.0;
    int n = 0;
    // Items end at the first empty value of set 1, even when other sets go on.
    while (n < kMaxItems && !doc[slots::Value(1, n + 1)].empty()) {
        ++n;
        // All six sets are written, with 0 past SetCount, because the extremes and totals below
        // run over all six and would otherwise pick up numbers from an earlier chart.
        for (int k = 1; k <= kMaxSets; ++k)
            chart.ChartValues[k][n] =
                k <= chart.SetCount ? RealReading(doc[slots::Value(k, n)]) : 0.0;
        for (int k = 1; k <= kMaxSets; ++k)
            if (chart.ChartValues[k][n] > chart.MaxValue) chart.MaxValue = chart.ChartValues[k][n];
        for (int k = 1; k <= kMaxSets; ++k)
            if (chart.ChartValues[k][n] < chart.MinValue) chart.MinValue = chart.ChartValues[k][n];
        if (chart.StackedType) {
            double total = 0.0;
            for (int k = 1; k <= kMaxSets; ++k)
                total += chart.ChartValues[k][n];
            if (total > chart.MaxValue) chart.MaxValue = total;
            if (total < chart.MinValue) chart.MinValue = total;
        }
    }
    chart.ItemCount = static_cast<std::int16_t>(n == 0 ? 1 : n);
}

void ReadItemTables(const ChartDocument& doc, PreparedChart& chart) {
    for (int x = 1; x <= kMaxItems; ++x) {
        chart.ItemColor[x] = Reading16(doc[slots::ItemColor(x)]);
        chart.ItemPattern[x] = Reading16(doc[slots::ItemPattern(x)]);
        // "16" names the colour of the set or item itself.
        const std::string_view textColor = doc[slots::ItemTextColor(x)];
        chart.ItemTextColor[x] = textColor == "16" ? chart.ItemColor[x] : Reading16(textColor);
        chart.ItemFont[x] = Reading16(doc[slots::ItemNameFont(x)]);
        chart.ItemSize[x] = Reading16(doc[slots::ItemNameSize(x)]);
    }
}

// The colour, thickness, style and Exist setting of one chart line.
struct LineGroup {
    std::int16_t color = 0;
    std::int16_t thick = 0;
    std::int16_t style = 0;
    ExistFlag exists = ExistFlag::Unset;
};

// Fills the group by position, so the three numbers must stay in the order of LineGroup's fields;
// swapping two would still compile.
LineGroup ReadLineGroup(const ChartDocument& doc, ChartLine line) {
    return {Reading16(doc[slots::LineColor(line)]), Reading16(doc[slots::LineThickness(line)]),
            Reading16(doc[slots::LineStyle(line)]), ReadExistFlag(doc[slots::LineExists(line)])};
}

void ReadTextAndLineSettings(const ChartDocument& doc, PreparedChart& chart) {
    chart.BackgroundColor = Reading16(doc[slots::BackgroundColor]);

    const LineGroup outline = ReadLineGroup(doc, ChartLine::Outline);
    chart.OutlineColor = outline.color;
    chart.OutlineThick = outline.thick;
    chart.OutlineStyle = outline.style;
    chart.OutlineExists = outline.exists;
    const LineGroup xAxis = ReadLineGroup(doc, ChartLine::XAxis);
    // For the X axis "16" colours each item name on its own; the line is white.
    chart.ItemNamesInOwnColours = doc[slots::LineColor(ChartLine::XAxis)] == "16";
    chart.XAxisColor = chart.ItemNamesInOwnColours ? std::int16_t{15} : xAxis.color;
    chart.XAxisThick = xAxis.thick;
    chart.XAxisStyle = xAxis.style;
    chart.XAxisExists = xAxis.exists;
    const LineGroup yAxis = ReadLineGroup(doc, ChartLine::YAxis);
    chart.YAxisColor = yAxis.color;
    chart.YAxisThick = yAxis.thick;
    chart.YAxisStyle = yAxis.style;
    chart.YAxisExists = yAxis.exists;
    const LineGroup hGrid = ReadLineGroup(doc, ChartLine::HorizontalGrid);
    chart.HGridColor = hGrid.color;
    chart.HGridThick = hGrid.thick;
    chart.HGridStyle = hGrid.style;
    chart.HGridExists = hGrid.exists;
    const LineGroup vGrid = ReadLineGroup(doc, ChartLine::VerticalGrid);
    chart.VGridColor = vGrid.color;
    chart.VGridThick = vGrid.thick;
    chart.VGridStyle = vGrid.style;
    chart.VGridExists = vGrid.exists;

    // PreparedChart sizes its title and note tables for colour, font and size as 5 and 9; raising
    // kTitleCount or kNoteCount past that makes OneBased throw.
    for (int t = 1; t <= kTitleCount; ++t) {
        chart.TitleColor[t] = Reading16(doc[slots::TitleColor(Title(t))]);
        chart.TitleFont[t] = Reading16(doc[slots::TitleFont(Title(t))]);
        chart.TitleSize[t] = Reading16(doc[slots::TitleSize(Title(t))]);
    }
    for (int n = 1; n <= kNoteCount; ++n) {
        chart.NoteColor[n] = Reading16(doc[slots::NoteColor(n)]);
        chart.NoteFont[n] = Reading16(doc[slots::NoteFont(n)]);
        chart.NoteSize[n] = Reading16(doc[slots::NoteSize(n)]);
    }
}

void ReadChartSettings(const ChartDocument& doc, PreparedChart& chart) {
    chart.ValueAnnotation = ReadAnnotationMode(doc[slots::AnnotationMode(Annotation::Values)]);
    chart.LabelAnnotation = ReadAnnotationMode(doc[slots::AnnotationMode(Annotation::Labels)]);
    chart.PercentAnnotation =
        ReadAnnotationMode(doc[slots::AnnotationMode(Annotation::Percentages)]);
    chart.PieLabelAnnotation =
        ReadAnnotationMode(doc[slots::AnnotationMode(Annotation::PieLabels)]);

    chart.RoomSetting.Top = IntegerReading(doc[slots::RoomSize(Room::Top)]);
    chart.RoomSetting.Bottom = IntegerReading(doc[slots::RoomSize(Room::Bottom)]);
    chart.RoomSetting.Left = IntegerReading(doc[slots::RoomSize(Room::Left)]);
    chart.RoomSetting.Right = IntegerReading(doc[slots::RoomSize(Room::Right)]);
    chart.PlatformDepth = IntegerReading(doc[slots::PlatformDepth]);

    chart.PieSize = RealReading(doc[slots::PieSize]);
    chart.PieRelationship = ReadExistFlag(doc[slots::PieRelationship]) == ExistFlag::Yes;
    const std::string_view placement = doc[slots::PieNamePlacement];
    chart.PieNamesAtBottom = placement == "B" || placement == "b";
    for (int pie = 1; pie <= kPieCount; ++pie) {
        PreparedChart::CentreSetting& c = chart.PieCentre[pie];
        const std::string_view x = doc[slots::PieCentreX(pie)];
        // X alone decides: with an empty X the centre is automatic whatever Y holds.
        c.Automatic = x.empty();
        c.X = IntegerReading(x);
        c.Y = IntegerReading(doc[slots::PieCentreY(pie)]);
    }

    for (int n = 1; n <= kNoteCount; ++n) {
        chart.NotePlace[n] = {IntegerReading(doc[slots::NoteX(n)]),
                              IntegerReading(doc[slots::NoteY(n)])};
        PreparedChart::NoteLineSetting& line = chart.NoteLine[n];
        line.Shown = !doc[slots::NoteLine(n, NoteLinePoint::X1)].empty();
        line.X1 = IntegerReading(doc[slots::NoteLine(n, NoteLinePoint::X1)]);
        line.Y1 = IntegerReading(doc[slots::NoteLine(n, NoteLinePoint::Y1)]);
        line.X2 = IntegerReading(doc[slots::NoteLine(n, NoteLinePoint::X2)]);
        line.Y2 = IntegerReading(doc[slots::NoteLine(n, NoteLinePoint::Y2)]);
    }
}

void ReadChartType(const ChartDocument& doc, PreparedChart& chart) {
    chart.Type = ChartTypeOf(doc);
    // Without a type both flags are false; the test of Type must stay first, as reading an empty
    // optional is undefined.
    chart.StackedType = chart.Type && TraitsOf(*chart.Type).stacked;
    chart.LineType = chart.Type && TraitsOf(*chart.Type).line;
}

}  // namespace

void PrepareChartData(ChartDocument& doc, PreparedChart& chart) {
    ReadChartType(doc, chart);
    CountSets(doc, chart);
    // Stored before the values are read, so ReadValues finds at least one item. This changes the
    // caller's document, not just the chart.
    if (doc[slots::Value(1, 1)].empty()) doc[slots::Value(1, 1)] = "1";
    ReadValues(doc, chart);
    ReadItemTables(doc, chart);
    ReadTextAndLineSettings(doc, chart);
    ReadChartSettings(doc, chart);
    ComputeValueAxis(doc, chart);
}

// Scales MaxValue and MinValue in place, so with a decimal step a second call needs fresh extremes
// from ReadValues first, or they are scaled twice.
void ComputeValueAxis(const ChartDocument& doc, PreparedChart& chart) {
    const std::string_view s = doc[slots::StepSize];
    const std::size_t point = s.find('.');
    chart.HasDecimals = point != std::string_view::npos;
    // Every character after the point counts: "0.25" gives 2 decimals, a scale of 100 and a step
    // of 25 scaled units. "0.00" also scales by 100 but leaves the step automatic.
    chart.StepDecimals = static_cast<std::int16_t>(chart.HasDecimals ? s.size() - point - 1 : 0);
    chart.ScaleFactor = 1;
    if (chart.HasDecimals)
        for (int i = 0; i < chart.StepDecimals; ++i)
            chart.ScaleFactor *= 10;

    const double scale = chart.HasDecimals ? chart.ScaleFactor : 1;
    chart.MaxValue *= scale;
    chart.MinValue *= scale;

    AxisInputs in;
    in.maxValue = chart.MaxValue;
    in.minValue = chart.MinValue;
    in.low = RealReading(doc[slots::LowLimit]) * scale;
    in.high = RealReading(doc[slots::HighLimit]) * scale;
    if (chart.HasDecimals)
        in.userStep = Nearest(chart.ScaleFactor * RealReading(s));
    else if (!s.empty())
        in.userStep = IntegerReading(s);

    Axis axis = WorkOutAxis(in);
    if (!FitsIn32Bits(axis)) {
        // Beyond what 32-bit scaled units hold: keep the axis within reach
        // instead; values past it are drawn off the axis.
        in.maxValue = Bounded(in.maxValue, kAxisValueLimit);
        in.minValue = Bounded(in.minValue, kAxisValueLimit);
        in.low = Bounded(in.low, kAxisValueLimit);
        in.high = Bounded(in.high, kAxisValueLimit);
        // The held inputs fit: extremes of 500,000,000 either side of 0 give step 250,000,000 and
        // span 1,500,000,000, below the 32-bit limit of 2,147,483,647. chart.MaxValue and
        // chart.MinValue themselves are not held.
        axis = WorkOutAxis(in);
    }
    chart.AxisStep = static_cast<std::int32_t>(axis.step);
    chart.AxisSpan = static_cast<std::int32_t>(axis.span);
    chart.AxisHigh = static_cast<std::int32_t>(axis.high);
    chart.AutomaticStep = static_cast<std::int32_t>(axis.automatic);
}

std::int32_t ValueAxisTickCount(const PreparedChart& chart) {
    return static_cast<std::int32_t>(
        std::min(TickCount(chart.AxisSpan, chart.AxisStep), kInt32Max));
}

// Changes the step alone; span and ends stay. Data up to 420 with a typed step of 1 has span 450
// and 451 ticks, within the 640 allowed so far; on 300 pixels the step becomes the automatic 50,
// with 10 ticks.
void FitValueAxisStep(PreparedChart& chart, int axisPixels) {
    chart.AxisStep = static_cast<std::int32_t>(
        FittedStep(chart.AxisSpan, chart.AxisStep, chart.AutomaticStep, axisPixels));
}

}  // namespace charvo
