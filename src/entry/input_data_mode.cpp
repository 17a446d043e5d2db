#include "entry/input_data_mode.h"

#include <algorithm>
#include <string>

#include "document/document_slots.h"
#include "entry/entry_context.h"
#include "entry/multiple_entry.h"
#include "menus/help.h"
#include "menus/key_legends.h"
#include "menus/menu_navigation.h"
#include "textui/text_roles.h"
#include "textui/text_screen.h"

namespace charvo {

namespace {

constexpr std::uint8_t kTitleAttr = AttrOf(TextRole::InputModeTitle);
constexpr std::uint8_t kCurrentAttr = AttrOf(TextRole::InputModeField);
constexpr std::uint8_t kDataAttr = AttrOf(TextRole::Data);
constexpr std::uint8_t kGridAttr = AttrOf(TextRole::MainWindow);
constexpr int kTitleRow = 2;
constexpr int kLabelRow = 4;
constexpr int kFirstItemRow = 6;
constexpr int kLastItemRow = 20;
constexpr int kVisibleItems = 15;
constexpr int kItems = 60;
// 45: with that offset item 60 stands on the last row, 20.
constexpr int kMaxScroll = kItems - kVisibleItems;
constexpr int kColumns = 7;
constexpr int kFieldWidth = 9;

const char kTitle[] =
    "  INPUT DATA MODE (Use \x18/\x19/\x1A/\x1B/PgUp/PgDn/Home/End to move around the form.)   ";
const char kGrid[] =
    "\xB3         \xB3         \xB3         \xB3         \xB3         \xB3         \xB3         "
    "\xB3";

// Nine cells of text and one of grid line per column: form column 1 starts at 8, column 2 at 18,
// column 7 at 68.
int FieldColumn(int formColumn) {
    return 8 + 10 * (formColumn - 1);
}

bool IsNumberField(const DocumentRunState& r) {
    return r.FormColumn != 1 && r.FormItem != 0;
}

// Column 1 holds the item names, columns 2 to 7 the six sets; the label row
// (item 0) holds the set labels.
PString<9>& FieldSlot(ChartDocument& doc, const DocumentRunState& r) {
    // Column 1 must not be combined with item 0: ItemName(0) would be index 360, which is the slot
    // of Value(6, 60). ResumeFormCursor and MoveFormCursor keep the cursor out of that corner.
    if (r.FormColumn == 1) return doc[slots::ItemName(r.FormItem)];
    if (r.FormItem == 0) return doc[slots::SetLabel(r.FormColumn - 1)];
    return doc[slots::Value(r.FormColumn - 1, r.FormItem)];
}

// The Data Screen may have scrolled since the form was last left: keep the
// screen row, take the item now shown on it. The label row only exists while
// the table shows item 1 at the top. Out-of-range values are pulled back so no
// field can point outside the tables.
void ResumeFormCursor(DocumentRunState& r) {
    r.ScrollOffset = std::clamp(r.ScrollOffset, 0, kMaxScroll);
    r.FormColumn = std::clamp(r.FormColumn, 1, kColumns);
    // The label row is left out of the clamp, which would otherwise pull it to row 6; the next
    // test decides whether it may stay.
    if (r.FormRow != kLabelRow) r.FormRow = std::clamp(r.FormRow, kFirstItemRow, kLastItemRow);
    if (r.FormRow == kLabelRow && (r.ScrollOffset != 0 || r.FormColumn == 1)) {
        r.FormRow = kFirstItemRow;
        r.FormItem = r.ScrollOffset + 1;
    } else if (r.FormRow == kLabelRow) {
        r.FormItem = 0;
    } else {
        // With offset 15, row 6 is item 16 and row 20 is item 30.
        r.FormItem = r.ScrollOffset + r.FormRow - 5;
    }
}

// Called after FormItem went one up in number. Row 5 holds no field, so the label row leads
// straight to row 6. The scroll needs no limit here: callers refuse to go past item 60, and on row
// 20 any smaller item means an offset below 45.
void StepDown(DocumentRunState& r) {
    if (r.FormRow == kLabelRow) {
        r.FormRow = kFirstItemRow;
    } else if (r.FormRow < kLastItemRow) {
        ++r.FormRow;
    } else {
        ++r.ScrollOffset;
    }
}

// After FormItem went one up: the row above, or the table scrolls.
void StepUp(DocumentRunState& r) {
    if (r.FormRow > kFirstItemRow) {
        --r.FormRow;
    } else {
        --r.ScrollOffset;
    }
}

// Applies one move to the form cursor; false when the move is refused.
bool MoveFormCursor(DocumentRunState& r, std::uint8_t scan) {
    int& item = r.FormItem;
    int& column = r.FormColumn;
    int& row = r.FormRow;
    int& scroll = r.ScrollOffset;
    switch (scan) {
        case Scan::Down:
            if (item == kItems) return false;
            ++item;
            StepDown(r);
            return true;
        case Scan::Up:
            if (item == 0 || (item == 1 && column == 1)) return false;
            // Item 1 can only be current while the offset is 0, so the label row is showing and no
            // scroll is needed.
            if (item == 1) {
                item = 0;
                row = kLabelRow;
            } else {
                --item;
                StepUp(r);
            }
            return true;
        case Scan::Right:
            if (column == kColumns && item == kItems) return false;
            if (column < kColumns) {
                ++column;
            } else {
                column = 1;
                ++item;
                StepDown(r);
            }
            return true;
        // Column 1 wraps to column 7 of the item above; from item 1 that is the label of the sixth
        // set.
        case Scan::Left:
            if (column == 2 && item == 0) return false;
            if (column > 1) {
                --column;
            } else {
                column = kColumns;
                --item;
                if (item == 0) {
                    row = kLabelRow;
                } else {
                    StepUp(r);
                }
            }
            return true;
        case Scan::PgDn:
            if (item == kItems) return false;
            // A full page still fits up to offset 30. The screen row stays, so offset and item
            // grow by the same 15.
            if (scroll <= kMaxScroll - kVisibleItems) {
                // The label row is first treated as item 1, so paging down from it lands on item
                // 16 in row 6.
                if (item == 0) {
                    item = 1;
                    row = kFirstItemRow;
                }
                scroll += kVisibleItems;
                item += kVisibleItems;
            } else if (scroll == kMaxScroll) {
                item = kItems;
                row = kLastItemRow;
            } else {
                scroll = kMaxScroll;
                // Offset 45 in the row formula: row 6 becomes item 46. The label row cannot get
                // here, as it needs offset 0.
                item = row + 40;
            }
            return true;
        case Scan::PgUp:
            if (item < 2) return false;
            if (scroll >= kVisibleItems) {
                scroll -= kVisibleItems;
                item -= kVisibleItems;
            } else if (scroll == 0) {
                item = 1;
                row = kFirstItemRow;
            } else {
                scroll = 0;
                // Less than a page was left above, so the row is kept at offset 0: offset 7, row
                // 10 goes from item 12 to item 5.
                item = row - 5;
            }
            return true;
        case Scan::Home:
            scroll = 0;
            item = 1;
            column = 1;
            row = kFirstItemRow;
            return true;
        case Scan::End:
            scroll = kMaxScroll;
            item = kItems;
            column = kColumns;
            row = kLastItemRow;
            return true;
        default:
            return false;
    }
}

bool IsMoveKey(std::uint8_t scan) {
    switch (scan) {
        case Scan::Home:
        case Scan::Up:
        case Scan::PgUp:
        case Scan::Left:
        case Scan::Right:
        case Scan::End:
        case Scan::Down:
        case Scan::PgDn:
            return true;
        default:
            return false;
    }
}

// What the screen shows between keys: which rows are drawn and which field
// is lit, so the next key can put things right.
struct FormView {
    int drawnScroll = 0;
    int litColumn = 0;  // 0: nothing lit yet
    int litRow = 0;
};

void ShowField(EntryContext p, std::string_view text, std::uint8_t attr) {
    const DocumentRunState& r = p.run;
    // Blanks go first, so a shorter text leaves nothing of the longer one behind.
    WriteAt(p.console.screen, std::string(kFieldWidth, ' '), FieldColumn(r.FormColumn), r.FormRow,
            attr);
    WriteAt(p.console.screen, text, FieldColumn(r.FormColumn), r.FormRow, attr);
}

void PrepareField(EntryContext p, FormView& view, const std::string& typed) {
    const DocumentRunState& r = p.run;
    if (r.ScrollOffset != view.drawnScroll) {
        RedrawFormRows(p);
        view.drawnScroll = r.ScrollOffset;
    }
    // The old field is unlit before the current one is lit. While typing they are the same field,
    // and the reverse order would leave it unlit.
    if (view.litColumn != 0)
        HighlightCells(p.console.screen, view.litColumn, view.litRow, kFieldWidth - 1, kDataAttr);
    // With nothing typed the stored text stays visible; the first character typed replaces it
    // whole, since typed never starts from the stored text.
    if (!typed.empty()) ShowField(p, typed, kCurrentAttr);
    const int column = FieldColumn(r.FormColumn);
    GotoScreen(p.console, r.FormRow, column + static_cast<int>(typed.size()));
    HighlightCells(p.console.screen, column, r.FormRow, kFieldWidth - 1, kCurrentAttr);
    view.litColumn = column;
    view.litRow = r.FormRow;
}

void Store(EntryContext p, const std::string& typed) {
    // An empty text means nothing was typed, so passing over a field keeps its value. Clearing a
    // field is done by Backspace in EditField.
    if (!typed.empty()) FieldSlot(p.doc, p.run) = typed;
}

// A dropped text must not stay on the screen as if it had been stored.
void DropTyped(EntryContext p) {
    ShowField(p, FieldSlot(p.doc, p.run).view(), kDataAttr);
}

enum class EditEnd { NextField, Leave };

EditEnd MoveKey(EntryContext p, const std::string& typed, std::uint8_t scan) {
    // Must come before the move, because FieldSlot picks the slot from the cursor. The text is
    // kept even when the move is refused.
    Store(p, typed);
    if (!MoveFormCursor(p.run, scan)) Beep(p.console);
    return EditEnd::NextField;
}

EditEnd ExtendedKey(EntryContext p, const std::string& typed, std::uint8_t scan) {
    if (IsMoveKey(scan)) return MoveKey(p, typed, scan);
    switch (scan) {
        case Scan::F1:
            ShowHelp(p, 9, Legend::Form, "MultipleEntry");
            ShowCursor(p.console);
            DropTyped(p);
            return EditEnd::NextField;
        case Scan::F2:
            p.flags.LeaveMenus = true;
            return EditEnd::Leave;
        default:
            Beep(p.console);
            DropTyped(p);
            return EditEnd::NextField;
    }
}

bool Typeable(bool numberField, std::uint8_t c) {
    return numberField ? (c >= '0' && c <= '9') || c == '-' || c == '.' : StorableInSlot(c);
}

void TypeCharacter(EntryContext p, std::string& typed, std::uint8_t c) {
    const bool accepted = Typeable(IsNumberField(p.run), c);
    if (accepted && typed.size() < kFieldWidth) {
        typed += static_cast<char>(c);
    } else {
        Beep(p.console);
    }
}

// One field edit: keys until one moves on, drops the text or leaves the form.
EditEnd EditField(EntryContext p, FormView& view) {
    std::string typed;
    for (;;) {
        PrepareField(p, view, typed);
        p.flags.LastKey = ReadKeyEvent(p.console);
        const KeyEvent key = p.flags.LastKey;
        if (key.extended) return ExtendedKey(p, typed, key.code);
        switch (key.code) {
            case Key::Enter:
                return MoveKey(p, typed, Scan::Down);
            case Key::Esc:
                return EditEnd::Leave;
            // Caught before TypeCharacter, so a slash leaves the form even from a name field. Like
            // Esc and F2, it does not store the typed text.
            case Key::Slash:
                p.flags.ToMainMenu = true;
                return EditEnd::Leave;
            case Key::Backspace:
                if (!typed.empty()) typed.pop_back();
                // Erasing the last typed character, or pressing Backspace before typing, empties
                // the stored slot as well. The field is blanked here because PrepareField draws
                // nothing for an empty text.
                if (typed.empty()) {
                    FieldSlot(p.doc, p.run).Clear();
                    ShowField(p, "", kCurrentAttr);
                }
                break;
            default:
                TypeCharacter(p, typed, key.code);
                break;
        }
    }
}

// The field on the screen at (column, row): its form column and row, false
// where there is none (the label row only while item 1 is at the top, and
// without the names column).
bool FieldAt(const DocumentRunState& r, int column, int row, int& formColumn, int& formRow) {
    if (column < FieldColumn(1) || column >= FieldColumn(kColumns) + kFieldWidth) return false;
    formColumn = (column - FieldColumn(1)) / 10 + 1;
    if (column >= FieldColumn(formColumn) + kFieldWidth) return false;  // the grid line
    formRow = row;
    if (row >= kFirstItemRow && row <= kLastItemRow) return true;
    return row == kLabelRow && r.ScrollOffset == 0 && formColumn != 1;
}

// The label row is one step above the first item row.
int StepRow(int row) {
    return row == kLabelRow ? kFirstItemRow - 1 : row;
}

std::string_view Trimmed(std::string_view cell) {
    while (!cell.empty() && cell.front() == ' ')
        cell.remove_prefix(1);
    while (!cell.empty() && cell.back() == ' ')
        cell.remove_suffix(1);
    return cell;
}

// A pasted cell as the keys that type it; false when it holds a character
// the field does not take or more than the field holds: then only a key the
// field refuses, so that it beeps and none of the cell is typed.
bool CellKeys(std::string_view cell, bool numberField, std::vector<KeyEvent>& keys) {
    std::vector<KeyEvent> typed;
    TypedPasteKeys(Trimmed(cell), typed);
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (i >= kFieldWidth || !Typeable(numberField, typed[i].code)) {
            keys.push_back(kRefusedKey);
            return false;
        }
    }
    keys.insert(keys.end(), typed.begin(), typed.end());
    return true;
}

}  // namespace

