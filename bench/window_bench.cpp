// The window backend's two costs per screen change: a text screen drawn in
// the 8x14 font into the window surface (target under 1 ms), and a chart
// presented at twice its size (target under 2 ms). Each iteration alternates
// between two screens that differ in every row, so every row is drawn,
// scaled and sent. The window is SDL's offscreen one unless SDL_VIDEODRIVER
// names another (x11 under Xvfb also times the copy to the X server).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "charts/chart_session.h"
#include "document/chart_data.h"
#include "document/document_slots.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/key_script.h"
#include "platform/window/window_display.h"
#include "platform/window/window_picture.h"
#include "shell/main_program.h"
#include "shell/program.h"

namespace charvo {
namespace {

std::unique_ptr<WindowDisplay> OpenBenchWindow(int scale) {
    WindowOptions options;
    options.scale = scale;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    options.videoDriver = driver != nullptr && *driver != 0 ? driver : "offscreen";
    options.audioDriver = "dummy";
    options.blinkClock = false;
    try {
        return OpenWindowDisplay(options);
    } catch (const WindowUnavailable&) {
        return nullptr;
    }
}

// The Data Screen with a pull-down and a sub-menu open.
TextScreen MenuScreen() {
    HeadlessDisplay display(ParseKeyScript("<Esc>eC"));
    auto program = std::make_unique<Program>(display, std::filesystem::temp_directory_path());
    try {
        MainProgram(*program, std::nullopt);
    } catch (const NoMoreKeys&) {
    }
    return display.PresentedScreen();
}

// Every attribute turned, so that every row of the picture changes.
TextScreen Inverted(TextScreen screen) {
    for (std::size_t i = 1; i < screen.bytes.size(); i += 2)
        screen.bytes[i] = static_cast<std::uint8_t>(((screen.bytes[i] & 0x0F) << 4 & 0x70) |
                                                    (screen.bytes[i] >> 4 & 0x07) | 0x08);
    return screen;
}

void BM_WindowTextFrame(benchmark::State& state) {
    auto window = OpenBenchWindow(static_cast<int>(state.range(0)));
    if (!window) {
        state.SkipWithError("no window can be opened");
        return;
    }
    const TextScreen screens[2] = {MenuScreen(), Inverted(MenuScreen())};
    const CursorState cursor{10, 5, 6, 7};
    int which = 0;
    for (auto _ : state) {
        window->Present(screens[which], cursor);
        which ^= 1;
    }
    state.SetLabel("scale " + std::to_string(state.range(0)));
}
BENCHMARK(BM_WindowTextFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

std::unique_ptr<GraphicsFrame> FullChart() {
    bench::SilentUser user;
    auto session = std::make_unique<ChartSession>();
    ChartDocument& doc = session->doc;
    DocumentRunState run;
    ResetDocument(doc, run);
    doc[slots::ChartTypeLetter] = "C";
    doc[slots::TitleText(Title::First)] = "Sales by Region";
    for (int k = 1; k <= kSetCount; ++k)
        for (int i = 1; i <= kItemCount; ++i)
            doc[slots::Value(k, i)] = std::to_string((i * 37 + k * 11) % 90 + 10);
    DrawSessionChart(*session, user);
    return std::make_unique<GraphicsFrame>(session->graphics.frame());
}

void BM_WindowChart(benchmark::State& state) {
    auto window = OpenBenchWindow(static_cast<int>(state.range(0)));
    if (!window) {
        state.SkipWithError("no window can be opened");
        return;
    }
    std::unique_ptr<GraphicsFrame> frames[2] = {FullChart(), FullChart()};
    // The second with another background: every row differs.
    frames[1]->palette[0] = 1;
    int which = 0;
    for (auto _ : state) {
        window->PresentGraphics(*frames[which]);
        which ^= 1;
    }
    state.SetLabel("scale " + std::to_string(state.range(0)));
}
BENCHMARK(BM_WindowChart)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The picture alone, without SDL: what a blink step redraws before it finds
// the few rows that changed.
void BM_TextPicture(benchmark::State& state) {
    const TextScreen screen = MenuScreen();
    auto picture = std::make_unique<window::Picture>();
    const CursorState cursor{10, 5, 6, 7};
    for (auto _ : state) {
        window::DrawTextPicture(screen, cursor, window::BlinkPhase{}, *picture);
        benchmark::DoNotOptimize(picture->data());
    }
}
BENCHMARK(BM_TextPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace charvo
