// The pie chart, checked by its pixels against the documented geometry:
// centres, radii, slices, the texts inside and outside them, the set labels
// and the item legend. Expected places are worked out here from the layout
// rules, with the screen's aspect ratio 7750/10000.
#include "charts/pie_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "charts/chart_test_support.h"
#include "charts/graphics_screen.h"
#include "document/chart_data.h"
#include "document/chart_document.h"
#include "graphics/graphics_kernel.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/key_script.h"
#include "support/headless_run.h"
#include "textui/console.h"

namespace charvo {
namespace {

using test::ChartRig;
using test::Doc;
using test::RecordingDisplay;

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxY = 349;
constexpr int kCx = 319;            // 639 div 2
constexpr int kCy = kMaxY / 2 + 2;  // 176
constexpr int kFullRadius = 174;    // MaxY div 2

int Round(double v) {
    return static_cast<int>(std::lround(v));
}
int Scaled(int v) {
    return v * 7750 / 10000;
}  // the y of a polar offset on the screen

struct Offset {
    int dx, dy;
};
Offset Polar(int angle, int r) {
    const double a = angle * kPi / 180.0;
    return {Round(r * std::cos(a)), Round(r * std::sin(a))};
}

// A text as the renderer should have written it.
struct Text {
    std::string text;
    int x, y;
    int horiz = TextJustify::kLeft;
    int vert = TextJustify::kBottom;
    int colour = 15;
    int font = 0;
    int size = 1;
};

std::ostream& operator<<(std::ostream& out, const Text& t) {
    return out << '"' << t.text << "\" at (" << t.x << "," << t.y << ") justified " << t.horiz
               << "/" << t.vert << " in colour " << t.colour;
}

// Inside the box the text alone would ink, the frame shows the text's colour
// exactly where the text has ink: the text is there, whole, and nothing
// else of its colour is mixed into it.
::testing::AssertionResult ShowsText(const GraphicsKernel& actual, const Text& t) {
    auto reference = std::make_unique<GraphicsKernel>();
    int driver = GraphDriver::kEga, mode = GraphDriver::kEgaHiMode;
    reference->initgraph(driver, mode, "");
    reference->settextstyle(t.font, TextDirection::kHorizontal, t.size);
    reference->settextjustify(t.horiz, t.vert);
    reference->setcolor(15);
    reference->outtextxy(t.x, t.y, t.text);
    int x1 = 640, y1 = 350, x2 = -1, y2 = -1;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (reference->getpixel(x, y) == 0) continue;
            x1 = std::min(x1, x), y1 = std::min(y1, y);
            x2 = std::max(x2, x), y2 = std::max(y2, y);
        }
    }
    if (x2 < 0) return ::testing::AssertionFailure() << t << " inks nothing on the screen";
    int wrong = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            const bool ink = reference->getpixel(x, y) != 0;
            wrong += ink != (actual.getpixel(x, y) == t.colour);
        }
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << t << ": " << wrong << " pixels differ";
}

// The value and percentage written outside a slice, both in the bitmap font.
struct OutsidePair {
    Text value, percent;
};
OutsidePair Outside(int cx, int cy, int r, int mid, int push, const std::string& value,
                    const std::string& percent, bool laser = false) {
    const Offset e = Polar(mid, r + 2 + push);
    int h = 0, v = 0;
    if (e.dx >= 0 && e.dy >= 0) h = TextJustify::kLeft, v = TextJustify::kBottom;
    if (e.dx <= 0 && e.dy >= 0) h = TextJustify::kRight, v = TextJustify::kBottom;
    if (e.dx <= 0 && e.dy <= 0) h = TextJustify::kRight, v = TextJustify::kTop;
    if (e.dx >= 0 && e.dy <= 0) h = TextJustify::kLeft, v = TextJustify::kTop;
    const int ex = cx + e.dx;
    const int ey = cy - (laser ? e.dy : Scaled(e.dy));
    const int side = e.dy > 0 ? 1 : -1;
    const int line = 8 + (side > 0 ? 1 : 0);
    // The value alone has no bias in the bitmap font; the percentage has +1.
    return {Text{value, ex, ey, h, v}, Text{percent, ex, ey + 1 - side * line, h, v}};
}

class PieChartTest : public ::testing::Test {
  protected:
    PieChartTest() : display(ParseKeyScript("xxxxxxxx")), p(display) { doc.Type(ChartType::Pie); }

    void Draw() {
        ASSERT_TRUE(p.Enter());
        const std::size_t keysBefore = display.KeysRead();
        DrawPieChart(p);
        WaitAnyKey(p.console);  // the chart's closing key
        EXPECT_EQ(display.KeysRead(), keysBefore + 1) << "the pie waits for no key of its own";
    }
    int Pixel(int x, int y) const { return p.graphics.getpixel(x, y); }
    // The pixel at angle `angle`, radius r of a slice centred at (cx, cy - 1).
    int SlicePixel(int cx, int cy, double angle, int r, bool laser = false) const {
        const double a = angle * kPi / 180.0;
        const double scale = laser ? 1.0 : 0.775;
        return Pixel(cx + Round(r * std::cos(a)), cy - 1 - Round(r * std::sin(a) * scale));
    }
    ::testing::AssertionResult Shows(const Text& t) const { return ShowsText(p.graphics, t); }

