#include "platform/csv/csv_file.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <optional>

#include "platform/cp437.h"

namespace charvo {

namespace {

constexpr std::array<char, 3> kDelimiters = {',', ';', '\t'};
// Records looked at to find the delimiter.
constexpr std::size_t kRecordsLookedAt = 100;

// UTF-16 after its byte order mark, as UTF-8.
std::variant<std::string, CsvProblem> FromUtf16(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) return CsvProblem{1, 1, "the UTF-16 file ends in half a character"};
    auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::string text;
    int line = 1;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 &&
            unit(i + 2) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            return CsvProblem{line, 1, "the UTF-16 text holds half a character pair"};
        }
        if (c == '\n') ++line;
        AppendUtf8(text, c);
    }
    return text;
}

// UTF-16 without a byte order mark: text of the Latin letters has a zero
// in every other byte, which no UTF-8 text has.
bool LooksLikeUtf16(std::string_view bytes) {
    const std::string_view start = bytes.substr(0, 512);
    const auto zeros = static_cast<std::size_t>(std::count(start.begin(), start.end(), '\0'));
    return start.size() >= 2 && zeros * 4 >= start.size();
}

// The file's text in UTF-8: its byte order mark says which encoding it is.
std::variant<std::string, CsvProblem> Decode(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) return FromUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return FromUtf16(bytes.substr(2), true);
    if (LooksLikeUtf16(bytes))
        return CsvProblem{1, 1,
                          "the file seems to be UTF-16 without a byte order mark; save it as "
                          "UTF-8 (or as UTF-16 with one)"};
    return std::string(bytes);
}

