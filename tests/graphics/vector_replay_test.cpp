// The vector replay, a kind of element at a time: what shapes a call turns
// into, and (with rsvg-convert, when it is there) that its SVG shows the
// pixels the raster kernel draws but for the edges of curves and slopes.
#include "graphics/vector_replay.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/svg/svg_writer.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

using Draw = std::function<void(GraphicsKernel&)>;

// The calls drawn on a fresh kernel and recorded: the frame and the list.
struct Drawn {
    // Stays alive after the drawing, as the comparison with the rendered SVG reads its frame; the
    // tests of shapes read only the list.
    std::unique_ptr<GraphicsKernel> g = std::make_unique<GraphicsKernel>();
    DisplayList list;
    explicit Drawn(const Draw& draw) {
        // Recording starts before initgraph, so the list opens with the cleared screen: a single
        // bar drawn here replays as two items.
        g->Record(&list);
        int driver = GraphDriver::kEga;
        int mode = GraphDriver::kEgaHiMode;
        g->initgraph(driver, mode, "");
        draw(*g);
        // The kernel was handed a pointer to this object's own list. Taking it back here ends the
        // recording with the last call of `draw`, so later use of the kernel adds nothing to it.
        g->Record(nullptr);
    }
};

// Gives pointers into `p.items`, in drawing order, so the picture must outlive the result. Callers
// keep the picture in a local first; passing VectorReplay(...) straight in would leave the
// pointers dangling at the end of the statement.
std::vector<const VectorItem*> ItemsOf(const VectorPicture& p, VectorItem::Kind kind) {
    std::vector<const VectorItem*> items;
    for (const VectorItem& item : p.items)
        if (item.kind == kind) items.push_back(&item);
    return items;
}

TEST(VectorReplayTest, LineStylesBecomeDashesFromTheLinesStart) {
    struct Case {
        int style;
        std::uint16_t pattern;
        std::vector<double> dashes;
        // Where in the dash cycle the line begins. 0x0FF0 read around its 16 bits is 8 on and 8
        // off, but its first four bits are off: starting at 12, past the 8 on and 4 into the off
        // run, leaves 4 off before the first dash.
        double offset;
    } cases[] = {
        {LineStyle::kSolid, 0, {}, 0},
        {LineStyle::kDotted, 0, {2, 2}, 0},
        {LineStyle::kCenter, 0, {6, 3, 4, 3}, 0},
        {LineStyle::kDashed, 0, {5, 3}, 0},
        {LineStyle::kUserBit, 0x0FF0, {8, 8}, 12},  // begins off: 4 into the off run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const Drawn d([&](GraphicsKernel& g) {
            g.setlinestyle(c.style, c.pattern, LineStyle::kNormWidth);
            g.line(10, 20, 110, 20);
        });
        const VectorPicture p = VectorReplay(d.list);
        const auto strokes = ItemsOf(p, VectorItem::Kind::Stroke);
        ASSERT_EQ(strokes.size(), 1u);
        EXPECT_EQ(strokes[0]->dashes, c.dashes);
        EXPECT_DOUBLE_EQ(strokes[0]->dashOffset, c.offset);
        // Half a pixel before the first pixel's centre to half past the last.
        ASSERT_EQ(strokes[0]->path.size(), 2u);
        // Pixel 10 spans 10 to 11 and pixel 110 spans 110 to 111, so the 101 pixels of the line
        // run from 10 to 111. Across, the stroke lies on the centre of row 20, which is 20.5.
        EXPECT_DOUBLE_EQ(strokes[0]->path[0].x, 10);
        EXPECT_DOUBLE_EQ(strokes[0]->path[1].x, 111);
        EXPECT_DOUBLE_EQ(strokes[0]->path[0].y, 20.5);
    }
}

