// Ellipses, arcs and pie slices. An angle t names the ellipse point
// (xr cos t, yr sin t) from the centre, y upwards: the same point the pie
// renderer computes for its labels, so texts and slices agree.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "graphics/display_list.h"
#include "graphics/graphics_kernel.h"
#include "graphics/paint_run.h"

namespace charvo {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::int64_t kFar = std::int64_t{1} << 62;

// The angles from start to end as two unit vectors. A point P lies in the
// sector when it is left of the start ray and right of the end ray; for
// sectors wider than half a turn either is enough.
struct Sector {
    bool whole = false;
    bool wide = false;
    double ax = 0, ay = 0, bx = 0, by = 0;
    double start = 0, end = 0;  // radians, end >= start

    bool Contains(double px, double py) const {
        if (whole) return true;
        const bool afterStart = ax * py - ay * px >= 0;
        const bool beforeEnd = px * by - py * bx >= 0;
        return wide ? (afterStart || beforeEnd) : (afterStart && beforeEnd);
    }
};

// Angles wrap like the classic kernel's: an end below the start goes on
// past 360. `slack` widens the sector on both sides (radians).
Sector MakeSector(int stangle, int endangle, double slack) {
    Sector s;
    const std::int64_t span = std::int64_t{endangle} - stangle;
    if (span >= 360 || span <= -360) {
        s.whole = true;
        return s;
    }
    const std::int64_t turn = ((span % 360) + 360) % 360;
    s.start = static_cast<double>(stangle) * kPi / 180.0;
    s.end = s.start + static_cast<double>(turn) * kPi / 180.0;
    const double a = s.start - slack;
    const double b = s.end + slack;
    if (b - a >= 2 * kPi) {
        s.whole = true;
        return s;
    }
    s.wide = b - a > kPi;
    s.ax = std::cos(a);
    s.ay = std::sin(a);
    s.bx = std::cos(b);
    s.by = std::sin(b);
    return s;
}

// std::llround for the half widths, which lie far inside int64, without
// the library call.
std::int64_t RoundHalfAway(double v) {
    const std::int64_t whole = static_cast<std::int64_t>(v);  // towards zero
    const double part = v - static_cast<double>(whole);       // exact: v's fraction bits
    return whole + (part >= 0.5 ? 1 : 0) - (part <= -0.5 ? 1 : 0);
}

// Half the width of the ellipse's row dy, -1 outside it.
std::int64_t HalfWidth(std::int64_t dy, std::int64_t xr, std::int64_t yr) {
    if (dy < -yr || dy > yr) return -1;
    if (yr == 0) return xr;
    const double t = static_cast<double>(dy) / static_cast<double>(yr);
    return RoundHalfAway(static_cast<double>(xr) * std::sqrt(std::max(0.0, 1.0 - t * t)));
}

std::int64_t ToPixel(double v) {
    return static_cast<std::int64_t>(std::clamp(v, -4e18, 4e18));
}

// ToPixel(std::floor(v)) and ToPixel(std::ceil(v)) without the library
// calls: past 2^52 every double is whole, so the truncated value is exact.
std::int64_t FloorPixel(double v) {
    if (!(v > -4e18 && v < 4e18)) return ToPixel(v);
    const std::int64_t t = static_cast<std::int64_t>(v);
    return t - (v < static_cast<double>(t) ? 1 : 0);
}
std::int64_t CeilPixel(double v) {
    if (!(v > -4e18 && v < 4e18)) return ToPixel(v);
    const std::int64_t t = static_cast<std::int64_t>(v);
    return t + (v > static_cast<double>(t) ? 1 : 0);
}

struct Interval {
    std::int64_t lo, hi;
};

// The dx with k * dx <= m.
Interval AtMost(double k, double m) {
    constexpr double kTiny = 1e-12;
    if (k > kTiny) return {-kFar, FloorPixel(m / k + 1e-9)};
    if (k < -kTiny) return {CeilPixel(m / k - 1e-9), kFar};
    return m >= -1e-9 ? Interval{-kFar, kFar} : Interval{1, 0};
}

Interval Meet(Interval a, Interval b) {
    return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

// One of a slice's ray tests, k * dx <= c * dy, as AtMost takes it row by
// row: c * dy is that row's m.
struct RayLimit {
    double k, c;
    Interval At(double fy) const { return AtMost(k, c * fy); }
};

// The rows (dy, downwards) that points of the sector can lie on: rows
// beyond hold none of its points. Rounding the half widths to whole pixels
// lets a row's points reach up to half a pixel past the ellipse, which can
// lift them by yr / 2xr rows along a steep edge of the sector.
Interval SectorRows(const Sector& s, std::int64_t xr, std::int64_t yr) {
    if (s.whole) return {-yr, yr};
    const double up = s.Contains(0.0, 1.0) ? 1.0 : std::max({0.0, s.ay, s.by});
    const double down = s.Contains(0.0, -1.0) ? -1.0 : std::min({0.0, s.ay, s.by});
    const double fyr = static_cast<double>(yr);
    const double reach = fyr * (1.0 + 0.5 / static_cast<double>(std::max<std::int64_t>(xr, 1)));
    return {std::max(-yr, -ToPixel(std::ceil(reach * up)) - 2),
            std::min(yr, -ToPixel(std::floor(reach * down)) + 2)};
}

// The rows the rim pixels of the sector can lie on, a narrower band than
// SectorRows for a slice's arc: its rim pixels lie within 1/min(xr, yr) of
// the ellipse relative to its size (a neighbour row is outside it, or they
// end a half width rounded by half a pixel), so a rim pixel at angle t of
// the sector lies within yr sin t (1 +- 2/min(xr, yr)) rows of the centre.
// Two rows more cover the rounding of the ray tests.
Interval ArcRows(const Sector& s, std::int64_t xr, std::int64_t yr) {
    const Interval rows = SectorRows(s, xr, yr);
    const std::int64_t smaller = std::min(xr, yr);
    if (s.whole || smaller < 4) return rows;
    const double up = s.Contains(0.0, 1.0) ? 1.0 : std::max(s.ay, s.by);
    const double down = s.Contains(0.0, -1.0) ? -1.0 : std::min(s.ay, s.by);
    const double spread = 2.0 / static_cast<double>(smaller);
    const double fyr = static_cast<double>(yr);
    const double highest = fyr * up * (up > 0 ? 1.0 + spread : 1.0 - spread);
    const double lowest = fyr * down * (down < 0 ? 1.0 + spread : 1.0 - spread);
    return Meet(rows, Interval{-ToPixel(std::ceil(highest)) - 2, -ToPixel(std::floor(lowest)) + 2});
}

}  // namespace

std::int64_t GraphicsKernel::HalfWidthRows::At(std::int64_t dy) const {
    if (dy < first || dy >= first + static_cast<std::int64_t>(half.size()))
        return HalfWidth(dy, xr, yr);
    return half[dy - first];
}

// All the rows of the ellipse centred on row cy that the clip shows, with
// one more on either side: whatever slice of the ellipse is drawn, its
// rows are among them.
const GraphicsKernel::HalfWidthRows& GraphicsKernel::HalfWidths(std::int64_t cy, std::int64_t xr,
                                                                std::int64_t yr, const Rect& clip) {
    const std::int64_t first = std::max(-yr - 1, clip.y1 - cy - 1);
    const std::int64_t last = std::min(yr + 1, clip.y2 - cy + 1);
    for (const HalfWidthRows& rows : halfWidths_) {
        if (rows.xr == xr && rows.yr == yr && rows.first <= first &&
            rows.first + static_cast<std::int64_t>(rows.half.size()) > last) {
            return rows;
        }
    }
    HalfWidthRows& rows = halfWidths_[nextHalfWidths_];
    nextHalfWidths_ = (nextHalfWidths_ + 1) % static_cast<int>(halfWidths_.size());
    rows.xr = xr;
    rows.yr = yr;
    rows.first = first;
    rows.half.clear();
    for (std::int64_t dy = first; dy <= last; ++dy)
        rows.half.push_back(HalfWidth(dy, xr, yr));
    return rows;
}

void GraphicsKernel::EllipseOutline(std::int64_t cx, std::int64_t cy, std::int64_t xr,
                                    std::int64_t yr, int stangle, int endangle, bool whole) {
    const Rect clip = ClipRect();
    const std::uint8_t color = static_cast<std::uint8_t>(color_);
    // About a pixel of slack at the rim, so the arc meets the radius lines
    // drawn to its rounded end points.
    const double slack = 1.0 / static_cast<double>(std::max<std::int64_t>({xr, yr, 1}));
    Sector sector = MakeSector(stangle, endangle, slack);
    sector.whole = sector.whole || whole;
    const double kx = static_cast<double>(std::max<std::int64_t>(xr, 1));
    const double ky = static_cast<double>(std::max<std::int64_t>(yr, 1));
    const Interval rows = ArcRows(sector, xr, yr);
    const std::int64_t firstRow = std::max(rows.lo, clip.y1 - cy);
    const std::int64_t lastRow = std::min(rows.hi, clip.y2 - cy);
    if (firstRow > lastRow) return;
    // Each row's half width is needed for the row and both its neighbours.
    const HalfWidthRows& widths = HalfWidths(cy, xr, yr, clip);
    std::int64_t above = widths.At(firstRow - 1);
    std::int64_t half = widths.At(firstRow);
    for (std::int64_t dy = firstRow; dy <= lastRow; ++dy) {
        const std::int64_t below = widths.At(dy + 1);
        // The rim: pixels of the row with a neighbour above or below outside.
        const std::int64_t inner = std::min(above, below);
        const std::int64_t from = std::min(inner + 1, half);
        for (int side : {1, -1}) {
            Interval run = side > 0 ? Interval{from, half} : Interval{-half, -from};
            run = Meet(run, Interval{clip.x1 - cx, clip.x2 - cx});
            for (std::int64_t dx = run.lo; dx <= run.hi; ++dx) {
                if (!sector.Contains(static_cast<double>(dx) * ky, -static_cast<double>(dy) * kx)) {
                    continue;
                }
                frame_.pixels[(cy + dy) * GraphicsFrame::kWidth + (cx + dx)] = color;
            }
        }
        above = half;
        half = below;
    }
}

void GraphicsKernel::EllipseArcs(std::int64_t cx, std::int64_t cy, std::int64_t xr, std::int64_t yr,
                                 int stangle, int endangle, bool whole) {
    EllipseOutline(cx, cy, xr, yr, stangle, endangle, whole);
    if (line_.thickness < LineStyle::kThickWidth) return;
    if (xr > 0 && yr > 0) EllipseOutline(cx, cy, xr - 1, yr - 1, stangle, endangle, whole);
    EllipseOutline(cx, cy, xr + 1, yr + 1, stangle, endangle, whole);
}

void GraphicsKernel::ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius) {
    const Call call(*this, DrawCall::Ellipse, {x, y, stangle, endangle, xradius, yradius});
    if (call.skip) return;
    const std::int64_t xr = std::llabs(std::int64_t{xradius});
    const std::int64_t yr = std::llabs(std::int64_t{yradius});
    EllipseArcs(AbsX(x), AbsY(y), xr, yr, stangle, endangle, false);
}

