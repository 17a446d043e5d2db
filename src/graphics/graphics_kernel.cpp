// Kernel state, view port, pixels and lines. Fills are in kernel_fill.cpp,
// ellipses and pie slices in kernel_arc.cpp, text in kernel_text.cpp.
#include "graphics/graphics_kernel.h"

#include <algorithm>
#include <cstdlib>

#include "fonts/font_data.h"
#include "graphics/display_list.h"
#include "graphics/line_walk.h"

namespace charvo {

namespace {

// Indexed by line style; the user style takes its bits from the line settings instead. Bit 15
// belongs to step 0 of a line, so 0xCCCC draws steps 0 and 1 and leaves out 2 and 3.
constexpr std::uint16_t kLinePatterns[4] = {
    0xFFFF,  // solid
    0xCCCC,  // dotted: two on, two off
    0xFC78,  // centre: long dash, short dash
    0xF8F8,  // dashed
};

// The steps first..last of a sloped line, taken as LineWalk::Steps takes
// them (q and r its minor offset and error term at step first), with the
// pixel's place in the frame carried along instead of computed per step.
// Without kClipMinor every step's minor coordinate is known to be inside.
template <bool kSolid, bool kClipMinor>
void SlopedSteps(std::uint8_t* pixels, const LineWalk& walk, std::int64_t first, std::int64_t last,
                 std::int64_t q, std::int64_t r, std::uint16_t pattern, std::uint8_t color,
                 std::int64_t minorLo, std::int64_t minorHi) {
    constexpr std::int64_t kWidth = GraphicsFrame::kWidth;
    const bool xMajor = walk.xMajor;
    // One step along an axis is 1 in the pixel array for x and kWidth for y, signed by the
    // direction of travel. An x-major line going right and down has strides 1 and kWidth.
    const std::int64_t majorStride = xMajor ? walk.majorStep : walk.majorStep * kWidth;
    const std::int64_t minorStride = xMajor ? walk.minorStep * kWidth : walk.minorStep;
    const std::int64_t twoN = 2 * walk.n;
    const std::int64_t twoMinor = 2 * walk.dminor;
    std::int64_t minor = walk.minorStart + walk.minorStep * q;
    const std::int64_t major = walk.majorStart + walk.majorStep * first;
    std::int64_t at = xMajor ? minor * kWidth + major : major * kWidth + minor;
    // The error term grows by twice the minor length per step and wraps at 2n. With n = 4 and
    // dminor = 1 it gains 2 a step and wraps at 8, so the minor coordinate moves once in four
    // steps. One subtraction is enough because dminor doesn't exceed n.
    for (std::int64_t i = first; i <= last; ++i) {
        const bool inside = !kClipMinor || (minor >= minorLo && minor <= minorHi);
        // `at` may point outside the frame while the minor coordinate is outside its range, so the
        // range test has to come before the write. `i` counts from the line's true start, which
        // keeps the pattern in phase after clipping.
        if (inside && (kSolid || (pattern & (0x8000u >> (i & 15))))) pixels[at] = color;
        at += majorStride;
        r += twoMinor;
        if (r >= twoN) {
            r -= twoN;
            minor += walk.minorStep;
            at += minorStride;
        }
    }
}

}  // namespace

// Reserving the fill stack up front spares small fills an allocation. The drawing state is set to
// its defaults here, but graphics mode is entered only by initgraph.
GraphicsKernel::GraphicsKernel() {
    fillStack_.reserve(1024);
    graphdefaults();
}

// Nothing is loaded: this just checks the number. A refusal is returned to the caller and also
// passed to SetError.
int GraphicsKernel::registerbgidriver(int driver) {
    if (driver == GraphDriver::kEga) return driver;
    SetError(GraphResult::kInvalidDriver);
    return GraphResult::kInvalidDriver;
}

// The range test relies on the stroked fonts being numbered without gaps from kTriplex to
// kSimplex.
int GraphicsKernel::registerbgifont(int font) {
    if (font >= FontId::kTriplex && font <= FontId::kSimplex) return font;
    SetError(GraphResult::kInvalidFontNum);
    return GraphResult::kInvalidFontNum;
}

// The entry is made before detection changes the arguments, so a replay detects again. On failure
// the driver variable receives the error code, and the frame, the settings and inGraphics_ stay as
// they were. The path argument is ignored.
void GraphicsKernel::initgraph(int& graphdriver, int& graphmode, std::string_view) {
    const Call call(*this, DrawCall::InitGraph, {graphdriver, graphmode});
    if (graphdriver == GraphDriver::kDetect) {
        graphdriver = GraphDriver::kEga;
        graphmode = GraphDriver::kEgaHiMode;
    }
    if (graphdriver != GraphDriver::kEga) {
        error_ = GraphResult::kInvalidDriver;
        graphdriver = error_;
        return;
    }
    if (graphmode != GraphDriver::kEgaHiMode) {
        error_ = GraphResult::kInvalidMode;
        graphdriver = error_;
        return;
    }
    // Both run inside this call, so they make no entries of their own; replaying InitGraph repeats
    // them. Setting error_ last discards any error left from before.
    graphdefaults();
    cleardevice();
    inGraphics_ = true;
    error_ = GraphResult::kOk;
}

// Reading the result clears it, so a second call returns kOk. A caller that needs the code twice
// has to keep it.
int GraphicsKernel::graphresult() {
    int result = error_;
    error_ = GraphResult::kOk;
    return result;
}

// Just the mode flag changes; the pixels, palette and drawing settings survive.
void GraphicsKernel::closegraph() {
    const Call call(*this, DrawCall::CloseGraph, {});
    inGraphics_ = false;
}

// Unlike closegraph, this opens no Call, so it leaves no entry in a display list.
void GraphicsKernel::restorecrtmode() {
    inGraphics_ = false;
}

// Pixels are not cleared, though those already drawn may show in other colours once the palette is
// reset. The current position goes to (0, 0) along with the view port, since it is kept relative
// to it.
void GraphicsKernel::graphdefaults() {
    const Call call(*this, DrawCall::GraphDefaults, {});
    viewport_ = ViewPortType{};
    color_ = getmaxcolor();
    bkcolor_ = 0;
    frame_.palette = GraphicsFrame::DefaultPalette();
    line_ = LineSettingsType{};
    fill_ = FillSettingsType{FillStyle::kSolid, getmaxcolor()};
    userFill_.fill(0xFF);
    text_ = TextSettingsType{};
    cpX_ = 0;
    cpY_ = 0;
}

void GraphicsKernel::getaspectratio(int& xasp, int& yasp) const {
    xasp = kAspectX;
    yasp = kAspectY;
}

// Takes absolute, inclusive screen coordinates, so left == right is a valid view port one pixel
// wide. A refused call leaves the old view port and current position in place, but is still
// recorded and will be refused again on replay.
void GraphicsKernel::setviewport(int left, int top, int right, int bottom, bool clip) {
    const Call call(*this, DrawCall::SetViewPort, {left, top, right, bottom, clip ? 1 : 0});
    if (left < 0 || top < 0 || right > getmaxx() || bottom > getmaxy() || left > right ||
        top > bottom) {
        SetError(GraphResult::kError);
        return;
    }
    viewport_ = ViewPortType{left, top, right, bottom, clip};
    cpX_ = 0;
    cpY_ = 0;
}

// Absolute, inclusive bounds. With clipping off the rectangle is the whole screen rather than
// unlimited, because the pixel writers index the frame with nothing but this check to keep them
// inside it.
GraphicsKernel::Rect GraphicsKernel::ClipRect() const {
    if (viewport_.clip)
        return Rect{viewport_.left, viewport_.top, viewport_.right, viewport_.bottom};
    return Rect{0, 0, getmaxx(), getmaxy()};
}

void GraphicsKernel::clearviewport() {
    const Call call(*this, DrawCall::ClearViewPort, {});
    // The position moves before the skip test, so a kernel that only records tracks the same state
    // as one that draws.
    cpX_ = 0;
    cpY_ = 0;
    if (call.skip) return;
    for (int y = viewport_.top; y <= viewport_.bottom; ++y) {
        std::uint8_t* row = &frame_.pixels[y * GraphicsFrame::kWidth];
        // `right` is inclusive and std::fill's end is not, hence the + 1. The rectangle is cleared
        // whether or not the view port clips.
        std::fill(row + viewport_.left, row + viewport_.right + 1, std::uint8_t{0});
    }
}

// Clears the whole frame, not just the view port, and leaves the view port set.
void GraphicsKernel::cleardevice() {
    const Call call(*this, DrawCall::ClearDevice, {});
    cpX_ = 0;
    cpY_ = 0;
    if (!call.skip) frame_.pixels.fill(0);
}

// Keeps the low four bits, so 17 becomes 1. The entry records the value as passed.
void GraphicsKernel::setcolor(int color) {
    const Call call(*this, DrawCall::SetColor, {color});
    color_ = color & 15;
}

// The background is palette entry 0: pixels holding 0 change their shown colour without being
// rewritten.
void GraphicsKernel::setbkcolor(int color) {
    const Call call(*this, DrawCall::SetBkColor, {color});
    bkcolor_ = color & 15;
    frame_.palette[0] = static_cast<std::uint8_t>(bkcolor_);
}

// The frame holds palette entries rather than colours, so pixels already drawn with this entry
// change too. Values outside 0..15 are refused here, not masked as in setcolor.
void GraphicsKernel::setpalette(int entry, int color) {
    const Call call(*this, DrawCall::SetPalette, {entry, color});
    if (entry < 0 || entry > 15 || color < 0 || color > 15) {
        SetError(GraphResult::kError);
        return;
    }
    frame_.palette[entry] = static_cast<std::uint8_t>(color);
}

void GraphicsKernel::setlinestyle(int linestyle, std::uint16_t upattern, int thickness) {
    const Call call(*this, DrawCall::SetLineStyle, {linestyle, upattern, thickness});
    if (linestyle < LineStyle::kSolid || linestyle > LineStyle::kUserBit) {
        SetError(GraphResult::kError);
        return;
    }
    // `upattern` is stored for any style but read only for kUserBit. Thickness is reduced to two
    // widths: 1 or less gives the normal one, 2 or more the thick one.
    line_.linestyle = linestyle;
    line_.upattern = upattern;
    line_.thickness = thickness >= 2 ? LineStyle::kThickWidth : LineStyle::kNormWidth;
}

// The table lookup needs no range check because setlinestyle refuses styles outside
// kSolid..kUserBit.
std::uint16_t GraphicsKernel::LinePattern() const {
    if (line_.linestyle == LineStyle::kUserBit) return line_.upattern;
    return kLinePatterns[line_.linestyle];
}

// `clip` must lie within the frame, as ClipRect's result does; there is no other bounds check.
// Coordinates are 64-bit so that far-off points can be rejected instead of wrapping round.
void GraphicsKernel::Plot(std::int64_t x, std::int64_t y, std::uint8_t color, const Rect& clip) {
    if (x < clip.x1 || x > clip.x2 || y < clip.y1 || y > clip.y2) return;
    frame_.pixels[y * GraphicsFrame::kWidth + x] = color;
}

void GraphicsKernel::putpixel(int x, int y, int color) {
    const Call call(*this, DrawCall::PutPixel, {x, y, color});
    if (call.skip) return;
    Plot(AbsX(x), AbsY(y), static_cast<std::uint8_t>(color & 15), ClipRect());
}

// Bounded by the screen, not by the view port's clipping; a point off the screen reads as 0. It
// returns the palette entry, and while pixel drawing is off it sees the frame as last drawn.
int GraphicsKernel::getpixel(int x, int y) const {
    std::int64_t ax = AbsX(x);
    std::int64_t ay = AbsY(y);
    if (ax < 0 || ax > getmaxx() || ay < 0 || ay > getmaxy()) return 0;
    return frame_.pixels[ay * GraphicsFrame::kWidth + ax];
}

// Only the steps inside the clip rectangle's major range are visited, so a
// line of any length costs at most one pass across the screen; the pattern
// keeps its phase from the true start of the line.
void GraphicsKernel::ThinLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                              std::uint16_t pattern, std::uint8_t color, const Rect& clip) {
    const LineWalk walk = LineWalk::Between(x1, y1, x2, y2);
    const bool xMajor = walk.xMajor;
    const std::int64_t n = walk.n;
    const std::int64_t clipLo = xMajor ? clip.x1 : clip.y1;
    const std::int64_t clipHi = xMajor ? clip.x2 : clip.y2;
    const std::int64_t minorLo = xMajor ? clip.y1 : clip.x1;
    const std::int64_t minorHi = xMajor ? clip.y2 : clip.x2;

    // Both ends are the same point, which is step 0 and so drawn only if the pattern's top bit is
    // set.
    if (n == 0) {
        if (pattern & 0x8000) Plot(x1, y1, color, clip);
        return;
    }
    // Converts the clip range into step numbers. With majorStart -100, majorStep 1, n 800 and a
    // clip of 0..639, the steps run from 100 to 739. Going the other way from 700, they run from
    // 700 - 639 = 61 to 700. Limiting to 0..n then keeps them on the line.
    std::int64_t first = walk.majorStep > 0 ? clipLo - walk.majorStart : walk.majorStart - clipHi;
    std::int64_t last = walk.majorStep > 0 ? clipHi - walk.majorStart : walk.majorStart - clipLo;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, n);
    if (first > last) return;
    if (walk.dminor == 0) {
        StraightLine(walk, first, last, pattern, color, clip);
        return;
    }

    // The minor offsets at the first and last steps, in closed form.
    const auto [q, r] = walk.At(first);
    // The minor coordinate moves in one direction only, so its extremes are at the two end steps.
    // If both are inside the clip range, so is everything between, and the test per pixel can be
    // dropped.
    const std::int64_t qLast = walk.At(last).q;
    const std::int64_t minorFirst = walk.minorStart + walk.minorStep * q;
    const std::int64_t minorLast = walk.minorStart + walk.minorStep * qLast;
    const bool clipMinor =
        std::min(minorFirst, minorLast) < minorLo || std::max(minorFirst, minorLast) > minorHi;
    std::uint8_t* pixels = frame_.pixels.data();
    // Solid or patterned and clipped or not are settled here once, so the loop is instantiated
    // without the tests it doesn't need.
    if (pattern == 0xFFFF && !clipMinor) {
        SlopedSteps<true, false>(pixels, walk, first, last, q, r, pattern, color, minorLo, minorHi);
    } else if (pattern == 0xFFFF) {
        SlopedSteps<true, true>(pixels, walk, first, last, q, r, pattern, color, minorLo, minorHi);
    } else if (!clipMinor) {
        SlopedSteps<false, false>(pixels, walk, first, last, q, r, pattern, color, minorLo,
                                  minorHi);
    } else {
        SlopedSteps<false, true>(pixels, walk, first, last, q, r, pattern, color, minorLo, minorHi);
    }
}

