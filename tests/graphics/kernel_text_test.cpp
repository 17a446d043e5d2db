// Text of the graphics kernel: sizes, justification, direction, fonts.
#include <climits>
#include <memory>
#include <string>
#include <utility>

#include "fonts/font_data.h"
#include "graphics/kernel_test_support.h"
#include "support/failing_allocations.h"

namespace charvo::test {
namespace {

using KernelTextTest = KernelTest;

const std::string kBlocks = "\xDB\xDB\xDB\xDB";  // full-cell glyphs show the cells exactly

TEST_F(KernelTextTest, BitmapFontSizeScalesTheCell) {
    struct Case {
        int size, width, height;
    };
    for (const Case& c :
         {Case{0, 32, 8}, Case{1, 32, 8}, Case{4, 128, 32}, Case{10, 320, 80}, Case{25, 320, 80}}) {
        g.settextstyle(FontId::kDefault, TextDirection::kHorizontal, c.size);
        EXPECT_EQ(g.textwidth("Sale"), c.width) << c.size;
        EXPECT_EQ(g.textheight("Sale"), c.height) << c.size;
        g.cleardevice();
        g.outtextxy(10, 20, kBlocks);
        EXPECT_EQ(Ink(), (InkBox{10, 20, 10 + c.width - 1, 20 + c.height - 1})) << c.size;
    }
}

TEST_F(KernelTextTest, BitmapSizeTwoDoublesEveryPixel) {
    g.outtextxy(0, 0, "Ag");
    g.settextstyle(FontId::kDefault, TextDirection::kHorizontal, 2);
    g.outtextxy(100, 100, "Ag");
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(Pixel(100 + x, 100 + y), Pixel(x / 2, y / 2));
    }
    EXPECT_GT(Count(15), 40);
}

// For every stroked font: the capitals' top lies at y (top justification),
// the descenders end on the text height's last row, the ink fills the text
// width, and size 4 is larger than size 1.
TEST_F(KernelTextTest, StrokedFontMetricsMatchTheirInk) {
    for (int font = FontId::kTriplex; font <= FontId::kSimplex; ++font) {
        int previousHeight = 0;
        for (int size : {1, 4}) {
            g.cleardevice();
            g.settextstyle(font, TextDirection::kHorizontal, size);
            const std::string text = "HEgpqy";
            const int width = g.textwidth(text);
            const int height = g.textheight(text);
            g.outtextxy(50, 100, text);
            const InkBox ink = Ink();
            SCOPED_TRACE(kStrokeFonts[font - 1].name + std::string(" size ") +
                         std::to_string(size));
            EXPECT_EQ(ink.y1, 100);
            EXPECT_EQ(ink.y2, 100 + height - 1);
            EXPECT_GE(ink.x1, 50);
            // Joining strokes (Script) may touch the column after the last glyph.
            EXPECT_LE(ink.x2, 50 + width);
            EXPECT_GT(ink.Width(), width * 3 / 4);
            EXPECT_GT(height, previousHeight);
            EXPECT_GT(g.textwidth("HH"), g.textwidth("H"));
            previousHeight = height;
        }
    }
}

TEST_F(KernelTextTest, StrokedSizesGrowAndSizeZeroIsTheNaturalSize) {
    for (int font = FontId::kTriplex; font <= FontId::kSimplex; ++font) {
        int previous = 0;
        for (int size = 1; size <= 10; ++size) {
            g.settextstyle(font, TextDirection::kHorizontal, size);
            const int height = g.textheight("H");
            EXPECT_GT(height, previous) << font << " size " << size;
            previous = height;
        }
        g.settextstyle(font, TextDirection::kHorizontal, 4);
        const int natural = g.textheight("H");
        const int naturalWidth = g.textwidth("Chart");
        g.settextstyle(font, TextDirection::kHorizontal, 0);
        EXPECT_EQ(g.textheight("H"), natural);
        EXPECT_EQ(g.textwidth("Chart"), naturalWidth);
    }
}

// The bar renderers write values in the Small font at size 4 into boxes
// from 3 above to 5 below the centre line.
TEST_F(KernelTextTest, SmallFontAtSizeFourFitsTheValueBox) {
    g.settextstyle(FontId::kSmall, TextDirection::kHorizontal, 4);
    EXPECT_LE(g.textheight("125.5"), 9);
    g.settextjustify(TextJustify::kCenter, TextJustify::kCenter);
    g.outtextxy(300, 200, "125.5");
    const InkBox ink = Ink();
    EXPECT_GE(ink.y1, 200 - 3);
    EXPECT_LE(ink.y2, 200 + 5);
    EXPECT_GE(ink.Height(), 6);  // still legible
    const int tw = g.textwidth("125.5");
    EXPECT_GE(ink.x1, 300 - tw / 2 - 1);
    EXPECT_LE(ink.x2, 300 + tw / 2 + 1);
}

TEST_F(KernelTextTest, JustificationPlacesTheBitmapCells) {
    struct Case {
        int horiz, vert;
        InkBox box;
    };
    // Text 32x8 at (200, 100).
    const Case cases[] = {
        {TextJustify::kLeft, TextJustify::kTop, {200, 100, 231, 107}},
        {TextJustify::kCenter, TextJustify::kTop, {184, 100, 215, 107}},
        {TextJustify::kRight, TextJustify::kTop, {168, 100, 199, 107}},
        {TextJustify::kLeft, TextJustify::kCenter, {200, 96, 231, 103}},
        {TextJustify::kLeft, TextJustify::kBottom, {200, 92, 231, 99}},
        {TextJustify::kRight, TextJustify::kBottom, {168, 92, 199, 99}},
        {TextJustify::kCenter, TextJustify::kCenter, {184, 96, 215, 103}},
    };
    for (const Case& c : cases) {
        g.cleardevice();
        g.settextjustify(c.horiz, c.vert);
        g.outtextxy(200, 100, kBlocks);
        EXPECT_EQ(Ink(), c.box) << c.horiz << "/" << c.vert;
    }
}

// Stroked text: top puts the capitals' top at y, bottom the baseline just
// above y, centre the capitals' middle at y; left starts at x, right ends
// before x.
TEST_F(KernelTextTest, JustificationPlacesStrokedCapitals) {
    g.settextstyle(FontId::kTriplex, TextDirection::kHorizontal, 4);
    g.outtextxy(0, 0, "H");
    const InkBox natural = Ink();
    const int capitals = natural.Height();
    const int width = g.textwidth("H");
    struct Case {
        int horiz, vert, top;
    };
    const Case cases[] = {
        {TextJustify::kLeft, TextJustify::kTop, 100},
        {TextJustify::kLeft, TextJustify::kCenter, 100 - capitals / 2},
        {TextJustify::kLeft, TextJustify::kBottom, 100 - capitals},
        {TextJustify::kCenter, TextJustify::kTop, 100},
        {TextJustify::kRight, TextJustify::kTop, 100},
    };
    for (const Case& c : cases) {
        g.cleardevice();
        g.settextjustify(c.horiz, c.vert);
        g.outtextxy(300, 100, "H");
        const InkBox ink = Ink();
        const int shift = c.horiz == TextJustify::kLeft     ? 0
                          : c.horiz == TextJustify::kCenter ? -(width / 2)
                                                            : -width;
        EXPECT_EQ(ink.y1, c.top) << c.horiz << "/" << c.vert;
        EXPECT_EQ(ink.Height(), capitals);
        EXPECT_EQ(ink.x1, 300 + shift + natural.x1) << c.horiz << "/" << c.vert;
    }
}

// Vertical text is the horizontal text turned a quarter turn to the left:
// it reads upwards from y, the capitals' side at x.
TEST_F(KernelTextTest, VerticalBitmapTextIsTheHorizontalTurnedLeft) {
    g.outtextxy(0, 0, "Ab1");  // 24x8
    g.settextstyle(FontId::kDefault, TextDirection::kVertical, 1);
    g.settextjustify(TextJustify::kLeft, TextJustify::kBottom);
    g.outtextxy(300, 200, "Ab1");
    for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 24; ++u) {
            ASSERT_EQ(Pixel(300 + v, 200 - u - 1), Pixel(u, v)) << u << "," << v;
        }
    }
}

