// Everything one chart is drawn with, owned together: the document, its
// prepared numbers, the working geometry, the chart's display list and a
// graphics kernel with its frame. A chart drawn from a session needs nothing else of the program,
// so batch jobs, tests and benchmarks draw charts with it, on any thread.
#pragma once

#include "charts/chart_context.h"
#include "charts/chart_geometry.h"
#include "document/chart_data.h"
#include "document/chart_document.h"
#include "graphics/display_list.h"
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
    DisplayList drawing;  // the last chart drawn, as the kernel's calls

    ChartContext Context(ChartUser& user, ChartRequest request = {}) {
        return {doc, chart, geometry, graphics, request, user};
    }
};

// The way from the document to its chart on the graphics screen: the
// numbers prepared, the screen entered, the renderer. The closing key (or
// the print) is the caller's, when a chart was drawn. The chart is recorded
// into the session's drawing, and the frame is that drawing replayed: the
// user's waits during the drawing (its warnings) see no pixels yet, which
// is right for a user nobody watches, as a batch job's.
enum class ChartOutcome { Drawn, NoChartType, NoGraphics };
// The first two steps: the numbers prepared and the screen entered; false
// when it cannot be entered (the user has been told).
bool EnterSessionGraphics(ChartSession& session, ChartUser& user);
// With `frame` false only the drawing is made, for an output that needs no
// pixels.
ChartOutcome DrawSessionChart(ChartSession& session, ChartUser& user, ChartRequest request = {},
                              bool frame = true);

}  // namespace charvo