void PasteKeys(const DocumentRunState& run, std::string_view text, bool starting,
               std::vector<KeyEvent>& keys) {
    DocumentRunState r = run;
    if (starting) {
        ResumeFormCursor(r);
        keys.push_back(KeyEvent{true, Scan::F3});
    }
    const auto rows = PastedCells(text);
    bool typedLast = false;
    int item = r.FormItem;
    for (std::size_t y = 0; y < rows.size(); ++y, ++item) {
        if (item > kItems) break;
        if (y > 0) {
            // Back to the first column, one item down: Enter stores the cell
            // typed last and moves down.
            keys.push_back(KeyEvent{false, Key::Enter});
            typedLast = false;
        }
        int column = r.FormColumn;
        for (std::size_t x = 0; x < rows[y].size() && column <= kColumns; ++x, ++column) {
            if (x > 0) keys.push_back(KeyEvent{true, Scan::Right});
            const bool numberField = column != 1 && item != 0;
            if (!CellKeys(rows[y][x], numberField, keys)) return;
            typedLast = true;
        }
        for (int c = column - 1; c > r.FormColumn; --c)
            keys.push_back(KeyEvent{true, Scan::Left});
    }
    // The last cell is stored by a move, as typing ends: down, or up from
    // the last item, where there is no down.
    if (typedLast)
        keys.push_back(item - 1 < kItems ? KeyEvent{false, Key::Enter} : KeyEvent{true, Scan::Up});
}

