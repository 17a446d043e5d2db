// The paper pictures of a print: each mode's stream read back onto the
// sheet, written as PDF and PNG, and the picture read back to pixels (the
// PDF through pdftoppm) to check that every screen pixel's ink lies where
// that printer puts it, and nothing else is black.
#include "platform/paper/paper_output.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "print/print_graph.h"
#include "print/print_settings.h"

namespace charvo {
namespace {

constexpr int W = GraphicsFrame::kWidth;
constexpr int H = GraphicsFrame::kHeight;

// Blocks 5 pixels square, 4 apart, and a 3-pixel block in every corner so
// that the screen's edges reach the paper too. No eight pixels of a column
// or row then make the byte 26, which the streams swap for a neighbour.
std::unique_ptr<GraphicsFrame> TestFrame() {
    auto frame = std::make_unique<GraphicsFrame>();
    auto fill = [&](int x0, int y0, int side) {
        for (int y = y0; y < y0 + side; ++y)
            for (int x = x0; x < x0 + side; ++x)
                frame->pixels[y * W + x] = 14;
    };
    for (int y = 20; y + 5 < 300; y += 27)
        for (int x = 30 + (y % 2) * 9; x + 5 < 600; x += 45)
            fill(x, y, 5);
    fill(0, 0, 3);
    fill(W - 3, 0, 3);
    fill(0, H - 3, 3);
    fill(W - 3, H - 3, 3);
    return frame;
}

struct Geometry {
    int xDpi = 0;
    int yDpi = 0;
    double left = 0;  // inches from the sheet's corner to the first dot of the raster
    double top = 0;
};

// Where each printer puts the raster, in its own terms: the Epson's 8-inch
// line sits in the middle of the sheet, its first line 1/6 inch down, the
// margin in 1/10-inch columns and 8/72-inch lines; the LaserJet's logical
// page starts 1/4 inch in, row 0 half an inch down, columns 1/10 inch and
// rows 1/6 inch.
Geometry GeometryOf(char mode, int leftMargin, int topMargin, PaperSize paper) {
    const double epsonLine = (SheetOf(paper).width - 8.0) / 2;
    switch (mode) {
        case '1':
            return {90, 72, epsonLine + leftMargin * 0.1, 1.0 / 6 + topMargin * 8.0 / 72};
        case '2':
            return {60, 72, epsonLine + topMargin * 0.1, 1.0 / 6 + leftMargin * 8.0 / 72};
        case '3':
            return {100, 100, 0.25 + leftMargin * 0.1, 0.5 + topMargin / 6.0};
        default:
            return {75, 75, 0.25 + std::max(0, 31 - topMargin) * 0.1, 0.5 + leftMargin / 6.0};
    }
}

// The screen pixel whose dot covers raster dot (column, row), if any: the
// turned modes print the screen's bottom edge at the left.
std::optional<std::pair<int, int>> ScreenPixel(char mode, long column, long row) {
    long x = column;
    long y = row;
    if (IsLandscapeMode(mode)) {
        x = row;
        y = H - 1 - column;
    }
    if (x < 0 || x >= W || y < 0 || y >= H) return std::nullopt;
    return std::make_pair(static_cast<int>(x), static_cast<int>(y));
}

// A picture of the sheet as grey pixels.
struct Grey {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

std::optional<Grey> ReadPgm(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    Grey g;
    int maximum = 0;
    in >> magic >> g.width >> g.height >> maximum;
    in.get();
    if (!in || magic != "P5" || maximum != 255) return std::nullopt;
    g.pixels.resize(static_cast<std::size_t>(g.width) * g.height);
    in.read(reinterpret_cast<char*>(g.pixels.data()),
            static_cast<std::streamsize>(g.pixels.size()));
    if (!in) return std::nullopt;
    return g;
}

std::optional<Grey> ReadGreyPng(const std::filesystem::path& path, double* dpi) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
    image.format = PNG_FORMAT_GRAY;
    Grey g;
    g.width = static_cast<int>(image.width);
    g.height = static_cast<int>(image.height);
    g.pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, g.pixels.data(), 0, nullptr) == 0)
        return std::nullopt;
    // The resolution from the pHYs chunk, read the plain way.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::size_t at = bytes.find("pHYs");
    if (at == std::string::npos) return std::nullopt;
    auto u32 = [&](std::size_t i) {
        return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 24) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 16) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 2])) << 8) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 3]));
    };
    *dpi = u32(at + 4) * 0.0254;
    return g;
}

