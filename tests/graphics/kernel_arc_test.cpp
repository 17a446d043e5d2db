// Pie slices, ellipses and arcs, checked by pixels.
#include <algorithm>
#include <cmath>
#include <memory>

#include "graphics/kernel_test_support.h"

namespace charvo::test {
namespace {

using KernelArcTest = KernelTest;

constexpr int kCx = 320, kCy = 175;

TEST_F(KernelArcTest, WholePieIsAnEllipseScaledByTheAspectRatio) {
    g.setcolor(15);
    g.setfillstyle(FillStyle::kSolid, 4);
    g.pieslice(kCx, kCy, 0, 360, 100);
    const int yr = 100 * 7750 / 10000;  // 77
    EXPECT_EQ(Ink(), (InkBox{kCx - 100, kCy - yr, kCx + 100, kCy + yr}));
    EXPECT_EQ(Pixel(kCx, kCy), 4);
    EXPECT_EQ(Pixel(kCx + 100, kCy), 15);
    EXPECT_EQ(Pixel(kCx, kCy - yr), 15);
    EXPECT_EQ(Pixel(kCx + 60, kCy), 4);  // no radius line in a whole pie
    // Roughly the area of the ellipse, all of it filled or rim.
    const double area = 3.14159265 * 100 * yr;
    EXPECT_NEAR(Count(4) + Count(15), area, area * 0.03);
}

TEST_F(KernelArcTest, SliceCoversOnlyItsAngles) {
    struct Case {
        int start, end;
        bool upperRight, upperLeft, lowerLeft, lowerRight;
    };
    const Case cases[] = {
        {0, 90, true, false, false, false},
        {90, 180, false, true, false, false},
        {180, 270, false, false, true, false},
        {0, 270, true, true, true, false},
        {300, 60, true, false, false, true},  // wraps past 360
        {-90, 0, false, false, false, true},
        {150, 420, true, false, true, true},  // 270 degrees from 150
    };
    for (const Case& c : cases) {
        g.cleardevice();
        g.setcolor(15);
        g.setfillstyle(FillStyle::kSolid, 2);
        g.pieslice(kCx, kCy, c.start, c.end, 80);
        // Points well inside each quadrant, on its diagonal.
        EXPECT_EQ(Pixel(kCx + 30, kCy - 25) == 2, c.upperRight) << c.start << "-" << c.end;
        EXPECT_EQ(Pixel(kCx - 30, kCy - 25) == 2, c.upperLeft) << c.start << "-" << c.end;
        EXPECT_EQ(Pixel(kCx - 30, kCy + 25) == 2, c.lowerLeft) << c.start << "-" << c.end;
        EXPECT_EQ(Pixel(kCx + 30, kCy + 25) == 2, c.lowerRight) << c.start << "-" << c.end;
    }
}

TEST_F(KernelArcTest, QuarterSliceReachesItsRadiiAndIsOutlined) {
    g.setcolor(14);
    g.setfillstyle(FillStyle::kSolid, 1);
    g.pieslice(kCx, kCy, 0, 90, 120);
    const int yr = 120 * 7750 / 10000;  // 93
    EXPECT_EQ(Ink(), (InkBox{kCx, kCy - yr, kCx + 120, kCy}));
    for (int d = 0; d <= 120; d += 10)
        EXPECT_EQ(Pixel(kCx + d, kCy), 14) << d;  // 0-degree radius
    for (int d = 0; d <= yr; d += 10)
        EXPECT_EQ(Pixel(kCx, kCy - d), 14) << d;  // 90-degree radius
    EXPECT_EQ(Pixel(kCx + 50, kCy - 40), 1);
}

// The labels of a pie are placed at (R cos a, R sin a scaled by the aspect
// ratio): the slice's rim must pass there.
TEST_F(KernelArcTest, RimPassesThroughTheAspectScaledPolarPoint) {
    g.setcolor(15);
    g.setfillstyle(FillStyle::kEmpty, 0);
    const int r = 150;
    g.pieslice(kCx, kCy, 0, 360, r);
    for (int angle = 0; angle < 360; angle += 15) {
        const double a = angle * 3.14159265358979 / 180.0;
        const int x = kCx + static_cast<int>(std::lround(r * std::cos(a)));
        const int y = kCy - static_cast<int>(std::lround(r * std::sin(a) * 7750 / 10000));
        bool nearRim = false;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx)
                nearRim = nearRim || Pixel(x + dx, y + dy) == 15;
        }
        EXPECT_TRUE(nearRim) << angle;
    }
}

TEST_F(KernelArcTest, EllipseIsAnOutlineOnly) {
    g.setcolor(11);
    g.ellipse(200, 150, 0, 360, 60, 30);
    EXPECT_EQ(Ink(), (InkBox{140, 120, 260, 180}));
    EXPECT_EQ(Pixel(200, 150), 0);
    EXPECT_EQ(Pixel(260, 150), 11);
    EXPECT_EQ(Pixel(200, 120), 11);
    g.cleardevice();
    g.ellipse(200, 150, 0, 180, 60, 30);  // upper half only
    EXPECT_EQ(Ink(), (InkBox{140, 120, 260, 150}));
}

