/*
 * Builds chart documents for tests and checks the pixels of drawn frames. Expected text is drawn
 * by a separate GraphicsKernel and compared with the frame under test, either pixel by pixel or as
 * console cells matched against a glyph table. AnnotatedSession fills a document, and
 * DrawnFullDocument draws one at full size and hands back its frame.
 */
#include "chart_test_support.h"

#include <array>
#include <memory>
#include <sstream>
#include <string>

#include "document/document_slots.h"

namespace charvo::test {

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;

using CellInk = std::array<std::uint8_t, kCellHeight>;

// Packs each pixel row into a byte with the leftmost pixel in bit 7, so ink at pixels 0 and 7
// gives 0x81. Any non-zero colour counts as ink, which lets cells match whatever colour they were
// drawn in.
CellInk InkOfCell(const GraphicsFrame& frame, int column, int row) {
    CellInk ink{};
    for (int r = 0; r < kCellHeight; ++r) {
        for (int c = 0; c < kCellWidth; ++c) {
            if (frame.At(column * kCellWidth + c, row * kCellHeight + r) != 0)
                ink[r] |= static_cast<std::uint8_t>(0x80 >> c);
        }
    }
    return ink;
}

// The console's glyphs, as the kernel draws them.
const std::array<CellInk, 256>& ConsoleGlyphs() {
    // Built on the first call and kept for later ones. The 256 glyphs are drawn in turn on the
    // same cell, so each drawing has to replace the whole cell, background included.
    static const std::array<CellInk, 256> glyphs = [] {
        auto kernel = std::make_unique<GraphicsKernel>();
        std::array<CellInk, 256> table{};
        for (int c = 0; c < 256; ++c) {
            kernel->DrawConsoleGlyph(0, 0, static_cast<std::uint8_t>(c), 15);
            table[c] = InkOfCell(kernel->frame(), 0, 0);
        }
        return table;
    }();
    return glyphs;
}

}  // namespace

::testing::AssertionResult ChartTest::TextAt(const GraphicsFrame& frame, const TextPlace& at,
                                             std::string_view text, int color,
                                             const TextPlace* cover) const {
    // The text is drawn alone in colour 15, then `cover`, if given, in colour 1 over it. Only
    // pixels still 15 are compared, so those hidden by the covering text are not expected in the
    // frame. Pixels around the letters are not checked: text on a solid area of its own colour
    // would pass too.
    auto kernel = std::make_unique<GraphicsKernel>();
    auto write = [&kernel, text](const TextPlace& place, int ink) {
        kernel->setcolor(ink);
        kernel->settextstyle(place.font, place.direction, place.size);
        kernel->settextjustify(place.horiz, place.vert);
        kernel->outtextxy(place.x, place.y, text);
    };
    write(at, 15);
    if (cover != nullptr) write(*cover, 1);
    int ink = 0;
    int wrong = 0;
    std::ostringstream first;
    for (int y = 0; y < GraphicsFrame::kHeight; ++y) {
        for (int x = 0; x < GraphicsFrame::kWidth; ++x) {
            if (kernel->frame().At(x, y) != 15) continue;
            ++ink;
            if (frame.At(x, y) == color) continue;
            if (wrong++ == 0)
                first << " first at (" << x << "," << y << ") " << int(frame.At(x, y));
        }
    }
    // Text that is empty, off the screen or wholly covered leaves nothing to compare, and must
    // fail rather than pass unchecked.
    if (ink == 0) return ::testing::AssertionFailure() << "\"" << text << "\" draws nothing there";
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " of " << ink << " pixels of \"" << text
                                         << "\" are not colour " << color << first.str();
}

::testing::AssertionResult ChartTest::AllOf(int x1, int y1, int x2, int y2, int color) const {
    // Both corners are included. A rectangle with x1 > x2 or y1 > y2 has no pixels and succeeds.
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            if (Px(x, y) != color)
                return ::testing::AssertionFailure()
                       << "(" << x << "," << y << ") is " << Px(x, y) << ", not " << color;
        }
    }
    return ::testing::AssertionSuccess();
}

int ChartTest::CountOf(int x1, int y1, int x2, int y2, int color) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x)
            n += Px(x, y) == color;
    }
    return n;
}

std::string ChartTest::ConsoleRow(const GraphicsFrame& frame, int row) {
    const auto& glyphs = ConsoleGlyphs();
    std::string text;
    for (int column = 0; column < 80; ++column) {
        const CellInk ink = InkOfCell(frame, column, row);
        char shown = ' ';
        // The lowest matching code wins, so a blank cell reads as a space. A glyph outside 32 to
        // 126 that matches none of these also reads as a space.
        for (int c = 32; c < 127; ++c) {
            if (glyphs[c] == ink) {
                shown = static_cast<char>(c);
                break;
            }
        }
        text += shown;
    }
    const std::size_t end = text.find_last_not_of(' ');
    // Trailing blanks are cut but leading ones stay, so a position in the result is still the
    // screen column, counted from 0. A blank row gives an empty string.
    return text.substr(0, end == std::string::npos ? 0 : end + 1);
}

std::unique_ptr<ChartSession> AnnotatedSession(char type, std::string_view title, int sets,
                                               int items, int lowest) {
    auto session = std::make_unique<ChartSession>();
    ChartDocument& doc = session->doc;
    DocumentRunState run;
    // The reset has to come first, as the slots set below are meant to lie on top of it.
    ResetDocument(doc, run);
    doc[slots::ChartTypeLetter] = std::string(1, type);
    for (int a = 1; a <= kAnnotationCount; ++a)
        doc[slots::AnnotationMode(Annotation(a))] = "4";
    doc[slots::TitleText(Title::First)] = title;
    doc[slots::NoteText(1)] = "a note";
    doc[slots::NoteX(1)] = "300";
    doc[slots::NoteY(1)] = "30";
    for (int k = 1; k <= sets; ++k) {
        doc[slots::SetLabel(k)] = "Set " + std::to_string(k);
        // Values are fixed by set and item, so every run draws the same chart, and they lie
        // between `lowest` and `lowest` + 89. With `lowest` -20, set 1 starts 28, 65, 12: item 3
        // is (111 + 11) % 90 - 20.
        for (int i = 1; i <= items; ++i)
            doc[slots::Value(k, i)] = std::to_string((i * 37 + k * 11) % 90 + lowest);
    }
    return session;
}

GraphicsFrame DrawnFullDocument(char type) {
    // A lowest value of -20 puts the possible values between -20 and 69, on both sides of zero.
    auto session = AnnotatedSession(type, "Two at once", kSetCount, kItemCount, -20);
    for (int i = 1; i <= kItemCount; ++i)
        session->doc[slots::ItemName(i)] = "I" + std::to_string(i);
    QuietUser user;
    // EXPECT records a failed drawing and carries on; an ASSERT could not be used in a function
    // that returns a value.
    EXPECT_EQ(DrawSessionChart(*session, user), ChartOutcome::Drawn);
    // Returned by value, so the frame outlives the session destroyed here.
    return session->graphics.frame();
}

}  // namespace charvo::test
