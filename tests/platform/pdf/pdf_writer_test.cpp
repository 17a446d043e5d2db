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

TEST(PdfWriterTest, TheSamePictureGivesTheSameBytes) {
    EXPECT_EQ(PdfDocument(Square()), PdfDocument(Square()));
}

}  // namespace
}  // namespace charvo
