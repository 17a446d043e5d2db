// The way from the Data Screen to the chart and back: the numbers prepared,
// the graphics screen entered, the renderer, then the print or the key that
// returns, and the text screen again.
#pragma once

#include <string_view>

#include "charts/chart_context.h"
#include "textui/console.h"

namespace charvo {

struct Program;

// The console's messages and keys while a chart is shown: written on the
// graphics screen at the console's cursor, as BIOS output was.
class ConsoleChartUser final : public ChartUser {
  public:
    explicit ConsoleChartUser(Console& con) : con_(con) {}
    void Write(std::string_view text) override;
    void WriteLine() override;
    void Beep() override;
    void WaitAnyKey() override;

  private:
    Console& con_;
};

// The kernel's frame as the console's graphics screen.
class KernelConsoleScreen final : public ConsoleGraphics {
  public:
    explicit KernelConsoleScreen(GraphicsKernel& g) : g_(g) {}
    void DrawGlyph(int column, int row, std::uint8_t ch, int colour) override {
        g_.DrawConsoleGlyph(column, row, ch, colour);
    }
    void ScrollUp() override { g_.ScrollConsoleUp(); }
    const GraphicsFrame& Frame() const override { return g_.frame(); }

  private:
    GraphicsKernel& g_;
};

// What the chart is drawn for, from the print dialog's choice.
ChartRequest RequestFor(const Program& p);

// Prepares the numbers and enters the graphics screen; false when it cannot
// be entered (the user has been told). Then the console writes on it.
bool EnterChartScreen(Program& p);
// Back to the text screen: the frame is no longer what key waits present.
void LeaveGraphics(Program& p);

// After a chart is drawn: the print when one was asked for (it waits for
// Enter on the chart), otherwise any key; PrintRequested is then cleared.
void FinishChart(Program& p);
// The renderer the chart type calls for, then FinishChart. False, with no
// key taken, when the document names no chart type.
bool DrawAndFinishChart(Program& p);

// The chart of the document until its key, or its print; afterwards the
// text screen again.
void ShowChart(Program& p);

}  // namespace charvo
