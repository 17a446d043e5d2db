/*
 * Draws a bar chart whose values run to the right and whose items are stacked upwards from the
 * bottom. Draw first settles the scales, then the value axis, which also finds the base the bars
 * start from, then one band per item, and last the zero line, legend and chart texts. The steps
 * share pixel positions through the fields of HorizontalDrawing and through the chart's geometry,
 * so the axis must come before the items, and the items before the texts.
 */
#include "charts/horizontal_chart.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "charts/graphics_screen.h"
#include "charts/plot_area.h"
#include "charts/vertical_chart.h"

namespace charvo {

namespace {

constexpr std::size_t kLongLabel = 40;
constexpr int kSmallFontSize = 4;

class HorizontalDrawing {
  public:
    explicit HorizontalDrawing(ChartContext p)
        : p_(p), g_(p.graphics), chart_(p.chart), geo_(p.geometry) {}

    void Draw();

  private:
    // y1 is the upper row, y2 the lower. startX is the base, or the previous bar's end when
    // stacked, so endX lies left of it for a negative value.
    struct Bar {
        int y1 = 0, y2 = 0, startX = 0, endX = 0;
    };

    void DefaultText() { g_.settextstyle(FontId::kDefault, TextDirection::kHorizontal, 1); }
    void UseXGroup() { UseLineGroup(g_, chart_.XAxisColor, chart_.XAxisThick, chart_.XAxisStyle); }
    void UseYGroup() { UseLineGroup(g_, chart_.YAxisColor, chart_.YAxisThick, chart_.YAxisStyle); }
    void SolidThin() { g_.setlinestyle(LineStyle::kSolid, 0, 1); }
    bool ValuesInside() const { return Inside(chart_.ValueAnnotation); }

    void DrawValueAxis();
    void DrawItem(int i);
    void DrawBar(const Bar& b, int index, double v);
    void DrawTotal(const Bar& b, int i, double v);
    void DrawBarText(const Bar& b, int color, std::string_view text);