class ScratchFolder {
  public:
    ScratchFolder() {
        char pattern[] = "/tmp/charvo-paper-XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

bool Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool HasPdftoppm() {
    return std::system("pdftoppm -v >/dev/null 2>&1") == 0;
}

// Every pixel of the picture, rendered `rx` by `ry` to the inch: black
// exactly where the dot under its centre carries the screen's ink. Pixels
// whose centre lies within `edge` of a dot's edge (a fraction of a dot)
// could go either way and are left out; the rest must all agree.
void ExpectInkInPlace(const Grey& g, double rx, double ry, const Geometry& at, char mode,
                      const GraphicsFrame& frame, double edge, const std::string& what) {
    long checked = 0;
    long wrong = 0;
    long inked = 0;
    std::string first;
    for (int py = 0; py < g.height; ++py) {
        const double dotY = ((py + 0.5) / ry - at.top) * at.yDpi;
        const bool edgeY = std::abs(dotY - std::round(dotY)) < edge;
        for (int px = 0; px < g.width; ++px) {
            const double dotX = ((px + 0.5) / rx - at.left) * at.xDpi;
            if (edgeY || std::abs(dotX - std::round(dotX)) < edge) continue;
            const auto pixel =
                ScreenPixel(mode, std::lround(std::floor(dotX)), std::lround(std::floor(dotY)));
            const bool ink = pixel && frame.At(pixel->first, pixel->second) != 0;
            const bool black = g.pixels[static_cast<std::size_t>(py) * g.width + px] < 128;
            ++checked;
            inked += ink ? 1 : 0;
            if (ink != black) {
                if (wrong++ == 0)
                    first = "pixel " + std::to_string(px) + "," + std::to_string(py) +
                            (ink ? " should be black" : " should be white");
            }
        }
    }
    EXPECT_EQ(wrong, 0) << what << ": " << first;
    EXPECT_GT(inked, 1000) << what;
    // At least two of every four centres a dot holds each way are away from its edges.
    EXPECT_GT(checked, static_cast<long>(g.width) * g.height / 5) << what;
}

struct Case {
    char mode;
    PaperSize paper;
    int leftMargin;  // -1 for the mode's default
    int topMargin;
};

class PaperPictureTest : public testing::TestWithParam<Case> {};

TEST_P(PaperPictureTest, PdfAndPngCarryTheStreamsInkWhereThePrinterPutsIt) {
    if (!HasPdftoppm()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const Case c = GetParam();
    const PrintModeDefaults defaults = DefaultsForMode(c.mode);
    const int left = c.leftMargin < 0 ? defaults.LeftMargin : c.leftMargin;
    const int top = c.topMargin < 0 ? defaults.TopMargin : c.topMargin;
    const std::string what = std::string("mode ") + c.mode + " margins " + std::to_string(left) +
                             "," + std::to_string(top);
    const auto frame = TestFrame();
    const std::vector<std::uint8_t> stream = PrintStream(
        *frame, 0, c.mode, static_cast<std::int16_t>(left), static_cast<std::int16_t>(top));
    const Geometry at = GeometryOf(c.mode, left, top, c.paper);
    const SheetInches sheet = SheetOf(c.paper);
    ScratchFolder scratch;

    // The PDF, rendered at four times the printer's resolution each way.
    // The renderer lays an image on whole pixels, up to half a pixel (an
    // eighth of a dot) from where the page puts it.
    const auto pdf = scratch.path() / "page.pdf";
    ASSERT_TRUE(Write(pdf, PrintStreamPicture(stream, c.paper, PaperFormat::Pdf)));
    const int rx = 4 * at.xDpi;
    const int ry = 4 * at.yDpi;
    const std::string render = "pdftoppm -gray -aa no -aaVector no -rx " + std::to_string(rx) +
                               " -ry " + std::to_string(ry) + " -singlefile '" + pdf.string() +
                               "' '" + (scratch.path() / "render").string() + "'";
    ASSERT_EQ(std::system(render.c_str()), 0);
    const auto rendered = ReadPgm(scratch.path() / "render.pgm");
    ASSERT_TRUE(rendered);
    EXPECT_NEAR(rendered->width, sheet.width * rx, 1.5) << what;
    EXPECT_NEAR(rendered->height, sheet.height * ry, 1.5) << what;
    ExpectInkInPlace(*rendered, rx, ry, at, c.mode, *frame, 0.15, what + " (PDF)");

    // The PNG, at its own resolution, the sheet's size.
    const auto png = scratch.path() / "page.png";
    ASSERT_TRUE(Write(png, PrintStreamPicture(stream, c.paper, PaperFormat::Png)));
    double dpi = 0;
    const auto picture = ReadGreyPng(png, &dpi);
    ASSERT_TRUE(picture);
    EXPECT_NEAR(picture->width, sheet.width * dpi, 1.0) << what;
    EXPECT_NEAR(picture->height, sheet.height * dpi, 1.0) << what;
    ExpectInkInPlace(*picture, dpi, dpi, at, c.mode, *frame, 0.02, what + " (PNG)");
}

INSTANTIATE_TEST_SUITE_P(
    AllModes, PaperPictureTest,
    testing::Values(Case{'1', PaperSize::A4, -1, -1}, Case{'1', PaperSize::Letter, 12, 5},
                    Case{'2', PaperSize::A4, -1, -1}, Case{'2', PaperSize::Letter, 3, 20},
                    Case{'3', PaperSize::Letter, -1, -1}, Case{'3', PaperSize::A4, 15, 4},
                    Case{'4', PaperSize::Letter, -1, -1}, Case{'4', PaperSize::A4, 2, 20}));

TEST(PaperPicture, PdfPageIsTheSheetAsked) {
    if (std::system("pdfinfo -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    const auto frame = TestFrame();
    const std::vector<std::uint8_t> stream = PrintStream(*frame, 0, '3', 9, 0);
    ScratchFolder scratch;
    for (const auto& [paper, size] : {std::pair{PaperSize::Letter, "612 x 792 pts (letter)"},
                                      std::pair{PaperSize::A4, "595.276 x 841.89 pts (A4)"}}) {
        const auto pdf = scratch.path() / "page.pdf";
        ASSERT_TRUE(Write(pdf, PrintStreamPicture(stream, paper, PaperFormat::Pdf)));
        const std::string command =
            "pdfinfo '" + pdf.string() + "' > '" + (scratch.path() / "info").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(scratch.path() / "info");
        const std::string info((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(info.find(size), std::string::npos) << info;
        const std::size_t pages = info.find("Pages:");
        ASSERT_NE(pages, std::string::npos) << info;
        EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1) << info;
    }
}

// An interactive session's jobs: a PDF gains a page with each, a PNG
// shows the last.
TEST(PaperPicture, ChannelKeepsEveryJobsPageInThePdf) {
    const auto frame = TestFrame();
    ScratchFolder scratch;
    const auto pdf = scratch.path() / "jobs.pdf";
    const auto channel = MakePrintTarget("jobs.pdf", scratch.path(), PaperSize::A4);
    for (char mode : {'1', '3'}) {
        const std::vector<std::uint8_t> stream = PrintStream(*frame, 0, mode, 4, 0);
        ASSERT_TRUE(channel->Ready());
        ASSERT_TRUE(channel->BeginJob());
        ASSERT_TRUE(channel->Write(stream));
        ASSERT_TRUE(channel->EndJob());
    }
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
    EXPECT_NE(bytes.find("/Count 2"), std::string::npos);
}

// Each job rewrites the PNG whole with its own last page: nothing of the
// first job's picture may be left in it, kept or appended.
TEST(PaperPicture, PngChannelHoldsOnlyTheLastJobsPage) {
    const auto frame = TestFrame();
    ScratchFolder scratch;
    const std::vector<std::uint8_t> first = PrintStream(*frame, 0, '3', 4, 0);
    const std::vector<std::uint8_t> second = PrintStream(*frame, 0, '1', 9, 2);
    const std::vector<std::uint8_t> expected =
        PrintStreamPicture(second, PaperSize::A4, PaperFormat::Png);
    ASSERT_NE(PrintStreamPicture(first, PaperSize::A4, PaperFormat::Png), expected);
    const auto channel = MakePrintTarget("jobs.png", scratch.path(), PaperSize::A4);
    for (const auto* stream : {&first, &second}) {
        ASSERT_TRUE(channel->BeginJob());
        ASSERT_TRUE(channel->Write(*stream));
        ASSERT_TRUE(channel->EndJob());
    }
    std::ifstream in(scratch.path() / "jobs.png", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(bytes == expected) << "the file has " << bytes.size()
                                   << " bytes, the second job alone makes " << expected.size();
}

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// A LaserJet row that starts near the right edge and runs past it loses
// what falls off the sheet; none of it may reappear at the left edge.
TEST(PaperPicture, LaserJetRowPastTheRightEdgeIsCut) {
    // 75 dpi, the cursor 8 inches into the logical page (8.25 in on the
    // 8.5 in sheet), then 80 black pixels: over an inch, so most are off.
    std::vector<std::uint8_t> stream = Bytes("\033E\033*t75R\033&a5R\033&a80C\033*r1A");
    for (int row = 0; row < 3; ++row) {
        const std::vector<std::uint8_t> raster = Bytes("\033*b10W");
        stream.insert(stream.end(), raster.begin(), raster.end());
        stream.insert(stream.end(), 10, 0xFF);
    }
    const auto pages = DecodePrintStream(stream, PaperSize::Letter);
    ASSERT_EQ(pages.size(), 1u);
    const PaperPage& page = pages[0];
    int inkedRows = 0;
    for (int row = 0; row < page.rows; ++row) {
        if (!page.At(page.columns - 1, row)) continue;
        ++inkedRows;
        // From 8.25 in to the sheet's edge: about 18 dots of the 80.
        for (int column = page.columns - 18; column < page.columns; ++column)
            EXPECT_TRUE(page.At(column, row)) << "column " << column << " row " << row;
    }
    EXPECT_EQ(inkedRows, 3);
    long leftInk = 0;
    for (int row = 0; row < page.rows; ++row)
        for (int column = 0; column < page.columns / 2; ++column)
            leftInk += page.At(column, row) ? 1 : 0;
    EXPECT_EQ(leftInk, 0);
}

// The Epson's line is 8 inches: a bit-image column whose position is the
// line's end is past the margin and stays blank, the one before it prints.
TEST(PaperPicture, EpsonColumnAtTheLineEndIsNotPrinted) {
    struct Density {
        int m;
        int dpi;
    };
    for (const Density d : {Density{0, 60}, Density{6, 90}, Density{3, 240}}) {
        const int inside = 8 * d.dpi;  // the columns of a full line
        const int columns = inside + 1;
        std::vector<std::uint8_t> stream = Bytes("\033@\033*");
        stream.insert(stream.end(),
                      {static_cast<std::uint8_t>(d.m), static_cast<std::uint8_t>(columns % 256),
                       static_cast<std::uint8_t>(columns / 256)});
        stream.insert(stream.end(), columns, 0x80);  // the top pin only
        const auto pages = DecodePrintStream(stream, PaperSize::Letter);
        ASSERT_EQ(pages.size(), 1u);
        const PaperPage& page = pages[0];
        ASSERT_EQ(page.xDpi, d.dpi);
        // The line's left end is a quarter inch in on Letter, on the grid.
        const int start = static_cast<int>(std::lround((0.25 - page.left) * d.dpi));
        ASSERT_LT(start + inside, page.columns);
        EXPECT_TRUE(page.At(start, 0)) << d.dpi;
        EXPECT_TRUE(page.At(start + inside - 1, 0)) << d.dpi;
        EXPECT_FALSE(page.At(start + inside, 0)) << d.dpi;
        EXPECT_EQ(std::count(page.ink.begin(), page.ink.end(), 1), inside) << d.dpi;
    }
}

TEST(PaperPicture, TargetsByTheirEnding) {
    EXPECT_EQ(PaperFormatOf("out.PDF"), PaperFormat::Pdf);
    EXPECT_EQ(PaperFormatOf("a/b.png"), PaperFormat::Png);
    EXPECT_EQ(PaperFormatOf("LPT1.PRN"), std::nullopt);
    EXPECT_EQ(PaperFormatOf("pdf"), std::nullopt);
    EXPECT_EQ(PaperSizeFromName("Letter"), PaperSize::Letter);
    EXPECT_EQ(PaperSizeFromName("A4"), PaperSize::A4);
    EXPECT_EQ(PaperSizeFromName("legal"), std::nullopt);
}

// A stream of no printer still makes one blank sheet, not an empty file.
TEST(PaperPicture, StreamWithoutInkIsOneBlankPage) {
    const std::vector<std::uint8_t> nothing;
    const auto pages = DecodePrintStream(nothing, PaperSize::A4);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(std::count(pages[0].ink.begin(), pages[0].ink.end(), 1), 0);
    EXPECT_FALSE(PrintStreamPicture(nothing, PaperSize::A4, PaperFormat::Pdf).empty());
}

}  // namespace
}  // namespace charvo