// A horizontal or vertical line, steps first..last already inside the clip
// rectangle's major range: grid lines, axes and bar outlines.
void GraphicsKernel::StraightLine(const LineWalk& walk, std::int64_t first, std::int64_t last,
                                  std::uint16_t pattern, std::uint8_t color, const Rect& clip) {
    const std::int64_t minor = walk.minorStart;
    // The minor coordinate is constant, so one test accepts or rejects the whole line.
    if (walk.xMajor ? (minor < clip.y1 || minor > clip.y2) : (minor < clip.x1 || minor > clip.x2))
        return;
    const std::int64_t from = walk.majorStart + walk.majorStep * first;
    const std::int64_t to = walk.majorStart + walk.majorStep * last;
    std::uint8_t* pixels = frame_.pixels.data();
    // The pixel at major coordinate m is base + m * stride. For a vertical line at x = 5, base is
    // 5 and row 3 lies at 5 + 3 * kWidth.
    const std::int64_t stride = walk.xMajor ? 1 : GraphicsFrame::kWidth;
    const std::int64_t base = walk.xMajor ? minor * GraphicsFrame::kWidth : minor;
    if (pattern == 0xFFFF) {
        // A solid line looks the same from either end, so its ends can be sorted. The patterned
        // loop below must keep the direction of travel, as its bits count from the line's start.
        const std::int64_t lo = std::min(from, to), hi = std::max(from, to);
        if (walk.xMajor) {
            std::fill(pixels + base + lo, pixels + base + hi + 1, color);
            return;
        }
        for (std::int64_t m = lo; m <= hi; ++m)
            pixels[base + m * stride] = color;
        return;
    }
    for (std::int64_t i = first; i <= last; ++i) {
        if (pattern & (0x8000u >> (i & 15)))
            pixels[base + (walk.majorStart + walk.majorStep * i) * stride] = color;
    }
}

