// The chart document: 885 short texts in five fixed tables, addressed 1-based
// by table and index exactly as the save file and the screens number them.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "document/pstring.h"

namespace charvo {

template <std::size_t Width, std::size_t Count>
class SlotTable {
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

struct ChartDocument {
    SlotTable<1, 170> Slot1;
    SlotTable<2, 200> Slot2;
    SlotTable<3, 72> Slot3;
    SlotTable<9, 429> Slot9;
    SlotTable<40, 14> Slot40;
};

// Element k (1..885) of the store order is line k of the save file.
constexpr int kStoreLines = 885;
int StoreWidth(int k);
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