    RecordingDisplay display;
    ChartRig p;
    Doc doc{p.doc};  // the rig's document, set up by meaning
};

TEST_F(PieChartTest, OnePieWithTheDefaults) {
    doc.Values(1, {"10", "20", "30", "40"});
    doc.Names({"A", "B", "C", "D"});
    Draw();
    const int yr = Scaled(kFullRadius);  // 134
    // The slice centre is one pixel above CY; x radius 174, y radius 134.
    EXPECT_EQ(Pixel(kCx - kFullRadius, kCy - 1), 15);
    EXPECT_EQ(Pixel(kCx - kFullRadius - 1, kCy - 1), 0);
    EXPECT_EQ(Pixel(kCx + kFullRadius, kCy - 1), 15);
    EXPECT_EQ(Pixel(kCx + kFullRadius + 1, kCy - 1), 0);
    EXPECT_EQ(Pixel(kCx, kCy - 1 - yr), 15);
    EXPECT_EQ(Pixel(kCx, kCy - 2 - yr), 0);
    EXPECT_EQ(Pixel(kCx, kCy - 1 + yr), 15);
    EXPECT_EQ(Pixel(kCx, kCy + yr), 0);
    EXPECT_EQ(Pixel(0, kCy), 15) << "the outline";

    // 36, 72, 108 and 144 degrees from 3 o'clock, in the item colours 1-4.
    const int ends[] = {0, 36, 108, 216, 360};
    const char* values[] = {"10", "20", "30", "40"};
    const char* percents[] = {"10.00%", "20.00%", "30.00%", "40.00%"};
    for (int i = 1; i <= 4; ++i) {
        const int mid = (ends[i - 1] + ends[i]) / 2;
        EXPECT_EQ(SlicePixel(kCx, kCy, mid, 100), i) << "slice " << i;
        EXPECT_EQ(SlicePixel(kCx, kCy, ends[i - 1] + 2, 170), i) << "slice " << i;
        const OutsidePair texts =
            Outside(kCx, kCy, kFullRadius, mid, 0, values[i - 1], percents[i - 1]);
        EXPECT_TRUE(Shows(texts.value));
        EXPECT_TRUE(Shows(texts.percent));
    }

    // The legend at the left, bottom-aligned; swatches in the item colours.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(Shows({std::string(1, static_cast<char>('A' + i - 1)), 30,
                           kMaxY - 14 - 44 + 11 * i, TextJustify::kLeft, TextJustify::kCenter}));
        const int swatchY = kMaxY - 12 - 44 + 11 * i;
        EXPECT_EQ(Pixel(25 - 8, swatchY - 2), i) << "swatch " << i;
        EXPECT_EQ(Pixel(25 + 2, swatchY - 2), 0) << "swatch " << i << " spans 130 to 180 degrees";
    }
    // The label above the pie, lifted by the last slice's two outside lines.
    EXPECT_TRUE(Shows({"Label #1", kCx, kCy - yr - 5 - 16, TextJustify::kCenter}));
}

TEST_F(PieChartTest, RelatedPiesHaveRadiiInTheRatioOfTheirTotals) {
    doc.Values(1, {"5", "7.5"});  // 12.5
    doc.Values(2, {"10", "15"});  // 25
    p.doc[slots::PieRelationship] = "Y";
    p.doc[slots::PieSize] = "75";
    Draw();
    // Radius = total / grand total x Size / 100 x pies x 174.
    const int r1 = Round(12.5 / 37.5 * 0.75 * 2 * kFullRadius);
    const int r2 = Round(25.0 / 37.5 * 0.75 * 2 * kFullRadius);
    ASSERT_EQ(r1, 87);
    ASSERT_EQ(r2, 2 * r1);
    struct Pie {
        int cx, r;
        const char* label;
    };
    for (const Pie& pie : {Pie{160, r1, "Label #1[12.5]"}, Pie{479, r2, "Label #2[25]"}}) {
        EXPECT_EQ(Pixel(pie.cx - pie.r, kCy - 1), 15) << pie.label;
        EXPECT_EQ(Pixel(pie.cx - pie.r - 1, kCy - 1), 0) << pie.label;
        EXPECT_EQ(Pixel(pie.cx, kCy - 1 - Scaled(pie.r)), 15) << pie.label;
        EXPECT_EQ(Pixel(pie.cx, kCy - 2 - Scaled(pie.r)), 0) << pie.label;
        EXPECT_TRUE(Shows({pie.label, pie.cx, kCy - Scaled(pie.r) - 5 - 16, TextJustify::kCenter}));
    }
    EXPECT_EQ(Pixel(160 + r1, kCy - 1), 15);
    EXPECT_EQ(Pixel(160 + r1 + 1, kCy - 1), 0);
}

