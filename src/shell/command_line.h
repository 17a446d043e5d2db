// The command line: options, and the documents, the arguments that are not
// options. An interactive run opens the first; a batch job takes them all.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/csv_table.h"
#include "platform/paper/paper_page.h"
#include "shell/output_formats.h"

namespace charvo {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// How charts show in the terminal (--graphics).
enum class GraphicsOption { Auto, Sixel, Kitty, Symbols };

// The shape of the window's picture (--aspect).
enum class AspectOption { Native, FourThree };

struct CommandLine {
    std::optional<std::string> name;  // the first document
    std::vector<std::string> names;   // every document, in order
    bool headless = false;
    std::optional<std::string> keysPath;  // "-" for standard input
    std::optional<std::string> dumpPath;
    std::optional<std::string> dumpPngPath;
    std::optional<std::string> dumpTextPngPath;  // the text screen as a picture
    std::optional<std::string> printer;          // a path, or "|COMMAND"
    // The export asked for, a format and its FILE: a job writes one.
    struct Export {
        const OutputFormat* format;
        std::string target;
    };
    std::optional<Export> exported;
    std::optional<std::string> importCsv;  // the CSV file; NAME the document it makes
    std::optional<CsvDecimal> decimal;     // --decimal: how that file writes its numbers
    std::optional<int> jobs;               // -j N: documents drawn at once
    std::optional<PaperSize> paper;        // --paper: the sheet of a .pdf or .png printer target
    std::optional<char> printMode;
    std::optional<int> leftMargin;
    std::optional<int> topMargin;
    GraphicsOption graphics = GraphicsOption::Auto;
    bool mouse = true;  // --no-mouse: the terminal keeps its clicks to itself
    bool window = false;
    std::optional<int> scale;  // --scale=N: the window's or an exported picture's factor
    AspectOption aspect = AspectOption::Native;
    bool help = false;
    bool version = false;
};

// A batch job: one of the exports or the import.
bool IsBatchJob(const CommandLine& cl);

// Throws UsageError for an unknown option, a missing value, or options that
// do not go together.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The --help text, made from the table of options.
std::string UsageText();
// Every option's name, as the table has them ("-j" and "--jobs" both).
std::vector<std::string_view> OptionNames();

}  // namespace charvo
