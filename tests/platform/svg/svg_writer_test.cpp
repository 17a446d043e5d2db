// The SVG's path data read back as a renderer reads it: every point where
// the picture has it, however the steps are written (absolute or relative,
// short numbers, signs that part them).

#include "platform/svg/svg_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace charvo {
namespace {

using Kind = PathStep::Kind;

struct Point {
    double x, y;
};

// One path's data read as a renderer reads it: the point each step ends at
// (a close goes back to where its figure began).
class PathReader {
  public:
    explicit PathReader(const std::string& data) {
        const std::regex token("[MmLlHhVvZzAa]|-?(\\d+\\.?\\d*|\\.\\d+)");
        for (std::sregex_iterator t(data.begin(), data.end(), token), end; t != end; ++t)
            tokens_.push_back(t->str());
    }

    void Read(std::vector<Point>& points) {
        while (next_ < tokens_.size()) {
            Step(tokens_[next_++][0]);
            points.push_back({x_, y_});
        }
    }

  private:
    double Number() { return std::stod(tokens_.at(next_++)); }

    void Step(char command) {
        const bool relative = std::islower(static_cast<unsigned char>(command)) != 0;
        const double fromX = relative ? x_ : 0, fromY = relative ? y_ : 0;
        switch (std::toupper(static_cast<unsigned char>(command))) {
            case 'Z':
                x_ = startX_;
                y_ = startY_;
                return;
            case 'H':
                x_ = fromX + Number();
                return;
            case 'V':
                y_ = fromY + Number();
                return;
            case 'A':
                next_ += 5;  // radii, rotation, flags
                break;
            default:
                break;
        }
        x_ = fromX + Number();
        y_ = fromY + Number();
        if (command == 'M' || command == 'm') {
            startX_ = x_;
            startY_ = y_;
        }
    }

