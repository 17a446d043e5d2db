// The renderer of the horizontal bar charts E to H: items run from the
// bottom upwards, values to the right. G and H draw their bars with depth.
#pragma once

#include "charts/chart_context.h"

namespace charvo {

// The whole chart, ended with the chart texts.
void DrawHorizontalChart(ChartContext p);

}  // namespace charvo
