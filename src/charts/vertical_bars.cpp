// The data of the vertical charts: bars and stacked bars with their faces,
// value boxes, set labels and item totals; lines and 3D ribbons with their
// outlined texts; the zero line over them; the legend row.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "charts/graphics_screen.h"
#include "charts/vertical_chart.h"

namespace charvo {

namespace {

// WithValue cuts a joined label and value to this many characters.
constexpr std::size_t kLongLabel = 40;
constexpr int kSmallFontSize = 4;

// Fixed once per chart from the item width and the platform.
struct BarGeometry {
    // Unstacked 2D bars are drawn 2 pixels wider than this.
    int BarW = 0;
    // Depth of the platform that one set takes; a stack has the whole platform to itself.
    int SlotDepth = 0;
    // How far the top and side faces reach back: at least 4 in 3D, 0 in 2D.
    int Depth3D = 0;
    // Depth left free before a bar within its slot; 0 in 2D.
    int Margin = 0;
};

// The sizes depend only on the item width, the set count and the platform, so one result serves
// all items. The set count is raised to at least 1 because it is a divisor.
BarGeometry ComputeBarGeometry(const ChartContext p, const VerticalPlot& v) {
    const double perItem = p.geometry.PixelsPerItem;
    const int sets = std::max<int>(p.chart.SetCount, 1);
    BarGeometry b;
    if (v.threeD) {
        b.BarW = RoundPixel(perItem / 3);
    } else if (v.stacked) {
        b.BarW = RoundPixel(perItem / 2);
    } else {
        // DrawItem gives each of these bars BarW + 3 pixel columns, which leaves about 10 pixels
        // of the item free. With 100 pixels per item and 2 sets BarW is (100 - 10 - 6) / 2 = 42,
        // and the two bars cover 90.
        b.BarW = RoundPixel((perItem - 10 - 3 * sets) / sets);
    }
    b.SlotDepth = v.stacked ? v.P : v.P / sets;
    if (v.threeD) {
        // Half the bar's width, but 4 less than the slot at most and 4 at least. A platform of 60
        // with 3 sets has slots of 20: a bar 40 wide gets 20 cut to 16, and a margin of 10 - 8 =
        // 2. A platform of 12 has slots of 4: the depth 0 is raised to 4, and the margin 0 becomes
        // 1.
        b.Depth3D = b.BarW / 2;
        if (b.SlotDepth - 4 < b.Depth3D) b.Depth3D = b.SlotDepth - 4;
        if (b.Depth3D < 4) b.Depth3D = 4;
        b.Margin = b.SlotDepth / 2 - b.Depth3D / 2;
        if (b.Margin < 2) b.Margin = 1;
    }
    return b;
}

// "North" and "12.5" give "North/12.5". The cut is made at the end, so a long label pushes out the
// value first.
std::string WithValue(std::string_view label, std::string_view value) {
    std::string text = std::string(label) + "/" + std::string(value);
    if (text.size() > kLongLabel) text.resize(kLongLabel);
    return text;
}

// A text in `color` with a one-pixel outline in the background's colour
// number (which the palette shows black), so it reads over lines and fills.
void OutlinedText(GraphicsKernel& g, int x, int y, std::string_view text, int background,
                  int color) {
    // The four shifted copies must come before the coloured text, or they would cut into it.
    g.setcolor(background);
    g.outtextxy(x - 1, y, text);
    g.outtextxy(x + 1, y, text);
    g.outtextxy(x, y - 1, text);
    g.outtextxy(x, y + 1, text);
    g.setcolor(color);
    g.outtextxy(x, y, text);
}

// Works in two passes: DrawItem computes each bar and stores its end point, and DrawLines later
// joins the stored points set by set. It keeps a reference to the plot, which must outlive it.
class DataDrawing {
  public:
    DataDrawing(ChartContext p, const VerticalPlot& v)
        : p_(p),
          g_(p.graphics),
          chart_(p.chart),
          geo_(p.geometry),
          v_(v),
          bar_(ComputeBarGeometry(p, v)) {}

    void Draw();

  private:
    struct Bar {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };

    void DefaultText() { g_.settextstyle(FontId::kDefault, TextDirection::kHorizontal, 1); }
    bool ValuesInside() const { return Inside(chart_.ValueAnnotation); }
    bool TotalsShown() const { return Outside(chart_.ValueAnnotation); }
    bool LabelsInside() const { return Inside(chart_.LabelAnnotation); }

