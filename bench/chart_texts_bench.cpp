// Preparing a full document's numbers and drawing its chart texts in memory.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_support.h"
#include "charts/chart_session.h"
#include "charts/graphics_screen.h"
#include "document/chart_data.h"

namespace {

// Stores the numbers as text, since the prepared chart the renderers read is only made from them
// later, by PrepareChartData.
void FillDocument(charvo::ChartSession& p) {
    charvo::DocumentRunState run;
    charvo::ResetDocument(p.doc, run);
    // Set k fills the 60 entries from 60 * (k - 1) + 1, so set 6 ends at 360 and the item names
    // can start at 361. The first value is (37 + 11) % 900, written "48.5".
    for (int k = 1; k <= 6; ++k)
        for (int i = 1; i <= 60; ++i)
            p.doc.Slot9[60 * (k - 1) + i] = std::to_string((i * 37 + k * 11) % 900) + ".5";
    for (int i = 1; i <= 60; ++i)
        p.doc.Slot9[360 + i] = "Item " + std::to_string(i);
    for (int t = 1; t <= 5; ++t) {
        p.doc.Slot40[t] = "Title number " + std::to_string(t) + " of the chart";
        p.doc.Slot1[120 + t] = std::string(1, static_cast<char>('0' + t));
        p.doc.Slot1[140 + t] = "2";
    }
    // The pairs take Slot3 entries 1 to 18 and the groups of four 37 to 72, so no n overwrites
    // another's.
    for (int n = 1; n <= 9; ++n) {
        p.doc.Slot40[5 + n] = "Note " + std::to_string(n) + " says something";
        p.doc.Slot1[125 + n] = std::string(1, static_cast<char>('0' + (n % 7)));
        p.doc.Slot3[2 * n - 1] = std::to_string(40 * n);
        p.doc.Slot3[2 * n] = std::to_string(30 * n);
        p.doc.Slot3[4 * n + 33] = std::to_string(20 * n);
        p.doc.Slot3[4 * n + 34] = std::to_string(10 * n);
        p.doc.Slot3[4 * n + 35] = std::to_string(600 - 20 * n);
        p.doc.Slot3[4 * n + 36] = std::to_string(340 - 10 * n);
    }
}

void BM_PrepareAndDrawChartTexts(benchmark::State& state) {
    charvo::bench::SilentUser user;
    auto session = std::make_unique<charvo::ChartSession>();
    charvo::ChartSession& p = *session;
    FillDocument(p);
    charvo::EnterGraphics(p.graphics, p.geometry, user);
    // No renderer runs here, so the geometry that places the axis titles is set by hand; a
    // vertical chart's bottom title lands at y = 349 - 45 + 15 = 319.
    p.geometry.LeftRoom = 60;
    p.geometry.BottomRoom = 45;
    p.geometry.PixelsPerItem = 8;
    p.geometry.PlotMidY = 175;
    for (auto _ : state) {
        charvo::PrepareChartData(p.doc, p.chart);
        charvo::DrawChartTexts(p.Context(user));
        benchmark::DoNotOptimize(p.graphics.frame().pixels.data());
    }
}
BENCHMARK(BM_PrepareAndDrawChartTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
