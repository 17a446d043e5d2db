#include "charts/pie_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "charts/chart_context.h"
#include "charts/graphics_screen.h"
#include "document/chart_data.h"
#include "document/chart_document.h"
#include "document/readings.h"
#include "graphics/graphics_kernel.h"

namespace charvo {

namespace {

constexpr double kPi = 3.14159265358979323846;

int RoundToInt(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, -2e9, 2e9)));
}

// Radii come from products of settings and totals; an absurd one is held to
// the largest that still means something on the screen.
int RoundRadius(double r) {
    if (!std::isfinite(r) || r <= 0) return 0;
    return RoundToInt(std::min(r, static_cast<double>(kLargestPieRadius)));
}

struct TextStyle {
    int font = 0;
    int size = 1;
};

struct HalfSize {
    int w = 0;
    int h = 0;
};

// Everything the pies share, read once before the first one.
struct PieSettings {
    bool laser = false;
    int xasp = 1;
    int yasp = 1;
    double size = 100.0;  // percent of MaxY div 2
    bool related = false;
    int maxY = 349;
    int insideMask = 0;
    int outsideMask = 0;
    bool legend = false;
    bool legendAtBottom = false;
    bool labelAbove = false;
    bool labelInside = false;
    TextStyle values;
    TextStyle percents;
    TextStyle labels;
};

struct PieSums {
    int count = 1;
    double total = 1.0;
    PString<9> totalText;
};

struct Pie {
    int k = 1;
    int cx = 0;
    int cy = 0;
    int r = 0;
};

struct Slice {
    int i = 1;
    int start = 0;
    int end = 0;
    int mid = 0;
    int push = 0;  // how far the slice and its texts are pulled out
    int colour = 0;
    PString<9> value;
    PString<8> percent;
    std::string_view name;
};

int Aspect(const PieSettings& s, int v) {
    return AspectY(v, s.xasp, s.yasp, s.laser);
}

PieSettings ReadSettings(ChartContext p) {
    const PreparedChart& chart = p.chart;
    PieSettings s;
    s.laser = p.request.laser;
    p.graphics.getaspectratio(s.xasp, s.yasp);
    if (s.yasp == 0) s.yasp = 1;
    s.size = chart.PieSize;
    if (s.size < 0) s.size = 100.0;
    s.related = chart.PieRelationship;
    s.maxY = p.geometry.MaxY;
    const AnnotationMode values = chart.ValueAnnotation;
    const AnnotationMode names = chart.LabelAnnotation;  // a pie's items have the names
    const AnnotationMode percents = chart.PercentAnnotation;
    const AnnotationMode labels = chart.PieLabelAnnotation;
    s.insideMask =
        (Inside(values) ? 1 : 0) + (Inside(percents) ? 10 : 0) + (Inside(names) ? 20 : 0);
    s.outsideMask = (Outside(values) ? 1 : 0) + (Outside(percents) ? 10 : 0);
    s.legend = Outside(names);
    s.legendAtBottom = chart.PieNamesAtBottom;
    s.labelAbove = Outside(labels);
    s.labelInside = Inside(labels);
    s.values = {chart.XAxisStyle, chart.XAxisThick};
    s.percents = {chart.YAxisStyle, chart.YAxisThick};
    s.labels = {chart.HGridStyle, chart.HGridThick};
    return s;
}

PieSums SumPie(ChartContext p, int k) {
    PieSums sums;
    sums.count = PieItemCount(p.doc, p.chart, k);
    sums.total = PieTotal(p.doc, p.chart, k);
    sums.totalText = PieTotalText(sums.total);
    return sums;
}

// The colour of value texts, percentage texts and set labels; 16 picks the
// colour of the slice (of the last slice for a label). The value colour is
// tested as text, because the prepared X axis colour turns "16" into 15.
int ValueColour(ChartContext p, int sliceColour) {
    return p.chart.ItemNamesInOwnColours ? sliceColour : p.chart.XAxisColor;
}
int PercentColour(ChartContext p, int sliceColour) {
    return p.chart.YAxisColor == 16 ? sliceColour : p.chart.YAxisColor;
}
int LabelColour(ChartContext p, int lastSliceColour) {
    return p.chart.HGridColor == 16 ? lastSliceColour : p.chart.HGridColor;
}

