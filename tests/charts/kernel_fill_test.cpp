// Fill patterns, bar, bar3d, fillpoly and floodfill, checked by pixels.
#include "kernel_test_support.h"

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
        EXPECT_EQ(inRow(FillStyle::kLtBkSlash, y), 1);
        EXPECT_EQ(inRow(FillStyle::kSlash, y), 3);
        EXPECT_EQ(inRow(FillStyle::kBkSlash, y), 3);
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
    // The grid has full rows and full columns; the dots are sparse, the wide ones sparser.
    EXPECT_EQ(inRow(FillStyle::kHatch, 0), 8);
    for (int y = 0; y < 8; ++y)
        EXPECT_TRUE(on(FillStyle::kHatch, 0, y));
    auto density = [&](int p) {
        int n = 0;
        for (int y = 0; y < 8; ++y)
            n += inRow(p, y);
        return n;
    };
    EXPECT_LT(density(FillStyle::kWideDot), density(FillStyle::kCloseDot));
    EXPECT_LT(density(FillStyle::kCloseDot), density(FillStyle::kHatch));
    EXPECT_EQ(density(FillStyle::kInterleave), 32);
    EXPECT_GT(density(FillStyle::kXHatch), density(FillStyle::kHatch));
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

}  // namespace
}  // namespace charvo::test
