#include "platform/csv/csv_file.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <optional>

namespace charvo {

namespace {

// The delimiter the first record uses most, quotes honoured. Empty lines
// before it are no record, and say nothing about the delimiter.
char FindDelimiter(std::string_view bytes) {
    bytes.remove_prefix(std::min(bytes.find_first_not_of("\r\n"), bytes.size()));
    std::array<int, 3> counts{};  // comma, semicolon, tab
    bool quoted = false;
    for (char c : bytes) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n' || c == '\r') break;
        if (c == ',') ++counts[0];
        if (c == ';') ++counts[1];
        if (c == '\t') ++counts[2];
    }
    if (counts[1] > counts[0] && counts[1] >= counts[2]) return ';';
    if (counts[2] > counts[0] && counts[2] > counts[1]) return '\t';
    return ',';
}

int IsBlank(unsigned char c) {
    return c == ' ' || c == '\t' ? 1 : 0;
}
// With tabs between the cells, a tab is no blank to drop.
int IsSpace(unsigned char c) {
    return c == ' ' ? 1 : 0;
}

struct Reading {
    CsvTable table;
    std::vector<std::string> row;
};

void OnCell(void* text, std::size_t length, void* data) {
    auto* r = static_cast<Reading*>(data);
    r->row.emplace_back(static_cast<const char*>(text), length);
}

void OnRecord(int, void* data) {
    auto* r = static_cast<Reading*>(data);
    r->table.rows.push_back(std::move(r->row));
    r->row.clear();
}

// Where the parser stopped: the record being read and its next cell.
CsvProblem ProblemAt(const Reading& r, std::string what) {
    return {static_cast<int>(r.table.rows.size()) + 1, static_cast<int>(r.row.size()) + 1,
            std::move(what)};
}

}  // namespace

std::variant<CsvTable, CsvProblem> ReadCsv(std::string_view bytes) {
    // A byte order mark says only that the file is UTF-8.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    Reading r;
    r.table.delimiter = FindDelimiter(bytes);
    csv_parser parser{};
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0)
        return CsvProblem{1, 1, "out of memory"};
    csv_set_delim(&parser, static_cast<unsigned char>(r.table.delimiter));
    csv_set_space_func(&parser, r.table.delimiter == '\t' ? IsSpace : IsBlank);
    const std::size_t read = csv_parse(&parser, bytes.data(), bytes.size(), OnCell, OnRecord, &r);
    std::optional<CsvProblem> problem;
    if (read != bytes.size()) {
        problem = ProblemAt(r, csv_error(&parser) == CSV_EPARSE
                                   ? "a quote where none may stand (quote the whole cell and "
                                     "double the quotes in it)"
                                   : csv_strerror(csv_error(&parser)));
    } else if (csv_fini(&parser, OnCell, OnRecord, &r) != 0) {
        problem = ProblemAt(r, "a quoted cell that is never closed");
    }
    csv_free(&parser);
    if (problem) return *problem;
    return r.table;
}

std::string CsvCell(std::string_view text, char delimiter) {
    const bool edgeBlank = !text.empty() && (text.front() == ' ' || text.front() == '\t' ||
                                             text.back() == ' ' || text.back() == '\t');
    // Every delimiter a reader may take is quoted, not only this one: the
    // reader picks the delimiter its first record holds most.
    const bool special = text.find_first_of(std::string{delimiter, ',', ';', '\t', '"', '\r',
                                                        '\n'}) != std::string_view::npos;
    if (!edgeBlank && !special) return std::string(text);
    std::string cell = "\"";
    for (char c : text) {
        if (c == '"') cell += '"';
        cell += c;
    }
    cell += '"';
    return cell;
}

}  // namespace charvo