TEST_F(KernelTextTest, VerticalJustificationRunsAlongAndAcross) {
    struct Case {
        int horiz, vert;
        InkBox box;
    };
    // Four full cells upwards: 8 wide, 32 high, at (200, 100).
    const Case cases[] = {
        {TextJustify::kLeft, TextJustify::kBottom, {200, 68, 207, 99}},
        {TextJustify::kLeft, TextJustify::kTop, {200, 100, 207, 131}},
        {TextJustify::kLeft, TextJustify::kCenter, {200, 84, 207, 115}},
        {TextJustify::kCenter, TextJustify::kCenter, {196, 84, 203, 115}},
        {TextJustify::kRight, TextJustify::kCenter, {192, 84, 199, 115}},
    };
    g.settextstyle(FontId::kDefault, TextDirection::kVertical, 1);
    for (const Case& c : cases) {
        g.cleardevice();
        g.settextjustify(c.horiz, c.vert);
        g.outtextxy(200, 100, kBlocks);
        EXPECT_EQ(Ink(), c.box) << c.horiz << "/" << c.vert;
    }
}

TEST_F(KernelTextTest, VerticalStrokedTextReadsUpwards) {
    g.settextstyle(FontId::kSansSerif, TextDirection::kHorizontal, 4);
    g.outtextxy(0, 0, "Ly");
    const InkBox flat = Ink();
    int stem = 0;  // the L's stem is the first column of ink
    for (int y = flat.y1; y <= flat.y2; ++y)
        stem += Pixel(flat.x1, y) != 0;
    g.cleardevice();
    g.settextstyle(FontId::kSansSerif, TextDirection::kVertical, 4);
    g.settextjustify(TextJustify::kLeft, TextJustify::kBottom);
    g.outtextxy(300, 200, "Ly");
    const InkBox up = Ink();
    EXPECT_EQ(up.Width(), flat.Height());
    EXPECT_EQ(up.Height(), flat.Width());
    EXPECT_EQ(up.x1, 300);                // the capitals' side at x
    EXPECT_EQ(up.y2, 200 - 1 - flat.x1);  // starting at y, upwards
    // The L comes first: its stem now lies across the bottom of the text.
    int turned = 0;
    for (int x = up.x1; x <= up.x2; ++x)
        turned += Pixel(x, up.y2) != 0;
    EXPECT_EQ(turned, stem);
    EXPECT_GE(stem, flat.Height() / 2);
}

