/*
 * Turns recorded drawing calls back into calls on a kernel. Replay walks the list front to back
 * and hands each entry to ReplayCall, which picks the kernel method by the entry's tag and unpacks
 * the integers, text, points or fill rows that belong to it. No state is held here: colour, view
 * port and current position build up in the kernel as the calls run, so an entry means what it did
 * when recorded only if those before it have run too.
 */
#include "graphics/display_list.h"

namespace charvo {

// Slots of `n` that a call doesn't use stay zero and aren't read. Flags were stored as 0 or 1 and
// come back through `!= 0`. The switch has no default, so a new DrawCall needs its own case here
// or it replays as nothing.
void ReplayCall(const DrawOp& op, GraphicsKernel& g) {
    const std::array<int, 6>& n = op.n;
    switch (op.call) {
        case DrawCall::InitGraph: {
            // initgraph writes the detected driver or an error code through its references, so it
            // gets copies and the const entry keeps the arguments as recorded.
            int driver = n[0];
            int mode = n[1];
            g.initgraph(driver, mode, "");
            return;
        }
        case DrawCall::GraphDefaults:
            return g.graphdefaults();
        case DrawCall::CloseGraph:
            return g.closegraph();
        case DrawCall::SetViewPort:
            return g.setviewport(n[0], n[1], n[2], n[3], n[4] != 0);
        case DrawCall::ClearViewPort:
            return g.clearviewport();
        case DrawCall::ClearDevice:
            return g.cleardevice();
        case DrawCall::SetColor:
            return g.setcolor(n[0]);
        case DrawCall::SetBkColor:
            return g.setbkcolor(n[0]);
        case DrawCall::SetPalette:
            return g.setpalette(n[0], n[1]);
        case DrawCall::SetLineStyle:
            return g.setlinestyle(n[0], static_cast<std::uint16_t>(n[1]), n[2]);
        case DrawCall::SetFillStyle:
            return g.setfillstyle(n[0], n[1]);
        case DrawCall::SetFillPattern:
            return g.setfillpattern(op.pattern, n[0]);
        case DrawCall::PutPixel:
            return g.putpixel(n[0], n[1], n[2]);
        case DrawCall::MoveTo:
            return g.moveto(n[0], n[1]);
        case DrawCall::Line:
            return g.line(n[0], n[1], n[2], n[3]);
        case DrawCall::LineTo:
            return g.lineto(n[0], n[1]);
        case DrawCall::Rectangle:
            return g.rectangle(n[0], n[1], n[2], n[3]);
        case DrawCall::DrawPoly:
            return g.drawpoly(op.points);
        case DrawCall::Bar:
            return g.bar(n[0], n[1], n[2], n[3]);
        case DrawCall::Bar3d:
            return g.bar3d(n[0], n[1], n[2], n[3], n[4], n[5] != 0);
        case DrawCall::FillPoly:
            return g.fillpoly(op.points);
        case DrawCall::FloodFill:
            return g.floodfill(n[0], n[1], n[2]);
        case DrawCall::PieSlice:
            return g.pieslice(n[0], n[1], n[2], n[3], n[4]);
        case DrawCall::Ellipse:
            return g.ellipse(n[0], n[1], n[2], n[3], n[4], n[5]);
        case DrawCall::Arc:
            return g.arc(n[0], n[1], n[2], n[3], n[4]);
        case DrawCall::Circle:
            return g.circle(n[0], n[1], n[2]);
        case DrawCall::SetTextStyle:
            return g.settextstyle(n[0], n[1], n[2]);
        case DrawCall::SetTextJustify:
            return g.settextjustify(n[0], n[1]);
        case DrawCall::OutTextXY:
            return g.outtextxy(n[0], n[1], op.text);
        case DrawCall::OutText:
            return g.outtext(op.text);
        case DrawCall::ConsoleGlyph:
            return g.DrawConsoleGlyph(n[0], n[1], static_cast<std::uint8_t>(n[2]), n[3]);
        case DrawCall::ScrollConsoleUp:
            return g.ScrollConsoleUp();
        case DrawCall::OutlinedPolygon:
        case DrawCall::OutlinedSlice:
            return;  // for the vector replay only
    }
}

void Replay(const DisplayList& list, GraphicsKernel& kernel) {
    // The kernel may itself be recording, but not into this same list: the entries it appends
    // would invalidate the loop's iterators.
    for (const DrawOp& op : list.ops)
        ReplayCall(op, kernel);
}

}  // namespace charvo