TEST_F(PieChartTest, NegativeValuePullsItsSliceAndTextsOut) {
    doc.Values(1, {"30", "-10", "60"});
    p.doc[slots::AnnotationMode(Annotation::Values)] = "4";  // values inside and outside
    Draw();
    // Slice 2 runs from 108 to 144 degrees; its middle is 126.
    const Offset push = Polar(126, 30);
    const int sx = kCx + push.dx;
    const int sy = kCy - Scaled(push.dy);  // the slice centre is drawn one higher still
    EXPECT_EQ(push.dx, -18);
    EXPECT_EQ(push.dy, 24);
    for (int angle : {110, 126, 142}) {
        EXPECT_EQ(SlicePixel(sx, sy, angle, 100), 2) << angle;
        EXPECT_EQ(SlicePixel(sx, sy, angle, 170), 2) << angle;
    }
    // Where the slice would have begun, the pie is open.
    EXPECT_EQ(SlicePixel(kCx, kCy, 126, 15), 0);
    EXPECT_EQ(SlicePixel(kCx, kCy, 146, 100), 3);
    EXPECT_EQ(SlicePixel(kCx, kCy, 106, 100), 1);

    // Texts 30 pixels further out too, without the minus sign.
    const OutsidePair texts = Outside(kCx, kCy, kFullRadius, 126, 30, "10", "10.00%");
    EXPECT_TRUE(Shows(texts.value));
    EXPECT_TRUE(Shows(texts.percent));
    const Offset anchor = Polar(126, kFullRadius - kFullRadius / 3 + 30);
    // Box half height 4, bitmap font bias +1.
    EXPECT_TRUE(
        Shows({"10", kCx + anchor.dx, kCy - Scaled(anchor.dy) + 4 + 1, TextJustify::kCenter}));
}

TEST_F(PieChartTest, FivePiesFillTwoRows) {
    for (int k = 1; k <= 5; ++k)
        doc.Values(k, {"1"});
    p.doc[slots::PieSize] = "30";
    Draw();
    const int r = Round(0.3 * kFullRadius);     // 52
    const int top = kMaxY / 4;                  // 87
    const int bottom = kMaxY - kMaxY / 4 - 12;  // 250
    struct Centre {
        int x, y;
    };
    for (const Centre c : {Centre{109, top}, Centre{320, top}, Centre{531, top},
                           Centre{320, bottom}, Centre{531, bottom}}) {
        EXPECT_EQ(Pixel(c.x, c.y - 1), 1) << c.x << "," << c.y;
        EXPECT_EQ(Pixel(c.x - r, c.y - 1), 15) << c.x << "," << c.y;
        EXPECT_EQ(Pixel(c.x + r, c.y - 1), 15) << c.x << "," << c.y;
        EXPECT_EQ(Pixel(c.x + r + 1, c.y - 1), 0) << c.x << "," << c.y;
        EXPECT_EQ(Pixel(c.x, c.y - 1 - Scaled(r)), 15) << c.x << "," << c.y;
    }
    EXPECT_EQ(Pixel(109, bottom - 1), 0) << "no sixth pie";
}

TEST_F(PieChartTest, SixPiesAndThreeAndFourPiesFollowTheLayoutTable) {
    struct Case {
        int pies;
        std::vector<std::pair<int, int>> centres;
    };
    const int t = 87, u = 250;
    const Case cases[] = {
        {2, {{160, 176}, {479, 176}}},
        {3, {{170, t}, {470, t}, {320, u}}},
        {4, {{170, t}, {470, t}, {170, u}, {470, u}}},
        {6, {{109, t}, {320, t}, {531, t}, {109, u}, {320, u}, {531, u}}},
    };
    for (const Case& c : cases) {
        ResetDocument(p.doc, p.run);
        doc.Type(ChartType::Pie);
        p.doc[slots::PieSize] = "20";
        for (int k = 1; k <= c.pies; ++k)
            doc.Values(k, {"1"});
        display.AddKeys({KeyEvent{false, 'x'}});
        Draw();
        const int r = Round(0.2 * kFullRadius);
        for (const auto& [x, y] : c.centres) {
            EXPECT_EQ(Pixel(x, y - 1), 1) << c.pies << " pies, " << x << "," << y;
            EXPECT_EQ(Pixel(x + r, y - 1), 15) << c.pies << " pies, " << x << "," << y;
            EXPECT_EQ(Pixel(x + r + 1, y - 1), 0) << c.pies << " pies, " << x << "," << y;
        }
    }
}