// The length of the line end at `at` (CR LF, CR or LF), 0 for none.
std::size_t LineEndAt(std::string_view text, std::size_t at) {
    if (text[at] == '\n') return 1;
    if (text[at] != '\r') return 0;
    return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

// A first line "sep=X" (Excel's, quoted or not): X, and the line's length.
std::optional<std::pair<char, std::size_t>> SepLine(std::string_view text) {
    const bool quoted = text.starts_with("\"sep=");
    if (!text.starts_with("sep=") && !quoted) return std::nullopt;
    const std::size_t at = quoted ? 5 : 4;
    std::size_t end = at + 1 + (quoted ? 1 : 0);
    if (end > text.size() || (quoted && text[at + 1] != '"')) return std::nullopt;
    if (end < text.size() && LineEndAt(text, end) == 0) return std::nullopt;
    if (end < text.size()) end += LineEndAt(text, end);
    return std::pair{text[at], end};
}

// How often each delimiter stands outside quotes in each of the first
// records, with the line each begins on.
struct RecordCounts {
    std::vector<std::array<int, 3>> counts;
    std::vector<int> lines;
};

RecordCounts CountDelimiters(std::string_view text, int firstLine) {
    RecordCounts found;
    std::array<int, 3> counts{};
    bool quoted = false;
    bool any = false;  // the record has begun
    int line = firstLine;
    int begun = firstLine;
    for (std::size_t i = 0; i <= text.size() && found.counts.size() < kRecordsLookedAt; ++i) {
        const std::size_t end = i < text.size() ? LineEndAt(text, i) : 1;
        if (end > 0 && !quoted) {
            if (any) found.counts.push_back(counts), found.lines.push_back(begun);
            counts = {}, any = false;
        }
        if (i == text.size()) break;
        if (end > 0) {
            ++line;
            i += end - 1;
            continue;
        }
        if (!any) begun = line, any = true;
        if (text[i] == '"') quoted = !quoted;
        if (quoted) continue;
        for (std::size_t d = 0; d < kDelimiters.size(); ++d)
            counts[d] += text[i] == kDelimiters[d] ? 1 : 0;
    }
    return found;
}

// The delimiter the records agree on: among those that stand in every
// record holding any, one alone, else the one whose count never changes,
// else the most frequent. None in any record: a comma (one column).
std::variant<char, CsvProblem> FindDelimiter(const RecordCounts& records) {
    std::array<std::size_t, 3> present{};
    std::array<long, 3> total{};
    std::array<bool, 3> steady = {true, true, true};
    auto holds = [&](std::size_t r) {
        const auto& c = records.counts[r];
        return c[0] + c[1] + c[2] > 0;
    };
    std::size_t first = 0;  // the first record with any delimiter at all
    while (first < records.counts.size() && !holds(first))
        ++first;
    if (first == records.counts.size()) return ',';
    std::size_t holding = 0;
    for (std::size_t r = first; r < records.counts.size(); ++r) {
        if (!holds(r)) continue;
        ++holding;
        for (std::size_t d = 0; d < 3; ++d) {
            present[d] += records.counts[r][d] > 0 ? 1 : 0;
            total[d] += records.counts[r][d];
            if (records.counts[r][d] != records.counts[first][d]) steady[d] = false;
        }
    }
    std::optional<std::size_t> best;
    auto better = [&](std::size_t d, std::size_t than) {
        if (steady[d] != steady[than]) return steady[d];
        return total[d] > total[than];
    };
    for (std::size_t d = 0; d < 3; ++d)
        if (present[d] == holding && (!best || better(d, *best))) best = d;
    if (best) return kDelimiters[*best];
    // No delimiter stands in every such record: say where two differ.
    for (std::size_t r = first + 1; r < records.counts.size(); ++r) {
        for (std::size_t d = 0; d < 3; ++d) {
            const bool here = records.counts[r][d] > 0;
            const bool there = records.counts[first][d] > 0;
            if (here == there) continue;
            auto names = [&](std::size_t k) {
                static constexpr std::array<const char*, 3> kNames = {"commas", "semicolons",
                                                                      "tabs"};
                std::string said;
                for (std::size_t e = 0; e < 3; ++e) {
                    if (records.counts[k][e] == 0) continue;
                    said += std::string(said.empty() ? "" : " and ") + kNames[e];
                }
                return said;
            };
            return CsvProblem{records.lines[r], 1,
                              "the rows do not agree on a delimiter: row " +
                                  std::to_string(records.lines[first]) + " has " + names(first) +
                                  ", this one " + names(r)};
        }
    }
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
    CsvLimits limits;
    CsvTable table;
    std::vector<std::string> row;
    std::size_t cells = 0;  // of the record being read, kept or not
    std::size_t used = 0;
    std::size_t written = 0;
    int line = 1;   // of the text being fed
    int begun = 1;  // where the record being read began
    bool inRecord = false;
};

void OnCell(void* text, std::size_t length, void* data) {
    auto* r = static_cast<Reading*>(data);
    ++r->cells;
    if (length > 0) r->used = r->cells;
    // (An empty cell comes as null unless it was quoted.)
    if (length > 0 || text != nullptr) r->written = r->cells;
    if (r->row.size() < r->limits.cells)
        r->row.emplace_back(text != nullptr ? static_cast<const char*>(text) : "", length);
}

void OnRecord(int, void* data) {
    auto* r = static_cast<Reading*>(data);
    CsvTable& t = r->table;
    if (t.rows.size() < r->limits.rows) {
        t.rows.push_back(std::move(r->row));
        t.lines.push_back(r->begun);
        t.used.push_back(r->used);
        t.written.push_back(r->written);
    } else if (r->used > 0) {
        if (t.rowsLeftOut++ == 0) t.firstLineLeftOut = r->begun;
    }
    r->row.clear();
    r->cells = r->used = r->written = 0;
    r->inRecord = false;
}

// Where the parser stopped: the record being read and its next cell.
CsvProblem ProblemAt(const Reading& r, std::string what) {
    return {r.begun, static_cast<int>(r.cells) + 1, std::move(what)};
}

// Feeds the text a line at a time, so that each record knows its line.
std::optional<CsvProblem> Parse(csv_parser& parser, std::string_view text, Reading& r) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && LineEndAt(text, end) == 0)
            ++end;
        const bool blank = end == at;
        if (end < text.size()) end += LineEndAt(text, end);
        if (!r.inRecord && !blank) r.begun = r.line, r.inRecord = true;
        const std::size_t length = end - at;
        if (csv_parse(&parser, text.data() + at, length, OnCell, OnRecord, &r) != length)
            return ProblemAt(r, csv_error(&parser) == CSV_EPARSE
                                    ? "a quote where none may stand (quote the whole cell "
                                      "and double the quotes in it)"
                                    : csv_strerror(csv_error(&parser)));
        ++r.line;
        at = end;
    }
    if (csv_fini(&parser, OnCell, OnRecord, &r) != 0)
        return ProblemAt(r, "a quoted cell that is never closed");
    return std::nullopt;
}

}  // namespace

std::variant<CsvTable, CsvProblem> ReadCsv(std::string_view bytes, CsvLimits limits) {
    auto decoded = Decode(bytes);
    if (auto* problem = std::get_if<CsvProblem>(&decoded)) return *problem;
    std::string_view text = std::get<std::string>(decoded);
    Reading r;
    r.limits = limits;
    if (const auto sep = SepLine(text)) {
        r.table.delimiter = sep->first;
        text.remove_prefix(sep->second);
        r.line = 2;
    } else {
        const auto found = FindDelimiter(CountDelimiters(text, 1));
        if (const auto* problem = std::get_if<CsvProblem>(&found)) return *problem;
        r.table.delimiter = std::get<char>(found);
    }
    csv_parser parser{};
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_EMPTY_IS_NULL) != 0)
        return CsvProblem{1, 1, "out of memory"};
    csv_set_delim(&parser, static_cast<unsigned char>(r.table.delimiter));
    csv_set_space_func(&parser, r.table.delimiter == '\t' ? IsSpace : IsBlank);
    const std::optional<CsvProblem> problem = Parse(parser, text, r);
    csv_free(&parser);
    if (problem) return *problem;
    return std::move(r.table);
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
