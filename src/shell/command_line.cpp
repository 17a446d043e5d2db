#include "shell/command_line.h"

#include <string_view>

#include "platform/cp437.h"

namespace charvo {

namespace {

// A margin is a whole number of the range the print dialog takes.
int Margin(std::string_view option, const std::string& value) {
    std::size_t used = 0;
    int number = 0;
    try {
        number = std::stoi(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != value.size() || number < -999 || number > 9999)
        throw UsageError(std::string(option) + " takes a whole number");
    return number;
}

GraphicsOption Graphics(const std::string& value) {
    if (value == "auto") return GraphicsOption::Auto;
    if (value == "sixel") return GraphicsOption::Sixel;
    if (value == "kitty") return GraphicsOption::Kitty;
    if (value == "symbols") return GraphicsOption::Symbols;
    throw UsageError("--graphics takes auto, sixel, kitty or symbols");
}

// A whole number from `low` to `high`; nothing for anything else.
std::optional<int> WholeIn(const std::string& value, int low, int high) {
    std::size_t used = 0;
    int number = 0;
    try {
        number = std::stoi(value, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (used != value.size() || number < low || number > high) return std::nullopt;
    return number;
}

// A picture size factor: whole, at most 16 (the window's own limit; an
// exported picture takes up to 8, checked once the job is known).
int Scale(const std::string& value) {
    const std::optional<int> number = WholeIn(value, 1, 16);
    if (!number) throw UsageError("--scale takes a whole number from 1 to 16");
    return *number;
}

int Jobs(const std::string& value) {
    const std::optional<int> number = WholeIn(value, 1, 1024);
    if (!number) throw UsageError("-j takes a number of documents at once, 1 or more");
    return *number;
}

// An output that holds one file per document: a folder (ending in /) or a
// pattern with %n for the document's name.
bool NamesEachDocument(const std::string& target) {
    return target.ends_with('/') || target.find("%n") != std::string::npos;
}

// What goes with what; called once every argument is read.
void CheckCombinations(const CommandLine& cl) {
    if (cl.keysPath && !cl.headless) throw UsageError("--keys goes with --headless");
    if (cl.dumpPath && !cl.headless) throw UsageError("--dump goes with --headless");
    if (cl.headless && !cl.keysPath) throw UsageError("--headless needs --keys=FILE or --keys=-");
    if (cl.dumpPngPath && !cl.headless) throw UsageError("--dump-png goes with --headless");
    if (cl.dumpTextPngPath && !cl.headless)
        throw UsageError("--dump-text-png goes with --headless");
    const int kinds = (cl.exportPng ? 1 : 0) + (cl.printTo ? 1 : 0) + (cl.exportCsv ? 1 : 0) +
                      (cl.importCsv ? 1 : 0);
    if (kinds > 1)
        throw UsageError(
            "--export-png, --print-to, --export-csv and --import-csv are separate jobs");
    const bool batch = kinds == 1;
    if (batch && cl.headless) throw UsageError("a batch job needs no --headless");
    if (batch && cl.names.empty()) throw UsageError("the document NAME is missing");
    if (cl.importCsv && cl.names.size() > 1)
        throw UsageError("--import-csv makes one document: give one NAME");
    const std::optional<std::string>& output = cl.exportPng ? cl.exportPng
                                               : cl.printTo ? cl.printTo
                                                            : cl.exportCsv;
    if (output && cl.names.size() > 1 && !NamesEachDocument(*output))
        throw UsageError("several documents need a folder (OUTDIR/) or a pattern with %n");
    if (!batch && cl.names.size() > 1) throw UsageError("only one document can be opened");
    if (cl.jobs && !batch) throw UsageError("-j goes with a batch job");
    if (cl.printTo && !cl.printMode) throw UsageError("--print-to needs --print-mode=1..4");
    if ((cl.printMode || cl.leftMargin || cl.topMargin) && !cl.printTo)
        throw UsageError("--print-mode and the margins go with --print-to");
    if (cl.decimal && !cl.importCsv) throw UsageError("--decimal goes with --import-csv");
    if (cl.paper && !cl.printer && !cl.printTo)
        throw UsageError("--paper goes with --printer or --print-to");
    // The window: an interactive display like the terminal.
    if (cl.window && cl.headless) throw UsageError("--window and --headless are two displays");
    if (cl.window && batch) throw UsageError("--window goes with no batch job");
    if (cl.aspect != AspectOption::Native && !cl.window)
        throw UsageError("--aspect goes with --window");
    // --scale sizes the window, or an exported picture up to 8 times.
    const bool picture = cl.exportPng || cl.dumpPngPath || cl.dumpTextPngPath;
    if (cl.scale && !cl.window && !picture)
        throw UsageError("--scale goes with --window, --export-png, --dump-png or --dump-text-png");
    if (cl.scale && picture && *cl.scale > 8)
        throw UsageError("--scale takes a whole number from 1 to 8 for a picture");
}

AspectOption Aspect(const std::string& value) {
    if (value == "4:3") return AspectOption::FourThree;
    throw UsageError("--aspect takes 4:3");
}

}  // namespace

bool IsBatchJob(const CommandLine& cl) {
    return cl.exportPng || cl.printTo || cl.exportCsv || cl.importCsv;
}

namespace {

CsvDecimal Decimal(const std::string& value) {
    if (value == "comma") return CsvDecimal::Comma;
    if (value == "point") return CsvDecimal::Point;
    throw UsageError("--decimal takes comma or point");
}

char PrintMode(const std::string& value) {
    if (value.size() != 1 || value[0] < '1' || value[0] > '4')
        throw UsageError("--print-mode takes 1, 2, 3 or 4");
    return value[0];
}

PaperSize Paper(const std::string& value) {
    const std::optional<PaperSize> paper = PaperSizeFromName(value);
    if (!paper) throw UsageError("--paper takes letter or a4");
    return *paper;
}

// Every option, one row each: its name, whether it takes a value
// (--name=VALUE) or stands alone, and what it sets.
struct OptionRow {
    std::string_view name;
    bool takesValue;
    void (*apply)(CommandLine& cl, const std::string& value);
};

using V = const std::string&;
const OptionRow kOptionRows[] = {
    {"--help", false, [](CommandLine& cl, V) { cl.help = true; }},
    {"-h", false, [](CommandLine& cl, V) { cl.help = true; }},
    {"--version", false, [](CommandLine& cl, V) { cl.version = true; }},
    {"--headless", false, [](CommandLine& cl, V) { cl.headless = true; }},
    {"--keys", true, [](CommandLine& cl, V v) { cl.keysPath = v; }},
    {"--dump", true, [](CommandLine& cl, V v) { cl.dumpPath = v; }},
    {"--dump-png", true, [](CommandLine& cl, V v) { cl.dumpPngPath = v; }},
    {"--dump-text-png", true, [](CommandLine& cl, V v) { cl.dumpTextPngPath = v; }},
    {"--printer", true, [](CommandLine& cl, V v) { cl.printer = v; }},
    {"--export-png", true, [](CommandLine& cl, V v) { cl.exportPng = v; }},
    {"--print-to", true, [](CommandLine& cl, V v) { cl.printTo = v; }},
    {"--export-csv", true, [](CommandLine& cl, V v) { cl.exportCsv = v; }},
    {"--import-csv", true, [](CommandLine& cl, V v) { cl.importCsv = v; }},
    {"--decimal", true, [](CommandLine& cl, V v) { cl.decimal = Decimal(v); }},
    {"--jobs", true, [](CommandLine& cl, V v) { cl.jobs = Jobs(v); }},
    {"--paper", true, [](CommandLine& cl, V v) { cl.paper = Paper(v); }},
    {"--print-mode", true, [](CommandLine& cl, V v) { cl.printMode = PrintMode(v); }},
    {"--left-margin", true,
     [](CommandLine& cl, V v) { cl.leftMargin = Margin("--left-margin", v); }},
    {"--top-margin", true, [](CommandLine& cl, V v) { cl.topMargin = Margin("--top-margin", v); }},
    {"--graphics", true, [](CommandLine& cl, V v) { cl.graphics = Graphics(v); }},
    {"--no-mouse", false, [](CommandLine& cl, V) { cl.mouse = false; }},
    {"--window", false, [](CommandLine& cl, V) { cl.window = true; }},
    {"--scale", true, [](CommandLine& cl, V v) { cl.scale = Scale(v); }},
    {"--aspect", true, [](CommandLine& cl, V v) { cl.aspect = Aspect(v); }},
};

// One option argument (not -j) by its row.
void ApplyOption(CommandLine& cl, const std::string& arg) {
    const std::size_t equals = arg.find('=');
    const std::string_view name = std::string_view(arg).substr(0, equals);
    for (const OptionRow& row : kOptionRows) {
        if (row.name != name) continue;
        if (!row.takesValue && equals != std::string::npos) break;  // --help=x: no such option
        if (row.takesValue && equals == std::string::npos)
            throw UsageError(std::string(name) + " needs a value: " + std::string(name) + "=...");
        if (row.takesValue && equals + 1 == arg.size())
            throw UsageError(std::string(name) + " needs a value");
        row.apply(cl, row.takesValue ? arg.substr(equals + 1) : std::string());
        return;
    }
    throw UsageError("unknown option " + EscapeForMessage(arg));
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            cl.names.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-j") {  // -j N, -jN and --jobs=N alike
            if (i + 1 >= args.size()) throw UsageError("-j needs a number: -j N");
            cl.jobs = Jobs(args[++i]);
        } else if (arg.starts_with("-j") && arg.size() > 2) {
            cl.jobs = Jobs(arg.substr(2));
        } else {
            ApplyOption(cl, arg);
        }
    }
    if (!cl.names.empty()) cl.name = cl.names.front();
    if (cl.help || cl.version) return cl;
    CheckCombinations(cl);
    return cl;
}

std::string UsageText() {
    return "usage: charvo [options] [NAME]\n"
           "  NAME                 the document to start with (NAME.CVO); with a folder\n"
           "                       (examples/SALES) it opens from that folder\n"
           "  --headless --keys=FILE|- [--dump=FILE]\n"
           "                       run without a screen on a key script; write the\n"
           "                       final screen to FILE\n"
           "  --dump-png=FILE      with --headless: the graphics screen last shown, as PNG\n"
           "  --dump-text-png=FILE with --headless: the text screen last shown, as PNG\n"
           "  --graphics=auto|sixel|kitty|symbols\n"
           "                       how charts show in the terminal (default auto: images\n"
           "                       where the terminal type shows them, else symbols)\n"
           "  --no-mouse           leave clicks in the terminal to the terminal (its own\n"
           "                       selection) instead of the program\n"
           "  --window [--scale=N] [--aspect=4:3]\n"
           "                       run in a desktop window: the 640x350 screen N times\n"
           "                       (default 2 where it fits), 4:3 as the EGA monitor\n"
           "                       showed it; Alt+Enter or F11 for the full screen\n"
           "  --printer=PATH|'|COMMAND'\n"
           "                       where print jobs go (default LPT1.PRN, appended); a\n"
           "                       FILE.pdf or FILE.png gets a picture of the printed page\n"
           "  --paper=letter|a4    the sheet of such a picture (default: the locale's)\n"
           "  --export-png=FILE NAME [--scale=N]\n"
           "                       draw NAME's chart without a screen and write it as PNG,\n"
           "                       each pixel N x N (1 to 8)\n"
           "  --print-to=FILE --print-mode=1..4 [--left-margin=N] [--top-margin=N] NAME\n"
           "                       draw NAME's chart and write the print stream to FILE\n"
           "                       (for FILE.pdf or FILE.png, the page it prints)\n"
           "  --export-csv=FILE NAME\n"
           "                       write NAME's names, labels and values as CSV\n"
           "  --import-csv=FILE NAME [--decimal=comma|point]\n"
           "                       make NAME.CVO's data table from a CSV file (its other\n"
           "                       settings kept when it exists); --decimal=comma reads\n"
           "                       1.234,5 as 1234.5, --decimal=point 1.234 as 1.234\n"
           "  The exports take several documents with OUTDIR/ or a pattern with %n (the\n"
           "  document's name) for FILE, drawn at once on all cores or on -j N; FILE -\n"
           "  writes to standard output\n"
           "  --                   what follows are document names, even -draft.CVO\n"
           "  --help               show this text\n"
           "  --version            show the version\n";
}

}  // namespace charvo
