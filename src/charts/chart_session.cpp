/*
 * Prepares the numbers first, since DrawChart picks its renderer by the prepared type, and stops
 * before any drawing when graphics cannot be entered.
 */
#include "charts/chart_session.h"

#include "charts/graphics_screen.h"

namespace charvo {

ChartOutcome DrawSessionChart(ChartSession& session, ChartUser& user, ChartRequest request) {
    PrepareChartData(session.doc, session.chart);
    if (!EnterGraphics(session.graphics, session.geometry, user)) return ChartOutcome::NoGraphics;
    return DrawChart(session.Context(user, request)) ? ChartOutcome::Drawn
                                                     : ChartOutcome::NoChartType;
}

}  // namespace charvo
