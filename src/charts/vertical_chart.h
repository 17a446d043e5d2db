// The renderer of the vertical chart types A to D and J to M: items run from
// left to right, values upwards. The frame (platform, axes, grids, tick
// labels, zero line) is drawn first; the bars or lines, their texts and the
// legend row follow on the same working values.
#pragma once

#include <array>
#include <cstdint>

#include "charts/chart_context.h"
#include "charts/plot_area.h"
#include "document/chart_data.h"

namespace charvo {

// The working values the frame leaves for the bars and lines. The 3D types
// draw a front view with depth going up and to the right at 45 degrees: a
// point at offset x and height y on the plane of depth d (0 <= d <= P) is
// drawn at S(x, y, d). The 2D types have P = h = rem = 0.
struct VerticalPlot {
    bool threeD = false;
    bool stacked = false;
    bool lines = false;
    int P = 0;    // platform depth, even
    int h = 0;    // P div 2
    int n = 1;    // depth slots: SetCount, or 1 for stacked types
    int rem = 0;  // depth of the front plane
    int O = 0;    // origin x
    int W = 0;    // width of the plot
    int B = 0;    // plot bottom; after the frame, the zero line
    int T = 0;    // y of the top tick
    int ZeroY = 0;
    double ZeroValue = 0.0;  // scaled units
    int FillColor = 0;       // 8 when the platform was filled
    TickRange ticks;
    // x of the centre of each item's name, ItemX[1..ItemCount + 1].
    std::array<int, kMaxItems + 2> ItemX{};

    PointType S(int x, int y, int d) const { return {O - h + d + x, y - d}; }
    // The depth plane of slot k = 1 .. n + 1; slot 1 is at the back.
    int SlotPlane(int k) const { return P - (k - 1) * (P / n); }
};

// The whole chart, ended with the chart texts.
void DrawVerticalChart(ChartContext p);

// The negative-stack warning, the page, the depth rules with the "Platform
// cannot fit" restart, the platform, base lines, item axis, grids and value
// axis.
VerticalPlot DrawVerticalFrame(ChartContext p);

// The bars or lines with their values, labels and totals, the zero line
// over them and the legend row.
void DrawVerticalData(ChartContext p, const VerticalPlot& plot);

// The legend row under the chart, when there are several sets and Labels
// ask for it. Bar types draw a box per set (with these two seeds for the
// checkered faces of 3D boxes); line types a line or a ribbon piece.
struct LegendStyle {
    bool bars = true;
    bool threeD = false;
    PointType topFaceSeed{29, -16};  // from (L, MaxY)
    PointType sideFaceSeed{31, -14};
};
void DrawLegendRow(ChartContext p, const LegendStyle& style);

// The line style of set k's line: pattern codes 0-3 the predefined styles,
// 4 AAAA, 5 BBBB, above CCCC hex; always thick.
void SetLineStyleFor(GraphicsKernel& g, const PreparedChart& chart, int k);

}  // namespace charvo