// Takes absolute coordinates and makes no entry; the public methods that call it do the recording.
// Clip rectangle and colour are fetched once and shared by the one or three thin lines, which also
// use the same pattern.
void GraphicsKernel::StyledLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                std::uint16_t pattern, int thickness) {
    const Rect clip = ClipRect();
    const std::uint8_t color = static_cast<std::uint8_t>(color_);
    auto thin = [&](std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
        ThinLine(a, b, c, d, pattern, color, clip);
    };
    if (thickness < LineStyle::kThickWidth) {
        thin(x1, y1, x2, y2);
    } else {
        ThreeThinLines(x1, y1, x2, y2, thin);
    }
}

// The position is kept in view port coordinates and isn't checked, so it may lie outside the view
// port.
void GraphicsKernel::moveto(int x, int y) {
    const Call call(*this, DrawCall::MoveTo, {x, y});
    cpX_ = x;
    cpY_ = y;
}

// Leaves the current position alone, unlike lineto.
void GraphicsKernel::line(int x1, int y1, int x2, int y2) {
    const Call call(*this, DrawCall::Line, {x1, y1, x2, y2});
    if (call.skip) return;
    StyledLine(AbsX(x1), AbsY(y1), AbsX(x2), AbsY(y2), LinePattern(), line_.thickness);
}

