// Entering the graphics screen, and what every chart shares: the warning
// before stacking negative values, and at its end the titles, axis titles,
// notes and note lines.
#pragma once

#include <array>
#include <string_view>

#include "charts/chart_context.h"

namespace charvo {

// Enters the 640x350 screen. Returns false when graphics cannot be shown; the
// user has then been told and the Data Screen comes back with the document.
bool EnterGraphics(GraphicsKernel& graphics, ChartGeometry& geometry, ChartUser& user);
void GraphicsFailure(ChartUser& user, std::string_view name);

void NegativeStackWarning(ChartContext p);

// The two faces bar3d outlines beside the front of a bar (corners in either
// order): told to the kernel before they are flood-filled.
struct BarFaces {
    std::array<PointType, 4> top;
    std::array<PointType, 4> side;
};
BarFaces FacesOf(int left, int top, int right, int bottom, int depth);
void DrawChartTexts(ChartContext p);

// The renderer the chart type calls for, ending with the chart texts. False
// when the document names no chart type: nothing is drawn, and the chart
// has no closing key or print.
bool DrawChart(ChartContext p);

}  // namespace charvo