void SetStyle(GraphicsKernel& g, TextStyle style) {
    g.settextstyle(style.font, TextDirection::kHorizontal, style.size);
}

HalfSize Measure(GraphicsKernel& g, TextStyle style, std::string_view text) {
    SetStyle(g, style);
    return {g.textwidth(text) / 2, g.textheight(text) / 2};
}

// The value text as shown: the size already says the value, and the pulled
// out slice says that it is negative, so the minus sign goes.
PString<9> ShownValue(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos || text[first] != '-') return PString<9>(text);
    PString<9> shown(text.substr(0, first));
    for (char c : text.substr(first + 1))
        shown.Append(c);
    return shown;
}

void DrawBackground(ChartContext p, const ViewPortType& view) {
    GraphicsKernel& g = p.graphics;
    const PreparedChart& chart = p.chart;
    g.clearviewport();
    g.setbkcolor(chart.BackgroundColor);
    // The chart's own colour of the background would vanish into it: it shows black.
    g.setpalette(chart.BackgroundColor, 0);
    if (chart.OutlineExists == ExistFlag::Yes) {
        g.setcolor(chart.OutlineColor);
        g.setlinestyle(chart.OutlineStyle, 2, 2);
        g.rectangle(0, 0, view.right - view.left, view.bottom - view.top);
    }
}

// The automatic layout; what a row of the table leaves alone stays as the
// previous pie had it.
void AutomaticCentre(int setCount, int k, int maxY, int& cx, int& cy) {
    const int top = maxY / 4;
    const int bottom = maxY - maxY / 4 - 12;
    static constexpr std::array<std::array<int, 6>, 7> kColumns = {{
        {},
        {},
        {160, 479},
        {170, 470, 320},
        {170, 470, 170, 470},
        {109, 320, 531, 320, 531},
        {109, 320, 531, 109, 320, 531},
    }};
    // How many pies make up the top row.
    static constexpr std::array<int, 7> kTopRow = {0, 0, 0, 2, 2, 3, 3};
    if (setCount < 2 || setCount > 6) return;
    cx = kColumns[setCount][k - 1];
    if (setCount >= 3) cy = k <= kTopRow[setCount] ? top : bottom;
}

void PlaceCentre(ChartContext p, int setCount, Pie& pie) {
    const PreparedChart::CentreSetting& centre = p.chart.PieCentre[pie.k];
    if (!centre.Automatic) {
        pie.cx = centre.X;
        pie.cy = centre.Y;
    } else {
        AutomaticCentre(setCount, pie.k, p.geometry.MaxY, pie.cx, pie.cy);
    }
}

int PieRadius(const PieSettings& s, double total, double grandTotal, int setCount) {
    const int halfScreen = s.maxY / 2;  // MaxY div 2, a whole number
    const double half = halfScreen;
    int r;
    if (s.related) {
        const double fraction = total / grandTotal * s.size / 100.0;
        r = RoundRadius(fraction * setCount * half);
    } else {
        r = RoundRadius(s.size / 100.0 * half);
    }
    if (s.laser) r = RoundRadius(r * kLaserPieShrink);
    return r;
}

// A seed strictly inside the slice, as its radius lines are drawn to their
// rounded ends, lies on those lines or inside them.
bool SeedInsideSlice(PolarPoint a, PolarPoint b, PolarPoint seed, int sweep) {
    if (sweep <= 0) return false;
    if (sweep >= 360) return true;
    const long long afterStart = 1LL * a.dx * seed.dy - 1LL * a.dy * seed.dx;
    const long long beforeEnd = 1LL * seed.dx * b.dy - 1LL * seed.dy * b.dx;
    return sweep <= 180 ? afterStart > 0 && beforeEnd > 0 : afterStart > 0 || beforeEnd > 0;
}

