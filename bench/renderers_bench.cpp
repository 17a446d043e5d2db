// Each bar and line chart type drawn whole for a full document: six sets of
// sixty values, item names, set labels, titles, axis titles, values and
// labels written inside and outside. One iteration is what the graph path
// costs in memory: the data prepared, graphics entered, the chart drawn up
// to its closing key. Target: under 2 ms for every type.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "charts/chart_session.h"
#include "document/chart_data.h"
#include "document/chart_document.h"
#include "support/doc_builder.h"

namespace charvo {
namespace {

void FillFullDocument(ChartDocument& doc, char type) {
    DocumentRunState run;
    ResetDocument(doc, run);
    doc[slots::ChartTypeLetter] = std::string(1, type);
    doc[slots::AnnotationMode(Annotation::Values)] = "4";  // values inside and totals outside
    doc[slots::AnnotationMode(Annotation::Labels)] = "4";  // labels inside and the legend row
    doc[slots::TitleText(Title::First)] = "Sales by Region";
    doc[slots::TitleText(Title::Second)] = "Six years of sixty weeks";
    doc[slots::TitleText(Title::XAxis)] = "Week";
    doc[slots::TitleText(Title::YAxis)] = "Thousands";
    test::Doc set(doc);
    for (int k = 1; k <= 6; ++k) {
        for (int i = 1; i <= 60; ++i)
            set.Value(k, i, std::to_string((i * 37 + k * 11) % 90 + 10));
        set.Label(k, "Year " + std::to_string(1984 + k));
    }
    for (int i = 1; i <= 60; ++i)
        set.Name(i, "W" + std::to_string(i));
}

void BM_DrawFullChart(benchmark::State& state) {
    const char type = static_cast<char>(state.range(0));
    bench::SilentUser user;
    auto session = std::make_unique<ChartSession>();
    FillFullDocument(session->doc, type);
    for (auto _ : state) {
        DrawSessionChart(*session, user);
        benchmark::DoNotOptimize(session->graphics.frame().pixels.data());
    }
    state.SetLabel(std::string(1, type));
}
BENCHMARK(BM_DrawFullChart)
    ->Arg('A')
    ->Arg('B')
    ->Arg('C')
    ->Arg('D')
    ->Arg('E')
    ->Arg('F')
    ->Arg('G')
    ->Arg('H')
    ->Arg('J')
    ->Arg('K')
    ->Arg('L')
    ->Arg('M')
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace charvo