TEST_F(PieChartTest, CentreSettingsPlaceEachPie) {
    doc.Values(1, {"1"});
    doc.Values(2, {"1"});
    p.doc[slots::PieSize] = "20";
    p.doc[slots::PieCentreX(1)] = "100";  // pie 1 at (100, 120)
    p.doc[slots::PieCentreY(1)] = "120";
    Draw();
    const int r = Round(0.2 * kFullRadius);  // 35
    EXPECT_EQ(Pixel(100, 119), 1);
    EXPECT_EQ(Pixel(100 - r, 119), 15);
    EXPECT_EQ(Pixel(100 - r - 1, 119), 0);
    // Pie 2 is placed automatically: x from the table, y kept from pie 1.
    EXPECT_EQ(Pixel(479, 119), 1);
    EXPECT_EQ(Pixel(479 - r, 119), 15);
}

TEST_F(PieChartTest, LaserPieIsRoundInPixelsAndSmaller) {
    doc.Values(1, {"10", "20", "30", "40"});
    p.request = {.print = true, .laser = true};  // mode 3
    Draw();
    const int r = Round(kFullRadius * 0.775);  // 135, both ways
    ASSERT_EQ(r, 135);
    EXPECT_EQ(Pixel(kCx - r, kCy - 1), 15);
    EXPECT_EQ(Pixel(kCx - r - 1, kCy - 1), 0);
    EXPECT_EQ(Pixel(kCx + r, kCy - 1), 15);
    EXPECT_EQ(Pixel(kCx + r + 1, kCy - 1), 0);
    EXPECT_EQ(Pixel(kCx, kCy - 1 - r), 15);
    EXPECT_EQ(Pixel(kCx, kCy - 2 - r), 0);
    EXPECT_EQ(Pixel(kCx, kCy - 1 + r), 15);
    EXPECT_EQ(Pixel(kCx, kCy + r), 0);
    const int ends[] = {0, 36, 108, 216, 360};
    const char* values[] = {"10", "20", "30", "40"};
    const char* percents[] = {"10.00%", "20.00%", "30.00%", "40.00%"};
    for (int i = 1; i <= 4; ++i) {
        const int mid = (ends[i - 1] + ends[i]) / 2;
        EXPECT_EQ(SlicePixel(kCx, kCy, mid, 100, true), i) << "slice " << i << " is filled";
        EXPECT_EQ(SlicePixel(kCx, kCy, mid, 130, true), i) << "slice " << i << " is filled";
        const OutsidePair texts =
            Outside(kCx, kCy, r, mid, 0, values[i - 1], percents[i - 1], /*laser=*/true);
        EXPECT_TRUE(Shows(texts.value));
        EXPECT_TRUE(Shows(texts.percent));
    }
    EXPECT_TRUE(Shows({"Label #1", kCx, kCy - r - 5 - 16, TextJustify::kCenter}));
}

// A slice of 0 degrees has no inside to fill: a fill started next to its
// radius line would run round the part of the pie not yet drawn.
TEST_F(PieChartTest, LaserPieFillsStayInsideTheirSlices) {
    for (const char* first : {"1", "2", "3", "5", "7"}) {
        ResetDocument(p.doc, p.run);
        doc.Type(ChartType::Pie);
        p.request = {.print = true, .laser = true};  // mode 4
        // Slice 1 of 3, 6, 9, 15, 21 degrees; slice 2 empty just after it.
        doc.Values(1, {first, "0", std::to_string(120 - std::stoi(first))});
        display.AddKeys({KeyEvent{false, 'x'}});
        Draw();
        EXPECT_EQ(Pixel(600, 200), 0) << first;
        EXPECT_EQ(Pixel(60, 100), 0) << first;
        EXPECT_EQ(SlicePixel(kCx, kCy, 200, 100, true), 3) << first;
    }
}

TEST_F(PieChartTest, EmptyNameLeavesValueAndPercentageInside) {
    doc.Values(1, {"25", "25", "50"});
    doc.Names({"Alpha", "", "Gamma"});
    p.doc[slots::AnnotationMode(Annotation::Values)] = "2";
    p.doc[slots::AnnotationMode(Annotation::Labels)] = "4";
    p.doc[slots::AnnotationMode(Annotation::Percentages)] = "2";
    Draw();
    const int inner = kFullRadius - kFullRadius / 3;  // 116
    // Slice 2, 90 to 180 degrees, has no name: value over percentage, box
    // half height 4 + 4.
    const Offset a2 = Polar(135, inner);
    const int ax2 = kCx + a2.dx, ay2 = kCy - Scaled(a2.dy);
    EXPECT_TRUE(Shows({"25", ax2, ay2 + 8 + 1 - 8, TextJustify::kCenter}));
    EXPECT_TRUE(Shows({"25.00%", ax2, ay2 + 8 + 1, TextJustify::kCenter}));
    // Slice 1 holds all three: name, value, percentage, box half height 12.
    const Offset a1 = Polar(45, inner);
    const int ax1 = kCx + a1.dx, ay1 = kCy - Scaled(a1.dy);
    EXPECT_TRUE(Shows({"Alpha", ax1, ay1 + 12 + 1 - 16, TextJustify::kCenter}));
    EXPECT_TRUE(Shows({"25", ax1, ay1 + 12 + 1 - 8, TextJustify::kCenter}));
    EXPECT_TRUE(Shows({"25.00%", ax1, ay1 + 12 + 1, TextJustify::kCenter}));
    // Names "4" also lists the names; the nameless item has no entry.
    EXPECT_TRUE(
        Shows({"Alpha", 30, kMaxY - 14 - 33 + 11, TextJustify::kLeft, TextJustify::kCenter}));
    EXPECT_TRUE(
        Shows({"Gamma", 30, kMaxY - 14 - 33 + 33, TextJustify::kLeft, TextJustify::kCenter}));
    for (int x = 3; x < 100; ++x)  // right of the outline
        EXPECT_EQ(Pixel(x, kMaxY - 14 - 33 + 22), 0) << x;
}

