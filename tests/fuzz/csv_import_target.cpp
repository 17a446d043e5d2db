// Fuzz target: the input is a CSV file imported into a document's data
// table. Whatever the bytes, the document keeps its 885 slots within their
// widths; a refused file leaves the document as it was; an accepted one
// changes nothing but the data table, and its export imports back to the
// same document.
#include <string>
#include <string_view>

#include "document/chart_document.h"
#include "document/document_slots.h"
#include "files/csv_table.h"
#include "files/document_file.h"
#include "fuzz/document_checks.h"
#include "fuzz/fuzz_check.h"

namespace charvo::fuzz {
namespace {

// A document with a data table and slots beside it, so that an import that
// reaches past the table, or keeps an old cell, shows.
ChartDocument Start() {
    ChartDocument doc;
    DocumentRunState run;
    ResetDocument(doc, run);
    doc[slots::ChartTypeLetter] = "B";
    doc[slots::TitleText(Title::First)] = "Kept title";
    for (int set = 1; set <= kSetCount; ++set)
        for (int item = 1; item <= kItemCount; item += 7)
            doc[slots::Value(set, item)] = std::to_string(set * 100 + item);
    doc[slots::ItemName(kItemCount)] = "Last";
    return doc;
}

// The document less its data table.
std::string Outside(ChartDocument doc) {
    for (int item = 1; item <= kItemCount; ++item) {
        doc[slots::ItemName(item)].Clear();
        for (int set = 1; set <= kSetCount; ++set)
            doc[slots::Value(set, item)].Clear();
    }
    for (int set = 1; set <= kSetCount; ++set)
        doc[slots::SetLabel(set)].Clear();
    return DocumentText(doc);
}

}  // namespace
}  // namespace charvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace charvo;
    static const ChartDocument start = fuzz::Start();
    static const std::string startText = DocumentText(start);
    static const std::string startOutside = fuzz::Outside(start);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    ChartDocument doc = start;
    const CsvImportReport report = ImportDataTable(bytes, doc);
    fuzz::CheckSlotWidths(doc);
    const std::string text = DocumentText(doc);
    if (!report.problems.empty()) {
        FUZZ_CHECK(text == startText, "a refused import changed the document");
        return 0;
    }
    FUZZ_CHECK(fuzz::Outside(doc) == startOutside, "an import changed slots beside the table");

    const std::string exported = ExportDataTable(doc);
    ChartDocument again = start;
    const CsvImportReport second = ImportDataTable(exported, again);
    FUZZ_CHECK(second.problems.empty(), "an exported table is refused on import");
    FUZZ_CHECK(DocumentText(again) == text, "an exported table imports as another table");
    FUZZ_CHECK(ExportDataTable(again) == exported, "the export of the import differs");
    return 0;
}
