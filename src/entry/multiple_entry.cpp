/*
 * Runs a framed form over a run of document slots: the arguments are checked, the window is drawn,
 * and a key loop runs until Esc, F2 or slash ends it. One EntryForm holds the scroll and current
 * row, and drawing, key and mouse code all work from it. Typed text waits in a string outside the
 * document and reaches its slot only when Enter, Up or Down leaves the line. Emptying a field with
 * Backspace changes the slot at once. On the way out the screen row is remembered for the next
 * form with the same memory index.
 */
#include "entry/multiple_entry.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "document/document_slots.h"
#include "entry/entry_context.h"
#include "menus/help.h"
#include "menus/menu_navigation.h"
#include "textui/text_roles.h"
#include "textui/text_screen.h"
#include "textui/window_stack.h"

namespace charvo {

namespace {

constexpr std::uint8_t kFormAttr = AttrOf(TextRole::Form);
constexpr std::uint8_t kFieldAttr = AttrOf(TextRole::FormField);
constexpr int kFrameStyle = FrameStyle::kDoubleTopAndBottom;
constexpr int kScrollingCount = 15;
constexpr int kEntryCount = 60;
constexpr int kMaxScroll = kEntryCount - kScrollingCount;
constexpr int kLabelWidth = 9;
constexpr int kHelpTopic = 9;

// Entries a form can reach: all 60 of the run when it scrolls, else its lines.
int ReachableEntries(const EntryForm& f) {
    return f.count == kScrollingCount ? kEntryCount : f.count;
}

// Called before any window opens or Num Lock changes, so a throw leaves nothing to undo. The last
// slot a form can reach must exist: a scrolling form starting at index 1 reaches 1 + 60 - 1 = 60,
// though only 15 lines show at once.
void CheckArguments(const EntryForm& f) {
    const bool countOk = f.count == 2 || f.count == 4 || f.count == kScrollingCount;
    const bool modeOk =
        f.mode == EntryMode::Whole || f.mode == EntryMode::Decimal || f.mode == EntryMode::Text;
    // The 40-character texts are edited one at a time, never in a form.
    const bool tableOk = f.first.table != SlotTable::Slot40;
    const int size = TableSize(f.first.table);
    if (!tableOk || !countOk || !modeOk || f.rowMemory < 1 || f.rowMemory > kRowMemoryCount ||
        f.first.index < 1 || f.first.index + ReachableEntries(f) - 1 > size)
        throw std::invalid_argument("MultipleEntry: arguments outside the document's tables");
}

bool NumberMode(const EntryForm& f) {
    return f.mode != EntryMode::Text;
}

// Judges one character alone, not the text it becomes part of, so "1-2" can be typed into a number
// field; IntegerReading takes such a text as 0.
bool Accepted(char mode, std::uint8_t c) {
    const bool digit = c >= '0' && c <= '9';
    switch (mode) {
        case EntryMode::Decimal:
            return digit || c == '-' || c == '.';
        case EntryMode::Whole:
            return digit || c == '-';
        default:
            return StorableInSlot(c);
    }
}

std::string Blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

std::string SetLabel(const ChartDocument& doc, SlotRef firstValue) {
    return doc[slots::SetLabel(slots::SetOfValue(firstValue))].str();
}

// Line j: number, ".", the » « markers around the field, the slot's text.
void DrawLine(EntryContext p, const EntryForm& f, int j) {
    TextScreen& screen = p.console.screen;
    const int row = f.top + j;
    WriteNumberAt(screen, f.scroll + j, 2, f.left + 1, row, kFormAttr);
    WriteAt(screen, ".", f.left + 3, row, kFormAttr);
    WriteAt(screen, "\xAF" + Blanks(f.Width()) + "\xAE", f.left + 4, row, kFormAttr);
    WriteAt(screen, p.doc.Text(f.SlotOfRow(row)), f.FieldColumn(), row, kFormAttr);
}

// The set label over a values form: a run of the top edge, then " label ".
void DrawTopLabel(EntryContext p, const EntryForm& f) {
    TextScreen& screen = p.console.screen;
    // Eleven cells are the longest label, 9, and its two blanks. Restoring the edge first keeps a
    // shorter new label from leaving the end of a longer one behind.
    WriteAt(screen, std::string(11, '\xCD'), f.left + 4, f.top, kFormAttr);
    WriteAt(screen, " " + SetLabel(p.doc, f.first) + " ", f.left + 4, f.top, kFormAttr);
}

void OpenEntryWindow(EntryContext p, const EntryForm& f) {
    // The right edge follows from the field: with width 9 the field fills left + 5 to left + 13,
    // the closing marker is at left + 14, a blank follows, and the frame is at left + 16.
    OpenFrame(p.console, p.windows,
              {.rect = {f.left, f.top, f.left + f.Width() + 7, f.top + f.count + 1},
               .attr = kFormAttr,
               .frameAttr = kFormAttr,
               .style = kFrameStyle,
               .shadow = true});
    for (int j = 1; j <= f.count; ++j)
        DrawLine(p, f, j);
    TextScreen& screen = p.console.screen;
    // These letters overwrite the line numbers, so they must come after DrawLine. They then stay,
    // because StepLine redraws the lines only in the 15-line form.
    if (f.count == 2) {
        WriteAt(screen, "X ", f.left + 2, f.top + 1, kFormAttr);
        WriteAt(screen, "Y ", f.left + 2, f.top + 2, kFormAttr);
    } else if (f.count == 4) {
        const char* labels[] = {"X1", "Y1", "X2", "Y2"};
        for (int j = 0; j < 4; ++j)
            WriteAt(screen, labels[j], f.left + 1, f.top + 1 + j, kFormAttr);
    } else if (f.mode == EntryMode::Decimal) {
        WriteAt(screen, " L for Label ", f.left + 3, f.top + kScrollingCount + 1, kFormAttr);
        DrawTopLabel(p, f);
    }
}

// A remembered row of 2..15 is used, pulled inside the form's lines.
int StartRow(const EntryRowMemoryState& memory, const EntryForm& f) {
    // The memory holds screen rows, not entry numbers, and indexes may be shared by forms of other
    // places and sizes. With top 5 and 4 lines, a remembered 12 becomes 9, and the initial 0 gives
    // row 6.
    const int remembered = memory.EntryRowMemory[static_cast<std::size_t>(f.rowMemory)];
    if (remembered < 2 || remembered > 15) return f.top + 1;
    if (remembered < f.top + 1) return f.top + 1;
    if (remembered > f.top + f.count) return f.top + f.count;
    return remembered;
}

void ShowField(EntryContext p, const EntryForm& f, std::string_view text) {
    // The blanks wipe the rest of a longer old text. Both writes use the plain form attribute, so
    // the field has to be highlighted again afterwards.
    WriteAt(p.console.screen, Blanks(f.Width()), f.FieldColumn(), f.row, kFormAttr);
    WriteAt(p.console.screen, text, f.FieldColumn(), f.row, kFormAttr);
}

// Up and down: short forms wrap, the 15-line form scrolls at its ends.
void StepLine(EntryContext p, EntryForm& f, int direction) {
    const int first = f.top + 1;
    const int last = f.top + f.count;
    const int next = f.row + direction;
    // With top 1 and 4 lines the rows are 2 to 5, so Down from 5 wraps to 2. In the 15-line form
    // Down from row 16 keeps the row and raises the scroll, until 45, where it beeps.
    if (next >= first && next <= last) {
        f.row = next;
        return;
    }
    if (f.count != kScrollingCount) {
        f.row = direction < 0 ? last : first;
        return;
    }
    const int scroll = f.scroll + direction;
    if (scroll < 0 || scroll > kMaxScroll) {
        Beep(p.console);
        return;
    }
    f.scroll = scroll;
    RedrawEntries(p, f);
}

void MoveLine(EntryContext p, EntryForm& f, std::string& typed, int direction) {
    // The highlight and the store both need the old row, so they come before StepLine. Storing
    // first also lets the redraw after a scroll show the new text. An empty typed text leaves the
    // slot alone, so passing over a line changes nothing.
    HighlightCells(p.console.screen, f.FieldColumn(), f.row, f.Width() - 1, kFormAttr);
    if (!typed.empty()) p.doc.Store(f.SlotOfRow(f.row), typed);
    StepLine(p, f, direction);
    typed.clear();
}

// A dropped text must not stay on the screen as if it had been stored.
void DropTyped(EntryContext p, const EntryForm& f, std::string& typed) {
    typed.clear();
    ShowField(p, f, p.doc.Text(f.SlotOfRow(f.row)));
}

void Backspace(EntryContext p, const EntryForm& f, std::string& typed) {
    // MoveLine ignores an empty text, so clearing a slot has to happen here. Backspace with
    // nothing typed, or on the last typed character, empties the slot immediately, and a later Esc
    // does not bring the old text back.
    if (!typed.empty()) typed.pop_back();
    if (!typed.empty()) return;
    p.doc.Store(f.SlotOfRow(f.row), "");
    ShowField(p, f, "");
}

void TypeCharacter(EntryContext p, const EntryForm& f, std::string& typed, std::uint8_t c) {
    if (Accepted(f.mode, c) && static_cast<int>(typed.size()) < f.Width()) {
        typed += static_cast<char>(c);
    } else {
        Beep(p.console);
    }
}

// A press on a line moves there, as Up and Down do; the wheel is those keys.
void LineClickKeys(const EntryForm& f, const MouseEvent& mouse, std::vector<KeyEvent>& keys) {
    if (mouse.action != MouseAction::Press) {
        WheelKeys(mouse, keys);
        return;
    }
    const bool onLine = mouse.row > f.top && mouse.row <= f.top + f.count &&
                        mouse.column >= f.left && mouse.column < f.FieldColumn() + f.Width() + 2;
    if (!onLine) return;
    // The click becomes Up and Down keys for the loop, so a typed text is stored by the first move
    // as usual. From row 6 to a press on row 9 is three steps down; both rows are inside the form,
    // so nothing wraps or scrolls.
    StepKeys(keys, mouse.row - f.row, Scan::Up, Scan::Down);
}

// Returns when a key ends the form.
void RunEntryKeys(EntryContext p, EntryForm& f) {
    const MenuState& menus = p.menus;
    // The form is captured by reference because its row changes while the loop runs; a copy would
    // count the steps from the starting row.
    const ClickScope clicks(
        p.console,
        [&f, &menus](const MouseEvent& mouse, std::vector<KeyEvent>& keys) {
            if (BarTitleKeys(menus, mouse, keys)) return;
            LineClickKeys(f, mouse, keys);
        },
        TypedPasteKeys);
    std::string typed;
    for (;;) {
        // While nothing is typed the slot's own text stays visible, and the first character typed
        // replaces it. The highlight must follow, since ShowField resets the attribute.
        if (!typed.empty()) ShowField(p, f, typed);
        HighlightCells(p.console.screen, f.FieldColumn(), f.row, f.Width() - 1, kFieldAttr);
        GotoScreen(p.console, f.row, f.FieldColumn() + static_cast<int>(typed.size()));
        const KeyEvent key = ReadKeyEvent(p.console);
        // Extended keys are split off first because their scan codes share the code field with
        // characters and could be mistaken for them.
        if (key.extended) {
            switch (key.code) {
                case Scan::F1:
                    ShowHelp(p, kHelpTopic, Legend::Form, "MultipleEntry");
                    DropTyped(p, f, typed);
                    break;
                case Scan::F2:
                    // No way of ending the form goes through MoveLine, so text typed since the
                    // last move is not stored, here or on Esc and slash.
                    p.flags.LeaveMenus = true;
                    return;
                case Scan::Down:
                    MoveLine(p, f, typed, +1);
                    break;
                case Scan::Up:
                    MoveLine(p, f, typed, -1);
                    break;
                default:
                    Beep(p.console);
                    DropTyped(p, f, typed);
                    break;
            }
            continue;
        }
        switch (key.code) {
            case Key::Enter:
                MoveLine(p, f, typed, +1);
                break;
            case Key::Esc:
                return;
            // Taken before TypeCharacter in every mode, so a slash key ends even a text form and
            // is never added to the typed text.
            case Key::Slash:
                p.flags.ToMainMenu = true;
                return;
            case Key::Backspace:
                Backspace(p, f, typed);
                break;
            default:
                // No input is lost to this command, as Decimal fields refuse letters anyway. The
                // label is drawn again afterwards because it may have changed, and a half-typed
                // value is dropped.
                if (f.mode == EntryMode::Decimal && (key.code == 'L' || key.code == 'l')) {
                    EditSetLabel(p, f.first, f.left, f.top);
                    DrawTopLabel(p, f);
                    DropTyped(p, f, typed);
                } else {
                    TypeCharacter(p, f, typed, key.code);
                }
                break;
        }
    }
}

}  // namespace

void HighlightCells(TextScreen& screen, int column, int row, int extra, std::uint8_t attr) {
    // The end is inclusive, so a field of 9 cells is covered with extra 8, which is why callers
    // pass the width less one.
    for (int c = column; c <= column + extra; ++c)
        SetCellAttr(screen, c, row, attr);
}

// DrawLine uses the plain form attribute, so the current line loses its highlight here and the key
// loop has to light it again.
void RedrawEntries(EntryContext p, const EntryForm& form) {
    for (int j = 1; j <= form.count; ++j)
        DrawLine(p, form, j);
}

// The form is taken by value, so scrolling and moving never alter the caller's copy. Only the row
// outlives the form, through EntryRowMemory; the scroll does not.
void MultipleEntry(EntryContext p, EntryForm f) {
    CheckArguments(f);
    OpenEntryWindow(p, f);
    f.row = StartRow(p.entry, f);
    ShowCursor(p.console);
    p.help.HelpCursorShown = true;
    if (NumberMode(f)) NumLockOn(p);

    RunEntryKeys(p, f);

    // CheckArguments has already held the index to 1..14, so it lies inside the array.
    p.entry.EntryRowMemory[static_cast<std::size_t>(f.rowMemory)] =
        static_cast<std::int16_t>(f.row);
    CloseFrame(p.console, p.windows);
    if (NumberMode(f)) NumLockRestore(p);
    HideCursor(p.console);
}

void EditSetLabel(EntryContext p, SlotRef firstValue, int left, int top) {
    Console& con = p.console;
    OpenFrame(con, p.windows,
              {.rect = {left, top - 1, left + 16, top + 1},
               .attr = kFormAttr,
               .frameAttr = kFormAttr,
               .style = kFrameStyle});
    // Both strings are 17 cells, 5 + 9 + 3, and so cover left to left + 16, side edges included.
    // The label field starts at left + 5, in line with the value below it.
    WriteAt(con.screen, "\xC6\xCD\xCD\xCD\xAF" + Blanks(kLabelWidth) + "\xAE\xCD\xB5", left, top,
            kFormAttr);
    WriteAt(con.screen, "\xB3 1.\xAF" + Blanks(kLabelWidth) + "\xAE \xB3", left, top + 1,
            kFormAttr);
    WriteAt(con.screen, p.doc.Text(firstValue), left + 5, top + 1, kFormAttr);

    PString<9>& label = p.doc[slots::SetLabel(slots::SetOfValue(firstValue))];
    const int field = left + 5;
    const ClickScope pastes(con, {}, TypedPasteKeys);
    std::string typed;
    for (;;) {
        // Until something is typed the field shows the label that Enter would keep.
        WriteAt(con.screen, Blanks(kLabelWidth), field, top, kFieldAttr);
        WriteAt(con.screen, typed.empty() ? label.view() : std::string_view(typed), field, top,
                kFieldAttr);
        GotoScreen(con, top, field + static_cast<int>(typed.size()));
        const KeyEvent key = ReadKeyEvent(con);
        if (IsEnter(key)) {
            // Enter with nothing typed keeps the label, and Esc drops what was typed. Unlike a
            // slot in the main form, a label cannot be emptied here.
            if (!typed.empty()) label = typed;
            break;
        }
        if (IsEsc(key)) break;
        const bool erase = IsPlainKey(key, Key::Backspace) && !typed.empty();
        // Backspace is excluded by name, so with nothing typed it falls through to the beep and
        // cannot be added as a character.
        const bool add = !key.extended && key.code != Key::Backspace && StorableInSlot(key.code) &&
                         static_cast<int>(typed.size()) < kLabelWidth;
        if (erase) {
            typed.pop_back();
        } else if (add) {
            typed += static_cast<char>(key.code);
        } else {
            // An extended key, Backspace with nothing typed, a full field, a line end.
            Beep(con);
        }
    }
    CloseFrame(con, p.windows);
}

}  // namespace charvo
