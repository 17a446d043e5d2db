// The graphics kernel drawing about what one full chart needs, the parts
// that cost most (stroked texts, the ribbons of 3D line charts), and the
// PNG export of the result. Target: a whole chart drawn in memory under 2 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/graphics_kernel.h"
#include "platform/png/png_encoder.h"
#include "platform/png/png_writer.h"

namespace charvo {
namespace {

constexpr FillPattern kChecker = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// Called once before each timing loop, so that entering the graphics mode is not part of any
// result.
void Start(GraphicsKernel& g) {
    int driver = GraphDriver::kEga, mode = GraphDriver::kEgaHiMode;
    g.initgraph(driver, mode, "");
}

// A 3D bar chart of 60 bars: platform, grid, bars with their two
// checkered faces, value labels in the Small font, names, titles.
void DrawBarChart(GraphicsKernel& g) {
    // The same kernel draws every iteration, and outlines left from the last one would stop the
    // flood fills below in other places.
    g.clearviewport();
    g.setcolor(15);
    g.setlinestyle(LineStyle::kUserBit, 0xAAAA, 1);
    g.rectangle(0, 0, 639, 349);
    // The line style stays set in the kernel. Without this the grid and the bar outlines would
    // keep the broken pattern, and a flood fill could leak through the gaps.
    g.setlinestyle(LineStyle::kSolid, 0, 1);
    const PointType platform[] = {{50, 310}, {600, 310}, {620, 290}, {70, 290}};
    g.setfillstyle(FillStyle::kSolid, 8);
    g.fillpoly(platform);
    for (int tick = 0; tick <= 10; ++tick)
        g.line(60, 290 - tick * 24, 610, 290 - tick * 24);
    // Bars start 9 pixels apart and take 5 for the front and 3 for the depth, so neighbours stay
    // clear of each other. Their tops lie between y = 61 and 280, above the base at 300; bar 6,
    // for example, has 222 % 220 = 2 and its top at 278.
    for (int i = 0; i < 60; ++i) {
        // Runs from 1 to 15 and never gives 0, the background, which could not bound a fill.
        const int color = 1 + i % 15;
        const int x1 = 62 + i * 9;
        const int y1 = 280 - (i * 37) % 220;
        g.setcolor(color);
        g.setfillstyle(i % 12, color);
        g.bar3d(x1, y1, x1 + 5, 300, 3, true);
        // Set only after bar3d, which fills the front face with the pattern current at that
        // moment.
        g.setfillpattern(kChecker, color);
        // The seeds lie just above the front's top edge and just right of its right edge, to reach
        // the top and side faces. The outline's own colour is the border that stops each fill, so
        // the seeds must move with any change to the bar's width or depth.
        g.floodfill(x1 + 4, y1 - 2, color);
        g.floodfill(x1 + 6, y1 + 1, color);
    }
    g.settextstyle(FontId::kSmall, TextDirection::kHorizontal, 4);
    g.settextjustify(TextJustify::kCenter, TextJustify::kCenter);
    for (int i = 0; i < 20; ++i)
        g.outtextxy(70 + i * 27, 150, "125.5");
    g.settextstyle(FontId::kDefault, TextDirection::kHorizontal, 1);
    for (int i = 0; i < 15; ++i)
        g.outtextxy(70 + i * 36, 320, "Item");
    g.settextjustify(TextJustify::kCenter, TextJustify::kTop);
    g.settextstyle(FontId::kTriplex, TextDirection::kHorizontal, 4);
    g.outtextxy(320, 2, "Sales by Region 1990");
    g.settextstyle(FontId::kSansSerif, TextDirection::kHorizontal, 2);
    g.outtextxy(320, 34, "All figures in thousands");
    g.settextstyle(FontId::kSimplex, TextDirection::kVertical, 2);
    g.settextjustify(TextJustify::kLeft, TextJustify::kCenter);
    g.outtextxy(10, 175, "Revenue");
    g.settextstyle(FontId::kGothic, TextDirection::kHorizontal, 1);
    g.settextjustify(TextJustify::kLeft, TextJustify::kCenter);
    for (int i = 0; i < 3; ++i)
        g.outtextxy(450, 60 + i * 20, "Note text");
}

// A pie of 12 slices with a label in each.
void DrawPie(GraphicsKernel& g) {
    g.clearviewport();
    int start = 0;
    g.settextjustify(TextJustify::kCenter, TextJustify::kBottom);
    for (int i = 0; i < 12; ++i) {
        // The slices grow by 4 degrees each, from 10 up to 50 for the eleventh, which ends at 330.
        // The last one is set to end at 360 and takes the remaining 30; by the formula it would
        // run on to 384.
        const int end = i == 11 ? 360 : start + 10 + i * 4;
        g.setcolor(15);
        g.setfillstyle(i % 12, 1 + i);
        g.pieslice(319, 176, start, end, 174);
        g.outtextxy(319 + i * 10, 100 + i * 10, "12.5%");
        start = end;
    }
}

void BM_BarChart(benchmark::State& state) {
    auto g = std::make_unique<GraphicsKernel>();
    Start(*g);
    for (auto _ : state) {
        DrawBarChart(*g);
        // Makes the pixels count as used, so that the compiler cannot drop the drawing as work
        // without a result.
        benchmark::DoNotOptimize(g->frame().pixels.data());
    }
}
BENCHMARK(BM_BarChart)->Unit(benchmark::kMicrosecond);

void BM_PieChart(benchmark::State& state) {
    auto g = std::make_unique<GraphicsKernel>();
    Start(*g);
    for (auto _ : state) {
        DrawPie(*g);
        benchmark::DoNotOptimize(g->frame().pixels.data());
    }
}
BENCHMARK(BM_PieChart)->Unit(benchmark::kMicrosecond);

void BM_FloodFillWholeScreen(benchmark::State& state) {
    auto g = std::make_unique<GraphicsKernel>();
    Start(*g);
    for (auto _ : state) {
        g->setfillstyle(FillStyle::kXHatch, 1 + state.iterations() % 15);
        // No outline is drawn beforehand, so from this seed near the centre only the screen edges
        // hold the fill in.
        g->floodfill(320, 175, 15);
    }
}
BENCHMARK(BM_FloodFillWholeScreen)->Unit(benchmark::kMicrosecond);

// What a bar chart's texts cost: 360 values in the Small font, across and
// upwards, and titles in the larger stroked fonts.
void BM_StrokedTexts(benchmark::State& state) {
    auto g = std::make_unique<GraphicsKernel>();
    Start(*g);
    for (auto _ : state) {
        g->clearviewport();
        g->settextjustify(TextJustify::kCenter, TextJustify::kCenter);
        // Six rows of 60 columns: text 61 falls in column 1 of row 1, at (30, 80). Odd texts are
        // turned upwards, so the style changes before every text and that cost is timed too.
        for (int i = 0; i < 360; ++i) {
            g->settextstyle(FontId::kSmall, i % 2, 4);
            g->outtextxy(20 + (i % 60) * 10, 30 + (i / 60) * 50, "125.5");
        }
        g->settextstyle(FontId::kTriplex, TextDirection::kHorizontal, 4);
        g->outtextxy(320, 10, "Sales by Region 1990");
        g->settextstyle(FontId::kGothic, TextDirection::kVertical, 6);
        g->outtextxy(10, 175, "Revenue");
        benchmark::DoNotOptimize(g->frame().pixels.data());
    }
}
BENCHMARK(BM_StrokedTexts)->Unit(benchmark::kMicrosecond);

// A 3D line chart's ribbons: for each of six sets of 60 points a shadow
// and a patterned ribbon per segment, 708 four-sided polygons.
void BM_RibbonPolygons(benchmark::State& state) {
    auto g = std::make_unique<GraphicsKernel>();
    Start(*g);
    constexpr int kDepth = 12;
    for (auto _ : state) {
        g->clearviewport();
        for (int k = 0; k < 6; ++k) {
            // A segment joins point i to the next, so 60 points give 59 segments.
            for (int i = 0; i + 1 < 60; ++i) {
                // The height stays on the screen for every set: y is 300 at the lowest and 300 -
                // 178 - 50 = 72 at the highest. The point c uses the same formula for i + 1, so
                // each segment starts exactly where the last one ended.
                const PointType a{40 + i * 9, 300 - ((i * 37 + k * 11) % 90) * 2 - k * 10};
                const PointType c{40 + (i + 1) * 9,
                                  300 - (((i + 1) * 37 + k * 11) % 90) * 2 - k * 10};
                // The ribbon's outline moved 7 right and 4 down. It is filled first, so that the
                // ribbon then covers the part they share.
                const PointType shadow[] = {{a.x + 7, a.y + 4},
                                            {c.x + 7, c.y + 4},
                                            {c.x + kDepth + 7, c.y - kDepth + 4},
                                            {a.x + kDepth + 7, a.y - kDepth + 4}};
                g->setcolor(0);
                g->setfillstyle(FillStyle::kSolid, 0);
                g->fillpoly(shadow);
                const PointType ribbon[] = {
                    a, c, {c.x + kDepth, c.y - kDepth}, {a.x + kDepth, a.y - kDepth}};
                g->setcolor(1 + k);
                // Pattern and colour both run from 1 to 6, so no ribbon takes the shadow's colour
                // 0.
                g->setfillstyle(1 + k, 1 + k);
                g->fillpoly(ribbon);
            }
        }
        benchmark::DoNotOptimize(g->frame().pixels.data());
    }
}
BENCHMARK(BM_RibbonPolygons)->Unit(benchmark::kMicrosecond);

void BM_WritePng(benchmark::State& state) {
    auto g = std::make_unique<GraphicsKernel>();
    Start(*g);
    // Drawn once outside the loop, so only the export is timed.
    DrawBarChart(*g);
    // Every iteration writes to this one path, which leaves a single file to remove at the end.
    const std::string path =
        (std::filesystem::temp_directory_path() / "charvo-bench-chart.png").string();
    for (auto _ : state) {
        if (!WritePng(g->frame(), path, nullptr)) state.SkipWithError("cannot write the PNG");
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_WritePng)->Unit(benchmark::kMicrosecond);

// The same picture as in BM_WritePng, but the result stays in memory, so comparing the two shows
// what writing the file adds.
void BM_EncodePng(benchmark::State& state) {
    auto g = std::make_unique<GraphicsKernel>();
    Start(*g);
    DrawBarChart(*g);
    for (auto _ : state) {
        const std::vector<std::uint8_t> png = EncodePng(g->frame());
        benchmark::DoNotOptimize(png.data());
        // Assigned, not added up: the frame does not change between iterations, so the counter
        // reports the size of one PNG.
        state.counters["bytes"] = static_cast<double>(png.size());
    }
}
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace charvo
