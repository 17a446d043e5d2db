// The pie chart (type I): one pie per data set, up to six, each slice one
// item, sized by the absolute values; a negative value pulls its slice out.
// Values, percentages, item names and the set label go inside the slices,
// outside them or both; the names of the first pie can also form a legend.
// For a print on the laser printer the pies are drawn round in pixels and
// smaller, so that they come out round on paper.
#pragma once

#include <cstdint>

#include "document/pstring.h"

namespace charvo {

struct ChartContext;
struct ChartDocument;
struct PreparedChart;
class GraphicsKernel;

// On the laser printer a pie's radius shrinks by this much, and its y
// radius is not scaled by the aspect ratio.
constexpr double kLaserPieShrink = 0.775;
// How far the slice of a negative value is pulled out of its pie.
constexpr int kExplodeDistance = 30;
// No radius is drawn larger than this; anything larger covers the screen
// from any centre a Center(s) setting can hold.
constexpr int kLargestPieRadius = 32000;

// An offset from a pie's centre, y growing upwards.
struct PolarPoint {
    int dx = 0;
    int dy = 0;
    bool operator==(const PolarPoint&) const = default;
};

// v times xasp div yasp, truncating; v itself for a laser pie.
std::int32_t AspectY(std::int32_t v, int xasp, int yasp, bool laser);
// (Round(r cos a), Round(r sin a)), a in degrees counter-clockwise from 3
// o'clock. It is drawn at (CX + dx, CY - AspectY(dy)).
PolarPoint PolarOffset(int angle, int r);
// How far a bottom-justified text in the kernel's current font is moved
// down to sit in the middle of its box: +1 for the bitmap font, -1 for
// Small, -4 for the other stroked fonts.
int FontBias(const GraphicsKernel& g);
// The box behind the inside texts at anchor (ax, ay), w and h its half
// sizes; drawn unless InBox Attr says it does not exist.
void LabelBox(ChartContext p, int ax, int ay, int w, int h);

// Items of pie k (1-6): up to the item before the first value text that is
// no number, at most the chart's ItemCount; item 1 always counts.
int PieItemCount(const ChartDocument& doc, const PreparedChart& chart, int k);
// The sum of the absolute values of pie k's items, 1 when it is 0.
double PieTotal(const ChartDocument& doc, const PreparedChart& chart, int k);
// The total as it follows the set label: fixed point with 6 decimals in 12
// characters, cut to 9, without blanks in front or zeros after the point.
PString<9> PieTotalText(double total);
// A slice's percentage, 2 decimals: 5.25 gives "5.25%", 100 "100.00%".
PString<8> PercentText(double percentage);

// Draws the whole chart from the prepared chart on the graphics screen
// already entered, and ends with the chart texts. For a print on the laser
// printer (p.request.laser) the pies are drawn round in printer pixels.
void DrawPieChart(ChartContext p);

}  // namespace charvo