void GraphicsKernel::arc(int x, int y, int stangle, int endangle, int radius) {
    const Call call(*this, DrawCall::Arc, {x, y, stangle, endangle, radius});
    if (call.skip) return;
    const std::int64_t xr = std::llabs(std::int64_t{radius});
    EllipseArcs(AbsX(x), AbsY(y), xr, xr * GraphicsKernel::kAspectX / GraphicsKernel::kAspectY,
                stangle, endangle, false);
}

void GraphicsKernel::circle(int x, int y, int radius) {
    const Call call(*this, DrawCall::Circle, {x, y, radius});
    if (call.skip) return;
    const std::int64_t xr = std::llabs(std::int64_t{radius});
    EllipseArcs(AbsX(x), AbsY(y), xr, xr * GraphicsKernel::kAspectX / GraphicsKernel::kAspectY, 0,
                360, true);
}

void GraphicsKernel::pieslice(int x, int y, int stangle, int endangle, int radius) {
    const Call call(*this, DrawCall::PieSlice, {x, y, stangle, endangle, radius});
    if (call.skip) return;
    const std::int64_t xr = std::llabs(std::int64_t{radius});
    const std::int64_t yr = xr * GraphicsKernel::kAspectX / GraphicsKernel::kAspectY;
    const std::int64_t cx = AbsX(x);
    const std::int64_t cy = AbsY(y);
    const Rect clip = ClipRect();
    const Sector sector = MakeSector(stangle, endangle, 0.0);
    const FillLook look = CurrentFillLook();
    const double kx = static_cast<double>(std::max<std::int64_t>(xr, 1));
    const double ky = static_cast<double>(std::max<std::int64_t>(yr, 1));

    const Interval rows = SectorRows(sector, xr, yr);
    const std::int64_t firstRow = std::max(rows.lo, clip.y1 - cy);
    const std::int64_t lastRow = std::min(rows.hi, clip.y2 - cy);
    // A slice of no width has nothing inside. Filled, its two ray tests
    // would both hold along the whole diameter on the axes, the far side too.
    const bool hollow = !sector.whole && sector.end == sector.start;
    const HalfWidthRows& widths = HalfWidths(cy, xr, yr, clip);
    // The rows are the clip's already: only the run's ends need clipping.
    auto paint = [&](std::int64_t dy, Interval part) {
        part = Meet(part, Interval{clip.x1 - cx, clip.x2 - cx});
        if (part.lo > part.hi) return;
        PaintRun(&frame_.pixels[(cy + dy) * GraphicsFrame::kWidth], cx + part.lo, cx + part.hi,
                 look.rows[(cy + dy) & 7].data(), look.even[(cy + dy) & 7]);
    };
    // The point (dx, dy) seen on the circle the ellipse is stretched from is
    // P = (dx * ky, -dy * kx); the two ray tests are linear in dx.
    const RayLimit afterStart{sector.ay * ky, -sector.ax * kx};
    const RayLimit beforeEnd{-sector.by * ky, sector.bx * kx};
    for (std::int64_t dy = firstRow; dy <= lastRow && !hollow; ++dy) {
        const std::int64_t half = widths.At(dy);
        const Interval row{-half, half};
        if (sector.whole) {
            paint(dy, row);
            continue;
        }
        const double fy = static_cast<double>(dy);
        if (sector.wide) {
            paint(dy, Meet(row, afterStart.At(fy)));
            paint(dy, Meet(row, beforeEnd.At(fy)));
        } else {
            paint(dy, Meet(row, Meet(afterStart.At(fy), beforeEnd.At(fy))));
        }
    }

    EllipseArcs(cx, cy, xr, yr, stangle, endangle, sector.whole);
    if (sector.whole) return;
    // The radii to the rounded end points; without slack the sector's unit
    // vectors are the cosines and sines of the start and end angles.
    const double fxr = static_cast<double>(xr);
    const double fyr = static_cast<double>(yr);
    for (const auto& [cosine, sine] :
         {std::pair{sector.ax, sector.ay}, std::pair{sector.bx, sector.by}}) {
        const std::int64_t ex = cx + RoundHalfAway(fxr * cosine);
        const std::int64_t ey = cy - RoundHalfAway(fyr * sine);
        StyledLine(cx, cy, ex, ey, 0xFFFF, line_.thickness);
    }
}

}  // namespace charvo
