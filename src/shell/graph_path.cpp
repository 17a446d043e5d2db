#include "shell/graph_path.h"

#include "charts/chart_session.h"
#include "charts/graphics_screen.h"
#include "print/print_graph.h"
#include "print/print_settings.h"
#include "shell/program.h"
#include "textui/text_screen.h"

namespace charvo {

void ConsoleChartUser::Write(std::string_view text) {
    ConsoleWrite(con_, text);
}
void ConsoleChartUser::WriteLine() {
    ConsoleWriteLine(con_);
}
void ConsoleChartUser::Beep() {
    charvo::Beep(con_);
}
void ConsoleChartUser::WaitAnyKey() {
    charvo::WaitAnyKey(con_);
}

ChartRequest RequestFor(const Program& p) {
    const bool print = p.flags.PrintRequested;
    return {print, print && IsLaserMode(p.run.PrintMode)};
}

bool EnterChartScreen(Program& p) {
    // The screen is drawn as it goes (the user sees the warnings on it) and
    // recorded, until the text screen comes back.
    p.drawing.ops.clear();
    p.graphics.Record(&p.drawing);
    if (!EnterSessionGraphics(p.session, p.chartUser)) {
        p.graphics.Record(nullptr);
        return false;
    }
    p.console.ConsoleBiosOutput = true;
    p.console.graphics = &p.graphicsScreen;
    // Messages on the chart (the rooms' limits) start at the top each time
    // it is drawn, as after a video mode is set.
    p.textCursor = {p.console.cursorX, p.console.cursorY};
    p.console.cursorX = p.console.window.x1;
    p.console.cursorY = p.console.window.y1;
    return true;
}

void LeaveGraphics(Program& p) {
    p.graphics.closegraph();
    p.graphics.Record(nullptr);
    p.console.graphics = nullptr;
    p.console.cursorX = p.textCursor.x;
    p.console.cursorY = p.textCursor.y;
}

void FinishChart(Program& p) {
    if (p.flags.PrintRequested) {
        PrintGraph(p, p.graphics, p.chart.BackgroundColor);
    } else {
        WaitAnyKey(p.console);
    }
    p.flags.PrintRequested = false;
}

bool DrawAndFinishChart(Program& p) {
    if (!DrawChart(p)) return false;
    FinishChart(p);
    return true;
}

void ShowChart(Program& p) {
    if (!EnterChartScreen(p)) return;
    DrawAndFinishChart(p);
    LeaveGraphics(p);
}

}  // namespace charvo