    void DrawItem(int i);
    void DrawBar(const Bar& b, int index);
    void DrawValueBox(const Bar& b, int index, std::string_view value);
    void DrawVerticalLabel(const Bar& b, int index, int k, std::string_view value);
    void DrawItemTotal(const Bar& b, int i, int firstBarX);
    void DrawLines();
    void DrawZeroLine();

    ChartContext p_;
    GraphicsKernel& g_;
    PreparedChart& chart_;
    ChartGeometry& geo_;
    const VerticalPlot& v_;
    const BarGeometry bar_;
    // Indexed by item, then set, both from 1.
    std::array<std::array<PointType, kMaxSets + 1>, kMaxItems + 1> points_{};
};

// The items come first because DrawLines reads the points they store. The zero line follows so
// that no bar or ribbon covers it. The legend is last because it switches the viewport to the
// whole screen, while the steps before it use coordinates of the plot's viewport.
void DataDrawing::Draw() {
    for (int i = 1; i <= chart_.ItemCount; ++i)
        DrawItem(i);
    if (v_.lines) DrawLines();
    DrawZeroLine();
    LegendStyle legend;
    legend.bars = !v_.lines;
    legend.threeD = v_.threeD;
    DrawLegendRow(p_, legend);
}

// Here v_.B is the pixel row of the zero line, no longer the bottom of the plot, because the frame
// replaced it when it was finished. Bars therefore grow up or down from that row.
void DataDrawing::DrawItem(int i) {
    const int B = v_.B, h = v_.h;
    const int halfItem = RoundPixel(geo_.PixelsPerItem / 2);
    geo_.RunningTotal = 0;
    int stackBase = v_.stacked && !v_.threeD ? B - 1 : B;
    // ItemX was stored with half the platform depth taken off. It is added back here, and half a
    // bar is taken off to get from the item's middle to the bar's left edge.
    const int firstBarX = v_.ItemX[i] - bar_.BarW / 2 + h + bar_.Margin;
    Bar b;
    // The first 2D unstacked bar starts 6 pixels right of the item's boundary.
    b.x2 = firstBarX - halfItem + bar_.BarW / 2 + 5;
    for (int k = 1; k <= chart_.SetCount; ++k) {
        geo_.currentSet = k;
        geo_.currentItem = i;
        // Must run before the skip below: a value equal to ZeroValue has no bar but still belongs
        // in the running total.
        FetchValue(geo_, chart_);
        // Set 1 stands at the back and each later set one slot nearer, so later bars paint over
        // earlier ones. A platform of 60 with 3 sets gives 40, 20 and 0.
        const int d = v_.P - bar_.SlotDepth * k;
        // The zero line need not stand for 0: on an axis that starts at 30, a value of 50 gets a
        // bar of 20 units.
        const double v = geo_.CurrentValue - v_.ZeroValue;
        // A line chart goes on, since DrawLines needs a point for every item.
        if (v == 0 && !v_.lines) continue;
        const int length = RoundPixel(v * geo_.PixelsPerUnit);
        if (v_.stacked) {
            b.x1 = firstBarX - bar_.SlotDepth + h;
            b.x2 = b.x1 + bar_.BarW;
            // In 2D with B = 300 the base is 299. A length of 50 fills rows 250 to 299 and moves
            // the base to 249, so the next bar starts on the row above without overlap. The margin
            // is taken off here and added back to the base, so that it does not pile up from set
            // to set.
            b.y2 = stackBase - bar_.Margin;
            b.y1 = b.y2 - length + 1;
            stackBase = b.y1 + bar_.Margin - 1;
        } else {
            b.y2 = B - d - bar_.Margin;
            b.y1 = v_.threeD ? b.y2 + bar_.Margin - length - 3 : b.y2 - length - 1;
            b.x1 = v_.threeD ? firstBarX - bar_.SlotDepth * k + h : b.x2 + 1;
            if (b.x1 < 0) b.x1 = 1;
            b.x2 = v_.threeD ? b.x1 + bar_.BarW : b.x1 + bar_.BarW + 2;
            // In 3D a short bar can come out upside down because the margin is added to y1. With
            // margin 10 and length 2, y1 is y2 + 5; it is set to y2 - 1 so that a flat bar
            // remains.
            if (!v_.lines && v >= 0 && b.y2 < b.y1) b.y1 = b.y2 - 1;
        }
        // A single set is coloured by item, several sets by set.
        const int index = chart_.SetCount == 1 ? i : k;
        g_.setlinestyle(LineStyle::kSolid, 0, 1);
        g_.setcolor(chart_.ItemColor[index]);
        g_.setfillstyle(chart_.ItemPattern[index], chart_.ItemColor[index]);
        // In 2D the point lies at the item's middle and not over the set's own bar, so the lines
        // of all sets share their x positions. In a stacked chart y1 is the top of the stack so
        // far, so the lines show running sums.
        points_[i][k] = {v_.threeD ? (b.x1 + b.x2) / 2 : firstBarX + bar_.BarW / 2, b.y1};
        if (!v_.lines) {
            const std::string_view value = p_.doc[slots::Value(k, i)];
            DrawBar(b, index);
            // At most one of these two calls runs for a bar. In 2D with labels and values both
            // inside, DrawVerticalLabel writes them as one text.
            if (ValuesInside() && (v_.threeD || !LabelsInside())) DrawValueBox(b, index, value);
            if (LabelsInside() && !v_.threeD) DrawVerticalLabel(b, index, k, value);
        }
        // After the last set the running total is complete, and in a stack b is the topmost bar.
        if (k == chart_.SetCount && TotalsShown()) DrawItemTotal(b, i, firstBarX);
    }
}

// Relies on the colour and fill that DrawItem has just set, and leaves the checkerboard as the
// current fill.
void DataDrawing::DrawBar(const Bar& b, int index) {
    const int color = chart_.ItemColor[index];
    g_.bar3d(b.x1, b.y1, b.x2, b.y2, bar_.Depth3D, true);
    // A negative value has y1 below y2, so the upper edge must be picked before the faces are
    // seeded.
    const int top = b.y2 - b.y1 < 0 ? b.y2 : b.y1;
    g_.setfillpattern(kCheckerPattern, color);
    if (v_.threeD && b.x2 - b.x1 > 3) {
        const BarFaces faces = FacesOf(b.x1, b.y1, b.x2, b.y2, bar_.Depth3D);
        g_.OutlinedPolygon(faces.top);
        // The flood stops at pixels of the bar's colour, so the face's outline has to be drawn
        // first and the seed must lie inside it.
        g_.floodfill(b.x2 - 1, top - 2, color);
        // The side face of a bar this flat has no inside to seed.
        if (std::abs(b.y2 - b.y1) > 2) {
            g_.OutlinedPolygon(faces.side);
            g_.floodfill(b.x2 + 1, top + 1, color);
        }
    }
}

void DataDrawing::DrawValueBox(const Bar& b, int index, std::string_view value) {
    g_.settextstyle(FontId::kSmall, TextDirection::kHorizontal, kSmallFontSize);
    g_.settextjustify(TextJustify::kCenter, TextJustify::kCenter);
    g_.setcolor(chart_.ItemColor[index]);
    g_.setfillstyle(FillStyle::kSolid, 0);
    const int mx = (b.x1 + b.x2) / 2;
    const int my = (b.y1 + b.y2) / 2;
    // Measured only after the Small font is set, since the box is fitted to the text's width.
    const int tw = g_.textwidth(value);
    g_.bar(mx - tw / 2 - 1, my - 3, mx + tw / 2 + 1, my + 5);
    g_.outtextxy(mx, my, value);
    DefaultText();
}

void DataDrawing::DrawVerticalLabel(const Bar& b, int index, int k, std::string_view value) {
    g_.settextstyle(FontId::kSmall, TextDirection::kVertical, kSmallFontSize);
    g_.settextjustify(TextJustify::kCenter, TextJustify::kCenter);
    const std::string_view label = p_.doc[slots::SetLabel(k)];
    const std::string text = ValuesInside() ? WithValue(label, value) : std::string(label);
    g_.setcolor(chart_.ItemColor[index]);
    g_.setfillstyle(FillStyle::kSolid, 0);
    const int mx = (b.x1 + b.x2) / 2;
    const int my = (b.y1 + b.y2) / 2;
    // The text runs upwards, so its width gives the height of the box.
    const int tw = g_.textwidth(text);
    g_.bar(mx - 4, my - tw / 2, mx + 4, my + tw / 2 + 2);
    g_.outtextxy(mx - 2, my, text);
    DefaultText();
}

// Expects b to be the last bar of the item and RunningTotal to be complete. Side-by-side bars and
// lines get their totals in a row above the plot; a stack or a single set gets its total at the
// bar's end, moved by the depth of the faces.
void DataDrawing::DrawItemTotal(const Bar& b, int i, int firstBarX) {
    DefaultText();
    g_.settextjustify(TextJustify::kCenter, TextJustify::kBottom);
    g_.setcolor(chart_.XAxisColor);
    const std::string& text = geo_.RunningTotalText;
    if ((chart_.SetCount > 1 && !v_.stacked) || v_.lines) {
        // A row above the plot, over the middle of each item's bars.
        g_.outtextxy(firstBarX + v_.h + bar_.BarW / 2 - bar_.Margin / 2, v_.T - v_.P, text);
        return;
    }
    const int D = bar_.Depth3D;
    const int mx = (b.x1 + b.x2) / 2;
    const int tw = g_.textwidth(text);
    const int textColor = chart_.SetCount == 1 ? chart_.ItemTextColor[i] : chart_.XAxisColor;
    // The box takes the wall's fill colour, so it wipes out grid lines behind the total without
    // showing as a patch.
    g_.setfillstyle(FillStyle::kSolid, v_.FillColor);
    int textY;
    if (geo_.RunningTotal < 0) {
        // Below the top of a stack that went down.
        const int y = b.y1 - D / 2;
        g_.bar(mx + D - 1 - tw / 2, y + 14, mx + D + tw / 2 + 2, y + 5);
        g_.setcolor(0);
        g_.outtextxy(mx + D + 5, y + 18, text);
        textY = y + 15;
    } else {
        const int y = b.y1 - D;
        g_.bar(mx + D - tw / 2, y - 2, mx + D + tw / 2 + 5, y - 11);
        // A copy in colour 0, 5 pixels right and 3 down, is drawn first as a shadow; the coloured
        // text goes over it at the end.
        g_.setcolor(0);
        g_.outtextxy(mx + D + 5, y, text);
        textY = y - 3;
    }
    g_.setcolor(textColor);
    g_.outtextxy(mx + D, textY, text);
}

// Needs the points of all items, as each piece runs from item i to item i + 1; the last item adds
// only its texts. Sets are drawn in order, so later ones lie over earlier ones.
void DataDrawing::DrawLines() {
    const int D = bar_.Depth3D;
    const int background = chart_.BackgroundColor;
    const int items = chart_.ItemCount;
    for (int k = 1; k <= chart_.SetCount; ++k) {
        geo_.currentSet = k;
        geo_.currentItem = 1;
        FetchValue(geo_, chart_);
        const int color = chart_.ItemColor[k];
        for (int i = 1; i <= items; ++i) {
            const PointType a = points_[i][k];
            if (!v_.threeD) {
                SetLineStyleFor(g_, chart_, k);
                g_.setcolor(color);
                if (i < items) g_.line(a.x, a.y, points_[i + 1][k].x, points_[i + 1][k].y);
            } else if (i < items) {
                const PointType c = points_[i + 1][k];
                // The ribbon's outline moved 7 right and 4 down, filled before the ribbon so that
                // only its edge shows as a shadow.
                const std::array<PointType, 4> shadow = {
                    PointType{a.x + 7, a.y + 4}, PointType{c.x + 7, c.y + 4},
                    PointType{c.x + D + 7, c.y - D + 4}, PointType{a.x + D + 7, a.y - D + 4}};
                g_.setcolor(0);
                g_.setfillstyle(FillStyle::kSolid, 0);
                g_.fillpoly(shadow);
                const std::array<PointType, 4> ribbon = {a, c, PointType{c.x + D, c.y - D},
                                                         PointType{a.x + D, a.y - D}};
                g_.setcolor(color);
                g_.setfillstyle(chart_.ItemPattern[k], color);
                g_.fillpoly(ribbon);
            }
            if (ValuesInside()) {
                g_.settextjustify(TextJustify::kCenter, TextJustify::kCenter);
                OutlinedText(g_, a.x + D + 5, a.y - D - 5, p_.doc[slots::Value(k, i)], background,
                             color);
                DefaultText();
            }
            // In an unstacked 3D chart the frame has already put the set labels beside the
            // platform slots.
            if (i == items && LabelsInside() && (!v_.threeD || v_.stacked)) {
                g_.settextjustify(TextJustify::kLeft, TextJustify::kCenter);
                OutlinedText(g_, a.x + D + 35, a.y - D, p_.doc[slots::SetLabel(k)], background,
                             color);
                DefaultText();
            }
        }
    }
}

void DataDrawing::DrawZeroLine() {
    const int B = v_.B, W = v_.W;
    if (!v_.threeD) {
        if (!LineShown(chart_.XAxisExists)) return;
        UseLineGroup(g_, chart_.XAxisColor, chart_.XAxisThick, chart_.XAxisStyle);
        const PointType a = v_.S(0, B, 0);
        const PointType b = v_.S(W, B, 0);
        g_.line(a.x, a.y, b.x, b.y);
        return;
    }
    // Without negative values the base lines of the frame already mark the bottom, so 3D needs a
    // line here only when the zero row lies higher.
    if (chart_.MinValue >= 0) return;
    UseLineGroup(g_, chart_.XAxisColor, chart_.XAxisThick, chart_.XAxisStyle);
    const PointType a = v_.S(0, B, v_.rem);
    const PointType b = v_.S(W, B, v_.rem);
    const PointType c = v_.S(W, B, v_.rem + v_.P);
    g_.line(a.x, a.y, b.x, b.y);
    g_.line(b.x, b.y, c.x, c.y);
}

}  // namespace

void DrawVerticalData(ChartContext p, const VerticalPlot& plot) {
    DataDrawing(p, plot).Draw();
}

// The fill pattern code also picks the line style, so a set can be told apart as a line too. Codes
// up to 3 are style numbers; 4, 5 and all higher ones use bit patterns.
void SetLineStyleFor(GraphicsKernel& g, const PreparedChart& chart, int k) {
    const int c = chart.ItemPattern[k];
    if (c < 4) {
        // A negative code has no style of its own; it draws solid.
        g.setlinestyle(std::max(c, 0), 0, LineStyle::kThickWidth);
    } else if (c == 4) {
        g.setlinestyle(LineStyle::kUserBit, 0xAAAA, LineStyle::kThickWidth);
    } else if (c == 5) {
        g.setlinestyle(LineStyle::kUserBit, 0xBBBB, LineStyle::kThickWidth);
    } else {
        g.setlinestyle(LineStyle::kUserBit, 0xCCCC, LineStyle::kThickWidth);
    }
}

void DrawLegendRow(ChartContext p, const LegendStyle& style) {
    const PreparedChart& chart = p.chart;
    if (chart.SetCount == 1) return;
    GraphicsKernel& g = p.graphics;
    const int maxX = p.geometry.MaxX;
    const int maxY = p.geometry.MaxY;
    // Set before the check below, so with several sets the viewport is the whole screen afterwards
    // even when no legend is drawn.
    g.setviewport(0, 0, maxX, maxY, true);
    if (!Outside(chart.LabelAnnotation)) return;
    for (int k = 1; k <= chart.SetCount; ++k) {
        // Entries are 105 pixels apart: the third starts at 210, with its sample from 220 to 240
        // and its label at 247.
        const int L = 105 * (k - 1);
        const std::string_view label = p.doc[slots::SetLabel(k)];
        g.setcolor(chart.ItemTextColor[k]);
        g.settextjustify(TextJustify::kLeft, TextJustify::kBottom);
        g.settextstyle(FontId::kDefault, TextDirection::kHorizontal, 1);
        g.outtextxy(L + 37, maxY - 5, label);

        const int color = chart.ItemColor[k];
        g.setcolor(color);
        g.setlinestyle(LineStyle::kSolid, 0, 0);
        g.setfillstyle(chart.ItemPattern[k], color);
        if (style.bars) {
            g.bar3d(L + 10, maxY - 15, L + 30, maxY - 5, style.threeD ? 4 : 0, true);
            if (style.threeD) {
                g.setfillpattern(kCheckerPattern, color);
                const BarFaces faces = FacesOf(L + 10, maxY - 15, L + 30, maxY - 5, 4);
                g.OutlinedPolygon(faces.top);
                // The seeds come from the caller's style as offsets from L and maxY, and must fall
                // inside the faces computed above.
                g.floodfill(L + style.topFaceSeed.x, maxY + style.topFaceSeed.y, color);
                g.OutlinedPolygon(faces.side);
                g.floodfill(L + style.sideFaceSeed.x, maxY + style.sideFaceSeed.y, color);
            }
        } else if (!style.threeD) {
            SetLineStyleFor(g, chart, k);
            // The sample is a line under the label, so the label's font must still be current when
            // its width is measured.
            g.line(L + 37, maxY - 3, L + 35 + g.textwidth(label), maxY - 3);
        } else {
            const std::array<PointType, 4> piece = {
                PointType{L + 8, maxY - 7}, PointType{L + 28, maxY - 7},
                PointType{L + 34, maxY - 13}, PointType{L + 14, maxY - 13}};
            g.fillpoly(piece);
        }
    }
}

}  // namespace charvo
