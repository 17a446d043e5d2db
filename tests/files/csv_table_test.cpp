// A document's data table from and to CSV: what is read where, what is
// refused with its row and column, and what an import leaves alone.
#include "files/csv_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "document/document_slots.h"
#include "files/document_file.h"

namespace charvo {
namespace {

// A document as ResetDocument leaves it, with labels such as "Label #3" already in place. The run
// state is needed only for the call and is dropped.
ChartDocument Defaults() {
    ChartDocument doc;
    DocumentRunState run;
    ResetDocument(doc, run);
    return doc;
}

// Imports into a fresh document and expects no problem.
ChartDocument Imported(const std::string& csv) {
    ChartDocument doc = Defaults();
    const CsvImportReport report = ImportDataTable(csv, doc);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list. A failure does not stop the test; the document is returned either way.
    EXPECT_TRUE(report.problems.empty()) << csv << "\n" << report.problems.front();
    return doc;
}

// The first row gives the set labels and the first column the item names; the corner cell is
// dropped. Value takes the set first and then the item, so "-2.5" in the South column of the Jan
// row is Value(2, 1). Numbers keep the form they are written in, as "1e3" shows.
TEST(CsvTableTest, LabelsNamesAndValuesLandInTheirSlots) {
    const ChartDocument doc = Imported(
        "ignored,North,South\r\n"
        "Jan,10,-2.5\r\n"
        "Feb,,1e3\r\n");
    EXPECT_EQ(doc[slots::SetLabel(1)], "North");
    EXPECT_EQ(doc[slots::SetLabel(2)], "South");
    EXPECT_EQ(doc[slots::SetLabel(3)], "Label #3");  // no column: the default
    EXPECT_EQ(doc[slots::ItemName(1)], "Jan");
    EXPECT_EQ(doc[slots::ItemName(2)], "Feb");
    EXPECT_EQ(doc[slots::Value(1, 1)], "10");
    EXPECT_EQ(doc[slots::Value(2, 1)], "-2.5");
    EXPECT_TRUE(doc[slots::Value(1, 2)].empty());
    EXPECT_EQ(doc[slots::Value(2, 2)], "1e3");
    EXPECT_TRUE(doc[slots::ItemName(3)].empty());
}

// Each file is judged by the name of its first item. With "x,5;1;2" under a first row ";A;B" the
// semicolon separates, so the comma stays in the name; if the comma were taken as the delimiter,
// the name would be "x".
TEST(CsvTableTest, QuotesDelimitersAndCodePage437) {
    struct Case {
        const char* csv;
        const char* name;  // of item 1, code page 437 bytes
    };
    const Case cases[] = {
        {",A\n\"x, y\",1\n", "x, y"},                  // quoted delimiter
        {",A\n\"say \"\"hi\"\"\",1\n", "say \"hi\""},  // doubled quotes
        {";A;B\nx,5;1;2\n", "x,5"},                    // semicolons: a comma is text
        {"\r\n\n;A;B\nx,5;1;2\n", "x,5"},              // from the first record, not line
        {"\tA\tB\n a,b\t1\t2\n", "a,b"},               // tabs: a comma is text
        {",A\n  Jan  ,1\n", "Jan"},                    // blanks around a plain cell go
        {",A\n\"  Jan\",1\n", "  Jan"},                // quoted blanks stay
        {"\xEF\xBB\xBF,A\nJan,1\n", "Jan"},            // a byte order mark
        {",A\nCaf\xC3\xA9,1\n", "Caf\x82"},            // é is 0x82
        {",A\n\xE2\x98\xBA,1\n", "\x01"},              // the smiley glyph is byte 1
        {",A\nx\xE2\x82\xAC,1\n", "x?"},               // € has no form: a note, "?"
    };
    for (const Case& c : cases) {
        ChartDocument doc = Defaults();
        const CsvImportReport report = ImportDataTable(c.csv, doc);
        EXPECT_TRUE(report.problems.empty()) << c.csv;
        EXPECT_EQ(doc[slots::ItemName(1)], c.name) << c.csv;
    }
    ChartDocument doc = Defaults();
    // The euro case again, this time for the wording of its note. Rows and columns count from 1
    // and include the label row and the name column, so the first item's name is row 2, column 1.
    const CsvImportReport euro = ImportDataTable(",A\nx\xE2\x82\xAC,1\n", doc);
    ASSERT_EQ(euro.notes.size(), 1u);
    EXPECT_EQ(euro.notes[0],
              "row 2, column 1: the character U+20AC has no code page 437 form; "
              "written as \"?\"");
}

TEST(CsvTableTest, ProblemsNameTheirRowAndColumnAndChangeNothing) {
    // Item i stands in row i + 1, below the labels, so the 61st item is the one reported at row
    // 62.
    std::string sixtyOne = ",A\n";
    for (int i = 1; i <= 61; ++i)
        sixtyOne += "i" + std::to_string(i) + "," + std::to_string(i) + "\n";
    struct Case {
        std::string csv;
        std::string problem;
    };
    // The limits are passed by one: six sets fill columns 2 to 7, so a seventh is reported at
    // column 8, and the long name, label and value have ten characters where nine fit. In the
    // UTF-8 case 0xC3 opens a two-byte sequence that 0x28 cannot continue.
    const std::vector<Case> cases = {
        {",A\n\"Jan,1\n", "row 2, column 1: a quoted cell that is never closed"},
        {",A\nJa\"n,1\n", "row 2, column 1: a quote where none may stand"},
        {sixtyOne, "row 62, column 1: more than 60 items"},
        {",1,2,3,4,5,6,7\nx,1\n", "row 1, column 8: more than 6 sets"},
        {",A\nx,1,2,3,4,5,6,7\n", "row 2, column 8: more than 6 sets"},
        {",A\nSeptember1,1\n",
         "row 2, column 1: \"September1\" is longer than the 9 "
         "characters a name holds"},
        {",LongLabel1\nx,1\n",
         "row 1, column 2: \"LongLabel1\" is longer than the 9 characters "
         "a set label holds"},
        {",A\nx,1234567890\n",
         "row 2, column 2: \"1234567890\" is longer than the 9 "
         "characters a value holds"},
        {",A\nx,12a\n", "row 2, column 2: \"12a\" is no number"},
        {",A\nx,\xC3\x28\n", "row 2, column 2: the text is not UTF-8"},
        {",A\n\"two\nlines\",1\n",
         "row 2, column 1: a line end or the character U+000A cannot "
         "be stored in a document"},
        {",A\n\xE2\x86\x92,1\n",
         "row 2, column 1: a line end or the character U+2192 cannot "
         "be stored in a document"},
        {"", "row 1, column 1: the file holds no rows"},
    };
    for (const Case& c : cases) {
        ChartDocument doc = Defaults();
        // A name that is not the default shows whether a refused import has already cleared or
        // overwritten part of the table.
        doc[slots::ItemName(1)] = "Kept";
        const ChartDocument before = doc;
        const CsvImportReport report = ImportDataTable(c.csv, doc);
        ASSERT_FALSE(report.problems.empty()) << c.problem;
        EXPECT_EQ(report.problems[0].substr(0, c.problem.size()), c.problem);
        EXPECT_EQ(DocumentText(doc), DocumentText(before)) << c.problem;
    }
    // Trailing empty cells and rows, as spreadsheets write them, are no sets or items.
    std::string padded = ",A,,,,,,,,\nx,1,,,,,,,,\n";
    // Counted as items, these rows would go past the 60th, and the empty cells above run past
    // column 7, the last a set can have.
    for (int i = 0; i < 70; ++i)
        padded += ",,,\n";
    EXPECT_EQ(Imported(padded)[slots::Value(1, 1)], "1");
}

TEST(CsvTableTest, AnImportReplacesOnlyTheDataTable) {
    // Slots inside and outside the table get values that differ from the defaults, so that both a
    // lost setting and a leftover of the old data can be seen.
    ChartDocument styled = Defaults();
    styled[slots::ChartTypeLetter] = "K";
    styled[slots::TitleText(Title::First)] = "Keep me";
    styled[slots::ItemColor(3)] = " 9";
    styled[slots::NoteText(2)] = "a note";
    styled[slots::ItemName(40)] = "old name";  // data: replaced, so cleared
    styled[slots::Value(6, 60)] = "99";
    styled[slots::SetLabel(5)] = "Old";
    ChartDocument doc = styled;
    ASSERT_TRUE(ImportDataTable(",New\nx,1\n", doc).problems.empty());
    for (int k = 1; k <= kStoreLines; ++k) {
        const SlotRef slot = StoreSlot(k);
        // 6 labels, 60 names and 6 x 60 values make the 426 slots an import may change. The loop
        // walks all store lines, so a change in another slot is reported with its line.
        const bool data = slot.table == SlotTable::Slot9 && slot.index <= 426;
        if (!data) {
            EXPECT_EQ(StoreText(doc, k), StoreText(styled, k)) << "line " << k;
        }
    }
    EXPECT_TRUE(doc[slots::ItemName(40)].empty());
    EXPECT_TRUE(doc[slots::Value(6, 60)].empty());
    // The file has one set, so label 5 goes back to its default, while the old names and values
    // become empty.
    EXPECT_EQ(doc[slots::SetLabel(5)], "Label #5");
    EXPECT_EQ(doc[slots::SetLabel(1)], "New");
}

// The second document must equal the first, and exporting it must give the same text again. The
// inputs include an item that has values but no name, and empty items that must keep their rows so
// that "last" stays item 3.
TEST(CsvTableTest, ExportThenImportGivesTheSameDocument) {
    const char* inputs[] = {
        "x,North,South,East\r\nJan,1,2,3\r\n,4,,6\r\n\"a,b\",\"7\",8,9\r\n",
        ",\"  padded \",\"q\"\"uote\"\nCaf\xC3\xA9,1.5,-2\n\xE2\x98\xBA\xE2\x99\xA5,3,\n",
        ",A\n,\n,\nlast,\n",  // names only, with empty rows between
        ",\n",                // no sets, no items
        // A label with other delimiters than the comma in it: unquoted, it
        // would make the reader take those for the delimiter.
        "\n\nx,\"5;1;2;;\",\"a\tb\"\nJan,1,2\n",
    };
    for (const char* input : inputs) {
        const ChartDocument first = Imported(input);
        const std::string exported = ExportDataTable(first);
        const ChartDocument second = Imported(exported);
        EXPECT_EQ(DocumentText(second), DocumentText(first)) << input << "\n" << exported;
        EXPECT_EQ(ExportDataTable(second), exported);
    }
    // The value is in set 2, so set 1 gets a column although it has no values, and item 2 gets a
    // row for its name alone. Columns and rows after the last one in use are not written.
    ChartDocument doc = Defaults();
    doc[slots::ItemName(2)] = "b";
    doc[slots::Value(2, 1)] = "5";
    EXPECT_EQ(ExportDataTable(doc), ",Label #1,Label #2\r\n,,5\r\nb,,\r\n");
    // An empty table still gives one row with a quoted empty cell, because text without any rows
    // is refused on import.
    EXPECT_EQ(ExportDataTable(Defaults()), "\"\"\r\n");
}

TEST(CsvTableTest, TrailingBlanksAndTheLastItemSurviveExportAndImport) {
    // A reader drops blanks around an unquoted cell, so a trailing one must
    // be quoted; item 60 with a name alone is still an item to write.
    ChartDocument doc = Defaults();
    doc[slots::ItemName(1)] = "Jan ";
    doc[slots::SetLabel(1)] = "North ";
    doc[slots::Value(1, 1)] = "5";
    // Items 2 to 59 are empty but need their rows in the export, or "Last" would come back as an
    // earlier item.
    doc[slots::ItemName(60)] = "Last";
    const ChartDocument back = Imported(ExportDataTable(doc));
    EXPECT_EQ(back[slots::ItemName(1)], "Jan ");
    EXPECT_EQ(back[slots::SetLabel(1)], "North ");
    EXPECT_EQ(back[slots::ItemName(60)], "Last");
    EXPECT_EQ(DocumentText(back), DocumentText(doc));
}

TEST(CsvTableTest, AnEmptyLabelStaysEmptyThroughExportAndImport) {
    // Left empty in the file it would read as the default "Label #1".
    ChartDocument doc = Defaults();
    // A label that differs from its default counts as data even when it is empty, so the column is
    // written although the set has no values.
    doc[slots::SetLabel(1)] = "";
    doc[slots::ItemName(1)] = "Ja";
    const std::string exported = ExportDataTable(doc);
    EXPECT_EQ(exported, ",\"\"\r\nJa,\r\n");
    const ChartDocument back = Imported(exported);
    EXPECT_EQ(back[slots::SetLabel(1)], "");
    EXPECT_EQ(DocumentText(back), DocumentText(doc));
    // An empty cell a spreadsheet leaves at the end of the first row is
    // still no label: the default stays.
    EXPECT_EQ(Imported(",A,\nx,1\n")[slots::SetLabel(2)], "Label #2");
}

// Binary mode keeps line ends and UTF-16 bytes as they are in the file. A missing file fails the
// check and then reads as an empty string.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(CHARVO_TEST_DATA) / "csv" / name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), {}};
}

// Files as spreadsheets write them, and the shapes that used to be read as
// something else: each is read into the cells given, or refused with the
// problem given (a prefix of the first one) and changes nothing.
TEST(CsvTableTest, SpreadsheetFilesAreReadAsMeantOrRefused) {
    struct Cell {
        int set;  // 0: the item's name
        int item;
        const char* text;
    };
    struct Case {
        std::string what;
        std::string csv;
        // Either leaves it to the reader to find out from the file what a point means; Comma and
        // Point settle it beforehand.
        CsvDecimal decimal;
        std::string problem;  // empty: read without one
        std::vector<Cell> cells;
        std::vector<std::pair<int, const char*>> labels;
    };
    // In "1.234" the point may group thousands, so Either refuses the file unless another value,
    // such as "2.5", rules grouping out. Comma turns "1.234,50" into "1234.50": the grouping point
    // goes and the comma becomes a point. Point stores "1.234" unchanged. Blank lines count as
    // rows, which puts "abc" below two of them in row 4. "S\x81" is split from its "d" because the
    // hex escape would take the d as a further digit.
    const std::vector<Case> cases = {
        {"thousands points, as Calc writes them in German",
         Fixture("calc_de_thousands.csv"),
         CsvDecimal::Either,
         "row 2, column 2: \"1.234\" may be a whole number with its thousands grouped or a "
         "decimal: give --decimal=comma",
         {},
         {}},
        {"the same with --decimal=comma",
         Fixture("calc_de_thousands.csv"),
         CsvDecimal::Comma,
         "",
         {{1, 1, "1234"}, {2, 1, "25000"}, {1, 2, "987"}, {2, 2, "1500"}},
         {{1, "Nord"},
          {2,
           "S\x81"
           "d"}}},
        {"the same with --decimal=point",
         Fixture("calc_de_thousands.csv"),
         CsvDecimal::Point,
         "",
         {{1, 1, "1.234"}, {2, 1, "25.000"}},
         {}},
        {"a point that cannot group says points are decimals",
         ",A\nx,1.234\ny,2.5\n",
         CsvDecimal::Either,
         "",
         {{1, 1, "1.234"}, {1, 2, "2.5"}},
         {}},
        {"decimal commas without the option",
         Fixture("calc_de_decimals.csv"),
         CsvDecimal::Either,
         "row 2, column 2: \"1.234,50\" is no number",
         {},
         {}},
        {"decimal commas with --decimal=comma",
         Fixture("calc_de_decimals.csv"),
         CsvDecimal::Comma,
         "",
         {{1, 1, "1234.50"}, {2, 1, "12.5"}, {1, 2, "-3.25"}, {2, 2, "1000000"}},
         {{1, "Umsatz"}, {2, "Netto;EUR"}}},
        {"a point where --decimal=comma wants a comma",
         ",A\nx,1.5\n",
         CsvDecimal::Comma,
         "row 2, column 2: \"1.5\" is no number with decimal commas",
         {},
         {}},
        {"Excel's sep= line",
         Fixture("excel_sep.csv"),
         CsvDecimal::Either,
         "",
         {{0, 1, "Jan"}, {1, 1, "5"}, {2, 2, "8"}},
         {{1, "North"}, {2, "South"}}},
        {"UTF-16 with its byte order mark",
         Fixture("excel_unicode.txt"),
         CsvDecimal::Either,
         "",
         {{0, 1,
           "J\x84"
           "n"},
          {1, 1, "5"},
          {2, 2, "8"}},
         {{1, "North"}}},
        {"UTF-16 without one",
         Fixture("utf16_no_bom.csv"),
         CsvDecimal::Either,
         "row 1, column 1: the file seems to be UTF-16 without a byte order mark",
         {},
         {}},
        {"a comma in the first record, semicolons in all",
         ";Net, EUR\nJan;5\nFeb;7\n",
         CsvDecimal::Either,
         "",
         {{0, 1, "Jan"}, {1, 1, "5"}, {1, 2, "7"}},
         {{1, "Net, EUR"}}},
        {"records that disagree",
         ",A\nx;1\n",
         CsvDecimal::Either,
         "row 2, column 1: the rows do not agree on a delimiter: row 1 has commas, this one "
         "semicolons",
         {},
         {}},
        {"rows are lines, blank ones counted",
         ",A\n\n\r\nx,abc\n",
         CsvDecimal::Either,
         "row 4, column 2: \"abc\" is no number",
         {},
         {}},
        {"lines ended by CR alone",
         ",A\rx,1\ry,abc\r",
         CsvDecimal::Either,
         "row 3, column 2: \"abc\" is no number",
         {},
         {}},
        {"a cell over two lines moves the rows on",
         ",A\n\"x\ny\",1\nz,abc\n",
         CsvDecimal::Either,
         "row 2, column 1: a line end",
         {},
         {}},
    };
    for (const Case& c : cases) {
        ChartDocument doc = Defaults();
        doc[slots::ItemName(1)] = "Kept";
        const ChartDocument before = doc;
        const CsvImportReport report = ImportDataTable(c.csv, doc, c.decimal);
        // A refused file must name its problem and leave the document as it was. Its cells and
        // labels are not looked at, so the lists stay empty in those cases.
        if (!c.problem.empty()) {
            ASSERT_FALSE(report.problems.empty()) << c.what;
            EXPECT_EQ(report.problems[0].substr(0, c.problem.size()), c.problem)
                << c.what << ": " << report.problems[0];
            EXPECT_EQ(DocumentText(doc), DocumentText(before)) << c.what;
            continue;
        }
        ASSERT_TRUE(report.problems.empty()) << c.what << ": " << report.problems[0];
        for (const Cell& cell : c.cells) {
            const std::string got = cell.set == 0 ? doc[slots::ItemName(cell.item)].str()
                                                  : doc[slots::Value(cell.set, cell.item)].str();
            EXPECT_EQ(got, cell.text) << c.what << ": set " << cell.set << ", item " << cell.item;
        }
        for (const auto& [set, label] : c.labels)
            EXPECT_EQ(doc[slots::SetLabel(set)], label) << c.what;
    }
}

// Rows 2 to 61 hold the 60 items that fit. The first one too many is in row 62, and 200,000 - 60 =
// 199,940 rows are counted in a single problem.
TEST(CsvTableTest, AHugeFileGivesAFewLinesAndACount) {
    // 200,000 items: one line for all of them past the 60th.
    std::string csv = ",A\n";
    for (int i = 1; i <= 200000; ++i)
        csv += "i,1\n";
    ChartDocument doc = Defaults();
    CsvImportReport report = ImportDataTable(csv, doc);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0], "row 62, column 1: more than 60 items (199940 rows too many)");
    // Bad values: twenty lines, the rest counted.
    csv = ",A\n";
    // Fifty items fit, so only their values are wrong: one problem each, 20 of them listed and 30
    // left to moreProblems. The document can be used again because the refused import has not
    // changed it.
    for (int i = 1; i <= 50; ++i)
        csv += "i,x\n";
    report = ImportDataTable(csv, doc);
    EXPECT_EQ(report.problems.size(), 20u);
    EXPECT_EQ(report.moreProblems, 30u);
}

}  // namespace
}  // namespace charvo
