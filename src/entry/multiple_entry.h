// Multiple Entry: a framed form over a run of consecutive document slots,
// one entry per line (a set's values, the items' colours, patterns, names,
// fonts and sizes, a note's position or line, a pie centre). The slots are
// edited in place; from a set's values, L edits that set's label.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "document/chart_document.h"
#include "textui/console.h"

namespace charvo {

struct Program;

constexpr int kRowMemoryCount = 14;

// The cursor row each kind of form was left on, so it reopens there. Callers
// share some indexes on purpose; nothing ever clears them.
struct EntryRowMemoryState {
    std::array<std::int16_t, kRowMemoryCount + 1> EntryRowMemory{};  // 1..14, screen rows
};

// Kinds of input a form accepts.
namespace EntryMode {
constexpr char Whole = 'i';    // digits and minus
constexpr char Decimal = 'r';  // digits, minus and point; L edits the set label
constexpr char Text = 'n';     // every character
}  // namespace EntryMode

// One open form: the seven arguments, the scroll offset and the current row.
struct EntryForm {
    int width = 9;      // 1, 2, 3 or 9: characters per entry, and the table Slot1/2/3/9
    int count = 15;     // 2, 4 or 15 lines
    int left = 1;       // window's left column
    int top = 1;        // window's top row
    int firstSlot = 1;  // slot edited by line 1 when not scrolled
    int rowMemory = 1;  // element of EntryRowMemory
    char mode = EntryMode::Whole;
    int scroll = 0;  // 0..45, 15-line forms only
    int row = 0;     // screen row of the current line

    int FieldColumn() const { return left + 5; }
    int SlotOfRow(int screenRow) const { return firstSlot + scroll + screenRow - top - 1; }
};

// Runs the form until Esc, F2 (sets LeaveMenus) or "/" (sets ToMainMenu).
// Arguments in the dispatcher's order. Throws std::invalid_argument when the
// arguments reach outside the document's tables.
void MultipleEntry(Program& p, int width, int count, int left, int top, int firstSlot,
                   int rowMemory, char mode);

// The label of the set whose values start at `firstSlot`, in a small form laid
// over the top edge of that set's values form at (left, top).
void EditSetLabel(Program& p, int firstSlot, int left, int top);

// Rewrites every line of the form from its slots, for the current scroll.
void RedrawEntries(Program& p, const EntryForm& form);

// Gives cells column .. column + extra of the row the attribute; characters stay.
void HighlightCells(TextScreen& screen, int column, int row, int extra, std::uint8_t attr);

// The text of slot `index` of the table that `width` selects.
std::string_view EntrySlotText(const ChartDocument& doc, int width, int index);
void StoreEntrySlot(ChartDocument& doc, int width, int index, std::string_view text);

}  // namespace charvo
