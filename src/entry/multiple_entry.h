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

struct EntryContext;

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

// One open form: what it edits and where, the scroll offset and the current row.
struct EntryForm {
    SlotRef first;      // edited by line 1 when not scrolled; its width is each entry's
    int count = 15;     // 2, 4 or 15 lines
    int left = 1;       // window's left column
    int top = 1;        // window's top row
    int rowMemory = 1;  // element of EntryRowMemory
    char mode = EntryMode::Whole;
    int scroll = 0;  // 0..45, 15-line forms only
    int row = 0;     // screen row of the current line

    int Width() const { return first.Width(); }
    int FieldColumn() const { return left + 5; }
    SlotRef SlotOfRow(int screenRow) const { return first.Plus(scroll + screenRow - top - 1); }
};

// Runs the form until Esc, F2 (sets LeaveMenus) or "/" (sets ToMainMenu).
// Throws std::invalid_argument when the form reaches outside the document's
// tables or is not one of the kinds a form can be.
void MultipleEntry(EntryContext p, EntryForm form);

// The label of the set whose values start at `firstValue`, in a small form
// laid over the top edge of that set's values form at (left, top).
void EditSetLabel(EntryContext p, SlotRef firstValue, int left, int top);

// Rewrites every line of the form from its slots, for the current scroll.
void RedrawEntries(EntryContext p, const EntryForm& form);

// Gives cells column .. column + extra of the row the attribute; characters stay.
void HighlightCells(TextScreen& screen, int column, int row, int extra, std::uint8_t attr);

}  // namespace charvo