TEST(VectorReplayTest, ThickLinesAreThreeAcrossTheMinorAxis) {
    const Drawn d([](GraphicsKernel& g) {
        g.setlinestyle(LineStyle::kSolid, 0, LineStyle::kThickWidth);
        g.line(10, 20, 110, 40);  // x major: the three lie one above the other
    });
    // One path of three lines, as they look the same.
    const VectorPicture picture = VectorReplay(d.list);
    const auto strokes = ItemsOf(picture, VectorItem::Kind::Stroke);
    ASSERT_EQ(strokes.size(), 1u);
    const std::vector<PathStep>& path = strokes[0]->path;
    ASSERT_EQ(path.size(), 6u);
    std::vector<double> ys;
    // Two steps to a line, a move and the line itself, so the even indices are the starts of the
    // three. They share one x: the lines are shifted straight up and down, not square to their
    // slope.
    for (std::size_t i = 0; i < path.size(); i += 2) {
        EXPECT_EQ(path[i].kind, PathStep::Kind::Move);
        EXPECT_DOUBLE_EQ(path[i].x, path[0].x);
        ys.push_back(path[i].y);
    }
    // One pixel high across its minor axis.
    EXPECT_NEAR(strokes[0]->width, 100 / std::hypot(100.0, 20.0), 1e-9);
    // The order in which the three lines are given is left open; sorted, neighbours must be one
    // pixel apart, so that the bands meet without gap or overlap.
    std::sort(ys.begin(), ys.end());
    EXPECT_NEAR(ys[1] - ys[0], 1, 1e-9);
    EXPECT_NEAR(ys[2] - ys[1], 1, 1e-9);
}

TEST(VectorReplayTest, EachFillPatternIsItsBits) {
    // Relies on the fill styles being consecutive numbers from kEmpty to kUser, so the loop takes
    // in the user's pattern as its last round.
    for (int pattern = FillStyle::kEmpty; pattern <= FillStyle::kUser; ++pattern) {
        SCOPED_TRACE(pattern);
        const FillPattern user = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
        const Drawn d([&](GraphicsKernel& g) {
            if (pattern == FillStyle::kUser) {
                g.setfillpattern(user, 4);
            } else {
                // The colour is 4 for the empty style too, yet that one must come out as plain
                // colour 0 below: an empty fill paints the background and ignores the colour it
                // was set with.
                g.setfillstyle(pattern, 4);
            }
            g.bar(8, 8, 71, 39);
        });
        const VectorPicture p = VectorReplay(d.list);
        ASSERT_EQ(p.items.size(), 2u);  // the cleared screen, the bar
        const VectorPaint& paint = p.items[1].paint;
        if (pattern == FillStyle::kEmpty) {
            EXPECT_EQ(paint, VectorPaint{0});
        } else if (pattern == FillStyle::kSolid) {
            EXPECT_EQ(paint, VectorPaint{4});
        } else {
            // A pattern travels as its eight rows of bits with the colour for the set ones, not as
            // many small shapes, so the bar stays one item whatever its pattern.
            EXPECT_TRUE(paint.patterned);
            EXPECT_EQ(paint.colour, 4);
            EXPECT_EQ(paint.rows,
                      pattern == FillStyle::kUser ? user : StandardFillPattern(pattern));
        }
    }
}

