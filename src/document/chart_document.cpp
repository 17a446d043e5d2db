#include "document/chart_document.h"

namespace charvo {

namespace {

// Where each table starts in the store order (1-based line of the save file).
constexpr int kSlot1First = 1;
constexpr int kSlot2First = kSlot1First + static_cast<int>(decltype(ChartDocument::Slot1)::kCount);
constexpr int kSlot3First = kSlot2First + static_cast<int>(decltype(ChartDocument::Slot2)::kCount);
constexpr int kSlot9First = kSlot3First + static_cast<int>(decltype(ChartDocument::Slot3)::kCount);
constexpr int kSlot40First = kSlot9First + static_cast<int>(decltype(ChartDocument::Slot9)::kCount);
static_assert(kSlot40First + static_cast<int>(decltype(ChartDocument::Slot40)::kCount) - 1 ==
                  kStoreLines,
              "the five tables make up the whole store");

void CheckStoreIndex(int k) {
    if (k < 1 || k > kStoreLines) throw std::out_of_range("store element outside 1..885");
}

// Calls `fn` with the table that holds store element k and k's index inside it.
template <typename Doc, typename Fn>
decltype(auto) WithElement(Doc& doc, int k, Fn&& fn) {
    CheckStoreIndex(k);
    if (k < kSlot2First) return fn(doc.Slot1, k - kSlot1First + 1);
    if (k < kSlot3First) return fn(doc.Slot2, k - kSlot2First + 1);
    if (k < kSlot9First) return fn(doc.Slot3, k - kSlot3First + 1);
    if (k < kSlot40First) return fn(doc.Slot9, k - kSlot9First + 1);
    return fn(doc.Slot40, k - kSlot40First + 1);
}

template <typename Table>
void ClearTable(Table& table) {
    for (int i = 1; i <= static_cast<int>(Table::kCount); ++i)
        table[i].Clear();
}

template <typename Table>
void FillRange(Table& table, int first, int last, std::string_view text) {
    for (int i = first; i <= last; ++i)
        table[i] = text;
}

}  // namespace

int StoreWidth(int k) {
    CheckStoreIndex(k);
    if (k < kSlot2First) return 1;
    if (k < kSlot3First) return 2;
    if (k < kSlot9First) return 3;
    if (k < kSlot40First) return 9;
    return 40;
}

std::string_view StoreText(const ChartDocument& doc, int k) {
    return WithElement(doc, k, [](const auto& table, int i) { return table[i].view(); });
}

void SetStoreText(ChartDocument& doc, int k, std::string_view text) {
    WithElement(doc, k, [text](auto& table, int i) { table[i] = text; });
}

void ResetDocument(ChartDocument& doc, DocumentRunState& run) {
    ClearTable(doc.Slot1);
    ClearTable(doc.Slot2);
    ClearTable(doc.Slot3);
    ClearTable(doc.Slot9);
    ClearTable(doc.Slot40);

    // Fonts and sizes of item names, title and note fonts.
    FillRange(doc.Slot1, 1, 134, "0");
    FillRange(doc.Slot1, 135, 138, "3");  // annotation modes: External
    doc.Slot1[139] = "N";                 // pie relationship
    doc.Slot1[140] = "S";                 // pie annotation at the side
    FillRange(doc.Slot1, 141, 154, "1");  // title and note sizes
    // Outline, X and Y axis lines exist; the two grids do not.
    for (int line = 1; line <= 5; ++line) {
        const int exist = 155 + 3 * (line - 1);
        doc.Slot1[exist] = line <= 3 ? "Y" : "N";
        doc.Slot1[exist + 1] = "1";
        doc.Slot1[exist + 2] = "0";
    }
    doc.Slot1[170] = "A";

    // Colours 1..15 right-aligned, four times over.
    for (int x = 1; x <= 60; ++x) {
        const int colour = (x - 1) % 15 + 1;
        const char text[2] = {colour < 10 ? ' ' : '1', static_cast<char>('0' + colour % 10)};
        doc.Slot2[x] = std::string_view(text, 2);
    }
    FillRange(doc.Slot2, 61, 120, "1");    // fill patterns
    FillRange(doc.Slot2, 121, 199, "15");  // text, title, note and line colours
    doc.Slot2[200] = "0";                  // black background

    doc.Slot3[31] = "45";   // room top
    doc.Slot3[32] = "45";   // room bottom
    doc.Slot3[33] = "60";   // room left
    doc.Slot3[34] = "70";   // room right
    doc.Slot3[35] = "60";   // platform depth
    doc.Slot3[36] = "100";  // pie size in percent

    for (int k = 1; k <= 6; ++k) {
        char label[] = "Label #0";
        label[7] = static_cast<char>('0' + k);
        doc.Slot9[420 + k] = label;
    }
    FillRange(doc.Slot9, 427, 429, "0");  // step, low, high: automatic

    run = DocumentRunState{};
}

}  // namespace charvo