void GraphicsKernel::lineto(int x, int y) {
    const Call call(*this, DrawCall::LineTo, {x, y});
    // There is no skip test here because moveto must run even when pixels are off; line tests for
    // itself. Both are nested in this call, so the list gets a single LineTo.
    line(cpX_, cpY_, x, y);
    moveto(x, y);
}

void GraphicsKernel::rectangle(int left, int top, int right, int bottom) {
    const Call call(*this, DrawCall::Rectangle, {left, top, right, bottom});
    if (call.skip) return;
    // The sides are separate lines, so a dash pattern starts afresh at each corner.
    line(left, top, right, top);
    line(right, top, right, bottom);
    line(right, bottom, left, bottom);
    line(left, bottom, left, top);
}

void GraphicsKernel::drawpoly(std::span<const PointType> points) {
    const Call call(*this, DrawCall::DrawPoly, {});
    // The points are copied before the skip test, so a kernel that only records stores them too.
    // The entry pointer stays valid because nested calls append nothing to the list.
    if (call.op != nullptr) call.op->points.assign(points.begin(), points.end());
    if (call.skip) return;
    // The outline isn't closed: a caller that wants it closed repeats the first point at the end.
    // Starting from 1 also makes an empty or one-point span draw nothing.
    for (std::size_t i = 1; i < points.size(); ++i) {
        line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    }
}

