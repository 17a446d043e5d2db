#include "shell/batch.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "charts/chart_session.h"
#include "document/chart_data.h"
#include "document/chart_type.h"
#include "document/document_slots.h"
#include "files/document_file.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/output_file.h"
#include "platform/png/png_writer.h"
#include "print/print_graph.h"
#include "print/print_settings.h"

namespace charvo {

namespace {

constexpr int kBatchFailed = 2;

// Nobody watches a batch job: what a chart would write on the screen for the
// user goes to stderr instead, one line per key it would wait for, and every
// wait is answered at once. The text is what the console would have shown,
// its line ends (and its wraps at 80 columns) as single blanks.
class TranscriptUser final : public ChartUser {
  public:
    void Write(std::string_view text) override {
        for (char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            // Control characters move the console's cursor but show nothing.
            if (byte == 7) continue;
            if (byte == 8) {
                if (column_ > 1) --column_;
                continue;
            }
            if (byte == 13) {
                column_ = 1;
                continue;
            }
            if (byte == 10) {
                LineFeed();
                continue;
            }
            if (transcript_.size() < kLimit) transcript_ += c;
            if (++column_ > kScreenColumns) WriteLine();
        }
    }
    void WriteLine() override {
        column_ = 1;
        LineFeed();
    }
    void Beep() override {}
    void WaitAnyKey() override {
        if (transcript_.empty()) return;
        std::fprintf(stderr, "charvo: %s\n", EscapeForMessage(transcript_).c_str());
        transcript_.clear();
    }

  private:
    static constexpr std::size_t kLimit = 4096;
    void LineFeed() {
        if (!transcript_.empty() && transcript_.back() != ' ' && transcript_.size() < kLimit)
            transcript_ += ' ';
    }
    std::string transcript_;
    int column_ = 1;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "charvo: %s\n", message.c_str());
    return kBatchFailed;
}

// The document as the start-up would load it; false when it does not exist.
bool LoadDocument(const std::filesystem::path& folder, const std::string& name, ChartDocument& doc,
                  PString<12>& fileName) {
    fileName = PString<12>(name + ".CVO");
    DocumentRunState run;
    ResetDocument(doc, run);
    DocumentFile file;
    if (!FileExists(file, fileName, folder)) return false;
    ReadDocument(file, doc, /*strict=*/false);
    return true;
}

// A batch job draws charts of A to M only; the interactive program simply
// shows nothing for another letter, but a job would write an empty result.
std::optional<std::string> ChartTypeProblem(const ChartDocument& doc) {
    if (ChartTypeOf(doc)) return std::nullopt;
    const std::string_view letter = doc[slots::ChartTypeLetter];
    return "chart type " + (letter.empty() ? std::string("(none)") : EscapeForMessage(letter)) +
           " is not one of A to M";
}

// The print goes out as a confirmed print dialog would send it: the chart
// drawn for the mode (pies turn to their laser form for 3 and 4), then the
// raster of the whole screen.
PrintJobSettings PrintSettingsFor(const BatchJob& job) {
    const PrintModeDefaults defaults = DefaultsForMode(job.printMode);
    return {job.printMode, static_cast<std::int16_t>(job.leftMargin.value_or(defaults.LeftMargin)),
            static_cast<std::int16_t>(job.topMargin.value_or(defaults.TopMargin)),
            defaults.DensityCode, PrintSettings{}.LineSpacing};
}

}  // namespace

int RunBatchJob(const BatchJob& job) {
    const std::optional<std::filesystem::path> folder = CurrentFolder();
    if (!folder) return Fail("the current folder cannot be read (was it removed?)");
    auto session = std::make_unique<ChartSession>();
    PString<12> fileName;
    if (!LoadDocument(*folder, job.name, session->doc, fileName))
        return Fail("cannot open " + EscapeForMessage(fileName));
    if (const auto problem = ChartTypeProblem(session->doc)) return Fail(*problem);

    TranscriptUser user;
    const bool print = job.printPath.has_value();
    const ChartOutcome outcome =
        DrawSessionChart(*session, user, {print, print && IsLaserMode(job.printMode)});
    if (outcome != ChartOutcome::Drawn) return Fail("the chart cannot be drawn");
    user.WaitAnyKey();  // the key that closes the chart (or prints it)

    const GraphicsFrame& frame = session->graphics.frame();
    std::string error;
    if (print) {
        const PrintJob printJob =
            BuildPrintJob(frame, session->chart.BackgroundColor, PrintSettingsFor(job));
        if (!WriteOutputFile(*job.printPath, printJob.bytes, &error))
            return Fail(EscapeForMessage(error));
    }
    if (job.pngPath && !WritePng(frame, *job.pngPath, &error)) return Fail(EscapeForMessage(error));
    return 0;
}

}  // namespace charvo
