/*
 * Maps the single numbering of the save file, 1 to 885, onto the five tables and puts the document
 * back to its defaults. The store order is the tables laid end to end; StoreSlot turns a position
 * into a table and an index, and Text and Store hand that pair to WithTable, which picks the table
 * at run time. ResetDocument clears the tables first and then writes the defaults, so slots
 * without a default end up empty.
 */
#include "document/chart_document.h"

namespace charvo {

namespace {

// Where each table starts in the store order (1-based line of the save file).
constexpr int kSlot1First = 1;
// Derived from the counts: 1 + 170 = 171, then 371, 443 and 872. Changing a table's count moves
// the tables after it.
constexpr int kSlot2First = kSlot1First + static_cast<int>(decltype(ChartDocument::Slot1)::kCount);
constexpr int kSlot3First = kSlot2First + static_cast<int>(decltype(ChartDocument::Slot2)::kCount);
constexpr int kSlot9First = kSlot3First + static_cast<int>(decltype(ChartDocument::Slot3)::kCount);
constexpr int kSlot40First = kSlot9First + static_cast<int>(decltype(ChartDocument::Slot9)::kCount);
static_assert(kSlot40First + static_cast<int>(decltype(ChartDocument::Slot40)::kCount) - 1 ==
                  kStoreLines,
              "the five tables make up the whole store");

// The tables are different types, so fn is generic and is compiled once for each; its results must
// share one type, since the return type is deduced. Doc is const or not as the caller's document
// is.
template <typename Doc, typename Fn>
decltype(auto) WithTable(Doc& doc, SlotTable table, Fn&& fn) {
    switch (table) {
        case SlotTable::Slot1:
            return fn(doc.Slot1);
        case SlotTable::Slot2:
            return fn(doc.Slot2);
        case SlotTable::Slot3:
            return fn(doc.Slot3);
        case SlotTable::Slot9:
            return fn(doc.Slot9);
        case SlotTable::Slot40:
            break;
    }
    return fn(doc.Slot40);
}

template <typename Table>
void ClearTable(Table& table) {
    for (int i = 1; i <= static_cast<int>(Table::kCount); ++i)
        table[i].Clear();
}

}  // namespace

// The tests go up in store order, so an upper bound is enough for each. Position 200 falls below
// 371 and becomes Slot2 index 30; 885 becomes Slot40 index 14.
SlotRef StoreSlot(int k) {
    if (k < 1 || k > kStoreLines) throw std::out_of_range("store element outside 1..885");
    if (k < kSlot2First) return {SlotTable::Slot1, k - kSlot1First + 1};
    if (k < kSlot3First) return {SlotTable::Slot2, k - kSlot2First + 1};
    if (k < kSlot9First) return {SlotTable::Slot3, k - kSlot3First + 1};
    if (k < kSlot40First) return {SlotTable::Slot9, k - kSlot9First + 1};
    return {SlotTable::Slot40, k - kSlot40First + 1};
}

int TableSize(SlotTable table) {
    switch (table) {
        case SlotTable::Slot1:
            return kSlot2First - kSlot1First;
        case SlotTable::Slot2:
            return kSlot3First - kSlot2First;
        case SlotTable::Slot3:
            return kSlot9First - kSlot3First;
        case SlotTable::Slot9:
            return kSlot40First - kSlot9First;
        case SlotTable::Slot40:
            break;
    }
    // No table follows Slot40, so its size comes from the store's end: 885 - 872 + 1 = 14.
    return kStoreLines - kSlot40First + 1;
}

std::string_view ChartDocument::Text(SlotRef slot) const {
    return WithTable(*this, slot.table, [&](const auto& t) { return t[slot.index].view(); });
}

void ChartDocument::Store(SlotRef slot, std::string_view text) {
    WithTable(*this, slot.table, [&](auto& t) { t[slot.index] = text; });
}

std::string_view StoreText(const ChartDocument& doc, int k) {
    return doc.Text(StoreSlot(k));
}

// A position outside the store throws in StoreSlot before any table is touched.
void SetStoreText(ChartDocument& doc, int k, std::string_view text) {
    doc.Store(StoreSlot(k), text);
}

void ResetDocument(ChartDocument& doc, DocumentRunState& run) {
    ClearTable(doc.Slot1);
    ClearTable(doc.Slot2);
    ClearTable(doc.Slot3);
    ClearTable(doc.Slot9);
    ClearTable(doc.Slot40);

    for (int i = 1; i <= kItemCount; ++i) {
        doc[slots::ItemNameFont(i)] = "0";
        doc[slots::ItemNameSize(i)] = "0";
    }
    for (int t = 1; t <= kTitleCount; ++t) {
        doc[slots::TitleFont(Title(t))] = "0";
        doc[slots::TitleSize(Title(t))] = "1";
    }
    for (int n = 1; n <= kNoteCount; ++n) {
        doc[slots::NoteFont(n)] = "0";
        doc[slots::NoteSize(n)] = "1";
    }
    for (int a = 1; a <= kAnnotationCount; ++a)
        doc[slots::AnnotationMode(Annotation(a))] = AnnotationModeText(AnnotationMode::External);
    doc[slots::PieRelationship] = "N";
    doc[slots::PieNamePlacement] = "S";
    // Outline, X and Y axis lines exist; the two grids do not.
    for (int l = 1; l <= 5; ++l) {
        const ChartLine line = ChartLine(l);
        // Relies on the order of ChartLine: the outline and both axes come before the grids.
        doc[slots::LineExists(line)] = line <= ChartLine::YAxis ? "Y" : "N";
        doc[slots::LineThickness(line)] = "1";
        doc[slots::LineStyle(line)] = "0";
        doc[slots::LineColor(line)] = "15";
    }
    doc[slots::ChartTypeLetter] = "A";  // Vertical Bar

    for (int x = 1; x <= kItemCount; ++x) {
        // Colours 1..15 right-aligned, four times over.
        const int colour = (x - 1) % 15 + 1;
        // Example: x = 10 gives "10", x = 16 starts over with " 1", x = 60 gives "15". The array
        // has no terminating zero, so the length 2 must be passed below.
        const char text[2] = {colour < 10 ? ' ' : '1', static_cast<char>('0' + colour % 10)};
        doc[slots::ItemColor(x)] = std::string_view(text, 2);
        doc[slots::ItemPattern(x)] = "1";
        doc[slots::ItemTextColor(x)] = "15";
    }
    for (int t = 1; t <= kTitleCount; ++t)
        doc[slots::TitleColor(Title(t))] = "15";
    for (int n = 1; n <= kNoteCount; ++n)
        doc[slots::NoteColor(n)] = "15";
    doc[slots::BackgroundColor] = "0";

    doc[slots::RoomSize(Room::Top)] = "45";
    doc[slots::RoomSize(Room::Bottom)] = "45";
    doc[slots::RoomSize(Room::Left)] = "60";
    doc[slots::RoomSize(Room::Right)] = "70";
    doc[slots::PlatformDepth] = "60";
    doc[slots::PieSize] = "100";

    for (int k = 1; k <= kSetCount; ++k) {
        char label[] = "Label #0";
        // Index 7 is the digit after the #; one character holds it, so this works for set numbers
        // up to 9.
        label[7] = static_cast<char>('0' + k);
        doc[slots::SetLabel(k)] = label;
    }
    // Step, low and high: automatic.
    doc[slots::StepSize] = "0";
    doc[slots::LowLimit] = "0";
    doc[slots::HighLimit] = "0";

    run = DocumentRunState{};
}

}  // namespace charvo
