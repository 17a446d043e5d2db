// The chart in the terminal: which output a terminal gets, the symbol
// picture's colours and shapes, and the images' bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/png/png_encoder.h"
#include "platform/terminal/chafa_presenter.h"
#include "platform/terminal/kitty_test_support.h"
#include "platform/terminal/terminal_mapping.h"

namespace charvo::terminal {
namespace {

using Env = std::vector<std::string>;

TerminalAnswers Answered(std::vector<int> attributes) {
    TerminalAnswers answers;
    answers.primaryAttributes = true;
    answers.sixel = attributes.size() > 1 && attributes[0] >= 62 &&
                    std::find(attributes.begin() + 1, attributes.end(), 4) != attributes.end();
    answers.attributes = std::move(attributes);
    return answers;
}

TEST(TerminalGraphics, OutputChosenFromTheAnswersAndTheEnvironment) {
    const TerminalAnswers none;  // asked, nothing came
    const TerminalAnswers vt340 = Answered({63, 1, 2, 4, 6, 9, 15, 16, 22, 28});
    const TerminalAnswers plain = Answered({64, 1, 2, 6, 9, 15, 16, 17, 18, 21, 22, 28});
    TerminalAnswers kitty = Answered({62});
    kitty.kitty = true;
    TerminalAnswers fewColours = vt340;
    fewColours.colourRegisters = 4;
    TerminalAnswers manyColours = vt340;
    manyColours.colourRegisters = 1024;
    struct Case {
        TerminalGraphics requested;
        Env environment;
        const TerminalAnswers* answers;
        ChartOutput expected;
    };
    const Case cases[] = {
        // The answers decide, whatever TERM says.
        {TerminalGraphics::Auto, {"TERM=xterm"}, &vt340, ChartOutput::Sixel},
        {TerminalGraphics::Auto, {"TERM=xterm-256color"}, &kitty, ChartOutput::Kitty},
        {TerminalGraphics::Auto, {"TERM=xterm-256color"}, &plain, ChartOutput::Symbols},
        {TerminalGraphics::Auto, {"TERM=mlterm"}, &plain, ChartOutput::Symbols},
        {TerminalGraphics::Auto, {"TERM=xterm"}, &manyColours, ChartOutput::Sixel},
        {TerminalGraphics::Auto, {"TERM=xterm"}, &fewColours, ChartOutput::Symbols},
        // iTerm2's images cannot be asked about: the environment adds them.
        {TerminalGraphics::Auto,
         {"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"},
         &vt340,
         ChartOutput::Iterm2},
        // A terminal that answered nothing, or was not asked: the type's entry.
        {TerminalGraphics::Auto, {"TERM=xterm-kitty"}, &none, ChartOutput::Kitty},
        {TerminalGraphics::Auto, {"TERM=foot"}, &none, ChartOutput::Sixel},
        {TerminalGraphics::Auto, {"TERM=mlterm"}, nullptr, ChartOutput::Sixel},
        {TerminalGraphics::Auto, {"TERM=xterm-256color"}, &none, ChartOutput::Symbols},
        {TerminalGraphics::Auto, {}, nullptr, ChartOutput::Symbols},
        // Inside tmux or screen: symbols, whatever the outer terminal is.
        {TerminalGraphics::Auto,
         {"TERM=xterm-kitty", "TMUX=/tmp/tmux-1/default,42,0"},
         &kitty,
         ChartOutput::Symbols},
        {TerminalGraphics::Auto, {"TERM=foot", "TMUX="}, &vt340, ChartOutput::Symbols},
        {TerminalGraphics::Auto, {"TERM=xterm", "STY=123.pts-1"}, &vt340, ChartOutput::Symbols},
        {TerminalGraphics::Auto, {"TERM=screen.xterm-256color"}, &vt340, ChartOutput::Symbols},
        {TerminalGraphics::Auto, {"TERM=tmux-256color"}, nullptr, ChartOutput::Symbols},
        // A choice on the command line is taken as it is.
        {TerminalGraphics::Symbols, {"TERM=xterm-kitty"}, &kitty, ChartOutput::Symbols},
        {TerminalGraphics::Sixel, {"TERM=xterm-256color"}, &plain, ChartOutput::Sixel},
        {TerminalGraphics::Kitty, {"TERM=screen", "TMUX=/tmp/t,1,0"}, nullptr, ChartOutput::Kitty},
    };
    for (const Case& c : cases) {
        std::string env;
        for (const std::string& e : c.environment)
            env += e + " ";
        EXPECT_EQ(ChooseChartOutput(c.requested, c.environment, c.answers), c.expected) << env;
    }
}

// A sixel chart draws its 16 colours at once: a terminal with one register
// fewer would show wrong colours, so it gets symbols instead.
TEST(TerminalGraphics, SixelNeedsSixteenColourRegisters) {
    TerminalAnswers answers = Answered({63, 1, 2, 4, 6, 9, 15, 16, 22, 28});
    for (const auto& [registers, expected] :
         {std::pair{15, ChartOutput::Symbols}, std::pair{16, ChartOutput::Sixel}}) {
        answers.colourRegisters = registers;
        EXPECT_EQ(ChooseChartOutput(TerminalGraphics::Auto, {"TERM=xterm"}, &answers), expected)
            << registers << " registers";
    }
}

TEST(TerminalGraphics, OnlyImageModesThatNeedAnswersAskTheTerminal) {
    EXPECT_TRUE(AsksTerminal(TerminalGraphics::Auto, {"TERM=xterm"}));
    EXPECT_TRUE(AsksTerminal(TerminalGraphics::Sixel, {"TERM=xterm", "TMUX=/tmp/t,1,0"}));
    EXPECT_FALSE(AsksTerminal(TerminalGraphics::Auto, {"TERM=xterm", "TMUX=/tmp/t,1,0"}));
    EXPECT_FALSE(AsksTerminal(TerminalGraphics::Kitty, {"TERM=xterm"}));
    EXPECT_FALSE(AsksTerminal(TerminalGraphics::Symbols, {"TERM=xterm"}));
}

TEST(TerminalGraphics, ImageGeometry) {
    struct Case {
        ChartOutput output;
        ImageRoom room;
        ImageGeometry expected;
    };
    const Case cases[] = {
        // Unknown cell size: the frame 1:1, padded to whole sixel bands.
        {ChartOutput::Sixel, {}, {640, 354, false}},
        // Known, in a window of 25 rows: the last band starts at the top of
        // the last row (xterm shows no band below that), 24 x 20 + 6.
        {ChartOutput::Sixel, {{10, 20}, 25, {}}, {800, 486, true}},
        {ChartOutput::Sixel, {{6, 13}, 25, {}}, {480, 318, true}},
        {ChartOutput::Sixel, {{8, 14}, 25, {}}, {640, 342, true}},
        // A taller window has room for the whole 25 rows, cut to bands.
        {ChartOutput::Sixel, {{10, 20}, 40, {}}, {800, 498, true}},
        {ChartOutput::Sixel, {{8, 14}, 26, {}}, {640, 348, true}},
        // The terminal's own limit shrinks the image, keeping its shape.
        {ChartOutput::Sixel, {{10, 20}, 25, {800, 500}}, {800, 486, true}},
        {ChartOutput::Sixel, {{10, 20}, 40, {800, 480}}, {768, 480, true}},
        {ChartOutput::Sixel, {{}, 25, {480, 325}}, {480, 258, true}},
        {ChartOutput::Sixel, {{}, 25, {640, 350}}, {640, 348, true}},
        {ChartOutput::Sixel, {{}, 25, {1000, 1000}}, {640, 354, false}},
        // A terminal reporting nonsense sizes is treated as one that says nothing.
        {ChartOutput::Sixel, {{1, 1}, 25, {}}, {640, 354, false}},
        // Kitty and iTerm2 scale the frame into the cells themselves.
        {ChartOutput::Kitty, {{10, 20}, 25, {}}, {640, 350, false}},
        {ChartOutput::Iterm2, {}, {640, 350, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImageGeometryFor(c.output, c.room), c.expected)
            << "cell " << c.room.cell.width << "x" << c.room.cell.height << ", "
            << c.room.windowRows << " rows, limit " << c.room.sixelLimit.width << "x"
            << c.room.sixelLimit.height;
    }
}

// --- Symbols ---------------------------------------------------------------

void FillRect(GraphicsFrame& f, int x1, int y1, int x2, int y2, std::uint8_t entry) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            f.pixels[y * GraphicsFrame::kWidth + x] = entry;
}

// Whether the glyph covers the point (fx, fy) of its cell (0-1 from the
// top left), for the block and line symbols the picture is made of.
std::optional<bool> Covers(char32_t ch, double fx, double fy) {
    const bool left = fx < 0.5;
    const bool upper = fy < 0.5;
    if (ch == U' ') return false;
    if (ch == U'\u2588') return true;
    if (ch == U'\u2580') return upper;
    if (ch >= U'\u2581' && ch <= U'\u2587') return fy >= 1 - (ch - 0x2580) / 8.0;
    if (ch >= U'\u2589' && ch <= U'\u258F') return fx < (0x2590 - ch) / 8.0;
    if (ch == U'\u2590') return !left;
    if (ch == U'\u2594') return fy < 0.125;
    if (ch == U'\u2595') return fx >= 0.875;
    switch (ch) {
        case U'\u2596':
            return left && !upper;
        case U'\u2597':
            return !left && !upper;
        case U'\u2598':
            return left && upper;
        case U'\u2599':
            return left || !upper;
        case U'\u259A':
            return left == upper;
        case U'\u259B':
            return left || upper;
        case U'\u259C':
            return !left || upper;
        case U'\u259D':
            return !left && upper;
        case U'\u259E':
            return left != upper;
        case U'\u259F':
            return !left || !upper;
        default:
            return std::nullopt;  // a line: it does not fill a half
    }
}

// The colours a cell shows in the middle of its top and bottom halves.
struct Halves {
    int top;
    int bottom;
    bool operator==(const Halves&) const = default;
};

std::optional<Halves> HalvesOf(const SymbolCell& c) {
    const std::optional<bool> top = Covers(c.character, 0.5, 0.25);
    const std::optional<bool> bottom = Covers(c.character, 0.5, 0.75);
    if (!top || !bottom) return std::nullopt;
    return Halves{*top ? c.foreground : c.background, *bottom ? c.foreground : c.background};
}

const SymbolCell& CellAt(const std::vector<SymbolCell>& cells, int column, int row) {
    return cells[(row - 1) * 80 + (column - 1)];
}

class SymbolPicture : public ::testing::Test {
  protected:
    ChafaPresenter presenter{Env{"TERM=xterm-256color"}};
};

// Each PC colour fills one cell: it must come out as exactly that colour,
// not as the nearest of the terminal's idea of the 16 colours (PC blue is
// darker than most terminals' blue, PC brown is no terminal's yellow).
TEST_F(SymbolPicture, EveryPcColourKeepsItsColour) {
    GraphicsFrame frame;
    for (int c = 0; c < 16; ++c)
        FillRect(frame, c * 16, 0, c * 16 + 15, 13, std::uint8_t(c));
    for (SymbolColours mode : {SymbolColours::Sixteen, SymbolColours::SixteenOnEight}) {
        const std::vector<SymbolCell> cells = presenter.Symbols(frame, mode);
        ASSERT_EQ(cells.size(), 2000u);
        for (int c = 0; c < 16; ++c) {
            const SymbolCell& cell = CellAt(cells, 2 * c + 1, 1);
            const std::optional<Halves> shown = HalvesOf(cell);
            ASSERT_TRUE(shown) << "colour " << c << ": U+" << std::hex << int(cell.character);
            EXPECT_EQ(*shown, (Halves{c, c})) << "colour " << c;
            if (mode == SymbolColours::SixteenOnEight) {
                EXPECT_LT(cell.background, 8);
            }
        }
    }
}

TEST_F(SymbolPicture, PaletteDecidesTheColour) {
    GraphicsFrame frame;
    FillRect(frame, 0, 0, 639, 349, 3);
    frame.palette[3] = 14;  // entry 3 shows yellow
    frame.palette[0] = 1;   // and the background is blue
    FillRect(frame, 80, 140, 159, 279, 0);
    const std::vector<SymbolCell> cells = presenter.Symbols(frame, SymbolColours::Sixteen);
    EXPECT_EQ(HalvesOf(CellAt(cells, 1, 1)), (Halves{14, 14}));
    EXPECT_EQ(HalvesOf(CellAt(cells, 15, 15)), (Halves{1, 1}));
}

// Bright yellow over black in one cell: with only 8 backgrounds the yellow
// must still be yellow (in the foreground), not turned brown.
TEST_F(SymbolPicture, HalfCellsKeepBrightColoursOnDarkBackgrounds) {
    GraphicsFrame frame;
    FillRect(frame, 0, 0, 7, 6, 14);    // cell (1,1): top half yellow
    FillRect(frame, 8, 7, 15, 13, 12);  // cell (2,1): bottom half light red
    FillRect(frame, 16, 0, 23, 6, 15);  // cell (3,1): white over light green
    FillRect(frame, 16, 7, 23, 13, 10);
    for (SymbolColours mode : {SymbolColours::Sixteen, SymbolColours::SixteenOnEight}) {
        const std::vector<SymbolCell> cells = presenter.Symbols(frame, mode);
        EXPECT_EQ(HalvesOf(CellAt(cells, 1, 1)), (Halves{14, 0}));
        EXPECT_EQ(HalvesOf(CellAt(cells, 2, 1)), (Halves{0, 12}));
        if (mode == SymbolColours::Sixteen) {
            EXPECT_EQ(HalvesOf(CellAt(cells, 3, 1)), (Halves{15, 10}));
        } else {
            // Two bright colours cannot share a cell: one of them fills it.
            const std::optional<Halves> shown = HalvesOf(CellAt(cells, 3, 1));
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->top, shown->bottom);
            EXPECT_TRUE(shown->top == 15 || shown->top == 10) << shown->top;
        }
        if (mode == SymbolColours::SixteenOnEight) {
            for (const SymbolCell& cell : cells)
                ASSERT_LT(cell.background, 8);
        }
    }
}

// The axes of a chart are one pixel thick; shrinking 14 rows to a cell must
// not lose them.
TEST_F(SymbolPicture, OnePixelAxesShow) {
    GraphicsFrame frame;
    FillRect(frame, 60, 80, 60, 300, 15);    // vertical axis, cells rows 6-22 of column 8
    FillRect(frame, 60, 300, 600, 300, 15);  // horizontal axis in cell row 22
    const std::vector<SymbolCell> cells = presenter.Symbols(frame, SymbolColours::Sixteen);
    auto shows = [&](int column, int row) {
        const SymbolCell& c = CellAt(cells, column, row);
        return (c.character != U' ' && c.foreground == 15) ||
               (c.character == U' ' && c.background == 15);
    };
    for (int column = 9; column <= 75; ++column)
        EXPECT_TRUE(shows(column, 22)) << column;
    for (int row = 7; row <= 21; ++row)
        EXPECT_TRUE(shows(8, row)) << row;
    for (int column = 10; column <= 70; ++column)
        EXPECT_FALSE(shows(column, 12)) << column;
}

TEST_F(SymbolPicture, MonochromeGivesShapesOnly) {
    GraphicsFrame frame;
    FillRect(frame, 0, 0, 79, 13, 9);
    const std::vector<SymbolCell> cells = presenter.Symbols(frame, SymbolColours::Monochrome);
    std::set<std::pair<int, int>> colours;
    for (const SymbolCell& c : cells)
        colours.insert({c.foreground, c.background});
    EXPECT_EQ(colours, (std::set<std::pair<int, int>>{{7, 0}}));
    EXPECT_NE(CellAt(cells, 1, 1).character, CellAt(cells, 1, 2).character);
}

TEST(TerminalGraphics, FitDarkBackground) {
    struct Case {
        SymbolCell in;
        SymbolCell out;
    };
    const Case cases[] = {
        {{U'\u2580', 0, 14}, {U'\u2584', 14, 0}},  // swapped with the inverse symbol
        {{U'\u2596', 4, 9}, {U'\u259C', 9, 4}},    // a quadrant and its three-quarter
        {{U' ', 0, 12}, {U'\u2588', 12, 0}},       // a bright blank becomes a full block
        // Eighths have no inverse: the nearest half, blank or full block.
        {{U'\u2583', 0, 14}, {U'\u2580', 14, 0}},
        {{U'\u258D', 6, 11}, {U'\u2590', 11, 6}},
        {{U'\u2581', 0, 14}, {U'\u2588', 14, 0}},
        {{U'\u2586', 2, 14}, {U' ', 14, 2}},
        {{U'\u2500', 1, 11}, {U'\u2588', 11, 1}},  // a line on a bright colour is lost
        // Two bright colours: the larger part fills the cell.
        {{U'\u2580', 9, 14}, {U'\u2588', 14, 0}},
        {{U'\u259B', 9, 14}, {U'\u2588', 9, 0}},
        {{U'\u2580', 9, 4}, {U'\u2580', 9, 4}},  // dark background: unchanged
    };
    for (const Case& c : cases) {
        SymbolCell cell = c.in;
        FitDarkBackground(cell);
        EXPECT_EQ(cell, c.out) << "U+" << std::hex << int(c.in.character) << std::dec << " "
                               << c.in.foreground << "/" << c.in.background;
    }
}

TEST(TerminalGraphics, SymbolColourPairs) {
    EXPECT_FALSE(HasBrightBackgrounds(ColorMode::Sixteen, 256));
    EXPECT_TRUE(HasBrightBackgrounds(ColorMode::Sixteen, 257));
    EXPECT_FALSE(HasBrightBackgrounds(ColorMode::Eight, 65536));

    const std::vector<PairDefinition> bright = BrightBackgroundPairs();
    std::set<int> numbers;
    for (const PairDefinition& p : bright)
        numbers.insert(p.pair);
    EXPECT_EQ(numbers.size(), 128u);
    EXPECT_EQ(*numbers.begin(), 129);  // after the text screen's 1-128
    EXPECT_EQ(*numbers.rbegin(), 256);

    // Yellow (PC 14) on light blue (PC 9): terminal colours 11 on 12.
    const CellLook look = LookForColours(14, 9, ColorMode::Sixteen, true);
    bool found = false;
    for (const PairDefinition& p : bright) {
        if (p.pair == look.pair) {
            EXPECT_EQ(p.foreground, 11);
            EXPECT_EQ(p.background, 12);
            found = true;
        }
    }
    EXPECT_TRUE(found);
    EXPECT_FALSE(look.blink);
    // Without those pairs the text screen's rules apply, never blinking.
    EXPECT_EQ(LookForColours(14, 1, ColorMode::Sixteen, false).pair,
              LookForAttr(0x1E, ColorMode::Sixteen).pair);
    const CellLook eight = LookForColours(14, 1, ColorMode::Eight, false);
    EXPECT_TRUE(eight.bold);
    EXPECT_FALSE(eight.blink);
}

// --- Images ----------------------------------------------------------------

struct SixelImage {
    int width = 0;
    int height = 0;
    std::map<std::pair<int, int>, RgbColour> pixels;
};

// Enough of a sixel decoder for what libchafa writes: raster attributes,
// RGB colour definitions in percent, repeats, "$" and "-".
SixelImage DecodeSixel(const std::string& bytes) {
    SixelImage image;
    const std::size_t start = bytes.find("\033P");
    const std::size_t q = bytes.find('q', start);
    const std::size_t end = bytes.find("\033\\", q);
    if (start == std::string::npos || q == std::string::npos || end == std::string::npos)
        return image;
    const std::string body = bytes.substr(q + 1, end - q - 1);
    std::map<int, RgbColour> palette;
    int colour = 0;
    int x = 0;
    int band = 0;
    std::size_t i = 0;
    auto number = [&]() {
        int n = 0;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9')
            n = n * 10 + (body[i++] - '0');
        return n;
    };
    while (i < body.size()) {
        const char c = body[i];
        if (c == '"') {
            ++i;
            number(), ++i, number(), ++i;
            image.width = number();
            ++i;
            image.height = number();
        } else if (c == '#') {
            ++i;
            colour = number();
            if (i < body.size() && body[i] == ';') {
                int p[4];
                for (int& v : p)
                    ++i, v = number();
                palette[colour] = {std::uint8_t(p[1] * 255 / 100), std::uint8_t(p[2] * 255 / 100),
                                   std::uint8_t(p[3] * 255 / 100)};
            }
        } else if (c == '$') {
            x = 0, ++i;
        } else if (c == '-') {
            x = 0, ++band, ++i;
        } else {
            int repeat = 1;
            if (c == '!') ++i, repeat = number();
            const int bits = body[i++] - 63;
            for (int r = 0; r < repeat; ++r, ++x)
                for (int b = 0; b < 6; ++b)
                    if (bits & (1 << b)) image.pixels[{x, band * 6 + b}] = palette[colour];
        }
    }
    return image;
}

bool Near(RgbColour a, RgbColour b) {
    auto close = [](int p, int q) { return p - q <= 3 && q - p <= 3; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

GraphicsFrame BarFrame() {
    GraphicsFrame frame;
    FillRect(frame, 100, 50, 299, 349, 4);  // a red bar down to the last row
    FillRect(frame, 0, 349, 20, 349, 10);   // and a green mark on the last row
    return frame;
}

TEST(TerminalGraphics, SixelImageKeepsTheLastRows) {
    ChafaPresenter presenter(Env{"TERM=foot"});
    const std::string bytes = presenter.Image(BarFrame(), ChartOutput::Sixel, {});
    // Drawn from the top-left corner without scrolling, scrolling back on after.
    EXPECT_EQ(bytes.rfind("\033[?80h", 0), 0u);
    EXPECT_EQ(bytes.substr(bytes.size() - 6), "\033[?80l");
    const SixelImage image = DecodeSixel(bytes);
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 354);
    auto at = [&](int x, int y) {
        auto it = image.pixels.find({x, y});
        return it == image.pixels.end() ? RgbColour{1, 2, 3} : it->second;
    };
    EXPECT_TRUE(Near(at(200, 60), kPcColours[4]));
    EXPECT_TRUE(Near(at(200, 349), kPcColours[4]));
    EXPECT_TRUE(Near(at(5, 349), kPcColours[10]));
    EXPECT_TRUE(Near(at(5, 348), kPcColours[0]));
    EXPECT_TRUE(Near(at(200, 352), kPcColours[0]));  // the padding
}

TEST(TerminalGraphics, SixelImageFillsKnownCellsDownToItsLastBand) {
    ChafaPresenter presenter(Env{"TERM=mlterm"});
    const SixelImage image =
        DecodeSixel(presenter.Image(BarFrame(), ChartOutput::Sixel, ImageRoom{{10, 20}, 25, {}}));
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 486);
    auto at = [&](int x, int y) {
        auto it = image.pixels.find({x, y});
        return it == image.pixels.end() ? RgbColour{1, 2, 3} : it->second;
    };
    EXPECT_TRUE(Near(at(250, 300), kPcColours[4]));  // the bar, scaled by 1.25 and 1.39
    EXPECT_TRUE(Near(at(450, 300), kPcColours[0]));
    // The frame's last row is in the image's last band.
    EXPECT_TRUE(Near(at(250, 485), kPcColours[4]));
    EXPECT_TRUE(Near(at(10, 485), kPcColours[10]));
}

// Shrunk to the terminal's limit, the width is no longer a whole number of
// pixels a column: every pixel column is still there.
TEST(TerminalGraphics, SixelImageOfAnyWidth) {
    ChafaPresenter presenter(Env{"TERM=mlterm"});
    const SixelImage image = DecodeSixel(
        presenter.Image(BarFrame(), ChartOutput::Sixel, ImageRoom{{10, 20}, 40, {800, 480}}));
    EXPECT_EQ(image.width, 768);
    EXPECT_EQ(image.height, 480);
    int rightmost = 0;
    for (const auto& [point, colour] : image.pixels)
        rightmost = std::max(rightmost, point.first);
    EXPECT_EQ(rightmost, 767);
}

// Scaled by a factor that is no whole number, the image holds the chart's
// own colours only: no blend where two bars meet, no grey for a thin white
// line.
TEST(TerminalGraphics, ScaledSixelImageAddsNoColours) {
    GraphicsFrame frame;
    FillRect(frame, 100, 50, 199, 349, 1);  // a blue bar
    FillRect(frame, 200, 50, 299, 349, 4);  // and a red one beside it
    FillRect(frame, 0, 200, 639, 200, 15);  // a white line a pixel high
    FillRect(frame, 400, 0, 400, 349, 15);  // and one a pixel wide
    ChafaPresenter presenter(Env{"TERM=mlterm"});
    for (const ImageRoom& room : {ImageRoom{{10, 20}, 25, {}}, ImageRoom{{9, 19}, 25, {}},
                                  ImageRoom{{10, 20}, 40, {800, 480}}}) {
        const SixelImage image = DecodeSixel(presenter.Image(frame, ChartOutput::Sixel, room));
        ASSERT_FALSE(image.pixels.empty());
        int whiteRows = 0;
        for (const auto& [point, colour] : image.pixels) {
            const bool own = Near(colour, kPcColours[0]) || Near(colour, kPcColours[1]) ||
                             Near(colour, kPcColours[4]) || Near(colour, kPcColours[15]);
            ASSERT_TRUE(own) << "cell " << room.cell.width << "x" << room.cell.height << ": at "
                             << point.first << "," << point.second << " a colour of its own";
            if (point.first == 50 && Near(colour, kPcColours[15])) ++whiteRows;
        }
        EXPECT_GE(whiteRows, 1) << "the thin line was lost";
    }
}

TEST(TerminalGraphics, SixelPaletteSetToPcColours) {
    std::array<RgbColour, 16> colours{};
    colours[0] = {0x00, 0x00, 0xAA};
    colours[1] = {0xFF, 0x55, 0x00};
    const std::string in = "\033P0;1;0q\"1;1;8;6#0;2;0;0;0#1;2;50;0;0#20;2;1;2;3#1!8~$#0~-\033\\";
    EXPECT_EQ(SetSixelPalette(in, colours),
              "\033P0;1;0q\"1;1;8;6#0;2;0;0;67#1;2;100;33;0#20;2;1;2;3#1!8~$#0~-\033\\");
}

// Kitty gets the chart's PNG file; a forced iTerm2 on a terminal the list
// does not know still gets the sequences.
TEST(TerminalGraphics, KittyAndIterm2Images) {
    ChafaPresenter presenter(Env{"TERM=xterm-256color"});
    const std::string kitty = presenter.Image(BarFrame(), ChartOutput::Kitty, {});
    EXPECT_EQ(KittyPayload(kitty), EncodePng(BarFrame()));
    EXPECT_EQ(ChafaPresenter::ImageRemoval(ChartOutput::Kitty), "\033_Ga=d,d=I,i=4711,q=2\033\\");
    EXPECT_EQ(ChafaPresenter::ImageRemoval(ChartOutput::Sixel), "");

    const std::string iterm = presenter.Image(BarFrame(), ChartOutput::Iterm2, {});
    EXPECT_EQ(iterm.rfind("\033]1337;File=inline=1;width=80;height=25;preserveAspectRatio=0:", 0),
              0u);
    EXPECT_EQ(iterm.back(), '\a');
}

// Without colours, every colour but the background's is ink: dark blue and
// red bars show as solid blocks, the background stays blank.
TEST_F(SymbolPicture, MonochromeInkForEveryColourButTheBackground) {
    GraphicsFrame frame;
    FillRect(frame, 80, 140, 159, 279, 1);   // a blue bar, columns 11-20, rows 11-20
    FillRect(frame, 240, 140, 319, 279, 4);  // a red one, columns 31-40
    FillRect(frame, 400, 140, 479, 279, 8);  // dark grey, columns 51-60
    const std::vector<SymbolCell> cells = presenter.Symbols(frame, SymbolColours::Monochrome);
    for (int row = 11; row <= 20; ++row) {
        for (int column : {11, 20, 31, 40, 51, 60}) {
            EXPECT_EQ(CellAt(cells, column, row).character, U'\u2588') << column << "," << row;
        }
        EXPECT_EQ(CellAt(cells, 25, row).character, U' ') << row;
    }
    // On a blue background (setbkcolor) a blue bar is background too.
    frame.palette[0] = 1;
    const std::vector<SymbolCell> onBlue = presenter.Symbols(frame, SymbolColours::Monochrome);
    EXPECT_EQ(CellAt(onBlue, 15, 15).character, U' ');
    EXPECT_EQ(CellAt(onBlue, 35, 15).character, U'\u2588');
    EXPECT_EQ(CellAt(onBlue, 25, 15).character, U' ');
}

}  // namespace
}  // namespace charvo::terminal
