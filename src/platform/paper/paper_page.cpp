/*
 * Picks the reader for a print stream by its first two bytes, ESC @ or ESC E, and hands it the
 * whole stream, those bytes included. The sheet helpers turn a paper name into a size and a size
 * into inches.
 */
#include "platform/paper/paper_page.h"

#include <cctype>
#include <string>

#include "platform/paper/page_builder.h"
#include "platform/paper/printer_models.h"

namespace charvo {

SheetInches SheetOf(PaperSize paper) {
    if (paper == PaperSize::Letter) return {8.5, 11.0};
    return {210 / 25.4, 297 / 25.4};
}

std::optional<PaperSize> PaperSizeFromName(std::string_view name) {
    std::string lower;
    for (char c : name)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower == "letter") return PaperSize::Letter;
    if (lower == "a4") return PaperSize::A4;
    return std::nullopt;
}

std::vector<PaperPage> DecodePrintStream(std::span<const std::uint8_t> stream, PaperSize paper) {
    std::vector<PaperPage> pages;
    if (stream.size() >= 2 && stream[0] == 27 && stream[1] == '@') {
        pages = paper::ReadEpsonFx(stream, paper);
    } else if (stream.size() >= 2 && stream[0] == 27 && stream[1] == 'E') {
        pages = paper::ReadLaserJet(stream, paper);
    }
    // A stream shorter than two bytes or with another opening also ends up here, so the result is
    // never empty.
    if (pages.empty()) pages.push_back(paper::PageBuilder(paper, 0, 0, 1, 1).Finish());
    return pages;
}

}  // namespace charvo
