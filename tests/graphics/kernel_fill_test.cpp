// Fill patterns, bar, bar3d, fillpoly and floodfill, checked by pixels.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "graphics/kernel_test_support.h"

namespace charvo::test {
namespace {

using KernelFillTest = KernelTest;

constexpr FillPattern kChecker = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

bool PatternBit(const FillPattern& p, int x, int y) {
    return (p[y & 7] >> (7 - (x & 7))) & 1;
}

TEST_F(KernelFillTest, BarFillsItsCornersInclusiveWithoutOutline) {
    g.setcolor(12);
    g.setfillstyle(FillStyle::kSolid, 9);
    g.bar(30, 40, 10, 20);
    EXPECT_EQ(Ink(), (InkBox{10, 20, 30, 40}));
    EXPECT_EQ(Count(9), 21 * 21);
    EXPECT_EQ(Count(12), 0);
}

// Patterns belong to the screen, not to the shape: two bars side by side,
// one through an offset view port, continue one pattern seamlessly.
TEST_F(KernelFillTest, PatternsAreAlignedToTheScreen) {
    for (int pattern = FillStyle::kEmpty; pattern <= FillStyle::kCloseDot; ++pattern) {
        g.setviewport(0, 0, 639, 349, true);
        g.setfillstyle(FillStyle::kSolid, 1);
        g.bar(0, 0, 100, 100);
        g.setfillstyle(pattern, 10);
        g.bar(3, 5, 20, 30);
        g.setviewport(21, 2, 100, 100, true);
        g.bar(0, 3, 20, 28);  // screen x 21..41, y 5..30
        const FillPattern& bits = StandardFillPattern(pattern);
        for (int y = 5; y <= 30; ++y) {
            for (int x = 3; x <= 41; ++x) {
                ASSERT_EQ(Pixel(x, y), PatternBit(bits, x, y) ? 10 : 0)
                    << "pattern " << pattern << " at " << x << "," << y;
            }
        }
    }
}

// The twelve standard patterns, bit for bit as the classic interface has them.
TEST_F(KernelFillTest, StandardPatternsAreTheClassicBitmaps) {
    const FillPattern classic[12] = {
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
        {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // lines
        {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
        {0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1, 0x83},  // slashes
        {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // backslashes
        {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // light backslashes
        {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
        {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross-hatch
        {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleave
        {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
        {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
    };
    for (int pattern = 0; pattern < 12; ++pattern)
        EXPECT_EQ(StandardFillPattern(pattern), classic[pattern]) << "pattern " << pattern;
}

// What each standard pattern must look like.
TEST_F(KernelFillTest, StandardPatternsHaveTheirShapes) {
    auto on = [](int pattern, int x, int y) {
        return PatternBit(StandardFillPattern(pattern), x, y);
    };
    auto inRow = [](int pattern, int y) {
        int n = 0;
        for (int x = 0; x < 8; ++x)
            n += PatternBit(StandardFillPattern(pattern), x, y);
        return n;
    };
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(inRow(FillStyle::kEmpty, y), 0);
        EXPECT_EQ(inRow(FillStyle::kSolid, y), 8);
        EXPECT_TRUE(inRow(FillStyle::kLine, y) == 0 || inRow(FillStyle::kLine, y) == 8);
        EXPECT_EQ(inRow(FillStyle::kLtSlash, y), 1);
        EXPECT_EQ(inRow(FillStyle::kLtBkSlash, y), 4);  // two lines a row, one of dots
        EXPECT_EQ(inRow(FillStyle::kSlash, y), 3);
        EXPECT_EQ(inRow(FillStyle::kBkSlash, y), 4);
        for (int x = 0; x < 8; ++x) {
            // Slashes run from lower left to upper right, backslashes the other way.
            for (int p : {FillStyle::kLtSlash, FillStyle::kSlash}) {
                EXPECT_EQ(on(p, x, y), on(p, x + 7, y + 1)) << p;
            }
            for (int p : {FillStyle::kLtBkSlash, FillStyle::kBkSlash}) {
                EXPECT_EQ(on(p, x, y), on(p, x + 1, y + 1)) << p;
            }
            // The cross-hatch is its own mirror image.
            EXPECT_EQ(on(FillStyle::kXHatch, x, y), on(FillStyle::kXHatch, 7 - x, y));
        }
    }
    int lines = 0;
    for (int y = 0; y < 8; ++y)
        lines += inRow(FillStyle::kLine, y) == 8;
    EXPECT_EQ(lines, 4);
    // The hatch has a full row and a full column every four pixels; the
    // cross-hatch is the two diagonals; the dots are sparse, the wide ones sparser.
    EXPECT_EQ(inRow(FillStyle::kHatch, 0), 8);
    EXPECT_EQ(inRow(FillStyle::kHatch, 4), 8);
    for (int y = 0; y < 8; ++y) {
        EXPECT_TRUE(on(FillStyle::kHatch, 0, y));
        EXPECT_TRUE(on(FillStyle::kHatch, 4, y));
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(on(FillStyle::kXHatch, x, y), x == y || x == 7 - y) << x << "," << y;
    }
    auto density = [&](int p) {
        int n = 0;
        for (int y = 0; y < 8; ++y)
            n += inRow(p, y);
        return n;
    };
    EXPECT_LT(density(FillStyle::kWideDot), density(FillStyle::kCloseDot));
    EXPECT_LT(density(FillStyle::kCloseDot), density(FillStyle::kHatch));
    EXPECT_EQ(density(FillStyle::kInterleave), 32);
}

TEST_F(KernelFillTest, UserPatternFillsAndStaysForStyleTwelve) {
    const FillPattern arrows = {0x18, 0x3C, 0x7E, 0xFF, 0x18, 0x18, 0x18, 0x00};
    g.setfillpattern(arrows, 13);
    EXPECT_EQ(g.getfillsettings().pattern, FillStyle::kUser);
    g.setfillstyle(FillStyle::kSolid, 2);
    g.setfillstyle(FillStyle::kUser, 5);
    EXPECT_EQ(g.getfillpattern(), arrows);
    g.bar(0, 0, 15, 15);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(Pixel(x, y), PatternBit(arrows, x, y) ? 5 : 0);
    }
}

TEST_F(KernelFillTest, Bar3dFillsTheFrontAndOutlinesTheDepthFaces) {
    g.setcolor(14);
    g.setfillstyle(FillStyle::kSolid, 4);
    g.bar3d(100, 200, 140, 100, 10, true);  // bottom and top swapped
    // Front face: filled inside, outlined in the current colour.
    EXPECT_EQ(Pixel(120, 150), 4);
    for (int x = 100; x <= 140; ++x) {
        EXPECT_EQ(Pixel(x, 100), 14);
        EXPECT_EQ(Pixel(x, 200), 14);
    }
    for (int y = 100; y <= 200; ++y) {
        EXPECT_EQ(Pixel(100, y), 14);
        EXPECT_EQ(Pixel(140, y), 14);
    }
    // Depth to the upper right: the side and top edges.
    EXPECT_EQ(Pixel(145, 195), 14);  // bottom right diagonal
    EXPECT_EQ(Pixel(150, 190), 14);
    for (int y = 90; y <= 190; ++y)
        EXPECT_EQ(Pixel(150, y), 14) << y;
    for (int x = 110; x <= 150; ++x)
        EXPECT_EQ(Pixel(x, 90), 14) << x;
    EXPECT_EQ(Pixel(105, 95), 14);  // top left diagonal
    EXPECT_EQ(Pixel(145, 95), 14);  // top right diagonal
    // The depth faces stay unfilled.
    EXPECT_EQ(Pixel(145, 150), 0);
    EXPECT_EQ(Pixel(125, 95), 0);
    EXPECT_EQ(Ink(), (InkBox{100, 90, 150, 200}));
}

TEST_F(KernelFillTest, Bar3dWithoutTopLeavesTheTopOpen) {
    g.setcolor(14);
    g.setfillstyle(FillStyle::kSolid, 4);
    g.bar3d(100, 100, 140, 200, 10, false);
    for (int x = 110; x < 150; ++x)
        EXPECT_EQ(Pixel(x, 90), 0) << x;
    EXPECT_EQ(Pixel(105, 95), 0);
    EXPECT_EQ(Pixel(150, 90), 14);  // the side's back edge still reaches up
    EXPECT_EQ(Pixel(150, 190), 14);
}

TEST_F(KernelFillTest, Bar3dFacesTakeThePatternedFloodFillsOfTheCharts) {
    // As the bar renderers do: a 3D bar outlined in its colour, then its
    // top and side faces flood-filled with a checkerboard in that colour.
    g.setcolor(12);
    g.setfillstyle(FillStyle::kSolid, 12);
    g.bar3d(200, 150, 230, 300, 8, true);
    g.setfillpattern(kChecker, 12);
    g.floodfill(229, 148, 12);
    g.floodfill(231, 151, 12);
    for (int y = 143; y < 150; ++y) {
        for (int x = 200; x < 240; ++x) {
            // Inside the top face (strictly between its edges) the checkerboard.
            const bool inside = x > 200 + (150 - y) && x < 230 + (150 - y);
            if (inside) {
                EXPECT_EQ(Pixel(x, y), PatternBit(kChecker, x, y) ? 12 : 0) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(Pixel(235, 200), PatternBit(kChecker, 235, 200) ? 12 : 0);
    EXPECT_EQ(Ink(), (InkBox{200, 142, 238, 300}));
}

TEST_F(KernelFillTest, FloodFillWithAPatternInTheBorderColourStaysInside) {
    g.setcolor(4);
    g.rectangle(10, 10, 60, 40);
    g.rectangle(100, 10, 150, 40);  // a second box that must stay empty
    g.putpixel(30, 25, 7);          // other colours inside are painted over
    g.setfillpattern(kChecker, 4);
    g.floodfill(20, 20, 4);
    for (int y = 11; y < 40; ++y) {
        for (int x = 11; x < 60; ++x) {
            ASSERT_EQ(Pixel(x, y), PatternBit(kChecker, x, y) ? 4 : 0) << x << "," << y;
        }
    }
    EXPECT_EQ(Pixel(125, 25), 0);
    EXPECT_EQ(Pixel(5, 5), 0);
    EXPECT_EQ(Ink(), (InkBox{10, 10, 150, 40}));
}

TEST_F(KernelFillTest, FloodFillOfAnAreaAlreadyInTheFillColourEnds) {
    g.setfillstyle(FillStyle::kSolid, 2);
    g.bar(0, 0, 639, 349);
    g.setcolor(4);
    g.rectangle(200, 100, 300, 200);
    g.setfillstyle(FillStyle::kSolid, 2);
    g.floodfill(250, 150, 4);  // everything is 2 already
    g.setfillstyle(FillStyle::kHatch, 9);
    g.floodfill(5, 5, 4);  // outside the box, up to the screen's edge
    EXPECT_EQ(Pixel(250, 150), 2);
    EXPECT_EQ(Pixel(0, 0), 9);
    EXPECT_EQ(Pixel(639, 349),
              PatternBit(StandardFillPattern(FillStyle::kHatch), 639, 349) ? 9 : 0);
    EXPECT_EQ(Pixel(200, 150), 4);
}

TEST_F(KernelFillTest, FloodFillDoesNotSlipThroughDiagonalBorders) {
    g.setcolor(3);
    const PointType diamond[] = {{100, 50}, {150, 100}, {100, 150}, {50, 100}};
    g.drawpoly(diamond);
    g.line(50, 100, 100, 50);
    g.setfillstyle(FillStyle::kSolid, 6);
    g.floodfill(100, 100, 3);
    EXPECT_EQ(Ink(6), (InkBox{51, 51, 149, 149}));
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (std::abs(x - 100) + std::abs(y - 100) > 50) {
                ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;
            }
        }
    }
}

TEST_F(KernelFillTest, FloodFillStopsAtTheClippedViewPort) {
    g.setviewport(100, 100, 199, 149, true);
    g.setfillstyle(FillStyle::kSolid, 5);
    g.floodfill(10, 10, 15);
    EXPECT_EQ(Ink(5), (InkBox{100, 100, 199, 149}));
    EXPECT_EQ(Count(5), 100 * 50);
    g.setfillstyle(FillStyle::kSolid, 6);
    g.floodfill(-5, 10, 15);  // a seed outside the view port fills nothing
    g.setcolor(15);
    g.putpixel(50, 20, 15);
    g.floodfill(50, 20, 15);  // nor does a seed on the border colour
    EXPECT_EQ(Count(6), 0);
}

TEST_F(KernelFillTest, FillpolyFillsInsideAndOutlines) {
    g.setcolor(15);
    g.setfillstyle(FillStyle::kSolid, 1);
    const PointType ribbon[] = {{100, 200}, {200, 200}, {220, 180}, {120, 180}};
    g.fillpoly(ribbon);
    EXPECT_EQ(Ink(), (InkBox{100, 180, 220, 200}));
    EXPECT_EQ(Pixel(160, 190), 1);
    EXPECT_EQ(Pixel(150, 200), 15);
    EXPECT_EQ(Pixel(170, 180), 15);
    EXPECT_EQ(Pixel(101, 182), 0);  // left of the slanted edge
    EXPECT_EQ(Pixel(219, 198), 0);  // right of the other one
    // A concave polygon: the notch of the U stays empty.
    g.cleardevice();
    const PointType u[] = {{300, 100}, {310, 100}, {310, 140}, {340, 140},
                           {340, 100}, {350, 100}, {350, 150}, {300, 150}};
    g.fillpoly(u);
    EXPECT_EQ(Pixel(305, 120), 1);
    EXPECT_EQ(Pixel(345, 120), 1);
    EXPECT_EQ(Pixel(325, 145), 1);
    EXPECT_EQ(Pixel(325, 120), 0);
}

// A small deterministic generator, so every run checks the same shapes.
struct Lcg {
    std::uint64_t state;
    int Next(int lo, int hi) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return lo + static_cast<int>((state >> 33) % static_cast<std::uint64_t>(hi - lo + 1));
    }
};

__extension__ typedef __int128 Wide;

// The even-odd fill by its definition, on the screen: on each row through
// the pixel centres, the edges whose half-open y range holds the row cross
// it at exact fractions, filled in pairs from the first pixel at or right
// of one crossing to the last at or left of the next.
void ReferenceFill(GraphicsKernel& k, const std::vector<PointType>& screen, const FillPattern& p,
                   int color, int left, int top, int right, int bottom) {
    struct Crossing {
        std::int64_t num, den;  // den > 0
    };
    auto floorDiv = [](std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); };
    const std::size_t n = screen.size();
    for (int y = top; y <= bottom; ++y) {
        std::vector<Crossing> xs;
        for (std::size_t i = 0; i < n; ++i) {
            const PointType a = screen[i], b = screen[(i + 1) % n];
            if (a.y == b.y || y < std::min(a.y, b.y) || y >= std::max(a.y, b.y)) continue;
            std::int64_t den = std::int64_t{b.y} - a.y;
            std::int64_t num = std::int64_t{a.x} * den + (std::int64_t{y} - a.y) * (b.x - a.x);
            if (den < 0) num = -num, den = -den;
            xs.push_back(Crossing{num, den});
        }
        std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) {
            return Wide{a.num} * b.den < Wide{b.num} * a.den;
        });
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            const std::int64_t from = -floorDiv(-xs[i].num, xs[i].den);
            const std::int64_t to = floorDiv(xs[i + 1].num, xs[i + 1].den);
            for (std::int64_t x = std::max<std::int64_t>(from, left);
                 x <= std::min<std::int64_t>(to, right); ++x) {
                const int px = static_cast<int>(x);
                k.putpixel(px, y, PatternBit(p, px, y) ? color : 0);
            }
        }
    }
}

// Random polygons, self-intersecting and degenerate ones among them (and
// narrow ones, whose rows are a pixel or three), against the definition,
// clipped to a view port; one polygon reaches millions of pixels out.
TEST_F(KernelFillTest, FillpolyMatchesTheEvenOddDefinition) {
    constexpr FillPattern kSkewed = {0x81, 0x42, 0x24, 0x18, 0xF0, 0x0F, 0xAA, 0x33};
    const int vl = 37, vt = 21, vr = 610, vb = 330;
    auto expected = std::make_unique<GraphicsKernel>();
    Lcg rng{12345};
    std::vector<std::vector<PointType>> shapes = {
        {{300, 40}, {360, 230}, {200, 110}, {400, 110}, {240, 230}},  // a star
        {{50, 50}, {150, 150}, {150, 50}, {50, 150}},                 // a bow tie
        {{10, 10}, {10, 10}, {90, 60}, {90, 60}, {10, 10}},           // repeated vertices
        {{0, 0}, {100, 50}, {200, 100}},                              // collinear
        {{-2000000, -2000000}, {2000300, 2000300}, {2000300, -2000000}},
    };
    for (int i = 0; i < 150; ++i) {
        std::vector<PointType> pts;
        const int n = rng.Next(3, 9);
        pts.reserve(n);
        const int cx = rng.Next(-40, 660), cy = rng.Next(-40, 380);
        const int spread = i % 3 == 0 ? 3 : rng.Next(10, 300);
        for (int k = 0; k < n; ++k)
            pts.push_back({cx + rng.Next(-spread, spread), cy + rng.Next(-spread * 2, spread * 2)});
        shapes.push_back(pts);
    }
    for (const auto& shape : shapes) {
        int driver = GraphDriver::kEga, mode = GraphDriver::kEgaHiMode;
        expected->initgraph(driver, mode, "");
        g.setviewport(0, 0, 639, 349, true);
        g.cleardevice();
        std::vector<PointType> screen;
        screen.reserve(shape.size());
        for (const PointType& p : shape)
            screen.push_back({p.x + vl, p.y + vt});
        ReferenceFill(*expected, screen, kSkewed, 6, vl, vt, vr, vb);
        expected->setviewport(vl, vt, vr, vb, true);
        expected->setcolor(14);
        for (std::size_t k = 0; k < shape.size(); ++k) {
            const PointType& a = shape[k];
            const PointType& b = shape[(k + 1) % shape.size()];
            expected->line(a.x, a.y, b.x, b.y);
        }
        g.setviewport(vl, vt, vr, vb, true);
        g.setcolor(14);
        g.setfillpattern(kSkewed, 6);
        g.fillpoly(shape);
        ASSERT_EQ(g.frame().pixels, expected->frame().pixels)
            << "polygon from " << shape[0].x << "," << shape[0].y << " of " << shape.size();
    }
}

// Walls of random noise, some of them on the 64-pixel words the fill keeps
// its area in, make areas of every shape: the fill must find exactly the
// 4-connected area of the seed that a plain search finds.
TEST_F(KernelFillTest, FloodFillFindsTheAreaAPlainSearchFinds) {
    struct Case {
        int density;  // percent of wall pixels
        int left, top, right, bottom;
        bool clip;
    };
    const Case cases[] = {{5, 0, 0, 639, 349, true},
                          {30, 0, 0, 639, 349, true},
                          {42, 60, 30, 500, 300, true},
                          {20, 63, 10, 129, 200, true},
                          {45, 1, 1, 638, 348, false}};
    Lcg rng{777};
    for (const Case& c : cases) {
        g.setviewport(0, 0, 639, 349, true);
        g.cleardevice();
        for (int y = 0; y < 350; ++y) {
            for (int x = 0; x < 640; ++x) {
                const bool wordEdge = (x & 63) == 0 || (x & 63) == 63;
                if (rng.Next(0, 99) < c.density + (wordEdge ? 20 : 0)) {
                    g.putpixel(x, y, 9);
                } else if (rng.Next(0, 9) == 0) {
                    g.putpixel(x, y, rng.Next(1, 8));  // other colours are no walls
                }
            }
        }
        const int sx = (c.left + c.right) / 2, sy = (c.top + c.bottom) / 2;
        g.putpixel(sx, sy, 0);
        // The plain search over the frame as it is before the fill.
        const GraphicsFrame before = g.frame();
        const int x1 = c.clip ? c.left : 0, x2 = c.clip ? c.right : 639;
        const int y1 = c.clip ? c.top : 0, y2 = c.clip ? c.bottom : 349;
        std::vector<bool> area(640 * 350, false);
        std::vector<std::pair<int, int>> todo = {{sx, sy}};
        area[sy * 640 + sx] = true;
        while (!todo.empty()) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            const int dxs[] = {1, -1, 0, 0}, dys[] = {0, 0, 1, -1};
            for (int d = 0; d < 4; ++d) {
                const int nx = x + dxs[d], ny = y + dys[d];
                if (nx < x1 || nx > x2 || ny < y1 || ny > y2) continue;
                if (area[ny * 640 + nx] || before.At(nx, ny) == 9) continue;
                area[ny * 640 + nx] = true;
                todo.push_back({nx, ny});
            }
        }
        g.setviewport(c.left, c.top, c.right, c.bottom, c.clip);
        g.setfillpattern(kChecker, 12);
        g.floodfill(sx - c.left, sy - c.top, 9);
        int filled = 0;
        for (int y = 0; y < 350; ++y) {
            for (int x = 0; x < 640; ++x) {
                const int want =
                    area[y * 640 + x] ? (PatternBit(kChecker, x, y) ? 12 : 0) : before.At(x, y);
                ASSERT_EQ(Pixel(x, y), want) << "density " << c.density << " at " << x << "," << y;
                filled += area[y * 640 + x];
            }
        }
        EXPECT_GT(filled, 1) << "density " << c.density;
    }
}

}  // namespace
}  // namespace charvo::test
