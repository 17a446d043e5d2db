/*
 * Moves item names, set labels and values between a document and CSV text. Import goes from raw
 * bytes through ReadCsv into a table of cells; FillFromTable then passes the cells to a
 * CellReader, which turns each into code page 437 text or records a problem. The results gather in
 * a copy of the document that replaces the original once no problem was recorded. Export works the
 * other way: it first finds how far the sets and items reach, then writes that rectangle row by
 * row.
 */
#include "files/csv_table.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "document/document_slots.h"
#include "document/readings.h"
#include "platform/cp437.h"
#include "platform/csv/csv_file.h"

namespace charvo {

namespace {

constexpr std::size_t kTextWidth = 9;  // names, labels and values alike
constexpr std::size_t kMostProblems = 20;

std::string Where(int row, int column) {
    return "row " + std::to_string(row) + ", column " + std::to_string(column) + ": ";
}

std::string CodePoint(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// Each lead byte gives the length of its sequence, and the decoded value must be at least the
// smallest that needs that length. The bytes E0 80 80 have the right shape but decode to 0, below
// 0x800, so they are refused as overlong.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 1;
        char32_t value = lead;
        char32_t smallest = 0;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, value = lead & 0x07, smallest = 0x10000;
        } else if (lead >= 0xE0) {
            // This branch also takes in F5 to FF; the test on lead after the chain turns those
            // away.
            length = 3, value = lead & 0x0F, smallest = 0x800;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, value = lead & 0x1F, smallest = 0x80;
        } else if (lead >= 0x80) {
            return false;  // a continuation byte, an overlong lead, or beyond Unicode
        }
        // The length is tested before the continuation bytes are read, so a sequence cut off by
        // the end of the text is not read past that end.
        if (length > 1 && (lead > 0xF4 || i + length > text.size())) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = (value << 6) | (next & 0x3F);
        }
        // Surrogates fit in three bytes and a lead of F4 can reach past 10FFFF, so the length test
        // alone would let both through.
        if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// A line kept for the report, or only counted past the first twenty.
void Report(std::vector<std::string>& lines, std::size_t& more, std::string line) {
    if (lines.size() < kMostProblems)
        lines.push_back(std::move(line));
    else
        ++more;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// 1.234 or 25.000.000 (a sign allowed): points that may group thousands.
bool PointsMayGroup(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    const std::size_t first = text.find('.');
    if (first == std::string_view::npos || first == 0 || first > 3 ||
        !AllDigits(text.substr(0, first)))
        return false;
    // Steps from point to point, four characters at a time. 1.234 ends exactly where the next
    // point would be and passes; 2.5 has too few digits after its point, and 1.2345 has a digit
    // where a point is needed. 1234.5 has already failed, with four digits before its first point.
    for (std::size_t at = first; at < text.size(); at += 4)
        if (text[at] != '.' || !AllDigits(text.substr(at + 1, 3)) || text.size() < at + 4)
            return false;
    return true;
}

// A number written with decimal commas (1.234,5 or 1234,5) as the slot
// holds it (1234.5); nothing when it is written otherwise.
std::optional<std::string> FromDecimalComma(std::string_view text) {
    // Without a comma the whole text is the whole part, so 1.234 becomes 1234. In 1.234,5 the
    // whole part loses its point and .5 is appended, giving 1234.5. A text such as 2.5 yields
    // nothing, since its point cannot group thousands.
    const std::size_t comma = text.find(',');
    std::string_view whole = text.substr(0, comma);
    std::string plain;
    if (whole.find('.') != std::string_view::npos) {
        if (!PointsMayGroup(whole)) return std::nullopt;
        for (char c : whole)
            if (c != '.') plain += c;
    } else {
        plain = whole;
    }
    if (comma != std::string_view::npos) plain += "." + std::string(text.substr(comma + 1));
    return plain;
}

// One cell read into the text a slot holds, or nothing with a problem told.
class CellReader {
  public:
    CellReader(CsvImportReport& report, CsvDecimal decimal) : report_(report), decimal_(decimal) {}

    std::optional<std::string> Text(std::string_view utf8, int row, int column,
                                    std::string_view holder) {
        std::optional<std::string> text = Characters(utf8, row, column);
        // Measured after conversion, when each character is one byte; an accented letter that
        // takes two bytes in UTF-8 counts once.
        if (text && text->size() > kTextWidth)
            return Refuse(row, column,
                          "\"" + EscapeForMessage(*text) + "\" is longer than the 9 characters " +
                              std::string(holder) + " holds");
        return text;
    }

    std::optional<std::string> Value(std::string_view utf8, int row, int column) {
        std::optional<std::string> text = Characters(utf8, row, column);
        // An empty cell is accepted and leaves an empty value. A failed conversion has already
        // reported its problem, so it must not be reported again as a bad number.
        if (!text || text->empty()) return text;
        const std::string written = EscapeForMessage(*text);
        if (decimal_ == CsvDecimal::Comma) {
            text = FromDecimalComma(*text);
            if (!text || !ParseReal(*text))
                return Refuse(row, column, "\"" + written + "\" is no number with decimal commas");
        } else if (!ParseReal(*text)) {
            return Refuse(row, column, "\"" + written + "\" is no number");
        } else if (decimal_ == CsvDecimal::Either && PointsMayGroup(*text)) {
            // Reached under Either when no value in the file settled the question. Under Point the
            // test is skipped and 1.234 is kept as a decimal.
            return Refuse(row, column,
                          "\"" + written +
                              "\" may be a whole number with its thousands grouped or a "
                              "decimal: give --decimal=comma if points group thousands in this "
                              "file, --decimal=point if they mark decimals");
        }
        // The rewritten number is what must fit: 1.234.567,5 has 11 characters in the file, but
        // 1234567.5 has 9 and is accepted.
        if (text->size() > kTextWidth)
            return Refuse(row, column,
                          "\"" + written + "\" is longer than the 9 characters a value holds");
        return text;
    }

    // Returning nullopt lets a caller record the problem and give up in one statement.
    // FillFromTable also calls it directly for problems of a whole row or file, such as too many
    // sets.
    std::nullopt_t Refuse(int row, int column, const std::string& what) {
        Report(report_.problems, report_.moreProblems, Where(row, column) + what);
        return std::nullopt;
    }

  private:
    std::optional<std::string> Characters(std::string_view utf8, int row, int column) {
        if (!IsUtf8(utf8)) return Refuse(row, column, "the text is not UTF-8");
        std::string text;
        for (char32_t c : DecodeUtf8(utf8)) {
            const std::optional<std::uint8_t> byte = UnicodeToCp437(c);
            // A character without a code page form costs a note, which does not stop the import;
            // one that a slot cannot store is a problem, which does.
            if (!byte) {
                Report(report_.notes, report_.moreNotes,
                       Where(row, column) + "the character " + CodePoint(c) +
                           " has no code page 437 form; written as \"?\"");
                text += '?';
            } else if (!StorableInSlot(*byte)) {
                return Refuse(row, column,
                              "a line end or the character " + CodePoint(c) +
                                  " cannot be stored in a document");
            } else {
                text += static_cast<char>(*byte);
            }
        }
        return text;
    }

    CsvImportReport& report_;
    CsvDecimal decimal_;
};

// Labels go back to their defaults rather than to empty, so a header naming two sets leaves Label
// #3 to the last label in place.
void ClearDataTable(ChartDocument& doc) {
    for (int i = 1; i <= kItemCount; ++i) {
        doc[slots::ItemName(i)].Clear();
        for (int k = 1; k <= kSetCount; ++k)
            doc[slots::Value(k, i)].Clear();
    }
    for (int k = 1; k <= kSetCount; ++k)
        doc[slots::SetLabel(k)] = "Label #" + std::to_string(k);
}

std::string DefaultLabel(int set) {
    return "Label #" + std::to_string(set);
}

// Either way of reading is only in doubt when every value with a point
// could be grouping thousands: one other (2.5, 1.25) says points mark
// decimals in this file.
CsvDecimal EitherOrPoint(const CsvTable& table, CsvDecimal decimal) {
    // An explicit choice stands. Otherwise the scan leaves out row 0 and column 0, because points
    // in labels and names say nothing about how numbers are written.
    if (decimal != CsvDecimal::Either) return decimal;
    for (std::size_t r = 1; r < table.rows.size(); ++r)
        for (std::size_t c = 1; c < table.rows[r].size(); ++c) {
            const std::string& cell = table.rows[r][c];
            if (cell.find('.') != std::string::npos && !PointsMayGroup(cell))
                return CsvDecimal::Point;
        }
    return CsvDecimal::Either;
}

// Records are items in order, an empty one (a spreadsheet's empty row)
// too; messages name the line a record begins on, as a spreadsheet numbers
// its rows.
void FillFromTable(const CsvTable& table, ChartDocument& doc, CsvImportReport& report,
                   CsvDecimal decimal) {
    CellReader read(report, EitherOrPoint(table, decimal));
    // Cells are stored in the copy, so what was read before a problem does not reach doc. Reading
    // goes on after a problem, which lets one import report several.
    ChartDocument filled = doc;
    ClearDataTable(filled);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const std::vector<std::string>& cells = table.rows[r];
        const int row = table.lines[r];
        // A label written as "" is an empty label, not the default one.
        const std::size_t used = r == 0 ? table.written[r] : table.used[r];
        // Skipping a row does not shift the later ones, because item is taken from r: when row
        // index 3 is empty, item 3 stays empty and index 4 still fills item 4.
        if (used == 0) continue;  // an empty line of a spreadsheet
        // Reported once for the row, at column 8, the first past the name and six values. The loop
        // below stops after column 7, which keeps set within its range.
        if (used > static_cast<std::size_t>(kSetCount) + 1)
            read.Refuse(row, kSetCount + 2, "more than 6 sets");
        for (std::size_t c = 0; c < std::min<std::size_t>(used, kSetCount + 1); ++c) {
            const int column = static_cast<int>(c) + 1;
            const int set = column - 1;
            const int item = static_cast<int>(r);
            if (r == 0) {
                if (c == 0) continue;  // above the names: not read
                if (auto label = read.Text(cells[c], row, column, "a set label"))
                    filled[slots::SetLabel(set)] = *label;
            } else if (c == 0) {
                if (auto name = read.Text(cells[c], row, column, "a name"))
                    filled[slots::ItemName(item)] = *name;
            } else if (auto value = read.Value(cells[c], row, column)) {
                filled[slots::Value(set, item)] = *value;
            }
        }
    }
    // ReadCsv was asked to keep 61 rows at most, which is what holds item to 60. The surplus is
    // known as a count and the line of its first row, where the problem is placed.
    if (table.rowsLeftOut > 0)
        read.Refuse(table.firstLineLeftOut, 1,
                    "more than 60 items" +
                        (table.rowsLeftOut > 1
                             ? " (" + std::to_string(table.rowsLeftOut) + " rows too many)"
                             : std::string()));
    if (report.problems.empty()) doc = filled;
}

}  // namespace