TEST_F(PieChartTest, InsideTextsSitOnTheirBox) {
    doc.Values(1, {"100"});
    doc.Names({"Apple"});
    p.doc[slots::AnnotationMode(Annotation::Values)] = "2";
    p.doc[slots::AnnotationMode(Annotation::Labels)] = "2";
    p.doc[slots::AnnotationMode(Annotation::Percentages)] = "2";
    p.doc[slots::LineExists(PieLine::InBoxAttr)] = "Y";  // InBox exists, solid yellow
    p.doc[slots::LineColor(PieLine::InBoxAttr)] = "14";
    p.doc[slots::LineStyle(PieLine::InBoxAttr)] = "1";
    Draw();
    // One slice, 0 to 360: anchor at 180 degrees, 116 out.
    const int ax = kCx - 116, ay = kCy;
    // Widest text "100.00%": half width 28; half heights 4 + 4 + 4.
    const int w = 28, h = 12;
    EXPECT_EQ(Pixel(ax - w, ay - h), 14);
    EXPECT_EQ(Pixel(ax + w, ay + h), 14);
    EXPECT_EQ(Pixel(ax - w - 1, ay - h), 1);
    EXPECT_EQ(Pixel(ax + w + 1, ay + h), 1);
    EXPECT_EQ(Pixel(ax - w, ay - h - 1), 1);
    EXPECT_EQ(Pixel(ax + w, ay + h + 1), 1);
    EXPECT_TRUE(Shows({"Apple", ax, ay + h + 1 - 16, TextJustify::kCenter}));
    EXPECT_TRUE(Shows({"100", ax, ay + h + 1 - 8, TextJustify::kCenter}));
    EXPECT_TRUE(Shows({"100.00%", ax, ay + h + 1, TextJustify::kCenter}));
    // Names inside only: no legend.
    EXPECT_EQ(Pixel(17, kMaxY - 12 - 11 + 11 - 2), 0);
}

struct PercentCase {
    std::vector<std::string> values;
    const char* first;  // the first slice's percentage text
};

class PieChartPercentTest : public PieChartTest,
                            public ::testing::WithParamInterface<PercentCase> {};

TEST_P(PieChartPercentTest, FirstSliceShowsItsPercentage) {
    doc.Values(1, GetParam().values);
    Draw();
    const std::vector<std::string>& values = GetParam().values;
    double total = 0;
    for (const std::string& v : values)
        total += std::fabs(std::stod(v));
    const int end = values.size() == 1 ? 360 : Round(std::fabs(std::stod(values[0])) / total * 360);
    const OutsidePair texts =
        Outside(kCx, kCy, kFullRadius, end / 2, 0, values[0], GetParam().first);
    EXPECT_TRUE(Shows(texts.value));
    EXPECT_TRUE(Shows(texts.percent));
}

INSTANTIATE_TEST_SUITE_P(Texts, PieChartPercentTest,
                         ::testing::Values(PercentCase{{"5.25", "94.75"}, "5.25%"},
                                           PercentCase{{"1", "2"}, "33.33%"},
                                           PercentCase{{"7"}, "100.00%"}));

TEST(PieTextTest, PercentTextHasTwoDecimalsAndNoLeadingBlank) {
    struct Case {
        double percentage;
        const char* text;
    };
    for (const Case c : {Case{5.25, "5.25%"}, Case{100.0 / 3, "33.33%"}, Case{100, "100.00%"},
                         Case{0, "0.00%"}, Case{12.345678, "12.35%"}, Case{0.004, "0.00%"}}) {
        EXPECT_EQ(PercentText(c.percentage).view(), c.text) << c.percentage;
    }
}