    ChartContext p_;
    GraphicsKernel& g_;
    PreparedChart& chart_;
    ChartGeometry& geo_;
    bool threeD_ = false;
    bool stacked_ = false;
    bool yAxis_ = true;
    int B_ = 0;
    int zeroX_ = 0;
    double zeroValue_ = 0.0;
    int D_ = 0;
    int depth_ = 0;
    int bandBottom_ = 0;
    int itemY_ = 0;
    int firstItemY_ = 0;
};

void HorizontalDrawing::Draw() {
    stacked_ = chart_.StackedType;
    if (stacked_ && chart_.MinValue < 0) NegativeStackWarning(p_);
    PreparePlotPage(p_);
    threeD_ = geo_.ThreeDType;
    geo_.TickLabelWidth = 0;
    const auto& view = geo_.ViewPortRect;
    FitValueAxisStep(chart_, view.x2 - view.x1 - geo_.RightRoom - geo_.LeftRoom);
    HorizontalPixelScales(geo_, chart_);
    yAxis_ = LineShown(chart_.YAxisExists);

    DrawValueAxis();

    // A quarter of the item's band, used in flat charts too, where it still sets the gap between
    // items: 50 pixels per item give 12. The clamp keeps the value within what an int can hold
    // before it is converted.
    D_ = static_cast<int>(std::trunc(std::clamp(geo_.PixelsPerItem * 0.25, -1e4, 1e4)));
    depth_ = threeD_ ? D_ : 0;
    bandBottom_ = B_;
    DefaultText();
    int widest = 0;
    for (int i = 1; i <= chart_.ItemCount; ++i)
        widest = std::max(widest, g_.textwidth(p_.doc[slots::ItemName(i)]));
    geo_.TickLabelWidth = widest;

    for (int i = 1; i <= chart_.ItemCount; ++i)
        DrawItem(i);

    if (LineShown(chart_.XAxisExists)) {
        // The zero line, over the bars.
        UseXGroup();
        g_.line(zeroX_, B_, zeroX_, geo_.TopRoom);
    }
    LegendStyle legend;
    legend.bars = true;
    legend.threeD = threeD_;
    legend.topFaceSeed = {30, -16};
    legend.sideFaceSeed = {32, -13};
    DrawLegendRow(p_, legend);
    DrawChartTexts(p_);
}

void HorizontalDrawing::DrawValueAxis() {
    const bool grid = GridShown(chart_.HGridExists);
    int x = geo_.LeftRoom;
    B_ = geo_.MaxY - geo_.BottomRoom;
    UseYGroup();
    if (yAxis_) g_.line(geo_.LeftRoom, B_, geo_.MaxX - geo_.RightRoom, B_);
    const TickRange ticks = ValueAxisTicks(chart_);
    const std::int64_t step = chart_.AxisStep;
    const double tickPixels = step * geo_.PixelsPerUnit;
    zeroX_ = x;
    for (std::int32_t t = ticks.LowTick; t < ticks.LowTick + ticks.Count; ++t) {
        if (grid) {
            UseLineGroup(g_, chart_.HGridColor, chart_.HGridThick, chart_.HGridStyle);
            g_.line(x, B_, x, geo_.TopRoom);
            SolidThin();
        }
        UseYGroup();
        if (yAxis_) {
            g_.line(x, B_ + 5, x, B_);
            g_.settextjustify(TextJustify::kCenter, TextJustify::kTop);
            g_.outtextxy(x, B_ + 9, TickLabelText(chart_, t * step, 0));
        }
        // Until a tick at or above 0 turns up, each tick in turn becomes the base of the bars.
        // With LowTick -2, 40 pixels per tick and LeftRoom 60, the base settles at pixel 140 with
        // value 0. With LowTick 3 and step 10 it is the left edge, standing for 30. ZeroFound must
        // be false on entry, or the base stays at the left edge with value 0.
        if (!geo_.ZeroFound) {
            zeroX_ = x;
            zeroValue_ = static_cast<double>(t * step);
            geo_.ZeroFound = t >= 0;
        }
        x = RoundPixel(x + tickPixels);
    }
}

void HorizontalDrawing::DrawItem(int i) {
    const int halfItem = RoundPixel(geo_.PixelsPerItem / 2);
    itemY_ = bandBottom_ - (RoundPixel(geo_.PixelsPerItem) / 2 + D_ / 2);
    if (i == 1) firstItemY_ = itemY_;
    const int left = geo_.LeftRoom;

    UseXGroup();
    if (LineShown(chart_.XAxisExists) && chart_.MinValue >= 0)
        g_.line(left, itemY_, left - 5, itemY_);
    if (GridShown(chart_.VGridExists)) {
        UseLineGroup(g_, chart_.VGridColor, chart_.VGridThick, chart_.VGridStyle);
        g_.line(left, itemY_, geo_.MaxX - geo_.RightRoom, itemY_);
        SolidThin();
    }
    if (chart_.ItemNamesInOwnColours) g_.setcolor(chart_.ItemColor[i]);
    g_.settextstyle(chart_.ItemFont[i], TextDirection::kHorizontal, chart_.ItemSize[i]);
    g_.settextjustify(TextJustify::kRight, TextJustify::kCenter);
    g_.outtextxy(left - 7, itemY_, p_.doc[slots::ItemName(i)]);
    g_.setcolor(chart_.XAxisColor);
    DefaultText();

    geo_.RunningTotal = 0;
    int stackX = zeroX_;
    const int sets = std::max<int>(chart_.SetCount, 1);
    Bar b;
    b.y1 = itemY_ + halfItem - D_ / 2 - 1;
    for (int k = 1; k <= chart_.SetCount; ++k) {
        geo_.currentSet = k;
        geo_.currentItem = i;
        // FetchValue is told the set and item only through geo_, so both must be stored before the
        // call.
        FetchValue(geo_, chart_);
        if (stacked_) {
            b.y1 = itemY_ - halfItem + D_ / 2;
            b.y2 = itemY_ + halfItem - D_ / 2;
        } else {
            // Set 1 lowest, the others above it.
            b.y2 = b.y1 - 1;
            // Each set gets an equal share of the height. With 50 pixels per item, D_ is 12; if y1
            // starts at 287, two sets get (25 + 12) / 2 = 18 rows each, 269 to 286 and then 251 to
            // 268, touching but not overlapping.
            b.y1 = b.y2 + 1 - (halfItem + D_) / sets;
        }
        b.startX = stackX;
        const double v = geo_.CurrentValue - zeroValue_;
        // y1 and y2 have already moved, so a value equal to the base leaves an empty slot and the
        // next set keeps its place.
        if (v == 0) continue;
        b.endX = b.startX + RoundPixel(v * geo_.PixelsPerUnit);
        if (stacked_) stackX = b.endX;
        const int index = chart_.SetCount == 1 ? i : k;
        DrawBar(b, index, v);
        if (k == chart_.SetCount && Outside(chart_.ValueAnnotation)) DrawTotal(b, i, v);
        const bool labelsInside = Inside(chart_.LabelAnnotation);
        const std::string_view label = p_.doc[slots::SetLabel(k)];
        // The label stands alone only when no value goes inside the bar. Otherwise the two are
        // joined below into one text, such as North/12, because both would be centred on the same
        // spot.
        if (chart_.SetCount != 1 && labelsInside && !ValuesInside())
            DrawBarText(b, chart_.ItemColor[k], label);
        if (ValuesInside()) {
            const std::string_view value = p_.doc[slots::Value(k, i)];
            std::string text(value);
            if (labelsInside) {
                text.insert(0, std::string(label) + "/");
                if (text.size() > kLongLabel) text.resize(kLongLabel);
            }
            DrawBarText(b, chart_.ItemColor[index], text);
        }
    }
    bandBottom_ = RoundPixel(bandBottom_ - geo_.PixelsPerItem);
    // Updated after each item, so it ends halfway between the first and the last: items at 269,
    // 219 and 169 give 219.
    geo_.PlotMidY = static_cast<std::int16_t>((itemY_ + firstItemY_) / 2);
}

void HorizontalDrawing::DrawBar(const Bar& b, int index, double v) {
    const int color = chart_.ItemColor[index];
    SolidThin();
    g_.setcolor(color);
    g_.setfillstyle(chart_.ItemPattern[index], color);
    const int sets = std::max<int>(chart_.SetCount, 1);
    // The kernel orders the corners, so negative bars grow to the left.
    const int depth = stacked_ ? depth_ : depth_ / sets;
    g_.bar3d(b.startX, b.y1, b.endX + 1, b.y2, depth, true);
    if (!threeD_) return;
    const int length = v > 0 ? b.endX - b.startX : b.startX - b.endX;
    // On a front this small the seeds below could miss the faces, and a flood fill started outside
    // them runs on until it meets the bar's colour.
    if (b.y2 - b.y1 <= 6 || length <= 6) return;
    g_.setfillpattern(kCheckerPattern, color);
    // The right end for either sign, since the depth shows on the right. For a bar from 140 to 160
    // with y1 at 250, the seeds are (159, 249), just above the front, and (162, 251), just beside
    // its right edge at 161.
    const int end = v > 0 ? b.endX : b.startX;
    const BarFaces faces = FacesOf(b.startX, b.y1, b.endX + 1, b.y2, depth);
    g_.OutlinedPolygon(faces.top);
    g_.floodfill(end - 1, b.y1 - 1, color);
    g_.OutlinedPolygon(faces.side);
    g_.floodfill(end + 2, b.y1 + 1, color);
}

void HorizontalDrawing::DrawTotal(const Bar& b, int i, double v) {
    const bool several = chart_.SetCount > 1;
    int color = several ? chart_.ItemTextColor[i] : chart_.ItemColor[i];
    g_.settextjustify(TextJustify::kLeft, TextJustify::kCenter);
    g_.setfillstyle(FillStyle::kSolid, 0);
    const std::string& text = geo_.RunningTotalText;
    const int tw = g_.textwidth(text);
    const int sets = std::max<int>(chart_.SetCount, 1);
    // Right of the longest possible bar: the column of totals.
    const int M = zeroX_ + RoundPixel(chart_.MaxValue * geo_.PixelsPerUnit) + D_ / sets;
    const int y = itemY_;
    const bool column = several && !stacked_;
    if (v >= 0 && column) {
        color = chart_.XAxisColor;
        g_.bar(M + 7, y - 5, M + 9 + tw, y + 4);
        g_.setcolor(color);
        g_.outtextxy(M + 9, y, text);
    } else if (v >= 0) {
        if (stacked_) color = chart_.XAxisColor;
        // In a 3D chart the text moves past the side face: with endX 160, D_ 12 and a text 24
        // wide, the cleared box covers 177 to 201 and the text starts at 178.
        const int end = threeD_ ? b.endX + D_ : b.endX;
        g_.bar(end + 5, y - 4, end + 5 + tw, y + 3);
        g_.setcolor(color);
        g_.outtextxy(end + 6, y - 1, text);
    } else if (column) {
        g_.bar(M + 7, y - 5, M + 7 + tw, y + 2);
        g_.setcolor(color);
        g_.outtextxy(M + 9, y - 2, text);
    } else {
        g_.settextjustify(TextJustify::kRight, TextJustify::kCenter);
        g_.bar(b.endX - tw - 1, y - 4, b.endX - 1, y + 3);
        g_.setcolor(color);
        g_.outtextxy(b.endX - 1, y - 1, text);
    }
    g_.settextjustify(TextJustify::kCenter, TextJustify::kTop);
    DefaultText();
}

void HorizontalDrawing::DrawBarText(const Bar& b, int color, std::string_view text) {
    g_.setcolor(color);
    g_.settextjustify(TextJustify::kCenter, TextJustify::kCenter);
    g_.settextstyle(FontId::kSmall, TextDirection::kHorizontal, kSmallFontSize);
    g_.setfillstyle(FillStyle::kSolid, 0);
    const int mx = (b.startX + b.endX) / 2;
    const int my = (b.y1 + b.y2) / 2;
    // Measured only after the small font is set, so that the cleared box matches the text; it may
    // reach past the ends of a short bar.
    const int tw = g_.textwidth(text);
    g_.bar(mx - tw / 2 - 1, my - 4, mx + tw / 2 + 1, my + 5);
    g_.outtextxy(mx, my - 1, text);
    DefaultText();
}

}  // namespace

void DrawHorizontalChart(ChartContext p) {
    HorizontalDrawing(p).Draw();
}

}  // namespace charvo