TEST(VectorReplayTest, ArcsAndSlicesAreCurves) {
    struct Case {
        const char* name;
        Draw draw;
        VectorItem::Kind kind;
        // Angles in degrees, with `to` past 360 when the arc crosses 0: 300 to 30 becomes 300 to
        // 390, a sweep of 90. arc, circle and pieslice take one radius and get a smaller one in y:
        // 40 gives 31, drawn as an outline at 30.5. ellipse takes both radii, so 20 gives 19.5.
        // The slice is a fill and keeps its 46 whole.
        double from, to, rx, ry;
    } cases[] = {
        // An outline where the raster's rim is: half a pixel inside the
        // ellipse along its y axis.
        {"arc", [](GraphicsKernel& g) { g.arc(100, 100, 30, 120, 40); }, VectorItem::Kind::Stroke,
         30, 120, 40, 30.5},
        {"ellipse past 360", [](GraphicsKernel& g) { g.ellipse(100, 100, 300, 30, 50, 20); },
         VectorItem::Kind::Stroke, 300, 390, 50, 19.5},
        {"circle", [](GraphicsKernel& g) { g.circle(100, 100, 20); }, VectorItem::Kind::Stroke, 0,
         360, 20, 14.5},
        {"slice", [](GraphicsKernel& g) { g.pieslice(200, 100, 45, 100, 60); },
         VectorItem::Kind::Fill, 45, 100, 60, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawn d(c.draw);
        const VectorPicture p = VectorReplay(d.list);
        const VectorItem* found = nullptr;
        const PathStep* arc = nullptr;
        // Takes the first arc found in an item of the wanted kind. Checking the item's kind
        // matters for the slice, where an arc in a stroke must not pass for the edge of the fill;
        // `!arc` keeps later matches from replacing the first.
        for (const VectorItem& item : p.items)
            for (const PathStep& step : item.path)
                if (step.kind == PathStep::Kind::Arc && item.kind == c.kind && !arc) {
                    found = &item;
                    arc = &step;
                }
        // Stops the case before the null pointer is read. `found` is set in the same branch as
        // `arc`, so this one check covers both.
        ASSERT_NE(arc, nullptr);
        EXPECT_DOUBLE_EQ(arc->from, c.from);
        EXPECT_DOUBLE_EQ(arc->to, c.to);
        EXPECT_DOUBLE_EQ(arc->rx, c.rx);
        EXPECT_DOUBLE_EQ(arc->ry, c.ry);
        if (c.kind == VectorItem::Kind::Fill) {
            EXPECT_EQ(found->path.front().kind, PathStep::Kind::Move);  // from the centre
            // The centre is that of pixel 200, hence the half. From there the path goes along the
            // arc and closes back, which makes a wedge; without the move it would be a segment cut
            // off by a chord.
            EXPECT_DOUBLE_EQ(found->path.front().x, 200.5);
            EXPECT_EQ(found->path.back().kind, PathStep::Kind::Close);
        }
    }
}

TEST(VectorReplayTest, TextsAreTheirGlyphsAndTextToFind) {
    struct Case {
        int font, direction, size;
        VectorItem::Kind glyphs;  // placed glyphs for font 0, strokes for the others
    } cases[] = {
        {FontId::kDefault, TextDirection::kHorizontal, 1, VectorItem::Kind::Glyphs},
        {FontId::kDefault, TextDirection::kVertical, 2, VectorItem::Kind::Glyphs},
        {FontId::kTriplex, TextDirection::kHorizontal, 4, VectorItem::Kind::Stroke},
        {FontId::kSmall, TextDirection::kVertical, 4, VectorItem::Kind::Stroke},
        {FontId::kSansSerif, TextDirection::kHorizontal, 6, VectorItem::Kind::Stroke},
        {FontId::kGothic, TextDirection::kVertical, 3, VectorItem::Kind::Stroke},
        {FontId::kScript, TextDirection::kHorizontal, 4, VectorItem::Kind::Stroke},
        {FontId::kSimplex, TextDirection::kHorizontal, 2, VectorItem::Kind::Stroke},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.font) + "/" + std::to_string(c.direction));
        const Drawn d([&](GraphicsKernel& g) {
            g.setcolor(14);
            g.settextstyle(c.font, c.direction, c.size);
            // The three marks in the middle have a meaning in XML and the last byte is outside
            // ASCII, so one string tries both the escaping and the change of encoding.
            g.outtextxy(300, 200, "Sales <&> \x81");
        });
        const VectorPicture p = VectorReplay(d.list);
        EXPECT_FALSE(ItemsOf(p, c.glyphs).empty());
        const auto texts = ItemsOf(p, VectorItem::Kind::Text);
        ASSERT_EQ(texts.size(), 1u);
        // Byte 0x81 is u with two dots in code page 437, U+00FC, which is C3 BC in UTF-8. The item
        // holds the plain characters; the escaping is left to the SVG writer.
        EXPECT_EQ(texts[0]->text, "Sales <&> \xC3\xBC");  // as UTF-8
        EXPECT_EQ(texts[0]->upwards, c.direction == TextDirection::kVertical);
        // Measured along and across the reading direction, not in x and y, so the same check holds
        // for the vertical texts.
        EXPECT_GT(texts[0]->along, texts[0]->across);
        const std::vector<std::uint8_t> bytes = SvgDocument(p);
        const std::string svg(bytes.begin(), bytes.end());
        // Looking for the closing tag right after the text makes sure that nothing follows the
        // last character inside the element.
        EXPECT_NE(svg.find("Sales &lt;&amp;&gt; \xC3\xBC</text>"), std::string::npos);
    }
}

