// charvo: start-up on the chosen display, and the exit codes.
#include <malloc.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/key_script.h"
#include "platform/headless/screen_dump.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/paper/paper_output.h"
#include "platform/png/png_writer.h"
#include "platform/printer/printer_channel.h"
#include "platform/terminal/terminal_display.h"
#ifdef CHARVO_WINDOW_PROGRAM
#include "platform/window/window_display.h"
#else
#include "platform/window/window_launcher.h"
#endif
#include "platform/window/window_picture.h"
#include "shell/batch.h"
#include "shell/command_line.h"
#include "shell/main_program.h"
#include "shell/program.h"

namespace {

// Turns the command line into one way of running and its outcome into the exit code. main answers
// help and version requests itself, then tries the rest in a fixed order: batch job, window,
// headless, terminal. The headless and terminal ways open a display, build a Program on it, attach
// the printer and run MainProgram until it returns or NoMoreKeys ends it. Options that cannot be
// parsed and displays that cannot be opened end in a message on stderr and exit code 2.
constexpr int kExitUsage = 2;
constexpr int kExitScriptEnded = 3;

// Messages go out through stdio rather than iostreams: a batch export is
// over in a few milliseconds, and the iostreams' start-up is part of them.
int Fail(const std::string& message) {
    std::fprintf(stderr, "charvo: %s\n", message.c_str());
    return kExitUsage;
}

bool WriteDump(const std::string& path, const charvo::Console& con, std::string* error) {
    const std::string dump = charvo::ScreenDump(
        con.screen, charvo::CursorState{con.cursorX, con.cursorY, con.cursorStart, con.cursorEnd});
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(dump.data());
    return charvo::WriteOutputFile(path, std::span(bytes, dump.size()), error);
}

// A --printer target whose pictures this machine cannot make (a PDF without
// the cairo plugin) is refused at start: a print does not report its
// failures, so the user would otherwise never learn why no PDF came.
std::string PrinterProblem(const charvo::CommandLine& cl) {
    if (!cl.printer || cl.printer->starts_with('|')) return {};
    const std::optional<charvo::PaperFormat> format = charvo::PaperFormatOf(*cl.printer);
    if (!format) return {};
    const std::string problem = charvo::PaperPictureProblem(*format);
    return problem.empty() ? problem
                           : "--printer=" + charvo::EscapeForMessage(*cl.printer) + ": " + problem;
}

void UsePrinter(charvo::Program& p, const charvo::CommandLine& cl) {
    if (cl.printer)
        p.printer = charvo::MakePrintTarget(*cl.printer, p.directory,
                                            cl.paper.value_or(charvo::LocalePaperSize()));
}

// The folder and document a run starts with; the current folder is kept
// even when it was removed (then every lookup fails, as in a folder that
// cannot be read).
std::optional<charvo::StartPlace> PlaceOf(const charvo::CommandLine& cl, std::string& error) {
    return charvo::PlaceOf(cl.name, charvo::CurrentFolder().value_or(""), error);
}

// A batch job is short: the large blocks it frees (a frame, the PNG
// encoder's tables) stay with the process for the next document instead of
// being unmapped at once, which costs more than the exit does for them.
void KeepFreedBlocks() {
    constexpr int kLargestHeapBlock = 4 << 20;  // a PNG's rows up to --scale=5
    constexpr int kKeptAtTop = 16 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptAtTop);
}

int RunBatch(const charvo::CommandLine& cl) {
    KeepFreedBlocks();
    if (cl.importCsv)
        return charvo::RunCsvImport(
            {*cl.importCsv, *cl.name, cl.decimal.value_or(charvo::CsvDecimal::Either)});
    charvo::BatchJob job;
    const charvo::CommandLine::Export& output = *cl.exported;
    job.format = output.format;
    job.documents = cl.names;
    job.target = output.target;
    job.settings.printMode = cl.printMode.value_or('1');
    job.settings.leftMargin = cl.leftMargin;
    job.settings.topMargin = cl.topMargin;
    // Only a print's picture is on a sheet of the locale's paper, and
    // asking the locale reads its files: the other formats skip that.
    job.settings.paper = cl.paper                   ? *cl.paper
                         : output.format->asPrinted ? charvo::LocalePaperSize()
                                                    : charvo::PaperSize::A4;
    job.settings.sheet = cl.paper;
    job.settings.scale = cl.scale.value_or(1);
    job.jobs = cl.jobs.value_or(0);
    return charvo::RunBatchJob(job);
}

// The text screen as the window would draw it, in the 8x14 font, with
// blinking text and the cursor shown.
bool WriteTextPng(const charvo::HeadlessDisplay& display, const std::string& path, int scale,
                  std::string* error) {
    auto picture = std::make_unique<charvo::window::Picture>();
    charvo::window::DrawTextPicture(display.PresentedScreen(), display.PresentedCursor(), {},
                                    *picture);
    auto frame = std::make_unique<charvo::GraphicsFrame>();
    frame->pixels = *picture;
    return charvo::WritePng(*frame, path, error, scale);
}

