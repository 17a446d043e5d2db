// The jobs charvo does without a screen: a document's chart as a PNG file,
// as the exact byte stream a print sends, or its data table as CSV, for one
// document or many at once; and a document's data table made from CSV.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "files/csv_table.h"
#include "shell/output_formats.h"

namespace charvo {

struct BatchJob {
    const OutputFormat* format = nullptr;  // a row of OutputFormats()
    // Each as on the interactive command line, or with a folder before it
    // and ".CVO" after it: SALES, docs/SALES.CVO.
    std::vector<std::string> documents;
    // A file for one document; for any number a folder ("out/") that gets
    // NAME and the format's extension, or a pattern with %n for the name.
    std::string target;
    OutputSettings settings;
    int jobs = 0;  // documents drawn at once; 0 for every core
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
