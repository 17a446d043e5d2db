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
    range = Bounded(range, kWorkLimit);
    const int d = DecimalDigits(Nearest(range)) - 1;
    double q = range;
    Int64 step = 1;
    for (int i = 0; i < d; ++i) {
        q /= 10;
        step *= 10;
    }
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
    if (TickCount(span, forSpan) <= maxTicks) return forSpan;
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
    axis.span = (r / step) * step + step;
    if (minValue < 0) {
        axis.high = (maxR / step) * step + step;
        if (axis.span - axis.high < (minAbs / step) * step + step) axis.span += step;
    } else {
        axis.high = axis.span;
    }

    double low = Bounded(in.low, kWorkLimit);
    double high = Bounded(in.high, kWorkLimit);
    if (low != 0 || high != 0) {
        const Axis automaticAxis = axis;
        if (high == 0) high = static_cast<double>(axis.high);
        if (low == 0) low = static_cast<double>(axis.high - axis.span);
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

bool IsStackedType(std::string_view letter) {
    return letter.size() == 1 &&
           std::string_view("BDFHLM").find(letter.front()) != std::string_view::npos;
}

void CountSets(const ChartDocument& doc, PreparedChart& chart) {
    chart.SetCount = 1;
    for (int k = 2; k <= kMaxSets; ++k) {
        if (!doc.Slot9[kMaxItems * (k - 1) + 1].empty() && chart.SetCount == k - 1)
            chart.SetCount = static_cast<std::int16_t>(k);
    }
}

void ReadValues(const ChartDocument& doc, PreparedChart& chart) {
    const bool stacked = IsStackedType(doc.Slot1[170]);
    chart.MaxValue = 0.0;
    chart.MinValue = 0.0;
    int n = 0;
    while (n < kMaxItems && !doc.Slot9[n + 1].empty()) {
        ++n;
        for (int k = 1; k <= kMaxSets; ++k)
            chart.ChartValues[k][n] =
                k <= chart.SetCount ? RealReading(doc.Slot9[kMaxItems * (k - 1) + n]) : 0.0;
        for (int k = 1; k <= kMaxSets; ++k)
            if (chart.ChartValues[k][n] > chart.MaxValue) chart.MaxValue = chart.ChartValues[k][n];
        for (int k = 1; k <= kMaxSets; ++k)
            if (chart.ChartValues[k][n] < chart.MinValue) chart.MinValue = chart.ChartValues[k][n];
        if (stacked) {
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
        chart.ItemColor[x] = Reading16(doc.Slot2[x]);
        chart.ItemPattern[x] = Reading16(doc.Slot2[60 + x]);
        // "16" names the colour of the set or item itself.
        chart.ItemTextColor[x] =
            doc.Slot2[120 + x] == "16" ? chart.ItemColor[x] : Reading16(doc.Slot2[120 + x]);
        chart.ItemFont[x] = Reading16(doc.Slot1[x]);
        chart.ItemSize[x] = Reading16(doc.Slot1[60 + x]);
    }
}

void ReadTextAndLineSettings(const ChartDocument& doc, PreparedChart& chart) {
    chart.BackgroundColor = Reading16(doc.Slot2[200]);

    chart.OutlineColor = Reading16(doc.Slot2[195]);
    chart.OutlineThick = Reading16(doc.Slot1[156]);
    chart.OutlineStyle = Reading16(doc.Slot1[157]);
    // For the X axis "16" colours each item name on its own; the line is white.
    chart.XAxisColor = doc.Slot2[196] == "16" ? 15 : Reading16(doc.Slot2[196]);
    chart.XAxisThick = Reading16(doc.Slot1[159]);
    chart.XAxisStyle = Reading16(doc.Slot1[160]);
    chart.YAxisColor = Reading16(doc.Slot2[197]);
    chart.YAxisThick = Reading16(doc.Slot1[162]);
    chart.YAxisStyle = Reading16(doc.Slot1[163]);
    chart.HGridColor = Reading16(doc.Slot2[198]);
    chart.HGridThick = Reading16(doc.Slot1[165]);
    chart.HGridStyle = Reading16(doc.Slot1[166]);
    chart.VGridColor = Reading16(doc.Slot2[199]);
    chart.VGridThick = Reading16(doc.Slot1[168]);
    chart.VGridStyle = Reading16(doc.Slot1[169]);

    for (int t = 1; t <= 5; ++t) {
        chart.TitleColor[t] = Reading16(doc.Slot2[180 + t]);
        chart.TitleFont[t] = Reading16(doc.Slot1[120 + t]);
        chart.TitleSize[t] = Reading16(doc.Slot1[140 + t]);
    }
    for (int n = 1; n <= 9; ++n) {
        chart.NoteColor[n] = Reading16(doc.Slot2[185 + n]);
        chart.NoteFont[n] = Reading16(doc.Slot1[125 + n]);
        chart.NoteSize[n] = Reading16(doc.Slot1[145 + n]);
    }
}

}  // namespace

void PrepareChartData(ChartDocument& doc, PreparedChart& chart) {
    CountSets(doc, chart);
    if (doc.Slot9[1].empty()) doc.Slot9[1] = "1";
    ReadValues(doc, chart);
    ReadItemTables(doc, chart);
    ReadTextAndLineSettings(doc, chart);
    ComputeValueAxis(doc, chart);
}

void ComputeValueAxis(const ChartDocument& doc, PreparedChart& chart) {
    const std::string_view s = doc.Slot9[427];
    const std::size_t point = s.find('.');
    chart.HasDecimals = point != std::string_view::npos;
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
    in.low = RealReading(doc.Slot9[428]) * scale;
    in.high = RealReading(doc.Slot9[429]) * scale;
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

void FitValueAxisStep(PreparedChart& chart, int axisPixels) {
    chart.AxisStep = static_cast<std::int32_t>(
        FittedStep(chart.AxisSpan, chart.AxisStep, chart.AutomaticStep, axisPixels));
}

}  // namespace charvo
