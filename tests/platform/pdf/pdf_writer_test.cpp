// The PDF's page: the chart's own size or the sheet, and the same bytes for
// the same picture.
#include "platform/pdf/pdf_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace charvo {
namespace {

VectorPicture Square() {
    VectorPicture p;
    p.palette = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    p.title = "A square";
    VectorItem& item = p.items.emplace_back();
    item.kind = VectorItem::Kind::Fill;
    item.paint = {4};
    item.path = {{PathStep::Kind::Move, 10, 10},
                 {PathStep::Kind::Line, 60, 10},
                 {PathStep::Kind::Line, 60, 60},
                 {PathStep::Kind::Close}};
    return p;
}

VectorItem Text(const char* text, double x, double y, double along, double across) {
    VectorItem item;
    item.kind = VectorItem::Kind::Text;
    item.text = text;
    item.x = x;
    item.y = y;
    item.along = along;
    item.across = across;
    return item;
}

std::string MediaBox(const std::vector<std::uint8_t>& pdf) {
    const std::string text(pdf.begin(), pdf.end());
    const std::size_t at = text.find("/MediaBox");
    if (at == std::string::npos) return "";
    return text.substr(at, text.find(']', at) - at + 1);
}

TEST(PdfWriterTest, ThePageIsTheChartOrTheSheet) {
    struct Case {
        std::optional<PdfSheet> sheet;
        const char* box;
    } cases[] = {
        {std::nullopt, "/MediaBox [ 0 0 640 350 ]"},
        {PdfSheet{595.2756, 841.8898}, "/MediaBox [ 0 0 595.2756 841.8898 ]"},
        {PdfSheet{612, 792}, "/MediaBox [ 0 0 612 792 ]"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> pdf = PdfDocument(Square(), c.sheet);
        ASSERT_GT(pdf.size(), 100u);
        EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
        EXPECT_EQ(MediaBox(pdf), c.box);
    }
}

// A text of the screen's font and a text of strokes: both are in fonts of
// the picture's own (Type 3, with the characters they stand for), and no
// font of the machine is looked for or embedded, so the document is the
// same on every machine.
TEST(PdfWriterTest, TextsAreInThePicturesOwnFonts) {
    VectorPicture p = Square();
    p.glyphs.push_back({{{PathStep::Kind::Move, 0, 0},
                         {PathStep::Kind::Line, 8, 0},
                         {PathStep::Kind::Line, 8, 8},
                         {PathStep::Kind::Line, 0, 8},
                         {PathStep::Kind::Close}}});
    VectorItem& glyphs = p.items.emplace_back();
    glyphs.kind = VectorItem::Kind::Glyphs;
    glyphs.places = {{100, 20, 0}, {116, 20, 0}};
    p.items.push_back(Text("X X", 100, 20, 24, 8));     // over the glyphs
    p.items.push_back(Text("Sales", 200, 40, 60, 14));  // a stroked font's
    const std::vector<std::uint8_t> pdf = PdfDocument(p);
    const std::string text(pdf.begin(), pdf.end());
    EXPECT_NE(text.find("/Subtype /Type3"), std::string::npos);
    EXPECT_NE(text.find("/ToUnicode"), std::string::npos);
    for (const char* machine : {"/FontFile", "/TrueType", "/Type1", "/CIDFontType"})
        EXPECT_EQ(text.find(machine), std::string::npos) << machine;
}

TEST(PdfWriterTest, TheSamePictureGivesTheSameBytes) {
    EXPECT_EQ(PdfDocument(Square()), PdfDocument(Square()));
}

}  // namespace
}  // namespace charvo