// A stroked text's strokes along rows and columns, and its dots, are the
// pixels they cover as runs that neither overlap nor touch on a line: every
// pixel the kernel's strokes give, once.
TEST(VectorReplayTest, StraightTextStrokesAreTheirPixelsOnce) {
    const struct {
        int font, direction, size;
    } cases[] = {
        {FontId::kSmall, TextDirection::kHorizontal, 1},
        {FontId::kSmall, TextDirection::kHorizontal, 4},
        {FontId::kSmall, TextDirection::kVertical, 2},
        {FontId::kTriplex, TextDirection::kHorizontal, 2},
        {FontId::kSansSerif, TextDirection::kVertical, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.font) + "/" + std::to_string(c.size));
        std::vector<StrokeSegment> strokes;
        std::vector<GraphicsKernel::TextBlock> blocks;
        const Drawn d([&](GraphicsKernel& g) {
            g.setcolor(14);
            g.settextstyle(c.font, c.direction, c.size);
            // Asks the kernel for the strokes of the same string, at the same place and in the
            // same style as the outtextxy that follows. It has to happen inside the draw, where
            // the text style is set.
            g.TextShapes(300, 170, "Sales 1989 #4", strokes, blocks);
            g.outtextxy(300, 170, "Sales 1989 #4");
        });
        std::set<std::pair<int, int>> expected;
        // Lays out the strokes that are straight, both ends included; a dot has equal ends and
        // passes as one pixel. Slanted strokes are left out here and skipped again among the
        // items. The set merges pixels that several strokes share.
        for (const StrokeSegment& t : strokes)
            if (t.x1 == t.x2 || t.y1 == t.y2)
                for (int x = std::min(t.x1, t.x2); x <= std::max(t.x1, t.x2); ++x)
                    for (int y = std::min(t.y1, t.y2); y <= std::max(t.y1, t.y2); ++y)
                        expected.insert({x, y});
        // Without some straight strokes the comparison below would hold for two empty sets and
        // prove nothing.
        ASSERT_GT(expected.size(), 20u);
        // Each run's pixels as (line, along) of rows and of columns.
        std::set<std::pair<int, int>> rows, columns;
        std::vector<std::pair<int, int>> dots;  // rows of one pixel, as (x, y)
        for (const VectorItem& item : VectorReplay(d.list).items) {
            if (item.paint.colour != 14) continue;  // the cleared screen
            EXPECT_NE(item.kind, VectorItem::Kind::Fill) << "a dot as a fill";
            // A straight run covers its line of pixels in full, so its width is exactly 1. Strokes
            // of another width belong to the slanted parts.
            if (item.kind != VectorItem::Kind::Stroke || item.width != 1) continue;
            // The runs share one path as pairs of steps, a move to one end and a line to the
            // other, so the walk goes two steps at a time.
            for (std::size_t i = 0; i + 1 < item.path.size(); i += 2) {
                const PathStep& a = item.path[i];
                const PathStep& b = item.path[i + 1];
                const bool row = a.y == b.y;
                if (!row && a.x != b.x) continue;  // slanted, but nearly straight
                // From a pixel's edge to the edge past the last, through the centres.
                const auto line = static_cast<int>(row ? a.y : a.x);
                const auto from = static_cast<int>(row ? std::min(a.x, b.x) : std::min(a.y, b.y));
                const auto to = static_cast<int>(row ? std::max(a.x, b.x) : std::max(a.y, b.y));
                // Rows and columns are kept apart because a row may cross a column, as in a plus
                // sign; the ban on overlap holds among rows and among columns.
                std::set<std::pair<int, int>>& runs = row ? rows : columns;
                // Neither end overlaps or touches another run of its line.
                for (int v = from - 1; v <= to; ++v)
                    EXPECT_EQ(runs.count({line, v}), 0u) << line << " " << v;
                // Entered only after the check, or the run would collide with itself. The check
                // looks one pixel beyond each end: with 10 to 12 it asks for 9, 10, 11 and 12.
                for (int v = from; v < to; ++v)
                    runs.insert({line, v});
                if (row && to == from + 1) dots.push_back({from, line});
            }
        }
        // Brings both sets to (x, y): rows are stored as (y, x) and have to be swapped, columns
        // already have x as their line. Compared as whole sets, a missing pixel fails as well as
        // one too many.
        std::set<std::pair<int, int>> drawn;
        for (const auto& [y, x] : rows)
            drawn.insert({x, y});
        for (const auto& [x, y] : columns)
            drawn.insert({x, y});
        EXPECT_EQ(drawn, expected);
        // A dot on a column is not drawn again.
        for (const auto& [x, y] : dots)
            EXPECT_EQ(columns.count({x, y}), 0u) << x << " " << y;
    }
}