void FieldClickKeys(const DocumentRunState& run, const MouseEvent& mouse, bool starting,
                    std::vector<KeyEvent>& keys) {
    if (mouse.action != MouseAction::Press) {
        if (!starting) WheelKeys(mouse, keys);
        return;
    }
    if (starting && mouse.clicks < 2) return;
    DocumentRunState r = run;
    if (starting) ResumeFormCursor(r);
    int formColumn = 0;
    int formRow = 0;
    if (!FieldAt(r, mouse.column, mouse.row, formColumn, formRow)) return;
    if (starting) keys.push_back(KeyEvent{true, Scan::F3});
    // Across first, so that the label row is only reached in a set's column;
    // both rows are on the screen, so no move scrolls.
    StepKeys(keys, formColumn - r.FormColumn, Scan::Left, Scan::Right);
    StepKeys(keys, StepRow(formRow) - StepRow(r.FormRow), Scan::Up, Scan::Down);
}

// Needs an offset of 0 to 45: beyond that n passes 60, and ItemName(61) is already the slot of the
// first set label.
void RedrawFormRows(EntryContext p) {
    TextScreen& s = p.console.screen;
    for (int i = 1; i <= kVisibleItems; ++i) {
        const int row = i + 5;
        const int n = p.run.ScrollOffset + i;
        // The grid string also blanks the whole row, so it must be written before the number and
        // the texts.
        WriteAt(s, kGrid, 7, row, kGridAttr);
        WriteNumberAt(s, n, 2, 4, row, kGridAttr);
        WriteAt(s, ".", 6, row, kGridAttr);
        WriteAt(s, p.doc[slots::ItemName(n)], 8, row, kDataAttr);
        for (int k = 1; k <= 6; ++k)
            WriteAt(s, p.doc[slots::Value(k, n)], 10 * k + 8, row, kDataAttr);
    }
}

void InputDataMode(EntryContext p) {
    ShowLegend(p.console, Legend::Form);
    WriteAt(p.console.screen, kTitle, 2, kTitleRow, kTitleAttr);
    ShowCursor(p.console);
    const int drawnScroll = p.run.ScrollOffset;  // what the Data Screen shows now
    ResumeFormCursor(p.run);
    FormView view{drawnScroll};
    const DocumentRunState& run = p.run;
    const MenuState& menus = p.menus;
    const ClickScope clicks(
        p.console,
        [&run, &menus](const MouseEvent& mouse, std::vector<KeyEvent>& keys) {
            if (BarTitleKeys(menus, mouse, keys)) return;  // "/" leaves for the menu bar
            FieldClickKeys(run, mouse, false, keys);
        },
        [&run](std::string_view text, std::vector<KeyEvent>& keys) {
            PasteKeys(run, text, false, keys);
        });
    for (;;) {
        const bool number = IsNumberField(p.run);
        if (number) NumLockOn(p);
        const EditEnd end = EditField(p, view);
        if (number) NumLockRestore(p);
        if (end == EditEnd::Leave) break;
    }
    WriteAt(p.console.screen, std::string(78, ' '), 2, kTitleRow, kGridAttr);
}

}  // namespace charvo
