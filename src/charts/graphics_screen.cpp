/*
 * Enters graphics mode, sends a chart to the renderer its type calls for, and draws the titles,
 * axis titles and notes that go on top. EnterGraphics has to succeed first, since it stores the
 * screen size that the text positions are computed from. DrawChart looks the renderer up in a
 * table, and the renderer calls back into DrawChartTexts at its end. That order matters because
 * the axis titles are placed with scales and label widths the renderer works out while drawing.
 */
#include "charts/graphics_screen.h"

#include <cmath>
#include <string>
#include <utility>

#include "charts/horizontal_chart.h"
#include "charts/pie_chart.h"
#include "charts/vertical_chart.h"
#include "document/chart_data.h"

namespace charvo {

namespace {

bool Drawn(const PreparedChart& chart, ChartRenderer renderer) {
    return chart.Type && TraitsOf(*chart.Type).renderer == renderer;
}

int TitleOffset(int font) {
    return font == 0 || font == 2 ? 5 : 0;
}

void WriteConsoleLine(ChartUser& user, std::string_view text) {
    user.Write(text);
    user.WriteLine();
}

void DrawTopTitles(ChartContext p) {
    GraphicsKernel& g = p.graphics;
    int height = 0;
    for (int t = 1; t <= 3; ++t) {
        const std::string_view text = p.doc[slots::TitleText(Title(t))];
        if (text.empty()) continue;
        g.setcolor(p.chart.TitleColor[t]);
        g.settextjustify(TextJustify::kCenter, TextJustify::kTop);
        g.settextstyle(p.chart.TitleFont[t], TextDirection::kHorizontal, p.chart.TitleSize[t]);
        g.outtextxy(p.geometry.MaxX / 2, height + TitleOffset(p.chart.TitleFont[t]), text);
        // The height is measured while this title's font is still set, and an empty title takes no
        // room. If title 1 is 20 pixels high, title 2 starts at row 22 plus its own font's offset;
        // if title 1 is empty, at that offset alone.
        if (t < 3) height += g.textheight(text) + 2;
    }
}

void DrawAxisTitles(ChartContext p) {
    GraphicsKernel& g = p.graphics;
    const ChartGeometry& geo = p.geometry;
    const bool pie = Drawn(p.chart, ChartRenderer::Pie);
    const bool horizontal = Drawn(p.chart, ChartRenderer::Horizontal);
    // The value axis of a horizontal chart runs along the bottom.
    const std::string_view bottom =
        p.doc[slots::TitleText(horizontal ? Title::YAxis : Title::XAxis)];
    if (!bottom.empty()) {
        // Index 4 belongs to the place at the bottom, not to the X title: on a horizontal chart
        // the Y title is drawn with these settings, and the X title with those of index 5.
        g.setcolor(p.chart.TitleColor[4]);
        g.settextjustify(TextJustify::kCenter, TextJustify::kTop);
        g.settextstyle(p.chart.TitleFont[4], TextDirection::kHorizontal, p.chart.TitleSize[4]);
        int x;
        int y;
        if (pie) {
            x = geo.MaxX / 2;
            y = geo.MaxY - 25;
        } else if (horizontal) {
            // The middle of the axis as drawn: with LeftRoom 60, a span of 100 and 4 pixels per
            // unit, the title is centred on 60 + 400 / 2 = 260.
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
            // TickLabelWidth and PlotMidY come from the renderer, so they must be set before the
            // texts are drawn.
            g.outtextxy(geo.LeftRoom - 15 - geo.TickLabelWidth, geo.PlotMidY, left);
        }
    }
}

void DrawNotes(ChartContext p) {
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
    // A second pass puts the lines over the note texts. It does not look at the text, so a line
    // shows even where its note is empty.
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

// The renderers by the names the chart types' rows give them.
struct RendererRow {
    ChartRenderer name;
    void (*draw)(ChartContext p);
};
// RendererOf uses the enumerator's value as the index, without a search, so the rows must stand in
// the order of the enumerators.
constexpr std::array<RendererRow, 3> kRenderers = {{
    {ChartRenderer::Vertical, DrawVerticalChart},
    {ChartRenderer::Horizontal, DrawHorizontalChart},
    {ChartRenderer::Pie, DrawPieChart},
}};

constexpr auto RendererOf(ChartRenderer name) {
    return kRenderers[static_cast<std::size_t>(name)].draw;
}
static_assert(kRenderers[static_cast<std::size_t>(ChartRenderer::Horizontal)].name ==
                  ChartRenderer::Horizontal &&
              kRenderers[static_cast<std::size_t>(ChartRenderer::Pie)].name == ChartRenderer::Pie);

}  // namespace

// Registers the driver and the fonts before initgraph and stops at the first that fails. The
// geometry is written only on success, so after a failure it still holds its old values.
bool EnterGraphics(GraphicsKernel& g, ChartGeometry& geometry, ChartUser& user) {
    if (g.registerbgidriver(GraphDriver::kEga) < 0) {
        GraphicsFailure(user, "EGA/VGA");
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
            GraphicsFailure(user, f.name);
            return false;
        }
    }
    int driver = GraphDriver::kEga;
    int mode = GraphDriver::kEgaHiMode;
    g.initgraph(driver, mode, "");
    if (g.graphresult() != GraphResult::kOk) {
        WriteConsoleLine(user, "Graphics error: Must have EGA/VGA capability to display Graph.");
        user.WaitAnyKey();
        return false;
    }
    geometry.MaxX = g.getmaxx();
    geometry.MaxY = g.getmaxy();
    geometry.ViewPortRect = {};
    return true;
}

void GraphicsFailure(ChartUser& user, std::string_view name) {
    // The document stays in memory: the user is told, and the Data Screen returns.
    WriteConsoleLine(user, std::string(name) + "Must have VGA/EGA Capability to show Graph. ");
    user.WaitAnyKey();
}

// Leaves its own text style and justification set and clears the viewport after the key, so it has
// to run before any of the chart is drawn.
void NegativeStackWarning(ChartContext p) {
    GraphicsKernel& g = p.graphics;
    g.settextstyle(FontId::kDefault, TextDirection::kHorizontal, 1);
    g.settextjustify(TextJustify::kLeft, TextJustify::kCenter);
    g.outtextxy(10, 10, "You are about to stack bars with some");
    g.outtextxy(10, 20, "negative values. That is normally not");
    g.outtextxy(10, 30, "done!  Results are unpredictable!");
    g.outtextxy(10, 40, "   Press any key to continue...");
    p.user.Beep();
    p.user.WaitAnyKey();
    g.clearviewport();
}

// Ordering the corners first lets callers pass negative bars as they come. The depth moves the
// back edge right and up by the same amount: (10, 50, 40, 80) with depth 6 gives a top face from
// (10, 50) over (16, 44) and (46, 44) to (40, 50).
BarFaces FacesOf(int left, int top, int right, int bottom, int depth) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return {
        {{{left, top}, {left + depth, top - depth}, {right + depth, top - depth}, {right, top}}},
        {{{right, top},
          {right + depth, top - depth},
          {right + depth, bottom - depth},
          {right, bottom}}}};
}

void DrawChartTexts(ChartContext p) {
    // Titles and notes are placed from the corner of the screen, so a smaller viewport must not
    // remain in force here.
    p.graphics.setviewport(0, 0, p.geometry.MaxX, p.geometry.MaxY, true);
    DrawTopTitles(p);
    DrawAxisTitles(p);
    DrawNotes(p);
}

bool DrawChart(ChartContext p) {
    if (!p.chart.Type) return false;
    // Each renderer ends with the chart texts.
    RendererOf(TraitsOf(*p.chart.Type).renderer)(p);
    return true;
}

}  // namespace charvo
