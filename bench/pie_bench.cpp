// The pie chart at its largest: six pies of 60 slices with every text on
// (values, percentages and names inside and outside, boxes, set labels above
// and inside, the legend), drawn in memory. Target: under 2 ms a chart.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "charts/graphics_screen.h"
#include "charts/pie_chart.h"
#include "document/chart_data.h"
#include "document/chart_document.h"
#include "platform/headless/headless_display.h"
#include "shell/program.h"
#include "textui/console.h"

namespace charvo {
namespace {

// Answers the chart's key wait at once, as often as it is asked.
class EndlessKeys : public HeadlessDisplay {
  public:
    KeyEvent ReadKey() override { return KeyEvent{false, 'x'}; }
};

void FillDocument(Program& p, const char* size, bool related) {
    ResetDocument(p.doc, p.run);
    ChartDocument& doc = p.doc;
    doc.Slot1[170] = "I";
    for (int mode = 135; mode <= 138; ++mode)
        doc.Slot1[mode] = "4";
    doc.Slot1[139] = related ? "Y" : "N";
    doc.Slot1[167] = "Y";  // boxes behind the inside texts
    doc.Slot1[169] = "1";
    doc.Slot2[199] = " 8";
    doc.Slot3[36] = size;
    for (int k = 1; k <= 6; ++k) {
        for (int i = 1; i <= 60; ++i) {
            // Some negative, so that slices are pulled out too.
            const int value = (i * 37 + k * 11) % 97 + 1;
            doc.Slot9[60 * (k - 1) + i] = std::to_string(i % 7 == 0 ? -value : value);
        }
    }
    for (int i = 1; i <= 60; ++i)
        doc.Slot9[360 + i] = "Item" + std::to_string(i);
    PrepareChartData(p.doc, p.chart);
}

void RunPies(benchmark::State& state, const char* size, bool related, bool laser) {
    EndlessKeys display;
    auto program = std::make_unique<Program>(display);
    Program& p = *program;
    ConsoleStart(p.console);
    FillDocument(p, size, related);
    p.run.PrintMode = '3';
    for (auto _ : state) {
        // The laser form is the one asked for by a print; its key abandons it.
        p.flags.PrintRequested = laser;
        EnterGraphics(p);
        DrawPieChart(p);
        benchmark::DoNotOptimize(p.graphics.frame().pixels.data());
        LeaveGraphics(p);
    }
}

// The six pies of the automatic layout at a size where they do not overlap.
void BM_SixPiesOf60Slices(benchmark::State& state) {
    RunPies(state, "35", false, false);
}
BENCHMARK(BM_SixPiesOf60Slices)->Unit(benchmark::kMillisecond);

// Full size: every pie covers most of the screen, the worst case for fills.
void BM_SixFullSizePiesOf60Slices(benchmark::State& state) {
    RunPies(state, "100", false, false);
}
BENCHMARK(BM_SixFullSizePiesOf60Slices)->Unit(benchmark::kMillisecond);

void BM_SixRelatedPiesOf60Slices(benchmark::State& state) {
    RunPies(state, "60", true, false);
}
BENCHMARK(BM_SixRelatedPiesOf60Slices)->Unit(benchmark::kMillisecond);

// The laser form fills each slice with a flood fill.
void BM_SixLaserPiesOf60Slices(benchmark::State& state) {
    RunPies(state, "35", false, true);
}
BENCHMARK(BM_SixLaserPiesOf60Slices)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace charvo
