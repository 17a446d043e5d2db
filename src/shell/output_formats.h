// The formats a batch job writes, one row each: the option that asks for
// it, the extension a folder target gives each document's file, and the
// writer that makes the file's bytes. Adding a format is a row and a writer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "charts/chart_session.h"
#include "platform/paper/paper_page.h"

namespace charvo {

// What a writer may need of the job besides the drawn chart.
struct OutputSettings {
    char printMode = '1';
    std::optional<int> leftMargin;
    std::optional<int> topMargin;
    PaperSize paper = PaperSize::A4;  // a print picture's sheet
    std::optional<PaperSize> sheet;   // --paper as given: a PDF's sheet
    int scale = 1;                    // PNGs: each pixel scale x scale
};

struct OutputFormat {
    std::string_view option;     // "--export-png"
    std::string_view extension;  // ".png"
    bool drawsChart;             // false: made from the document alone
    bool fromPixels;             // made from the frame, not only the drawing
    bool asPrinted;              // drawn as a confirmed print draws it
    bool scaled;                 // takes --scale
    bool onPaper;                // takes --paper
    // The file's bytes from the session (its chart drawn when drawsChart);
    // nothing when they cannot be made, and `failure` says why, followed by
    // `problem` when the writer knows more (a library missing).
    std::optional<std::vector<std::uint8_t>> (*write)(const ChartSession& session,
                                                      const OutputSettings& settings,
                                                      const std::string& output,
                                                      std::string& problem);
    std::string_view failure;
};

std::span<const OutputFormat> OutputFormats();
// The format an option asks for; null for any other option.
const OutputFormat* OutputFormatOfOption(std::string_view option);

}  // namespace charvo