// The laser form: a circle in pixels, so no pie slice (which scales its y
// radius); arc and radius lines, then a fill inside them.
void DrawLaserSlice(GraphicsKernel& g, int x, int y, const Slice& slice, int r) {
    g.ellipse(x, y, slice.start, slice.end + 1, r, r);
    const PolarPoint a = PolarOffset(slice.start, r);
    const PolarPoint b = PolarOffset(slice.end, r);
    g.line(x, y, x + a.dx, y - a.dy);
    g.line(x, y, x + b.dx, y - b.dy);
    const PolarPoint seed = PolarOffset((slice.start + slice.end) / 2, r / 2);
    // A slice too thin to hold its seed has nothing to fill; a fill started
    // beside it would run over the rest of the screen.
    if (!SeedInsideSlice(a, b, seed, slice.end - slice.start)) return;
    g.OutlinedSlice(x, y, slice.start, slice.end + 1, r, r);
    g.floodfill(x + seed.dx, y - seed.dy, 15);
}

void DrawSliceShape(ChartContext p, const PieSettings& s, const Pie& pie, const Slice& slice) {
    GraphicsKernel& g = p.graphics;
    PolarPoint offset;
    if (slice.push != 0) offset = PolarOffset(slice.mid, slice.push);
    g.setcolor(15);
    g.setfillstyle(p.chart.ItemPattern[slice.i], slice.colour);
    g.setlinestyle(LineStyle::kSolid, 0, LineStyle::kNormWidth);
    const int x = pie.cx + offset.dx;
    const int y = pie.cy - 1 - Aspect(s, offset.dy);
    if (s.laser) {
        DrawLaserSlice(g, x, y, slice, pie.r);
    } else {
        g.pieslice(x, y, slice.start, slice.end, pie.r);
    }
}

// Which texts go inside, the half sizes of their box and how far each one
// sits above the bottom one.
struct InsideLayout {
    int w = 0;
    int h = 0;
    bool value = false, percent = false, name = false;
    int valueShift = 0, percentShift = 0, nameShift = 0;
};

InsideLayout LayoutInside(int mask, HalfSize v, HalfSize pc, HalfSize n) {
    InsideLayout l;
    switch (mask) {
        case 1:
            l.w = v.w, l.h = v.h, l.value = true;
            break;
        case 10:
            l.w = pc.w, l.h = pc.h, l.percent = true;
            break;
        case 20:
            l.w = n.w, l.h = n.h, l.name = true;
            break;
        case 11:
            l.w = std::max(v.w, pc.w), l.h = v.h + pc.h;
            l.value = l.percent = true;
            l.valueShift = -2 * pc.h;
            break;
        case 21:
            l.w = std::max(v.w, n.w), l.h = v.h + n.h;
            l.value = l.name = true;
            l.nameShift = -2 * v.h;
            break;
        case 30:
            l.w = std::max(pc.w, n.w), l.h = pc.h + n.h;
            l.percent = l.name = true;
            l.nameShift = -2 * pc.h;
            break;
        case 31:
            l.w = std::max({v.w, pc.w, n.w}), l.h = v.h + pc.h + n.h;
            l.value = l.percent = l.name = true;
            l.valueShift = -2 * pc.h;
            l.nameShift = -2 * pc.h - 2 * v.h;
            break;
        default:
            break;
    }
    return l;
}

void DrawInsideTexts(ChartContext p, const PieSettings& s, const Pie& pie, const Slice& slice,
                     int mask) {
    if (mask == 0) return;
    GraphicsKernel& g = p.graphics;
    const PreparedChart& chart = p.chart;
    const TextStyle nameStyle{chart.ItemFont[slice.i], chart.ItemSize[slice.i]};
    const HalfSize v = Measure(g, s.values, slice.value);
    const HalfSize pc = Measure(g, s.percents, slice.percent);
    const HalfSize n = Measure(g, nameStyle, slice.name);
    const PolarPoint at = PolarOffset(slice.mid, pie.r - pie.r / 3 + slice.push);
    const int ax = pie.cx + at.dx;
    const int ay = pie.cy - Aspect(s, at.dy);
    const InsideLayout l = LayoutInside(mask, v, pc, n);
    g.settextjustify(TextJustify::kCenter, TextJustify::kBottom);
    LabelBox(p, ax, ay, l.w, l.h);
    auto write = [&](TextStyle style, int colour, int shift, std::string_view text) {
        SetStyle(g, style);
        g.setcolor(colour);
        g.outtextxy(ax, ay + l.h + FontBias(g) + shift, text);
    };
    if (l.value) write(s.values, ValueColour(p, slice.colour), l.valueShift, slice.value);
    if (l.percent) write(s.percents, PercentColour(p, slice.colour), l.percentShift, slice.percent);
    if (l.name) write(nameStyle, chart.ItemTextColor[slice.i], l.nameShift, slice.name);
}

