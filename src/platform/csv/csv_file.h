// CSV files as cells of text: read with libcsv (only csv_file.cpp sees it),
// written with the quoting RFC 4180 asks for where a cell needs it.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace charvo {

// A CSV file's records, each a row of cells, in the file's own bytes.
struct CsvTable {
    std::vector<std::vector<std::string>> rows;
    char delimiter = ',';
};

// What stops a file from being read, where: row (record) and column,
// counted from 1.
struct CsvProblem {
    int row = 1;
    int column = 1;
    std::string what;
};

// Reads the records of `bytes` as RFC 4180 describes them: cells quoted
// with double quotes, a quote in a quoted cell doubled, line ends inside
// quotes kept, blanks around an unquoted cell dropped. The delimiter is
// found from the first record: a comma, a semicolon or a tab, whichever it
// holds most (a comma when it holds none). Empty lines are no records.
std::variant<CsvTable, CsvProblem> ReadCsv(std::string_view bytes);

// One cell as a CSV file holds it: in quotes, its quotes doubled, when it
// holds a delimiter (any of the three ReadCsv may pick), a quote or a line
// end, or starts or ends with a blank that a reader would drop.
std::string CsvCell(std::string_view text, char delimiter = ',');

}  // namespace charvo