TEST(VectorReplayTest, FloodFillsFillTheToldShapeOrTheirPixels) {
    // The same picture twice, with the one difference that `tell` names the outline's corners
    // before the fill. The seed is inside the rectangle and 2 is both the outline's colour and the
    // border the fill stops at.
    auto face = [](GraphicsKernel& g, bool tell) {
        g.setcolor(2);
        g.rectangle(10, 10, 60, 40);
        g.setfillstyle(FillStyle::kSolid, 5);
        const PointType corners[] = {{10, 10}, {60, 10}, {60, 40}, {10, 40}};
        if (tell) g.OutlinedPolygon(corners);
        g.floodfill(30, 30, 2);
    };
    // The temporary Drawn lasts to the end of the statement, long enough for the replay to read
    // its list.
    const VectorPicture told = VectorReplay(Drawn([&](GraphicsKernel& g) { face(g, true); }).list);
    const VectorPicture traced =
        VectorReplay(Drawn([&](GraphicsKernel& g) { face(g, false); }).list);
    // Told: the polygon in the fill, its outline again in the border colour.
    ASSERT_GE(told.items.size(), 2u);
    // The last two items are the fill and then its outline. The order matters: the polygon's
    // corners are on the border's own pixels, so the fill runs over part of the border and the
    // stroke has to come after it.
    const VectorItem& fill = told.items[told.items.size() - 2];
    EXPECT_EQ(fill.paint, VectorPaint{5});
    EXPECT_EQ(fill.path.size(), 5u);
    EXPECT_EQ(told.items.back().kind, VectorItem::Kind::Stroke);
    EXPECT_EQ(told.items.back().paint.colour, 2);
    // Traced: a run per row inside the outline.
    std::size_t runs = 0;
    for (const VectorItem& item : traced.items)
        runs += item.kind == VectorItem::Kind::Fill && item.paint == VectorPaint{5} ? 1 : 0;
    // The outline takes rows 10 and 40, which leaves rows 11 to 39: 29 runs.
    EXPECT_EQ(runs, 29u);
}

// Whether a fill fills, and what an untold one fills, depends on every pixel
// drawn before it, earlier fills too: the fills of colour 6 the picture has
// and the rows they cover.
TEST(VectorReplayTest, FloodFillsSeeEverythingDrawnBeforeThem) {
    const PointType box[] = {{10, 10}, {60, 10}, {60, 40}, {10, 40}};
    auto outline = [&](GraphicsKernel& g) {
        g.setcolor(2);
        g.rectangle(10, 10, 60, 40);
    };
    struct Case {
        const char* name;
        Draw draw;
        std::size_t toldFills;  // polygons filled in colour 6
        std::size_t rows;       // traced runs in colour 6
    } cases[] = {
        {"seed clear",
         [&](GraphicsKernel& g) {
             outline(g);
             g.setfillstyle(FillStyle::kSolid, 6);
             g.OutlinedPolygon(box);
             g.floodfill(30, 30, 2);
         },
         1, 0},
        {"seed on a pixel drawn before",
         [&](GraphicsKernel& g) {
             outline(g);
             // Puts the border's colour on the very pixel where the fill starts. The kernel then
             // fills nothing, and the told polygon must not be drawn either.
             g.putpixel(30, 30, 2);
             g.setfillstyle(FillStyle::kSolid, 6);
             g.OutlinedPolygon(box);
             g.floodfill(30, 30, 2);
         },
         0, 0},
        {"seed in an earlier fill of the border's colour",
         [&](GraphicsKernel& g) {
             outline(g);
             g.setfillstyle(FillStyle::kSolid, 2);
             g.OutlinedPolygon(box);
             g.floodfill(30, 30, 2);
             g.setfillstyle(FillStyle::kSolid, 6);
             g.OutlinedPolygon(box);
             // Another seed than the first fill's, but that fill has turned the whole inside to
             // colour 2, the border colour, so this one starts on the border and does nothing. A
             // replay that kept track of lines but not of fills would paint it.
             g.floodfill(20, 20, 2);
         },
         0, 0},
        {"untold, stopped by a line drawn after an earlier fill",
         [&](GraphicsKernel& g) {
             outline(g);
             g.setfillstyle(FillStyle::kSolid, 5);
             g.OutlinedPolygon(box);
             g.floodfill(30, 30, 2);
             // Still in colour 2, set by `outline`, so row 25 becomes a border that splits the box
             // in two.
             g.line(10, 25, 60, 25);
             g.setfillstyle(FillStyle::kSolid, 6);
             // No polygon is told for this fill, so its pixels are traced. The 5 laid down earlier
             // is not the border colour and gets painted over; rows 11 to 24 make 14 runs.
             g.floodfill(30, 15, 2);  // rows 11 to 24
         },
         0, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VectorPicture p = VectorReplay(Drawn(c.draw).list);
        std::size_t told = 0, rows = 0;
        for (const VectorItem& item : p.items) {
            // Both kinds are fills in colour 6 and a rectangle may have five steps as well, so the
            // first x decides: a told corner sits on a pixel's centre, 10.5, while a run begins at
            // a pixel's edge, a whole number.
            if (item.kind != VectorItem::Kind::Fill || item.paint != VectorPaint{6}) continue;
            (item.path.size() == 5 && item.path[0].x != std::floor(item.path[0].x) ? told : rows)++;
        }
        EXPECT_EQ(told, c.toldFills);
        EXPECT_EQ(rows, c.rows);
    }
}

// --- Through a real renderer -------------------------------------------------

struct Rgb {
    std::vector<png_byte> bytes;
    // Turns true only when the picture was read to the end and has the expected size; `bytes` may
    // be read only then.
    bool ok = false;
};

Rgb ReadRgb(const std::string& path, int scale) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Rgb rgb;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return rgb;
    // Set after the header is read, which fills in the file's own format, and before the size is
    // worked out, which depends on it. libpng then converts to three bytes a pixel: 640 by 350
    // needs 672000.
    image.format = PNG_FORMAT_RGB;
    rgb.bytes.resize(PNG_IMAGE_SIZE(image));
    // The size is checked first because InkDiffering computes its offsets from the frame's size
    // and the scale, not from the file.
    rgb.ok = image.width == 640u * scale && image.height == 350u * scale &&
             png_image_finish_read(&image, nullptr, rgb.bytes.data(), 0, nullptr) != 0;
    return rgb;
}