// Returns the height the outside texts take, which lifts the set label.
int DrawOutsideTexts(ChartContext p, const PieSettings& s, const Pie& pie, const Slice& slice) {
    const int mask = s.outsideMask;
    if (mask == 0) return 0;
    GraphicsKernel& g = p.graphics;
    const PolarPoint e = PolarOffset(slice.mid, pie.r + 2 + slice.push);
    // Away from the pie in every quadrant; on the axes the later rule wins.
    int horiz = TextJustify::kLeft;
    int vert = TextJustify::kBottom;
    if (e.dx >= 0 && e.dy >= 0) horiz = TextJustify::kLeft, vert = TextJustify::kBottom;
    if (e.dx <= 0 && e.dy >= 0) horiz = TextJustify::kRight, vert = TextJustify::kBottom;
    if (e.dx <= 0 && e.dy <= 0) horiz = TextJustify::kRight, vert = TextJustify::kTop;
    if (e.dx >= 0 && e.dy <= 0) horiz = TextJustify::kLeft, vert = TextJustify::kTop;
    g.settextjustify(horiz, vert);
    const int ex = pie.cx + e.dx;
    const int ey = pie.cy - Aspect(s, e.dy);
    // The bitmap font needs no bias when its text stands alone.
    auto writeAlone = [&](TextStyle style, int colour, std::string_view text) {
        SetStyle(g, style);
        g.setcolor(colour);
        const int bias = g.gettextsettings().font == FontId::kDefault ? 0 : FontBias(g);
        g.outtextxy(ex, ey + bias, text);
        return g.textheight(text);
    };
    const int valueColour = ValueColour(p, slice.colour);
    const int percentColour = PercentColour(p, slice.colour);
    if (mask == 1) return writeAlone(s.values, valueColour, slice.value);
    if (mask == 10) return writeAlone(s.percents, percentColour, slice.percent);
    const int valueHeight = writeAlone(s.values, valueColour, slice.value);
    // The percentage goes on the far side of the value from the pie.
    const int side = e.dy > 0 ? 1 : -1;
    const int line = valueHeight + (side > 0 ? 1 : 0);
    SetStyle(g, s.percents);
    g.setcolor(percentColour);
    g.outtextxy(ex, ey + FontBias(g) - side * line, slice.percent);
    return valueHeight + g.textheight(slice.percent);
}

void DrawSetLabel(ChartContext p, const PieSettings& s, const Pie& pie, const PieSums& sums,
                  int lastColour, int outsideHeight) {
    const std::string_view setLabel = p.doc[slots::SetLabel(pie.k)];
    if (setLabel == " ") return;
    if (!s.labelAbove && !s.labelInside) return;
    PString<20> label(setLabel);
    if (s.related) {
        label.Append('[');
        for (char c : sums.totalText.view())
            label.Append(c);
        label.Append(']');
    }
    GraphicsKernel& g = p.graphics;
    const int colour = LabelColour(p, lastColour);
    if (s.labelAbove) {
        SetStyle(g, s.labels);
        g.settextjustify(TextJustify::kCenter, TextJustify::kBottom);
        g.setcolor(colour);
        const PolarPoint top = PolarOffset(90, pie.r);
        g.outtextxy(pie.cx + top.dx, pie.cy - Aspect(s, top.dy) - 5 - outsideHeight, label);
    }
    if (s.labelInside) {
        SetStyle(g, s.labels);
        g.settextjustify(TextJustify::kCenter, TextJustify::kCenter);
        g.setcolor(colour);
        g.setfillstyle(FillStyle::kEmpty, 0);
        const int w = g.textwidth(label) / 2;
        const int h = g.textheight(label) / 2;
        g.bar(pie.cx - w, pie.cy - h - 1, pie.cx + w, pie.cy + h);
        g.outtextxy(pie.cx, pie.cy, label);
    }
}

