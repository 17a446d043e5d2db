/*
 * Turns the letter stored in a document into a chart type and its drawing traits. The letter is
 * read from its slot, checked against A to M, and only then cast to the enum whose value indexes
 * the traits table. An empty slot or a foreign letter therefore ends as nullopt, not as a bad
 * index.
 */
#include "document/chart_type.h"

#include "document/chart_document.h"
#include "document/document_slots.h"

namespace charvo {

constexpr ChartTypeTraits Type(std::string_view item, ChartRenderer renderer, bool stacked,
                               bool line, bool threeD) {
    return {item, renderer, stacked, line, threeD};
}

// TraitsOf indexes by letter minus 'A', so the rows must stay in enum order: 'J' gives 9, the Line
// row.
const std::array<ChartTypeTraits, kChartTypeCount> kChartTypes = {{
    Type("A. Vertical Bar", ChartRenderer::Vertical, false, false, false),
    Type("B. Vertical Stacked Bar", ChartRenderer::Vertical, true, false, false),
    Type("C. Vertical 3D Bar", ChartRenderer::Vertical, false, false, true),
    Type("D. Vertical Stacked 3D Bar", ChartRenderer::Vertical, true, false, true),
    Type("E. Horizontal Bar", ChartRenderer::Horizontal, false, false, false),
    Type("F. Horizontal Stacked Bar", ChartRenderer::Horizontal, true, false, false),
    Type("G. Horizontal 3D Bar", ChartRenderer::Horizontal, false, false, true),
    Type("H. Horizontal Stacked 3D Bar", ChartRenderer::Horizontal, true, false, true),
    Type("I. Pie", ChartRenderer::Pie, false, false, false),
    Type("J. Line", ChartRenderer::Vertical, false, true, false),
    Type("K. 3D Line", ChartRenderer::Vertical, false, true, true),
    Type("L. Stacked Line", ChartRenderer::Vertical, true, true, false),
    Type("M. Stacked 3D Line", ChartRenderer::Vertical, true, true, true),
}};

std::optional<ChartType> ChartTypeFromLetter(char letter) {
    // The cast would take any char, so this check keeps TraitsOf inside the table; lowercase is
    // refused too.
    if (letter < 'A' || letter > 'M') return std::nullopt;
    return static_cast<ChartType>(letter);
}

char ChartTypeLetterOf(const ChartDocument& doc) {
    const std::string_view letter = doc[slots::ChartTypeLetter];
    // front() needs a non-empty view; the blank used instead names no type.
    return letter.empty() ? ' ' : letter.front();
}

std::optional<ChartType> ChartTypeOf(const ChartDocument& doc) {
    return ChartTypeFromLetter(ChartTypeLetterOf(doc));
}

int MenuItemOfLetter(char letter) {
    const std::optional<ChartType> type = ChartTypeFromLetter(letter);
    // 'C' gives 3.
    return type ? letter - 'A' + 1 : 0;
}

}  // namespace charvo
