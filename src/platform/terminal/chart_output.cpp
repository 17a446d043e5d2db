// How a chart reaches the terminal, worked out without libchafa: the
// choice of output, the image's size, the symbol cells' colours, so that a
// terminal run loads libchafa only when a chart is to be drawn.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/terminal/chafa_presenter.h"
#include "platform/terminal/kitty_image.h"
#include "platform/terminal/terminal_mapping.h"

namespace charvo::terminal {

namespace {

bool HasEntry(const std::vector<std::string>& environment, std::string_view prefix) {
    return std::any_of(environment.begin(), environment.end(),
                       [&](const std::string& entry) { return entry.rfind(prefix, 0) == 0; });
}

// A sixel chart needs its 16 colours at once.
constexpr int kChartColours = 16;

// Cell sizes outside these are taken for a terminal that reports nonsense.
bool PlausibleCell(CellPixels cell) {
    return cell.width >= 4 && cell.width <= 64 && cell.height >= kSixelBand && cell.height <= 128;
}

// A block symbol and the one that draws the other part of the cell.
struct InverseSymbols {
    char32_t symbol;
    char32_t inverse;
};
constexpr InverseSymbols kInverses[] = {
    {U' ', kFullBlock},     {U'\u2580', U'\u2584'},  // upper and lower half
    {U'\u258C', U'\u2590'}, {U'\u2596', U'\u259C'},  // left and right half; quadrants
    {U'\u2597', U'\u259B'}, {U'\u2598', U'\u259F'}, {U'\u259D', U'\u2599'}, {U'\u259A', U'\u259E'},
};

std::optional<char32_t> InverseOf(char32_t symbol) {
    for (const InverseSymbols& pair : kInverses) {
        if (pair.symbol == symbol) return pair.inverse;
        if (pair.inverse == symbol) return pair.symbol;
    }
    return std::nullopt;
}

// The symbol among those with an inverse closest to `symbol`: an eighth
// block becomes blank, a half or full, a line becomes blank.
char32_t WithInverse(char32_t symbol) {
    if (InverseOf(symbol)) return symbol;
    auto byEighths = [](int eighths, char32_t half) {
        return eighths <= 2 ? U' ' : eighths <= 5 ? half : kFullBlock;
    };
    if (symbol >= U'\u2581' && symbol <= U'\u2587') {  // lower eighths
        return byEighths(static_cast<int>(symbol - U'\u2580'), U'\u2584');
    }
    if (symbol >= U'\u2589' && symbol <= U'\u258F') {  // left eighths
        return byEighths(static_cast<int>(U'\u2590' - symbol), U'\u258C');
    }
    return U' ';
}

// The three-quadrant blocks, which cover more of the cell than they leave.
bool MostlyForeground(char32_t symbol) {
    return symbol == U'\u2599' || symbol == U'\u259B' || symbol == U'\u259C' ||
           symbol == U'\u259F' || symbol == kFullBlock;
}

std::size_t DigitsEnd(std::string_view text, std::size_t from) {
    while (from < text.size() && text[from] >= '0' && text[from] <= '9')
        ++from;
    return from;
}

// A colour definition "#n;2;r;g;b" starting at `i`: its n and where it
// ends. Nothing for a plain "#n", which only picks colour n, or anything else.
struct ColourDefinition {
    int number = 0;
    std::size_t end = 0;
};
std::optional<ColourDefinition> ColourDefinitionAt(std::string_view sixel, std::size_t i) {
    if (sixel[i] != '#') return std::nullopt;
    const std::size_t numberEnd = DigitsEnd(sixel, i + 1);
    if (numberEnd == i + 1 || sixel.substr(numberEnd, 3) != ";2;") return std::nullopt;
    std::size_t end = numberEnd + 3;
    for (int part = 0; part < 3; ++part) {
        end = DigitsEnd(sixel, end);
        if (part < 2 && end < sixel.size() && sixel[end] == ';') ++end;
    }
    return ColourDefinition{std::stoi(std::string(sixel.substr(i + 1, numberEnd - i - 1))), end};
}

}  // namespace

std::string SetSixelPalette(std::string_view sixel, const std::array<RgbColour, 16>& colours) {
    std::string out;
    out.reserve(sixel.size());
    auto percent = [](int v) { return std::to_string((v * 100 + 127) / 255); };
    std::size_t i = 0;
    while (i < sixel.size()) {
        const std::optional<ColourDefinition> d = ColourDefinitionAt(sixel, i);
        if (d && d->number < 16) {
            const RgbColour c = colours[static_cast<std::size_t>(d->number)];
            out += "#" + std::to_string(d->number) + ";2;" + percent(c.r) + ";" + percent(c.g) +
                   ";" + percent(c.b);
            i = d->end;
            continue;
        }
        out += sixel[i++];
    }
    return out;
}

void FitDarkBackground(SymbolCell& cell) {
    if (cell.background < 8) return;
    cell.character = WithInverse(cell.character);
    if (cell.foreground < 8) {
        cell.character = *InverseOf(cell.character);
        std::swap(cell.foreground, cell.background);
        return;
    }
    // Two bright colours: the one that covers more fills the cell.
    if (!MostlyForeground(cell.character)) cell.foreground = cell.background;
    cell.character = kFullBlock;
    cell.background = 0;
}

bool InsideMultiplexer(const std::vector<std::string>& environment) {
    return HasEntry(environment, "TMUX=") || HasEntry(environment, "STY=") ||
           HasEntry(environment, "TERM=screen") || HasEntry(environment, "TERM=tmux");
}

bool AsksTerminal(TerminalGraphics requested, const std::vector<std::string>& environment) {
    return requested == TerminalGraphics::Sixel ||
           (requested == TerminalGraphics::Auto && !InsideMultiplexer(environment));
}

ChartOutput ChooseChartOutput(TerminalGraphics requested,
                              const std::vector<std::string>& environment,
                              const TerminalAnswers* answers) {
    switch (requested) {
        case TerminalGraphics::Sixel:
            return ChartOutput::Sixel;
        case TerminalGraphics::Kitty:
            return ChartOutput::Kitty;
        case TerminalGraphics::Symbols:
            return ChartOutput::Symbols;
        case TerminalGraphics::Auto:
            break;
    }
    if (InsideMultiplexer(environment)) return ChartOutput::Symbols;
    if (answers != nullptr && answers->kitty) return ChartOutput::Kitty;
    const ChartOutput listed = ListedChartOutput(environment);
    const bool answered = answers != nullptr && answers->primaryAttributes;
    if (listed == ChartOutput::Iterm2) return ChartOutput::Iterm2;
    if (answered) {
        const bool enoughColours =
            answers->colourRegisters == 0 || answers->colourRegisters >= kChartColours;
        return answers->sixel && enoughColours ? ChartOutput::Sixel : ChartOutput::Symbols;
    }
    return listed;
}

ImageGeometry ImageGeometryFor(ChartOutput output, const ImageRoom& room) {
    if (output != ChartOutput::Sixel) {
        return {GraphicsFrame::kWidth, GraphicsFrame::kHeight, false};
    }
    const int padded = (GraphicsFrame::kHeight + kSixelBand - 1) / kSixelBand * kSixelBand;
    ImageGeometry geometry{GraphicsFrame::kWidth, padded, false};
    if (PlausibleCell(room.cell)) {
        const int rows = std::max(room.windowRows, kScreenRows);
        geometry = {
            kScreenColumns * room.cell.width,
            std::min(kScreenRows * room.cell.height, (rows - 1) * room.cell.height + kSixelBand),
            true};
    }
    const PixelSize limit = room.sixelLimit;
    if (limit.width > 0 && limit.height > 0 &&
        (geometry.width > limit.width || geometry.height > limit.height)) {
        const int width = geometry.width;
        const int height = geometry.scaled ? geometry.height : GraphicsFrame::kHeight;
        const double shrink =
            std::min({1.0, double(limit.width) / width, double(limit.height) / height});
        geometry = {std::max(1, int(width * shrink)), std::max(kSixelBand, int(height * shrink)),
                    true};
    }
    if (geometry.scaled) geometry.height = geometry.height / kSixelBand * kSixelBand;
    return geometry;
}

std::string ChafaPresenter::ImageRemoval(ChartOutput output) {
    return output == ChartOutput::Kitty ? KittyChartRemoval() : "";
}

}  // namespace charvo::terminal
