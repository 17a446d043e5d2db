// A document's data table (item names, set labels and values) as a CSV
// file: the first row holds the set labels after a cell that is not read,
// the first column the item names, the other cells the values. Everything
// else of the document stays as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/chart_document.h"

namespace charvo {

// What importing found, each a line that names its row and column.
struct CsvImportReport {
    std::vector<std::string> problems;  // any of them refuses the whole file
    std::vector<std::string> notes;     // characters written as "?"
};

// Replaces the data table of `doc` with the table of the CSV file `bytes`
// (UTF-8), leaving every other slot alone. At most 60 items and 6 sets;
// every text must fit its slot, every value must read as a number, and
// every character is written in code page 437 ("?" and a note where it
// has no form there). With any problem `doc` is not changed at all.
CsvImportReport ImportDataTable(std::string_view bytes, ChartDocument& doc);

// The data table as CSV in UTF-8 with commas, cells quoted where they need
// it: the sets up to the last one used (a value or a label of its own),
// the items up to the last one with a name or a value. Importing it gives
// the same data table back.
std::string ExportDataTable(const ChartDocument& doc);

}  // namespace charvo
