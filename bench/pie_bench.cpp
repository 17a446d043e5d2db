// The pie chart at its largest: six pies of 60 slices with every text on
// (values, percentages and names inside and outside, boxes, set labels above
// and inside, the legend), drawn in memory. Target: under 2 ms a chart.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_support.h"
#include "charts/chart_session.h"
#include "charts/graphics_screen.h"
#include "charts/pie_chart.h"
#include "document/chart_data.h"
#include "document/chart_document.h"

namespace charvo {
namespace {

void FillDocument(ChartSession& p, const char* size, bool related) {
    DocumentRunState run;
    ResetDocument(p.doc, run);
    ChartDocument& doc = p.doc;
    doc[slots::ChartTypeLetter] = "I";
    for (int a = 1; a <= kAnnotationCount; ++a)
        doc[slots::AnnotationMode(static_cast<Annotation>(a))] = "4";
    doc[slots::PieRelationship] = related ? "Y" : "N";
    doc[slots::LineExists(PieLine::InBoxAttr)] = "Y";  // boxes behind the inside texts
    doc[slots::LineStyle(PieLine::InBoxAttr)] = "1";
    doc[slots::LineColor(PieLine::InBoxAttr)] = " 8";
    doc[slots::PieSize] = size;
    for (int k = 1; k <= 6; ++k) {
        for (int i = 1; i <= 60; ++i) {
            // Some negative, so that slices are pulled out too.
            const int value = (i * 37 + k * 11) % 97 + 1;
            doc[slots::Value(k, i)] = std::to_string(i % 7 == 0 ? -value : value);
        }
    }
    for (int i = 1; i <= 60; ++i)
        doc[slots::ItemName(i)] = "Item" + std::to_string(i);
    PrepareChartData(p.doc, p.chart);
}

void RunPies(benchmark::State& state, const char* size, bool related, bool laser) {
    bench::SilentUser user;
    auto session = std::make_unique<ChartSession>();
    ChartSession& p = *session;
    FillDocument(p, size, related);
    // The laser form is the one a print on the laser printer asks for.
    const ChartRequest request{laser, laser};
    for (auto _ : state) {
        EnterGraphics(p.graphics, p.geometry, user);
        DrawPieChart(p.Context(user, request));
        benchmark::DoNotOptimize(p.graphics.frame().pixels.data());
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
