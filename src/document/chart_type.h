// The thirteen chart types, by the letter the document stores, and what each
// one implies for drawing.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace charvo {

struct ChartDocument;

enum class ChartType : char {
    VerticalBar = 'A',
    VerticalStackedBar = 'B',
    Vertical3DBar = 'C',
    VerticalStacked3DBar = 'D',
    HorizontalBar = 'E',
    HorizontalStackedBar = 'F',
    Horizontal3DBar = 'G',
    HorizontalStacked3DBar = 'H',
    Pie = 'I',
    Line = 'J',
    Line3D = 'K',
    StackedLine = 'L',
    StackedLine3D = 'M',
};

inline constexpr int kChartTypeCount = 13;

// Which renderer draws a type.
enum class ChartRenderer { Vertical, Horizontal, Pie };

struct ChartTypeTraits {
    std::string_view menuItem;  // "A. Vertical Bar" ... "M. Stacked 3D Line"
    ChartRenderer renderer;
    bool stacked;  // the sets of an item stand on each other
    bool line;     // the sets are lines, not bars
    bool threeD;   // drawn with depth
};

// The traits of a type, A to M in order.
extern const std::array<ChartTypeTraits, kChartTypeCount> kChartTypes;

constexpr const ChartTypeTraits& TraitsOf(ChartType type) {
    return kChartTypes[static_cast<std::size_t>(static_cast<char>(type) - 'A')];
}
constexpr char LetterOf(ChartType type) {
    return static_cast<char>(type);
}

// The type a letter stands for; nothing for anything but A to M.
std::optional<ChartType> ChartTypeFromLetter(char letter);
// The type the document names; nothing when its letter is none of A to M
// (a document from elsewhere can hold anything).
std::optional<ChartType> ChartTypeOf(const ChartDocument& doc);
// The chart type letter the document holds, a blank when it holds none.
char ChartTypeLetterOf(const ChartDocument& doc);

// The ChartType menu lists the types in order: item 1 is A, item 13 is M.
constexpr ChartType ChartTypeOfMenuItem(int item) {
    return static_cast<ChartType>('A' + item - 1);
}
// The menu item of a letter, 0 for a letter that is no type.
int MenuItemOfLetter(char letter);

}  // namespace charvo