TEST_F(KernelTextTest, TextIsClippedToTheViewPort) {
    g.setviewport(100, 100, 139, 109, true);
    g.settextstyle(FontId::kGothic, TextDirection::kHorizontal, 6);
    g.outtextxy(-20, -10, "Clipped text");
    g.settextstyle(FontId::kDefault, TextDirection::kVertical, 3);
    g.outtextxy(30, 30, "Upwards");
    EXPECT_TRUE(OnlyInside(100, 100, 139, 109));
    EXPECT_GT(Count(15), 0);
}

TEST_F(KernelTextTest, OuttextMovesTheCurrentPositionWhenLeftJustified) {
    g.moveto(10, 10);
    g.outtext("abc");
    EXPECT_EQ(g.getx(), 34);
    g.settextjustify(TextJustify::kCenter, TextJustify::kTop);
    g.outtext("abc");
    EXPECT_EQ(g.getx(), 34);
    g.settextstyle(FontId::kDefault, TextDirection::kVertical, 1);
    g.settextjustify(TextJustify::kLeft, TextJustify::kBottom);
    g.outtext("ab");
    EXPECT_EQ(g.gety(), -6);
}

// Out at the ends of the int range the position stops there rather than
// overflowing into the other end.
TEST_F(KernelTextTest, OuttextStopsTheCurrentPositionAtTheEndsOfTheRange) {
    g.moveto(INT_MAX - 5, 10);
    g.outtext("abc");
    EXPECT_EQ(g.getx(), INT_MAX);
    g.settextstyle(FontId::kSmall, TextDirection::kVertical, 4);
    g.settextjustify(TextJustify::kLeft, TextJustify::kBottom);
    g.moveto(10, INT_MIN + 2);
    g.outtext("abc");
    EXPECT_EQ(g.gety(), INT_MIN);
    EXPECT_EQ(Count(15), 0);
}

