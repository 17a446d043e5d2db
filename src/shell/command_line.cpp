/*
 * Turns the program's arguments into a CommandLine and writes the --help text, both from one table
 * of option rows. ParseCommandLine sorts the arguments into document names and options;
 * ApplyOption looks an option up in the table and either runs that row's setter or, for an export,
 * hands the row's name to ChooseExport. The setters check one value at a time through small
 * converters that throw UsageError. What depends on several options waits for CheckCombinations,
 * which runs after the last argument, so options may come in any order.
 */
#include "shell/command_line.h"

#include <string_view>

#include "platform/cp437.h"

namespace charvo {

namespace {

// A margin is a whole number of the range the print dialog takes.
int Margin(std::string_view option, const std::string& value) {
    // std::stoi stops at the first character it cannot use and reports how many it took. "12x"
    // gives 12 with used 2 against a size of 3, and is refused.
    std::size_t used = 0;
    int number = 0;
    try {
        number = std::stoi(value, &used);
    } catch (const std::exception&) {
        // Text without digits and numbers too large for an int both end here. ApplyOption has
        // already refused an empty value, so a used of 0 cannot equal the size, and the test below
        // throws.
        used = 0;
    }
    if (used != value.size() || number < -999 || number > 9999)
        throw UsageError(std::string(option) + " takes a whole number");
    return number;
}

// The words must match exactly, small letters included: "Sixel" is refused.
GraphicsOption Graphics(const std::string& value) {
    if (value == "auto") return GraphicsOption::Auto;
    if (value == "sixel") return GraphicsOption::Sixel;
    if (value == "kitty") return GraphicsOption::Kitty;
    if (value == "symbols") return GraphicsOption::Symbols;
    throw UsageError("--graphics takes auto, sixel, kitty or symbols");
}

// A whole number from `low` to `high`; nothing for anything else.
std::optional<int> WholeIn(const std::string& value, int low, int high) {
    // The same whole-text test as in Margin, but the caller words the error: "8x" leaves used at 1
    // against a size of 2 and gives nothing.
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
    // The limit of 8 for pictures cannot be tested here, because the option that asks for a
    // picture may still follow; CheckCombinations does it.
    const std::optional<int> number = WholeIn(value, 1, 16);
    if (!number) throw UsageError("--scale takes a whole number from 1 to 16");
    return *number;
}

// Refuses 0, which in BatchJob stands for every core; leaving the option out is how that is asked
// for. 1024 is the most it takes.
int Jobs(const std::string& value) {
    const std::optional<int> number = WholeIn(value, 1, 1024);
    if (!number) throw UsageError("-j takes a number of documents at once, 1 or more");
    return *number;
}

// An output that holds one file per document: a folder (ending in /) or a
// pattern with %n for the document's name.
bool NamesEachDocument(const std::string& target) {
    // "out/" and "img/%n.png" pass; "out" without the slash counts as a single file, and so does
    // "-".
    return target.ends_with('/') || target.find("%n") != std::string::npos;
}

// Two of the exports, or one and the import, asked for at once.
UsageError SeparateJobs() {
    // Returned, not thrown, so that each caller has a visible throw. The list is built from
    // OutputFormats(), so a format added there shows up in the message by itself.
    std::string names;
    for (const OutputFormat& format : OutputFormats())
        names += std::string(format.option) + ", ";
    return UsageError(names + "and --import-csv are separate jobs");
}

// What goes with what; called once every argument is read.
void CheckCombinations(const CommandLine& cl) {
    // The first failing test decides the message, so the order matters: later tests count on what
    // earlier ones have ruled out.
    if (cl.keysPath && !cl.headless) throw UsageError("--keys goes with --headless");
    if (cl.dumpPath && !cl.headless) throw UsageError("--dump goes with --headless");
    if (cl.headless && !cl.keysPath) throw UsageError("--headless needs --keys=FILE or --keys=-");
    if (cl.dumpPngPath && !cl.headless) throw UsageError("--dump-png goes with --headless");
    if (cl.dumpTextPngPath && !cl.headless)
        throw UsageError("--dump-text-png goes with --headless");
    // Two exports never get this far, as ChooseExport refuses the second; what is left to catch is
    // an export beside the import.
    if (cl.exported && cl.importCsv) throw SeparateJobs();
    const bool batch = IsBatchJob(cl);
    if (batch && cl.headless) throw UsageError("a batch job needs no --headless");
    if (batch && cl.names.empty()) throw UsageError("the document NAME is missing");
    if (cl.importCsv && cl.names.size() > 1)
        throw UsageError("--import-csv makes one document: give one NAME");
    const std::optional<CommandLine::Export>& output = cl.exported;
    // With one document any target will do; with several, a plain file name would have to take
    // them all.
    if (output && cl.names.size() > 1 && !NamesEachDocument(output->target))
        throw UsageError("several documents need a folder (OUTDIR/) or a pattern with %n");
    if (!batch && cl.names.size() > 1) throw UsageError("only one document can be opened");
    if (cl.jobs && !batch) throw UsageError("-j goes with a batch job");
    // True just for formats that write what a print sends; the print mode and the margins are
    // required or allowed by this alone.
    const bool printed = output && output->format->asPrinted;
    if (printed && !cl.printMode) throw UsageError("--print-to needs --print-mode=1..4");
    if ((cl.printMode || cl.leftMargin || cl.topMargin) && !printed)
        throw UsageError("--print-mode and the margins go with --print-to");
    if (cl.decimal && !cl.importCsv) throw UsageError("--decimal goes with --import-csv");
    // A sheet size has three possible users: the printer target, a print stream export, or an
    // export whose format is laid on paper.
    if (cl.paper && !cl.printer && !(output && output->format->onPaper))
        throw UsageError("--paper goes with --printer, --print-to or --export-pdf");
    // The window: an interactive display like the terminal.
    if (cl.window && cl.headless) throw UsageError("--window and --headless are two displays");
    if (cl.window && batch) throw UsageError("--window goes with no batch job");
    // Native is the field's initial value and no option sets it, so anything else means that
    // --aspect was given.
    if (cl.aspect != AspectOption::Native && !cl.window)
        throw UsageError("--aspect goes with --window");
    // --scale sizes the window, or an exported picture up to 8 times.
    const bool picture = (output && output->format->scaled) || cl.dumpPngPath || cl.dumpTextPngPath;
    // Window and picture cannot both hold by now: the dumps need --headless, exports are batch
    // jobs, and the tests above refuse --window with either. So --scale has one meaning here.
    if (cl.scale && !cl.window && !picture)
        throw UsageError("--scale goes with --window, --export-png, --dump-png or --dump-text-png");
    // Scale let through up to 16 for the window: --scale=12 passes with --window and fails here
    // with --export-png.
    if (cl.scale && picture && *cl.scale > 8)
        throw UsageError("--scale takes a whole number from 1 to 8 for a picture");
}

AspectOption Aspect(const std::string& value) {
    if (value == "4:3") return AspectOption::FourThree;
    throw UsageError("--aspect takes 4:3");
}

}  // namespace

// Declared in the header, so it stands outside the unnamed namespace, which closes before it and
// opens again after it.
bool IsBatchJob(const CommandLine& cl) {
    return cl.exported || cl.importCsv;
}

namespace {

// CsvDecimal::Either has no word here; it is the default of a CsvImportJob, for when the option is
// left out.
CsvDecimal Decimal(const std::string& value) {
    if (value == "comma") return CsvDecimal::Comma;
    if (value == "point") return CsvDecimal::Point;
    throw UsageError("--decimal takes comma or point");
}

// Returns the digit as a character, '1' to '4', not as a number. The size test comes first, so
// "12" is refused and value[0] is read only when it exists.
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

// How an option takes its value.
enum class Takes {
    Nothing,       // --help
    Value,         // --keys=FILE
    NextArgument,  // -j N (read by ParseCommandLine itself)
};

// Every option, one row each: its name, how it takes a value, what it sets,
// and its lines in --help (none for a second name of an option shown
// elsewhere). An export's row sets nothing itself: the option names its
// format in OutputFormats().
struct OptionRow {
    // Spelled with its dashes and without the "=", since ApplyOption compares it with the text
    // before that sign.
    std::string_view name;
    Takes takes;
    // A plain function pointer, so the lambdas in the table cannot capture anything. Null sends
    // the option to ChooseExport; a row that takes no value gets an empty text.
    void (*apply)(CommandLine& cl, const std::string& value);
    // Empty keeps the row out of --help, though the option still works. A row with a synopsis
    // needs help text too, because AppendHelp writes a short synopsis only together with its first
    // help line.
    std::string_view synopsis;
    std::string_view help;  // lines of at most 55 characters
};

using V = const std::string&;
// The rows appear in --help in this order, and UsageText puts its paragraph on several documents
// just before the "-j" row. That row serves the help and OptionNames; a change to how -j is read
// belongs in ParseCommandLine.
const OptionRow kOptionRows[] = {
    {"--headless", Takes::Nothing, [](CommandLine& cl, V) { cl.headless = true; },
     "--headless --keys=FILE|- [--dump=FILE]",
     "run without a screen on a key script; write the\nfinal screen to FILE"},
    {"--keys", Takes::Value, [](CommandLine& cl, V v) { cl.keysPath = v; }, "", ""},
    {"--dump", Takes::Value, [](CommandLine& cl, V v) { cl.dumpPath = v; }, "", ""},
    {"--dump-png", Takes::Value, [](CommandLine& cl, V v) { cl.dumpPngPath = v; },
     "--dump-png=FILE", "with --headless: the graphics screen last shown, as PNG"},
    {"--dump-text-png", Takes::Value, [](CommandLine& cl, V v) { cl.dumpTextPngPath = v; },
     "--dump-text-png=FILE", "with --headless: the text screen last shown, as PNG"},
    {"--graphics", Takes::Value, [](CommandLine& cl, V v) { cl.graphics = Graphics(v); },
     "--graphics=auto|sixel|kitty|symbols",
     "how charts show in the terminal (default auto: images\n"
     "where the terminal type shows them, else symbols)"},
    {"--no-mouse", Takes::Nothing, [](CommandLine& cl, V) { cl.mouse = false; }, "--no-mouse",
     "leave clicks in the terminal to the terminal (its own\nselection) instead of the program"},
    {"--window", Takes::Nothing, [](CommandLine& cl, V) { cl.window = true; },
     "--window [--scale=N] [--aspect=4:3]",
     "run in a desktop window: the 640x350 screen N times\n"
     "(default 2 where it fits), 4:3 as the EGA monitor\n"
     "showed it; Alt+Enter or F11 for the full screen"},
    {"--scale", Takes::Value, [](CommandLine& cl, V v) { cl.scale = Scale(v); }, "", ""},
    {"--aspect", Takes::Value, [](CommandLine& cl, V v) { cl.aspect = Aspect(v); }, "", ""},
    {"--printer", Takes::Value, [](CommandLine& cl, V v) { cl.printer = v; },
     "--printer=PATH|'|COMMAND'",
     "where print jobs go (default LPT1.PRN, appended); a\n"
     "FILE.pdf or FILE.png gets a picture of the printed page"},
    {"--paper", Takes::Value, [](CommandLine& cl, V v) { cl.paper = Paper(v); },
     "--paper=letter|a4",
     "the sheet of such a picture (default: the locale's), or\n"
     "of an --export-pdf"},
    {"--export-png", Takes::Value, nullptr, "--export-png=FILE NAME [--scale=N]",
     "draw NAME's chart without a screen and write it as PNG,\neach pixel N x N (1 to 8)"},
    {"--export-svg", Takes::Value, nullptr, "--export-svg=FILE NAME",
     "draw NAME's chart and write it as SVG: lines, curves and\n"
     "texts that stay sharp at any size"},
    {"--export-pdf", Takes::Value, nullptr, "--export-pdf=FILE NAME [--paper=letter|a4]",
     "draw NAME's chart and write it as a vector PDF page of\n"
     "its own size, or across the sheet between margins"},
    {"--print-to", Takes::Value, nullptr,
     "--print-to=FILE --print-mode=1..4 [--left-margin=N] [--top-margin=N] NAME",
     "draw NAME's chart and write the print stream to FILE\n"
     "(for FILE.pdf or FILE.png, the page it prints)"},
    {"--print-mode", Takes::Value, [](CommandLine& cl, V v) { cl.printMode = PrintMode(v); }, "",
     ""},
    {"--left-margin", Takes::Value,
     [](CommandLine& cl, V v) { cl.leftMargin = Margin("--left-margin", v); }, "", ""},
    {"--top-margin", Takes::Value,
     [](CommandLine& cl, V v) { cl.topMargin = Margin("--top-margin", v); }, "", ""},
    {"--export-csv", Takes::Value, nullptr, "--export-csv=FILE NAME",
     "write NAME's names, labels and values as CSV"},
    {"--import-csv", Takes::Value, [](CommandLine& cl, V v) { cl.importCsv = v; },
     "--import-csv=FILE NAME [--decimal=comma|point]",
     "make NAME.CVO's data table from a CSV file (its other\n"
     "settings kept when it exists); --decimal=comma reads\n"
     "1.234,5 as 1234.5, --decimal=point 1.234 as 1.234"},
    {"--decimal", Takes::Value, [](CommandLine& cl, V v) { cl.decimal = Decimal(v); }, "", ""},
    {"-j", Takes::NextArgument, [](CommandLine& cl, V v) { cl.jobs = Jobs(v); }, "-j N, --jobs=N",
     "documents drawn at once (default: every core)"},
    {"--jobs", Takes::Value, [](CommandLine& cl, V v) { cl.jobs = Jobs(v); }, "", ""},
    {"--help", Takes::Nothing, [](CommandLine& cl, V) { cl.help = true; }, "-h, --help",
     "show this text"},
    {"-h", Takes::Nothing, [](CommandLine& cl, V) { cl.help = true; }, "", ""},
    {"--version", Takes::Nothing, [](CommandLine& cl, V) { cl.version = true; }, "--version",
     "show the version"},
};

// A second export is refused even when it is the same option again, unlike most options, where a
// repeat replaces the earlier value. The stored format is a pointer into the format table, not
// owned.
void ChooseExport(CommandLine& cl, std::string_view option, const std::string& target) {
    const OutputFormat* format = OutputFormatOfOption(option);
    // Reached when a table row with a null apply has no format under the same option name; the two
    // tables must agree.
    if (format == nullptr) throw UsageError("no output format for " + std::string(option));
    if (cl.exported) throw SeparateJobs();
    cl.exported = CommandLine::Export{format, target};
}

// One option argument (not -j) by its row.
void ApplyOption(CommandLine& cl, const std::string& arg) {
    // Only the first "=" divides: "--keys=a=b" is the name --keys and the value "a=b". Without
    // one, equals is npos and the name is the whole argument.
    const std::size_t equals = arg.find('=');
    const std::string_view name = std::string_view(arg).substr(0, equals);
    for (const OptionRow& row : kOptionRows) {
        if (row.name != name || row.takes == Takes::NextArgument) continue;
        const bool takesValue = row.takes == Takes::Value;
        // Leaving the loop leads to the unknown option error below it.
        if (!takesValue && equals != std::string::npos) break;  // --help=x: no such option
        // A value must be joined on with "="; the next argument is not taken for it, as "--keys
        // FILE" would leave FILE a document name.
        if (takesValue && equals == std::string::npos)
            throw UsageError(std::string(name) + " needs a value: " + std::string(name) + "=...");
        if (takesValue && equals + 1 == arg.size())
            throw UsageError(std::string(name) + " needs a value");
        const std::string value = takesValue ? arg.substr(equals + 1) : std::string();
        if (row.apply == nullptr)
            ChooseExport(cl, row.name, value);
        else
            row.apply(cl, value);
        return;
    }
    throw UsageError("unknown option " + EscapeForMessage(arg));
}

// A row's lines in --help: the synopsis, its help beside it from column 24
// (or below it when the synopsis is longer).
void AppendHelp(std::string& text, const OptionRow& row) {
    // Help lines start after 23 characters; with their limit of 55, a line stays within 78.
    constexpr std::size_t kHelpColumn = 23;
    std::string line = "  " + std::string(row.synopsis);
    // The extra 1 keeps a space between synopsis and help. "--dump-text-png=FILE" has 20
    // characters, 22 with the indent, and just fits; "--export-csv=FILE NAME" makes 24 and gets a
    // line of its own.
    if (line.size() + 1 > kHelpColumn) {
        text += line + "\n";
        line.clear();
    }
    std::string_view help = row.help;
    while (!help.empty()) {
        const std::size_t end = help.find('\n');
        // In the first round this pads the synopsis, or the emptied line after a long one; in
        // later rounds it makes the whole indent.
        line.resize(kHelpColumn, ' ');
        line += help.substr(0, end);
        text += line + "\n";
        line.clear();
        // The npos case must be caught: npos + 1 wraps to 0, and the loop would start over with
        // the same text for ever.
        help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
    }
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone "-" count as document names, and after "--" everything
        // does, even another "--".
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            cl.names.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-j") {  // -j N, -jN and --jobs=N alike
            if (i + 1 >= args.size()) throw UsageError("-j needs a number: -j N");
            // Steps over the number so that the loop does not take it for a document. Whatever
            // follows is used, so "-j --help" fails in Jobs.
            cl.jobs = Jobs(args[++i]);
        } else if (arg.starts_with("-j") && arg.size() > 2) {
            // "-j8" passes on "8"; "-j=8" passes on "=8", which Jobs refuses.
            cl.jobs = Jobs(arg.substr(2));
        } else {
            ApplyOption(cl, arg);
        }
    }
    if (!cl.names.empty()) cl.name = cl.names.front();
    // Help and version win over combinations that would not go together, such as --help with
    // --keys alone. Unknown options and bad values have already thrown in the loop.
    if (cl.help || cl.version) return cl;
    CheckCombinations(cl);
    return cl;
}

std::string UsageText() {
    std::string text =
        "usage: charvo [options] [NAME]\n"
        "  NAME                 the document to start with (NAME.CVO); with a folder\n"
        "                       (examples/SALES) it opens from that folder\n";
    // The "-j" test comes before the row is written, so the paragraph stands above its line.
    for (const OptionRow& row : kOptionRows) {
        if (row.name == "-j") {
            text +=
                "  The exports take several documents with OUTDIR/ or a pattern with %n (the\n"
                "  document's name) for FILE, drawn at once on all cores or on -j N; FILE -\n"
                "  writes to standard output\n";
        }
        if (!row.synopsis.empty()) AppendHelp(text, row);
    }
    text += "  --                   what follows are document names, even -draft.CVO\n";
    return text;
}

// The views point at the string literals in the table and stay valid for the whole run. Rows
// hidden from --help are included.
std::vector<std::string_view> OptionNames() {
    std::vector<std::string_view> names;
    for (const OptionRow& row : kOptionRows)
        names.push_back(row.name);
    return names;
}

}  // namespace charvo
