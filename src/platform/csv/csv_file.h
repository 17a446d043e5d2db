// CSV files as cells of text: read with libcsv (only csv_file.cpp sees it),
// written with the quoting RFC 4180 asks for where a cell needs it.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace charvo {

// How much of a file is kept: the first `rows` records and the first
// `cells` cells of each; the rest is only counted, so a huge file costs
// no more memory than the table it is read for.
struct CsvLimits {
    std::size_t rows = std::numeric_limits<std::size_t>::max();
    std::size_t cells = std::numeric_limits<std::size_t>::max();
};

// A CSV file's records, each a row of cells in UTF-8.
struct CsvTable {
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lines;         // the line each kept row begins on, from 1
    std::vector<std::size_t> used;  // each kept row's last cell with text in it, from 1
    // each kept row's last cell with text or in quotes (an empty text ""
    // written on purpose), from 1
    std::vector<std::size_t> written;
    std::size_t rowsLeftOut = 0;  // records past the limit, with text in them
    int firstLineLeftOut = 0;     // where the first of those begins
    char delimiter = ',';
};

// What stops a file from being read, where: the line a record begins on
// and its column, counted from 1.
struct CsvProblem {
    int row = 1;
    int column = 1;
    std::string what;
};

// Reads the records of `bytes` as RFC 4180 describes them: cells quoted
// with double quotes, a quote in a quoted cell doubled, line ends inside
// quotes kept, blanks around an unquoted cell dropped. UTF-8, with or
// without a byte order mark, or UTF-16 with one; UTF-16 without one is
// refused. A first line "sep=X", as spreadsheets write it, names the
// delimiter; otherwise it is the one of comma, semicolon and tab that the
// records agree on (the first records are looked at), and a file whose
// records use different ones is refused. Empty lines are no records.
std::variant<CsvTable, CsvProblem> ReadCsv(std::string_view bytes, CsvLimits limits = {});

// One cell as a CSV file holds it: in quotes, its quotes doubled, when it
// holds a delimiter (any of the three ReadCsv may pick), a quote or a line
// end, or starts or ends with a blank that a reader would drop.
std::string CsvCell(std::string_view text, char delimiter = ',');

}  // namespace charvo