TEST_F(KernelTextTest, StrokedFontsShowAccentedLettersAsTheirBaseLetter) {
    g.settextstyle(FontId::kTriplex, TextDirection::kHorizontal, 4);
    g.outtextxy(100, 100, "e");
    auto plain = g.frame().pixels;
    g.cleardevice();
    g.outtextxy(100, 100, "\x82");  // e acute
    EXPECT_EQ(g.frame().pixels, plain);
    // A byte the font cannot show is a blank of the blank's width.
    g.cleardevice();
    g.outtextxy(100, 100, "\xB0\xDB");
    EXPECT_EQ(Count(15), 0);
    EXPECT_EQ(g.textwidth("\xB0\xDB"), 2 * g.textwidth(" "));
}

TEST_F(KernelTextTest, FontNumbersAboveSixUseTheBitmapFont) {
    g.settextstyle(7, TextDirection::kHorizontal, 1);
    EXPECT_EQ(g.gettextsettings().font, FontId::kDefault);
    EXPECT_EQ(g.textheight("A"), 8);
    EXPECT_EQ(g.textwidth("AB"), 16);
}

// Every code page 437 glyph is there: only the blanks (0, 32, 255) are
// empty, including the ones the console fonts lack and we draw ourselves.
TEST_F(KernelTextTest, BitmapFontsHoldEveryCodePageGlyph) {
    for (int byte = 0; byte < 256; ++byte) {
        const bool blank = byte == 0 || byte == 0x20 || byte == 0xFF;
        bool ink8 = false, ink14 = false;
        for (std::uint8_t row : kFont8x8[byte])
            ink8 = ink8 || row != 0;
        for (std::uint8_t row : kFont8x14[byte])
            ink14 = ink14 || row != 0;
        EXPECT_EQ(ink8, !blank) << "8x8 byte " << byte;
        EXPECT_EQ(ink14, !blank) << "8x14 byte " << byte;
    }
    // Spot checks of the order: the full block, the half blocks, a letter.
    for (std::uint8_t row : kFont8x8[0xDB])
        EXPECT_EQ(row, 0xFF);
    for (int r = 0; r < 14; ++r)
        EXPECT_EQ(kFont8x14[0xDC][r] == 0xFF, r >= 7) << r;
    for (std::uint8_t row : kFont8x8[0xDD])
        EXPECT_EQ(row, 0xF0);
    EXPECT_NE(kFont8x8['A'], kFont8x8['B']);
    EXPECT_NE(kFont8x8[0x10], kFont8x8[0x11]);  // the two pointers
}

TEST_F(KernelTextTest, ConsoleGlyphFillsItsWholeCell) {
    g.setfillstyle(FillStyle::kSolid, 2);
    g.bar(0, 0, 639, 349);
    g.DrawConsoleGlyph(3, 2, 0xDC, 14);  // lower half block
    for (int y = 28; y < 42; ++y) {
        for (int x = 24; x < 32; ++x)
            EXPECT_EQ(Pixel(x, y), y >= 35 ? 14 : 0) << x << "," << y;
    }
    EXPECT_EQ(Pixel(23, 30), 2);
    EXPECT_EQ(Pixel(32, 30), 2);
    g.DrawConsoleGlyph(80, 0, 'A', 14);
    g.DrawConsoleGlyph(0, 25, 'A', 14);
    EXPECT_EQ(Count(14), 7 * 8);
}

struct Box {
    int left, top, right, bottom;
};

// The clipped frame holds exactly the whole frame's pixels inside the box
// and nothing outside; `inside` counts the set ones.
::testing::AssertionResult OnlyWhatFallsInside(const GraphicsFrame& clipped,
                                               const GraphicsFrame& whole, Box box, int& inside) {
    for (int py = 0; py < 350; ++py) {
        for (int px = 0; px < 640; ++px) {
            const bool in = px >= box.left && px <= box.right && py >= box.top && py <= box.bottom;
            const int want = in ? whole.At(px, py) : 0;
            if (clipped.At(px, py) != want)
                return ::testing::AssertionFailure()
                       << "at " << px << "," << py << ": " << int(clipped.At(px, py))
                       << " where the whole text has " << want;
            inside += want != 0;
        }
    }
    return ::testing::AssertionSuccess();
}

