// The renderer of the horizontal bar charts E to H: items run from the
// bottom upwards, values to the right. G and H draw their bars with depth.
#pragma once

namespace charvo {

struct Program;

// The whole chart, ended with FinishChart.
void DrawHorizontalChart(Program& p);

}  // namespace charvo
