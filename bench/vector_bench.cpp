// The SVG export's steps one at a time, for every chart type of a
// document of twelve items in three sets with titles and values: the chart
// recorded (no pixels), the recording replayed as shapes, the shapes
// written as SVG. bench/vector_vs_gnuplot.sh times the whole export.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_support.h"
#include "charts/chart_session.h"
#include "document/chart_data.h"
#include "graphics/vector_replay.h"
#include "platform/svg/svg_writer.h"
#include "support/doc_builder.h"

namespace charvo {
namespace {

// Fills a document and draws it once, so the session comes back with its drawing already recorded.
// The replay and SVG benchmarks start from that drawing; the recording benchmark needs the filled
// document and records it again.
std::unique_ptr<ChartSession> RecordedChart(char type) {
    auto session = std::make_unique<ChartSession>();
    DocumentRunState run;
    ResetDocument(session->doc, run);
    test::Doc doc(session->doc);
    doc.Set(slots::ChartTypeLetter, std::string(1, type));
    doc.Title(Title::First, "Monthly sales by region");
    doc.Title(Title::XAxis, "Month");
    doc.Title(Title::YAxis, "Units");
    doc.Set(slots::AnnotationMode(Annotation::Values), "4");
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The values stay between 10 and 99: set 1, item 1 gives 48 + 10 = 58, and set 3, item 12
    // gives 477 % 90 + 10 = 37.
    for (int k = 1; k <= 3; ++k) {
        for (int i = 1; i <= 12; ++i)
            doc.Value(k, i, std::to_string((i * 37 + k * 11) % 90 + 10));
        doc.Label(k, "Region " + std::to_string(k));
    }
    for (int i = 1; i <= 12; ++i)
        doc.Name(i, kMonths[i - 1]);
    bench::SilentUser user;
    DrawSessionChart(*session, user, {}, /*frame=*/false);
    return session;
}

// Passes each letter as its character code, 65 to 77, which the benchmarks cast back to a char.
// The pie, type I, is among them.
void Types(benchmark::internal::Benchmark* b) {
    for (char type = 'A'; type <= 'M'; ++type)
        b->Arg(type);
}

void BM_RecordChart(benchmark::State& state) {
    auto session = RecordedChart(static_cast<char>(state.range(0)));
    bench::SilentUser user;
    for (auto _ : state) {
        // Each call empties the drawing before recording, so the list does not grow from one
        // iteration to the next. Preparing the numbers and entering graphics are part of the time
        // measured.
        DrawSessionChart(*session, user, {}, /*frame=*/false);
        benchmark::DoNotOptimize(session->drawing.ops.data());
    }
}
BENCHMARK(BM_RecordChart)->Apply(Types)->Unit(benchmark::kMicrosecond);

void BM_VectorReplay(benchmark::State& state) {
    // Recorded before the loop, so only the replay is timed.
    const auto session = RecordedChart(static_cast<char>(state.range(0)));
    for (auto _ : state) {
        const VectorPicture picture = VectorReplay(session->drawing);
        benchmark::DoNotOptimize(picture.items.data());
    }
}
BENCHMARK(BM_VectorReplay)->Apply(Types)->Unit(benchmark::kMicrosecond);

void BM_SvgDocument(benchmark::State& state) {
    const auto session = RecordedChart(static_cast<char>(state.range(0)));
    // The shapes are made once and stay constant, which leaves only the writing of the SVG in the
    // loop.
    const VectorPicture picture = VectorReplay(session->drawing);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> svg = SvgDocument(picture);
        bytes = svg.size();
        benchmark::DoNotOptimize(svg.data());
    }
    // The size of the last document written, reported beside the time.
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SvgDocument)->Apply(Types)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace charvo
