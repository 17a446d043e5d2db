// Preparing a full document's numbers and drawing its chart texts in memory.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_support.h"
#include "charts/chart_session.h"
#include "charts/graphics_screen.h"
#include "document/chart_data.h"
#include "support/doc_builder.h"

namespace {

// Resets the session's document before filling it, so that nothing but these fixed texts is
// prepared and drawn.
void FillDocument(charvo::ChartSession& p) {
    charvo::DocumentRunState run;
    charvo::ResetDocument(p.doc, run);
    using namespace charvo::slots;
    using charvo::NoteLinePoint;
    charvo::test::Doc doc(p.doc);
    // Fixed arithmetic instead of random numbers keeps runs comparable: set 1, item 1 gives 48,
    // stored as "48.5"; set 6, item 60 gives 2286 % 900, stored as "486.5".
    for (int k = 1; k <= 6; ++k)
        for (int i = 1; i <= 60; ++i)
            doc.Value(k, i, std::to_string((i * 37 + k * 11) % 900) + ".5");
    for (int i = 1; i <= 60; ++i)
        doc.Name(i, "Item " + std::to_string(i));
    for (int t = 1; t <= 5; ++t) {
        const auto title = static_cast<charvo::Title>(t);
        doc.Title(title, "Title number " + std::to_string(t) + " of the chart")
            .Set(TitleFont(title), std::string(1, static_cast<char>('0' + t)))
            .Set(TitleSize(title), "2");
    }
    // The font digit wraps at 7, so note 7 gets "0" and note 9 gets "2". Every point lies within
    // 640 by 350 pixels: note 9 is at 360, 270 and its line runs from 180, 90 to 420, 250.
    for (int n = 1; n <= 9; ++n) {
        doc.Note(n, "Note " + std::to_string(n) + " says something")
            .Set(NoteFont(n), std::string(1, static_cast<char>('0' + (n % 7))))
            .Set(NoteX(n), std::to_string(40 * n))
            .Set(NoteY(n), std::to_string(30 * n))
            .Set(NoteLine(n, NoteLinePoint::X1), std::to_string(20 * n))
            .Set(NoteLine(n, NoteLinePoint::Y1), std::to_string(10 * n))
            .Set(NoteLine(n, NoteLinePoint::X2), std::to_string(600 - 20 * n))
            .Set(NoteLine(n, NoteLinePoint::Y2), std::to_string(340 - 10 * n));
    }
}

void BM_PrepareAndDrawChartTexts(benchmark::State& state) {
    charvo::bench::SilentUser user;
    auto session = std::make_unique<charvo::ChartSession>();
    charvo::ChartSession& p = *session;
    FillDocument(p);
    charvo::EnterGraphics(p.graphics, p.geometry, user);
    // No bar or line renderer runs here to work these out, so they are set by hand, once graphics
    // have been entered with the same geometry.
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
