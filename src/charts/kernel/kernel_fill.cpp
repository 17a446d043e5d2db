// Fill patterns and the filling operations: bar, fillpoly, floodfill.
#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "charts/kernel/graphics_kernel.h"

namespace charvo {

namespace {

// Bit 7 of a row is the leftmost pixel; patterns repeat every 8 pixels of
// the screen, so neighbouring fills of one pattern line up.
constexpr std::array<FillPattern, 12> kStandardFills = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty: background only
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // horizontal lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // thin slashes
    {0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1, 0x83},  // thick slashes
    {0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1},  // thick backslashes
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // thin backslashes
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},  // light grid
    {0xC3, 0x66, 0x3C, 0x18, 0x3C, 0x66, 0xC3, 0x81},  // heavy cross-hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleaved
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
}};

constexpr int kSmallPolygon = 64;

}  // namespace

const FillPattern& StandardFillPattern(int pattern) {
    return kStandardFills[std::clamp(pattern, 0, 11)];
}

void GraphicsKernel::setfillstyle(int pattern, int color) {
    if (pattern < FillStyle::kEmpty || pattern > FillStyle::kUser) {
        SetError(GraphResult::kError);
        return;
    }
    fill_ = FillSettingsType{pattern, color & 15};
}

void GraphicsKernel::setfillpattern(const FillPattern& upattern, int color) {
    userFill_ = upattern;
    fill_ = FillSettingsType{FillStyle::kUser, color & 15};
}

const FillPattern& GraphicsKernel::CurrentFillPattern() const {
    if (fill_.pattern == FillStyle::kUser) return userFill_;
    return kStandardFills[fill_.pattern];
}

void GraphicsKernel::FillRow(std::int64_t y, std::int64_t x1, std::int64_t x2, const Rect& clip) {
    if (y < clip.y1 || y > clip.y2) return;
    x1 = std::max(x1, clip.x1);
    x2 = std::min(x2, clip.x2);
    if (x1 > x2) return;
    const std::uint8_t bits = CurrentFillPattern()[y & 7];
    const std::uint8_t ink = static_cast<std::uint8_t>(fill_.color);
    std::uint8_t* row = &frame_.pixels[y * GraphicsFrame::kWidth];
    if (bits == 0xFF || bits == 0x00) {
        std::fill(row + x1, row + x2 + 1, bits ? ink : std::uint8_t{0});
        return;
    }
    for (std::int64_t x = x1; x <= x2; ++x) {
        row[x] = (bits & (0x80 >> (x & 7))) ? ink : 0;
    }
}

void GraphicsKernel::FillRect(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    const Rect clip = ClipRect();
    y1 = std::max(y1, clip.y1);
    y2 = std::min(y2, clip.y2);
    for (std::int64_t y = y1; y <= y2; ++y)
        FillRow(y, x1, x2, clip);
}

void GraphicsKernel::bar(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    FillRect(AbsX(left), AbsY(top), AbsX(right), AbsY(bottom));
}

// Scan lines through the pixel centres; a row meets an edge when it lies in
// the edge's half-open y range, so shared vertices count once.
void GraphicsKernel::fillpoly(std::span<const PointType> points) {
    const std::size_t n = points.size();
    if (n == 0) return;
    const Rect clip = ClipRect();
    std::int64_t minY = AbsY(points[0].y);
    std::int64_t maxY = minY;
    for (const PointType& p : points) {
        minY = std::min(minY, AbsY(p.y));
        maxY = std::max(maxY, AbsY(p.y));
    }
    std::array<double, kSmallPolygon> smallBuffer;
    std::vector<double> largeBuffer;
    double* crossings = smallBuffer.data();
    if (n > kSmallPolygon) {
        largeBuffer.resize(n);
        crossings = largeBuffer.data();
    }
    for (std::int64_t y = std::max(minY, clip.y1); y <= std::min(maxY, clip.y2); ++y) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const PointType& a = points[i];
            const PointType& b = points[(i + 1) % n];
            const std::int64_t ya = AbsY(a.y);
            const std::int64_t yb = AbsY(b.y);
            if (ya == yb || y < std::min(ya, yb) || y >= std::max(ya, yb)) continue;
            const double xa = static_cast<double>(AbsX(a.x));
            const double xb = static_cast<double>(AbsX(b.x));
            crossings[count++] =
                xa + static_cast<double>(y - ya) * (xb - xa) / static_cast<double>(yb - ya);
        }
        std::sort(crossings, crossings + count);
        for (std::size_t k = 0; k + 1 < count; k += 2) {
            FillRow(y, static_cast<std::int64_t>(std::ceil(crossings[k])),
                    static_cast<std::int64_t>(std::floor(crossings[k + 1])), clip);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const PointType& a = points[i];
        const PointType& b = points[(i + 1) % n];
        line(a.x, a.y, b.x, b.y);
    }
}