int RunHeadless(const charvo::CommandLine& cl) {
    std::string script;
    std::string reason;
    if (!charvo::ReadInputFile(*cl.keysPath, script, reason))
        return Fail("cannot read key script " + charvo::EscapeForMessage(*cl.keysPath) + ": " +
                    reason);
    std::vector<charvo::InputEvent> keys;
    try {
        keys = charvo::ParseInputScript(script);
    } catch (const charvo::KeyScriptError& e) {
        return Fail(e.what());
    }
    std::string error;
    const std::optional<charvo::StartPlace> place = PlaceOf(cl, error);
    if (!place) return Fail(error);
    charvo::HeadlessDisplay display(std::move(keys));
    auto program = std::make_unique<charvo::Program>(display, place->folder);
    UsePrinter(*program, cl);
    int code;
    try {
        code = charvo::MainProgram(*program, place->name);
    } catch (const charvo::NoMoreKeys&) {
        code = kExitScriptEnded;
    }
    if (cl.dumpPath && !WriteDump(*cl.dumpPath, program->console, &error))
        return Fail(charvo::EscapeForMessage(error));
    if (cl.dumpPngPath &&
        !charvo::WritePng(display.PresentedFrame(), *cl.dumpPngPath, &error, cl.scale.value_or(1)))
        return Fail(charvo::EscapeForMessage(error));
    if (cl.dumpTextPngPath &&
        !WriteTextPng(display, *cl.dumpTextPngPath, cl.scale.value_or(1), &error))
        return Fail(charvo::EscapeForMessage(error));
    return code;
}

charvo::TerminalGraphics TerminalGraphicsFor(charvo::GraphicsOption option) {
    switch (option) {
        case charvo::GraphicsOption::Sixel:
            return charvo::TerminalGraphics::Sixel;
        case charvo::GraphicsOption::Kitty:
            return charvo::TerminalGraphics::Kitty;
        case charvo::GraphicsOption::Symbols:
            return charvo::TerminalGraphics::Symbols;
        case charvo::GraphicsOption::Auto:
            break;
    }
    // Auto leaves the switch to end here, as would a value outside the enum.
    return charvo::TerminalGraphics::Auto;
}

int RunTerminal(const charvo::CommandLine& cl) {
    std::string error;
    const std::optional<charvo::StartPlace> place = PlaceOf(cl, error);
    if (!place) return Fail(error);
    std::unique_ptr<charvo::Display> display;
    try {
        display = charvo::OpenTerminalDisplay(TerminalGraphicsFor(cl.graphics), cl.mouse);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    auto program = std::make_unique<charvo::Program>(*display, place->folder);
    UsePrinter(*program, cl);
    try {
        return charvo::MainProgram(*program, place->name);
    } catch (const charvo::NoMoreKeys&) {
        return 0;
    }
}

// --- The window (charvo-window; charvo hands --window over to it) ---------

#ifdef CHARVO_WINDOW_PROGRAM
int RunWindow(const charvo::CommandLine& cl, char** /*argv*/) {
    std::string error;
    const std::optional<charvo::StartPlace> place = PlaceOf(cl, error);
    if (!place) return Fail(error);
    charvo::WindowOptions options;
    options.scale = cl.scale.value_or(0);
    options.aspect = cl.aspect == charvo::AspectOption::FourThree
                         ? charvo::window::Aspect::FourThree
                         : charvo::window::Aspect::Native;
    std::unique_ptr<charvo::Program> program;
    options.documentName = [&program] {
        return program ? program->run.CurrentFileName.str() : std::string();
    };
    std::unique_ptr<charvo::WindowDisplay> display;
    try {
        display = charvo::OpenWindowDisplay(options);
    } catch (const charvo::WindowUnavailable& e) {
        return Fail(e.what());
    }
    program = std::make_unique<charvo::Program>(*display, place->folder);
    UsePrinter(*program, cl);
    try {
        return charvo::MainProgram(*program, place->name);
    } catch (const charvo::NoMoreKeys&) {
        return 0;  // the window was closed twice
    }
}
#else
int RunWindow(const charvo::CommandLine&, char** argv) {
    return Fail(charvo::ExecWindowProgram(argv));
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // Beyond a file size limit a write should fail as on a full disk, with
    // the document kept and the terminal put back, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    charvo::CommandLine cl;
    try {
        cl = charvo::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const charvo::UsageError& e) {
        std::fprintf(stderr, "charvo: %s\nTry 'charvo --help' for the options.\n", e.what());
        return kExitUsage;
    }
    if (cl.help) {
        std::fputs(charvo::UsageText().c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("charvo %s\n", CHARVO_VERSION);
        return 0;
    }
    if (charvo::IsBatchJob(cl)) return RunBatch(cl);
    if (cl.window) return RunWindow(cl, argv);
    if (const std::string problem = PrinterProblem(cl); !problem.empty()) return Fail(problem);
    return cl.headless ? RunHeadless(cl) : RunTerminal(cl);
}
