// A chart as the kernel's calls that drew it, in order: drawn once into a
// display list, then replayed on the raster kernel for the screen, a PNG or
// a print, and on the vector replay for the formats that keep lines, curves
// and texts as such.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/graphics_kernel.h"

namespace charvo {

// One call of the kernel each, by its name there.
enum class DrawCall : std::uint8_t {
    InitGraph,  // n: driver, mode
    GraphDefaults,
    CloseGraph,
    SetViewPort,  // n: left, top, right, bottom, clip
    ClearViewPort,
    ClearDevice,
    SetColor,  // n: colour
    SetBkColor,
    SetPalette,      // n: entry, colour
    SetLineStyle,    // n: style, pattern, thickness
    SetFillStyle,    // n: pattern, colour
    SetFillPattern,  // n: colour; the rows in `pattern`
    PutPixel,        // n: x, y, colour
    MoveTo,          // n: x, y
    Line,            // n: x1, y1, x2, y2
    LineTo,          // n: x, y
    Rectangle,       // n: left, top, right, bottom
    DrawPoly,        // `points`
    Bar,             // n: left, top, right, bottom
    Bar3d,           // n: left, top, right, bottom, depth, topflag
    FillPoly,        // `points`
    FloodFill,       // n: x, y, border
    PieSlice,        // n: x, y, stangle, endangle, radius
    Ellipse,         // n: x, y, stangle, endangle, xradius, yradius
    Arc,             // n: x, y, stangle, endangle, radius
    Circle,          // n: x, y, radius
    SetTextStyle,    // n: font, direction, size
    SetTextJustify,  // n: horizontal, vertical
    OutTextXY,       // n: x, y; `text`
    OutText,         // `text`
    ConsoleGlyph,    // n: column, row, character, colour
    ScrollConsoleUp,
    // What the next flood fill fills, as its renderer outlined it; the
    // raster ignores these, the vector replay fills the shape.
    OutlinedPolygon,  // `points`
    OutlinedSlice,    // n: x, y, stangle, endangle, xradius, yradius
};

struct DrawOp {
    DrawCall call;
    std::array<int, 6> n{};
    std::string text;
    std::vector<PointType> points;
    FillPattern pattern{};
};

struct DisplayList {
    std::vector<DrawOp> ops;
};

// The calls again, in order, on `kernel`. A list that begins with
// initgraph (as every chart's does) draws the same frame on any kernel.
void Replay(const DisplayList& list, GraphicsKernel& kernel);
// One call of a list on `kernel`.
void ReplayCall(const DrawOp& op, GraphicsKernel& kernel);

}  // namespace charvo
