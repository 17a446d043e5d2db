#include "shell/output_formats.h"

#include <array>

#include "document/document_slots.h"
#include "files/csv_table.h"
#include "graphics/vector_replay.h"
#include "platform/cp437.h"
#include "platform/paper/cairo_writers.h"
#include "platform/paper/paper_output.h"
#include "platform/pdf/pdf_writer.h"
#include "platform/png/png_encoder.h"
#include "platform/svg/svg_writer.h"
#include "print/print_graph.h"
#include "print/print_settings.h"

namespace charvo {

namespace {

std::vector<std::uint8_t> BytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

std::optional<std::vector<std::uint8_t>> WriteCsv(const ChartSession& s, const OutputSettings&,
                                                  const std::string&, std::string&) {
    return BytesOf(ExportDataTable(s.doc));
}

std::optional<std::vector<std::uint8_t>> WritePng(const ChartSession& s,
                                                  const OutputSettings& settings,
                                                  const std::string&, std::string&) {
    return EncodePng(s.graphics.frame(), settings.scale);
}

// The chart as shapes, named by its first title (or the first there is).
VectorPicture ChartPicture(const ChartSession& s) {
    VectorPicture picture = VectorReplay(s.drawing);
    for (int t = 1; t <= 3 && picture.title.empty(); ++t)
        picture.title = Cp437ToUtf8(s.doc[slots::TitleText(Title(t))]);
    if (picture.title.empty()) picture.title = "Chart";
    return picture;
}

std::optional<std::vector<std::uint8_t>> WriteSvg(const ChartSession& s, const OutputSettings&,
                                                  const std::string&, std::string&) {
    return SvgDocument(ChartPicture(s));
}

// On the chart's own page, or across a sheet when --paper names one.
std::optional<std::vector<std::uint8_t>> WritePdf(const ChartSession& s,
                                                  const OutputSettings& settings,
                                                  const std::string&, std::string& problem) {
    // cairo is loaded only now, by the first PDF of the run.
    const CairoWriters* cairo = FindCairoWriters(problem);
    if (cairo == nullptr) return std::nullopt;
    std::optional<PdfSheet> sheet;
    if (settings.sheet) {
        const SheetInches inches = SheetOf(*settings.sheet);
        sheet = PdfSheet{inches.width * 72, inches.height * 72};
    }
    std::vector<std::uint8_t> bytes = cairo->chartPdf(ChartPicture(s), sheet);
    if (bytes.empty()) return std::nullopt;
    return bytes;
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
                                                          const std::string& output,
                                                          std::string& problem) {
    std::vector<std::uint8_t> stream =
        BuildPrintJob(s.graphics.frame(), s.chart.BackgroundColor, PrintSettingsFor(settings))
            .bytes;
    const std::optional<PaperFormat> format = PaperFormatOf(output);
    if (!format) return stream;
    std::vector<std::uint8_t> picture = PrintStreamPicture(stream, settings.paper, *format);
    if (picture.empty()) {
        problem = PaperPictureProblem(*format);
        return std::nullopt;
    }
    return picture;
}

const std::array kFormats = {
    OutputFormat{"--export-png", ".png", true, true, false, true, false, WritePng, ""},
    OutputFormat{"--export-svg", ".svg", true, false, false, false, false, WriteSvg, ""},
    OutputFormat{"--export-pdf", ".pdf", true, false, false, false, true, WritePdf,
                 "the PDF cannot be made"},
    OutputFormat{"--print-to", ".prn", true, true, true, false, true, WritePrintStream,
                 "the picture of the printed page cannot be made"},
    OutputFormat{"--export-csv", ".csv", false, false, false, false, false, WriteCsv, ""},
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
