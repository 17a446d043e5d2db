// Ellipses, arcs and pie slices. An angle t names the ellipse point
// (xr cos t, yr sin t) from the centre, y upwards: the same point the pie
// renderer computes for its labels, so texts and slices agree.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "charts/kernel/graphics_kernel.h"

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

// Half the width of the ellipse's row dy, -1 outside it.
std::int64_t HalfWidth(std::int64_t dy, std::int64_t xr, std::int64_t yr) {
    if (dy < -yr || dy > yr) return -1;
    if (yr == 0) return xr;
    const double t = static_cast<double>(dy) / static_cast<double>(yr);
    return std::llround(static_cast<double>(xr) * std::sqrt(std::max(0.0, 1.0 - t * t)));
}

std::int64_t ToPixel(double v) {
    return static_cast<std::int64_t>(std::clamp(v, -4e18, 4e18));
}

struct Interval {
    std::int64_t lo, hi;
};

// The dx with k * dx <= m.
Interval AtMost(double k, double m) {
    constexpr double kTiny = 1e-12;
    if (k > kTiny) return {-kFar, ToPixel(std::floor(m / k + 1e-9))};
    if (k < -kTiny) return {ToPixel(std::ceil(m / k - 1e-9)), kFar};
    return m >= -1e-9 ? Interval{-kFar, kFar} : Interval{1, 0};
}

Interval Meet(Interval a, Interval b) {
    return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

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

}  // namespace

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
    const Interval rows = SectorRows(sector, xr, yr);
    const std::int64_t firstRow = std::max(rows.lo, clip.y1 - cy);
    const std::int64_t lastRow = std::min(rows.hi, clip.y2 - cy);
    // Each row's half width is needed for the row and both its neighbours.
    std::int64_t above = HalfWidth(firstRow - 1, xr, yr);
    std::int64_t half = HalfWidth(firstRow, xr, yr);
    for (std::int64_t dy = firstRow; dy <= lastRow; ++dy) {
        const std::int64_t below = HalfWidth(dy + 1, xr, yr);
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
    const std::int64_t xr = std::llabs(std::int64_t{xradius});
    const std::int64_t yr = std::llabs(std::int64_t{yradius});
    EllipseArcs(AbsX(x), AbsY(y), xr, yr, stangle, endangle, false);
}

void GraphicsKernel::arc(int x, int y, int stangle, int endangle, int radius) {
    const std::int64_t xr = std::llabs(std::int64_t{radius});
    EllipseArcs(AbsX(x), AbsY(y), xr, xr * GraphicsKernel::kAspectX / GraphicsKernel::kAspectY,
                stangle, endangle, false);
}

void GraphicsKernel::circle(int x, int y, int radius) {
    const std::int64_t xr = std::llabs(std::int64_t{radius});
    EllipseArcs(AbsX(x), AbsY(y), xr, xr * GraphicsKernel::kAspectX / GraphicsKernel::kAspectY, 0,
                360, true);
}

void GraphicsKernel::pieslice(int x, int y, int stangle, int endangle, int radius) {
    const std::int64_t xr = std::llabs(std::int64_t{radius});
    const std::int64_t yr = xr * GraphicsKernel::kAspectX / GraphicsKernel::kAspectY;
    const std::int64_t cx = AbsX(x);
    const std::int64_t cy = AbsY(y);
    const Rect clip = ClipRect();
    const Sector sector = MakeSector(stangle, endangle, 0.0);
    const double kx = static_cast<double>(std::max<std::int64_t>(xr, 1));
    const double ky = static_cast<double>(std::max<std::int64_t>(yr, 1));

    const Interval rows = SectorRows(sector, xr, yr);
    const std::int64_t firstRow = std::max(rows.lo, clip.y1 - cy);
    const std::int64_t lastRow = std::min(rows.hi, clip.y2 - cy);
    // A slice of no width has nothing inside. Filled, its two ray tests
    // would both hold along the whole diameter on the axes, the far side too.
    const bool hollow = !sector.whole && sector.end == sector.start;
    for (std::int64_t dy = firstRow; dy <= lastRow && !hollow; ++dy) {
        const std::int64_t half = HalfWidth(dy, xr, yr);
        const Interval row{-half, half};
        if (sector.whole) {
            FillRow(cy + dy, cx - half, cx + half, clip);
            continue;
        }
        // The point (dx, dy) seen on the circle the ellipse is stretched
        // from is P = (dx * ky, -dy * kx); the two ray tests are linear in dx.
        const double fy = static_cast<double>(dy);
        const Interval afterStart = AtMost(sector.ay * ky, -sector.ax * kx * fy);
        const Interval beforeEnd = AtMost(-sector.by * ky, sector.bx * kx * fy);
        if (sector.wide) {
            for (const Interval& part : {Meet(row, afterStart), Meet(row, beforeEnd)}) {
                if (part.lo <= part.hi) FillRow(cy + dy, cx + part.lo, cx + part.hi, clip);
            }
        } else {
            const Interval part = Meet(row, Meet(afterStart, beforeEnd));
            if (part.lo <= part.hi) FillRow(cy + dy, cx + part.lo, cx + part.hi, clip);
        }
    }

    EllipseArcs(cx, cy, xr, yr, stangle, endangle, sector.whole);
    if (sector.whole) return;
    const double fxr = static_cast<double>(xr);
    const double fyr = static_cast<double>(yr);
    for (double angle : {sector.start, sector.end}) {
        const std::int64_t ex = cx + std::llround(fxr * std::cos(angle));
        const std::int64_t ey = cy - std::llround(fyr * std::sin(angle));
        StyledLine(cx, cy, ex, ey, 0xFFFF, line_.thickness);
    }
}

}  // namespace charvo