CsvImportReport ImportDataTable(std::string_view bytes, ChartDocument& doc, CsvDecimal decimal) {
    CsvImportReport report;
    // The header and 60 items, each with its name and 6 values, are kept;
    // the rest is only counted.
    const auto read = ReadCsv(bytes, {kItemCount + 1, kSetCount + 1});
    // A file that cannot be split into cells gives this one problem and returns before doc is
    // touched.
    if (const auto* problem = std::get_if<CsvProblem>(&read)) {
        report.problems.push_back(Where(problem->row, problem->column) + problem->what);
        return report;
    }
    const CsvTable& table = std::get<CsvTable>(read);
    if (table.rows.empty()) {
        report.problems.push_back(Where(1, 1) +
                                  "the file holds no rows (the first names the sets)");
        return report;
    }
    FillFromTable(table, doc, report, decimal);
    return report;
}

// sets and items hold the highest numbers in use, not counts. A lone value in set 3 of item 5
// gives three set columns and five item rows, so the unused ones before it hold its place when the
// file is read back.
std::string ExportDataTable(const ChartDocument& doc) {
    int sets = 0;
    int items = 0;
    for (int k = 1; k <= kSetCount; ++k) {
        // The test is against the default, not against empty: an emptied label counts as used,
        // because an import would otherwise bring the default back.
        if (doc[slots::SetLabel(k)] != DefaultLabel(k)) sets = k;
        for (int i = 1; i <= kItemCount; ++i) {
            if (doc[slots::Value(k, i)].empty()) continue;
            sets = std::max(sets, k);
            items = std::max(items, i);
        }
    }
    // The loop above looks at values, so an item with a name and no values is found here.
    for (int i = 1; i <= kItemCount; ++i)
        if (!doc[slots::ItemName(i)].empty()) items = std::max(items, i);

    auto cell = [](std::string_view cp437) { return CsvCell(Cp437ToUtf8(cp437)); };
    // An empty line is no record to a reader: a row with nothing in it at
    // all says so with an empty quoted cell.
    auto line = [](const std::string& row) { return (row.empty() ? "\"\"" : row) + "\r\n"; };
    // Each label is added with a comma before it, which leaves the first cell, the one above the
    // names, blank.
    std::string header;
    for (int k = 1; k <= sets; ++k) {
        // An empty label in quotes: left empty it would read as the default.
        const auto& label = doc[slots::SetLabel(k)];
        header += "," + (label.empty() ? std::string("\"\"") : cell(label));
    }
    std::string csv = line(header);
    for (int i = 1; i <= items; ++i) {
        std::string row = cell(doc[slots::ItemName(i)]);
        for (int k = 1; k <= sets; ++k)
            row += "," + cell(doc[slots::Value(k, i)]);
        // When no set is in use, an item without a name gives an empty row; this is where the
        // quoted cell from line() keeps the later items in their places.
        csv += line(row);
    }
    return csv;
}

}  // namespace charvo
