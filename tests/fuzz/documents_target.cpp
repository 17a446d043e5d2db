// Fuzz target: the input is a document file. It goes where a document goes
// without a screen: read as the start-up reads it and as Get reads it, saved
// and read back, its numbers prepared, its chart drawn for the screen and
// encoded as a PNG, and drawn again for the printers and sent as each of the
// four print streams.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "charts/chart_session.h"
#include "document/chart_document.h"
#include "document/chart_type.h"
#include "document/document_slots.h"
#include "files/document_file.h"
#include "fuzz/document_checks.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_folder.h"
#include "platform/png/png_encoder.h"
#include "print/print_graph.h"
#include "print/print_settings.h"

namespace charvo::fuzz {
namespace {

// Nobody watches: a warning is written nowhere and every wait ends at once.
class SilentUser final : public ChartUser {
  public:
    void Write(std::string_view /*text*/) override {}
    void WriteLine() override {}
    void Beep() override {}
    void WaitAnyKey() override {}
};

ChartDocument Read(const ScratchFolder& folder, std::string_view name, bool strict) {
    DocumentFile file;
    ChartDocument doc;
    FUZZ_CHECK(FileExists(file, name, folder.path()), "the written document does not open");
    FUZZ_CHECK(ReadDocument(file, doc, strict), "a readable document failed to read");
    CheckSlotWidths(doc);
    return doc;
}

// The document as the start-up loads it and as Get loads it; both read the
// same, and what was read saves and reads back exactly.
ChartDocument ReadBothWays(const ScratchFolder& folder, std::string_view bytes) {
    folder.Write("FUZZ.CVO", bytes);
    const ChartDocument atStart = Read(folder, "fuzz.cvo", /*strict=*/false);
    const ChartDocument byGet = Read(folder, "FUZZ.CVO", /*strict=*/true);
    const std::string saved = DocumentText(byGet);
    FUZZ_CHECK(DocumentText(atStart) == saved, "start-up and Get read differently");
    folder.Write("AGAIN.CVO", saved);
    FUZZ_CHECK(DocumentText(Read(folder, "AGAIN.CVO", true)) == saved,
               "a saved document reads back changed");
    return byGet;
}

// A document naming no chart type draws nothing; such an input draws the
// type its last byte picks instead, so that every input reaches a renderer.
void EnsureChartType(ChartDocument& doc, std::uint8_t pick) {
    if (ChartTypeOf(doc)) return;
    doc[slots::ChartTypeLetter] = std::string(1, static_cast<char>('A' + pick % kChartTypeCount));
}

const GraphicsFrame& Drawn(ChartSession& session, const ChartDocument& doc, ChartRequest request) {
    session.doc = doc;
    SilentUser user;
    FUZZ_CHECK(DrawSessionChart(session, user, request) == ChartOutcome::Drawn,
               "a document of chart type A to M drew no chart");
    return session.graphics.frame();
}

// The margins a batch print takes (-999 to 9999): the mode's own for the
// upright modes, for the turned ones what two bytes of the input make.
std::int16_t MarginFrom(std::uint8_t byte) {
    return static_cast<std::int16_t>(byte * 43 - 999);
}

// The chart drawn as a confirmed print draws it for the printer kind, then
// sent in the upright and the turned mode of that kind.
void Print(ChartSession& session, const ChartDocument& doc, bool laser, std::uint8_t left,
           std::uint8_t top) {
    const GraphicsFrame& frame = Drawn(session, doc, {true, laser});
    const std::string_view modes = laser ? "34" : "12";
    for (const char mode : modes) {
        const PrintModeDefaults defaults = DefaultsForMode(mode);
        const bool turned = mode == '2' || mode == '4';
        const std::vector<std::uint8_t> stream =
            PrintStream(frame, session.chart.BackgroundColor, mode,
                        turned ? MarginFrom(left) : defaults.LeftMargin,
                        turned ? MarginFrom(top) : defaults.TopMargin);
        FUZZ_CHECK(!stream.empty(), "a print stream came out empty");
    }
}

}  // namespace
}  // namespace charvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace charvo;
    static const fuzz::ScratchFolder folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ChartDocument doc = fuzz::ReadBothWays(folder, bytes);
    const std::uint8_t last = size > 0 ? data[size - 1] : 0;
    const std::uint8_t before = size > 1 ? data[size - 2] : 0;
    fuzz::EnsureChartType(doc, last);

    auto session = std::make_unique<ChartSession>();
    const std::vector<std::uint8_t> png = EncodePng(fuzz::Drawn(*session, doc, {}));
    FUZZ_CHECK(png.size() > 8 && png[1] == 'P' && png[2] == 'N' && png[3] == 'G',
               "the PNG has no PNG signature");
    fuzz::Print(*session, doc, /*laser=*/false, last, before);
    fuzz::Print(*session, doc, /*laser=*/true, last, before);
    FUZZ_CHECK(folder.Untouched(), "something was written outside the scratch folder");
    return 0;
}