void GraphicsKernel::bar3d(int left, int top, int right, int bottom, int depth, bool topflag) {
    const Call call(*this, DrawCall::Bar3d, {left, top, right, bottom, depth, topflag ? 1 : 0});
    if (call.skip) return;
    // Swapping comes after the entry is made, so the list keeps the corners as passed.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // The outline follows the fill so that the bar doesn't paint over it.
    bar(left, top, right, bottom);
    rectangle(left, top, right, bottom);
    if (depth == 0) return;
    // Computed wide: the far corners may lie beyond the int range.
    const std::int64_t d = depth;
    const std::uint16_t pattern = LinePattern();
    const int thickness = line_.thickness;
    const std::int64_t l = AbsX(left), r = AbsX(right), t = AbsY(top), b = AbsY(bottom);
    // The side face runs right and up by the depth. With r = 200, b = 100 and depth 10, this edge
    // ends at (210, 90), and the next climbs from there to t - 10. `topflag` adds the three
    // remaining edges of the top face.
    StyledLine(r, b, r + d, b - d, pattern, thickness);
    StyledLine(r + d, b - d, r + d, t - d, pattern, thickness);
    if (topflag) {
        StyledLine(r, t, r + d, t - d, pattern, thickness);
        StyledLine(l, t, l + d, t - d, pattern, thickness);
        StyledLine(l + d, t - d, r + d, t - d, pattern, thickness);
    }
}