// The share of the picture's ink (pixels not black in either) that
// differs, the frame's pixels enlarged `scale` times as the PNG export's.
double InkDiffering(const GraphicsFrame& frame, const Rgb& rendered, int scale) {
    int ink = 0, differ = 0;
    for (int y = 0; y < GraphicsFrame::kHeight * scale; ++y) {
        for (int x = 0; x < GraphicsFrame::kWidth * scale; ++x) {
            // Whole-number division gives each frame pixel a block of `scale` by `scale`: at 4,
            // columns 4 to 7 all show pixel 1.
            const RgbColour c = frame.Shown(x / scale, y / scale);
            const png_byte* r = &rendered.bytes[(y * GraphicsFrame::kWidth * scale + x) * 3];
            const bool black = c == RgbColour{} && r[0] == 0 && r[1] == 0 && r[2] == 0;
            // Leaves out what is black in both, as a large empty background would otherwise hide a
            // drawing that is wrong.
            if (black) continue;
            ++ink;
            differ += c.r != r[0] || c.g != r[1] || c.b != r[2] ? 1 : 0;
        }
    }
    // With no ink at all the share is 1, the worst there is, so a case that draws nothing on
    // either side fails instead of passing with 0.
    return ink == 0 ? 1 : static_cast<double>(differ) / ink;
}