// Clipping must not move a text: with the clip on, the pixels left are
// exactly those of the unclipped text that fall inside. The texts are
// centred on the view port's sides and a corner, in every font, several
// sizes, both directions.
TEST_F(KernelTextTest, ClippingKeepsTheTextsOwnPixels) {
    const std::string text = "Wq\x82g|#A\xDB";
    auto whole = std::make_unique<GraphicsKernel>();
    const int vl = 150, vt = 120, vr = 260, vb = 200;
    const std::pair<int, int> anchors[] = {{vl, 160}, {205, vb}, {vr, vt}};
    for (int font = FontId::kDefault; font <= FontId::kSimplex; ++font) {
        for (int size : {1, 2, 4, 7}) {
            for (int direction : {TextDirection::kHorizontal, TextDirection::kVertical}) {
                for (const auto& [x, y] : anchors) {
                    int driver = GraphDriver::kEga, mode = GraphDriver::kEgaHiMode;
                    whole->initgraph(driver, mode, "");
                    whole->settextstyle(font, direction, size);
                    whole->settextjustify(TextJustify::kCenter, TextJustify::kCenter);
                    whole->outtextxy(x, y, text);
                    g.setviewport(0, 0, 639, 349, true);
                    g.cleardevice();
                    g.setviewport(vl, vt, vr, vb, true);
                    g.settextstyle(font, direction, size);
                    g.settextjustify(TextJustify::kCenter, TextJustify::kCenter);
                    g.outtextxy(x - vl, y - vt, text);
                    int inside = 0;
                    ASSERT_TRUE(
                        OnlyWhatFallsInside(g.frame(), whole->frame(), {vl, vt, vr, vb}, inside))
                        << "font " << font << " size " << size << " direction " << direction;
                    EXPECT_GT(inside, 0)
                        << "font " << font << " size " << size << " at " << x << "," << y;
                }
            }
        }
    }
}

// Stroked glyphs are kept once drawn at a font, size and direction: a text
// must look the same whatever was written before it on the kernel.
TEST_F(KernelTextTest, TextDoesNotDependOnTheTextsWrittenBefore) {
    struct Style {
        int font, direction, size;
    };
    const Style styles[] = {{FontId::kSmall, 0, 4},   {FontId::kSmall, 1, 4},
                            {FontId::kTriplex, 0, 3}, {FontId::kTriplex, 0, 0},
                            {FontId::kScript, 1, 9},  {FontId::kSmall, 0, 10},
                            {FontId::kGothic, 0, 4},  {FontId::kSimplex, 1, 1}};
    const std::string text = "Ag\x8Ey 42,5%";
    for (const Style& st : styles) {
        auto fresh = std::make_unique<GraphicsKernel>();
        int driver = GraphDriver::kEga, mode = GraphDriver::kEgaHiMode;
        fresh->initgraph(driver, mode, "");
        fresh->settextstyle(st.font, st.direction, st.size);
        fresh->outtextxy(200, 200, text);
        g.cleardevice();
        g.settextstyle(st.font, st.direction, st.size);
        g.outtextxy(200, 200, text);
        ASSERT_EQ(g.frame().pixels, fresh->frame().pixels)
            << "font " << st.font << " direction " << st.direction << " size " << st.size;
    }
}

// A batch worker's kernel draws the next document after one ran out of
// memory: a text cut short must leave the glyph cache as if never begun.
TEST_F(KernelTextTest, TextCutShortByMemoryLeavesTheGlyphsWhole) {
    const std::string text = "Sales 1987";
    auto fresh = std::make_unique<GraphicsKernel>();
    int driver = GraphDriver::kEga, mode = GraphDriver::kEgaHiMode;
    fresh->initgraph(driver, mode, "");
    fresh->settextstyle(FontId::kTriplex, 0, 4);
    fresh->outtextxy(100, 100, text);
    bool whole = false;
    for (std::size_t allowed = 0; !whole; ++allowed) {
        auto cut = std::make_unique<GraphicsKernel>();
        cut->initgraph(driver, mode, "");
        cut->settextstyle(FontId::kTriplex, 0, 4);
        {
            FailingAllocations fail(allowed);
            try {
                cut->outtextxy(100, 100, text);
            } catch (const std::bad_alloc&) {
            }
            whole = !fail.Refused();
        }
        cut->cleardevice();
        cut->outtextxy(100, 100, text);
        ASSERT_EQ(cut->frame().pixels, fresh->frame().pixels) << "cut after " << allowed;
    }
}

}  // namespace
}  // namespace charvo::test
