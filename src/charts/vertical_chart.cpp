// The frame of the vertical charts: depth, platform, item axis, grids and
// the value axis with its zero line.
#include "charts/vertical_chart.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "charts/graphics_screen.h"

namespace charvo {

namespace {

constexpr int kStackedDefaultDepth = 12;
constexpr int kDefaultDepth = 60;
// Must stay within 1 to 349, or ApplyDepthRules would swap it for a default.
constexpr int kFallbackDepth = 12;
constexpr int kPlatformFill = 8;  // dark grey

// Fills in the plot that the data drawing later reads: first the depth and geometry, then the item
// positions and the zero line while it draws. Line and the drawing steps take plot coordinates
// with a depth, which v_.S turns into screen points.
class FrameDrawing {
  public:
    FrameDrawing(ChartContext p, VerticalPlot& v)
        : p_(p), g_(p.graphics), chart_(p.chart), geo_(p.geometry), v_(v) {}

    void Draw(int depthSetting);

  private:
    void Line(int x1, int y1, int d1, int x2, int y2, int d2) {
        const PointType a = v_.S(x1, y1, d1);
        const PointType b = v_.S(x2, y2, d2);
        g_.line(a.x, a.y, b.x, b.y);
    }
    int X(int i) const { return RoundPixel(i * geo_.PixelsPerItem); }
    void UseXGroup() { UseLineGroup(g_, chart_.XAxisColor, chart_.XAxisThick, chart_.XAxisStyle); }
    void UseYGroup() { UseLineGroup(g_, chart_.YAxisColor, chart_.YAxisThick, chart_.YAxisStyle); }
    void UseHGrid() { UseLineGroup(g_, chart_.HGridColor, chart_.HGridThick, chart_.HGridStyle); }
    void UseVGrid() { UseLineGroup(g_, chart_.VGridColor, chart_.VGridThick, chart_.VGridStyle); }
    void DefaultText() { g_.settextstyle(FontId::kDefault, TextDirection::kHorizontal, 1); }

    void ApplyDepthRules(int& depth);
    void ComputeGeometry();
    void PlatformCannotFit();
    void DrawPlatform();
    void DrawBaseLines();
    void DrawItemAxis();
    void DrawWallGrid();
    void DrawValueAxis();