TEST(VectorReplayTest, RsvgShowsWhatTheRasterDraws) {
    if (std::system("rsvg-convert --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert is not installed (scripts/setup.sh installs it)";
    const test::TempDir dir;
    // Turns off the smoothing of edges. Pixels are compared for equal colour, so blended edges
    // would count as differing all along each shape.
    dir.Write("crisp.css", "* { shape-rendering: crispEdges; }\n");
    struct Case {
        const char* name;
        // An upper limit that still passes when met exactly; 0 therefore asks for the same pixels
        // throughout.
        double most;  // the share of the ink that may differ
        Draw draw;
        int scale = 1;
    } cases[] = {
        {"lines of each style", 0.02,
         [](GraphicsKernel& g) {
             for (int s = 0; s < 4; ++s) {
                 // The even styles are drawn thin and the odd ones three pixels thick, each once
                 // nearly level and once steep, so that both choices of the major axis are met.
                 g.setlinestyle(s, 0, s % 2 == 0 ? 1 : 3);
                 g.setcolor(9 + s);
                 g.line(20, 20 + 40 * s, 600, 50 + 40 * s);
                 g.line(20 + 150 * s, 200, 60 + 150 * s, 340);
             }
         }},
        {"patterned bars", 0.001,
         [](GraphicsKernel& g) {
             for (int p = 0; p < 12; ++p) {
                 g.setfillstyle(p, 1 + p);
                 g.bar(10 + 52 * p, 10, 55 + 52 * p, 300);
             }
         }},
        {"pixels and bars over each other", 0,
         [](GraphicsKernel& g) {
             // Squares of one colour that overlap make one path: none may
             // cut a hole in another.
             for (int k = 0; k < 2; ++k)
                 for (int x = 100; x < 140; ++x)
                     g.putpixel(x, 100 + x % 3, 14);
             g.setfillstyle(FillStyle::kSolid, 14);
             g.bar(110, 95, 120, 110);
             g.bar(115, 100, 130, 120);
         }},
        {"3D bars", 0.01,
         [](GraphicsKernel& g) {
             g.setcolor(14);
             g.setfillstyle(FillStyle::kHatch, 3);
             g.bar3d(100, 100, 200, 300, 20, true);
         }},
        {"slices and arcs", 0.03,
         [](GraphicsKernel& g) {
             for (int k = 0; k < 6; ++k) {
                 // Six slices of 60 degrees close the circle; the first and the fourth are solid,
                 // the others patterned.
                 g.setfillstyle(k % 3 == 0 ? FillStyle::kSolid : FillStyle::kLtSlash, 9 + k);
                 g.setcolor(15);
                 g.pieslice(200, 170, 60 * k, 60 * k + 60, 150);
             }
             g.setcolor(12);
             g.arc(500, 170, 0, 270, 100);
             g.ellipse(500, 170, 0, 360, 60, 30);
         }},
        // Enlarged, a curve's smooth band meets the rim's steps about as
        // much as a slanted line's does, when it lies where the rim does.
        {"curves at four times the size", 0.42,
         [](GraphicsKernel& g) {
             g.setcolor(15);
             for (int r = 10; r <= 160; r += 30)
                 g.circle(170, 175, r);
             g.ellipse(480, 90, 0, 360, 140, 60);
             g.ellipse(480, 260, 0, 360, 40, 80);
             g.setlinestyle(LineStyle::kSolid, 0, LineStyle::kThickWidth);
             g.arc(480, 260, 0, 180, 120);
         },
         4},
        {"texts of every font", 0.08,
         [](GraphicsKernel& g) {
             for (int f = 0; f <= FontId::kSimplex; ++f) {
                 g.setcolor(9 + f);
                 // Font 0 is made of pixels that are enlarged, the others of strokes, so the same
                 // size number means different heights and the two get their own.
                 g.settextstyle(f, TextDirection::kHorizontal, f == 0 ? 2 : 4);
                 g.outtextxy(10, 10 + 45 * f, "Quarterly 1989");
                 g.settextstyle(f, TextDirection::kVertical, f == 0 ? 1 : 3);
                 g.outtextxy(400 + 30 * f, 300, "Upwards");
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawn d(c.draw);
        const std::string svg = (dir.path() / "case.svg").string();
        const std::string png = (dir.path() / "case.png").string();
        const std::vector<std::uint8_t> bytes = SvgDocument(VectorReplay(d.list));
        dir.Write("case.svg", std::string(bytes.begin(), bytes.end()));
        // The paths stand in single quotes for the shell. Width and height are both given, so the
        // result has the frame's size times the scale, as ReadRgb demands.
        std::string command = "rsvg-convert -s '";
        command += (dir.path() / "crisp.css").string();
        command += "' -w " + std::to_string(640 * c.scale) + " -h " +
                   std::to_string(350 * c.scale) + " -o '" + png;
        command += "' '" + svg + "'";
        // The file names are the same for each case, so a failed run must stop here, or the
        // picture of the case before would be compared.
        ASSERT_EQ(std::system(command.c_str()), 0);
        const Rgb rendered = ReadRgb(png, c.scale);
        ASSERT_TRUE(rendered.ok);
        const double share = InkDiffering(d.g->frame(), rendered, c.scale);
        EXPECT_LE(share, c.most);
        // Printed for passing cases too, which shows how near each one is to its limit.
        std::printf("%s: %.4f of the ink differs\n", c.name, share);
    }
}

}  // namespace
}  // namespace charvo
