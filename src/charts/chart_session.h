// Everything one chart is drawn with, owned together: the document, its
// prepared numbers, the working geometry and a graphics kernel with its
// frame. A chart drawn from a session needs nothing else of the program, so
// batch jobs, tests and benchmarks draw charts with it, on any thread.
#pragma once

#include "charts/chart_context.h"
#include "charts/chart_geometry.h"
#include "document/chart_data.h"
#include "document/chart_document.h"
#include "graphics/graphics_kernel.h"

namespace charvo {

struct ChartSession {
    // Not defaulted: make_unique would then zero the whole session, frame
    // included, before the members' own initializers run.
    ChartSession() {}  // NOLINT(modernize-use-equals-default)

    ChartDocument doc;
    PreparedChart chart;
    ChartGeometry geometry;
    GraphicsKernel graphics;

    ChartContext Context(ChartUser& user, ChartRequest request = {}) {
        return {doc, chart, geometry, graphics, request, user};
    }
};

// The way from the document to its chart on the graphics screen: the
// numbers prepared, the screen entered, the renderer. The closing key (or
// the print) is the caller's, when a chart was drawn.
enum class ChartOutcome { Drawn, NoChartType, NoGraphics };
ChartOutcome DrawSessionChart(ChartSession& session, ChartUser& user, ChartRequest request = {});

}  // namespace charvo