void GraphicsKernel::MarkRun(int y, int x1, int x2) {
    std::uint64_t* row = &fillArea_[y * kWordsPerRow];
    for (int word = x1 >> 6; word <= x2 >> 6; ++word) {
        const int from = std::max(x1 - word * 64, 0);
        const int to = std::min(x2 - word * 64, 63);
        const std::uint64_t upTo =
            to == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (to + 1)) - 1;
        row[word] |= upTo & ~((std::uint64_t{1} << from) - 1);
    }
}

// Two passes: first find the whole area from the colours as they are, one
// bit per pixel, then paint it. Painting as we went would let a pattern in
// the border colour wall off parts of the area, and an area already in the
// fill colour would never stop being refilled; finding first avoids both.
void GraphicsKernel::floodfill(int x, int y, int border) {
    const Rect clip = ClipRect();
    const std::int64_t seedX = AbsX(x);
    const std::int64_t seedY = AbsY(y);
    if (seedX < clip.x1 || seedX > clip.x2 || seedY < clip.y1 || seedY > clip.y2) return;
    const std::uint8_t wall = static_cast<std::uint8_t>(border & 15);
    constexpr int kWidth = GraphicsFrame::kWidth;
    auto found = [this](int px, int py) {
        return (fillArea_[py * kWordsPerRow + (px >> 6)] >> (px & 63)) & 1;
    };
    auto open = [&](int px, int py) {
        return frame_.pixels[py * kWidth + px] != wall && !found(px, py);
    };
    if (!open(static_cast<int>(seedX), static_cast<int>(seedY))) return;

    const int left = static_cast<int>(clip.x1), right = static_cast<int>(clip.x2);
    const int top = static_cast<int>(clip.y1), bottom = static_cast<int>(clip.y2);
    int firstRow = static_cast<int>(seedY), lastRow = firstRow;
    int firstColumn = static_cast<int>(seedX), lastColumn = firstColumn;
    // Each entry: look along row y over the run [x1, x2] found in row y - dy.
    // Only the parts of a new run that reach past that run need a look back.
    fillStack_.clear();
    auto push = [&](int row, int x1, int x2, int dy) {
        if (row >= top && row <= bottom) fillStack_.push_back(Span{row, x1, x2, dy});
    };
    const int sx = static_cast<int>(seedX), sy = static_cast<int>(seedY);
    push(sy, sx, sx, 1);
    push(sy - 1, sx, sx, -1);
    while (!fillStack_.empty()) {
        const Span span = fillStack_.back();
        fillStack_.pop_back();
        for (int px = span.x1; px <= span.x2; ++px) {
            if (!open(px, span.y)) continue;
            int runStart = px;
            while (runStart > left && open(runStart - 1, span.y))
                --runStart;
            int runEnd = px;
            while (runEnd < right && open(runEnd + 1, span.y))
                ++runEnd;
            MarkRun(span.y, runStart, runEnd);
            firstRow = std::min(firstRow, span.y);
            lastRow = std::max(lastRow, span.y);
            firstColumn = std::min(firstColumn, runStart);
            lastColumn = std::max(lastColumn, runEnd);
            push(span.y + span.dy, runStart, runEnd, span.dy);
            if (runStart < span.x1) push(span.y - span.dy, runStart, span.x1 - 1, -span.dy);
            if (runEnd > span.x2) push(span.y - span.dy, span.x2 + 1, runEnd, -span.dy);
            px = runEnd + 1;
        }
    }

    const FillPattern& pattern = CurrentFillPattern();
    const std::uint8_t ink = static_cast<std::uint8_t>(fill_.color);
    // Each row of the pattern over 64 pixels; patterns repeat every 8.
    std::array<std::array<std::uint8_t, 64>, 8> looks;
    for (int r = 0; r < 8; ++r) {
        for (int i = 0; i < 64; ++i)
            looks[r][i] = (pattern[r] & (0x80 >> (i & 7))) ? ink : 0;
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        const std::array<std::uint8_t, 64>& look = looks[row & 7];
        std::uint8_t* out = &frame_.pixels[row * kWidth];
        for (int word = firstColumn >> 6; word <= lastColumn >> 6; ++word) {
            std::uint64_t& area = fillArea_[row * kWordsPerRow + word];
            std::uint8_t* block = out + word * 64;
            if (area == ~std::uint64_t{0}) {
                std::copy(look.begin(), look.end(), block);
                area = 0;
            }
            while (area != 0) {
                const int bit = std::countr_zero(area);
                block[bit] = look[bit];
                area &= area - 1;
            }
        }
    }
}

}  // namespace charvo