TEST(PieTextTest, TotalTextIsCutToNineAndTrimmed) {
    struct Case {
        double total;
        const char* text;
    };
    for (const Case c :
         {Case{10, "10"}, Case{12.5, "12.5"}, Case{0.1 + 0.2, "0.3"}, Case{1234567.5, "1234567.5"},
          Case{123456789, "123456789"}, Case{1, "1"}, Case{0.0000004, "0"},
          // Zeros go only behind a point: the number keeps its size.
          Case{100000000, "100000000"}, Case{3000, "3000"}}) {
        EXPECT_EQ(PieTotalText(c.total).view(), c.text) << c.total;
    }
}

TEST_F(PieChartTest, ItemCountEndsBeforeTheFirstTextThatIsNoNumber) {
    doc.Values(1, {"1", "2", "3", "4"});
    doc.Values(2, {"4", "abc", "6", "7"});
    doc.Values(3, {"x", "2"});
    doc.Values(4, {"-2", "3", "5"});
    PrepareChartData(p.doc, p.chart);
    ASSERT_EQ(p.chart.ItemCount, 4);
    EXPECT_EQ(PieItemCount(p.doc, p.chart, 1), 4);
    EXPECT_EQ(PieItemCount(p.doc, p.chart, 2), 1);
    EXPECT_EQ(PieItemCount(p.doc, p.chart, 3), 2) << "item 1 always counts";
    EXPECT_EQ(PieItemCount(p.doc, p.chart, 4), 3) << "an empty text ends the pie too";
    EXPECT_DOUBLE_EQ(PieTotal(p.doc, p.chart, 2), 4);
    EXPECT_DOUBLE_EQ(PieTotal(p.doc, p.chart, 3), 2) << "no number counts 0";
    EXPECT_DOUBLE_EQ(PieTotal(p.doc, p.chart, 4), 10);
    // Never past the chart's item count.
    doc.Values(1, {"1", "2"});
    p.doc[slots::Value(1, 3)].Clear();
    PrepareChartData(p.doc, p.chart);
    EXPECT_EQ(PieItemCount(p.doc, p.chart, 4), 2);
}

TEST_F(PieChartTest, PieOfZerosIsOneWholeLastSlice) {
    doc.Values(1, {"0", "0", "0"});
    p.doc[slots::PieRelationship] = "Y";
    Draw();
    EXPECT_DOUBLE_EQ(PieTotal(p.doc, p.chart, 1), 1);
    for (int angle : {0, 10, 90, 180, 270, 350})
        EXPECT_EQ(SlicePixel(kCx, kCy, angle, 100), 3) << angle;
    // Slices 1 and 2 have no width: their texts sit at 0 degrees, slice 3's
    // at 180.
    const OutsidePair first = Outside(kCx, kCy, kFullRadius, 0, 0, "0", "0.00%");
    EXPECT_TRUE(Shows(first.value));
    EXPECT_TRUE(Shows(first.percent));
    const OutsidePair last = Outside(kCx, kCy, kFullRadius, 180, 0, "0", "0.00%");
    EXPECT_TRUE(Shows(last.value));
    EXPECT_TRUE(Shows(last.percent));
    // The total of a pie of zeros is 1; the label was lifted by slice 3's texts.
    EXPECT_TRUE(
        Shows({"Label #1[1]", kCx, kCy - Scaled(kFullRadius) - 5 - 16, TextJustify::kCenter}));
}

TEST_F(PieChartTest, SlicesRoundedPastAWholeTurnStopAt360) {
    // 58 slices of 0.6 degrees round to 1 each; with a slice of 325 that is
    // 383 degrees before the last slice.
    std::vector<std::string> values(58, "0.6");
    values.push_back("325");
    values.push_back("0.2");
    doc.Values(1, values);
    p.doc[slots::AnnotationMode(Annotation::Values)] = "1";  // no texts, no legend
    p.doc[slots::AnnotationMode(Annotation::Labels)] = "1";
    p.doc[slots::AnnotationMode(Annotation::Percentages)] = "1";
    Draw();
    // Slice 59 (colour 14) runs from 58 degrees to the end of the turn; the
    // last slice (colour 15) has no room left and must not wrap round.
    for (int angle : {70, 180, 300, 355})
        EXPECT_EQ(SlicePixel(kCx, kCy, angle, 100), 14) << angle;
    // Nor does slice 59 run on over the first slices, 1 degree each.
    for (int slice : {3, 6, 8, 20})
        EXPECT_EQ(SlicePixel(kCx, kCy, slice - 0.5, 165), (slice - 1) % 15 + 1) << slice;
}

struct LegendCase {
    int items;
    int item;
    int x, y;  // where the name is written, left-justified, centred
};

class PieChartLegendTest : public PieChartTest, public ::testing::WithParamInterface<LegendCase> {};