    ChartContext p_;
    GraphicsKernel& g_;
    PreparedChart& chart_;
    ChartGeometry& geo_;
    VerticalPlot& v_;
    bool xAxis_ = true;
    bool yAxis_ = true;
};

// Settles depth and scale before anything is drawn, because every step uses them. The platform
// comes first, since its flood fill would be stopped or would paint over lines drawn earlier.
void FrameDrawing::Draw(int depthSetting) {
    xAxis_ = LineShown(chart_.XAxisExists);
    yAxis_ = LineShown(chart_.YAxisExists);
    int depth = depthSetting;
    bool restarted = false;
    for (;;) {
        ApplyDepthRules(depth);
        // T > B means that the top tick fell below the bottom: the platform and the rooms have
        // used up the height.
        ComputeGeometry();
        // Only the 12-pixel platform can follow, and the room checks leave
        // it room, but a second restart would never end: one is enough.
        if (!v_.threeD || v_.T <= v_.B || restarted) break;
        PlatformCannotFit();
        depth = kFallbackDepth;
        restarted = true;
    }
    // Ticks closer than a pixel are thinned only now: an axis with no room
    // left must still be found too deep for its platform first.
    const auto& view = geo_.ViewPortRect;
    const std::int32_t step = chart_.AxisStep;
    FitValueAxisStep(chart_, view.y2 - view.y1 - v_.P - geo_.BottomRoom - geo_.TopRoom);
    // The tick range and the top row both depend on the step, so a changed step needs the geometry
    // again.
    if (chart_.AxisStep != step) ComputeGeometry();
    if (v_.threeD) DrawPlatform();
    DrawBaseLines();
    DrawItemAxis();
    DrawWallGrid();
    DrawValueAxis();
    // Must stay last: the steps above take B as the bottom of the plot, while the data drawing
    // takes it as the zero row. With the bottom at 300, ticks from -2 and 40 pixels per tick, B
    // becomes 220.
    v_.B = v_.ZeroY;
}

// An odd depth is raised by 1 so that h is exactly half of it: 15 becomes 16 with h = 8. A 2D
// chart gets 0 whatever the setting says.
void FrameDrawing::ApplyDepthRules(int& depth) {
    if (depth < 1 || depth > 349) depth = v_.stacked ? kStackedDefaultDepth : kDefaultDepth;
    if (!v_.threeD) depth = 0;
    if (depth % 2 != 0) depth += 1;
    v_.P = depth;
    v_.h = depth / 2;
    v_.FillColor = 0;
    geo_.TickLabelWidth = 0;
}

void FrameDrawing::ComputeGeometry() {
    const auto& view = geo_.ViewPortRect;
    VerticalPixelScales(geo_, chart_, v_.P);
    v_.ticks = ValueAxisTicks(chart_);

    v_.B = view.y2 - view.y1 - geo_.BottomRoom;
    const double tickPixels = chart_.AxisStep * geo_.PixelsPerUnit;
    v_.T = v_.B;
    // Rounds at each tick exactly as DrawValueAxis does, so T is the row of the last tick. From
    // 300 with 10.4 pixels per tick, three steps give 290, 280 and 270, while one multiplication
    // would give 269.
    for (std::int32_t t = 1; t < v_.ticks.Count; ++t)
        v_.T = RoundPixel(v_.T - tickPixels);

    v_.n = v_.stacked ? 1 : std::max<int>(chart_.SetCount, 1);
    // Pixels left over when the platform is split into n equal slots. A depth of 50 with 3 sets
    // gives slots of 16 and rem = 2; the front edge is drawn at depth rem, the back at P.
    v_.rem = v_.P - v_.n * (v_.P / v_.n);
    v_.O = geo_.LeftRoom + v_.h - v_.rem;
    v_.W = RoundPixel(chart_.ItemCount * geo_.PixelsPerItem);
    geo_.PlotMidY = static_cast<std::int16_t>((v_.T + v_.B) / 2);
}

// Only the depth local to Draw changes after this message; the chart keeps its PlatformDepth
// setting.
void FrameDrawing::PlatformCannotFit() {
    ChartUser& user = p_.user;
    user.Beep();
    user.Write("Platform cannot fit into current \"room\" settings.");
    user.WriteLine();
    user.Write("Temporarily resetting Platform to 12.");
    user.WriteLine();
    user.Write("Press any key to continue ...");
    user.WaitAnyKey();
    g_.clearviewport();
}

void FrameDrawing::DrawPlatform() {
    const int P = v_.P, rem = v_.rem, W = v_.W, T = v_.T, B = v_.B;
    g_.setcolor(chart_.XAxisColor);
    g_.setlinestyle(LineStyle::kSolid, 0, 0);
    Line(0, T - 10, P, W + 10, T - 10, P);   // top edge of the back wall
    Line(-10, T, rem, 0, T - 10, P);         // top of the left wall
    Line(-10, T, rem, -10, B + 10, rem);     // front left edge
    Line(-10, B + 10, rem, W, B + 10, rem);  // front bottom edge
    Line(W, B + 10, rem, W + 10, B, P);      // right bottom edge
    Line(W + 10, B, P, W + 10, T - 10, P);   // back right edge
    if (!p_.request.print) {
        // On paper the dark grey would print as a solid black block.
        v_.FillColor = kPlatformFill;
        g_.setfillstyle(FillStyle::kSolid, kPlatformFill);
        const PointType seed = v_.S(-5, T, rem);
        const PointType outline[] = {v_.S(-10, T, rem),       v_.S(0, T - 10, P),
                                     v_.S(W + 10, T - 10, P), v_.S(W + 10, B, P),
                                     v_.S(W, B + 10, rem),    v_.S(-10, B + 10, rem)};
        // Closes the whole outline in the x axis colour, which is the border colour of the flood
        // fill; a gap would let the fill run out over the page.
        g_.OutlinedPolygon(outline);
        g_.floodfill(seed.x, seed.y, chart_.XAxisColor);
    } else {
        g_.setfillstyle(FillStyle::kSolid, 0);
    }
}

// Runs over the n slots and one more plane, as n slots have n + 1 edges.
void FrameDrawing::DrawBaseLines() {
    const int B = v_.B, W = v_.W;
    const bool labels = chart_.SetCount != 1 && Inside(chart_.LabelAnnotation) && !v_.stacked;
    for (int k = 1; k <= v_.n + 1; ++k) {
        const int d = v_.SlotPlane(k);
        if (xAxis_) {
            // Set again on each pass because the label's colour below replaces it.
            UseXGroup();
            Line(0, B, d, W, B, d);
            if (v_.threeD) Line(W, B, d, W, B + 10, d);
        }
        if (!v_.threeD) continue;
        g_.setcolor(chart_.ItemColor[k]);
        g_.settextjustify(TextJustify::kLeft, TextJustify::kTop);
        DefaultText();
        if (labels && k <= chart_.SetCount) {
            // Half a slot further down puts the label beside the middle of its slot: 10 pixels for
            // a platform of 60 with 3 sets.
            const PointType at = v_.S(W - 2, B + 10 + (v_.P / chart_.SetCount) / 2, d);
            g_.outtextxy(at.x, at.y, p_.doc[slots::SetLabel(k)]);
        }
    }
}

void FrameDrawing::DrawItemAxis() {
    const int B = v_.B, P = v_.P, rem = v_.rem, T = v_.T;
    const bool ownColours = chart_.ItemNamesInOwnColours;
    const bool grid = GridShown(chart_.VGridExists);
    const int halfItem = RoundPixel(geo_.PixelsPerItem / 2);
    // Goes over the item boundaries, one more than there are items; boundary i is the left edge of
    // item i + 1.
    for (int i = 0; i <= chart_.ItemCount; ++i) {
        const int x = X(i);
        UseXGroup();
        if (xAxis_) {
            if (v_.threeD) Line(x, B, rem, x, B, P);  // floor line to the back
            Line(x, B, rem, x, B + 10, rem);
        }
        g_.settextjustify(TextJustify::kCenter, TextJustify::kCenter);
        // The middle of the item on the front edge. O already contains h, so it is taken off
        // again: with LeftRoom 50, h 30, rem 0 and items 80 wide, the first name is at 80 + 0 + 40
        // - 30 = 90.
        const int nameX = v_.O + x + halfItem - v_.h + rem / 2;
        // There is no item past the last boundary, and no style to take for it.
        if (i < chart_.ItemCount) {
            if (ownColours) g_.setcolor(chart_.ItemColor[i + 1]);
            g_.settextstyle(chart_.ItemFont[i + 1], TextDirection::kHorizontal,
                            chart_.ItemSize[i + 1]);
            g_.outtextxy(nameX, B + 6 - rem, p_.doc[slots::ItemName(i + 1)]);
        }
        g_.setcolor(chart_.XAxisColor);
        DefaultText();
        // The data drawing places its bars from these positions. The last boundary also writes an
        // entry, so the array must hold index ItemCount + 1.
        v_.ItemX[i + 1] = nameX;
        if (grid) {
            UseVGrid();
            if (i != 0) Line(x, B, P, x, T, P);
            if (v_.threeD) Line(x, T, P, x + 10, T - 10, P);
        }
    }
}

// DrawValueAxis draws its first tick with the line group left current here, so the y axis group is
// set at the start and again after each grid line.
void FrameDrawing::DrawWallGrid() {
    if (yAxis_) UseYGroup();
    if (!v_.threeD || !GridShown(chart_.HGridExists)) return;
    for (int k = 1; k <= v_.n + 1; ++k) {
        const int d = v_.SlotPlane(k);
        UseHGrid();
        Line(0, v_.B, d, 0, v_.T, d);
        Line(-10, v_.T, d, 0, v_.T, d);
        UseYGroup();
    }
}

// Goes up from the lowest tick, drawing each tick with its axis piece and label, and finds the
// zero line on the way. It expects ZeroFound to be false at the start.
void FrameDrawing::DrawValueAxis() {
    const int P = v_.P, rem = v_.rem, W = v_.W;
    const bool grid = GridShown(chart_.HGridExists);
    const std::int64_t step = chart_.AxisStep;
    const double tickPixels = step * geo_.PixelsPerUnit;
    const std::int32_t lastTick = v_.ticks.LowTick + v_.ticks.Count - 1;
    // Its length is the width that labels are padded to: with a top value of 100, the label 20
    // gets one blank in front.
    const std::string topText = std::to_string(lastTick * step);
    int y = v_.B;
    int yp = v_.B;
    for (std::int32_t t = v_.ticks.LowTick; t <= lastTick; ++t) {
        if (yAxis_) {
            Line(0, y, rem, -10, y, rem);  // tick
            Line(0, y, rem, 0, yp, rem);   // axis piece
            if (v_.threeD) {
                Line(0, y, rem, 0, y, P);  // left wall line
                Line(0, yp, P, 0, y, P);
                if (t == lastTick) {
                    Line(0, y, P, 10, y - 10, P);
                    Line(0, y, P, -10, y, P);
                }
                Line(0, y, P, W, y, P);  // back wall line
                Line(W, y, P, W + 10, y - 10, P);
                Line(W, yp, P, W, y, P);
            }
        }
        if (!v_.threeD && grid) {
            UseHGrid();
            if (t != v_.ticks.LowTick) Line(0, y, 0, W, y, 0);
            UseYGroup();
        }
        const std::string label = TickLabelText(chart_, t * step, topText.size());
        DefaultText();
        if (v_.threeD) {
            g_.settextjustify(TextJustify::kLeft, TextJustify::kCenter);
            const PointType at = v_.S(W + 13, y - 10, P);
            g_.outtextxy(at.x, at.y, label);
        } else {
            g_.settextjustify(TextJustify::kRight, TextJustify::kCenter);
            geo_.TickLabelWidth = g_.textwidth(topText);
            g_.outtextxy(v_.O - 12, y, label);
        }
        // Takes over each tick until the first one at or above 0. Ticks from -2 with step 10 give
        // -20, -10, then 0 and stop; ticks from 3 stop at once with 30 at the bottom. When all
        // ticks are negative the top one remains, and the bars hang from there.
        if (!geo_.ZeroFound) {
            v_.ZeroY = y;
            v_.ZeroValue = static_cast<double>(t * step);
            geo_.ZeroFound = t >= 0;
        }
        // The next axis piece starts at this row; at the first tick both rows are equal and the
        // piece has no length.
        yp = y;
        y = RoundPixel(y - tickPixels);
    }
}

}  // namespace

// The returned plot carries the zero row, the zero value and the item positions that
// DrawVerticalData needs. ThreeDType is read only after PreparePlotPage, so a change made there
// would count.
VerticalPlot DrawVerticalFrame(ChartContext p) {
    VerticalPlot v;
    v.stacked = p.chart.StackedType;
    v.lines = p.chart.LineType;
    if (v.stacked && p.chart.MinValue < 0) NegativeStackWarning(p);
    const int depth = p.chart.PlatformDepth;
    PreparePlotPage(p);
    v.threeD = p.geometry.ThreeDType;
    FrameDrawing(p, v).Draw(depth);
    return v;
}

// The order is fixed: the data needs the finished frame, and the chart texts come after the legend
// row, which with several sets leaves the viewport on the whole screen.
void DrawVerticalChart(ChartContext p) {
    const VerticalPlot plot = DrawVerticalFrame(p);
    DrawVerticalData(p, plot);
    DrawChartTexts(p);
}

}  // namespace charvo
