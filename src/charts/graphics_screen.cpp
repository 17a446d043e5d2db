#include "charts/graphics_screen.h"

#include <cmath>
#include <string>

#include "charts/horizontal_chart.h"
#include "charts/pie_chart.h"
#include "charts/vertical_chart.h"
#include "document/chart_data.h"
#include "document/readings.h"
#include "graphics/graphics_kernel.h"
#include "print/print_graph.h"
#include "shell/program.h"
#include "textui/console.h"
#include "textui/text_screen.h"

namespace charvo {

namespace {

bool Drawn(const PreparedChart& chart, ChartRenderer renderer) {
    return chart.Type && TraitsOf(*chart.Type).renderer == renderer;
}

int TitleOffset(int font) {
    return font == 0 || font == 2 ? 5 : 0;
}

void WriteConsoleLine(Program& p, std::string_view text) {
    ConsoleWrite(p.console, text);
    ConsoleWriteLine(p.console);
}

void DrawTopTitles(Program& p) {
    GraphicsKernel& g = p.graphics;
    int height = 0;
    for (int t = 1; t <= 3; ++t) {
        const std::string_view text = p.doc[slots::TitleText(Title(t))];
        if (text.empty()) continue;
        g.setcolor(p.chart.TitleColor[t]);
        g.settextjustify(TextJustify::kCenter, TextJustify::kTop);
        g.settextstyle(p.chart.TitleFont[t], TextDirection::kHorizontal, p.chart.TitleSize[t]);
        g.outtextxy(p.geometry.MaxX / 2, height + TitleOffset(p.chart.TitleFont[t]), text);
        if (t < 3) height += g.textheight(text) + 2;
    }
}

void DrawAxisTitles(Program& p) {
    GraphicsKernel& g = p.graphics;
    const ChartGeometry& geo = p.geometry;
    const bool pie = Drawn(p.chart, ChartRenderer::Pie);
    const bool horizontal = Drawn(p.chart, ChartRenderer::Horizontal);
    // The value axis of a horizontal chart runs along the bottom.
    const std::string_view bottom =
        p.doc[slots::TitleText(horizontal ? Title::YAxis : Title::XAxis)];
    if (!bottom.empty()) {
        g.setcolor(p.chart.TitleColor[4]);
        g.settextjustify(TextJustify::kCenter, TextJustify::kTop);
        g.settextstyle(p.chart.TitleFont[4], TextDirection::kHorizontal, p.chart.TitleSize[4]);
        int x;
        int y;
        if (pie) {
            x = geo.MaxX / 2;
            y = geo.MaxY - 25;
        } else if (horizontal) {
            x = geo.LeftRoom +
                static_cast<int>(std::lround(p.chart.AxisSpan * geo.PixelsPerUnit)) / 2;
            y = geo.MaxY - geo.BottomRoom + 20;
        } else {
            x = geo.LeftRoom +
                static_cast<int>(std::lround(p.chart.ItemCount * geo.PixelsPerItem)) / 2;
            y = geo.MaxY - geo.BottomRoom + 15;
        }
        g.outtextxy(x, y, bottom);
    }
    const std::string_view left = p.doc[slots::TitleText(horizontal ? Title::XAxis : Title::YAxis)];
    if (!left.empty()) {
        g.setcolor(p.chart.TitleColor[5]);
        g.settextjustify(TextJustify::kLeft, TextJustify::kCenter);
        g.settextstyle(p.chart.TitleFont[5], TextDirection::kVertical, p.chart.TitleSize[5]);
        if (pie) {
            g.outtextxy(g.textheight(left) + 5, geo.MaxY / 2, left);
        } else {
            g.outtextxy(geo.LeftRoom - 15 - geo.TickLabelWidth, geo.PlotMidY, left);
        }
    }
}

void DrawNotes(Program& p) {
    GraphicsKernel& g = p.graphics;
    const bool shadow = p.geometry.ThreeDType;
    for (int n = 1; n <= 9; ++n) {
        const std::string_view text = p.doc[slots::NoteText(n)];
        if (text.empty()) continue;
        const int x = p.chart.NotePlace[n].X;
        const int y = p.chart.NotePlace[n].Y;
        g.settextjustify(TextJustify::kLeft, TextJustify::kCenter);
        g.settextstyle(p.chart.NoteFont[n], TextDirection::kHorizontal, p.chart.NoteSize[n]);
        if (shadow) {
            g.setcolor(0);
            g.outtextxy(x + 5, y + 3, text);
        }
        g.setcolor(p.chart.NoteColor[n]);
        g.outtextxy(x, y, text);
    }
    for (int n = 1; n <= 9; ++n) {
        const PreparedChart::NoteLineSetting& line = p.chart.NoteLine[n];
        if (!line.Shown) continue;
        const int x1 = line.X1, y1 = line.Y1, x2 = line.X2, y2 = line.Y2;
        // The note's character size is the line's thickness.
        g.setlinestyle(LineStyle::kSolid, 0, p.chart.NoteSize[n]);
        if (shadow) {
            g.setcolor(0);
            g.line(x1 + 5, y1 + 3, x2 + 5, y2 + 3);
        }
        g.setcolor(p.chart.NoteColor[n]);
        g.line(x1, y1, x2, y2);
    }
}

}  // namespace

bool EnterGraphics(Program& p) {
    GraphicsKernel& g = p.graphics;
    if (g.registerbgidriver(GraphDriver::kEga) < 0) {
        GraphicsFailure(p, "EGA/VGA");
        return false;
    }
    struct Font {
        int id;
        const char* name;
    };
    const Font fonts[] = {{FontId::kGothic, "Gothic"}, {FontId::kSansSerif, "SansSerif"},
                          {FontId::kSmall, "Small"},   {FontId::kTriplex, "Triplex"},
                          {FontId::kScript, "Script"}, {FontId::kSimplex, "Simplex"}};
    for (const Font& f : fonts) {
        if (g.registerbgifont(f.id) < 0) {
            GraphicsFailure(p, f.name);
            return false;
        }
    }
    p.console.ConsoleBiosOutput = true;
    int driver = GraphDriver::kEga;
    int mode = GraphDriver::kEgaHiMode;
    g.initgraph(driver, mode, "");
    if (g.graphresult() != GraphResult::kOk) {
        WriteConsoleLine(p, "Graphics error: Must have EGA/VGA capability to display Graph.");
        WaitAnyKey(p.console);
        return false;
    }
    p.console.graphics = &g;
    p.geometry.MaxX = g.getmaxx();
    p.geometry.MaxY = g.getmaxy();
    p.geometry.ViewPortRect = {};
    return true;
}

void GraphicsFailure(Program& p, std::string_view name) {
    // The document stays in memory: the user is told, and the Data Screen returns.
    WriteConsoleLine(p, std::string(name) + "Must have VGA/EGA Capability to show Graph. ");
    WaitAnyKey(p.console);
}

void LeaveGraphics(Program& p) {
    p.graphics.closegraph();
    p.console.graphics = nullptr;
}

void NegativeStackWarning(Program& p) {
    GraphicsKernel& g = p.graphics;
    g.settextstyle(FontId::kDefault, TextDirection::kHorizontal, 1);
    g.settextjustify(TextJustify::kLeft, TextJustify::kCenter);
    g.outtextxy(10, 10, "You are about to stack bars with some");
    g.outtextxy(10, 20, "negative values. That is normally not");
    g.outtextxy(10, 30, "done!  Results are unpredictable!");
    g.outtextxy(10, 40, "   Press any key to continue...");
    Beep(p.console);
    WaitAnyKey(p.console);
    g.clearviewport();
}

void DrawChartTexts(Program& p) {
    p.graphics.setviewport(0, 0, p.geometry.MaxX, p.geometry.MaxY, true);
    DrawTopTitles(p);
    DrawAxisTitles(p);
    DrawNotes(p);
}

void FinishChart(Program& p) {
    DrawChartTexts(p);
    if (p.flags.PrintRequested) {
        PrintGraph(p);
    } else {
        WaitAnyKey(p.console);
    }
    p.flags.PrintRequested = false;
}

bool DrawDocumentChart(Program& p) {
    PrepareChartData(p.doc, p.chart);
    if (!EnterGraphics(p)) return false;
    DrawChart(p);
    return true;
}

void DrawChart(Program& p) {
    if (!p.chart.Type) return;
    // Each renderer ends with FinishChart.
    switch (TraitsOf(*p.chart.Type).renderer) {
        case ChartRenderer::Horizontal:
            DrawHorizontalChart(p);
            break;
        case ChartRenderer::Vertical:
            DrawVerticalChart(p);
            break;
        case ChartRenderer::Pie:
            DrawPieChart(p);
            break;
    }
}

}  // namespace charvo