void GraphicsKernel::DrawConsoleGlyph(int column, int row, std::uint8_t character, int color) {
    const Call call(*this, DrawCall::ConsoleGlyph, {column, row, character, color});
    if (call.skip) return;
    // Text cells ignore the view port: they cover the screen as 80 by 25 cells of 8 by 14 pixels.
    // Column 2, row 1 covers x 16..23 and y 14..27. A cell outside the grid is recorded but draws
    // nothing.
    if (column < 0 || column >= 80 || row < 0 || row >= 25) return;
    const auto& glyph = kFont8x14[character];
    const std::uint8_t ink = static_cast<std::uint8_t>(color & 15);
    for (int r = 0; r < 14; ++r) {
        std::uint8_t* out = &frame_.pixels[(row * 14 + r) * GraphicsFrame::kWidth + column * 8];
        // Bits that are off write 0, so a glyph fully replaces what was in its cell.
        for (int c = 0; c < 8; ++c)
            out[c] = (glyph[r] & (0x80 >> c)) ? ink : 0;
    }
}

void GraphicsKernel::ScrollConsoleUp() {
    const Call call(*this, DrawCall::ScrollConsoleUp, {});
    if (call.skip) return;
    constexpr std::size_t kRow = 14 * GraphicsFrame::kWidth;
    auto& pixels = frame_.pixels;
    // Moves the whole frame up one text row of 14 pixel lines. A forward copy handles the overlap
    // because the destination starts before the source. The bottom row would otherwise remain as a
    // duplicate, so it is cleared.
    std::copy(pixels.begin() + kRow, pixels.end(), pixels.begin());
    std::fill(pixels.end() - kRow, pixels.end(), std::uint8_t{0});
}

// Guards a kernel call for its duration. A call made inside another finds inCall_ set, so it isn't
// the outer one and records nothing, while `skip` applies to it just the same. `n` may hold at
// most six values, the size of the entry's array; the rest stay zero.
GraphicsKernel::Call::Call(GraphicsKernel& kernel, DrawCall call, std::initializer_list<int> n)
    : skip(!kernel.drawPixels_), kernel_(kernel), outer_(!kernel.inCall_) {
    if (outer_ && kernel.recording_ != nullptr) {
        DrawOp& entry = kernel.recording_->ops.emplace_back();
        entry.call = call;
        std::copy(n.begin(), n.end(), entry.n.begin());
        op = &entry;
    }
    // Only now: a call whose entry could not be made (out of memory) leaves
    // the kernel out of any call, as the destructor would.
    kernel.inCall_ = true;
}

// Only the outermost call clears the flag; a nested one ending must not, or the next call inside
// the same method would be recorded as well. Being a destructor, it also covers early returns and
// exceptions.
GraphicsKernel::Call::~Call() {
    if (outer_) kernel_.inCall_ = false;
}

// The kernel keeps the pointer without owning it, so the list must outlive the recording; null
// ends it. Entries are appended to whatever the list already holds. With `drawPixels` false, the
// drawing state is still updated but the frame isn't.
void GraphicsKernel::Record(DisplayList* list, bool drawPixels) {
    recording_ = list;
    drawPixels_ = drawPixels;
}

// Changes neither pixels nor drawing state, so without a recording it has no effect. It must come
// before the flood fill it describes.
void GraphicsKernel::OutlinedPolygon(std::span<const PointType> points) {
    const Call call(*this, DrawCall::OutlinedPolygon, {});
    if (call.op != nullptr) call.op->points.assign(points.begin(), points.end());
}

void GraphicsKernel::OutlinedSlice(int x, int y, int stangle, int endangle, int xradius,
                                   int yradius) {
    const Call call(*this, DrawCall::OutlinedSlice, {x, y, stangle, endangle, xradius, yradius});
}

}  // namespace charvo
