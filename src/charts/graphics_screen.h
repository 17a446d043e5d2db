// Entering the graphics screen, and what every chart shares at its end: the
// titles, axis titles, notes and note lines, then the print or the key.
#pragma once

#include <string_view>

namespace charvo {

struct Program;

// Enters the 640x350 screen. Returns false when graphics cannot be shown; the
// user has then been told and the Data Screen comes back with the document.
bool EnterGraphics(Program& p);
void GraphicsFailure(Program& p, std::string_view name);
// Back to the text screen: the frame is no longer what key waits present.
void LeaveGraphics(Program& p);

void NegativeStackWarning(Program& p);
void DrawChartTexts(Program& p);
void FinishChart(Program& p);

// The renderer the chart type letter calls for; every one ends with FinishChart.
void DrawChart(Program& p);

// The whole way from the document to its chart on the graphics screen: the
// numbers, the graphics screen, the type flags, the renderer. False when the
// graphics screen could not be entered; otherwise the caller leaves it.
bool DrawDocumentChart(Program& p);

}  // namespace charvo