    std::vector<std::string> tokens_;
    std::size_t next_ = 0;
    double x_ = 0, y_ = 0, startX_ = 0, startY_ = 0;
};

// The points of every path of the document, in order.
std::vector<Point> PointsOf(const std::string& svg) {
    std::vector<Point> points;
    const std::regex data(" d=\"([^\"]*)\"");
    for (std::sregex_iterator d(svg.begin(), svg.end(), data), end; d != end; ++d)
        PathReader((*d)[1]).Read(points);
    return points;
}

TEST(SvgWriterTest, PathsEndWhereThePictureHasThem) {
    VectorPicture picture;
    VectorItem fill;
    fill.kind = VectorItem::Kind::Fill;
    std::vector<Point> expected;
    auto step = [&](VectorItem& item, Kind kind, double x, double y) {
        item.path.push_back({kind, x, y});
        expected.push_back({x, y});
    };
    // Many small steps whose thousandths round each way, which a relative
    // step taken from the unrounded point would let drift; left of and
    // above the screen, across zero and far out.
    step(fill, Kind::Move, -3.25, 0.0004);
    for (int k = 1; k <= 300; ++k)
        step(fill, Kind::Line, -3.25 + k / 3.0, (k % 2 == 0 ? 1 : -1) * k * 0.70711);
    step(fill, Kind::Line, 1e4 + 0.5, -0.5);
    step(fill, Kind::Line, 1e4 + 0.5, 349.9996);
    fill.path.push_back({Kind::Close});
    expected.push_back(expected[0]);
    step(fill, Kind::Move, 0.05, 10);
    step(fill, Kind::Line, 0.05, -0.05);
    step(fill, Kind::Line, 639.999, -0.05);
    fill.path.push_back({Kind::Close});
    expected.push_back({0.05, 10});
    // The next figure begins nearer the last point drawn than the one the
    // close went back to.
    step(fill, Kind::Move, 200, 100);
    step(fill, Kind::Line, 300.5, 300.25);
    fill.path.push_back({Kind::Close});
    expected.push_back({200, 100});
    step(fill, Kind::Move, 300.625, 300.375);
    step(fill, Kind::Line, 301, 301);
    picture.items.push_back(fill);
    VectorItem stroke;
    stroke.kind = VectorItem::Kind::Stroke;
    step(stroke, Kind::Move, 100.5, 200.5);
    step(stroke, Kind::Line, 100.5, 20.125);
    step(stroke, Kind::Line, 99.875, 20.125);
    step(stroke, Kind::Line, 5, 5);
    // Where the digits change in number: a thousandth either side of a
    // whole pixel, of 10, 100 and 1000, and far beyond.
    for (const double v : {0.001, -0.001, 9.999, 10.0, 99.9995, 100.001, 999.999, 1000.0, -1000.5,
                           1000.001, 123456.789, -0.0004})
        step(stroke, Kind::Line, v, -v);
    picture.items.push_back(stroke);

    const std::vector<std::uint8_t> bytes = SvgDocument(picture);
    const std::vector<Point> read = PointsOf(std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(read[i].x, expected[i].x, 0.0005 + 1e-9);
        EXPECT_NEAR(read[i].y, expected[i].y, 0.0005 + 1e-9);
    }
}

// Each step as the shorter of its absolute and relative forms (the
// absolute one when they are as long).
TEST(SvgWriterTest, StepsTakeTheirShorterForm) {
    struct Case {
        double x1, y1, x2, y2;
        const char* data;
    } cases[] = {
        {100, 100, 100.5, 100.25, "M100 100l.5 .25"},
        {100.5, 100.25, 1, 1, "M100.5 100.25L1 1"},
        {639.5, 20, 10, 20, "M639.5 20H10"},
        {639.5, 20, 639.25, 20, "M639.5 20h-.25"},
        {639.5, 20, 639, 20, "M639.5 20H639"},
        {5, 349.5, 5, 349, "M5 349.5V349"},
        {5, 12.125, 5, 312.125, "M5 12.125v300"},
        {10, 10, 9, 11, "M10 10L9 11"},
        {1000.001, 10, 1010.001, 5, "M1000.001 10l10-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        VectorPicture picture;
        VectorItem& stroke = picture.items.emplace_back();
        stroke.kind = VectorItem::Kind::Stroke;
        stroke.path = {{Kind::Move, c.x1, c.y1}, {Kind::Line, c.x2, c.y2}};
        const std::vector<std::uint8_t> bytes = SvgDocument(picture);
        const std::string svg(bytes.begin(), bytes.end());
        EXPECT_NE(svg.find(std::string(" d=\"") + c.data + "\""), std::string::npos) << svg;
    }
}

// The texts are not drawn: they come after everything drawn, so that the
// shapes either side of one still share their group, and a text keeps its
// spaces only where a viewer would drop them.
TEST(SvgWriterTest, TextsComeLastKeepingTheSpacesAViewerWouldDrop) {
    VectorPicture picture;
    auto line = [&](double y) {
        VectorItem& stroke = picture.items.emplace_back();
        stroke.kind = VectorItem::Kind::Stroke;
        stroke.paint = {14};
        stroke.path = {{Kind::Move, 10, y}, {Kind::Line, 100, y}};
    };
    const struct {
        const char* text;
        bool keep;
    } texts[] = {{"Jan", false}, {"  0", true}, {"Q1 ", true}, {"A  B", true}, {"A B", false}};
    line(10.5);
    for (const auto& t : texts) {
        VectorItem& text = picture.items.emplace_back();
        text.kind = VectorItem::Kind::Text;
        text.text = t.text;
        text.along = 24;
        text.across = t.text[0] == 'Q' ? 14 : 8;  // one of another size
        VectorItem& glyphs = picture.items.emplace_back();
        glyphs.kind = VectorItem::Kind::Glyphs;
        glyphs.paint = {14};
    }
    line(20.5);
    const std::vector<std::uint8_t> bytes = SvgDocument(picture);
    const std::string svg(bytes.begin(), bytes.end());
    EXPECT_NE(svg.find("<path d=\"M10 10.5h90\"/>\n<path d=\"M10 20.5h90\"/>"), std::string::npos)
        << svg;
    const std::size_t drawn = svg.rfind("<path");
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        const std::size_t at = svg.find(std::string(">") + t.text + "</text>");
        ASSERT_NE(at, std::string::npos);
        EXPECT_GT(at, drawn);
        const std::size_t start = svg.rfind("<text", at);
        const std::string element = svg.substr(start, at - start);
        EXPECT_EQ(element.find("xml:space=\"preserve\"") != std::string::npos, t.keep);
        // The group says the size most have; only the other one says its own.
        const bool other = t.text[0] == 'Q';
        EXPECT_EQ(element.find(other ? " font-size=\"14\"" : "font-size") != std::string::npos,
                  other);
    }
    EXPECT_NE(svg.find("<g fill-opacity=\"0\" font-family=\"monospace\" font-size=\"8\">"),
              std::string::npos);
}

}  // namespace
}  // namespace charvo
