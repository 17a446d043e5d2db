#include "shell/output_formats.h"

#include <array>

#include "files/csv_table.h"
#include "platform/paper/paper_output.h"
#include "platform/png/png_encoder.h"
#include "print/print_graph.h"
#include "print/print_settings.h"

namespace charvo {

namespace {

std::vector<std::uint8_t> BytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

std::optional<std::vector<std::uint8_t>> WriteCsv(const ChartSession& s, const OutputSettings&,
                                                  const std::string&) {
    return BytesOf(ExportDataTable(s.doc));
}

std::optional<std::vector<std::uint8_t>> WritePng(const ChartSession& s,
                                                  const OutputSettings& settings,
                                                  const std::string&) {
    return EncodePng(s.graphics.frame(), settings.scale);
}

// The print goes out as a confirmed print dialog would send it: the chart
// drawn for the mode (pies turn to their laser form for 3 and 4), then the
// raster of the whole screen.
PrintJobSettings PrintSettingsFor(const OutputSettings& settings) {
    const PrintModeDefaults defaults = DefaultsForMode(settings.printMode);
    return {settings.printMode,
            static_cast<std::int16_t>(settings.leftMargin.value_or(defaults.LeftMargin)),
            static_cast<std::int16_t>(settings.topMargin.value_or(defaults.TopMargin)),
            defaults.DensityCode, PrintSettings{}.LineSpacing};
}

// The stream itself, or for a .pdf or .png the picture of the page it
// prints, made from that very stream.
std::optional<std::vector<std::uint8_t>> WritePrintStream(const ChartSession& s,
                                                          const OutputSettings& settings,
                                                          const std::string& output) {
    std::vector<std::uint8_t> stream =
        BuildPrintJob(s.graphics.frame(), s.chart.BackgroundColor, PrintSettingsFor(settings))
            .bytes;
    const std::optional<PaperFormat> format = PaperFormatOf(output);
    if (!format) return stream;
    std::vector<std::uint8_t> picture = PrintStreamPicture(stream, settings.paper, *format);
    if (picture.empty()) return std::nullopt;
    return picture;
}

const std::array kFormats = {
    OutputFormat{"--export-png", ".png", true, false, true, WritePng, ""},
    OutputFormat{"--print-to", ".prn", true, true, false, WritePrintStream,
                 "the picture of the printed page cannot be made"},
    OutputFormat{"--export-csv", ".csv", false, false, false, WriteCsv, ""},
};

}  // namespace

std::span<const OutputFormat> OutputFormats() {
    return kFormats;
}

const OutputFormat* OutputFormatOfOption(std::string_view option) {
    for (const OutputFormat& format : kFormats)
        if (format.option == option) return &format;
    return nullptr;
}

}  // namespace charvo
