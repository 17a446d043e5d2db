// Kernel state, view port, pixels and lines, checked by pixels.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "graphics/kernel_test_support.h"

namespace charvo::test {
namespace {

using KernelLineTest = KernelTest;

TEST_F(KernelLineTest, InitgraphGivesTheDocumentedDefaults) {
    // The fixture has already called initgraph once, so the state is disturbed first. Otherwise
    // the checks below would pass even if a second initgraph reset nothing.
    g.setcolor(3);
    g.setviewport(10, 10, 20, 20, false);
    g.setbkcolor(4);
    // With the view port at (10, 10) this lands on screen pixel (10, 10), and the count of 640 *
    // 350 zeros below proves that it was wiped.
    g.putpixel(0, 0, 9);
    int driver = GraphDriver::kEga, mode = GraphDriver::kEgaHiMode;
    g.initgraph(driver, mode, "");
    EXPECT_EQ(g.graphresult(), GraphResult::kOk);
    EXPECT_TRUE(g.InGraphicsMode());
    EXPECT_EQ(g.getmaxx(), 639);
    EXPECT_EQ(g.getmaxy(), 349);
    EXPECT_EQ(g.getcolor(), 15);
    EXPECT_EQ(g.getbkcolor(), 0);
    EXPECT_EQ(g.getviewsettings(), (ViewPortType{0, 0, 639, 349, true}));
    EXPECT_EQ(g.gettextsettings(),
              (TextSettingsType{0, 0, 1, TextJustify::kLeft, TextJustify::kTop}));
    EXPECT_EQ(g.frame().palette, GraphicsFrame::DefaultPalette());
    EXPECT_EQ(Count(0), 640 * 350);
    int xasp = 0, yasp = 0;
    g.getaspectratio(xasp, yasp);
    EXPECT_EQ(xasp, 7750);
    EXPECT_EQ(yasp, 10000);
}

TEST_F(KernelLineTest, DriverAndFontRegistrationAndBadModes) {
    EXPECT_EQ(g.registerbgidriver(GraphDriver::kEga), GraphDriver::kEga);
    for (int font = FontId::kTriplex; font <= FontId::kSimplex; ++font) {
        EXPECT_EQ(g.registerbgifont(font), font);
    }
    EXPECT_LT(g.registerbgifont(7), 0);
    EXPECT_LT(g.registerbgidriver(9), 0);
    int driver = GraphDriver::kEga, mode = 2;
    g.initgraph(driver, mode, "");
    // The driver goes in by reference, and a refused mode comes back as a negative driver number
    // as well as an error result.
    EXPECT_LT(driver, 0);
    EXPECT_EQ(g.graphresult(), GraphResult::kInvalidMode);
    // Reading the result also resets it, so the error is seen once and a second read gives kOk.
    // Code that needs the value twice must store it.
    EXPECT_EQ(g.graphresult(), GraphResult::kOk);
    // Both variables still hold values from the refused call. With kDetect the kernel replaces
    // driver and mode, so only the driver has to be set again.
    driver = GraphDriver::kDetect;
    g.initgraph(driver, mode, "");
    EXPECT_EQ(driver, GraphDriver::kEga);
    EXPECT_EQ(mode, GraphDriver::kEgaHiMode);
    EXPECT_EQ(g.graphresult(), GraphResult::kOk);
    g.closegraph();
    EXPECT_FALSE(g.InGraphicsMode());
}

TEST_F(KernelLineTest, PaletteRemapsEntriesWithoutTouchingPixels) {
    g.putpixel(5, 5, 3);
    // The background colour is kept as palette entry 0, so pixels holding 0 change their look
    // without being rewritten.
    g.setbkcolor(1);
    g.setpalette(3, 0);
    EXPECT_EQ(g.frame().palette[0], 1);
    EXPECT_EQ(g.frame().palette[3], 0);
    EXPECT_EQ(Pixel(5, 5), 3);
    // The lookup goes through the palette once: pixel 3 gives palette[3] = 0, which is already a
    // colour number. Looking 0 up again would give palette[0] = 1, the background's blue.
    EXPECT_EQ(g.frame().Shown(5, 5), kPcColours[0]);
    EXPECT_EQ(g.frame().Shown(6, 6), kPcColours[1]);  // background shows blue
    g.setpalette(16, 0);
    EXPECT_EQ(g.graphresult(), GraphResult::kError);
}

TEST_F(KernelLineTest, ViewPortOffsetsAndClearsOnlyItself) {
    g.setfillstyle(FillStyle::kSolid, 2);
    g.bar(0, 0, 639, 349);
    g.setviewport(100, 50, 199, 99, true);
    g.clearviewport();
    // Pixel takes screen coordinates, while the kernel's own calls are relative to the view port.
    // The same spot is therefore (100, 50) here and (0, 0) in putpixel below.
    EXPECT_EQ(Pixel(100, 50), 0);
    EXPECT_EQ(Pixel(199, 99), 0);
    EXPECT_EQ(Pixel(99, 50), 2);
    EXPECT_EQ(Pixel(200, 99), 2);
    EXPECT_EQ(Pixel(150, 100), 2);
    g.putpixel(0, 0, 7);
    EXPECT_EQ(Pixel(100, 50), 7);
    EXPECT_EQ(g.getpixel(0, 0), 7);
    // Relative x = -1 is screen column 99, which still holds the fill colour 2. Relative x = -101
    // would be screen column -1.
    EXPECT_EQ(g.getpixel(-1, 0), 2);    // getpixel reads beyond the view port
    EXPECT_EQ(g.getpixel(-101, 0), 0);  // and gives 0 off the screen
    g.setviewport(-1, 0, 10, 10, true);
    EXPECT_EQ(g.graphresult(), GraphResult::kError);
    // A refused setviewport leaves the previous view port in force, so left is still 100.
    EXPECT_EQ(g.getviewsettings().left, 100);
}

TEST_F(KernelLineTest, LinesIncludeBothEnds) {
    g.setcolor(4);
    g.line(10, 20, 30, 20);
    EXPECT_EQ(Ink(4), (InkBox{10, 20, 30, 20}));
    EXPECT_EQ(Count(4), 21);
    g.cleardevice();
    g.line(9, 9, 0, 0);
    for (int i = 0; i <= 9; ++i)
        EXPECT_EQ(Pixel(i, i), 4) << i;
    EXPECT_EQ(Count(4), 10);
    g.cleardevice();
    // A line of no length still draws its one point.
    g.line(50, 60, 50, 60);
    EXPECT_EQ(Count(4), 1);
}

TEST_F(KernelLineTest, ShallowAndSteepLinesAreConnected) {
    g.setcolor(5);
    g.line(0, 0, 100, 37);
    g.line(300, 0, 263, 100);
    // The first line moves 100 across and 37 down, so it steps along x and must put exactly one
    // pixel in each column: none would be a gap, two a doubled step. The second moves 37 across
    // and 100 down, so it is counted by rows instead.
    for (int x = 0; x <= 100; ++x) {
        int inColumn = 0;
        for (int y = 0; y <= 37; ++y)
            inColumn += Pixel(x, y) == 5;
        EXPECT_EQ(inColumn, 1) << "column " << x;
    }
    for (int y = 0; y <= 100; ++y) {
        int inRow = 0;
        for (int x = 263; x <= 300; ++x)
            inRow += Pixel(x, y) == 5;
        EXPECT_EQ(inRow, 1) << "row " << y;
    }
    EXPECT_EQ(Pixel(100, 37), 5);
    EXPECT_EQ(Pixel(263, 100), 5);
}

TEST_F(KernelLineTest, ClippedLineStopsAtTheViewPort) {
    g.setcolor(14);
    g.setviewport(100, 100, 199, 149, true);
    g.line(-50, 25, 300, 25);
    g.line(50, -1000, 50, 1000);
    EXPECT_EQ(Ink(14), (InkBox{100, 100, 199, 149}));
    // The horizontal line fills the 100 columns and the vertical one the 50 rows of the view port.
    // Their crossing at screen (150, 125) is one pixel, hence the minus one.
    EXPECT_EQ(Count(14), 100 + 50 - 1);
    EXPECT_TRUE(OnlyInside(100, 100, 199, 149));
    g.setviewport(100, 100, 199, 149, false);
    g.line(-50, 25, 300, 25);
    // Without clipping, relative x from -50 to 300 is screen 50 to 400, so these two pixels are
    // the line's own ends, both outside the view port.
    EXPECT_EQ(Pixel(50, 125), 14);
    EXPECT_EQ(Pixel(400, 125), 14);
}

// Clipping must not move a line: the pixels left are exactly the pixels of
// the whole line that fall inside, and a pattern keeps its phase.
TEST_F(KernelLineTest, ClippingKeepsTheLinesOwnPixelsAndPattern) {
    struct Case {
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        {-300, -40, 500, 260}, {630, -500, 10, 340}, {-77, 349, 700, 3}, {320, -2000, 321, 2000}};
    auto whole = std::make_unique<GraphicsKernel>();
    for (const Case& c : cases) {
        int driver = GraphDriver::kEga, mode = GraphDriver::kEgaHiMode;
        whole->initgraph(driver, mode, "");
        g.cleardevice();
        whole->setlinestyle(LineStyle::kDashed, 0, 1);
        g.setlinestyle(LineStyle::kDashed, 0, 1);
        whole->line(c.x1, c.y1, c.x2, c.y2);
        g.setviewport(120, 80, 420, 250, true);
        // Subtracting the view port's origin makes this the same screen line as the one on the
        // other kernel, so the two frames can be compared pixel by pixel.
        g.line(c.x1 - 120, c.y1 - 80, c.x2 - 120, c.y2 - 80);
        g.setviewport(0, 0, 639, 349, true);
        int drawn = 0;
        for (int y = 0; y < 350; ++y) {
            for (int x = 0; x < 640; ++x) {
                const bool inside = x >= 120 && x <= 420 && y >= 80 && y <= 250;
                const int expected = inside ? whole->frame().At(x, y) : 0;
                ASSERT_EQ(Pixel(x, y), expected) << c.x1 << "," << c.y1 << " at " << x << "," << y;
                drawn += expected != 0;
            }
        }
        // Guards against an empty comparison: if neither kernel drew anything inside the box,
        // every check above would still pass.
        EXPECT_GT(drawn, 20);
    }
}

TEST_F(KernelLineTest, EachLineStyleDrawsItsPattern) {
    struct Case {
        int style;
        std::uint16_t userPattern;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {LineStyle::kSolid, 0, 0xFFFF},        {LineStyle::kDotted, 0, 0xCCCC},
        {LineStyle::kCenter, 0, 0xFC78},       {LineStyle::kDashed, 0, 0xF8F8},
        {LineStyle::kUserBit, 0xA5C3, 0xA5C3}, {LineStyle::kUserBit, 0xAAAA, 0xAAAA},
    };
    for (const Case& c : cases) {
        g.cleardevice();
        g.setlinestyle(c.style, c.userPattern, 1);
        // From 10 to 57 is 48 pixels, three full turns of the 16-bit pattern, so the repeat is
        // tested too. The second line has the same length and shares no pixel with this one.
        g.line(10, 30, 57, 30);  // to the right: bit 15 at x = 10
        g.line(60, 90, 60, 43);  // upwards: bit 15 at y = 90
        for (int i = 0; i < 48; ++i) {
            // Step 0 takes bit 15, step 15 bit 0, and step 16 starts again at bit 15. For 0xCCCC,
            // binary 1100 repeated, steps 0 and 1 are on and 2 and 3 are off.
            const bool on = (c.expected >> (15 - i % 16)) & 1;
            EXPECT_EQ(Pixel(10 + i, 30) != 0, on) << "style " << c.style << " step " << i;
            EXPECT_EQ(Pixel(60, 90 - i) != 0, on) << "style " << c.style << " step " << i;
        }
    }
}

TEST_F(KernelLineTest, ThickLinesAreThreePixelsAcrossTheirMinorAxis) {
    struct Case {
        int thickness;
        int width;
    };
    // Thickness 0 and 1 give a width of one pixel. 2, 3 and 9 all give three, so no other width is
    // expected.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 3}, Case{3, 3}, Case{9, 3}}) {
        g.cleardevice();
        g.setlinestyle(LineStyle::kSolid, 0, c.thickness);
        g.line(100, 50, 200, 60);    // mostly horizontal
        g.line(300, 100, 310, 200);  // mostly vertical
        for (int x = 100; x <= 200; x += 10) {
            int column = 0;
            for (int y = 40; y < 70; ++y)
                column += Pixel(x, y) != 0;
            EXPECT_EQ(column, c.width) << "thickness " << c.thickness << " x " << x;
        }
        for (int y = 100; y <= 200; y += 10) {
            int row = 0;
            for (int x = 290; x < 320; ++x)
                row += Pixel(x, y) != 0;
            EXPECT_EQ(row, c.width) << "thickness " << c.thickness << " y " << y;
        }
    }
}

TEST_F(KernelLineTest, RectangleAndLinetoDrawOutlines) {
    g.setcolor(6);
    g.rectangle(40, 30, 10, 20);  // corners in any order
    EXPECT_EQ(Ink(6), (InkBox{10, 20, 40, 30}));
    // The top and bottom sides are 31 pixels each, columns 10 to 40. The other two sides add only
    // rows 21 to 29, 9 each, because the corners are already counted: 80 in all.
    EXPECT_EQ(Count(6), 2 * 31 + 2 * 9);
    EXPECT_EQ(Pixel(25, 25), 0);
    g.cleardevice();
    g.moveto(5, 5);
    g.lineto(15, 5);
    g.lineto(15, 15);
    EXPECT_EQ(g.getx(), 15);
    EXPECT_EQ(g.gety(), 15);
    // Each lineto starts where the last one ended. Two runs of 11 pixels share the corner (15, 5),
    // which leaves 21.
    EXPECT_EQ(Count(6), 21);
}

// No operation may run for ages or write outside the frame, whatever the
// coordinates; the sanitizer build checks the arithmetic.
TEST_F(KernelLineTest, ExtremeCoordinatesFinishAndStayOnTheFrame) {
    const int big = 1000000000;
    g.setlinestyle(LineStyle::kSolid, 0, 3);
    g.line(-big, -big, big, big);
    EXPECT_EQ(Pixel(5, 5), 15);
    EXPECT_EQ(Pixel(300, 300), 15);
    // The distance between these ends is 4294967295, which does not fit in a 32-bit int, so the
    // kernel has to work out its differences in a wider type.
    g.line(INT_MIN, INT_MAX, INT_MAX, INT_MIN);
    g.line(INT_MIN, 0, INT_MAX, 0);
    EXPECT_EQ(Pixel(639, 0), 15);
    g.rectangle(-big, -big, big, big);
    // The origin is now (600, 300), so adding it to INT_MAX in the calls that follow would
    // overflow an int. Most of them have no expectation of their own: they pass by returning.
    g.setviewport(600, 300, 639, 349, false);
    g.line(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    g.bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    g.bar3d(-big, -big, big, big, INT_MAX, true);
    g.bar3d(0, 0, 10, 10, INT_MIN, true);
    const PointType poly[] = {{INT_MIN, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}, {-big, big}};
    g.fillpoly(poly);
    g.pieslice(0, 0, 0, 360, INT_MAX);
    g.pieslice(big, -big, 10, 200, big);
    g.ellipse(-big, big, 0, 360, INT_MAX, INT_MAX);
    g.ellipse(0, 0, INT_MIN, INT_MAX, INT_MIN, INT_MIN);
    g.circle(INT_MAX, INT_MAX, INT_MAX);
    g.settextstyle(FontId::kTriplex, 0, 10);
    g.outtextxy(INT_MAX, INT_MIN, "Huge");
    g.settextstyle(FontId::kDefault, 1, 10);
    g.outtextxy(INT_MIN, INT_MAX, "Huge");
    g.floodfill(INT_MAX, 0, 15);
    g.setfillstyle(FillStyle::kXHatch, 3);
    g.floodfill(-600, -300, 15);  // the screen's top left, now in a region
    EXPECT_EQ(g.getpixel(INT_MIN, INT_MAX), 0);
    g.putpixel(INT_MAX, INT_MIN, 1);
}

// Every step of a line by the closed form: at step i along the major axis
// the minor coordinate has moved floor((2 i dminor + n) / 2n); a step is
// drawn when it lies inside the clip and its pattern bit (15 first) is set.
void ReferenceLine(GraphicsKernel& k, int x1, int y1, int x2, int y2, std::uint16_t pattern,
                   int color, int left, int top, int right, int bottom) {
    // Widening one operand before the subtraction keeps the difference itself from overflowing.
    const std::int64_t dx = std::int64_t{x2} - x1, dy = std::int64_t{y2} - y1;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
    const std::int64_t dminor = xMajor ? std::llabs(dy) : std::llabs(dx);
    const int majorStep = (xMajor ? dx : dy) >= 0 ? 1 : -1;
    const int minorStep = (xMajor ? dy : dx) >= 0 ? 1 : -1;
    // The walk begins at the first end even when that lies outside the clip. Skipped steps still
    // advance i, which keeps the pattern's phase tied to the line's start.
    for (std::int64_t i = 0; i <= n; ++i) {
        // For (0, 0) to (100, 37), step 1 gives (74 + 100) / 200 = 0, step 2 gives (148 + 100) /
        // 200 = 1 and step 100 gives 37, the exact end. Halves round away from the start, so
        // swapping the ends can change pixels: (0, 0) to (2, 1) passes (1, 1), the reverse passes
        // (1, 0). A single point has n = 0 and must not divide.
        const std::int64_t q = n == 0 ? 0 : (2 * i * dminor + n) / (2 * n);
        const std::int64_t x = xMajor ? x1 + majorStep * i : x1 + minorStep * q;
        const std::int64_t y = xMajor ? y1 + minorStep * q : y1 + majorStep * i;
        if (x < left || x > right || y < top || y > bottom) continue;
        if (pattern & (0x8000 >> (i & 15)))
            k.putpixel(static_cast<int>(x), static_cast<int>(y), color);
    }
}

// Lines of every slope and length, horizontal and vertical ones, lines
// that leave the clip across either axis, in every style: each pixel the
// closed form gives, and no other.
TEST_F(KernelLineTest, LinesPutDownTheClosedFormsSteps) {
    struct Style {
        int style;
        std::uint16_t pattern;
    };
    const Style styles[] = {{LineStyle::kSolid, 0xFFFF},
                            {LineStyle::kDashed, 0xF8F8},
                            {LineStyle::kUserBit, 0x8001},
                            {LineStyle::kUserBit, 0x0000}};
    const int vl = 40, vt = 30, vr = 600, vb = 320;
    auto expected = std::make_unique<GraphicsKernel>();
    std::uint64_t state = 99;
    // A fixed seed and wrapping unsigned arithmetic give the same lines on every run, so a failure
    // can be repeated. Both lo and hi can come up.
    auto next = [&](int lo, int hi) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return lo + static_cast<int>((state >> 33) % static_cast<std::uint64_t>(hi - lo + 1));
    };
    for (int i = 0; i < 400; ++i) {
        // Styles go round by 4 and shapes by 5. These share no factor, so every style meets every
        // shape within 20 lines, and 20 times over the 400.
        const Style& st = styles[i % 4];
        const int x1 = next(-100, 740), y1 = next(-100, 450);
        int x2 = next(-100, 740), y2 = next(-100, 450);
        if (i % 5 == 1) y2 = y1;                                       // horizontal
        if (i % 5 == 2) x2 = x1;                                       // vertical
        if (i % 5 == 3) x2 = x1 + next(-9, 9), y2 = y1 + next(-9, 9);  // short
        int driver = GraphDriver::kEga, mode = GraphDriver::kEgaHiMode;
        expected->initgraph(driver, mode, "");
        // The reference kernel keeps its full-screen view port and takes screen coordinates, with
        // the clip passed as numbers. Its result therefore owes nothing to the kernel's own
        // clipping or line code.
        ReferenceLine(*expected, x1, y1, x2, y2, st.pattern, 13, vl, vt, vr, vb);
        g.setviewport(0, 0, 639, 349, true);
        g.cleardevice();
        g.setviewport(vl, vt, vr, vb, true);
        g.setcolor(13);
        g.setlinestyle(st.style, st.pattern, 1);
        g.line(x1 - vl, y1 - vt, x2 - vl, y2 - vt);
        // Whole frames are compared, so a stray pixel outside the view port fails as surely as a
        // missing one inside. For the pattern 0x0000 both frames must be empty.
        ASSERT_EQ(g.frame().pixels, expected->frame().pixels)
            << x1 << "," << y1 << " to " << x2 << "," << y2 << " style " << st.style;
    }
}

}  // namespace
}  // namespace charvo::test
