// The numbers a chart is drawn from: the document's settings read once per
// chart, and the scale of the value axis. The renderers read these, and of
// the document only its texts (values as typed, names, labels, titles and
// notes); nothing here draws.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "document/chart_document.h"
#include "document/chart_type.h"
#include "document/document_slots.h"

namespace charvo {

// A fixed table indexed from 1, as the chart's sets and items are numbered.
template <typename T, std::size_t Count>
class OneBased {
  public:
    static constexpr std::size_t kCount = Count;

    T& operator[](int index) { return items_[Check(index)]; }
    const T& operator[](int index) const { return items_[Check(index)]; }

  private:
    static std::size_t Check(int index) {
        if (index < 1 || static_cast<std::size_t>(index) > Count)
            throw std::out_of_range("index outside its prepared table");
        return static_cast<std::size_t>(index - 1);
    }
    std::array<T, Count> items_{};
};

constexpr int kMaxSets = 6;
constexpr int kMaxItems = 60;

// A value axis is never longer than the screen is wide (640 pixels), so no
// value axis may have more ticks than this. ComputeValueAxis keeps
// ValueAxisTickCount within it; FitValueAxisStep fits an axis of known length.
constexpr int kMaxValueAxisTicks = 640;

// Where the axis worked out from the data and limits cannot be held in 32-bit
// scaled units, it is worked out again with the extremes and limits held
// within this many scaled units either side of 0.
constexpr double kAxisValueLimit = 500'000'000.0;

struct PreparedChart {
    // The chart type; nothing for a letter outside A to M, which draws no chart.
    std::optional<ChartType> Type;
    bool StackedType = false;  // B, D, F, H, L, M
    bool LineType = false;     // J, K, L, M

    std::int16_t SetCount = 1;   // 1 to 6
    std::int16_t ItemCount = 1;  // 1 to 60
    // ChartValues[k][i]: set k, item i. Sets beyond SetCount hold 0; items
    // beyond ItemCount keep what an earlier preparation left.
    OneBased<OneBased<double, kMaxItems>, kMaxSets> ChartValues{};
    // Extremes including 0 (and the item totals of stacked types), in scaled
    // units once the axis is computed.
    double MaxValue = 0.0;
    double MinValue = 0.0;

    // The value axis, in scaled units (values times ScaleFactor when
    // HasDecimals). After ComputeValueAxis, AxisStep >= 1 and AxisSpan >= 1,
    // and every tick value and AxisHigh - AxisSpan are 32-bit integers.
    bool HasDecimals = false;       // the Step Size text has a decimal point
    std::int16_t StepDecimals = 0;  // characters after that point; 0 without one
    std::int32_t ScaleFactor = 1;   // 10 to the StepDecimals when HasDecimals
    std::int32_t AxisStep = 1;
    std::int32_t AxisSpan = 1;
    std::int32_t AxisHigh = 1;       // the low end is AxisHigh - AxisSpan
    std::int32_t AutomaticStep = 1;  // the step the data alone would give

    // Colour, pattern (line style in line charts), text colour, font and
    // size of set or item x, always all 60.
    OneBased<std::int16_t, kMaxItems> ItemColor{};
    OneBased<std::int16_t, kMaxItems> ItemPattern{};
    OneBased<std::int16_t, kMaxItems> ItemTextColor{};
    OneBased<std::int16_t, kMaxItems> ItemFont{};
    OneBased<std::int16_t, kMaxItems> ItemSize{};

    // Titles 1 First, 2 Second, 3 Third, 4 Xaxis, 5 Yaxis; notes 1 to 9.
    OneBased<std::int16_t, 5> TitleColor{};
    OneBased<std::int16_t, 5> TitleFont{};
    OneBased<std::int16_t, 5> TitleSize{};
    OneBased<std::int16_t, 9> NoteColor{};
    OneBased<std::int16_t, 9> NoteFont{};
    OneBased<std::int16_t, 9> NoteSize{};

    // The five chart lines; pies use the same groups for their texts and boxes.
    std::int16_t OutlineColor = 0, OutlineThick = 0, OutlineStyle = 0;
    std::int16_t XAxisColor = 0, XAxisThick = 0, XAxisStyle = 0;
    std::int16_t YAxisColor = 0, YAxisThick = 0, YAxisStyle = 0;
    std::int16_t HGridColor = 0, HGridThick = 0, HGridStyle = 0;
    std::int16_t VGridColor = 0, VGridThick = 0, VGridStyle = 0;
    ExistFlag OutlineExists = ExistFlag::Unset, XAxisExists = ExistFlag::Unset,
              YAxisExists = ExistFlag::Unset, HGridExists = ExistFlag::Unset,
              VGridExists = ExistFlag::Unset;
    // The X axis colour "16": every item name in its own colour (the line is white).
    bool ItemNamesInOwnColours = false;

    std::int16_t BackgroundColor = 0;

    // How values, set labels (item names for a pie), a pie's percentages and
    // a pie's set labels are annotated.
    AnnotationMode ValueAnnotation = AnnotationMode::External;
    AnnotationMode LabelAnnotation = AnnotationMode::External;
    AnnotationMode PercentAnnotation = AnnotationMode::External;
    AnnotationMode PieLabelAnnotation = AnnotationMode::External;

    // The rooms (plot margins) and the platform depth as the document sets
    // them; the renderers hold them to what the screen allows.
    struct Rooms {
        std::int32_t Top = 0, Bottom = 0, Left = 0, Right = 0;
    } RoomSetting;
    std::int32_t PlatformDepth = 0;

    // The pie settings: size in percent, radii following the totals, the
    // outside item names at the bottom rather than the side, the centres.
    double PieSize = 100.0;
    bool PieRelationship = false;
    bool PieNamesAtBottom = false;
    struct CentreSetting {
        bool Automatic = true;
        std::int32_t X = 0, Y = 0;
    };
    OneBased<CentreSetting, kPieCount> PieCentre{};

    // Where each note is written, and its line.
    struct NotePoint {
        std::int32_t X = 0, Y = 0;
    };
    OneBased<NotePoint, kNoteCount> NotePlace{};
    struct NoteLineSetting {
        bool Shown = false;
        std::int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    };
    OneBased<NoteLineSetting, kNoteCount> NoteLine{};
};

// Reads the document into the chart and ends with ComputeValueAxis. An empty
// first value of set 1 becomes "1" in the document, so an empty document is
// drawn as one item of value 1.
void PrepareChartData(ChartDocument& doc, PreparedChart& chart);

// From MaxValue, MinValue and the Step Size, Low and High texts: the scale,
// the axis step, span and high end; scales MaxValue and MinValue.
void ComputeValueAxis(const ChartDocument& doc, PreparedChart& chart);

// Ticks of the value axis: AxisSpan div AxisStep, plus 1.
std::int32_t ValueAxisTickCount(const PreparedChart& chart);

// For a renderer that knows its value axis is axisPixels long: when the
// ticks would outnumber the pixels (at least one tick is always allowed),
// AxisStep falls back to AutomaticStep, then to the automatic step of the
// span itself, and last to the smallest step that fits.
void FitValueAxisStep(PreparedChart& chart, int axisPixels);

}  // namespace charvo