// One entry of the item legend of the first pie: the name and a small
// slice in the item's fill as its swatch.
void DrawLegendEntry(ChartContext p, const PieSettings& s, const Slice& slice) {
    GraphicsKernel& g = p.graphics;
    const PreparedChart& chart = p.chart;
    const int i = slice.i;
    const int itemCount = std::clamp<int>(chart.ItemCount, 1, kMaxItems);
    const int maxY = s.maxY;
    g.setfillstyle(chart.ItemPattern[i], slice.colour);
    SetStyle(g, {chart.ItemFont[i], chart.ItemSize[i]});
    g.settextjustify(TextJustify::kLeft, TextJustify::kCenter);
    const int textColour = chart.ItemTextColor[i];
    g.setcolor(textColour);
    int nameX, nameY, swatchX, swatchY, swatchR;
    if (!s.legendAtBottom) {
        swatchR = 16;
        if (i <= 30) {
            const int m = std::min(itemCount, 30);
            nameX = 30, nameY = maxY - 14 - 11 * m + 11 * i;
            swatchX = 25, swatchY = maxY - 12 - 11 * m + 11 * i;
        } else {
            g.settextjustify(TextJustify::kRight, TextJustify::kCenter);
            nameX = 610, nameY = maxY - 14 - 11 * itemCount + 11 * i;
            swatchX = 630, swatchY = maxY - 12 - 11 * itemCount + 11 * i;
        }
    } else {
        // Rows of 15, the first group on top.
        const int group = (i - 1) / 15;
        const int rows = itemCount / 15 - (itemCount % 15 == 0 ? 1 : 0);
        const int first = 15 * group;
        const int lift = std::max(0, 9 * (rows - group));
        const int step = RoundToInt(630.0 / (rows == 0 ? itemCount : 15));
        swatchR = 15;
        nameX = step * (i - first - 1) + 20, nameY = maxY - 4 - lift;
        swatchX = step * (i - first - 1) + 18, swatchY = maxY - 2 - lift;
    }
    g.outtextxy(nameX, nameY, slice.name);
    g.setcolor(15);
    g.pieslice(swatchX, swatchY, 130, 180, swatchR);
    g.setcolor(textColour);
}

void DrawPie(ChartContext p, const PieSettings& s, const Pie& pie, const PieSums& sums) {
    const PreparedChart& chart = p.chart;
    int start = 0;
    int lastColour = 0;
    int outsideHeight = 0;
    for (int i = 1; i <= sums.count; ++i) {
        const double value = chart.ChartValues[pie.k][i];
        double percentage = std::fabs(value / sums.total * 100.0);
        if (!std::isfinite(percentage)) percentage = 0.0;
        Slice slice;
        slice.i = i;
        slice.colour = chart.ItemColor[i];
        slice.start = start;
        // Each slice is rounded on its own; where the rounding adds up past
        // a whole turn the slices stop at 360 rather than wrap round again.
        slice.end = i == sums.count ? 360 : std::min(start + RoundToInt(percentage * 3.6), 360);
        slice.mid = (slice.start + slice.end) / 2;
        slice.push = value < 0 ? kExplodeDistance : 0;
        slice.value = ShownValue(p.doc[slots::Value(pie.k, i)]);
        slice.percent = PercentText(percentage);
        slice.name = p.doc[slots::ItemName(i)];
        int mask = s.insideMask;
        if (mask >= 20 && slice.name.empty()) mask -= 20;

        DrawSliceShape(p, s, pie, slice);
        DrawInsideTexts(p, s, pie, slice, mask);
        outsideHeight = DrawOutsideTexts(p, s, pie, slice);
        lastColour = slice.colour;
        if (i == sums.count) DrawSetLabel(p, s, pie, sums, lastColour, outsideHeight);
        if (pie.k == 1 && s.legend && !slice.name.empty()) DrawLegendEntry(p, s, slice);
        start = slice.end;
    }
}

}  // namespace

