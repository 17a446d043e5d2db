// The chart document: 885 short texts in five fixed tables, addressed 1-based
// by table and index exactly as the save file and the screens number them.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "document/document_slots.h"
#include "document/pstring.h"

namespace charvo {

template <std::size_t Width, std::size_t Count>
class Table {
  public:
    using Slot = PString<Width>;
    static constexpr std::size_t kWidth = Width;
    static constexpr std::size_t kCount = Count;

    Slot& operator[](int index) { return slots_[Check(index)]; }
    const Slot& operator[](int index) const { return slots_[Check(index)]; }

  private:
    static std::size_t Check(int index) {
        if (index < 1 || static_cast<std::size_t>(index) > Count)
            throw std::out_of_range("slot index outside its table");
        return static_cast<std::size_t>(index - 1);
    }
    std::array<Slot, Count> slots_{};
};

// The tables keep the names and numbering of the save file's layout; code
// outside the document reaches them by meaning, through document_slots.h.
struct ChartDocument {
    Table<1, 170> Slot1;
    Table<2, 200> Slot2;
    Table<3, 72> Slot3;
    Table<9, 429> Slot9;
    Table<40, 14> Slot40;

    // A slot whose width is known where it is named: its text as the table holds it.
    template <std::size_t W>
    PString<W>& operator[](Slot<W> slot) {
        return TableOf<W>()[slot.index];
    }
    template <std::size_t W>
    const PString<W>& operator[](Slot<W> slot) const {
        return const_cast<ChartDocument&>(*this).TableOf<W>()[slot.index];
    }

    // Any slot: its text, and storing a text (cut to the slot's width).
    std::string_view Text(SlotRef slot) const;
    void Store(SlotRef slot, std::string_view text);

  private:
    template <std::size_t W>
    auto& TableOf() {
        if constexpr (W == 1) return Slot1;
        if constexpr (W == 2) return Slot2;
        if constexpr (W == 3) return Slot3;
        if constexpr (W == 9) return Slot9;
        if constexpr (W == 40) return Slot40;
    }
};

// The number of elements of a table.
int TableSize(SlotTable table);

std::string_view StoreText(const ChartDocument& doc, int k);
void SetStoreText(ChartDocument& doc, int k, std::string_view text);

// State outside the store that goes back to its start values together with it.
struct DocumentRunState {
    PString<12> CurrentFileName;
    int ScrollOffset = 0;
    int FormItem = 1;
    int FormColumn = 1;
    int FormRow = 6;
    char PrintMode = '1';
};

// Every slot to its default, and the run-time state above to its start values.
void ResetDocument(ChartDocument& doc, DocumentRunState& run);

}  // namespace charvo
