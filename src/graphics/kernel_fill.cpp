// Fill patterns and the filling operations: bar and floodfill. The polygon
// fill is in kernel_polygon.cpp.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "graphics/display_list.h"
#include "graphics/graphics_kernel.h"
#include "graphics/paint_run.h"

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
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // thick backslashes
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // light hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // heavy cross-hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleaved
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
}};

// 0x80 in each byte of w that is zero, and nothing else: no borrow runs
// from one byte into the next.
std::uint64_t ZeroBytes(std::uint64_t w) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((w & kLow7) + kLow7) | w | kLow7);
}

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// The last x of from..right before the first pixel of colour `wall` right
// of `from`; 8 pixels at a time where the byte order allows.
int LastBeforeWallRight(const std::uint8_t* row, int from, int right, std::uint8_t wall) {
    int x = from + 1;
    if constexpr (kLittleEndian) {
        const std::uint64_t walls = 0x0101010101010101ull * wall;
        for (; x + 7 <= right; x += 8) {
            std::uint64_t w;
            std::memcpy(&w, row + x, sizeof w);
            const std::uint64_t hits = ZeroBytes(w ^ walls);
            if (hits != 0) return x + std::countr_zero(hits) / 8 - 1;
        }
    }
    for (; x <= right; ++x) {
        if (row[x] == wall) return x - 1;
    }
    return right;
}

// The same leftwards: the first x of left..from after the last wall pixel.
int FirstAfterWallLeft(const std::uint8_t* row, int from, int left, std::uint8_t wall) {
    int x = from - 1;
    if constexpr (kLittleEndian) {
        const std::uint64_t walls = 0x0101010101010101ull * wall;
        for (; x - 7 >= left; x -= 8) {
            std::uint64_t w;
            std::memcpy(&w, row + x - 7, sizeof w);
            const std::uint64_t hits = ZeroBytes(w ^ walls);
            if (hits != 0) return x - 7 + (63 - std::countl_zero(hits)) / 8 + 1;
        }
    }
    for (; x >= left; --x) {
        if (row[x] == wall) return x + 1;
    }
    return left;
}

}  // namespace

const FillPattern& StandardFillPattern(int pattern) {
    return kStandardFills[std::clamp(pattern, 0, 11)];
}

void GraphicsKernel::setfillstyle(int pattern, int color) {
    const Call call(*this, DrawCall::SetFillStyle, {pattern, color});
    if (pattern < FillStyle::kEmpty || pattern > FillStyle::kUser) {
        SetError(GraphResult::kError);
        return;
    }
    fill_ = FillSettingsType{pattern, color & 15};
}

void GraphicsKernel::setfillpattern(const FillPattern& upattern, int color) {
    const Call call(*this, DrawCall::SetFillPattern, {color});
    if (call.op != nullptr) call.op->pattern = upattern;
    userFill_ = upattern;
    fill_ = FillSettingsType{FillStyle::kUser, color & 15};
}

const FillPattern& GraphicsKernel::CurrentFillPattern() const {
    if (fill_.pattern == FillStyle::kUser) return userFill_;
    return kStandardFills[fill_.pattern];
}

GraphicsKernel::FillLook GraphicsKernel::CurrentFillLook() const {
    const FillPattern& pattern = CurrentFillPattern();
    const std::uint8_t ink = static_cast<std::uint8_t>(fill_.color);
    FillLook look;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c)
            look.rows[r][c] = look.rows[r][c + 8] = (pattern[r] & (0x80 >> c)) ? ink : 0;
        look.even[r] = pattern[r] == 0x00 || pattern[r] == 0xFF || ink == 0;
    }
    return look;
}

void GraphicsKernel::FillRow(std::int64_t y, std::int64_t x1, std::int64_t x2, const Rect& clip,
                             const FillLook& look) {
    if (y < clip.y1 || y > clip.y2) return;
    x1 = std::max(x1, clip.x1);
    x2 = std::min(x2, clip.x2);
    if (x1 > x2) return;
    PaintRun(&frame_.pixels[y * GraphicsFrame::kWidth], x1, x2, look.rows[y & 7].data(),
             look.even[y & 7]);
}

void GraphicsKernel::FillRect(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    const Rect clip = ClipRect();
    y1 = std::max(y1, clip.y1);
    y2 = std::min(y2, clip.y2);
    x1 = std::max(x1, clip.x1);
    x2 = std::min(x2, clip.x2);
    if (x1 > x2) return;
    const FillLook look = CurrentFillLook();
    for (std::int64_t y = y1; y <= y2; ++y) {
        PaintRun(&frame_.pixels[y * GraphicsFrame::kWidth], x1, x2, look.rows[y & 7].data(),
                 look.even[y & 7]);
    }
}

void GraphicsKernel::bar(int left, int top, int right, int bottom) {
    const Call call(*this, DrawCall::Bar, {left, top, right, bottom});
    if (call.skip) return;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    FillRect(AbsX(left), AbsY(top), AbsX(right), AbsY(bottom));
}

// The first x from px on whose bit in the row's area is clear (the row's
// width when there is none).
int GraphicsKernel::NextUnfound(const std::uint64_t* area, int px) {
    int word = px >> 6;
    const std::uint64_t open = ~area[word] >> (px & 63);
    if (open != 0) return px + std::countr_zero(open);
    for (++word; word < kWordsPerRow; ++word) {
        if (~area[word] != 0) return word * 64 + std::countr_zero(~area[word]);
    }
    return GraphicsFrame::kWidth;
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
    const Call call(*this, DrawCall::FloodFill, {x, y, border});
    if (call.skip) return;
    const Rect clip = ClipRect();
    const std::int64_t seedX = AbsX(x);
    const std::int64_t seedY = AbsY(y);
    if (seedX < clip.x1 || seedX > clip.x2 || seedY < clip.y1 || seedY > clip.y2) return;
    const std::uint8_t wall = static_cast<std::uint8_t>(border & 15);
    constexpr int kWidth = GraphicsFrame::kWidth;
    // The found area is empty between fills: only the seed's colour counts.
    if (frame_.pixels[seedY * kWidth + seedX] == wall) return;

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
    // The area found so far in a row is always a set of whole stretches
    // between wall pixels (and the clip's sides): a run started on an open
    // pixel grows to the walls without meeting found pixels, and a found
    // pixel can be skipped with the rest of its stretch.
    while (!fillStack_.empty()) {
        const Span span = fillStack_.back();
        fillStack_.pop_back();
        const std::uint8_t* pixels = &frame_.pixels[span.y * kWidth];
        const std::uint64_t* area = &fillArea_[span.y * kWordsPerRow];
        for (int px = span.x1; px <= span.x2;) {
            if (pixels[px] == wall) {
                ++px;
                continue;
            }
            if ((area[px >> 6] >> (px & 63)) & 1) {
                px = NextUnfound(area, px);
                continue;
            }
            const int runStart = FirstAfterWallLeft(pixels, px, left, wall);
            const int runEnd = LastBeforeWallRight(pixels, px, right, wall);
            MarkRun(span.y, runStart, runEnd);
            firstRow = std::min(firstRow, span.y);
            lastRow = std::max(lastRow, span.y);
            firstColumn = std::min(firstColumn, runStart);
            lastColumn = std::max(lastColumn, runEnd);
            push(span.y + span.dy, runStart, runEnd, span.dy);
            if (runStart < span.x1) push(span.y - span.dy, runStart, span.x1 - 1, -span.dy);
            if (runEnd > span.x2) push(span.y - span.dy, span.x2 + 1, runEnd, -span.dy);
            px = runEnd + 2;  // runEnd + 1 is a wall or past the clip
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
