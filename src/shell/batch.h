// The jobs charvo does without a screen: a document's chart as a PNG file,
// as the exact byte stream a print sends, or its data table as CSV, for one
// document or many at once; and a document's data table made from CSV.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "files/csv_table.h"
#include "platform/paper/paper_page.h"

namespace charvo {

enum class BatchOutput { Png, PrintStream, Csv };

struct BatchJob {
    BatchOutput output = BatchOutput::Png;
    // Each as on the interactive command line, or with a folder before it
    // and ".CVO" after it: SALES, docs/SALES.CVO.
    std::vector<std::string> documents;
    // A file for one document; for any number a folder ("out/") that gets
    // NAME.png, NAME.prn or NAME.csv, or a pattern with %n for the name.
    std::string target;
    char printMode = '1';
    std::optional<int> leftMargin;
    std::optional<int> topMargin;
    PaperSize paper = PaperSize::A4;  // for an output ending in .pdf or .png
    int scale = 1;                    // PNGs: each pixel scale x scale
    int jobs = 0;                     // documents drawn at once; 0 for every core
};

// Returns the exit code: 0 when every output was written, 2 when any
// document failed, each failure a line on stderr naming its document.
// Every output is written whole or not at all; the others go on.
int RunBatchJob(const BatchJob& job);

struct CsvImportJob {
    std::string csvPath;
    std::string name;  // the document, as on the interactive command line
    CsvDecimal decimal = CsvDecimal::Either;
};

// Makes NAME.CVO's data table from the CSV file, keeping the document's
// other settings when it exists. Returns 0, or 2 with every problem a line
// on stderr and nothing written.
int RunCsvImport(const CsvImportJob& job);

}  // namespace charvo
