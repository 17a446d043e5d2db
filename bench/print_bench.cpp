// Producing each printer stream from a full graphics frame.
#include <benchmark/benchmark.h>

#include "platform/graphics_frame.h"
#include "print/print_graph.h"

namespace {

// Neighbouring pixels mostly differ in colour, so the stream has few even stretches. Pixels are
// stored row by row; (1, 0) gets (7 + 0 + 1) % 16 = 8.
charvo::GraphicsFrame BusyFrame() {
    charvo::GraphicsFrame frame;
    for (int y = 0; y < charvo::GraphicsFrame::kHeight; ++y)
        for (int x = 0; x < charvo::GraphicsFrame::kWidth; ++x)
            frame.pixels[y * charvo::GraphicsFrame::kWidth + x] =
                static_cast<std::uint8_t>((x * 7 + y * 13 + (x ^ y)) % 16);
    return frame;
}

void BM_PrintStream(benchmark::State& state) {
    const charvo::GraphicsFrame frame = BusyFrame();
    // The mode is passed as a digit character, '1' to '4' for the range registered below; this
    // works for single digits only.
    const char mode = static_cast<char>('0' + state.range(0));
    for (auto _ : state) {
        auto bytes = charvo::PrintStream(frame, 0, mode, 4, 0);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_PrintStream)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
