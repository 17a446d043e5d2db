#include "shell/batch.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "charts/graphics_screen.h"
#include "document/chart_data.h"
#include "files/document_file.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/png/png_writer.h"
#include "print/print_graph.h"
#include "print/print_settings.h"
#include "shell/program.h"

namespace charvo {

namespace {

constexpr int kBatchFailed = 2;

// Shows nothing and answers every wait for a key itself, first passing on
// what the program wrote to its console for the user to read.
class BatchDisplay : public Display {
  public:
    Program* program = nullptr;

    void Present(const TextScreen&, const CursorState&) override {}
    void PresentGraphics(const GraphicsFrame&) override {}
    KeyEvent ReadKey() override {
        if (program != nullptr && !program->console.biosTranscript.empty()) {
            std::fprintf(stderr, "charvo: %s\n",
                         EscapeForMessage(program->console.biosTranscript).c_str());
            program->console.biosTranscript.clear();
        }
        return KeyEvent{false, 13};
    }
    bool KeyWaiting() override { return false; }
    void Tone(int) override {}
    void Silence() override {}
    void Delay(int) override {}
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "charvo: %s\n", message.c_str());
    return kBatchFailed;
}

bool LoadDocument(Program& p, const std::string& name) {
    p.files.StartupFileName = PString<12>(name + ".CVO");
    ResetDocument(p.doc, p.run);
    if (!FileExists(p.documentFile, p.files.StartupFileName, p.directory)) return false;
    ReadDocument(p.documentFile, p.doc, /*strict=*/false);
    p.documentFile.Close();
    p.run.CurrentFileName = p.files.StartupFileName;
    return true;
}

}  // namespace

int RunBatchJob(const BatchJob& job) {
    BatchDisplay display;
    auto program = std::make_unique<Program>(display);
    Program& p = *program;
    display.program = &p;
    ConsoleStart(p.console);
    if (!LoadDocument(p, job.name))
        return Fail("cannot open " + EscapeForMessage(p.files.StartupFileName));

    if (job.printPath) {
        // The print goes out as a confirmed print dialog would send it: the
        // chart drawn for the mode (pies turn to their laser form for 3 and
        // 4), then PrintGraph with Enter pressed, into a fresh file.
        if (!std::ofstream(*job.printPath, std::ios::binary | std::ios::trunc))
            return Fail("cannot write " + EscapeForMessage(*job.printPath));
        const PrintModeDefaults defaults = DefaultsForMode(job.printMode);
        p.run.PrintMode = job.printMode;
        p.print.ModeText = defaults.ModeText;
        p.print.DensityCode = defaults.DensityCode;
        p.print.LeftMargin =
            static_cast<std::int16_t>(job.leftMargin.value_or(defaults.LeftMargin));
        p.print.TopMargin = static_cast<std::int16_t>(job.topMargin.value_or(defaults.TopMargin));
        p.printer = MakePrinterChannel(*job.printPath, std::filesystem::current_path());
        p.flags.PrintRequested = true;
    }
    if (!DrawDocumentChart(p)) return Fail("the chart cannot be drawn");
    if (job.pngPath) {
        std::string error;
        if (!WritePng(p.graphics.frame(), *job.pngPath, &error))
            return Fail(EscapeForMessage(error));
    }
    LeaveGraphics(p);
    return 0;
}

}  // namespace charvo