std::int32_t AspectY(std::int32_t v, int xasp, int yasp, bool laser) {
    if (laser || yasp == 0) return v;
    const long long scaled = 1LL * v * xasp / yasp;
    return static_cast<std::int32_t>(
        std::clamp<long long>(scaled, std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max()));
}

PolarPoint PolarOffset(int angle, int r) {
    const double a = angle * kPi / 180.0;
    return {RoundToInt(r * std::cos(a)), RoundToInt(r * std::sin(a))};
}

int FontBias(const GraphicsKernel& g) {
    const int font = g.gettextsettings().font;
    if (font == FontId::kDefault) return 1;
    if (font == FontId::kSmall) return -1;
    return -4;
}

void LabelBox(ChartContext p, int ax, int ay, int w, int h) {
    // InBox Attr: the box is drawn unless its Exist setting says No.
    if (p.chart.VGridExists == ExistFlag::No) return;
    p.graphics.setfillstyle(p.chart.VGridStyle, p.chart.VGridColor);
    p.graphics.bar(ax - w, ay - h, ax + w, ay + h);
}

int PieItemCount(const ChartDocument& doc, const PreparedChart& chart, int k) {
    const int limit = std::clamp<int>(chart.ItemCount, 1, kMaxItems);
    int count = 1;
    while (count < limit && ParseReal(doc[slots::Value(k, count + 1)]).has_value())
        ++count;
    return count;
}

double PieTotal(const ChartDocument& doc, const PreparedChart& chart, int k) {
    const int count = PieItemCount(doc, chart, k);
    double total = 0.0;
    for (int i = 1; i <= count; ++i)
        total += std::fabs(RealReading(doc[slots::Value(k, i)]));
    return total == 0.0 ? 1.0 : total;
}

PString<9> PieTotalText(double total) {
    // Wide enough for the largest double in fixed point.
    std::array<char, 400> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%12.6f", total);
    std::string_view text(buffer.data());
    text = text.substr(0, 9);
    const std::size_t first = text.find_first_not_of(' ');
    text = first == std::string_view::npos ? std::string_view{} : text.substr(first);
    // Zeros are trimmed only behind a decimal point: a total of 100000000
    // keeps its zeros.
    if (text.find('.') != std::string_view::npos) {
        while (!text.empty() && text.back() == '0')
            text.remove_suffix(1);
        if (!text.empty() && text.back() == '.') text.remove_suffix(1);
    }
    return PString<9>(text);
}

PString<8> PercentText(double percentage) {
    std::array<char, 400> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%5.2f%%", percentage);
    std::string_view text(buffer.data());
    text = text.substr(0, 8);
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return PString<8>(text);
}

void DrawPieChart(ChartContext p) {
    GraphicsKernel& g = p.graphics;
    const PieSettings s = ReadSettings(p);
    const ViewPortType view = g.getviewsettings();
    const int setCount = std::clamp<int>(p.chart.SetCount, 1, kMaxSets);
    // A pie has no depth: its notes cast no shadow, whatever chart came before.
    p.geometry.ThreeDType = false;

    std::array<PieSums, kMaxSets + 1> sums{};
    double grandTotal = 0.0;
    for (int k = 1; k <= setCount; ++k) {
        sums[k] = SumPie(p, k);
        grandTotal += sums[k].total;
    }

    DrawBackground(p, view);
    Pie pie;
    pie.cx = (view.right - view.left) / 2;
    pie.cy = p.geometry.MaxY / 2 + 2;
    for (int k = 1; k <= setCount; ++k) {
        pie.k = k;
        pie.r = PieRadius(s, sums[k].total, grandTotal, setCount);
        PlaceCentre(p, setCount, pie);
        DrawPie(p, s, pie, sums[k]);
    }
    DrawChartTexts(p);
}

}  // namespace charvo
