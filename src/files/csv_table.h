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
    std::size_t moreProblems = 0;       // past the first 20, only counted
    std::vector<std::string> notes;     // characters written as "?"
    std::size_t moreNotes = 0;          // past the first 20
};

// How a CSV file writes its numbers.
enum class CsvDecimal {
    // With a point; a file whose every point could group thousands
    // (1.234, 25.000) is refused as ambiguous rather than read as decimals.
    Either,
    Point,  // 1234.5; a point always marks the decimals
    Comma,  // 1.234,5: points group thousands and a comma marks the decimals
};

// Replaces the data table of `doc` with the table of the CSV file `bytes`
// (see ReadCsv for the encodings and delimiters), leaving every other slot
// alone. At most 60 items and 6 sets; every text must fit its slot, every
// value must read as a number, and every character is written in code page
// 437 ("?" and a note where it has no form there). A value is stored as
// written, or with a point and no grouping when it was read by `decimal`.
// With any problem `doc` is not changed at all.
CsvImportReport ImportDataTable(std::string_view bytes, ChartDocument& doc,
                                CsvDecimal decimal = CsvDecimal::Either);

// The data table as CSV in UTF-8 with commas, cells quoted where they need
// it: the sets up to the last one used (a value or a label of its own),
// the items up to the last one with a name or a value. Importing it gives
// the same data table back.
std::string ExportDataTable(const ChartDocument& doc);

}  // namespace charvo