// The laser printer's pies are drawn as an arc, two radius lines and a
// flood fill: the three must close the slice, whatever the angles.
TEST_F(KernelArcTest, ArcAndRadiusLinesCloseASliceForFloodFill) {
    struct Case {
        int start, end;
    };
    const Case cases[] = {{0, 90}, {37, 113}, {200, 341}, {350, 360}, {91, 271}, {5, 12}};
    const int r = 110;
    for (const Case& c : cases) {
        g.cleardevice();
        g.setcolor(15);
        g.ellipse(kCx, kCy, c.start, c.end + 1, r, r);
        for (int angle : {c.start, c.end}) {
            const double a = angle * 3.14159265358979 / 180.0;
            g.line(kCx, kCy, kCx + static_cast<int>(std::lround(r * std::cos(a))),
                   kCy - static_cast<int>(std::lround(r * std::sin(a))));
        }
        const double mid = (c.start + c.end) / 2.0 * 3.14159265358979 / 180.0;
        g.setfillstyle(FillStyle::kSolid, 5);
        g.floodfill(kCx + static_cast<int>(std::lround(r / 2.0 * std::cos(mid))),
                    kCy - static_cast<int>(std::lround(r / 2.0 * std::sin(mid))), 15);
        EXPECT_GT(Count(5), 0) << c.start << "-" << c.end;
        const InkBox box = Ink(5);
        EXPECT_GE(box.x1, kCx - r) << c.start << "-" << c.end;
        EXPECT_LE(box.x2, kCx + r) << c.start << "-" << c.end;
        EXPECT_GE(box.y1, kCy - r) << c.start << "-" << c.end;
        EXPECT_LE(box.y2, kCy + r) << c.start << "-" << c.end;
        EXPECT_EQ(Pixel(0, 0), 0) << c.start << "-" << c.end;
    }
}

TEST_F(KernelArcTest, ThickOutlineWidensTheRim) {
    g.setcolor(15);
    g.setlinestyle(LineStyle::kSolid, 0, 3);
    g.circle(kCx, kCy, 50);
    EXPECT_EQ(Ink(), (InkBox{kCx - 51, kCy - 39, kCx + 51, kCy + 39}));
    EXPECT_EQ(Pixel(kCx + 49, kCy), 15);
    EXPECT_EQ(Pixel(kCx + 48, kCy), 0);
}

TEST_F(KernelArcTest, SliceIsClippedToTheViewPort) {
    g.setviewport(300, 100, 399, 199, true);
    g.setfillstyle(FillStyle::kSolid, 3);
    g.pieslice(0, 50, 0, 360, 200);
    EXPECT_TRUE(OnlyInside(300, 100, 399, 199));
    EXPECT_EQ(Pixel(350, 150), 3);
}

// A slice must look the same whatever was drawn before it: the kernel keeps
// the row widths of the last ellipses drawn, and ellipses of other sizes,
// shapes, centres and view ports must not leave theirs behind for it.
TEST_F(KernelArcTest, SlicesDoNotDependOnTheEllipsesDrawnBefore) {
    struct Slice {
        int x, y, start, end, radius;
    };
    const Slice slices[] = {{kCx, kCy, 10, 80, 120},  {kCx, kCy - 140, 200, 340, 120},
                            {kCx, kCy, 95, 100, 121}, {40, 300, 0, 360, 300},
                            {kCx, kCy, 300, 20, 119}, {600, 20, 180, 270, 90}};
    auto fresh = std::make_unique<GraphicsKernel>();
    for (const Slice& s : slices) {
        int driver = GraphDriver::kEga, mode = GraphDriver::kEgaHiMode;
        fresh->initgraph(driver, mode, "");
        fresh->setfillstyle(FillStyle::kLtSlash, 3);
        fresh->pieslice(s.x, s.y, s.start, s.end, s.radius);
        // Every slice drawn before, in this view port and another.
        for (const Slice& other : slices) {
            g.setviewport(0, 100, 639, 349, true);
            g.pieslice(other.x, other.y - 100, other.start, other.end, other.radius);
            g.setviewport(0, 0, 639, 349, true);
            g.pieslice(other.x, other.y, other.end, other.start, other.radius + 1);
            g.ellipse(other.x, other.y, 0, 360, other.radius, other.radius / 2);
        }
        g.cleardevice();
        g.setfillstyle(FillStyle::kLtSlash, 3);
        g.pieslice(s.x, s.y, s.start, s.end, s.radius);
        ASSERT_EQ(g.frame().pixels, fresh->frame().pixels)
            << "slice " << s.start << "-" << s.end << " radius " << s.radius;
    }
}

// Arcs that go round the ellipse in steps put down its whole outline
// between them, and nothing else: an arc's rows are worked out from its
// angles, and none of its rim pixels may be left out.
TEST_F(KernelArcTest, ArcsRoundTheEllipseMakeUpItsOutline) {
    struct Ellipse {
        int xr, yr, step;
    };
    const Ellipse ellipses[] = {
        {5, 4, 7}, {40, 31, 1}, {174, 134, 6}, {300, 120, 13}, {90, 170, 3}};
    auto whole = std::make_unique<GraphicsKernel>();
    for (const Ellipse& e : ellipses) {
        int driver = GraphDriver::kEga, mode = GraphDriver::kEgaHiMode;
        whole->initgraph(driver, mode, "");
        whole->ellipse(kCx, kCy, 0, 360, e.xr, e.yr);
        g.cleardevice();
        for (int start = 0; start < 360; start += e.step)
            g.ellipse(kCx, kCy, start, std::min(start + e.step, 360), e.xr, e.yr);
        ASSERT_EQ(g.frame().pixels, whole->frame().pixels) << "radii " << e.xr << "," << e.yr;
    }
}

}  // namespace
}  // namespace charvo::test