TEST_P(PieChartLegendTest, BottomLegendRowsOf15) {
    const LegendCase c = GetParam();
    std::vector<std::string> values(c.items, "1");
    std::vector<std::string> names;
    for (int i = 1; i <= c.items; ++i)
        names.push_back("N" + std::to_string(i));
    doc.Values(1, values);
    doc.Names(names);
    p.doc[slots::PieNamePlacement] = "B";
    p.doc[slots::PieSize] = "40";
    Draw();
    EXPECT_TRUE(Shows({names[c.item - 1], c.x, c.y, TextJustify::kLeft, TextJustify::kCenter}));
    // The swatch just left of the name, in the item's colour.
    EXPECT_EQ(Pixel(c.x - 2 - 8, c.y + 2 - 2), (c.item - 1) % 15 + 1);
}

// Step Round(630 / 15) = 42, or 630 / items on one row; rows 9 pixels apart,
// the last row at MaxY - 4.
INSTANTIATE_TEST_SUITE_P(Rows, PieChartLegendTest,
                         ::testing::Values(LegendCase{4, 1, 20, 345}, LegendCase{4, 4, 494, 345},
                                           LegendCase{15, 15, 608, 345}, LegendCase{20, 1, 20, 336},
                                           LegendCase{20, 15, 608, 336},
                                           LegendCase{20, 16, 20, 345},
                                           LegendCase{20, 20, 188, 345},
                                           LegendCase{30, 30, 608, 345}, LegendCase{60, 1, 20, 318},
                                           LegendCase{60, 31, 20, 336},
                                           LegendCase{60, 60, 608, 345}));

TEST_F(PieChartTest, SideLegendHasTwoColumns) {
    std::vector<std::string> values(40, "1");
    std::vector<std::string> names;
    for (int i = 1; i <= 40; ++i)
        names.push_back("N" + std::to_string(i));
    doc.Values(1, values);
    doc.Names(names);
    p.doc[slots::PieSize] = "40";
    Draw();
    // Left column: m = 30 entries ending at the bottom.
    EXPECT_TRUE(Shows({"N1", 30, kMaxY - 14 - 330 + 11, TextJustify::kLeft, TextJustify::kCenter}));
    EXPECT_TRUE(
        Shows({"N30", 30, kMaxY - 14 - 330 + 330, TextJustify::kLeft, TextJustify::kCenter}));
    // Right column, right-justified at 610, counted from all 40 items.
    for (int i : {31, 40}) {
        EXPECT_TRUE(Shows({names[i - 1], 610, kMaxY - 14 - 440 + 11 * i, TextJustify::kRight,
                           TextJustify::kCenter}));
        EXPECT_EQ(Pixel(630 - 8, kMaxY - 12 - 440 + 11 * i - 2), (i - 1) % 15 + 1) << i;
    }
}

TEST_F(PieChartTest, LabelInsideTheCentreOnAnEmptyBox) {
    doc.Values(1, {"1", "1"});
    p.doc[slots::AnnotationMode(Annotation::PieLabels)] = "2";
    Draw();
    // "Label #1": 64 by 8 pixels; the box one pixel higher at the top.
    EXPECT_TRUE(Shows({"Label #1", kCx, kCy, TextJustify::kCenter, TextJustify::kCenter}));
    EXPECT_EQ(Pixel(kCx - 32, kCy - 5), 0);
    EXPECT_EQ(Pixel(kCx - 33, kCy - 5), 1);
    EXPECT_EQ(Pixel(kCx + 32, kCy + 4), 0);
    EXPECT_EQ(Pixel(kCx + 33, kCy + 4), 2);
    EXPECT_EQ(Pixel(kCx + 32, kCy + 5), 2);
    // Not above the pie.
    for (int x = kCx - 40; x <= kCx + 40; ++x)
        EXPECT_EQ(Pixel(x, kCy - Scaled(kFullRadius) - 5 - 16 - 3), 0) << x;
}

TEST_F(PieChartTest, LabelOfOneBlankIsNotWritten) {
    doc.Values(1, {"1", "1"});
    p.doc[slots::AnnotationMode(Annotation::PieLabels)] = "4";
    p.doc[slots::SetLabel(1)] = " ";
    Draw();
    EXPECT_EQ(Pixel(kCx - 20, kCy - 3), 1) << "no box in the centre";
    // Between the outline and the outside texts of the slice at 90 degrees.
    for (int y = 3; y <= 22; ++y) {
        for (int x = kCx - 40; x <= kCx + 40; ++x)
            ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;
    }
}

