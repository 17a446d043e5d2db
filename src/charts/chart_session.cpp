/*
 * Draws a session's chart in two passes: the renderer runs while the kernel records its calls
 * without drawing pixels, then the recording is replayed into the frame if one is wanted. The
 * numbers are prepared before graphics are entered, and the renderer runs only if entering
 * succeeds.
 */
#include "charts/chart_session.h"

#include "charts/graphics_screen.h"

namespace charvo {

bool EnterSessionGraphics(ChartSession& session, ChartUser& user) {
    PrepareChartData(session.doc, session.chart);
    return EnterGraphics(session.graphics, session.geometry, user);
}

namespace {

ChartOutcome RecordChart(ChartSession& session, ChartUser& user, ChartRequest request) {
    if (!EnterSessionGraphics(session, user)) return ChartOutcome::NoGraphics;
    return DrawChart(session.Context(user, request)) ? ChartOutcome::Drawn
                                                     : ChartOutcome::NoChartType;
}

}  // namespace

ChartOutcome DrawSessionChart(ChartSession& session, ChartUser& user, ChartRequest request,
                              bool frame) {
    session.drawing.ops.clear();
    session.graphics.Record(&session.drawing, /*drawPixels=*/false);
    ChartOutcome outcome;
    try {
        outcome = RecordChart(session, user, request);
    } catch (...) {
        // The kernel outlives this call, so recording must end even when the drawing throws.
        session.graphics.Record(nullptr);
        throw;
    }
    session.graphics.Record(nullptr);
    // Recording is already off here, so the replay does not add to the list it reads.
    if (frame) Replay(session.drawing, session.graphics);
    return outcome;
}

}  // namespace charvo
