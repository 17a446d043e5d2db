#include "charts/graphics_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "charts/chart_test_support.h"
#include "document/chart_data.h"
#include "graphics/graphics_kernel.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

struct Box {
    int left = 10000, top = 10000, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The pixels of colour `colour` (any non-zero colour when -1).
Box BoxOf(const GraphicsFrame& f, int colour = -1) {
    Box b;
    for (int y = 0; y < GraphicsFrame::kHeight; ++y)
        for (int x = 0; x < GraphicsFrame::kWidth; ++x) {
            const int c = f.At(x, y);
            if (colour < 0 ? c == 0 : c != colour) continue;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
        }
    return b;
}

// A reset document on the graphics screen; `setup` fills it, then the chart
// texts are drawn.
struct TextsRun {
    template <typename Setup>
    explicit TextsRun(Setup setup) : p(display) {
        setup(p);
        EXPECT_TRUE(p.Enter());
        DrawChartTexts(p);
    }
    const GraphicsFrame& frame() const { return p.graphics.frame(); }
    HeadlessDisplay display;
    test::ChartRig p;
};

void Title(test::ChartRig& p, int t, const char* text, char font) {
    p.doc[slots::TitleText(static_cast<charvo::Title>(t))] = text;
    p.doc[slots::TitleFont(static_cast<charvo::Title>(t))] = std::string(1, font);
}

TEST(ChartTextsTest, SecondTitleTakesTheTopWhenTheFirstIsEmpty) {
    TextsRun second([](test::ChartRig& p) { Title(p, 2, "SALES", '1'); });
    TextsRun first([](test::ChartRig& p) { Title(p, 1, "SALES", '1'); });
    const Box a = BoxOf(second.frame());
    const Box b = BoxOf(first.frame());
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.left, b.left);
    // Centred on x = 319.
    EXPECT_NEAR((a.left + a.right) / 2.0, 319.5, 1.0);
}

TEST(ChartTextsTest, BitmapAndSmallFontTitlesStartFivePixelsLower) {
    for (char font : {'0', '2', '1', '3'}) {
        TextsRun titled([&](test::ChartRig& p) { Title(p, 1, "SALES", font); });
        // The same text written straight at the top, as the title would be without its offset.
        test::HeadlessRun plain("");
        GraphicsKernel& g = plain.program->graphics;
        int driver = GraphDriver::kEga, mode = GraphDriver::kEgaHiMode;
        g.initgraph(driver, mode, "");
        g.settextjustify(TextJustify::kCenter, TextJustify::kTop);
        g.settextstyle(font - '0', TextDirection::kHorizontal, 1);
        g.outtextxy(319, 0, "SALES");
        const int offset = font == '0' || font == '2' ? 5 : 0;
        EXPECT_EQ(BoxOf(titled.frame()).top, BoxOf(g.frame()).top + offset) << font;
    }
}

TEST(ChartTextsTest, TitlesStackByTheirHeightPlusTwo) {
    TextsRun run([](test::ChartRig& p) {
        Title(p, 1, "AAAA", '0');
        Title(p, 2, "BBBB", '0');
        p.doc[slots::TitleColor(Title::First)] = "14";
        p.doc[slots::TitleColor(Title::Second)] = "12";
    });
    const Box one = BoxOf(run.frame(), 14);
    const Box two = BoxOf(run.frame(), 12);
    // Title 1 size 1 in font 0 is 8 pixels high: title 2 starts 10 pixels further down.
    EXPECT_EQ(two.top - one.top, 10);
}

TEST(ChartTextsTest, HorizontalChartWritesXaxisTitleUpwardsInYaxisAttributes) {
    TextsRun run([](test::ChartRig& p) {
        p.doc[slots::ChartTypeLetter] = "E";
        p.doc[slots::TitleText(Title::XAxis)] = "ITEMS";
        p.doc[slots::TitleColor(Title::XAxis)] = "12";  // title 4 colour
        p.doc[slots::TitleColor(Title::YAxis)] = "10";  // title 5 colour
        p.geometry.LeftRoom = 60;                       // as the plot page would leave them
        p.geometry.PlotMidY = 175;
    });
    const Box left = BoxOf(run.frame(), 10);
    ASSERT_FALSE(left.empty());
    EXPECT_TRUE(BoxOf(run.frame(), 12).empty());
    EXPECT_GT(left.height(), left.width());  // written upwards
}

TEST(ChartTextsTest, NoteLineNeedsItsFirstCoordinate) {
    for (bool first : {false, true}) {
        TextsRun run([&](test::ChartRig& p) {
            p.doc[slots::NoteColor(1)] = "13";
            if (first) p.doc[slots::NoteLine(1, NoteLinePoint::X1)] = "100";
            p.doc[slots::NoteLine(1, NoteLinePoint::Y1)] = "100";
            p.doc[slots::NoteLine(1, NoteLinePoint::X2)] = "300";
            p.doc[slots::NoteLine(1, NoteLinePoint::Y2)] = "200";
        });
        const Box line = BoxOf(run.frame(), 13);
        if (!first) {
            EXPECT_TRUE(line.empty());
        } else {
            EXPECT_EQ(line.left, 100);
            EXPECT_EQ(line.right, 300);
            EXPECT_EQ(line.top, 100);
            EXPECT_EQ(line.bottom, 200);
        }
    }
}

TEST(ChartTextsTest, ThreeDChartsShadowNotesAndLines) {
    // Shadows are colour 0: they show on a grey page, drawn again with 3D set.
    TextsRun shadowed([](test::ChartRig& p) {
        p.doc[slots::NoteText(1)] = "NOTE";
        p.doc[slots::NoteFont(1)] = "0";
        p.doc[slots::NoteX(1)] = "200";
        p.doc[slots::NoteY(1)] = "100";
        p.doc[slots::NoteLine(1, NoteLinePoint::X1)] = "50";
        p.doc[slots::NoteLine(1, NoteLinePoint::Y1)] = "300";
        p.doc[slots::NoteLine(1, NoteLinePoint::X2)] = "150";
        p.doc[slots::NoteLine(1, NoteLinePoint::Y2)] = "300";
    });
    test::ChartRig& p = shadowed.p;
    GraphicsKernel& g = p.graphics;
    g.setfillstyle(FillStyle::kSolid, 7);
    g.bar(0, 0, 639, 349);
    p.geometry.ThreeDType = true;
    DrawChartTexts(p);
    // The line's shadow: colour 0 from (55, 303) to (155, 303); the line itself stays white.
    EXPECT_EQ(g.getpixel(100, 303), 0);
    EXPECT_EQ(g.getpixel(100, 300), 15);
    // The note's shadow lies 5 right and 3 down of the note: black pixels right of its last white.
    const Box note = BoxOf(g.frame(), 15);
    bool shadowRight = false;
    for (int y = 90; y < 115; ++y)
        if (g.getpixel(note.right + 4, y) == 0 || g.getpixel(note.right + 5, y) == 0)
            shadowRight = true;
    EXPECT_TRUE(shadowRight);
}

}  // namespace
}  // namespace charvo