TEST_F(PieChartTest, Colour16TakesTheSliceColour) {
    doc.Values(1, {"1", "3"});  // 0-90 in colour 1, 90-360 in colour 2
    p.doc[slots::LineColor(PieLine::ValuesAttr)] = "16";
    p.doc[slots::LineColor(PieLine::PercentAttr)] = "16";
    p.doc[slots::LineColor(PieLine::LabelsAttr)] = "16";
    Draw();
    OutsidePair first = Outside(kCx, kCy, kFullRadius, 45, 0, "1", "25.00%");
    first.value.colour = first.percent.colour = 1;
    EXPECT_TRUE(Shows(first.value));
    EXPECT_TRUE(Shows(first.percent));
    OutsidePair second = Outside(kCx, kCy, kFullRadius, 225, 0, "3", "75.00%");
    second.value.colour = second.percent.colour = 2;
    EXPECT_TRUE(Shows(second.value));
    EXPECT_TRUE(Shows(second.percent));
    Text label{"Label #1", kCx, kCy - Scaled(kFullRadius) - 5 - 16, TextJustify::kCenter};
    label.colour = 2;  // the last slice's
    EXPECT_TRUE(Shows(label));
}

TEST_F(PieChartTest, BackgroundColourAndNoOutline) {
    doc.Values(1, {"1"});
    p.doc[slots::BackgroundColor] = " 1";
    p.doc[slots::LineExists(ChartLine::Outline)] = "N";
    Draw();
    EXPECT_EQ(p.graphics.frame().palette[0], 1) << "the background shows blue";
    EXPECT_EQ(p.graphics.frame().palette[1], 0) << "and the chart's blue shows black";
    EXPECT_EQ(Pixel(0, kCy), 0);
    EXPECT_EQ(Pixel(1, kCy), 0);
}

TEST_F(PieChartTest, NotesCastNoShadowAfterA3DChart) {
    doc.Values(1, {"1"});
    p.doc[slots::NoteText(1)] = "NOTE";  // note 1, left and centred at (250, 150), inside the pie
    p.doc[slots::NoteX(1)] = "250";
    p.doc[slots::NoteY(1)] = "150";
    p.geometry.ThreeDType = true;  // left from a 3D bar chart
    Draw();
    EXPECT_FALSE(p.geometry.ThreeDType);
    EXPECT_TRUE(Shows({"NOTE", 250, 150, TextJustify::kLeft, TextJustify::kCenter}));
    for (int y = 140; y <= 165; ++y) {
        for (int x = 245; x <= 300; ++x)
            ASSERT_NE(Pixel(x, y), 0) << x << "," << y;
    }
}

TEST(PieHelpersTest, FontBiasPerFont) {
    auto g = std::make_unique<GraphicsKernel>();
    const int bias[] = {1, -4, -1, -4, -4, -4, -4};
    for (int font = 0; font <= 6; ++font) {
        g->settextstyle(font, TextDirection::kHorizontal, 1);
        EXPECT_EQ(FontBias(*g), bias[font]) << font;
    }
}

TEST(PieHelpersTest, AspectYTruncatesAndLaserKeepsTheValue) {
    EXPECT_EQ(AspectY(174, 7750, 10000, false), 134);
    EXPECT_EQ(AspectY(-30, 7750, 10000, false), -23);
    EXPECT_EQ(AspectY(174, 7750, 10000, true), 174);
    EXPECT_EQ(PolarOffset(126, 30), (PolarPoint{-18, 24}));
    EXPECT_EQ(PolarOffset(90, 174), (PolarPoint{0, 174}));
}

// Settings the entry screens would refuse can still come from a file: huge
// related pies and centres off the screen are drawn clipped and end.
TEST_F(PieChartTest, OversizedAndOffScreenPiesAreClipped) {
    struct Case {
        const char* size;
        const char* x;
        const char* y;
        bool laser;
    };
    for (const Case c :
         {Case{"150", "", "", false}, Case{"150", "", "", true}, Case{"999", "-99", "-99", false},
          Case{"999", "999", "999", true}, Case{"0", "", "", true}}) {
        ResetDocument(p.doc, p.run);
        doc.Type(ChartType::Pie);
        p.doc[slots::PieRelationship] = "Y";
        p.doc[slots::AnnotationMode(Annotation::Values)] = "4";
        p.doc[slots::AnnotationMode(Annotation::Labels)] = "4";
        p.doc[slots::AnnotationMode(Annotation::Percentages)] = "4";
        p.doc[slots::AnnotationMode(Annotation::PieLabels)] = "4";
        p.doc[slots::PieSize] = c.size;
        p.doc[slots::PieCentreX(1)] = c.x;
        p.doc[slots::PieCentreY(1)] = c.y;
        p.request = {.print = c.laser, .laser = c.laser};  // mode 3 or no print
        doc.Values(1, {"9e300", "1", "-2"});
        for (int k = 2; k <= 6; ++k)
            doc.Values(k, {"1", "1"});
        doc.Names({"A", "B", "C"});
        display.AddKeys({KeyEvent{false, 'x'}});
        Draw();
        if (std::string_view(c.size) == "150" && !c.laser) {
            // Pie 1 holds nearly all: 1.5 x 6 x 174 = 1566 pixels, over the
            // whole screen.
            EXPECT_EQ(Pixel(630, 340), 1) << c.size;
        }
    }
}

}  // namespace
}  // namespace charvo
